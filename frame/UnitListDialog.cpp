/*
 * Fills the list with the given names in order, then centres the dialog.
 */
#include "frame/UnitListDialog.h"

void CUnitListDialog::OnInitDialog()
{
    platform::ui::IDialogControls& controls = *Controls();
    controls.ListClear(kList);
    for (const std::string& name : m_names)
        controls.ListAdd(kList, name);
    controls.Centre(true);
}
