// The status bar follows who plays the side to move at once: continuous
// mode turned on and off (by Ctrl+K, in the player's phase and in the
// computer's, in a campaign battle and in a plain one), the A/I menu, the
// A/I Selection of a new battle and Activate A/I. Whenever it is looked at,
// the bar shows what a fresh start of the same battle, as it stands, shows.

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/Clock.h"
#include "model/Random.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/frame/FrameFixture.h"

// (A name of its own: test files are compiled together.)
namespace side_control_status {

using platform::ui::Dialog;

std::int64_t FixedTime() { return 1'700'000'000; }

// What the bar shows: its message, its values, its control icon.
struct BarShown {
    std::string text;
    CGameStatusBar::Values values;
    int icon = 0;
};

BarShown BarOf(CMainFrame& frame)
{
    const CGameStatusBar& bar = frame.StatusBar();
    return { bar.GetPaneText(0), bar.GetValues(), bar.GetControlIcon() };
}

struct Look {
    std::string when;
    BarShown bar;
    // The battle as it stood, and how it starts afresh: a campaign battle
    // starts with its sides as the campaign set them, so one under
    // continuous mode (every side the computer's) starts as a plain battle
    // from the same file.
    std::string battle;
    bool asCampaign = false;
    int sideToMove = 0;
};

class SideControlStatusTest;

struct ControlRow {
    const char* name;
    bool campaign;
    void (*act)(SideControlStatusTest&);
    friend void PrintTo(const ControlRow& row, std::ostream* out) { *out << row.name; }
};

class SideControlStatusTest : public FrameFixture, public ::testing::WithParamInterface<ControlRow> {
public:
    using FrameFixture::frame;
    using FrameFixture::host;
    using FrameFixture::services;

    // The computer's choices draw from generators seeded by the clock.
    void SetUp() override
    {
        SetTimeSource(&FixedTime);
        SetRandomSeed(20240611);
    }
    void TearDown() override { SetTimeSource(nullptr); }

    // The demo battle in NATO's first phase, NATO the player's and the
    // Soviet Bloc the computer's (a campaign's way, or by the A/I
    // Selection); every step of the computer shows a report, which `m_onReport`
    // answers (true: OK; false: cancel, which stops the computer).
    void StartBattle(bool campaign, int natoButton = 102, int sovietButton = 107)
    {
        m_campaign = campaign;
        services.profile.SetInt("Options", "details", 3);
        services.dialogs.ScriptEvery("ResultsDialog", [this](Dialog& dialog, auto& controls) {
            if (m_onReport && m_onReport())
                dialog.OnOk();
            else
                controls.Key(platform::kKeyEscape);
            return 0;
        });
        if (campaign) {
            std::filesystem::copy_file(dir.Path("demo.scn"), dir.Path("camp.cpn"));
            services.dialogs.ScriptEvery("RuleDialog", [](Dialog& dialog, auto&) {
                dialog.OnOk();
                return 0;
            });
            Start(CGameApp::ParseCommandLine("-k 0 -1 0 camp.cpn"));
        } else {
            services.dialogs.Script("ChooseDialog_AI", [=](Dialog& dialog, auto& controls) {
                controls.Click(natoButton);
                controls.Click(sovietButton);
                dialog.OnOk();
                return 0;
            });
            Start(Scenario("demo.scn"));
        }
        ASSERT_TRUE(frame->HasBattle());
    }
    // Next Turn: the computer's phase starts and it plays until its first
    // report, cancelled; it waits there.
    void ToComputersPhase()
    {
        m_onReport = nullptr;
        ASSERT_TRUE(host->Command(202));
        ASSERT_EQ(SideToMove(), 1);
        ASSERT_FALSE(frame->ComputerTurn().IsRunning());
    }
    void CtrlK()
    {
        services.boxes.Answer(platform::ui::kAnswerOk);
        KeyEventFor(host.get(), 'K', true);
    }
    // Ctrl+K pressed while the computer shows a report: it comes after the
    // step in hand.
    void CtrlKAfterThisStep()
    {
        frame->Guard().Post([this] { CtrlK(); });
    }
    // The bar looked at under the next box.
    void LookUnderTheNextBox(std::string when)
    {
        services.boxes.whileShown = [this, when] { LookNow(when); };
    }

    int SideToMove() { return frame->Game().m_map.GetSide() == 1 ? 1 : 0; }
    int ClockKey()
    {
        const BattleClock& clock = frame->Game().m_map;
        return (clock.GetCounter() * 2 + clock.GetSide()) * 3 + clock.GetPhase();
    }
    void LookNow(const std::string& when)
    {
        std::ostringstream battle;
        ASSERT_TRUE(frame->WriteDocument(battle));
        m_looks.push_back(
            { when, BarOf(*frame), battle.str(), m_campaign && !frame->IsContinuousMode(), SideToMove() });
    }

    // Each look against a fresh start of the battle it saw.
    void ExpectFreshStartsShowTheSame()
    {
        host.reset();
        frame.reset();
        services.dialogs.ScriptEvery("ResultsDialog", [](Dialog& dialog, auto&) {
            dialog.OnCancel();
            return 0;
        });
        ASSERT_FALSE(m_looks.empty());
        // A battle seen unchanged more than once starts once.
        std::map<std::pair<std::string, bool>, BarShown> started;
        int n = 0;
        for (const Look& look : m_looks) {
            SCOPED_TRACE(look.when);
            auto known = started.find({ look.battle, look.asCampaign });
            if (known == started.end()) {
                const std::string file = "look" + std::to_string(++n) + (look.asCampaign ? ".cpn" : ".btl");
                std::ofstream(dir.Path(file), std::ios::binary) << look.battle;
                Start(CGameApp::ParseCommandLine((look.asCampaign ? "-k 0 -1 0 -o " : "-o ") + file));
                ASSERT_TRUE(frame->HasBattle());
                ASSERT_EQ(SideToMove(), look.sideToMove);
                known = started.emplace(std::pair { look.battle, look.asCampaign }, BarOf(*frame)).first;
                host.reset();
                frame.reset();
            }
            const BarShown& fresh = known->second;
            EXPECT_EQ(look.bar.text, fresh.text);
            EXPECT_TRUE(look.bar.values == fresh.values);
            EXPECT_EQ(look.bar.icon, fresh.icon);
        }
    }

    bool m_campaign = false;
    std::function<bool()> m_onReport;
    std::vector<Look> m_looks;
};

// Continuous mode on, then the computer's first report (cancelled: the
// computer stops there) in the phase it was turned on in.
void OnAndPlay(SideControlStatusTest& t, const char* phase)
{
    const int side = t.SideToMove();
    t.m_onReport = [&t, phase, side] {
        EXPECT_EQ(t.SideToMove(), side) << "the computer's first report came in another phase";
        t.LookNow(std::string("the computer playing ") + phase);
        return false;
    };
    t.LookUnderTheNextBox("under the Continuous mode on box");
    t.CtrlK();
    EXPECT_TRUE(t.frame->IsContinuousMode());
    t.LookNow("continuous mode on, the computer stopped");
}

// Continuous mode on in the player's phase; the computer plays on into the
// next phase of `side` (which began under continuous mode), where Ctrl+K
// turns it off at the computer's first report (it comes after the step in
// hand), or after that report was cancelled (the computer stopped there).
// The computer's next report in that phase, if it plays on, is cancelled.
void OnThenOffInPhaseOf(SideControlStatusTest& t, int side, bool whilePlaying)
{
    const std::string phase = side == 0 ? "the player's phase" : "the computer's phase";
    const int start = t.ClockKey();
    bool reached = false;
    t.m_onReport = [&t, &reached, side, start, phase, whilePlaying] {
        if (!reached) {
            if (t.ClockKey() == start || t.SideToMove() != side)
                return true;
            reached = true;
            t.LookNow("the computer playing " + phase + " under continuous mode");
            if (!whilePlaying)
                return false;
            t.LookUnderTheNextBox("under the Continuous mode off box");
            t.CtrlKAfterThisStep();
            return true;
        }
        // Before the key: on, or cancelled until the computer stops (a
        // report of the phase's start does not stop it).
        if (t.frame->IsContinuousMode())
            return whilePlaying;
        EXPECT_EQ(t.SideToMove(), side);
        t.LookNow("the computer playing on after continuous mode off");
        return false;
    };
    t.CtrlK();
    t.services.Pump();
    ASSERT_TRUE(reached);
    if (!whilePlaying) {
        ASSERT_TRUE(t.frame->IsContinuousMode());
        t.LookUnderTheNextBox("under the Continuous mode off box");
        t.CtrlK();
    }
    EXPECT_FALSE(t.frame->IsContinuousMode());
    EXPECT_EQ(t.SideToMove(), side);
    t.m_onReport = nullptr;
    t.LookNow("continuous mode off");
}

TEST_P(SideControlStatusTest, TheStatusBarShowsWhatAFreshStartOfTheBattleShows)
{
    const ControlRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartBattle(row.campaign));
    ASSERT_EQ(SideToMove(), 0);
    ASSERT_EQ(frame->Game().m_aiMode[0], kAiManual);
    ASSERT_NE(frame->Game().m_aiMode[1], kAiManual);
    row.act(*this);
    EXPECT_TRUE(services.boxes.AllAnswered());
    ASSERT_NO_FATAL_FAILURE(ExpectFreshStartsShowTheSame());
}

void OnInOwnPhase(SideControlStatusTest& t) { OnAndPlay(t, "the player's phase"); }

void OnInComputersPhase(SideControlStatusTest& t)
{
    ASSERT_NO_FATAL_FAILURE(t.ToComputersPhase());
    OnAndPlay(t, "its own phase");
}

void OffInOwnPhase(SideControlStatusTest& t) { OnThenOffInPhaseOf(t, 0, true); }

void OffInComputersPhase(SideControlStatusTest& t) { OnThenOffInPhaseOf(t, 1, true); }

void OffInOwnPhaseStopped(SideControlStatusTest& t) { OnThenOffInPhaseOf(t, 0, false); }

INSTANTIATE_TEST_SUITE_P(ContinuousMode, SideControlStatusTest,
    ::testing::Values(ControlRow { "OnInOwnPhaseCampaign", true, OnInOwnPhase },
        ControlRow { "OnInOwnPhasePlain", false, OnInOwnPhase },
        ControlRow { "OnInComputersPhaseCampaign", true, OnInComputersPhase },
        ControlRow { "OnInComputersPhasePlain", false, OnInComputersPhase },
        ControlRow { "OffInOwnPhaseCampaign", true, OffInOwnPhase },
        ControlRow { "OffInOwnPhasePlain", false, OffInOwnPhase },
        ControlRow { "OffInOwnPhaseStoppedCampaign", true, OffInOwnPhaseStopped },
        ControlRow { "OffInComputersPhaseCampaign", true, OffInComputersPhase },
        ControlRow { "OffInComputersPhasePlain", false, OffInComputersPhase }),
    [](const ::testing::TestParamInfo<ControlRow>& info) { return std::string(info.param.name); });

// The A/I menu's NATO (Computer) in NATO's phase: the computer plays it
// (its first report cancelled); then NATO (Manual) gives it back.
void MenuComputerThenManual(SideControlStatusTest& t)
{
    t.m_onReport = [&t] {
        t.LookNow("the computer playing NATO's phase by the A/I menu");
        return false;
    };
    ASSERT_TRUE(t.host->Command(901));
    t.LookNow("NATO (Computer), the computer stopped");
    ASSERT_TRUE(t.host->Command(900));
    t.LookNow("NATO (Manual)");
    // The Soviet Bloc's phase, then Soviet Bloc (Manual) in it.
    ASSERT_NO_FATAL_FAILURE(t.ToComputersPhase());
    ASSERT_TRUE(t.host->Command(903));
    t.LookNow("Soviet Bloc (Manual) in its phase");
}

// Activate A/I where the computer stopped in its phase: it plays on.
void ActivateAi(SideControlStatusTest& t)
{
    ASSERT_NO_FATAL_FAILURE(t.ToComputersPhase());
    t.LookNow("the computer stopped in its phase");
    t.m_onReport = [&t] {
        t.LookNow("the computer playing on by Activate A/I");
        return false;
    };
    ASSERT_TRUE(t.host->Command(906));
    t.LookNow("the computer stopped again");
}

INSTANTIATE_TEST_SUITE_P(AiCommands, SideControlStatusTest,
    ::testing::Values(ControlRow { "MenuComputerThenManual", false, MenuComputerThenManual },
        ControlRow { "ActivateAi", false, ActivateAi }),
    [](const ::testing::TestParamInfo<ControlRow>& info) { return std::string(info.param.name); });

// The A/I Selection of a new battle: NATO the computer's, whose phase it
// plays at once (its first report cancelled), or both sides the player's.
TEST_F(SideControlStatusTest, TheAiSelectionsSidesShowFromTheStart)
{
    struct Choice {
        const char* name;
        int nato, soviet;
        bool computerPlays;
    };
    for (const Choice& c : { Choice { "NATO Computer", 103, 106, true }, Choice { "both Manual", 102, 106, false } }) {
        SCOPED_TRACE(c.name);
        m_looks.clear();
        m_onReport = [this] {
            LookNow("the computer playing its first phase");
            return false;
        };
        ASSERT_NO_FATAL_FAILURE(StartBattle(false, c.nato, c.soviet));
        EXPECT_EQ(m_looks.size(), c.computerPlays ? 1u : 0u);
        LookNow("after the start");
        ASSERT_NO_FATAL_FAILURE(ExpectFreshStartsShowTheSame());
    }
}

} // namespace side_control_status
