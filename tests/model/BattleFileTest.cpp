/*
 * Tests reading and writing battle files through CGameHexMarks, using fixture files copied into a
 * temporary folder. Each test builds plain battle text from a fixture or from MinimalBattle, edits
 * it with the line helpers, and passes it through Stored before Read hands it to ReadBattleFile.
 * Then it checks the game's fields, or writes the game back and compares the text. A failed read
 * is checked with ExpectNoBattle, which requires an error text and a game emptied of every battle
 * list and mark. The reload tests go through ReloadKeepingBattle and check that ids, values and
 * written text survive new data and that no last move survives it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "model/GameHexMarks.h"
#include "model/Scramble.h"
#include "tests/CostRatio.h"
#include "tests/ReloadableLayer.h"
#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Every read in these tests goes through StoredBattleText, so the tests can write battles as plain
// lines and still give the reader the form it expects.
std::string Stored(const std::string& plain) { return StoredBattleText(plain); }

// The index is zero-based, so ReplaceLine(m_v10, 0, "0") swaps the version line. An index past the
// end makes lines.at throw, which fails the test rather than writing beyond the vector.
std::string ReplaceLine(const std::string& plain, std::size_t index, const std::string& line)
{
    std::vector<std::string> lines = SplitLines(plain);
    lines.at(index) = line;
    return JoinLines(lines);
}

// The plain text with one more section line just before the "-1" line.
std::string WithSection(const std::string& plain, const std::string& line)
{
    // The "-1" line ends the sections. If the text has no such line, find gives end and the new
    // line is appended at the end instead.
    std::vector<std::string> lines = SplitLines(plain);
    auto end = std::find(lines.begin(), lines.end(), "-1");
    lines.insert(end, line);
    return JoinLines(lines);
}

// Only the first line equal to the whole of from is replaced. A missing line is a non-fatal
// failure, and the text comes back unchanged, so a fixture that no longer holds the line shows up.
// A to containing "\n" becomes two lines after JoinLines, which is how the tests split a record
// over line ends.
std::string WithLineReplaced(const std::string& plain, const std::string& from, const std::string& to)
{
    std::vector<std::string> lines = SplitLines(plain);
    auto at = std::find(lines.begin(), lines.end(), from);
    EXPECT_NE(at, lines.end()) << from;
    if (at != lines.end())
        *at = to;
    return JoinLines(lines);
}

// A version-10 battle on the test map with the given section lines.
std::string MinimalBattle(const std::string& sections)
{
    // The header lines come in version-10 order: version, title, four lines of numbers, first
    // side, options, map and organisation names, two unit-limit rows and the night line. The
    // sections follow, then the "-1" line, the "0 -1" line that also closes the loss lines in the
    // written form, and the trailer "1". With no sections this leaves a blank line before "-1",
    // and the reader skips blank lines.
    return "10\nTitle\n0 0 0 60\n0 0 0 0 20\n0 0 0 0 80 80\n0\n0 0 0 0 0\n100 100 0 0\ntest.map\ntest.org\n"
           " 3 3 3 3 3 3 3 3 3\n 3 3 3 3 3 3 3 3 3\n0 0 0\n"
        + sections + "\n-1\n0 -1\n1\n";
}

// A stream that takes only so many characters, then fails like a full disk.
class LimitedBuffer : public std::streambuf {
public:
    // The limit counts characters taken by overflow and xsputn together, so the stream accepts
    // exactly that many in total before failing.
    explicit LimitedBuffer(std::size_t limit)
        : m_left(limit)
    {
    }

protected:
    // With no put area set, each single character the stream writes arrives here. An eof argument
    // is a flush request, not a character, and not_eof reports it as a success so that flushing
    // alone never fails.
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        // Once the limit is used up, returning eof makes the ostream set badbit, which is the
        // failure WriteBattleFile must notice.
        if (m_left == 0)
            return traits_type::eof();
        --m_left;
        return c;
    }
    // This returns a short count at the limit: with 5 characters left and n = 8, it takes 5,
    // leaves m_left at 0 and returns 5. The ostream treats any count below n as a failed write.
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        const auto taken = std::min<std::streamsize>(n, static_cast<std::streamsize>(m_left));
        m_left -= static_cast<std::size_t>(taken);
        return taken;
    }

private:
    // The characters still accepted. It only falls, and never below zero, because xsputn takes at
    // most this many.
    std::size_t m_left;
};

// A folder with the fixtures' map, organisation and platoon file, and a game
// object built in it.
class BattleFileTest : public ::testing::Test {
protected:
    // gtest runs this before each test, and ReloadCases runs it again for each case to restore
    // files an earlier case cut or removed. The platoon file is stored scrambled, as the game
    // reads it.
    void SetUp() override
    {
        m_dir.Write("test.map", ReadFixture("maps/sample-v3.txt"));
        m_dir.Write("test.org", ReadFixture("battles/test.org"));
        WritePlatoons(ReadFixture("battles/platoon.txt"));
    }

    // Tests that rename a platoon type call this with edited plain text, so the scrambled form
    // stays the one SetUp writes.
    void WritePlatoons(const std::string& plain) const { m_dir.Write("platoon.obx", ScrambleText(plain)); }

    // The game is made on first use. ReloadCases resets m_game, so its next call starts from a
    // fresh object with no battle and no loaded data.
    CGameHexMarks& Game()
    {
        if (!m_game)
            m_game = std::make_unique<CGameHexMarks>();
        return *m_game;
    }

    // keepVersion10 goes straight to the reader; OlderVersionsReadWithTheirLayout shows that with
    // it set, an older file still leaves m_version at 10.
    bool Read(const std::string& stored, bool keepVersion10 = false)
    {
        std::istringstream in(stored);
        return Game().ReadBattleFile(in, keepVersion10);
    }
    // Most tests use this, since they hold plain text from fixtures or from the helpers above.
    bool ReadPlain(const std::string& plain, bool keepVersion10 = false) { return Read(Stored(plain), keepVersion10); }

    // A failed write is recorded as a non-fatal failure, but the partial text is still returned,
    // so a comparison after it reports the difference too.
    std::string Write()
    {
        std::ostringstream out;
        EXPECT_TRUE(Game().WriteBattleFile(out));
        return out.str();
    }

    // The test organisation with each text replaced once.
    void WriteOrgWith(std::initializer_list<std::pair<std::string, std::string>> replacements)
    {
        // Each pair replaces only the first occurrence of its text. An ASSERT here returns only
        // from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test.
        std::string org = ReadFixture("battles/test.org");
        for (const auto& [from, to] : replacements) {
            const std::size_t at = org.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            org.replace(at, from.size(), to);
        }
        // The organisation file is written back under the name SetUp uses, so the next battle read
        // picks up the edited tree.
        m_dir.Write("test.org", org);
    }

    // Lookups by id. The tests compare their results with nullptr where an id is expected to be
    // gone.
    PlatoonType* Type(std::uint32_t id) { return Game().m_platoonTypes.FindById(id); }
    OrgNode* Node(int id) { return Game().m_orgTree.FindNode(id); }
    UnitList& Stack(int column, int row) { return Game().m_stacks.At(column, row); }

    // Nothing of a battle is left in play.
    void ExpectNoBattle(const std::string& why)
    {
        // The state a failed read must leave: every hex of the stack grid empty, with no flags, no
        // first-side contact, and a smoke mark of -1. Every unit and fire list must be empty, the
        // title must be empty, the counter 0, the version back at 10, every loss 0, and an error
        // text set.
        CGameHexMarks& game = Game();
        for (int c = 0; c < game.m_stacks.Width(); ++c)
            for (int r = 0; r < game.m_stacks.Height(); ++r) {
                EXPECT_TRUE(game.m_stacks.At(c, r).IsEmpty()) << why;
                EXPECT_EQ(game.m_hexFlags.At(c, r), 0) << why;
                EXPECT_EQ(game.m_contact[0].At(c, r).kind, 0) << why;
                EXPECT_EQ(game.m_smokeMark.At(c, r), -1) << why;
            }
        EXPECT_TRUE(game.m_offMapUnits.IsEmpty()) << why;
        EXPECT_TRUE(game.m_reinforcements.IsEmpty()) << why;
        EXPECT_TRUE(game.m_releases.IsEmpty()) << why;
        EXPECT_TRUE(game.m_eliminated.IsEmpty()) << why;
        EXPECT_TRUE(game.m_exited.IsEmpty()) << why;
        EXPECT_TRUE(game.m_pendingFire.IsEmpty()) << why;
        EXPECT_TRUE(game.m_aircraftPool.IsEmpty()) << why;
        EXPECT_TRUE(game.m_title.IsEmpty()) << why;
        EXPECT_EQ(game.m_map.GetCounter(), 0) << why;
        EXPECT_EQ(game.m_version, 10) << why;
        // The count of zero entries equals the table's size only when every loss is zero, whatever
        // the table's length.
        EXPECT_EQ(std::count(game.m_losses.begin(), game.m_losses.end(), 0),
            static_cast<std::ptrdiff_t>(game.m_losses.size()))
            << why;
        EXPECT_FALSE(game.m_battleReadError.IsEmpty()) << why;
    }

    // Members start in declaration order, so this fixture text is read before m_dir and m_inDir
    // are built.
    const std::string m_v10 = ReadFixture("battles/battle-v10.txt");
    TempDir m_dir;
    // Declared after m_dir so that the folder exists when its path is taken here. Members are
    // destroyed in reverse order, so this one ends before the folder does.
    ScopedCurrentDir m_inDir { m_dir.Path() };
    // Empty until Game() is first called; ReloadCases resets it between cases.
    std::unique_ptr<CGameHexMarks> m_game;
};

} // namespace

// The version-10 fixture's header values are compared field by field against what the fixture's
// header lines hold.
TEST_F(BattleFileTest, ReadsTheHeaderOfVersion10)
{
    ASSERT_TRUE(ReadPlain(m_v10)) << Game().m_battleReadError.str();
    CGameHexMarks& game = Game();
    EXPECT_TRUE(game.m_battleReadError.IsEmpty());
    EXPECT_EQ(game.m_version, 10);
    EXPECT_EQ(game.m_title.str(), "Bridge at Velmora Every section") << "bars become blanks";
    EXPECT_EQ(game.m_map.GetCounter(), 4);
    EXPECT_EQ(game.m_map.GetSide(), 1);
    EXPECT_EQ(game.m_terrain.foliage, 1);
    EXPECT_EQ(game.m_terrain.surface, 2);
    EXPECT_EQ(game.m_terrain.water, 0);
    EXPECT_EQ(game.m_terrain.fieldState, 1);
    EXPECT_EQ(game.m_visibility, 15);
    EXPECT_EQ(game.m_airPower[1], 2);
    EXPECT_EQ(game.m_smoke[0], 1);
    EXPECT_EQ(game.m_ammo[1], 70);
    EXPECT_EQ(game.m_thresholds[0], -20);
    EXPECT_EQ(game.m_thresholds[3], 20);
    EXPECT_EQ(game.m_missionType, 3);
    EXPECT_EQ(game.m_aiPercent[0], 60);
    EXPECT_EQ(game.m_advantage, 10);
    EXPECT_EQ(game.m_options, 88);
    EXPECT_EQ(game.m_mapFileName.str(), "test.map");
    EXPECT_EQ(game.m_orgFileName.str(), "test.org");
    // A width of 5 can only come from the sample map written into the folder, so it shows the name
    // in the header was followed and the map was read.
    EXPECT_EQ(game.m_map.GetWidth(), 5) << "the named map was loaded";
    EXPECT_EQ(game.m_unitLimits[0][1][0], 2);
    EXPECT_EQ(game.m_unitLimits[0][2][2], 1);
    EXPECT_EQ(game.m_unitLimits[1][2][2], 3);
    EXPECT_EQ(game.m_night, 1);
    EXPECT_EQ(game.m_starshells[0], 4);
    EXPECT_EQ(game.m_starshells[1], 2);
    EXPECT_EQ(game.m_trailer, 1);
}

// Each section tag of the fixture is read into the game structure it fills, and the checks follow
// the tags in the order the comments name.
TEST_F(BattleFileTest, ReadsEverySectionTag)
{
    ASSERT_TRUE(ReadPlain(m_v10)) << Game().m_battleReadError.str();
    CGameHexMarks& game = Game();

    // Tag 0: the stack keeps its order and the carried unit stays loaded.
    ASSERT_EQ(Stack(1, 1).Count(), 2u);
    // The carrier's line comes first in the file and stays at the head, with the carried unit
    // behind it.
    const PlacedUnit& carrier = Stack(1, 1).Head()->value;
    const PlacedUnit& carried = Stack(1, 1).Last()->value;
    EXPECT_EQ(carrier.m_type, Type(10501));
    EXPECT_EQ(carrier.m_status, static_cast<std::uint32_t>(kUnitCarrying));
    EXPECT_EQ(carried.m_status, static_cast<std::uint32_t>(kUnitCarried | kUnitFired));
    EXPECT_EQ(carried.m_counters[2], 1);
    EXPECT_EQ(Stack(4, 3).Head()->value.m_secondFacing, HexSide::None);
    EXPECT_EQ(Stack(4, 3).Head()->value.m_facing, HexSide::SouthWest);
    EXPECT_EQ(Node(104)->m_mark, 1) << "units mark their node";
    EXPECT_EQ(Node(101)->m_mark, 1) << "and its ancestors";
    EXPECT_EQ(Node(105)->m_mark, 0) << "a group unit does not";

    // 0x10000002 is 268435458, the number the wreck line "1 1 1 268435458" holds in the written
    // form checked in WriteReadWriteIsIdentical.
    EXPECT_EQ(game.m_wrecks.At(1, 1), 0x10000002);
    EXPECT_EQ(game.m_hexFlags.At(1, 1), 17);
    EXPECT_EQ(game.m_contact[0].At(1, 1).kind, 2);
    EXPECT_EQ(game.m_contact[0].At(1, 1).value, 3);
    EXPECT_EQ(game.m_contact[1].At(1, 1).kind, 1);
    // One contact line of kind 2 at hex (4, 3) is enough to fill both sides' contact grids.
    EXPECT_EQ(game.m_contact[0].At(4, 3).kind, 2) << "which 2 sets both sides";
    EXPECT_EQ(game.m_contact[1].At(4, 3).value, 4);
    EXPECT_EQ(game.m_objectives.At(2, 2).value, 10);
    EXPECT_EQ(game.m_objectives.At(2, 2).nation, 10);
    EXPECT_EQ(game.m_phaseBytes.At(2, 2), 4);
    EXPECT_EQ(game.m_smokeMark.At(2, 2), 3);
    EXPECT_EQ(game.m_starshellMark.At(2, 2), 1);
    EXPECT_EQ(game.m_fireMark.At(2, 2), 2);
    EXPECT_EQ(game.m_airStrikeValue.At(2, 2), 5);
    EXPECT_EQ(game.m_airStrikeSide.At(2, 2), 1);
    EXPECT_EQ(game.m_pontoons.At(3, 0).side, HexSide::South);
    EXPECT_EQ(game.m_pontoons.At(3, 0).capacity, 4);
    EXPECT_EQ(game.m_hexValue.At(3, 0), 12);
    EXPECT_EQ(game.m_damagedBridges.At(1, 2), HexSideSet(9));
    EXPECT_EQ(game.m_arrivalMarks.At(0, 3).value, 10);
    EXPECT_TRUE(game.m_arrivalMarks.At(0, 3).flag);

    // Tag 6.
    ASSERT_EQ(game.m_offMapUnits.Count(), 1u);
    // Off-map units keep a column outside the map, here -2, without being refused as off the map.
    EXPECT_EQ(game.m_offMapUnits.Head()->value.column, -2);
    EXPECT_EQ(game.m_offMapUnits.Head()->value.unit.m_node, Node(107));

    // Tag 7: placement and scatter, a slot number in a second facing, the
    // carried unit behind a halftrack kept and behind a leader dropped, the
    // leader read with its node's type and rating.
    ASSERT_EQ(game.m_reinforcements.Count(), 2u);
    const ReinforcementGroup& first = game.m_reinforcements.Head()->value;
    EXPECT_EQ(first.m_col, 0);
    EXPECT_EQ(first.m_row, 3);
    EXPECT_EQ(first.m_time, 6);
    EXPECT_EQ(first.m_chance, 50);
    EXPECT_EQ(first.m_placement, 3u);
    EXPECT_EQ(first.m_scatterSteps, 4);
    EXPECT_EQ(first.m_units.Head()->value.m_status, static_cast<std::uint32_t>(kUnitCarrying));
    EXPECT_EQ(first.m_units.Last()->value.m_status, static_cast<std::uint32_t>(kUnitCarried));
    EXPECT_EQ(first.m_units.Last()->value.m_secondFacing, HexSide::None);
    const ReinforcementGroup& second = game.m_reinforcements.Last()->value;
    EXPECT_EQ(second.m_units.Head()->value.m_type, Type(10401));
    EXPECT_EQ(second.m_units.Head()->value.m_rating, 7);
    EXPECT_EQ(second.m_units.Last()->value.m_status, 0u);

    // Tags 12, 14, 15, 16, 19.
    ASSERT_EQ(game.m_releases.Count(), 1u);
    EXPECT_EQ(game.m_releases.Head()->value.time, 8);
    EXPECT_EQ(game.m_releases.Head()->value.chance, 50);
    EXPECT_EQ(game.m_releases.Head()->value.node, Node(201));
    ASSERT_EQ(game.m_pendingFire.Count(), 1u);
    const PendingFire& fire = game.m_pendingFire.Head()->value;
    EXPECT_EQ(fire.nodeId, 107);
    EXPECT_EQ(fire.fromColumn, -2);
    EXPECT_EQ(fire.targetColumn, 3);
    EXPECT_EQ(fire.targetRow, 2);
    EXPECT_TRUE(fire.smoke);
    ASSERT_EQ(game.m_eliminated.Count(), 1u);
    EXPECT_EQ(game.m_eliminated.Head()->value.m_node, Node(203));
    ASSERT_EQ(game.m_exited.Count(), 1u);
    // The exited unit's line names node -1, and no node has that id, so the unit points to no
    // node.
    EXPECT_EQ(game.m_exited.Head()->value.m_node, nullptr);
    ASSERT_EQ(game.m_aircraftPool.Count(), 2u);
    EXPECT_EQ(game.m_aircraftPool.Head()->value, Type(1601));
    EXPECT_EQ(game.m_aircraftPool.Last()->value, Type(9601));

    // The loss table skips the line of a type that does not exist.
    EXPECT_EQ(game.m_losses.at(static_cast<std::size_t>(game.m_platoonTypes.IndexOf(Type(10101)))), 3);
    EXPECT_EQ(game.m_losses.at(static_cast<std::size_t>(game.m_platoonTypes.IndexOf(Type(1101)))), 2);

    // Every unit's nation is noted for its side.
    EXPECT_EQ(game.m_sideNations[0][0], 10);
    EXPECT_EQ(game.m_sideNations[0][1], -1);
    EXPECT_EQ(game.m_sideNations[1][0], 1);
}

// Older files are read with the layout of their own version, and m_version reports the file's
// version unless keepVersion10 is set.
TEST_F(BattleFileTest, OlderVersionsReadWithTheirLayout)
{
    ASSERT_TRUE(ReadPlain(ReadFixture("battles/battle-v1.txt"))) << Game().m_battleReadError.str();
    CGameHexMarks& game = Game();
    EXPECT_EQ(game.m_version, 1) << "the file's version without the flag";
    EXPECT_EQ(game.m_unitLimits[0][0][0], 3);
    EXPECT_EQ(game.m_unitLimits[1][2][2], 3);
    EXPECT_EQ(game.m_night, 0);
    ASSERT_EQ(Stack(3, 2).Count(), 1u);
    EXPECT_EQ(Stack(3, 2).Head()->value.m_facing, HexSide::South);
    EXPECT_EQ(Stack(3, 2).Head()->value.m_counters[0], 3);
    EXPECT_EQ(game.m_contact[0].At(3, 2).kind, 2);
    EXPECT_EQ(game.m_contact[0].At(3, 2).value, 1) << "no value before version 3";
    ASSERT_EQ(game.m_reinforcements.Count(), 1u);
    EXPECT_EQ(game.m_reinforcements.Head()->value.m_placement, 0u);
    EXPECT_EQ(game.m_reinforcements.Head()->value.m_units.Count(), 1u);
    EXPECT_EQ(game.m_eliminated.Count(), 1u);
    // The same game object is read again with the flag. It is the only difference from the read
    // above.
    ASSERT_TRUE(ReadPlain(ReadFixture("battles/battle-v1.txt"), true));
    EXPECT_EQ(game.m_version, 10) << "the flag keeps version 10";

    // Version 8: scrambled names without a trailing blank; the stored
    // backslash becomes a slash and the map is found in its folder.
    fs::create_directories(m_dir.Path("maps"));
    fs::copy_file(m_dir.Path("test.map"), m_dir.Path("maps") / "test.map");
    ASSERT_TRUE(ReadPlain(ReadFixture("battles/battle-v8.txt"))) << game.m_battleReadError.str();
    EXPECT_EQ(game.m_version, 8);
    EXPECT_EQ(game.m_mapFileName.str(), "maps/test.map");
    EXPECT_EQ(game.m_orgFileName.str(), "test.org");
    EXPECT_EQ(game.m_unitLimits[1][0][0], 1);
    EXPECT_EQ(Stack(2, 1).Head()->value.m_counters[2], 3);
    EXPECT_EQ(Stack(2, 1).Head()->value.m_counters[1], 1);
    EXPECT_EQ(game.m_contact[1].At(2, 1).value, 5);
    const ReinforcementGroup& group = game.m_reinforcements.Head()->value;
    EXPECT_EQ(group.m_placement, 1u);
    EXPECT_EQ(group.m_scatterSteps, 3);
    EXPECT_EQ(group.m_units.Head()->value.m_counters[2], 1);
    EXPECT_EQ(game.m_sideNations[1][0], 1) << "a group notes its nation";
}

// Each version must read exactly the fields it has. A field read too early would consume the next
// line's values, and a field read too late would be lost.
TEST_F(BattleFileTest, VersionBoundariesOfTheOptionalFields)
{
    // The same battle at every version: the fields each version adds are
    // present exactly from that version on.
    for (int version = 1; version <= 10; ++version) {
        // The same game object is read once per version, so each read must also reset what the
        // previous version's read set.
        std::vector<std::string> lines = { std::to_string(version), "Title", "0 0 0 60", "0 0 0 0 20", "0 0 0 0 80 80",
            "0", "0 0 0 0 0", "100 100 0 0", "test.map", "test.org" };
        // From version 2 the two unit-limit rows are present. Before that the checks expect the
        // value 3 where these rows would give 2.
        if (version >= 2) {
            lines.push_back(" 1 2 3 1 2 3 1 2 3");
            lines.push_back(" 3 3 3 3 3 3 3 3 3");
        }
        // The night line appears only at version 10. Earlier files read m_night as 0.
        if (version >= 10)
            lines.push_back("1 0 0");
        // From version 7 each unit line carries three counters of 2. Without them the counters
        // read back as 3.
        const std::string counters = version >= 7 ? " 2 2 2" : "";
        lines.push_back("0 1 1 10101 -1 1 1 6 100 6 0 0" + counters);
        // The contact value 7 appears from version 3; without it the value is 1.
        lines.push_back(std::string("4 1 1 0 2") + (version >= 3 ? " 7" : ""));
        // The reinforcement group's last two values appear from version 4, and the check expects
        // the group's scatter steps to be 5 only from then on, 0 before.
        lines.push_back(std::string("7 2 2 0 100 1") + (version >= 4 ? " 4 5" : ""));
        lines.push_back("    10301 -1 1 1 3 100 5 0 0" + counters);
        lines.push_back("-1");
        lines.push_back("0 -1");
        lines.push_back("1");
        ASSERT_TRUE(ReadPlain(JoinLines(lines))) << "version " << version << ": " << Game().m_battleReadError.str();
        CGameHexMarks& game = Game();
        EXPECT_EQ(game.m_unitLimits[0][0][1], version >= 2 ? 2 : 3) << version;
        EXPECT_EQ(game.m_night, version >= 10 ? 1 : 0) << version;
        EXPECT_EQ(Stack(1, 1).Head()->value.m_counters[0], version >= 7 ? 2 : 3) << version;
        EXPECT_EQ(game.m_contact[0].At(1, 1).value, version >= 3 ? 7 : 1) << version;
        const ReinforcementGroup& group = game.m_reinforcements.Head()->value;
        EXPECT_EQ(group.m_scatterSteps, version >= 4 ? 5 : 0) << version;
        EXPECT_EQ(group.m_units.Head()->value.m_counters[1], version >= 7 ? 2 : 3) << version;
    }
}

// Whatever version is read, the writer produces version 10. Writing, reading that text and writing
// again must give the same text, so nothing is lost or changed by one round.
TEST_F(BattleFileTest, WriteReadWriteIsIdentical)
{
    fs::create_directories(m_dir.Path("maps"));
    fs::copy_file(m_dir.Path("test.map"), m_dir.Path("maps") / "test.map");
    // The v8 fixture needs the map in its maps folder, which was copied just above.
    for (const char* fixture : { "battles/battle-v10.txt", "battles/battle-v8.txt", "battles/battle-v1.txt" }) {
        ASSERT_TRUE(ReadPlain(ReadFixture(fixture))) << fixture;
        const std::string first = Write();
        ASSERT_TRUE(Read(first)) << fixture << ": " << Game().m_battleReadError.str();
        EXPECT_EQ(Game().m_version, 10) << "the writer writes version 10";
        const std::string second = Write();
        EXPECT_EQ(second, first) << fixture;
    }

    // The written form of the full fixture, line by line: the canonical
    // order of the tags, the scrambled names with their blank, the loss
    // table in platoon order.
    ASSERT_TRUE(ReadPlain(m_v10));
    // The written text is split into lines so that a single differing line shows up in the failure
    // message.
    const std::vector<std::string> lines = SplitLines(Write());
    // The scrambled names end with a blank. The wreck word 0x10000002 appears as 268435458. The
    // loss lines follow the platoon order, and the tags come out in the writer's fixed order
    // whatever order the file had.
    const std::vector<std::string> expected = { "10", "Bridge at Velmora Every section", "4 1 0 60", "1 2 0 1 15",
        "3 2 1 0 80 70", "0", "-20 -5 5 20 3", "60 40 10 88", ScrambleLine("test.map") + " ",
        ScrambleLine("test.org") + " ", " 3 3 3 2 2 2 1 1 1", " 3 3 3 3 3 3 3 3 3", "1 4 2",
        "0 1 1 10501 106 2 1 4 80 6 0 0 3 3 3", "0 1 1 10101 104 2 1 6 100 6 0 17 3 2 1", "1 1 1 268435458", "2 1 1 17",
        "4 1 1 0 2 3", "4 1 1 1 1 1", "5 2 2 10 10", "8 2 2 4", "9 2 2 3", "21 2 2 1", "20 2 2 2", "10 2 2 5 1",
        "11 3 0 8 4", "13 3 0 12", "0 4 3 1101 202 16 64 5 90 5 0 1024 3 3 3", "4 4 3 0 2 4", "4 4 3 1 2 4",
        "6 -2 1 10301 107 1 1 3 100 5 0 0 3 3 3", "7 0 3 6 50 2 3 4", "    10501 -1 1 1 4 100 6 0 0 3 3 3",
        "    10101 105 1 64 6 100 6 0 16 3 3 3", "7 4 0 8 100 2 0 0", "    10401 103 1 1 1 100 7 0 0 3 3 3",
        "    10101 -1 1 1 6 100 6 0 0 3 3 3", "12 8 50 201", "15 1101 203 1 1 2 0 5 0 8 3 3 3",
        "16 10101 -1 1 1 4 100 6 0 0 3 3 3", "14 107 -2 1 3 2 1", "17 1 2 )", "18 0 3 10 1", "19 1601", "19 9601", "-1",
        "10101 3", "1101 2", "0 -1", "1" };
    EXPECT_EQ(lines, expected);
}

// A unit marked as carried keeps that mark only if a unit able to carry sits above it in the same
// stack. Otherwise both statuses read back as 0.
TEST_F(BattleFileTest, CarriedUnitsNeedACarrierAboveThem)
{
    // Each case is one stack at hex (1, 1) and the statuses expected at its head and its last
    // unit.
    struct Case {
        const char* lines;
        std::uint32_t topStatus;
        std::uint32_t bottomStatus;
    } cases[] = {
        // Written as 0x55, read back as 0x11 behind a carrier that gets 0x40.
        { "0 1 1 10501 -1 1 1 4 100 6 0 0 3 3 3\n0 1 1 10101 -1 1 1 6 100 6 0 85 3 3 3", 0x40, 0x11 },
        { "0 1 1 10401 -1 1 1 1 100 6 0 0 3 3 3\n0 1 1 10101 -1 1 1 6 100 6 0 16 3 3 3", 0, 0 },
        { "0 1 1 10101 -1 1 1 6 100 6 0 16 3 3 3", 0, 0 },
        { "0 1 1 10501 -1 1 1 4 100 6 0 64 3 3 3\n0 1 1 10101 -1 1 1 6 100 6 0 0 3 3 3", 0, 0 },
    };
    // Each case reads a fresh minimal battle, replacing whatever the previous case left.
    for (const Case& c : cases) {
        const std::string plain = MinimalBattle(c.lines);
        ASSERT_TRUE(ReadPlain(plain)) << c.lines << ": " << Game().m_battleReadError.str();
        EXPECT_EQ(Stack(1, 1).Head()->value.m_status, c.topStatus) << c.lines;
        EXPECT_EQ(Stack(1, 1).Last()->value.m_status, c.bottomStatus) << c.lines;
    }
}

// The sample map has columns 0 to 4 and rows 0 to 3. So (4, 3) and (0, 0) are the corners that
// must read, and each other hex lies one step or far beyond an edge.
TEST_F(BattleFileTest, EveryHexMustLieOnTheMap)
{
    // One line per tag that names a hex, with %C and %R for its column and row.
    const char* lines[] = { "0 %C %R 10101 104 1 1 6 100 6 0 0 3 3 3", "1 %C %R 2", "2 %C %R 1", "4 %C %R 0 1 1",
        "5 %C %R 5 10", "7 %C %R 0 100 0 0 0", "8 %C %R 1", "9 %C %R 1", "10 %C %R 1 0", "11 %C %R 1 3", "13 %C %R 1",
        "17 %C %R )", "18 %C %R 10 0", "20 %C %R 1", "21 %C %R 1", "14 0 -1 -1 %C %R 0" };
    // 2000000000 tests a value far beyond the map that still fits in an int.
    struct Hex {
        const char* column;
        const char* row;
        bool onMap;
    } hexes[] = { { "4", "3", true }, { "0", "0", true }, { "5", "0", false }, { "0", "4", false },
        { "-1", "2", false }, { "2", "-1", false }, { "2000000000", "0", false } };
    // Tag 14's pattern puts the tested hex in its target place. Its origin is given as -1 -1.
    for (const char* pattern : lines) {
        for (const Hex& hex : hexes) {
            std::string line = pattern;
            line.replace(line.find("%C"), 2, hex.column);
            line.replace(line.find("%R"), 2, hex.row);
            // A battle is read first, so a refused line must also tear down what was in play, and
            // ExpectNoBattle checks that.
            ASSERT_TRUE(ReadPlain(m_v10)) << line;
            EXPECT_EQ(ReadPlain(WithSection(m_v10, line)), hex.onMap) << line;
            if (!hex.onMap)
                ExpectNoBattle(line);
        }
    }
}

// Every damaged text fails. Each case first reads the good fixture, so the failure must also reset
// the battle already in play.
TEST_F(BattleFileTest, DamagedInputIsRefusedAndResetsTheBattle)
{
    struct Case {
        const char* why;
        std::string plain;
    };
    // A line of 2000 characters, used for a title and a map name that are too long.
    const std::string longLine(2000, 'a');
    // Line indices are zero-based: 0 is the version, 2 the clock line, 3 terrain, 4 the air power
    // and smoke line, 5 the first side, 7 options, 8 and 9 the names, 10 the unit limits, 12 the
    // night line.
    const std::vector<Case> cases = {
        { "version 0", ReplaceLine(m_v10, 0, "0") },
        { "version 11", ReplaceLine(m_v10, 0, "11") },
        { "no version", ReplaceLine(m_v10, 0, "x") },
        { "clock side 2", ReplaceLine(m_v10, 2, "4 2 0 60") },
        { "terrain cut short", ReplaceLine(m_v10, 3, "1 2 0") },
        { "first side 2", ReplaceLine(m_v10, 5, "2") },
        { "options not a number", ReplaceLine(m_v10, 7, "60 40 10 x") },
        { "over-long title", ReplaceLine(m_v10, 1, longLine) },
        { "over-long map name", ReplaceLine(m_v10, 8, longLine) },
        { "a map name that cannot be written back with its blank", ReplaceLine(m_v10, 8, std::string(1023, 'm')) },
        { "a NUL in the map name", ReplaceLine(m_v10, 8, std::string("test.map\0other", 14)) },
        { "a control character in the organisation name", ReplaceLine(m_v10, 9, "test.org\t") },
        { "negative air power", ReplaceLine(m_v10, 4, "-1 2 1 0 80 70") },
        { "a negative smoke count", ReplaceLine(m_v10, 4, "3 2 1 -2 80 70") },
        { "unit limits cut short", ReplaceLine(m_v10, 10, " 3 3 x") },
        { "night line missing", ReplaceLine(m_v10, 12, "x") },
        { "header cut short", JoinLines({ "10", "Title", "0 0 0 60", "0 0 0 0 20" }) },
        { "tag 3", WithSection(m_v10, "3 1 1 1") },
        { "tag 22", WithSection(m_v10, "22 1 1 1") },
        { "tag -2", WithSection(m_v10, "-2 1 1 1") },
        { "tag beyond 32 bits", WithSection(m_v10, "4294967296 1 1 1") },
        { "no tag", WithSection(m_v10, "x 1 1 1") },
        { "a section line cut short", WithSection(m_v10, "10 1 1 5") },
        { "a unit line cut short", WithSection(m_v10, "0 1 1 10101 104 1 1 6 100 6 0 0 3 3") },
        { "unit of no type", WithSection(m_v10, "0 1 1 4242 104 1 1 6 100 6 0 0 3 3 3") },
        { "unit of no node", WithSection(m_v10, "0 1 1 10101 999 1 1 6 100 6 0 0 3 3 3") },
        { "off-map unit of no type", WithSection(m_v10, "6 -1 0 4242 -1 1 1 6 100 6 0 0 3 3 3") },
        { "off-map unit far away", WithSection(m_v10, "6 2000000000 0 10101 -1 1 1 6 100 6 0 0 3 3 3") },
        { "off-map unit just too far", WithSection(m_v10, "6 -1001 0 10101 -1 1 1 6 100 6 0 0 3 3 3") },
        { "eliminated unit of no type", WithSection(m_v10, "15 4242 -1 1 1 6 100 6 0 0 3 3 3") },
        { "exited unit of no type", WithSection(m_v10, "16 4242 -1 1 1 6 100 6 0 0 3 3 3") },
        { "group unit of no type", WithSection(m_v10, "7 0 0 0 100 1 0 0\n    4242 -1 1 1 6 100 6 0 0 3 3 3") },
        { "group of 2000000000 units", WithSection(m_v10, "7 0 0 0 100 2000000000 0 0") },
        { "group of -1 units", WithSection(m_v10, "7 0 0 0 100 -1 0 0") },
        { "group one unit short", WithSection(m_v10, "7 0 0 0 100 2 0 0\n    10101 -1 1 1 6 100 6 0 0 3 3 3") },
        { "release of no node", WithSection(m_v10, "12 8 50 999") },
        { "aircraft of no type", WithSection(m_v10, "19 4242") },
        { "pending fire from far away", WithSection(m_v10, "14 0 5000 0 1 1 0") },
        { "contact kind 3", WithSection(m_v10, "4 1 1 0 3 1") },
        { "contact value -2", WithSection(m_v10, "4 1 1 0 1 -2") },
        { "negative wreck word", WithSection(m_v10, "1 1 1 -5") },
        { "wreck word beyond the burning bit", WithSection(m_v10, "1 1 1 536870912") },
        { "smoke mark -2", WithSection(m_v10, "9 1 1 -2") },
        { "starshell mark -2", WithSection(m_v10, "21 1 1 -2") },
        { "fire mark -2", WithSection(m_v10, "20 1 1 -2") },
        { "pontoon of capacity -1", WithSection(m_v10, "11 1 1 2 -1") },
        { "objective of nation 99", WithSection(m_v10, "5 1 1 10 99") },
        { "air strike of side 2", WithSection(m_v10, "10 1 1 5 2") },
        { "pontoon across side 3", WithSection(m_v10, "11 1 1 3 2") },
        { "pontoon across side -1", WithSection(m_v10, "11 1 1 -1 2") },
        { "arrival mark of nation 40", WithSection(m_v10, "18 1 1 40 0") },
        { "damaged bridge set beyond the sides", WithSection(m_v10, "17 1 1 ~") },
        { "loss table damaged", WithLineReplaced(m_v10, "1101 2", "x y") },
        { "a negative loss", WithLineReplaced(m_v10, "1101 2", "1101 -4") },
        { "trailer damaged", ReplaceLine(m_v10, SplitLines(m_v10).size() - 1, "x") },
    };
    // A case that read successfully would leave the battle in place, so ExpectNoBattle checks the
    // reset on every path.
    for (const Case& c : cases) {
        ASSERT_TRUE(ReadPlain(m_v10)) << c.why;
        EXPECT_FALSE(ReadPlain(c.plain)) << c.why;
        ExpectNoBattle(c.why);
    }
}

// A damaged section line is named by what it holds and by its line in the
// file, so a player can find it.
TEST_F(BattleFileTest, ADamagedSectionSaysWhatItHoldsAndItsLine)
{
    // The error text names the record kind and the tag, such as "unit (section 0)". An unknown tag
    // is named "unknown".
    struct Case {
        std::string line, expected;
    };
    const Case cases[] = {
        { "0 1 1 10101 999 1 1 6 100 6 0 0 3 3 3", "unit (section 0)" },
        { "4 1 1 0 3 1", "contact (section 4)" },
        { "19 4242", "aircraft (section 19)" },
        { "3 1 1 1", "unknown (section 3)" },
    };
    for (const Case& c : cases) {
        const std::string plain = WithSection(m_v10, c.line);
        const std::vector<std::string> lines = SplitLines(plain);
        const auto at = std::find(lines.begin(), lines.end(), c.line);
        ASSERT_NE(at, lines.end());
        // The line number is one-based. The inserted line's index among the split lines is counted
        // from the start, plus one.
        const auto number = std::to_string(at - lines.begin() + 1);
        EXPECT_FALSE(ReadPlain(plain)) << c.line;
        EXPECT_EQ(Game().m_battleReadError.str(), "Error reading battle file: " + c.expected + ", line " + number);
    }
}

// Each record is a line of its own, as the writer puts it, and a group's
// units one line each: values missing, left over or carried over a line end
// are refused on that line, with the section and the line named, rather than
// read on into the next line as part of another record.
TEST_F(BattleFileTest, EachRecordIsALineOfItsOwn)
{
    // The unit line and the reinforcement member line that the cases below damage. Both appear
    // verbatim in the version-10 fixture.
    const std::string unit = "0 1 1 10501 106 2 1 4 80 6 0 0 3 3 3";
    const std::string member = "    10101 105 1 12 6 100 6 0 16 3 3 3";
    struct Case {
        const char* why;
        std::string from, to, error;
    };
    // Each error names the line where the damaged record begins, even when the damage makes the
    // text run onto the next line.
    const Case cases[] = {
        { "a unit line a counter short", unit, "0 1 1 10501 106 2 1 4 80 6 0 0 3 3\n3", "unit (section 0), line 14" },
        { "a unit line with a value more", unit, unit + " 3", "unit (section 0), line 14" },
        { "a unit line over two lines", unit, "0 1 1 10501 106 2 1\n4 80 6 0 0 3 3 3", "unit (section 0), line 14" },
        { "a number split by a line end", unit, "0 1 1 10501 106 2 1 4 8\n0 6 0 0 3 3 3", "unit (section 0), line 14" },
        { "a tag alone on its line", unit, "0\n1 1 10501 106 2 1 4 80 6 0 0 3 3 3", "unit (section 0), line 14" },
        { "a member line a counter short", member, "    10101 105 1 12 6 100 6 0 16 3 3",
            "reinforcements (section 7), line 31" },
        { "a member line with the next unit's values after it", member,
            "    10101 105 1 12 6 100 6 0 16 3 3    10101 -1 1 1 6 100 6 0 16 3 3 3",
            "reinforcements (section 7), line 31" },
        { "a member line over two lines", member, "    10101 105 1 12 6 100\n    6 0 16 3 3 3",
            "reinforcements (section 7), line 31" },
        { "a group line over two lines", "7 4 0 8 100 2 0 0", "7 4 0 8\n100 2 0 0",
            "reinforcements (section 7), line 34" },
        { "an off-map unit with a value more", "6 -2 1 10301 107 1 1 3 100 5 0 0 3 3 3",
            "6 -2 1 10301 107 1 1 3 100 5 0 0 3 3 3 0", "off-map unit (section 6), line 30" },
        { "an eliminated unit over two lines", "15 1101 203 1 1 2 0 5 0 8 3 3 3", "15 1101 203 1 1 2 0\n5 0 8 3 3 3",
            "eliminated unit (section 15), line 38" },
        { "an exited unit with a value more", "16 10101 -1 1 1 4 100 6 0 0 3 3 3",
            "16 10101 -1 1 1 4 100 6 0 0 3 3 3 7", "exited unit (section 16), line 39" },
        { "two records on one line", "19 1601", "19 1601 19 9601", "aircraft (section 19), line 43" },
        { "the section end after a record", "19 9601", "19 9601 -1", "aircraft (section 19), line 44" },
    };
    // Each case reads the damaged text over the previous case's failed state, so the reset must
    // hold even when nothing was in play.
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadPlain(WithLineReplaced(m_v10, c.from, c.to))) << c.why;
        EXPECT_EQ(Game().m_battleReadError.str(), "Error reading battle file: " + c.error) << c.why;
        ExpectNoBattle(c.why);
    }
    // The first record after the head begins a line of its own.
    EXPECT_FALSE(ReadPlain(WithLineReplaced(m_v10, "1 4 2", "1 4 2 0")));
    // "1 4 2" is the night line at the end of the header. An extra value there fails the header as
    // a whole, with no section or line named.
    EXPECT_EQ(Game().m_battleReadError.str(), "Error reading battle file header");

    // Blank lines, also among a group's units, blanks and tabs around the
    // values and carriage returns before the line feeds are no values.
    ASSERT_TRUE(ReadPlain(m_v10));
    // The fixture's written form before the blanks are added, to compare with the decorated read
    // below.
    const std::string written = Write();
    std::vector<std::string> lines = SplitLines(m_v10);
    const auto sectionsEnd = std::find(lines.begin(), lines.end(), "-1");
    // The first 13 lines, at indices 0 to 12, are the header. Only section lines are decorated.
    // Each gets a tab and blank before it, and after it blanks, a carriage return, an extra line
    // feed and a line of " \r", so blank lines also fall among a group's units.
    for (auto line = lines.begin() + 13; line != sectionsEnd; ++line)
        *line = "\t " + *line + " \t\r\n \r";
    ASSERT_TRUE(ReadPlain(JoinLines(lines))) << Game().m_battleReadError.str();
    EXPECT_EQ(Write(), written);
}

// A battle ten times larger reads in about ten times the time: nothing is
// walked again from the file's start for a section line (naming a damaged
// line once counted the lines before every line read). A damaged line at the
// end of a large file is still named by its line.
TEST_F(BattleFileTest, ReadingTimeGrowsLinearlyWithTheBattle)
{
    // A 50 by 50 open map gives room for 2000 records on hexes of their own.
    constexpr int kSize = 50;
    m_dir.Write("test.map", OpenGroundMapText(kSize, kSize));
    // Each record: a unit on a hex of its own, the hex's value, an eliminated
    // unit; then the last line given.
    const auto battleOf = [](int records, const std::string& last) {
        std::string sections;
        for (int i = 0; i < records; ++i) {
            // Record i goes to column i % 50, row i / 50 % 50. So 2000 records fill rows 0 to 39,
            // and the last one, i = 1999, lands at column 49, row 39.
            const std::string hex = std::to_string(i % kSize) + ' ' + std::to_string(i / kSize % kSize);
            sections
                += "0 " + hex + " 10501 106 2 1 4 80 6 0 0 3 3 3\n13 " + hex + " 12\n15 1101 203 1 1 2 0 5 0 8 3 3 3\n";
        }
        return Stored(MinimalBattle(sections + last));
    };
    const std::string small = battleOf(200, "");
    const std::string large = battleOf(2000, "");
    // The ASSERT inside the lambda ends only the lambda, but a failed read still fails the test.
    const auto read = [this](const std::string& text) { ASSERT_TRUE(Read(text)) << Game().m_battleReadError.str(); };
    // The large battle has ten times the records of the small one. GrowsLinearly compares the two
    // reading times.
    EXPECT_TRUE(cost_ratio::GrowsLinearly([&] { read(small); }, [&] { read(large); }));
    EXPECT_EQ(Stack(kSize - 1, 39).Count(), 1u);

    EXPECT_FALSE(Read(battleOf(2000, "13 0 0 x")));
    EXPECT_EQ(Game().m_battleReadError.str(),
        "Error reading battle file: hex value (section 13), line " + std::to_string(13 + 3 * 2000 + 1));
}

// Each case sets a last move whose unit copy points to a node of the tree, then reads again. The
// read rebuilds the tree, and the last move must be gone whether the second read succeeds or
// fails.
TEST_F(BattleFileTest, NoLastMoveOutlivesTheBattleItWasMadeIn)
{
    // Reading a battle re-reads the organisation file, freeing the nodes the
    // last move's unit copies point to; whether the read succeeds or fails,
    // the last move must go with the old battle.
    const std::string cases[] = { m_v10, WithSection(m_v10, "0 1 1 10101 999 1 1 6 100 6 0 0 3 3 3") };
    for (const std::string& next : cases) {
        ASSERT_TRUE(ReadPlain(m_v10));
        CGameHexMarks& game = Game();
        ASSERT_NE(Stack(1, 1).Last()->value.m_node, nullptr);
        game.m_lastMove.emplace(1, 1, 2, 1, 1);
        game.m_lastMove->SetUnit(0, Stack(1, 1).Last()->value, HexSide::North);
        const bool ok = ReadPlain(next);
        // Only the first case is the good fixture. The second names node 999, which the tree
        // lacks, so its read fails. Comparing addresses tells the two cases apart.
        EXPECT_EQ(ok, &next == &cases[0]);
        EXPECT_FALSE(game.m_lastMove) << (ok ? "after a read" : "after a failed read");
    }
}

TEST_F(BattleFileTest, EveryCutOfTheFileFailsCleanlyOrReadsWhatItHolds)
{
    // The stored text is cut at every length, from empty to one character short of whole.
    const std::string stored = Stored(m_v10);
    // This is where the first section line begins. Every cut ending before it lies inside the
    // header, which the reader never accepts as complete.
    const std::size_t sectionsStart = stored.find("\n0 1 1 ") + 1;
    for (std::size_t length = 0; length < stored.size(); ++length) {
        const std::string cut = stored.substr(0, length);
        const bool ok = Read(cut);
        if (length < sectionsStart - 1) {
            EXPECT_FALSE(ok) << "the header is never optional: " << length;
        }
        // A cut that does read is left alone. Only a failed one must leave no battle behind.
        if (!ok)
            ExpectNoBattle("cut at " + std::to_string(length));
    }
    // A file that ends at a line's end without the "-1" line keeps what it read.
    const std::size_t afterValueLine = stored.find("13 3 0 12\n") + 10;
    ASSERT_TRUE(Read(stored.substr(0, afterValueLine)));
    EXPECT_EQ(Game().m_hexValue.At(3, 0), 12);
    EXPECT_EQ(Stack(1, 1).Count(), 2u);
    // The reinforcement lines come after the hex value line, so a file cut there has none.
    EXPECT_TRUE(Game().m_reinforcements.IsEmpty());
    // A unit line cut inside its numbers is damage.
    const std::size_t insideUnit = stored.find("0 4 3 1101 202") + 14;
    EXPECT_FALSE(Read(stored.substr(0, insideUnit)));
}

// A reload that cannot open the named map fails the read with the map's error text and leaves no
// battle.
TEST_F(BattleFileTest, ReloadErrorsFailTheReadWithTheirText)
{
    ASSERT_TRUE(ReadPlain(m_v10));
    fs::remove(m_dir.Path("test.map"));
    EXPECT_FALSE(ReadPlain(m_v10));
    EXPECT_EQ(Game().m_battleReadError.str(), "Error opening map file: main.map");
    ExpectNoBattle("no map");

    // A failure before anything is reloaded keeps the names that match the
    // data in memory.
    m_dir.Write("test.map", ReadFixture("maps/sample-v3.txt"));
    ASSERT_TRUE(ReadPlain(m_v10));
    std::string other = WithLineReplaced(m_v10, "test.map", "other.map");
    // Index 10 is the first unit-limit row. The header fails after the new map name is read but
    // before any file is reloaded, so the name that matches the loaded map stays.
    other = ReplaceLine(other, 10, "x");
    EXPECT_FALSE(ReadPlain(other));
    EXPECT_EQ(Game().m_mapFileName.str(), "test.map");
}

TEST_F(BattleFileTest, WriterStopsAtTheFirstFailedWrite)
{
    ASSERT_TRUE(ReadPlain(m_v10));
    const std::string full = Write();
    // Every limit below the full length fails, including 0 and one character short. The writer
    // must report the first rejected write and not carry on as if it succeeded.
    for (std::size_t limit = 0; limit < full.size(); ++limit) {
        LimitedBuffer buffer(limit);
        std::ostream out(&buffer);
        EXPECT_FALSE(Game().WriteBattleFile(out)) << limit;
    }
    // Exactly the full length must succeed, so the flush at the end adds no characters that would
    // need room.
    LimitedBuffer enough(full.size());
    std::ostream out(&enough);
    EXPECT_TRUE(Game().WriteBattleFile(out));

    // A name that the reader would refuse is not written.
    for (const std::string& name :
        { std::string("two\nlines"), std::string("test.org\0x", 10), std::string("tab\t"), std::string(1023, 'o') }) {
        Game().m_orgFileName = name;
        std::ostringstream text;
        EXPECT_FALSE(Game().WriteBattleFile(text)) << name.size();
    }
    // 1022 characters plus the trailing blank is the longest name the reader takes back.
    Game().m_orgFileName = std::string(1022, 'o');
    std::ostringstream longest;
    EXPECT_TRUE(Game().WriteBattleFile(longest)) << "the longest name that reads back";
    Game().m_orgFileName = "test.org";
    // A title is kept to one readable line.
    Game().m_title = String("a\nb|c" + std::string(3000, 'x'));
    ASSERT_TRUE(Read(Write()));
    EXPECT_EQ(Game().m_title.GetLength(), String::kMaxLineLength);
    EXPECT_EQ(Game().m_title.str().substr(0, 5), "a b c");
}

// A battle too large for one piece goes out in several: the same text, read
// back unchanged, and a sink that fails midway still fails the write.
TEST_F(BattleFileTest, ALargeBattleIsWrittenInPieces)
{
    ASSERT_TRUE(ReadPlain(m_v10));
    const UnitList& stack = Game().m_stacks.At(1, 1);
    ASSERT_FALSE(stack.IsEmpty());
    const PlacedUnit unit = stack.Head()->value;
    // Only a unit that is not carried is copied, so the appended stack does not need a carrier
    // above each unit.
    ASSERT_EQ(unit.m_status & kUnitCarried, 0u);
    // Each of the map's 5 columns gets 2000 more units in row 2, making 10000 extra unit lines.
    for (int column = 0; column < Game().m_stacks.Width(); ++column)
        for (int i = 0; i < 2000; ++i)
            Game().m_stacks.At(column, 2).Append(unit);

    const std::string first = Write();
    // The written text must exceed 3 × 64 KiB, so it cannot go out as a single piece of that size.
    ASSERT_GT(first.size(), 3u * 64 * 1024);
    ASSERT_TRUE(Read(first)) << Game().m_battleReadError.str();
    EXPECT_EQ(Write(), first);

    // Cutting at a third fails in the middle of the text, and cutting at one character short fails
    // on the last piece.
    for (const std::size_t limit : { first.size() / 3, first.size() - 1 }) {
        LimitedBuffer buffer(limit);
        std::ostream out(&buffer);
        EXPECT_FALSE(Game().WriteBattleFile(out)) << limit;
    }
}

// Side totals written from one game and read into another reproduce the same text and the same air
// power, smoke and losses.
TEST_F(BattleFileTest, SideTotalsLoadedFromAFileTravelAsAMessage)
{
    ASSERT_TRUE(ReadPlain(m_v10));
    std::ostringstream totals;
    ASSERT_TRUE(Game().WriteSideTotals(totals));

    // The other machine of a two-player game: the same data, another battle.
    CGameHexMarks other;
    // The second game holds a minimal battle on the same data, so the totals must not depend on
    // the battle's units.
    std::istringstream battle(Stored(MinimalBattle("")));
    ASSERT_TRUE(other.ReadBattleFile(battle, false)) << other.m_battleReadError.c_str();
    std::istringstream in(totals.str());
    ASSERT_TRUE(other.ReadSideTotals(in));
    std::ostringstream again;
    ASSERT_TRUE(other.WriteSideTotals(again));
    EXPECT_EQ(again.str(), totals.str());
    EXPECT_EQ(other.m_airPower[0], 3);
    EXPECT_EQ(other.m_smoke[0], 1);
    EXPECT_EQ(other.m_losses, Game().m_losses);
}

TEST_F(BattleFileTest, PendingFireLine)
{
    // The written fields come in order: node id, from column, from row, target column, target row,
    // smoke flag. A true flag is written as 1.
    PendingFire fire { 12, -1, 4, 3, 2, true };
    std::ostringstream out;
    ASSERT_TRUE(fire.Write(out));
    EXPECT_EQ(out.str(), "12 -1 4 3 2 1");
    PendingFire back;
    std::istringstream in("12 -1 4 3 2 7");
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.nodeId, 12);
    EXPECT_EQ(back.fromRow, 4);
    EXPECT_EQ(back.targetColumn, 3);
    EXPECT_TRUE(back.smoke) << "any flag but 0 is set";
    // One value short. The read fails and leaves the defaults untouched: node id 0 and target row
    // -1.
    std::istringstream cut("12 -1 4 3 2");
    PendingFire unchanged;
    EXPECT_FALSE(unchanged.Read(cut));
    EXPECT_EQ(unchanged.nodeId, 0);
    EXPECT_EQ(unchanged.targetRow, -1);
}

// Reloading with a battle in play keeps its units on the new tree and types by id. New names show
// through, and the written text is unchanged.
TEST_F(BattleFileTest, ReloadKeepsTheBattleOnTheNewData)
{
    ASSERT_TRUE(ReadPlain(m_v10));
    const std::string before = Write();
    CGameHexMarks& game = Game();
    game.m_lastMove.emplace(1, 1, 2, 1, 1);
    game.m_lastMove->SetUnit(0, Stack(1, 1).Head()->value, HexSide::North);

    // New names for a node and a type, and a new node: the same ids.
    std::string org = ReadFixture("battles/test.org");
    // A replacement with length 0 inserts the new node line before that text without removing
    // anything.
    org.replace(org.find("1st Platoon"), 11, "First Platoon");
    org.replace(org.find("    End\nB0120001"), 0, "    P10101 108 6 Reserve\n");
    m_dir.Write("test.org", org);
    std::string platoons = ReadFixture("battles/platoon.txt");
    platoons.replace(platoons.find("Rifle Platoon"), 13, "Rifle Squad");
    WritePlatoons(platoons);

    // An empty error text means the reload succeeded.
    ASSERT_EQ(game.ReloadKeepingBattle().str(), "");
    EXPECT_FALSE(game.m_lastMove) << "no copy of a unit outlives its type";
    EXPECT_NE(Node(108), nullptr) << "the new organisation is in play";
    const PlacedUnit& rifles = Stack(1, 1).Last()->value;
    EXPECT_EQ(rifles.m_node, Node(104));
    EXPECT_EQ(rifles.m_node->m_nodeName.str(), "First Platoon");
    EXPECT_EQ(rifles.m_type, Type(10101));
    EXPECT_EQ(rifles.GetName().str(), "Rifle Squad");
    EXPECT_EQ(Stack(1, 1).Head()->value.m_status, static_cast<std::uint32_t>(kUnitCarrying));
    EXPECT_EQ(game.m_reinforcements.Head()->value.m_units.Last()->value.m_node, Node(105));
    EXPECT_EQ(game.m_offMapUnits.Head()->value.unit.m_node, Node(107));
    EXPECT_EQ(game.m_releases.Head()->value.node, Node(201));
    EXPECT_EQ(game.m_eliminated.Head()->value.m_type, Type(1101));
    EXPECT_EQ(game.m_aircraftPool.Head()->value, Type(1601));
    EXPECT_EQ(game.m_losses.at(static_cast<std::size_t>(game.m_platoonTypes.IndexOf(Type(10101)))), 3);
    EXPECT_EQ(Write(), before) << "ids and values are unchanged";
}

// Only the reload chain calls its bare steps; the game reloads through
// ReloadKeepingBattle.
static_assert(!HasPublicReload<CGameMovementCosts>);
static_assert(!HasPublicReload<CGameWeapons>);
static_assert(!HasPublicReload<CGameData>);
static_assert(!HasPublicReload<CGameMoveUndo>);
static_assert(!HasPublicReload<CGameHexMarks>);
// This positive case shows the trait can detect a public reload, so the negative assertions above
// do not pass vacuously.
static_assert(HasPublicReload<ReloadableLayer<CGameHexMarks>>, "the check above can see a public one");

// Off-map units, groups, eliminated and exited units, releases and the last
// move all point into the organisation a reload re-reads: after the reload the
// battle is written and the phase changes with nothing left pointing into
// freed data (the sanitizer build checks the memory).
TEST_F(BattleFileTest, ReloadWithABattleInPlayThenWriteAndChangePhase)
{
    // The fixture fills every list whose entries point into the organisation. The asserts below
    // make sure each is non-empty before the reload.
    ASSERT_TRUE(ReadPlain(m_v10));
    CGameHexMarks& game = Game();
    game.m_lastMove.emplace(1, 1, 2, 1, 1);
    game.m_lastMove->SetUnit(0, Stack(1, 1).Head()->value, HexSide::North);
    const std::string before = Write();
    ASSERT_FALSE(game.m_offMapUnits.IsEmpty());
    ASSERT_FALSE(game.m_reinforcements.IsEmpty());
    ASSERT_FALSE(game.m_eliminated.IsEmpty());
    ASSERT_FALSE(game.m_exited.IsEmpty());
    ASSERT_FALSE(game.m_releases.IsEmpty());

    ASSERT_EQ(game.ReloadKeepingBattle().str(), "");
    EXPECT_EQ(Write(), before);
    // AdvancePhase walks the battle's units after the reload, so any pointer left into the old
    // tree would be used here.
    EXPECT_TRUE(game.AdvancePhase(10));
    EXPECT_FALSE(Write().empty());
}

TEST_F(BattleFileTest, ReloadCases)
{
    const std::string org = ReadFixture("battles/test.org");
    const std::string platoons = ReadFixture("battles/platoon.txt");
    // Each case is a situation before the reload, a change to the files, the error text expected,
    // whether the battle survives, and optionally a type id that must be gone.
    struct Case {
        const char* what;
        bool battle; // a battle is read before the reload
        std::function<void()> change; // what happens to the files before it
        std::string error;
        bool battleKept;
        std::uint32_t vanishedType = 0;
    };
    const Case cases[] = {
        { "battle in play", true, [] {}, "", true },
        { "battle in play, data changed", true,
            [&] {
                std::string renamed = platoons;
                renamed.replace(renamed.find("Rifle Platoon"), 13, "Rifle Squad");
                WritePlatoons(renamed);
            },
            "", true },
        { "no battle", false, [] {}, "", false },
        { "an organisation node vanished", true,
            [&] {
                std::string cut = org;
                cut.replace(cut.find("        P10101 104 6 1st Platoon\n"), 33, "");
                m_dir.Write("test.org", cut);
            },
            "Error reading battle file: unit (section 0), line 15", false },
        { "a type only the aircraft pool holds vanished", true,
            [&] {
                std::string cut = platoons;
                // This cuts the platoon file from the type 1601 entry up to the 9601 entry. Only
                // the aircraft pool refers to that type.
                cut.erase(cut.find("P01601"), cut.find("P09601") - cut.find("P01601"));
                WritePlatoons(cut);
            },
            "Error reading battle file: aircraft (section 19), line 44", false, 1601 },
        { "the map file vanished", true, [&] { fs::remove(m_dir.Path("test.map")); },
            "Error opening map file: main.map", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs again, restoring every file an earlier case removed or cut, and the game is
        // reset so no earlier state carries over.
        SetUp();
        m_game.reset();
        std::string before;
        if (c.battle) {
            ASSERT_TRUE(ReadPlain(m_v10));
            before = Write();
            Game().m_lastMove.emplace(1, 1, 2, 1, 1);
            Game().m_lastMove->SetUnit(0, Stack(1, 1).Head()->value, HexSide::North);
        } else {
            // With no battle read, the names are set by hand so the reload knows which map and
            // organisation to load.
            Game().m_mapFileName = "test.map";
            Game().m_orgFileName = "test.org";
        }
        c.change();

        const std::string error = Game().ReloadKeepingBattle().str();
        // The error must be the expected text, empty for a reload that succeeded.
        EXPECT_EQ(error, c.error);
        // In every case, success or failure, the last move is gone after the reload.
        EXPECT_FALSE(Game().m_lastMove);
        if (c.battleKept) {
            EXPECT_EQ(Write(), before) << "ids and values are unchanged";
        } else if (c.battle) {
            ExpectNoBattle(c.what);
        }
        if (!c.battle) {
            EXPECT_EQ(Game().m_stacks.Width(), 5) << "the named map is read";
            EXPECT_NE(Node(104), nullptr) << "the named organisation is read";
            EXPECT_NE(Type(10101), nullptr);
        }
        if (c.vanishedType != 0) {
            EXPECT_EQ(Type(c.vanishedType), nullptr) << "the new platoon types are in play";
        }
        // Whatever came of it, the battle in memory can be written and played on.
        Write();
        Game().AdvancePhase(10);
    }
}

// Units and releases name their node by id; where the tree holds an id twice,
// the first node in the tree's order is meant, as the tree's own search finds.
TEST_F(BattleFileTest, AnIdHeldTwiceNamesTheFirstNodeOfTheTree)
{
    // The edits give node ids 202 and 101 to a second node each, so a lookup has two matches.
    ASSERT_NO_FATAL_FAILURE(
        WriteOrgWith({ { "P01101 203 5 2nd", "P01101 202 5 2nd" }, { "P10101 105 6 2nd", "P10101 101 6 2nd" } }));
    // A unit and a release naming a doubled id must resolve to the node the tree's own FindNode
    // returns.
    ASSERT_TRUE(ReadPlain(MinimalBattle("0 1 1 1101 202 2 1 4 80 6 0 0 3 3 3\n"
                                        "0 2 2 10101 101 2 1 4 80 6 0 0 3 3 3\n"
                                        "12 8 50 202")))
        << Game().m_battleReadError.str();
    ASSERT_FALSE(Stack(1, 1).IsEmpty());
    ASSERT_FALSE(Stack(2, 2).IsEmpty());
    ASSERT_FALSE(Game().m_releases.IsEmpty());
    EXPECT_EQ(Stack(1, 1).Head()->value.m_node->m_nodeName.str(), "1st Grenadiers");
    EXPECT_EQ(Stack(2, 2).Head()->value.m_node->m_nodeName.str(), "1st Battalion");
    EXPECT_EQ(Game().m_releases.Head()->value.node->m_nodeName.str(), "1st Grenadiers");
    // After the edit, no node keeps id 203, so a release naming it fails the read.
    EXPECT_FALSE(ReadPlain(MinimalBattle("12 8 50 203"))) << "no node has the id any more";
}

// Far-apart ids are looked up as well as close ones.
TEST_F(BattleFileTest, UnitsFindTheirNodesAmongIdsFarApart)
{
    // The ids 2000000000, -2000000000 and 7000000 lie far from the fixture's small ids and from
    // each other.
    ASSERT_NO_FATAL_FAILURE(WriteOrgWith({ { "P01101 203 5", "P01101 2000000000 5" },
        { "P10101 105 6", "P10101 -2000000000 6" }, { "P01101 202 5", "P01101 7000000 5" } }));
    ASSERT_TRUE(ReadPlain(MinimalBattle("0 1 1 1101 2000000000 2 1 4 80 6 0 0 3 3 3\n"
                                        "0 2 2 10101 -2000000000 2 1 4 80 6 0 0 3 3 3\n"
                                        "12 8 50 7000000")))
        << Game().m_battleReadError.str();
    EXPECT_EQ(Stack(1, 1).Head()->value.m_node->m_nodeName.str(), "2nd Grenadiers");
    EXPECT_EQ(Stack(2, 2).Head()->value.m_node->m_nodeName.str(), "2nd Platoon");
    EXPECT_EQ(Game().m_releases.Head()->value.node->m_nodeName.str(), "1st Grenadiers");
    // Ids just beside a present one, and one no longer present, must not match any node.
    for (const char* missing : { "12 8 50 1999999999", "12 8 50 203", "12 8 50 -1999999999" })
        EXPECT_FALSE(ReadPlain(MinimalBattle(missing))) << missing;
}

// Every battle read reloads the organisation file. The tree in memory serves
// again only as the file made it: one changed since is read anew.
TEST_F(BattleFileTest, EachReadGivesTheTreeOfTheOrganisationFile)
{
    // The tree's written text stands for the whole tree, so two trees with equal text count as
    // equal here.
    auto treeText = [](const OrgTree& tree) {
        std::ostringstream out;
        EXPECT_TRUE(tree.Write(out));
        return out.str();
    };
    ASSERT_TRUE(ReadPlain(m_v10));
    const std::string fromFile = treeText(Game().m_orgTree);
    struct Change {
        const char* what;
        std::function<void(OrgTree&)> apply;
    };
    // Each change alters the tree in memory but not the file. The next read must replace it with
    // the tree the file holds.
    const Change changes[] = {
        { "nothing", [](OrgTree&) {} },
        { "a name", [](OrgTree& tree) { tree.FindNode(104)->m_nodeName = String("Renamed"); } },
        { "a rating", [](OrgTree& tree) { tree.FindNode(202)->m_rating = 2; } },
        { "a code", [](OrgTree& tree) { tree.FindNode(106)->m_code = 10101; } },
        { "an id", [](OrgTree& tree) { tree.FindNode(107)->m_id = 108; } },
        { "a header value", [](OrgTree& tree) { tree.m_nextUnitNumber = 99; } },
        { "a formation's children", [](OrgTree& tree) { tree.FindNode(102)->AsFormation()->DeleteChildren(); } },
        { "the whole tree", [](OrgTree& tree) { tree.Clear(); } },
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(Game().m_orgTree);
        ASSERT_TRUE(ReadPlain(m_v10)) << Game().m_battleReadError.str();
        EXPECT_EQ(treeText(Game().m_orgTree), fromFile);
        ASSERT_NE(Node(106), nullptr);
        // The units read must point into the tree now in play, not into the altered tree.
        EXPECT_EQ(Stack(1, 1).Head()->value.m_node, Node(106)) << "units point into the tree in play";
    }

    // A file changed to other bytes of the same size is read again.
    ASSERT_NO_FATAL_FAILURE(WriteOrgWith({ { "1st Platoon", "First Plat." } }));
    ASSERT_TRUE(ReadPlain(m_v10));
    EXPECT_EQ(Node(104)->m_nodeName.str(), "First Plat.");
}
