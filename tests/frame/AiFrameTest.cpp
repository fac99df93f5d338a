// The frame as the computer turn's host: the end of a computer phase sent
// to a peer or record file first, a cancelled report stopping the computer
// with the phase not ended, and a close or a command such as New Battle
// during the computer's phase stopping it after the step in hand and
// running once the turn's handler has ended.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/ChooseDialog.h"
#include "frame/ReportDialog.h"
#include "model/Clock.h"
#include "model/Random.h"
#include "platform/ui/HandlerGuard.h"
#include "tests/frame/ModeFrame.h"

namespace {

std::int64_t FixedClock() { return 1'700'000'000; }

class AiFrameTest : public ModeFrameFixture {
protected:
    // The computer's choices draw from generators seeded by the clock: the
    // same choices on every run, however loaded the machine.
    void SetUp() override
    {
        SetTimeSource(&FixedClock);
        SetRandomSeed(20240611);
        ModeFrameFixture::SetUp();
    }
    void TearDown() override
    {
        ModeFrameFixture::TearDown();
        SetTimeSource(nullptr);
    }
    // The side to move played by the computer.
    void ComputerToMove() { frame->Game().SetSideComputer(frame->Game().m_map.GetSide()); }
    int ClockKey()
    {
        const BattleClock& clock = frame->Game().m_map;
        return (clock.GetCounter() * 2 + clock.GetSide()) * 3 + clock.GetPhase();
    }
};

TEST_F(AiFrameTest, TheEndOfAComputerPhaseIsSentOnlyInASpecialMode)
{
    for (const int special : { 0, 4 }) {
        SCOPED_TRACE(special);
        ModeFrame& mode = CreateModeFrame();
        MessageRecorder recorder;
        mode.SetMode(special);
        mode.SetMessageSink(&recorder);
        EXPECT_TRUE(mode.TurnHost().EndPhase());
        // The battle as it stands and the phase change go first; the new
        // phase's start follows them.
        if (special == 0) {
            EXPECT_TRUE(recorder.messages.empty());
        } else {
            ASSERT_GE(recorder.messages.size(), 2u);
            EXPECT_EQ(recorder.messages[0].substr(0, 2), "k0");
            EXPECT_EQ(recorder.messages[1], "p");
        }
        mode.SetMessageSink(nullptr);
    }
}

TEST_F(AiFrameTest, ACancelledReportStopsTheComputerWithThePhaseNotEnded)
{
    StartDemo();
    frame->Options().details = 3;
    ComputerToMove();
    int shown = 0;
    services.dialogs.ScriptEvery("ResultsDialog", [&](platform::ui::Dialog&, auto& controls) {
        ++shown;
        controls.Key(platform::kKeyEscape);
        return 0;
    });
    const int before = ClockKey();
    EXPECT_EQ(frame->RunComputerTurn(), CComputerTurn::Outcome::Stopped);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ClockKey(), before);
    EXPECT_FALSE(frame->ComputerTurn().IsRunning());
}

TEST_F(AiFrameTest, ACloseRequestDuringTheComputersTurnStopsItAndRunsOnceAfter)
{
    StartDemo();
    frame->Options().details = 0;
    ComputerToMove();
    frame->SetModified(false);
    // The request comes in with the events pumped before the first step.
    frame->Guard().Post([this] { host->RequestClose(); });
    {
        platform::ui::HandlerScope command(frame->Guard());
        EXPECT_EQ(frame->RunComputerTurn(), CComputerTurn::Outcome::Stopped);
        EXPECT_FALSE(host->IsDestroyed()) << "never under the running computer";
    }
    services.Pump();
    EXPECT_TRUE(host->IsDestroyed());
}

// The window closed while a report of the computer pauses on the map: the
// pause ends there, the computer stops with no later step and no later
// pause, and the question to save comes once, after it, before the close.
TEST_F(AiFrameTest, ACloseDuringAReportsPauseEndsItAndStopsTheComputer)
{
    StartDemo();
    frame->Options().details = 0;
    // The pictures play without their waits (which run the loop too): the
    // first wait is a report's pause.
    frame->MapView().SetPaced(false);
    ComputerToMove();
    frame->SetModified(true);
    std::size_t waitsAtClose = 0;
    std::int64_t closedAt = 0;
    services.pump.DuringNextWait([&] {
        waitsAtClose = services.pump.Waits().size();
        closedAt = services.clock.NowMs();
        host->RequestClose();
    });
    services.boxes.whileShown
        = [&] { EXPECT_FALSE(frame->ComputerTurn().IsRunning()) << "never under the running computer"; };
    services.boxes.Answer(platform::ui::kAnswerNo);
    const int before = ClockKey();
    {
        platform::ui::HandlerScope command(frame->Guard());
        EXPECT_EQ(frame->RunComputerTurn(), CComputerTurn::Outcome::Stopped);
    }
    ASSERT_NE(waitsAtClose, 0u) << "no report paused";
    EXPECT_EQ(services.pump.Waits().size(), waitsAtClose) << "a pause after the close";
    EXPECT_EQ(services.clock.NowMs(), closedAt) << "the pause went on after the close";
    EXPECT_EQ(ClockKey(), before) << "the phase went on";
    EXPECT_TRUE(services.boxes.shown.empty());
    services.Pump();
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].caption, "File Has Changed");
    EXPECT_TRUE(services.boxes.AllAnswered());
    EXPECT_TRUE(host->IsDestroyed());
}

// The window closed while the computer side's headquarters report is up at
// its phase start: nothing new starts after it (no phase box, no computer
// phase); the save question comes once, with nothing running, and the
// window goes.
TEST_F(AiFrameTest, ACloseAtTheComputersPhaseStartStartsNothingAndAsksOnce)
{
    services.dialogs.Script("ChooseDialog_AI", [](platform::ui::Dialog& dialog, auto& controls) {
        controls.Click(103); // NATO: computer
        dialog.OnOk();
        return 0;
    });
    services.dialogs.Script("CommandDialog", [this](platform::ui::Dialog& dialog, auto&) {
        host->RequestClose();
        dialog.OnOk();
        return 0;
    });
    int asked = 0;
    services.boxes.whileShown = [&] {
        ++asked;
        EXPECT_FALSE(frame->ComputerTurn().IsRunning()) << "never under the running computer";
    };
    services.boxes.Answer(platform::ui::kAnswerNo);
    Create(Scenario("demo.scn"));
    host->PostFirstShow();
    services.Pump();
    services.boxes.whileShown = nullptr;
    ASSERT_EQ(frame->Game().m_aiMode[0], kAiPlanningComputer);
    std::vector<std::string> shown;
    for (const std::string& name : services.dialogs.shown)
        shown.push_back(name);
    EXPECT_EQ(shown, (std::vector<std::string> { "ChooseDialog_AI", "CommandDialog" }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(host->IsDestroyed());
}

// The same close at a new battle's first phase, the computer's, taken back
// (Cancel on the question to save): the computer plays that phase by itself
// to its end.
TEST_F(AiFrameTest, ACloseTakenBackAtTheComputersFirstPhaseStartLetsItPlayThePhase)
{
    services.dialogs.Script("ChooseDialog_AI", [](platform::ui::Dialog& dialog, auto& controls) {
        controls.Click(103); // NATO: computer
        dialog.OnOk();
        return 0;
    });
    services.dialogs.Script("CommandDialog", [this](platform::ui::Dialog& dialog, auto&) {
        host->RequestClose();
        dialog.OnCancel();
        return 0;
    });
    int asked = 0;
    services.boxes.whileShown = [&] {
        ++asked;
        EXPECT_FALSE(frame->ComputerTurn().IsRunning()) << "never under the running computer";
        EXPECT_EQ(frame->Game().m_map.GetSide(), 0);
    };
    services.boxes.Answer(platform::ui::kAnswerCancel);
    Create(Scenario("demo.scn"));
    host->PostFirstShow();
    services.Pump();
    services.boxes.whileShown = nullptr;
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(host->IsDestroyed());
    EXPECT_FALSE(frame->ComputerTurn().IsRunning());
    EXPECT_EQ(frame->Game().m_map.GetSide(), 1) << "the computer's first phase did not go on to its end";
}

// File > New Battle during the computer's turn stops it after the step in
// hand and asks once, after it. Taken back (Cancel on the question, or No
// and no scenario chosen), the computer goes on by itself; a new battle read
// instead is left as it starts: its computer-run side, its phase box
// cancelled, waits for Next Turn.
TEST_F(AiFrameTest, NewBattleDuringTheComputersTurnAsksAfterItAndTakenBackLetsItGoOn)
{
    struct Row {
        const char* name;
        int answer;
        bool scenarioChosen;
        bool goesOn;
    };
    const Row rows[] = {
        { "Cancel on the question", platform::ui::kAnswerCancel, false, true },
        { "No, then no scenario chosen", platform::ui::kAnswerNo, false, true },
        { "No, then a new battle whose phase box is cancelled", platform::ui::kAnswerNo, true, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetRandomSeed(20240611);
        host.reset();
        frame.reset();
        StartDemo();
        frame->Options().details = 0;
        ComputerToMove();
        frame->SetModified(true);
        frame->Guard().Post([this] { host->Command(101); });
        int asked = 0;
        services.boxes.whileShown = [&] {
            ++asked;
            EXPECT_FALSE(frame->ComputerTurn().IsRunning()) << "never under the running computer";
        };
        services.boxes.Answer(row.answer);
        if (row.scenarioChosen) {
            services.fileDialogs.Choose("demo.scn");
            services.dialogs.Script("ChooseDialog_AI", [](platform::ui::Dialog& dialog, auto& controls) {
                controls.Click(103); // NATO: computer
                dialog.OnOk();
                return 0;
            });
            services.dialogs.Script("CommandDialog", [](platform::ui::Dialog& dialog, auto&) {
                dialog.OnOk();
                return 0;
            });
            services.dialogs.Script("BlankDialog", [](platform::ui::Dialog& dialog, auto&) {
                dialog.OnCancel();
                return 0;
            });
        } else if (row.answer == platform::ui::kAnswerNo) {
            services.fileDialogs.Cancel();
        }
        {
            platform::ui::HandlerScope command(frame->Guard());
            EXPECT_EQ(frame->RunComputerTurn(), CComputerTurn::Outcome::Stopped);
            EXPECT_EQ(asked, 0);
        }
        // Going on, it is stopped at its first step: enough to see it.
        bool wentOn = false;
        services.pump.DuringNextWait([&] {
            wentOn = frame->ComputerTurn().IsRunning();
            frame->ComputerTurn().RequestStop();
        });
        services.Pump();
        services.pump.DuringNextWait(nullptr);
        services.boxes.whileShown = nullptr;
        EXPECT_EQ(asked, 1) << "the save question, once, after the computer stopped";
        EXPECT_TRUE(services.boxes.AllAnswered());
        EXPECT_TRUE(services.fileDialogs.choices.empty());
        EXPECT_EQ(wentOn, row.goesOn);
        EXPECT_FALSE(frame->ComputerTurn().IsRunning());
    }
}

// The computer's texts by Report Details: at 3 its announcements open the
// results window captioned "A/I Report" and its results uncaptioned; at 1
// only the results show, the announcements holding the map 1.5 s instead;
// at 0 nothing shows and every step holds the map.
TEST_F(AiFrameTest, TheComputersReportsShowByLevelWithTheirCaptionsOrPauses)
{
    struct Case {
        int details;
        bool announcements;
        bool results;
    };
    for (const Case& c : { Case { 3, true, true }, Case { 1, false, true }, Case { 0, false, false } }) {
        SCOPED_TRACE(c.details);
        SetRandomSeed(20240611);
        host.reset();
        frame.reset();
        StartDemo();
        frame->Options().details = c.details;
        ComputerToMove();
        std::vector<std::string> titles;
        services.dialogs.ScriptEvery("ResultsDialog", [&](platform::ui::Dialog& dialog, auto&) {
            titles.push_back(frame->ResultsDialog().Title());
            // The computer stops after its first few texts.
            if (titles.size() == 6)
                frame->ComputerTurn().RequestStop();
            dialog.OnOk();
            return 0;
        });
        const std::size_t waits = services.pump.Waits().size();
        frame->RunComputerTurn();
        const bool announced = std::find(titles.begin(), titles.end(), "A/I Report") != titles.end();
        const bool resulted = std::find_if(titles.begin(), titles.end(), [](const std::string& t) {
            return t != "A/I Report";
        }) != titles.end();
        EXPECT_EQ(announced, c.announcements);
        EXPECT_EQ(resulted, c.results);
        const auto& all = services.pump.Waits();
        const bool paused = std::count(all.begin() + static_cast<long>(waits), all.end(), 1500) > 0;
        EXPECT_EQ(paused, !c.announcements) << "a step below its level holds the map";
    }
}

// The computer plays the demo's first phase in each of the five views: at
// each of its reports (an announced fire's trace, a fire's result) and once
// it ends, the map is what a full repaint of the battle as it stands draws.
TEST_F(AiFrameTest, AtEachComputerStepTheMapIsWhatAFullRepaintDraws)
{
    for (const int mode : { 0, 3, 1, 2, 4 }) {
        SCOPED_TRACE(mode);
        SetRandomSeed(20240611);
        host.reset();
        frame.reset();
        StartDemo();
        frame->Options().details = 3;
        CMapView& view = frame->MapView();
        view.SetViewMode(mode);
        ComputerToMove();
        int reports = 0;
        const auto sameAsFullRepaint = [&](const std::string& when) {
            const platform::gfx::Surface shown = view.BackBuffer();
            view.Redraw();
            int differing = 0;
            for (int y = 0; y < shown.Height(); ++y)
                for (int x = 0; x < shown.Width(); ++x)
                    differing += shown.GetPixel(x, y) != view.BackBuffer().GetPixel(x, y) ? 1 : 0;
            EXPECT_EQ(differing, 0) << when;
        };
        services.dialogs.ScriptEvery("ResultsDialog", [&](platform::ui::Dialog& dialog, auto&) {
            sameAsFullRepaint("report " + std::to_string(++reports) + ": " + frame->ResultsDialog().Title());
            dialog.OnOk();
            return 0;
        });
        // The whole of the computer's phase: its moves, the opportunity fire
        // they draw (a firer turned toward its target, the move trail a
        // result drops) and its own fire at the current hex.
        frame->RunComputerTurn();
        EXPECT_GT(reports, 20);
        sameAsFullRepaint("ended");
    }
}

TEST_F(AiFrameTest, SideModesRefuseInACampaignAndComputerModesInAModemGame)
{
    struct Case {
        int command;
        bool campaign;
        int special;
        const char* refusal; // null: accepted
    };
    const Case cases[] = {
        { 900, true, 0, "Cannot change AI setting during Campaign Game" },
        { 904, false, 1, "No A/I available when modem is being used" },
        { 903, false, 1, nullptr },
        { 905, false, 4, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ModeFrame& mode = CreateModeFrame();
        mode.SetMode(c.special);
        mode.SetCampaign(c.campaign);
        CGame& game = mode.Game();
        // The side to move stays the player's: the computer does not start.
        game.SetSideManual(0);
        game.SetSideComputer(1);
        const int before[2] = { game.m_aiMode[0], game.m_aiMode[1] };
        ASSERT_TRUE(host->Command(c.command));
        if (c.refusal) {
            EXPECT_EQ(mode.StatusBar().GetPaneText(0), c.refusal);
            EXPECT_EQ(game.m_aiMode[0], before[0]);
            EXPECT_EQ(game.m_aiMode[1], before[1]);
        } else {
            EXPECT_TRUE(mode.QueryCommand(c.command).checked);
        }
    }
}

TEST_F(AiFrameTest, EachSideShowsItsModeCheckedAndModeOneNone)
{
    ModeFrame& mode = CreateModeFrame();
    CGame& game = mode.Game();
    const auto checked = [&](int side) {
        std::vector<int> ids;
        for (int id = 900 + side * 3; id < 903 + side * 3; ++id)
            if (mode.QueryCommand(id).checked)
                ids.push_back(id);
        return ids;
    };
    game.SetSideManual(0);
    game.SetSideComputerFow(1);
    EXPECT_EQ(checked(0), std::vector<int> { 900 });
    EXPECT_EQ(checked(1), std::vector<int> { 905 });
    game.SetSideComputer(0);
    EXPECT_EQ(checked(0), std::vector<int> { 901 });
    game.m_aiMode[1] = kAiScenarioComputer;
    EXPECT_TRUE(checked(1).empty());
    // 1511 clears the computer's fog of war on both sides.
    ASSERT_TRUE(host->Command(1511));
    EXPECT_EQ(game.m_aiFog[0], 0);
    EXPECT_EQ(game.m_aiFog[1], 0);
}

TEST_F(AiFrameTest, TheAdvantageChangesOnlyAfterOkAndOnlyWithPlainBattleFiles)
{
    struct Case {
        bool ok;
        int special;
        int expected;
    };
    for (const Case& c : { Case { true, 0, 40 }, Case { false, 0, 0 }, Case { true, 3, 0 } }) {
        SCOPED_TRACE(c.ok * 10 + c.special);
        ModeFrame& mode = CreateModeFrame();
        mode.SetMode(c.special);
        mode.Game().m_advantage = 0;
        mode.SetModified(false);
        services.dialogs.Script("AdvantageDialog_AI", [&](platform::ui::Dialog& dialog, auto& controls) {
            controls.MoveSlider(101, PositionOfAdvantage(40));
            if (c.ok)
                dialog.OnOk();
            return 0;
        });
        ASSERT_TRUE(host->Command(907));
        EXPECT_EQ(mode.Game().m_advantage, c.expected);
        EXPECT_EQ(mode.IsModified(), c.expected != 0);
        if (c.ok && c.special) {
            EXPECT_EQ(mode.StatusBar().GetPaneText(0), "Advantage value cannot be changed during Special modes");
        }
    }
}

TEST_F(AiFrameTest, ActivateAiDuringTheComputersTurnStopsItAfterTheStepInHand)
{
    StartDemo();
    frame->Options().details = 0;
    ComputerToMove();
    int steps = 0;
    bool checkedWhileRunning = false;
    // The click comes in with the events pumped before the second step.
    services.pump.SetIdleHook([&] {
        if (++steps == 2) {
            checkedWhileRunning = frame->QueryCommand(906).checked;
            host->Command(906);
        }
    });
    const int side = frame->Game().m_map.GetSide();
    EXPECT_EQ(frame->RunComputerTurn(), CComputerTurn::Outcome::Stopped);
    services.pump.SetIdleHook(nullptr);
    EXPECT_TRUE(checkedWhileRunning);
    EXPECT_FALSE(frame->QueryCommand(906).checked);
    EXPECT_EQ(frame->Game().m_map.GetSide(), side);
    EXPECT_NE(frame->Game().m_aiMode[frame->Game().m_map.GetSide()], kAiManual) << "the computer's side waits";
}

} // namespace

// The window closed during the computer's turn, then Cancel on the question
// to save: the computer goes on from where it stopped, with no click, and
// plays its phase to its end; a second close is asked again.
TEST_F(AiFrameTest, CancelOnTheQuestionAfterACloseLetsTheComputerGoOn)
{
    StartDemo();
    frame->Options().details = 0;
    ComputerToMove();
    frame->SetModified(true);
    int stoppedState = -1;
    services.pump.DuringNextWait([&] { host->RequestClose(); });
    services.boxes.whileShown = [&] {
        EXPECT_FALSE(frame->ComputerTurn().IsRunning()) << "never under the running computer";
        stoppedState = frame->ComputerTurn().m_state;
    };
    services.boxes.Answer(platform::ui::kAnswerCancel);
    const int before = ClockKey();
    {
        platform::ui::HandlerScope command(frame->Guard());
        EXPECT_EQ(frame->RunComputerTurn(), CComputerTurn::Outcome::Stopped);
    }
    EXPECT_EQ(ClockKey(), before);
    const int stepAtStop = frame->ComputerTurn().m_state;
    const int actionsAtStop = frame->ComputerTurn().m_actions;
    ASSERT_GT(actionsAtStop, 0) << "the computer stopped before its first action";
    // The question, answered Cancel; then the computer plays on in the
    // same phase, its count of actions going on.
    bool playedOn = false;
    services.pump.DuringNextWait([&] {
        playedOn = true;
        EXPECT_EQ(ClockKey(), before);
        EXPECT_GE(frame->ComputerTurn().m_actions, actionsAtStop);
    });
    services.Pump();
    EXPECT_TRUE(playedOn);
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].caption, "File Has Changed");
    EXPECT_EQ(stoppedState, stepAtStop);
    EXPECT_FALSE(host->IsDestroyed());
    EXPECT_FALSE(frame->ComputerTurn().IsRunning());
    EXPECT_NE(ClockKey(), before) << "the computer's phase did not go on to its end";
    // Closed once more: asked again, and this time it closes.
    services.boxes.Answer(platform::ui::kAnswerNo);
    host->RequestClose();
    services.Pump();
    ASSERT_EQ(services.boxes.shown.size(), 2u);
    EXPECT_EQ(services.boxes.shown[1].caption, "File Has Changed");
    EXPECT_TRUE(host->IsDestroyed());
}

// A close, File > New Battle, Open or Exit asked at each point of a phase
// the computer plays, from its start (the headquarters report, the Damage
// Report of a plotted fire landing, the phase box) through its play (a
// move's picture, a report's pause, between two steps): it runs once the
// step in hand is done, nothing shown after that step and the phase not
// ended; Cancel on its question to save then lets the computer go on by
// itself, with no click, and play its phase to its end.
TEST_F(AiFrameTest, ARequestAnywhereInAComputersPhaseRunsAfterTheStepInHandAndCancelLetsItPlayOn)
{
    enum class Point { HqReport, LandingReport, PhaseBox, MovePicture, ReportPause, BetweenSteps };
    struct Row {
        const char* name;
        Point point;
    };
    const Row rows[] = {
        { "its headquarters report", Point::HqReport },
        { "the Damage Report of a plotted fire landing", Point::LandingReport },
        { "its phase box", Point::PhaseBox },
        { "a move's picture", Point::MovePicture },
        { "a report's pause", Point::ReportPause },
        { "between two steps", Point::BetweenSteps },
    };
    struct Request {
        const char* name;
        int command; // 0: the window's close
    };
    const Request requests[] = {
        { "a close", 0 },
        { "File > New Battle", 101 },
        { "File > Open", 102 },
        { "File > Exit", 106 },
    };
    for (const Request& request : requests)
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(request.name) + " at " + row.name);
            SetRandomSeed(20240611);
            host.reset();
            frame.reset();
            StartDemo();
            CGame& game = frame->Game();
            ASSERT_EQ(game.m_map.GetSide(), 0);
            // The Soviet Bloc computer-run; its Initial Phase follows the
            // player's Next.
            game.SetSideComputer(1);
            frame->Options().details = row.point == Point::LandingReport ? 1 : 0;
            frame->MapView().SetPaced(row.point == Point::MovePicture);
            // A Soviet mission plotted on the first NATO stack lands at that
            // phase's start.
            HexPos firer { -1, -1 };
            HexPos target { -1, -1 };
            for (int x = 0; x < game.m_map.GetWidth(); ++x)
                for (int y = 0; y < game.m_map.GetHeight(); ++y)
                    if (game.m_stacks.At(x, y).Head()) {
                        HexPos& hex = game.m_stacks.At(x, y).Head()->value.m_type->GetSide() == 1 ? firer : target;
                        if (hex.column < 0)
                            hex = { x, y };
                    }
            ASSERT_GE(firer.column, 0);
            ASSERT_GE(target.column, 0);
            game.PlotIndirectFire(game.m_stacks.At(firer.column, firer.row).Head()->value, firer.column, firer.row,
                target.column, target.row, false);
            frame->SetModified(true);

            bool closed = false;
            std::size_t shownAtRequest = 0;
            std::size_t fileDialogs = 0;
            const auto close = [&] {
                closed = true;
                shownAtRequest = services.dialogs.shown.size();
                fileDialogs = services.fileDialogs.requests.size();
                if (request.command == 0)
                    host->RequestClose();
                else
                    EXPECT_TRUE(host->Command(request.command));
            };
            const auto closeAndCancel = [&](Point point) {
                return [&, point](platform::ui::Dialog& dialog, auto&) {
                    if (row.point == point && !closed) {
                        close();
                        if (dialog.IsRunning())
                            dialog.OnCancel();
                    } else if (dialog.IsRunning()) {
                        dialog.OnOk();
                    }
                    return 0;
                };
            };
            services.dialogs.ScriptEvery("CommandDialog", closeAndCancel(Point::HqReport));
            services.dialogs.ScriptEvery("ResultsDialog", closeAndCancel(Point::LandingReport));
            // The computer's play comes after its phase box.
            std::function<void()> duringWait;
            duringWait = [&] {
                const bool moving = game.m_map.GetSide() == 1 && services.inputHold.IsHeld()
                    && (frame->ComputerTurn().m_state == CComputerTurn::kInitialMove
                        || frame->ComputerTurn().m_state == CComputerTurn::kFinalMove);
                if (row.point == Point::ReportPause || moving)
                    close();
                else
                    services.pump.DuringNextWait(duringWait);
            };
            int steps = 0;
            services.dialogs.ScriptEvery("BlankDialog", [&](platform::ui::Dialog& dialog, auto& controls) {
                if (game.m_map.GetSide() == 1 && !closed) {
                    if (row.point == Point::MovePicture || row.point == Point::ReportPause)
                        services.pump.DuringNextWait(duringWait);
                    if (row.point == Point::BetweenSteps)
                        services.pump.SetIdleHook([&] {
                            if (frame->ComputerTurn().IsRunning() && ++steps == 2 && !closed)
                                close();
                        });
                }
                return closeAndCancel(Point::PhaseBox)(dialog, controls);
            });
            const int computersPhase = ClockKey() + 3;
            int asked = 0;
            services.boxes.whileShown = [&] {
                ++asked;
                EXPECT_FALSE(frame->ComputerTurn().IsRunning()) << "never under the running computer";
                EXPECT_EQ(ClockKey(), computersPhase) << "asked in the computer's phase";
                EXPECT_EQ(services.dialogs.shown.size(), shownAtRequest) << "shown after the step in hand";
            };
            services.boxes.Answer(platform::ui::kAnswerCancel);
            ASSERT_TRUE(host->Command(201));
            services.Pump();
            services.pump.SetIdleHook(nullptr);
            services.pump.DuringNextWait(nullptr);
            services.boxes.whileShown = nullptr;
            // The next row's frame sees none of this row's scripts.
            for (const char* name : { "CommandDialog", "ResultsDialog", "BlankDialog" })
                services.dialogs.ScriptEvery(name, [](platform::ui::Dialog& dialog, auto&) {
                    dialog.OnOk();
                    return 0;
                });
            EXPECT_TRUE(closed) << "no request at that point";
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(services.fileDialogs.requests.size(), fileDialogs) << "a file asked for after Cancel";
            EXPECT_FALSE(host->IsDestroyed());
            EXPECT_FALSE(frame->ComputerTurn().IsRunning());
            EXPECT_EQ(game.m_map.GetSide(), 0) << "the computer's phase did not go on to its end";
            EXPECT_GT(ClockKey(), computersPhase);
            if (row.point == Point::LandingReport) {
                EXPECT_EQ(game.m_pendingFire.Count(), 0u) << "the mission did not land";
            }
        }
}

namespace {

// The boxes of a run, in order, each with what it says.
std::string BoxLine(const std::string& name, platform::ui::Dialog& dialog, const CGame& game)
{
    if (name == "BlankDialog")
        return "phase box, side " + std::to_string(game.m_map.GetSide());
    const auto& report = static_cast<const CReportDialog&>(dialog);
    return name + " " + report.Title() + ": " + report.Text();
}

} // namespace

// The window closed under each box of the computer's phase start (its
// headquarters report, the report of each air strike and of the plotted
// fire that land, its phase box) is answered there, before anything more
// lands or shows. Cancel: the phase start goes on from that box with every
// box a run without the close shows, the computer then plays its phase, and
// the battle after it is that run's. Yes and No: the window goes (with the
// battle saved on Yes).
TEST_F(AiFrameTest, ACloseUnderEachBoxOfTheComputersPhaseStartIsAnsweredThereAndCancelLosesNothing)
{
    struct Run {
        std::vector<std::string> boxes;
        std::string battle;
        int asked = 0;
        bool destroyed = false;
    };
    // closeAt: the box (by its place among the run's boxes) the close comes
    // under; -1 for none.
    const auto play = [&](int closeAt, int answer) {
        SetRandomSeed(20240611);
        host.reset();
        frame.reset();
        StartDemo();
        CGame& game = frame->Game();
        // The Soviet Bloc computer-run; its Initial Phase follows the
        // player's Next, at Report Details Extreme.
        game.SetSideComputer(1);
        frame->Options().details = 3;
        frame->MapView().SetPaced(false);
        // Soviet air strikes over the NATO stacks it has contact with, and
        // a Soviet mission plotted on another: they land at that phase's
        // start.
        std::vector<HexPos> nato;
        HexPos firer { -1, -1 };
        for (int x = 0; x < game.m_map.GetWidth(); ++x)
            for (int y = 0; y < game.m_map.GetHeight(); ++y)
                if (const auto* head = game.m_stacks.At(x, y).Head()) {
                    if (head->value.m_type->GetSide() == 0)
                        nato.push_back({ x, y });
                    else if (firer.column < 0)
                        firer = { x, y };
                }
        EXPECT_GE(nato.size(), 4u);
        EXPECT_GE(firer.column, 0);
        for (std::size_t i = 0; i + 1 < nato.size() && i < 3; ++i) {
            game.m_airStrikeValue.At(nato[i].column, nato[i].row) = 6;
            game.m_airStrikeSide.At(nato[i].column, nato[i].row) = 1;
        }
        const HexPos target = nato.back();
        game.PlotIndirectFire(game.m_stacks.At(firer.column, firer.row).Head()->value, firer.column, firer.row,
            target.column, target.row, false);
        frame->SetModified(true);

        Run run;
        bool closed = false;
        std::size_t shownAtClose = 0;
        std::uint32_t drawsAtClose = 0;
        const auto box = [&](const std::string& name) {
            return [&, name](platform::ui::Dialog& dialog, auto&) {
                run.boxes.push_back(BoxLine(name, dialog, game));
                if (!closed && static_cast<int>(run.boxes.size()) - 1 == closeAt) {
                    closed = true;
                    shownAtClose = services.dialogs.shown.size();
                    drawsAtClose = GlobalRandomGenerator().State();
                    host->RequestClose();
                    // The window manager's close ends the boxes as Cancel.
                    if (dialog.IsRunning())
                        dialog.OnCancel();
                } else if (dialog.IsRunning()) {
                    dialog.OnOk();
                }
                return 0;
            };
        };
        for (const char* name : { "CommandDialog", "ResultsDialog", "BlankDialog" })
            services.dialogs.ScriptEvery(name, box(name));
        services.boxes.whileShown = [&] {
            ++run.asked;
            EXPECT_FALSE(frame->ComputerTurn().IsRunning()) << "never under the running computer";
            EXPECT_EQ(services.dialogs.shown.size(), shownAtClose) << "shown after the close";
            EXPECT_EQ(GlobalRandomGenerator().State(), drawsAtClose) << "a landing drawn after the close";
            EXPECT_EQ(game.m_map.GetSide(), 1);
        };
        if (closeAt >= 0)
            services.boxes.Answer(answer);
        // Yes saves the scenario's battle as a file of its own.
        if (answer == platform::ui::kAnswerYes)
            services.fileDialogs.Choose("closed.bat");
        EXPECT_TRUE(host->Command(201));
        services.Pump();
        services.boxes.whileShown = nullptr;
        for (const char* name : { "CommandDialog", "ResultsDialog", "BlankDialog" })
            services.dialogs.ScriptEvery(name, [](platform::ui::Dialog& dialog, auto&) {
                dialog.OnOk();
                return 0;
            });
        EXPECT_EQ(closed, closeAt >= 0);
        EXPECT_TRUE(services.boxes.AllAnswered());
        EXPECT_TRUE(services.fileDialogs.choices.empty());
        run.destroyed = host->IsDestroyed();
        if (!run.destroyed) {
            std::ostringstream battle;
            EXPECT_TRUE(frame->WriteDocument(battle));
            run.battle = battle.str();
        }
        return run;
    };

    const Run control = play(-1, 0);
    // The computer's phase start: its report, three air strikes of which two
    // arrive, the plotted fire's Damage Report, its phase box; the computer's
    // play and the player's next phase start follow.
    ASSERT_EQ(control.asked, 0);
    ASSERT_FALSE(control.destroyed);
    const auto firstOf = [&](const std::string& prefix) {
        for (std::size_t i = 0; i < control.boxes.size(); ++i)
            if (control.boxes[i].rfind(prefix, 0) == 0)
                return static_cast<int>(i);
        return -1;
    };
    const int hqReport = firstOf("CommandDialog Communist HQ Report");
    const int phaseBox = firstOf("phase box, side 1");
    ASSERT_EQ(hqReport, 0) << ::testing::PrintToString(control.boxes);
    ASSERT_GE(phaseBox, 4) << "fewer than two air strikes and a plotted fire landed"
                           << ::testing::PrintToString(control.boxes);
    ASSERT_GT(static_cast<int>(control.boxes.size()), phaseBox + 1) << "the computer did not play";
    ASSERT_EQ(firstOf("ResultsDialog A/I Report"), phaseBox + 1);

    const struct {
        const char* name;
        int answer;
    } answers[] = {
        { "Cancel", platform::ui::kAnswerCancel },
        { "Yes", platform::ui::kAnswerYes },
        { "No", platform::ui::kAnswerNo },
    };
    for (int at = hqReport; at <= phaseBox; ++at)
        for (const auto& answer : answers) {
            SCOPED_TRACE(std::string(answer.name) + " under " + control.boxes[static_cast<std::size_t>(at)]);
            std::filesystem::remove(dir.Path() / "closed.bat");
            const Run run = play(at, answer.answer);
            EXPECT_EQ(run.asked, 1);
            if (answer.answer == platform::ui::kAnswerCancel) {
                EXPECT_FALSE(run.destroyed);
                EXPECT_EQ(run.boxes, control.boxes);
                EXPECT_TRUE(run.battle == control.battle) << "the battle after the phase differs";
            } else {
                EXPECT_TRUE(run.destroyed);
                EXPECT_EQ(
                    std::filesystem::exists(dir.Path() / "closed.bat"), answer.answer == platform::ui::kAnswerYes);
                EXPECT_EQ(run.boxes.size(), static_cast<std::size_t>(at) + 1) << "a box after the close";
            }
        }
}
