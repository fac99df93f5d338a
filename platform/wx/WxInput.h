#pragma once
// The keyboard, pointer and display as wx reports them.

#include "platform/core/Cursors.h"
#include "platform/core/KeyState.h"
#include "platform/core/Screen.h"
#include "platform/window/Events.h"

class wxKeyboardState;
class wxKeyEvent;

namespace platform::wx {

// The keyboard as wx reads it from the display.
class WxKeyState final : public KeyState {
public:
    Modifiers Live() const override;
};

class WxCursors final : public Cursors {
public:
    void BeginBusy() override;
    void EndBusy() override;
    int BusyDepth() const override { return m_busy; }
    void Hide() override;
    void Show() override;
    bool IsHidden() const override { return m_hidden; }

private:
    int m_busy = 0;
    bool m_hidden = false;
};

// A wx key code as our Key: letters upper case, keypad digits whatever
// NumLock says.
int KeyOfWxCode(int code);
// The modifier keys held during a toolkit event.
Modifiers ModifiersOf(const wxKeyboardState& state);
// A toolkit key event as ours: kind, key, character (of Char events) and
// modifiers; not whether it repeats.
KeyEvent KeyEventOf(const wxKeyEvent& event);

class WxScreen final : public Screen {
public:
    Size GetSize() const override;
    int Depth() const override;
    Point PointerOnScreen() const override;
};

} // namespace platform::wx
