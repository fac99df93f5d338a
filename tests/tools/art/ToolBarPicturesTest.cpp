// The tool-bar bitmaps: a pictogram of its own for every button, up and
// pressed, in the cell the frame's tool bar shows for that button.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "frame/GameFrame.h"
#include "frame/GameToolBar.h"
#include "platform/gfx/Bmp.h"
#include "tests/TempDir.h"
#include "tests/tools/art/ArtToolRun.h"
#include "tools/art/ArtPainter.h"
#include "tools/art/ToolBarPictures.h"

namespace {

namespace fs = std::filesystem;
using platform::gfx::Pixel;
using platform::gfx::Surface;

// The buttons of each bitmap, in the order of its cells.
const std::vector<int> kBitmap1 { 1601, 310, 303, 304, 305, 307, 308, 403, 309, 906, 1500, 702, 710, 706, 807, 1503,
    201 };
// The second bitmap repeats the first sixteen commands of the first, then adds 810, 715, 502, 312
// and 707 before 201, so it has 22 cells against the first's 17.
const std::vector<int> kBitmap2 { 1601, 310, 303, 304, 305, 307, 308, 403, 309, 906, 1500, 702, 710, 706, 807, 1503,
    810, 715, 502, 312, 707, 201 };

// With 30-by-28 cells, the first bitmap is 17 × 30 = 510 pixels wide and the second 22 × 30 = 660;
// each is 2 × 28 = 56 high, with the up row above the pressed row.
constexpr int kCellWidth = 30;
constexpr int kCellHeight = 28;

// Reads one cell row by row into a flat list of 30 × 28 = 840 pixels; cell 2, 1 starts at pixel
// 60, 28. Equal lists mean identical cells, and the lists also serve as ordered map keys.
std::vector<Pixel> CellPixels(const Surface& s, int column, int row)
{
    std::vector<Pixel> pixels;
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
            pixels.push_back(s.GetPixel(column * kCellWidth + x, row * kCellHeight + y));
    return pixels;
}

class ToolBarPicturesTest : public ::testing::Test {
protected:
    // Both bitmaps are read from the generated demo folder: toolbar1.bmp into m_bitmaps[0] and
    // toolbar2.bmp into m_bitmaps[1]. A failed read ends the test before any pixel is compared.
    void SetUp() override
    {
        ASSERT_EQ(DemoArt().status, 0);
        for (int bitmap : { 1, 2 })
            ASSERT_EQ(platform::gfx::ReadBmpFile(
                          DemoArt().folder.Path("toolbar" + std::to_string(bitmap) + ".bmp"), m_bitmaps[bitmap - 1]),
                platform::gfx::BmpError::None);
    }

    Surface m_bitmaps[2];
};

TEST_F(ToolBarPicturesTest, EveryButtonsCellDiffersFromEveryOther)
{
    for (int bitmap : { 1, 2 }) {
        SCOPED_TRACE(bitmap);
        const Surface& s = m_bitmaps[bitmap - 1];
        const int buttons = static_cast<int>((bitmap == 1 ? kBitmap1 : kBitmap2).size());
        ASSERT_EQ(s.Width(), buttons * kCellWidth);
        ASSERT_EQ(s.Height(), 2 * kCellHeight);
        // Each cell's pixels are mapped to the first cell that drew them. A failed emplace means
        // two cells match exactly, and the iterator it returns names the earlier one.
        std::map<std::vector<Pixel>, std::pair<int, int>> seen;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < buttons; ++column) {
                const auto [it, added] = seen.emplace(CellPixels(s, column, row), std::pair { column, row });
                EXPECT_TRUE(added) << "cell " << column << ", " << row << " repeats cell " << it->second.first << ", "
                                   << it->second.second;
            }
    }
}

TEST_F(ToolBarPicturesTest, EachCellShowsThePictogramOfTheFramesButtonThere)
{
    // The frame's tool bar takes its button's cell by its place among the
    // buttons of its set: each set names the bitmap's commands in order.
    for (int width : { 640, 799, 800, 1023, 1024, 1920 }) {
        SCOPED_TRACE(width);
        // The widths probe both sides of 800: 640 and 799 must use the 17-button set, and 800 and
        // above the 22-button set.
        const std::vector<int>& cells = width < 800 ? kBitmap1 : kBitmap2;
        CGameToolBar bar;
        bar.SetButtonSet(CGameFrame::ToolBarButtons(width));
        int buttons = 0;
        for (const CGameToolBar::Button& button : bar.Buttons()) {
            // Entries with a zero id are not counted or checked against a cell.
            if (!button.id)
                continue;
            ++buttons;
            ASSERT_GE(button.image, 0);
            ASSERT_LT(button.image, static_cast<int>(cells.size()));
            EXPECT_EQ(cells[static_cast<std::size_t>(button.image)], button.id);
        }
        // Counting the buttons as well as checking each image index ensures the set uses as many
        // cells as the bitmap has.
        EXPECT_EQ(buttons, static_cast<int>(cells.size()));
    }
    for (int bitmap : { 1, 2 }) {
        const std::vector<int>& cells = bitmap == 1 ? kBitmap1 : kBitmap2;
        EXPECT_EQ(art::ToolBarCommands(bitmap), cells);
        for (std::size_t i = 0; i < cells.size(); ++i)
            for (int row = 0; row < 2; ++row) {
                SCOPED_TRACE(cells[i]);
                EXPECT_TRUE(art::HasToolBarPictogram(cells[i]));
                // Each button is drawn alone at cell size, up for row 0 and pressed for row 1, and
                // must match its cell in the bitmap pixel for pixel.
                const Surface alone = art::ToolBarButton(cells[i], kCellWidth, kCellHeight, row == 1);
                std::vector<Pixel> expected = CellPixels(alone, 0, 0);
                std::vector<Pixel> drawn = CellPixels(m_bitmaps[bitmap - 1], static_cast<int>(i), row);
                // The bitmap's corner pixel is its transparent key.
                if (i == 0 && row == 0)
                    expected[0] = drawn[0] = art::kKey;
                EXPECT_EQ(drawn, expected) << "bitmap " << bitmap << " row " << row;
            }
    }
    EXPECT_TRUE(art::ToolBarCommands(3).empty());
    EXPECT_FALSE(art::HasToolBarPictogram(202));
}

TEST_F(ToolBarPicturesTest, APressedButtonIsSunkAndItsPictogramMoved)
{
    const Surface up = art::ToolBarButton(303, kCellWidth, kCellHeight, false);
    const Surface down = art::ToolBarButton(303, kCellWidth, kCellHeight, true);
    // The pictogram's ink one pixel down and right; the face darker.
    int moved = 0;
    // The scan stays three pixels in from the top and left and four in from the right and bottom,
    // clear of the bevel, and takes pixel 2, 2 as the face colour. Any pixel that differs is ink
    // and must reappear one step down and right in the pressed drawing, which the margin keeps
    // inside the cell.
    for (int y = 3; y < kCellHeight - 4; ++y)
        for (int x = 3; x < kCellWidth - 4; ++x)
            if (up.GetPixel(x, y) != up.GetPixel(2, 2)) {
                EXPECT_EQ(down.GetPixel(x + 1, y + 1), up.GetPixel(x, y)) << x << ", " << y;
                ++moved;
            }
    EXPECT_GT(moved, 80);
    EXPECT_LT(platform::gfx::RedOf(down.GetPixel(2, 2)), platform::gfx::RedOf(up.GetPixel(2, 2)));
    // The bevel's light edge goes to the bottom right.
    EXPECT_GT(platform::gfx::RedOf(up.GetPixel(0, 5)), platform::gfx::RedOf(down.GetPixel(0, 5)));
}

TEST(ToolBarBitmapTest, ABitmapOfTheWrongSizeIsRefused)
{
    // A width of 480 holds only 16 of the first bitmap's 17 cells, and a height of 84 is three
    // rows instead of two. Bitmap 3 has no command list, so each layout must draw nothing.
    const char* layouts[]
        = { "T.bmp 480 56 30 28 toolbar 1", "T.bmp 510 84 30 28 toolbar 1", "T.bmp 510 56 30 28 toolbar 3" };
    for (const char* text : layouts) {
        std::string error;
        const auto layout = ParseArtLayout(text, error);
        ASSERT_TRUE(layout) << error;
        const Surface s = art::DrawArtEntry(layout->entries.front(), 1, false, nullptr, art::IconKinds {}, error);
        EXPECT_TRUE(s.IsEmpty()) << text;
        // rfind at position 0 returns 0 only when the error begins with the file name and
        // "tool-bar bitmap".
        EXPECT_EQ(error.rfind("T.bmp: tool-bar bitmap", 0), 0u) << error;
    }
}

} // namespace
