#pragma once
// The hexside of the current hex whose wall or bridge the engineers attempt
// to damage ("DamageDialog"): six radio buttons, N until another is chosen.

#include "model/HexSide.h"
#include "platform/ui/Dialog.h"

class CDamageDialog : public platform::ui::Dialog {
public:
    // Up, Up Right, ... Up Left: the sides clockwise from N.
    static constexpr int kFirstSideButton = 101;

    CDamageDialog()
        : Dialog("DamageDialog")
    {
    }

    void OnInitDialog() override;
    bool OnCommand(int id) override;

    HexSide GetSide() const { return m_side; }

private:
    HexSide m_side = HexSide::North;
};
