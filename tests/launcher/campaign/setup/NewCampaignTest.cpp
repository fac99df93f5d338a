// A new campaign without its screen: the organisation lists on small
// order-of-battle files, the dialog's steps, the leader dialog, the choices
// of the screen, starting ranks, the build rolls and the created campaign.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "SetupTestSupport.h"
#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/CampaignNames.h"
#include "launcher/campaign/CampaignTestSupport.h"
#include "launcher/campaign/LinkedCampaign.h"
#include "launcher/campaign/setup/NewCampaign.h"

namespace {

using Ids = std::vector<std::string>;

// United States corps: one of each filter's refusals.
constexpr const char* kCorps10 = "42 11 45 5 K1052001 II Corps\n"
                                 "42 11 45 5 P10404 Corps Headquarters\n"
                                 "42 11 45 5 D1042001 1st Infantry Division\n"
                                 "42 11 45 5 D1040002 Armored Division\n"
                                 "42 11 45 5 D0142003 Foreign Division\n"
                                 "42 11 45 5 K1052008 Corps inside\n"
                                 "42 11 45 5 D1042999 Withheld Division\n"
                                 "42 11 45 5 D1042001 1st Infantry Division again\n"
                                 "42 11 45 5 B1012009 Corps Battalion\n"
                                 "42 11 43 2 + D1042010 Old Division\n"
                                 "43 3 45 5 D1042011 New Division\n"
                                 "42 11 45 5 D1042012 .Dotted Division\n"
                                 "42 11 45 5 D1042013 Regimental Combat Division\n"
                                 "\n"
                                 "44 1 45 5 K1052002 Late Corps\n"
                                 "42 1 43 1 K1052003 Early Corps\n"
                                 "42 11 45 5 K0152004 Foreign Corps\n"
                                 "42 11 45 5 K1050005 Tank Corps\n"
                                 "42 11 45 5 K1052999 Withheld Corps\n"
                                 "42 11 45 5 K1052001 II Corps again\n"
                                 "42 11 45 5 K1052006 $(1-2) Corps\n"
                                 "42 11 45 5 K1052007 )Paren Corps\n"
                                 "42 11 45 5 K1052014 1.Korps\n";
// The infantry division: two regiments, the second by a choice group.
constexpr const char* kDivision10 = "42 11 45 5 D1042001 1st Infantry Division\n"
                                    "42 11 45 5 P10403 Division Headquarters\n"
                                    "42 11 45 5 R1022001 $(15-16) Infantry Regiment\n"
                                    "42 11 45 5 R1022002 26th Infantry Regiment\n"
                                    "\n"
                                    "42 11 45 5 D1042012 .Dotted Division\n"
                                    "42 11 45 5 P10403 Division Headquarters\n";
// Read once the descent reaches regiments. The 26th regiment's block holds only a headquarters,
// yet that regiment can still be chosen at regiment command, as the dialog test shows.
constexpr const char* kRegiment10 = "42 11 45 5 R1022001 Infantry Regiment\n"
                                    "42 11 45 5 P10402 Regiment Headquarters\n"
                                    "42 11 45 5 P10200 Rifle Platoon\n"
                                    "\n"
                                    "42 11 45 5 R1022002 26th Infantry Regiment\n"
                                    "42 11 45 5 P10402 Regiment Headquarters\n";

// Each test gets a folder with nation 10's corps, division and regiment files, named by level word
// plus nation number. It also gets a query for a regiment command (level 2) of organisation type
// 2. Tests change single query fields to reach each filter.
class NewCampaignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test.folder.Write("Campaign10.OOB", kCorps10);
        test.folder.Write("Division10.OOB", kDivision10);
        test.folder.Write("Regiment10.OOB", kRegiment10);
        query.nation = 10;
        query.commandLevel = 2;
        // Most lines span 42 11 to 45 5, and this date falls inside that span. It comes after
        // Early Corps ends at 43 1, and before Late Corps starts at 44 1 and New Division at 43 3.
        query.date = 430115;
        query.endDate = 430817;
        // The digit each id must carry in its fifth character: K1052001 carries 2, Tank Corps
        // K1050005 carries 0.
        query.organisationType = 2;
    }
    CampaignTestFolder test;
    LevelNumberBase base;
    FormationQuery query;
};

} // namespace

TEST_F(NewCampaignTest, TheTopListTakesEachCorpsOnceThatPassesEveryFilter)
{
    const std::vector<FormationListRow> rows = FillTopFormationList(test.context, base, query);
    // A corps line inside another's block is a corps of the file too.
    EXPECT_EQ(RowIds(rows), (Ids { "K1052001", "K1052008", "K1052006", "K1052007", "K1052014" }));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].name, "II Corps");
    EXPECT_EQ(rows[2].name, "Corps"); // the template's text only
    EXPECT_EQ(rows[3].name, "Paren Corps");
    EXPECT_EQ(rows[4].name, "1 Korps");
    // Without an end date the corps ending before it is offered too.
    query.endDate = 0;
    // K1052003 (42 1 to 43 1) now appears in file order between K1052008 and K1052006, so an end
    // date of 0 turns that filter off.
    EXPECT_EQ(RowIds(FillTopFormationList(test.context, base, query)),
        (Ids { "K1052001", "K1052008", "K1052003", "K1052006", "K1052007", "K1052014" }));
    // Another type digit, another nation.
    query.organisationType = 0;
    // Only the tank corps carries type 0; every other corps line carries 2.
    EXPECT_EQ(RowIds(FillTopFormationList(test.context, base, query)), (Ids { "K1050005" }));
}

// Nation 1 has a brigade and two divisions but no corps, so the divisions are listed and the
// brigade is not. Nation 9 has only a brigade, which is listed. Nation 8's lone regiment gives
// nothing, and nation 7, with no file at all, also gives an empty list.
TEST_F(NewCampaignTest, TheTopListFallsBackToDivisionsThenBrigades)
{
    test.folder.Write("Campaign01.OOB",
        "42 11 45 5 G0132001 Brigade\n42 11 45 5 D0142001 Division\n42 11 45 5 D0142002 Second Division\n");
    test.folder.Write("Campaign09.OOB", "42 11 45 5 G0932001 Only Brigade\n");
    test.folder.Write("Campaign08.OOB", "42 11 45 5 R0822001 Only Regiment\n");
    const struct {
        int nation;
        Ids ids;
    } cases[] = { { 1, { "D0142001", "D0142002" } }, { 9, { "G0932001" } }, { 8, {} }, { 7, {} } };
    for (const auto& c : cases) {
        query.nation = c.nation;
        EXPECT_EQ(RowIds(FillTopFormationList(test.context, base, query)), c.ids) << c.nation;
    }
}

// The sub-list reads K1052001's block in the corps file up to its blank line. It drops the
// headquarters, the corps inside, and the type-0, foreign, withheld and repeated divisions. The
// battalion is listed only at battalion command.
TEST_F(NewCampaignTest, SubListsTakeTheValidVersionAndStopAtTheCommandLevel)
{
    const std::vector<FormationListRow> rows = FillSubFormationList(test.context, base, query, "K1052001", 5);
    // New Division starts at 43 3, so on 430115 only Old Division of the pair is valid.
    EXPECT_EQ(RowIds(rows), (Ids { "D1042001", "D1042010", "D1042012", "D1042013" }));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].name, "Old Division");
    EXPECT_EQ(rows[2].name, "Dotted Division");
    // After the old division's end its variant is listed.
    query.date = 430401;
    EXPECT_EQ(RowIds(FillSubFormationList(test.context, base, query, "K1052001", 5)),
        (Ids { "D1042001", "D1042011", "D1042012", "D1042013" }));
    // A battalion command also lists the battalion directly under the corps.
    query.date = 430115;
    // Level 1 asks for battalions, so B1012009 in the corps block is offered at its place in the
    // file.
    query.commandLevel = 1;
    EXPECT_EQ(RowIds(FillSubFormationList(test.context, base, query, "K1052001", 5)),
        (Ids { "D1042001", "B1012009", "D1042010", "D1042012", "D1042013" }));

    // Level words match case-sensitively: Regimental counts for level 2, lowercase regimental does
    // not. A name without Corps still passes at level 5, and Army passes at level 9.
    EXPECT_TRUE(NameHasLevelWord("Regimental Combat Division", 2));
    EXPECT_FALSE(NameHasLevelWord("regimental", 2));
    EXPECT_TRUE(NameHasLevelWord("Division", 4));
    EXPECT_TRUE(NameHasLevelWord("Ad hoc campaign group", 5));
    EXPECT_TRUE(NameHasLevelWord("Army", 9));
}

// Start shows the corps list, and choosing II Corps shows its divisions from the corps file.
// Choosing the 1st Infantry Division shows its two regiments from the division file's block. At
// regiment command, choosing a regiment ends with kDone and fills the unit id, its name and the
// top formation.
TEST_F(NewCampaignTest, TheDialogDescendsToTheCommandLevel)
{
    OrganizationSelection selection(test.context, base, query);
    // The regiment file holds regiments: the command level can be served.
    ASSERT_EQ(selection.Start(), OrganizationSelection::Step::kListed);
    EXPECT_TRUE(selection.ShowsTopList());
    ASSERT_EQ(selection.Choose(0), OrganizationSelection::Step::kListed); // II Corps
    EXPECT_FALSE(selection.ShowsTopList());
    ASSERT_EQ(RowIds(selection.Rows())[0], "D1042001");
    ASSERT_EQ(selection.Choose(0), OrganizationSelection::Step::kListed);
    EXPECT_EQ(RowIds(selection.Rows()), (Ids { "R1022001", "R1022002" }));
    // The row shows no number from the $(15-16) template.
    EXPECT_EQ(selection.Rows()[0].name, "Infantry Regiment");
    ASSERT_EQ(selection.Choose(1), OrganizationSelection::Step::kDone);
    EXPECT_EQ(selection.m_unitId, "R1022002");
    EXPECT_EQ(selection.m_formationName, "26th Infantry Regiment");
    EXPECT_EQ(selection.m_topFormationId, "K1052001");
}

// Row 3 of the division list is D1042013. Its name holds Regimental, the level word of a regiment
// command, so choosing it ends the descent at the division without opening regiments.
TEST_F(NewCampaignTest, TheLevelWordEndsTheDescentEarly)
{
    OrganizationSelection selection(test.context, base, query);
    ASSERT_EQ(selection.Start(), OrganizationSelection::Step::kListed);
    ASSERT_EQ(selection.Choose(0), OrganizationSelection::Step::kListed);
    EXPECT_EQ(selection.Choose(3), OrganizationSelection::Step::kDone);
    EXPECT_EQ(selection.m_unitId, "D1042013");
}

// The dotted division's block in the division file holds only a headquarters, so choosing it
// yields kNoLowerLevel. Refusing then fails the selection, while accepting returns to the five-row
// top list.
TEST_F(NewCampaignTest, NoLowerLevelAsksAndEitherGivesUpOrStartsAgain)
{
    for (const bool ok : { false, true }) {
        OrganizationSelection selection(test.context, base, query);
        ASSERT_EQ(selection.Start(), OrganizationSelection::Step::kListed);
        selection.Choose(0);
        ASSERT_EQ(selection.Choose(2), OrganizationSelection::Step::kNoLowerLevel); // the dotted division
        if (!ok) {
            EXPECT_EQ(selection.AnswerNoLowerLevel(false), OrganizationSelection::Step::kFailed);
            continue;
        }
        EXPECT_EQ(selection.AnswerNoLowerLevel(true), OrganizationSelection::Step::kListed);
        EXPECT_TRUE(selection.ShowsTopList());
        EXPECT_EQ(selection.Rows().size(), 5u);
    }
    // Driven through the dialogs: Cancel fails the selection.
    ScriptedDialogs dialogs;
    // The second id is the dotted division, so the no-lower-level box comes up exactly once before
    // the selection closes.
    dialogs.rowIds = { "K1052001", "D1042012" };
    OrganizationSelection selection(test.context, base, query);
    EXPECT_EQ(SelectOrganization(selection, dialogs), NewCampaignStep::kClosed);
    EXPECT_EQ(dialogs.noLowerLevelAsked, 1);
}

// Levels 0, 1, 3 and 6 have no file in the folder. Start fails with one message naming the file
// the level needs, captioned Error loading file.
TEST_F(NewCampaignTest, AMissingLevelFileIsNamedAndNothingIsListed)
{
    const struct {
        int level;
        const char* text;
    } cases[] = { { 0, "Company.OOB" }, { 1, "Battalion.OOB" }, { 3, "Brigade.OOB" }, { 6, "Army.OOB" } };
    for (const auto& c : cases) {
        test.messages.clear();
        query.commandLevel = c.level;
        OrganizationSelection selection(test.context, base, query);
        EXPECT_EQ(selection.Start(), OrganizationSelection::Step::kFailed) << c.level;
        EXPECT_EQ(test.messages, (std::vector<ShownMessage> { { c.text, "Error loading file" } })) << c.level;
    }
    // Without the corps file the count is -1, and the message names campaign.oob in lowercase, not
    // with the nation number.
    std::filesystem::remove(test.folder.Path("Campaign10.OOB"));
    query.commandLevel = 5;
    test.messages.clear();
    EXPECT_EQ(CountFormationsAtLevel(test.context, base, query), -1);
    EXPECT_EQ(test.messages, (std::vector<ShownMessage> { { "campaign.oob", "Error loading file" } }));
    // A file without a formation of the level: no message, nothing offered.
    test.folder.Write("Brigade10.OOB", "42 11 45 5 G1032001 Brigade\n");
    test.messages.clear();
    query.commandLevel = 3;
    query.organisationType = 0;
    EXPECT_EQ(CountFormationsAtLevel(test.context, base, query), 0);
    EXPECT_TRUE(test.messages.empty());
}

// Ranks rise 1, 2, 3, 5, 7 from level 0 to level 4, level 5 keeps 7, and levels outside 0 to 5,
// such as 6 or -1, get 1.
TEST(NewCampaignRulesTest, StartingRanksByCommandLevel)
{
    const int ranks[][2] = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 5 }, { 4, 7 }, { 5, 7 }, { 6, 1 }, { -1, 1 } };
    for (const auto& r : ranks)
        EXPECT_EQ(GetStartingRank(r[0]), r[1]) << r[0];
}

// Made with argument 1, whose leader1.oob gives the starting name. The dialog made with 2 has no
// such file and gets Anonymous, and it keeps organisation type 2 when 0 is asked for.
TEST(NewCampaignRulesTest, TheLeaderDialogRefusesUsedAndUnusableNames)
{
    CampaignTestFolder test;
    test.folder.Write("leader1.oob", "Otto Kramm\n");
    test.folder.Write("Taken.ccd", "x");
    test.folder.Write("Chain.CCL", "x");
    LeaderDialog dialog(test.context, 1);
    EXPECT_EQ(dialog.m_name, "Otto Kramm");
    EXPECT_EQ(dialog.m_organisationType, 2);
    EXPECT_EQ(dialog.m_aiLevel, 1);
    const std::string unusable = LeaderDialog::NameUnusableText();
    // An empty name gets the in-use text, as do taken and chain, which match Taken.ccd and
    // Chain.CCL without regard to case. A slash, a leading dash, a leading space and a cut
    // two-byte letter get the unusable text, and each refusal has an empty caption.
    const struct {
        const char* name;
        std::string_view message;
    } cases[] = { { "", LeaderDialog::kNameInUseText }, { "taken", LeaderDialog::kNameInUseText },
        { "chain", LeaderDialog::kNameInUseText }, { "a/b", unusable }, { "-k", unusable }, { " Hal", unusable },
        { "Cut\xc3", unusable } };
    for (const auto& c : cases) {
        test.messages.clear();
        dialog.SetName(c.name);
        EXPECT_FALSE(dialog.PressOk()) << c.name;
        EXPECT_EQ(test.messages, (std::vector<ShownMessage> { { std::string(c.message), "" } })) << c.name;
    }
    // The refusal says what may not be in a name and how long it may be.
    EXPECT_NE(unusable.find("may not hold / or \\"), std::string::npos) << unusable;
    EXPECT_NE(unusable.find("at most 226 bytes"), std::string::npos) << unusable;
    // Nineteen characters are taken, a letter of two bytes counting once
    // and never split.
    dialog.SetName("A name far longer than nineteen");
    EXPECT_EQ(dialog.m_name, "A name far longer t");
    dialog.SetName("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                   "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
    // Twenty two-byte letters (40 bytes) are cut to nineteen letters, 38 bytes.
    EXPECT_EQ(dialog.m_name.size(), 38u);
    // Names with two-byte letters and an apostrophe are kept whole and accepted without any
    // message.
    for (const char* accented : { "Hans M\xc3\xbcller", "Zo\xc3\xab O'Hara" }) {
        test.messages.clear();
        dialog.SetName(accented);
        EXPECT_EQ(dialog.m_name, accented);
        EXPECT_TRUE(dialog.PressOk()) << accented;
        EXPECT_TRUE(test.messages.empty()) << accented;
    }
    // Pressing OK a second time on the same accepted name still succeeds.
    EXPECT_TRUE(dialog.PressOk());
    // The portrait wraps both ways; tank is refused where not offered.
    dialog.StepPortrait(-1);
    // One step back from portrait 0 gives 23, so the dialog cycles through 24 portraits.
    EXPECT_EQ(dialog.m_portrait, 23);
    dialog.StepPortrait(1);
    EXPECT_EQ(dialog.m_portrait, 0);
    dialog.SetOrganisationType(0);
    EXPECT_EQ(dialog.m_organisationType, 0);
    LeaderDialog soviet(test.context, 2);
    EXPECT_FALSE(soviet.IsTankOffered());
    EXPECT_EQ(soviet.m_name, "Anonymous");
    soviet.SetOrganisationType(0);
    EXPECT_EQ(soviet.m_organisationType, 2);
}

// chardesc.txt gives two described campaigns and chain.lcg one linked campaign, three choices in
// all. The first is selected, with battalion command.
TEST(NewCampaignRulesTest, TheChoicesOpenOnBattalionAndSwapNationsAndLevels)
{
    CampaignTestFolder test;
    test.folder.Write("chardesc.txt",
        "0\nFirst\n1\n10\n430115 430817\n0 430709\n1 430817\n999 0\nText one.\n-1\n"
        "Second\n2\n9\n440101 441231\n1 441231\n999 0\nText two.\n-1\n-2\n");
    test.folder.Write("chain.lcg", "100 0 3\nChain\n10 1 1 440710\nText.\n\n1 b.cpn/1 2 -1 -1 -1 -1 -1 0 One\n");
    NewCampaignChoices choices(test.context);
    ASSERT_EQ(choices.m_names.size(), 3u);
    EXPECT_EQ(choices.m_commandLevel, 1);
    // For each described campaign the second nation number is the chosen one (10 for First, 9 for
    // Second) and the first is the opposing one.
    EXPECT_EQ(choices.m_chosenNation, 10);
    choices.SwapNation();
    EXPECT_EQ(choices.m_chosenNation, 1);
    EXPECT_EQ(choices.m_opposingNation, 10);
    choices.SwapNation();
    EXPECT_EQ(choices.m_chosenNation, 10);
    // Command levels step from 1 to 5 and then wrap back to 1.
    for (const int level : { 2, 3, 4, 5, 1 }) {
        choices.NextCommandLevel();
        EXPECT_EQ(choices.m_commandLevel, level);
    }
    choices.ChoiceDown();
    choices.ChoiceDown();
    // Two steps down select the linked campaign, which brings level 3 and its first battle id.
    ASSERT_TRUE(choices.IsLinked());
    EXPECT_EQ(choices.m_description.m_firstBattleId, 1);
    EXPECT_EQ(choices.m_commandLevel, 3);
    // While the linked campaign is selected, neither the level nor the nation can be changed.
    choices.NextCommandLevel();
    choices.SwapNation();
    EXPECT_EQ(choices.m_commandLevel, 3);
    EXPECT_EQ(choices.m_chosenNation, 10);
    // Down at the last choice stays on it; up returns to Second, whose chosen nation 9 is taken
    // again.
    choices.ChoiceDown();
    EXPECT_EQ(choices.m_selected, 2);
    choices.ChoiceUp();
    EXPECT_EQ(choices.m_selected, 1);
    EXPECT_EQ(choices.m_chosenNation, 9);
}

// The draws come out as 11, 55, 22, 33, 44, and the array stores them by level 1 to 5. So the
// second draw, 55, serves level 5. All five are drawn even though the leader dialog is then
// closed.
TEST_F(NewCampaignTest, TheBuildRollsServeLevelsOneFiveTwoThreeFour)
{
    test.folder.Write("chardesc.txt", "0\nFirst\n1\n10\n430115 430817\n0 430709\n999 0\nText.\n-1\n-2\n");
    NewCampaignChoices choices(test.context);
    ScriptedDialogs dialogs;
    dialogs.leaderName.reset(); // the leader dialog closes: nothing created
    test.random.ScriptValues({ ValueForRoll(11, 100), ValueForRoll(55, 100), ValueForRoll(22, 100),
        ValueForRoll(33, 100), ValueForRoll(44, 100) });
    LevelNumberBase rolls;
    EXPECT_FALSE(CreateNewCampaign(test.context, choices, rolls, dialogs));
    EXPECT_EQ(rolls.rolls, (std::array<std::int32_t, 5> { 11, 22, 33, 44, 55 }));
    EXPECT_TRUE(test.messages.empty());
    // Hal Brenner, the name the scripted dialog gives when it is not closed, names no file here.
    EXPECT_FALSE(std::filesystem::exists(test.folder.Path("Hal Brenner.ccd")));
}

// A full run at regiment command through II Corps and the 1st Infantry Division down to R1022001.
// It checks the record, the unit tree and the saved file.
TEST_F(NewCampaignTest, CreatesTheCampaignWithItsCommanderAndSavesIt)
{
    test.folder.Write("chardesc.txt", "0\nFirst\n1\n10\n430115 430817\n0 430709\n1 430817\n999 0\nText.\n-1\n-2\n");
    NewCampaignChoices choices(test.context);
    choices.NextCommandLevel(); // regiment
    ScriptedDialogs dialogs;
    // Five portrait steps from 0 give portrait 5, and ai level 3 becomes the generator value.
    dialogs.portraitSteps = 5;
    dialogs.aiLevel = 3;
    dialogs.rowIds = { "K1052001", "D1042001", "R1022001" };
    test.context.g_unitCounter = 30;
    LevelNumberBase rolls;
    ASSERT_TRUE(CreateNewCampaign(test.context, choices, rolls, dialogs)) << test.messages.size();
    const CampaignRecord& campaign = test.context.g_campaign;
    EXPECT_EQ(campaign.m_name, "Hal Brenner");
    EXPECT_EQ(campaign.m_formationId, "R1022001");
    // The name as built, its template drawn, not as listed.
    EXPECT_EQ(campaign.m_formationName.substr(2), "th Infantry Regiment");
    // Rank 3 is GetStartingRank(2), the regiment command's rank.
    EXPECT_EQ(campaign.m_rank, 3);
    EXPECT_EQ(campaign.m_commandLevel, 2);
    EXPECT_EQ(campaign.m_generatorValue, 3);
    EXPECT_EQ(campaign.m_portrait, 5);
    EXPECT_EQ(campaign.m_region, 0);
    EXPECT_EQ(campaign.m_charSection, 0);
    EXPECT_EQ(campaign.m_currentDate, 430115);
    ASSERT_TRUE(campaign.m_force);
    EXPECT_EQ(campaign.m_force->m_id, "K1052001");
    const UnitRecord* regiment = FindUnitById(campaign.m_force.get(), "R1022001");
    ASSERT_TRUE(regiment);
    ASSERT_TRUE(regiment->m_firstChild);
    // Infantry, and no type flags on the first subunit (no platoon file).
    EXPECT_EQ(regiment->m_firstChild->m_id, "P10401");
    EXPECT_EQ(regiment->m_firstChild->m_role, 1);
    EXPECT_EQ(regiment->m_firstChild->m_number, campaign.m_commanderUnit);
    // The commander's number and the portrait agree modulo 24, the count the leader dialog's
    // portraits wrap at.
    EXPECT_EQ(campaign.m_commanderUnit % 24, 5);
    EXPECT_EQ(test.context.g_selectedCampaign.m_name, "Hal Brenner");

    CampaignRecord read;
    // An empty string from ReadCampaign is success. The saved file must give back the same unit,
    // name, commander and tree.
    ASSERT_EQ(ReadCampaign(test.context, read, "Hal Brenner.ccd"), "");
    EXPECT_EQ(read.m_formationId, "R1022001");
    EXPECT_EQ(read.m_formationName, campaign.m_formationName);
    EXPECT_EQ(read.m_commanderUnit, campaign.m_commanderUnit);
    EXPECT_EQ(DescribeTree(read.m_force.get()), DescribeTree(campaign.m_force.get()));
}

TEST_F(NewCampaignTest, ADialogClosedEndsTheNewCampaignWithNoMessageAndNoFile)
{
    test.folder.Write("chardesc.txt", "0\nFirst\n1\n10\n430115 430817\n0 430709\n1 430817\n999 0\nText.\n-1\n-2\n");
    // The regiment is three lists down: corps, division, regiment. A row id
    // not in the list is the list closed; the dotted division has no lower
    // level, whose box is then cancelled.
    const struct {
        const char* what;
        bool leaderClosed;
        std::deque<std::string> rows;
        int listsShown;
        bool noLowerLevelAsked;
    } cases[] = {
        { "leader dialog", true, {}, 0, false },
        { "corps list", false, {}, 1, false },
        { "division list", false, { "K1052001" }, 2, false },
        { "regiment list", false, { "K1052001", "D1042001" }, 3, false },
        { "no lower level box", false, { "K1052001", "D1042012" }, 2, true },
    };
    // Each run opens the leader dialog once, then as many lists as the case names. Whatever
    // closes, nothing is shown and no .ccd or .ccx file is left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test.messages.clear();
        NewCampaignChoices choices(test.context);
        choices.NextCommandLevel(); // regiment
        ScriptedDialogs dialogs;
        if (c.leaderClosed)
            dialogs.leaderName.reset();
        dialogs.rowIds = c.rows;
        LevelNumberBase rolls;
        EXPECT_FALSE(CreateNewCampaign(test.context, choices, rolls, dialogs));
        EXPECT_EQ(dialogs.leaderRuns, 1);
        EXPECT_EQ(static_cast<int>(dialogs.shownLists.size()), c.listsShown);
        EXPECT_EQ(dialogs.noLowerLevelAsked, c.noLowerLevelAsked ? 1 : 0);
        EXPECT_TRUE(test.messages.empty()) << test.messages.front().text;
        EXPECT_TRUE(ListFilesOfTwoPatterns(test.folder.Path(), "*.ccd", "*.ccx").empty());
    }
    // Nothing to choose from is still told: no battalion file, here.
    test.messages.clear();
    // Default choices ask for battalion command while Battalion.OOB is missing. So two messages
    // follow: first the file's load error, then the notice that nothing is available.
    NewCampaignChoices choices(test.context);
    ScriptedDialogs dialogs;
    LevelNumberBase rolls;
    EXPECT_FALSE(CreateNewCampaign(test.context, choices, rolls, dialogs));
    ASSERT_EQ(test.messages.size(), 2u);
    EXPECT_EQ(test.messages[0].text, "Battalion.OOB");
    EXPECT_EQ(test.messages[1].text.substr(0, 28), "No organizations are availab");
}

// Each campaign file is the leader's name plus .ccd. The commander, found by its number after
// reading back, carries the name both as unit name and as leader.
TEST_F(NewCampaignTest, AccentedLeaderNamesNameTheCampaignAndReadBack)
{
    test.folder.Write("chardesc.txt", "0\nFirst\n1\n10\n430115 430817\n0 430709\n1 430817\n999 0\nText.\n-1\n-2\n");
    for (const char* name :
        { "Hans M\xc3\xbcller", "Zo\xc3\xab O'Hara", "\xc3\x89lodie \xc3\x85str\xc3\xb6m-\xc3\x98ye" }) {
        SCOPED_TRACE(name);
        test.messages.clear();
        NewCampaignChoices choices(test.context);
        choices.NextCommandLevel();
        ScriptedDialogs dialogs;
        dialogs.leaderName = name;
        dialogs.rowIds = { "K1052001", "D1042001", "R1022001" };
        LevelNumberBase rolls;
        ASSERT_TRUE(CreateNewCampaign(test.context, choices, rolls, dialogs)) << test.messages.size();
        EXPECT_TRUE(test.messages.empty());
        CampaignRecord read;
        ASSERT_EQ(ReadCampaign(test.context, read, std::string(name) + ".ccd"), "");
        EXPECT_EQ(read.m_name, name);
        const UnitRecord* commander = FindUnitByNumber(read.m_force.get(), read.m_commanderUnit);
        ASSERT_NE(commander, nullptr);
        EXPECT_EQ(commander->m_name, name);
        EXPECT_EQ(commander->m_leader, name);
    }
}

// The stale .cpn and .ccx of the same name are deleted. The record takes its name from the file's
// stem, and the first battle, the date 440710 and the region file Orvette.lcg from the demo data.
// The .ccl header begins with the region file, then a line holding that date.
TEST(NewLinkedCampaignTest, WritesTheHeaderWithTheStartingForceAndDropsAStaleBattle)
{
    CampaignTestFolder test;
    CopyDemoTextData(test.folder.Path());
    NewCampaignChoices choices(test.context);
    // Step down until the linked campaign is selected or the last choice is reached.
    while (!choices.IsLinked() && choices.m_selected + 1 < static_cast<int>(choices.m_names.size()))
        choices.ChoiceDown();
    ASSERT_TRUE(choices.IsLinked());
    test.folder.Write("Orvette run.cpn", "stale");
    test.folder.Write("Orvette run.ccx", "stale");
    ScriptedDialogs dialogs;
    dialogs.linkedFile = (test.folder.Path() / "Orvette run.ccl").string();
    LevelNumberBase rolls;
    ASSERT_TRUE(CreateNewCampaign(test.context, choices, rolls, dialogs));
    EXPECT_FALSE(std::filesystem::exists(test.folder.Path("Orvette run.cpn")));
    EXPECT_FALSE(std::filesystem::exists(test.folder.Path("Orvette run.ccx")));
    const CampaignRecord& campaign = test.context.g_campaign;
    EXPECT_EQ(campaign.m_linked, 1);
    EXPECT_EQ(campaign.m_name, "Orvette run");
    EXPECT_EQ(campaign.m_linkedBattleId, 1);
    EXPECT_EQ(campaign.m_currentDate, 440710);
    EXPECT_EQ(campaign.m_regionPrefix, "Orvette.lcg");
    ASSERT_TRUE(campaign.m_force);
    EXPECT_EQ(campaign.m_force->m_number, 100);
    const std::vector<std::string> lines = ReadFileLines(test.folder.Path("Orvette run.ccl"));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Orvette.lcg");
    EXPECT_EQ(lines[1], "1 10 440710 1");
    EXPECT_EQ(lines[2], "0");
}

// Each bad name is refused with exactly one message. They are a path into a subfolder, a leading
// dash, an extension other than .ccl, and single.ccl, whose stem matches Single.ccd without regard
// to case.
TEST(NewLinkedCampaignTest, RefusesANameOutsideTheFolderOrUnusableOrOfASingleCampaign)
{
    CampaignTestFolder test;
    CopyDemoTextData(test.folder.Path());
    test.folder.Write("Single.ccd", "x");
    NewCampaignChoices choices(test.context);
    while (!choices.IsLinked() && choices.m_selected + 1 < static_cast<int>(choices.m_names.size()))
        choices.ChoiceDown();
    const std::string other = (test.folder.Path() / "sub").string();
    std::filesystem::create_directory(other);
    for (const std::string& name :
        { other + "/run.ccl", std::string("-run.ccl"), std::string("run.txt"), std::string("single.ccl") }) {
        test.messages.clear();
        ScriptedDialogs dialogs;
        dialogs.linkedFile = name;
        EXPECT_FALSE(CreateLinkedCampaign(test.context, choices, dialogs)) << name;
        EXPECT_EQ(test.messages.size(), 1u) << name;
    }
    // The longest name, of two-byte letters, is written and read back; one
    // byte more is refused with the limit named.
    std::string longest;
    // Two-byte letters are added while they fit. With the 226-byte limit the messages name, that
    // gives 113 letters, 226 bytes, and the added e makes 227.
    while (longest.size() + 2 <= kMaxUsableCampaignNameBytes)
        longest += "\xc3\xa9";
    for (const std::string& name : { longest, longest + "e" }) {
        test.messages.clear();
        ScriptedDialogs dialogs;
        dialogs.linkedFile = name + ".ccl";
        const bool fits = name.size() <= kMaxUsableCampaignNameBytes;
        EXPECT_EQ(CreateLinkedCampaign(test.context, choices, dialogs), fits) << name.size();
        if (fits) {
            EXPECT_TRUE(test.messages.empty());
            CampaignRecord read;
            EXPECT_EQ(ReadCampaign(test.context, read, name + ".ccl"), "");
            EXPECT_EQ(read.m_name, name);
            // The record read back is saved again. Then both its files are removed, so none
            // remains for the next name.
            ASSERT_EQ(SaveCampaign(test.context, read), "");
            std::filesystem::remove(test.folder.Path(name + ".ccl"));
            std::filesystem::remove(test.folder.Path(name + ".ccx"));
        } else {
            ASSERT_EQ(test.messages.size(), 1u);
            EXPECT_NE(test.messages[0].text.find("226 bytes"), std::string::npos) << test.messages[0].text;
        }
    }
    // A dialog left without a linked file acts as a cancel: false, no message, and no .ccl file.
    ScriptedDialogs cancelled;
    test.messages.clear();
    EXPECT_FALSE(CreateLinkedCampaign(test.context, choices, cancelled));
    EXPECT_TRUE(test.messages.empty());
    EXPECT_EQ(ListFilesOfTwoPatterns(test.folder.Path(), "*.ccl", "*.ccl").size(), 0u);
}
