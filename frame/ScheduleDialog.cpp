/*
 * Describes each reinforcement group whose side's information is not hidden as a line holding its
 * entry hex, its side, its unit names and the text shown in the list. The lines are kept in
 * m_lines in list order, so a selection maps back to its group. A selection change sends the
 * line's hex to the callback; any other notice on a selected line opens a modal list of that
 * group's units.
 */
#include "frame/ScheduleDialog.h"

#include "frame/ReinforcementTexts.h"
#include "frame/UnitListDialog.h"
#include "model/HexMap.h"

using namespace platform::ui;

std::vector<CScheduleDialog::Line> CScheduleDialog::Describe() const
{
    std::vector<Line> lines;
    const int now = m_game.m_map.GetCounter();
    for (const ReinforcementGroup& group : m_game.m_reinforcements) {
        const int side = group.GetSide();
        if (m_game.IsSideInfoHidden(side))
            continue;
        Line line;
        line.hex = { group.m_col, group.m_row };
        line.side = side;
        for (const PlacedUnit& unit : group.m_units)
            line.units.push_back(unit.GetName().str());
        String at;
        HexLocationText(at, group.m_col, group.m_row);
        // Unlike the release list, the star has no space after it, and the hex text follows the
        // closing parenthesis directly.
        line.text = std::string(group.m_time < now ? "*" : "")
            + TurnAndChanceText(m_game, group.m_time, group.m_chance, side) + at.str() + " "
            + GroupSideAndUnitsText(group);
        lines.push_back(std::move(line));
    }
    return lines;
}

void CScheduleDialog::OnInitDialog()
{
    IDialogControls& controls = *Controls();
    // The selection is cleared before the list is refilled, so an old index cannot point into the
    // new lines.
    controls.SetListSelection(kList, -1);
    controls.ListClear(kList);
    m_lines = Describe();
    for (const Line& line : m_lines)
        controls.ListAdd(kList, line.text);
    controls.Centre(true);
}

const CScheduleDialog::Line* CScheduleDialog::SelectedLine() const
{
    const int index = Controls()->GetListSelection(kList);
    // GetListSelection gives -1 when nothing is selected, and that yields null.
    if (index < 0 || index >= static_cast<int>(m_lines.size()))
        return nullptr;
    return &m_lines[static_cast<std::size_t>(index)];
}

void CScheduleDialog::OnListNotice(int id, ListNotice notice)
{
    const Line* line = id == kList ? SelectedLine() : nullptr;
    if (!line)
        return;
    if (notice == ListNotice::SelectionChanged) {
        if (m_selected)
            m_selected(line->hex);
    } else if (!m_game.IsSideInfoHidden(line->side)) {
        CUnitListDialog units(line->units);
        m_dialogs.RunModal(units);
    }
}
