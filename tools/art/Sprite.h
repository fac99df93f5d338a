#pragma once
// Small pictures written as rows of characters, one a pixel, so that every
// pixel of a counter picture or a tool-bar pictogram is placed by hand and
// stays legible at its size.

#include <span>
#include <string_view>

#include "platform/gfx/Surface.h"

namespace art {

// The colour of one character; a character no ink names leaves its pixel.
struct SpriteInk {
    char letter;
    platform::gfx::Pixel colour;
};

// Draws the rows with their top-left corner at (x, y); pixels outside the
// surface are skipped.
void DrawSprite(platform::gfx::Surface& target, int x, int y, std::span<const std::string_view> rows,
    std::span<const SpriteInk> inks);

// The widest row and the number of rows.
int SpriteWidth(std::span<const std::string_view> rows);
inline int SpriteHeight(std::span<const std::string_view> rows) { return static_cast<int>(rows.size()); }

// Half the size of a picture on a key colour: each 2x2 block becomes the
// colour most of its inked pixels have (the darkest among equals), or the
// key when none is inked, so that thin lines survive.
platform::gfx::Surface HalveSprite(const platform::gfx::Surface& full, platform::gfx::Pixel key);

} // namespace art
