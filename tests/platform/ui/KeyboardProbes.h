#pragma once
// The dialogs the keyboard tests open over a window, on both the headless
// and the real hosts: the chat's template (a modeless window that takes the
// keyboard, its line to send control 101) and one run modally.

#include "platform/ui/Dialog.h"

namespace platform::ui::probes {

class ChatProbe final : public Dialog {
public:
    ChatProbe()
        : Dialog("CommDialog")
    {
    }
};

class ModalProbe final : public Dialog {
public:
    ModalProbe()
        : Dialog("ChooseDialog_AI")
    {
    }
};

} // namespace platform::ui::probes
