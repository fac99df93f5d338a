/*
 * Implements the guard on a shared State that holds the depth, the kept entries by kind and the
 * stop callback. A HandlerScope raises the depth and its destructor calls Leave. At the outermost
 * end, Leave clears the pump's interrupt and Repost hands each kept entry back to the dispatcher,
 * where Attempt runs it or keeps it again. Posted tasks hold only a weak pointer and do nothing
 * once the guard is gone.
 */
#include "platform/ui/HandlerGuard.h"

namespace platform::ui {

HandlerGuard::HandlerGuard(Dispatcher& dispatcher, EventPump& pump, InputHold* hold)
    : m_state(std::make_shared<State>())
{
    m_state->dispatcher = &dispatcher;
    m_state->pump = &pump;
    m_state->hold = hold;
    // Entries kept while a picture played outside any handler go on when
    // it ended.
    if (hold) {
        std::weak_ptr<State> weak = m_state;
        // Keyed by the state's address, which the destructor uses to remove it.
        hold->AddEndListener(m_state.get(), [weak] {
            // While nested, the outermost scope's Leave reposts instead.
            if (auto state = weak.lock(); state && state->depth == 0) {
                // A request it kept interrupted the waits: none runs now.
                if (!state->topLevel.empty())
                    state->pump->SetInterrupted(false);
                Repost(state);
            }
        });
    }
}

HandlerGuard::~HandlerGuard()
{
    if (m_state->hold)
        m_state->hold->RemoveEndListener(m_state.get());
    // Entries already posted find the state gone and do nothing.
    m_state->exclusive.clear();
    m_state->topLevel.clear();
    m_state->stop = nullptr;
}

bool HandlerGuard::Attempt(const std::shared_ptr<State>& state, int kind, std::function<void()>& entry, bool topLevel)
{
    if (state->depth > 0 || (state->hold && state->hold->IsHeld())) {
        (topLevel ? state->topLevel : state->exclusive).try_emplace(kind, std::move(entry));
        if (topLevel) {
            state->pump->SetInterrupted(true);
            if (state->stop)
                state->stop();
        }
        return false;
    }
    // Depth becomes 1 while the entry runs, so events it lets in are kept, and the scope's end
    // reposts them.
    HandlerScope scope(state);
    entry();
    return true;
}

bool HandlerGuard::RunExclusive(int kind, std::function<void()> entry) { return Attempt(m_state, kind, entry, false); }

bool HandlerGuard::RunTopLevel(int kind, std::function<void()> entry) { return Attempt(m_state, kind, entry, true); }

void HandlerGuard::RunExclusiveAtSafePoint()
{
    // Taken out first, so entries kept while these run land in a fresh map instead of the one
    // being walked.
    auto entries = std::move(m_state->exclusive);
    m_state->exclusive.clear();
    for (auto& [kind, entry] : entries) {
        HandlerScope scope(m_state);
        entry();
    }
}

void HandlerGuard::Post(std::function<void()> task)
{
    std::weak_ptr<State> weak = m_state;
    m_state->dispatcher->Post([weak, task = std::move(task)] {
        if (auto state = weak.lock()) {
            HandlerScope scope(state);
            task();
        }
    });
}

void HandlerGuard::SetStopRequest(std::function<void()> stop)
{
    m_state->stop = std::move(stop);
    if (m_state->stop && !m_state->topLevel.empty()) {
        // Called through a copy, so the callback may replace or clear the stored one while it
        // runs.
        const std::function<void()> current = m_state->stop;
        current();
    }
}

bool HandlerGuard::IsPending(int kind) const
{
    return m_state->exclusive.count(kind) > 0 || m_state->topLevel.count(kind) > 0;
}

void HandlerGuard::Leave(const std::shared_ptr<State>& state)
{
    if (--state->depth > 0)
        return;
    state->pump->SetInterrupted(false);
    Repost(state);
}

void HandlerGuard::Repost(const std::shared_ptr<State>& state)
{
    std::weak_ptr<State> weak = state;
    // Each kept entry is tried again from the event loop: should a handler
    // be running by then, it is kept once more.
    for (bool topLevel : { false, true }) {
        // Exclusive entries are posted before top-level ones.
        auto entries = std::move(topLevel ? state->topLevel : state->exclusive);
        (topLevel ? state->topLevel : state->exclusive).clear();
        for (auto& [kind, entry] : entries)
            state->dispatcher->Post([weak, kind = kind, entry = std::move(entry), topLevel]() mutable {
                if (auto s = weak.lock())
                    Attempt(s, kind, entry, topLevel);
            });
    }
}

HandlerScope::HandlerScope(HandlerGuard* guard)
    : HandlerScope(guard ? guard->m_state : nullptr)
{
}

HandlerScope::HandlerScope(std::shared_ptr<HandlerGuard::State> state)
    : m_state(std::move(state))
{
    if (m_state)
        ++m_state->depth;
}

HandlerScope::~HandlerScope()
{
    if (m_state)
        HandlerGuard::Leave(m_state);
}

} // namespace platform::ui
