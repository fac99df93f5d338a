/*
 * Builds small pictures from rows of characters and shrinks drawn pictures by half. DrawSprite
 * maps each character to a colour through the ink list, SpriteWidth measures the rows, and
 * HalveSprite reduces a surface on a key colour. It does so by a vote among the inked pixels of
 * each 2x2 block.
 */
#include "tools/art/Sprite.h"

#include <algorithm>
#include <array>

namespace art {

using platform::gfx::Pixel;
using platform::gfx::Surface;

void DrawSprite(Surface& target, int x, int y, std::span<const std::string_view> rows, std::span<const SpriteInk> inks)
{
    // Every ink whose letter matches sets the pixel, so a letter listed twice ends with the later
    // ink's colour. A character matched by no ink leaves the target untouched.
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t column = 0; column < rows[row].size(); ++column)
            for (const SpriteInk& ink : inks)
                if (ink.letter == rows[row][column])
                    target.SetPixel(x + static_cast<int>(column), y + static_cast<int>(row), ink.colour);
}

int SpriteWidth(std::span<const std::string_view> rows)
{
    std::size_t width = 0;
    for (std::string_view row : rows)
        width = std::max(width, row.size());
    return static_cast<int>(width);
}

Surface HalveSprite(const Surface& full, Pixel key)
{
    // Integer halving drops an odd last column or row: a 9 x 7 picture becomes 4 x 3. Pixels left
    // without ink stay the key.
    Surface half(full.Width() / 2, full.Height() / 2, key);
    auto brightness
        = [](Pixel p) { return platform::gfx::RedOf(p) + platform::gfx::GreenOf(p) + platform::gfx::BlueOf(p); };
    for (int y = 0; y < half.Height(); ++y)
        for (int x = 0; x < half.Width(); ++x) {
            // Only the inked pixels of the block are gathered, from zero to four of them, in the
            // first `inked` slots.
            std::array<Pixel, 4> block {};
            int inked = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const Pixel p = full.GetPixel(2 * x + dx, 2 * y + dy);
                    if (!platform::gfx::SameColour(p, key))
                        block[static_cast<std::size_t>(inked++)] = p;
                }
            if (inked == 0)
                continue;
            Pixel best = block[0];
            int bestCount = 0;
            for (int i = 0; i < inked; ++i) {
                const int count = static_cast<int>(std::count(block.begin(), block.begin() + inked, block[i]));
                // Each inked colour is counted among the block's inks; a higher count wins, and a
                // tie goes to the lower red+green+blue sum. E.g. two red and two grey pixels: both
                // count 2, so the darker of the two is kept.
                if (count > bestCount || (count == bestCount && brightness(block[i]) < brightness(best))) {
                    best = block[static_cast<std::size_t>(i)];
                    bestCount = count;
                }
            }
            half.SetPixel(x, y, best);
        }
    return half;
}

} // namespace art
