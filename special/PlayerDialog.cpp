/*
 * Fills the name edit from the default name and, on the host's form, checks and disables the
 * same-side box; on close it reads the box and the name back.
 */
#include "special/PlayerDialog.h"

#include "special/Utf8Cut.h"

void CPlayerDialog::OnInitDialog()
{
    auto& controls = *Controls();
    controls.SetTextLimit(kNameEdit, kMaxNameLength);
    controls.SetText(kNameEdit, m_name.str());
    if (m_hostForm) {
        controls.SetChecked(kSameSideCheck, true);
        controls.EnableControl(kSameSideCheck, false);
    }
    controls.SetFocus(kNameEdit);
}

void CPlayerDialog::OnDestroy()
{
    m_playsHostSide = Controls()->IsChecked(kSameSideCheck);
    // The edit limits characters, the name is bytes.
    m_name = String(utf8cut::Head(Controls()->GetText(kNameEdit), kMaxNameLength));
}
