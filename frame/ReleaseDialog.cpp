/*
 * Builds the release list from the game's release records and fills the dialog's list from it, one
 * line per record whose side's information is not hidden. The node of each line is stored in
 * m_nodes at the same index as its list entry, so a list selection maps back to its formation for
 * the selection callback.
 */
#include "frame/ReleaseDialog.h"

#include "frame/ReinforcementTexts.h"

using namespace platform::ui;

std::vector<CReleaseDialog::Line> CReleaseDialog::Describe() const
{
    std::vector<Line> lines;
    const int now = m_game.m_map.GetCounter();
    for (const ReleaseRecord& release : m_game.m_releases) {
        // A record without a node counts as side -1, and whether it is listed then rests on
        // IsSideInfoHidden(-1).
        const int side = release.node ? release.node->GetSide() : -1;
        if (m_game.IsSideInfoHidden(side))
            continue;
        // A leading "* " marks a release whose time is already before the map's counter: with the
        // counter at 7, time 5 gets the star but time 7 does not.
        std::string text = std::string(release.time < now ? "* " : "")
            + TurnAndChanceText(m_game, release.time, release.chance, side) + " " + SideName(side);
        if (release.node)
            text += " " + release.node->m_nodeName.str();
        lines.push_back({ release.node, std::move(text) });
    }
    return lines;
}

void CReleaseDialog::OnInitDialog()
{
    IDialogControls& controls = *Controls();
    controls.ListClear(kList);
    // Rebuilt alongside the list so that index i of both always names the same release.
    m_nodes.clear();
    for (const Line& line : Describe()) {
        controls.ListAdd(kList, line.text);
        m_nodes.push_back(line.node);
    }
    controls.CentreOnParentAt(3, 4, 3, 4);
}

void CReleaseDialog::OnListNotice(int id, ListNotice notice)
{
    if (id != kList)
        return;
    // A double-click ends the dialog with OK and does not also report a selection.
    if (notice == ListNotice::DoubleClick) {
        OnOk();
        return;
    }
    const int index = Controls()->GetListSelection(kList);
    // The list may report -1 for no selection, so the index is checked against m_nodes; without a
    // callback the selection does nothing.
    if (index >= 0 && index < static_cast<int>(m_nodes.size()) && m_selected)
        m_selected(m_nodes[static_cast<std::size_t>(index)]);
}
