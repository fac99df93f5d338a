// The history and review screens: history rows by page with their dates,
// names, battle types and results (ratings or outcomes), the row arrows; the
// review lines of a single and a linked force, their cut at 1500, the line
// and page steps; and both screens' way back.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CampaignPlaySupport.h"
#include "launcher/campaign/CampaignDates.h"
#include "launcher/campaignscreens/CommandReviewLines.h"
#include "launcher/shell/MissionTypes.h"

using History = CampaignHistoryScreen;
using Review = CommandReviewScreen;

namespace {

// Entries newest first: entry i has date 430101 + i, result i % 4 (or
// i % 5 - 2), type i % 12 + 1.
void AddHistory(CampaignRecord& campaign, int count, bool outcomes)
{
    // Each new entry is pushed onto the head, so the list ends up newest first. With a count of
    // 14, the head is i = 13: "Battle 14", dated 430114, with result 13 % 4 = 1 and type 13 % 12 +
    // 1 = 2.
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<BattleHistoryEntry>();
        entry->m_date = 430101 + i;
        entry->m_battleName = "Battle " + std::to_string(i + 1);
        // Outcomes run from -2 to 2 over five entries, and ratings cycle from 0 to 3.
        entry->m_result = outcomes ? i % 5 - 2 : i % 4;
        entry->m_battleType = i % 12 + 1;
        // The old head moves behind the new entry, so the whole list stays one chain of owned
        // pointers.
        entry->m_next = std::move(campaign.m_history);
        campaign.m_history = std::move(entry);
    }
}

// Builds a unit with no children or siblings and fixed figures. The leader's trailing spaces are
// expected to be gone from review lines, which read "Lt. Dunn Morale".
std::unique_ptr<UnitRecord> Unit(const std::string& id, const std::string& name)
{
    auto unit = std::make_unique<UnitRecord>();
    unit->m_id = id;
    unit->m_name = name;
    unit->m_leader = "Lt. Dunn   ";
    unit->m_morale = 5;
    unit->m_strength = 4;
    unit->m_experience = 12;
    return unit;
}

// B (the player's formation) under a root R, with a commander unit and
// two companies of one platoon each; a sibling battalion B2 after B.
std::unique_ptr<UnitRecord> SmallForce()
{
    // The review test expects different lines by kind: the command tank gets morale and strength
    // only, the platoons also get leader and experience, and the companies get their name alone.
    auto root = Unit("R1020001", "16th Regiment");
    // The trailing spaces and newline of this name are expected to be gone from its review line.
    auto battalion = Unit("B1010001", "1st Battalion  \n");
    auto commander = Unit("P1040101", "Command Tank");
    auto company = Unit("C1000001", "A Company");
    company->m_firstChild = Unit("P1010101", "1st Platoon");
    auto second = Unit("C1000002", "B Company");
    second->m_firstChild = Unit("P1010102", "2nd Platoon");
    // The battalion's children run command tank, A Company, then B Company, the same order as the
    // expected lines.
    company->m_nextSibling = std::move(second);
    commander->m_nextSibling = std::move(company);
    battalion->m_firstChild = std::move(commander);
    battalion->m_nextSibling = Unit("B1010002", "2nd Battalion");
    root->m_firstChild = std::move(battalion);
    return root;
}

} // namespace

TEST(CommandReviewLinesTest, ASingleCampaignListsBelowTheFormationALinkedOneFromTheRoot)
{
    CampaignRecord campaign;
    campaign.m_force = SmallForce();
    // This id picks B out of the tree. A single campaign lists only what lies below B, starting
    // four spaces in.
    campaign.m_formationId = "B1010001";
    const std::vector<std::string> single {
        "    Command Tank Morale(5) Str.(4)",
        "    A Company",
        "       1st Platoon Lt. Dunn Morale(5) Str.(4) Exp.(12)",
        "    B Company",
        "       2nd Platoon Lt. Dunn Morale(5) Str.(4) Exp.(12)",
    };
    CommandReviewLines review = BuildCommandReviewLines(campaign);
    EXPECT_EQ(review.lines, single);
    EXPECT_TRUE(review.found);

    // A linked campaign lists the whole tree from the root: one space for the root, four for its
    // children, seven below them. That gives eight lines, with the sibling battalion last.
    campaign.m_linked = 1;
    review = BuildCommandReviewLines(campaign);
    ASSERT_EQ(review.lines.size(), 8u);
    EXPECT_EQ(review.lines[0], " 16th Regiment");
    EXPECT_EQ(review.lines[1], "    1st Battalion");
    // Below the formation, listing already on, one indent more each level.
    EXPECT_EQ(review.lines[2], "       Command Tank Morale(5) Str.(4)");
    EXPECT_EQ(review.lines[7], "    2nd Battalion");
}

TEST(CommandReviewLinesTest, AForceOfMoreThan1500LinesIsCut)
{
    CampaignRecord campaign;
    campaign.m_linked = 1;
    campaign.m_force = Unit("R1020001", "Root");
    UnitRecord* last = nullptr;
    // The loop builds 1600 sibling platoons under the root, each name over 300 bytes, so both the
    // line count and each line's length go past their caps.
    for (int i = 0; i < 1600; ++i) {
        auto platoon = Unit("P1010101", "Platoon " + std::to_string(i) + std::string(300, 'z'));
        UnitRecord* raw = platoon.get();
        if (last)
            last->m_nextSibling = std::move(platoon);
        else
            campaign.m_force->m_firstChild = std::move(platoon);
        last = raw;
    }
    const CommandReviewLines review = BuildCommandReviewLines(campaign);
    ASSERT_EQ(review.lines.size(), 1500u);
    EXPECT_EQ(review.lines[1499].substr(0, 16), "    Platoon 1498");
    // Each kept line is cut to 255 bytes.
    EXPECT_EQ(review.lines[1499].size(), 255u);
}

TEST_F(CampaignPlayTest, HistoryWithoutBattlesIsEmptyAndGoesBack)
{
    OpenCampaignScreens();
    CreateSingleCampaign();
    Enter(History::kId);
    // With no history there are no rows, and of the three buttons only Back is drawn.
    EXPECT_EQ(historyScreen->EntryCount(), 0);
    EXPECT_TRUE(TextOf(*historyScreen).empty());
    EXPECT_TRUE(IsButtonDrawn(History::kButtons[History::kBack]));
    EXPECT_FALSE(IsButtonDrawn(History::kButtons[History::kRowDown]));
    EXPECT_FALSE(IsButtonDrawn(History::kButtons[History::kRowUp]));
    Click(History::kButtons[History::kBack]);
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), CampaignStatusScreen::kId);
}

TEST_F(CampaignPlayTest, FourteenBattlesScrollByOneRowWithRatingsOrOutcomes)
{
    OpenCampaignScreens();
    CreateSingleCampaign();
    CampaignRecord& campaign = shell->Campaign().g_campaign;
    // 14 entries against 13 rows a page leave one row hidden.
    AddHistory(campaign, 14, false);
    Enter(History::kId);
    EXPECT_EQ(historyScreen->EntryCount(), 14);
    EXPECT_TRUE(IsButtonDrawn(History::kButtons[History::kRowDown]));
    EXPECT_FALSE(IsButtonDrawn(History::kButtons[History::kRowUp]));
    std::vector<Drawn> text = TextOf(*historyScreen);
    // Each row has four texts (date, name, battle type, result) at x 23, 148, 288 and 468, with
    // rows 20 pixels apart from y 140.
    ASSERT_EQ(text.size(), 13u * 4);
    // The newest first: entry 14 (index 13: rating 1, type 2).
    const std::vector<Drawn> firstRow = {
        { 23, 140, FormatShortDate(430114), kTan },
        { 148, 140, "Battle 14", kTan },
        { 288, 140, "Delaying Action", kTan },
        { 468, 140, "Satisfactory", kTan },
    };
    EXPECT_EQ(std::vector<Drawn>(text.begin(), text.begin() + 4), firstRow);
    // Row 12, the last one shown, holds entry 2, since names count down from 14.
    EXPECT_EQ(text[4 * 12 + 1], (Drawn { 148, 140 + 20 * 12, "Battle 2", kTan }));

    // One step down: entries 13 to 1, i.e. the second to the fourteenth.
    for (int i = 0; i < 3; ++i)
        Click(History::kButtons[History::kRowDown]);
    EXPECT_EQ(historyScreen->FirstShownRow(), 1);
    text = TextOf(*historyScreen);
    EXPECT_EQ(text[1].text, "Battle 13");
    EXPECT_EQ(text[4 * 12 + 1].text, "Battle 1");
    // On the last row the down arrow goes away and the up arrow appears.
    EXPECT_FALSE(IsButtonDrawn(History::kButtons[History::kRowDown]));
    EXPECT_TRUE(IsButtonDrawn(History::kButtons[History::kRowUp]));
    Click(History::kButtons[History::kRowUp]);
    EXPECT_EQ(historyScreen->FirstShownRow(), 0);

    // A linked campaign's results are outcomes; a result without a name
    // draws nothing.
    campaign.m_history.reset();
    // Five outcome entries, newest first, have results 2, 1, 0, -1 and -2.
    AddHistory(campaign, 5, true);
    // Result 7 has no name, so only four results are drawn.
    campaign.m_history->m_result = 7;
    campaign.m_linked = 1;
    // Going to the status screen and back shows the new list and the linked flag.
    Enter(CampaignStatusScreen::kId);
    Enter(History::kId);
    text = TextOf(*historyScreen);
    std::vector<std::string> results;
    // x 468 is the result column.
    for (const Drawn& d : text)
        if (d.x == 468)
            results.push_back(d.text);
    // Results 1, 0, -1 and -2 read Minor Victory, Draw, Minor Defeat and Major Defeat.
    EXPECT_EQ(results, (std::vector<std::string> { "Minor Victory", "Draw", "Minor Defeat", "Major Defeat" }));
}

TEST_F(CampaignPlayTest, TheReviewPagesAndStepsThroughItsLines)
{
    OpenCampaignScreens();
    CreateSingleCampaign();
    // The created battalion: its lines as built, at most a page shown.
    Enter(Review::kId);
    ASSERT_FALSE(reviewScreen->Lines().empty());
    EXPECT_EQ(reviewScreen->Lines(), BuildCommandReviewLines(shell->Campaign().g_campaign).lines);
    // A page holds at most 19 lines.
    EXPECT_EQ(TextOf(*reviewScreen).size(), std::min<std::size_t>(reviewScreen->Lines().size(), 19));

    // A linked force of 45 units.
    CampaignRecord& campaign = shell->Campaign().g_campaign;
    campaign.m_linked = 1;
    // Builds a root plus lines - 1 siblings of it, all at the top level, so each unit is one line
    // with a one-space indent.
    const auto force = [&campaign](int lines) {
        campaign.m_force = Unit("R1020001", "Root");
        UnitRecord* unit = campaign.m_force.get();
        for (int i = 1; i < lines; ++i) {
            unit->m_nextSibling = Unit("C1000001", "Company " + std::to_string(i));
            unit = unit->m_nextSibling.get();
        }
    };
    force(45);
    Enter(CampaignStatusScreen::kId);
    Enter(Review::kId);
    const int count = static_cast<int>(reviewScreen->Lines().size());
    ASSERT_EQ(count, 45);
    std::vector<Drawn> text = TextOf(*reviewScreen);
    ASSERT_EQ(text.size(), 19u);
    EXPECT_EQ(text[18], (Drawn { 27, 103 + 16 * 18, " Company 18", kTan }));
    for (const Review::Button shown : { Review::kBack, Review::kPageUp, Review::kPageDown, Review::kLineDown })
        EXPECT_TRUE(IsButtonDrawn(Review::kButtons[shown])) << shown;
    EXPECT_FALSE(IsButtonDrawn(Review::kButtons[Review::kLineUp]));

    Click(Review::kButtons[Review::kLineDown]);
    EXPECT_EQ(reviewScreen->FirstShownLine(), 1);
    Click(Review::kButtons[Review::kLineUp]);
    EXPECT_EQ(reviewScreen->FirstShownLine(), 0);
    // Paging down is clamped: 45 lines less 19 shown stop the first line at 26.
    for (int i = 0; i < 200; ++i)
        Click(Review::kButtons[Review::kPageDown]);
    EXPECT_EQ(reviewScreen->FirstShownLine(), count - 19);
    EXPECT_FALSE(IsButtonDrawn(Review::kButtons[Review::kLineDown]));
    Click(Review::kButtons[Review::kPageUp]);
    // One page up from 26 goes back 19 to 7, which equals count - 38 here, and it never goes below
    // 0.
    EXPECT_EQ(reviewScreen->FirstShownLine(), std::max(count - 38, 0));
    for (int i = 0; i < 200; ++i)
        Click(Review::kButtons[Review::kPageUp]);
    EXPECT_EQ(reviewScreen->FirstShownLine(), 0);

    // Ten lines: page down stays at 0.
    force(10);
    // Ten lines fit on one page, so paging down has nowhere to go and the down arrow stays hidden.
    Enter(CampaignStatusScreen::kId);
    Enter(Review::kId);
    ASSERT_EQ(reviewScreen->Lines().size(), 10u);
    Click(Review::kButtons[Review::kPageDown]);
    EXPECT_EQ(reviewScreen->FirstShownLine(), 0);
    EXPECT_FALSE(IsButtonDrawn(Review::kButtons[Review::kLineDown]));

    Click(Review::kButtons[Review::kBack]);
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), CampaignStatusScreen::kId);
    // Leaving the screen drops its buttons.
    EXPECT_FALSE(reviewScreen->HasButtons()) << "freed on leave";
}

TEST(CommandReviewLinesTest, ALongNameIsCutBeforeItsFiguresNeverThem)
{
    // One pixel a byte: the field holds 40.
    const platform::gfx::TextMeasure measure = [](std::string_view text) { return static_cast<int>(text.size()); };
    // The figures take 27 bytes: 10, then 8, then 9.
    const std::string figures = " Morale(7) Str.(4) Exp.(12)";
    const std::string line = "       81mm Mortar Platoon, Company D Lt. Harlan Brooks" + figures;
    // at marks where the figures begin, the part FitReviewLine keeps whole.
    const std::size_t at = line.size() - figures.size();
    const struct {
        int width;
        std::string shown;
    } cases[] = {
        { 200, line }, // fits: as it is
        { 40, "       81m..." + figures }, // the name gives way
        { 30, "..." + figures }, // only the dots
        { 20, std::string("       81mm Morta...") }, // too narrow even for the figures
    };
    for (const auto& c : cases) {
        // At width 40, the figures' 27 leave 13: seven spaces, "81m" and three dots. At 30 only
        // the dots fit beside the figures. At 20 the figures alone are too wide, so the line is
        // cut from its start as plain text.
        EXPECT_EQ(FitReviewLine(line, at, c.width, measure), c.shown) << c.width;
        // Every result fits its width under the same measure.
        EXPECT_LE(measure(FitReviewLine(line, at, c.width, measure)), c.width) << c.width;
    }
    // A line without figures is cut as any text.
    EXPECT_EQ(FitReviewLine("    A very long company name here", 33, 12, measure), "    A ver...");

    // A name too long for the line table loses its end, not its figures,
    // and no letter is split.
    CampaignRecord campaign;
    campaign.m_linked = 1;
    // 251 bytes of x followed by two two-byte UTF-8 letters make a name too long for the line cap
    // once the indent, leader and figures are added.
    campaign.m_force = Unit("P1010101", std::string(251, 'x') + "\xc3\xa9\xc3\xa9");
    const CommandReviewLines review = BuildCommandReviewLines(campaign);
    ASSERT_EQ(review.lines.size(), 1u);
    const std::string& built = review.lines[0];
    // The figures stay whole at the end, and figuresAt still points at them after the cut.
    EXPECT_LE(built.size(), CommandReviewLines::kMaxLineLength);
    EXPECT_TRUE(built.ends_with(" Morale(5) Str.(4) Exp.(12)")) << built;
    EXPECT_EQ(built.substr(review.figuresAt[0]), " Morale(5) Str.(4) Exp.(12)");
    // No 0xc3 lead byte is left, so the cut fell before both letters rather than inside one.
    EXPECT_EQ(built.find('\xc3'), std::string::npos) << "a letter split";
}

TEST_F(CampaignPlayTest, TheReviewShowsEveryLinesFiguresWholeWithTheLongNamesCut)
{
    // The demo chain's battalion: long names (the mortars, the tank
    // destroyers, the reconnaissance section, the battery) beside short ones.
    OpenCampaignScreens();
    // The demo chain's linked force has more than a page of lines, some with names long enough to
    // need cutting.
    CreateLinkedCampaign("Crossing");
    Enter(Review::kId);
    const CommandReviewLines built = BuildCommandReviewLines(shell->Campaign().g_campaign);
    ASSERT_GT(built.lines.size(), 19u);
    // The drawn field runs from x 27 to the right edge of the text box.
    const int width = Review::kTextBox.right - 27;
    int cut = 0;
    // One pass is made per page, paging down after each, until every built line has been shown.
    // The last page may repeat lines, since paging stops at count - 19.
    for (int page = 0; page * 19 < static_cast<int>(built.lines.size()); ++page) {
        const std::vector<Drawn> text = TextOf(*reviewScreen);
        for (const Drawn& drawn : text) {
            // A drawn line's index is the first shown line plus its row, with rows 16 pixels apart
            // from y 103.
            const std::size_t at = static_cast<std::size_t>(reviewScreen->FirstShownLine() + (drawn.y - 103) / 16);
            const std::string& line = built.lines[at];
            const std::string_view figures = std::string_view(line).substr(built.figuresAt[at]);
            SCOPED_TRACE(line);
            // Each drawn line must end with its figures whole and fit the field.
            EXPECT_TRUE(drawn.text.ends_with(figures)) << drawn.text;
            EXPECT_LE(shell->TextWidth(drawn.text), width) << drawn.text;
            // A drawn line that differs from the built one was cut, and the cut must show as three
            // dots.
            if (drawn.text != line) {
                ++cut;
                EXPECT_NE(drawn.text.find("..."), std::string::npos) << drawn.text;
            }
        }
        Click(Review::kButtons[Review::kPageDown]);
    }
    // At least one line must have been cut, or the checks above prove nothing about cutting.
    EXPECT_GT(cut, 0) << "no line long enough to be cut";
}
