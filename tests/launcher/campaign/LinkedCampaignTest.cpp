// Linked campaigns: the chain's definition, the run's ".ccl" file, and the
// force a new run starts with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignFileSupport.h"
#include "TestFiles.h"
#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/LinkedCampaign.h"

namespace fs = std::filesystem;

namespace {

// Two battles and two ends; the numbers of the second battle run over lines.
constexpr const char* kDefinition = "100 7 1 trailing words\n"
                                    "Operation Torch\n"
                                    "10 1\t0 421108 rest\n"
                                    "The landings at Oran\n"
                                    "and the push east.\n"
                                    "\n"
                                    "1 torch1.cpn/120 45 -1 -1 2 2 2 0 Landing at Oran\n"
                                    "2  torch2.cpn/200\n"
                                    "60 -1 -1 -1 -2 -2 150 Tebourba Gap\n"
                                    "-1 The chain ended in defeat.\n"
                                    "-2 Tunis falls/the war in Africa ends\n";

// Each node becomes "id 'file' x,y [next ids ] points 'text'", so whole trees compare as string
// vectors. Every next id gets a trailing space, so five ids print as "[-1 -1 2 2 2 ]".
std::string NodeLine(const LinkedBattleNode& node)
{
    std::string line = std::to_string(node.m_id) + " '" + node.m_battleFile + "' " + std::to_string(node.m_mapX) + ","
        + std::to_string(node.m_mapY) + " [";
    for (const std::int32_t next : node.m_nextIds)
        line += std::to_string(next) + " ";
    return line + "] " + std::to_string(node.m_replacementPoints) + " '" + node.m_text + "'";
}

// The lines keep the tree's node order, so a test also catches nodes that are reordered, lost or
// duplicated.
std::vector<std::string> NodeLines(const LinkedCampaignTree& tree)
{
    std::vector<std::string> lines;
    for (const LinkedBattleNode& node : tree.m_nodes)
        lines.push_back(NodeLine(node));
    return lines;
}

// Platoon lines of nation 10 (as the order-of-battle tests use).
constexpr const char* kPlatoons10
    = "P10401 2 0  3 100 10 10  5 0  0 H 0 0 0 13 0 0 0 us_ltcol 30 2 3 0 0 0 42 1 45 8 3 3 3 Battalion Commander, Bn "
      "CO, Lieutenant Colonel\n"
      "P10200 8 3  4  40 20 15  5 0  0 I 0 0 0 0 2 0 0 us_rifle 10 2 131 0 1 0 42 2 45 8 4 4 4 Rifle Platoon, Rifle "
      "Plt, M1 rifles\n"
      "P10100 4 1  3  30 25 20  4 0  0 W 0 0 0 2 4 0 0 us_hmg 12 2 131 4 1 8 42 1 45 8 3 3 3 Heavy Machine Gun "
      "Platoon, HMG Plt, M1917A1\n";

// A force whose units climb back two levels at once.
std::unique_ptr<UnitRecord> MakeLinkedForce()
{
    // Corps, then a division, a regiment and two platoons. After the platoons the second division
    // hangs directly off the root, so the depth drops from 3 to 1 in one step.
    auto root = MakeFileUnit("K1050001", 100, "II Corps", "Gen. Fredendall", 1, 5, 0, 0, 6, 0, 0, 0);
    UnitRecord* division = AttachChildUnit(
        MakeFileUnit("D1040001", 101, "1st Infantry Division", "Gen. Allen", 1, 5, 0, 0, 6, 0, 0, 10), *root);
    // The regiment's name keeps its surrounding blanks and its leader is empty. kHeaderText shows
    // both written verbatim: "102  16th Infantry " and a blank leader line.
    UnitRecord* regiment
        = AttachChildUnit(MakeFileUnit("R1020001", 102, " 16th Infantry ", "", 1, 5, 0, 0, 7, 0, 0, 0), *division);
    AttachChildUnit(MakeFileUnit("P10200", 103, "Rifle Platoon A", "Rifle Plt", 1, 6, 8, 0, 7, 0, 0, 30), *regiment);
    AttachChildUnit(MakeFileUnit("P10100", 104, "MG Platoon", "HMG Plt", 1, 2, 4, 0, 6, 0, 0, 0), *regiment);
    UnitRecord* second
        = AttachChildUnit(MakeFileUnit("D1040002", 105, "Empty Division", "Gen. Ward", 1, 5, 0, 0, 5, 0, 0, 0), *root);
    // This platoon sits at depth 2 under the second division, so the run file's last unit line
    // carries depth 2 before the closing -1.
    AttachChildUnit(MakeFileUnit("P10401", 106, "Division HQ", "Bn CO", 1, 2, 2, 0, 6, 0, 0, 0), *second);
    return root;
}

// AddHistory takes name, date, type and result, while the run file writes each pair as date,
// result and type: "421108 1 3" comes from (421108, 3, 1).
LinkedCampaignHeader MakeHeader()
{
    LinkedCampaignHeader header;
    header.m_definitionFile = "torch.lcg";
    header.m_currentBattleId = 2;
    header.m_nation = 10;
    header.m_currentDate = 421120;
    header.m_region = 0;
    CampaignRecord history;
    AddHistory(history, "Landing at Oran", 421108, 3, 1);
    AddHistory(history, "Tebourba Gap", 421120, 5, -1);
    // The history entries are moved out of the scratch record, so the header owns them and the
    // record is left empty.
    header.m_history = std::move(history.m_history);
    header.m_force = MakeLinkedForce();
    return header;
}

constexpr const char* kHeaderText = "torch.lcg\n"
                                    "2 10 421120 0\n"
                                    "2\n"
                                    "Landing at Oran\n"
                                    "421108 1 3\n"
                                    "Tebourba Gap\n"
                                    "421120 -1 5\n"
                                    "0 K1050001 6 5 0 100 II Corps\n"
                                    "Gen. Fredendall\n"
                                    "1 D1040001 6 5 10 101 1st Infantry Division\n"
                                    "Gen. Allen\n"
                                    "2 R1020001 7 5 0 102  16th Infantry \n"
                                    "\n"
                                    "3 P10200 7 6 30 103 Rifle Platoon A\n"
                                    "Rifle Plt\n"
                                    "3 P10100 6 2 0 104 MG Platoon\n"
                                    "HMG Plt\n"
                                    "1 D1040002 5 5 0 105 Empty Division\n"
                                    "Gen. Ward\n"
                                    "2 P10401 6 2 0 106 Division HQ\n"
                                    "Bn CO\n"
                                    "-1\n";

class LinkedCampaignTest : public ::testing::Test {
protected:
    // The scrambled platoon file for nation 10 supplies the platoon lines that reading fills in,
    // such as the full strength 8 for P10200.
    void SetUp() override { test.folder.Write("platoon10.obx", ScrambleText(kPlatoons10)); }

    CampaignTestFolder test;
};

} // namespace

// The first line's three numbers fill m_forceUnitNumber, m_value2 and m_flag, and its trailing
// words are ignored. Description lines are joined with single spaces up to the blank line. Node
// 2's numbers run over a line break, so node fields are read as whitespace-separated tokens. A
// battle node's file and map X are split at '/', while an end node keeps its whole text, '/'
// included, in m_battleFile and leaves every number at 0.
TEST_F(LinkedCampaignTest, TheDefinitionGivesItsHeaderDescriptionAndNodes)
{
    LinkedCampaignTree tree;
    ASSERT_EQ(tree.ReadText(kDefinition, "torch.lcg"), "");
    EXPECT_EQ(tree.m_forceUnitNumber, 100);
    EXPECT_EQ(tree.m_value2, 7);
    EXPECT_EQ(tree.m_flag, 1);
    EXPECT_EQ(tree.m_title, "Operation Torch");
    EXPECT_EQ(tree.m_nation, 10);
    EXPECT_EQ(tree.m_enemyNation, 1);
    EXPECT_EQ(tree.m_region, 0);
    EXPECT_EQ(tree.m_startDate, 421108);
    EXPECT_EQ(tree.m_description, "The landings at Oran and the push east.");
    EXPECT_EQ(NodeLines(tree),
        (std::vector<std::string> {
            "1 'torch1.cpn' 120,45 [-1 -1 2 2 2 ] 0 'Landing at Oran'",
            "2 'torch2.cpn' 200,60 [-1 -1 -1 -2 -2 ] 150 'Tebourba Gap'",
            "-1 'The chain ended in defeat.' 0,0 [0 0 0 0 0 ] 0 ''",
            "-2 'Tunis falls/the war in Africa ends' 0,0 [0 0 0 0 0 ] 0 ''",
        }));
    EXPECT_EQ(tree.FirstBattleId(), 1);
    ASSERT_NE(tree.FindNode(2), nullptr);
    EXPECT_EQ(tree.FindNode(2)->m_replacementPoints, 150);
    EXPECT_EQ(tree.FindNode(-2)->m_battleFile, "Tunis falls/the war in Africa ends");
    EXPECT_EQ(tree.FindNode(3), nullptr);
    // A tree with no nodes reports 0 as its first battle.
    EXPECT_EQ(LinkedCampaignTree().FirstBattleId(), 0);
}

// The outcome is held to -2..2 and then picks m_nextIds[outcome + 2]. So -1000 is held to -2 and
// gives 11, -1 gives index 1 and 12, and 1 << 30 is held to 2 and gives 15.
TEST_F(LinkedCampaignTest, TheNextBattleOfAnOutcomeIsHeldToTheFiveOutcomes)
{
    LinkedBattleNode node;
    node.m_nextIds = { 11, 12, 13, 14, 15 };
    struct Case {
        int outcome;
        std::int32_t next;
    };
    const Case cases[] = { { -1000, 11 }, { -3, 11 }, { -2, 11 }, { -1, 12 }, { 0, 13 }, { 1, 14 }, { 2, 15 },
        { 3, 15 }, { 1 << 30, 15 } };
    for (const Case& c : cases)
        EXPECT_EQ(node.NextBattleId(c.outcome), c.next) << c.outcome;
}

TEST_F(LinkedCampaignTest, TheLastNodeIsKeptWhenAllItsFieldsReadBeforeTheEnd)
{
    // The description ends at the first line that is empty or begins with a blank, and that line
    // is dropped. Here the leading space ends the description after "A description.".
    const std::string head = "100 0 0\nT\n10 1 0 421108\nA description.\n ended by a line with a blank\n";
    struct Case {
        const char* nodes;
        std::vector<std::string> expected;
    };
    // A battle node missing any of its eight numbers is dropped without an error, as with seven
    // numbers or "1 b.cpn". An id of 0 is read as an end node with text only. "\r\n" and trailing
    // blank lines do not disturb the last node.
    const Case cases[] = {
        { "", {} },
        { "1 b.cpn/1 2 3 4 5 6 7 8 Named", { "1 'b.cpn' 1,2 [3 4 5 6 7 ] 8 'Named'" } },
        { "1 b.cpn/1 2 3 4 5 6 7 8", { "1 'b.cpn' 1,2 [3 4 5 6 7 ] 8 ''" } },
        { "1 b.cpn/1 2 3 4 5 6 7 8\r\n-1 End",
            { "1 'b.cpn' 1,2 [3 4 5 6 7 ] 8 ''", "-1 'End' 0,0 [0 0 0 0 0 ] 0 ''" } },
        { "1 b.cpn/1 2 3 4 5 6 7", {} },
        { "1 b.cpn", {} },
        { "0 Last words", { "0 'Last words' 0,0 [0 0 0 0 0 ] 0 ''" } },
        { "0", { "0 '' 0,0 [0 0 0 0 0 ] 0 ''" } },
        { "1 b.cpn/1 2 3 4 5 6 7 8 Named\n\n\n  ", { "1 'b.cpn' 1,2 [3 4 5 6 7 ] 8 'Named'" } },
    };
    for (const Case& c : cases) {
        LinkedCampaignTree tree;
        ASSERT_EQ(tree.ReadText(head + c.nodes, "x.lcg"), "") << c.nodes;
        EXPECT_EQ(tree.m_description, "A description.");
        EXPECT_EQ(NodeLines(tree), c.expected) << c.nodes;
    }
}

TEST_F(LinkedCampaignTest, ADamagedDefinitionIsRefusedAtItsLine)
{
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        { "", 1 },
        { "100 0\n", 2 },
        { "100 0 x\nT\n", 1 },
        { "100 0 0\n", 2 },
        { "100 0 0\nTitle\n10 1 0\n", 4 },
        { "100 0 0\nTitle\n10 1 0 99999999999\n", 3 },
        { "100 0 0\nTitle\n10 1 0 421108\nD\n\n1 b.cpn/1 2 x 4 5 6 7 8\n", 6 },
        { "100 0 0\nTitle\n10 1 0 421108\nD\n\n1 b.cpn/1 2 3 4 5 6 7 8\nnode\n", 7 },
    };
    LinkedCampaignTree tree;
    ASSERT_EQ(tree.ReadText(kDefinition, "torch.lcg"), "");
    for (const Case& c : cases) {
        EXPECT_EQ(tree.ReadText(c.text, "bad.lcg"),
            "Error reading linked campaign file bad.lcg, line " + std::to_string(c.line))
            << c.text;
        EXPECT_EQ(tree.m_title, "Operation Torch") << "left as it was";
        EXPECT_EQ(tree.m_nodes.size(), 4u);
    }
    // A title one byte over kMaxTextLineLength is refused at its own line, not truncated.
    const std::string longTitle = "100 0 0\n" + std::string(kMaxTextLineLength + 1, 't') + "\n10 1 0 421108\n";
    EXPECT_EQ(tree.ReadText(longTitle, "bad.lcg"), "Error reading linked campaign file bad.lcg, line 2");
    // A file that cannot be opened gets its own message with no line number.
    EXPECT_EQ(tree.Read(test.context, "missing.lcg"), "Cannot open linked campaign file missing.lcg");
}

// Writing gives exactly kHeaderText with no refusal, and reading it back and writing again gives
// the same text, so the format round-trips.
TEST_F(LinkedCampaignTest, TheRunIsWrittenAndReadBackWithItsClimbsRolesAndFullStrengths)
{
    const LinkedCampaignHeader header = MakeHeader();
    std::string refusal;
    EXPECT_EQ(WriteLinkedCampaign(header, refusal), kHeaderText);
    EXPECT_EQ(refusal, "");

    std::string text = kHeaderText;
    LinkedCampaignHeader read;
    ASSERT_EQ(ReadLinkedCampaignHeader(test.context, read, text, "run.ccl"), "");
    EXPECT_EQ(read.m_definitionFile, "torch.lcg");
    EXPECT_EQ(read.m_currentBattleId, 2);
    EXPECT_EQ(read.m_currentDate, 421120);
    ASSERT_NE(read.m_history, nullptr);
    // The history's head is the newest entry, although the file lists entries oldest first.
    EXPECT_EQ(read.m_history->m_battleName, "Tebourba Gap") << "newest first";
    EXPECT_EQ(read.m_history->m_result, -1);
    EXPECT_EQ(read.m_history->m_battleType, 5);
    EXPECT_EQ(DescribeTree(read.m_force.get()), DescribeTree(header.m_force.get()));
    // Every role reads as 1 whatever the writer held; the number after the slash is the unit's
    // experience, 10 and 30 where the file has them.
    EXPECT_EQ(DescribeRolesAndExperience(read.m_force.get()),
        "K1050001:1/0 D1040001:1/10 R1020001:1/0 P10200:1/30 P10100:1/0 D1040002:1/0 P10401:1/0 ");
    EXPECT_EQ(WriteLinkedCampaign(read, refusal), kHeaderText);

    // Roles are 1 and full strengths the platoon lines' whatever the file.
    std::string other = kHeaderText;
    // "3 P10200 7 6 30" is 15 characters, so only the strength 6 becomes 1. The strength then
    // follows the file while the full strength comes from the platoon line: 8.
    other.replace(other.find("3 P10200 7 6 30"), 15, "3 P10200 7 1 30");
    ASSERT_EQ(ReadLinkedCampaignHeader(test.context, read, other, "run.ccl"), "");
    const UnitRecord* rifles = FindUnitByNumber(read.m_force.get(), 103);
    EXPECT_EQ(rifles->m_strength, 1);
    EXPECT_EQ(rifles->m_fullStrength, 8);
    // A division has no platoon line, so its full strength stays 0.
    EXPECT_EQ(FindUnitByNumber(read.m_force.get(), 101)->m_fullStrength, 0) << "no platoon";
}

// Each case spoils one line of kHeaderText, and the reader must name that one-based line.
// Assigning and then returning through the comma operator hands back the changed vector.
TEST_F(LinkedCampaignTest, ADamagedRunFileIsRefusedAtItsLine)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        Lines (*spoil)(Lines);
        int line;
    };
    const Case cases[] = {
        { "three numbers on line 2", [](Lines l) { return (l[1] = "2 10 421120", l); }, 2 },
        { "a negative history count", [](Lines l) { return (l[2] = "-2", l); }, 3 },
        { "a history count above the entries", [](Lines l) { return (l[2] = "9", l); }, 9 },
        { "a history pair without its type", [](Lines l) { return (l[4] = "421108 1", l); }, 5 },
        { "a unit without its number", [](Lines l) { return (l[7] = "0 K1050001 6 5 0", l); }, 8 },
        { "a root below 0", [](Lines l) { return (l[7] = "-3 K1050001 6 5 0 100 II Corps", l); }, 8 },
        { "a root deeper than 0", [](Lines l) { return (l[7] = "1 K1050001 6 5 0 100 II Corps", l); }, 8 },
        { "a depth two below the unit before", [](Lines l) { return (l[9] = "2 D1040001 6 5 10 101 1st", l); }, 10 },
        { "a second root", [](Lines l) { return (l[17] = "0 D1040002 5 5 0 105 Empty Division", l); }, 18 },
        { "a strength beyond 32 bits", [](Lines l) { return (l[13] = "3 P10200 7 6000000000 30 103 A", l); }, 14 },
        { "no closing line", [](Lines l) { return (l.pop_back(), l); }, 22 },
        { "no leader line", [](Lines l) { return (l.resize(20), l); }, 21 },
        { "an over-long leader", [](Lines l) { return (l[8] = std::string(kMaxTextLineLength + 1, 'g'), l); }, 9 },
    };
    std::string good = kHeaderText;
    LinkedCampaignHeader header;
    ASSERT_EQ(ReadLinkedCampaignHeader(test.context, header, good, "run.ccl"), "");
    const std::string before = DescribeTree(header.m_force.get());
    for (const Case& c : cases) {
        std::string text = JoinLines(c.spoil(SplitLines(kHeaderText)));
        EXPECT_EQ(ReadLinkedCampaignHeader(test.context, header, text, "run.ccl"),
            "Error reading campaign file run.ccl, line " + std::to_string(c.line))
            << c.what;
        // A refused read leaves the earlier header's force and definition file untouched.
        EXPECT_EQ(DescribeTree(header.m_force.get()), before) << c.what;
        EXPECT_EQ(header.m_definitionFile, "torch.lcg") << c.what;

        test.folder.Write("damaged.ccl", text);
        CampaignRecord summary;
        // The summary read still succeeds on each of these damaged files.
        EXPECT_TRUE(ReadLinkedCampaignSummary(test.context, "damaged.ccl", summary)) << c.what;
    }
}

TEST_F(LinkedCampaignTest, TheRunFillsTheCampaignAsALinkedCampaignWithoutCommander)
{
    // The file's stem, "Torch Run", becomes the campaign's name.
    test.folder.Write("Torch Run.ccl", kHeaderText);
    CampaignRecord& record = test.context.g_campaign;
    // The record is filled with sample values first, so the expected line shows which fields the
    // linked read overwrites and which it resets. Portrait, rank, section and commander all read
    // -1.
    FillSampleCampaign(record);
    // m_arm is set before reading and is expected to survive it.
    record.m_arm = 1;
    ASSERT_EQ(ReadCampaign(test.context, record, "Torch Run.ccl"), "");
    EXPECT_EQ(DescribeRecord(record).substr(0, DescribeRecord(record).find('\n')),
        "linked 1 battle 2 'Torch Run' '' 'torch.lcg' 'II Corps' nation 10 portrait -1 rank -1 level 0 ai 0 score 0 "
        "enemy 0 dates 0-0 now 421120+0 section -1 region 0 0 0 pending '' commander -1 decorations 0 0 0 0 0 0");
    EXPECT_EQ(record.m_history->m_battleName, "Tebourba Gap");
    EXPECT_EQ(record.m_arm, 1);
    EXPECT_FALSE(record.IsOver());
    // A linked campaign's rank is -1, which names as "N/A".
    EXPECT_STREQ(GetRankName(record.m_nation, record.m_rank), "N/A");

    CampaignRecord summary;
    ASSERT_TRUE(ReadCampaignSummary(test.context, "Torch Run.ccl", summary));
    EXPECT_EQ(summary.m_name, "Torch Run");
    // For a linked run the region prefix holds the definition file's name and the formation name
    // is the root unit's name.
    EXPECT_EQ(summary.m_regionPrefix, "torch.lcg");
    EXPECT_EQ(summary.m_formationName, "II Corps");
    EXPECT_EQ(summary.m_nation, 10);
    EXPECT_EQ(summary.m_currentDate, 421120);
    EXPECT_EQ(summary.m_portrait, -1);
    EXPECT_EQ(summary.m_charSection, -1);
    // A missing file yields false rather than an empty summary.
    EXPECT_FALSE(ReadLinkedCampaignSummary(test.context, "none.ccl", summary));
}

TEST_F(LinkedCampaignTest, CarriageReturnsAreCutAtLineEndsAndRefusedInsideNames)
{
    std::string twice;
    const std::string plain = kHeaderText;
    // Every line end becomes "\r\r\n", to show that all trailing carriage returns are cut, not
    // just one.
    for (const char c : plain)
        twice += c == '\n' ? std::string("\r\r\n") : std::string(1, c);
    LinkedCampaignHeader read;
    ASSERT_EQ(ReadLinkedCampaignHeader(test.context, read, twice, "run.ccl"), "");
    EXPECT_EQ(read.m_definitionFile, "torch.lcg");
    std::string refusal;
    // The writer uses plain "\n" endings, so the read-back header writes kHeaderText.
    EXPECT_EQ(WriteLinkedCampaign(read, refusal), kHeaderText) << "saved as the writer writes";
    EXPECT_EQ(refusal, "");

    // A carriage return or another control character inside a history name, unit name or leader is
    // refused rather than cut.
    const std::pair<const char*, const char*> inside[] = {
        { "Landing at Oran", "Landing\rat Oran" },
        { "II Corps", "II\rCorps" },
        { "Gen. Allen", "Gen.\x01 Allen" },
    };
    for (const auto& [clean, damaged] : inside) {
        std::string text = plain;
        text.replace(text.find(clean), std::string_view(clean).size(), damaged);
        LinkedCampaignHeader header;
        EXPECT_NE(ReadLinkedCampaignHeader(test.context, header, text, "run.ccl"), "") << clean;
    }
}

// Setting m_linkedBattleId to -1 and saving moves the old text to the ".ccx" backup and writes -1
// as the battle, which makes the run over. No ".ccd" file is created.
TEST_F(LinkedCampaignTest, ALinkedSaveKeepsItsBackupAndUndoRestoresIt)
{
    test.folder.Write("Torch Run.ccl", kHeaderText);
    CampaignRecord& record = test.context.g_campaign;
    ASSERT_EQ(ReadCampaign(test.context, record, "Torch Run.ccl"), "");
    record.m_linkedBattleId = -1;
    ASSERT_EQ(SaveCampaign(test.context, record), "");
    EXPECT_EQ(ReadWholeFile(test.folder.Path("Torch Run.ccx")), kHeaderText);
    EXPECT_TRUE(ReadWholeFile(test.folder.Path("Torch Run.ccl")).starts_with("torch.lcg\n-1 10 421120 0\n"));
    EXPECT_TRUE(record.IsOver());
    EXPECT_FALSE(fs::exists(test.folder.Path("Torch Run.ccd")));

    // A battle file left under the campaign's name must be removed when the backup is restored.
    test.folder.Write("Torch Run.cpn", "battle\n");
    // Restoring puts the backup's text back into ".ccl" and reloads the battle id 2 from it.
    EXPECT_EQ(record.RestoreBackup(test.context), "");
    EXPECT_EQ(ReadWholeFile(test.folder.Path("Torch Run.ccl")), kHeaderText);
    EXPECT_EQ(record.m_linkedBattleId, 2);
    EXPECT_FALSE(fs::exists(test.folder.Path("Torch Run.cpn")));

    // The header's own save keeps the backup alike.
    LinkedCampaignHeader header = MakeHeader();
    header.m_currentBattleId = 1;
    // SaveLinkedCampaign also backs up first: the ".ccx" now holds the ".ccl" text that the
    // restore brought back.
    ASSERT_EQ(SaveLinkedCampaign(test.context, header, "Torch Run.ccl"), "");
    EXPECT_EQ(ReadWholeFile(test.folder.Path("Torch Run.ccx")), kHeaderText);
    // A unit id with a space cannot be written, so the writer returns an empty text with a
    // refusal, and the save fails too.
    header.m_force->m_firstChild->m_id = "D 1";
    std::string refusal;
    EXPECT_EQ(WriteLinkedCampaign(header, refusal), "");
    EXPECT_NE(refusal, "");
    EXPECT_NE(SaveLinkedCampaign(test.context, header, "Torch Run.ccl"), "");
}

namespace {

// Units nest by four spaces of indent per level, each group is closed by "End", and "#" starts a
// note that is cut from the name. B0120001 is a second top-level unit, outside the force.
constexpr const char* kOrganisation = "1\n"
                                      "300\n"
                                      "11 42\n"
                                      "K1050001 100 6 II Corps\n"
                                      "    D1040001 101 6 1st Infantry Division\n"
                                      "        R1020001 102 6 16th Infantry\n"
                                      "            P10200 103 7 Rifle Platoon A\n"
                                      "            P10100 104 6 MG Platoon#a note\n"
                                      "            End\n"
                                      "        End\n"
                                      "    D1040002 105 5 Empty Division\n"
                                      "        End\n"
                                      "    P10401 106 6 Corps Headquarters\n"
                                      "    End\n"
                                      "B0120001 201 5 Enemy Battalion\n"
                                      "    P01101 202 5 Grenadiers\n"
                                      "    End\n";

// A battle file's first ten lines, its organisation file's name stored as
// the version stores it.
std::string BattleHead(int version, const std::string& orgName)
{
    // From version 8 the map and organisation names are stored scrambled, and from version 9 the
    // organisation name gains a trailing space, so the reader must handle all four forms.
    std::string stored = orgName;
    if (version >= 8)
        stored = ScrambleLine(orgName) + (version >= 9 ? " " : "");
    return std::to_string(version) + "\nLanding at Oran\n4 1 0 60\n1 2 0 1 15\n3 2 1 0 80 70\n0\n-20 -5 5 20 3\n"
        + "60 40 10 88\n" + (version >= 8 ? ScrambleLine("torch1.map") : std::string("torch1.map")) + "\n" + stored
        + "\n 3 3 3\n";
}

} // namespace

// The definition's force number 100 picks the organisation subtree rooted at K1050001; the
// B0120001 group is left out. The battle file names "torch1.org" while the file is "TORCH1.ORG",
// so the lookup ignores letter case.
TEST_F(LinkedCampaignTest, TheStartingForceIsTheOrganisationSubtreeWithItsPlatoonLines)
{
    test.folder.Write("torch.lcg", kDefinition);
    test.folder.Write("TORCH1.ORG", kOrganisation);
    test.context.g_unitCounter = 40;
    // Units with a platoon line take their short name, strength and the fields after it from that
    // line. Others repeat their own name and keep zeros. P10401 stays at depth 1, where the
    // organisation file's indent puts it.
    const std::string expected = "K1050001 #100 'II Corps' 'II Corps' s0/0 z0 m6 0-0 v0,0\n"
                                 "  D1040001 #101 '1st Infantry Division' '1st Infantry Division' s0/0 z0 m6 0-0 v0,0\n"
                                 "    R1020001 #102 '16th Infantry' '16th Infantry' s0/0 z0 m6 0-0 v0,0\n"
                                 "      P10200 #103 'Rifle Platoon A' 'Rifle Plt' s8/8 z10 m7 420200-450800 v2,131\n"
                                 "      P10100 #104 'MG Platoon' 'HMG Plt' s4/4 z12 m6 420100-450800 v2,131\n"
                                 "  D1040002 #105 'Empty Division' 'Empty Division' s0/0 z0 m5 0-0 v0,0\n"
                                 "  P10401 #106 'Corps Headquarters' 'Bn CO' s2/2 z30 m6 420100-450800 v2,3\n";
    for (const int version : { 7, 8, 9, 10 }) {
        test.folder.Write("torch1.cpn", BattleHead(version, "torch1.org"));
        const std::unique_ptr<UnitRecord> force = ReadLinkedStartingForce(test.context, "torch.lcg", 1);
        ASSERT_NE(force, nullptr) << version;
        EXPECT_EQ(DescribeTree(force.get()), expected) << version;
        // Units keep the numbers from the organisation file, so building the force leaves the
        // global unit counter alone.
        EXPECT_EQ(test.context.g_unitCounter, 40) << "no running number is taken";
        const UnitRecord* regiment = FindUnitByNumber(force.get(), 102);
        // The child links are checked as well as the description: the last child and the parent
        // pointer must be set.
        EXPECT_EQ(regiment->m_lastChild->m_number, 104);
        EXPECT_EQ(regiment->m_firstChild->m_parent, regiment);
    }
}

TEST_F(LinkedCampaignTest, NoStartingForceWithoutItsDefinitionBattleOrganisationOrUnit)
{
    // A null battle or organisation text means that file is not written, so each case lacks
    // exactly one input.
    struct Case {
        const char* what;
        const char* definition;
        std::int32_t battle;
        const char* battleText; // null: no battle file
        const char* org; // null: no organisation file
    };
    const std::string head9 = BattleHead(9, "torch1.org");
    const Case cases[] = {
        { "no definition", nullptr, 1, head9.c_str(), kOrganisation },
        { "no such battle", kDefinition, 7, head9.c_str(), kOrganisation },
        { "an end node", kDefinition, -1, head9.c_str(), kOrganisation },
        { "no battle file", kDefinition, 1, nullptr, kOrganisation },
        { "a battle file cut short", kDefinition, 1, "9\nLanding\n", kOrganisation },
        { "no organisation file", kDefinition, 1, head9.c_str(), nullptr },
        { "a damaged organisation file", kDefinition, 1, head9.c_str(), "2\n300\n11 42\nK1050001 100 6 II Corps\n" },
        { "no unit of the number", "555 0 0\nT\n10 1 0 421108\n\n1 torch1.cpn/1 2 3 4 5 6 7 8\n", 1, head9.c_str(),
            kOrganisation },
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder so files from earlier cases cannot satisfy a later one.
        CampaignTestFolder folder;
        if (c.definition)
            folder.folder.Write("torch.lcg", c.definition);
        if (c.battleText)
            folder.folder.Write("torch1.cpn", c.battleText);
        if (c.org)
            folder.folder.Write("torch1.org", c.org);
        // Every failure, from a missing file to a force number such as 555 that matches no unit,
        // gives a null force rather than an error text.
        EXPECT_EQ(ReadLinkedStartingForce(folder.context, "torch.lcg", c.battle), nullptr) << c.what;
    }
}
