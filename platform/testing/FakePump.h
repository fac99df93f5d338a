#pragma once
// The event pump of the headless services: PumpPending runs the posted tasks
// and the timers due now (as the loop would) and then the idle hook;
// WaitFor moves virtual time on in slices and, after each, runs the posted
// tasks and the timers then due (as the loop runs through a real wait),
// ending early when interrupted; a test may have something happen in the
// middle of the next wait (a close coming while a report pauses). Both are
// counted.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/KeyState.h"
#include "platform/testing/FakeDispatcher.h"
#include "platform/testing/FakeTimers.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/EventPump.h"

namespace platform::testing {

class FakePump final : public ui::EventPump {
public:
    FakePump(ManualClock& clock, FakeDispatcher& dispatcher, FakeTimers& timers)
        : m_clock(clock)
        , m_dispatcher(dispatcher)
        , m_timers(timers)
    {
    }

    void PumpPending() override
    {
        ++m_pumps;
        KeyState::NoteNestedLoop();
        while (m_dispatcher.RunPending() + m_timers.FireDue() > 0) { }
        if (m_onIdle)
            m_onIdle();
    }

    bool WaitFor(int ms) override
    {
        m_waits.push_back(ms);
        KeyState::NoteNestedLoop();
        for (int waited = 0; waited < ms; waited += kWaitSliceMs) {
            if (IsInterrupted())
                return false;
            m_clock.SleepMs(std::min(kWaitSliceMs, ms - waited));
            while (!IsInterrupted() && m_dispatcher.RunPending() + m_timers.FireDue() > 0) { }
            if (m_duringWait)
                std::exchange(m_duringWait, nullptr)();
        }
        return !IsInterrupted();
    }

    void SetIdleHook(std::function<void()> onIdle) { m_onIdle = std::move(onIdle); }
    // Runs once, after the first slice of the next wait.
    void DuringNextWait(std::function<void()> task) { m_duringWait = std::move(task); }
    int Pumps() const { return m_pumps; }
    const std::vector<int>& Waits() const { return m_waits; }

private:
    ManualClock& m_clock;
    FakeDispatcher& m_dispatcher;
    FakeTimers& m_timers;
    std::function<void()> m_onIdle;
    std::function<void()> m_duringWait;
    int m_pumps = 0;
    std::vector<int> m_waits;
};

} // namespace platform::testing
