// The single campaign's file: its text, reading it back, refusing damaged
// files, the atomic save with its backup, and undo.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "CampaignFileSupport.h"
#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/CampaignTextFields.h"
#include "tests/CostRatio.h"

namespace fs = std::filesystem;

namespace {

// The sample campaign's text; every round trip below must produce it byte for byte.
std::string SampleText() { return JoinLines(kSampleCampaignLines); }

class CampaignFileTest : public ::testing::Test {
protected:
    // Reads into the context's own campaign, so a refused read can be checked against what that
    // record held before.
    std::string Read(std::string_view name) { return ReadCampaign(test.context, test.context.g_campaign, name); }
    // The file a save of the sample writes, named after the campaign.
    std::string Saved() { return ReadWholeFile(test.folder.Path("Kasserine Run.ccd")); }

    CampaignTestFolder test;
};

} // namespace

TEST_F(CampaignFileTest, TheTextIsWrittenLineForLine)
{
    CampaignRecord record;
    FillSampleCampaign(record);
    std::string refusal;
    // The counter of 5000 is written into the counter line; an empty refusal means the record
    // could be written.
    EXPECT_EQ(MakeCampaignText(record, 5000, refusal), SampleText());
    EXPECT_EQ(refusal, "");
}

TEST_F(CampaignFileTest, ReadingGivesBackTheSameCampaignAndWritingItTheSameText)
{
    CampaignRecord original;
    FillSampleCampaign(original);
    test.folder.Write("Kasserine Run.ccd", SampleText());
    // Set before the read to show which fields the reader keeps and which it resets.
    test.context.g_campaign.m_arm = 1;
    test.context.g_campaign.m_selectedForceCost = 800;

    // An empty string is success; any other value is the reader's error message.
    ASSERT_EQ(Read("Kasserine Run.ccd"), "");
    const CampaignRecord& read = test.context.g_campaign;
    EXPECT_EQ(DescribeRecord(read), DescribeRecord(original));
    EXPECT_EQ(DescribeRolesAndExperience(read.m_force.get()), DescribeRolesAndExperience(original.m_force.get()));
    // The counter is taken from the file's counter line.
    EXPECT_EQ(test.context.g_unitCounter, 5000);
    EXPECT_EQ(read.m_arm, 1) << "not stored: kept";
    EXPECT_EQ(read.m_selectedForceCost, 0) << "chosen again after a read";
    EXPECT_EQ(read.m_history->m_battleName, "Sbeitla") << "newest first";

    // The links: parents, last subunits and successor chains.
    const UnitRecord* root = read.m_force.get();
    EXPECT_EQ(root->m_parent, nullptr);
    EXPECT_EQ(root->m_lastChild->m_id, "P10100");
    EXPECT_EQ(root->m_lastChild->m_parent, root);
    // Unit 8 must sit two levels below unit 5.
    const UnitRecord* mortars = FindUnitByNumber(root, 8);
    ASSERT_NE(mortars, nullptr);
    EXPECT_EQ(mortars->m_parent->m_parent->m_number, 5);
    const UnitRecord* first = FindUnitByNumber(root, 3);
    // Unit 3 carries a chain of two successors, checked by the size of the first and the
    // availability date of the second.
    ASSERT_EQ(CountSuccessors(*first), 2);
    EXPECT_EQ(first->m_nextSuccessor->m_size, 12);
    EXPECT_EQ(first->m_nextSuccessor->m_nextSuccessor->m_availableFrom, 440100);

    std::string refusal;
    // Writing back what was read, with the counter read from the file, gives the sample text
    // again.
    EXPECT_EQ(MakeCampaignText(read, test.context.g_unitCounter, refusal), SampleText());
}

TEST_F(CampaignFileTest, AnOlderFileReadsAndSavesInTodaysLayout)
{
    // Six numbers on the fourth line, a prefix of 60 characters, a pending
    // line of only its blank, an empty history, the counter line without the
    // opponent, names without their blanks, successors on a root, a tab
    // before a unit line and carriage returns.
    const std::string prefix = "Tunisia and the long road north to Bizerte, Tunis and Cap Bon";
    // Lines end in "\r\n" or "\n", the name line has trailing blanks, and a tab leads the first
    // unit line.
    test.folder.Write("old.ccd",
        "Old Campaign  \r\n"
        "C1002001 "
            + prefix
            + "\r\n"
              "Able Company\n"
              "1 -1 0 0 0 0\n"
              "430201 430531 430201 0 -1\n"
              "4 0 0\n"
              " \n"
              "0 0 0 0 0 0\n"
              "-1\n"
              "77 12\n"
              "ORGANIZATION INFORMATION\n"
              "\t1 0 5 5 24 6 420100 450500 10 0 C1002001\n"
              "Able Company\n"
              "Capt. Reed\n"
              "1\n"
              "XXXXXXX Upgrades XXXXXXXXXXXX\n"
              "1 0 5 5 26 6 440100 450500 11 0 C1002101\n"
              "Able Company (Armored)\n"
              "Capt. Reed\n"
              "XXXXXXXXXXXXXXXXXXX\n"
              "   2 1 1 1 1 7 0 0 12 0 P01401\n"
              "Old Campaign\n"
              "Old Campaign\n"
              "0\n");
    ASSERT_EQ(Read("old.ccd"), "");
    CampaignRecord& record = test.context.g_campaign;
    EXPECT_EQ(record.m_name, "Old Campaign");
    // The prefix is kept to its first 49 characters.
    EXPECT_EQ(record.m_regionPrefix, prefix.substr(0, 49));
    EXPECT_EQ(record.m_enemyNation, 0) << "nation 1 fights nation 0";
    EXPECT_EQ(record.m_pendingBattle, "");
    EXPECT_EQ(record.m_history, nullptr);
    // The counter comes from "77 12", a counter line with no opponent.
    EXPECT_EQ(test.context.g_unitCounter, 77);

    // The save is named from the record, so it writes "Old Campaign.ccd" and not old.ccd.
    ASSERT_EQ(SaveCampaign(test.context, record), "");
    // The current layout: a seventh number on the fourth line, a third number on the counter line,
    // and no carriage returns. Unit lines are indented three blanks per depth, and every line from
    // the decoration counts on, except the history end and the counter line, ends in a blank.
    EXPECT_EQ(ReadWholeFile(test.folder.Path("Old Campaign.ccd")),
        "Old Campaign\n"
        "C1002001 "
            + prefix.substr(0, 49)
            + "\n"
              "Able Company\n"
              "1 -1 0 0 0 0 0\n"
              "430201 430531 430201 0 -1\n"
              "4 0 0\n"
              " \n"
              "0 0 0 0 0 0 \n"
              "-1\n"
              "77 12 0\n"
              "ORGANIZATION INFORMATION\n"
              "   1 0 5 5 24 6 420100 450500 10 0 C1002001 \n"
              "Able Company \n"
              "Capt. Reed \n"
              "1 \n"
              "XXXXXXX Upgrades XXXXXXXXXXXX \n"
              "1 0 5 5 26 6 440100 450500 11 0 C1002101 \n"
              "Able Company (Armored) \n"
              "Capt. Reed \n"
              "XXXXXXXXXXXXXXXXXXX \n"
              "      2 1 1 1 1 7 0 0 12 0 P01401 \n"
              "Old Campaign \n"
              "Old Campaign \n"
              "0 \n");
}

TEST_F(CampaignFileTest, TheOpponentOfAnOlderFileFollowsTheNationUnlessTheCounterLineGivesIt)
{
    struct Case {
        const char* fourth;
        const char* counter;
        std::int32_t enemy;
    };
    // Traced: the counter line's third number wins (7, 8); otherwise a seventh number on the
    // fourth line (3); otherwise, in these cases, nation 1 gets 0 and nations 10 and 0 get 1.
    const Case cases[] = {
        { "1 0 0 0 0 0", "5 6", 0 },
        { "10 0 0 0 0 0", "5 6", 1 },
        { "0 0 0 0 0 0", "5 6", 1 },
        { "10 0 0 0 0 0", "5 6 7", 7 },
        { "10 0 0 0 0 0 3", "5 6", 3 },
        { "10 0 0 0 0 0 3", "5 6 8", 8 },
    };
    for (const Case& c : cases) {
        // Index 3 is the fourth line and index 13 the counter line.
        std::vector<std::string> lines = kSampleCampaignLines;
        lines[3] = c.fourth;
        lines[13] = c.counter;
        test.folder.Write("c.ccd", JoinLines(lines));
        ASSERT_EQ(Read("c.ccd"), "") << c.fourth;
        EXPECT_EQ(test.context.g_campaign.m_enemyNation, c.enemy) << c.fourth << " / " << c.counter;
    }
}

TEST_F(CampaignFileTest, TextsComeBackAsTheReaderCutsThem)
{
    struct Case {
        const char* pending;
        const char* prefix;
        const char* readPending;
        const char* readPrefix;
    };
    // Traced: a pending battle comes back as its first word only ("Sidi Bou Zid" gives "Sidi"),
    // with leading blanks cut; the 53-character prefix comes back as its first 49 characters.
    const Case cases[] = {
        { "Sidi Bou Zid", "", "Sidi", "" },
        { "", "Tunisia", "", "Tunisia" },
        { "  Gafsa", "Southern Tunisia", "Gafsa", "Southern Tunisia" },
        { "x", "12345678901234567890123456789012345678901234567890123", "x",
            "1234567890123456789012345678901234567890123456789" },
    };
    for (const Case& c : cases) {
        CampaignRecord& record = test.context.g_campaign;
        // Reset to a fresh record so no field from the previous case survives.
        record = CampaignRecord();
        FillSampleCampaign(record);
        record.m_pendingBattle = c.pending;
        record.m_regionPrefix = c.prefix;
        record.m_force->m_name = "2nd Battalion   ";
        ASSERT_EQ(SaveCampaign(test.context, record), "");
        ASSERT_EQ(Read("Kasserine Run.ccd"), "");
        EXPECT_EQ(record.m_pendingBattle, c.readPending);
        EXPECT_EQ(record.m_regionPrefix, c.readPrefix);
        EXPECT_EQ(record.m_force->m_name, "2nd Battalion") << "trailing blanks are cut";
    }
}

// A file that went through two text conversions, or a tool that left a
// carriage return inside a field: every file read can be saved again.
TEST_F(CampaignFileTest, CarriageReturnsAreCutAtLineEndsAndRefusedInsideFields)
{
    std::string twice;
    // Each line ends in "\r\r\n"; both returns must be cut.
    for (const std::string& line : kSampleCampaignLines)
        twice += line + "\r\r\n";
    test.folder.Write("Kasserine Run.ccd", twice);
    ASSERT_EQ(Read("Kasserine Run.ccd"), "");
    CampaignRecord& record = test.context.g_campaign;
    EXPECT_EQ(record.m_formationName, "2nd Battalion, 16th Infantry");
    ASSERT_EQ(SaveCampaign(test.context, record), "") << "every file read saves back";
    // The save writes plain "\n" line ends, so the file now equals the sample.
    EXPECT_EQ(Saved(), SampleText());
    ASSERT_EQ(Read("Kasserine Run.ccd"), "");
    std::string refusal;
    EXPECT_EQ(MakeCampaignText(record, test.context.g_unitCounter, refusal), SampleText());

    // A return, or another control character, left inside a field refuses
    // the file at that line; a tab between words stays a blank.
    struct Case {
        std::size_t line; // 1-based
        std::string text;
        bool read;
    };
    const std::vector<Case> cases = {
        { 1, "Kasserine\rRun", false },
        { 3, "2nd Battalion,\r16th Infantry", false },
        { 3, "2nd Battalion, 16th Infantry\x1B", false },
        { 7, "Sidi_Bou_Zid\f", false },
        { 5, "430201\t430531 430214 2 4", true },
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = kSampleCampaignLines;
        lines[c.line - 1] = c.text;
        test.folder.Write("damaged.ccd", JoinLines(lines));
        // Marked before each read, so a refused read can be shown to have left the record alone.
        record.m_name = "untouched";
        const std::string result = Read("damaged.ccd");
        if (c.read) {
            EXPECT_EQ(result, "") << c.line;
        } else {
            // The error names the file and the 1-based line it stopped at.
            EXPECT_EQ(result, "Error reading campaign file damaged.ccd, line " + std::to_string(c.line));
            EXPECT_EQ(record.m_name, "untouched");
        }
    }
    // The same inside a unit's name lines, and on the very last line.
    std::string unitName = SampleText();
    // "1st Platoon \n" is 13 characters; a return is put between its two words.
    unitName.replace(unitName.find("1st Platoon \n"), 13, "1st\rPlatoon \n");
    test.folder.Write("damaged.ccd", unitName);
    EXPECT_NE(Read("damaged.ccd"), "");
    std::string last = SampleText();
    // Puts a vertical tab just before the final line feed, at the end of the last line.
    last.insert(last.size() - 1, "\v");
    test.folder.Write("damaged.ccd", last);
    EXPECT_NE(Read("damaged.ccd"), "") << "a refused last line is no clean end";
}

// A force one unit a level, `depth` levels deep, under the sample's head;
// the deepest unit's id is `lastId`.
std::string ChainText(int depth, const std::string& lastId = "P10200")
{
    std::string text;
    // The first 15 sample lines: the head, through the organisation line.
    for (std::size_t i = 0; i < 15; ++i)
        text += kSampleCampaignLines[i] + "\n";
    for (int level = 1; level <= depth; ++level) {
        // Four lines per level: the unit line with its depth first, its name, its leader and a
        // successor count of 0. Only the deepest unit takes `lastId`.
        text += std::to_string(level) + " 0 5 5 40 6 420100 450500 " + std::to_string(level) + " 0 "
            + (level == depth ? lastId : "B1012001") + "\nUnit\nLeader\n0\n";
    }
    return text;
}

TEST_F(CampaignFileTest, ForcesAsDeepAsAFileHoldsSaveBackAndDeeperOnesAreRefused)
{
    // A chain exactly kMaxForceDepth deep must read, save and read again.
    test.folder.Write("Kasserine Run.ccd", ChainText(kMaxForceDepth));
    ASSERT_EQ(Read("Kasserine Run.ccd"), "");
    CampaignRecord& record = test.context.g_campaign;
    ASSERT_EQ(SaveCampaign(test.context, record), "") << "the deepest force saves back";
    ASSERT_EQ(Read("Kasserine Run.ccd"), "");
    EXPECT_NE(FindUnitByNumber(record.m_force.get(), kMaxForceDepth), nullptr);

    test.folder.Write("deep.ccd", ChainText(kMaxForceDepth + 1));
    EXPECT_EQ(
        Read("deep.ccd"), "Error reading campaign file deep.ccd, line " + std::to_string(15 + 4 * kMaxForceDepth + 1));
    // The refused read kept the campaign read before.
    EXPECT_EQ(record.m_name, "Kasserine Run") << "nothing changed";

    // A unit whose line fits the file unindented but not as the writer
    // indents it is refused where it stands.
    const std::size_t room = kMaxTextLineLength - std::string("32 0 5 5 40 6 420100 450500 32 0  ").size();
    const std::string longId = "P" + std::string(room - 1, '1');
    test.folder.Write("long.ccd", ChainText(kMaxForceDepth, longId));
    EXPECT_EQ(
        Read("long.ccd"), "Error reading campaign file long.ccd, line " + std::to_string(15 + 4 * kMaxForceDepth - 3));

    // A force made deeper in code is refused by the writer at once.
    UnitRecord* deepest = record.m_force.get();
    // Walks first children down to the deepest unit, then hangs 10000 more levels below it.
    while (deepest->m_firstChild)
        deepest = deepest->m_firstChild.get();
    for (int level = 0; level < 10000; ++level)
        deepest = AttachChildUnit(MakeUnit("P10200", 100 + level), *deepest);
    std::string refusal;
    // On refusal the writer returns empty text and names the reason in `refusal`.
    EXPECT_EQ(MakeCampaignText(record, 5000, refusal), "");
    EXPECT_EQ(refusal, "Cannot save campaign Kasserine Run: a force nested more than 32 levels deep");
}

// A campaign ten times larger (its force and its history) reads in about
// ten times the time: no unit or entry is found by a walk from the start.
TEST_F(CampaignFileTest, ReadingTimeGrowsLinearlyWithTheCampaign)
{
    // The sample campaign with more battles behind it and more companies of
    // ten platoons, every tenth platoon with a successor.
    const auto campaignOf = [this](const char* name, int companies) {
        CampaignRecord record;
        FillSampleCampaign(record);
        std::int32_t number = 100;
        for (int c = 0; c < companies; ++c) {
            // One history entry per company, so the history grows with the force.
            AddHistory(record, "Battle", 430215, 2, c % 3);
            UnitRecord* company = AttachChildUnit(
                MakeFileUnit("C1002001", number++, "Rifle Company", "Capt. Ames", 0, 5, 5, 24, 6, 420100, 450500, 0),
                *record.m_force);
            for (int p = 0; p < 10; ++p) {
                UnitRecord* platoon = AttachChildUnit(
                    MakeFileUnit("P10200", number++, "Rifle Platoon", "Sgt. Bell", 0, 4, 5, 10, 6, 420200, 430400, 3),
                    *company);
                // Only the first of each ten platoons gets a successor.
                if (p == 0)
                    platoon->m_nextSuccessor
                        = MakeFileUnit("P10201", 0, "Engineer Platoon", "Sgt. Bell", 0, 5, 5, 12, 6, 430500, 450500, 0);
            }
        }
        std::string refusal;
        // Written by the writer itself, so both files are in the current layout and differ only in
        // size.
        test.folder.Write(name, MakeCampaignText(record, 5000, refusal));
        ASSERT_EQ(refusal, "");
    };
    // 10 companies against 100: a tenfold force and history.
    campaignOf("small.ccd", 10);
    campaignOf("large.ccd", 100);
    // Each read into a record of its own: what it frees is its own.
    const auto read = [this](const char* name) {
        CampaignRecord record;
        ASSERT_EQ(ReadCampaign(test.context, record, name), "");
    };
    // The two reads are timed against each other by cost_ratio::GrowsLinearly.
    EXPECT_TRUE(cost_ratio::GrowsLinearly([&] { read("small.ccd"); }, [&] { read("large.ccd"); }));
}

TEST_F(CampaignFileTest, AnEmptyHistoryIsOnlyItsEndLine)
{
    CampaignRecord record;
    FillSampleCampaign(record);
    // With no history, the history is written as its end line alone.
    record.m_history.reset();
    std::string refusal;
    const std::vector<std::string> lines = SplitLines(MakeCampaignText(record, 5000, refusal));
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[7], "1 0 2 0 0 3 ");
    EXPECT_EQ(lines[8], "-1");
    EXPECT_EQ(lines[9], "5000 25 1");
}

TEST_F(CampaignFileTest, ASaveCutsTheLineFeedsOfItsNamesAndRefusesTextsThatWouldNotReadBack)
{
    CampaignRecord& record = test.context.g_campaign;
    FillSampleCampaign(record);
    test.context.g_unitCounter = 5000;
    // Trailing line feeds are cut from the record itself by the save, as the name check below
    // shows.
    record.m_name += '\n';
    record.m_formationId += '\n';
    record.m_formationName += '\n';
    ASSERT_EQ(SaveCampaign(test.context, record), "");
    EXPECT_EQ(record.m_name, "Kasserine Run");
    EXPECT_EQ(Saved(), SampleText());

    struct Case {
        const char* what;
        void (*spoil)(CampaignRecord&);
    };
    // Each case spoils a fresh copy of the sample. Every one must be refused before anything is
    // written, so the file saved above stays as it was and no backup appears.
    const Case cases[] = {
        { "a name with a line end inside", [](CampaignRecord& r) { r.m_formationName = "2nd\nBattalion"; } },
        { "a unit id with a blank", [](CampaignRecord& r) { r.m_force->m_firstChild->m_id = "P10 401"; } },
        { "an empty unit id", [](CampaignRecord& r) { r.m_force->m_id.clear(); } },
        { "a successor's leader with a line end",
            [](CampaignRecord& r) { FindUnitByNumber(r.m_force.get(), 3)->m_nextSuccessor->m_leader = "a\r"; } },
        { "a battle name read as the history's end", [](CampaignRecord& r) { r.m_history->m_battleName = "-1 Hill"; } },
        { "a formation id with a blank", [](CampaignRecord& r) { r.m_formationId = "B10 12001"; } },
        { "a prefix without a formation id", [](CampaignRecord& r) { r.m_formationId.clear(); } },
        { "a line longer than the reader takes",
            [](CampaignRecord& r) { r.m_force->m_leader = std::string(kMaxTextLineLength, 'L'); } },
        { "two roots", [](CampaignRecord& r) { r.m_force->m_nextSibling = MakeUnit("B1012002", 99); } },
    };
    for (const Case& c : cases) {
        CampaignRecord spoilt;
        FillSampleCampaign(spoilt);
        c.spoil(spoilt);
        // A spoilt copy, not the context's record, so nothing is left changed for the next case.
        const std::string error = SaveCampaign(test.context, spoilt);
        EXPECT_TRUE(error.starts_with("Cannot save campaign Kasserine Run: ")) << c.what << ": " << error;
        EXPECT_EQ(Saved(), SampleText()) << c.what;
        EXPECT_FALSE(fs::exists(test.folder.Path("Kasserine Run.ccx"))) << c.what;
    }
}

TEST_F(CampaignFileTest, TheBackupHoldsTheFileAsItWasBeforeTheLastSave)
{
    CampaignRecord& record = test.context.g_campaign;
    FillSampleCampaign(record);
    test.context.g_unitCounter = 5000;
    ASSERT_EQ(SaveCampaign(test.context, record), "");
    // With no earlier file there is nothing to back up.
    EXPECT_FALSE(record.HasBackup(test.folder.Path())) << "nothing to keep at the first save";
    const std::string first = Saved();

    record.m_score = 2000;
    ASSERT_EQ(SaveCampaign(test.context, record), "");
    // The second save moves the first save's text into the backup.
    EXPECT_EQ(ReadWholeFile(test.folder.Path("Kasserine Run.ccx")), first);
    const std::string second = Saved();
    EXPECT_NE(second, first);

    record.m_score = 3000;
    ASSERT_EQ(SaveCampaign(test.context, record), "");
    EXPECT_EQ(ReadWholeFile(test.folder.Path("Kasserine Run.ccx")), second);
    // Only the file and its backup remain; no temporary file is left.
    EXPECT_EQ(
        FolderEntries(test.folder.Path()), (std::vector<std::string> { "Kasserine Run.ccd", "Kasserine Run.ccx" }));
}

// A save inside a battle (what its set-up bought, its result) keeps the
// backup that holds the campaign's battles fought as the file does: the one
// the battle's set-up made. Any other backup, or one that does not read,
// gives way to the file as at every save.
TEST_F(CampaignFileTest, ASaveInsideABattleKeepsTheBackupItsSetUpMade)
{
    struct Case {
        const char* what;
        std::function<std::string()> backup; // nothing: no backup
        bool kept;
    };
    // A sample whose date differs from the file's, so a backup built from it can be told apart
    // from the file. `change` then alters its battles.
    const auto sampleWith = [](const std::function<void(CampaignRecord&)>& change) {
        CampaignRecord record;
        FillSampleCampaign(record);
        record.m_currentDate = 430101; // before the set-up
        change(record);
        std::string refusal;
        return MakeCampaignText(record, 5000, refusal);
    };
    // Only a backup that reads and holds the same battles as the file is kept; in every other case
    // the backup becomes the file as it was before this save.
    const Case cases[] = {
        { "the same battles", [&] { return sampleWith([](CampaignRecord&) {}); }, true },
        { "a battle fewer",
            [&] { return sampleWith([](CampaignRecord& r) { r.m_history = std::move(r.m_history->m_next); }); },
            false },
        { "another battle's result", [&] { return sampleWith([](CampaignRecord& r) { r.m_history->m_result += 1; }); },
            false },
        { "no backup", nullptr, false },
        { "a backup that does not read", [] { return std::string("Kasserine Run\nB1012001\n"); }, false },
    };
    for (const Case& c : cases) {
        CampaignTestFolder folder;
        folder.folder.Write("Kasserine Run.ccd", SampleText());
        // Empty in the no-backup case, where nothing is written.
        const std::string backup = c.backup ? c.backup() : std::string();
        if (c.backup)
            folder.folder.Write("Kasserine Run.ccx", backup);
        CampaignRecord record;
        FillSampleCampaign(record);
        record.m_score = 4000; // the result
        // kBattle is the save made inside a battle.
        ASSERT_EQ(SaveCampaign(folder.context, record, CampaignUndoStep::kBattle), "") << c.what;
        EXPECT_EQ(ReadWholeFile(folder.folder.Path("Kasserine Run.ccx")), c.kept ? backup : SampleText()) << c.what;
        // The score changed, so the campaign file must change too.
        EXPECT_NE(ReadWholeFile(folder.folder.Path("Kasserine Run.ccd")), SampleText()) << c.what;
        EXPECT_EQ(FolderEntries(folder.folder.Path()),
            (std::vector<std::string> { "Kasserine Run.ccd", "Kasserine Run.ccx" }))
            << c.what;
    }
}

TEST_F(CampaignFileTest, ASaveInAnotherLetterCaseReplacesTheFilesThatExist)
{
    // The existing names differ from the campaign's only in letter case.
    test.folder.Write("KASSERINE RUN.CCD", "old campaign\n");
    test.folder.Write("kasserine run.CCX", "older campaign\n");
    CampaignRecord& record = test.context.g_campaign;
    FillSampleCampaign(record);
    test.context.g_unitCounter = 5000;
    ASSERT_EQ(SaveCampaign(test.context, record), "");
    // The save writes into the files that exist, keeping their names instead of adding new ones.
    EXPECT_EQ(
        FolderEntries(test.folder.Path()), (std::vector<std::string> { "KASSERINE RUN.CCD", "kasserine run.CCX" }));
    EXPECT_EQ(ReadWholeFile(test.folder.Path("KASSERINE RUN.CCD")), SampleText());
    // The old campaign file became the backup.
    EXPECT_EQ(ReadWholeFile(test.folder.Path("kasserine run.CCX")), "old campaign\n");
}

TEST_F(CampaignFileTest, AFailedSaveLeavesTheCampaignFileAndItsBackupAsTheyWere)
{
    struct Case {
        const char* what;
        const char* folderName; // made a folder (holding one file) instead
    };
    // In each case one of the two paths is blocked by a folder, so the save cannot replace it.
    const Case cases[] = {
        { "the backup is a folder", "Kasserine Run.ccx" },
        { "the campaign file is a folder", "Kasserine Run.ccd" },
    };
    for (const Case& c : cases) {
        CampaignTestFolder folder;
        const fs::path blocked = folder.folder.Path(c.folderName);
        fs::create_directories(blocked);
        folder.folder.Write(std::string(c.folderName) + "/inside", "kept");
        // The path left as a plain file, checked to be unchanged.
        const std::string other
            = std::string(c.folderName).ends_with(".ccx") ? "Kasserine Run.ccd" : "Kasserine Run.ccx";
        folder.folder.Write(other, "the other file\n");
        const std::vector<std::string> before = FolderEntries(folder.folder.Path());

        CampaignRecord record;
        FillSampleCampaign(record);
        const std::string error = SaveCampaign(folder.context, record);
        EXPECT_NE(error, "") << c.what;
        EXPECT_EQ(FolderEntries(folder.folder.Path()), before) << c.what << ": no temporary file is left";
        EXPECT_EQ(ReadWholeFile(folder.folder.Path(other)), "the other file\n") << c.what;
        EXPECT_EQ(ReadWholeFile(blocked / "inside"), "kept") << c.what;
    }
}

TEST_F(CampaignFileTest, ASaveIntoAReadOnlyFolderChangesNothing)
{
    // The superuser's writes are not stopped by folder permissions, so the refusal could not
    // happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    test.folder.Write("Kasserine Run.ccd", "old campaign\n");
    test.folder.Write("Kasserine Run.ccx", "older campaign\n");
    // Read and search only: no file can be made, renamed or removed.
    fs::permissions(test.folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    CampaignRecord& record = test.context.g_campaign;
    FillSampleCampaign(record);
    const std::string error = SaveCampaign(test.context, record);
    // Write permission comes back before the checks, so the folder can be cleared afterwards.
    fs::permissions(test.folder.Path(), fs::perms::owner_all);
    EXPECT_NE(error, "");
    EXPECT_EQ(Saved(), "old campaign\n");
    EXPECT_EQ(ReadWholeFile(test.folder.Path("Kasserine Run.ccx")), "older campaign\n");
    EXPECT_EQ(
        FolderEntries(test.folder.Path()), (std::vector<std::string> { "Kasserine Run.ccd", "Kasserine Run.ccx" }));
}

TEST_F(CampaignFileTest, ADamagedFileIsRefusedAtItsLineAndChangesNothing)
{
    struct Case {
        const char* what;
        std::vector<std::string> (*spoil)(std::vector<std::string>);
        int line;
    };
    using Lines = std::vector<std::string>;
    // Each lambda takes a copy of the sample lines; the comma form changes one line and then
    // returns the copy. The number is the 1-based line the reader must stop at.
    const Case cases[] = {
        { "a bad number on the head", [](Lines l) { return (l[3] = "10 3 x 1 2 1234 1", l); }, 4 },
        { "five numbers on the fourth line", [](Lines l) { return (l[3] = "10 3 2 1 2", l); }, 4 },
        { "eight numbers on the fourth line", [](Lines l) { return (l[3] = "10 3 2 1 2 1234 1 9", l); }, 4 },
        { "a date beyond 32 bits", [](Lines l) { return (l[4] = "99999999999 430531 430214 2 4", l); }, 5 },
        { "a word after the dates", [](Lines l) { return (l[4] += " x", l); }, 5 },
        { "a 16-bit value too large", [](Lines l) { return (l[5] = "0 40000 300", l); }, 6 },
        { "five decoration counts", [](Lines l) { return (l[7] = "1 0 2 0 0", l); }, 8 },
        { "a history pair without its result", [](Lines l) { return (l[9] = "430201 3", l); }, 10 },
        { "a counter line of one number", [](Lines l) { return (l[13] = "5000", l); }, 14 },
        { "a counter line of four numbers", [](Lines l) { return (l[13] = "5000 25 1 7", l); }, 14 },
        { "another organisation line", [](Lines l) { return (l[14] = "ORGANISATION INFORMATION", l); }, 15 },
        { "a unit line without its id", [](Lines l) { return (l[15] = "   1 0 5 5 40 6 420100 450500 1 0 ", l); }, 16 },
        { "a unit line with a word more", [](Lines l) { return (l[15] += "B2", l); }, 16 },
        { "a role beyond 16 bits", [](Lines l) { return (l[19] = "      2 70000 1 1 1 7 0 0 25 3 P10401 ", l); }, 20 },
        { "a depth of 0", [](Lines l) { return (l[15] = "   0 0 5 5 40 6 420100 450500 1 0 B1012001 ", l); }, 16 },
        { "a root deeper than 1", [](Lines l) { return (l[15] = "   2 0 5 5 40 6 420100 450500 1 0 B1012001 ", l); },
            16 },
        { "a depth two below the unit before",
            [](Lines l) { return (l[19] = "      3 1 1 1 1 7 0 0 25 3 P10401 ", l); }, 20 },
        { "a second root", [](Lines l) { return (l[23] = "   1 2 5 5 24 6 420100 450500 2 0 C1002001 ", l); }, 24 },
        { "a negative successor count", [](Lines l) { return (l[18] = "-1 ", l); }, 19 },
        { "a successor count that is no number", [](Lines l) { return (l[18] = "none", l); }, 19 },
        { "more successors than the block holds", [](Lines l) { return (l[30] = "3 ", l); }, 39 },
        { "fewer successors than the block holds", [](Lines l) { return (l[30] = "1 ", l); }, 36 },
        { "no Upgrades line", [](Lines l) { return (l[31] = "Upgrades", l); }, 32 },
        { "an Upgrades block left open",
            [](Lines l) {
                l.erase(l.begin() + 38);
                return l;
            },
            39 },
        { "an over-long name", [](Lines l) { return (l[16] = std::string(kMaxTextLineLength + 1, 'n'), l); }, 17 },
        { "an over-long formation name", [](Lines l) { return (l[2] = std::string(5000, 'f'), l); }, 3 },
    };
    test.folder.Write("Kasserine Run.ccd", SampleText());
    // A good read first sets the record and a counter of 5000, which every refused read must leave
    // as they are.
    ASSERT_EQ(Read("Kasserine Run.ccd"), "");
    const std::string before = DescribeRecord(test.context.g_campaign);

    auto check = [&](const std::string& what, const std::string& text, int line) {
        test.folder.Write("damaged.ccd", text);
        EXPECT_EQ(Read("damaged.ccd"), "Error reading campaign file damaged.ccd, line " + std::to_string(line)) << what;
        EXPECT_EQ(DescribeRecord(test.context.g_campaign), before) << what;
        EXPECT_EQ(test.context.g_unitCounter, 5000) << what;
        CampaignRecord summary;
        // The summary still reports success for each damaged file.
        EXPECT_TRUE(ReadCampaignSummary(test.context, "damaged.ccd", summary)) << what;
    };
    for (const Case& c : cases)
        check(c.what, JoinLines(c.spoil(kSampleCampaignLines)), c.line);
    // Cut after every line of the head, and inside units and their blocks.
    for (const std::size_t kept : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 31, 32, 34, 38 }) {
        Lines lines = kSampleCampaignLines;
        lines.resize(kept);
        check("cut after line " + std::to_string(kept), JoinLines(lines), static_cast<int>(kept) + 1);
    }
    // A cut inside a line: the unit line ends before its id.
    const std::string text = SampleText();
    check("cut inside a line", text.substr(0, text.find("B1012001 \n")), 16);
}

TEST_F(CampaignFileTest, AMissingFileIsRefusedAndTheSummaryReadsWhatItCan)
{
    FillSampleCampaign(test.context.g_campaign);
    const std::string before = DescribeRecord(test.context.g_campaign);
    EXPECT_EQ(Read("nowhere.ccd"), "Cannot open campaign file nowhere.ccd");
    EXPECT_EQ(DescribeRecord(test.context.g_campaign), before);
    CampaignRecord summary;
    // No file means no summary at all.
    EXPECT_FALSE(ReadCampaignSummary(test.context, "nowhere.ccd", summary));

    test.folder.Write("Kasserine Run.ccd", SampleText());
    // The summary finds the file under another letter case.
    ASSERT_TRUE(ReadCampaignSummary(test.context, "kasserine run.CCD", summary));
    EXPECT_EQ(summary.m_name, "Kasserine Run");
    EXPECT_EQ(summary.m_formationId, "B1012001 North Africa") << "the line as it stands";
    EXPECT_EQ(summary.m_formationName, "2nd Battalion, 16th Infantry");
    EXPECT_EQ(summary.m_nation, 10);
    EXPECT_EQ(summary.m_portrait, 3);
    EXPECT_EQ(summary.m_rank, 2);
    EXPECT_EQ(summary.m_currentDate, 430214);
    EXPECT_EQ(summary.m_dayOffset, 2);
    EXPECT_EQ(summary.m_charSection, 4);
    EXPECT_EQ(summary.m_startDate, 0) << "not kept";

    // A head cut on its fifth line: what came before is read.
    CampaignRecord partial;
    // The fourth line stops at "x" after nation 3 and portrait 4, so the rank and everything after
    // it stay 0.
    test.folder.Write("cut.ccd", "Cut\nC1\nName\n3 4 x\n430101");
    ASSERT_TRUE(ReadCampaignSummary(test.context, "cut.ccd", partial));
    EXPECT_EQ(partial.m_nation, 3);
    EXPECT_EQ(partial.m_portrait, 4);
    EXPECT_EQ(partial.m_rank, 0);
    EXPECT_EQ(partial.m_currentDate, 0);
}

TEST_F(CampaignFileTest, UndoWithoutABackupChangesNothing)
{
    CampaignRecord& record = test.context.g_campaign;
    FillSampleCampaign(record);
    test.folder.Write("Kasserine Run.ccd", "current\n");
    test.folder.Write("Kasserine Run.cpn", "battle\n");
    const std::string before = DescribeRecord(record);
    // With no backup, undo returns success and changes nothing.
    EXPECT_EQ(record.RestoreBackup(test.context), "");
    EXPECT_EQ(DescribeRecord(record), before);
    EXPECT_EQ(
        FolderEntries(test.folder.Path()), (std::vector<std::string> { "Kasserine Run.ccd", "Kasserine Run.cpn" }));
}

TEST_F(CampaignFileTest, UndoRestoresTheSaveBeforeAndDropsTheBattleSetUpSince)
{
    CampaignRecord& record = test.context.g_campaign;
    FillSampleCampaign(record);
    test.context.g_unitCounter = 5000;
    ASSERT_EQ(SaveCampaign(test.context, record), "");
    record.m_pendingBattle = "Thala";
    record.m_score = 9;
    test.context.g_unitCounter = 6000;
    // The second save backs up the first, which is what undo brings back.
    ASSERT_EQ(SaveCampaign(test.context, record), "");
    // Battle set-up files, one in another letter case, that undo must remove; the .txt file must
    // remain.
    for (const char* name : { "Kasserine Run.cpn", "KASSERINE RUN.ORG", "Kasserine Run.Map", "Kasserine Run.txt" })
        test.folder.Write(name, "set up\n");

    EXPECT_EQ(record.RestoreBackup(test.context), "");
    EXPECT_EQ(Saved(), SampleText());
    EXPECT_EQ(record.m_pendingBattle, "Sidi_Bou_Zid");
    EXPECT_EQ(record.m_score, 1234);
    // The counter returns to the one the backup was saved with.
    EXPECT_EQ(test.context.g_unitCounter, 5000);
    EXPECT_EQ(FolderEntries(test.folder.Path()),
        (std::vector<std::string> { "Kasserine Run.ccd", "Kasserine Run.ccx", "Kasserine Run.txt" }));
}

TEST_F(CampaignFileTest, ADamagedBackupIsNoUndo)
{
    CampaignRecord& record = test.context.g_campaign;
    FillSampleCampaign(record);
    test.folder.Write("Kasserine Run.ccd", "current\n");
    test.folder.Write("Kasserine Run.ccx", "Kasserine Run\nB1012001\n");
    test.folder.Write("Kasserine Run.cpn", "battle\n");
    const std::string before = DescribeRecord(record);
    // The backup's third line is missing, so it is refused there and nothing is restored or
    // removed.
    EXPECT_EQ(record.RestoreBackup(test.context), "Error reading campaign file Kasserine Run.ccx, line 3");
    EXPECT_EQ(DescribeRecord(record), before);
    EXPECT_EQ(Saved(), "current\n");
    EXPECT_EQ(FolderEntries(test.folder.Path()),
        (std::vector<std::string> { "Kasserine Run.ccd", "Kasserine Run.ccx", "Kasserine Run.cpn" }));
}
