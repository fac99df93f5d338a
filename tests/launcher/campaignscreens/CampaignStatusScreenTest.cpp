// The campaign status screen on the headless picture host, over a campaign
// made as the new campaign screen makes it: its buttons by state, its text
// and medals, the completion message, the larger command offered (taken,
// declined, failing to save), next battle (with upgrades, through a failing
// set-up), continue (started and failing to start) and undo.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CampaignPlaySupport.h"
#include "launcher/campaign/BattleResult.h"
#include "launcher/campaign/CampaignDates.h"
#include "launcher/campaign/NationTables.h"
#include "platform/gfx/Bmp.h"
#include "platform/ui/MessageBoxes.h"

namespace fs = std::filesystem;
using Status = CampaignStatusScreen;

namespace {

// Indexes kButtons by the enum value.
const ButtonSpec& StatusButton(Status::Button which) { return Status::kButtons[std::size_t(which)]; }

// Reads the whole file as bytes. It is used to check that a file is byte for byte the same as
// before.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

// Status-screen helpers over CampaignPlayTest, which opens the campaign screens and creates a
// single campaign.
class CampaignStatusTest : public CampaignPlayTest {
protected:
    // Next battle, Continue and Undo depend on the campaign's state. History, Review and Main Menu
    // must be drawn in every state checked.
    void ExpectButtons(bool next, bool cont, bool undo)
    {
        EXPECT_EQ(IsButtonDrawn(StatusButton(Status::kNextBattle)), next);
        EXPECT_EQ(IsButtonDrawn(StatusButton(Status::kContinue)), cont);
        EXPECT_EQ(IsButtonDrawn(StatusButton(Status::kUndo)), undo);
        for (const Status::Button always : { Status::kHistory, Status::kReview, Status::kMainMenu })
            EXPECT_TRUE(IsButtonDrawn(StatusButton(always))) << always;
    }
    // Only boxes with both the completion text and caption count, so other boxes shown in the same
    // test do not change it.
    int CompletionMessages() const
    {
        int count = 0;
        for (const auto& box : services.boxes.shown)
            count += box.text == Status::kCompletedText && box.caption == Status::kCompletedCaption;
        return count;
    }
    // The status screen left for the history and entered again.
    void Reenter()
    {
        Enter(CampaignHistoryScreen::kId);
        Enter(Status::kId);
    }
};

// Each medal cell of the sheet has its own colour, so a painted pixel shows which cell was drawn.
TEST_F(CampaignStatusTest, AFreshCampaignShowsItsCommanderFiguresAndMedals)
{
    // Six medals side by side, each its own colour.
    platform::gfx::Surface medals(6 * 45, 48, 0);
    for (int i = 0; i < 6; ++i)
        medals.Fill({ 45 * i, 0, 45 * i + 45, 48 }, platform::gfx::Rgb(40 * i + 8, 200 - 24 * i, 96));
    ASSERT_TRUE(platform::gfx::WriteBmpFile(dir.Path("Medals10.bmp"), medals));
    OpenCampaignScreens();
    CreateSingleCampaign();
    CampaignRecord& campaign = shell->Campaign().g_campaign;
    // Trailing blanks are added to the name so the test can check that entry removes them.
    campaign.m_name += "   ";
    campaign.m_score = 150;
    campaign.m_region = 1;
    // Medals 0, 2 and 5 have counts 2, 1 and 3. The zero counts leave no gap, so count texts are
    // drawn only at x 340, 388 and 436.
    campaign.m_decorationCounts = { 2, 0, 1, 0, 0, 3 };
    Enter(Status::kId);

    EXPECT_EQ(campaign.m_name, kName) << "trailing blanks removed";
    // A new campaign has no battle file and no backup, so of the state buttons only Next battle
    // shows.
    EXPECT_FALSE(statusScreen->NextBattleBlocked());
    EXPECT_TRUE(statusScreen->NoPendingBattle());
    EXPECT_TRUE(statusScreen->NoBackup());
    ExpectButtons(true, false, false);
    const std::vector<Drawn> expected = {
        { 105, 265, GetRankName(campaign.m_nation, campaign.m_rank), kNameYellow },
        { 105, 305, kName, kNameYellow },
        // The unit's name is cut at its field's right edge.
        { 105, 348, Fitted(ShortFormationName(campaign.m_formationName), 320 - 105), kYellow },
        { 105, 392, FormatShortDate(campaign.m_currentDate + campaign.m_dayOffset), kYellow },
        { 105, 436, "150", kYellow },
        { 337, 122, "Middle East", kYellow },
        { 493, 121, "Mediterranean", kYellow },
        { 340, 233, "2", kYellow },
        { 388, 233, "1", kYellow },
        { 436, 233, "3", kYellow },
    };
    EXPECT_EQ(TextOf(*statusScreen), expected);
    // The medals of counts 0, 2 and 5, 45 pixels apart.
    const Image16 sheet(services, "Medals10.bmp");
    // Medal 2 takes the second slot at 383 because medal 1's count is 0.
    for (const auto& [x, cell] : { std::pair { 338, 0 }, { 383, 2 }, { 428, 5 } })
        EXPECT_EQ(Painted(x + 20, 183 + 20), sheet.Surface().GetPixel(45 * cell + 20, 20)) << x;
    EXPECT_TRUE(services.boxes.shown.empty());

    // History, review and the main menu.
    for (const auto& [button, screen] : { std::pair { Status::kHistory, CampaignHistoryScreen::kId },
             { Status::kReview, CommandReviewScreen::kId }, { Status::kMainMenu, LauncherShell::kMainMenu } }) {
        Enter(Status::kId);
        Click(StatusButton(button));
        Tick();
        EXPECT_EQ(shell->CurrentScreen(), screen);
    }
}

// At the end date, Next battle is hidden and the completion message is shown once on each entry. A
// pending battle suppresses the message and offers Continue and Undo instead.
TEST_F(CampaignStatusTest, ACompletedCampaignIsToldOnceAnEntryAndNeverWithAPendingBattle)
{
    OpenCampaignScreens();
    CreateSingleCampaign();
    CampaignRecord& campaign = shell->Campaign().g_campaign;
    campaign.m_currentDate = campaign.m_endDate;
    Enter(Status::kId);
    EXPECT_TRUE(statusScreen->NextBattleBlocked());
    ExpectButtons(false, false, false);
    EXPECT_EQ(CompletionMessages(), 1);
    // Another paint tells nothing more; another entry tells again.
    Click(5, 5);
    EXPECT_EQ(CompletionMessages(), 1);
    Reenter();
    EXPECT_EQ(CompletionMessages(), 2);
    // Next battle, hidden, is lit by a press but does nothing.
    Click(StatusButton(Status::kNextBattle));
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), Status::kId);
    EXPECT_TRUE(services.dialogs.modelessShown.empty());

    // A pending battle: continue and undo, no message, no next battle.
    campaign.m_currentDate = 430201;
    // The .cpn file makes a battle pending, and the .ccx is a backup, so Undo shows.
    dir.Write(std::string(kName) + ".cpn", "1\n");
    dir.Write(std::string(kName) + ".ccx", "x\n");
    Reenter();
    EXPECT_TRUE(statusScreen->NextBattleBlocked());
    EXPECT_FALSE(statusScreen->NoPendingBattle());
    ExpectButtons(false, true, true);
    // At the end date with a battle pending, there is still no message, so the count stays at 2.
    campaign.m_currentDate = campaign.m_endDate;
    Reenter();
    ExpectButtons(false, true, true);
    EXPECT_EQ(CompletionMessages(), 2);
}

// The shell flag makes the status entry ask a yes/no question with an empty caption. The flag is
// cleared after either answer, so re-entering does not ask again.
TEST_F(CampaignStatusTest, TheLargerCommandIsAskedOnceTakenOrDeclined)
{
    OpenCampaignScreens();
    CreateSingleCampaign();
    CampaignContext& context = shell->Campaign();
    CampaignRecord& campaign = context.g_campaign;
    const std::string file = dir.Path(std::string(kName) + ".ccd").string();
    const std::string savedBefore = ReadText(file);
    // Taken before any change, because taking the command moves m_formationId to this parent.
    const std::string parentId = FindUnitById(campaign.m_force.get(), campaign.m_formationId)->m_parent->m_id;

    // Declined: nothing changes, nothing is saved.
    shell->m_largerCommandOffered = true;
    services.boxes.Answer(platform::ui::kAnswerNo);
    Enter(Status::kId);
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].text, Status::kOfferQuestion);
    EXPECT_EQ(services.boxes.shown[0].caption, "");
    EXPECT_EQ(services.boxes.shown[0].type, platform::ui::kBoxYesNo);
    EXPECT_FALSE(shell->m_largerCommandOffered);
    EXPECT_EQ(campaign.m_commandLevel, 1);
    // A refusal leaves the file untouched, and no save means no .ccx backup.
    EXPECT_EQ(ReadText(file), savedBefore);
    EXPECT_FALSE(Exists(std::string(kName) + ".ccx"));
    Reenter();
    EXPECT_EQ(services.boxes.shown.size(), 1u) << "asked once per offer";

    // Taken: one level up, the parent formation, saved.
    shell->m_largerCommandOffered = true;
    services.boxes.Answer(platform::ui::kAnswerYes);
    Reenter();
    EXPECT_EQ(services.boxes.shown.size(), 2u);
    // Taking the command raises the command level by one and takes the parent's id.
    EXPECT_EQ(campaign.m_commandLevel, 2);
    EXPECT_EQ(campaign.m_formationId, parentId);
    CampaignRecord saved;
    ASSERT_EQ(ReadCampaign(context, saved, std::string(kName) + ".ccd"), "");
    EXPECT_EQ(saved.m_commandLevel, 2);
    EXPECT_EQ(saved.m_formationId, parentId);
    EXPECT_FALSE(statusScreen->NoBackup()) << "the save made a backup";
    Reenter();
    EXPECT_EQ(services.boxes.shown.size(), 2u);
    EXPECT_TRUE(services.boxes.AllAnswered());
}

// The parent's name has a line break in it, so the save after Yes fails. The campaign in memory
// must then stay as the file has it.
TEST_F(CampaignStatusTest, AnAcceptedCommandThatCannotBeSavedIsNotTaken)
{
    OpenCampaignScreens();
    CreateSingleCampaign();
    CampaignRecord& campaign = shell->Campaign().g_campaign;
    const std::string formationId = campaign.m_formationId;
    // The parent's name cannot be written: the save refuses.
    FindUnitById(campaign.m_force.get(), formationId)->m_parent->m_name = "Broken\nName";
    const std::string file = dir.Path(std::string(kName) + ".ccd").string();
    const std::string savedBefore = ReadText(file);
    shell->m_largerCommandOffered = true;
    services.boxes.Answer(platform::ui::kAnswerYes);
    // The OK answers the "Write Error" box that follows the question.
    services.boxes.Answer(platform::ui::kAnswerOk);
    Enter(Status::kId);
    ASSERT_EQ(services.boxes.shown.size(), 2u);
    EXPECT_EQ(services.boxes.shown[1].caption, "Write Error");
    // Screen and file agree: the campaign as saved.
    EXPECT_EQ(ReadText(file), savedBefore);
    EXPECT_EQ(campaign.m_commandLevel, 1);
    EXPECT_EQ(campaign.m_formationId, formationId);
    // Text 2 is the formation line (after rank and name), and it still shows the old formation.
    EXPECT_EQ(TextOf(*statusScreen)[2].text, Fitted(ShortFormationName(campaign.m_formationName), 320 - 105));
    EXPECT_FALSE(shell->m_largerCommandOffered);
}

// Next battle shows any upgrade message, then sets up the battle between the please-wait dialog's
// opening and closing inside one click. The briefing follows on the next tick.
TEST_F(CampaignStatusTest, NextBattleSetsUpUnderThePleaseWaitBoxThenTheBriefing)
{
    OpenCampaignScreens();
    CreateSingleCampaign();
    CampaignContext& context = shell->Campaign();
    // Weeks later, read again: the force is upgraded to the date first.
    context.g_campaign.m_currentDate = 430502;
    // Saved and read back, so the date change goes through the read.
    ASSERT_EQ(SaveCampaign(context, context.g_campaign), "");
    ASSERT_EQ(ReadCampaign(context, context.g_campaign, std::string(kName) + ".ccd"), "");
    services.boxes.Answer(platform::ui::kAnswerOk);
    Enter(Status::kId);
    Click(StatusButton(Status::kNextBattle));
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].text, "Upgrades have arrived.");
    EXPECT_EQ(services.dialogs.modelessShown, (std::vector<std::string> { "Dialog141" }));
    EXPECT_EQ(services.dialogs.modelessClosed, (std::vector<std::string> { "Dialog141" }));
    EXPECT_TRUE(Exists(std::string(kName) + ".cpn"));
    // choosersAsked comes from the fixture. It stays 0 because no replacement is chosen before a
    // first battle.
    EXPECT_EQ(choosersAsked, 0) << "no replacements before the first battle";
    const WrappedLineTable& lines = shell->m_wrappedLineTable;
    ASSERT_GT(lines.m_wrappedLineCount, 0);
    // Each wrapped briefing line fits the briefing's text width by the shell's own measure.
    for (int i = 0; i < lines.m_wrappedLineCount; ++i)
        EXPECT_LE(shell->TextWidth(lines.m_wrappedLines[std::size_t(i)]), BriefingScreen::kTextWidth) << i;
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), BriefingScreen::kId);
    EXPECT_TRUE(services.boxes.AllAnswered());

    // Back on the status screen the battle is pending: continue and undo.
    Enter(Status::kId);
    ExpectButtons(false, true, true);
    // A second next battle, without upgrades, is not offered.
    Click(StatusButton(Status::kNextBattle));
    EXPECT_EQ(services.dialogs.modelessShown.size(), 1u);
}

// The set-up cannot write its organisation file. The error is shown, the screen stays, no battle
// file is left, and Undo is offered because a backup exists.
TEST_F(CampaignStatusTest, AFailingSetUpStaysWithItsErrorAndOffersUndo)
{
    OpenCampaignScreens();
    CreateSingleCampaign();
    // A folder takes the organisation file's name: the battle is not written.
    fs::create_directory(dir.Path(std::string(kName) + ".ORG"));
    // A file inside keeps the folder non-empty.
    dir.Write(std::string(kName) + ".ORG/keep", "x");
    services.boxes.Answer(platform::ui::kAnswerOk);
    Enter(Status::kId);
    ExpectButtons(true, false, false);
    Click(StatusButton(Status::kNextBattle));
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].caption, "Campaign Error");
    EXPECT_EQ(services.dialogs.modelessClosed, (std::vector<std::string> { "Dialog141" }));
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), Status::kId);
    EXPECT_FALSE(Exists(std::string(kName) + ".cpn"));
    // Next battle is offered again, alongside Undo.
    ExpectButtons(true, false, true);

    // Undo takes the campaign back to the save before the set-up.
    const std::int32_t dateBefore = shell->Campaign().g_campaign.m_currentDate;
    Click(StatusButton(Status::kUndo));
    // LE rather than EQ: the date must not be later than before the failed set-up.
    EXPECT_LE(shell->Campaign().g_campaign.m_currentDate, dateBefore);
    EXPECT_EQ(shell->CurrentScreen(), Status::kId);
}

// Continue spawns "vl" for the pending battle. A failed spawn shows an Error box naming the
// program, closes the please-wait dialog and stays. A successful one asks the shell to quit.
TEST_F(CampaignStatusTest, ContinueStartsThePendingBattleOrStaysWhenTheProgramDoesNotStart)
{
    OpenCampaignScreens();
    CreateSingleCampaign();
    Enter(Status::kId);
    Click(StatusButton(Status::kNextBattle));
    Tick();
    ASSERT_EQ(shell->CurrentScreen(), BriefingScreen::kId);
    Enter(Status::kId);

    // The program does not start: said, the box goes, the screen stays.
    services.processes.succeed = false;
    services.boxes.Answer(platform::ui::kAnswerOk);
    Click(StatusButton(Status::kContinue));
    ASSERT_EQ(services.processes.spawns.size(), 1u);
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_NE(services.boxes.shown[0].text.find("vl"), std::string::npos);
    EXPECT_EQ(services.boxes.shown[0].caption, "Error");
    EXPECT_EQ(services.dialogs.modelessClosed.back(), "Dialog147");
    // The failed start leaves the music stopped.
    EXPECT_FALSE(shell->IsMusicPlaying());
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), Status::kId);

    services.processes.succeed = true;
    Click(StatusButton(Status::kContinue));
    ASSERT_EQ(services.processes.spawns.size(), 2u);
    const CampaignRecord& campaign = shell->Campaign().g_campaign;
    const auto& spawn = services.processes.spawns[1];
    EXPECT_EQ(spawn.program, "vl");
    // A battle the main program never saved starts as the briefing starts it.
    const std::vector<std::string> head { "-k", std::to_string(GetNationSide(campaign.m_nation)),
        std::to_string(campaign.m_commanderUnit), std::to_string(campaign.m_generatorValue) };
    ASSERT_GE(spawn.args.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(spawn.args.begin(), spawn.args.begin() + 4), head);
    EXPECT_EQ(spawn.args.back(), std::string(kName) + ".cpn");
    EXPECT_EQ(std::count(spawn.args.begin(), spawn.args.end(), "-o"), 0);
    EXPECT_EQ(services.dialogs.modelessShown.back(), "Dialog147");
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);
}

// Next battle moves the date and writes the .cpn. Undo deletes the .cpn and restores the earlier
// date without a box. The backup remains, so Undo stays offered.
TEST_F(CampaignStatusTest, UndoTakesBackTheBattleSetUpAndEntersAfresh)
{
    OpenCampaignScreens();
    CreateSingleCampaign();
    Enter(Status::kId);
    const std::int32_t dateBefore = shell->Campaign().g_campaign.m_currentDate;
    Click(StatusButton(Status::kNextBattle));
    Tick();
    Enter(Status::kId);
    ASSERT_TRUE(Exists(std::string(kName) + ".cpn"));
    ASSERT_NE(shell->Campaign().g_campaign.m_currentDate, dateBefore);
    Click(StatusButton(Status::kUndo));
    EXPECT_FALSE(Exists(std::string(kName) + ".cpn"));
    EXPECT_EQ(shell->Campaign().g_campaign.m_currentDate, dateBefore);
    EXPECT_TRUE(statusScreen->NoPendingBattle());
    ExpectButtons(true, false, true);
    EXPECT_TRUE(services.boxes.shown.empty());
}
