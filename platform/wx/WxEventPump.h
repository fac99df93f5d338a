#pragma once
// The real event pump: dispatches what the event loop holds, then one idle
// round (update-UI), and goes on while a menu is open; a wait runs the event
// loop for its whole time (a menu opened meanwhile holds it on too). Never
// wxYield, which asserts when nested.

#include "platform/ui/EventPump.h"

namespace platform::wx {

class WxEventPump final : public ui::EventPump {
public:
    // While a menu is open the caller waits here (the computer's turn
    // between its steps), as a desktop's menu holds a program until it
    // closes: a menu answers its first click and stays open, and its pick
    // runs here.
    void PumpPending() override;
    bool WaitFor(int ms) override;

    // Told by the frame as its menus open and close, and when its menu bar
    // goes with whatever menu of it was open.
    static void NoteMenu(bool open);
    static bool IsMenuOpen();
    static void ForgetMenus();

private:
    static constexpr int kMenuSliceMs = 500;
    static constexpr int kMenuSettleMs = 20;
    static constexpr int kMenuSettleRounds = 15;
};

} // namespace platform::wx
