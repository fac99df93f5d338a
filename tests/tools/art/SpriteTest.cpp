// Pictures written as characters, and their halving for the zoom-out sheets.

#include <gtest/gtest.h>

#include <string_view>

#include "tools/art/Sprite.h"

namespace {

using platform::gfx::Pixel;
using platform::gfx::Rgb;
using platform::gfx::Surface;

// kKey fills each surface and is the halving's transparent colour, so a pixel still equal to it
// after drawing was left uninked.
constexpr Pixel kKey = Rgb(255, 0, 255);
constexpr Pixel kDark = Rgb(20, 20, 20);
constexpr Pixel kLight = Rgb(200, 200, 200);

TEST(SpriteTest, EachLetterTakesItsInkAndOthersLeaveThePixel)
{
    // The rows differ in length; the expected width 3 is that of the longest row, " #x", and the
    // height is the row count.
    constexpr std::string_view rows[] = { "#o", " #x", "o" };
    constexpr art::SpriteInk inks[] = { { '#', kDark }, { 'o', kLight } };
    EXPECT_EQ(art::SpriteWidth(rows), 3);
    EXPECT_EQ(art::SpriteHeight(rows), 3);
    Surface s(4, 4, kKey);
    // Partly off the surface: the rest is drawn.
    art::DrawSprite(s, 1, 2, rows, inks);
    // At (1, 2) rows 0 and 1 land on y 2 and 3 while row 2 falls below the surface; ' ' and 'x'
    // have no ink, so (1, 3) and (3, 3) keep the key.
    EXPECT_EQ(s.GetPixel(1, 2), kDark);
    EXPECT_EQ(s.GetPixel(2, 2), kLight);
    EXPECT_EQ(s.GetPixel(1, 3), kKey);
    EXPECT_EQ(s.GetPixel(2, 3), kDark);
    EXPECT_EQ(s.GetPixel(3, 3), kKey);
    // At (-1, -1) only row 1's '#', its column 1, reaches (0, 0).
    art::DrawSprite(s, -1, -1, rows, inks);
    EXPECT_EQ(s.GetPixel(0, 0), kDark);
}

TEST(SpriteTest, HalvingKeepsTheInkMostOfABlockHas)
{
    struct Case {
        const char* what;
        Pixel block[4];
        Pixel half;
    };
    // Key pixels cast no vote: a single dark pixel among three keys still gives dark.
    const Case cases[] = {
        { "nothing inked", { kKey, kKey, kKey, kKey }, kKey },
        { "one thin line's pixel", { kKey, kDark, kKey, kKey }, kDark },
        { "most are light", { kLight, kLight, kDark, kKey }, kLight },
        { "equal: the darker", { kLight, kKey, kKey, kDark }, kDark },
        { "all dark", { kDark, kDark, kDark, kDark }, kDark },
    };
    for (const Case& c : cases) {
        // Halving the 4x2 surface gives 2x1; the block fills columns 2 and 3, so it alone decides
        // pixel (1, 0), while (0, 0) halves an all-key block.
        Surface full(4, 2, kKey);
        full.SetPixel(2, 0, c.block[0]);
        full.SetPixel(3, 0, c.block[1]);
        full.SetPixel(2, 1, c.block[2]);
        full.SetPixel(3, 1, c.block[3]);
        const Surface half = art::HalveSprite(full, kKey);
        ASSERT_EQ(half.Width(), 2);
        ASSERT_EQ(half.Height(), 1);
        EXPECT_EQ(half.GetPixel(0, 0), kKey) << c.what;
        EXPECT_EQ(half.GetPixel(1, 0), c.half) << c.what;
    }
}

} // namespace
