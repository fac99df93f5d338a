// The demo data set as the build stores it in <build>/data, read through the
// game's own readers, so that the data can never drift from the code.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/DataFile.h"
#include "model/GameHexMarks.h"
#include "model/GameWeapons.h"
#include "model/Geometry.h"
#include "model/HexGrid.h"
#include "model/HexMap.h"
#include "model/OrgTree.h"
#include "model/ParameterData.h"
#include "model/PlatoonType.h"
#include "model/Scramble.h"
#include "tests/ReloadableLayer.h"
#include "tests/TempDir.h"
#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Nation codes as the platoon files, organisation nodes and objective cells carry them. Germany is
// the only nation put on side 1; every other nation lands on side 0, as the last check of
// EachMainNationHasEveryKindOfPlatoon requires.
constexpr int kUnitedStates = 10;
constexpr int kGermany = 1;
// The turn length the launcher's battles are written for: time limits,
// arrivals and releases fall on whole turns.
constexpr int kTurnMinutes = 6;

// A type counts as indirect fire when bit 0x8 of its target flags is set. The same bit splits
// category-3 types into firing guns and non-firing headquarters below, and it chooses which range
// rules a weapon record must keep.
bool IsIndirect(const PlatoonType& type) { return (type.m_targetFlags & 0x8) != 0; }

// A category-3 type without indirect fire: it supplies and does not fire.
bool IsHeadquarters(const PlatoonType& type) { return type.IsArtillery() && !IsIndirect(type); }

// Leaders, headquarters, unarmoured transport and boats carry no weapon
// record; every other type fires.
bool IsUnarmed(const PlatoonType& type)
{
    // A passenger carrier is unarmed only when it lacks the kTargetHard bit. A carrier with that
    // bit set counts as armed and must find a weapon record.
    return type.IsLeader() || IsHeadquarters(type)
        || (type.CanCarryPassengers() && (type.m_targetFlags & kTargetHard) == 0);
}

// year * 12 + month: a date window is compared as one number.
int MonthOf(int year, int month) { return year * 12 + month; }

// Every side of a feature is set in both hexes that share it.
void ExpectFeaturesSymmetric(const HexMap& map)
{
    // Six single-bit side masks, one per hex side. The loop builds a HexSide from each mask, so
    // every side of every hex is visited.
    constexpr std::uint32_t kSides[] = { 1, 2, 4, 8, 16, 32 };
    for (int x = 0; x < map.GetWidth(); ++x) {
        for (int y = 0; y < map.GetHeight(); ++y) {
            for (std::uint32_t bits : kSides) {
                const HexSide side(bits);
                HexPos other;
                // Edge hexes have no neighbour on their outward sides, and those sides are
                // skipped. Any feature bit a map sets there is never checked.
                if (!map.GetNeighbour(side, x, y, other))
                    continue;
                for (int layer = 0; layer < kFeatureLayerCount; ++layer) {
                    // For each layer, a side recorded in this hex must be recorded as the opposite
                    // side in the neighbour, and a side absent here must be absent there too. A
                    // one-sided river or road fails here with its layer name, hex and side mask.
                    EXPECT_EQ(map.GetFeatureLayer(x, y, layer).Contains(side),
                        map.GetFeatureLayer(other.column, other.row, layer).Contains(side.Opposite()))
                        << FeatureLayerName(layer) << " at " << x << "," << y << " side " << bits;
                }
            }
        }
    }
}

// How many hexsides of a layer the map holds (each counted once per hex that records it).
int CountSides(const HexMap& map, int layer)
{
    // On a symmetric map every interior side is counted twice, once from each hex. For example, a
    // river along one side of each of 30 hexes in a column gives 60, which is why the river check
    // below compares against 2 * height.
    int count = 0;
    for (int x = 0; x < map.GetWidth(); ++x)
        for (int y = 0; y < map.GetHeight(); ++y)
            count += std::popcount(map.GetFeatureLayer(x, y, layer).Value());
    return count;
}

// Sides where a layer lies together with another one.
int CountSidesWith(const HexMap& map, int layer, int other)
{
    // Bitwise AND of the two layers' side masks in each hex, so a side counts only where both
    // layers are set. With symmetry, one bridge over a river shows up as 2.
    int count = 0;
    for (int x = 0; x < map.GetWidth(); ++x)
        for (int y = 0; y < map.GetHeight(); ++y)
            count += std::popcount(map.GetFeatureLayer(x, y, layer).Value() & map.GetFeatureLayer(x, y, other).Value());
    return count;
}

// Maps each terrain code to its number of hexes. Codes that never occur get no key, so count()
// tests presence; operator[] on a non-const copy reads an absent code as 0.
std::map<int, int> TerrainCounts(const HexMap& map)
{
    std::map<int, int> counts;
    for (int x = 0; x < map.GetWidth(); ++x)
        for (int y = 0; y < map.GetHeight(); ++y)
            ++counts[map.GetTerrain(x, y)];
    return counts;
}

// Each test gets a fresh fixture that loads the platoon types from the built data folder. A failed
// ASSERT in SetUp ends the test before its body runs.
class DemoDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // m_folder is already set at this point, because the member initialiser runs when the
        // fixture is constructed, before SetUp.
        ASSERT_TRUE(fs::is_directory(m_folder)) << "the build makes the demo data folder " << m_folder;
        int opened = 0;
        // LoadAll reads the default platoon file and the files matching the pattern. It reports
        // through the opened pointer how many files it read, and returns an empty String on
        // success.
        const String error
            = m_types.LoadAll(m_folder, PlatoonTypeList::kDefaultFileName, PlatoonTypeList::kFilePattern, &opened);
        ASSERT_TRUE(error.IsEmpty()) << error.c_str();
        // Exactly three files. A fourth matching file left in the folder would fail every test in
        // this fixture.
        ASSERT_EQ(opened, 3) << "platoon files of Germany, Great Britain and the United States (target demo_data)";
    }

    // Builds a path inside the data folder as a std::string, the form the readers below take.
    std::string PathOf(const char* name) const { return (m_folder / name).string(); }

    const fs::path m_folder = DemoDataFolder();
    PlatoonTypeList m_types;
};

// Checks every loaded type on its own, then for duplicates across the whole list.
TEST_F(DemoDataTest, PlatoonTypesAreWhole)
{
    std::set<std::uint32_t> ids;
    std::set<std::string> names;
    std::set<std::pair<int, int>> icons;
    // July 1944 with a two-digit year: 44 * 12 + 7 = 535. A type in service from month 12 of year
    // 43 (528) until month 1 of year 45 (541) passes both window checks.
    const int summer1944 = MonthOf(44, 7);
    for (const PlatoonType* type : m_types) {
        SCOPED_TRACE(type->m_name.str());
        // insert().second is false when the id was already present, so a repeated id is reported
        // at its second occurrence.
        EXPECT_TRUE(ids.insert(type->m_id).second) << "id " << type->m_id << " twice";
        // Names must be unique only within a nation. The key "name/nation" lets two nations share
        // a name.
        EXPECT_TRUE(names.insert(type->m_name.str() + "/" + std::to_string(type->GetNation())).second);
        // Every line was read up to its name: three distinct name parts prove
        // that every field before them parsed.
        EXPECT_FALSE(type->m_name.IsEmpty());
        EXPECT_NE(type->m_shortName, type->m_name);
        EXPECT_NE(type->m_thirdName, type->m_shortName);
        EXPECT_FALSE(type->m_pictureName.IsEmpty());
        EXPECT_GT(type->m_fullStrength, 0);
        EXPECT_GT(type->m_unitValue, 0);
        EXPECT_GE(type->DefenceFactor(), 1) << "every target has a defence";
        EXPECT_LE(MonthOf(type->m_firstYear, type->m_firstMonth), summer1944);
        EXPECT_GE(MonthOf(type->m_lastYear, type->m_lastMonth), summer1944);
        // Besides the two main nations, only nation code 9 is accepted.
        EXPECT_TRUE(type->GetNation() == kUnitedStates || type->GetNation() == kGermany || type->GetNation() == 9);
        // Only types that move have a movement profile, and every mover has one.
        EXPECT_EQ(type->m_movementAllowance > 0, CGameMovementCosts::GetRowIndex(type, 0) >= 0);
        // The map draws a symbol of the art's 14 and a picture icon of the
        // nation's own, one per type.
        EXPECT_GE(type->SymbolIndex(), 0);
        // Symbol index lies in 0..13 and icon index in 0..35.
        EXPECT_LT(type->SymbolIndex(), 14);
        // The pair (nation, icon) must be unique, so two nations may reuse the same icon index,
        // but one nation may not.
        EXPECT_TRUE(icons.insert({ type->GetNation(), type->IconIndex() }).second) << "icon used twice";
        EXPECT_GE(type->IconIndex(), 0);
        EXPECT_LT(type->IconIndex(), 36);
        // For armoured targets, the armour may not grow from front to flank to rear. Soft targets
        // are not checked.
        if (type->m_targetFlags & kTargetHard) {
            EXPECT_GE(type->FrontDefence(), type->FlankDefence()) << "front armour at least the flank's";
            EXPECT_GE(type->FlankDefence(), type->RearDefence()) << "flank armour at least the rear's";
        }
    }
}

TEST_F(DemoDataTest, EachMainNationHasEveryKindOfPlatoon)
{
    // LoadWeapons takes no path, so it runs inside a ScopedCurrentDir on the data folder, and the
    // braces bound that switch.
    CGameWeapons weapons;
    {
        ScopedCurrentDir inData(m_folder);
        weapons.LoadWeapons();
    }
    // Binds each type to its weapon record by type id. The static CGameWeapons queries in the
    // predicates below read the type's bound record, so this must come first.
    for (PlatoonType* type : m_types)
        type->m_weapon = weapons.FindWeapon(static_cast<std::int32_t>(type->m_id));

    using Test = bool (*)(const PlatoonType&);
    // One kind of platoon: the failure text, the minimum count each main nation must reach, and
    // the predicate. The capture-less lambdas below convert to the plain function pointer Test.
    struct Kind {
        const char* name;
        int atLeast;
        Test test;
    };
    const Kind kinds[] = {
        { "leader types (battalion and company)", 2, [](const PlatoonType& t) { return t.IsLeader(); } },
        { "a battalion headquarters that moves", 1,
            [](const PlatoonType& t) { return IsHeadquarters(t) && t.m_movementAllowance > 0; } },
        { "rifle infantry", 1,
            [](const PlatoonType& t) {
                // Exact masks: the low two bits of the extra flags must be exactly 0x1, and both
                // bits of 0x82 in the carry flags must be set.
                return t.GetCategory() == 2 && t.IsFootMovement() && (t.m_extraFlags & 0x3) == 0x1
                    && (t.m_carryFlags & 0x82) == 0x82;
            } },
        { "engineers", 1,
            [](const PlatoonType& t) { return t.IsFootMovement() && (t.m_extraFlags & kExtraMineSurcharge) != 0; } },
        { "machine guns", 1,
            [](const PlatoonType& t) {
                // Direct-fire foot units whose soft-target range reaches at least 6 hexes.
                return t.IsFootMovement() && !IsIndirect(t) && CGameWeapons::GetMaxRangeVsSoft(&t) >= 6;
            } },
        { "mortars", 1,
            [](const PlatoonType& t) {
                return t.IsFootMovement() && IsIndirect(t) && CGameWeapons::GetSmokeRange(&t) >= 1;
            } },
        { "a towed anti-tank gun", 1,
            [](const PlatoonType& t) {
                // A type that cannot move on its own, with carry bit 0x4, and a hard-target fire
                // value of at least 10 at range 1.
                return t.m_movementAllowance == 0 && (t.m_carryFlags & 0x4) != 0
                    && CGameWeapons::GetFireValueVsHard(&t, 1) >= 10;
            } },
        { "tanks and tank destroyers or assault guns", 2,
            [](const PlatoonType& t) {
                // Armoured, with move bit 0x8, and a hard-target reach of at least 8 hexes. At
                // least two such types are required per nation.
                return (t.m_targetFlags & kTargetHard) && (t.m_moveFlags & 0x8)
                    && CGameWeapons::GetMaxRangeVsHard(&t) >= 8;
            } },
        { "a half-track or truck carrier", 1,
            [](const PlatoonType& t) { return t.IsVehicle() && (t.m_carryFlags & kCarryPassengers) != 0; } },
        { "a jeep or scout car", 1,
            [](const PlatoonType& t) { return (t.m_moveFlags & 0x1) != 0 && t.m_movementAllowance >= 50; } },
        { "off-map artillery", 1,
            [](const PlatoonType& t) {
                // An artillery type without its own movement, with indirect fire and a soft-target
                // reach of at least 40 hexes.
                return t.IsArtillery() && t.m_movementAllowance == 0 && IsIndirect(t)
                    && CGameWeapons::GetMaxRangeVsSoft(&t) >= 40;
            } },
        { "a boat", 1,
            [](const PlatoonType& t) {
                return (t.m_carryFlags & kCarryBoats) != 0 && (t.m_moveFlags & kMoveQuickLoad) != 0;
            } },
        { "an aircraft for air strikes", 1,
            [](const PlatoonType& t) {
                // An aircraft type must have a positive first value against both hard and soft
                // targets.
                return t.IsCategoryFive() && CGameWeapons::GetFirstValueVsHard(&t) > 0
                    && CGameWeapons::GetFirstValueVsSoft(&t) > 0;
            } },
    };
    // Every kind is counted separately for the United States and for Germany. Nation 9 is not held
    // to these minimums.
    for (const int nation : { kUnitedStates, kGermany }) {
        for (const Kind& kind : kinds) {
            int count = 0;
            for (const PlatoonType* type : m_types)
                if (type->GetNation() == nation && kind.test(*type))
                    ++count;
            EXPECT_GE(count, kind.atLeast) << kind.name << " of nation " << nation;
        }
    }
    // The side derived from the nation: 1 for Germany, 0 for everything else.
    for (const PlatoonType* type : m_types)
        EXPECT_EQ(type->GetSide(), type->GetNation() == kGermany ? 1 : 0) << type->m_name.c_str();
}

TEST_F(DemoDataTest, EveryTypeThatFiresFindsItsWeaponRecord)
{
    CGameWeapons weapons;
    {
        ScopedCurrentDir inData(m_folder);
        weapons.LoadWeapons();
    }
    // An empty weapon file fails here once, instead of once per armed type below.
    ASSERT_GT(weapons.m_weapons.Count(), 0u);
    std::set<std::int32_t> typeIds;
    for (PlatoonType* type : m_types) {
        SCOPED_TRACE(type->m_name.str());
        typeIds.insert(static_cast<std::int32_t>(type->m_id));
        type->m_weapon = weapons.FindWeapon(static_cast<std::int32_t>(type->m_id));
        // Unarmed types must find no record. A record under their id would be reported as a
        // failure, not ignored.
        if (IsUnarmed(*type)) {
            EXPECT_EQ(type->m_weapon, nullptr);
            continue;
        }
        // ASSERT here, because the queries that follow read the bound record.
        ASSERT_NE(type->m_weapon, nullptr);
        EXPECT_GT(CGameWeapons::GetNominalFirepower(type), 0);
        EXPECT_GT(CGameWeapons::GetMaxRangeVsSoft(type), 0);
        // The branch follows the rule in IsIndirect. Types with bit 0x8 must keep out of the
        // adjacent hex and have smoke; all others fire into the next hex and have no smoke.
        if (IsIndirect(*type)) {
            // No high explosive into the next hex; smoke there, and (flag
            // 0x10) out to the whole range.
            EXPECT_GE(CGameWeapons::GetMinRangeVsSoft(type), 2);
            EXPECT_GE(CGameWeapons::GetSmokeRange(type), 1);
            EXPECT_NE(type->m_targetFlags & 0x10, 0u);
        } else {
            EXPECT_EQ(CGameWeapons::GetSmokeRange(type), 0);
            // A direct-fire weapon's minimum soft range is exactly 1, the adjacent hex.
            EXPECT_EQ(CGameWeapons::GetMinRangeVsSoft(type), 1);
        }
    }
    // Every record id must be unique and must equal the id of some loaded platoon type, so no
    // stray records are left in the weapon file.
    std::set<std::int32_t> weaponIds;
    for (const WeaponRecord& record : weapons.m_weapons) {
        EXPECT_TRUE(weaponIds.insert(record.m_weaponId).second) << "record " << record.m_weaponId << " twice";
        EXPECT_TRUE(typeIds.count(record.m_weaponId)) << "record " << record.m_weaponId << " has no platoon type";
        // Fire never grows with range.
        for (int range = 2; range <= WeaponRecord::kMaxRange; ++range) {
            // Only neighbouring ranges where both values are positive are compared, so zeros
            // inside the minimum range or past the reach do not count. Soft values 0, 0, 8, 6, 6,
            // 0 pass; 0, 5, 7 fails at range 3.
            if (record.GetSoftValue(range) > 0 && record.GetSoftValue(range - 1) > 0) {
                EXPECT_LE(record.GetSoftValue(range), record.GetSoftValue(range - 1)) << record.m_weaponId;
            }
            if (record.GetHardValue(range) > 0 && record.GetHardValue(range - 1) > 0) {
                EXPECT_LE(record.GetHardValue(range), record.GetHardValue(range - 1)) << record.m_weaponId;
            }
        }
    }
}

// Each data line of a stored movement file, descrambled: its numbers before the note.
std::vector<int> NumbersPerRow(const fs::path& path)
{
    // Binary mode hands ReadScrambledLine the raw bytes, and that reader descrambles each line.
    std::ifstream in(path, std::ios::binary);
    std::vector<int> counts;
    std::string line;
    while (ReadScrambledLine(in, line)) {
        std::istringstream numbers(line);
        int count = 0;
        // Reads integers until the first token that is not one, so a trailing note ends the count.
        // The stream is local to each line, so a failure does not carry over.
        for (int value = 0; numbers >> value;)
            ++count;
        // Blank or whitespace-only lines are skipped. A line with text but no leading number still
        // adds a count of 0, which makes the comparison below fail.
        if (line.find_first_not_of(" \t") != std::string::npos)
            counts.push_back(count);
    }
    return counts;
}

TEST_F(DemoDataTest, MovementFilesHoldEveryRowAndTheMapThemeChoosesItsOwn)
{
    for (const char* name : { "movement.pdx", "NWE-movement.pdx" }) {
        const std::vector<int> rows = NumbersPerRow(m_folder / name);
        // Both files must hold exactly 48 data rows, each with kEntryCount numbers. An extra,
        // missing or short row shows up as a different vector.
        EXPECT_EQ(rows, std::vector<int>(48, MovementCostRecord::kEntryCount)) << name;
    }

    // The rest of the test runs in the data folder, because the layer finds its movement file by
    // name in the current folder.
    ScopedCurrentDir inData(m_folder);
    ReloadableLayer<CGameWeapons> layer;
    // With no map loaded yet, the plain file is chosen.
    EXPECT_EQ(layer.LocateMovementFile().str(), "movement.pdx");
    // A copy of the plain cost tables, taken before Reload replaces them, so the lambda can
    // compare the themed tables against it.
    const auto plain = layer.m_movementCosts;
    // True only when every row of every array has the same entries as the plain copy.
    auto sameRows = [&plain](const CGameMovementCosts& other) {
        for (std::size_t array = 0; array < plain.size(); ++array)
            for (std::size_t row = 0; row < plain[array].size(); ++row)
                if (plain[array][row].m_entries != other.m_movementCosts[array][row].m_entries)
                    return false;
        return true;
    };
    // No row may be all zeros. An all-zero row would make every terrain and feature cost zero for
    // the types bound to it.
    for (const auto& array : plain)
        for (const MovementCostRecord& row : array)
            EXPECT_TRUE(std::any_of(row.m_entries.begin(), row.m_entries.end(), [](int v) { return v != 0; }));

    // Every type that moves can cross open ground and go along a road in all
    // four ground states; a boat goes on water.
    for (PlatoonType* type : m_types) {
        // Non-movers have no movement row, as the first test requires, so they are skipped here.
        if (type->m_movementAllowance == 0)
            continue;
        // Binding the rows is what makes GetRow and the cost queries below return data for this
        // type.
        layer.BindMovementRows(*type);
        for (int array = 0; array < CGameMovementCosts::kMovementArrayCount; ++array) {
            SCOPED_TRACE(type->m_name.str() + ", ground state " + std::to_string(array));
            ASSERT_NE(CGameMovementCosts::GetRow(type, array), nullptr);
            if (type->m_carryFlags & kCarryBoats) {
                // Costs use a 6-minute turn and 250 metres per hex, the values
                // ParameterFileSetsEveryRuleConstant requires of main.pdx. Boats are checked only
                // on water.
                EXPECT_GT(CGameMovementCosts::GetTerrainCost(type, array, kTerrainWater, kTurnMinutes, 250), 0);
                continue;
            }
            const int open = CGameMovementCosts::GetTerrainCost(type, array, kTerrainOpen, kTurnMinutes, 250);
            const int road = CGameMovementCosts::GetHexsideFeatureCost(type, array, kLayerRoad, kTurnMinutes, 250);
            EXPECT_GT(open, 0);
            EXPECT_GT(road, 0);
            // A positive road cost that is not above the open-ground cost.
            EXPECT_LE(road, open) << "a road is never slower than open ground";
            EXPECT_GT(CGameMovementCosts::GetHexsideFeatureCost(type, array, kLayerHeavyBridge, kTurnMinutes, 250), 0);
        }
    }

    // The demo map belongs to the north-west Europe theme, whose own copy
    // (heavier hedgerows) replaces the plain file.
    ASSERT_EQ(layer.m_map.LoadMapFile("main.map"), nullptr);
    layer.Reload();
    EXPECT_EQ(layer.LocateMovementFile().str(), "NWE-movement.pdx");
    // At least one entry differs from the plain copy, which shows the themed file was really read
    // and not just named.
    EXPECT_FALSE(sameRows(layer));
}

TEST_F(DemoDataTest, ParameterFileSetsEveryRuleConstant)
{
    ParameterData data;
    // The parameter reader also reports success with nullptr.
    ASSERT_EQ(data.ReadParameterFile(PathOf("main.pdx")), nullptr);
    EXPECT_EQ(data.m_version, 2);
    EXPECT_FALSE(data.m_name.IsBlank());
    EXPECT_EQ(data.m_minutesPerTurn, kTurnMinutes);
    EXPECT_EQ(data.m_metresPerHex, 250);

    // Stacking: every platoon moves alone, also along a road.
    int strongest = 0;
    // The largest full strength among types that move. Immobile types are left out of the stacking
    // check.
    for (const PlatoonType* type : m_types)
        if (type->m_movementAllowance > 0)
            strongest = std::max(strongest, type->m_fullStrength);
    EXPECT_GE(data.m_maxStackUnits, 3);
    // Room for three of the strongest movers in one stack, and for one of them on a road.
    EXPECT_GE(data.m_maxStackStrength, 3 * strongest);
    EXPECT_GE(data.m_roadStackLimit, strongest);
    EXPECT_GT(data.m_defenseZeroValue, 0);
    // The stack strength limit must exceed the defence-zero value.
    EXPECT_GT(data.m_maxStackStrength, data.m_defenseZeroValue) << "room for wrecks";

    // The fire table: ascending ratios (the reader insists), chances that add
    // up to at most 100 and never fall as the ratio grows.
    ASSERT_GE(data.m_fireColumnCount, 8);
    // Starting at -1 lets the first column pass with any total of 0 or more.
    int previousSum = -1;
    for (int column = 0; column < data.m_fireColumnCount; ++column) {
        int sum = 0;
        for (int value : data.m_fireOutcomes[static_cast<std::size_t>(column)]) {
            EXPECT_GE(value, 0);
            sum += value;
        }
        EXPECT_LE(sum, 100) << "column " << column;
        // Totals may stay the same but never drop from one column to the next: 10, 20, 20, 35
        // passes; 20 then 15 fails.
        EXPECT_GE(sum, previousSum) << "column " << column;
        previousSum = sum;
    }

    // Modifiers are all set (0 would silently read as 100 percent).
    for (int terrain = 0; terrain < ParameterData::kTerrainTypes; ++terrain)
        EXPECT_GT(data.m_terrainPercent[terrain], 0) << TerrainTypeName(terrain);
    for (int layer = 0; layer < ParameterData::kHexsideLayers; ++layer)
        EXPECT_GT(data.m_hexsidePercent[layer], 0) << FeatureLayerName(layer);
    // m_value61 lies in 1..100, the same band as the dig-in cost below.
    EXPECT_GT(data.m_value61, 0);
    EXPECT_LE(data.m_value61, 100);
    EXPECT_GT(data.m_terrainValue[kTerrainForest], data.m_terrainValue[kTerrainOpen]);
    EXPECT_GT(data.m_value92, 0);
    EXPECT_GT(data.m_value93, 0);
    EXPECT_GT(data.m_value95, 0);
    EXPECT_GT(data.m_digInApCost, 0);
    EXPECT_LE(data.m_digInApCost, 100);
    EXPECT_GE(data.m_vehicleMaxClimb, 10) << "a vehicle climbs at least one level";
    // m_value132 may not exceed m_value135.
    EXPECT_LE(data.m_value132, data.m_value135);

    // The nation table closes the file: values there prove that every
    // number before it sat in its place.
    EXPECT_EQ(data.GetNationPercent(kGermany, '0'), 110);
    EXPECT_EQ(data.GetNationPercent(kUnitedStates, '0'), 100);
    EXPECT_EQ(data.GetNationPercent(kUnitedStates, '1'), 75);
}

TEST_F(DemoDataTest, OrganisationGivesEachSideABattalion)
{
    // ReadFile returns an empty String on success and an error text otherwise.
    OrgTree tree;
    const String error = tree.ReadFile(PathOf("main.org"));
    ASSERT_TRUE(error.IsEmpty()) << error.c_str();
    // The header after the version: the next unit number, then the battle's
    // month and year (July 1944).
    EXPECT_GT(tree.m_nextUnitNumber, 299);
    EXPECT_EQ(tree.m_battleMonth, 7);
    EXPECT_EQ(tree.m_battleYear, 44);

    OrgNodeList all;
    // All nodes of every level, collected into one flat list, so ids can be checked across the
    // whole tree.
    tree.CollectAllNodes(all);
    std::set<std::int32_t> ids;
    for (const OrgNode* node : all) {
        SCOPED_TRACE(node->m_nodeName.str());
        // Node ids must be unique across the whole tree.
        EXPECT_TRUE(ids.insert(node->m_id).second) << "node id " << node->m_id << " twice";
        EXPECT_FALSE(node->m_nodeName.IsBlank());
        EXPECT_GE(node->m_rating, 1);
        EXPECT_LE(node->m_rating, 9);
        // Only level-0 nodes are platoons. Their m_code must name a loaded platoon type and agree
        // with it on nation, leader and artillery.
        if (node->m_level != 0)
            continue;
        const PlatoonType* type = m_types.FindById(node->m_code);
        ASSERT_NE(type, nullptr) << "leaf code " << node->m_code << " names no platoon type";
        EXPECT_EQ(node->GetNation(), type->GetNation());
        EXPECT_EQ(node->IsLeader(), type->IsLeader());
        EXPECT_EQ(node->IsArtillery(), type->IsArtillery());
    }

    std::set<int> sides;
    // Exactly two top nodes, each a battalion formation at level 2.
    ASSERT_EQ(tree.m_topNodes.Count(), 2u);
    for (const OrgNode* top : tree.m_topNodes) {
        SCOPED_TRACE(top->m_nodeName.str());
        const FormationNode* battalion = top->AsFormation();
        ASSERT_NE(battalion, nullptr);
        EXPECT_EQ(battalion->m_level, 2);
        sides.insert(battalion->GetSide());
        int companies = 0;
        int leaders = 0;
        int artillery = 0;
        for (const OrgNode* child : battalion->m_children) {
            EXPECT_EQ(child->GetSide(), battalion->GetSide());
            // Booleans add as 0 or 1. Only level-0 children directly under the battalion count, so
            // company leaders are not included.
            leaders += child->m_level == 0 && child->IsLeader();
            artillery += child->m_level == 0 && child->IsArtillery();
            const FormationNode* company = child->AsFormation();
            // Children that are not formations are platoons held directly by the battalion. Only
            // formations are checked as companies.
            if (!company)
                continue;
            ++companies;
            EXPECT_EQ(company->m_level, 1);
            // ASSERT before Front(), so an empty company cannot be dereferenced.
            ASSERT_GE(company->m_children.Count(), 4u);
            // The company commander first, then at least three platoons.
            EXPECT_TRUE(company->m_children.Front()->IsLeader()) << company->m_nodeName.c_str();
            int platoons = 0;
            for (const OrgNode* leaf : company->m_children) {
                EXPECT_EQ(leaf->m_level, 0);
                EXPECT_EQ(leaf->GetSide(), battalion->GetSide());
                // Every non-leader leaf in the company counts as a platoon.
                platoons += !leaf->IsLeader();
            }
            EXPECT_GE(platoons, 3);
        }
        EXPECT_GE(companies, 4) << "three companies and a support company";
        EXPECT_EQ(leaders, 1) << "the battalion commander";
        EXPECT_GE(artillery, 2) << "the headquarters and the battery in support";
    }
    // The two battalions must stand on different sides, one on 0 and one on 1.
    EXPECT_EQ(sides, (std::set<int> { 0, 1 }));
}

TEST_F(DemoDataTest, DemoMapHasItsTownsRiverRoadsAndHills)
{
    // Stored as the map reader takes it: the size line is scrambled.
    {
        // Reads the file raw, without HexMap, to see the lines as stored.
        std::ifstream in(m_folder / "main.map", std::ios::binary);
        std::string versionLine;
        std::string sizeLine;
        ASSERT_TRUE(ReadDataLine(in, versionLine) && ReadDataLine(in, sizeLine));
        EXPECT_EQ(versionLine, "6");
        // The stored size line must differ from its plain text, and DescrambleLine must turn it
        // into "40 30".
        EXPECT_NE(sizeLine, "40 30");
        DescrambleLine(sizeLine);
        EXPECT_EQ(sizeLine, "40 30");
    }

    HexMap map;
    ASSERT_EQ(map.LoadMapFile(PathOf("main.map")), nullptr);
    EXPECT_EQ(map.GetVersion(), 6);
    EXPECT_EQ(map.GetWidth(), 40);
    EXPECT_EQ(map.GetHeight(), 30);
    EXPECT_EQ(map.GetRegion(), 0);
    // The theme prefix "NWE-" is also the prefix of the movement file that the movement and
    // game-object tests expect once this map is loaded.
    EXPECT_STREQ(map.GetThemePrefix(), "NWE-");
    EXPECT_EQ(map.GetElevationStep(), 10);
    // Symmetry is checked first, because the side counts below assume each interior side is seen
    // from both hexes.
    ExpectFeaturesSymmetric(map);

    std::map<int, int> terrain = TerrainCounts(map);
    for (const int type : { kTerrainVillage, kTerrainBuilding, kTerrainSuburb, kTerrainIndustrial, kTerrainOrchard,
             kTerrainMarsh, kTerrainWater })
        EXPECT_GE(terrain[type], 1) << TerrainTypeName(type);
    EXPECT_GE(terrain[kTerrainForest], 20);
    EXPECT_GE(terrain[kTerrainField], 40);

    // A count of 4 is two shared interior sides, since each side is counted from both hexes.
    for (const int layer : { kLayerRoad, kLayerUnpaved, kLayerRail, kLayerRiver, kLayerStream, kLayerHedge,
             kLayerBocage, kLayerStoneWall, kLayerHighWall, kLayerEmbankment, kLayerPath })
        EXPECT_GE(CountSides(map, layer), 4) << FeatureLayerName(layer);
    // The river runs the whole length of the map; the main road crosses it on
    // a heavy bridge, a lane on a light one; bridges stand only over water.
    EXPECT_GE(CountSides(map, kLayerRiver), 2 * map.GetHeight());
    // A value of 2 is one bridge side seen from its two hexes. So there is exactly one heavy
    // bridge over the river, and it carries the road.
    EXPECT_EQ(CountSidesWith(map, kLayerHeavyBridge, kLayerRiver), 2);
    EXPECT_EQ(CountSidesWith(map, kLayerHeavyBridge, kLayerRoad), 2);
    EXPECT_EQ(CountSidesWith(map, kLayerLightBridge, kLayerRiver), 2);
    // Every bridge side must lie over a river or a stream, so no bridge stands on dry ground.
    for (const int bridge : { kLayerHeavyBridge, kLayerMediumBridge, kLayerLightBridge }) {
        EXPECT_EQ(CountSidesWith(map, bridge, kLayerRiver) + CountSidesWith(map, bridge, kLayerStream),
            CountSides(map, bridge))
            << FeatureLayerName(bridge);
    }

    std::set<int> levels;
    for (int x = 0; x < map.GetWidth(); ++x)
        for (int y = 0; y < map.GetHeight(); ++y)
            levels.insert(map.GetElevationLevel(x, y));
    // At least five distinct elevation levels, with 0 as the lowest.
    EXPECT_GE(levels.size(), 5u);
    EXPECT_EQ(*levels.begin(), 0);

    int towns = 0;
    int rivers = 0;
    for (const MapLabel& label : map.GetLabels()) {
        // Label coordinates are cast to int before the bounds check.
        EXPECT_TRUE(map.IsOnMap(static_cast<int>(label.x), static_cast<int>(label.y))) << label.text.c_str();
        towns += label.colour == 0;
        // Colour 0 counts as a town label; a river label is colour 1 with text ending in " River".
        rivers += label.colour == 1 && label.text.view().ends_with(" River");
    }
    EXPECT_GE(towns, 2);
    EXPECT_GE(rivers, 1);
}

TEST_F(DemoDataTest, SamplerMapUsesEveryTerrainAndFeature)
{
    HexMap map;
    ASSERT_EQ(map.LoadMapFile(PathOf("sampler.map")), nullptr);
    // The sampler is an older version-3 map of 20 by 14 hexes.
    EXPECT_EQ(map.GetVersion(), 3);
    EXPECT_EQ(map.GetWidth(), 20);
    EXPECT_EQ(map.GetHeight(), 14);
    ExpectFeaturesSymmetric(map);

    const std::map<int, int> terrain = TerrainCounts(map);
    // Every terrain code from 0 to kTerrainTypeCount - 1 must occur at least once.
    for (int type = 0; type < kTerrainTypeCount; ++type)
        EXPECT_TRUE(terrain.count(type)) << TerrainTypeName(type);
    // A version-3 map carries the layers up to Escarpment.
    for (int layer = 0; layer <= kLayerEscarpment; ++layer)
        EXPECT_GT(CountSides(map, layer), 0) << FeatureLayerName(layer);

    std::set<int> levels;
    std::set<int> codes;
    for (int x = 0; x < map.GetWidth(); ++x) {
        for (int y = 0; y < map.GetHeight(); ++y) {
            levels.insert(map.GetElevationLevel(x, y));
            codes.insert(map.GetCode(x, y));
        }
    }
    // Level 12 must occur on the sampler map.
    EXPECT_TRUE(levels.count(12)) << "levels written as letters";
    // The number of distinct hex codes must equal kMaxMapCode + 1.
    EXPECT_EQ(codes.size(), static_cast<std::size_t>(kMaxMapCode + 1));
    EXPECT_EQ(map.GetLabels().Count(), 2u);
}

TEST_F(DemoDataTest, GameObjectLoadsTheWholeSetInTheDataFolder)
{
    // The game object reads its files from the current folder, so the folder is switched before it
    // is constructed.
    ScopedCurrentDir inData(m_folder);
    CGameHexMarks game;
    ASSERT_TRUE(game.m_startupError.IsEmpty()) << game.m_startupError.c_str();
    game.m_mapFileName = String("main.map");
    game.m_orgFileName = String("main.org");
    // The reload uses the map and organisation names set just above.
    const String error = game.ReloadKeepingBattle();
    ASSERT_TRUE(error.IsEmpty()) << error.c_str();

    // The game object must load as many types as the fixture loaded directly.
    EXPECT_EQ(game.m_platoonTypes.Count(), m_types.Count());
    EXPECT_EQ(game.LocateMovementFile().str(), "NWE-movement.pdx");
    // The unit-stack grid takes the map's size, 40 by 30.
    EXPECT_EQ(game.m_stacks.Width(), 40);
    EXPECT_EQ(game.m_stacks.Height(), 30);
    for (const PlatoonType* type : game.m_platoonTypes) {
        // The game's own load binds weapons and movement rows by the same rules the earlier tests
        // check by hand.
        EXPECT_EQ(type->m_weapon != nullptr, !IsUnarmed(*type)) << type->m_name.c_str();
        EXPECT_EQ(type->m_movementRows[0] != nullptr, type->m_movementAllowance > 0) << type->m_name.c_str();
    }
    OrgNodeList lowest;
    game.m_orgTree.CollectLowestFormations(lowest);
    // Ten lowest formations in all: five companies on each side.
    EXPECT_EQ(lowest.Count(), 10u) << "five companies a side";
}

// ---- The two scenarios ----

constexpr HexSide kSingleSides[] = { HexSide::North, HexSide::NorthEast, HexSide::SouthEast, HexSide::South,
    HexSide::SouthWest, HexSide::NorthWest };

// The first line where two texts differ, for a short failure message.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    // Compares the two texts line by line. A line missing on one side is shown as "(none)".
    const std::vector<std::string> linesA = SplitLines(a);
    const std::vector<std::string> linesB = SplitLines(b);
    for (std::size_t i = 0; i < std::max(linesA.size(), linesB.size()); ++i) {
        const std::string lineA = i < linesA.size() ? linesA[i] : "(none)";
        const std::string lineB = i < linesB.size() ? linesB[i] : "(none)";
        if (lineA != lineB)
            return "line " + std::to_string(i + 1) + ": \"" + lineA + "\" against \"" + lineB + "\"";
    }
    // When every line matches, the texts can still differ in how they end; "none" is returned only
    // when they are equal.
    return a == b ? "none" : "line ends";
}

// A game object built in the data folder (it reads its data files from the
// current folder, also when a battle names its map and organisation).
class ScenarioGame {
public:
    // m_inData is declared before m_game, so the folder is switched before the game object's
    // constructor reads its data. Reordering the members would construct the game in the wrong
    // folder.
    explicit ScenarioGame(const fs::path& folder)
        : m_inData(folder)
    {
    }

    // Parses a whole battle file from a string. The result of ReadBattleFile tells whether it
    // succeeded, and the error text stays in m_battleReadError.
    bool Read(const std::string& stored)
    {
        std::istringstream in(stored);
        return m_game.ReadBattleFile(in, false);
    }
    // A failed write is recorded as a test failure, but whatever text was produced is still
    // returned.
    std::string Write() const
    {
        std::ostringstream out;
        EXPECT_TRUE(m_game.WriteBattleFile(out));
        return out.str();
    }
    CGameHexMarks& operator*() { return m_game; }
    CGameHexMarks* operator->() { return &m_game; }

private:
    ScopedCurrentDir m_inData;
    CGameHexMarks m_game;
};

// Every unit of the battle: on the map, off the map and in the groups.
struct UnitAt {
    // Points into the game's own containers, so it is valid only while that game lives and is not
    // changed.
    const PlacedUnit* unit;
    // One of the literals "map", "off-map" or "group". The tests compare it through string_view.
    const char* where;
    // The stack hex for map units, the stored position for off-map units, and the group's entry
    // hex for group units.
    int column;
    int row;
};

std::vector<UnitAt> AllUnits(const CGameHexMarks& game)
{
    // Order: map units column by column, then off-map units, then each group's units.
    std::vector<UnitAt> units;
    for (int x = 0; x < game.m_stacks.Width(); ++x)
        for (int y = 0; y < game.m_stacks.Height(); ++y)
            for (const PlacedUnit& unit : game.m_stacks.At(x, y))
                units.push_back({ &unit, "map", x, y });
    for (const OffMapUnit& offMap : game.m_offMapUnits)
        units.push_back({ &offMap.unit, "off-map", offMap.column, offMap.row });
    for (const ReinforcementGroup& group : game.m_reinforcements)
        for (const PlacedUnit& unit : group.m_units)
            units.push_back({ &unit, "group", group.m_col, group.m_row });
    return units;
}

bool IsOnMapEdge(const HexMap& map, int x, int y)
{
    // On the map and in the first or last column or row.
    return map.IsOnMap(x, y) && (x == 0 || y == 0 || x == map.GetWidth() - 1 || y == map.GetHeight() - 1);
}

// A road (or lane) of the hex runs off the map.
bool RoadLeavesMap(const HexMap& map, int x, int y)
{
    // Checks both paved and unpaved road layers. A road bit on a side with no neighbour means the
    // road runs off the map there.
    for (const int layer : { kLayerRoad, kLayerUnpaved }) {
        for (const HexSide side : kSingleSides) {
            HexPos beyond;
            if (map.GetFeatureLayer(x, y, layer).Contains(side) && !map.GetNeighbour(side, x, y, beyond))
                return true;
        }
    }
    return false;
}

// What each scenario file must show: its stored version, its organisation file, and how many
// carried units survive the read on the map and in groups.
struct ScenarioCase {
    const char* file;
    int version;
    const char* orgFile;
    int carriedOnMap;
    int carriedInGroups;
};

const ScenarioCase kScenarios[] = {
    { "demo.scn", 10, "main.org", 4, 0 },
    { "delaying.scn", 1, "delaying.org", 0, 1 },
};

TEST_F(DemoDataTest, ScenariosLoadWithEveryUnitBoundToItsTypeAndNode)
{
    for (const ScenarioCase& c : kScenarios) {
        SCOPED_TRACE(c.file);
        // A fresh game per case, so nothing from the first scenario stays loaded when the second
        // is read.
        ScenarioGame game(m_folder);
        ASSERT_TRUE(game->m_startupError.IsEmpty()) << game->m_startupError.c_str();
        ASSERT_TRUE(game.Read(ReadFileText(m_folder / c.file))) << game->m_battleReadError.c_str();
        EXPECT_EQ(game->m_version, c.version);
        EXPECT_EQ(game->m_mapFileName.str(), "main.map");
        EXPECT_EQ(game->m_orgFileName.str(), c.orgFile);
        EXPECT_FALSE(game->m_title.IsBlank());
        const HexMap& map = game->m_map;

        // Each unit is one platoon of the organisation, of the node's own type.
        std::set<std::int32_t> nodes;
        // On-map unit counts, indexed by side 0 and 1.
        int onMap[2] = { 0, 0 };
        int carried = 0;
        for (const UnitAt& at : AllUnits(*game)) {
            const PlacedUnit& unit = *at.unit;
            SCOPED_TRACE(std::string(at.where) + " " + std::to_string(at.column) + "," + std::to_string(at.row));
            ASSERT_NE(unit.m_type, nullptr);
            ASSERT_NE(unit.m_node, nullptr) << unit.m_type->m_name.c_str();
            SCOPED_TRACE(unit.m_node->m_nodeName.str());
            // A node placed twice, on the map, off it or in a group, fails here.
            EXPECT_TRUE(nodes.insert(unit.m_node->m_id).second) << "node " << unit.m_node->m_id << " placed twice";
            EXPECT_EQ(unit.m_node->m_level, 0);
            // A unit's node code must be its type's id, the same rule the organisation test checks
            // for leaves.
            EXPECT_EQ(unit.m_node->m_code, unit.m_type->m_id);
            EXPECT_EQ(unit.m_node->GetSide(), unit.m_type->GetSide());
            EXPECT_EQ(unit.m_rating, unit.m_node->m_rating) << "every unit fights at its node's rating";
            EXPECT_EQ(unit.m_strength, unit.m_type->m_fullStrength) << "every unit starts at full strength";
            EXPECT_EQ(unit.m_actionPoints, 100);
            if (std::string_view(at.where) == "map")
                ++onMap[unit.m_type->GetSide()];
            // Only carried units standing on the map count toward carriedOnMap.
            carried += std::string_view(at.where) == "map" && (unit.m_status & kUnitCarried) != 0;
        }
        EXPECT_GT(onMap[0], 0);
        EXPECT_GT(onMap[1], 0);
        // The reader drops a carried mark that does not follow a carrier.
        EXPECT_EQ(carried, c.carriedOnMap);
        EXPECT_EQ(game->m_sideNations[0][0], kUnitedStates);
        EXPECT_EQ(game->m_sideNations[1][0], kGermany);

        // Groups of both sides enter at a map-edge hex, all of one side.
        std::set<int> groupSides;
        int carriedInGroups = 0;
        for (const ReinforcementGroup& group : game->m_reinforcements) {
            ASSERT_FALSE(group.m_units.IsEmpty());
            // Placement bit 1 marks an air drop, which may come down inside the map. Any other
            // group must enter at an edge hex.
            EXPECT_TRUE(IsOnMapEdge(map, group.m_col, group.m_row) || (group.m_placement & 1) != 0)
                << "a group that does not drop comes in at the edge";
            EXPECT_GE(group.m_time, 0);
            // Arrival time must be in 0 up to, but not including, the time limit, and a multiple
            // of 6 minutes.
            EXPECT_LT(group.m_time, game->m_map.GetTimeLimit()) << "it can still arrive";
            EXPECT_EQ(group.m_time % kTurnMinutes, 0) << "arrives at the start of a turn";
            EXPECT_GT(group.m_chance, 0);
            // Both sides must have at least one group, and every unit in a group must be of the
            // group's side.
            groupSides.insert(group.GetSide());
            for (const PlacedUnit& unit : group.m_units) {
                EXPECT_EQ(unit.m_type->GetSide(), group.GetSide());
                carriedInGroups += (unit.m_status & kUnitCarried) != 0;
            }
        }
        EXPECT_EQ(groupSides, (std::set<int> { 0, 1 }));
        EXPECT_EQ(carriedInGroups, c.carriedInGroups);
        EXPECT_EQ(game->m_map.GetTimeLimit() % kTurnMinutes, 0) << "the battle ends with a whole turn";
        for (const ReleaseRecord& release : game->m_releases)
            EXPECT_EQ(release.time % kTurnMinutes, 0) << "released at the start of a turn";

        // Each side's artillery fires from off the map.
        std::set<int> artillerySides;
        // Every off-map unit is artillery placed outside the map, and both sides have at least
        // one.
        for (const OffMapUnit& offMap : game->m_offMapUnits) {
            EXPECT_TRUE(offMap.unit.m_type->IsArtillery()) << offMap.unit.m_type->m_name.c_str();
            EXPECT_FALSE(map.IsOnMap(offMap.column, offMap.row));
            artillerySides.insert(offMap.unit.m_type->GetSide());
        }
        EXPECT_EQ(artillerySides, (std::set<int> { 0, 1 }));

        // One aircraft in the pool for each air strike of a side.
        int aircraft[2] = { 0, 0 };
        for (const PlatoonType* type : game->m_aircraftPool) {
            ASSERT_NE(type, nullptr);
            EXPECT_TRUE(type->IsCategoryFive()) << type->m_name.c_str();
            ++aircraft[type->GetSide()];
        }
        EXPECT_GT(aircraft[0], 0);
        EXPECT_GT(aircraft[1], 0);
        // Each side's count of aircraft in the pool must equal its air power.
        EXPECT_EQ(aircraft[0], game->m_airPower[0]);
        EXPECT_EQ(aircraft[1], game->m_airPower[1]);

        // Objectives: value for the taking, and one exit hex at the edge.
        int exits = 0;
        int valued = 0;
        for (int x = 0; x < map.GetWidth(); ++x) {
            for (int y = 0; y < map.GetHeight(); ++y) {
                const ObjectiveCell& objective = game->m_objectives.At(x, y);
                // A negative value marks the exit hex. It must stand on the map edge and belong to
                // one of the two main nations.
                if (objective.value < 0) {
                    ++exits;
                    EXPECT_TRUE(IsOnMapEdge(map, x, y)) << x << "," << y;
                    EXPECT_TRUE(objective.nation == kUnitedStates || objective.nation == kGermany);
                }
                // Positive values are objectives, and at least two are needed.
                valued += objective.value > 0;
            }
        }
        EXPECT_EQ(exits, 1);
        EXPECT_GE(valued, 2);
    }
}

TEST_F(DemoDataTest, DemoBattleIsASmallRiverCrossing)
{
    ParameterData parameters;
    ASSERT_EQ(parameters.ReadParameterFile(PathOf("main.pdx")), nullptr);
    ScenarioGame game(m_folder);
    ASSERT_TRUE(game.Read(ReadFileText(m_folder / "demo.scn"))) << game->m_battleReadError.c_str();
    const HexMap& map = game->m_map;

    // Twenty turns of a summer day, the United States moving first.
    EXPECT_EQ(game->m_map.GetCounter(), 0);
    EXPECT_EQ(game->m_map.GetTimeLimit(), 120);
    // 120 minutes at 6 minutes a turn gives 20 turns.
    EXPECT_EQ(game->m_map.GetTimeLimit() / parameters.m_minutesPerTurn, 20);
    EXPECT_EQ(game->m_firstSide, 0);
    EXPECT_EQ(game->m_map.GetSide(), game->m_firstSide);
    // A default-constructed TerrainConditions must equal the battle's conditions.
    EXPECT_EQ(game->m_terrain, TerrainConditions {}) << "dry, open water, green foliage, standing crops";
    EXPECT_GE(game->m_visibility, 15) << "far enough for air strikes";
    // Exact stored values for options and mission type.
    EXPECT_EQ(game->m_options, 88);
    EXPECT_EQ(game->m_missionType, 0);

    // The first side starts below a draw and can win on the ground alone.
    const int* t = game->m_thresholds;
    // The four thresholds must rise strictly.
    EXPECT_TRUE(t[0] < t[1] && t[1] < t[2] && t[2] < t[3]);
    int held = 0;
    int available = 0;
    for (int x = 0; x < map.GetWidth(); ++x) {
        for (int y = 0; y < map.GetHeight(); ++y) {
            const ObjectiveCell& objective = game->m_objectives.At(x, y);
            if (objective.value <= 0)
                continue;
            available += objective.value;
            // held sums the objectives whose nation falls on the first side, that is, what the
            // first side owns at the start.
            if (DefaultSideOfNation(objective.nation) == game->m_firstSide)
                held += objective.value;
        }
    }
    // Example: with thresholds 10, 20, 30, 40, a held total of 15 and an available total of 35
    // pass both checks.
    EXPECT_LE(held, t[1]);
    EXPECT_GE(available, t[2]);

    // The river splits the map: each side starts on its own bank.
    std::vector<UnitAt> units = AllUnits(*game);
    auto firstOnMap = std::find_if(units.begin(), units.end(),
        [](const UnitAt& at) { return std::string_view(at.where) == "map" && at.unit->m_type->GetSide() == 0; });
    ASSERT_NE(firstOnMap, units.end());
    // A flood fill over the map. Every hex starts at 1, and the hexes reachable from the first
    // side-0 unit without crossing a river side are set to 0.
    HexGrid<int> bank;
    bank.Allocate(map.GetWidth(), map.GetHeight(), 1);
    std::vector<HexPos> open { HexPos { firstOnMap->column, firstOnMap->row } };
    // The seed is the first map unit of side 0 in AllUnits order.
    bank.At(firstOnMap->column, firstOnMap->row) = 0;
    while (!open.empty()) {
        const HexPos from = open.back();
        open.pop_back();
        for (const HexSide side : kSingleSides) {
            HexPos to;
            // The river is read only in the hex the fill comes from. That is enough because
            // ExpectFeaturesSymmetric showed the neighbour records the same side.
            if (map.GetNeighbour(side, from.column, from.row, to) && bank.At(to.column, to.row) == 1
                && !map.GetFeatureLayer(from.column, from.row, kLayerRiver).Contains(side)) {
                bank.At(to.column, to.row) = 0;
                open.push_back(to);
            }
        }
    }
    for (const UnitAt& at : units) {
        if (std::string_view(at.where) == "map") {
            // After the fill, a hex's bank value is 0 or 1, so it must equal the side of the unit
            // standing on it.
            EXPECT_EQ(bank.At(at.column, at.row), at.unit->m_type->GetSide())
                << at.unit->m_node->m_nodeName.c_str() << " at " << at.column << "," << at.row;
        }
    }

    // Each side's headquarters stands on the map among its companies, so
    // that the turn report's supply pass resupplies them: its command node
    // is the battalion (a command range of 8 hexes), and most platoons of
    // the battalion's companies stand within that range.
    for (const int side : { 0, 1 }) {
        SCOPED_TRACE(side);
        std::vector<const UnitAt*> headquarters;
        for (const UnitAt& at : units)
            if (std::string_view(at.where) == "map" && at.unit->m_type->GetSide() == side
                && at.unit->m_type->IsArtillery())
                headquarters.push_back(&at);
        // Exactly one on-map artillery type per side, and it must be a headquarters, not a firing
        // gun.
        ASSERT_EQ(headquarters.size(), 1u);
        const UnitAt& hq = *headquarters.front();
        EXPECT_TRUE(IsHeadquarters(*hq.unit->m_type));
        const OrgNode* battalion = hq.unit->GetCommandNode();
        ASSERT_NE(battalion, nullptr);
        EXPECT_EQ(battalion->m_level, 2);
        int platoons = 0;
        int inRange = 0;
        for (const UnitAt& at : units) {
            const OrgNode* command = at.unit->GetCommandNode();
            // Only on-map non-leader platoons whose command node lies below the battalion count.
            // Platoons commanded directly by the battalion are left out.
            if (std::string_view(at.where) != "map" || at.unit->m_type->IsLeader() || !command || command == battalion
                || !battalion->IsAncestorOf(command))
                continue;
            ++platoons;
            // HexDistance of at most 8, the battalion's command range.
            inRange += HexDistance(hq.column, hq.row, at.column, at.row) <= 8;
        }
        EXPECT_GE(platoons, 12);
        // At least two thirds in range. With 12 platoons, 8 must be within 8 hexes, since 8 * 3 >=
        // 12 * 2.
        EXPECT_GE(inRange * 3, platoons * 2) << inRange << " of " << platoons;
    }

    // Reinforcements: armour along a road from the edge and an air drop
    // behind the river.
    int byRoad = 0;
    int airDrops = 0;
    // Groups that are neither air drops nor placed where a road leaves the map are not counted.
    for (const ReinforcementGroup& group : game->m_reinforcements) {
        if ((group.m_placement & 1) != 0) {
            ++airDrops;
            EXPECT_GT(group.m_scatterSteps, 0);
            // An air drop must land on the opposite bank, 1 - side, with a positive scatter.
            EXPECT_EQ(bank.At(group.m_col, group.m_row), 1 - group.GetSide()) << "dropped across the river";
        } else if (RoadLeavesMap(map, group.m_col, group.m_row)) {
            ++byRoad;
            // A road group must arrive on its own bank.
            EXPECT_EQ(bank.At(group.m_col, group.m_row), group.GetSide()) << "on its own bank";
        }
    }
    EXPECT_GE(byRoad, 1);
    EXPECT_EQ(airDrops, 1);

    // The exit hex lies where the main road leaves the map, for the attacker.
    for (int x = 0; x < map.GetWidth(); ++x) {
        for (int y = 0; y < map.GetHeight(); ++y) {
            if (game->m_objectives.At(x, y).value < 0) {
                // The exit hex must be a hex where a road runs off the map, and it belongs to the
                // first side.
                EXPECT_TRUE(RoadLeavesMap(map, x, y));
                EXPECT_EQ(DefaultSideOfNation(game->m_objectives.At(x, y).nation), game->m_firstSide);
            }
        }
    }

    // A reserve company is held until its release: exactly the units below
    // the released formation are fixed.
    ASSERT_EQ(game->m_releases.Count(), 1u);
    // The test needs exactly one release record, and its node must be a formation.
    const ReleaseRecord& release = game->m_releases.Head()->value;
    ASSERT_NE(release.node, nullptr);
    ASSERT_NE(release.node->AsFormation(), nullptr);
    EXPECT_GT(release.time, 0);
    int fixed = 0;
    for (const UnitAt& at : units) {
        bool below = false;
        // Walks from the unit's node through every parent to the root, so a unit counts as below
        // when the released node is its node or any ancestor.
        for (const OrgNode* node = at.unit->m_node; node; node = node->m_parent)
            below = below || node == release.node;
        // Only on-map units below the release carry the fixed flag. Group units below it are not
        // marked fixed but still count toward the total.
        EXPECT_EQ((at.unit->m_status & kUnitFixed) != 0, below && std::string_view(at.where) == "map")
            << at.unit->m_node->m_nodeName.c_str();
        fixed += below;
    }
    EXPECT_GE(fixed, 3);
}

TEST_F(DemoDataTest, GeneratedShapeScenarioKeepsTheGeneratorsLayout)
{
    ScenarioGame game(m_folder);
    ASSERT_TRUE(game.Read(ReadFileText(m_folder / "delaying.scn"))) << game->m_battleReadError.c_str();
    const HexMap& map = game->m_map;
    EXPECT_EQ(game->m_missionType, 2) << "Delaying Action";
    EXPECT_EQ(game->m_title.str(), "Delaying Action");
    EXPECT_EQ(game->m_map.GetSide(), game->m_firstSide) << "the attacker moves first";
    // All victory thresholds are stored as zero.
    for (const int threshold : game->m_thresholds)
        EXPECT_EQ(threshold, 0);

    // Side 0 deploys along the top, side 1 along the bottom.
    const int height = map.GetHeight();
    for (const UnitAt& at : AllUnits(*game)) {
        if (std::string_view(at.where) != "map")
            continue;
        if (at.unit->m_type->GetSide() == 0) {
            // With main.map's height of 30, integer division gives 2 * 30 / 5 = 12 and 3 * 30 / 5
            // = 18. So side 0 stands in rows 0..12 and side 1 in rows 18..29.
            EXPECT_LE(at.row, 2 * height / 5) << at.unit->m_node->m_nodeName.c_str();
        } else {
            EXPECT_GE(at.row, 3 * height / 5) << at.unit->m_node->m_nodeName.c_str();
        }
    }
    // The attacker's exit lies on the defender's home edge; the victory
    // objectives are the defender's.
    const int attackerSide = game->m_firstSide;
    for (int x = 0; x < map.GetWidth(); ++x) {
        for (int y = 0; y < height; ++y) {
            const ObjectiveCell& objective = game->m_objectives.At(x, y);
            if (objective.value < 0) {
                EXPECT_EQ(DefaultSideOfNation(objective.nation), attackerSide);
                // The exit row is 0 when the attacker is side 1, and height - 1 (29) when it is
                // side 0.
                EXPECT_EQ(y, attackerSide == 1 ? 0 : height - 1);
            } else if (objective.value > 0) {
                // Every positive objective belongs to the defender's side.
                EXPECT_EQ(DefaultSideOfNation(objective.nation), 1 - attackerSide);
            }
        }
    }
}

TEST_F(DemoDataTest, ScenariosWriteBackIdenticallyAfterOneNormalisingWrite)
{
    for (const ScenarioCase& c : kScenarios) {
        SCOPED_TRACE(c.file);
        const std::string stored = ReadFileText(m_folder / c.file);
        ScenarioGame game(m_folder);
        ASSERT_TRUE(game.Read(stored)) << game->m_battleReadError.c_str();
        // The first write normalises the stored text. Reading it back and writing again must give
        // the same bytes, or the write is not stable.
        const std::string first = game.Write();
        ASSERT_TRUE(game.Read(first)) << game->m_battleReadError.c_str();
        const std::string second = game.Write();
        EXPECT_TRUE(second == first) << FirstDifference(second, first);
        if (c.version == 10) {
            // The note, date and description after the final number are the
            // launcher's: the battle does not carry them.
            const std::string battle = stored.substr(0, std::min(stored.size(), first.size()));
            EXPECT_TRUE(first == battle) << "the demo is stored as the writer writes it; "
                                         << FirstDifference(first, battle);
            // rfind with position 0 finds the string only at the start, so this checks that the
            // text after the battle begins with the launcher's note and date.
            EXPECT_EQ(stored.substr(battle.size()).rfind("Demo battle\nJul 18 1944\n", 0), 0u);
        } else {
            // The version-1 file is written back with a first line of "10".
            EXPECT_EQ(SplitLines(first).at(0), "10");
        }
    }
}

} // namespace
