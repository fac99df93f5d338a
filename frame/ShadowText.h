#pragma once
// Text with a black shadow one pixel right and down, readable over any
// picture: the shadow first, then the text in its colour. A length of -1
// draws the whole text.

#include <string_view>

#include "platform/gfx/Canvas.h"

inline void DrawShadowText(
    platform::gfx::Canvas& canvas, int x, int y, std::string_view text, platform::gfx::Pixel colour, int length = -1)
{
    if (length >= 0 && std::size_t(length) < text.size())
        text = text.substr(0, std::size_t(length));
    canvas.SetTransparentText(true);
    canvas.SetTextColour(0x000000);
    canvas.TextOut({ x + 1, y + 1 }, text);
    canvas.SetTextColour(colour);
    canvas.TextOut({ x, y }, text);
}
