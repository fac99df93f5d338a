// The chooser's lists: the files each game type lists, the head fields read
// from each, the six sort orders with the list's own exchange sort, the date
// key and size class, and the two text routines the campaign screens share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "TestFiles.h"
#include "tests/CostRatio.h"
#include "launcher/shell/ScenarioFileList.h"

namespace {

// A battle text: version, title, clock, then the head lines up to line 10,
// the section lines given, the "-1" end and the two lines after it, then the
// tail given (note, date, description).
std::string Battle(const std::string& title, const std::string& clock, const std::string& sections,
    const std::string& tail = "", const std::string& firstSide = "1")
{
    return "10\n" + title + "\n" + clock + "\n0 0 0 0 18\n3 1 4 3 85 70\n" + firstSide
        + "\n0 200 400 650 0\n75 50 0 88\nmain.map\nmain.org\n" + sections + "-1\n0 -1\n1\n" + tail;
}

ScenarioFileEntry Entry(const std::string& name, std::int32_t key)
{
    ScenarioFileEntry entry;
    entry.name = name;
    entry.dateKey = key;
    entry.lastTurn = key;
    entry.sizeClass = key;
    entry.firstSide = key;
    entry.note = std::to_string(key);
    return entry;
}

std::vector<std::string> Names(const ScenarioFileList& list)
{
    std::vector<std::string> names;
    for (const ScenarioFileEntry& entry : list.entries)
        names.push_back(entry.name);
    return names;
}

TEST(ScenarioFileListTest, TheExchangeSortIsAscendingAndKeepsItsOwnTieOrder)
{
    for (std::int32_t mode = kSortByDate; mode <= kSortBySide; ++mode) {
        ScenarioFileList list;
        list.entries = { Entry("A", 0), Entry("B", 0), Entry("C", 1) };
        if (mode == kSortByFileName) {
            // Names as the key: one tie cannot be made, so the file names
            // sort plainly.
            list.entries = { Entry("b", 0), Entry("a", 0), Entry("C", 1) };
            SortFileList(list, mode);
            EXPECT_EQ(Names(list), (std::vector<std::string> { "C", "a", "b" })) << "byte order";
            continue;
        }
        SortFileList(list, mode);
        EXPECT_EQ(Names(list), (std::vector<std::string> { "B", "A", "C" })) << "mode " << mode << ": not stable";
    }
    ScenarioFileList list;
    list.entries = { Entry("A", 3), Entry("B", 1), Entry("C", 2) };
    SortFileList(list, 6);
    EXPECT_EQ(Names(list), (std::vector<std::string> { "A", "B", "C" })) << "a mode outside 0..5 keeps the order";
    SortFileList(list, kSortByDate);
    EXPECT_EQ(Names(list), (std::vector<std::string> { "B", "C", "A" }));
    list.entries.resize(1);
    SortFileList(list, kSortByLength);
    EXPECT_EQ(Names(list), std::vector<std::string> { "B" });
    list.entries.clear();
    SortFileList(list, kSortByLength);
    EXPECT_TRUE(list.entries.empty());
}

TEST(ScenarioFileListTest, TextOrderIsSignedByteOrderWithPrefixesFirst)
{
    const struct {
        std::string a;
        std::string b;
        bool less;
    } cases[] = {
        { "abc", "abd", true }, { "abd", "abc", false }, { "ab", "abc", true }, { "abc", "ab", false },
        { "abc", "abc", false }, { "", "a", true }, { "B", "a", true },
        { "\xE9", "a", true }, // a signed byte below every ASCII letter
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextLess(c.a, c.b), c.less) << '"' << c.a << "\" < \"" << c.b << '"';
}

TEST(ScenarioFileListTest, DateKeysFromMonthDayAndYear)
{
    const struct {
        std::string text;
        std::int32_t key;
        std::string trimmed;
    } cases[] = {
        { "6 Jun 1944\n", 44000 + 6 * 31 + 6, "6 Jun 1944\n" },
        { "Jun 6 1944", 44000 + 6 * 31, "Jun 6 1944" }, // no leading day digits
        { " \t12 Jul 1943", 43000 + 7 * 31 + 12, "12 Jul 1943" },
        { "31 Dec 1973", 73000 + 12 * 31 + 31, "31 Dec 1973" },
        { "1 Jan 1950", 1000000, "1 Jan 1950" }, // no listed year
        { "June", 1000000, "June" },
        { "12 Smarch 1944", 1000000, "12 Smarch 1944" },
        { "  Jun", 1000000, "Jun" }, // trimmed, but no year
        { "", 1000000, "" },
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(MakeDateKey(text), c.key) << '"' << c.text << '"';
        EXPECT_EQ(text, c.trimmed);
    }
}

TEST(ScenarioFileListTest, SizeClassesByUnitCount)
{
    const std::pair<std::int32_t, std::int32_t> cases[] = { { -5, 10 }, { 0, 10 }, { 1, 1 }, { 20, 1 }, { 21, 2 },
        { 50, 2 }, { 51, 3 }, { 90, 3 }, { 140, 4 }, { 141, 5 }, { 200, 5 }, { 280, 6 }, { 380, 7 }, { 381, 8 },
        { 500, 8 }, { 750, 9 }, { 751, 10 }, { 100000, 10 } };
    for (const auto& [units, size] : cases)
        EXPECT_EQ(SizeClassFromUnitCount(units), size) << units;
}

TEST(ScenarioFileListTest, TrailingBlanksGoUnlessOnlyTheFirstTwoCharactersAreLeft)
{
    const std::pair<std::string, std::string> cases[] = {
        { "abc   \n", "abc" },
        { "abc", "abc" },
        { "ab  ", "ab  " }, // only indices 0 and 1 are not blank
        { "ab ", "ab " },
        { "a", "a" },
        { "ab\n", "ab" },
        { "", "" },
        { "  x  ", "  x" },
        { "a b  \n", "a b" },
    };
    for (const auto& [text, trimmed] : cases) {
        std::string changed = text;
        TrimTrailingBlanks(changed);
        EXPECT_EQ(changed, trimmed) << '"' << text << '"';
    }
}

TEST(ScenarioFileListTest, WrappingBreaksAtBlanksAndDropsThem)
{
    WrappedLineTable table;
    table.m_firstWrappedLine = 7;
    // Without a measure a character is 8 pixels: 272 pixels hold 34.
    const std::string text = "Allied armour pushes across the Orvette at dawn while the grenadiers hold the "
                             "village of Saint-Ovrin. ";
    const int count = WrapTextToWidth(text, 34 * kGlyphAdvance, table);
    ASSERT_EQ(count, table.m_wrappedLineCount);
    EXPECT_EQ(table.m_firstWrappedLine, 0);
    std::string joined;
    for (int i = 0; i < count; ++i) {
        const std::string& line = table.m_wrappedLines[static_cast<std::size_t>(i)];
        EXPECT_LE(line.size(), 34u) << line;
        // A line ends where the next word would not fit.
        if (i + 1 < count) {
            const std::string& next = table.m_wrappedLines[static_cast<std::size_t>(i + 1)];
            EXPECT_GT(line.size() + 1 + next.substr(0, next.find(' ')).size(), 34u) << line;
        }
        joined += line + (i + 1 < count ? " " : "");
    }
    EXPECT_EQ(joined, text) << "every word kept, one blank dropped per break";
    EXPECT_EQ(table.m_wrappedLines[0], "Allied armour pushes across the");
}

// The width is in pixels of the measure given: the same text breaks
// elsewhere when its letters are wider; a word wider than the box breaks
// where the box ends; a line never passes 80 characters nor the table 500
// lines.
TEST(ScenarioFileListTest, WrappingMeasuresWithTheTablesMeasure)
{
    // 'W' twice as wide as the rest.
    const TextMeasure wide = [](std::string_view t) {
        int w = 0;
        for (const char c : t)
            w += c == 'W' ? 16 : 8;
        return w;
    };
    std::string words;
    for (int i = 0; i < 1000; ++i)
        words += "word ";
    struct Case {
        const char* name;
        std::string text;
        int width;
        bool proportional;
        std::vector<std::string> lines; // empty: see count
        int count;
    };
    const Case cases[] = {
        { "empty", "", 40, false, {}, 0 },
        { "fits", "short", 40, false, { "short" }, 1 },
        { "even letters", "aaaa WW", 56, false, { "aaaa WW" }, 1 },
        { "wide letters", "aaaa WW", 56, true, { "aaaa", "WW" }, 2 },
        { "long word", std::string(50, 'x'), 160, false,
            { std::string(20, 'x'), std::string(20, 'x'), std::string(10, 'x') }, 3 },
        { "long wide word", "WWWWW", 40, true, { "WW", "WW", "W" }, 3 },
        { "narrower than a letter", "abc", 4, false, { "a", "b", "c" }, 3 },
        // Two bytes a letter in UTF-8: no line splits one.
        { "whole letters", "\xc3\xa9\xc3\xa9\xc3\xa9", 8, false, { "\xc3\xa9", "\xc3\xa9", "\xc3\xa9" }, 3 },
        { "80 characters a line", std::string(200, 'y'), 10000, false,
            { std::string(80, 'y'), std::string(80, 'y'), std::string(40, 'y') }, 3 },
        { "500 lines", words, 40, false, {}, WrappedLineTable::kMaxLines },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WrappedLineTable table;
        if (c.proportional)
            table.m_measure = wide;
        EXPECT_EQ(WrapTextToWidth(c.text, c.width, table), c.count);
        EXPECT_EQ(table.m_wrappedLineCount, c.count);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(table.m_wrappedLines[i], c.lines[i]) << i;
        EXPECT_EQ(WrapTextLines(c.text, c.width, table.m_measure, 500).size(), std::size_t(c.count));
    }
}

// A line cut for its box keeps the most of its start that leaves room for
// "...", without blanks before the dots; where not even the dots fit,
// nothing.
TEST(ScenarioFileListTest, ACutLineEndsInDots)
{
    struct Case {
        std::string text;
        int width;
        const char* shown;
    };
    const Case cases[] = {
        { "Short", 80, "Short" },
        { "A rearguard on the high ground", 80, "A rearg..." },
        { "ab cdef", 48, "ab..." },
        { std::string(200, 'N'), 80, "NNNNNNN..." },
        { "Overlay", 24, "..." },
        { "Overlay", 16, "" },
        { "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 40, "\xc3\xa9..." },
        { "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 32, "..." },
    };
    for (const Case& c : cases) {
        const std::string shown = FitTextToWidth(c.text, c.width, {});
        EXPECT_EQ(shown, c.shown) << c.text;
        EXPECT_LE(MeasureText({}, shown), c.width) << c.text;
    }
}

TEST(ScenarioFileListTest, HeadsGiveTitleLengthSideSizeNoteDateAndDescription)
{
    TempDir folder;
    const std::string units = "0 1 1 10200 101 2 2 2 100 6 0 0 3 3 3\n15 10200 -1 1 1 1 0 6 0 0\n"
                              "7 1 2 3 4 5\n 1\n 2\n 3\n 4\n 5\n16 1 2\n";
    std::string description;
    for (int i = 0; i < 300; ++i)
        description += "Line " + std::to_string(i) + " of a long briefing about the bridges.   \n";
    folder.Write("a.scn",
        Battle("Crossing at dawn", "0 0 0 120", units, "The note\n6 Jun 1944 and a long tail\n" + description));
    // A title of 37 characters and its line feed is cut to 37.
    folder.Write("b.SCN", Battle(std::string(37, 't'), "3 1 0 60", "", "", "0"));
    folder.Write("c.scn", Battle(std::string(36, 'u'), "0 1 0 90", "", "note only\n"));
    folder.Write("d.btl", Battle("Saved", "4 0 1 40", units));

    GameSelection newGame;
    WrappedLineTable table;
    ScenarioFileList list;
    ASSERT_EQ(ListScenarioFiles(folder.Path(), newGame.Pattern(), newGame, kSortByFileName, list, table), 3);
    EXPECT_EQ(Names(list), (std::vector<std::string> { "a.scn", "b.SCN", "c.scn" }));
    const ScenarioFileEntry& a = list.entries[0];
    EXPECT_EQ(a.title, "Crossing at dawn\n");
    EXPECT_EQ(a.lastTurn, 120);
    EXPECT_EQ(a.firstSide, 0) << "a battle not under way: the clock's side";
    EXPECT_EQ(a.sizeClass, 1) << "tags 0, 15 and 16 and five group members: 8 units";
    EXPECT_EQ(a.note, "The note\n");
    EXPECT_EQ(a.dateKey, 44000 + 6 * 31 + 6);
    EXPECT_EQ(list.entries[1].title, std::string(37, 't'));
    EXPECT_EQ(list.entries[1].firstSide, 0) << "under way: line 6 names the first side";
    EXPECT_EQ(list.entries[1].sizeClass, 10) << "no units";
    EXPECT_EQ(list.entries[2].title, std::string(36, 'u') + "\n");
    EXPECT_EQ(list.entries[2].dateKey, 1000000) << "the file ends before the date";

    ScenarioHeaderInfo info;
    ReadScenarioHeader(folder.Path("a.scn"), newGame, info, table);
    EXPECT_EQ(info.dateText, "6 Jun 1944 and a lo") << "19 characters";
    EXPECT_LE(info.description.size(), ScenarioHeaderInfo::kMaxDescription);
    EXPECT_GT(info.description.size(), ScenarioHeaderInfo::kMaxDescription - 60) << "stops at the line that would pass";
    EXPECT_TRUE(info.description.starts_with("Line 0 of a long briefing about the bridges. Line 1"));
    EXPECT_GT(table.m_wrappedLineCount, 100);
    ReadScenarioHeader(folder.Path("c.scn"), newGame, info, table);
    EXPECT_EQ(table.m_wrappedLineCount, 0) << "nothing wrapped without a date line";
    EXPECT_EQ(info.description, "");

    // Saved battles: no note, no description; wrapper lines by type.
    GameSelection saved { 'S', false };
    ASSERT_EQ(ListScenarioFiles(folder.Path(), saved.Pattern(), saved, kSortByFileName, list, table), 1);
    EXPECT_EQ(list.entries[0].title, "Saved\n");
    EXPECT_EQ(list.entries[0].firstSide, 1);
    EXPECT_EQ(list.entries[0].note, "");
    EXPECT_EQ(list.entries[0].dateKey, 1000000);
    folder.Write("e.bte", "from\nto\nsubject\n\n" + Battle("By mail", "2 0 0 30", units));
    folder.Write("m.btx", "player\n" + Battle("Networked", "2 0 0 30", units));
    for (const auto& [letter, title] : { std::pair { 'E', "By mail\n" }, std::pair { 'M', "Networked\n" } }) {
        GameSelection type { letter, false };
        ListFilesForGameType(folder.Path(), type, kSortBySize, list, table);
        ASSERT_EQ(list.entries.size(), 1u) << letter;
        EXPECT_EQ(list.entries[0].title, title);
        EXPECT_EQ(list.entries[0].lastTurn, 30);
    }
    GameSelection campaign { 'C', false };
    ListFilesForGameType(folder.Path(), campaign, kSortBySize, list, table);
    EXPECT_TRUE(list.entries.empty()) << "campaign games list nothing here";
}

TEST(ScenarioFileListTest, LongLinesReadInPiecesAndShortFilesKeepWhatWasRead)
{
    TempDir folder;
    // A title of 300 characters is read as two lines: the second piece is
    // the clock line.
    folder.Write("long.scn", "10\n" + std::string(300, 'w') + "\n0 0 0 99\n");
    folder.Write("short.scn", "10\nShort\n0 1 0 45\n");
    folder.Write("empty.scn", "");
    GameSelection newGame;
    WrappedLineTable table;
    ScenarioFileList list;
    ASSERT_EQ(ListScenarioFiles(folder.Path(), "*.scn", newGame, kSortByFileName, list, table), 3);
    EXPECT_EQ(list.entries[0].name, "empty.scn");
    EXPECT_EQ(list.entries[0].title, "");
    EXPECT_EQ(list.entries[1].title, std::string(37, 'w'));
    EXPECT_EQ(list.entries[1].lastTurn, 0) << "the clock is the title's second piece";
    EXPECT_EQ(list.entries[2].lastTurn, 45);
    EXPECT_EQ(list.entries[2].firstSide, 1);
    EXPECT_EQ(list.entries[2].sizeClass, 0) << "ended before the sections";
}

// Ten times the files, or files ten times as long, are listed in about ten
// times the time. The list is left in the order found: the exchange sort is
// the list's own and is not linear.
TEST(ScenarioFileListTest, ListingTimeGrowsLinearlyWithTheFilesAndTheirLength)
{
    const auto scenario = [](int units) {
        std::string sections;
        for (int u = 0; u < units; ++u)
            sections += "0 " + std::to_string(u % 20) + " 3 10200 101 2 2 2 100 6 0 0 3 3 3\n13 1 1 12\n";
        std::string description;
        for (int line = 0; line < 3; ++line)
            description += "The battle group holds the ridge and the bridge below it while the other side comes on.\n";
        return Battle("Crossing at dawn", "0 0 0 120", sections, "The note\n6 Jun 1944\n" + description);
    };
    TempDir few;
    TempDir many;
    for (int i = 0; i < 30; ++i) {
        const std::string name = "battle" + std::to_string(i) + ".scn";
        if (i < 3)
            few.Write(name, scenario(20));
        many.Write(name, scenario(20));
    }
    TempDir shorter;
    TempDir longer;
    shorter.Write("battle.scn", scenario(200));
    longer.Write("battle.scn", scenario(2000));
    constexpr std::int32_t kOrderFound = -1;
    const auto listed = [](const TempDir& folder, int files) {
        GameSelection newGame;
        WrappedLineTable table;
        ScenarioFileList list;
        ASSERT_EQ(ListScenarioFiles(folder.Path(), newGame.Pattern(), newGame, kOrderFound, list, table), files);
        ASSERT_EQ(list.entries.back().note, "The note\n");
    };
    EXPECT_TRUE(cost_ratio::GrowsLinearly([&] { listed(few, 3); }, [&] { listed(many, 30); }, "more files"));
    EXPECT_TRUE(cost_ratio::GrowsLinearly([&] { listed(shorter, 1); }, [&] { listed(longer, 1); }, "longer files"));
}

} // namespace

// The demo data's scenarios as the chooser lists them.
TEST(ScenarioFileListTest, TheDemoScenariosAreListed)
{
    GameSelection newGame;
    WrappedLineTable table;
    ScenarioFileList list;
    ListFilesForGameType(DemoDataFolder(), newGame, kSortByFileName, list, table);
    ASSERT_EQ(Names(list), (std::vector<std::string> { "delaying.scn", "demo.scn" }));
    EXPECT_EQ(list.entries[0].title, "Delaying Action\n");
    EXPECT_EQ(list.entries[0].firstSide, 1);
    EXPECT_EQ(list.entries[1].title, "Demo: Saint-Ovrin and the Orvette cro");
    EXPECT_EQ(list.entries[1].lastTurn, 120);
    EXPECT_EQ(list.entries[1].firstSide, 0);
    EXPECT_GE(list.entries[1].sizeClass, 2);
}
