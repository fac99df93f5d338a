/*
 * Fills the list from the map's labels and keeps each label's hex in m_locations at the same
 * index, so a list line maps straight to a hex. Each selection change stores that hex and runs the
 * callback.
 */
#include "frame/LocationDialog.h"

#include "ai/Game.h"

using namespace platform::ui;

void CLocationDialog::OnInitDialog()
{
    IDialogControls& controls = *Controls();
    controls.SetListSelection(kList, -1);
    m_locations.clear();
    for (const MapLabel& label : m_game->m_map.GetLabels()) {
        const HexPos at { static_cast<int>(label.x), static_cast<int>(label.y) };
        m_locations.push_back(at);
        controls.ListAdd(
            kList, label.text.str() + " (" + std::to_string(at.column) + ", " + std::to_string(at.row) + ")");
    }
    controls.CentreOnParentAt(3, 4, 3, 4);
}

void CLocationDialog::OnListNotice(int id, ListNotice notice)
{
    if (id != kList)
        return;
    if (notice == ListNotice::DoubleClick) {
        OnOk();
        return;
    }
    const int index = Controls()->GetListSelection(kList);
    // A cleared selection gives -1 and leaves the last choice in place.
    if (index < 0 || index >= int(m_locations.size()))
        return;
    m_column = m_locations[std::size_t(index)].column;
    m_row = m_locations[std::size_t(index)].row;
    if (m_onChosen)
        m_onChosen->Invoke();
}
