#include "launcher/shell/LauncherOverlay.h"

#include "platform/gfx/Canvas.h"

platform::gfx::FontSpec LauncherOverlay::FontSpec()
{
    platform::gfx::FontSpec spec;
    spec.face = "DejaVu Sans Bold";
    spec.height = 16;
    spec.weight = 700;
    return spec;
}

void LauncherOverlay::DrawTextLine(int x, int y, std::string_view text, platform::gfx::Pixel colour)
{
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    if (m_record)
        m_record->push_back({ x, y, std::string(text), colour });
    platform::gfx::Canvas canvas(m_picture);
    canvas.SetFont(&m_font);
    canvas.SetTextAlign(platform::gfx::HAlign::Left, platform::gfx::VAlign::Top);
    canvas.SetTransparentText(false);
    canvas.SetBackColour(kBackColour);
    canvas.SetTextColour(colour);
    canvas.TextOut({ x, y }, text);
}
