/*
 * A sweep cursor walks the map hex by hex, and at each hex held by the side to move its uncarried
 * units try, from the top of the stack, to open an assault on a neighbouring hex. The first unit
 * that opens one pulls in every eligible unit around the defending hex, and then the odds are
 * weighed. Each failed try clears the assault before the next direction or unit, so at most one
 * assault is open at a time. m_defendingHex and m_assaultReport carry the result back to
 * ChooseAssault, which resets the sweep both on success and when the sweep ends.
 */
#include "ai/GameAiAssault.h"

#include <cstdint>

#include "model/HexMap.h"
#include "model/HexSide.h"
#include "model/PlatoonType.h"

namespace {

// Trenches and improved positions.
constexpr int kDugIn = CGameData::kHexTrench | CGameData::kHexImprovedPosition;

} // namespace

// ---- The choice ----

String CGameAiAssault::ChooseAssault(HexPos& defendingHex)
{
    // The loop ends when the sweep stops or the cursor leaves the map. A success returns at once
    // and leaves the remaining units and hexes untried.
    while (IsSweeping() && m_map.IsOnMap(m_sweep.column, m_sweep.row)) {
        if (TryAssaultFromCursor()) {
            ResetSweep();
            defendingHex = m_defendingHex;
            return m_assaultReport;
        }
        AdvanceSweep();
    }
    ResetSweep();
    return String();
}

bool CGameAiAssault::TryAssaultFromCursor()
{
    const int x = m_sweep.column, y = m_sweep.row;
    if (!m_stacks.Contains(x, y) || SideInHex(x, y) != m_map.GetSide())
        return false;
    // Positions count from 1 at the stack's head, carried units included, so they match the
    // indices Offer lists. A carried unit never opens an assault: it goes in only with its
    // carrier.
    int position = 0;
    for (UnitNode* node = m_stacks.At(x, y).Head(); node; node = node->next) {
        ++position;
        if (!HasStatus(node->value, kUnitCarried) && OpenAssault(*node, position) && JoinAndWeigh())
            return true;
    }
    return false;
}

bool CGameAiAssault::OpenAssault(UnitNode& node, int position)
{
    const PlacedUnit& unit = node.value;
    if (!unit.m_type || unit.m_type->AssaultFactor() == 0)
        return false;
    const HexPos from = m_sweep;
    for (HexSide side = HexSide::North; side.IsValid(); side.Next()) {
        HexPos defending;
        if (!m_map.GetNeighbour(side, from.column, from.row, defending))
            continue;
        // Set before the checks because JoinAndWeigh later reads this field as the hex under
        // attack.
        m_defendingHex = defending;
        if (CanAssaultHex(defending.column, defending.row)
            && (HasStatus(unit, kUnitBanzai) || FavoursAssault(from, defending)) && Offer(from, node, position)) {
            m_assaultReport = String("Assault attack\n");
            AppendOfferLines(node);
            return true;
        }
        // Undoes whatever this direction's offer committed before the next neighbour is tried.
        ClearAssault();
    }
    return false;
}

bool CGameAiAssault::FavoursAssault(HexPos a, HexPos d) const
{
    const auto flags = [this](HexPos hex) {
        return m_hexFlags.Contains(hex.column, hex.row) ? m_hexFlags.At(hex.column, hex.row) : 0;
    };
    // A hex outside the flag grid counts as having no flags.
    const int attacker = flags(a), defender = flags(d);
    // Nobody leaves a fortification to storm open ground.
    if ((attacker & kHexFortified) != 0 && (defender & kHexFortified) == 0)
        return false;
    // The assault is refused when the defender's effective terrain has a higher percent than the
    // attacker's.
    if (m_parameters.GetTerrainPercent(GetEffectiveTerrain(d.column, d.row))
        > m_parameters.GetTerrainPercent(GetEffectiveTerrain(a.column, a.row)))
        return false;
    // Example: an attacker in a trench against a defender in an improved position is refused,
    // because both are dug in; either one on open ground passes.
    return (attacker & kDugIn) == 0 || (defender & kDugIn) == 0;
}

bool CGameAiAssault::JoinAndWeigh()
{
    const int side = m_map.GetSide();
    const HexPos d = m_defendingHex;
    for (HexSide direction = HexSide::North; direction.IsValid(); direction.Next()) {
        HexPos from;
        if (!m_map.GetNeighbour(direction, d.column, d.row, from) || !m_stacks.Contains(from.column, from.row)
            || SideInHex(from.column, from.row) != side)
            continue;
        int position = 0;
        for (UnitNode* node = m_stacks.At(from.column, from.row).Head(); node; node = node->next) {
            ++position;
            const PlacedUnit& unit = node->value;
            // Leaders join even with an assault factor of zero. The cursor hex is itself a
            // neighbour, so its units are offered here as well.
            if (!unit.m_type || HasStatus(unit, kUnitCarried)
                || (!unit.m_type->IsLeader() && unit.m_type->AssaultFactor() == 0))
                continue;
            if (Offer(from, *node, position))
                AppendOfferLines(*node);
        }
    }
    // A Banzai charge goes in whatever the odds: any committed unit under
    // it, the one that opened the assault too, forces it.
    bool forced = false;
    // This pass looks at every neighbouring stack, whatever side holds it.
    for (HexSide direction = HexSide::North; direction.IsValid(); direction.Next()) {
        HexPos from;
        if (!m_map.GetNeighbour(direction, d.column, d.row, from) || !m_stacks.Contains(from.column, from.row))
            continue;
        for (const PlacedUnit& unit : m_stacks.At(from.column, from.row))
            forced = forced || (HasStatus(unit, kUnitInAssault) && HasStatus(unit, kUnitBanzai));
    }
    RecomputeAssaultTotals();
    // In 64 bits: the totals of large stacks overflow an int product.
    const bool accepted = forced
        || std::int64_t { m_attackTotal } * m_attackerDefenceTotal
            >= std::int64_t { m_defenceTotal } * m_counterAssaultTotal;
    if (!accepted) {
        ClearAssault();
        return false;
    }
    String location;
    HexLocationText(location, d.column, d.row);
    m_assaultReport.AppendText("against defenders");
    m_assaultReport.Append(location);
    return true;
}

UnitNode* CGameAiAssault::PassengerOf(const UnitNode& node)
{
    return node.next && HasStatus(node.next->value, kUnitCarried) ? node.next : nullptr;
}

bool CGameAiAssault::Offer(HexPos from, UnitNode& node, int position)
{
    const UnitNode* passenger = PassengerOf(node);
    const bool committed = HasStatus(node.value, kUnitInAssault);
    // The passenger is the next node, so it sits at position + 1; a count of 2 lists both.
    const int listed[2] = { position, position + 1 };
    if (AddToAssault(from.column, from.row, listed, passenger ? 2 : 1))
        return true;
    // The rules keep a carrier committed when its passenger is refused; the
    // computer's carrier goes in with its passenger or not at all, and the
    // odds it weighs must not count it.
    if (passenger && !committed && HasStatus(node.value, kUnitInAssault)) {
        node.value.m_status &= ~static_cast<std::uint32_t>(kUnitInAssault);
        RecomputeAssaultTotals();
    }
    return false;
}

void CGameAiAssault::AppendOfferLines(const UnitNode& node)
{
    AppendUnitLine(node.value);
    if (const UnitNode* passenger = PassengerOf(node))
        AppendUnitLine(passenger->value);
}

void CGameAiAssault::AppendUnitLine(const PlacedUnit& unit)
{
    // Only the unit lines are dropped; the header and location text still go into the report.
    if (IsSideInfoHidden(m_map.GetSide()))
        return;
    String label;
    GetUnitLabel(label, unit);
    m_assaultReport.AppendText("    ");
    m_assaultReport.Append(label);
    m_assaultReport.AppendText("\n");
}

// ---- Carrying it out ----

String CGameAiAssault::ExecuteAssault(HexPos& defendingHex)
{
    defendingHex = m_defendingHex;
    String report;
    ResolveAssault(report);
    return report;
}

String CGameAiAssault::AddUnitsToAssault(int x, int y, const int* positions, int count, int defendingX, int defendingY)
{
    // Adding to the hex already under assault skips the assaultability check, which applies only
    // when a new assault starts.
    const bool sameHex = HasAssault() && m_assaultHex == HexPos { defendingX, defendingY };
    if (!sameHex && !CanAssaultHex(defendingX, defendingY))
        return String(kCannotAssaultText);
    String refusal;
    AddSelectionToAssault(refusal, x, y, positions, count);
    String text;
    // Any refusal comes first, on its own line, followed by the odds.
    if (!refusal.IsEmpty()) {
        text = refusal;
        text.AppendText("\n");
    }
    String odds;
    GetOddsText(odds);
    text.Append(odds);
    // The odds are reported before an assault left without attack is cleared.
    if (m_attackTotal == 0)
        ClearAssault();
    return text;
}

void CGameAiAssault::ResetBattleState()
{
    // The base reset runs first; then the choice fields return to their initial values, (-1, -1)
    // included.
    CGameAiData::ResetBattleState();
    m_assaultReport = String();
    m_defendingHex = HexPos { -1, -1 };
}
