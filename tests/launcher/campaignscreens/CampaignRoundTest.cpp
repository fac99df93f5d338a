// One round of a campaign through the real screens, headless: status, next
// battle, the briefing, Start (the main program's arguments recorded), the
// battle read and saved by the game object as the main program would, the
// launcher started again with "-k" as the main program starts it, the fate
// or status screen, history, review, and undo.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CampaignPlaySupport.h"
#include "ScopedCurrentDir.h"
#include "ai/Game.h"
#include "launcher/campaign/NationTables.h"
#include "model/Random.h"
#include "platform/ui/MessageBoxes.h"

using Status = CampaignStatusScreen;

namespace {

// The battle file opened as the main program opens a new campaign battle,
// then saved by it as at the battle's end.
void PlayAndSave(const std::filesystem::path& folder, const std::string& battle, int playerSide)
{
    ScopedCurrentDir inFolder(folder);
    SetRandomSeed(12345);
    CGame game;
    std::ifstream in(folder / battle, std::ios::binary);
    int modes[2] = { kAiPlanningComputer, kAiPlanningComputer };
    modes[playerSide] = kAiManual;
    const std::uint8_t fog[2] = { 0, 0 };
    String text;
    std::vector<int> groups, released;
    HexList hexes;
    ASSERT_TRUE(game.ReadScenario(in, modes, fog, text, groups, released, hexes)) << game.m_battleReadError.c_str();
    in.close();
    ASSERT_EQ(std::string(game.SaveBattleToFile(folder / battle).c_str()), "");
}

int HistoryCount(const CampaignRecord& campaign)
{
    int count = 0;
    for (const BattleHistoryEntry* entry = campaign.m_history.get(); entry; entry = entry->m_next.get())
        ++count;
    return count;
}

} // namespace

TEST_F(CampaignPlayTest, OneRoundThroughTheScreens)
{
    const std::string battle = std::string(kName) + ".cpn";
    for (const char* picture : { "Tunisia and Sicily 1943-map.bmp", "X_Blit.bmp", "Excuse1.bmp", "Charscrn.bmp" })
        std::filesystem::copy_file(DemoDataFolder() / picture, dir.Path(picture));
    OpenCampaignScreens();
    CreateSingleCampaign();
    Enter(Status::kId);
    Click(Status::kButtons[Status::kNextBattle]);
    Tick();
    ASSERT_EQ(shell->CurrentScreen(), BriefingScreen::kId);
    EXPECT_TRUE(briefingScreen->HasMap()) << "the demo's map picture";
    EXPECT_FALSE(TextOf(*briefingScreen).empty());
    const ButtonSpec& start = briefingScreen->CurrentLayout().start;
    Click(start.x + 5, start.y + 5);
    ASSERT_EQ(services.processes.spawns.size(), 1u);
    const auto spawn = services.processes.spawns[0];
    EXPECT_EQ(spawn.program, "vl");
    EXPECT_EQ(spawn.args.front(), "-k");
    EXPECT_EQ(spawn.args.back(), battle);
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);
    const int side = GetNationSide(shell->Campaign().g_campaign.m_nation);
    EXPECT_EQ(spawn.args[1], std::to_string(side));

    // The main program plays and saves the battle, then starts the launcher
    // again with the result.
    host.reset();
    shell.reset();
    PlayAndSave(dir.Path(), battle, side);
    services.boxes.answers.clear();
    OpenCampaignScreens(false, "-k 100 100 " + battle);
    EXPECT_FALSE(Exists(battle)) << "the result is applied";
    EXPECT_EQ(HistoryCount(shell->Campaign().g_campaign), 1);
    Tick();
    if (shell->CurrentScreen() == FateScreen::kId) {
        Click(FateScreen::kContinueButton);
        Tick();
    }
    ASSERT_EQ(shell->CurrentScreen(), Status::kId);
    EXPECT_FALSE(statusScreen->NextBattleBlocked());
    EXPECT_FALSE(statusScreen->NoBackup());

    Click(Status::kButtons[Status::kHistory]);
    Tick();
    ASSERT_EQ(shell->CurrentScreen(), CampaignHistoryScreen::kId);
    const std::vector<Drawn> rows = TextOf(*historyScreen);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].x, 468);
    Click(CampaignHistoryScreen::kButtons[CampaignHistoryScreen::kBack]);
    Tick();
    Click(Status::kButtons[Status::kReview]);
    Tick();
    ASSERT_EQ(shell->CurrentScreen(), CommandReviewScreen::kId);
    EXPECT_FALSE(reviewScreen->Lines().empty());
    Click(CommandReviewScreen::kButtons[CommandReviewScreen::kBack]);
    Tick();
    ASSERT_EQ(shell->CurrentScreen(), Status::kId);

    // Undo takes the battle back: the campaign as it was before the battle
    // was set up, without its history entry; the battle's file went with
    // the result, so next battle is offered again.
    Click(Status::kButtons[Status::kUndo]);
    EXPECT_EQ(HistoryCount(shell->Campaign().g_campaign), 0);
    EXPECT_FALSE(statusScreen->NextBattleBlocked());
    EXPECT_TRUE(services.boxes.unexpected.empty()) << services.boxes.unexpected.front().text;
}
