// Loading formations from order-of-battle and platoon files.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CampaignTestSupport.h"
#include "TestFiles.h"
#include "launcher/campaign/CampaignFiles.h"
#include "launcher/campaign/OrderOfBattle.h"

namespace {

// Model-format platoon lines: leaders, rifle, engineer and machine-gun
// platoons; the engineers' name has no comma part.
constexpr const char* kPlatoons10
    = "P10401 2 0  3 100 10 10  5 0  0 H 0 0 0 13 0 0 0 us_ltcol 30 2 3 0 0 0 42 1 45 8 3 3 3 Battalion Commander, Bn "
      "CO, Lieutenant Colonel\n"
      "P10400 1 0  3 100 10 10  5 0  0 H 0 0 0 13 1 0 0 us_captain 20 2 3 0 0 0 42 1 45 8 3 3 3 Company Commander, Co "
      "CO, Captain\n"
      "P10200 8 3  4  40 20 15  5 0  0 I 0 0 0 0 2 0 0 us_rifle 10 2 131 0 1 0 42 2 45 8 4 4 4 Rifle Platoon, Rifle "
      "Plt, M1 rifles\n"
      "P10201 7 4  4  40 20 15  5 0  0 E 0 0 0 1 3 0 0 us_engineer 14 2 131 0 3 0 42 1 45 8 4 4 4 Engineers\n"
      "P10100 4 1  3  30 25 20  4 0  0 W 0 0 0 2 4 0 0 us_hmg 12 2 131 4 1 8 42 1 45 8 3 3 3 Heavy Machine Gun "
      "Platoon, "
      "HMG Plt, M1917A1\n"
      "P10300 4 0  3 100  0  0  0 0  0 F 0 0 0 10 14 0 0 us_how 30 0 0 24 0 0 39 9 45 5 3 3 3 Howitzers, How Btry, "
      "105 mm\n";

// A blank line ends a block. A block's first line is the formation, and the lines after it are its
// subunits. "+" marks a line whose next line is its variant: P10200's window ends 430400 and
// P10201 starts 430501. P10300 closes before the load dates. The final MG line heads a block of
// its own, so C1002002 does not own it.
constexpr const char* kCompany10 = "[Companies of the tests]\n"
                                   "42 11 45 5 C1002001 Rifle Company\n"
                                   "42 11 45 5 P10400 Headquarters\n"
                                   "42 11 43 4 + P10200 $(0-1) Platoon\n"
                                   "43 5 45 5 P10201 Engineer Platoon\n"
                                   "42 11 45 5 P10100 MG Platoon\n"
                                   "42 11 42 12 P10300 Gone before the campaign\n"
                                   "\n"
                                   "42 11 45 5 C1002002 Weapons Company\n"
                                   "42 11 45 5 P10400 Headquarters\n"
                                   "\n"
                                   "42 11 45 5 P10100 MG Platoon after the end\n";

// Three blocks. B1012001 includes a withheld id ending 999. B1012002 lists itself, to exercise the
// cycle refusal. B1012003 names a company that no file holds.
constexpr const char* kBattalion10 = "42 11 45 5 B1012001 Rifle Battalion\n"
                                     "42 11 45 5 P10401 Battalion Headquarters\n"
                                     "42 11 45 5 C1002001 8 Able Company\n"
                                     "42 11 45 5 C1002002 Weapons Company\n"
                                     "42 11 45 5 C1002999 Never offered\n"
                                     "\n"
                                     "42 11 45 5 + B1012002 Looping Battalion\n"
                                     "44 1 45 5 B1012002 Its variant\n"
                                     "42 11 45 5 P10401 Battalion Headquarters\n"
                                     "42 11 45 5 B1012002 Itself again\n"
                                     "\n"
                                     "42 11 45 5 B1012003 Battalion with a missing company\n"
                                     "42 11 45 5 C1002077 Nowhere Company\n";

// The file names differ in case from the ids' level words, so lookup must tolerate case. The
// platoon file is written through ScrambleText, as the loader reads it.
class OrderOfBattleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test.folder.Write("platoon10.obx", ScrambleText(kPlatoons10));
        test.folder.Write("Company10.OOB", kCompany10);
        test.folder.Write("BATTALION10.oob", kBattalion10);
    }

    // The default date 430201 falls inside every window in kCompany10 except the one that closed
    // in 1942 and the engineers' later one.
    std::unique_ptr<UnitRecord> Load(std::string_view id, std::int32_t date = 430201)
    {
        return LoadFormationFromOob(test.context, base, date, 10, id);
    }

    CampaignTestFolder test;
    LevelNumberBase base;
};

// Sizes sum over the children present: Able Company z42 is 20 + 10 + 12, with the engineers' 14
// only held as a successor. The battalion's z92 is 30 + 42 + 20. The line's morale 8 raises its
// platoons to m8. Numbers #5 and #7 go to the variant line and to the closed P10300 line, which
// take numbers without joining the tree.
TEST_F(OrderOfBattleTest, LoadsTheFormationWithItsSubunitsAtTheDate)
{
    const auto root = Load("B1012001");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(test.messages.empty());
    // Numbers: the root's line takes 0; each subunit line one in file order
    // (the variant line too); the withheld line none.
    EXPECT_EQ(DescribeTree(root.get()),
        "B1012001 #0 'Rifle Battalion' '' s5/0 z92 m6 421100-450500 v0,0\n"
        "  P10401 #1 'Battalion Headquarters' 'Bn CO' s2/2 z30 m6 421100-450500 v2,3\n"
        "  C1002001 #2 'Able Company' '' s5/0 z42 m8 421100-450500 v0,0\n"
        "    P10400 #3 'Headquarters' 'Co CO' s1/1 z20 m8 421100-450500 v2,3\n"
        "    P10200 #4 '1st Platoon' 'Rifle Plt' s8/8 z10 m8 421100-430400 v2,131 +P10201'Engineer Platoon'\n"
        "    P10100 #6 'MG Platoon' 'HMG Plt' s4/4 z12 m8 421100-450500 v2,131\n"
        "  C1002002 #8 'Weapons Company' '' s5/0 z20 m6 421100-450500 v0,0\n"
        "    P10400 #9 'Headquarters' 'Co CO' s1/1 z20 m6 421100-450500 v2,3\n");
    // Numbers 0 through 9 were handed out, leaving the counter at 10.
    EXPECT_EQ(test.context.g_unitCounter, 10);
    EXPECT_EQ(root->m_lastChild->m_id, "C1002002");
}

// On 430501 the rifle platoon's window has closed and the engineers' has opened, so the variant
// alone stands in its place. It has no successor of its own.
TEST_F(OrderOfBattleTest, TheVariantValidAtTheDateIsTakenAndOnePastEveryWindowIsNot)
{
    const auto root = Load("B1012001", 430501);
    ASSERT_NE(root, nullptr);
    const UnitRecord* platoon = FindUnitById(root.get(), "P10201");
    ASSERT_NE(platoon, nullptr);
    EXPECT_EQ(platoon->m_name, "Engineer Platoon");
    // The engineers' platoon line ends with "Engineers" and no comma, so no leader text exists.
    EXPECT_EQ(platoon->m_leader, "") << "no second comma part";
    EXPECT_EQ(CountSuccessors(*platoon), 0);
    EXPECT_EQ(FindUnitById(root.get(), "P10200"), nullptr);
    EXPECT_EQ(FindUnitById(root.get(), "P10300"), nullptr) << "out of its window";
    // A day past the last month of every window: nothing but the formation.
    const auto late = Load("B1012001", 450601);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->m_firstChild, nullptr);
    EXPECT_EQ(late->m_size, 0);
}

TEST_F(OrderOfBattleTest, MissingFormationsFilesAndSubunitsAreHandled)
{
    // Each missing formation or file shows "No Units on File" with an empty title and gives null.
    EXPECT_EQ(Load("B1012099"), nullptr);
    EXPECT_EQ(Load("D1042001"), nullptr) << "no division file";
    EXPECT_EQ(test.messages, (std::vector<ShownMessage> { { "No Units on File", "" }, { "No Units on File", "" } }));
    // A subunit with no file block is still attached, with no children, and adds nothing to the
    // size.
    const auto root = Load("B1012003");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->m_firstChild, nullptr);
    EXPECT_EQ(root->m_firstChild->m_id, "C1002077");
    EXPECT_EQ(root->m_firstChild->m_firstChild, nullptr);
    EXPECT_EQ(root->m_size, 0);
}

// B1012002 names itself as a subunit, so loading recurses until the 16-deep limit. The whole load
// is refused with a "Load Error" message rather than a partial tree.
TEST_F(OrderOfBattleTest, ACycleIsRefusedWithNoTreeLeft)
{
    EXPECT_EQ(Load("B1012002"), nullptr);
    ASSERT_EQ(test.messages.size(), 1u);
    EXPECT_EQ(test.messages[0], (ShownMessage { "Formation B1012002 is nested more than 16 deep", "Load Error" }));

    UnitRecord unit;
    unit.m_id = "B1012002";
    unit.m_size = 3;
    // Loading below an existing node reports the cycle as -1 and leaves the node as it was.
    EXPECT_EQ(LoadFormationChildren(test.context, base, unit, 430201), -1);
    EXPECT_EQ(unit.m_firstChild, nullptr) << "nothing attached";
    EXPECT_EQ(unit.m_size, 3);
}

// Only the first line carrying the root's id becomes the root, whatever the date. Later lines with
// the same id are neither subunits nor successors, so P10401 is the only child.
TEST_F(OrderOfBattleTest, TheRootsVariantMarkReadsNoVariantAndItsLineIsNoSubunit)
{
    test.folder.Write("Regiment10.OOB",
        "42 11 45 5 + R1022005 Old Regiment\n"
        "44 1 45 5 + R1022005 New Regiment\n"
        "45 1 45 5 R1022005 Newest Regiment\n"
        "42 11 45 5 P10401 Headquarters\n");
    for (const std::int32_t date : { 430201, 440201 }) {
        const auto root = Load("R1022005", date);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->m_name, "Old Regiment") << "the first line with the id";
        EXPECT_EQ(root->m_nextSuccessor, nullptr);
        ASSERT_NE(root->m_firstChild, nullptr);
        EXPECT_EQ(root->m_firstChild->m_id, "P10401") << "the variant lines are no subunits";
        EXPECT_EQ(root->m_firstChild->m_nextSibling, nullptr);
    }
}

// Loads onto a caller-owned node: at 430501 the children are HQ 20, engineers 14 and MG 12. The
// return value and m_size are both their sum, 46.
TEST_F(OrderOfBattleTest, ChildrenLoadBelowAnExistingNode)
{
    UnitRecord unit;
    unit.m_id = "C1002001";
    unit.m_morale = 9;
    EXPECT_EQ(LoadFormationChildren(test.context, base, unit, 430501), 20 + 14 + 12);
    EXPECT_EQ(unit.m_size, 46);
    ASSERT_NE(unit.m_firstChild, nullptr);
    EXPECT_EQ(unit.m_firstChild->m_parent, &unit);
    // The platoon's own morale is below the node's 9, so it is raised to match.
    EXPECT_EQ(unit.m_firstChild->m_morale, 9) << "raised to the parent's";
    EXPECT_EQ(unit.m_lastChild->m_id, "P10100");
}

// Each run copies the folder into a fresh context and loads three times, so the cached run serves
// later loads from the cache. Equal text, including the next random value, shows the cache changes
// neither trees nor draws taken. The added C1002003 block makes draws through "&" and "$".
TEST_F(OrderOfBattleTest, CachedAndUncachedLoadsGiveTheSameTreesAndDraws)
{
    test.folder.Write("company10.txt", "Able\nBaker\nCharlie\n");
    test.folder.Write("Company10.OOB",
        std::string(kCompany10)
            + "\n42 11 45 5 C1002003 Drawn\n42 11 45 5 P10200 & "
              "Platoon\n42 11 45 5 P10200 $ Platoon\n");
    auto run = [&](bool cache) {
        CampaignTestFolder other;
        for (const auto& entry : std::filesystem::directory_iterator(test.folder.Path()))
            std::filesystem::copy_file(entry.path(), other.folder.Path() / entry.path().filename());
        other.context.cacheFiles = cache;
        std::string trees;
        for (int i = 0; i < 3; ++i) {
            trees += DescribeTree(LoadFormationFromOob(other.context, base, 430201, 10, "B1012001").get());
            UnitRecord unit;
            unit.m_id = "C1002003";
            LoadFormationChildren(other.context, base, unit, 430201);
            trees += DescribeTree(&unit);
        }
        return trees + "next draw " + std::to_string(other.random.NextValue());
    };
    const std::string cached = run(true);
    EXPECT_EQ(cached, run(false));
    // Guards against both runs agreeing on empty output: the rifle platoon must really have been
    // read.
    EXPECT_NE(cached.find("Platoon' 'Rifle Plt'"), std::string::npos);
}

// The platoon table the cache keeps and the plain scan of the file give the
// same answer for every id word a line may lead with.
TEST_F(OrderOfBattleTest, ThePlatoonCacheAndTheScanAgreeOnEveryIdWord)
{
    // The platoon line without its id word; each id word from the list is prefixed to it.
    const std::string line = "8 3  4  40 20 15  5 0  0 I 0 0 0 0 2 0 0 us_rifle 10 2 131 0 1 0 42 2 45 8 4 4 4 Rifle "
                             "Platoon, Rifle Plt, M1 rifles";
    // Words probe leading zeros, trailing junk, a comma, a space inside, a bare letter, lower
    // case, signs, and the edges of 32 bits.
    const std::vector<std::string> words = { "P10200", "P010200", "P0010200", "P10200x", "P10200-1", "P10200,",
        "P 10200", "P", "p10200", "P4294967295", "P4294967296", "P-10200", "P+10200" };
    // A word's tail may itself read as the line's first number ("P10200-8"
    // as id 10200 and strength -8), so each word leads the line with and
    // without that number.
    const std::string withoutStrength = line.substr(line.find(' ') + 1);
    // Writing and reading afresh for each word keeps one word's table from answering for another.
    for (const std::string& lead : words)
        for (const bool aligned : { false, true }) {
            const std::string& rest = aligned ? withoutStrength : line;
            // In the aligned case the word carries "-8" and the strength field is dropped, so a
            // reader that split "-8" off the id would still find a complete line.
            const std::string word = lead + (aligned ? "-8 " : " ");
            SCOPED_TRACE(word);
            test.folder.Write("platoon10.obx", ScrambleText(word + rest + "\n"));
            const std::filesystem::path path = test.folder.Path("platoon10.obx");
            CampaignFileCache cache;
            // Each word gets its own cache, so the table comes from this file alone.
            const std::shared_ptr<const PlatoonFileTable> table = cache.Platoons(path);
            ASSERT_NE(table, nullptr);
            // 10200 is the id the words aim at; 4294967295 and 0 catch words that wrap or read as
            // zero.
            for (std::uint32_t number : { 10200u, 4294967295u, 0u }) {
                const std::optional<PlatoonLineValues> scanned = ScanPlatoonFile(path, number);
                const auto held = table->byType.find(number);
                ASSERT_EQ(scanned.has_value(), held != table->byType.end()) << number;
                if (scanned) {
                    // When both find a line, the held id text must agree as well.
                    EXPECT_EQ(scanned->id, held->second.id);
                }
            }
            // The whole load says the same with and without the cache.
            test.context.fileCache.Clear();
            // The cache was cleared above, so the cached pass builds its table from this word's
            // file.
            for (bool useCache : { false, true }) {
                test.context.cacheFiles = useCache;
                UnitRecord unit;
                EXPECT_EQ(FindPlatoonLine(test.context, unit, "P10200"), ScanPlatoonFile(path, 10200).has_value());
            }
        }
}

// The first load gives 20 from the Weapons Company headquarters. Both files are then rewritten and
// their times moved to 100, and the next load must see the new MG line. It reads 99 from the
// swapped field ("us_hmg 12" is 9 characters long).
TEST_F(OrderOfBattleTest, AChangedFileIsReadAgain)
{
    UnitRecord first;
    first.m_id = "C1002002";
    EXPECT_EQ(LoadFormationChildren(test.context, base, first, 430201), 20);
    test.folder.Write("Company10.OOB", "42 11 45 5 C1002002 Weapons Company\n42 11 45 5 P10100 MG\n");
    SetFileTime(test.folder.Path("Company10.OOB"), 100);
    test.folder.Write("platoon10.obx",
        ScrambleText(std::string(kPlatoons10).replace(std::string(kPlatoons10).find("us_hmg 12"), 9, "us_hmg 99")));
    SetFileTime(test.folder.Path("platoon10.obx"), 100);
    UnitRecord second;
    second.m_id = "C1002002";
    EXPECT_EQ(LoadFormationChildren(test.context, base, second, 430201), 99);
}

// Leading zeros in the asked id are ignored and the record gets the held form "P01401". A longer
// or shorter number, a different level letter, a bare "P" or an overflowing number all miss.
TEST_F(OrderOfBattleTest, PlatoonLinesMatchTheTypeNumberExactly)
{
    test.folder.Write("platoon01.obx",
        ScrambleText("P1401 2 0 3 100 10 10 5 0 0 H 0 0 0 13 0 0 0 de_major 30 2 3 0 0 0 39 9 45 5 3 3 3 Battalion "
                     "Commander, Btl Kdr, Major\n"
                     "P14010 5 0 3 100 10 10 5 0 0 H 0 0 0 13 0 0 0 de_x 31 1 1 1 1 0 40 1 41 2 3 3 3 Other, Other, "
                     "Other\n"));
    struct Case {
        const char* id;
        bool found;
        const char* held;
    };
    const Case cases[] = { { "P01401", true, "P01401" }, { "P1401", true, "P01401" }, { "P001401", true, "P01401" },
        { "P0140", false, "" }, { "P014010", false, "" } /* nation 14 */, { "P01402", false, "" },
        { "C01401", false, "" }, { "P", false, "" }, { "P99999999999", false, "" } };
    // Both the cached and the scanning path must give the same answer for each case.
    for (const bool cache : { true, false }) {
        test.context.cacheFiles = cache;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.id) + (cache ? " cached" : " read"));
            UnitRecord record;
            record.m_id = "unchanged";
            record.m_number = -4;
            record.m_strength = 77;
            const std::int32_t counter = test.context.g_unitCounter;
            EXPECT_EQ(FindPlatoonLine(test.context, record, c.id), c.found);
            // A miss must leave the record and the counter exactly as they were.
            if (!c.found) {
                EXPECT_EQ(record.m_id, "unchanged");
                EXPECT_EQ(record.m_number, -4);
                EXPECT_EQ(record.m_strength, 77);
                EXPECT_EQ(test.context.g_unitCounter, counter);
                continue;
            }
            EXPECT_EQ(record.m_id, c.held);
            // A hit takes the current counter value as the record's number and advances the
            // counter by one.
            EXPECT_EQ(record.m_number, counter);
            EXPECT_EQ(test.context.g_unitCounter, counter + 1);
        }
    }
}

// Reads the MG line: strength and full strength 4 from the first field, and size 12 from the unit
// value. The window "42 1 45 8" becomes 420100 to 450800, and the leader is the second comma part.
// The links the record had before are cleared.
TEST_F(OrderOfBattleTest, APlatoonLineFillsTheRecordFromItsFields)
{
    UnitRecord record;
    record.m_firstChild = MakeUnit("P1");
    record.m_nextSibling = MakeUnit("P2");
    ASSERT_TRUE(FindPlatoonLine(test.context, record, "P10100"));
    EXPECT_EQ(record.m_strength, 4);
    EXPECT_EQ(record.m_fullStrength, 4);
    EXPECT_EQ(record.m_size, 12) << "the unit value";
    EXPECT_EQ(record.m_oobValues, (std::array<std::int32_t, 4> { 2, 131, 4, 1 }));
    EXPECT_EQ(record.m_availableFrom, 420100);
    EXPECT_EQ(record.m_availableTo, 450800);
    EXPECT_EQ(record.m_leader, "HMG Plt");
    EXPECT_EQ(record.m_firstChild, nullptr);
    EXPECT_EQ(record.m_nextSibling, nullptr);

    UnitRecord unknown;
    unknown.m_id = "P10999";
    unknown.m_strength = 5;
    // An id with no platoon line returns false and leaves the strength alone; size stays at its
    // default 0.
    EXPECT_FALSE(RefreshPlatoonFromFile(test.context, unknown));
    EXPECT_EQ(unknown.m_strength, 5);
    EXPECT_EQ(unknown.m_size, 0);
}

// Lines that stop early or hold a non-number, and a blank line, are passed over, so the later
// complete line with the same id is taken. Its leader "Line" proves that.
TEST_F(OrderOfBattleTest, ShortAndBrokenPlatoonLinesAreNeverTaken)
{
    test.folder.Write("platoon10.obx",
        ScrambleText("P10100 4 1 3 30 25 20\n"
                     "P10100 x\n"
                     "\n"
                     "P10100 4 1 3 30 25 20 4 0 0 W 0 0 0 2 4 0 0 us_hmg 12 2 131 4 1 8 "
                     "42 1 45 8 3 3 3 Good, Line\n"));
    for (const bool cache : { true, false }) {
        test.context.cacheFiles = cache;
        UnitRecord record;
        ASSERT_TRUE(FindPlatoonLine(test.context, record, "P10100"));
        EXPECT_EQ(record.m_leader, "Line");
    }
}

// Called on its own, the line reader holds to the same id rule as the scan:
// the whole first word is the id, so "P9000-4" is refused, not read as
// P09000 with "-4" as the next field.
TEST(PlatoonLineValuesTest, TheIdIsTheWholeFirstWord)
{
    // Everything after the strength; "P9000 4" plus this is a complete platoon line.
    constexpr const char* kRest = " 3 12 100 10 10 5 0 0 H 0 0 0 13 0 0 0 de_x 30 2 3 0 0 0 42 1 45 8 3 3 3 A, B, C";
    const std::optional<PlatoonLineValues> good = ReadPlatoonLineValues(std::string("P9000 4") + kRest);
    ASSERT_TRUE(good);
    // The short number 9000 is held as "P09000".
    EXPECT_EQ(good->id, "P09000");
    EXPECT_FALSE(ReadPlatoonLineValues(std::string("P9000-4") + kRest));
    EXPECT_FALSE(ReadPlatoonLineValues(std::string("P9000x 4") + kRest));
}

// Lookup tries the level word with the id's digits in any case ("Company10.OOB",
// "BATTALION10.oob", "platoon10.obx"). Failing that, it falls back to the plain level file. The
// "A" and "X" ids both end at army.oob, and an empty id opens nothing.
TEST_F(OrderOfBattleTest, FilesAreFoundByLevelNationAndPlainName)
{
    EXPECT_EQ(OpenOobFile(test.context, "C1002001")->filename(), "Company10.OOB");
    EXPECT_EQ(OpenOobFile(test.context, "B1012001")->filename(), "BATTALION10.oob");
    EXPECT_EQ(OpenOobFile(test.context, "P10100")->filename(), "platoon10.obx");
    EXPECT_FALSE(OpenOobFile(test.context, "C0902001").has_value());
    test.folder.Write("company.oob", "");
    test.folder.Write("platoon.obx", "");
    test.folder.Write("army.oob", "");
    EXPECT_EQ(OpenOobFile(test.context, "C0902001")->filename(), "company.oob");
    EXPECT_EQ(OpenOobFile(test.context, "P09100")->filename(), "platoon.obx");
    EXPECT_EQ(OpenOobFile(test.context, "A0962001")->filename(), "army.oob");
    EXPECT_EQ(OpenOobFile(test.context, "X0962001")->filename(), "army.oob");
    EXPECT_FALSE(OpenOobFile(test.context, "").has_value());
}

// With these arguments on 430201, three rows come back. K1052003 opens later, the 999 id is
// withheld, and the other K105 and K015 ids are excluded. Listing drops the templates "$(6-7)."
// and "#)". Passing 0 last instead of 2 gives one row, and no list call takes a unit number.
TEST_F(OrderOfBattleTest, CorpsListsOfferTheValidCorpsOfTheNationAndType)
{
    test.folder.Write("Campaign10.OOB",
        "42 11 45 5 K1052001 II Corps\n"
        "42 11 45 5 P10401 HQ\n"
        "42 11 45 5 D1042001 $(0-1) Infantry Division\n"
        "\n"
        "42 11 45 5 K1050001 I Armored Corps\n"
        "42 11 45 5 K1052002 $(6-7). Corps\n"
        "44 1 45 5 K1052003 Later Corps\n"
        "42 11 45 5 K1052999 Withheld Corps\n"
        "42 11 45 5 K0152001 Foreign Corps\n"
        "42 11 45 5 K1052004 #)Bracketed Corps\n");
    const std::vector<FormationListRow> rows = ListCampaignFormations(test.context, base, 10, 5, 430201, 2);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "II Corps");
    EXPECT_EQ(rows[0].id, "K1052001");
    EXPECT_EQ(rows[1].name, "Corps");
    EXPECT_EQ(rows[2].name, "Bracketed Corps");
    EXPECT_EQ(ListCampaignFormations(test.context, base, 10, 5, 430201, 0).size(), 1u);
    EXPECT_EQ(test.context.g_unitCounter, 0) << "listing makes no units";
}

} // namespace
