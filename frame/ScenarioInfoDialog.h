#pragma once
// The scenario information page ("BlankDialog" painted on "sceninfo.bmp"):
// the battle's title, the scenario's subtitle, the number of turns, the
// weather, ground and visibility, and the scenario's description wrapped in
// its box, paged with Page Up and Page Down; a click or Enter closes it. Each text
// stays inside its field of the picture, measured with the page's font: the
// battle's title takes two lines when one does not hold it, any other line
// too long for its field is cut and ends in "...", and each field carries
// its label.

#include <memory>
#include <string>
#include <vector>

#include "ai/Game.h"
#include "platform/core/Point.h"
#include "platform/core/Rect.h"
#include "platform/core/Services.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Surface.h"
#include "platform/ui/Dialog.h"

class BitmapSurface;

// The weather a visibility in hexes reads as; a dry map is one of region 2,
// a winter one has snow on the ground.
const char* WeatherName(int visibility, bool dryMap, bool winterMap);

class CScenarioInfoDialog : public platform::ui::Dialog {
public:
    static constexpr int kArea = 1000;
    static constexpr const char* kPicture = "sceninfo.bmp";
    static constexpr int kPageRows = 14;
    // The description's box.
    static constexpr int kBoxLeft = 228, kBoxRight = 408, kBoxTop = 121, kBoxBottom = 285;
    static constexpr int kRowHeight = 12;
    // The rows the battle's title may take.
    static constexpr std::size_t kTitleRows = 2;
    // The picture's fields, in the order of Layout's first six texts, then
    // the description's and the scenario title's.
    static constexpr platform::Rect kFields[8]
        = { { 13, 110, 204, 142 }, { 13, 167, 204, 191 }, { 13, 218, 204, 242 }, { 13, 269, 204, 293 },
              { 13, 322, 106, 346 }, { 112, 322, 210, 346 }, { 220, 113, 418, 300 }, { 220, 322, 418, 346 } };
    static constexpr const char* kLabels[8]
        = { "Battle Title", "Subtitle", "Turns", "Weather", "Surface", "Visibility", "Description", "Scenario" };
    static constexpr const char* kHeading = "Scenario Information";
    // The labels' colour, the picture's rim lit; the texts are white.
    static constexpr platform::gfx::Pixel kLabelColour = platform::gfx::Rgb(226, 204, 132);

    CScenarioInfoDialog(platform::Services& services, const CGame& game);
    ~CScenarioInfoDialog() override;

    // Copies of the scenario's texts; the page opens at the top.
    void SetTexts(const std::string& title, const std::string& subtitle, const std::vector<std::string>& lines);

    void OnInitDialog() override;
    bool OnSurfaceKey(const platform::KeyEvent& event) override;
    void OnSurfaceMouse(int id, const platform::MouseEvent& event) override;

    // A text drawn on the page: at its point, centred on it or from it.
    struct Piece {
        std::string text;
        platform::Point at;
        bool centred = true;
        friend bool operator==(const Piece&, const Piece&) = default;
    };
    std::vector<Piece> Layout() const;
    // The heading over the top band and each field's label above it.
    std::vector<Piece> Labels() const;
    int Scroll() const { return m_scroll; }
    const platform::gfx::Surface& Picture() const { return m_picture; }

private:
    void Repaint();
    int Width(std::string_view text) const;

    platform::Services& m_services;
    const CGame& m_game;
    std::string m_title;
    std::string m_subtitle;
    std::vector<std::string> m_lines;
    int m_scroll = 0;
    std::unique_ptr<BitmapSurface> m_backdrop;
    std::unique_ptr<platform::gfx::Font> m_font;
    std::unique_ptr<platform::gfx::Font> m_labelFont;
    std::unique_ptr<platform::gfx::Font> m_headingFont;
    platform::gfx::Surface m_picture;
};
