/*
 * Lists the side to move's arrived groups and keeps, beside each line of the control, its group's
 * place in the game's reinforcement list, so that a selected index maps back to a group; a
 * double-click runs the place callback and then fills the list again.
 */
#include "frame/ArrivedDialog.h"

#include "frame/ReinforcementTexts.h"

using namespace platform::ui;

std::vector<CArrivedDialog::Line> CArrivedDialog::Describe() const
{
    std::vector<Line> lines;
    const int side = m_game.m_map.GetSide();
    const int now = m_game.m_map.GetCounter();
    // Every group is counted, skipped ones too, so place is the group's 1-based position in
    // m_reinforcements.
    int place = 0;
    for (const ReinforcementGroup& group : m_game.m_reinforcements) {
        ++place;
        if (group.GetSide() != side || group.m_time > now || group.m_chance != 100)
            continue;
        std::string text = "(";
        text += std::to_string(group.m_col);
        text += ", ";
        text += std::to_string(group.m_row);
        text += ") ";
        text += GroupSideAndUnitsText(group);
        lines.push_back({ place, std::move(text) });
    }
    return lines;
}

void CArrivedDialog::Fill()
{
    IDialogControls& controls = *Controls();
    controls.ListClear(kList);
    m_places.clear();
    // The lines are new: a selection kept from before would name another group.
    m_selection = -1;
    for (const Line& line : Describe()) {
        controls.ListAdd(kList, line.text);
        m_places.push_back(line.place);
    }
}

void CArrivedDialog::OnInitDialog()
{
    Fill();
    Controls()->CentreOnParentAt(2, 3, 3, 4);
}

void CArrivedDialog::OnListNotice(int id, ListNotice notice)
{
    if (id != kList)
        return;
    m_selection = Controls()->GetListSelection(kList);
    if (notice != ListNotice::DoubleClick || SelectedPlace() == 0)
        return;
    if (m_place)
        m_place();
    Fill();
}

// Read as the window goes, so that SelectedPlace still answers once OK has closed it.
void CArrivedDialog::OnDestroy() { m_selection = Controls()->GetListSelection(kList); }

int CArrivedDialog::SelectedPlace() const
{
    // An index beyond the kept places, as after a refill, counts the same as no selection.
    if (m_selection < 0 || m_selection >= static_cast<int>(m_places.size()))
        return 0;
    return m_places[static_cast<std::size_t>(m_selection)];
}
