// The Turn menu and the computer's play through the frame: the demo played
// by the computer on both sides equals the headless driver's golden battles
// turn by turn; the phase box; Next Turn's checks; the end of a scenario.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <functional>

#include "frame/PhaseDialog.h"
#include "mapview/BitmapSurface.h"
#include "model/Clock.h"
#include "model/Geometry.h"
#include "model/Random.h"
#include "rules/CampaignOutcome.h"
#include "tests/Golden.h"
#include "tests/frame/ModeFrame.h"

namespace {

using platform::ui::Dialog;

// A constant time source, installed by SetUp before the base fixture starts and removed by
// TearDown after it stops, so every read of the clock during a test gives the same value.
std::int64_t FixedClock() { return 1'700'000'000; }
// The random seed set in SetUp and again before each fog pass of the golden-battle test, so both
// passes begin from the same random sequence.
constexpr std::uint32_t kSeed = 20240611;

class TurnFrameTest : public ModeFrameFixture {
protected:
    // The time source and seed go in before the base SetUp, so whatever the base fixture builds
    // already sees the fixed clock and the seeded generator.
    void SetUp() override
    {
        SetTimeSource(&FixedClock);
        SetRandomSeed(kSeed);
        ModeFrameFixture::SetUp();
    }
    // The reverse of SetUp's order: the frame is torn down while the fixed clock is still in
    // place, and only then is the time source cleared.
    void TearDown() override
    {
        ModeFrameFixture::TearDown();
        SetTimeSource(nullptr);
    }
    // The next A/I selection: both sides the computer's, with or without
    // fog of war.
    void ChooseComputerSides(bool fog)
    {
        // Script answers only the next box of this name, so it must be queued before the box
        // opens. The fog flag picks one of two control ids for each of the two clicks, and OnOk
        // accepts the box.
        services.dialogs.Script("ChooseDialog_AI", [fog](Dialog& dialog, auto& controls) {
            controls.Click(fog ? 104 : 103);
            controls.Click(fog ? 108 : 107);
            dialog.OnOk();
            return 0;
        });
    }
    // EXPECT_TRUE records a failed write without stopping the test, so whatever was written is
    // still returned and compared, and a failure shows up as a difference from the golden file.
    std::string WrittenBattle()
    {
        std::ostringstream out;
        EXPECT_TRUE(frame->Game().WriteBattle(out));
        return out.str();
    }
};

// The same ten turns as the headless driver's golden battles: the frame's
// landings, phase boxes and repaints change nothing the rules decide.
TEST_F(TurnFrameTest, TheComputerPlayingBothSidesThroughTheFrameEqualsTheGoldenBattles)
{
    // Each pass drops the host and frame and clears the dialog log, so the fog-on pass starts from
    // the same empty state as the fog-off pass.
    for (const int fog : { 0, 1 }) {
        SCOPED_TRACE(fog);
        SetRandomSeed(kSeed);
        host.reset();
        frame.reset();
        services.dialogs.shown.clear();
        // The demo's own rules (0x8, 0x10, 0x40), which the headless driver
        // keeps from the scenario.
        services.profile.SetInt("Options", "rules", 0x58);
        // battles gets one snapshot each time the turn number changes. turn starts at 1, so the
        // first snapshot is taken at the first phase box of turn 2 and holds the battle as turn 1
        // left it.
        services.profile.SetInt("Options", "details", 0);
        std::vector<std::string> battles;
        int turn = 1;
        // Runs at every phase box. The frame is checked first because a box may open while it is
        // not yet set. At the tenth snapshot the computer's play is asked to stop, which lets
        // Start return.
        services.dialogs.ScriptEvery("BlankDialog", [&](Dialog& dialog, auto&) {
            if (frame && frame->Game().GetCurrentTurn() != turn) {
                turn = frame->Game().GetCurrentTurn();
                battles.push_back(WrittenBattle());
                if (battles.size() == 10)
                    static_cast<CMainFrame&>(*frame).ComputerTurn().RequestStop();
            }
            dialog.OnOk();
            return 0;
        });
        // Queued before Start, so the A/I selection box that Start opens finds its answer waiting.
        ChooseComputerSides(fog != 0);
        Start(Scenario("demo.scn"));
        // Exactly ten snapshots: the stop requested at the tenth must take effect before the turn
        // changes again.
        ASSERT_EQ(battles.size(), 10u);
        for (int t = 1; t <= 10; ++t) {
            char name[64];
            // For example, fog 1 and t 3 give "golden/demo-fog1-turn03.btl"; battles[2] is the
            // snapshot compared with it. An empty FirstDifference means the two texts match.
            std::snprintf(name, sizeof name, "golden/demo-fog%d-turn%02d.btl", fog, t);
            EXPECT_EQ(FirstDifference(ReadFixture(name), battles[static_cast<std::size_t>(t - 1)]), "")
                << "after turn " << t;
        }
    }
}

// ---- the phase box ----

struct PhaseBoxCase {
    // Names the case in SCOPED_TRACE output.
    const char* name;
    bool continuous; // its continuous behaviour on when it opens
    // Drives the open box through its controls: a click, a key, a close, a right click or the
    // timer.
    std::function<void(platform::testing::ScriptedDialogHost::Controls&)> act;
    // The code RunModal is expected to return: 1 for the ending cases and 2 for the cancelling
    // ones.
    int end;
    // Whether the box should be continuous after it ends. Only a right click changes this.
    bool continuousAfter;
};

TEST_F(TurnFrameTest, ThePhaseBoxEndsWithOkByClickKeyOrTimerAndCancelsByEscOrClose)
{
    using Controls = platform::testing::ScriptedDialogHost::Controls;
    using platform::MouseKind;
    // The id of the box's picture surface, which receives the simulated clicks and mouse events.
    constexpr int area = CPhaseDialog::kArea;
    // The first four cases leave continuous off. A right click both turns it on and ends the box
    // with 1. When it starts on, the timer is armed at 1000 ms and ends the box with 1. A right
    // click instead stops the timer without requesting an end, and the box returns 2.
    const PhaseBoxCase cases[] = {
        { "click", false,
            [](Controls& c) {
                c.ClickSurface(area, { 100, 100 });
            },
            1, false },
        { "key", false, [](Controls& c) { c.Key('A'); }, 1, false },
        { "esc", false, [](Controls& c) { c.Key(platform::kKeyEscape); }, 2, false },
        { "close", false, [](Controls& c) { c.CloseBox(); }, 2, false },
        { "right click turns it on", false,
            [](Controls& c) {
                c.SurfaceMouse(area, MouseKind::RightDown, { 9, 9 });
            },
            1, true },
        { "timer", true,
            [](Controls& c) {
                EXPECT_EQ(c.TimerMs(CPhaseDialog::kTimer), 1000);
                EXPECT_TRUE(c.FireTimer(CPhaseDialog::kTimer));
            },
            1, true },
        { "right click turns it off", true,
            [](Controls& c) {
                c.SurfaceMouse(area, MouseKind::RightDown, { 9, 9 });
                EXPECT_FALSE(c.IsTimerRunning(CPhaseDialog::kTimer));
                EXPECT_FALSE(c.EndWasRequested());
            },
            2, false },
    };
    StartDemo();
    for (const PhaseBoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new box is built for each case, so one case's continuous setting cannot leak into the
        // next. ToggleContinuous is called before RunModal so that the box opens in continuous
        // mode.
        CPhaseDialog box(services.Get(), frame->Game(), frame->MapView());
        if (c.continuous)
            box.ToggleContinuous();
        // The map's edge-scroll state is read before the box opens. While the box is up it must be
        // the opposite, and once the box ends it must be back to this value.
        const bool paused = frame->MapView().IsEdgeScrollPaused();
        // The handler captures c and paused by reference. Both outlive it because RunModal returns
        // before the loop moves on.
        services.dialogs.Script("BlankDialog", [&](Dialog&, Controls& controls) {
            EXPECT_NE(frame->MapView().IsEdgeScrollPaused(), paused) << "the map holds still under the box";
            c.act(controls);
            return 0;
        });
        EXPECT_EQ(services.dialogs.RunModal(box), c.end);
        EXPECT_EQ(box.IsContinuous(), c.continuousAfter);
        EXPECT_EQ(frame->MapView().IsEdgeScrollPaused(), paused);
    }
}

TEST_F(TurnFrameTest, ThePhaseBoxShowsTheSideToMoveTheTurnsAndThePhaseOnlyWithThreePhases)
{
    // A pair of nation numbers, where -1 means no flag, and the x positions FlagPlaces should
    // give.
    struct Flags {
        int nations[2];
        std::vector<int> xs;
    };
    // One flag sits at x 229. Two flags sit at 197 and 229, 32 pixels apart. Two -1 values give no
    // places at all.
    for (const Flags& f :
        { Flags { { 0, -1 }, { 229 } }, Flags { { 3, 5 }, { 197, 229 } }, Flags { { -1, -1 }, {} } }) {
        std::vector<int> xs;
        for (const CPhaseDialog::FlagPlace& place : CPhaseDialog::FlagPlaces(f.nations))
            xs.push_back(place.x);
        EXPECT_EQ(xs, f.xs);
    }
    EXPECT_EQ(CPhaseDialog::FlagIndex(0), 209);
    EXPECT_EQ(CPhaseDialog::FlagIndex(1), 208);
    EXPECT_EQ(CPhaseDialog::FlagIndex(7), 35);

    StartDemo();
    CGame& game = frame->Game();
    // The picture sheet holds both sides' box images stacked, each kHeight tall, hence the height
    // check against twice kHeight.
    BitmapSurface sheet(services.Get().assets, CPhaseDialog::kPicture);
    ASSERT_TRUE(sheet.IsLoaded());
    ASSERT_EQ(sheet.Height(), 2 * CPhaseDialog::kHeight);
    // Counts the pixels of a colour in a rectangle of the painted box.
    const auto count = [](const platform::gfx::Surface& picture, platform::Rect r, platform::gfx::Pixel colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += picture.GetPixel(x, y) == colour ? 1 : 0;
        return n;
    };
    for (const int side : { 0, 1 }) {
        for (const bool threePhase : { false, true }) {
            // Combines the two loop values into one trace number: side 1 with three phases reads
            // 11, side 0 without reads 0.
            SCOPED_TRACE(side * 10 + threePhase);
            game.m_map.SetSide(side);
            // Sets or clears only the three-phase bit, leaving the scenario's other option bits as
            // they were.
            game.m_options = threePhase ? (game.m_options | kOptionThreePhase) : (game.m_options & ~kOptionThreePhase);
            CPhaseDialog box(services.Get(), game, frame->MapView());
            // The box is closed with OK as soon as it opens. Its painted picture can still be read
            // after RunModal returns.
            services.dialogs.Script("BlankDialog", [](Dialog& dialog, auto&) {
                dialog.OnOk();
                return 0;
            });
            services.dialogs.RunModal(box);
            const platform::gfx::Surface& picture = box.Picture();
            // The side's half of the sheet: side 1 above, side 0 below.
            const int top = (1 - side) * CPhaseDialog::kHeight;
            // Two sample points, one near the corner and one inside, must match the side's half of
            // the sheet at the same offsets.
            EXPECT_EQ(picture.GetPixel(2, 2), sheet.Surface().GetPixel(2, top + 2));
            EXPECT_EQ(picture.GetPixel(150, 140), sheet.Surface().GetPixel(150, top + 140));
            // The turn and the number of turns in their wells.
            EXPECT_GT(count(picture, { 26, 112, 92, 134 }, 0xFFCC00), 0);
            // The phase area holds pixels of this colour exactly when the three-phase option is
            // on.
            EXPECT_EQ(count(picture, { 100, 40, 260, 90 }, 0xC8BDBD) > 0, threePhase);
        }
    }
}

// ---- Next Turn ----

class NextTurnTest : public TurnFrameTest {
protected:
    // Packs counter, side and phase into one number. With side 0–1 and phase 0–2 each clock state
    // gets its own key, so any advance changes it. For example, counter 4, side 1, phase 2 gives
    // (4·2+1)·3+2 = 29.
    int ClockKey()
    {
        const BattleClock& clock = frame->Game().m_map;
        return (clock.GetCounter() * 2 + clock.GetSide()) * 3 + clock.GetPhase();
    }
};

TEST_F(NextTurnTest, NextTurnChecksSetUpRemoteControlAndTheComputerSideFirst)
{
    // Command 202 is pressed as Next Turn throughout these tests.
    ModeFrame& mode = StartModeDemo();
    CGame& game = mode.Game();
    const int start = ClockKey();

    // Leaving set-up mode is all the first press does.
    mode.SetCampaignSetupMode(true);
    // The pane is refreshed so that it shows the set-up text before the press; without this the
    // check after leaving set-up would prove nothing.
    mode.UpdateStatusTexts();
    ASSERT_EQ(mode.StatusBar().GetPaneText(0), "Campaign Setup Mode");
    // Queued for the "Leaving campaign setup mode" report that the first press shows.
    services.boxes.Answer(platform::ui::kAnswerOk);
    ASSERT_TRUE(host->Command(202));
    EXPECT_FALSE(mode.IsCampaignSetupMode());
    EXPECT_EQ(services.boxes.shown.back().text, "Leaving campaign setup mode");
    EXPECT_EQ(services.boxes.shown.back().caption, "Next Phase Report");
    // The status bar says so at once: the battle's own text again.
    EXPECT_NE(mode.StatusBar().GetPaneText(0), "Campaign Setup Mode");
    EXPECT_FALSE(mode.StatusBar().GetPaneText(0).empty());
    EXPECT_EQ(ClockKey(), start);

    // Under remote control the refusal appears only in the status bar. No answer is queued, and
    // the clock stays where it was.
    mode.m_remoteControl = true;
    ASSERT_TRUE(host->Command(202));
    EXPECT_EQ(mode.StatusBar().GetPaneText(0), "Cannot advance phase while under Remote Control");
    EXPECT_EQ(ClockKey(), start);
    mode.m_remoteControl = false;

    // A computer side to move: its turn starts, and plays until the
    // player's side moves.
    game.SetSideComputer(game.m_map.GetSide());
    ASSERT_TRUE(host->Command(202));
    EXPECT_NE(ClockKey(), start);
    EXPECT_EQ(game.m_aiMode[game.m_map.GetSide()], kAiManual);
    // Every queued answer was consumed, so no message box was missing or left over.
    EXPECT_TRUE(services.boxes.AllAnswered());
}

// Continuous mode turned on in the player's phase: the computer plays on at
// once, and every phase box from the first one closes itself by its timer.
TEST_F(NextTurnTest, ContinuousModeClosesEveryPhaseBoxFromTheFirstByItsTimer)
{
    // Command 1505 turns on continuous mode. The handler records whether each phase box opened
    // with its timer running, stops the computer at the third box, and fires the timer, falling
    // back to OK if the timer is not running.
    ModeFrame& mode = StartModeDemo();
    const int start = ClockKey();
    std::vector<bool> timed;
    services.dialogs.ScriptEvery("BlankDialog", [&](Dialog& dialog, auto& controls) {
        timed.push_back(controls.IsTimerRunning(CPhaseDialog::kTimer));
        if (timed.size() == 3)
            static_cast<CMainFrame&>(mode).ComputerTurn().RequestStop();
        if (!controls.FireTimer(CPhaseDialog::kTimer))
            dialog.OnOk();
        return 0;
    });
    services.boxes.Answer(platform::ui::kAnswerOk);
    ASSERT_TRUE(host->Command(1505));
    EXPECT_TRUE(mode.IsContinuousMode());
    EXPECT_NE(ClockKey(), start);
    ASSERT_GE(timed.size(), 3u);
    // A single false means some box opened without its timer and would have waited for the player.
    EXPECT_EQ(std::count(timed.begin(), timed.end(), false), 0) << "a phase box waited for the player";
}

// Continuous mode turned on in a campaign battle's set-up: the computer
// ends the set-up phase, and with it the set-up mode; every later phase box
// stands over the battle's own status text.
TEST_F(NextTurnTest, ContinuousModeInCampaignSetUpEndsSetUpWithItsPhase)
{
    // A campaign battle with a campaign force opens in set-up mode, which the next two assertions
    // confirm before any press.
    CommandLine line = Scenario("demo.scn");
    line.campaign = true;
    line.campaignForceId = 100;
    // The A/I selection is accepted as it opens, leaving the sides as the box offers them.
    services.dialogs.Script("ChooseDialog_AI", [](Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    services.boxes.Answer(platform::ui::kAnswerOk);
    Start(line);
    ASSERT_TRUE(frame->IsCampaignSetupMode());
    ASSERT_EQ(frame->StatusBar().GetPaneText(0), "Campaign Setup Mode");
    const int start = ClockKey();
    std::vector<std::string> texts;
    // Records the status text seen under each phase box. None of them may be the set-up text or
    // empty, so set-up mode must end with the set-up phase itself.
    services.dialogs.ScriptEvery("BlankDialog", [&](Dialog& dialog, auto& controls) {
        texts.push_back(frame->StatusBar().GetPaneText(0));
        if (texts.size() == 3)
            static_cast<CMainFrame&>(*frame).ComputerTurn().RequestStop();
        if (!controls.FireTimer(CPhaseDialog::kTimer))
            dialog.OnOk();
        return 0;
    });
    services.boxes.Answer(platform::ui::kAnswerOk);
    ASSERT_TRUE(host->Command(1505));
    EXPECT_NE(ClockKey(), start);
    EXPECT_FALSE(frame->IsCampaignSetupMode());
    ASSERT_FALSE(texts.empty());
    for (const std::string& text : texts) {
        EXPECT_NE(text, "Campaign Setup Mode");
        EXPECT_FALSE(text.empty());
    }
    EXPECT_NE(frame->StatusBar().GetPaneText(0), "Campaign Setup Mode");
}

TEST_F(NextTurnTest, AnArrivedGroupIsOfferedForPlacingBeforeThePhaseEnds)
{
    ModeFrame& mode = StartModeDemo();
    CGame& game = mode.Game();
    // Phase 0 is required so that the arrival is offered before this phase ends.
    ASSERT_EQ(game.m_map.GetPhase(), 0);
    // The side to move's tank company (the first group) arrived.
    ReinforcementGroup& company = game.m_reinforcements.Head()->value;
    ASSERT_EQ(company.GetSide(), game.m_map.GetSide());
    // A zero time and a chance of 100 make the group due now. With ask on, the press offers it
    // instead of advancing.
    company.m_time = 0;
    company.m_chance = 100;
    mode.Options().ask = true;
    // Double-clicks the first entry of list 101 to place it, then clicks control 1 to close the
    // box.
    services.dialogs.Script("ArrivedDialog", [](Dialog&, auto& controls) {
        controls.DoubleClickListItem(101, 0);
        controls.Click(1);
        return 0;
    });
    const int start = ClockKey();
    ASSERT_TRUE(host->Command(202));
    EXPECT_EQ(ClockKey(), start) << "the player places it first";
    // After the placing, two groups remain in the reinforcement list.
    EXPECT_EQ(game.m_reinforcements.Count(), 2u);
    EXPECT_TRUE(services.boxes.shown.empty()) << "not yet asked to advance";
    // Nothing left to place: asked, then on.
    services.boxes.Answer(platform::ui::kAnswerOk);
    ASSERT_TRUE(host->Command(202));
    EXPECT_NE(ClockKey(), start);
    EXPECT_TRUE(services.boxes.AllAnswered());
}

TEST_F(NextTurnTest, AskingFirstAndSavingByModeBeforeThePhaseEnds)
{
    // special is the frame mode given to SetMode. Going by the case names, 4 is a record and 2 a
    // modem caller. advances and saves are the expected results.
    struct Case {
        const char* name;
        bool ask;
        int answer;
        bool save;
        int special;
        bool advances;
        bool saves;
    };
    const Case cases[] = {
        { "plain", false, 0, false, 0, true, false },
        { "asked, cancelled", true, platform::ui::kAnswerCancel, false, 0, false, false },
        { "asked, OK", true, platform::ui::kAnswerOk, false, 0, true, false },
        { "auto-save", false, 0, true, 0, true, true },
        { "auto-save of a record", false, 0, true, 4, true, true },
        { "no auto-save for a modem caller", false, 0, true, 2, true, false },
    };
    // StartModeDemo runs for every case, so each one starts from a fresh demo with no earlier
    // case's settings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeFrame& mode = StartModeDemo();
        MessageRecorder recorder;
        mode.SetMode(c.special);
        mode.SetMessageSink(&recorder);
        mode.Options().ask = c.ask;
        mode.Options().save = c.save;
        if (c.ask)
            services.boxes.Answer(c.answer);
        // A file per case inside the test directory. A file choice is queued only when a save is
        // expected; unexpected stays empty only if no other file dialog was shown.
        const std::string file = (dir.Path() / (std::string(c.name) + ".btl")).string();
        if (c.saves)
            services.fileDialogs.Choose(file);
        const int start = ClockKey();
        ASSERT_TRUE(host->Command(202));
        EXPECT_EQ(ClockKey() != start, c.advances);
        EXPECT_EQ(std::filesystem::exists(file), c.saves);
        if (c.special != 0 && c.advances) {
            // A record's save carries the battle too.
            const std::size_t saved = c.special == 4 && c.saves ? 1 : 0;
            ASSERT_GE(recorder.messages.size(), saved + 2);
            for (std::size_t i = 0; i <= saved; ++i)
                EXPECT_EQ(recorder.messages[i].front(), 'k') << "the battle as it stood first";
            EXPECT_EQ(recorder.messages[saved + 1], "p") << "the peer changes phase next";
        }
        if (c.ask) {
            ASSERT_FALSE(services.boxes.shown.empty());
            EXPECT_EQ(services.boxes.shown.back().text, "OK to advance Turn?");
        }
        EXPECT_TRUE(services.boxes.AllAnswered());
        EXPECT_TRUE(services.fileDialogs.unexpected.empty());
        // The recorder is local to this iteration, so the sink is cleared before the recorder is
        // destroyed; otherwise the mode would keep a pointer to it.
        mode.SetMessageSink(nullptr);
    }
}

TEST_F(NextTurnTest, APhaseBoxCancelledAtAPhaseStartLeavesTheComputerWaiting)
{
    ModeFrame& mode = StartModeDemo();
    CGame& game = mode.Game();
    // The other side is made the computer's, so the phase this press starts belongs to the
    // computer.
    game.SetSideComputer(OtherSide(game.m_map.GetSide()));
    // Esc cancels the phase box that opens at the start of the computer's phase.
    services.dialogs.Script("BlankDialog", [](Dialog&, auto& controls) {
        controls.Key(platform::kKeyEscape);
        return 0;
    });
    const int side = game.m_map.GetSide();
    ASSERT_TRUE(host->Command(202));
    // The computer's side moves, but nothing ran for it.
    EXPECT_NE(game.m_map.GetSide(), side);
    EXPECT_FALSE(mode.ComputerTurn().IsRunning());
    const int key = ClockKey();
    // Pump runs any pending events. The clock must not move, which shows that no computer play was
    // left queued to run later.
    services.Pump();
    EXPECT_EQ(ClockKey(), key);
    // Next Turn starts it.
    ASSERT_TRUE(host->Command(202));
    EXPECT_EQ(game.m_map.GetSide(), side);
}

TEST_F(NextTurnTest, ACloseRequestWhileThePhaseBoxIsUpCancelsItAndRunsAfter)
{
    ModeFrame& mode = StartModeDemo();
    CGame& game = mode.Game();
    game.SetSideComputer(OtherSide(game.m_map.GetSide()));
    mode.SetModified(false);
    int endCode = -1;
    services.dialogs.Script("BlankDialog", [&](Dialog& dialog, auto&) {
        // A close requested while the phase box is up ends the box with kEndCancel. The close
        // itself waits until the command has returned.
        host->RequestClose();
        endCode = dialog.EndCode();
        return 0;
    });
    const int side = game.m_map.GetSide();
    ASSERT_TRUE(host->Command(202));
    EXPECT_EQ(endCode, platform::ui::kEndCancel);
    EXPECT_NE(game.m_map.GetSide(), side);
    EXPECT_FALSE(host->IsDestroyed()) << "not under the running command";
    // The No is queued before Pump, which carries out the waiting close and destroys the host.
    services.boxes.Answer(platform::ui::kAnswerNo);
    services.Pump();
    EXPECT_TRUE(host->IsDestroyed());
}

// ---- the end of the scenario ----

TEST_F(NextTurnTest, TheTimeLimitEndsTheScenarioAndTheLauncherGetsItsProgramBackOnce)
{
    ModeFrame& mode = StartModeDemo();
    CGame& game = mode.Game();
    game.SetSideComputer(1);
    // Setting the limit to the current counter makes the next advance reach it. The loop allows up
    // to four presses and stops as soon as the scenario is over.
    game.m_map.SetTimeLimit(game.m_map.GetCounter());
    services.dialogs.Script("VictoryDialog_AI", [](Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    // The time-limit box; the close finds the battle changed: not saved.
    services.boxes.Answer(platform::ui::kAnswerOk);
    services.boxes.Answer(platform::ui::kAnswerNo);
    for (int press = 0; press < 4 && !mode.IsScenarioOver(); ++press)
        ASSERT_TRUE(host->Command(202));
    ASSERT_TRUE(mode.IsScenarioOver());
    // The bar says so at once: the scenario completed, no side the computer's.
    String title;
    mode.GetTitleText(title);
    EXPECT_EQ(mode.StatusBar().GetPaneText(0), title.str());
    EXPECT_NE(title.str().find("(Completed)"), std::string::npos);
    EXPECT_EQ(title.str().find("A/I Control"), std::string::npos);
    EXPECT_EQ(services.boxes.shown.front().text, "Time limit reached in scenario");
    EXPECT_EQ(services.boxes.shown.front().caption, "Next Phase Report");
    // The victory box is the only dialog shown at the scenario's end.
    EXPECT_EQ(DialogsShown(), std::vector<std::string> { "VictoryDialog_AI" });
    EXPECT_EQ(game.m_aiMode[0], kAiManual);
    EXPECT_EQ(game.m_aiMode[1], kAiManual);
    // No campaign is running, so no campaign result is recorded.
    EXPECT_FALSE(mode.m_campaignResult.ended) << "no campaign";
    // Started by the launcher: the program closes once the command is done.
    EXPECT_FALSE(host->IsDestroyed());
    services.Pump();
    EXPECT_TRUE(host->IsDestroyed());
    EXPECT_TRUE(services.boxes.AllAnswered()) << services.boxes.shown.size();
}

TEST_F(NextTurnTest, ACampaignBattleEndsWithItsVictoryLevelForTheLauncher)
{
    // The scenario is copied under a second name, and that name is expected back in the restart
    // arguments.
    std::filesystem::copy_file(dir.Path("demo.scn"), dir.Path("camp.scn"));
    // Accepts the rule box that this start shows.
    services.dialogs.Script("RuleDialog", [](Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    // The player's side 1 against the computer, no campaign force.
    const CommandLine line = CGameApp::ParseCommandLine("-k 1 -1 2 camp.scn");
    Start(line);
    CGame& game = frame->Game();
    ASSERT_EQ(game.m_map.GetSide(), 1) << "the computer played its phase";
    game.m_map.SetTimeLimit(game.m_map.GetCounter());
    // ScriptEvery accepts any number of victory boxes the presses show, not just the first.
    services.dialogs.ScriptEvery("VictoryDialog_AI", [](Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    services.boxes.Answer(platform::ui::kAnswerOk);
    // Presses until the campaign result is recorded, giving up after four presses.
    for (int press = 0; press < 4 && !frame->m_campaignResult.ended; ++press)
        ASSERT_TRUE(host->Command(202));
    ASSERT_TRUE(frame->m_campaignResult.ended);
    // The expected level comes from the game's own score and thresholds. first is that level when
    // side 1 moves first and its negation otherwise; second is 0.
    const int level = VictoryLevel(VictoryScore(game), game.m_thresholds);
    EXPECT_EQ(frame->m_campaignResult.first, game.m_firstSide == 1 ? level : -level);
    EXPECT_EQ(frame->m_campaignResult.second, 0);
    // The launcher is handed back "-k", the result's first value, "0" and the scenario name.
    EXPECT_EQ(CGameApp::RestartArguments(line, frame->m_campaignResult),
        (std::vector<std::string> { "-k", std::to_string(frame->m_campaignResult.first), "0", "camp.scn" }));
    // The sides stay put: a campaign's refusal does not stop the end.
    EXPECT_EQ(game.m_aiMode[0], kAiManual);
    EXPECT_EQ(game.m_aiMode[1], kAiManual);
}

} // namespace
