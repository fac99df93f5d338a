/*
 * Checks the first side button and turns a click on buttons 101 to 106 into the chosen hexside.
 */
#include "frame/DamageDialog.h"

void CDamageDialog::OnInitDialog() { Controls()->SetChecked(kFirstSideButton, true); }

bool CDamageDialog::OnCommand(int id)
{
    if (id < kFirstSideButton || id >= kFirstSideButton + 6)
        return false;
    m_side = NthHexSide(id - kFirstSideButton);
    return true;
}
