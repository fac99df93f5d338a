#pragma once
// The look the headquarters report and the combat results window share: a
// painted dialog on a framed picture (each quarter of the window from the
// matching corner of the picture, so its frame holds any window up to twice
// its size), a shadowed title, white text lines and a close button of the
// game's own kind at the top right.

#include <memory>
#include <string>
#include <vector>

#include "frame/GameBitmapButton.h"
#include "platform/core/Services.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Surface.h"
#include "platform/ui/Dialog.h"

class BitmapSurface;

class CReportDialog : public platform::ui::Dialog {
public:
    static constexpr int kArea = 1000; // the painted area of the template
    static constexpr int kCloseButton = 1;
    static constexpr int kMinWidth = 250;
    static constexpr int kMinHeight = 150;
    static constexpr int kFirstLineY = 44;
    static constexpr int kLineStep = 14;
    static constexpr int kTextX = 18;
    // From each side to the title: past the buttons (7 to 25 from the
    // edges) and a little more.
    static constexpr int kTitleMargin = 30;
    static constexpr const char* kCloseFaces = "closebtn.bmp";

    CReportDialog(platform::Services& services, std::string templateName, std::string picture);
    ~CReportDialog() override;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::string& Title() const { return m_title; }
    const std::string& Text() const { return m_text; }
    const CGameBitmapButton& CloseButton() const { return m_close; }
    const platform::gfx::Surface& Picture() const { return m_picture; }
    // The width of a text in the text font.
    int TextWidth(const std::string& text) const;

    // Enter (either key) closes the window as its close button does.
    bool OnSurfaceKey(const platform::KeyEvent& event) override;

protected:
    // Whether a line of the text is shown (and counted).
    virtual bool IsLineShown(const std::string& /*line*/) const { return true; }
    // The line as drawn.
    virtual std::string ShownLine(const std::string& line) const { return line; }
    // Sizes the window for the text; the number of lines counted.
    int MeasureLines();
    // Paints the window into its picture and shows it.
    void Repaint();
    // Other buttons, drawn after the close button.
    virtual void DrawButtons(platform::gfx::Canvas& /*canvas*/) { }
    void LoadCloseButton();
    // The close button's share of the area's mouse: true when it took the
    // event (a release on it ends the window with OK).
    bool CloseButtonMouse(const platform::MouseEvent& event);

    platform::Services& m_services;
    std::string m_title;
    std::string m_text;
    int m_width = kMinWidth;
    int m_height = kMinHeight;
    CGameBitmapButton m_close { kCloseButton };

private:
    std::vector<std::string> Lines() const;

    std::string m_pictureFile;
    std::unique_ptr<BitmapSurface> m_backdrop;
    std::unique_ptr<platform::gfx::Font> m_titleFont;
    std::unique_ptr<platform::gfx::Font> m_textFont;
    platform::gfx::Surface m_picture;
};
