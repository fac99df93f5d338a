#pragma once
// The modifier keys: those of the input event being handled, else the live
// state of the keyboard.
//
// An event's modifiers hold for that event's own handling only. A nested
// event loop run under it (a modal box or dialog, a wait, a pump, the
// computer's steps between them) ends their moment: inside it and for the
// rest of that handling the keys count as they are now, so a Ctrl let go
// while a box was up is let go.

#include <cstdint>
#include <optional>

namespace platform {

struct Modifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;

    friend bool operator==(Modifiers, Modifiers) = default;
};

class KeyState {
public:
    virtual ~KeyState() = default;

    // The keyboard as it is now.
    virtual Modifiers Live() const = 0;

    Modifiers Current() const
    {
        const std::optional<Modifiers> event = EventModifiers();
        return event ? *event : Live();
    }
    bool Ctrl() const { return Current().ctrl; }
    bool Alt() const { return Current().alt; }
    bool Shift() const { return Current().shift; }

    // The modifiers of the event a host is handling, while they hold.
    std::optional<Modifiers> EventModifiers() const { return m_loopsAtEvent == NestedLoops() ? m_event : std::nullopt; }

    // Every nested event loop calls this as it begins (the hosts' modal
    // boxes and dialogs, their pumps and waits).
    static void NoteNestedLoop();

private:
    friend class EventModifiersScope;

    // The nested loops begun so far (one keyboard, one thread of events:
    // the count is the program's).
    static std::uint64_t NestedLoops();
    std::optional<Modifiers> m_event;
    std::uint64_t m_loopsAtEvent = 0;
};

// A host's handling of one input event, under its modifiers; input handled
// later than it came (held while a picture played) runs under its own.
// Nests: the scope puts back what held before it, as it stood, so an outer
// event whose moment a nested loop ended stays ended.
class EventModifiersScope {
public:
    EventModifiersScope(KeyState& keys, Modifiers modifiers)
        : m_keys(keys)
        , m_before(keys.m_event)
        , m_loopsBefore(keys.m_loopsAtEvent)
    {
        keys.m_event = modifiers;
        keys.m_loopsAtEvent = KeyState::NestedLoops();
    }
    ~EventModifiersScope()
    {
        m_keys.m_event = m_before;
        m_keys.m_loopsAtEvent = m_loopsBefore;
    }
    EventModifiersScope(const EventModifiersScope&) = delete;
    EventModifiersScope& operator=(const EventModifiersScope&) = delete;

private:
    KeyState& m_keys;
    std::optional<Modifiers> m_before;
    std::uint64_t m_loopsBefore;
};

} // namespace platform
