// The pictures beside the words of the status screens: the battle's status
// bar draws an aircraft beside its count of air strikes, and the campaign
// status screen shows for each decoration granted the cell of the nation's
// medal sheet that its row of the campaign tables leads to, a picture of
// what the fate screen named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "launcher/campaign/CampaignParameters.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/Canvas.h"
#include "tests/TempDir.h"
#include "tests/tools/art/ArtToolRun.h"
#include "tools/art/Decorations.h"

using art::DecorationShape;
using platform::gfx::Pixel;
using platform::gfx::Surface;

namespace {

Surface ReadPicture(const std::string& file)
{
    Surface picture;
    EXPECT_EQ(platform::gfx::ReadBmpFile(DemoArt().folder.Path(file), picture), platform::gfx::BmpError::None) << file;
    return picture;
}

// The status bar draws two 32-pixel cells of the shared 2D icon sheet beside
// its counts: (64, 480) beside the side's air strikes, and at night
// (352, 96) beside its starshells. Every sheet of that grid the data ships
// has a picture in each, not the key alone.
TEST(StatusPictures, TheStatusBarsCountsHaveTheirIconsOnEveryIconSheet)
{
    ASSERT_EQ(DemoArt().status, 0);
    static constexpr struct {
        const char* what;
        int x, y;
    } kIcons[] = { { "the air strikes' aircraft", 64, 480 }, { "the starshells' flare", 352, 96 } };
    int sheets = 0;
    for (const ArtEntry& entry : DemoLayout().entries) {
        if (entry.recipe != "icons")
            continue;
        ++sheets;
        const Surface sheet = ReadPicture(entry.file);
        ASSERT_GE(sheet.Height(), 480 + 32);
        for (const auto& icon : kIcons) {
            SCOPED_TRACE(entry.file + ": " + icon.what);
            std::set<Pixel> colours;
            int drawn = 0;
            for (int y = icon.y; y < icon.y + 32; ++y)
                for (int x = icon.x; x < icon.x + 32; ++x) {
                    const Pixel p = sheet.GetPixel(x, y);
                    colours.insert(p);
                    drawn += p != sheet.GetPixel(0, 0);
                }
            EXPECT_GE(colours.size(), 3u) << "one colour: no picture";
            // A zoom-out sheet draws at half size: a quarter of the pixels.
            EXPECT_GE(drawn, entry.argument == 1 ? 120 : 30);
        }
    }
    EXPECT_EQ(sheets, 2) << "the normal and the zoom-out sheet";
}

const char* ShapeName(DecorationShape shape)
{
    static const char* const kNames[] = { "scroll", "disc", "star", "cross" };
    return kNames[int(shape)];
}

// What a decoration's name says it is: the first of these words in it
// (whatever their case). The Medal of Honor is a star.
std::optional<DecorationShape> NamedShape(std::string name)
{
    static const std::pair<std::string_view, DecorationShape> kWords[] = {
        { "star", DecorationShape::Star },
        { "medal of honor", DecorationShape::Star },
        { "kreuz", DecorationShape::Cross },
        { "cross", DecorationShape::Cross },
        { "commendation", DecorationShape::Scroll },
        { "belobigung", DecorationShape::Scroll },
        { "medal", DecorationShape::Disc },
    };
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& [word, shape] : kWords)
        if (name.find(word) != std::string::npos)
            return shape;
    return std::nullopt;
}

// The device's pixels of a medal cell (below the ribbon; not the ground of
// its top left corner), as a set of points.
std::set<std::pair<int, int>> DevicePixels(const Surface& s, int left)
{
    std::set<std::pair<int, int>> pixels;
    const Pixel ground = s.GetPixel(left, 0);
    for (int y = art::kMedalDeviceTop; y < art::kMedalCellHeight; ++y)
        for (int x = 0; x < art::kMedalCellWidth; ++x)
            if (s.GetPixel(left + x, y) != ground)
                pixels.insert({ x, y });
    return pixels;
}

// The shape whose outline a cell's device covers best, and how well
// (shared pixels over the pixels of either).
std::pair<DecorationShape, double> ShapeInCell(const Surface& sheet, int cell)
{
    const auto drawn = DevicePixels(sheet, art::kMedalCellWidth * cell);
    std::pair<DecorationShape, double> best { DecorationShape::Scroll, -1 };
    for (const DecorationShape shape :
        { DecorationShape::Scroll, DecorationShape::Disc, DecorationShape::Star, DecorationShape::Cross }) {
        Surface outline(art::kMedalCellWidth, art::kMedalCellHeight, 0);
        platform::gfx::Canvas canvas(outline);
        const Pixel white = platform::gfx::Rgb(255, 255, 255);
        art::FillDecorationOutline(canvas, shape, art::kMedalCentre, art::kMedalRadius, white, white);
        const auto wanted = DevicePixels(outline, 0);
        int shared = 0;
        for (const auto& p : wanted)
            shared += drawn.count(p) != 0;
        const double overlap = double(shared) / double(drawn.size() + wanted.size() - std::size_t(shared));
        if (overlap > best.second)
            best = { shape, overlap };
    }
    return best;
}

// Row k of the campaign tables' decorations is granted at its own ratio and
// counted in the campaign's counter k - 1, whose cell the status screen
// shows: cell k - 1 of every medal sheet pictures what the row is called in
// the sheet's nation, and no two cells are alike.
TEST(StatusPictures, EachMedalCellPicturesTheDecorationOfItsRow)
{
    ASSERT_EQ(DemoArt().status, 0);
    const std::filesystem::path data = VL_DATA_DIR;
    const std::optional<std::string> tables = ReadCampaignParameterText(data);
    ASSERT_TRUE(tables);
    const std::vector<DecorationRow> rows = DecorationRows(*tables);
    ASSERT_EQ(rows.size(), 6u) << "one row for each of the campaign's counters";
    int sheets = 0;
    for (const ArtEntry& entry : DemoLayout().entries) {
        if (entry.recipe != "launchermedals")
            continue;
        ++sheets;
        const int nation = entry.argument;
        SCOPED_TRACE(entry.file);
        const Surface sheet = ReadPicture(entry.file);
        ASSERT_EQ(sheet.Width() / art::kMedalCellWidth, int(rows.size()));
        for (int k = 1; k <= int(rows.size()); ++k) {
            const Decoration granted = ReadDecoration(data, rows[std::size_t(k - 1)].ratio, nation);
            ASSERT_EQ(granted.number, k);
            SCOPED_TRACE(granted.name);
            const std::optional<DecorationShape> named = NamedShape(granted.name);
            ASSERT_TRUE(named) << "a name that says what it is";
            const auto [shape, overlap] = ShapeInCell(sheet, k - 1);
            EXPECT_STREQ(ShapeName(shape), ShapeName(*named)) << "cell " << k - 1;
            EXPECT_GT(overlap, 0.8) << "cell " << k - 1;
        }
        for (int a = 0; a < int(rows.size()); ++a)
            for (int b = a + 1; b < int(rows.size()); ++b) {
                bool same = true;
                for (int y = 0; y < art::kMedalCellHeight && same; ++y)
                    for (int x = 0; x < art::kMedalCellWidth && same; ++x)
                        same = sheet.GetPixel(art::kMedalCellWidth * a + x, y)
                            == sheet.GetPixel(art::kMedalCellWidth * b + x, y);
                EXPECT_FALSE(same) << "cells " << a << " and " << b;
            }
    }
    EXPECT_EQ(sheets, 2) << "the medal sheets of nations 1 and 10";
}

// Campaign tables whose one decoration is called `name` in every nation.
std::string TablesNaming(const std::string& name)
{
    std::string text = "-1\n-1\n-1\n-1\n-1\n-1\n1 1.5\n";
    for (int nation = 0; nation < kDecorationNameLines; ++nation)
        text += name + "\n";
    return text + "-1\n";
}

// A medal sheet is drawn only from decorations it has pictures of.
TEST(StatusPictures, TheToolRefusesMedalsWithoutTheirDecorations)
{
    TempDir folder;
    const std::string sheet = "Medals10.bmp 270 48 45 48 launchermedals 10\n";
    struct Case {
        const char* what;
        std::string layout;
        std::string tables;
        std::string message;
    };
    const Case cases[] = {
        { "a name without a picture", sheet + "decorations t.pdt\n", TablesNaming("Purple Heart"),
            "no picture of the decoration \"Purple Heart\" (row 1, nation 10)" },
        { "no tables named", sheet, "", "no decorations" },
        { "tables that are not there", sheet + "decorations none.pdt\n", "", "cannot read" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("t.pdt", c.tables);
        ExpectArtToolRefuses(folder, folder.Write("layout.txt", c.layout), c.message, "Medals10.bmp");
    }
    const std::filesystem::path layout = folder.Write("layout.txt", sheet + "decorations t.pdt\n");
    folder.Write("t.pdt", TablesNaming("Silver Star"));
    EXPECT_EQ(RunArtTool("", layout, folder.Path("out")), 0);
    const Surface drawn = [&] {
        Surface s;
        EXPECT_EQ(platform::gfx::ReadBmpFile(folder.Path("out") / "Medals10.bmp", s), platform::gfx::BmpError::None);
        return s;
    }();
    EXPECT_STREQ(ShapeName(ShapeInCell(drawn, 0).first), "star");
}

} // namespace
