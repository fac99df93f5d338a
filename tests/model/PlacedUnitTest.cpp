/*
 * Checks how a placed unit is built, read from and written to a unit line, compared and adjusted,
 * and how reinforcement groups read and write their unit lists. Each test gets its own fixture,
 * which reads the platoon types and the organisation tree. Every unit in the tests points into
 * those two lists, so type and node pointers are compared by identity. A unit line holds, in
 * order, the type id, the node id (-1 for none), two facings, strength, action points, rating,
 * value and status, followed by three counters when the counters flag is set.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model/OrgTree.h"
#include "model/PlacedUnit.h"
#include "model/PlatoonType.h"
#include "tests/TestFiles.h"

namespace {

// The battle fixtures' platoon types and organisation, read from memory.
class PlacedUnitTest : public ::testing::Test {
protected:
    // Both fixtures must load before any test runs: the type reader's message must be empty and
    // the tree read must succeed, and a failed assertion here stops the test before the lists are
    // used.
    void SetUp() override
    {
        // The platoon fixture is passed through ScrambleText before reading, while the
        // organisation fixture is read as stored.
        std::istringstream platoons(ScrambleText(ReadFixture("battles/platoon.txt")));
        ASSERT_EQ(m_types.Read(platoons, "platoon.obx").str(), "");
        std::istringstream org(ReadFixture("battles/test.org"));
        ASSERT_TRUE(m_tree.Read(org));
    }

    // Both lookups hand back pointers into the fixture's lists, so a unit read from a line can be
    // checked against them with plain pointer equality.
    const PlatoonType* Type(std::uint32_t id) const { return m_types.FindById(id); }
    OrgNode* Node(int id) { return m_tree.FindNode(id); }

    // Reads one unit line; false when the stream failed.
    bool ReadUnit(const std::string& line, PlacedUnit& unit, bool withCounters = true)
    {
        std::istringstream in(line);
        // The counters flag selects the line form: without it the line ends after the status, and
        // the counters are left as they were.
        return static_cast<bool>(unit.Read(in, m_types, m_tree, withCounters));
    }

    static std::string Written(const PlacedUnit& unit)
    {
        std::ostringstream out;
        unit.Write(out);
        return out.str();
    }

    PlatoonTypeList m_types;
    OrgTree m_tree;
};

} // namespace

TEST_F(PlacedUnitTest, ConstructorsGiveTheDefaults)
{
    const PlacedUnit blank;
    EXPECT_EQ(blank.m_type, nullptr);
    EXPECT_EQ(blank.m_node, nullptr);
    EXPECT_EQ(blank.m_facing, HexSide::North);
    EXPECT_EQ(blank.m_secondFacing, HexSide::North);
    EXPECT_EQ(blank.m_strength, 0);
    EXPECT_EQ(blank.m_actionPoints, 100);
    EXPECT_EQ(blank.m_rating, 0);
    // A blank unit starts every counter at 3, the same value the counters keep when a line is read
    // without them.
    EXPECT_EQ(blank.m_counters[2], 3);

    // A unit built from a type and a node takes the type's full strength and the node's rating;
    // without a node it still gets a rating, 6 for type 10501.
    const PlacedUnit withNode(Type(10101), Node(103));
    EXPECT_EQ(withNode.m_strength, 6) << "the type's full strength";
    EXPECT_EQ(withNode.m_rating, 7) << "the node's rating";
    EXPECT_EQ(withNode.m_actionPoints, 100);
    EXPECT_EQ(withNode.m_status, 0u);
    EXPECT_EQ(withNode.m_secondFacing, HexSide::North);

    const PlacedUnit withoutNode(Type(10501), nullptr);
    EXPECT_EQ(withoutNode.m_strength, 4);
    EXPECT_EQ(withoutNode.m_rating, 6);
}

TEST_F(PlacedUnitTest, UnitLineRoundTripsWithoutTheTransientBits)
{
    PlacedUnit unit(Type(10101), Node(104));
    unit.m_facing = HexSide::SouthWest;
    unit.m_secondFacing = HexSide::NorthEast;
    unit.m_strength = 5;
    unit.m_actionPoints = 40;
    unit.m_rating = 4;
    unit.m_value = 9;
    unit.m_status = 0x55;
    unit.m_counters[0] = 1;
    unit.m_counters[1] = 2;
    unit.m_counters[2] = 0;
    // Facings are written as single-bit values, here SouthWest as 16 and NorthEast as 2. Of status
    // 0x55 only 0x11 is written, so the 0x44 bits never reach the line.
    EXPECT_EQ(Written(unit), "10101 104 16 2 5 40 4 9 17 1 2 0") << "0x55 is written as 0x11";

    PlacedUnit back;
    ASSERT_TRUE(ReadUnit(Written(unit), back));
    EXPECT_EQ(back.m_type, Type(10101));
    EXPECT_EQ(back.m_node, Node(104));
    EXPECT_EQ(back.m_facing, HexSide::SouthWest);
    EXPECT_EQ(back.m_secondFacing, HexSide::NorthEast);
    EXPECT_EQ(back.m_status, 0x11u);
    EXPECT_EQ(back.m_counters[1], 2);
    // Writing the read unit again gives the same line, so every field the line holds survives a
    // round trip.
    EXPECT_EQ(Written(back), Written(unit));

    // Without the counters flag the line ends after the status and the
    // counters stay 3.
    PlacedUnit old;
    // A node id of -1 reads as no node.
    ASSERT_TRUE(ReadUnit("10101 -1 1 1 6 100 6 0 0", old, false));
    EXPECT_EQ(old.m_node, nullptr);
    EXPECT_EQ(old.m_counters[0], 3);
    EXPECT_EQ(old.m_counters[2], 3);
}

TEST_F(PlacedUnitTest, RatingsAndLeadersFollowTheirNode)
{
    struct Case {
        const char* line;
        std::uint32_t type;
        int rating;
    } cases[] = {
        { "10101 104 1 1 6 100 9 0 0 3 3 3", 10101, 6 }, // above the node's 6
        { "10101 104 1 1 6 100 2 0 0 3 3 3", 10101, 2 }, // below it: kept
        { "10101 -1 1 1 6 100 9 0 0 3 3 3", 10101, 9 }, // no node, no cap
        { "10402 103 1 1 1 100 9 0 0 3 3 3", 10401, 7 }, // the node's code names the leader type
        // A leader lowered in play keeps its rating, whatever type it is read as.
        { "10402 103 1 1 1 100 2 0 0 3 3 3", 10401, 2 },
        { "10401 103 1 1 1 100 7 0 0 3 3 3", 10401, 7 }, // at the node's rating
        { "10401 101 1 1 1 100 2 0 0 3 3 3", 10401, 2 }, // no type has the node's code: type kept
        { "10401 101 1 1 1 100 8 0 0 3 3 3", 10401, 6 }, // above the node's 6
        { "10101 -1 1 1 6 100 -2147483648 0 0 3 3 3", 10101, 0 }, // hostile: never below 0
        { "10401 103 1 1 1 100 -5 0 0 3 3 3", 10401, 0 },
    };
    // Reading caps the rating at the node's rating (6 for node 104, 7 for node 103) and raises a
    // negative rating to 0. When the node's code names a type, that type replaces the one on the
    // line, so 10402 under node 103 is read as 10401.
    for (const Case& c : cases) {
        PlacedUnit unit;
        ASSERT_TRUE(ReadUnit(c.line, unit)) << c.line;
        EXPECT_EQ(unit.m_type, Type(c.type)) << c.line;
        EXPECT_EQ(unit.m_rating, c.rating) << c.line;
    }
}

TEST_F(PlacedUnitTest, FacingsThatAreNoSideAreNormalised)
{
    struct Case {
        const char* facings;
        HexSide facing;
        HexSide second;
    } cases[] = {
        { "4 32", HexSide::SouthEast, HexSide::NorthWest },
        { "3 12", HexSide::North, HexSide::None }, // a slot number in the second facing
        { "0 0", HexSide::North, HexSide::None },
        { "64 64", HexSide::North, HexSide::None },
        { "-8 -1", HexSide::North, HexSide::None },
        { "128 4294967297", HexSide::North, HexSide::None },
    };
    // A facing that is not one side's bit falls back to North for the first facing and to None for
    // the second. Zero, a sum of bits such as 3 or 12, a bit past the sides such as 64, a negative
    // value and a value too wide for 32 bits all fall back, while 4 and 32 are kept.
    for (const Case& c : cases) {
        PlacedUnit unit;
        ASSERT_TRUE(ReadUnit(std::string("10101 -1 ") + c.facings + " 6 100 6 0 0 3 3 3", unit)) << c.facings;
        EXPECT_EQ(unit.m_facing, c.facing) << c.facings;
        EXPECT_EQ(unit.m_secondFacing, c.second) << c.facings;
    }
}

TEST_F(PlacedUnitTest, BadUnitLinesFailAndLeaveTheUnit)
{
    const char* lines[] = {
        "4242 104 1 1 6 100 6 0 0 3 3 3", // no such type
        "10101 999 1 1 6 100 6 0 0 3 3 3", // no such node
        "10101 104 1 1 6 100 6 0 0 3 3", // a counter missing
        "10101 104 1 1 six 100 6 0 0 3 3 3",
        "10101 104 1 1 6 100 6 0 99999999999 3 3 3", // status beyond 32 bits
        "",
    };
    // Every one of these lines fails the read, and the unit must keep the type and strength it was
    // built with.
    for (const char* line : lines) {
        PlacedUnit unit(Type(10501), nullptr);
        EXPECT_FALSE(ReadUnit(line, unit)) << line;
        EXPECT_EQ(unit.m_type, Type(10501)) << line;
        EXPECT_EQ(unit.m_strength, 4) << line;
    }
}

TEST_F(PlacedUnitTest, LossesAndSpendingStopAtTheirFloors)
{
    struct Case {
        int start;
        int amount;
        int strength; // after ReduceStrength
        int points; // after SpendActionPoints
    } cases[] = {
        { 3, 10, 1, 0 }, { 100, 150, 1, 0 }, { 6, 2, 4, 4 }, { 6, -3, 9, 9 }, { INT_MIN, INT_MAX, 1, 0 },
        { 5, INT_MIN, INT_MAX, INT_MAX }, // saturates instead of wrapping
    };
    // Strength never drops below 1 and action points never below 0, and a negative amount adds.
    // Subtracting INT_MIN saturates at INT_MAX rather than overflowing, as the case 5 - INT_MIN
    // shows.
    for (const Case& c : cases) {
        PlacedUnit unit;
        unit.m_strength = c.start;
        unit.m_actionPoints = c.start;
        unit.ReduceStrength(c.amount);
        unit.SpendActionPoints(c.amount);
        EXPECT_EQ(unit.m_strength, c.strength) << c.start << " - " << c.amount;
        EXPECT_EQ(unit.m_actionPoints, c.points) << c.start << " - " << c.amount;
    }
}

TEST_F(PlacedUnitTest, NamesAndCommandNodes)
{
    // The name always comes from the type, but a leader's short name is its node's name when it
    // has a node, and the type's short name otherwise. A unit with no type has an empty name.
    const PlacedUnit leader(Type(10401), Node(103));
    EXPECT_EQ(leader.GetName().str(), "Company HQ");
    EXPECT_EQ(leader.GetShortName().str(), "Company HQ") << "a leader takes its node's name";
    const PlacedUnit rifles(Type(10101), Node(104));
    EXPECT_EQ(rifles.GetName().str(), "Rifle Platoon");
    EXPECT_EQ(rifles.GetShortName().str(), "Rifles");
    const PlacedUnit noNode(Type(10401), nullptr);
    EXPECT_EQ(noNode.GetName().str(), "Company HQ");
    EXPECT_EQ(noNode.GetShortName().str(), "Coy HQ");
    EXPECT_EQ(PlacedUnit().GetName().str(), "");

    // A company without sub-formations commands its platoons; a battalion
    // with companies lets a plain platoon under it command itself, but still
    // commands its artillery and leaders.
    EXPECT_EQ(rifles.GetCommandNode(), Node(102));
    EXPECT_EQ(leader.GetCommandNode(), Node(102));
    // The artillery type at node 107 answers to node 101, while a top-level node gives no command
    // node and neither does a unit without a node.
    EXPECT_EQ(PlacedUnit(Type(10301), Node(107)).GetCommandNode(), Node(101));
    EXPECT_EQ(PlacedUnit(Type(10101), Node(101)).GetCommandNode(), nullptr) << "a top-level node";
    EXPECT_EQ(noNode.GetCommandNode(), nullptr);

    std::istringstream org("1\n0\n6 44\nB1020001 1 6 Bn\n    C1020100 2 6 Coy\n        P10101 3 6 A\n    End\n"
                           "    P10101 4 6 B\n    P10401 5 6 HQ\n    End\n");
    OrgTree tree;
    ASSERT_TRUE(tree.Read(org));
    // In this tree node 1 holds company node 2, so the plain platoon at node 4 commands itself
    // while the leader type at node 5 reports to node 1.
    EXPECT_EQ(PlacedUnit(Type(10101), tree.FindNode(4)).GetCommandNode(), tree.FindNode(4));
    EXPECT_EQ(PlacedUnit(Type(10401), tree.FindNode(5)).GetCommandNode(), tree.FindNode(1));
}

TEST_F(PlacedUnitTest, EqualityIgnoresNodeFacingsAndCounters)
{
    PlacedUnit a(Type(10101), Node(104));
    PlacedUnit b = a;
    b.m_node = Node(105);
    b.m_facing = HexSide::South;
    b.m_secondFacing = HexSide::None;
    b.m_counters[0] = 0;
    // Node, facings and counters differ here, yet the units compare equal.
    EXPECT_EQ(a, b);
    int PlacedUnit::*fields[]
        = { &PlacedUnit::m_strength, &PlacedUnit::m_actionPoints, &PlacedUnit::m_rating, &PlacedUnit::m_value };
    // Raising any one of the four int fields by one makes the units differ; status and type are
    // checked the same way below.
    for (auto field : fields) {
        PlacedUnit c = a;
        ++(c.*field);
        EXPECT_NE(a, c);
    }
    PlacedUnit d = a;
    d.m_status = kUnitHidden;
    EXPECT_NE(a, d);
    d = a;
    d.m_type = Type(10501);
    EXPECT_NE(a, d);
}

TEST_F(PlacedUnitTest, ReadPassengersRideOnlyInACarrierJustAboveThem)
{
    struct Case {
        const char* why;
        std::vector<std::uint32_t> above; // types already read, top first
        bool rides;
    };
    const Case cases[] = {
        { "nothing above", {}, false },
        { "a carrier above", { 10501 }, true },
        { "a unit that cannot carry above", { 10101 }, false },
    };
    // AppendReadUnit keeps the carried flag only when the unit just before it can carry, and then
    // marks that unit as carrying. With nothing above, or a non-carrier above, the flag is
    // cleared.
    for (const Case& c : cases) {
        UnitList units;
        for (std::uint32_t id : c.above)
            units.Append(PlacedUnit(Type(id), nullptr));
        PlacedUnit passenger(Type(10101), nullptr);
        passenger.m_status = kUnitCarried;
        AppendReadUnit(units, passenger);
        EXPECT_EQ((units.Last()->value.m_status & kUnitCarried) != 0, c.rides) << c.why;
        if (!c.above.empty()) {
            EXPECT_EQ((units.Head()->value.m_status & kUnitCarrying) != 0, c.rides) << c.why;
        }
    }
}

TEST_F(PlacedUnitTest, GroupLineRoundTrips)
{
    // A new group starts at time 0 and chance 100, and reports side and nation as -1 while it
    // holds no units.
    ReinforcementGroup group(2, 3);
    EXPECT_EQ(group.m_time, 0);
    EXPECT_EQ(group.m_chance, 100);
    EXPECT_EQ(group.GetSide(), -1);
    EXPECT_EQ(group.GetNation(), -1);

    group.m_time = 6;
    group.m_chance = 50;
    group.m_placement = 3;
    group.m_scatterSteps = 4;
    group.m_units.Append(PlacedUnit(Type(10501), nullptr));
    PlacedUnit carried(Type(10101), Node(105));
    carried.m_status = kUnitCarried | kUnitInAssault;
    group.m_units.Append(carried);
    std::ostringstream out;
    ASSERT_TRUE(group.Write(out));
    // The group line holds column, row, time, chance, unit count, placement and scatter steps,
    // then one indented line per unit. The carried unit's status is written as 16 because the
    // in-assault bit is not written.
    EXPECT_EQ(out.str(),
        "2 3 6 50 2 3 4\n"
        "    10501 -1 1 1 4 100 6 0 0 3 3 3\n"
        "    10101 105 1 1 6 100 6 0 16 3 3 3\n");
    // With units in the group, side and nation are no longer -1.
    EXPECT_EQ(group.GetSide(), 0);
    EXPECT_EQ(group.GetNation(), 10);

    // The reader takes the line after the column and row.
    std::istringstream in(out.str().substr(4));
    ReinforcementGroup back(2, 3);
    // The read must replace this leftover unit, so exactly the two units from the text remain.
    back.m_units.Append(PlacedUnit());
    ASSERT_TRUE(back.Read(in, m_types, m_tree, true, true));
    ASSERT_EQ(back.m_units.Count(), 2u);
    // The carrying flag is not on the carrier's line; it is set again when the carried unit behind
    // it is read.
    EXPECT_EQ(back.m_units.Head()->value.m_status, static_cast<std::uint32_t>(kUnitCarrying))
        << "the carrier is rebuilt";
    EXPECT_EQ(back.m_units.Last()->value.m_status, static_cast<std::uint32_t>(kUnitCarried));
    EXPECT_EQ(back.m_placement, 3u);
    EXPECT_EQ(back.m_scatterSteps, 4);
    std::ostringstream again;
    back.Write(again);
    EXPECT_EQ(again.str(), out.str());
}

TEST_F(PlacedUnitTest, GroupReadingByVersionAndBadInput)
{
    struct Case {
        const char* text;
        bool withPlacement;
        bool withCounters;
        bool ok;
        std::size_t units;
    } cases[] = {
        { "4 100 0", false, false, true, 0 },
        { "4 100 0 1 2", true, true, true, 0 },
        { "4 100 1\n    10101 -1 1 1 6 100 6 0 0", false, false, true, 1 },
        { "4 100 1 1 2\n    10101 -1 1 1 6 100 6 0 0 3 3 3", true, true, true, 1 },
        { "4 100 2 0 0\n    10101 -1 1 1 6 100 6 0 0 3 3 3", true, true, false, 0 }, // one unit short
        { "4 100 1 0 0\n    4242 -1 1 1 6 100 6 0 0 3 3 3", true, true, false, 0 }, // no such type
        { "4 100 2000000000 0 0\n    10101 -1 1 1 6 100 6 0 0 3 3 3", true, true, false, 0 },
        { "4 100 -1 0 0", true, true, false, 0 },
        { "4 100", true, true, false, 0 },
        { "4 100 0 x 0", true, true, false, 0 },
    };
    // withPlacement decides whether placement and scatter steps follow the count. A count larger
    // than the units given, a negative or huge count, a missing count, a non-numeric field or an
    // unknown type fails the read, and every failed case leaves the group with no units.
    for (const Case& c : cases) {
        ReinforcementGroup group(0, 0);
        std::istringstream in(c.text);
        EXPECT_EQ(group.Read(in, m_types, m_tree, c.withPlacement, c.withCounters), c.ok) << c.text;
        EXPECT_EQ(group.m_units.Count(), c.units) << c.text;
    }

    // A carried unit behind a unit that cannot carry is unloaded.
    ReinforcementGroup group(0, 0);
    // The leader type cannot carry, so the carried unit behind it loses its flag and neither unit
    // keeps any status bits.
    std::istringstream in("0 100 2 0 0\n 10401 103 1 1 1 100 7 0 0 3 3 3\n 10101 -1 1 1 6 100 6 0 16 3 3 3\n");
    ASSERT_TRUE(group.Read(in, m_types, m_tree, true, true));
    EXPECT_EQ(group.m_units.Head()->value.m_status, 0u);
    EXPECT_EQ(group.m_units.Last()->value.m_status, 0u);
    EXPECT_EQ(group.GetNation(), 10);
}
