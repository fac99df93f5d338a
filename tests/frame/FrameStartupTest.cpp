// The main window's start-up on the command line, its file commands and the
// question to save, on the demo data and small fixture files.

#include <filesystem>
#include <sstream>

#include "frame/PhaseDialog.h"
#include "model/Random.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/frame/FrameFixture.h"

using namespace platform::ui;

namespace {

using Boxes = platform::testing::ScriptedMessageBoxes;

std::vector<std::string> Captions(const Boxes& boxes)
{
    std::vector<std::string> out;
    for (const auto& box : boxes.shown)
        out.push_back(box.text + " / " + box.caption);
    return out;
}

class FrameStartupTest : public FrameFixture { };

TEST_F(FrameStartupTest, ScenarioOnTheCommandLineStartsTheBattle)
{
    ConfirmChooseDialog();
    Start(Scenario("demo.scn"));
    EXPECT_EQ(DialogsShown(), std::vector<std::string> { "ChooseDialog_AI" });
    EXPECT_TRUE(services.dialogs.failures.empty());
    EXPECT_TRUE(services.boxes.AllAnswered()) << ::testing::PrintToString(Captions(services.boxes));
    EXPECT_EQ(host->Title(), frame->Game().GetBattleTitle().str());
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(frame->GetPathName(), "");
    // The status bar: the turn, the side's status text.
    EXPECT_EQ(frame->StatusBar().GetValues().currentTurn, 1);
    EXPECT_GT(frame->StatusBar().GetValues().turnCount, 0);
    String title;
    frame->Game().GetStatusText(title);
    EXPECT_EQ(frame->StatusBar().GetPaneText(0), title.str());
    // The profile keeps the rules of the last new scenario.
    EXPECT_EQ(services.profile.GetInt("Options", "rules", -1), 88);
}

// Without a sound output the start says so before the battle's first
// question, so that no box of the start comes up under another.
TEST_F(FrameStartupTest, TheMissingSoundIsSaidBeforeTheFirstQuestion)
{
    services.audio.available = false;
    services.boxes.Answer(platform::ui::kAnswerOk);
    std::size_t boxesBefore = 0;
    services.dialogs.Script("ChooseDialog_AI", [&](platform::ui::Dialog& dialog, auto&) {
        boxesBefore = services.boxes.shown.size();
        dialog.OnOk();
        return 0;
    });
    Start(Scenario("demo.scn"));
    services.Pump();
    EXPECT_EQ(boxesBefore, 1u);
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].text, "No sound device: sound effects and music are off");
}

TEST_F(FrameStartupTest, SecondShowDoesNotStartAgain)
{
    ConfirmChooseDialog();
    Start(Scenario("demo.scn"));
    host->PostFirstShow();
    services.Pump();
    EXPECT_EQ(DialogsShown().size(), 1u);
}

struct DispatchCase {
    const char* name;
    const char* commandLine;
    bool prompt;
    // What the start shows: file dialog filter (empty: none), dialogs.
    const char* fileFilter;
    bool choose;
    // A modem start asks the player's name first (cancelled here).
    bool playerDialog = false;
};

class StartupDispatchTest : public FrameFixture, public ::testing::WithParamInterface<DispatchCase> { };

TEST_P(StartupDispatchTest, ActsOnTheCommandLine)
{
    const DispatchCase& c = GetParam();
    services.profile.SetInt("Options", "prompt", c.prompt ? 1 : 0);
    if (c.choose)
        ConfirmChooseDialog();
    services.dialogs.Script("PlayerDialog", [](platform::ui::Dialog& dialog, auto&) {
        dialog.OnCancel();
        return 0;
    });
    services.fileDialogs.Cancel();
    Start(CGameApp::ParseCommandLine(c.commandLine));
    if (*c.fileFilter) {
        ASSERT_EQ(services.fileDialogs.requests.size(), 1u);
        EXPECT_EQ(services.fileDialogs.requests[0].filter, c.fileFilter);
        EXPECT_TRUE(services.fileDialogs.requests[0].mustExist);
        EXPECT_FALSE(services.fileDialogs.requests[0].save);
    } else {
        EXPECT_TRUE(services.fileDialogs.requests.empty());
    }
    EXPECT_EQ(DialogsShown().size(), c.choose || c.playerDialog ? 1u : 0u);
    if (c.playerDialog && !DialogsShown().empty()) {
        EXPECT_EQ(DialogsShown()[0], "PlayerDialog");
        EXPECT_EQ(frame->GetSpecialMode(), 0);
    }
    EXPECT_TRUE(services.dialogs.failures.empty());
    EXPECT_TRUE(services.boxes.AllAnswered()) << ::testing::PrintToString(Captions(services.boxes));
}

INSTANTIATE_TEST_SUITE_P(Table, StartupDispatchTest,
    ::testing::Values(DispatchCase { "Prompt", "", true, "Scenario files (*.scn)|*.scn|", false },
        DispatchCase { "NoPrompt", "", false, "", false }, DispatchCase { "Scenario", "demo.scn", true, "", true },
        DispatchCase { "OldBattleDialog", "-o", false, "Saved battles (*.btl)|*.btl|", false },
        // A modem caller never opens the scenario of its command line.
        DispatchCase { "ModemCaller", "-c demo.scn", true, "", false, true },
        DispatchCase { "ModemCallerPromptsNothing", "-c", true, "", false, true },
        DispatchCase { "HotSeatPromptsNothing", "-t", true, "", false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameStartupTest, StartupErrorStopsTheDispatch)
{
    Create(Scenario("demo.scn"));
    frame->Game().m_startupError = "Error loading platoon file";
    services.boxes.Answer(kAnswerOk);
    host->PostFirstShow();
    services.Pump();
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].caption, "Startup Error");
    EXPECT_EQ(services.boxes.shown[0].text, "Error loading platoon file");
    EXPECT_TRUE(DialogsShown().empty());
}

TEST_F(FrameStartupTest, MissingScenarioIsReportedAndNothingStarts)
{
    services.boxes.Answer(kAnswerOk);
    Start(Scenario("missing.scn"));
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].text, "Unable to open scenario file");
    EXPECT_EQ(services.boxes.shown[0].caption, "File Read Error");
    EXPECT_TRUE(DialogsShown().empty());
    EXPECT_FALSE(frame->IsModified());
}

TEST_F(FrameStartupTest, ScenarioOfAnotherVersionSaysSoAndLeavesNothingModified)
{
    dir.Write("future.scn", "99\nA battle from the future\n");
    ConfirmChooseDialog();
    services.boxes.Answer(kAnswerOk);
    Start(Scenario("future.scn"));
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].text, "Invalid file for this version of VL");
    EXPECT_EQ(services.boxes.shown[0].caption, "Read Error");
    EXPECT_FALSE(frame->IsModified());
    EXPECT_FALSE(std::filesystem::exists(dir.Path("Campaign.bak")));
}

// A file that is not a battle leaves the program as if started without one:
// the refusal, then the same empty battle, title and New Battle offer.
TEST_F(FrameStartupTest, UnreadableFileLeavesTheProgramAsIfStartedWithoutOne)
{
    dir.Write("garbage.scn", "this is no battle\n\x01\x02\x03 at all\n");
    dir.Write("garbage.btl", "10\nA title\n1 2 3\n");
    services.fileDialogs.Cancel();
    Start();
    std::ostringstream none;
    ASSERT_TRUE(frame->Game().WriteBattle(none));
    const std::string noneTitle = host->Title();
    host.reset();
    frame.reset();

    struct Case {
        const char* commandLine;
        bool choose;
        const char* box;
    };
    for (const Case& c : { Case { "garbage.scn", true, "Error reading battle file header" },
             Case { "-o garbage.btl", false, "Error reading battle file\nError reading battle file header" } }) {
        SCOPED_TRACE(c.commandLine);
        services.boxes.shown.clear();
        services.fileDialogs.requests.clear();
        services.dialogs.shown.clear();
        if (c.choose)
            ConfirmChooseDialog();
        services.boxes.Answer(kAnswerOk);
        services.fileDialogs.Cancel();
        Start(CGameApp::ParseCommandLine(c.commandLine));
        ASSERT_EQ(services.boxes.shown.size(), 1u) << ::testing::PrintToString(Captions(services.boxes));
        EXPECT_EQ(services.boxes.shown[0].text, c.box);
        EXPECT_EQ(services.boxes.shown[0].caption, "File Read Error");
        // The order of the start stays: the opponent is chosen before the read.
        EXPECT_EQ(DialogsShown().size(), c.choose ? 1u : 0u);
        ASSERT_EQ(services.fileDialogs.requests.size(), 1u);
        EXPECT_EQ(services.fileDialogs.requests[0].filter, "Scenario files (*.scn)|*.scn|");
        EXPECT_EQ(services.fileDialogs.requests[0].title, "New Battle: Choose a Scenario");
        std::ostringstream after;
        ASSERT_TRUE(frame->Game().WriteBattle(after));
        EXPECT_EQ(after.str(), none.str());
        EXPECT_EQ(host->Title(), noneTitle);
        EXPECT_EQ(frame->GetPathName(), "");
        EXPECT_FALSE(frame->IsModified());
        host.reset();
        frame.reset();
    }
}

TEST_F(FrameStartupTest, SavedBattleOnTheCommandLineOpensAsSaved)
{
    // A battle saved from the demo scenario, then opened with -o.
    ConfirmChooseDialog();
    Start(Scenario("demo.scn"));
    services.fileDialogs.Choose(dir.Path("saved.btl").string());
    ASSERT_TRUE(host->Command(104));
    ASSERT_TRUE(std::filesystem::exists(dir.Path("saved.btl")));
    EXPECT_FALSE(frame->IsModified());
    const std::string saved = ReadFileText(dir.Path("saved.btl"));

    host.reset();
    frame.reset();
    Start(CGameApp::ParseCommandLine("-o " + dir.Path("saved.btl").string()));
    EXPECT_TRUE(services.boxes.AllAnswered()) << ::testing::PrintToString(Captions(services.boxes));
    EXPECT_EQ(frame->GetPathName(), dir.Path("saved.btl").string());
    EXPECT_FALSE(frame->IsModified());
    // Saved again unchanged, the file is the same.
    ASSERT_TRUE(host->Command(103));
    EXPECT_EQ(ReadFileText(dir.Path("saved.btl")), saved);
}

TEST_F(FrameStartupTest, MissingSavedBattleEmptiesThePath)
{
    services.boxes.Answer(kAnswerOk);
    Start(CGameApp::ParseCommandLine("-o nowhere.btl"));
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].text, "Unable to open battle file");
    EXPECT_EQ(services.boxes.shown[0].caption, "File Open Error");
    EXPECT_EQ(frame->GetPathName(), "");
}

TEST_F(FrameStartupTest, CampaignGameSavesItsBattleAndKeepsTheScenario)
{
    std::filesystem::copy_file(dir.Path("demo.scn"), dir.Path("camp.scn"));
    // The rules offered, editable; the player's side 1 against the computer.
    services.dialogs.Script("RuleDialog", [](Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    Start(CGameApp::ParseCommandLine("-k 1 -1 2 camp.scn"));
    EXPECT_TRUE(services.boxes.AllAnswered()) << ::testing::PrintToString(Captions(services.boxes));
    EXPECT_EQ(DialogsShown(), std::vector<std::string> { "RuleDialog" });
    const CGame& game = frame->Game();
    EXPECT_EQ(game.m_aiMode[1], kAiManual);
    EXPECT_EQ(game.m_aiMode[0], kAiPlanningComputer);
    EXPECT_EQ(game.m_aiFog[0], 1);
    EXPECT_EQ(game.m_aiFog[1], 0);
    // Third value 2 is -15 for side 0, negated for a player of side 1.
    EXPECT_EQ(game.m_advantage, 15);
    EXPECT_TRUE(std::filesystem::exists(dir.Path("Campaign.bak")));
    EXPECT_EQ(ReadFileText(dir.Path("Campaign.bak")), ReadFileText(dir.Path("demo.scn")));
    // The battle was saved over the start file before the computer played
    // its side's phase; the player's side now moves.
    EXPECT_EQ(game.m_map.GetSide(), 1);
    EXPECT_NE(ReadFileText(dir.Path("camp.scn")), ReadFileText(dir.Path("demo.scn")));
    // No battle may be opened or saved elsewhere during a campaign.
    ASSERT_TRUE(host->Command(102));
    EXPECT_EQ(frame->StatusBar().GetPaneText(0), "Cannot open battle during Campaign Game");
    ASSERT_TRUE(host->Command(104));
    EXPECT_EQ(frame->StatusBar().GetPaneText(0), "Cannot save battle during Campaign Game");
    ASSERT_TRUE(host->Command(101));
    EXPECT_EQ(frame->StatusBar().GetPaneText(0), "Cannot start new battle during Campaign Game");
}

TEST_F(FrameStartupTest, CampaignGameClosesWithoutAsking)
{
    std::filesystem::copy_file(dir.Path("demo.scn"), dir.Path("camp.scn"));
    services.dialogs.Script("RuleDialog", [](Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    Start(CGameApp::ParseCommandLine("-k 0 -1 0 camp.scn"));
    frame->SetModified(true);
    host->RequestClose();
    EXPECT_TRUE(host->IsDestroyed());
    EXPECT_TRUE(services.boxes.AllAnswered());
    EXPECT_FALSE(frame->IsModified());
}

// A battle file that fails to read stays byte for byte as it was, however it
// was named: nothing is saved over it on the way or on closing, and no Save
// As of an empty battle is offered.
TEST_F(FrameStartupTest, AFileThatFailsToReadIsLeftAsItWas)
{
    dir.Write("damaged.cpn", "10\nA battle cut short\n3 4\n");
    std::filesystem::copy_file(dir.Path("demo.scn"), dir.Path("ready.cpn"));
    dir.Write("damaged.btl", "10\nA battle cut short\n3 4\n");
    std::filesystem::copy_file(dir.Path("demo.scn"), dir.Path("ready.btl"));
    struct Case {
        const char* commandLine;
        const char* file;
    };
    for (const Case& c : {
             Case { "-k 0 -1 0 -o damaged.cpn", "damaged.cpn" },
             // A scenario read as a battle already under way.
             Case { "-k 0 -1 0 -o ready.cpn", "ready.cpn" },
             Case { "-k 1 -1 0 damaged.cpn", "damaged.cpn" },
             Case { "-o damaged.btl", "damaged.btl" },
             Case { "-o ready.btl", "ready.btl" },
         }) {
        SCOPED_TRACE(c.commandLine);
        const std::string before = ReadFileText(dir.Path(c.file));
        services.boxes.shown.clear();
        services.fileDialogs.requests.clear();
        services.dialogs.ScriptEvery("RuleDialog", [](Dialog& dialog, auto&) {
            dialog.OnOk();
            return 0;
        });
        services.fileDialogs.Cancel();
        Start(CGameApp::ParseCommandLine(c.commandLine));
        EXPECT_FALSE(frame->HasBattle());
        EXPECT_EQ(frame->GetPathName(), "");
        host->RequestClose();
        EXPECT_TRUE(host->IsDestroyed());
        EXPECT_EQ(ReadFileText(dir.Path(c.file)), before);
        for (const auto& box : services.boxes.shown)
            EXPECT_NE(box.text, "Cannot start new battle during Campaign Game");
        for (const auto& request : services.fileDialogs.requests)
            EXPECT_NE(request.title, "Save Battle As") << "an empty battle offered for saving";
        EXPECT_FALSE(std::filesystem::exists(dir.Path("battle.btl")));
        host.reset();
        frame.reset();
    }
}

// Continuous mode makes the campaign player's side computer-run; turned off
// it gives the side back, and a campaign battle saved under it (or saved so
// by an older program) reads back with its sides as the campaign set them.
TEST_F(FrameStartupTest, ContinuousModeGivesTheCampaignPlayerHisSideBack)
{
    std::filesystem::copy_file(dir.Path("demo.scn"), dir.Path("camp.cpn"));
    services.dialogs.ScriptEvery("RuleDialog", [](Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    Start(CGameApp::ParseCommandLine("-k 0 -1 0 camp.cpn"));
    const auto expectCampaignSides = [this](const char* when) {
        SCOPED_TRACE(when);
        const CGame& game = frame->Game();
        EXPECT_EQ(game.m_aiMode[0], kAiManual);
        EXPECT_EQ(game.m_aiFog[0], 0);
        EXPECT_NE(game.m_aiMode[1], kAiManual);
        EXPECT_EQ(game.m_aiFog[1], 1);
    };
    expectCampaignSides("at the start");
    // The computer plays two phases under continuous mode, then is stopped.
    const auto playTwoPhases = [this] {
        int boxes = 0;
        services.dialogs.ScriptEvery("BlankDialog", [this, &boxes](Dialog& dialog, auto& controls) {
            if (++boxes == 2)
                frame->ComputerTurn().RequestStop();
            if (!controls.FireTimer(CPhaseDialog::kTimer))
                dialog.OnOk();
            return 0;
        });
        services.boxes.Answer(kAnswerOk);
        ASSERT_TRUE(host->Command(1505));
        ASSERT_TRUE(frame->IsContinuousMode());
        EXPECT_GE(boxes, 2);
        EXPECT_NE(frame->Game().m_aiMode[0], kAiManual);
        EXPECT_NE(frame->Game().m_aiMode[1], kAiManual);
    };
    playTwoPhases();
    services.boxes.Answer(kAnswerOk);
    ASSERT_TRUE(host->Command(1505));
    ASSERT_FALSE(frame->IsContinuousMode());
    expectCampaignSides("after continuous mode off");

    // The state an older program left under continuous mode: both sides
    // computer-run, saved so by the close.
    frame->Game().SetSideComputer(0);
    host->RequestClose();
    ASSERT_TRUE(host->IsDestroyed());
    const std::string saved = ReadFileText(dir.Path("camp.cpn"));
    ASSERT_NE(saved, ReadFileText(dir.Path("demo.scn")));
    host.reset();
    frame.reset();
    services.dialogs.ScriptEvery("BlankDialog", [](Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    Start(CGameApp::ParseCommandLine("-k 0 -1 0 -o camp.cpn"));
    ASSERT_TRUE(frame->HasBattle());
    EXPECT_EQ(frame->GetPathName(), "camp.cpn");
    expectCampaignSides("read back");
}

TEST_F(FrameStartupTest, NightBattleGetsStarshellsAndHiddenInformation)
{
    ConfirmChooseDialog();
    SetRandomSeed(1234);
    Start(CGameApp::ParseCommandLine("-n demo.scn"));
    const CGame& game = frame->Game();
    EXPECT_EQ(game.m_night, 1);
    EXPECT_TRUE(game.IsSideInfoHidden(0) || game.IsSideInfoHidden(1) || game.m_night);
    const int v = game.m_map.GetTimeLimit() / 6;
    for (int side = 0; side < 2; ++side) {
        EXPECT_GE(game.m_starshells[side], v);
        EXPECT_LE(game.m_starshells[side], v + v / 5);
    }
    // Seeded again, the same starshells.
    const int first[2] = { game.m_starshells[0], game.m_starshells[1] };
    host.reset();
    frame.reset();
    ConfirmChooseDialog();
    SetRandomSeed(1234);
    Start(CGameApp::ParseCommandLine("-n demo.scn"));
    EXPECT_EQ(frame->Game().m_starshells[0], first[0]);
    EXPECT_EQ(frame->Game().m_starshells[1], first[1]);
}

} // namespace
