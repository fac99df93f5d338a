// A linked campaign's next battle: the ready-made battle copied with the
// force's strengths and morale, units without strength dropped, the briefing
// read after the battle's closing lines, and the errors that prepare nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestFiles.h"
#include "launcher/campaign/BattleResult.h"
#include "launcher/campaign/CampaignTestSupport.h"
#include "launcher/campaign/LinkedCampaign.h"
#include "launcher/campaign/setup/LinkedBattleSetup.h"
#include "model/GameHexMarks.h"

namespace {

// A version-9 battle: twelve head lines, two unit lines (units 101 and 102,
// and an enemy 900), a group of two members (103, 104), the section end,
// the closing lines and two briefing lines.
const std::string kBattle = "9\nTitle\n0 0 0 90\n0 0 0 0 18\n2 0 4 3 85 70\n0\n0 100 250 400 0\n75 50 0 88\n"
                            "main.map\nbattle.org\n 3 3 3 3 3 3 3 3 3\n 3 3 3 3 3 3 3 3 3\n"
                            "0 2 2 10401 101 8 8 2 100 7 0 0 3 3 3\n"
                            "0 2 3 10702 102 8 8 2 100 6 0 0 3 3 3\n"
                            "0 9 9 1200 900 2 2 7 100 5 0 0 3 3 3\n"
                            "2 8 13 16\n"
                            "7 0 5 18 80 2 0 0\n"
                            "    1400 103 2 2 1 100 7 0 0 3 3 3\n"
                            "    1200 104 2 2 7 100 6 0 0 3 3 3\n"
                            "19 10500\n"
                            "-1\n0 -1\n1\nA note\nJul 10 1944 \nFirst line of the briefing.\nSecond line.\n";

std::unique_ptr<UnitRecord> Force()
{
    auto root = MakeUnit("B1012001", 100);
    root->m_strength = 5;
    const struct {
        std::int32_t number, strength, morale;
    } units[] = { { 101, 6, 8 }, { 102, 0, 5 }, { 103, 0, 4 }, { 104, 3, 9 } };
    for (const auto& u : units) {
        auto unit = MakeUnit("P01200", u.number);
        unit->m_strength = u.strength;
        unit->m_morale = u.morale;
        AttachChildUnit(std::move(unit), *root);
    }
    return root;
}

} // namespace

TEST(LinkedBattleSetupTest, PatchesUnitLinesFromTheForce)
{
    const auto force = Force();
    struct Case {
        const char* line;
        LinePatch patch;
        const char* result;
        bool withCounters = true;
    } const cases[] = {
        { "0 2 2 10401 101 8 8 2 100 7 0 0 3 3 3", LinePatch::kRewritten, "0 2 2 10401 101 8 8 6 100 8 0 0 3 3 3" },
        // The counters are written anew whatever the line carried.
        { "0 2 2 10401 101 8 8 2 100 7 0 0 1 2 3\r", LinePatch::kRewritten, "0 2 2 10401 101 8 8 6 100 8 0 0 3 3 3" },
        { "0 2 2 10401 101 8 8 2 100 7 0 0", LinePatch::kRewritten, "0 2 2 10401 101 8 8 6 100 8 0 0", false },
        { "0 2 3 10702 102 8 8 2 100 6 0 0 3 3 3", LinePatch::kDropped, "" },
        { "0 9 9 1200 900 2 2 7 100 5 0 0 3 3 3", LinePatch::kUnchanged, "0 9 9 1200 900 2 2 7 100 5 0 0 3 3 3" },
        // Not just the numbers of a unit line: the battle reader refuses the
        // line, and it is left for it to refuse in the copy too.
        { "0 0 1", LinePatch::kUnchanged, "0 0 1" },
        { "0 2 2 10401 101 8 8 2 100 7 0 0", LinePatch::kUnchanged, "0 2 2 10401 101 8 8 2 100 7 0 0" },
        { "0 2 2 10401 101 8 8 2 100 7 0 0 3 3 3 3", LinePatch::kUnchanged, "0 2 2 10401 101 8 8 2 100 7 0 0 3 3 3 3" },
        { "0 2 2 10401 101 8 8 2 100 7 0 0 3 3 3", LinePatch::kUnchanged, "0 2 2 10401 101 8 8 2 100 7 0 0 3 3 3",
            false },
        { "0 2 2 10401 101 8 8 2 100 7 0 0 3 3 3 x", LinePatch::kUnchanged, "0 2 2 10401 101 8 8 2 100 7 0 0 3 3 3 x" },
        { "0 2 2 10401 101 8 8 x 100 7 0 0 3 3 3", LinePatch::kUnchanged, "0 2 2 10401 101 8 8 x 100 7 0 0 3 3 3" },
        // Led by "0" but tagged 12: no unit line.
        { "012 2 2 10401 101 8 8 2 100 7 0 0 3 3 3", LinePatch::kUnchanged, "012 2 2 10401 101 8 8 2 100 7 0 0 3 3 3" },
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(PatchBattleUnitLine(line, force.get(), c.withCounters), c.patch) << c.line;
        EXPECT_EQ(line, c.result) << c.line;
    }
}

TEST(LinkedBattleSetupTest, PatchesMemberLinesAndKeepsDestroyedMembersAtOne)
{
    const auto force = Force();
    struct Case {
        const char* line;
        LinePatch patch;
        const char* result;
        bool withCounters = true;
    } const cases[] = {
        { "    1400 103 2 2 1 100 7 0 0 3 3 3", LinePatch::kRewritten, "    1400 103 2 2 1 100 4 0 0 3 3 3" },
        { "1200 104 2 2 7 100 6 0 0", LinePatch::kRewritten, "    1200 104 2 2 3 100 9 0 0", false },
        // Not in the force: the numbers written again as they stand.
        { "  1200 999 2 2 7 100 6 0 0 1 1 1", LinePatch::kRewritten, "    1200 999 2 2 7 100 6 0 0 3 3 3" },
        { "19 10500", LinePatch::kUnchanged, "19 10500" },
        // A value short or more: as it stands.
        { "    1200 104 2 2 7 100 6 0 0", LinePatch::kUnchanged, "    1200 104 2 2 7 100 6 0 0" },
        { "    1200 104 2 2 7 100 6 0 0 3 3 3 1200", LinePatch::kUnchanged, "    1200 104 2 2 7 100 6 0 0 3 3 3 1200" },
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        EXPECT_EQ(PatchBattleSubunitLine(line, force.get(), c.withCounters), c.patch) << c.line;
        EXPECT_EQ(line, c.result) << c.line;
    }
}

TEST(LinkedBattleSetupTest, CopiesTheBattleWithTheForcesStateAndReadsItsBriefing)
{
    CampaignTestFolder test;
    test.folder.Write("Battle1.CPN", kBattle);
    const auto force = Force();
    ASSERT_EQ(CopyLinkedBattleFile(test.context, "battle1.cpn", "Run.cpn", force.get()), "");
    std::string expected = kBattle;
    const auto replace = [&expected](const std::string& from, const std::string& to) {
        const std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    replace("0 2 2 10401 101 8 8 2 100 7 0 0 3 3 3\n", "0 2 2 10401 101 8 8 6 100 8 0 0 3 3 3\n");
    replace("0 2 3 10702 102 8 8 2 100 6 0 0 3 3 3\n", "");
    replace("    1200 104 2 2 7 100 6 0 0 3 3 3\n", "    1200 104 2 2 3 100 9 0 0 3 3 3\n");
    replace("    1400 103 2 2 1 100 7 0 0 3 3 3\n", "    1400 103 2 2 1 100 4 0 0 3 3 3\n");
    EXPECT_EQ(ReadFileText(test.folder.Path("Run.cpn")), expected);

    EXPECT_EQ(ReadLinkedBriefing(test.context, "BATTLE1.cpn"), "First line of the briefing. Second line.");
    EXPECT_EQ(ReadLinkedBriefing(test.context, "missing.cpn"), "");
}

// Blank lines in the unit section are kept, and passed over as the battle
// reader passes over them: the group's members after them are still its
// members, in the copy and in a copy of the copy alike.
TEST(LinkedBattleSetupTest, BlankLinesStayAndACopyOfTheCopyIsTheCopy)
{
    CampaignTestFolder test;
    std::string battle = kBattle;
    const std::string member = "    1400 103 2 2 1 100 7 0 0 3 3 3\n";
    battle.insert(battle.find(member), "\n\n");
    battle.insert(battle.find("0 2 3 10702"), "\n");
    test.folder.Write("b.cpn", battle);
    const auto force = Force();
    ASSERT_EQ(CopyLinkedBattleFile(test.context, "b.cpn", "copy.cpn", force.get()), "");
    const std::string copy = ReadFileText(test.folder.Path("copy.cpn"));
    EXPECT_NE(copy.find("10401 101 8 8 6 100 8 0 0 3 3 3\n\n0 9 9 1200 900"), std::string::npos) << copy;
    EXPECT_NE(
        copy.find("7 0 5 18 80 2 0 0\n\n\n    1400 103 2 2 1 100 4 0 0 3 3 3\n    1200 104 2 2 3 100 9 0 0 3 3 3\n"),
        std::string::npos)
        << copy;
    ASSERT_EQ(CopyLinkedBattleFile(test.context, "copy.cpn", "again.cpn", force.get()), "");
    EXPECT_EQ(ReadFileText(test.folder.Path("again.cpn")), copy);
}

TEST(LinkedBattleSetupTest, LongLinesAndAnExistingCopyInAnotherCase)
{
    CampaignTestFolder test;
    // A note line after the section end longer than any line reader takes.
    const std::string longNote(3000, 'n');
    std::string battle = kBattle;
    battle.replace(battle.find("A note"), 6, longNote);
    test.folder.Write("b.cpn", battle);
    test.folder.Write("RUN.CPN", "old");
    const auto force = Force();
    ASSERT_EQ(CopyLinkedBattleFile(test.context, "b.cpn", "run.cpn", force.get()), "");
    EXPECT_FALSE(std::filesystem::exists(test.folder.Path("run.cpn")));
    const std::string copy = ReadFileText(test.folder.Path("RUN.CPN"));
    EXPECT_NE(copy.find(longNote + "\n"), std::string::npos);
    EXPECT_NE(CopyLinkedBattleFile(test.context, "none.cpn", "run.cpn", force.get()), "");
    EXPECT_EQ(ReadFileText(test.folder.Path("RUN.CPN")), copy);
}

TEST(LinkedBattleSetupTest, ClearsTheSelectionOfTheWholeTree)
{
    auto root = Force();
    root->m_role = 2;
    root->m_firstChild->m_role = 1;
    root->m_lastChild->m_role = 1;
    auto sibling = MakeUnit("B1012002", 200);
    sibling->m_role = 1;
    root->m_nextSibling = std::move(sibling);
    ClearBattleSelection(root->m_firstChild->m_nextSibling.get());
    EXPECT_EQ(root->m_role, 2);
    EXPECT_EQ(root->m_firstChild->m_role, 1);
    EXPECT_EQ(root->m_lastChild->m_role, 0);
    ClearBattleSelection(root.get());
    for (const UnitRecord* unit : { root.get(), root->m_firstChild.get(), root->m_nextSibling.get() })
        EXPECT_EQ(unit->m_role, 0) << unit->m_id;
    ClearBattleSelection(nullptr);
}

class LinkedPreparationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test.folder.Write("chain.lcg",
            "100 0 1\nChain\n10 1 1 440710\nText.\n\n1 battle1.cpn/212 236 -1 2 2 2 2 0 First\n"
            "2 battle2.cpn/300 228 -1 -1 -1 -2 -2 40 Second\n-1 Lost.\n");
        test.folder.Write("battle1.cpn", kBattle);
        test.folder.Write("battle2.cpn", kBattle);
        CampaignRecord& campaign = test.context.g_campaign;
        campaign.m_linked = 1;
        campaign.m_name = "Run";
        campaign.m_regionPrefix = "chain.lcg";
        campaign.m_linkedBattleId = 1;
        campaign.m_force = Force();
        // A linked campaign's units all carry role 1 as read.
        campaign.m_force->m_role = 1;
        for (UnitRecord* unit = campaign.m_force->m_firstChild.get(); unit; unit = unit->m_nextSibling.get()) {
            unit->m_role = 1;
            unit->m_fullStrength = unit->m_strength;
        }
        // Below full strength: a replacement candidate (a first subunit is
        // never written back).
        campaign.m_force->m_lastChild->m_fullStrength = 8;
    }
    CampaignTestFolder test;
};

TEST_F(LinkedPreparationTest, CopiesTheBattleOfTheCurrentNodeAndSetsTheMarker)
{
    int asked = 0;
    const LinkedBattlePreparation prepared
        = PrepareLinkedCampaignBattle(test.context, [&asked](ReplacementSession&) { ++asked; });
    ASSERT_TRUE(prepared.prepared);
    EXPECT_EQ(asked, 0); // battle 1 grants no points
    EXPECT_EQ(prepared.briefing, "First line of the briefing. Second line.");
    EXPECT_EQ(test.context.g_mapMarkerX, 212);
    EXPECT_EQ(test.context.g_mapMarkerY, 236);
    EXPECT_NE(
        ReadFileText(test.folder.Path("Run.cpn")).find("0 2 2 10401 101 8 8 6 100 8 0 0 3 3 3\n"), std::string::npos);
    EXPECT_TRUE(test.messages.empty());
}

TEST_F(LinkedPreparationTest, OffersTheNodesPointsBeforeTheCopy)
{
    test.context.g_campaign.m_linkedBattleId = 2;
    int points = 0;
    const LinkedBattlePreparation prepared
        = PrepareLinkedCampaignBattle(test.context, [&points](ReplacementSession& s) {
              points = s.Points();
              ASSERT_EQ(s.Rows().size(), 1u);
              s.Select(0);
              EXPECT_TRUE(s.AddReplacement());
          });
    ASSERT_TRUE(prepared.prepared);
    EXPECT_EQ(points, 40);
    EXPECT_EQ(test.context.g_campaign.m_force->m_lastChild->m_strength, 4);
    EXPECT_NE(ReadFileText(test.folder.Path("Run.cpn")).find("    1200 104 2 2 4 100 "), std::string::npos);
    EXPECT_EQ(test.context.g_mapMarkerX, 300);
}

TEST_F(LinkedPreparationTest, EachErrorShowsItsTextAndPreparesNothing)
{
    struct Case {
        const char* what;
        std::function<void(CampaignTestFolder&)> spoil;
        const char* text;
    } const cases[] = {
        { "no definition", [](CampaignTestFolder& t) { t.context.g_campaign.m_regionPrefix = "none.lcg"; },
            "Error reading campaign data" },
        { "no node", [](CampaignTestFolder& t) { t.context.g_campaign.m_linkedBattleId = 7; },
            "Error in campaign data" },
        { "no battle file", [](CampaignTestFolder& t) { std::filesystem::remove(t.folder.Path("battle1.cpn")); },
            "Error reading campaign data" },
    };
    for (const Case& c : cases) {
        SetUp();
        test.messages.clear();
        std::filesystem::remove(test.folder.Path("Run.cpn"));
        c.spoil(test);
        const LinkedBattlePreparation prepared = PrepareLinkedCampaignBattle(test.context, nullptr);
        EXPECT_FALSE(prepared.prepared) << c.what;
        EXPECT_EQ(prepared.briefing, "") << c.what;
        EXPECT_EQ(test.messages, (std::vector<ShownMessage> { { c.text, "Campaign Error" } })) << c.what;
        EXPECT_FALSE(std::filesystem::exists(test.folder.Path("Run.cpn"))) << c.what;
    }
}

namespace {

// A battle fixture of tests/fixtures/battles brought to another version:
// from version 1, version 2 adds the unit limits, 3 the contact's value, 4 the
// group's placement (5 and 6 read as 4); versions 7 and 9 are version 8 with
// or without the trailing blank of the names.
std::string BattleOfVersion(int version)
{
    std::string plain;
    if (version <= 6) {
        std::vector<std::string> lines = SplitLines(ReadFixture("battles/battle-v1.txt"));
        lines[0] = std::to_string(version);
        for (std::string& line : lines) {
            if (version >= 3 && line == "4 3 2 0 2")
                line += " 1";
            if (version >= 4 && line == "7 0 0 2 100 1")
                line += " 0 0";
        }
        if (version >= 2)
            lines.insert(lines.begin() + 10, { " 3 3 3 3 3 3 3 3 3", " 3 3 3 3 3 3 3 3 3" });
        plain = JoinLines(lines);
    } else if (version <= 9) {
        std::vector<std::string> lines = SplitLines(ReadFixture("battles/battle-v8.txt"));
        lines[0] = std::to_string(version);
        plain = JoinLines(lines);
    } else {
        plain = ReadFixture("battles/battle-v10.txt");
    }
    return StoredBattleText(plain);
}

} // namespace

// The copy of a battle of any version the game reads is a battle it reads:
// the head as long as the version makes it, counters only where the version
// has them.
TEST(LinkedBattleSetupTest, CopiesOfBattlesOfEveryLayoutReadBack)
{
    CampaignTestFolder test;
    const TempDir& folder = test.folder;
    folder.Write("test.map", ReadFixture("maps/sample-v3.txt"));
    std::filesystem::create_directories(folder.Path("maps"));
    folder.Write("maps/test.map", ReadFixture("maps/sample-v3.txt"));
    folder.Write("test.org", ReadFixture("battles/test.org"));
    folder.Write("platoon.obx", ScrambleText(ReadFixture("battles/platoon.txt")));
    ScopedCurrentDir inFolder(folder.Path());
    // Every organisation node of the fixtures is a unit of the force, down
    // to two strength points.
    auto force = MakeUnit("K1050001", 1);
    for (std::int32_t number = 100; number < 400; ++number) {
        UnitRecord* unit = AttachChildUnit(MakeUnit("P10200", number), *force);
        unit->m_strength = 2;
        unit->m_morale = 4;
    }
    for (int version = 1; version <= 10; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        folder.Write("source.cpn", BattleOfVersion(version));
        {
            CGameHexMarks original;
            std::ifstream in(folder.Path("source.cpn"), std::ios::binary);
            ASSERT_TRUE(original.ReadBattleFile(in, false)) << original.m_battleReadError.str();
        }
        ASSERT_EQ(CopyLinkedBattleFile(test.context, "source.cpn", "copy.cpn", force.get()), "");
        CGameHexMarks copy;
        std::ifstream in(folder.Path("copy.cpn"), std::ios::binary);
        ASSERT_TRUE(copy.ReadBattleFile(in, false)) << copy.m_battleReadError.str();
        EXPECT_EQ(copy.m_version, version);
        int units = 0;
        for (int row = 0; row < copy.m_map.GetHeight(); ++row)
            for (int column = 0; column < copy.m_map.GetWidth(); ++column)
                for (const PlacedUnit& unit : copy.m_stacks.At(column, row))
                    if (unit.m_node) {
                        EXPECT_EQ(unit.m_strength, 2) << "patched from the force";
                        ++units;
                    }
        EXPECT_GT(units, 0);
        // And the copy of the copy is the copy.
        ASSERT_EQ(CopyLinkedBattleFile(test.context, "copy.cpn", "again.cpn", force.get()), "");
        EXPECT_EQ(ReadFileText(folder.Path("again.cpn")), ReadFileText(folder.Path("copy.cpn")));
    }
}

namespace {

// A folder with the battle fixtures' map, organisation and platoon file, made
// current for the battle reader; the force holds the fixture battle's units
// with the strengths and morale its lines give them, so that a well-formed
// battle copies to itself and must read through the copy as it reads.
class LinkedCopyReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const TempDir& folder = m_test.folder;
        folder.Write("test.map", ReadFixture("maps/sample-v3.txt"));
        folder.Write("test.org", ReadFixture("battles/test.org"));
        folder.Write("platoon.obx", ScrambleText(ReadFixture("battles/platoon.txt")));
        m_force = MakeUnit("K1050001", 1);
        const struct {
            std::int32_t number, strength, morale;
        } units[] = { { 106, 4, 6 }, { 202, 5, 5 }, { 105, 6, 6 }, { 103, 1, 9 } };
        for (const auto& u : units) {
            UnitRecord* unit = AttachChildUnit(MakeUnit("P10200", u.number), *m_force);
            unit->m_strength = u.strength;
            unit->m_morale = u.morale;
        }
    }

    struct Reading {
        bool read = false;
        std::string error;
        std::string battle; // as written back when read
    };
    Reading Read(const std::string& name)
    {
        CGameHexMarks game;
        std::ifstream in(m_test.folder.Path(name), std::ios::binary);
        Reading reading;
        reading.read = game.ReadBattleFile(in, false);
        reading.error = game.m_battleReadError.str();
        if (reading.read) {
            std::ostringstream out;
            EXPECT_TRUE(game.WriteBattleFile(out));
            reading.battle = out.str();
        }
        return reading;
    }

    // The battle read directly and through its linked copy.
    std::pair<Reading, Reading> ReadBothWays(const std::string& stored)
    {
        m_test.folder.Write("source.cpn", stored);
        Reading original = Read("source.cpn");
        EXPECT_EQ(CopyLinkedBattleFile(m_test.context, "source.cpn", "copy.cpn", m_force.get()), "");
        Reading copy = Read("copy.cpn");
        EXPECT_EQ(copy.read, original.read);
        EXPECT_EQ(copy.error, original.error);
        EXPECT_EQ(copy.battle, original.battle);
        return { original, copy };
    }

    CampaignTestFolder m_test;
    ScopedCurrentDir m_inFolder { m_test.folder.Path() };
    std::unique_ptr<UnitRecord> m_force;
};

} // namespace

// A battle whose group member's line holds a second unit's values after its
// own (a counter short): the reader takes none of it, and the copy, which
// must not make a well-formed line of it, is refused alike.
TEST_F(LinkedCopyReadTest, AMemberLineWithAnotherUnitsValuesIsRefusedBothWays)
{
    const Reading original = ReadBothWays(ReadFixture("fuzz/LinkedBattle/unit-line-with-more-fields.cpn")).first;
    EXPECT_FALSE(original.read);
    EXPECT_EQ(original.error, "Error reading battle file: reinforcements (section 7), line 31");
}

// Unit and member lines with values missing, left over, or carried over a
// line end: refused by the reader with its error, directly and through the
// copy; the well-formed battle reads the same both ways.
TEST_F(LinkedCopyReadTest, UnitLinesOfEveryShapeReadAlikeDirectlyAndThroughTheCopy)
{
    const std::string plain = ReadFixture("battles/battle-v10.txt");
    const std::string unit = "0 1 1 10501 106 2 1 4 80 6 0 0 3 3 3";
    const std::string member = "    10101 105 1 12 6 100 6 0 16 3 3 3";
    struct Case {
        const char* why;
        std::string from, to, error;
    };
    const Case cases[] = {
        { "well-formed", unit, unit, "" },
        { "a unit line a counter short", unit, "0 1 1 10501 106 2 1 4 80 6 0 0 3 3", "unit (section 0), line 14" },
        { "a unit line with a value more", unit, unit + " 3", "unit (section 0), line 14" },
        { "a unit line over two lines", unit, "0 1 1 10501 106 2 1\n4 80 6 0 0 3 3 3", "unit (section 0), line 14" },
        { "a number split by a line end", unit, "0 1 1 10501 106 2 1 4 8\n0 6 0 0 3 3 3", "unit (section 0), line 14" },
        { "a member line a counter short", member, "    10101 105 1 12 6 100 6 0 16 3 3",
            "reinforcements (section 7), line 31" },
        { "a member line with a value more", member, member + " 3", "reinforcements (section 7), line 31" },
        { "a member line over two lines", member, "    10101 105 1 12 6 100\n    6 0 16 3 3 3",
            "reinforcements (section 7), line 31" },
        { "a member line without its indent over two lines", member, "10101 105 1 12 6 100\n6 0 16 3 3 3",
            "reinforcements (section 7), line 31" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> lines = SplitLines(plain);
        const auto at = std::find(lines.begin(), lines.end(), c.from);
        ASSERT_NE(at, lines.end());
        *at = c.to;
        const Reading original = ReadBothWays(StoredBattleText(JoinLines(lines))).first;
        EXPECT_EQ(original.read, c.error.empty());
        if (!c.error.empty()) {
            EXPECT_EQ(original.error, "Error reading battle file: " + c.error);
        }
    }
}

TEST(LinkedChainDataTest, EachTextFitsEveryOutcomeLeadingToItAndEachBattleHasItsType)
{
    LauncherRandom random;
    CampaignContext context { DemoDataFolder(), random };
    LinkedCampaignTree chain;
    ASSERT_EQ(chain.Read(context, "Orvette.lcg"), "");
    // The outcomes (-2..2) that lead to each node, the first battle's
    // included (reached by none).
    std::map<std::int32_t, std::set<int>> leadingTo;
    for (const LinkedBattleNode& node : chain.m_nodes)
        if (node.m_id > 0)
            for (int outcome = -2; outcome <= 2; ++outcome)
                leadingTo[node.NextBattleId(outcome)].insert(outcome);
    // Words that tell how the battle before went.
    const char* const wonWords[] = { "in our hands", "has fallen", "is taken", "cleared", "crossed", "captured" };
    const char* const lostWords[] = { "pulled back", "still holds", "failed", "repulsed", "lost" };
    int battles = 0;
    for (const LinkedBattleNode& node : chain.m_nodes) {
        SCOPED_TRACE(node.m_id);
        // A battle's briefing, an end's closing text.
        const std::string text = node.m_id > 0 ? ReadLinkedBriefing(context, node.m_battleFile) : node.m_battleFile;
        ASSERT_FALSE(text.empty());
        const std::set<int>& outcomes = leadingTo[node.m_id];
        const bool afterWin = outcomes.contains(1) || outcomes.contains(2);
        const bool afterNoWin = outcomes.contains(0) || outcomes.contains(-1) || outcomes.contains(-2);
        for (const char* word : wonWords)
            EXPECT_FALSE(afterNoWin && text.find(word) != std::string::npos)
                << "\"" << word << "\" after a draw or defeat: " << text;
        for (const char* word : lostWords)
            EXPECT_FALSE(afterWin && text.find(word) != std::string::npos)
                << "\"" << word << "\" after a victory: " << text;
        if (node.m_id <= 0)
            continue;
        ++battles;
        // The history's type column: one of the eleven battle types.
        const std::int32_t type = ReadBattleType(context, node.m_battleFile);
        EXPECT_GE(type, 1) << node.m_battleFile;
        EXPECT_LE(type, 11) << node.m_battleFile;
    }
    EXPECT_EQ(battles, 2);
}
