/*
 * Checks the pixel surface through its public calls: which pixels count as set against the corner
 * colour, where opaque runs fall after keying, which sizes give an empty surface, and that
 * surfaces sharing one pixel buffer copy it before any write. Each test builds its own surfaces,
 * so nothing carries from one test to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gfx/Surface.h"

using namespace platform;
using namespace platform::gfx;

TEST(Surface, IsPixelSetComparesWithTheCornerAndIsFalseOutside)
{
    Surface s(3, 2, Rgb(255, 0, 255));
    s.SetPixel(1, 1, Rgb(1, 2, 3));
    s.Row(0)[2] = 0xFF000000 | Rgb(255, 0, 255); // the spare byte does not count
    // (1, 1) differs from the corner colour and counts as set; (0, 1) equals the corner and does
    // not, and (2, 0) equals it once the top byte is set aside.
    EXPECT_TRUE(s.IsPixelSet(1, 1));
    EXPECT_FALSE(s.IsPixelSet(0, 1));
    EXPECT_FALSE(s.IsPixelSet(2, 0));
    // Coordinates off each edge, and far beyond them, all read as not set.
    for (Point p : { Point { -1, 0 }, Point { 0, -1 }, Point { 3, 0 }, Point { 0, 2 }, Point { 99, 99 } })
        EXPECT_FALSE(s.IsPixelSet(p.x, p.y)) << p.x << "," << p.y;
    // A default surface has no pixels at all, so even (0, 0) is not set.
    EXPECT_FALSE(Surface().IsPixelSet(0, 0));
}

TEST(Surface, OpaqueRunsFollowChangesAfterKeying)
{
    const Pixel key = Rgb(255, 0, 255);
    Surface s(6, 1, key);
    s.SetPixel(1, 0, 1);
    s.SetPixel(2, 0, 2);
    s.SetPixel(5, 0, 3);
    // Keyed on the corner colour, pixels 0, 3 and 4 are transparent, so the runs are start 1
    // length 2 and start 5 length 1.
    s.SetKeyFromCorner();
    auto runs = s.OpaqueRuns(0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].start, 1);
    EXPECT_EQ(runs[0].length, 2);
    EXPECT_EQ(runs[1].start, 5);
    EXPECT_EQ(runs[1].length, 1);
    s.Row(0)[3] = 7; // joins the first run
    // Runs are worked out again from the current pixels, so the write through Row shows: pixels 1
    // to 3 are now one run of length 3, and pixel 5 is still separate.
    runs = s.OpaqueRuns(0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].length, 3);
}

TEST(Surface, NegativeOrZeroSizesGiveAnEmptySurface)
{
    EXPECT_TRUE(Surface(-3, 5).IsEmpty());
    // An empty surface reads back width 0 even when the width asked for was positive.
    EXPECT_TRUE(Surface(4, 0).IsEmpty());
    EXPECT_EQ(Surface(4, 0).Width(), 0);
}

// Surfaces over one picture's pixels share them until one changes: every
// kind of change takes a copy first and leaves the others as they were.
TEST(Surface, SharedPixelsAreCopiedBeforeAnyChange)
{
    // Each lambda is one way of writing to a surface; the loop applies each to a fresh set of
    // surfaces, so no change leaks into the next case.
    const std::vector<std::function<void(Surface&)>> changes {
        [](Surface& s) { s.SetPixel(1, 0, 7); },
        [](Surface& s) { s.Row(0)[1] = 7; },
        [](Surface& s) { s.Pixels()[1] = 7; },
        [](Surface& s) { s.Fill(7); },
        [](Surface& s) {
            s.Fill(Rect { 1, 0, 2, 1 }, 7);
        },
        [](Surface& s) { s.Reset(2, 2, 7); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Surface picture(3, 2, Rgb(9, 9, 9));
        const auto pixels = picture.SharePixels();
        Surface other(3, 2, pixels);
        Surface copy = other;
        // Before any change, the surface built over the shared buffer and its copy both point at
        // that buffer's data.
        ASSERT_EQ(std::as_const(other).Pixels().data(), pixels->data());
        ASSERT_EQ(std::as_const(copy).Pixels().data(), pixels->data());
        changes[i](copy);
        EXPECT_EQ(copy.GetPixel(1, 0), 7u) << i;
        // Neither the picture the pixels came from nor the surface built over them sees the write.
        for (const Surface* s : { &picture, &other })
            EXPECT_TRUE(std::all_of(s->Pixels().begin(), s->Pixels().end(), [](Pixel p) { return p == Rgb(9, 9, 9); }))
                << i;
        EXPECT_TRUE(std::all_of(pixels->begin(), pixels->end(), [](Pixel p) { return p == Rgb(9, 9, 9); })) << i;
    }
    // Pixels that do not fit the size give an empty surface.
    EXPECT_TRUE(Surface(2, 2, std::make_shared<const std::vector<Pixel>>(3, 0)).IsEmpty());
    // A null buffer gives an empty surface as well.
    EXPECT_TRUE(Surface(2, 2, nullptr).IsEmpty());
}
