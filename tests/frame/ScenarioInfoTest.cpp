// The scenario information page: the demo's scenario text, the weather
// table, the page's texts at their points, each inside its labelled field
// however long, the description's wrapping and paging, and when the page is
// not shown.

#include <gtest/gtest.h>

#include <sstream>

#include "frame/ScenarioInfoDialog.h"
#include "tests/frame/FrameFixture.h"
#include "tests/frame/ScenarioPageChecks.h"

using namespace platform;
using platform::testing::ScriptedDialogHost;
using platform::ui::Dialog;
using Controls = ScriptedDialogHost::Controls;
using Piece = CScenarioInfoDialog::Piece;

namespace {

// Tests the scenario information page and the scenario text behind it. A parameterised table
// checks WeatherName for each visibility under its three map kinds. The ScenarioInfoTest fixture
// starts the demo scenario before each test. Its tests either script the "BlankDialog" run that
// command 601 opens through the host, or build a page directly and run it with RunModal, then
// judge the page's Layout pieces and the picture it draws. Description keeps only the
// description's pieces, which the wrapping test walks row by row and page by page.
struct WeatherCase {
    int visibility;
    const char* dry;
    const char* winter;
    const char* other;
};

class WeatherTest : public ::testing::TestWithParam<WeatherCase> { };

TEST_P(WeatherTest, NameByVisibilityAndMap)
{
    // One visibility is checked three ways: the second argument true gives the dry column, the
    // third true gives the winter column, and both false give the rest.
    const WeatherCase c = GetParam();
    EXPECT_STREQ(WeatherName(c.visibility, true, false), c.dry);
    EXPECT_STREQ(WeatherName(c.visibility, false, true), c.winter);
    EXPECT_STREQ(WeatherName(c.visibility, false, false), c.other);
}

// Visibility steps down from 25 to 0, taking the top and bottom value of each band that spans more
// than one. For example, 20 and 19 straddle the change from Clear to Overcast, so a boundary off
// by one fails a row.
INSTANTIATE_TEST_SUITE_P(Table, WeatherTest,
    ::testing::Values(WeatherCase { 25, "Clear", "Clear", "Clear" }, WeatherCase { 20, "Clear", "Clear", "Clear" },
        WeatherCase { 19, "Overcast", "Overcast", "Overcast" }, WeatherCase { 18, "Overcast", "Overcast", "Overcast" },
        WeatherCase { 17, "Heat Haze", "Slight Haze", "Slight Haze" },
        WeatherCase { 15, "Heat Haze", "Slight Haze", "Slight Haze" },
        WeatherCase { 14, "Dust", "Light Snow", "Light Rain" }, WeatherCase { 10, "Dust", "Light Snow", "Light Rain" },
        WeatherCase { 9, "Intense Heat Haze", "Squalls", "Squalls" },
        WeatherCase { 8, "Intense Heat Haze", "Squalls", "Squalls" },
        WeatherCase { 7, "Moderate Dust", "Light Fog", "Light Fog" },
        WeatherCase { 6, "Moderate Dust", "Light Fog", "Light Fog" },
        WeatherCase { 5, "Heavy Rain", "Heavy Snow", "Heavy Rain" },
        WeatherCase { 4, "Heavy Dust", "Heavy Rain", "Heavy Rain" }, WeatherCase { 3, "Very Heavy Dust", "Fog", "Fog" },
        WeatherCase { 2, "Thick Fog", "Thick Fog", "Thick Fog" },
        WeatherCase { 1, "Very Thick Fog", "Very Thick Fog", "Very Thick Fog" },
        WeatherCase { 0, "Very Thick Fog", "Very Thick Fog", "Very Thick Fog" }));

class ScenarioInfoTest : public FrameFixture {
protected:
    void SetUp() override
    {
        // The choose dialog is scripted before Start, so its answer is in place when the start
        // asks for it.
        ConfirmChooseDialog();
        Start(Scenario("demo.scn"));
    }
    static std::vector<Piece> Description(const std::vector<Piece>& pieces)
    {
        // Left-aligned in the description's box, before the scenario's title
        // (the last piece); the fields' texts are centred.
        std::vector<Piece> description;
        // Stopping at i + 1 leaves out the last piece, the title. It also keeps an empty layout
        // safe: with size 0 the loop never runs, so the result is empty.
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
            if (!pieces[i].centred)
                description.push_back(pieces[i]);
        return description;
    }
};

TEST_F(ScenarioInfoTest, DemoTextIsReadAndWrittenBackUnchanged)
{
    EXPECT_EQ(frame->GetScenarioTitle(), "Demo battle");
    EXPECT_EQ(frame->GetScenarioSubtitle(), "Jul 18 1944");
    // The demo scenario's description has three lines, which the written text must carry back.
    ASSERT_EQ(frame->GetDescriptionLines().size(), 3u);
    const std::string demo = ReadFileText(dir.Path("demo.scn"));
    // The expected text runs from the title line to the end of the file; whatever comes before it
    // in demo.scn is not part of what WriteScenarioText produces.
    const std::string text = demo.substr(demo.find("Demo battle\n"));
    std::ostringstream out;
    ASSERT_TRUE(frame->WriteScenarioText(out));
    EXPECT_EQ(out.str(), text);
}

TEST_F(ScenarioInfoTest, PageTextsAtTheirPoints)
{
    CGame& game = frame->Game();
    // Visibility 12 falls in the 10 to 14 band, so the weather text is one of that band's names,
    // chosen by the map's region.
    game.m_visibility = 12;
    game.m_night = 1;
    game.m_terrain.surface = 2;
    services.dialogs.Script("BlankDialog", [&](Dialog& dialog, Controls& controls) {
        auto& page = static_cast<CScenarioInfoDialog&>(dialog);
        const std::vector<Piece> pieces = page.Layout();
        // Returning early keeps the fixed indexes below in range; ADD_FAILURE records the failure
        // without leaving the script through an exception.
        if (pieces.size() < 9) {
            ADD_FAILURE() << "too few texts";
            return 0;
        }
        // The demo's battle title is wider than its field: two rows, a row
        // apart and centred in the field together, the whole title.
        const std::string battle = game.GetBattleTitle().str();
        const int top = pieces[0].at.y;
        EXPECT_EQ(pieces[0].at.x, 108);
        EXPECT_EQ(pieces[1].at, (Point { 108, top + CScenarioInfoDialog::kRowHeight }));
        // The middle of the two rows, half a row below the first, must lie within 6 points of 122.
        EXPECT_NEAR(top + CScenarioInfoDialog::kRowHeight / 2, 122, 6);
        EXPECT_EQ(pieces[0].text + " " + pieces[1].text, battle);
        EXPECT_EQ(pieces[2], (Piece { "Jul 18 1944", { 108, 173 } }));
        EXPECT_EQ(pieces[3], (Piece { std::to_string(game.GetTurnCount()), { 108, 224 } }));
        EXPECT_EQ(pieces[4].at, (Point { 108, 275 }));
        EXPECT_EQ(pieces[4].text, WeatherName(12, game.m_map.GetRegion() == 2, false));
        EXPECT_EQ(pieces[5], (Piece { "Mud", { 59, 328 } }));
        EXPECT_EQ(pieces[6], (Piece { "Night (12)", { 161, 328 } }));
        EXPECT_EQ(pieces.back(), (Piece { "Demo battle", { 228, 328 }, false }));
        EXPECT_EQ(pieces[7].at, (Point { 228, 121 })) << "the description's first word";
        // The page is the picture's size, centred on the frame; white text on it.
        EXPECT_EQ(controls.ScreenRect().GetSize(), (Size { 436, 360 }));
        const gfx::Surface& shown = controls.Picture(CScenarioInfoDialog::kArea);
        // Counts pure white points in a 72 by 14 patch starting at the description's first word;
        // more than 10 means text was drawn there and not merely placed.
        int white = 0;
        for (int y = 121; y < 135; ++y)
            for (int x = 228; x < 300; ++x)
                white += shown.GetPixel(x, y) == 0xFFFFFF;
        EXPECT_GT(white, 10);
        controls.ClickSurface(CScenarioInfoDialog::kArea, { 200, 200 });
        EXPECT_FALSE(dialog.IsRunning()) << "a click closes the page";
        return 0;
    });
    // The command opens the page through the host, and the script above runs while it is shown;
    // failures it records are checked after it closes.
    ASSERT_TRUE(host->Command(601));
    EXPECT_TRUE(services.dialogs.failures.empty()) << ::testing::PrintToString(services.dialogs.failures);
}

// Every text of the page inside its field of the picture, however long: a
// battle title, subtitle and scenario title of 200 characters, the longest
// visibility, a description of long words and one word wider than its box;
// each field labelled just above it, the heading in the top band.
TEST_F(ScenarioInfoTest, EveryTextInsideItsLabelledField)
{
    CGame& game = frame->Game();
    std::string longText;
    // The three parts repeat until the text reaches at least 200 characters; the last part added
    // may take it past 200.
    for (int i = 0; longText.size() < 200; ++i)
        longText += (i % 3 == 0 ? "Grenadiers " : i % 3 == 1 ? "WWWWWW " : "of Saint-Ovrin, 1944 ");
    game.m_title = String(longText);
    game.m_visibility = 9;
    game.m_night = 1;
    // Built directly so SetTexts can replace the page's texts before RunModal shows it.
    CScenarioInfoDialog page(services.Get(), game);
    // The run of 60 'M's is the single word wider than the description's box.
    page.SetTexts(longText, longText,
        { longText, std::string(60, 'M'), "NATO holds the bridge at Saint-Ovrin", longText, longText, longText });
    services.dialogs.Script("BlankDialog", [&](Dialog&, Controls& controls) {
        const gfx::Surface& shown = controls.Picture(CScenarioInfoDialog::kArea);
        // The whole picture counts as the page, and an empty fault string means every check
        // passed.
        EXPECT_EQ(PageTextFaults(shown, Rect::FromSize({ shown.Width(), shown.Height() })), "");
        int heading = 0;
        // Counts label-coloured points in the top band; more than 100 shows a heading is drawn
        // there.
        for (int y = 20; y < 80; ++y)
            for (int x = 100; x < 336; ++x)
                heading += IsPageLabel(shown.GetPixel(x, y)) ? 1 : 0;
        EXPECT_GT(heading, 100) << "no heading in the top band";
        controls.Key(kKeyEscape);
        return 0;
    });
    services.dialogs.RunModal(page);
    // The battle title's second row and the single lines are cut where the
    // field ends.
    const std::vector<Piece> pieces = page.Layout();
    ASSERT_GE(pieces.size(), 9u);
    EXPECT_EQ(longText.compare(0, pieces[0].text.size(), pieces[0].text), 0);
    // Row 1 continues the title after row 0's text and the joining space. For example, if row 0 is
    // 17 characters long, row 1 is compared from position 18; the subtitle and scenario title are
    // compared from 0, each without its "...".
    for (const Piece* piece : { &pieces[1], &pieces[2], &pieces.back() }) {
        ASSERT_GT(piece->text.size(), 3u);
        EXPECT_EQ(piece->text.substr(piece->text.size() - 3), "...");
        const std::size_t from = piece == &pieces[1] ? pieces[0].text.size() + 1 : 0;
        EXPECT_EQ(longText.compare(from, piece->text.size() - 3, piece->text, 0, piece->text.size() - 3), 0);
    }
    EXPECT_TRUE(services.dialogs.failures.empty()) << ::testing::PrintToString(services.dialogs.failures);
}

TEST_F(ScenarioInfoTest, DescriptionWrapsAndPages)
{
    CScenarioInfoDialog page(services.Get(), frame->Game());
    // Many one-word lines run on; a row holds several.
    std::vector<std::string> lines;
    // The 200 one-word lines run from "word0" to "word199" and run on into rows.
    for (int i = 0; i < 200; ++i)
        lines.push_back("word" + std::to_string(i));
    page.SetTexts("T", "S", lines);
    const auto first = Description(page.Layout());
    ASSERT_FALSE(first.empty());
    int rows = 1;
    std::vector<std::size_t> rowStarts { 0 };
    // A change of y marks a new row; rowStarts records the index of each row's first piece.
    for (std::size_t i = 1; i < first.size(); ++i) {
        EXPECT_GE(first[i].at.x, CScenarioInfoDialog::kBoxLeft);
        EXPECT_LE(first[i].at.y, CScenarioInfoDialog::kBoxBottom) << "nothing past the box";
        if (first[i].at.y != first[i - 1].at.y) {
            EXPECT_EQ(first[i].at.x, CScenarioInfoDialog::kBoxLeft) << "a new row starts at the left";
            EXPECT_EQ(first[i].at.y - first[i - 1].at.y, CScenarioInfoDialog::kRowHeight);
            ++rows;
            rowStarts.push_back(i);
        } else {
            EXPECT_GT(first[i].at.x, first[i - 1].at.x) << "a row runs on";
        }
    }
    // The row count must equal the box's height in rows, so the first page fills the box exactly.
    EXPECT_EQ(
        rows, (CScenarioInfoDialog::kBoxBottom - CScenarioInfoDialog::kBoxTop) / CScenarioInfoDialog::kRowHeight + 1);
    ASSERT_EQ(rowStarts.size(), 14u) << "a page holds 14 rows";
    // The words run in order: page two starts after page one's last.
    const std::string next = "word" + std::to_string(std::stoi(first.back().text.substr(4)) + 1);
    services.dialogs.Script("BlankDialog", [&](Dialog&, Controls& controls) {
        auto pageAt = [&] { return Description(page.Layout()); };
        controls.Key(kKeyPageUp);
        EXPECT_EQ(page.Scroll(), 0) << "never above the first row";
        controls.Key(kKeyPageDown);
        // One PageDown moves the scroll by a whole page of 14 rows.
        EXPECT_EQ(page.Scroll(), 14);
        const auto second = pageAt();
        if (second.empty()) {
            ADD_FAILURE() << "the second page is empty";
            return 0;
        }
        EXPECT_EQ(second.front().at, (Point { CScenarioInfoDialog::kBoxLeft, CScenarioInfoDialog::kBoxTop }));
        EXPECT_EQ(second.front().text, next) << "row 14 at the top";
        // Ten more pages lie well past the 200 words, so the box is left with no pieces.
        for (int i = 0; i < 10; ++i)
            controls.Key(kKeyPageDown);
        EXPECT_TRUE(pageAt().empty()) << "past the end: an empty box";
        controls.Key(kKeyEscape);
        return 0;
    });
    // Escape ends the run with kEndCancel.
    EXPECT_EQ(services.dialogs.RunModal(page), platform::ui::kEndCancel);
}

TEST_F(ScenarioInfoTest, CampaignBattleWithoutAForceShowsNoPage)
{
    // The fixture's demo battle is dropped first so that Start can begin the campaign battle
    // afresh.
    host.reset();
    frame.reset();
    services.dialogs.Script("RuleDialog", [](Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    Start(CGameApp::ParseCommandLine("-k 0 -1 2 demo.scn"));
    ASSERT_TRUE(frame->IsCampaignGame());
    // Clearing the record leaves only what command 601 shows to be counted.
    services.dialogs.shown.clear();
    ASSERT_TRUE(host->Command(601));
    EXPECT_TRUE(services.dialogs.shown.empty());
}

} // namespace
