/*
 * Lists the units in the target hex that the game reports as targetable, labels each with its
 * strength and name, and greys the items that some firer cannot reach. The game numbers targetable
 * units from 1, so list index i is always ordinal i + 1, both when the list is filled and when an
 * item's unit is looked up for painting or greying. The dialog must subclass the list before
 * filling it. When the dialog closes, it reads the selection back as an ordinal and detaches the
 * list.
 */
#include "frame/TargetDialog.h"

#include <string>

#include "ai/Game.h"

namespace {

// A unit with no type counts as not a leader.
bool IsLeaderUnit(const PlacedUnit& unit) { return unit.m_type && unit.m_type->IsLeader(); }

} // namespace

CTargetListBox::CTargetListBox(
    CGame* game, const BitmapSurface* sheet, std::vector<int> firers, HexPos firerHex, HexPos targetHex)
    : CUnitListBox(game, sheet)
    , m_gameObject(game)
    , m_firers(std::move(firers))
    , m_firerHex(firerHex)
    , m_targetHex(targetHex)
{
}

const PlacedUnit* CTargetListBox::GetUnitAt(int index) const
{
    // Index 2 asks for ordinal 3, the third item that Fill added.
    const UnitNode* node = m_gameObject->FindTargetUnit(m_targetHex.column, m_targetHex.row, index + 1);
    return node ? &node->value : nullptr;
}

bool CTargetListBox::IsItemDisabled(int index) const
{
    const PlacedUnit* target = GetUnitAt(index);
    if (!target)
        return false;
    // Firers are stack positions in the firer hex. An empty position, a carried unit or a leader
    // cannot grey an item, so if every firer is skipped, nothing is greyed.
    for (int position : m_firers) {
        const UnitNode* firer = m_gameObject->GetStackNode(m_firerHex.column, m_firerHex.row, position);
        if (!firer || HasStatus(firer->value, kUnitCarried) || IsLeaderUnit(firer->value))
            continue;
        // One out-of-range firer is enough to grey the item.
        if (!m_gameObject->IsTargetInRange(
                firer->value, m_firerHex.column, m_firerHex.row, *target, m_targetHex.column, m_targetHex.row))
            return true;
    }
    return false;
}

void CTargetListBox::Fill()
{
    const int tx = m_targetHex.column;
    const int ty = m_targetHex.row;
    // Stops at the first ordinal with no unit, so the targetable ordinals are taken as contiguous
    // from 1.
    for (int k = 1;; ++k) {
        const UnitNode* node = m_gameObject->FindTargetUnit(tx, ty, k);
        if (!node)
            break;
        const PlacedUnit& unit = node->value;
        // A unit with no type is checked as side 0.
        const int side = unit.m_type ? unit.m_type->GetSide() : 0;
        const std::string strength
            = m_gameObject->IsUnitConcealed(unit, tx, ty) ? std::string("?") : std::to_string(unit.m_strength);
        const std::string name = m_gameObject->IsSideInfoHidden(side) ? std::string("Unknown") : unit.GetName().str();
        AddString("[" + strength + "] " + name);
    }
}

int CTargetListBox::FirstReachable() const
{
    // This is 0 before Subclass, which gives -1.
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (!IsItemDisabled(i))
            return i;
    return -1;
}

CTargetDialog::CTargetDialog(
    CGame* game, const BitmapSurface* sheet, std::vector<int> firers, HexPos firerHex, HexPos targetHex)
    : Dialog("TargetDialog")
    , m_list(game, sheet, std::move(firers), firerHex, targetHex)
{
}

void CTargetDialog::OnInitDialog()
{
    // Must come before Fill: until the list is subclassed, AddString adds nothing.
    m_list.Subclass(*Controls(), kList);
    m_list.Fill();
    // When no item is reachable, -1 is passed on as the selection.
    m_list.SetCurSel(m_list.FirstReachable());
    if (!m_pictures)
        m_list.ToggleIcons();
    Controls()->Centre(true);
}

void CTargetDialog::OnListNotice(int id, platform::ui::ListNotice notice)
{
    // A double-click ends the dialog as OK does.
    if (id == kList && notice == platform::ui::ListNotice::DoubleClick)
        OnOk();
}

void CTargetDialog::OnDestroy()
{
    const int selection = m_list.GetCurSel();
    // A selected, reachable index 2 gives ordinal 3. No selection, or a greyed one, gives 0.
    m_chosen = selection < 0 || m_list.IsItemDisabled(selection) ? 0 : selection + 1;
    m_list.Detach();
}
