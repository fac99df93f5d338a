/*
 * Keeps each window's timers as entries holding a period, a due time on the manual clock and a
 * start order, and fires them only when FireDue is called. Starting a timer under a window and id
 * that already has one replaces it, and FireDue fires the earliest due entry first, breaking ties
 * by start order.
 */
#include "platform/testing/FakeTimers.h"

#include <algorithm>

#include "platform/window/Window.h"

namespace platform::testing {

void FakeTimers::Start(Window& window, int id, int ms)
{
    Stop(window, id);
    // Periods below 1 ms become 1, so each firing moves the due time forward and FireDue's loop
    // can end.
    m_timers.push_back({ &window, id, std::max(ms, 1), m_clock.NowMs() + std::max(ms, 1), m_nextOrder++ });
}

void FakeTimers::Stop(Window& window, int id)
{
    std::erase_if(m_timers, [&](const Entry& e) { return e.window == &window && e.id == id; });
}

void FakeTimers::StopAll(Window& window)
{
    std::erase_if(m_timers, [&](const Entry& e) { return e.window == &window; });
}

bool FakeTimers::IsRunning(const Window& window, int id) const
{
    return std::any_of(
        m_timers.begin(), m_timers.end(), [&](const Entry& e) { return e.window == &window && e.id == id; });
}

std::optional<std::int64_t> FakeTimers::NextDue() const
{
    std::optional<std::int64_t> next;
    for (const Entry& e : m_timers)
        if (!next || e.dueMs < *next)
            next = e.dueMs;
    return next;
}

int FakeTimers::FireDue()
{
    int fired = 0;
    while (true) {
        auto it = std::min_element(m_timers.begin(), m_timers.end(),
            [](const Entry& a, const Entry& b) { return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order; });
        if (it == m_timers.end() || it->dueMs > m_clock.NowMs())
            return fired;
        // A timer that is behind fires once per period, all in one call: with now at 100, due at
        // 40 and a period of 20, it fires at 40, 60, 80 and 100 and is then due at 120.
        it->dueMs += it->periodMs;
        Window* window = it->window;
        const int id = it->id;
        ++fired;
        // The handler may start or stop timers: the entry is not used after.
        window->DeliverTimer(id);
    }
}

} // namespace platform::testing
