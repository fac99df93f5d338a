// The unit handbook: the description file's sections, the bridge text, the
// picture's fallbacks, each region's movement rows, the description's wrap
// and scrolling, paging through the types, the Range chart, and Help 1402.

#include <gtest/gtest.h>

#include "frame/ExtInfoDialog.h"
#include "frame/RangeDialog.h"
#include "mapview/graphics/FontObjects.h"
#include "model/GameWeapons.h"
#include "model/TextScan.h"
#include "platform/core/AssetFiles.h"
#include "tests/ScopedCurrentDir.h"
#include "tests/TempDir.h"
#include "tests/frame/FrameFixture.h"

namespace {

using platform::testing::ScriptedDialogHost;

// Each row writes its own unittext.txt and reads one section back. The expected strings show the
// rules: the section starts at "P" plus the id padded to five digits and ends at the next such
// line. Lines of a paragraph are joined with spaces. A blank line ends a paragraph with "\n". CRLF
// reads like LF. A last line with no line end still counts.
TEST(HandbookText, SectionsOfTheDescriptionFile)
{
    // One case: a null file means nothing is written, and an empty expected string means no text
    // is found.
    struct Row {
        const char* name;
        const char* file; // null: no file
        std::uint32_t id;
        const char* expected;
    };
    // Ten characters over kMaxTextLineLength, so reading stops at this line: the paragraph before
    // it is kept and "Lost" after it never appears.
    const std::string longLine(kMaxTextLineLength + 10, 'x');
    const std::string hostile = "P10200\nA paragraph\n\n" + longLine + "\nLost\n";
    const Row rows[] = {
        { "no file", nullptr, 10200, "" },
        { "no section", "P10201\nOther.\n", 10200, "" },
        { "paragraph and list",
            "P09999\nNot this.\n\nP10200\nRiflemen with\nlight machine guns.\n\nStrong.\nMay dig in.\n\n"
            "P10201\nEngineers.\n",
            10200, "Riflemen with light machine guns.\nStrong.\nMay dig in.\n" },
        { "last section at the end", "P10200\nLast one.\n\nNo line end", 10200, "Last one.\nNo line end\n" },
        { "paragraph only at the end", "P10200\nJust this", 10200, "Just this\n" },
        { "CRLF", "P10200\r\nOne\r\ntwo.\r\n\r\nItem\r\n\r\n", 10200, "One two.\nItem\n" },
        { "five digits", "P1200\nWrong.\n\nP01200\nRight.\n", 1200, "Right.\n" },
        { "over-long line ends it", hostile.c_str(), 10200, "A paragraph\n" },
    };
    // A fresh temporary directory, made current, for every row, because ReadDescription gets a
    // bare file name; no row's file can be seen by the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        ScopedCurrentDir cwd(dir.Path());
        // With no file, ReadDescription must give an empty string rather than fail.
        if (row.file)
            dir.Write("unittext.txt", row.file);
        EXPECT_EQ(CExtInfoDialog::ReadDescription("unittext.txt", row.id), row.expected);
    }
}

// From the expected text, 0x20 drops "Lt" and 0x40 drops "Med", so 0x60 leaves only "Hvy". The
// extra 0x4000 bit adds no class back.
TEST(HandbookText, BridgeClasses)
{
    EXPECT_EQ(CExtInfoDialog::BridgeText(0), "Lt/Med/Hvy");
    EXPECT_EQ(CExtInfoDialog::BridgeText(0x20), "Med/Hvy");
    EXPECT_EQ(CExtInfoDialog::BridgeText(0x40), "Lt/Hvy");
    EXPECT_EQ(CExtInfoDialog::BridgeText(0x60 | 0x4000), "Hvy");
}

// Files are added one at a time, and each check shows the newer, higher-ranked file winning. The
// data folder's pictures/P<id>.bmp ranks first. Next comes the CD folder's Velmora/Pictures file
// for the id, then its P00000.bmp.
TEST(HandbookPicture, OwnPictureThenTheCdFolderThenItsPictureZero)
{
    TempDir data;
    TempDir cd;
    const platform::AssetFiles assets(data.Path());
    // Empty data folder and no CD path: nothing to find.
    EXPECT_FALSE(CExtInfoDialog::FindPicture(assets, "", 10200));
    EXPECT_FALSE(CExtInfoDialog::FindPicture(assets, cd.Path().string(), 10200));
    // With only P00000.bmp on the CD, id 10200 falls back to it.
    std::filesystem::create_directories(cd.Path() / "Velmora" / "Pictures");
    cd.Write("Velmora/Pictures/P00000.bmp", "x");
    EXPECT_EQ(
        CExtInfoDialog::FindPicture(assets, cd.Path().string(), 10200), cd.Path() / "Velmora/Pictures/P00000.bmp");
    // A lower-case "p" and an upper-case "BMP" still match the id's own picture, which now beats
    // P00000.
    cd.Write("Velmora/Pictures/p10200.BMP", "x");
    EXPECT_EQ(CExtInfoDialog::FindPicture(assets, cd.Path().string(), 10200), cd.Path() / "Velmora/Pictures/p10200.BMP")
        << "names resolve case-insensitively";
    std::filesystem::create_directories(data.Path() / "pictures");
    // The data folder's own picture outranks both CD files.
    data.Write("pictures/P10200.bmp", "x");
    EXPECT_EQ(CExtInfoDialog::FindPicture(assets, cd.Path().string(), 10200), data.Path() / "pictures/P10200.bmp");
    // Id 10201 has no own picture, and with an empty CD path the P00000 fallback is never tried.
    EXPECT_FALSE(CExtInfoDialog::FindPicture(assets, "", 10201)) << "no CD folder: no fallback";
}

// MovementRows gives each row a screen point, a kind and an index. Each probe looks up the row at
// its point and checks what it shows, in two columns at x 105 and 225. Regions -1 and 7, outside 0
// to 4, still yield rows at the points probed.
TEST(HandbookMovement, EachRegionsRowsAtTheirPoints)
{
    using K = CExtInfoDialog::MoveRow::Kind;
    struct Probe {
        int region;
        K kind;
        int index;
        int x, y;
    };
    const Probe probes[] = {
        { 0, K::kTerrain, kTerrainOpen, 105, 105 },
        { 0, K::kTerrain, kTerrainBeach, 105, 385 },
        { 0, K::kClimb, 0, 225, 105 },
        { 0, K::kHexside, kLayerBocage, 225, 245 },
        { 0, K::kHexside, kLayerPath, 225, 365 },
        { 0, K::kHexside, kLayerRail, 225, 425 },
        { 1, K::kTerrain, kTerrainVineyard, 105, 405 },
        { 1, K::kHexside, kLayerStoneWall, 225, 225 },
        { 2, K::kTerrain, kTerrainCactus, 105, 125 },
        { 2, K::kTerrain, kTerrainWadi, 105, 425 },
        { 2, K::kHexside, kLayerEscarpment, 225, 265 },
        { 3, K::kTerrain, kTerrainKunai, 105, 165 },
        { 3, K::kTerrain, kTerrainLightJungle, 225, 105 },
        { 3, K::kTerrain, kTerrainJungle, 225, 125 },
        { 3, K::kClimb, 0, 225, 185 },
        { 3, K::kHexside, kLayerReef, 225, 325 },
        { 4, K::kTerrain, kTerrainForest, 105, 165 },
        { 4, K::kTerrain, kTerrainFloodedPaddy, 105, 425 },
        { -1, K::kHexside, kLayerPath, 225, 360 },
        { 7, K::kHexside, kLayerStoneWall, 225, 225 },
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << "region " << probe.region << " at " << probe.x << ", " << probe.y);
        const auto rows = CExtInfoDialog::MovementRows(probe.region);
        const auto it = std::find_if(
            rows.begin(), rows.end(), [&](const auto& row) { return row.x == probe.x && row.y == probe.y; });
        // ASSERT stops this probe when no row sits at the point, so the kind and index of end()
        // are never read.
        ASSERT_NE(it, rows.end());
        EXPECT_EQ(it->kind, probe.kind);
        EXPECT_EQ(it->index, probe.index);
    }
    // Totals: region 0 has 15+1+7+4 = 27 rows and region 3 has 17+2+1+7+4 = 31.
    EXPECT_EQ(CExtInfoDialog::MovementRows(0).size(), 15u + 1 + 7 + 4);
    EXPECT_EQ(CExtInfoDialog::MovementRows(3).size(), 17u + 2 + 1 + 7 + 4);
}

// LayoutDescription places each word at an x inside kDescriptionArea and on a numbered line,
// counted from 1. Forty bold "w"s are assumed to fill a line on their own.
TEST(HandbookText, DescriptionWrapsAtTheRightEdgeAndBreaksAtLineEnds)
{
    const auto font = CreateFontObject("MS Sans Serif", 12, 700);
    const std::string text = std::string(40, 'w') + " " + "short words here\nItem\n";
    const auto words = CExtInfoDialog::LayoutDescription(text, *font);
    ASSERT_GE(words.size(), 5u);
    EXPECT_EQ(words[0].line, 1);
    EXPECT_EQ(words[0].x, CExtInfoDialog::kDescriptionArea.left) << "a word too long for a line still starts one";
    EXPECT_EQ(words[1].line, 2) << "the next word wraps";
    // No word may pass the right edge. A word at the left edge counts as width 0, since an
    // over-long word is still placed there.
    for (const auto& word : words)
        EXPECT_LE(word.x + (word.x == CExtInfoDialog::kDescriptionArea.left ? 0 : font->Extent(word.text).width),
            CExtInfoDialog::kDescriptionArea.right);
    EXPECT_EQ(words.back().text, "Item");
    EXPECT_EQ(words.back().x, CExtInfoDialog::kDescriptionArea.left);
    // The "\n" forces a new line, so "Item" starts at the left edge on the line after the previous
    // word.
    EXPECT_EQ(words.back().line, words[words.size() - 2].line + 1);
}

// Worked from the expected points, y = 120 - 100*v/F and x = 20 + 200*i/R, with fractions dropped.
// For v = 5, y = 70, and -3 is clamped to y = 120. For i = 1, x = 86.67, kept as 86. The curve
// starts on the baseline at x 20 and ends with its last point repeated.
TEST(HandbookRange, StaircaseUnderTheFirepower)
{
    // F = 10, R = 3: values 10, 5 and -3 (taken as 0).
    const std::vector<platform::Point> expected { { 20, 120 }, { 20, 20 }, { 86, 20 }, { 86, 70 }, { 153, 70 },
        { 153, 120 }, { 220, 120 }, { 220, 120 } };
    EXPECT_EQ(CRangeDialog::Staircase({ 10, 5, -3 }, 10), expected);
    // With no values, only the baseline from x 20 to x 220 remains.
    EXPECT_EQ(CRangeDialog::Staircase({}, 10), (std::vector<platform::Point> { { 20, 120 }, { 220, 120 } })) << "R = 0";
    EXPECT_TRUE(CRangeDialog::Staircase({ 4 }, 0).empty()) << "no curve without firepower";
}

class HandbookFrameTest : public FrameFixture {
protected:
    // The first unit of the side to move's first hex selected; its hex.
    HexPos SelectUnit(bool leader)
    {
        CGame& game = frame->Game();
        for (int c = 0; c < game.m_map.GetWidth(); ++c)
            for (int r = 0; r < game.m_map.GetHeight(); ++r) {
                int index = 0;
                for (const PlacedUnit& unit : game.m_stacks.At(c, r)) {
                    const bool isLeader = unit.m_type && CGameWeapons::GetNominalFirepower(unit.m_type) == 0;
                    if (unit.m_type && isLeader == leader && !game.IsSideHidden(game.SideInHex(c, r))) {
                        frame->SelectUnitsInHex(c, r, { index });
                        return { c, r };
                    }
                    ++index;
                }
            }
        // No match is a test failure, and {-1, -1} is returned.
        ADD_FAILURE() << "no unit";
        return { -1, -1 };
    }
};

// The script runs while the handbook is open and only records values; they are checked after
// OnCommand returns, once the dialog has closed.
TEST_F(HandbookFrameTest, PagingScrollingAndRange)
{
    StartDemo();
    SelectUnit(false);
    const PlatoonTypeList& types = frame->Game().m_platoonTypes;
    std::vector<std::string> linesAtStart;
    // Preset to values the script must overwrite, so a script that never ran shows up as a
    // failure.
    std::size_t shownAfterDown = 99;
    int firstAfterUp = 0, firstAfterUpAtOne = 0, firstAfterKeys = 0;
    const PlatoonType* afterRightOnFirst = nullptr;
    const PlatoonType* afterLeftOnLast = nullptr;
    services.dialogs.Script("ExtInfoDialog", [&](platform::ui::Dialog& dialog, ScriptedDialogHost::Controls& controls) {
        auto& handbook = static_cast<CExtInfoDialog&>(dialog);
        // Edge scrolling of the map is paused for as long as the dialog is up.
        EXPECT_TRUE(frame->MapView().IsEdgeScrollPaused());
        EXPECT_FALSE(handbook.Description().empty());
        EXPECT_TRUE(handbook.HasPicture());
        linesAtStart = handbook.ShownLines();
        // Clicks 3 pixels inside the button's rectangle, in the dialog surface's coordinates.
        const auto click = [&](int id) {
            controls.ClickSurface(CExtInfoDialog::kArea, CExtInfoDialog::ButtonRect(id).Offset(3, 3).TopLeft());
        };
        click(CExtInfoDialog::kUp);
        firstAfterUpAtOne = handbook.FirstLine();
        // Four Downs run past the end. The later results fit a step of eight lines for both the
        // buttons and the page keys: 1 + 4×8 - 8 = 25, then 25 + 8 + 8 - 8 = 33.
        for (int i = 0; i < 4; ++i)
            click(CExtInfoDialog::kDown);
        shownAfterDown = handbook.ShownLines().size();
        click(CExtInfoDialog::kUp);
        firstAfterUp = handbook.FirstLine();
        controls.Key(platform::kKeyPageDown);
        controls.Key(platform::kKeyPageDown);
        controls.Key(platform::kKeyPageUp);
        firstAfterKeys = handbook.FirstLine();
        // Right from the first type shows the last; Left there does nothing.
        while (handbook.Unit().m_type->m_index > 0)
            click(CExtInfoDialog::kRight);
        click(CExtInfoDialog::kRight);
        afterRightOnFirst = handbook.Unit().m_type;
        // Left on the last type does not move, so the next Right lands on Count() - 2.
        click(CExtInfoDialog::kLeft);
        click(CExtInfoDialog::kRight);
        afterLeftOnLast = handbook.Unit().m_type;
        EXPECT_EQ(handbook.Unit().m_node, nullptr) << "a paged type has no organisation";
        click(CExtInfoDialog::kOk);
        return 0;
    });
    // 1402 opens the handbook for the selected unit.
    frame->OnCommand(1402);
    EXPECT_EQ(DialogsShown(), std::vector<std::string> { "ExtInfoDialog" });
    EXPECT_FALSE(frame->MapView().IsEdgeScrollPaused()) << "scrolling resumes";
    EXPECT_FALSE(linesAtStart.empty());
    EXPECT_EQ(firstAfterUpAtOne, 1);
    EXPECT_EQ(shownAfterDown, 0u) << "past the end the area is empty";
    EXPECT_EQ(firstAfterUp, 25);
    EXPECT_EQ(firstAfterKeys, 33);
    EXPECT_EQ(afterRightOnFirst, types.GetAt(types.Count() - 1));
    EXPECT_EQ(afterLeftOnLast, types.GetAt(types.Count() - 2)) << "Left on the last type stayed";
    EXPECT_EQ(services.dialogs.failures, std::vector<std::string> {});
}

TEST_F(HandbookFrameTest, RangeChartOrABeep)
{
    StartDemo();
    // The leader pass needs a unit with firepower 0, and the other pass a unit with firepower.
    for (const bool leader : { true, false }) {
        SCOPED_TRACE(leader);
        SelectUnit(leader);
        // Shown dialogs are cleared and the beep count saved, so each pass checks only its own.
        services.dialogs.shown.clear();
        const int beeps = host->Beeps();
        services.dialogs.Script("ExtInfoDialog", [&](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
            controls.ClickSurface(
                CExtInfoDialog::kArea, CExtInfoDialog::ButtonRect(CExtInfoDialog::kRange).Offset(2, 2).TopLeft());
            return platform::ui::kEndOk;
        });
        // Only the unit with firepower gets a RangeDialog script, because the leader's Range click
        // must beep and open nothing.
        if (!leader)
            services.dialogs.Script(
                "RangeDialog", [&](platform::ui::Dialog& dialog, ScriptedDialogHost::Controls& controls) {
                    const auto& picture = static_cast<CRangeDialog&>(dialog).Picture();
                    EXPECT_EQ(picture.Width(), 250);
                    // x 20 is the chart's origin, the same as Staircase's first x.
                    EXPECT_EQ(picture.GetPixel(20, 60), 0x000000u) << "the axis";
                    // Text in the title's band and under the plot (the axes'
                    // names), and the legend's two lines in their colours.
                    const auto count = [&](platform::Rect r, platform::gfx::Pixel colour) {
                        int n = 0;
                        for (int y = r.top; y < r.bottom; ++y)
                            for (int x = r.left; x < r.right; ++x)
                                n += picture.GetPixel(x, y) == colour ? 1 : 0;
                        return n;
                    };
                    EXPECT_GT(count({ 60, 2, 190, 17 }, 0x000000), 30) << "the title";
                    EXPECT_GT(count({ 110, 133, 215, 148 }, 0x000000), 30) << "the range's name";
                    EXPECT_GT(count({ 0, 2, 19, 17 }, 0x000000), 10) << "the value's name";
                    for (const CRangeDialog::LegendEntry& entry : CRangeDialog::kLegend) {
                        // Exactly 20 pixels of the entry's colour in the 10 by 12 box: a drawn
                        // mark, not a filled box, which would give 120.
                        EXPECT_EQ(count({ entry.at.x, entry.at.y, entry.at.x + 10, entry.at.y + 12 }, entry.colour), 20)
                            << entry.text;
                        EXPECT_GT(
                            count({ entry.at.x + 13, entry.at.y, entry.at.x + 45, entry.at.y + 14 }, 0x000000), 10)
                            << entry.text;
                    }
                    // A click on the chart closes it.
                    controls.ClickSurface(CRangeDialog::kArea, { 100, 100 });
                    return 0;
                });
        frame->OnCommand(1402);
        EXPECT_EQ(host->Beeps(), beeps + (leader ? 1 : 0));
        const std::vector<std::string> expected = leader ? std::vector<std::string> { "ExtInfoDialog" }
                                                         : std::vector<std::string> { "ExtInfoDialog", "RangeDialog" };
        EXPECT_EQ(DialogsShown(), expected);
    }
    EXPECT_EQ(services.dialogs.failures, std::vector<std::string> {});
}

TEST_F(HandbookFrameTest, RefusedUnderHiddenInformation)
{
    StartDemo();
    const HexPos hex = SelectUnit(false);
    CGame& game = frame->Game();
    // Both the hidden-information flag and fog for the unit's side are set, so IsSideHidden turns
    // true and the handbook is refused with a status message and no dialog.
    game.m_infoHidden = 1;
    game.SetSideFogOfWar(game.SideInHex(hex.column, hex.row), 1);
    ASSERT_TRUE(game.IsSideHidden(game.SideInHex(hex.column, hex.row)));
    frame->OnCommand(1402);
    EXPECT_EQ(frame->StatusBar().GetPaneText(0), CMainFrame::kNoHandbookUnderFog);
    EXPECT_TRUE(DialogsShown().empty());
}

} // namespace
