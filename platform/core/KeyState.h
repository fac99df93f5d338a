#pragma once
// The modifier keys: those of the input event being handled, else the live
// state of the keyboard.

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
    virtual Modifiers Current() const = 0;

    bool Ctrl() const { return Current().ctrl; }
    bool Alt() const { return Current().alt; }
    bool Shift() const { return Current().shift; }

    // The modifiers of the event a host is handling, when it set them; input
    // handled later than it came is handled under its own.
    virtual std::optional<Modifiers> EventModifiers() const { return std::nullopt; }
    virtual void SetEventModifiers(std::optional<Modifiers> /*modifiers*/) { }
};

} // namespace platform
