#pragma once
// "KeyDialog": one line for a side's password in play by e-mail, centred on
// the frame. It names the side the password is for and shows what is typed
// as dots: the other player may be looking at the screen. The text is read
// back at every end; callers use it after OK.

#include <string>

#include "platform/ui/Dialog.h"

class CKeyDialog : public platform::ui::Dialog {
public:
    static constexpr int kKeyEdit = 101;
    static constexpr int kSideLabel = 102;
    static constexpr int kMaxKeyLength = 29;

    explicit CKeyDialog(int side)
        : Dialog("KeyDialog")
        , m_side(side == 1 ? 1 : 0)
    {
    }

    void OnInitDialog() override;
    void OnDestroy() override;

    const std::string& GetKey() const { return m_key; }
    // "Side: NATO" or "Side: Soviet Bloc".
    static std::string SideText(int side);

private:
    int m_side;
    std::string m_key;
};
