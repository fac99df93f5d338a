/*
 * Exercises CGameData's unit operations on a small sample battle: sorting units for loading and
 * unloading, applying those lists, eliminations and strength losses, stack moves that must keep
 * riders directly below their carriers, tallies, contact and organisation marks, reinforcement
 * entry, scatter and hazardous landings. Each case builds the same platoon types through SetUp,
 * and most case loops call SetUp again so every case starts from a fresh battle. Units are placed
 * with Add and identified by their tag (m_value), and expectations compare tag lists top first.
 * Random outcomes are pinned by seeding the global generator and comparing its state before and
 * after a call, which shows whether any draw happened.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/GameHexMarks.h"
#include "model/Random.h"
#include "tests/HeadlessFrame.h"
#include "tests/model/SampleBattle.h"

namespace {

// Platoon types of these tests. Nation 0 fights on side 0, nation 1 on side 1.
constexpr std::uint32_t kRifle = 101; // armed foot unit that can be carried
constexpr std::uint32_t kTruck = 121; // carrier
constexpr std::uint32_t kHalftrack = 131; // carrier that carries anything
constexpr std::uint32_t kSpotter = 141; // dropped units of this type are unavailable, not low on ammunition
constexpr std::uint32_t kJeep = 151; // can be carried, and tows
constexpr std::uint32_t kTank = 201; // armed vehicle, neither carries nor is carried
constexpr std::uint32_t kGun = 311; // artillery without movement of its own, carried
// Leaders are the exception in the landing tests: an air drop does not disrupt them, and they land
// on dry ground without a draw.
constexpr std::uint32_t kLeader = 401;
// Used as the opposing unit that holds, or stands next to, a landing hex in the scatter and
// landing tests.
constexpr std::uint32_t kEnemy = 1101;

// A seed whose first draw of the global generator lies in [low, high).
std::uint32_t SeedWithFirstDraw(double low, double high)
{
    // Tries seeds upward from 1 and returns the first whose first Next() falls in the range. The
    // loop only ends when a seed qualifies, so the range must be reachable. The hazardous-landing
    // test asks for [0.99, 1.0), one fixed high draw from which each case's expected strength
    // follows.
    for (std::uint32_t seed = 1;; ++seed) {
        CRandomGenerator generator(seed);
        const double u = generator.Next();
        if (u >= low && u < high)
            return seed;
    }
}

// Adds helpers for tag lists of node vectors, loss-table lookups and whole-map terrain on top of
// the sample battle.
class UnitOperationsTest : public SampleBattleTest {
protected:
    // Registers the nine platoon types these tests use. Calling it again inside a case loop
    // rebuilds the battle, so hexes, the loss table and the eliminated list start empty for each
    // case, as the per-case expectations below require.
    void SetUp() override
    {
        Build({ MakeType(kRifle, 6, kMoveFoot, 0x2), MakeType(kTruck, 12, 0, kCarryPassengers),
                  MakeType(kHalftrack, 10, 0, kCarryPassengers, 0, kExtraCarriesPassengers),
                  MakeType(kSpotter, 6, kMoveFoot, 0x2, 0x8), MakeType(kJeep, 12, 0, 0x2 | kCarryTows),
                  MakeType(kTank, 10, 0, 0, kTargetHard), MakeType(kGun, 0, 0, kPassengerHeavyGun),
                  MakeType(kLeader, 6, kMoveFoot), MakeType(kEnemy, 6, kMoveFoot, 0x2) },
            { kRifle, kTank, kEnemy }, true);
    }

    using SampleBattleTest::Tags;

    // Tags of a vector of nodes, such as the lists ClassifyLoadUnload fills, in vector order. The
    // using declaration keeps the base class's per-hex overload visible beside this one.
    static std::vector<int> Tags(const std::vector<UnitNode*>& nodes)
    {
        std::vector<int> tags;
        for (const UnitNode* node : nodes)
            tags.push_back(node->value.m_value);
        return tags;
    }

    // Reads the loss-table entry of a platoon type by the type's index in m_platoonTypes. The
    // index is cast without a check, so id must be one of the types SetUp builds.
    int Loss(std::uint32_t id) const
    {
        return m_game->m_losses[static_cast<std::size_t>(m_game->m_platoonTypes.IndexOf(Type(id)))];
    }

    // Sets the terrain of every hex of the 5-column by 4-row sample map, the same bounds the
    // scatter prediction passes to NeighbourHex.
    void SetTerrainEverywhere(int terrain)
    {
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 4; ++r)
                m_game->m_map.EditHex(c, r).terrain = terrain;
    }
};

TEST_F(UnitOperationsTest, ClassifySortsTheListedUnitsForLoading)
{
    // One stack entry: a platoon type and its starting status bits.
    struct Member {
        std::uint32_t id;
        std::uint32_t status;
    };
    struct Case {
        const char* name;
        std::vector<Member> stack; // tags 1, 2, ... from the top
        // The stack positions the player selects, passed to ClassifyLoadUnload in this order.
        std::vector<int> positions;
        std::vector<int> unload, passengers, carriers, spare;
        // Strength totals of the unload and passenger lists. Every unit here is added with
        // strength 3, so three rifle passengers give 9, one unloading rifle gives 3, and two
        // riding trucks give 6.
        int unloadStrength, passengerStrength;
    } const cases[] = {
        { "three passengers and two carriers",
            { { kRifle, 0 }, { kRifle, 0 }, { kRifle, 0 }, { kTruck, 0 }, { kTruck, 0 } }, { 1, 2, 3, 4, 5 }, {},
            { 1, 2, 3 }, { 4, 5 }, {}, 0, 9 },
        { "a carried unit is to unload", { { kTruck, kUnitCarrying }, { kRifle, kUnitCarried }, { kRifle, 0 } },
            { 2, 3 }, { 2 }, { 3 }, {}, {}, 3, 3 },
        { "a loaded carrier is neither carrier nor passenger",
            { { kTruck, kUnitCarrying }, { kRifle, kUnitCarried }, { kTruck, 0 }, { kTank, 0 } }, { 1, 3, 4 }, {},
            { 4 }, { 3 }, { 1 }, 0, 0 },
        { "spare units ride with idle carriers, last first",
            { { kTruck, 0 }, { kTruck, 0 }, { kTank, 0 }, { kLeader, 0 } }, { 1, 2, 3, 4 }, {}, { 4, 3 }, { 1, 2 }, {},
            0, 0 },
        { "a carrier that carries anything lets another ride", { { kHalftrack, 0 }, { kTruck, 0 } }, { 1, 2 }, {},
            { 2 }, { 1 }, {}, 0, 3 },
        { "the last carrier takes the place of the one that rides", { { kTruck, 0 }, { kHalftrack, 0 }, { kTruck, 0 } },
            { 1, 2, 3 }, {}, { 1, 3 }, { 2 }, {}, 0, 6 },
        { "carriers of one kind stay carriers", { { kTruck, 0 }, { kTruck, 0 } }, { 1, 2 }, {}, {}, { 1, 2 }, {}, 0,
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the battle so that hex (0, 0) is empty before this case's stack is added.
        SetUp();
        int tag = 1;
        for (const Member& member : c.stack)
            Add(0, 0, member.id, tag++, 3, member.status);
        CGameData::LoadUnloadLists lists;
        // In the first case, positions 1 to 5 select three idle rifles and two idle trucks: the
        // rifles become passengers (3 × 3 = 9) and the trucks carriers. In the second case, the
        // carried rifle 2 goes to unload and the free rifle 3 becomes a passenger, 3 strength
        // each.
        ASSERT_TRUE(Game().ClassifyLoadUnload(0, 0, c.positions.data(), static_cast<int>(c.positions.size()), lists));
        EXPECT_EQ(Tags(lists.unload), c.unload);
        EXPECT_EQ(Tags(lists.passengers), c.passengers);
        EXPECT_EQ(Tags(lists.carriers), c.carriers);
        EXPECT_EQ(Tags(lists.spare), c.spare);
        EXPECT_EQ(lists.unloadStrength, c.unloadStrength);
        EXPECT_EQ(lists.passengerStrength, c.passengerStrength);
    }
    // A selection that names position 1 twice is refused, and the carriers list is left empty.
    CGameData::LoadUnloadLists lists;
    const int twice[] = { 1, 1 };
    EXPECT_FALSE(Game().ClassifyLoadUnload(0, 0, twice, 2, lists));
    EXPECT_TRUE(lists.carriers.empty());
}

TEST_F(UnitOperationsTest, LoadingPutsEachPassengerDirectlyBelowItsCarrier)
{
    // Rifle 1 is digging in, in an assault and has moved. The last two arguments of Add are a
    // unit's facing and its second side.
    Add(0, 0, kRifle, 1, 3, kUnitDiggingIn | kUnitInAssault | kUnitMoved, HexSide::North, HexSide::SouthWest);
    Add(0, 0, kTruck, 2, 3, 0, HexSide::NorthEast, HexSide::North);
    Add(0, 0, kGun, 3, 2, 0, HexSide::South, HexSide::SouthEast);
    Add(0, 0, kTruck, 4, 3, 0, HexSide::North, HexSide::NorthWest);
    Add(0, 0, kRifle, 5);
    Add(0, 0, kRifle, 6);
    // The selection holds three passengers (rifles 1 and 6, gun 3) and two carriers (trucks 2 and
    // 4). With only two carriers, the first two passengers board and rifle 6 is left over.
    const int positions[] = { 1, 3, 6, 2, 4 };
    CGameData::LoadUnloadLists lists;
    ASSERT_TRUE(Game().ClassifyLoadUnload(0, 0, positions, 5, lists));
    ASSERT_TRUE(Game().ApplyLoadUnload(0, 0, lists));

    // Each carrier now sits directly above its passenger: truck 2 over rifle 1, truck 4 over gun
    // 3. Rifles 5 and 6 keep their order below.
    EXPECT_EQ(Tags(0, 0), (std::vector<int> { 2, 1, 4, 3, 5, 6 })) << "two boarded, the third passenger stays";
    EXPECT_EQ(Unit(0, 0, 2).m_status, kUnitCarried | kUnitMoved) << "boarding ends digging in and the assault";
    EXPECT_EQ(Unit(0, 0, 1).m_status, kUnitCarrying);
    EXPECT_EQ(Unit(0, 0, 3).m_status, kUnitCarrying);
    EXPECT_EQ(Unit(0, 0, 6).m_status, 0u);
    // Truck 2 keeps its own North rather than taking the rifle's SouthWest. Truck 4 drops its
    // NorthWest for the gun's SouthEast.
    EXPECT_EQ(Unit(0, 0, 1).m_secondFacing, HexSide::North) << "a carrier of a moving passenger keeps its side";
    EXPECT_EQ(Unit(0, 0, 3).m_secondFacing, HexSide::SouthEast) << "a towed gun lends its carrier its side";
    EXPECT_EQ(Tags(lists.passengers), (std::vector<int> { 1, 3, 6 }));
    // After loading, rifle 1 is at position 2 and gun 3 at position 4. The list entries are the
    // nodes now at those positions.
    EXPECT_EQ(lists.passengers[0], Game().GetStackNode(0, 0, 2)) << "entries name the boarded nodes";
    EXPECT_EQ(lists.passengers[1], Game().GetStackNode(0, 0, 4));
}

TEST_F(UnitOperationsTest, UnloadingPutsThePassengerOnTopFacingAsItsCarrier)
{
    Add(0, 0, kTank, 1, 3, 0, HexSide::North, HexSide::North);
    Add(0, 0, kTruck, 2, 3, kUnitCarrying, HexSide::SouthEast, HexSide::NorthEast);
    Add(0, 0, kRifle, 3, 3, kUnitCarried | kUnitMoved, HexSide::North, HexSide::South);
    // Selecting only the carried rifle puts it in the unload list. Applying moves it to the top,
    // so position 1 now holds the rifle and position 3 the truck.
    const int positions[] = { 3 };
    CGameData::LoadUnloadLists lists;
    ASSERT_TRUE(Game().ClassifyLoadUnload(0, 0, positions, 1, lists));
    ASSERT_TRUE(Game().ApplyLoadUnload(0, 0, lists));

    EXPECT_EQ(Tags(0, 0), (std::vector<int> { 3, 1, 2 }));
    const PlacedUnit& passenger = Unit(0, 0, 1);
    EXPECT_EQ(passenger.m_status, kUnitMoved);
    EXPECT_EQ(passenger.m_facing, HexSide::SouthEast);
    EXPECT_EQ(passenger.m_secondFacing, HexSide::NorthEast) << "it takes over its carrier's second side";
    const PlacedUnit& carrier = Unit(0, 0, 3);
    EXPECT_EQ(carrier.m_status, 0u) << "the carrier is no longer loaded";
    EXPECT_EQ(carrier.m_secondFacing, HexSide::NorthWest) << "the carrier covers the side behind it";
    // The unload entry is the rifle's node at its new top position.
    EXPECT_EQ(lists.unload[0], Game().GetStackNode(0, 0, 1));
}

TEST_F(UnitOperationsTest, UnloadingTreatsOnlyALoadedUnitAboveAsTheCarrier)
{
    // The top unit's list neighbour "above" is the bottom unit; it is no carrier.
    Add(0, 0, kRifle, 1, 3, kUnitCarried, HexSide::South, HexSide::SouthWest);
    Add(0, 0, kTank, 2, 3, 0, HexSide::North, HexSide::North);
    Add(0, 0, kTruck, 3, 3, kUnitCarrying, HexSide::NorthEast, HexSide::NorthWest);
    // An unloaded unit above a carried one is no carrier either.
    Add(1, 1, kTank, 1, 3, 0, HexSide::North, HexSide::North);
    Add(1, 1, kRifle, 2, 3, kUnitCarried, HexSide::South, HexSide::SouthEast);

    for (HexPos hex : { HexPos { 0, 0 }, HexPos { 1, 1 } }) {
        SCOPED_TRACE(hex.column);
        // The rifle to unload is at position 1 in hex (0, 0) and at position 2 in hex (1, 1). In
        // both hexes it ends on top at position 1.
        const int carried[] = { hex.column == 0 ? 1 : 2 };
        CGameData::LoadUnloadLists lists;
        ASSERT_TRUE(Game().ClassifyLoadUnload(hex.column, hex.row, carried, 1, lists));
        ASSERT_TRUE(Game().ApplyLoadUnload(hex.column, hex.row, lists));
        const PlacedUnit& unloaded = Unit(hex.column, hex.row, 1);
        EXPECT_EQ(unloaded.m_status, 0u);
        EXPECT_EQ(unloaded.m_facing, HexSide::South) << "no carrier: its own facing";
    }
    // Truck 3 was not treated as the rifle's carrier, so it keeps both its carrying bit and its
    // second side.
    EXPECT_EQ(Unit(0, 0, 3).m_status, kUnitCarrying) << "the bottom unit keeps its passenger state";
    EXPECT_EQ(Unit(0, 0, 3).m_secondFacing, HexSide::NorthWest);
    // The tank, now second in hex (1, 1), keeps its own second side.
    EXPECT_EQ(Unit(1, 1, 2).m_secondFacing, HexSide::North);
}

TEST_F(UnitOperationsTest, UnloadingARiderThatCarriesARiderOfItsOwn)
{
    // A truck (1) carrying a jeep (2) that tows a gun (3), as a battle file
    // stacks a carriable carrier: the jeep is both carried and loaded.
    constexpr std::uint32_t kFree = 0;
    struct Case {
        const char* name;
        std::vector<int> positions;
        std::vector<int> tags; // top first, after unloading
        std::vector<std::uint32_t> statuses;
        std::vector<HexSide> facings;
        std::vector<HexSide> seconds;
    } const cases[] = {
        { "the gun leaves the jeep, then the jeep the truck", { 2, 3 }, { 2, 3, 1 }, { kFree, kFree, kFree },
            { HexSide::North, HexSide::SouthEast, HexSide::North },
            { HexSide::NorthEast, HexSide::South, HexSide::NorthWest } },
        { "the jeep leaves with its gun, then the gun leaves the jeep", { 3, 2 }, { 3, 2, 1 }, { kFree, kFree, kFree },
            { HexSide::North, HexSide::North, HexSide::North },
            { HexSide::NorthEast, HexSide::SouthWest, HexSide::SouthEast } },
        { "the jeep leaves towing its gun", { 2 }, { 2, 3, 1 }, { kUnitCarrying, kUnitCarried, kFree },
            { HexSide::North, HexSide::SouthWest, HexSide::North },
            { HexSide::NorthEast, HexSide::NorthWest, HexSide::South } },
    };
    // In the third case only the jeep unloads. It takes the truck's North and NorthEast, the gun
    // stays below it as its rider with its own SouthWest and NorthWest, and the truck ends with
    // second side South.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the same three-unit chain, in which the jeep is both carried and
        // loaded.
        SetUp();
        Add(0, 0, kTruck, 1, 3, kUnitCarrying, HexSide::North, HexSide::NorthEast);
        Add(0, 0, kJeep, 2, 3, kUnitCarried | kUnitCarrying, HexSide::SouthEast, HexSide::South);
        Add(0, 0, kGun, 3, 2, kUnitCarried, HexSide::SouthWest, HexSide::NorthWest);
        CGameData::LoadUnloadLists lists;
        const int count = static_cast<int>(c.positions.size());
        ASSERT_TRUE(Game().ClassifyLoadUnload(0, 0, c.positions.data(), count, lists));
        // The unload list keeps the selection order, and the cases show that order decides the
        // final stack: {2, 3} and {3, 2} end differently.
        ASSERT_EQ(Tags(lists.unload), c.positions);
        ASSERT_TRUE(Game().ApplyLoadUnload(0, 0, lists));

        EXPECT_EQ(Tags(0, 0), c.tags);
        std::vector<std::uint32_t> statuses;
        std::vector<HexSide> facings;
        std::vector<HexSide> seconds;
        for (const PlacedUnit& unit : Game().m_stacks.At(0, 0)) {
            statuses.push_back(unit.m_status);
            facings.push_back(unit.m_facing);
            seconds.push_back(unit.m_secondFacing);
        }
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_EQ(facings, c.facings);
        EXPECT_EQ(seconds, c.seconds);
        // After applying, each unload entry must still point at a node in the hex, and that node's
        // tag must be the one selected at the same index.
        for (int i = 0; i < count; ++i) {
            const int position = Game().GetStackPosition(0, 0, lists.unload[static_cast<std::size_t>(i)]);
            ASSERT_NE(position, 0) << "entries name live nodes";
            EXPECT_EQ(Unit(0, 0, position).m_value, c.positions[static_cast<std::size_t>(i)]);
        }
    }
}

TEST_F(UnitOperationsTest, ApplyRefusesListsThatWouldBreakTheStack)
{
    Add(0, 0, kRifle, 1);
    Add(0, 0, kTruck, 2);
    Add(0, 0, kTruck, 3, 3, kUnitCarrying);
    Add(0, 0, kRifle, 4, 3, kUnitCarried);
    Add(1, 1, kRifle, 9);
    // Nodes are looked up before any case runs and there is no SetUp in the loop. Each refusal
    // must therefore leave the stack untouched for the next case.
    auto node = [this](int x, int y, int position) { return Game().GetStackNode(x, y, position); };
    struct Case {
        const char* name;
        // Aggregate order, as the cases read: unload list, unload strength, passengers, passenger
        // strength, carriers, spare.
        CGameData::LoadUnloadLists lists;
    } const cases[] = {
        { "a passenger of another hex", { {}, 0, { node(1, 1, 1) }, 0, { node(0, 0, 2) }, {} } },
        { "one unit in two lists", { {}, 0, { node(0, 0, 1) }, 0, { node(0, 0, 1) }, {} } },
        { "a carrier already loaded", { {}, 0, { node(0, 0, 1) }, 0, { node(0, 0, 3) }, {} } },
        { "a passenger already carried", { {}, 0, { node(0, 0, 4) }, 0, { node(0, 0, 2) }, {} } },
        { "a unit to unload that is not carried", { { node(0, 0, 1) }, 3, {}, 0, {}, {} } },
        { "no node", { { nullptr }, 0, {}, 0, {}, {} } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGameData::LoadUnloadLists lists = c.lists;
        EXPECT_FALSE(Game().ApplyLoadUnload(0, 0, lists));
        // A refused call changes nothing: the order stays 1 to 4, truck 2 stays idle and rifle 4
        // stays carried.
        EXPECT_EQ(Tags(0, 0), (std::vector<int> { 1, 2, 3, 4 }));
        EXPECT_EQ(Unit(0, 0, 2).m_status, 0u);
        EXPECT_EQ(Unit(0, 0, 4).m_status, kUnitCarried);
    }
}

TEST_F(UnitOperationsTest, EliminationsAndStrengthLossesCountInTheLossTable)
{
    Add(0, 0, kRifle, 1, 3);
    Add(0, 0, kTank, 2, 4);
    Add(1, 1, kRifle, 3, 2);
    // Rifle 1 (strength 3) and rifle 3 (strength 2) are eliminated, so the rifle loss entry is 3 +
    // 2 = 5. The tank is untouched and books nothing.
    ASSERT_TRUE(Game().EliminateUnit(0, 0, Game().GetStackNode(0, 0, 1)));
    ASSERT_TRUE(Game().EliminateUnit(1, 1, Game().GetStackNode(1, 1, 0)));
    // A node from hex (0, 0) passed with hex (1, 1) is refused.
    EXPECT_FALSE(Game().EliminateUnit(1, 1, Game().GetStackNode(0, 0, 1))) << "a unit of another hex";
    EXPECT_EQ(Tags(0, 0), (std::vector<int> { 2 }));
    EXPECT_TRUE(Game().m_stacks.At(1, 1).IsEmpty());
    EXPECT_EQ(Loss(kRifle), 5);
    EXPECT_EQ(Loss(kTank), 0);
    std::vector<int> eliminated;
    for (const PlacedUnit& unit : Game().m_eliminated)
        eliminated.push_back(unit.m_value);
    EXPECT_EQ(eliminated, (std::vector<int> { 1, 3 }));

    struct Case {
        int strength;
        int n;
        int after;
        int lost;
    } const cases[] = { { 3, 2, 1, 2 }, { 3, 10, 1, 2 }, { 5, 0, 5, 0 }, { 4, -3, 4, 0 }, { 1, 1, 1, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strength << " less " << c.n);
        // The loss is measured as a difference because the tank's entry carries over between
        // cases; no SetUp runs in this loop.
        const int before = Loss(kTank);
        // The unit is in no hex. ApplyStrengthLoss changes its strength in place and books the
        // points under its type.
        PlacedUnit unit = MakeUnit(Type(kTank), 1, c.strength, 0);
        Game().ApplyStrengthLoss(unit, c.n);
        EXPECT_EQ(unit.m_strength, c.after);
        EXPECT_EQ(Loss(kTank) - before, c.lost);
    }
}

// Where a hex breaks the carrier rule: a carried unit without a carrier
// right above it, or a loaded carrier without a rider right below it.
std::string CarrierRuleBreach(const UnitList& stack)
{
    // Walks the stack from top to bottom and reports the first breach, or an empty string when the
    // hex keeps the rule. A carried unit needs the node right above it to be loaded and of a type
    // that can carry passengers. A loaded unit needs the next node to be carried.
    for (const UnitNode* node = stack.Head(); node; node = node->next) {
        const PlacedUnit& unit = node->value;
        if ((unit.m_status & kUnitCarried) != 0) {
            // For the head, prev does not mean a unit above, since the list links back to its
            // bottom unit. So a carried unit on top always counts as a breach.
            const UnitNode* above = node != stack.Head() ? node->prev : nullptr;
            if (!above || (above->value.m_status & kUnitCarrying) == 0 || !above->value.m_type->CanCarryPassengers())
                return "unit " + std::to_string(unit.m_value) + " rides without a carrier";
        }
        if ((unit.m_status & kUnitCarrying) != 0 && (!node->next || (node->next->value.m_status & kUnitCarried) == 0))
            return "unit " + std::to_string(unit.m_value) + " is loaded but carries nothing";
    }
    return "";
}

TEST_F(UnitOperationsTest, StackOperationsKeepRidersWithTheirCarriers)
{
    // Move goes from (2, 2) to the empty hex (2, 1). Eliminate takes a single node and ignores any
    // other listed positions.
    enum class Op { Move, ToTop, ToBottom, Exit, Remove, Eliminate };
    struct Case {
        const char* name;
        Op op;
        std::vector<int> positions; // Eliminate: one position
        bool done;
        std::vector<int> source; // tags of the hex afterwards
        std::vector<int> out; // moved to (2, 1), exited or eliminated
        std::vector<int> newPositions; // Move only
    } const cases[] = {
        { "a carrier moves with its rider", Op::Move, { 2 }, true, { 1, 4, 5, 6, 7 }, { 2, 3 }, { 1 } },
        { "a rider's rider comes along too", Op::Move, { 4 }, true, { 1, 2, 3, 7 }, { 4, 5, 6 }, { 1 } },
        { "a rider named first goes with its carrier", Op::Move, { 3, 2 }, true, { 1, 4, 5, 6, 7 }, { 2, 3 },
            { 2, 1 } },
        { "each listed unit learns its new place", Op::Move, { 6, 4, 1 }, true, { 2, 3, 7 }, { 4, 5, 6, 1 },
            { 3, 1, 4 } },
        { "a rider cannot move alone", Op::Move, { 3 }, false, {}, {}, {} },
        { "nor a rider that carries", Op::Move, { 5 }, false, {}, {}, {} },
        { "nor a rider's rider with a unit other than its carrier", Op::Move, { 6, 2 }, false, {}, {}, {} },
        { "a carrier to the top", Op::ToTop, { 4 }, true, { 4, 5, 6, 1, 2, 3, 7 }, {}, {} },
        { "a rider to the top", Op::ToTop, { 3 }, false, {}, {}, {} },
        { "a carrier to the bottom", Op::ToBottom, { 2 }, true, { 1, 4, 5, 6, 7, 2, 3 }, {}, {} },
        { "a rider to the bottom", Op::ToBottom, { 5 }, false, {}, {}, {} },
        { "a carrier exits with its rider", Op::Exit, { 2 }, true, { 1, 4, 5, 6, 7 }, { 2, 3 }, {} },
        { "a rider cannot exit alone", Op::Exit, { 6 }, false, {}, {}, {} },
        { "a carrier is removed with its riders", Op::Remove, { 4 }, true, { 1, 2, 3, 7 }, {}, {} },
        { "a rider cannot be removed alone", Op::Remove, { 3 }, false, {}, {}, {} },
        { "an eliminated carrier takes its rider", Op::Eliminate, { 2 }, true, { 1, 4, 5, 6, 7 }, { 2, 3 }, {} },
        { "a rider is eliminated alone", Op::Eliminate, { 3 }, true, { 1, 2, 4, 5, 6, 7 }, { 3 }, {} },
        { "a rider that carries takes its own rider", Op::Eliminate, { 5 }, true, { 1, 2, 3, 4, 7 }, { 5, 6 }, {} },
        { "a rider's rider is eliminated alone", Op::Eliminate, { 6 }, true, { 1, 2, 3, 4, 5, 7 }, { 6 }, {} },
    };
    // A refused operation must leave the source in its starting order, which is what the failing
    // cases compare against.
    const std::vector<int> all { 1, 2, 3, 4, 5, 6, 7 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A tank; a truck with a rifle; a half-track carrying a jeep that
        // tows a gun; a rifle.
        Add(2, 2, kTank, 1);
        Add(2, 2, kTruck, 2, 3, kUnitCarrying);
        Add(2, 2, kRifle, 3, 3, kUnitCarried);
        Add(2, 2, kHalftrack, 4, 3, kUnitCarrying);
        Add(2, 2, kJeep, 5, 3, kUnitCarried | kUnitCarrying);
        Add(2, 2, kGun, 6, 3, kUnitCarried);
        Add(2, 2, kRifle, 7);
        // The starting hex must already keep the carrier rule, so any breach found afterwards
        // comes from the operation.
        ASSERT_EQ(CarrierRuleBreach(Game().m_stacks.At(2, 2)), "");

        // A copy, because MoveUnitsBetweenHexes rewrites positions in place with each listed
        // unit's position in the destination.
        std::vector<int> positions = c.positions;
        const int count = static_cast<int>(positions.size());
        bool done = false;
        std::vector<int> out;
        auto tagsOf = [](const UnitList& list) {
            std::vector<int> tags;
            for (const PlacedUnit& unit : list)
                tags.push_back(unit.m_value);
            return tags;
        };
        switch (c.op) {
        case Op::Move:
            // Selecting any member of a carrier chain brings the whole chain, ordered by the first
            // listed unit of each group. In the fourth case, the gun named first brings its
            // half-track and jeep, so the destination reads 4, 5, 6, 1 and positions becomes 3, 1,
            // 4.
            done = Game().MoveUnitsBetweenHexes(2, 2, 2, 1, positions.data(), count);
            out = Tags(2, 1);
            break;
        case Op::ToTop:
            done = Game().MoveUnitsToTop(2, 2, positions.data(), count);
            break;
        case Op::ToBottom:
            done = Game().MoveUnitsToBottom(2, 2, positions.data(), count);
            break;
        case Op::Exit:
            done = Game().ExitUnits(2, 2, positions.data(), count);
            out = tagsOf(Game().m_exited);
            break;
        case Op::Remove:
            done = Game().RemoveUnits(2, 2, positions.data(), count);
            break;
        case Op::Eliminate:
            done = Game().EliminateUnit(2, 2, Game().GetStackNode(2, 2, positions.front()));
            out = tagsOf(Game().m_eliminated);
            break;
        }
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(Tags(2, 2), c.done ? c.source : all);
        EXPECT_EQ(out, c.out);
        // Both hexes are checked after every operation, including refused ones, where (2, 1) stays
        // empty and passes trivially.
        EXPECT_EQ(CarrierRuleBreach(Game().m_stacks.At(2, 2)), "");
        EXPECT_EQ(CarrierRuleBreach(Game().m_stacks.At(2, 1)), "");
        if (c.op == Op::Move) {
            EXPECT_EQ(positions, c.done ? c.newPositions : c.positions);
            if (c.done) {
                // m_lastMove records the whole moved group, riders included, in destination order,
                // and stays unset when the move is refused.
                ASSERT_TRUE(Game().m_lastMove.has_value());
                EXPECT_EQ(Game().m_lastMove->m_count, static_cast<int>(c.out.size())) << "riders are part of the move";
                std::vector<int> recorded;
                for (const PlacedUnit& unit : Game().m_lastMove->m_units)
                    recorded.push_back(unit.m_value);
                EXPECT_EQ(recorded, c.out);
            } else {
                EXPECT_FALSE(Game().m_lastMove.has_value());
            }
        }
    }
}

TEST_F(UnitOperationsTest, TallyCountsUnitsOnAndOffTheMap)
{
    Add(0, 0, kRifle, 1, 3, kUnitDisrupted);
    Add(0, 0, kTank, 2);
    Add(4, 3, kRifle, 3);
    // An off-map rifle, tag 4, counts toward the tally like the units on the map.
    Game().m_offMapUnits.Append(OffMapUnit { MakeUnit(Type(kRifle), 4, 3, kUnitDisrupted), 0, 0 });
    Add(4, 3, kRifle, 5);
    // The last unit of (4, 3) loses its type and is not counted anywhere.
    Game().m_stacks.At(4, 3).Last()->value.m_type = nullptr;
    // The stale single entry must not survive: counts is resized to one entry per platoon type.
    std::vector<int> counts { 7 };
    std::vector<int> reduced;
    Game().TallyUnitsByType(counts, reduced);
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(Game().m_platoonTypes.Count()));
    auto at = [&](const std::vector<int>& values, std::uint32_t id) {
        return values[static_cast<std::size_t>(Game().m_platoonTypes.IndexOf(Type(id)))];
    };
    // Rifles 1 and 3 on the map plus off-map rifle 4 make 3. Rifle 5 has no type and is skipped.
    EXPECT_EQ(at(counts, kRifle), 3);
    EXPECT_EQ(at(reduced, kRifle), 2);
    EXPECT_EQ(at(counts, kTank), 1);
    EXPECT_EQ(at(reduced, kTank), 0);
    EXPECT_EQ(at(counts, kTruck), 0);
}

TEST_F(UnitOperationsTest, CycleSendsTheTopUnitDownWithItsPassenger)
{
    struct Member {
        std::uint32_t id;
        std::uint32_t status;
    };
    struct Case {
        const char* name;
        std::vector<Member> stack;
        std::vector<int> after;
    } const cases[] = {
        { "the top goes to the bottom", { { kRifle, 0 }, { kTank, 0 }, { kRifle, 0 } }, { 2, 3, 1 } },
        { "a carrier takes its passenger along", { { kTruck, kUnitCarrying }, { kRifle, kUnitCarried }, { kTank, 0 } },
            { 3, 1, 2 } },
        { "a carrier coming up stays with its passenger",
            { { kTank, 0 }, { kTruck, kUnitCarrying }, { kRifle, kUnitCarried } }, { 2, 3, 1 } },
        { "a carried carrier takes its own rider along",
            { { kTruck, kUnitCarrying }, { kJeep, kUnitCarried | kUnitCarrying }, { kGun, kUnitCarried },
                { kTank, 0 } },
            { 4, 1, 2, 3 } },
        { "riders alone go round once", { { kRifle, kUnitCarried }, { kRifle, kUnitCarried } }, { 1, 2 } },
        { "one unit stays", { { kRifle, 0 } }, { 1 } },
        { "an empty hex stays empty", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        int tag = 1;
        for (const Member& member : c.stack)
            Add(2, 2, member.id, tag++, 3, member.status);
        // In the second case, the truck and its rifle go down together, leaving the tank on top:
        // 3, 1, 2. In the fourth case, the truck, jeep and gun go down as one chain.
        Game().CycleStack(2, 2);
        EXPECT_EQ(Tags(2, 2), c.after);
    }
    // A hex outside the map must be accepted and left alone.
    Game().CycleStack(-1, 7); // off the map: nothing to do
}

TEST_F(UnitOperationsTest, ContactAndOrganisationPresence)
{
    Add(0, 0, kRifle, 1);
    struct Case {
        int side;
        int kind;
        bool contacted;
    } const cases[] = { { 1, 2, true }, { 1, 1, false }, { 0, 2, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " kind " << c.kind);
        // Both contact grids are cleared each time so that only this case's cells are set.
        Game().m_contact[0].Fill(ContactCell());
        Game().m_contact[1].Fill(ContactCell());
        Game().m_contact[c.side].At(0, 0).kind = c.kind;
        Game().m_contact[c.side].At(1, 0).kind = c.kind;
        // Only a kind-2 cell in side 1's grid makes the side 0 rifle's hex count as contacted.
        // Kind 1 there, or kind 2 in side 0's own grid, does not. Hex (1, 0) gets the same cell
        // but holds no unit, so it never counts.
        EXPECT_EQ(Game().IsOccupiedHexContacted(0, 0), c.contacted);
        EXPECT_FALSE(Game().IsOccupiedHexContacted(1, 0)) << "an empty hex";
    }

    OrgTree& tree = Game().m_orgTree;
    ASSERT_NE(tree.FindNode(104), nullptr);
    // Marking node 201 beforehand checks that the refresh clears stale marks.
    tree.FindNode(201)->m_mark = 1;
    Game().m_stacks.At(0, 0).Head()->value.m_node = tree.FindNode(104);
    // With the rifle attached to node 104, the refresh marks 104, 102 and 101. Of the nodes
    // checked, 105, 106, 107 and 201 stay clear.
    Game().RefreshOrgPresence();
    for (int id : { 104, 102, 101 })
        EXPECT_EQ(tree.FindNode(id)->m_mark, 1) << id;
    for (int id : { 105, 106, 107, 201 })
        EXPECT_EQ(tree.FindNode(id)->m_mark, 0) << id;
}

TEST_F(UnitOperationsTest, EntryPlacementSlowsUnitsByTheStrengthAlreadyEntered)
{
    struct Member {
        std::uint32_t id;
        int strength;
        std::uint32_t status;
    };
    struct Case {
        const char* name;
        int divisor;
        std::uint8_t enteredBefore;
        std::vector<Member> group;
        std::vector<int> actionPoints;
        int enteredAfter;
    } const cases[] = {
        { "every unit slows the next", 2, 0, { { kRifle, 4, 0 }, { kRifle, 4, 0 }, { kRifle, 4, 0 } }, { 100, 80, 60 },
            12 },
        { "a divisor of 0 counts as 1", 0, 0, { { kRifle, 3, 0 }, { kRifle, 3, 0 } }, { 100, 70 }, 6 },
        { "a negative divisor counts as 1", -5, 0, { { kRifle, 3, 0 }, { kRifle, 3, 0 } }, { 100, 70 }, 6 },
        { "a large divisor spreads the entry", 100, 250, { { kRifle, 3, 0 } }, { 80 }, 253 },
        { "points never go below 0 and the count stops at 255", 1, 250, { { kRifle, 10, 0 }, { kRifle, 3, 0 } },
            { 0, 0 }, 255 },
        { "a hostile strength only fills the count", 1, 5,
            { { kRifle, std::numeric_limits<int>::max(), 0 }, { kRifle, 1, 0 } }, { 50, 0 }, 255 },
        { "a passenger without a carrier enters unloaded", 1, 0, { { kRifle, 3, kUnitCarried }, { kRifle, 2, 0 } },
            { 100, 70 }, 5 },
        { "a passenger neither slows nor is slowed", 1, 0,
            { { kTruck, 4, kUnitCarrying }, { kRifle, 3, kUnitCarried }, { kTank, 2, 0 } }, { 100, 55, 60 }, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add(2, 2, kTank, 9, 3, 0, HexSide::North, HexSide::North);
        // The byte at the entry hex holds the strength already entered there. Expectations show it
        // growing by each unit's strength and stopping at 255.
        Game().m_phaseBytes.At(2, 2) = c.enteredBefore;
        ReinforcementGroup group(2, 2);
        int tag = 1;
        for (const Member& member : c.group) {
            PlacedUnit unit = MakeUnit(Type(member.id), tag++, member.strength, member.status);
            // Every unit starts with 55 points. A passenger that still has 55 after placement was
            // neither reset to 100 nor slowed.
            unit.m_actionPoints = 55;
            group.m_units.Append(unit);
        }
        HexList hexes;
        ASSERT_TRUE(Game().PlaceReinforcementGroup(group, c.divisor, hexes));
        std::vector<int> tags { 9 };
        std::vector<int> points;
        for (std::size_t i = 1; i <= c.group.size(); ++i) {
            tags.push_back(static_cast<int>(i));
            points.push_back(Unit(2, 2, static_cast<int>(i) + 1).m_actionPoints);
        }
        // The tank already at (2, 2) stays on top, and the group follows in its own order.
        EXPECT_EQ(Tags(2, 2), tags) << "the group enters below the units already there, in order";
        EXPECT_EQ(points, c.actionPoints);
        EXPECT_EQ(Game().m_phaseBytes.At(2, 2), c.enteredAfter);
        EXPECT_EQ(hexes.Count(), 1u);
        // Placement works on copies: the group's own first unit still has 55 points afterwards.
        EXPECT_EQ(group.m_units.Head()->value.m_actionPoints, 55) << "the group itself is left as it was";
    }
}

TEST_F(UnitOperationsTest, EntryPlacementSpreadsSecondSidesAndTakesTheObjective)
{
    Add(2, 2, kTank, 9, 3, 0, HexSide::North, HexSide::North);
    Game().m_objectives.At(2, 2) = ObjectiveCell { 3, 1 };
    ReinforcementGroup group(2, 2);
    group.m_units.Append(MakeUnit(Type(kRifle), 1, 3, 0, HexSide::North, HexSide::South));
    group.m_units.Append(MakeUnit(Type(kRifle), 2, 3, 0, HexSide::North, HexSide::South));
    HexList hexes;
    ASSERT_TRUE(Game().PlaceGroupAtEntry(group, 1, hexes));
    // Both rifles arrive asking for South as second side. With the tank on North, they end on
    // NorthWest and NorthEast, so no two of the three share a side.
    EXPECT_EQ(Unit(2, 2, 2).m_secondFacing, HexSide::NorthWest);
    EXPECT_EQ(Unit(2, 2, 3).m_secondFacing, HexSide::NorthEast);
    // Entering takes the objective hex for the group's nation, 0.
    EXPECT_EQ(Game().m_objectives.At(2, 2).nation, 0);

    // Column 5 lies beyond the 5-column map. The group is refused with its starting placement and
    // with placement 2, and nothing is added to the hex list.
    ReinforcementGroup offMap(5, 0);
    offMap.m_units.Append(MakeUnit(Type(kRifle), 3, 3, 0));
    HexList none;
    EXPECT_FALSE(Game().PlaceReinforcementGroup(offMap, 1, none));
    offMap.m_placement = 2;
    EXPECT_FALSE(Game().PlaceReinforcementGroup(offMap, 1, none));
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(UnitOperationsTest, ScatterWithoutStepsLandsEveryUnitOnTheEntryHex)
{
    struct Case {
        const char* name;
        std::uint32_t placement;
        std::vector<std::uint32_t> statuses; // rifle, leader, spotter
        int actionPoints;
        ArrivalMark mark;
    } const cases[] = {
        { "an air drop disrupts all but leaders", 1,
            { kUnitLowAmmo | kUnitDisrupted, 0, kUnitUnavailable | kUnitDisrupted }, 0, { -1, false } },
        { "a scattered landing marks the arrival", 2 | 4, { 0, 0, 0 }, 55, { 0, true } },
        { "the mark's flag comes from the group", 2, { 0, 0, 0 }, 55, { 0, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The headless frame records each placement callback once it is attached.
        CHeadlessFrame frame(Game());
        frame.Attach();
        ReinforcementGroup group(2, 2);
        group.m_placement = c.placement;
        int tag = 1;
        for (std::uint32_t id : { kRifle, kLeader, kSpotter }) {
            PlacedUnit unit = MakeUnit(Type(id), tag++, 3, 0);
            unit.m_actionPoints = 55;
            group.m_units.Append(unit);
        }
        HexList hexes;
        // The state is taken before placing, so any draw would show as a change. With no scatter
        // steps and a safe hex, there must be none.
        const std::uint32_t state = GlobalRandomGenerator().State();
        ASSERT_TRUE(Game().PlaceReinforcementGroup(group, 1, hexes));
        EXPECT_EQ(GlobalRandomGenerator().State(), state) << "no steps and safe ground: no draws";
        EXPECT_EQ(Tags(2, 2), (std::vector<int> { 1, 2, 3 }));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Unit(2, 2, i + 1).m_status, c.statuses[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(Unit(2, 2, i + 1).m_actionPoints, c.actionPoints) << i;
        }
        EXPECT_EQ(Game().m_arrivalMarks.At(2, 2).value, c.mark.value);
        EXPECT_EQ(Game().m_arrivalMarks.At(2, 2).flag, c.mark.flag);
        // Each record carries the entry hex, the group's nation and the group's placement flags
        // unchanged.
        ASSERT_EQ(frame.m_placements.size(), 3u) << "the placement callback runs once per unit";
        for (const PlacementRecord& record : frame.m_placements) {
            EXPECT_EQ(record.column, 2);
            EXPECT_EQ(record.row, 2);
            EXPECT_EQ(record.nation, 0);
            EXPECT_EQ(record.placementFlags, c.placement);
        }
        EXPECT_EQ(hexes.Count(), 1u);
    }
}

TEST_F(UnitOperationsTest, ScatterWalksFromTheEntryHexByTheGlobalDraws)
{
    SetTerrainEverywhere(kTerrainOpen);
    const HexPos entry { 2, 1 };
    const int steps = 3;
    // The landing of each unit as the draws of a seed would walk it.
    auto predict = [&](std::uint32_t seed) {
        CRandomGenerator generator(seed);
        std::vector<HexPos> landings;
        // The two units take consecutive draws from one generator, three each. The game must draw
        // in the same sequence for the landings to match.
        for (int unit = 0; unit < 2; ++unit) {
            HexPos at = entry;
            for (int step = 0; step < steps; ++step) {
                // A draw scaled by 7 and truncated picks a direction. A value of 6, or a neighbour
                // off the 5 by 4 map, leaves the unit where it is for that step.
                const int d = static_cast<int>(generator.Next() * 7.0);
                HexPos next;
                if (d < 6 && NeighbourHex(NthHexSide(d), at.column, at.row, next, 5, 4))
                    at = next;
            }
            landings.push_back(at);
        }
        return landings;
    };
    std::uint32_t seed = 1;
    // Picks a seed whose two landings differ and whose first landing leaves the entry hex, so the
    // checks below can tell the units, and the scatter, apart.
    while (predict(seed)[0] == predict(seed)[1] || predict(seed)[0] == entry)
        ++seed;
    const std::vector<HexPos> landings = predict(seed);

    CHeadlessFrame frame(Game());
    frame.Attach();
    ReinforcementGroup group(entry.column, entry.row);
    group.m_placement = 2;
    group.m_scatterSteps = steps;
    group.m_units.Append(MakeUnit(Type(kRifle), 1, 3, 0));
    group.m_units.Append(MakeUnit(Type(kRifle), 2, 3, 0));
    HexList hexes;
    // The global generator is seeded just before scattering so the game draws exactly the
    // predicted sequence.
    SetRandomSeed(seed);
    ASSERT_TRUE(Game().ScatterGroup(group, hexes));
    for (int i = 0; i < 2; ++i) {
        const HexPos at = landings[static_cast<std::size_t>(i)];
        SCOPED_TRACE(testing::Message() << "unit " << i + 1 << " at " << at.column << ", " << at.row);
        ASSERT_FALSE(Game().m_stacks.At(at.column, at.row).IsEmpty());
        EXPECT_EQ(Game().m_stacks.At(at.column, at.row).Head()->value.m_value, i + 1);
        EXPECT_EQ(frame.m_placements[static_cast<std::size_t>(i)].column, at.column);
        EXPECT_EQ(frame.m_placements[static_cast<std::size_t>(i)].row, at.row);
        EXPECT_TRUE(HexListContains(hexes, at.column, at.row));
    }
    // The entry hex is listed as well, even though the first unit's landing is elsewhere.
    EXPECT_TRUE(HexListContains(hexes, entry.column, entry.row));
}

TEST_F(UnitOperationsTest, ScatteredUnitThatCannotLandIsEliminated)
{
    struct Case {
        const char* name;
        HexPos entry;
        bool enemyThere;
    } const cases[] = {
        { "open water", { 1, 0 }, false },
        { "a hex the enemy holds", { 2, 2 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CHeadlessFrame frame(Game());
        frame.Attach();
        if (c.enemyThere)
            Add(c.entry.column, c.entry.row, kEnemy, 9);
        ReinforcementGroup group(c.entry.column, c.entry.row);
        group.m_placement = 1;
        group.m_units.Append(MakeUnit(Type(kRifle), 1, 3, 0));
        group.m_units.Append(MakeUnit(Type(kTruck), 2, 4, kUnitCarrying));
        group.m_units.Append(MakeUnit(Type(kRifle), 3, 2, kUnitCarried));
        HexList hexes;
        ASSERT_TRUE(Game().ScatterGroup(group, hexes));
        EXPECT_EQ(Tags(c.entry.column, c.entry.row), c.enemyThere ? std::vector<int> { 9 } : std::vector<int> {});
        std::vector<int> eliminated;
        for (const PlacedUnit& unit : Game().m_eliminated)
            eliminated.push_back(unit.m_value);
        // The loss table books every eliminated unit: rifles 3 + 2 = 5 and the truck 4.
        EXPECT_EQ(eliminated, (std::vector<int> { 1, 2, 3 })) << "a carrier's passenger shares its fate";
        EXPECT_EQ(Loss(kRifle), 5);
        EXPECT_EQ(Loss(kTruck), 4);
        // The callback still runs for each of the three units, though none lands.
        EXPECT_EQ(frame.m_placements.size(), 3u);
    }
}

TEST_F(UnitOperationsTest, ScatterLandsACarrierWithItsPassenger)
{
    Add(2, 2, kTank, 9);
    ReinforcementGroup group(2, 2);
    group.m_placement = 2;
    group.m_units.Append(MakeUnit(Type(kRifle), 1, 3, kUnitCarried)); // no carrier before it
    group.m_units.Append(MakeUnit(Type(kTruck), 2, 4, kUnitCarrying));
    group.m_units.Append(MakeUnit(Type(kRifle), 3, 3, kUnitCarried));
    HexList hexes;
    ASSERT_TRUE(Game().ScatterGroup(group, hexes));
    // All three land below the tank in group order. Only the leading rifle, with no carrier before
    // it, loses its carried bit.
    EXPECT_EQ(Tags(2, 2), (std::vector<int> { 9, 1, 2, 3 }));
    EXPECT_EQ(Unit(2, 2, 2).m_status, 0u) << "a passenger without a carrier lands unloaded";
    EXPECT_EQ(Unit(2, 2, 3).m_status, kUnitCarrying);
    EXPECT_EQ(Unit(2, 2, 4).m_status, kUnitCarried);

    // In the forest a passenger of no strength cannot land; its carrier does,
    // and then carries nothing.
    ReinforcementGroup forest(2, 0);
    forest.m_placement = 2;
    forest.m_units.Append(MakeUnit(Type(kTruck), 4, 4, kUnitCarrying));
    forest.m_units.Append(MakeUnit(Type(kRifle), 5, 0, kUnitCarried));
    ASSERT_TRUE(Game().ScatterGroup(forest, hexes));
    // The rifle of strength 0 is eliminated, and the truck, which landed, no longer counts as
    // loaded.
    EXPECT_EQ(Tags(2, 0), (std::vector<int> { 4 }));
    EXPECT_EQ(Unit(2, 0, 1).m_status & kUnitCarrying, 0u);
    ASSERT_EQ(Game().m_eliminated.Count(), 1u);
    EXPECT_EQ(Game().m_eliminated.Head()->value.m_value, 5);

    // A carrier that cannot land there takes its passenger with it, even
    // where the passenger alone could have landed.
    ReinforcementGroup lost(2, 0);
    lost.m_placement = 2;
    lost.m_units.Append(MakeUnit(Type(kTruck), 6, 0, kUnitCarrying));
    lost.m_units.Append(MakeUnit(Type(kRifle), 7, 3, kUnitCarried));
    ASSERT_TRUE(Game().ScatterGroup(lost, hexes));
    EXPECT_EQ(Tags(2, 0), (std::vector<int> { 4 }));
    // Eliminated now holds rifle 5, truck 6 and rifle 7, so the count goes from 1 to 3 although
    // rifle 7 had strength 3.
    EXPECT_EQ(Game().m_eliminated.Count(), 3u);
}

TEST_F(UnitOperationsTest, AScatteredPassengerKeepsItsSecondSideAndCoversNone)
{
    Add(2, 2, kTank, 9, 3, 0, HexSide::North, HexSide::North);
    ReinforcementGroup group(2, 2);
    group.m_placement = 2;
    group.m_units.Append(MakeUnit(Type(kTruck), 1, 4, kUnitCarrying, HexSide::North, HexSide::None));
    group.m_units.Append(MakeUnit(Type(kRifle), 2, 3, kUnitCarried, HexSide::SouthEast, HexSide::SouthWest));
    group.m_units.Append(MakeUnit(Type(kRifle), 3, 3, 0, HexSide::SouthWest, HexSide::None));
    HexList hexes;
    ASSERT_TRUE(Game().ScatterGroup(group, hexes));
    ASSERT_EQ(Tags(2, 2), (std::vector<int> { 9, 1, 2, 3 }));
    // The carrier takes the first side its facing finds free; its passenger
    // rides with the side it came with, which covers nothing, so the next
    // unit may take that side too.
    EXPECT_EQ(Unit(2, 2, 2).m_secondFacing, HexSide::NorthWest);
    EXPECT_EQ(Unit(2, 2, 3).m_secondFacing, HexSide::SouthWest);
    EXPECT_EQ(Unit(2, 2, 3).m_status, kUnitCarried);
    EXPECT_EQ(Unit(2, 2, 4).m_secondFacing, HexSide::SouthWest);
    // The union counts North for the tank and SouthWest once, although both rifles hold it.
    EXPECT_EQ(Game().GetStackSecondSides(2, 2).Value(),
        HexSide::North.Value() | HexSide::NorthWest.Value() | HexSide::SouthWest.Value());
}

TEST_F(UnitOperationsTest, HazardousLandingsCostADrawnShareOfStrength)
{
    // One high first draw serves every case, so the strength after a draw depends only on whether
    // the hex is rough or severe. From 4, rough leaves 3 and severe leaves 1.
    const std::uint32_t high = SeedWithFirstDraw(0.99, 1.0);
    struct Case {
        const char* name;
        int terrain;
        bool airDrop;
        bool frozen;
        std::uint32_t id;
        int strength;
        bool enemyNear;
        bool landed;
        int after; // strength after; -1: no draw at all
    } const cases[] = {
        { "forest without air drop is severe", kTerrainForest, false, false, kRifle, 3, false, true, 1 },
        { "one point in forest loses nothing", kTerrainForest, false, false, kRifle, 1, false, true, 1 },
        { "forest for an air drop is rough", kTerrainForest, true, false, kRifle, 4, false, true, 3 },
        { "marsh for an air drop is severe", kTerrainMarsh, true, false, kRifle, 4, false, true, 1 },
        { "frozen marsh is open ground", kTerrainMarsh, true, true, kRifle, 4, false, true, -1 },
        { "village is severe without air drop", kTerrainVillage, false, false, kRifle, 4, false, true, 1 },
        { "wadi is rough without air drop", kTerrainWadi, false, false, kRifle, 4, false, true, 3 },
        { "open ground next to the enemy is severe", kTerrainOpen, false, false, kRifle, 4, true, true, 1 },
        { "open ground is safe", kTerrainOpen, true, false, kRifle, 4, false, true, -1 },
        { "open water refuses", kTerrainWater, false, false, kRifle, 4, false, false, -1 },
        { "frozen water is safe", kTerrainWater, false, true, kRifle, 4, false, true, -1 },
        { "a leader lands anywhere dry", kTerrainForest, false, false, kLeader, 2, true, true, -1 },
        { "a unit of no strength cannot land", kTerrainForest, false, false, kRifle, 0, false, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Game().m_map.EditHex(2, 2).terrain = c.terrain;
        // Frozen ground turns marsh into open ground and water into safe ground, as the cases
        // show.
        Game().m_terrain.water = c.frozen ? TerrainConditions::kFrozen : 0;
        if (c.enemyNear)
            Add(2, 1, kEnemy, 9);
        PlacedUnit unit = MakeUnit(Type(c.id), 1, c.strength, 0);
        SetRandomSeed(high);
        EXPECT_EQ(Game().TryLandUnit(unit, 2, 2, c.airDrop), c.landed);
        // Compares the state with the seed just set. Cases marked -1 must leave it unchanged;
        // every other case, including the strength-0 unit that is refused, must draw.
        const bool drew = GlobalRandomGenerator().State() != high;
        EXPECT_EQ(drew, c.after != -1);
        const int after = c.after == -1 ? c.strength : c.after;
        EXPECT_EQ(unit.m_strength, after);
        // Only a landing that drew is disrupted. A refused landing and a safe one are not.
        EXPECT_EQ((unit.m_status & kUnitDisrupted) != 0, c.landed && c.after != -1);
        // Points lost on a hazardous landing go into the loss table: for example, a severe landing
        // from 4 to 1 books 3.
        EXPECT_EQ(Loss(c.id), c.strength - after) << "points lost on landing count as losses";
    }
    // The enemy holding the hex refuses the landing before any draw.
    SetUp();
    // An enemy unit in the landing hex itself refuses the landing before any draw.
    Add(2, 2, kEnemy, 9);
    PlacedUnit unit = MakeUnit(Type(kRifle), 1, 3, 0);
    SetRandomSeed(high);
    EXPECT_FALSE(Game().TryLandUnit(unit, 2, 2, false));
    EXPECT_EQ(GlobalRandomGenerator().State(), high);
}

} // namespace
