/*
 * Builds, checks and resolves an assault on one defending hex from the six hexes around it. The
 * assault hex is the shared state: CanAssaultHex sets it, AddToAssault commits attackers and adds
 * them to the stored totals, GetOddsText and CanResolveAssault recompute those totals, and
 * ResolveAssault fires both ways, spends action points, breaks or drives off the defenders,
 * advances the attackers and clears the assault. Totals are summed in 64 bits and clamped into int
 * members; a passenger is paired with its carrier by stack order, the unit just before it.
 */
#include "rules/GameAssault.h"
#include "model/IntRange.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

#include "model/OrgTree.h"
#include "model/PlatoonType.h"
#include "model/Random.h"

namespace {

// The phase in which the three-phase option allows an assault to start.
constexpr int kPhaseFinal = 2;
// The flat assault cost of a banzai unit, in place of move cost plus the parameter.
constexpr int kBanzaiAssaultPoints = 20;
// The nation whose cave hexes halve the attack multiplier.
constexpr int kNationWithCaves = 21;

// Mounts that fight with their riders: horses and boats.
constexpr std::uint32_t kCarryMounts = kCarryHorses | kCarryBoats;
// Riders of horses, bicycles and motorcycles fight a quarter as hard.
constexpr std::uint32_t kCarryRiddenMounts = kCarryHorses | kCarryBicycles | kCarryMotorcycles;
// A type that cannot be driven off or taken: lost when its hex breaks.
constexpr std::uint32_t kCarryStaysInPlace = 0x4;
// With the hard bit: an armoured carrier.
constexpr std::uint32_t kMoveArmoured = 0x4;
// Either extra flag doubles the unit's attack on a fortified or cave hex.
constexpr std::uint32_t kExtraEngineer = 0x2;
constexpr std::uint32_t kExtraAssaultsFortifications = 0x20;

constexpr int kHexFortifiedOrCave = CGameData::kHexFortified | CGameData::kHexCave;
constexpr int kHexAssaultCover = CGameData::kHexImprovedPosition | CGameData::kHexTrench;
constexpr int kHexSlowsCavalry = kHexAssaultCover | CGameData::kHexRubble;
// A hex with any of the three known-minefield bits is never a retreat hex.
constexpr int kHexKnownMinefield = CGameData::kHexMinefield1 | CGameData::kHexMinefield2 | CGameData::kHexMinefield3;

// Literals with static storage, so m_assaultRefusal can keep pointing at them after the call.
const char* const kNoDefendingHex = "No defending hex has been specified";
const char* const kNoAttackers = "No attacking units have been specified";
const char* const kCannotMoveIn = "Units cannot make move into attacking hex";

// The six neighbour directions, visited in this order by every walk below.
const HexSide kSides[] = { HexSide::North, HexSide::NorthEast, HexSide::SouthEast, HexSide::South, HexSide::SouthWest,
    HexSide::NorthWest };

// The helpers treat a unit without a type as a non-leader non-vehicle with zero factors and no
// flags.
bool IsLeader(const PlacedUnit& unit) { return unit.m_type && unit.m_type->IsLeader(); }
std::uint32_t CarryFlags(const PlacedUnit& unit) { return unit.m_type ? unit.m_type->m_carryFlags : 0; }
int AssaultFactor(const PlacedUnit& unit) { return unit.m_type ? unit.m_type->AssaultFactor() : 0; }
int DefenceFactor(const PlacedUnit& unit) { return unit.m_type ? unit.m_type->DefenceFactor() : 0; }
bool IsVehicle(const PlacedUnit& unit) { return unit.m_type && unit.m_type->IsVehicle(); }
bool IsHard(const PlacedUnit& unit) { return unit.m_type && (unit.m_type->m_targetFlags & kTargetHard) != 0; }

// A loaded unit whose passenger rides it into the assault.
bool IsLoaded(const UnitNode* node) { return node && HasStatus(node->value, kUnitCarrying); }
// A loaded horse mount: its passenger's attack is tripled.
bool IsCavalryMount(const UnitNode* node) { return IsLoaded(node) && (CarryFlags(node->value) & kCarryHorses) != 0; }
bool IsArmouredCarrier(const UnitNode* node)
{
    // An armoured carrier must be loaded, have the hard target flag and the armoured move bit; its
    // passenger's attack and defence are halved.
    return IsLoaded(node) && IsHard(node->value) && (node->value.m_type->m_moveFlags & kMoveArmoured) != 0;
}

// How much the passenger of the loaded unit counts in defence; 0 for a
// passenger that does not fight.
int PassengerDivisor(const UnitNode* carrier)
{
    // A non-loaded predecessor means the unit is not riding, so 0 also serves as no division.
    // Ridden mounts are tested first, so a unit with both horse and boat flags gives 4; boats give
    // 1, armoured carriers 2, any other carrier 0.
    if (!IsLoaded(carrier))
        return 0;
    const std::uint32_t carry = CarryFlags(carrier->value);
    if ((carry & kCarryRiddenMounts) != 0)
        return 4;
    if ((carry & kCarryBoats) != 0)
        return 1;
    return IsArmouredCarrier(carrier) ? 2 : 0;
}

// The product in 64 bits, clamped to int range, so a single factor times strength never exceeds
// int before being summed.
std::int64_t Product(int a, int b) { return ClampToInt(std::int64_t { a } * b); }

} // namespace

// Coordinates off the flag grid read as no flags.
int CGameAssault::HexFlagsAt(int x, int y) const { return m_hexFlags.Contains(x, y) ? m_hexFlags.At(x, y) : 0; }

bool CGameAssault::HexHasHardTarget(int x, int y) const
{
    if (!m_stacks.Contains(x, y))
        return false;
    // A hex holds a hard target when any targetable unit in it has unit class 0.
    for (const UnitNode* node = m_stacks.At(x, y).Head(); node; node = node->next)
        if (IsTargetableUnit(node->value, x, y) && GetUnitClass(node->value.m_type) == 0)
            return true;
    return false;
}

bool CGameAssault::IsHardTerrain(int x, int y) const
{
    if (!m_map.IsOnMap(x, y))
        return false;
    // A fortified hex is hard terrain whatever its terrain type.
    if ((HexFlagsAt(x, y) & kHexFortified) != 0)
        return true;
    switch (GetEffectiveTerrain(x, y)) {
    case kTerrainBuilding:
    case kTerrainVillage:
    case kTerrainCity:
    case kTerrainIndustrial:
    case kTerrainSuburb:
        return true;
    default:
        return false;
    }
}

void CGameAssault::StoreTotals(const Totals& totals)
{
    // The int members carry the totals between calls; each is clamped, so a 64-bit sum past int
    // range stays at the limit.
    m_defenceTotal = ClampToInt(totals.defence);
    m_counterAssaultTotal = ClampToInt(totals.counterAssault);
    m_defenderUnits = ClampToInt(totals.defenderUnits);
    m_defenderStrength = ClampToInt(totals.defenderStrength);
    m_attackTotal = ClampToInt(totals.attack);
    m_attackerDefenceTotal = ClampToInt(totals.attackerDefence);
    m_attackerUnits = ClampToInt(totals.attackerUnits);
    m_attackerStrength = ClampToInt(totals.attackerStrength);
}

CGameAssault::Totals CGameAssault::LoadTotals() const
{
    Totals totals;
    totals.defence = m_defenceTotal;
    totals.counterAssault = m_counterAssaultTotal;
    totals.defenderUnits = m_defenderUnits;
    totals.defenderStrength = m_defenderStrength;
    totals.attack = m_attackTotal;
    totals.attackerDefence = m_attackerDefenceTotal;
    totals.attackerUnits = m_attackerUnits;
    totals.attackerStrength = m_attackerStrength;
    return totals;
}

void CGameAssault::AddDefender(Totals& totals, const PlacedUnit& unit, int divisor, int flags) const
{
    // Every unit of the stack counts in the defender count and strength, silent passengers
    // included.
    ++totals.defenderUnits;
    totals.defenderStrength += unit.m_strength;
    // A passenger that does not fight from its carrier adds nothing.
    const bool silent = HasStatus(unit, kUnitCarried) && divisor == 0;

    // Halved for disruption and again for fatigue, three quarters for low ammo, divided by the
    // passenger divisor, and kept at least 1 once nonzero: factor 4 and strength 10 give 40,
    // disrupted 20, low on ammo 15, riding a horse 3.
    std::int64_t counter = Product(AssaultFactor(unit), unit.m_strength);
    if (counter != 0) {
        if (HasStatus(unit, kUnitDisrupted))
            counter /= 2;
        if (HasStatus(unit, kUnitFatigued))
            counter /= 2;
        if (HasStatus(unit, kUnitLowAmmo))
            counter = counter * 3 / 4;
        if (divisor != 0)
            counter /= divisor;
        counter = std::max<std::int64_t>(counter, 1);
    }
    if (!silent)
        totals.counterAssault += counter;

    std::int64_t defence = Product(DefenceFactor(unit), unit.m_strength);
    // Non-vehicles in a fortified hex add half of m_value62 before the halvings, so even a defence
    // factor of 0 gets it.
    if ((flags & kHexFortified) != 0 && !IsVehicle(unit))
        defence += m_parameters.m_value62 / 2;
    if (defence != 0) {
        if (HasStatus(unit, kUnitDisrupted))
            defence /= 2;
        if (HasStatus(unit, kUnitDiggingIn))
            defence /= 2;
        if (HasStatus(unit, kUnitFatigued))
            defence /= 2;
        if (divisor != 0)
            defence /= divisor;
        defence = std::max<std::int64_t>(defence, 1);
    }
    // Only units with nominal firepower add defence; counter-assault has no such test.
    if (!silent && GetNominalFirepower(unit.m_type) != 0)
        totals.defence += defence;
}

void CGameAssault::AddAttacker(Totals& totals, const PlacedUnit& unit, bool cavalryCarried, bool armourCarried) const
{
    // Terrain and flags are those of the defending hex, not the attacker's own.
    const int x = m_assaultHex.column, y = m_assaultHex.row;
    const int flags = HexFlagsAt(x, y);
    const std::uint32_t extra = unit.m_type ? unit.m_type->m_extraFlags : 0;
    std::int64_t attack = Product(AssaultFactor(unit), unit.m_strength);
    // The doubling comes before every other modifier.
    if ((extra & (kExtraEngineer | kExtraAssaultsFortifications)) != 0 && (flags & kHexFortifiedOrCave) != 0)
        attack *= 2;
    std::int64_t defence = Product(DefenceFactor(unit), unit.m_strength);
    if (attack != 0) {
        if (HasStatus(unit, kUnitLowAmmo))
            attack = attack * 3 / 4;
        if (HasStatus(unit, kUnitFatigued))
            attack /= 2;
        // Vehicles are scaled by the defending terrain's percent and truncated.
        if (IsVehicle(unit))
            attack = TruncateToInt(m_parameters.GetTerrainPercent(GetEffectiveTerrain(x, y)) * attack);
        // A horse rider triples, then halves in cover, trench or rubble: 10 becomes 30, then 15.
        if (cavalryCarried) {
            attack *= 3;
            if ((flags & kHexSlowsCavalry) != 0)
                attack /= 2;
        }
        if (armourCarried) {
            attack /= 2;
            defence /= 2;
        }
        // Banzai triples after every other modifier, and the result is kept at least 1.
        if (HasStatus(unit, kUnitBanzai))
            attack *= 3;
        attack = std::max<std::int64_t>(attack, 1);
    }
    totals.attack += attack;
    totals.attackerDefence += defence;
    // Leaders add attack and defence but neither unit count nor strength; horse and boat mounts
    // count as a unit but add no strength.
    if (!IsLeader(unit)) {
        ++totals.attackerUnits;
        if ((CarryFlags(unit) & kCarryMounts) == 0)
            totals.attackerStrength += unit.m_strength;
    }
}

void CGameAssault::RecomputeAssaultTotals()
{
    Totals totals;
    const int x = m_assaultHex.column, y = m_assaultHex.row;
    // With no assault, or a hex off the map, all totals are stored as zero.
    if (HasAssault() && m_map.IsOnMap(x, y) && m_stacks.Contains(x, y)) {
        const int flags = HexFlagsAt(x, y);
        const UnitNode* previous = nullptr;
        for (const UnitNode* node = m_stacks.At(x, y).Head(); node; node = node->next) {
            // The first unit gets divisor 0; each later one gets the divisor of the unit before
            // it, its possible carrier.
            AddDefender(totals, node->value, PassengerDivisor(previous), flags);
            previous = node;
        }
        // Every unit marked in the assault in any neighbour is counted, whatever its side.
        for (HexSide side : kSides) {
            HexPos next;
            if (!m_map.GetNeighbour(side, x, y, next) || !m_stacks.Contains(next.column, next.row))
                continue;
            // previous restarts for each hex so no carrier is paired across stacks.
            previous = nullptr;
            for (const UnitNode* node = m_stacks.At(next.column, next.row).Head(); node; node = node->next) {
                if (HasStatus(node->value, kUnitInAssault))
                    AddAttacker(totals, node->value, IsCavalryMount(previous), IsArmouredCarrier(previous));
                previous = node;
            }
        }
    }
    StoreTotals(totals);
}

double CGameAssault::GetAssaultTerrainMultiplier() const
{
    const int x = m_assaultHex.column, y = m_assaultHex.row;
    if (!HasAssault())
        return 1.0;
    const int flags = HexFlagsAt(x, y);
    // m_value61 percent applies once for an improved position or a trench and again for a trench:
    // at 50 an improved position gives 0.5 and a trench 0.25.
    const double percent = m_parameters.m_value61 / 100.0;
    double multiplier = 1.0;
    if ((flags & kHexAssaultCover) != 0)
        multiplier *= percent;
    if ((flags & kHexTrench) != 0)
        multiplier *= percent;
    // The cave halving applies only when the hex's nation is the cave nation.
    if ((flags & kHexCave) != 0 && NationInHex(x, y) == kNationWithCaves)
        multiplier *= 0.5;
    return multiplier;
}

// The bonus is the strength of the strongest leader in the hex whose command node is an ancestor
// of at least one other non-leader unit there; with committedOnly both must be in the assault.
// Leaders of strength 3 and 5 where only the 3 commands someone give 3.
int CGameAssault::GetLeaderBonus(int x, int y, bool committedOnly) const
{
    if (!m_stacks.Contains(x, y))
        return 0;
    const UnitList& stack = m_stacks.At(x, y);
    int best = 0;
    for (const UnitNode* node = stack.Head(); node; node = node->next) {
        const PlacedUnit& leader = node->value;
        if (!IsLeader(leader) || (committedOnly && !HasStatus(leader, kUnitInAssault)))
            continue;
        const OrgNode* command = leader.GetCommandNode();
        if (!command)
            continue;
        for (const UnitNode* other = stack.Head(); other; other = other->next) {
            const PlacedUnit& unit = other->value;
            if (other == node || IsLeader(unit) || (committedOnly && !HasStatus(unit, kUnitInAssault)) || !unit.m_node
                || !command->IsAncestorOf(unit.m_node))
                continue;
            best = std::max(best, leader.m_strength);
            // One commanded unit is enough for this leader.
            break;
        }
    }
    return best;
}

int CGameAssault::GetAttackLeaderBonus() const
{
    int best = 0;
    if (!HasAssault())
        return best;
    // The best leader over all neighbour hexes counts, not their sum.
    for (HexSide side : kSides) {
        HexPos next;
        if (m_map.GetNeighbour(side, m_assaultHex.column, m_assaultHex.row, next))
            best = std::max(best, GetLeaderBonus(next.column, next.row, true));
    }
    return best;
}

int CGameAssault::GetDefenceLeaderBonus() const
{
    return HasAssault() ? GetLeaderBonus(m_assaultHex.column, m_assaultHex.row, false) : 0;
}

void CGameAssault::ClearAssault()
{
    if (HasAssault()) {
        const int x = m_assaultHex.column, y = m_assaultHex.row;
        // Attackers that advanced carry their mark into the defending hex, so that hex is released
        // as well as its neighbours.
        const auto release = [this](int cx, int cy) {
            if (!m_stacks.Contains(cx, cy))
                return;
            for (PlacedUnit& unit : m_stacks.At(cx, cy))
                unit.m_status &= ~static_cast<std::uint32_t>(kUnitInAssault);
        };
        release(x, y);
        for (HexSide side : kSides) {
            HexPos next;
            if (m_map.GetNeighbour(side, x, y, next))
                release(next.column, next.row);
        }
    }
    // The hex is reset and the totals zeroed even when no assault was set.
    m_assaultHex = { -1, -1 };
    StoreTotals(Totals());
}

void CGameAssault::ResetBattleState()
{
    // Base state first, then the assault, then the refusal text.
    CGameCombatResults::ResetBattleState();
    ClearAssault();
    m_assaultRefusal = nullptr;
}

bool CGameAssault::CanAssaultHex(int x, int y)
{
    // Each check returns the refusal from RefuseAssault, so the first failing one sets the
    // message.
    if (IsOptionSet(kOptionThreePhase) && m_map.GetPhase() != kPhaseFinal)
        return RefuseAssault("Assaults can only be initiated in Final Phase");
    if (!m_map.IsOnMap(x, y) || !HexHasUnits(x, y))
        return RefuseAssault("No assaultable units in target hex");
    if (SideInHex(x, y) == m_map.GetSide())
        return RefuseAssault("Cannot assault against own units");
    // Any earlier assault is dropped, releasing its attackers, before the new hex is set.
    ClearAssault();
    m_assaultHex = { x, y };
    RecomputeAssaultTotals();
    if (m_defenderUnits == 0) {
        // On refusal the assault is cleared again, so no half-set hex remains.
        ClearAssault();
        return RefuseAssault("All units in defending hex have already fought");
    }
    return true;
}

std::int64_t CGameAssault::AssaultPoints(const PlacedUnit& unit, int moveCost) const
{
    if (HasStatus(unit, kUnitBanzai))
        return kBanzaiAssaultPoints;
    // Move cost plus m_value97: cost 3 with 2 gives 5.
    return std::int64_t { moveCost } + m_parameters.m_value97;
}

// The rules run in order and the first that fails gives the refusal the player sees.
bool CGameAssault::CheckAssaultUnit(const PlacedUnit& unit, int x, int y)
{
    const int dx = m_assaultHex.column, dy = m_assaultHex.row;
    const bool threePhase = IsOptionSet(kOptionThreePhase);
    const bool carried = HasStatus(unit, kUnitCarried);
    const bool leader = IsLeader(unit);
    const std::uint32_t carry = CarryFlags(unit);
    if (threePhase && HasStatus(unit, kUnitMoved))
        return RefuseAssault("Units which have moved cannot assault in same phase");
    if (HasStatus(unit, kUnitInAssault))
        return RefuseAssault("Unit is already commited to attack");
    if (HasStatus(unit, kUnitDisrupted))
        return RefuseAssault("Cannot attack with units that have been disrupted");
    // A loaded unit may assault only as a carrier type or as a horse or boat mount.
    if (HasStatus(unit, kUnitCarrying) && !(unit.m_type && unit.m_type->IsCarrier()) && (carry & kCarryMounts) == 0)
        return RefuseAssault("Non-carrier cannot assault while loaded");
    // Leaders and loaded mounts may assault without an assault factor.
    if (!leader && !(HasStatus(unit, kUnitCarrying) && (carry & kCarryMounts) != 0) && AssaultFactor(unit) == 0)
        return RefuseAssault("Unit has no assault factor");
    if (HasStatus(unit, kUnitFixed))
        return RefuseAssault("Fixed units cannot assault");
    // The strength this unit would add; leaders add none, as in AddAttacker.
    const std::int64_t own = leader ? 0 : unit.m_strength;
    // The move cost is asked with the strength the attack would have once this unit joins.
    const int moveCost = GetMoveCost(unit, x, y, dx, dy, ClampToInt(m_attackerStrength + own), true);
    // Passengers skip this test, as they move in with their carrier.
    if (moveCost == 0 && !carried)
        return RefuseAssault(kCannotMoveIn);
    // The climb from the unit's hex to the defending one is compared in 64 bits so adding the
    // limit cannot overflow.
    if (IsVehicle(unit)
        && std::int64_t { m_map.GetElevation(dx, dy) }
            > std::int64_t { m_map.GetElevation(x, y) } + m_parameters.m_vehicleMaxClimb)
        return RefuseAssault(kCannotMoveIn);
    if (threePhase && HasStatus(unit, kUnitAssaulted))
        return RefuseAssault("Cannot attack with units that have already attacked");
    // Outside the three-phase rule the unit must afford the assault points now, though they are
    // spent only in ResolveAssault.
    if (!threePhase && !carried && !CanAffordMove(unit, ClampToInt(AssaultPoints(unit, moveCost)), 0))
        return RefuseAssault("Unit does not have enough Action Points to assault");
    // A hard unit needs the fortification-assault flag to take on a pillbox.
    if (IsHard(unit) && (unit.m_type->m_extraFlags & kExtraAssaultsFortifications) == 0
        && (HexFlagsAt(dx, dy) & kHexPillbox) != 0)
        return RefuseAssault("Vehicles cannot assault pillboxes");
    if (HasStatus(unit, kUnitDiggingIn))
        return RefuseAssault("Units which are Digging-In cannot attack");
    // One more counted unit or the added strength over the stacking limits refuses: with a limit
    // of 3 units and 3 committed, a fourth non-leader is refused.
    if ((!carried && !leader && std::int64_t { m_attackerUnits } + 1 > m_parameters.m_maxStackUnits)
        || (!carried && m_attackerStrength + own > m_parameters.m_maxStackStrength))
        return RefuseAssault("Total attacking strength exceeds stacking limitations");
    // A unit carrying horses refuses if the defending hex has any class-0 target or hard terrain.
    if ((carry & kCarryHorses) != 0 && (HexHasHardTarget(dx, dy) || IsHardTerrain(dx, dy)))
        return RefuseAssault("Cavalry cannot assault hard targets or hard terrain");
    return true;
}

bool CGameAssault::AddToAssault(int x, int y, const int* positions, int count)
{
    if (!HasAssault())
        return RefuseAssault(kNoDefendingHex);
    // Recomputed first so the stored totals hold the units already committed; each new unit then
    // adds to them.
    RecomputeAssaultTotals();
    if (!m_map.IsOnMap(x, y) || SideInHex(x, y) != m_map.GetSide())
        return RefuseAssault("Cannot attack using units from other side");
    HexSide between;
    // Only a hex exactly one side away from the defending hex qualifies.
    between.SetBetween(x, y, m_assaultHex.column, m_assaultHex.row);
    if (!between.IsSingleSide())
        return RefuseAssault("Cannot attack from non-adjacent hex");
    std::vector<UnitNode*> units;
    if (count <= 0 || !ResolvePositionsToUnits(x, y, positions, count, units))
        return RefuseAssault(kNoAttackers);
    // A passenger joins only right behind its carrier, and a carrier only
    // with its passenger: both go in together when the hex is taken.
    if (!CheckCarrierRule(x, y, positions, count, units))
        return RefuseAssault(m_lastRefusal);
    // In the resolved order previous is the passenger's carrier, which CheckCarrierRule keeps
    // right before it.
    const UnitNode* previous = nullptr;
    for (UnitNode* node : units) {
        PlacedUnit& unit = node->value;
        // A passenger fights from its carrier, unchecked, unless it rides a
        // horse or a boat.
        const bool checked = !HasStatus(unit, kUnitCarried)
            || (IsLoaded(previous) && (CarryFlags(previous->value) & kCarryMounts) != 0);
        // On refusal the units marked before this one stay committed, with their totals stored.
        if (checked && !CheckAssaultUnit(unit, x, y))
            return false;
        unit.m_status |= kUnitInAssault;
        // The totals pass through the int members at each unit so the next unit's stacking and
        // move-cost checks see what has been added.
        Totals totals = LoadTotals();
        AddAttacker(totals, unit, IsCavalryMount(previous), IsArmouredCarrier(previous));
        StoreTotals(totals);
        previous = node;
    }
    return true;
}

void CGameAssault::AddSelectionToAssault(String& out, int x, int y, const int* positions, int count)
{
    // Empty text means success; otherwise the refusal left by the failing check.
    out = AddToAssault(x, y, positions, count) ? String() : String(m_assaultRefusal);
}

void CGameAssault::GetOddsText(String& out)
{
    if (!HasAssault()) {
        out = String(kNoDefendingHex);
        m_assaultRefusal = kNoDefendingHex;
        return;
    }
    RecomputeAssaultTotals();
    // The attacker count excludes leaders, so odds need a non-leader committed.
    if (m_attackerUnits == 0) {
        out = String(kNoAttackers);
        m_assaultRefusal = kNoAttackers;
        return;
    }
    if (IsSideInfoHidden(0) || IsSideInfoHidden(1)) {
        out = String("Unknown assault odds (Extreme Fog-Of-War)");
        return;
    }
    // The attack shown adds the best attacking leader and applies the terrain multiplier: 40 plus
    // 5 at 0.5 gives 22. The counter-assault adds the defending leader but no terrain.
    const int attack = TruncateToInt(
        static_cast<double>(std::int64_t { m_attackTotal } + GetAttackLeaderBonus()) * GetAssaultTerrainMultiplier());
    const int counter = ClampToInt(std::int64_t { m_counterAssaultTotal } + GetDefenceLeaderBonus());
    std::string text = "Assault:\nAttack of " + std::to_string(attack) + " (" + std::to_string(m_attackerStrength)
        + " SP) vs defense of " + std::to_string(m_defenceTotal) + " (" + std::to_string(m_defenderStrength)
        + " SP)\n\nCounter-assault:\nAttack of " + std::to_string(counter) + " (" + std::to_string(m_defenderStrength)
        + " SP) vs defense of " + std::to_string(m_attackerDefenceTotal) + " (" + std::to_string(m_attackerStrength)
        + " SP)\n";
    out = String(std::move(text));
}

void CGameAssault::CanResolveAssault(String& out)
{
    out = String();
    if (!HasAssault()) {
        m_assaultRefusal = kNoDefendingHex;
        out = String(kNoDefendingHex);
        return;
    }
    RecomputeAssaultTotals();
    // This tests the attack total, to which leaders also add, not the unit count GetOddsText
    // tests.
    if (m_attackTotal == 0) {
        m_assaultRefusal = kNoAttackers;
        out = String(kNoAttackers);
    }
}

std::vector<HexPos> CGameAssault::AttackingHexes() const
{
    std::vector<HexPos> hexes;
    const int side = m_map.GetSide();
    for (HexSide direction : kSides) {
        HexPos next;
        // Only neighbours that exist on the grid and hold the moving side's units count.
        if (m_map.GetNeighbour(direction, m_assaultHex.column, m_assaultHex.row, next)
            && m_stacks.Contains(next.column, next.row) && SideInHex(next.column, next.row) == side)
            hexes.push_back(next);
    }
    return hexes;
}

std::vector<CGameAssault::Attacker> CGameAssault::CollectAttackers()
{
    std::vector<Attacker> attackers;
    for (const HexPos& hex : AttackingHexes()) {
        const UnitNode* previous = nullptr;
        for (UnitNode* node = m_stacks.At(hex.column, hex.row).Head(); node; node = node->next) {
            if (HasStatus(node->value, kUnitInAssault))
                attackers.push_back({ hex.column, hex.row, node, node->value.m_strength, !IsLoaded(previous) });
            previous = node;
        }
    }
    return attackers;
}

bool CGameAssault::AreDefendersBroken() const
{
    const int x = m_assaultHex.column, y = m_assaultHex.row;
    const UnitList& stack = m_stacks.At(x, y);
    // An empty defending stack counts as broken.
    if (stack.IsEmpty())
        return true;
    // A cave holds while any non-passenger non-leader is in it. Elsewhere the defenders break when
    // every non-passenger with an assault factor is disrupted; a unit with factor 0 does not keep
    // the hex.
    const bool cave = (HexFlagsAt(x, y) & kHexCave) != 0;
    bool allDisrupted = true;
    for (const PlacedUnit& unit : stack) {
        if (HasStatus(unit, kUnitCarried))
            continue;
        // A cave is held while anyone but a leader stands in it.
        if (cave && !IsLeader(unit))
            return false;
        if (AssaultFactor(unit) != 0 && !HasStatus(unit, kUnitDisrupted))
            allDisrupted = false;
    }
    return allDisrupted;
}

bool CGameAssault::ChooseRetreatHex(int attackerSide, HexPos& chosen)
{
    const int x = m_assaultHex.column, y = m_assaultHex.row;
    const int defenderSide = SideInHex(x, y);
    // Positions 1 to n: the whole stack is tested as one move.
    std::vector<int> positions(m_stacks.At(x, y).Count());
    std::iota(positions.begin(), positions.end(), 1);
    const auto nextToAttacker = [&](int cx, int cy) {
        for (HexSide side : kSides) {
            HexPos next;
            if (m_map.GetNeighbour(side, cx, cy, next) && SideInHex(next.column, next.row) == attackerSide)
                return true;
        }
        return false;
    };
    // A private generator: the choice leaves the shared sequence alone.
    RandomGeneratorPtr random = RandomGeneratorPtr::InitTimeSeeded();
    int candidates = 0;
    bool found = false;
    for (HexSide side : kSides) {
        HexPos next;
        if (!m_map.GetNeighbour(side, x, y, next) || !m_map.IsOnMap(next.column, next.row))
            continue;
        const int nx = next.column, ny = next.row;
        const int holder = SideInHex(nx, ny);
        // A hex the attacker holds is skipped, and so is one next to an attacker's unit unless the
        // defender holds it.
        if (holder == attackerSide || (holder != defenderSide && nextToAttacker(nx, ny)))
            continue;
        if ((HexFlagsAt(nx, ny) & kHexKnownMinefield) != 0)
            continue;
        // A forced move in the other side's phase: action points do not count.
        if (!CanMoveStack(x, y, nx, ny, positions.data(), static_cast<int>(positions.size()), false))
            continue;
        ++candidates;
        // The k-th candidate replaces the choice with chance 1/k, which gives each candidate the
        // same chance for uniform draws: with 3 candidates, each is chosen with 1/3.
        if (random->Next() < 1.0 / candidates) {
            chosen = next;
            found = true;
        }
    }
    return found;
}

void CGameAssault::ApplyOutcome(String& report, int attackerSide)
{
    const int x = m_assaultHex.column, y = m_assaultHex.row;
    std::vector<UnitNode*> defenders;
    // The nodes are gathered first because eliminations change the stack during the walk.
    for (UnitNode* node = m_stacks.At(x, y).Head(); node; node = node->next)
        defenders.push_back(node);
    // Walks hold the units themselves; a carrier takes its riders along.
    for (UnitNode* node : defenders)
        if (GetStackPosition(x, y, node) != 0 && (CarryFlags(node->value) & kCarryStaysInPlace) != 0)
            EliminateWithWreck(x, y, node);
    // Survivors with rating 2 or more lose one point; ratings of 0 and 1 stay.
    for (PlacedUnit& unit : m_stacks.At(x, y))
        if (unit.m_rating >= 2)
            --unit.m_rating;

    UnitList& stack = m_stacks.At(x, y);
    // With nobody left the defenders are overrun; with no retreat hex every unit is eliminated as
    // captured; otherwise the whole stack moves to the chosen hex.
    if (stack.IsEmpty()) {
        report.AppendText("Defenders overrun\n");
        return;
    }
    HexPos to;
    if (!ChooseRetreatHex(attackerSide, to)) {
        report.AppendText("Defenders captured\n");
        EliminateHexUnits(x, y);
        return;
    }
    report.AppendText("Defenders forced to retreat\n");
    std::vector<int> positions(stack.Count());
    std::iota(positions.begin(), positions.end(), 1);
    MoveUnitsBetweenHexes(x, y, to.column, to.row, positions.data(), static_cast<int>(positions.size()));
}

void CGameAssault::RenewOccupation()
{
    const int x = m_assaultHex.column, y = m_assaultHex.row;
    const int holder = SideInHex(x, y);
    // Only a hex with a holding side gets the armed contact.
    if (holder >= 0)
        SetContact(x, y, holder, CGameSpotting::kContactArmed, 0);
}

void CGameAssault::AdvanceIntoDefendingHex()
{
    const int x = m_assaultHex.column, y = m_assaultHex.row;
    // Each attacking hex in turn moves its committed non-passengers in stack order until the next
    // would pass the stacking strength limit, and the walk stops there. Strength restarts from the
    // defending hex's current stack, so earlier advances count: limit 10, hex at 6, units 3 and 3
    // move the first only.
    const std::int64_t limit = m_parameters.m_maxStackStrength;
    for (const HexPos& hex : AttackingHexes()) {
        std::int64_t strength = GetStackStrength(x, y);
        std::vector<int> positions;
        int position = 0;
        for (const PlacedUnit& unit : m_stacks.At(hex.column, hex.row)) {
            ++position;
            if (!HasStatus(unit, kUnitInAssault) || HasStatus(unit, kUnitCarried))
                continue;
            const std::int64_t own = IsLeader(unit) ? 0 : unit.m_strength;
            if (strength + own > limit)
                break;
            strength += own;
            positions.push_back(position);
        }
        // The riders of a loaded unit come along with it.
        if (!positions.empty())
            MoveUnitsBetweenHexes(hex.column, hex.row, x, y, positions.data(), static_cast<int>(positions.size()));
    }
    RenewOccupation();
    // A cave taken is marked revealed.
    if ((HexFlagsAt(x, y) & kHexCave) != 0)
        m_hexFlags.At(x, y) |= kHexCaveRevealed;
}

bool CGameAssault::ResolveAssault(String& out)
{
    out = String();
    String refusal;
    // Same checks as CanResolveAssault, which also recomputes the totals read below.
    CanResolveAssault(refusal);
    if (!refusal.IsEmpty())
        return false;
    // Undo takes back moves only, never a result.
    ClearUndo();

    // Every value of the resolution comes from the one recomputation above.
    const int x = m_assaultHex.column, y = m_assaultHex.row;
    const int attackerSide = m_map.GetSide();
    const int defenderSide = SideInHex(x, y);
    // The attack has no terrain multiplier here; terrain enters per defender through the modifier.
    const int attack = ClampToInt(std::int64_t { m_attackTotal } + GetAttackLeaderBonus());
    const int counter = ClampToInt(std::int64_t { m_counterAssaultTotal } + GetDefenceLeaderBonus());
    const int defence = m_defenceTotal;
    const int attackerDefence = m_attackerDefenceTotal;
    const std::int64_t defenderStrength = m_defenderStrength;
    const std::int64_t attackerStrength = m_attackerStrength;
    const double multiplier = GetAssaultTerrainMultiplier();
    const int terrain = GetEffectiveTerrain(x, y);

    // Results remove and reduce units: every walk below holds the units of
    // this moment and skips one that is gone.
    struct Defender {
        UnitNode* node;
        bool takesResult;
    };
    std::vector<Defender> defenders;
    const UnitNode* previous = nullptr;
    for (UnitNode* node = m_stacks.At(x, y).Head(); node; node = node->next) {
        // A passenger, by status or by standing right behind a loaded unit, takes no fire of its
        // own.
        defenders.push_back({ node, !HasStatus(node->value, kUnitCarried) && !IsLoaded(previous) });
        previous = node;
    }
    const std::vector<Attacker> attackers = CollectAttackers();
    const auto present = [this](int cx, int cy, const UnitNode* node) { return GetStackPosition(cx, cy, node) != 0; };

    // The assaulted marks are set before any result, for the three-phase rule against attacking
    // twice.
    for (const Defender& defender : defenders)
        if (!HasStatus(defender.node->value, kUnitCarried))
            defender.node->value.m_status |= kUnitAssaulted;
    for (const Attacker& attacker : attackers)
        attacker.node->value.m_status |= kUnitAssaulted;

    std::string report = "Defenders result:\n";
    const bool hidden = IsSideInfoHidden(defenderSide);
    for (const Defender& defender : defenders) {
        if (!defender.takesResult || !present(x, y, defender.node))
            continue;
        const PlacedUnit& unit = defender.node->value;
        const double modifier = m_parameters.GetTerrainPercentFor(terrain, unit) * multiplier;
        report += "    " + (hidden ? std::string("Unknown") : unit.GetShortName().str()) + " ";
        String result;
        // Each defender is fired on with the full attack against the total defence, with its own
        // terrain percent times the assault multiplier as modifier.
        ApplyFireResult(result, attack, 1, attack, defence, x, y, defender.node, modifier, false, false);
        report += result.str() + "\n";
    }
    report += "Attackers result:\n";
    for (const Attacker& attacker : attackers) {
        if (!attacker.takesResult || !present(attacker.x, attacker.y, attacker.node))
            continue;
        // Counter-fire is shared by strength: defenders of 12 SP against an attacker of 5 out of
        // 20 SP give 12 × 5 / 20 = 3 shots.
        const int shots
            = attackerStrength == 0 ? 0 : ClampToInt(defenderStrength * attacker.strength / attackerStrength);
        report += "    " + attacker.node->value.GetShortName().str() + " ";
        String result;
        ApplyFireResult(
            result, counter, shots, 1, attackerDefence, attacker.x, attacker.y, attacker.node, 1.0, false, false);
        report += result.str() + "\n";
    }

    for (PlacedUnit& unit : m_stacks.At(x, y))
        if (!HasStatus(unit, kUnitCarried))
            unit.m_status |= kUnitAssaulted;
    for (const Attacker& attacker : attackers) {
        if (!present(attacker.x, attacker.y, attacker.node) || HasStatus(attacker.node->value, kUnitCarried))
            continue;
        PlacedUnit& unit = attacker.node->value;
        // Points are charged after the fire, only to attackers still present and not carried;
        // disruption doubles the cost and so does carrying a passenger: cost 5 for a disrupted
        // carrier becomes 20.
        const int moveCost = GetMoveCost(unit, attacker.x, attacker.y, x, y, ClampToInt(attackerStrength), true);
        std::int64_t points = AssaultPoints(unit, moveCost);
        if (HasStatus(unit, kUnitDisrupted))
            points *= 2;
        // A carrier pays again for the passenger it brings.
        if (IsLoaded(attacker.node) && attacker.node->next)
            points *= 2;
        unit.SpendActionPoints(ClampToInt(points));
    }

    // The defenders give way only when broken and at least one present attacker is undisrupted.
    const bool attackersLeft = std::any_of(attackers.begin(), attackers.end(), [&](const Attacker& attacker) {
        return present(attacker.x, attacker.y, attacker.node) && !HasStatus(attacker.node->value, kUnitDisrupted);
    });
    String outcome;
    if (AreDefendersBroken() && attackersLeft)
        ApplyOutcome(outcome, attackerSide);
    report += outcome.str();
    // An emptied hex, by any of the outcomes or by the fire, is advanced into.
    if (m_stacks.At(x, y).IsEmpty())
        AdvanceIntoDefendingHex();
    if (IsHiddenInformationOn())
        RenewOccupation();
    // Clearing last releases every assault mark, those of units that advanced included.
    ClearAssault();

    // The last report line loses its newline.
    if (!report.empty() && report.back() == '\n')
        report.pop_back();
    out = String(std::move(report));
    return true;
}
