#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/tools/art/ArtToolRun.h"
#include "tools/art/ArtPainter.h"
#include "tools/art/Units3DArt.h"

namespace {

namespace fs = std::filesystem;
using platform::gfx::Pixel;
using platform::gfx::Surface;

// The demo layout and the kinds of its platoon types, drawn entry by entry.
class EffectsArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_layout = new ArtLayout(DemoLayout());
        s_kinds = new art::IconKinds();
        std::string error;
        for (const std::string& file : s_layout->platoonFiles)
            ASSERT_TRUE(s_kinds->AddPlatoonFile(fs::path(VL_ART_LAYOUT).parent_path() / file, error)) << error;
    }
    static void TearDownTestSuite()
    {
        delete s_layout;
        delete s_kinds;
    }

    static const ArtEntry* Entry(const std::string& file) { return s_layout->Find(file); }

    static Surface Draw(const std::string& file)
    {
        const ArtEntry* entry = Entry(file);
        EXPECT_NE(entry, nullptr) << file;
        if (!entry)
            return {};
        std::string error;
        Surface s = art::DrawArtEntry(*entry, 1, false, nullptr, *s_kinds, error);
        EXPECT_FALSE(s.IsEmpty()) << file << ": " << error;
        return s;
    }

    // Pixels drawn (not the key, or black in a mask) within a rectangle.
    static int Ink(const Surface& s, platform::Rect r, bool mask = false)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const Pixel p = s.GetPixel(x, y) & 0xFFFFFF;
                n += mask ? (p == 0 ? 1 : 0) : (p != (art::kKey & 0xFFFFFF) ? 1 : 0);
            }
        return n;
    }

    static ArtLayout* s_layout;
    static art::IconKinds* s_kinds;
};

ArtLayout* EffectsArtTest::s_layout = nullptr;
art::IconKinds* EffectsArtTest::s_kinds = nullptr;

// The grids the effects layer cuts its frames from.
TEST_F(EffectsArtTest, EveryEffectFileHasTheGridItIsReadBy)
{
    struct Grid {
        const char* file;
        int cellWidth, cellHeight, columns, rows;
    };
    const Grid grids[] = {
        { "animate3d.bmp", 64, 64, 12, 14 },
        { "firing0.bmp", 32, 32, 7, 6 },
        { "starshell.bmp", 64, 64, 12, 1 },
        { "paratrooper.bmp", 48, 64, 12, 1 },
        { "running3d.bmp", 48, 48, 8, 12 },
        { "running13d.bmp", 48, 48, 8, 12 },
        { "running3d09.bmp", 48, 48, 8, 6 },
        { "running13d09.bmp", 48, 48, 8, 6 },
        { "running3d10.bmp", 48, 48, 8, 6 },
        { "running13d10.bmp", 48, 48, 8, 6 },
        { "UP00801.bmp", 128, 96, 6, 1 },
        { "UP01801.bmp", 128, 96, 6, 1 },
        { "UP09801.bmp", 128, 96, 6, 1 },
        { "UP10801.bmp", 128, 96, 6, 1 },
        { "UP10802.bmp", 128, 96, 6, 1 },
    };
    for (const Grid& g : grids) {
        SCOPED_TRACE(g.file);
        const ArtEntry* entry = Entry(g.file);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->cellWidth, g.cellWidth);
        EXPECT_EQ(entry->cellHeight, g.cellHeight);
        const Surface s = Draw(g.file);
        ASSERT_EQ(s.Width(), g.cellWidth * g.columns);
        ASSERT_EQ(s.Height(), g.cellHeight * g.rows);
        EXPECT_EQ(s.GetPixel(0, 0) & 0xFFFFFF, art::kKey & 0xFFFFFF);
        // The first frame of every row shows something, and nothing runs
        // into the next cell: each cell's rim is left transparent.
        for (int row = 0; row < g.rows; ++row) {
            const int x0 = 0;
            const int y0 = row * g.cellHeight;
            EXPECT_GT(Ink(s, { x0, y0, x0 + g.cellWidth, y0 + g.cellHeight }), 0) << "row " << row;
            for (int column = 0; column < g.columns; ++column) {
                const int cx = column * g.cellWidth;
                const int cy = row * g.cellHeight;
                const int rim = Ink(s, { cx, cy, cx + g.cellWidth, cy + 1 })
                    + Ink(s, { cx, cy + g.cellHeight - 1, cx + g.cellWidth, cy + g.cellHeight })
                    + Ink(s, { cx, cy, cx + 1, cy + g.cellHeight })
                    + Ink(s, { cx + g.cellWidth - 1, cy, cx + g.cellWidth, cy + g.cellHeight });
                EXPECT_EQ(rim, 0) << "cell " << column << ", " << row;
            }
        }
    }
}

// Each flash points the way its row's facing does: the fire of the first
// frame lies on that side of the muzzle (the cell's centre).
TEST_F(EffectsArtTest, MuzzleFlashesPointAlongTheirFacing)
{
    const Surface s = Draw("firing0.bmp");
    ASSERT_EQ(s.Width(), 224);
    // The screen's sign of x and y for N, NE, SE, S, SW, NW.
    const int signX[6] = { 0, 1, 1, 0, -1, -1 };
    const int signY[6] = { -1, -1, 1, 1, 1, -1 };
    for (int facing = 0; facing < 6; ++facing) {
        SCOPED_TRACE(facing);
        long sumX = 0;
        long sumY = 0;
        int n = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((s.GetPixel(x, facing * 32 + y) & 0xFFFFFF) != (art::kKey & 0xFFFFFF)) {
                    sumX += x - 16;
                    sumY += y - 16;
                    ++n;
                }
        ASSERT_GT(n, 10);
        const double mx = static_cast<double>(sumX) / n;
        const double my = static_cast<double>(sumY) / n;
        if (signX[facing] == 0)
            EXPECT_LT(std::abs(mx), 1.0);
        else
            EXPECT_GT(mx * signX[facing], 1.5);
        EXPECT_GT(my * signY[facing], 0.5);
    }
}

// Running figures move: the frames of a row differ, and the two sides of the
// shared sheets are told apart by their colours.
TEST_F(EffectsArtTest, RunningFramesDifferAndTheSharedSheetsTwoSidesDiffer)
{
    for (const char* file : { "running3d.bmp", "running13d.bmp", "running3d10.bmp" }) {
        SCOPED_TRACE(file);
        const Surface s = Draw(file);
        const int rows = s.Height() / 48;
        for (int row = 0; row < rows; ++row) {
            auto frame = [&](int column) {
                std::string bytes;
                for (int y = 0; y < 48; ++y)
                    for (int x = 0; x < 48; ++x)
                        bytes += std::to_string(s.GetPixel(column * 48 + x, row * 48 + y)) + ",";
                return bytes;
            };
            EXPECT_NE(frame(0), frame(2)) << "row " << row;
            EXPECT_NE(frame(1), frame(5)) << "row " << row;
            EXPECT_GT(Ink(s, { 0, row * 48, 48, row * 48 + 48 }), 20) << "row " << row;
        }
        if (rows == 12) {
            // The same facing and frame on both sides: same figure, other uniform.
            int differ = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x)
                    differ += s.GetPixel(x, y) != s.GetPixel(x, 6 * 48 + y) ? 1 : 0;
            EXPECT_GT(differ, 20);
        }
    }
}

// Every aircraft picture the demo's types name, and every fly-in picture,
// has its shadow: one bit a pixel, black under the aircraft of each facing
// cell, the size of the picture.
TEST_F(EffectsArtTest, AircraftAndFlyInPicturesHaveTheirShadows)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [name, use] : s_kinds->Pictures())
        if (use.kind == art::UnitKind::Aircraft)
            pairs.emplace_back("U" + name + ".bmp", "S" + name + ".bit");
    ASSERT_GE(pairs.size(), 3u);
    for (const char* nation : { "00", "01", "09", "10" })
        pairs.emplace_back(std::string("UP") + nation + "801.bmp", std::string("SP") + nation + "801.bit");
    pairs.emplace_back("UP10802.bmp", "SP10802.bit");
    for (const auto& [picture, shadow] : pairs) {
        SCOPED_TRACE(shadow);
        const ArtEntry* entry = Entry(shadow);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(art::IsMaskRecipe(entry->recipe));
        const ArtEntry* of = Entry(picture);
        ASSERT_NE(of, nullptr);
        EXPECT_EQ(entry->width, of->width);
        EXPECT_EQ(entry->height, of->height);
        const Surface mask = Draw(shadow);
        const Surface aircraft = Draw(picture);
        ASSERT_EQ(mask.Width(), of->width);
        const int cell = of->width / 6;
        const int h = mask.Height();
        for (int f = 0; f < 6; ++f) {
            const int black = Ink(mask, { f * cell, 0, f * cell + cell, h }, true);
            EXPECT_GT(black, cell / 2) << "facing " << f;
            EXPECT_LT(black, cell * h / 2) << "facing " << f;
            // Whole in its cell, neither the aircraft nor its shadow cut off.
            const int x = f * cell;
            for (const platform::Rect rim :
                { platform::Rect { x, 0, x + cell, 1 }, platform::Rect { x, h - 1, x + cell, h },
                    platform::Rect { x, 0, x + 1, h }, platform::Rect { x + cell - 1, 0, x + cell, h } }) {
                EXPECT_EQ(Ink(mask, rim, true), 0) << "facing " << f;
                EXPECT_EQ(Ink(aircraft, rim), 0) << "facing " << f;
            }
        }
        for (const Pixel p : mask.Pixels())
            ASSERT_TRUE((p & 0xFFFFFF) == 0 || (p & 0xFFFFFF) == 0xFFFFFF);
    }
}

} // namespace
