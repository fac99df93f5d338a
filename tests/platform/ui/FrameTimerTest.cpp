// Frame timers on the headless frame host: each expiry runs OnTimer as an
// exclusive entry (at once at depth 0, else once after the outermost
// handler, and not when the timer was stopped meanwhile); a frame that goes
// stops its timers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/HeadlessFrameHost.h"
#include "platform/testing/HeadlessServices.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/HandlerGuard.h"

using namespace platform;

namespace {

class TimedFrame : public ui::FrameWindow {
public:
    explicit TimedFrame(Services& services)
        : m_guard(services.dispatcher, services.pump)
    {
        SetHandlerGuard(&m_guard);
    }
    void OnTimer(int id) override
    {
        fired.push_back(std::to_string(id) + "@" + std::to_string(m_guard.Depth()));
        if (stopOnFire)
            StopTimer(id);
    }
    ui::HandlerGuard m_guard;
    std::vector<std::string> fired;
    bool stopOnFire = false;
};

class FrameTimerTest : public ::testing::Test {
protected:
    platform::testing::HeadlessServices services;
    TimedFrame frame { services.Get() };
    std::unique_ptr<platform::testing::HeadlessFrameHost> host
        = std::make_unique<platform::testing::HeadlessFrameHost>(frame, services.Get());
};

TEST_F(FrameTimerTest, ExpiriesRunAsExclusiveEntries)
{
    // Without a host a timer does not start.
    frame.StartTimer(5, 10);
    EXPECT_FALSE(frame.IsTimerRunning(5));
    ASSERT_TRUE(host->Create());

    // Repeating until stopped, each run inside one handler scope.
    frame.StartTimer(5, 100);
    EXPECT_TRUE(frame.IsTimerRunning(5));
    services.AdvanceMs(250);
    EXPECT_EQ(frame.fired, (std::vector<std::string> { "5@1", "5@1" }));
    frame.StopTimer(5);
    services.AdvanceMs(500);
    EXPECT_EQ(frame.fired.size(), 2u);

    // Due while a handler runs: kept once, run after it ended.
    frame.fired.clear();
    frame.StartTimer(6, 10);
    {
        ui::HandlerScope busy(frame.m_guard);
        services.clock.AdvanceMs(35);
        services.timers.FireDue();
        EXPECT_TRUE(frame.fired.empty());
        EXPECT_TRUE(frame.m_guard.IsPending(ui::FrameWindow::TimerKind(6)));
    }
    frame.stopOnFire = true;
    services.Pump();
    EXPECT_EQ(frame.fired, (std::vector<std::string> { "6@1" }));
    EXPECT_FALSE(frame.IsTimerRunning(6));

    // Stopped before the handler ended: the kept expiry does not run.
    frame.fired.clear();
    frame.StartTimer(7, 10);
    {
        ui::HandlerScope busy(frame.m_guard);
        services.clock.AdvanceMs(10);
        services.timers.FireDue();
        frame.StopTimer(7);
    }
    services.Pump();
    EXPECT_TRUE(frame.fired.empty());
}

TEST_F(FrameTimerTest, AFrameThatGoesStopsItsTimers)
{
    ASSERT_TRUE(host->Create());
    frame.StartTimer(5, 10);
    frame.StartTimer(6, 20);
    ASSERT_EQ(services.timers.Count(), 2);
    host->DestroyFrame();
    EXPECT_EQ(services.timers.Count(), 0);
    services.AdvanceMs(100);
    EXPECT_TRUE(frame.fired.empty());
}

} // namespace
