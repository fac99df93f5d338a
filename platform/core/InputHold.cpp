/*
 * Keeps input that arrives while a hold is active and runs it later. InputHoldScope raises the
 * depth, Deliver runs or queues each input, and End, at the outermost scope, hands Replay to the
 * release or to the dispatcher, then tells the end listeners.
 */
#include "platform/core/InputHold.h"

#include <algorithm>
#include <utility>

namespace platform {

InputHold::InputHold(Clock& clock, Dispatcher& dispatcher, KeyState& keys)
    : m_clock(clock)
    , m_dispatcher(dispatcher)
    , m_keys(keys)
{
}

bool InputHold::WaitFor(int ms)
{
    // A wait of no time runs nothing and counts as finished.
    if (ms <= 0)
        return true;
    if (m_wait)
        return m_wait(ms);
    m_clock.SleepMs(ms);
    return true;
}

void InputHold::Deliver(const void* owner, int kind, std::function<void()> input)
{
    if (!IsHeld()) {
        input();
        return;
    }
    // Kind 0 never merges; otherwise a repeat by the same owner replaces the last entry in place,
    // with the newest modifiers.
    if (kind != 0 && !m_kept.empty() && m_kept.back().owner == owner && m_kept.back().kind == kind) {
        m_kept.back().modifiers = m_keys.Current();
        m_kept.back().input = std::move(input);
        return;
    }
    m_kept.push_back({ owner, kind, m_keys.Current(), std::move(input) });
}

void InputHold::Forget(const void* owner)
{
    std::erase_if(m_kept, [owner](const Entry& entry) { return entry.owner == owner; });
}

void InputHold::Replay()
{
    // One at a time from the front: an input may start a picture (which
    // keeps what comes meanwhile behind the rest) or close a window (whose
    // kept input goes).
    while (!m_kept.empty() && !IsHeld()) {
        Entry entry = std::move(m_kept.front());
        m_kept.pop_front();
        const EventModifiersScope modifiers(m_keys, entry.modifiers);
        entry.input();
    }
}

void InputHold::End()
{
    if (--m_depth > 0)
        return;
    if (!m_kept.empty()) {
        if (m_release) {
            m_release([this] { Replay(); });
        } else {
            std::weak_ptr<bool> alive = m_alive;
            // The task checks the flag the destructor clears.
            m_dispatcher.Post([this, alive] {
                if (auto a = alive.lock(); a && *a)
                    Replay();
            });
        }
    }
    // Copied so a listener may add or remove listeners while they run.
    const auto listeners = m_endListeners;
    for (const auto& [owner, listener] : listeners)
        listener();
}

} // namespace platform
