// A campaign left at each of its steps and continued through the launcher's
// own screens, headless: the launcher is closed and started again (its shell
// made anew, the campaign read from its file as the select screen reads it),
// and the main program runs in-process on the arguments the launcher gave,
// its window closed as the player closes it. Each continue plays on from
// where the campaign was left, and no campaign file is ever emptied.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CampaignPlaySupport.h"
#include "ScopedCurrentDir.h"
#include "frame/GameApp.h"
#include "frame/MainFrame.h"
#include "frame/PhaseDialog.h"
#include "platform/testing/HeadlessFrameHost.h"
#include "platform/ui/MessageBoxes.h"

using Status = CampaignStatusScreen;

namespace {

struct Clock {
    int counter = 0;
    int side = 0;
    int phase = 0;
    bool operator==(const Clock&) const = default;
};

// The main program on the headless frame host, in the campaign's folder.
class MainProgram {
public:
    MainProgram(const std::filesystem::path& folder, const std::vector<std::string>& arguments)
        : m_inFolder(folder)
        , m_commandLine(CGameApp::ParseCommandLine(CGameApp::JoinArguments(arguments)))
    {
        services.profile.SetInt("Video", "bits", services.screen.Depth());
        services.dialogs.SetTemplateFolder(std::filesystem::path(VL_RESOURCE_DIR) / "dialogs");
        for (const char* name : { "CommandDialog", "BlankDialog", "RuleDialog", "VictoryDialog_AI" })
            services.dialogs.ScriptEvery(name, [](platform::ui::Dialog& dialog, auto&) {
                dialog.OnOk();
                return 0;
            });
        std::string error;
        auto resources = FrameResources::Load(VL_RESOURCE_DIR, error);
        EXPECT_TRUE(resources) << error;
        frame = std::make_unique<CMainFrame>(services.Get(), std::move(*resources), m_commandLine);
        host = std::make_unique<platform::testing::HeadlessFrameHost>(*frame, services.Get());
        EXPECT_TRUE(host->Create());
        host->PostFirstShow();
        services.Pump();
    }
    ~MainProgram()
    {
        host.reset();
        frame.reset();
    }
    Clock Now() const
    {
        const BattleClock& clock = frame->Game().m_map;
        return { clock.GetCounter(), clock.GetSide(), clock.GetPhase() };
    }
    // The player's side manual, the computer's side run by it.
    void ExpectCampaignSides() const
    {
        const CGame& game = frame->Game();
        const int player = m_commandLine.campaignSide;
        EXPECT_EQ(game.m_aiMode[player], kAiManual);
        EXPECT_NE(game.m_aiMode[1 - player], kAiManual);
    }
    // Next Phase, and what it leads to.
    void NextPhase()
    {
        ASSERT_TRUE(host->Command(202));
        services.Pump();
    }
    // Continuous mode on; the computer stopped after two phase boxes.
    void ContinuousForTwoPhases()
    {
        int boxes = 0;
        services.dialogs.ScriptEvery("BlankDialog", [this, &boxes](platform::ui::Dialog& dialog, auto& controls) {
            if (++boxes == 2)
                frame->ComputerTurn().RequestStop();
            if (!controls.FireTimer(CPhaseDialog::kTimer))
                dialog.OnOk();
            return 0;
        });
        ASSERT_TRUE(host->Command(1505));
        EXPECT_GE(boxes, 2);
        services.dialogs.ScriptEvery("BlankDialog", [](platform::ui::Dialog& dialog, auto&) {
            dialog.OnOk();
            return 0;
        });
    }
    // The window closed as its close box closes it.
    void Close()
    {
        if (!host->IsDestroyed())
            host->RequestClose();
        services.Pump();
        EXPECT_TRUE(host->IsDestroyed());
    }
    const CommandLine& GetCommandLine() const { return m_commandLine; }

    platform::testing::HeadlessServices services { DemoDataFolder() };
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<platform::testing::HeadlessFrameHost> host;

private:
    ScopedCurrentDir m_inFolder;
    CommandLine m_commandLine;
};

bool HasOption(const std::vector<std::string>& arguments, const char* option)
{
    for (const std::string& argument : arguments)
        if (argument == option)
            return true;
    return false;
}

class CampaignContinueTest : public CampaignPlayTest, public ::testing::WithParamInterface<bool> {
protected:
    bool Linked() const { return GetParam(); }
    std::string CampaignFile() const { return Linked() ? "Mara Quint.ccl" : std::string(kName) + ".ccd"; }
    std::string Battle() const { return shell->Campaign().g_campaign.m_name + ".cpn"; }

    void Create()
    {
        OpenCampaignScreens();
        if (Linked())
            CreateLinkedCampaign("Mara Quint");
        else
            CreateSingleCampaign();
        m_stem = shell->Campaign().g_campaign.m_name;
        Enter(Status::kId);
        Remember();
    }
    // The launcher closed (its window gone, nothing more done) and started
    // again, the campaign continued from the select screen's list.
    void LeaveAndContinue()
    {
        host.reset();
        shell.reset();
        CheckFiles();
        OpenCampaignScreens();
        CampaignContext& context = shell->Campaign();
        ASSERT_EQ(ReadCampaign(context, context.g_campaign, CampaignFile()), "");
        Enter(Status::kId);
    }
    // The button's arguments for the main program; the launcher ends.
    std::vector<std::string> Press(const ButtonSpec& button)
    {
        const std::size_t before = services.processes.spawns.size();
        Click(button);
        EXPECT_EQ(services.processes.spawns.size(), before + 1);
        if (services.processes.spawns.size() != before + 1)
            return {};
        EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);
        const auto& spawn = services.processes.spawns.back();
        EXPECT_EQ(spawn.program, "vl");
        EXPECT_EQ(spawn.args.back(), Battle());
        return spawn.args;
    }
    // Every campaign file is as it was or has grown a step: none is emptied
    // or gone.
    void CheckFiles()
    {
        for (auto& [name, size] : m_sizes) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(Exists(name));
            EXPECT_GT(std::filesystem::file_size(dir.Path(name)), 0u);
        }
        Remember();
    }
    void Remember()
    {
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            const std::string name = entry.path().filename().string();
            if (!m_stem.empty() && name.rfind(m_stem, 0) == 0)
                m_sizes[name] = std::filesystem::file_size(entry.path());
        }
    }
    std::unique_ptr<MainProgram> Run(const std::vector<std::string>& arguments)
    {
        host.reset();
        shell.reset();
        auto program = std::make_unique<MainProgram>(dir.Path(), arguments);
        EXPECT_TRUE(program->frame->HasBattle());
        EXPECT_EQ(program->frame->GetPathName(), arguments.back());
        return program;
    }
    // Left in the main program, continued from the status screen: the battle
    // opens as saved, at the same moment, the player's side his own.
    std::unique_ptr<MainProgram> LeaveInBattleAndContinue(std::unique_ptr<MainProgram> program)
    {
        const Clock left = program->Now();
        const std::string battle = program->GetCommandLine().startFile;
        program->Close();
        program.reset();
        EXPECT_GT(std::filesystem::file_size(dir.Path(battle)), 0u);
        LeaveAndContinue();
        EXPECT_FALSE(statusScreen->NoPendingBattle());
        const std::vector<std::string> arguments = Press(Status::kButtons[Status::kContinue]);
        EXPECT_TRUE(HasOption(arguments, "-o")) << "saved by the main program";
        program = Run(arguments);
        EXPECT_TRUE(program->Now() == left) << "the battle plays on where it was left";
        program->ExpectCampaignSides();
        return program;
    }

    std::string m_stem;
    std::map<std::string, std::uintmax_t> m_sizes;
};

TEST_P(CampaignContinueTest, LeftAtEachStepAndContinued)
{
    Create();
    {
        SCOPED_TRACE("on the status screen");
        LeaveAndContinue();
        EXPECT_FALSE(statusScreen->NextBattleBlocked());
        EXPECT_TRUE(statusScreen->NoPendingBattle());
    }
    std::unique_ptr<MainProgram> program;
    for (int battle = 0; battle < 2; ++battle) {
        SCOPED_TRACE("battle " + std::to_string(battle + 1));
        // The second battle's replacements are bought; the first's are not.
        buyReplacements = battle == 1;
        pointsSpent = 0;
        const int askedBefore = choosersAsked;
        Click(Status::kButtons[Status::kNextBattle]);
        Tick();
        ASSERT_EQ(shell->CurrentScreen(), BriefingScreen::kId);
        // The chain's second battle grants points, spent on the platoons
        // that lost strength in the first (the dialog comes only when one
        // did: how much the first battle cost varies with its play).
        if (battle == 1 && Linked() && choosersAsked > askedBefore) {
            EXPECT_GT(pointsSpent, 0) << "replacements bought";
        }
        const std::string battleFile = Battle();
        const std::string prepared = ReadFileText(dir.Path(battleFile));
        {
            SCOPED_TRACE("on the briefing, after Next Battle");
            LeaveAndContinue();
            EXPECT_TRUE(statusScreen->NextBattleBlocked());
            ASSERT_FALSE(statusScreen->NoPendingBattle());
            const std::vector<std::string> arguments = Press(Status::kButtons[Status::kContinue]);
            EXPECT_FALSE(HasOption(arguments, "-o")) << "never started: it starts as Start starts it";
            EXPECT_EQ(ReadFileText(dir.Path(battleFile)), prepared);
            program = Run(arguments);
            ASSERT_TRUE(program->frame->HasBattle());
            program->ExpectCampaignSides();
        }
        // The steps in the main program were taken in the first battle.
        if (battle == 1)
            break;
        {
            SCOPED_TRACE("in the main program at the set-up phase");
            program = LeaveInBattleAndContinue(std::move(program));
        }
        {
            SCOPED_TRACE("in the middle of a turn");
            const Clock before = program->Now();
            program->NextPhase();
            EXPECT_FALSE(program->Now() == before);
            program = LeaveInBattleAndContinue(std::move(program));
        }
        {
            SCOPED_TRACE("in the middle of a turn under continuous mode");
            program->ContinuousForTwoPhases();
            program = LeaveInBattleAndContinue(std::move(program));
        }
        {
            SCOPED_TRACE("after the battle's end, before the launcher returns");
            CGame& game = program->frame->Game();
            game.m_map.SetTimeLimit(game.m_map.GetCounter());
            for (int press = 0; press < 6 && !program->frame->m_campaignResult.ended; ++press)
                program->NextPhase();
            ASSERT_TRUE(program->frame->m_campaignResult.ended);
            // The end closes the program; its start of the launcher is lost.
            program->Close();
            program.reset();
            LeaveAndContinue();
            const std::vector<std::string> arguments = Press(Status::kButtons[Status::kContinue]);
            EXPECT_TRUE(HasOption(arguments, "-o"));
            program = Run(arguments);
            for (int press = 0; press < 6 && !program->frame->m_campaignResult.ended; ++press)
                program->NextPhase();
            ASSERT_TRUE(program->frame->m_campaignResult.ended) << "the battle ends again, with its result";
            const std::vector<std::string> restart
                = CGameApp::RestartArguments(program->GetCommandLine(), program->frame->m_campaignResult);
            program->Close();
            program.reset();
            // The launcher started again with the result applies it.
            CheckFiles();
            OpenCampaignScreens(false, CGameApp::JoinArguments(restart));
            EXPECT_FALSE(Exists(battleFile)) << "the result is applied";
            Tick();
            if (shell->CurrentScreen() == FateScreen::kId) {
                Click(FateScreen::kContinueButton);
                Tick();
            }
            ASSERT_EQ(shell->CurrentScreen(), Status::kId);
            Remember();
        }
        if (shell->Campaign().g_campaign.IsOver())
            break;
    }
    if (program)
        program->Close();
}

INSTANTIATE_TEST_SUITE_P(LinkedAndGenerated, CampaignContinueTest, ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Linked" : "Generated"; });

} // namespace
