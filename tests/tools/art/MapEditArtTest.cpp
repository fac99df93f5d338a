// The random map screen's backdrops: full size, nothing shown dark enough to
// turn transparent, every slider's label ink above its bar in its region and
// nothing there where the region has no slider, and the overlay's panels in
// the colour its text is written on.
#include <gtest/gtest.h>

#include "launcher/randommap/TerrainSliderLayout.h"
#include "launcher/shell/Colour16.h"
#include "launcher/shell/LauncherOverlay.h"
#include "tests/tools/art/ArtToolRun.h"
#include "tools/art/ArtPainter.h"

using platform::Rect;
using platform::gfx::Pixel;
using platform::gfx::Surface;

namespace {

Surface DrawBackdrop(const char* file)
{
    const ArtLayout layout = DemoLayout();
    const ArtEntry* entry = layout.Find(file);
    EXPECT_NE(entry, nullptr) << file;
    std::string error;
    return entry ? art::DrawArtEntry(*entry, 1, false, {}, art::IconKinds {}, error) : Surface();
}

int CountColour(const Surface& s, Rect r, Pixel colour)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += s.GetPixel(x, y) == colour;
    return n;
}

TEST(MapEditArt, EachRegionLabelsItsOwnSlidersOnAPictureWithoutBlack)
{
    constexpr Pixel kLabelInk = platform::gfx::Rgb(214, 204, 168);
    const char* files[] = { "Nwe-MapEdit.bmp", "Med-MapEdit.bmp", "Des-MapEdit.bmp" };
    for (int region = 0; region < 3; ++region) {
        SCOPED_TRACE(files[region]);
        const Surface s = DrawBackdrop(files[region]);
        ASSERT_EQ(s.GetSize(), (platform::Size { 640, 480 }));
        for (const Pixel p : s.Pixels())
            ASSERT_NE(Reduce16(p), 0u);
        for (const TerrainSliderPlace& place : TerrainSliderPlaces()) {
            const platform::Point at = place.at[std::size_t(region)];
            if (at.x < 0)
                continue;
            const Rect above { at.x + kTerrainSliderWidth - 8 * int(place.label.size()), at.y - 13,
                at.x + kTerrainSliderWidth, at.y - 1 };
            EXPECT_GT(CountColour(s, above, kLabelInk), 10) << place.label;
        }
        // Where the overlay writes the level and the place-name set.
        EXPECT_EQ(s.GetPixel(310, 115), LauncherOverlay::kBackColour);
        EXPECT_EQ(s.GetPixel(480, 160), LauncherOverlay::kBackColour);
    }
    // The desert's extra row has a label; NW Europe has nothing there.
    const Rect lastRow { 22, 438, 172, 450 };
    EXPECT_GT(CountColour(DrawBackdrop("Des-MapEdit.bmp"), lastRow, kLabelInk), 10);
    EXPECT_EQ(CountColour(DrawBackdrop("Nwe-MapEdit.bmp"), lastRow, kLabelInk), 0);
}

} // namespace
