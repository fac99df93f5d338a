/*
 * Keeps the modeless list's open state and selection in step with its list box, whose entries go
 * stale when units move or are eliminated. Refill rebuilds and shows the list. GetPendingMission
 * and DropStaleEntries prune entries whose unit has left its node before the frame uses them, and
 * RemoveSelectedMission drops an entry that fired. The frame hears of a new selection through the
 * selection callback, which is guarded against re-entry, and of a locate wish through the locate
 * callback.
 */
#include "frame/ArtilleryDialog.h"

#include <algorithm>
#include <vector>

using namespace platform::ui;

CArtilleryDialog::CArtilleryDialog(CGame& game, DialogHost& host)
    : Dialog("Dialog18")
    , m_host(host)
    , m_list(game)
{
}

CArtilleryDialog::~CArtilleryDialog() { Destroy(); }

void CArtilleryDialog::SetCallbacks(std::unique_ptr<CCallback> selection, std::unique_ptr<CCallback> locate)
{
    m_selectionCallback = std::move(selection);
    m_locateCallback = std::move(locate);
}

bool CArtilleryDialog::Create() { return m_host.CreateToolDialog(*this); }

void CArtilleryDialog::Destroy()
{
    // Controls() is null when the window was never made or is already gone; the list is detached
    // either way.
    if (Controls())
        m_host.CloseModeless(*this);
    m_list.Detach();
}

bool CArtilleryDialog::IsShown() const { return m_host.IsToolDialogShown(*this); }

int CArtilleryDialog::Selection() const { return m_selection; }

void CArtilleryDialog::OnInitDialog()
{
    m_list.Subclass(*Controls(), kList);
    m_list.Clear();
}

void CArtilleryDialog::Select(int index)
{
    m_selection = index;
    m_list.SetCurSel(index);
}

bool CArtilleryDialog::Refill()
{
    m_open = false;
    m_list.Fill();
    // Open afterwards only with at least one entry: a side with no plotted missions and no
    // indirect-fire units leaves the dialog closed and hidden.
    m_open = m_list.Count() > 0;
    Select(-1);
    if (Controls())
        Controls()->CentreOnParentAt(2, 3, 3, 4);
    m_host.ShowToolDialog(*this, m_open);
    if (m_open) {
        Select(0);
        NotifySelection();
    }
    return m_open;
}

std::optional<ArtilleryMission> CArtilleryDialog::GetPendingMission()
{
    if (!m_open)
        return std::nullopt;
    // Pruning closes the dialog when every entry was stale, so m_open is checked again.
    DropStaleEntries();
    if (!m_open || m_selection < 0 || m_selection >= m_list.Count())
        return std::nullopt;
    return m_list.At(m_selection);
}

void CArtilleryDialog::ShowPlottedMissions()
{
    if (!m_open)
        return;
    // The selected entry is copied by value because Fill replaces the entries; it is matched again
    // by node, kind and pending place, and when no entry matches the selection becomes -1.
    const bool selected = m_selection >= 0 && m_selection < m_list.Count();
    const ArtilleryMission before = selected ? m_list.At(m_selection) : ArtilleryMission {};
    m_list.Fill();
    int index = -1;
    for (int i = 0; selected && i < m_list.Count() && index < 0; ++i) {
        const ArtilleryMission& entry = m_list.At(i);
        // The same unit, as the same kind of entry: a plotted mission keeps
        // its place in the game's list, a unit's own entry has none.
        if (entry.node == before.node && entry.offMap == before.offMap && entry.pendingPlace == before.pendingPlace)
            index = i;
    }
    Select(index);
}

bool CArtilleryDialog::DropStaleEntries()
{
    if (!m_open)
        return false;
    std::vector<bool> stale(static_cast<std::size_t>(m_list.Count()));
    bool any = false;
    for (int i = 0; i < m_list.Count(); ++i)
        any |= stale[static_cast<std::size_t>(i)] = m_list.FindUnit(m_list.At(i)) == nullptr;
    if (!any)
        return false;
    const int selected = m_selection;
    const bool selectedStale = selected >= 0 && selected < m_list.Count() && stale[static_cast<std::size_t>(selected)];
    // Each stale entry goes as a fired one does: the same place selected
    // again when it still exists, else the one before it.
    int newSelection = selected;
    // Removing from the back keeps lower indexes valid. Each removal below the selection moves it
    // down one; removing the selected entry moves it down only when it was the last. Example: 5
    // entries, selection 2, entries 1 and 2 stale: removing 2 leaves 4 entries and keeps 2;
    // removing 1 makes it 1, which is the old entry 3.
    for (int i = m_list.Count() - 1; i >= 0; --i) {
        if (!stale[static_cast<std::size_t>(i)])
            continue;
        m_list.RemoveAt(i);
        if (i < newSelection || (i == newSelection && newSelection >= m_list.Count()))
            --newSelection;
    }
    if (m_list.Count() == 0) {
        Select(-1);
        Close();
    } else {
        Select(selected < 0 ? -1 : std::max(newSelection, 0));
    }
    if (selectedStale)
        NotifySelection();
    return selectedStale;
}

void CArtilleryDialog::RemoveSelectedMission()
{
    if (!m_open || m_selection < 0 || m_selection >= m_list.Count())
        return;
    const int index = m_selection;
    m_list.RemoveAt(index);
    if (m_list.Count() == 0) {
        Select(-1);
        Close();
    } else {
        // The entry that moved into the fired one's index is selected, or the one before when the
        // last fired: with entries 0 to 2 and 2 fired, 1 is selected.
        Select(index < m_list.Count() ? index : index - 1);
    }
    NotifySelection();
}

void CArtilleryDialog::Close()
{
    m_open = false;
    m_host.ShowToolDialog(*this, false);
}

void CArtilleryDialog::NotifySelection()
{
    // A callback that drops a stale entry on its way reads the new
    // selection itself.
    if (m_notifying || !m_selectionCallback)
        return;
    m_notifying = true;
    m_selectionCallback->Invoke();
    m_notifying = false;
}

void CArtilleryDialog::NotifyLocate()
{
    if (m_locateCallback)
        m_locateCallback->Invoke();
}

bool CArtilleryDialog::OnCommand(int id)
{
    if (id != kLocate)
        return false;
    NotifyLocate();
    return true;
}

void CArtilleryDialog::OnListNotice(int id, ListNotice notice)
{
    if (id != kList)
        return;
    m_selection = m_list.GetCurSel();
    if (notice == ListNotice::SelectionChanged)
        NotifySelection();
    else
        NotifyLocate();
}

void CArtilleryDialog::OnOk()
{
    // OK and Cancel both mark the dialog closed before the callback runs, so GetPendingMission
    // then returns nothing.
    m_open = false;
    NotifySelection();
    EndDialog(kEndOk);
}

void CArtilleryDialog::OnCancel()
{
    m_open = false;
    NotifySelection();
    EndDialog(kEndCancel);
}

// The frame is going: nothing is left to tell.
void CArtilleryDialog::OnDestroy() { m_open = false; }
