#pragma once
// The small window beside the pointer that shows what the selection's fire
// would achieve at the hex under it. A child cannot be see-through, so it
// draws the map it covers and its text over it, without a background. Its
// place is in frame-client points; the frame shows and places it.

#include <functional>
#include <memory>
#include <string>

#include "mapview/DirectDrawWnd.h"
#include "platform/core/Rect.h"
#include "platform/gfx/Font.h"

class CMouseView;

class CFireValueDialog : public CDirectDrawWnd {
public:
    static constexpr platform::gfx::Pixel kTextColour = 0xFFFF40;
    static constexpr platform::gfx::Pixel kShadowColour = 0x000000;

    explicit CFireValueDialog(CMouseView* view);
    ~CFireValueDialog() override;

    using Placer = std::function<void(platform::Rect place, bool shown)>;
    void SetPlacer(Placer placer) { m_placer = std::move(placer); }

    int OnCreate() override;
    void OnSize(platform::Size client) override;

    // Sized to the text, which is kept and drawn.
    void SetText(const std::string& text);
    // The top left at a frame-client point, the size kept.
    void MoveTo(platform::Point topLeft);
    void Show(bool shown);
    void Repaint();

    const std::string& Text() const { return m_text; }
    bool IsShown() const { return m_shown; }
    const platform::Rect& Place() const { return m_place; }
    // The text's size in the window's font.
    platform::Size MeasureText(const std::string& text) const;

private:
    void ApplyPlace();

    CMouseView* m_view;
    std::unique_ptr<platform::gfx::Font> m_font;
    std::string m_text;
    platform::Rect m_place { 0, 0, 1, 1 };
    bool m_shown = false;
    Placer m_placer;
};
