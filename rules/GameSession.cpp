/*
 * CGameSession's battle-level work lives here: loading a battle with its opening report, advancing
 * phases, the turn-start reports, loss, objective and force tallies, the "Next Unit" cursor and
 * small map queries. Loading reads the file and then builds the opening report, and NextPhase
 * resets the cursor before advancing. The cursor state (m_cursor, m_selectedNodes,
 * m_cursorRestart) is shared by the Next and Previous selections. Repeating the same direction
 * stays in the hex and picks a further formation, because chosen formations are remembered;
 * switching direction moves the cursor first. Every turn-start report scans hexes column by column
 * and takes only hexes of the side to move.
 */
#include "rules/GameSession.h"

#include <algorithm>
#include <cstdint>

#include "model/Geometry.h"
#include "model/IntRange.h"
#include "model/OrgTree.h"
#include "model/PlatoonType.h"

namespace {

// The six neighbour directions in scan order. Assault selection takes the first direction in this
// order whose hex can be assaulted.
const HexSide kSides[] = { HexSide::North, HexSide::NorthEast, HexSide::SouthEast, HexSide::South, HexSide::SouthWest,
    HexSide::NorthWest };

// The improved-position divisor of a parameter file that gives none (or one
// that would let every digging unit succeed).
constexpr int kDefaultDigDivisor = 6;
// The full rating of a unit without an organisation node.
constexpr int kDefaultRating = 6;

// Only in this phase does the turn-start report add isolation, supply, morale, improved-position
// and mine-clearing checks.
constexpr int kInitialPhase = 0;

// Whether the unit belongs to the node or to a formation under it.
bool IsUnitOf(const PlacedUnit& unit, const OrgNode* node) { return unit.m_node && node->IsAncestorOf(unit.m_node); }

} // namespace

// ---- Battle start and phase advance ----

void CGameSession::ResetCursor()
{
    // (-1,-1) makes the next selection start from a corner: the first hex for Next, the last hex
    // for Previous.
    m_cursor = HexPos { -1, -1 };
    m_selectedNodes.clear();
    // 1 records that the last move was forward. A following Next then stays in the hex, and a
    // following Previous retreats first.
    m_cursorRestart = 1;
}

void CGameSession::ResetBattleState()
{
    // The base layer's battle state is reset before the cursor.
    CGameSupply::ResetBattleState();
    ResetCursor();
}

bool CGameSession::LoadBattleAndReport(
    std::istream& in, String& text, std::vector<int>& groups, std::vector<int>& released, HexList& hexes)
{
    // The read itself empties every layer's battle state first (cursor and
    // assault included).
    text = String();
    // The hex list is not emptied here, so the opening report's hexes are added to whatever the
    // caller passes in.
    groups.clear();
    released.clear();
    // A scenario carries no blocks of the computer opponent.
    if (!CGameData::ReadBattleFile(in, true))
        return false;
    // The report is built only after a successful read, so a failed load leaves text, groups and
    // released empty.
    BuildOpeningReport(text, groups, released, hexes);
    return true;
}

void CGameSession::BuildOpeningReport(
    String& text, std::vector<int>& groups, std::vector<int>& released, HexList& hexes)
{
    // A single buffer serves each section in turn. Contacts are recomputed and visibility reset
    // only after arrivals and releases have changed the map.
    String part;
    FindIsolatedUnits(part, hexes);
    text.Append(part);
    RollReinforcementArrivals(part, groups);
    text.Append(part);
    ReleaseUnits(part, released, hexes);
    text.Append(part);
    GetAirStrikesText(part);
    text.Append(part);
    RecomputeContacts();
    ResetUnitVisibility();
}

bool CGameSession::LoadBattle(std::istream& in, bool keepVersion10) { return ReadBattleFile(in, keepVersion10); }

void CGameSession::ResetBattle() { ResetBattleState(); }

String CGameSession::GetBattleTitle() const { return m_title.IsEmpty() ? m_parameters.m_name : m_title; }

bool CGameSession::NextPhase()
{
    ResetCursor();
    return AdvancePhase(m_parameters.m_minutesPerTurn);
}

void CGameSession::BuildTurnStartReport(
    String& text, HexList& hexes, std::vector<int>& offMapChanges, std::vector<int>& groups, std::vector<int>& released)
{
    BuildArrivalReport(text, hexes, groups, released);
    // Arrivals and spotting run in every phase; the five checks below run only at the initial
    // phase.
    if (m_map.GetPhase() == kInitialPhase) {
        String part;
        FindIsolatedUnits(part, hexes);
        text.Append(part);
        CheckSupply(part, hexes, offMapChanges);
        text.Append(part);
        BuildMoraleRecoveryReport(part, hexes);
        text.Append(part);
        BuildImprovedPositionReport(part, hexes);
        text.Append(part);
        BuildMineClearingReport(part, hexes);
        text.Append(part);
    }
    UpdateSpotting(hexes);
    // At most one trailing newline is removed: "A\nB\n" becomes "A\nB".
    if (!text.IsEmpty() && text.str().back() == '\n')
        text = String(text.str().substr(0, text.GetLength() - 1));
}

bool CGameSession::IsMoverHex(int x, int y) const { return SideInHex(x, y) == m_map.GetSide(); }

void CGameSession::BuildImprovedPositionReport(String& text, HexList& hexes)
{
    String lines;
    int count = 0;
    for (int x = 0; x < m_map.GetWidth(); ++x)
        for (int y = 0; y < m_map.GetHeight(); ++y) {
            if (!IsMoverHex(x, y))
                continue;
            String line;
            CheckImprovedPosition(line, x, y);
            if (line.IsEmpty())
                continue;
            // The count is of hexes, not units, because CheckImprovedPosition writes at most one
            // line per hex.
            ++count;
            AppendHexListNodeOnce(hexes, x, y);
            lines.Append(line);
        }
    // The text stays empty when no hex succeeded, so the caller's report gets no header line.
    text = String();
    if (count > 0) {
        text = String("Total of " + std::to_string(count) + " improved position(s)\n");
        text.Append(lines);
    }
}

void CGameSession::CheckImprovedPosition(String& line, int x, int y)
{
    line = String();
    if (!m_stacks.Contains(x, y))
        return;
    // A non-positive parameter falls back to the default divisor.
    const int divisor = m_parameters.m_value96 > 0 ? m_parameters.m_value96 : kDefaultDigDivisor;
    for (const PlacedUnit& unit : m_stacks.At(x, y)) {
        if (!HasStatus(unit, kUnitDiggingIn))
            continue;
        // The chance grows with strength. For example, strength 9 with divisor 6 gives 9/6/6 =
        // 0.25, and the mine-surcharge flag doubles that to 0.5.
        double chance = (unit.m_strength * (1.0 / divisor)) / 6.0;
        if (unit.m_type && (unit.m_type->m_extraFlags & kExtraMineSurcharge) != 0)
            chance *= 2.0;
        if (!(UniformRandom() < chance))
            continue;
        String where;
        HexLocationText(where, x, y);
        line = String("    ");
        line.Append(unit.GetName()).Append(where).AppendText("\n");
        // The first unit to succeed ends digging for the whole stack and marks the hex, so later
        // diggers in the hex are not rolled.
        ClearDiggingIn(x, y);
        m_hexFlags.At(x, y) |= kHexImprovedPosition;
        return;
    }
}

void CGameSession::ClearDiggingIn(int x, int y)
{
    if (!m_stacks.Contains(x, y))
        return;
    for (PlacedUnit& unit : m_stacks.At(x, y))
        unit.m_status &= ~static_cast<std::uint32_t>(kUnitDiggingIn);
}

void CGameSession::BuildMoraleRecoveryReport(String& text, HexList& hexes)
{
    String lines;
    int checked = 0;
    int recovered = 0;
    for (int x = 0; x < m_map.GetWidth(); ++x)
        for (int y = 0; y < m_map.GetHeight(); ++y)
            if (IsMoverHex(x, y) && RecoverMoraleInHex(x, y, lines, checked, recovered))
                AppendHexListNodeOnce(hexes, x, y);
    text = String();
    // The header reports both counts, so it appears whenever any unit needed a check, even if none
    // recovered.
    if (checked > 0) {
        text = String("Total of " + std::to_string(recovered) + " unit(s) undisrupted or recovered morale\nout of "
            + std::to_string(checked) + " unit(s) checked:\n");
        text.Append(lines);
    }
}

bool CGameSession::RecoverMoraleInHex(int x, int y, String& text, int& checked, int& recovered)
{
    if (!m_stacks.Contains(x, y))
        return false;
    bool any = false;
    for (UnitNode* node = m_stacks.At(x, y).Head(); node; node = node->next) {
        const PlacedUnit& unit = node->value;
        // A unit without an organisation node is measured against the default full rating.
        const int fullRating = unit.m_node ? unit.m_node->m_rating : kDefaultRating;
        // A unit is checked only if it is disrupted or below its full rating.
        if (!HasStatus(unit, kUnitDisrupted) && unit.m_rating >= fullRating)
            continue;
        ++checked;
        if (!RollRecovery(node, x, y))
            continue;
        any = true;
        // The counter is shared across hexes by reference, so the line cap applies to the whole
        // report. The first kMaxRecoveryLines recoveries each get a line, the next one adds the
        // "and others" line once, and the rest add nothing.
        if (recovered < kMaxRecoveryLines) {
            String where;
            HexLocationText(where, x, y);
            text.AppendText("    ").Append(unit.GetShortName()).Append(where).AppendText("\n");
        } else if (recovered == kMaxRecoveryLines) {
            text.AppendText(kAndOthersLine);
        }
        ++recovered;
    }
    return any;
}

void CGameSession::BuildMineClearingReport(String& text, HexList& hexes)
{
    constexpr int kObstacleBits = kHexMinefield1 | kHexMinefield2 | kHexMinefield3 | kHexBlocked | kHexMinefieldOther;
    text = String();
    // Obstacles are reduced and hexes listed even for a hidden side; hiding only withholds the
    // text.
    const bool hidden = IsSideHidden(m_map.GetSide());
    for (int x = 0; x < m_map.GetWidth(); ++x)
        for (int y = 0; y < m_map.GetHeight(); ++y) {
            if (!IsMoverHex(x, y) || (m_hexFlags.At(x, y) & kObstacleBits) == 0 || !HexHasClearingUnit(x, y))
                continue;
            ReduceObstacle(x, y);
            AppendHexListNodeOnce(hexes, x, y);
            if (hidden)
                continue;
            String where;
            HexLocationText(where, x, y);
            text.AppendText("Unit clearing mine field or blocked hex").Append(where).AppendText("\n");
        }
}

void CGameSession::ReduceObstacle(int x, int y)
{
    if (!m_hexFlags.Contains(x, y))
        return;
    int& flags = m_hexFlags.At(x, y);
    // Each call removes one level, taking the heaviest obstacle first: minefield 3 to 2 to 1 to
    // none, then the other minefield, then the block. A hex with minefield 2 and a block needs
    // three turns of clearing.
    if ((flags & kHexMinefield3) != 0)
        flags = (flags & ~kHexMinefield3) | kHexMinefield2;
    else if ((flags & kHexMinefield2) != 0)
        flags = (flags & ~kHexMinefield2) | kHexMinefield1;
    else if ((flags & kHexMinefield1) != 0)
        flags &= ~kHexMinefield1;
    else if ((flags & kHexMinefieldOther) != 0)
        flags &= ~kHexMinefieldOther;
    else
        flags &= ~kHexBlocked;
}

// ---- Tallies ----

void CGameSession::TallySideLosses(int lost[2], int values[2]) const
{
    std::int64_t points[2] = { 0, 0 };
    std::int64_t worth[2] = { 0, 0 };
    std::size_t index = 0;
    for (const PlatoonType* type : m_platoonTypes) {
        // Losses are indexed in step with the platoon types, and a type without an entry counts as
        // no loss.
        const int loss = index < m_losses.size() ? m_losses[index] : 0;
        ++index;
        const int side = type->GetSide();
        if (loss == 0 || !IsSide(side))
            continue;
        points[side] += loss;
        // The value is losses times unit value, for example 3 lost at value 20 gives 60. It is
        // summed in 64 bits and clamped to int.
        worth[side] += std::int64_t { loss } * type->m_unitValue;
    }
    for (int side = 0; side < 2; ++side) {
        lost[side] = ClampToInt(points[side]);
        values[side] = ClampToInt(worth[side]);
    }
}

namespace {

// The value of an exit hex cell (value v below 0): -(v + 1), in 64 bits.
std::int64_t ExitValue(int value) { return -(std::int64_t { value } + 1); }

// The side an objective cell counts for: none without a holder.
int HolderSide(const ObjectiveCell& cell) { return cell.nation < 0 ? -1 : DefaultSideOfNation(cell.nation); }

} // namespace

// Positive objectives held by the first side add their value. Exit hexes (negative cells) add
// their exit value when held by the first side and subtract it when held by the other. Positive
// cells held by the other side do not count. For example, a cell of -5 gives +4 or -4.
int CGameSession::SumHeldObjectiveValue() const
{
    std::int64_t sum = 0;
    const int first = m_firstSide;
    for (int x = 0; x < m_objectives.Width(); ++x)
        for (int y = 0; y < m_objectives.Height(); ++y) {
            const ObjectiveCell& cell = m_objectives.At(x, y);
            const int side = HolderSide(cell);
            if (!IsSide(side))
                continue;
            if (cell.value > 0 && side == first)
                sum += cell.value;
            else if (cell.value < 0 && side == first)
                sum += ExitValue(cell.value);
            else if (cell.value < 0)
                sum -= ExitValue(cell.value);
        }
    return ClampToInt(sum);
}

// The objective value held by the given side is its positive cells only; a value that is not a
// side gives 0.
int CGameSession::SumObjectiveValueForSide(int side) const
{
    std::int64_t sum = 0;
    for (int x = 0; x < m_objectives.Width(); ++x)
        for (int y = 0; y < m_objectives.Height(); ++y) {
            const ObjectiveCell& cell = m_objectives.At(x, y);
            if (cell.value > 0 && HolderSide(cell) == side && IsSide(side))
                sum += cell.value;
        }
    return ClampToInt(sum);
}

// The given side's exit hexes, each counted as -(v + 1).
int CGameSession::SumPenaltyValueForSide(int side) const
{
    std::int64_t sum = 0;
    for (int x = 0; x < m_objectives.Width(); ++x)
        for (int y = 0; y < m_objectives.Height(); ++y) {
            const ObjectiveCell& cell = m_objectives.At(x, y);
            if (cell.value < 0 && HolderSide(cell) == side && IsSide(side))
                sum += ExitValue(cell.value);
        }
    return ClampToInt(sum);
}

// Each unit counts at full strength times unit value, whether on the map, in reinforcements,
// exited or eliminated, so losses do not lower the sum. Units without a type are skipped.
void CGameSession::TallySideForceValue(int values[2]) const
{
    std::int64_t sums[2] = { 0, 0 };
    const auto add = [&sums](const PlacedUnit& unit) {
        if (!unit.m_type)
            return;
        const int side = unit.m_type->GetSide();
        if (IsSide(side))
            sums[side] += std::int64_t { unit.m_type->m_fullStrength } * unit.m_type->m_unitValue;
    };
    for (int x = 0; x < m_stacks.Width(); ++x)
        for (int y = 0; y < m_stacks.Height(); ++y)
            for (const PlacedUnit& unit : m_stacks.At(x, y))
                add(unit);
    for (const ReinforcementGroup& group : m_reinforcements)
        for (const PlacedUnit& unit : group.m_units)
            add(unit);
    for (const PlacedUnit& unit : m_exited)
        add(unit);
    for (const PlacedUnit& unit : m_eliminated)
        add(unit);
    values[0] = ClampToInt(sums[0]);
    values[1] = ClampToInt(sums[1]);
}

// The count covers units on the map, off the map and in reinforcements. Reinforcement units are
// counted by their group's side, not by their own type.
void CGameSession::CountUnitsPerSide(int counts[2]) const
{
    std::int64_t sums[2] = { 0, 0 };
    const auto add = [&sums](const PlacedUnit& unit) {
        const int side = unit.m_type ? unit.m_type->GetSide() : -1;
        if (IsSide(side))
            ++sums[side];
    };
    for (int x = 0; x < m_stacks.Width(); ++x)
        for (int y = 0; y < m_stacks.Height(); ++y)
            for (const PlacedUnit& unit : m_stacks.At(x, y))
                add(unit);
    for (const OffMapUnit& entry : m_offMapUnits)
        add(entry.unit);
    for (const ReinforcementGroup& group : m_reinforcements) {
        const int side = group.GetSide();
        if (IsSide(side))
            sums[side] += static_cast<std::int64_t>(group.m_units.Count());
    }
    counts[0] = ClampToInt(sums[0]);
    counts[1] = ClampToInt(sums[1]);
}

// ---- The "Next Unit" cursor ----

void CGameSession::AdvanceCursor()
{
    // Moving the cursor forgets the selected formations, so a new hex starts fresh.
    m_selectedNodes.clear();
    // The walk goes down each column and then to the top of the next one. On a 3 by 4 map, (1,3)
    // becomes (2,0) and (2,3) becomes (-1,-1), which ends the scan.
    if (!m_map.IsOnMap(m_cursor.column, m_cursor.row))
        m_cursor = HexPos { -1, -1 };
    else if (m_cursor.row + 1 < m_map.GetHeight())
        ++m_cursor.row;
    else if (m_cursor.column + 1 < m_map.GetWidth())
        m_cursor = HexPos { m_cursor.column + 1, 0 };
    else
        m_cursor = HexPos { -1, -1 };
}

void CGameSession::RetreatCursor()
{
    m_selectedNodes.clear();
    // This is the reverse walk: (2,0) becomes (1, height-1), and (0,0) ends at (-1,-1).
    if (!m_map.IsOnMap(m_cursor.column, m_cursor.row))
        m_cursor = HexPos { -1, -1 };
    else if (m_cursor.row > 0)
        --m_cursor.row;
    else if (m_cursor.column > 0)
        m_cursor = HexPos { m_cursor.column - 1, m_map.GetHeight() - 1 };
    else
        m_cursor = HexPos { -1, -1 };
}

void CGameSession::SelectNextUnitHex(HexPos& hex, bool moveMode, std::vector<int>& positions)
{
    positions.clear();
    if (m_cursor.column == -1 && m_cursor.row == -1)
        m_cursor = HexPos { 0, 0 };
    else if (m_cursorRestart == 0)
        AdvanceCursor();
    m_cursorRestart = 1;
    // The scan stops at the first mover hex that yields a selection. Reaching the map's end
    // returns (-1,-1), and the next call then starts again from the corner.
    while (m_map.IsOnMap(m_cursor.column, m_cursor.row) && positions.empty()) {
        if (IsMoverHex(m_cursor.column, m_cursor.row))
            SelectInCursorHex(moveMode, positions);
        if (positions.empty())
            AdvanceCursor();
    }
    hex = m_cursor;
}

void CGameSession::SelectPreviousUnitHex(HexPos& hex, bool moveMode, std::vector<int>& positions)
{
    positions.clear();
    if (m_cursor.column == -1 && m_cursor.row == -1)
        m_cursor = HexPos { m_map.GetWidth() - 1, m_map.GetHeight() - 1 };
    else if (m_cursorRestart == 1)
        RetreatCursor();
    m_cursorRestart = 0;
    // This mirrors the forward scan. It ends at (-1,-1) past the first hex, and the next call
    // restarts from the last hex.
    while (m_map.IsOnMap(m_cursor.column, m_cursor.row) && positions.empty()) {
        if (IsMoverHex(m_cursor.column, m_cursor.row))
            SelectInCursorHex(moveMode, positions);
        if (positions.empty())
            RetreatCursor();
    }
    hex = m_cursor;
}

bool CGameSession::SelectInCursorHex(bool moveMode, std::vector<int>& positions)
{
    // Move mode prefers a unit that can move; only when none can does it look for units that can
    // assault.
    if (!moveMode)
        return SelectFirableInHex(positions);
    return SelectMovableInHex(positions) || SelectAssaultCapableInHex(positions);
}

bool CGameSession::IsFormationSelected(const PlacedUnit& unit) const
{
    // The unit must have an organisation node; each caller checks m_node first.
    return std::find(m_selectedNodes.begin(), m_selectedNodes.end(), unit.m_node->m_id) != m_selectedNodes.end();
}

template <class Test> bool CGameSession::SelectFirstInHex(std::vector<int>& positions, Test test)
{
    const int x = m_cursor.column, y = m_cursor.row;
    if (!m_stacks.Contains(x, y))
        return false;
    // Positions are 1-based in stack order. A carrying unit also takes the next position, its
    // passenger.
    int position = 1;
    for (const PlacedUnit& unit : m_stacks.At(x, y)) {
        const int p = position++;
        if (!unit.m_node || IsFormationSelected(unit) || !test(unit, p))
            continue;
        positions.push_back(p);
        if (HasStatus(unit, kUnitCarrying))
            positions.push_back(p + 1);
        // The formation is recorded so that the next call on the same hex skips it and takes the
        // next eligible one.
        m_selectedNodes.push_back(unit.m_node->m_id);
        return true;
    }
    return false;
}

bool CGameSession::SelectMovableInHex(std::vector<int>& positions)
{
    const int x = m_cursor.column, y = m_cursor.row;
    return SelectFirstInHex(positions, [&](const PlacedUnit& unit, int p) {
        // A unit qualifies if it has a movement allowance, has not moved, is not being carried and
        // can enter at least one neighbour.
        return unit.m_type && unit.m_type->m_movementAllowance != 0 && !HasStatus(unit, kUnitMoved | kUnitCarried)
            && CanMoveSomewhere(p, x, y);
    });
}

bool CGameSession::SelectFirableInHex(std::vector<int>& positions)
{
    const int x = m_cursor.column, y = m_cursor.row;
    return SelectFirstInHex(positions, [&](const PlacedUnit& unit, int) {
        return !HasStatus(unit, kUnitCarried | kUnitFired) && CanFireAtSomething(unit, x, y);
    });
}

bool CGameSession::SelectAssaultCapableInHex(std::vector<int>& positions)
{
    const int x = m_cursor.column, y = m_cursor.row;
    if (!m_stacks.Contains(x, y))
        return false;
    for (HexSide side : kSides) {
        HexPos target;
        // Only the first assaultable neighbour in kSides order counts. For it, every eligible unit
        // is taken, not just the first.
        if (!m_map.GetNeighbour(side, x, y, target) || !CanAssaultHex(target.column, target.row))
            continue;
        int position = 1;
        for (const PlacedUnit& unit : m_stacks.At(x, y)) {
            const int p = position++;
            // A passenger attacks with its carrier and is taken with it.
            if (!unit.m_node || HasStatus(unit, kUnitCarried) || IsFormationSelected(unit)
                || !CheckAssaultUnit(unit, x, y))
                continue;
            positions.push_back(p);
            if (HasStatus(unit, kUnitCarrying))
                positions.push_back(p + 1);
            m_selectedNodes.push_back(unit.m_node->m_id);
        }
        // The assault state is cleared after each direction's checks, whether or not any unit was
        // taken.
        ClearAssault();
        if (!positions.empty())
            return true;
    }
    return false;
}

bool CGameSession::CanMoveSomewhere(int position, int x, int y)
{
    for (HexSide side : kSides) {
        HexPos next;
        // The unit's single position is tested against each of the six neighbours on the map.
        if (m_map.GetNeighbour(side, x, y, next) && CanMoveStack(x, y, next.column, next.row, &position, 1, true))
            return true;
    }
    return false;
}

bool CGameSession::CanFireAtSomething(const PlacedUnit& unit, int x, int y)
{
    // The walk stops at the first hex fired at.
    return !VisitWeaponRangeWindow(unit, x, y, [&](int tx, int ty) {
        // The callback returns false, stopping the walk, on a hex that has units, armed enemy
        // contact and a passing fire-sides check. The negated result is true only when such a hex
        // was found.
        return !(
            HexHasUnits(tx, ty) && GetEnemyContact(tx, ty) == kContactArmed && CheckFireSides(unit, x, y, tx, ty, 0));
    });
}

// ---- Queries ----

int CGameSession::GetCurrentTurn() const { return GetTurnOfTime(m_map.GetCounter()); }

int CGameSession::GetTurnCount() const
{
    const int minutes = m_parameters.m_minutesPerTurn;
    // The count is the time limit divided by turn length, for example 120 / 15 gives 8; a
    // non-positive turn length gives 0.
    return minutes <= 0 ? 0 : m_map.GetTimeLimit() / minutes;
}

int CGameSession::GetTurnOfTime(int time) const
{
    const int minutes = m_parameters.m_minutesPerTurn;
    // Turns count from 1: with 15-minute turns, time 0 is turn 1 and time 29 is turn 2.
    return minutes <= 0 ? 0 : ClampToInt(std::int64_t { time } / minutes + 1);
}

void CGameSession::GetWeaponRangeWindow(
    const PlacedUnit& unit, int x, int y, int& minX, int& maxX, int& minY, int& maxY) const
{
    // The square extends one hex beyond the type's maximum range and is clipped to the map.
    ClipSquareToMap(x, y, GetMaximumRange(unit.m_type) + 1, minX, maxX, minY, maxY);
}

bool CGameSession::HexHasUnitOfFormation(int x, int y, const OrgNode* node) const
{
    // A null formation matches every hex, even an empty or off-grid one.
    if (!node)
        return true;
    if (!m_stacks.Contains(x, y))
        return false;
    for (const PlacedUnit& unit : m_stacks.At(x, y))
        if (IsUnitOf(unit, node))
            return true;
    return false;
}

void CGameSession::GetFormationCentre(HexPos& centre, const OrgNode* node) const
{
    std::int64_t columns = 0, rows = 0, count = 0;
    for (int x = 0; x < m_map.GetWidth(); ++x)
        for (int y = 0; y < m_map.GetHeight(); ++y) {
            // A hex counts only if it has units or is occupied and contacted, and its stack holds
            // a unit of the formation.
            if (!HexHasUnits(x, y) && !IsOccupiedHexContacted(x, y))
                continue;
            if (!m_stacks.Contains(x, y) || m_stacks.At(x, y).IsEmpty() || !HexHasUnitOfFormation(x, y, node))
                continue;
            columns += x;
            rows += y;
            ++count;
        }
    // The centre is the truncated mean, so hexes (2,3) and (5,4) give (3,3). With no hex, it is
    // (-1,-1).
    centre = count == 0 ? HexPos { -1, -1 } : HexPos { ClampToInt(columns / count), ClampToInt(rows / count) };
}

void CGameSession::SaveFiringApForSide()
{
    const int side = m_map.GetSide();
    // This toggles rather than sets, so a second call undoes the first for each unit of the side
    // to move.
    for (int x = 0; x < m_stacks.Width(); ++x)
        for (int y = 0; y < m_stacks.Height(); ++y)
            for (PlacedUnit& unit : m_stacks.At(x, y))
                if (unit.m_type && unit.m_type->GetSide() == side)
                    ToggleUnitSaveApForFiring(unit);
}

bool CGameSession::IsHexVisibleToMover(int x, int y) const
{
    const int side = m_map.GetSide();
    // A side that is not hidden sees every hex, even one off the map.
    if (!IsSideHidden(side))
        return true;
    if (!m_map.IsOnMap(x, y))
        return false;
    // Otherwise a hex on the map is visible only when its contact level for the other side is
    // kContactArmed.
    return GetContactLevel(x, y, OtherSide(side)) == kContactArmed;
}

void CGameSession::ListFormationHexes(HexList& out, const OrgNode* node, int x, int y, int refX, int refY) const
{
    const auto holds = [&](int hx, int hy) {
        for (const PlacedUnit& unit : m_stacks.At(hx, hy))
            if (node ? IsUnitOf(unit, node) : unit.m_node == nullptr)
                return true;
        return false;
    };
    for (int hx = 0; hx < m_stacks.Width(); ++hx)
        for (int hy = 0; hy < m_stacks.Height(); ++hy)
            if ((hx != x || hy != y) && holds(hx, hy))
                InsertHexByDistance(out, hx, hy, refX, refY, false);
    // The shape-keeping move leads with the excluded hex.
    if (m_map.IsOnMap(x, y))
        PrependHexListNode(out, x, y);
}

// Insertion walks past every node at the same or smaller distance, so ties keep the order they
// were added in. Inserting distance 2 into 1,2,2,4 goes before the 4. With front set, distance is
// ignored.
void CGameSession::InsertHexByDistance(HexList& list, int x, int y, int refX, int refY, bool front)
{
    if (front) {
        PrependHexListNode(list, x, y);
        return;
    }
    const int distance = HexDistance(x, y, refX, refY);
    HexListNode* at = list.Head();
    while (at && HexDistance(at->value.column, at->value.row, refX, refY) <= distance)
        at = at->next;
    InsertHexBefore(list, at, x, y);
}

void CGameSession::InsertHexBefore(HexList& list, HexListNode* at, int x, int y)
{
    list.InsertBefore(at, HexPos { x, y });
}

int CGameSession::SurfaceArray() const { return m_terrain.surface; }

int CGameSession::GetTerrainMoveCost(const PlatoonType* type, int terrain) const
{
    // Terrain, hexside and climb costs depend on turn length and hex size, and each is capped at
    // kMaxShownMoveCost.
    return std::min(kMaxShownMoveCost,
        GetTerrainCost(type, SurfaceArray(), terrain, m_parameters.m_minutesPerTurn, m_parameters.m_metresPerHex));
}

int CGameSession::GetHexsideMoveCost(const PlatoonType* type, int layer) const
{
    return std::min(kMaxShownMoveCost,
        GetHexsideFeatureCost(type, SurfaceArray(), layer, m_parameters.m_minutesPerTurn, m_parameters.m_metresPerHex));
}

int CGameSession::GetMoveTableExtraCost(const PlatoonType* type) const
{
    return std::min(kMaxShownMoveCost,
        GetClimbCost(type, SurfaceArray(), m_parameters.m_minutesPerTurn, m_parameters.m_metresPerHex));
}

void CGameSession::GetHexTerrainName(String& out, int x, int y) const
{
    // Frozen water is named "Frozen" instead of its map terrain name.
    if (GetEffectiveTerrain(x, y) == kTerrainWater && m_terrain.water == TerrainConditions::kFrozen) {
        out = String("Frozen");
        return;
    }
    m_map.GetTerrainName(out, x, y);
}
