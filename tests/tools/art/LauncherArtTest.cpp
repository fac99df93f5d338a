// The launcher's pictures: every cell its screens cut is on the sheet, in
// its place, apart from the others but where two uses force a shared pixel;
// black is transparent and nothing shown is dark enough to turn
// transparent; the glyph sheet has a letter in 8 columns for every printable
// character; the random map backdrops label their region's sliders, each
// label whole above its slider.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/randommap/TerrainSliderLayout.h"
#include "launcher/shell/Colour16.h"
#include "launcher/shell/LauncherOverlay.h"
#include "tests/tools/art/ArtToolRun.h"
#include "tools/art/ArtLayout.h"
#include "tools/art/ArtPainter.h"
#include "tools/art/LauncherArt.h"

using platform::Rect;
using platform::gfx::Pixel;
using platform::gfx::Surface;

namespace {

// What the screens cut from "controls.bmp" (x, y, w, h): button faces
// (shown without their last column and row) and badges (whole).
struct Use {
    const char* where;
    int x, y, w, h;
    bool button = true;
};

const std::vector<Use>& ScreenUses()
{
    static const std::vector<Use> uses = {
        // Main menu and game type.
        { "menu round", 0, 111, 32, 32 },
        { "menu round lit", 32, 111, 32, 32 },
        { "menu exit", 194, 0, 97, 27 },
        { "menu exit lit", 291, 0, 97, 27 },
        { "type toggle", 0, 144, 28, 29 },
        { "type toggle lit", 28, 144, 28, 29 },
        { "type back", 0, 54, 97, 28 },
        { "type back lit", 97, 54, 97, 28 },
        { "type quit", 194, 0, 97, 28 },
        { "type quit lit", 291, 0, 97, 28 },
        // Scenario chooser.
        { "chooser back", 193, 145, 97, 27 },
        { "chooser back lit", 290, 145, 97, 27 },
        { "chooser start", 0, 81, 97, 27 },
        { "chooser start lit", 97, 81, 97, 27 },
        { "previous", 117, 148, 21, 21 },
        { "previous lit", 145, 148, 21, 21 },
        { "page up", 142, 173, 25, 27 },
        { "page up lit", 198, 173, 25, 27 },
        { "page down", 117, 173, 25, 27 },
        { "page down lit", 173, 173, 25, 27 },
        { "next", 60, 148, 21, 21 },
        { "next lit", 89, 148, 21, 21 },
        // Random map.
        { "map back", 0, 54, 97, 27 },
        { "map editor", 226, 112, 164, 30 },
        { "map editor lit", 226, 172, 164, 30 },
        { "generate", 138, 246, 69, 46 },
        { "generate lit", 207, 246, 69, 46 },
        { "width up", 58, 180, 11, 11 },
        { "width up lit", 70, 180, 11, 11 },
        { "width down", 31, 180, 11, 11 },
        { "width down lit", 43, 180, 11, 11 },
        { "command level", 60, 148, 20, 20 },
        { "command level lit", 89, 148, 20, 20 },
        // Campaign screens.
        { "status main menu", 193, 145, 97, 27 },
        { "briefing line up", 117, 148, 20, 20 },
        { "new campaign nation lit", 88, 148, 20, 20 },
        { "new campaign choice down lit", 89, 148, 20, 20 },
        { "fate continue", 0, 81, 97, 27 },
        { "review page up", 142, 173, 25, 27 },
        // Nation badges (GetPortraitCell).
        { "badge 1", 286, 200, 46, 48, false },
        { "badge default", 357, 200, 46, 48, false },
        { "badge 10", 368, 292, 46, 48, false },
        { "badge 19", 368, 338, 46, 48, false },
        { "badge 20", 0, 384, 46, 48, false },
        { "badge 28", 276, 384, 46, 48, false },
    };
    return uses;
}

bool Overlap(Rect a, Rect b) { return !a.Intersect(b).IsEmpty(); }

Surface Draw(const char* file)
{
    const ArtLayout layout = DemoLayout();
    const ArtEntry* entry = layout.Find(file);
    EXPECT_NE(entry, nullptr) << file;
    std::string error;
    return entry ? art::DrawArtEntry(*entry, 1, false, {}, art::IconKinds {}, error) : Surface();
}

TEST(LauncherArt, EveryCellTheScreensCutIsOnTheSheet)
{
    const auto cells = art::ControlsCells();
    for (const Use& use : ScreenUses()) {
        const Rect shown = use.button ? Rect { use.x, use.y, use.x + use.w - 1, use.y + use.h - 1 }
                                      : Rect { use.x, use.y, use.x + use.w, use.y + use.h };
        bool found = false;
        for (const art::LauncherCell& cell : cells)
            found = found || (cell.shown.TopLeft() == shown.TopLeft() && cell.shown.Intersect(shown) == shown);
        EXPECT_TRUE(found) << use.where;
    }
    for (int nation = 0; nation <= 29; ++nation) {
        const platform::Point at = nation == 1 ? platform::Point { 286, 200 }
            : nation >= 2 && nation <= 10      ? platform::Point { 46 * (nation - 2), 292 }
            : nation >= 11 && nation <= 19     ? platform::Point { 46 * (nation - 11), 338 }
            : nation == 20 || nation == 22     ? platform::Point { 0, 384 }
            : nation == 21 || nation == 23     ? platform::Point { 46, 384 }
            : nation >= 24 && nation <= 28     ? platform::Point { 92 + 46 * (nation - 24), 384 }
                                               : platform::Point { 357, 200 };
        bool found = false;
        for (const art::LauncherCell& cell : cells)
            found = found || (cell.kind == art::FaceKind::Badge && cell.shown.TopLeft() == at);
        EXPECT_TRUE(found) << "badge of nation " << nation;
    }
}

TEST(LauncherArt, CellsStayInsideTheSheetAndApartButWhereForced)
{
    const auto cells = art::ControlsCells();
    const Rect sheet { 0, 0, art::kControlsWidth, art::kControlsHeight };
    const auto forced = [](const art::LauncherCell& a, const art::LauncherCell& b) {
        // The lit down arrow, used at (88, 148) and (89, 148).
        if (a.shown.top == 148 && b.shown.top == 148 && a.shown.left >= 88 && b.shown.left >= 88 && a.shown.left <= 89
            && b.shown.left <= 89)
            return true;
        // Badge rows are 46 apart and 48 high; the map editor's lit face
        // ends on the first row of the badges beside it.
        if (a.kind == art::FaceKind::Badge && b.kind == art::FaceKind::Badge)
            return true;
        const bool editor = (a.shown.left == 226 && a.shown.top == 172) || (b.shown.left == 226 && b.shown.top == 172);
        const bool badge = a.kind == art::FaceKind::Badge || b.kind == art::FaceKind::Badge;
        return editor && badge;
    };
    int overlaps = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].shown.Intersect(sheet), cells[i].shown) << i;
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            if (!Overlap(cells[i].shown, cells[j].shown))
                continue;
            ++overlaps;
            EXPECT_TRUE(forced(cells[i], cells[j])) << i << " and " << j;
        }
    }
    EXPECT_EQ(overlaps, 3 + 9 + 7);
    for (const art::LauncherCell& cell : art::Controls4Cells())
        EXPECT_EQ(cell.shown.Intersect({ 0, 0, 64, 32 }), cell.shown);
}

TEST(LauncherArt, BlackIsTransparentAndNothingShownTurnsTransparent)
{
    for (const char* file : { "controls.bmp", "controls4.bmp", "IDB_FONT.bmp", "Brindlewick.bmp", "velmoraicon.bmp",
             "Menuscrn.bmp", "scentype.bmp", "Scenario.bmp", "demo.bmp", "delaying.bmp", "Orvette1.bmp", "Orvette2.bmp",
             "CAMPCMDR.BMP", "NewCamp.bmp", "GermanLeaders.bmp", "AmericanLeaders.bmp", "Orvette_patch.bmp" }) {
        SCOPED_TRACE(file);
        const Surface picture = Draw(file);
        ASSERT_FALSE(picture.IsEmpty());
        int shown = 0, darkButShown = 0;
        for (const Pixel p : picture.Pixels()) {
            if (p == 0)
                continue;
            ++shown;
            darkButShown += Reduce16(p) == 0;
        }
        EXPECT_GT(shown, 0);
        EXPECT_EQ(darkButShown, 0);
    }
    // Outside every cell the controls sheet is transparent.
    const Surface controls = Draw("controls.bmp");
    ASSERT_EQ(controls.GetSize(), (platform::Size { art::kControlsWidth, art::kControlsHeight }));
    for (int y = 0; y < controls.Height(); y += 3) {
        for (int x = 0; x < controls.Width(); x += 3) {
            bool inCell = false;
            for (const art::LauncherCell& cell : art::ControlsCells())
                inCell = inCell || cell.shown.Contains({ x, y });
            if (!inCell) {
                ASSERT_EQ(controls.GetPixel(x, y), 0u) << x << "," << y;
            }
        }
    }
    const Surface splash = Draw("Brindlewick.bmp");
    EXPECT_GE(splash.Width(), 256);
    EXPECT_GE(splash.Height(), 126);
}

// The chooser shows a battle file's picture by the file's name with ".bmp":
// each battle of our data has one of its own, the size the chooser shows.
TEST(LauncherArt, EveryBattleOfOurDataHasAChooserPictureOfItsOwn)
{
    const ArtLayout layout = DemoLayout();
    const std::filesystem::path data = std::filesystem::path(VL_ART_LAYOUT).parent_path().parent_path();
    std::set<std::string> battles;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        for (const char* kind : { ".scn.txt", ".cpn.txt" })
            if (name.ends_with(kind))
                battles.insert(name.substr(0, name.size() - 8));
    }
    ASSERT_GE(battles.size(), 4u);
    std::set<std::string> pictures;
    for (const std::string& battle : battles) {
        SCOPED_TRACE(battle);
        const ArtEntry* entry = layout.Find(battle + ".bmp");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->width, 256);
        EXPECT_EQ(entry->height, 126);
        const Surface picture = Draw(entry->file.c_str());
        std::string bytes(reinterpret_cast<const char*>(picture.Pixels().data()), picture.Pixels().size_bytes());
        EXPECT_TRUE(pictures.insert(bytes).second) << "the same picture as another battle's";
    }
}

// The fate screen ends a linked campaign with "<definition stem>_endgame.bmp",
// whichever way the chain ended: each linked campaign of our data has one,
// at the size the screen shows, with a picture on it.
TEST(LauncherArt, EveryLinkedCampaignHasItsEndingPicture)
{
    const ArtLayout layout = DemoLayout();
    const std::filesystem::path data = std::filesystem::path(VL_ART_LAYOUT).parent_path().parent_path();
    int chains = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        if (entry.path().extension() != ".lcg")
            continue;
        ++chains;
        const std::string picture = entry.path().stem().string() + "_endgame.bmp";
        SCOPED_TRACE(picture);
        const ArtEntry* art = layout.Find(picture);
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->width, 271);
        EXPECT_EQ(art->height, 240);
        const Surface drawn = Draw(picture.c_str());
        std::set<Pixel> colours;
        for (int y = 0; y < drawn.Height(); y += 4)
            for (int x = 0; x < drawn.Width(); x += 4)
                colours.insert(drawn.GetPixel(x, y));
        EXPECT_GE(colours.size(), 12u);
    }
    EXPECT_GE(chains, 1);
}

TEST(LauncherArt, EveryPrintableCharacterHasInkWithinEightColumns)
{
    const Surface font = Draw("IDB_FONT.bmp");
    ASSERT_EQ(font.GetSize(), (platform::Size { 256, 256 }));
    for (int c = 0; c < 256; ++c) {
        int ink = 0, outside = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool set = font.GetPixel((c % 16) * 16 + x, (c / 16) * 16 + y) != 0;
                ink += set;
                outside += set && x >= 8;
            }
        EXPECT_EQ(ink > 0, c > 32 && c < 127) << c;
        EXPECT_EQ(outside, 0) << c;
    }
}

// The screens' backdrops and the campaign pictures are drawn whole (nothing
// of them is transparent), and the chooser's text stands on panels of the
// launcher's colour nearest to the text's own back colour.
TEST(LauncherArt, BackdropsAreWholeWithTextPanelsNearTheTextsBackColour)
{
    const struct {
        const char* file;
        int width, height;
    } kWhole[] = { { "Menuscrn.bmp", 640, 480 }, { "scentype.bmp", 640, 480 }, { "Scenario.bmp", 640, 480 },
        { "CAMPCMDR.BMP", 640, 480 }, { "NewCamp.bmp", 640, 480 }, { "GermanLeaders.bmp", 1584, 210 },
        { "AmericanLeaders.bmp", 1584, 210 }, { "Orvette_patch.bmp", 122, 99 } };
    for (const auto& [file, width, height] : kWhole) {
        SCOPED_TRACE(file);
        const Surface backdrop = Draw(file);
        ASSERT_EQ(backdrop.GetSize(), (platform::Size { width, height }));
        int transparent = 0;
        for (const Pixel p : backdrop.Pixels())
            transparent += Reduce16(p) == 0;
        EXPECT_EQ(transparent, 0);
    }
    const auto distance = [](Pixel a, Pixel b) {
        const int r = platform::gfx::RedOf(a) - platform::gfx::RedOf(b);
        const int g = platform::gfx::GreenOf(a) - platform::gfx::GreenOf(b);
        const int bl = platform::gfx::BlueOf(a) - platform::gfx::BlueOf(b);
        return r * r + g * g + bl * bl;
    };
    const Pixel text = platform::gfx::Rgb(44, 39, 38);
    Pixel nearest = 0;
    for (unsigned c = 0; c < 0x8000; ++c) {
        const Pixel shown = Widen16(static_cast<Colour16>(c));
        if (((c >> 10) & 1) == 0 && distance(shown, text) < distance(nearest, text))
            nearest = shown;
    }
    const Surface chooser = Draw("Scenario.bmp");
    // A point inside each panel: list, description, size, the five facts.
    for (const auto& [x, y] : { std::pair { 32, 110 }, { 32, 280 }, { 340, 52 }, { 460, 262 }, { 460, 303 },
             { 460, 344 }, { 460, 383 }, { 460, 425 }, { 590, 228 } })
        EXPECT_EQ(Reduce16(chooser.GetPixel(x, y)), nearest) << x << "," << y;
}

// The random map screen's backdrops: full size, nothing shown dark enough to
// turn transparent, every slider's label above its bar in its region and
// nothing there where the region has no slider, and the overlay's panels in
// the colour its text is written on.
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
        const Surface s = Draw(files[region]);
        ASSERT_EQ(s.GetSize(), (platform::Size { 640, 480 }));
        for (const Pixel p : s.Pixels())
            ASSERT_NE(Reduce16(p), 0u);
        for (const TerrainSliderPlace& place : TerrainSliderPlaces()) {
            const platform::Point at = place.at[std::size_t(region)];
            if (at.x < 0)
                continue;
            // The label written alone: every pixel of it is on the backdrop
            // (its descenders too), clear of the slider's frame below.
            Surface alone(640, 480, 0);
            const platform::Point label { at.x + kTerrainSliderWidth - 8 * int(place.label.size()),
                at.y - kTerrainLabelRise };
            art::DrawStrokeText(alone, label, place.label, kLabelInk);
            int ink = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    if (alone.GetPixel(x, y) != 0) {
                        ++ink;
                        EXPECT_EQ(s.GetPixel(x, y), kLabelInk) << place.label << " at " << x << "," << y;
                        EXPECT_LT(y, at.y - 1) << place.label;
                    }
            EXPECT_GT(ink, 10) << place.label;
        }
        // Where the overlay writes the level and the place-name set.
        EXPECT_EQ(s.GetPixel(310, 115), LauncherOverlay::kBackColour);
        EXPECT_EQ(s.GetPixel(480, 160), LauncherOverlay::kBackColour);
    }
    // The desert's extra row has a label; NW Europe has nothing there.
    const Rect lastRow { 22, 438, 172, 450 };
    EXPECT_GT(CountColour(Draw("Des-MapEdit.bmp"), lastRow, kLabelInk), 10);
    EXPECT_EQ(CountColour(Draw("Nwe-MapEdit.bmp"), lastRow, kLabelInk), 0);
}

} // namespace

// A campaign battle's info box shows the commander from "campleader" +
// nation: for each nation with commander portraits in the launcher, its 24
// cells, each the launcher's portrait of that number (the same colours,
// halved), no two alike.
TEST(LauncherArt, EachCommanderPortraitHasItsInfoBoxPicture)
{
    const ArtLayout layout = DemoLayout();
    int nations = 0;
    for (const ArtEntry& entry : layout.entries) {
        if (entry.recipe != "launcherleaders")
            continue;
        ++nations;
        const std::string name = "campleader" + std::to_string(entry.argument) + ".bmp";
        SCOPED_TRACE(name);
        const ArtEntry* small = layout.Find(name);
        ASSERT_NE(small, nullptr);
        ASSERT_EQ(small->cellWidth, 52);
        ASSERT_GE((small->width / 52) * (small->height / 52), 24);
        const Surface portraits = Draw(entry.file.c_str());
        const Surface pictures = Draw(small->file.c_str());
        const auto mean = [](const Surface& s, Rect r) {
            long sum[3] = {};
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    const Pixel p = s.GetPixel(x, y);
                    sum[0] += platform::gfx::RedOf(p);
                    sum[1] += platform::gfx::GreenOf(p);
                    sum[2] += platform::gfx::BlueOf(p);
                }
            const long n = long(r.Width()) * r.Height();
            return std::array<long, 3> { sum[0] / n, sum[1] / n, sum[2] / n };
        };
        std::set<std::vector<Pixel>> seen;
        for (int n = 0; n < 24; ++n) {
            const int x = (n % 12) * 132, y = (n / 12) * 105;
            const auto large = mean(portraits, { x + 14, y + 2, x + 118, y + 103 });
            const auto halved
                = mean(pictures, { (n % 12) * 52 + 1, (n / 12) * 52 + 1, (n % 12) * 52 + 52, (n / 12) * 52 + 51 });
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(large[std::size_t(c)], halved[std::size_t(c)], 6) << "portrait " << n + 1;
            std::vector<Pixel> cell;
            for (int v = 1; v < 51; ++v)
                for (int u = 1; u < 51; ++u)
                    cell.push_back(pictures.GetPixel((n % 12) * 52 + u, (n / 12) * 52 + v));
            seen.insert(cell);
        }
        EXPECT_EQ(seen.size(), 24u) << "the faces differ";
    }
    EXPECT_GE(nations, 2);
}

// A commander's portrait is his face on a plain ground, nothing written in
// its corners (the campaign screens show the cell whole).
TEST(LauncherArt, CommanderPortraitsCarryNoWritingInTheirCorners)
{
    const ArtLayout layout = DemoLayout();
    for (const ArtEntry& entry : layout.entries) {
        if (entry.recipe != "launcherleaders")
            continue;
        SCOPED_TRACE(entry.file);
        const Surface sheet = Draw(entry.file.c_str());
        for (int n = 0; n < 24; ++n) {
            const int x = (n % 12) * 132, y = (n / 12) * 105;
            // The ground inside the cell's rim, left and right of the cap.
            for (const Rect corner : { Rect { x + 2, y + 2, x + 36, y + 20 }, Rect { x + 96, y + 2, x + 130, y + 20 } })
                EXPECT_EQ(CountColour(sheet, corner, sheet.GetPixel(corner.left, corner.top)),
                    corner.Width() * corner.Height())
                    << "portrait " << n + 1;
        }
    }
}

// The labels of the campaign select screen's new, continue and delete
// buttons are written alike: the same letters' height on the same line.
TEST(LauncherArt, TheCampaignSelectButtonsLabelsShareOneSize)
{
    constexpr Pixel kLabelInk = platform::gfx::Rgb(224, 200, 128);
    const Surface s = Draw("CAMPCMDR.BMP");
    std::vector<std::pair<int, int>> rows;
    for (const int button : { 60, 195, 325 }) {
        int top = 480, bottom = -1;
        for (int y = 100; y < 152; ++y)
            for (int x = button + 32; x < button + 130; ++x)
                if (s.GetPixel(x, y) == kLabelInk) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(bottom, top) << "a label beside the button at " << button;
        rows.emplace_back(top, bottom);
    }
    EXPECT_EQ(rows[0], rows[1]) << "new and continue";
    EXPECT_EQ(rows[2], rows[1]) << "delete and continue";
}

// The single campaign's map is drawn from the real coasts, and each battle
// place of "location.dat" puts its marker where the place lies: on land,
// Tunisia's places west of Sicily's.
TEST(LauncherArt, EveryCampaignPlaceIsOnLandOnTheCampaignMap)
{
    const Surface map = Draw("Tunisia and Sicily 1943-map.bmp");
    ASSERT_EQ(map.GetSize(), (platform::Size { 624, 362 }));
    std::ifstream in(std::filesystem::path(VL_ART_LAYOUT).parent_path().parent_path() / "location.dat");
    std::string line;
    int region = 0, places = 0;
    std::array<int, 2> eastmost { 0, 0 }, westmost { 9999, 9999 };
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string word; fields >> word;)
            f.push_back(word);
        if (f.size() == 1 && f[0] == "-1")
            ++region;
        if (f.size() != 5)
            continue;
        ++places;
        const int x = std::stoi(f[3]), y = std::stoi(f[4]);
        int land = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const Pixel p = map.GetPixel(x + dx, y + dy);
                land += platform::gfx::RedOf(p) > platform::gfx::BlueOf(p) ? 1 : 0;
            }
        EXPECT_GE(land, 13) << f[0] << " at " << x << ", " << y;
        ASSERT_LT(region, 2);
        eastmost[std::size_t(region)] = std::max(eastmost[std::size_t(region)], x);
        westmost[std::size_t(region)] = std::min(westmost[std::size_t(region)], x);
    }
    EXPECT_GE(places, 40);
    EXPECT_LT(eastmost[0], westmost[1]) << "Tunisia lies west of Sicily";
}

// Every battle marker the campaigns place on their maps (the places of
// "location.dat" on Tunisia and Sicily, the linked chain's battles of
// "Orvette.lcg" on its country), 10 x 10 round its point, leaves every name
// of the map uncovered; every name stands whole inside the map's border
// with a margin, apart from the others, and drawn where the table says.
TEST(LauncherArt, NoBattleMarkerCoversANameAndEveryNameShowsWhole)
{
    const std::filesystem::path data = std::filesystem::path(VL_ART_LAYOUT).parent_path().parent_path();
    std::array<std::vector<platform::Point>, 2> markers;
    const auto words = [](const std::string& line) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string word; fields >> word;)
            f.push_back(word);
        return f;
    };
    std::ifstream places(data / "location.dat");
    for (std::string line; std::getline(places, line);)
        if (const auto f = words(line); f.size() == 5)
            markers[0].push_back({ std::stoi(f[3]), std::stoi(f[4]) });
    std::ifstream chain(data / "Orvette.lcg");
    for (std::string line; std::getline(chain, line);) {
        const auto f = words(line);
        if (f.size() > 2 && f[1].find('/') != std::string::npos)
            markers[1].push_back({ std::stoi(f[1].substr(f[1].find('/') + 1)), std::stoi(f[2]) });
    }
    EXPECT_GE(markers[0].size(), 40u);
    EXPECT_EQ(markers[1].size(), 2u);

    constexpr int kBorder = 2, kMargin = 2;
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "Tunisia and Sicily" : "the Orvette");
        const Surface map = Draw(which == 0 ? "Tunisia and Sicily 1943-map.bmp" : "OrvetteLCG.bmp");
        const Rect inside { kBorder + kMargin, kBorder + kMargin, map.Width() - kBorder - kMargin,
            map.Height() - kBorder - kMargin };
        const std::vector<art::MapLabel> labels = art::CampaignMapLabels(which);
        ASSERT_FALSE(labels.empty());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const art::MapLabel& label = labels[i];
            const Rect ink = label.Ink();
            EXPECT_EQ(inside.Intersect(ink), ink) << label.text << " runs past the map's edge";
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(Overlap(ink, labels[j].Ink())) << label.text << " and " << labels[j].text;
            for (const platform::Point m : markers[std::size_t(which)])
                EXPECT_FALSE(Overlap(ink, { m.x - 5, m.y - 5, m.x + 5, m.y + 5 }))
                    << "the marker at " << m.x << "," << m.y << " covers " << label.text;
            // Drawn: the label's colour inks its rectangle.
            int inked = 0;
            for (int y = ink.top; y < ink.bottom; ++y)
                for (int x = ink.left; x < ink.right; ++x)
                    inked += map.GetPixel(x, y) == label.colour;
            EXPECT_GT(inked, 3 * int(label.text.size()) * label.scale) << label.text;
        }
    }
    // The Ionian Sea is named whole.
    bool ionian = false, sea = false;
    for (const art::MapLabel& label : art::CampaignMapLabels(0)) {
        ionian |= label.text == "IONIAN";
        sea |= label.text == "SEA";
    }
    EXPECT_TRUE(ionian && sea);
}
