/*
 * Fills in the password dialog's side label and the edit's length limit on opening, and reads the
 * typed key back, cut to that limit, when the window goes.
 */
#include "special/KeyDialog.h"

std::string CKeyDialog::SideText(int side) { return side == 1 ? "Side: Soviet Bloc" : "Side: NATO"; }

void CKeyDialog::OnInitDialog()
{
    Controls()->SetText(kSideLabel, SideText(m_side));
    Controls()->SetTextLimit(kKeyEdit, kMaxKeyLength);
    Controls()->SetFocus(kKeyEdit);
    Controls()->Centre(true);
}

void CKeyDialog::OnDestroy()
{
    // A pasted text may pass the edit's limit.
    m_key = Controls()->GetText(kKeyEdit).substr(0, kMaxKeyLength);
}
