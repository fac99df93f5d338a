#pragma once
// The unit handbook ("ExtInfoDialog"): one platoon type over the map, with
// its names, chain of command, picture, the movement costs of the battle's
// region, bridge class, value, strength and ranges, and a scrollable
// description from "unittext.txt". Left and Right page through every loaded
// type. A painted dialog: its six buttons are drawn and hit-tested here.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/PlacedUnit.h"
#include "platform/core/Rect.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Surface.h"
#include "platform/ui/Dialog.h"

class CGame;
class CMapView;

namespace platform {
class AssetFiles;
struct Services;
}

class CExtInfoDialog : public platform::ui::Dialog {
public:
    static constexpr int kArea = 1000;
    enum ButtonId : int { kOk = 1, kRange = 101, kLeft = 102, kRight = 103, kUp = 104, kDown = 105 };
    static constexpr const char* kBackdrop = "Extended InfoBox.bmp";
    static constexpr const char* kButtonFaces = "Handbook Buttons.bmp";
    static constexpr const char* kTextFile = "unittext.txt";
    static constexpr platform::gfx::Pixel kYellow = 0xFFFF52;
    static constexpr platform::gfx::Pixel kGreen = 0x18FF00;
    // The description area; lines 14 pixels apart from its top.
    static constexpr platform::Rect kDescriptionArea { 413, 169, 581, 355 };

    CExtInfoDialog(platform::Services& services, CGame* game, const PlacedUnit& unit, CMapView* view);
    ~CExtInfoDialog() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    bool OnCommand(int id) override;
    void OnSurfaceMouse(int id, const platform::MouseEvent& event) override;
    bool OnSurfaceKey(const platform::KeyEvent& event) override;

    // ---- the pieces ----
    // The type's section of the text file: the paragraph's lines joined by
    // blanks and "\n", then each list line with "\n"; empty when the file or
    // the section is missing.
    static std::string ReadDescription(const std::string& fileName, std::uint32_t typeId);
    // The bridge classes the type may use: "Lt/Med/Hvy" down to "Hvy".
    static std::string BridgeText(std::uint32_t moveFlags);
    // The type's picture: "Pictures/P%05d.bmp", then in the CD folder, then
    // that folder's picture 0; none without any.
    static std::optional<std::filesystem::path> FindPicture(
        const platform::AssetFiles& assets, const std::string& cdFolder, std::uint32_t typeId);
    // A movement page's value: a terrain cost, a hexside feature cost or the
    // climb cost, right-aligned at (x, y).
    struct MoveRow {
        enum Kind { kTerrain, kHexside, kClimb } kind;
        int index; // terrain type or feature layer
        int x, y;
    };
    static std::vector<MoveRow> MovementRows(int region);
    // The description's words placed on numbered lines (from 1).
    struct Word {
        int line;
        int x;
        std::string text;
    };
    static std::vector<Word> LayoutDescription(const std::string& text, const platform::gfx::Font& font);
    // The button's place on the dialog.
    static platform::Rect ButtonRect(int id);
    // What Range does for a type without firepower.
    void SetBeep(std::function<void()> beep) { m_beep = std::move(beep); }

    const PlacedUnit& Unit() const { return m_unit; }
    int FirstLine() const { return m_firstLine; }
    const std::string& Description() const { return m_description; }
    bool HasPicture() const { return !m_picture.IsEmpty(); }
    const platform::gfx::Surface& Picture() const { return m_frame; }
    // The lines drawn in the description area, in order.
    const std::vector<std::string>& ShownLines() const { return m_shownLines; }

private:
    void LoadPicture();
    void ShowType(const PlatoonType* type);
    void Paint();
    void PaintMovement(platform::gfx::Canvas& canvas);
    void PaintChain(platform::gfx::Canvas& canvas);
    void PaintDescription(platform::gfx::Canvas& canvas);
    void PaintButtons(platform::gfx::Canvas& canvas);
    void Range();

    platform::Services& m_services;
    CGame* m_game;
    PlacedUnit m_unit;
    CMapView* m_mapView;
    platform::gfx::Surface m_backdrop;
    platform::gfx::Surface m_buttons;
    platform::gfx::Surface m_picture;
    std::function<void()> m_beep;
    std::unique_ptr<platform::gfx::Font> m_smallFont;
    std::unique_ptr<platform::gfx::Font> m_largeFont;
    std::string m_description;
    int m_firstLine = 1;
    int m_pressed = 0;
    platform::gfx::Surface m_frame;
    std::vector<std::string> m_shownLines;
};
