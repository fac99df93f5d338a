/*
 * Fills the region list with its three names, turns the list selection into a choice one below its
 * index when OK ends the dialog, and runs the dialog modally, answering -1 unless OK ended it.
 */
#include "launcher/randommap/RegionDialog.h"

#include <algorithm>

void RegionDialog::OnInitDialog()
{
    auto& controls = *Controls();
    controls.ListClear(kRegionList);
    for (const char* name : { "NW Europe", "Mediterranean", "Desert" })
        controls.ListAdd(kRegionList, name);
    controls.SetListSelection(kRegionList, 0);
}

void RegionDialog::OnOk()
{
    // No selection counts as the first entry.
    m_choice = std::max(Controls()->GetListSelection(kRegionList), 0) - 1;
    // Selection 0 stores -1 (NW Europe), 2 stores 1 (the desert); the store comes before EndDialog
    // so Choice() is set once RunModal returns.
    EndDialog(platform::ui::kEndOk);
}

int ChooseRegion(platform::ui::DialogHost& host)
{
    RegionDialog dialog;
    if (host.RunModal(dialog) != platform::ui::kEndOk)
        return -1;
    return dialog.Choice();
}
