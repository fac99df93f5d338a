// The save-under buffer, the sprite animation, the mask sprite and the
// tracer line, on small surfaces.

#include <gtest/gtest.h>

#include <vector>

#include "mapview/graphics/AnimationEntry.h"
#include "mapview/graphics/MaskSprite.h"
#include "mapview/graphics/SaveUnderDC.h"
#include "mapview/graphics/SpriteAnimation.h"
#include "mapview/graphics/TracerLine.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/Region.h"

using namespace platform;
using namespace platform::gfx;

namespace {

constexpr Pixel kKey = 0xFF00FF;

// Pixel (x, y) = colour (x, y, 9): every pixel tells where it came from.
Surface Gradient(int width, int height)
{
    // Each pixel's red and green channels hold its own x and y, with blue fixed at 9, so a test
    // can tell which source pixel landed where. The MaskSprite test expects Rgb(5 + probe.x, 6 +
    // probe.y, 9) for this reason. This only holds while width and height stay within one
    // channel's range.
    Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.SetPixel(x, y, Rgb(x, y, 9));
    return s;
}

bool Same(const Surface& a, const Surface& b)
{
    // Surfaces of different sizes never match. Otherwise every pixel is compared, stopping at the
    // first difference.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

// A strip of n frames of w by h: frame i is filled with colour 10 + i, its
// top-left pixel keyed (so transparency shows too).
CMaskedBitmap FrameStrip(int n, int w, int h)
{
    // The frames lie side by side, so frame i covers columns i * w up to (i + 1) * w. For example,
    // FrameStrip(3, 6, 4) is 18 by 4, and frame 2 fills columns 12 to 17 with colour 12.
    Surface s(n * w, h);
    for (int i = 0; i < n; ++i)
        s.Fill({ i * w, 0, (i + 1) * w, h }, Pixel(10 + i));
    // The keys are written after all the fills, so no later fill covers them.
    for (int i = 0; i < n; ++i)
        s.SetPixel(i * w, 0, kKey);
    return CMaskedBitmap(std::move(s));
}

TEST(SaveUnderDC, RestoresExactlyWhatWasUnderTheRectangle)
{
    Surface target = Gradient(40, 30);
    const Surface before = target;
    Canvas dc(target);
    // With this origin the saved picture rectangle {10, 10, 20, 18} lands on target columns 5 to
    // 14 and rows 7 to 14 (10 - 5 = 5, 10 - 3 = 7). That is the `inside` test below.
    dc.SetOrigin({ -5, -3 }); // picture coordinates scrolled by (5, 3)
    SaveUnderDC save(10, 8);
    save.Restore(dc); // nothing saved yet: no change
    EXPECT_TRUE(Same(target, before));
    save.Save(dc, Rect { 10, 10, 20, 18 });
    // The fill goes straight to the surface, bypassing the canvas origin, so the whole target is
    // overwritten.
    target.Fill({ 0, 0, 40, 30 }, 0x123456);
    save.Restore(dc);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 5 && x < 15 && y >= 7 && y < 15;
            ASSERT_EQ(target.GetPixel(x, y), inside ? before.GetPixel(x, y) : Pixel(0x123456)) << x << "," << y;
        }
}

TEST(SaveUnderDC, AClippedSaveRefreshesOnlyInsideTheClip)
{
    Surface target(20, 20, 0x111111);
    Canvas dc(target);
    SaveUnderDC save(10, 10);
    // The first save records 0x111111 under the whole 10 by 10 rectangle.
    save.Save(dc, Rect { 0, 0, 10, 10 });
    target.Fill({ 0, 0, 20, 20 }, 0x222222);
    const Region clip = Region::FromRect({ 5, 0, 20, 20 });
    // The clip admits only x >= 5. A save made under it replaces just the right half of what was
    // stored, and the left half keeps the first save's pixels.
    dc.SetClip(&clip);
    save.Save(dc, Rect { 0, 0, 10, 10 });
    dc.SetClip(nullptr);
    target.Fill({ 0, 0, 20, 20 }, 0);
    save.Restore(dc);
    // At x 2 (outside the clip) the first save's colour comes back; at x 7 (inside it) the second
    // save's does.
    EXPECT_EQ(target.GetPixel(2, 2), Pixel(0x111111));
    EXPECT_EQ(target.GetPixel(7, 2), Pixel(0x222222));
}

TEST(SpriteAnimation, FramesResultsAndRestoresWithAndWithoutLoopFrame)
{
    struct Case {
        int loopFrame;
        std::vector<int> frames; // frame on screen after each step; -1 background
        std::vector<bool> results;
    };
    // With no loop frame, three frames play and then the background returns while Step answers
    // false. With loop frame 1 the play runs 0, 1, 2 and then cycles 1, 2. With loop frame 0 it
    // cycles from the start.
    const Case cases[] = {
        { -1, { 0, 1, 2, -1, -1 }, { true, true, true, false, false } },
        { 1, { 0, 1, 2, 1, 2, 1 }, { true, true, true, true, true, true } },
        { 0, { 0, 1, 2, 0, 1 }, { true, true, true, true, true } },
    };
    for (const Case& c : cases) {
        Surface target = Gradient(30, 20);
        const Surface background = target;
        Canvas dc(target);
        const CMaskedBitmap strip = FrameStrip(3, 6, 4);
        SpriteAnimation a(6, 4);
        // The rectangle is exactly one frame's 6 by 4, so (8, 5) is the frame's keyed top-left
        // pixel, (10, 7) is an ordinary frame pixel, and (14, 7) is the first column past the
        // right edge.
        const Rect dst { 8, 5, 14, 9 };
        a.Start(dc, dst, &strip, { 0, 0 }, 3, c.loopFrame);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(a.Step(dc), c.results[i]) << "loop " << c.loopFrame << " step " << i;
            const int f = c.frames[i];
            // The keyed corner always shows the background; the rest the frame.
            EXPECT_EQ(target.GetPixel(8, 5), background.GetPixel(8, 5));
            EXPECT_EQ(target.GetPixel(10, 7), f < 0 ? background.GetPixel(10, 7) : Pixel(10 + f))
                << "loop " << c.loopFrame << " step " << i;
            // Nothing outside the rectangle is touched.
            EXPECT_EQ(target.GetPixel(14, 7), background.GetPixel(14, 7));
        }
        // Once the animation has ended without a loop, the whole target must equal the untouched
        // background.
        if (c.loopFrame < 0) {
            EXPECT_TRUE(Same(target, background));
        }
    }
}

TEST(SpriteAnimation, DrawCurrentRedrawsTheFrameOnScreen)
{
    Surface target(30, 20, 0x777777);
    Canvas dc(target);
    const CMaskedBitmap strip = FrameStrip(4, 6, 4);
    SpriteAnimation a(6, 4);
    a.Start(dc, { 0, 0, 6, 4 }, &strip, { 0, 0 }, 4, 0);
    a.Step(dc);
    // The first Step shows frame 0 and the second shows frame 1, as in the case table above.
    a.Step(dc); // frame 1 on screen
    target.Fill({ 0, 0, 30, 20 }, 0x777777); // a repaint of the background
    AnimationEntry entry(&a, 3, 4);
    // The entry redraws the animation's current frame (frame 1, colour 11) over the repainted
    // background. Its Step then advances to frame 2; loop frame 0 keeps it running.
    entry.Draw(dc);
    EXPECT_EQ(target.GetPixel(2, 2), Pixel(11));
    EXPECT_TRUE(entry.Step(dc));
    EXPECT_EQ(target.GetPixel(2, 2), Pixel(12));
    EXPECT_EQ(entry.GetColumn(), 3);
    EXPECT_EQ(entry.GetRow(), 4);
}

TEST(MaskSprite, DrawsOnlyTheOpaquePixelsOfTheMaskAlsoScaled)
{
    // The mask: a 4 x 4 picture, white (transparent) but for the left half.
    Surface maskPicture(8, 4, 0xFFFFFF);
    // The mask is two 4 by 4 cells side by side. In the first cell only columns 0 and 1 are
    // opaque; in the second, only rows 0 and 1. The picture is written as a one-bit BMP and read
    // back.
    maskPicture.Fill({ 0, 0, 2, 4 }, 0);
    maskPicture.Fill({ 4, 0, 8, 2 }, 0); // second cell: top half
    DibFile mask;
    ASSERT_TRUE(mask.Read(WriteBmp(maskPicture, 1)));
    Surface sheet = Gradient(20, 10);
    const MaskSprite sprite(&sheet, mask, 4, 4);
    struct Case {
        const MaskSprite* sprite;
        Point maskPoint;
        Point probe; // relative to the draw point
        bool drawn;
    };
    // The derived sprite reports width 2, while its mask keeps the full width of 4.
    const MaskSprite half(sprite, 1, 2, 3);
    EXPECT_EQ(half.Width(), 2);
    EXPECT_EQ(half.MaskWidth(), 4);
    const Case cases[] = {
        { &sprite, { 0, 0 }, { 0, 0 }, true },
        { &sprite, { 0, 0 }, { 1, 3 }, true },
        { &sprite, { 0, 0 }, { 2, 0 }, false },
        { &sprite, { 0, 0 }, { 3, 3 }, false },
        { &sprite, { 4, 0 }, { 3, 1 }, true },
        { &sprite, { 4, 0 }, { 0, 2 }, false },
        { &half, { 0, 0 }, { 0, 1 }, true },
        { &half, { 0, 0 }, { 1, 0 }, false },
        { &half, { 2, 0 }, { 1, 0 }, true },
        { &half, { 2, 0 }, { 0, 1 }, false },
    };
    for (const Case& c : cases) {
        Surface target(10, 10, 0x555555);
        Canvas dc(target);
        // Each case draws at (3, 2) from sheet point (5, 6), with the mask cell chosen by
        // maskPoint. A mask x of 4 selects the second cell, and for the half sprite a mask x of 2
        // gives different results from 0.
        c.sprite->Draw(dc, { 3, 2 }, { 5, 6 }, c.maskPoint);
        const Pixel p = target.GetPixel(3 + c.probe.x, 2 + c.probe.y);
        EXPECT_EQ(p, c.drawn ? Rgb(5 + c.probe.x, 6 + c.probe.y, 9) : Pixel(0x555555))
            << c.probe.x << "," << c.probe.y << " mask x " << c.maskPoint.x;
        // Beyond the sprite's size nothing is drawn.
        EXPECT_EQ(target.GetPixel(3 + c.sprite->Width(), 2), Pixel(0x555555));
    }
}

// The pixels of the tracer's colours on a surface.
int TracerPixels(const Surface& s)
{
    // Counts the pixels equal to any of the TracerLine::kSlots pen colours. The tracer tests
    // expect zero once every dash has been erased.
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            for (int slot = 0; slot < TracerLine::kSlots; ++slot)
                n += s.GetPixel(x, y) == TracerLine::PenColour(slot);
    return n;
}

TEST(TracerLine, DashesTravelAndVanishLeavingThePictureAsItWas)
{
    struct Case {
        Point from, to;
        int step;
        int dashes; // dashes drawn in all
        int calls; // the call that returns false
    };
    // Each case gives the call that returns false as the dash count plus 4: 5 dashes end on call
    // 9, 4 on call 8. When both ends are equal, the first call returns false having drawn nothing.
    const Case cases[] = {
        { { 0, 0 }, { 100, 0 }, 10, 5, 9 }, // x-major
        { { 100, 0 }, { 0, 0 }, 10, 5, 9 }, // reversed
        { { 5, 0 }, { 15, 90 }, 12, 4, 8 }, // y-major
        { { 15, 90 }, { 5, 0 }, 12, 4, 8 }, // y-major reversed
        { { 0, 0 }, { 100, 40 }, 30, 5, 9 }, // step 30 is 12: dashes at x 0, 24, 48, 72, 96
        { { 0, 0 }, { 10, 0 }, 0, 5, 9 }, // step 0 counts as 1
        { { 20, 20 }, { 20, 20 }, 10, 0, 1 }, // equal ends: nothing
    };
    for (const Case& c : cases) {
        Surface target = Gradient(120, 100);
        const Surface before = target;
        Canvas dc(target);
        TracerLine t;
        t.Start(c.from.x, c.from.y, c.to.x, c.to.y, c.step);
        int call = 0;
        bool more = true;
        // The 200-call cap ends the loop even if Step never returns false.
        while (more && call < 200) {
            more = t.Step(dc);
            ++call;
            // At most four dashes stand drawn but not yet erased at any time.
            EXPECT_LE(t.GetDrawn() - t.GetErased(), 4);
        }
        EXPECT_EQ(call, c.calls) << c.from.x << "," << c.from.y << " step " << c.step;
        EXPECT_EQ(t.GetDrawn(), c.dashes) << c.from.x << "," << c.from.y << " step " << c.step;
        EXPECT_TRUE(Same(target, before)) << c.from.x << "," << c.from.y;
    }
}

TEST(TracerLine, DashPositionsAndStepLimit)
{
    TracerLine t;
    t.Start(0, 0, 100, 0, 10);
    Surface target(120, 10);
    Canvas dc(target);
    std::vector<int> starts;
    for (int i = 0; i < 5; ++i)
        starts.push_back(t.PointAt(i).x);
    // With step 10, dash starts lie 20 apart (one step of dash, one of gap), and NextPoint puts a
    // dash's end one step on, so the dash from 80 ends at 90.
    EXPECT_EQ(starts, (std::vector<int> { 0, 20, 40, 60, 80 }));
    EXPECT_EQ(t.NextPoint({ 80, 0 }).x, 90);
    for (int i = 0; i < 4; ++i)
        t.Step(dc);
    EXPECT_EQ(TracerPixels(target), 40); // four dashes of 10 pixels
    t.Start(0, 0, 100, 0, 30);
    // A requested step of 30 is held at 12 for this line.
    EXPECT_EQ(t.GetStep(), 12);
    t.Start(0, 0, 50, 50, 10); // diagonal: x-major
    // A pure diagonal counts as x-major, and the second dash starts 20 along in both directions.
    // Running right to left from (50, 0), it is at (30, 20).
    EXPECT_EQ(t.PointAt(1), (Point { 20, 20 }));
    t.Start(50, 0, 0, 50, 10);
    EXPECT_EQ(t.PointAt(1), (Point { 30, 20 }));
    // The corners (10, 5) and (0, 9) give the box {-1, 4, 11, 10}: one pixel beyond the smaller
    // coordinate, with the exclusive right and bottom one past the larger.
    EXPECT_EQ(TracerLine::DashBox({ 10, 5 }, { 0, 9 }), (Rect { -1, 4, 11, 10 }));
}

} // namespace
