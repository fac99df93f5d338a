#pragma once
// "KeyDialog": one line for a side's password in play by e-mail, centred on
// the frame. The text is read back at every end; callers use it after OK.

#include <string>

#include "platform/ui/Dialog.h"

class CKeyDialog : public platform::ui::Dialog {
public:
    static constexpr int kKeyEdit = 101;
    static constexpr int kMaxKeyLength = 29;

    CKeyDialog()
        : Dialog("KeyDialog")
    {
    }

    void OnInitDialog() override;
    void OnDestroy() override;

    const std::string& GetKey() const { return m_key; }

private:
    std::string m_key;
};
