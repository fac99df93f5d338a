/*
 * Draws launcher text onto a picture: each line loses one line feed, is cut to the room from its x
 * to the box's right edge, is optionally logged for tests, then is written through a canvas
 * clipped to the box.
 */
#include "launcher/shell/LauncherOverlay.h"

#include <algorithm>
#include <string>

#include "launcher/shell/ScenarioFileList.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Region.h"
#include "platform/gfx/TextFit.h"

platform::gfx::FontSpec LauncherOverlay::FontSpec()
{
    platform::gfx::FontSpec spec;
    spec.face = "DejaVu Sans Bold";
    spec.height = 16;
    spec.weight = 700;
    return spec;
}

int LauncherOverlay::TextWidth(const platform::gfx::Font& font, std::string_view text)
{
    return platform::gfx::InkWidth(font, text);
}

void LauncherOverlay::DrawTextLine(
    int x, int y, std::string_view text, platform::gfx::Pixel colour, const platform::Rect& box)
{
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    const std::string shown
        = FitTextToWidth(text, box.right - x, [this](std::string_view piece) { return TextWidth(m_font, piece); });
    if (m_record)
        m_record->push_back({ x, y, shown, colour });
    platform::gfx::Canvas canvas(m_picture);
    const platform::gfx::Region clip = platform::gfx::Region::FromRect(box);
    canvas.SetClip(&clip);
    canvas.SetFont(&m_font);
    canvas.SetTextAlign(platform::gfx::HAlign::Left, platform::gfx::VAlign::Top);
    // Opaque text fills each glyph cell with kBackColour behind the letters.
    canvas.SetTransparentText(false);
    canvas.SetBackColour(kBackColour);
    canvas.SetTextColour(colour);
    canvas.TextOut({ x, y }, shown);
}
