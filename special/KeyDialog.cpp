#include "special/KeyDialog.h"

void CKeyDialog::OnInitDialog()
{
    Controls()->SetTextLimit(kKeyEdit, kMaxKeyLength);
    Controls()->SetFocus(kKeyEdit);
    Controls()->Centre(true);
}

void CKeyDialog::OnDestroy()
{
    // A pasted text may pass the edit's limit.
    m_key = Controls()->GetText(kKeyEdit).substr(0, kMaxKeyLength);
}
