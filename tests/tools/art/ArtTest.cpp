/*
 * Checks the art tool, from the parsing of its layout text to the files a whole run writes. The
 * layout tests hand ParseArtLayout strings and inspect the entries or the error text. The tool
 * tests read the folder of the run DemoArt() returns, after first asserting its status is 0, and
 * check each file against its DemoLayout() entry. The diagnostic tests pack sheet, column and row
 * into a colour and decode it back. The last test launches the tool's executable on a layout that
 * does not exist.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gfx/Bmp.h"
#include "tests/TempDir.h"
#include "tests/tools/art/ArtToolRun.h"
#include "tools/art/ArtLayout.h"
#include "tools/art/ArtPainter.h"
#include "tools/art/Units3DArt.h"
#include "tools/art/HandbookArt.h"
#include "tools/art/LauncherArt.h"

namespace {

namespace fs = std::filesystem;

// A line reads file, width, height, cell width, cell height, recipe and one optional number, or
// names a scaled source. Each case below breaks that: too few fields, a cell larger than the
// sheet, a zero or oversized width, no recipe, two trailing numbers, an unknown or later source, a
// name repeated in another case, quartering 2 down to 0, a non-digit number, or bad quoting.
TEST(ArtLayoutTest, RefusesWhatItCannotDraw)
{
    const char* bad[] = {
        "A.bmp 10",
        "A.bmp 10 10 20 5 soil",
        "A.bmp 0 10 5 5 soil",
        "A.bmp 5000 10 5 5 soil",
        "A.bmp 10 10 5 5",
        "A.bmp 10 10 5 5 soil 1 2",
        "A.bmp half B.bmp",
        "A.bmp 10 10 5 5 soil\na.BMP 10 10 5 5 soil",
        "A.bmp later\nB.bmp half A.bmp",
        "A.bmp 2 2 2 2 soil\nB.bmp quarter A.bmp",
        "A.bmp x10 10 5 5 soil",
        "\"A b.bmp 10 10 5 5 soil",
        "\"\" 10 10 5 5 soil",
        "\"A b\".bmp 10 10 5 5 soil",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(ParseArtLayout(text, error)) << text;
        // Each refusal must also say that a layout line is at fault, not merely fail.
        EXPECT_NE(error.find("layout line"), std::string::npos) << text;
    }
    std::string error;
    // A 2000-digit width is far past int range and must be refused rather than wrap.
    EXPECT_FALSE(ParseArtLayout("A.bmp " + std::string(2000, '1'), error));
}

TEST(ArtLayoutTest, ScaledEntriesTakeTheirSourcesGridTruncated)
{
    std::string error;
    // The comment line and the blank line yield no entries, so only three remain.
    const auto layout = ParseArtLayout("# c\n\nA.bmp 75 31 15 10 soil 2\nB.bmp half A.bmp\nC.bmp later\n", error);
    ASSERT_TRUE(layout) << error;
    ASSERT_EQ(layout->entries.size(), 3u);
    const ArtEntry& b = layout->entries[1];
    EXPECT_EQ(b.divisor, 2);
    EXPECT_EQ(b.source, "A.bmp");
    // Halving truncates every size: 75/2 = 37, 31/2 = 15, 15/2 = 7 and 10/2 = 5.
    EXPECT_EQ(b.width, 37);
    EXPECT_EQ(b.height, 15);
    EXPECT_EQ(b.cellWidth, 7);
    EXPECT_EQ(b.cellHeight, 5);
    EXPECT_EQ(layout->entries[0].argument, 2);
    EXPECT_TRUE(layout->entries[2].later);
    // Find ignores case, so "b.BMP" reaches the entry written as B.bmp.
    EXPECT_EQ(layout->Find("b.BMP"), &layout->entries[1]);
}

TEST(ArtLayoutTest, QuotedNamesWithBlanksAndTypeNumbers)
{
    std::string error;
    // Quotes let the name keep its blank, and the trailing 10200 becomes the entry's argument.
    const auto layout = ParseArtLayout("\"Extended InfoBox.bmp\" 640 450 640 450 handbook\n"
                                       "Pictures/P10200.bmp 160 120 160 120 unitpicture 10200\n",
        error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->entries[0].file, "Extended InfoBox.bmp");
    EXPECT_EQ(layout->entries[0].width, 640);
    EXPECT_EQ(layout->entries[1].argument, 10200);
    // An unclosed quote and an empty quoted name are both refused.
    EXPECT_FALSE(ParseArtLayout("\"Unclosed.bmp 10 10 5 5 soil\n", error));
    EXPECT_FALSE(ParseArtLayout("\"\" 10 10 5 5 soil\n", error));
}

TEST(ArtToolTest, TwoRunsWriteIdenticalFiles)
{
    const ArtRun& shared = DemoArt();
    ASSERT_EQ(shared.status, 0);
    const ArtFolder& first = shared.folder;
    TempDir second;
    // The fresh run goes into its own empty folder, so only files this run wrote are compared.
    ASSERT_EQ(RunArtTool("", VL_ART_LAYOUT, second.Path()), 0);
    // Every file of the fresh run, against the build's run (whose folder
    // also holds the rest of the data).
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(second.Path())) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        // The path relative to the fresh folder names the same file inside the shared run's
        // folder.
        const fs::path name = fs::relative(entry.path(), second.Path());
        EXPECT_EQ(ReadAll(entry.path()), ReadAll(first.Path(name.string()))) << name;
    }
    // Requiring more than 30 files stops an empty run from passing with zero comparisons.
    EXPECT_GT(files, 30);
}

TEST(ArtToolTest, SheetsHaveTheirSizesAndAnExactKey)
{
    ASSERT_EQ(DemoArt().status, 0);
    const ArtFolder& folder = DemoArt().folder;
    // Entries marked later and launcher recipes are skipped. The other recipes each get the check
    // that suits them.
    for (const ArtEntry& entry : DemoLayout().entries) {
        // The launcher's pictures key on black (LauncherArtTest).
        if (entry.later || art::IsLauncherRecipe(entry.recipe))
            continue;
        SCOPED_TRACE(entry.file);
        // Outline masks: one bit a pixel, the outline black on white.
        if (art::IsMaskRecipe(entry.recipe)) {
            platform::gfx::Surface mask;
            platform::gfx::BmpInfo info;
            ASSERT_EQ(platform::gfx::ReadBmpFile(folder.Path(entry.file), mask, &info), platform::gfx::BmpError::None);
            EXPECT_EQ(info.bitCount, 1);
            EXPECT_EQ(mask.Width(), entry.width);
            int black = 0;
            for (const platform::gfx::Pixel p : mask.Pixels())
                black += p == 0 ? 1 : 0;
            EXPECT_GT(black, 0);
            // An outline drawn black on white should cover some pixels but fewer than half of
            // them.
            EXPECT_LT(black, mask.Width() * mask.Height() / 2);
            continue;
        }
        // The handbook's pictures keep their own keys: white, or the
        // corner's colour.
        if (art::IsHandbookRecipe(entry.recipe)) {
            platform::gfx::Surface page;
            ASSERT_EQ(platform::gfx::ReadBmpFile(folder.Path(entry.file), page), platform::gfx::BmpError::None);
            EXPECT_EQ(page.Width(), entry.width);
            EXPECT_EQ(page.Height(), entry.height);
            if (entry.recipe == "handbook" || entry.recipe == "nationstrip") {
                // Only these two recipes must have a white corner. The mask drops the top byte, so
                // only colour is compared.
                EXPECT_EQ(page.GetPixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
            }
            continue;
        }
        // The end-of-battle pictures are shown whole, on black.
        if (art::IsUnkeyedRecipe(entry.recipe)) {
            platform::gfx::Surface page;
            ASSERT_EQ(platform::gfx::ReadBmpFile(folder.Path(entry.file), page), platform::gfx::BmpError::None);
            EXPECT_EQ(page.Width(), entry.width);
            // Pictures shown whole on black must not begin with the key colour.
            EXPECT_NE(page.GetPixel(0, 0) & 0xFFFFFF, art::kKey & 0xFFFFFF);
            continue;
        }
        platform::gfx::Surface picture;
        ASSERT_EQ(platform::gfx::ReadBmpFile(folder.Path(entry.file), picture), platform::gfx::BmpError::None);
        EXPECT_EQ(picture.Width(), entry.width);
        EXPECT_EQ(picture.Height(), entry.height);
        // Scaled grids are the full-size ones truncated cell by cell.
        if (entry.divisor == 1) {
            // Only full-size sheets must divide evenly into cells, since halved and quartered ones
            // are truncated.
            EXPECT_EQ(entry.width % entry.cellWidth, 0);
        }
        EXPECT_EQ(picture.GetPixel(0, 0), art::kKey);
        // No pixel near the key without being it: a drawing never blends into it.
        int nearKey = 0;
        int opaque = 0;
        for (const platform::gfx::Pixel p : picture.Pixels()) {
            if (p == art::kKey)
                continue;
            ++opaque;
            // Distance is summed over the channels from full red, no green and full blue. For
            // example, (250, 30, 240) gives 5 + 30 + 15 = 50, which is under 120 and so counts.
            const int distance = std::abs(platform::gfx::RedOf(p) - 255) + platform::gfx::GreenOf(p)
                + std::abs(platform::gfx::BlueOf(p) - 255);
            nearKey += distance < 120 ? 1 : 0;
        }
        EXPECT_EQ(nearKey, 0);
        EXPECT_GT(opaque, 0) << "something is drawn";
    }
}

TEST(ArtToolTest, DiagnosticCellsNameTheirSheetColumnAndRow)
{
    // DemoArt(true) gives the run whose cells carry diagnostic colours. This test reads nothing
    // else.
    ASSERT_EQ(DemoArt(true).status, 0);
    const ArtFolder& folder = DemoArt(true).folder;
    const ArtLayout layout = DemoLayout();
    struct Probe {
        const char* file;
        int x, y;
        int column, row;
    };
    // Each point lies inside one cell. Terrain2d's x of 36*4+3 is in column 4 of 36-wide cells,
    // and its y of 30*13+29 is the last row of row 13. For the scaled Terrain5d, row 12 starts at
    // 125*12/4 = 375, so y 373 still falls in row 11.
    const Probe probes[]
        = { { "Terrain2d.bmp", 36 * 4 + 3, 30 * 13 + 29, 4, 13 }, { "Terrain1d.bmp", 18 * 4 + 1, 15 * 13 + 14, 4, 13 },
              { "Icons2d.bmp", 32 * 7 + 31, 32 * 28, 7, 28 }, { "Brown2d.bmp", 37, 31, 0, 0 },
              // Scaled 3D files: cell k of a 125 grid starts at 125 k / 4.
              { "Terrain5d.bmp", 5, 373, 0, 11 }, { "Terrain5d.bmp", 5, 375, 0, 12 }, { "Brown4d.bmp", 201, 434, 2, 7 },
              // Past the 254th sheet the top bits of green count on.
              { "Uus_truck.bmp", 64 * 5 + 3, 47, 5, 0 }, { "icons5d.bmp", 32 * 11 + 1, 32 * 3 + 31, 11, 3 } };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.file);
        platform::gfx::Surface picture;
        ASSERT_EQ(platform::gfx::ReadBmpFile(folder.Path(p.file), picture), platform::gfx::BmpError::None);
        const art::DiagnosticCell cell = art::DecodeDiagnostic(picture.GetPixel(p.x, p.y));
        // Sheet 0 decodes from the key and from black, so a probe that lands outside any cell
        // fails here.
        ASSERT_GE(cell.sheet, 1);
        // Sheet numbers start at 1 and index into the layout's entries.
        EXPECT_EQ(layout.entries[static_cast<std::size_t>(cell.sheet - 1)].file, p.file);
        EXPECT_EQ(cell.column, p.column);
        EXPECT_EQ(cell.row, p.row);
    }
}

TEST(ArtToolTest, EveryPictureNameHasItsUnitPictureAndOutline)
{
    const ArtLayout layout = DemoLayout();
    art::IconKinds kinds;
    std::string error;
    for (const std::string& file : layout.platoonFiles)
        ASSERT_TRUE(kinds.AddPlatoonFile(fs::path(VL_ART_LAYOUT).parent_path() / file, error)) << error;
    ASSERT_GT(kinds.Pictures().size(), 10u);
    for (const auto& [name, use] : kinds.Pictures()) {
        SCOPED_TRACE(name);
        EXPECT_NE(layout.Find("U" + name + ".bmp"), nullptr);
        EXPECT_NE(layout.Find("O" + name + ".bit"), nullptr);
        // M files, in both .bmp and .bit, exist exactly when the picture's use carries.
        EXPECT_EQ(layout.Find("M" + name + ".bmp") != nullptr, use.carries);
        EXPECT_EQ(layout.Find("M" + name + ".bit") != nullptr, use.carries);
    }
    // More than 254 entries means the diagnostic sheet numbers go beyond what red alone can hold.
    EXPECT_GT(layout.entries.size(), 254u);
}

TEST(ArtToolTest, DiagnosticColoursRoundTripPastTheRedChannel)
{
    // The values sit at the channel edges, around 254 and 508, and at larger values such as 1016.
    for (int sheet : { 1, 253, 254, 255, 300, 508, 509, 1016 })
        for (int column : { 0, 31, 63 })
            for (int row : { 0, 200 }) {
                const art::DiagnosticCell c = art::DecodeDiagnostic(art::DiagnosticColour(sheet, column, row));
                EXPECT_EQ(c.sheet, sheet);
                EXPECT_EQ(c.column, column);
                EXPECT_EQ(c.row, row);
            }
    // Neither the key nor black may decode as a real sheet.
    EXPECT_EQ(art::DecodeDiagnostic(art::kKey).sheet, 0);
    EXPECT_EQ(art::DecodeDiagnostic(0).sheet, 0);
}

TEST(ArtToolTest, ScaledFilesSampleEachCellFromItsOwnOrigin)
{
    // A full-size picture of 10 x 125 cells whose pixels name their place.
    std::string error;
    // Quartering 20 x 250 with 10 x 125 cells gives a 5 x 62 sheet with 2 x 31 cells.
    const auto layout = ParseArtLayout("A.bmp 20 250 10 125 soil3d 0\nB.bmp quarter A.bmp\n", error);
    ASSERT_TRUE(layout) << error;
    platform::gfx::Surface full(20, 250);
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 20; ++x)
            full.SetPixel(x, y, platform::gfx::Rgb(x, y % 250, 7));
    const art::SourceLookup lookup = [&](const std::string&) { return &full; };
    const platform::gfx::Surface quarter
        = art::DrawArtEntry(layout->entries[1], 2, false, lookup, art::IconKinds(), error);
    ASSERT_EQ(quarter.Height(), 62);
    // The second row of cells starts at 125 / 4 = 31 and is read from 125.
    for (int j = 0; j < 31; ++j)
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(quarter.GetPixel(i, 31 + j), full.GetPixel(i * 4, 125 + j * 4)) << i << ", " << j;
    // The second column's cells start at 10 / 4 = 2 and are read from 10.
    EXPECT_EQ(quarter.GetPixel(3, 40), full.GetPixel(14, 125 + 9 * 4));
}

TEST(ArtToolTest, ShadingStipplesAreWholeInTheFileThatReadsThem)
{
    ASSERT_EQ(DemoArt().status, 0);
    const ArtFolder& folder = DemoArt().folder;
    // The day shading cell of each 3D view, read from its own file at the
    // full-size place halved or quartered: neighbouring pixels alternate.
    struct Cell {
        const char* file;
        int x, y; // the cell's top left in that file
        int d; // the file's divisor
    };
    for (const Cell& c : { Cell { "Brown3d.bmp", 200, 868, 1 }, Cell { "Brown4d.bmp", 200, 434, 2 },
             Cell { "Brown5d.bmp", 150, 217, 4 }, Cell { "Brown5d.bmp", 0, 279, 4 } }) {
        SCOPED_TRACE(c.file);
        platform::gfx::Surface picture;
        ASSERT_EQ(platform::gfx::ReadBmpFile(folder.Path(c.file), picture), platform::gfx::BmpError::None);
        // Inside the hex top: (80, 40) of the full-size cell.
        const int x = c.x + 80 / c.d;
        const int y = c.y + 40 / c.d;
        const bool first = picture.GetPixel(x, y) != art::kKey;
        EXPECT_NE(picture.GetPixel(x + 1, y) != art::kKey, first);
        EXPECT_NE(picture.GetPixel(x, y + 1) != art::kKey, first);
        // Neighbours side by side and above and below differ while diagonal ones match, which is a
        // whole checkerboard.
        EXPECT_EQ(picture.GetPixel(x + 1, y + 1) != art::kKey, first);
    }
}

TEST(ArtToolTest, RefusesAMissingLayout)
{
    TempDir folder;
    // The tool's path and both arguments are quoted for the shell, and its error output is thrown
    // away.
    const std::string command = std::string("\"") + VL_ART_TOOL + "\" \"" + folder.Path("none.txt").string() + "\" \""
        + folder.Path().string() + "\" 2> /dev/null";
    // A missing layout must make the tool exit with a status other than 0.
    EXPECT_NE(std::system(command.c_str()), 0);
}

} // namespace
