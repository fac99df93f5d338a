#pragma once
// The launcher's please-wait boxes: modeless, no title, one line of text
// ("Dialog141": generating a force organisation; "Dialog147": loading the
// main program), centred on the launcher's frame.

#include <cstdint>
#include <memory>

#include "platform/ui/Dialog.h"

inline constexpr std::uint16_t kGeneratingPleaseWait = 141;
inline constexpr std::uint16_t kLoadingPleaseWait = 147;

class PleaseWaitBox {
public:
    explicit PleaseWaitBox(platform::ui::DialogHost& host)
        : m_host(host)
    {
    }
    ~PleaseWaitBox() { Hide(); }
    PleaseWaitBox(const PleaseWaitBox&) = delete;
    PleaseWaitBox& operator=(const PleaseWaitBox&) = delete;

    // Shows the box of that template, drawn before this returns (one at a
    // time: a shown box is taken down first); without its template the work
    // goes on without a box.
    void Show(std::uint16_t templateId);
    void Hide();
    bool IsShown() const { return m_dialog != nullptr; }

private:
    platform::ui::DialogHost& m_host;
    std::unique_ptr<platform::ui::Dialog> m_dialog;
};
