#pragma once
// Input held while a picture plays on the map. An effect draws over a saved
// copy of the map and puts it back when it ends, often in the middle of an
// order; its waits run the event loop, so that a menu, help or the menu bar
// answers at once. What the player does to the battle or the map meanwhile
// (a command, a key, a click, a scroll, a window's new size) must not run
// under it: the windows' entries keep it here, in the order it came, and it
// runs once the outermost picture has ended, where the program lets input
// run (the frame's release: no order on the stack, or the computer between
// its steps). A timer's tick that falls in the hold is skipped; the next one
// runs.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/KeyState.h"

namespace platform {

class InputHold {
public:
    // Runs the event loop for `ms`; false when it ended early on an interrupt.
    using Wait = std::function<bool(int ms)>;
    // Calls `replay` later, where input may run.
    using Release = std::function<void(std::function<void()> replay)>;

    InputHold(Clock& clock, Dispatcher& dispatcher, KeyState& keys);
    ~InputHold() { *m_alive = false; }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    // The program's wait (its event pump's); without one a wait sleeps.
    void SetWait(Wait wait) { m_wait = std::move(wait); }
    // The owner's release (the frame's), called as the outermost hold ends;
    // without one, the kept input is posted to the dispatcher. Cleared only
    // by its owner.
    void SetRelease(const void* owner, Release release)
    {
        m_releaseOwner = owner;
        m_release = std::move(release);
    }
    void ClearRelease(const void* owner)
    {
        if (owner == m_releaseOwner) {
            m_releaseOwner = nullptr;
            m_release = nullptr;
        }
    }
    // Told each time the outermost hold ends, after the release (a handler
    // guard, which counts a hold as a handler running, goes on with what it
    // kept meanwhile).
    void AddEndListener(const void* owner, std::function<void()> listener)
    {
        m_endListeners.emplace_back(owner, std::move(listener));
    }
    void RemoveEndListener(const void* owner)
    {
        std::erase_if(m_endListeners, [owner](const auto& entry) { return entry.first == owner; });
    }

    bool IsHeld() const { return m_depth > 0; }
    // A picture's wait: the event loop runs, input held.
    bool WaitFor(int ms);

    // Runs `input` now, or keeps it while held. A `kind` other than 0
    // replaces the last input kept when it is the same owner's, of the same
    // kind (the pointer's moves, a window's sizes).
    void Deliver(const void* owner, int kind, std::function<void()> input);
    // What a window kept goes with it.
    void Forget(const void* owner);
    // Runs what was kept, oldest first, with the modifier keys each input
    // came with, until none is left or input is held again.
    void Replay();
    std::size_t KeptCount() const { return m_kept.size(); }

private:
    friend class InputHoldScope;
    struct Entry {
        const void* owner;
        int kind;
        Modifiers modifiers;
        std::function<void()> input;
    };
    void Begin() { ++m_depth; }
    void End();

    Clock& m_clock;
    Dispatcher& m_dispatcher;
    KeyState& m_keys;
    Wait m_wait;
    Release m_release;
    const void* m_releaseOwner = nullptr;
    std::vector<std::pair<const void*, std::function<void()>>> m_endListeners;
    std::deque<Entry> m_kept;
    int m_depth = 0;
    // Posted replays find it gone with the services.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Input held for the scope's life (nests).
class InputHoldScope {
public:
    explicit InputHoldScope(InputHold& hold)
        : m_hold(hold)
    {
        m_hold.Begin();
    }
    ~InputHoldScope() { m_hold.End(); }
    InputHoldScope(const InputHoldScope&) = delete;
    InputHoldScope& operator=(const InputHoldScope&) = delete;

private:
    InputHold& m_hold;
};

} // namespace platform
