/*
 * Tests the launcher shell's 16-bit graphics. It covers reducing 24-bit colours to 5-bit channels
 * and widening them back, clipped plain, keyed and recoloured blits and fills, BMP loading into
 * Image16 with its error messages, and the button, slider, bitmap font and leader portrait
 * widgets. EightBit writes handmade 8-bit BMP bytes with a known palette and index pattern, and
 * Shown gives the pixel each index should load as. The Graphics16 fixture writes those bytes into
 * a temporary directory that its headless services read from. The tests then check the reports and
 * message boxes those services recorded to see what each load told the user.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "HandmadeBmp.h"
#include "TempDir.h"
#include "launcher/shell/BitmapFont.h"
#include "launcher/shell/Blitters.h"
#include "launcher/shell/Colour16.h"
#include "launcher/shell/Image16.h"
#include "launcher/shell/ImageButton.h"
#include "launcher/shell/LeaderPortraits.h"
#include "launcher/shell/Slider.h"
#include "platform/gfx/Bmp.h"
#include "platform/testing/HeadlessServices.h"

using platform::gfx::Pixel;
using platform::gfx::Rgb;
using platform::gfx::Surface;

namespace {

using handmade_bmp::Bytes;
using handmade_bmp::Put;
using handmade_bmp::PutHeaders;

// An 8-bit file: palette entry i is (red i*16, green 100, blue 200), except
// entry 0 black; pixel (x, y) holds index (x + 2y) % colours + 0.
Bytes EightBit(int width, int height, int colours, bool topDown = false, int usedField = -1)
{
    // Rows are padded to a multiple of 4 bytes: width 5 gives a stride of 8.
    const int stride = (width + 3) & ~3;
    // Pixels follow the 14-byte file header, the 40-byte info header and 4 bytes per palette
    // entry, so 16 colours put them at byte 118.
    const int offset = 14 + 40 + 4 * colours;
    Bytes b(std::size_t(offset + stride * height), 0);
    // A negative height marks top-down rows; usedField, when given, overrides the colours-used
    // field so a test can write 0 or a count smaller than the indices the pixels use.
    PutHeaders(b, width, topDown ? -height : height, 8, offset, usedField < 0 ? colours : usedField);
    // Entry 0 is skipped and stays zero, that is black, because the buffer starts zeroed; the
    // table itself starts at byte 54.
    for (int i = 1; i < colours; ++i)
        Put(b, std::size_t(54 + 4 * i), std::uint32_t((((i * 16) & 0xFF) << 16) | (100 << 8) | 200), 4);
    for (int y = 0; y < height; ++y) {
        // Bottom-up files hold the last image row first, so image row 0 of a 3-row file is file
        // row 2.
        const int fileRow = topDown ? y : height - 1 - y;
        for (int x = 0; x < width; ++x)
            b[std::size_t(offset + stride * fileRow + x)] = std::uint8_t((x + 2 * y) % colours);
    }
    return b;
}

// Expected loaded pixel for a palette index: 0 for the black entry, otherwise that entry's colour
// passed through Reduce16.
Pixel Shown(int index) { return index == 0 ? 0 : Reduce16(Rgb((index * 16) & 0xFF, 100, 200)); }

class Graphics16 : public ::testing::Test {
protected:
    // Returns the bare name so it can go straight to a loader, which finds the file through
    // services in the same directory.
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        dir.Write(name, std::string(bytes.begin(), bytes.end()));
        return name;
    }
    TempDir dir;
    // Declared after dir, so dir is built first and its path exists when services is constructed;
    // services records the reports and message boxes the tests read back.
    platform::testing::HeadlessServices services { dir.Path() };
};

// An image whose pixel (x, y) is its own colour: (x mod 16) * 16 + 16 red,
// row y green, never transparent.
Image16 Numbered(int width, int height)
{
    Image16 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Surface().SetPixel(x, y, Widen16(std::uint16_t(0x4000 | (x & 0x3FF))));
    return image;
}

TEST(Colour16, ReducesAsTheLauncherDoes)
{
    struct Case {
        int r, g, b, red, green, blue;
    };
    for (const Case& c : { Case { 255, 255, 255, 30, 31, 31 }, Case { 16, 8, 8, 2, 1, 1 }, Case { 15, 7, 7, 0, 0, 0 },
             Case { 0, 0, 64, 0, 0, 8 }, Case { 200, 200, 0, 24, 25, 0 } }) {
        const Colour16 colour = MakeColour16(std::uint16_t(c.r), std::uint16_t(c.g), std::uint16_t(c.b));
        // Red's lowest bit is bit 10, which stays clear, so red comes out even: 200 / 8 = 25
        // becomes 24 and 255 gives 30, while green keeps 25 and 31.
        EXPECT_EQ((colour >> 10) & 31, c.red) << c.r;
        EXPECT_EQ((colour >> 5) & 31, c.green) << c.g;
        EXPECT_EQ(colour & 31, c.blue) << c.b;
        EXPECT_EQ(colour & 0x8400, 0) << "bits 10 and 15 stay clear";
        // A palette entry packed as 0x00RRGGBB must reduce to the same value.
        EXPECT_EQ(PaletteEntryToColour16(std::uint32_t((c.r << 16) | (c.g << 8) | c.b)), colour);
    }
    EXPECT_EQ(MakeColour16(0, 0, 64), 8);
    // Each channel below 8 truncates to 0, so this dark colour reduces to 0.
    EXPECT_EQ(MakeColour16(15, 7, 7), 0);
}

TEST(Colour16, WidensByRepeatingTopBits)
{
    EXPECT_EQ(Widen16(0), 0u);
    // Each 5-bit field shifts left by 3 and takes its own top 3 bits below: red 30 gives 240 | 7 =
    // 247, 31 gives 255, and 24 and 25 give 198 and 206.
    EXPECT_EQ(Widen16(MakeColour16(255, 255, 255)), Rgb(247, 255, 255));
    EXPECT_EQ(Widen16(MakeColour16(16, 8, 8)), Rgb(16, 8, 8));
    EXPECT_EQ(Widen16(MakeColour16(200, 200, 0)), Rgb(198, 206, 0));
    // Nothing but 0 widens to black: a shown dark pixel never turns transparent.
    for (int c = 1; c < 0x8000; ++c)
        ASSERT_NE(Widen16(std::uint16_t(c)), 0u) << c;
}

TEST(Blitters, ClipAgainstTheTargetAndTheSource)
{
    const Image16 picture = Numbered(640, 480);
    struct Case {
        int dx, dy, sx, sy, columns, rows;
        int drawnColumns, drawnRows, firstSourceColumn;
    };
    for (const Case& c : {
             // Each case gives destination, source origin and size, then the columns and rows
             // expected to change and the source column of the first drawn pixel; dx -10 clips 10
             // columns, so 630 are drawn from source column 10, and sx 600 with 100 columns leaves
             // only 40 inside the 640-wide picture.
             Case { 0, 0, 0, 0, 640, 480, 640, 480, 0 },
             Case { 600, 0, 0, 0, 640, 480, 40, 480, 0 },
             Case { -10, 0, 0, 0, 640, 480, 630, 480, 10 },
             Case { 0, -5, 0, 0, 640, 480, 640, 475, 0 },
             Case { 640, 0, 0, 0, 640, 480, 0, 0, 0 },
             Case { 0, 480, 0, 0, 640, 480, 0, 0, 0 },
             Case { 0, 0, 600, 0, 100, 10, 40, 10, 600 }, // source past its image
             Case { 0, 0, 0, 0, 0, 10, 0, 0, 0 },
             Case { 0, 0, 0, 0, -3, 10, 0, 0, 0 },
         }) {
        // The background Rgb(1, 2, 3) never matches a picture pixel, whose red widens to 132, so
        // any changed pixel was drawn.
        Surface target(640, 480, Rgb(1, 2, 3));
        BlitToTarget(target, c.dx, c.dy, picture, c.sx, c.sy, c.columns, c.rows);
        // Count along the first drawn row and column (or anywhere for none).
        const int probeX = std::clamp(c.dx, 0, 639);
        const int probeY = std::clamp(c.dy, 0, 479);
        int columns = 0, rows = 0;
        for (int x = 0; x < 640; ++x)
            columns += target.GetPixel(x, probeY) != Rgb(1, 2, 3);
        for (int y = 0; y < 480; ++y)
            rows += target.GetPixel(probeX, y) != Rgb(1, 2, 3);
        EXPECT_EQ(columns, c.drawnColumns) << c.dx << "," << c.dy;
        EXPECT_EQ(rows, c.drawnRows) << c.dx << "," << c.dy;
        if (c.drawnColumns > 0) {
            // The top-left drawn pixel must come from the first unclipped source column and from
            // row sy plus any rows clipped above the target.
            EXPECT_EQ(target.GetPixel(std::max(c.dx, 0), std::max(c.dy, 0)),
                picture.Surface().GetPixel(c.firstSourceColumn, std::max(-c.dy, 0) + c.sy));
        }
    }
}

TEST(Blitters, KeyedRecolouredAndPixelLessCopies)
{
    Image16 sprite(3, 1);
    // Only the middle pixel is set; the others are 0, the transparent value that keyed copies
    // skip.
    sprite.Surface().SetPixel(1, 0, Widen16(MakeColour16(16, 8, 8)));
    Surface target(4, 1, Rgb(9, 9, 9));
    BlitKeyedToTarget(target, 0, 0, sprite, 0, 0, 3, 1);
    EXPECT_EQ(target.GetPixel(0, 0), Rgb(9, 9, 9));
    EXPECT_EQ(target.GetPixel(1, 0), Rgb(16, 8, 8));
    EXPECT_EQ(target.GetPixel(2, 0), Rgb(9, 9, 9));

    Surface recoloured(4, 1, Rgb(9, 9, 9));
    // Drawn one pixel to the right, so the set source pixel lands at x 2 and takes the given
    // colour instead of its own.
    BlitRecolourToTarget(recoloured, 1, 0, sprite, 0, 0, 3, 1, MakeColour16(255, 0, 0));
    EXPECT_EQ(recoloured.GetPixel(1, 0), Rgb(9, 9, 9));
    EXPECT_EQ(recoloured.GetPixel(2, 0), Widen16(MakeColour16(255, 0, 0)));
    EXPECT_EQ(recoloured.GetPixel(3, 0), Rgb(9, 9, 9));

    Surface plain(4, 1, Rgb(9, 9, 9));
    BlitToTarget(plain, 0, 0, sprite, 0, 0, 3, 1);
    EXPECT_EQ(plain.GetPixel(0, 0), 0u) << "a plain copy writes transparent pixels too";

    // A default Image16 has no pixels, and every kind of blit from it leaves the target as it was.
    const Image16 none;
    Surface untouched(4, 1, Rgb(9, 9, 9));
    BlitToTarget(untouched, 0, 0, none, 0, 0, 4, 1);
    BlitKeyedToTarget(untouched, 0, 0, none, 0, 0, 4, 1);
    BlitRecolourToTarget(untouched, 0, 0, none, 0, 0, 4, 1, 1);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(untouched.GetPixel(x, 0), Rgb(9, 9, 9));
}

TEST(Blitters, FillsStayInsideTheTarget)
{
    // Rows of 4 pixels in one block: a fill past the right edge would spill
    // into the next row.
    Surface target(4, 3, 0);
    // Width 10 from x 2 clips to the 2 columns left in row 1; the zero-width and negative-height
    // fills draw nothing.
    FillTargetRect(target, 2, 1, 10, 1, MakeColour16(255, 255, 255));
    FillTargetRect(target, -5, 2, 0, 1, MakeColour16(255, 255, 255));
    FillTargetRect(target, 0, 2, 3, -1, MakeColour16(255, 255, 255));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.GetPixel(x, y) != 0, y == 1 && x >= 2) << x << "," << y;
}

TEST_F(Graphics16, ReadsEightBitFilesBothWaysUp)
{
    for (bool topDown : { false, true }) {
        for (int used : { 16, 0 }) {
            // Five columns by three rows; used 0 writes a 256-entry palette with a colours-used
            // field of 0, which must load like the 16-entry file.
            const std::string name = Write("p.bmp", EightBit(5, 3, used == 0 ? 256 : 16, topDown, used));
            Image16 image(services, name);
            ASSERT_TRUE(image.HasPixels()) << topDown << used;
            ASSERT_EQ(image.Width(), 5);
            ASSERT_EQ(image.Height(), 3);
            EXPECT_EQ(image.Surface().GetPixel(0, 0), 0u);
            // Pixel (4, 2) holds index (4 + 2 * 2) % colours = 8, and pixel (0, 0) holds index 0,
            // the black entry that loads as 0.
            EXPECT_EQ(image.Surface().GetPixel(4, 2), Shown(8));
            EXPECT_EQ(image.Surface().GetPixel(1, 0), Shown(1));
        }
    }
    EXPECT_TRUE(services.reports.empty());
    EXPECT_TRUE(services.boxes.shown.empty());
}

TEST_F(Graphics16, ReadsOtherBitCountsAndReducesEveryPixel)
{
    Surface picture(2, 1);
    picture.SetPixel(0, 0, Rgb(15, 7, 7));
    picture.SetPixel(1, 0, Rgb(255, 255, 255));
    platform::gfx::WriteBmpFile(dir.Path("t.bmp"), picture, 24);
    // The file is written as t.bmp and opened as T.BMP, so the lookup must ignore case.
    Image16 image(services, "T.BMP");
    ASSERT_TRUE(image.HasPixels());
    EXPECT_EQ(image.Surface().GetPixel(0, 0), 0u) << "darker than (16, 8, 8) is transparent";
    EXPECT_EQ(image.Surface().GetPixel(1, 0), Rgb(247, 255, 255));
    EXPECT_TRUE(image.Surface().IsKeyed());
}

TEST_F(Graphics16, RefusalsLeaveNoPixelsAndAreToldOncePerPath)
{
    // Four files the loader refuses: pixel data 4 bytes short, indices 2 and 3 past a palette
    // whose used field says 2, a width of 0x7FFFFFFF at byte 18, and a width of -5.
    Bytes truncated = EightBit(5, 3, 16);
    truncated.resize(truncated.size() - 4);
    Bytes badIndex = EightBit(5, 3, 4, false, 2);
    Bytes huge = EightBit(5, 3, 16);
    Put(huge, 18, 0x7FFFFFFF, 4);
    Bytes negativeWidth = EightBit(5, 3, 16);
    Put(negativeWidth, 18, std::uint32_t(-5), 4);
    int n = 0;
    for (const Bytes& bytes : { truncated, badIndex, huge, negativeWidth }) {
        const std::string name = Write("bad" + std::to_string(n++) + ".bmp", bytes);
        Image16 image(services, name);
        EXPECT_FALSE(image.HasPixels()) << name;
        // Each path is loaded twice, so a report per load would give 8 rather than 4.
        image.LoadFile(services, name);
    }
    ASSERT_EQ(services.reports.size(), 4u) << "once per path, not per load";
    EXPECT_EQ(services.reports[0].text, "bad0.bmp");
    EXPECT_EQ(services.reports[0].caption, "Load Error");

    // Not a BMP: no pixels, nothing told.
    services.reports.clear();
    Image16 other = Numbered(2, 2);
    // Bytes without the BMP signature clear the pixels the image already had but report nothing.
    other.LoadFile(services, Write("x.bmp", Bytes { 'G', 'I', 'F', '8', '9' }));
    EXPECT_FALSE(other.HasPixels());
    EXPECT_TRUE(services.reports.empty());
}

TEST_F(Graphics16, MissingFilesKeepTheOldPictureAndEmptyOnesAreTold)
{
    Image16 backdrop(services, Write("first.bmp", EightBit(5, 3, 16)));
    ASSERT_TRUE(backdrop.HasPixels());
    // A missing file leaves the loaded picture in place.
    backdrop.LoadFile(services, "missing.bmp");
    EXPECT_TRUE(backdrop.HasPixels()) << "the screen before's backdrop stays";

    // An empty file is told in a message box, not a report, and it also keeps the old pixels.
    backdrop.LoadFile(services, Write("empty.bmp", {}));
    EXPECT_TRUE(backdrop.HasPixels());
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].text, "empty.bmp");
    EXPECT_EQ(services.boxes.shown[0].caption, "Load Error");
    services.boxes.Answer(1);

    // A failed reload of a refused file drops the old pixels.
    Bytes truncated = EightBit(5, 3, 16);
    truncated.resize(60);
    // Cut to 60 bytes, inside the palette, the file is refused, and that refusal clears the
    // pixels.
    backdrop.LoadFile(services, Write("cut.bmp", truncated));
    EXPECT_FALSE(backdrop.HasPixels());
    const Image16 never(services, "never.bmp");
    EXPECT_FALSE(never.HasPixels());
}

TEST_F(Graphics16, ResourcesTellWhatWentWrong)
{
    Image16 font;
    // With no IDB_FONT.bmp the resource is not found; an empty file and then a 4-byte one starting
    // with BM each fail with one of the other two messages.
    EXPECT_FALSE(font.LoadResource(services, "IDB_FONT"));
    Write("IDB_FONT.bmp", {});
    EXPECT_FALSE(font.LoadResource(services, "IDB_FONT"));
    Write("IDB_FONT.bmp", { 'B', 'M', 0, 0 });
    EXPECT_FALSE(font.LoadResource(services, "IDB_FONT"));
    Write("IDB_FONT.bmp", EightBit(16, 16, 256, false, 0));
    // A valid file loads and adds no box, so the three failures give exactly three boxes.
    EXPECT_TRUE(font.LoadResource(services, "IDB_FONT"));
    EXPECT_TRUE(font.HasPixels());
    ASSERT_EQ(services.boxes.shown.size(), 3u);
    EXPECT_EQ(services.boxes.shown[0].text, "Resource Not Found");
    EXPECT_EQ(services.boxes.shown[1].text, "Resource Not Loaded");
    EXPECT_EQ(services.boxes.shown[2].text, "Image not Valid");
    for (const auto& box : services.boxes.shown)
        EXPECT_EQ(box.caption, "Load Error");
}

TEST(ImageButton, HitsInsideAndDrawsItsFaceWithoutTheGutter)
{
    // A button at (10, 20), 4 wide and 3 high: hits cover x 10 to 13 and y 20 to 22, with the far
    // edges excluded.
    ImageButton button(10, 20, 4, 3);
    struct Case {
        int x, y;
        bool hit;
    };
    for (const Case& c : { Case { 10, 20, true }, Case { 13, 22, true }, Case { 14, 20, false }, Case { 10, 23, false },
             Case { 9, 20, false }, Case { 10, 19, false } })
        EXPECT_EQ(button.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;

    Image16 sheet(8, 3);
    sheet.Surface().Fill(Widen16(MakeColour16(255, 0, 0)));
    sheet.Surface().Fill({ 4, 0, 8, 3 }, Widen16(MakeColour16(0, 255, 0)));
    // Face 0 is the red half of the sheet and face 1 the green half; face 2 does not exist and
    // copies nothing.
    button.CopyFace(0, sheet, 0, 0);
    button.CopyFace(1, sheet, 4, 0);
    button.CopyFace(2, sheet, 0, 0); // no such face
    Surface target(20, 30, 0);
    // Drawing leaves out the last column and row of the face, so only 3 by 2 pixels from (10, 20)
    // are drawn.
    button.Draw(target);
    EXPECT_EQ(target.GetPixel(12, 21), Widen16(MakeColour16(255, 0, 0)));
    EXPECT_EQ(target.GetPixel(13, 21), 0u) << "last column hidden";
    EXPECT_EQ(target.GetPixel(12, 22), 0u) << "last row hidden";
    button.SetState(1);
    button.Draw(target);
    EXPECT_EQ(target.GetPixel(10, 20), Widen16(MakeColour16(0, 255, 0)));
    target.Fill(0);
    // A state with no face draws nothing, so the cleared target stays 0.
    button.SetState(2);
    button.Draw(target);
    EXPECT_EQ(target.GetPixel(10, 20), 0u);
}

TEST(Slider, HitsOnItsEdgesAndFillsNothingOutside)
{
    Slider slider(10, 10, 100, 8);
    // Unlike the button, the slider's far edges at x 110 and y 18 count as hits.
    EXPECT_TRUE(slider.HitTest(110, 18));
    EXPECT_FALSE(slider.HitTest(111, 10));
    // Horizontally, the value is the offset from the left edge over the width, scaled to the
    // range: 50 of 100 gives 50 before SetRange and 25 in a range of 0 to 50.
    slider.SetFromPoint(60, 12);
    EXPECT_EQ(slider.Value(), 50);
    slider.SetRange(0, 50);
    slider.SetFromPoint(60, 12);
    EXPECT_EQ(slider.Value(), 25);

    // Past its range the bar is longer than the slider: clipped by the
    // target, nothing beyond it.
    Surface target(120, 30, Rgb(1, 1, 1));
    // Value 500 is past the range, so the bar runs to the target's right edge in the bar colour.
    slider.SetValue(500);
    slider.Draw(target);
    EXPECT_EQ(target.GetPixel(119, 12), Widen16(MakeColour16(200, 200, 0)));
    EXPECT_EQ(target.GetPixel(5, 12), Rgb(1, 1, 1));
    EXPECT_EQ(target.GetPixel(50, 20), Rgb(1, 1, 1));

    // Vertical: from the bottom; an empty range takes and shows nothing.
    Slider column(0, 0, 4, 20);
    column.SetRange(0, 10);
    column.SetValue(5);
    Surface side(4, 20, 0);
    column.Draw(side);
    // A vertical slider fills from the bottom: value 5 of 10 fills the lower half, so row 19 has
    // the bar colour and row 9 the track colour (0, 0, 64).
    EXPECT_EQ(side.GetPixel(1, 19), Widen16(MakeColour16(200, 200, 0)));
    EXPECT_EQ(side.GetPixel(1, 9), Widen16(MakeColour16(0, 0, 64)));
    // Point y 4 is 16 of 20 pixels up from the bottom, giving 8 of 10.
    column.SetFromPoint(1, 4);
    EXPECT_EQ(column.Value(), 8);
    // An empty range ignores the point, keeps the value 8, and draws no bar.
    column.SetRange(3, 3);
    column.SetFromPoint(1, 4);
    EXPECT_EQ(column.Value(), 8);
    column.Draw(side);
    EXPECT_EQ(side.GetPixel(1, 19), Widen16(MakeColour16(0, 0, 64)));
}

TEST(BitmapFont, DrawsCellsInOneColourForEveryCode)
{
    Image16 glyphs(64, 64);
    // Cell of 'A' (65: column 1, row 4 of 4x4 cells) and of code 200.
    glyphs.Surface().SetPixel(4 + 1, 16 + 2, Widen16(MakeColour16(90, 90, 90)));
    // Cells are 4 by 4 in rows of 16: 'A' (65) is cell column 1, row 4, at (4, 16), and code 200
    // is column 8, row 12, at (32, 48).
    glyphs.Surface().SetPixel(8 * 4 + 1, 12 * 4 + 1, Widen16(MakeColour16(90, 90, 90)));
    BitmapFont font(4, 4, 3);
    EXPECT_FALSE(font.Sheet().Surface().IsPixelSet(0, 0)) << "the sheet starts cleared";
    // Only set glyph pixels are drawn, in the colour passed to DrawText rather than the glyph's
    // own colour.
    font.LoadGlyphs(glyphs, 0, 0, 64, 64);
    Surface target(20, 10, 0);
    const std::string text = std::string("AA") + char(200) + '\0' + "A";
    // Characters land 3 pixels apart, at x 1, 4 and 7; char(200) is negative as a signed char, so
    // the font must read it as unsigned.
    font.DrawText(target, 1, 2, text, MakeColour16(255, 255, 0));
    const Pixel ink = Widen16(MakeColour16(255, 255, 0));
    EXPECT_EQ(target.GetPixel(1 + 1, 2 + 2), ink);
    EXPECT_EQ(target.GetPixel(4 + 1, 2 + 2), ink);
    EXPECT_EQ(target.GetPixel(7 + 1, 2 + 1), ink) << "code 200 reads unsigned";
    int inked = 0;
    for (Pixel p : target.Pixels())
        inked += p != 0;
    EXPECT_EQ(inked, 3) << "nothing after the NUL";
}

TEST(LeaderPortraits, BadgeCells)
{
    struct Case {
        int nation, x, y;
    };
    // Nations 29 and -1 get nation 0's cell, and nations 20 and 22 share a cell.
    for (const Case& c : { Case { 0, 357, 200 }, Case { 1, 286, 200 }, Case { 2, 0, 292 }, Case { 10, 368, 292 },
             Case { 11, 0, 338 }, Case { 20, 0, 384 }, Case { 22, 0, 384 }, Case { 23, 46, 384 }, Case { 28, 276, 384 },
             Case { 29, 357, 200 }, Case { -1, 357, 200 } })
        EXPECT_EQ(GetPortraitCell(c.nation), (platform::Point { c.x, c.y })) << c.nation;
    EXPECT_EQ(GetPortraitOrigin(13), (platform::Point { 132, 105 }));
}

TEST_F(Graphics16, PortraitsAndMedalsWhereTheirFilesAre)
{
    // Only these two files exist, so only nation 1's portrait sheet and medal 3 load, and the
    // other lookups stay null.
    Write("GermanLeaders.bmp", EightBit(4, 4, 16));
    Write("Medals3.bmp", EightBit(4, 4, 16));
    LeaderPortraits portraits;
    portraits.Load(services);
    ASSERT_NE(portraits.Portraits(1), nullptr);
    EXPECT_TRUE(portraits.Portraits(1)->HasPixels());
    EXPECT_EQ(portraits.Portraits(0), nullptr);
    EXPECT_EQ(portraits.Portraits(6), nullptr);
    EXPECT_EQ(portraits.Portraits(29), nullptr);
    ASSERT_NE(portraits.Medal(3), nullptr);
    EXPECT_EQ(portraits.Medal(4), nullptr);
    EXPECT_EQ(LeaderPortraits::SheetFile(28), "ArabLiberationArmyLeaders.bmp");
    // Free drops the loaded images, after which lookups return null again.
    portraits.Free();
    EXPECT_EQ(portraits.Portraits(1), nullptr);
}

} // namespace
