// The frame as the computer turn's host: the end of a computer phase sent
// to a peer or record file first, a cancelled report stopping the computer
// with the phase not ended, and a close request during the computer's turn
// stopping it and running once the turn's handler has ended.

#include <vector>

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
        // The phase change goes first; the new phase's start follows it.
        if (special == 0)
            EXPECT_TRUE(recorder.messages.empty());
        else
            EXPECT_EQ(recorder.messages.front(), "p");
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

} // namespace
