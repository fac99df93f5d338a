/*
 * Checks the String type's text handling: null texts act as empty, the blank test, removal of one
 * trailing character, line reading, and building a String from a formatted stream. ReadLine is
 * tested mostly on its failure paths. A read error sets badbit without throwing, and an over-long
 * line is cut to kMaxLineLength and fails without reaching end of file. After each failure the
 * String is left either empty or holding the cut part.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model/String.h"

TEST(StringTest, NullTextsCountAsEmpty)
{
    String s(static_cast<const char*>(nullptr));
    EXPECT_TRUE(s.IsEmpty());
    s.AppendText("abc");
    s.AppendText(nullptr);
    EXPECT_EQ(s.str(), "abc");
    EXPECT_EQ(ConcatTexts(nullptr, "abc").str(), "abc");
    EXPECT_EQ(ConcatStringText(s, nullptr).str(), "abc");
}

TEST(StringTest, Blank)
{
    EXPECT_TRUE(String("").IsBlank());
    EXPECT_TRUE(String(" \t\n").IsBlank());
    EXPECT_FALSE(String(" x ").IsBlank());
}

TEST(StringTest, StripTrailingCharDropsOneMatchingLastCharacter)
{
    const struct {
        const char* text;
        char c;
        const char* expected;
    } cases[] = {
        { "", '/', "" },
        { "/", '/', "" },
        { "data", '/', "data" },
        { "data/", '\\', "data/" },
        { "data/", '/', "data" },
        { "data//", '/', "data/" },
        { "/data", '/', "/data" },
    };
    for (const auto& c : cases) {
        String s(c.text);
        s.StripTrailingChar(c.c);
        EXPECT_EQ(s.str(), c.expected) << '"' << c.text << "\" strip '" << c.c << "'";
    }
}

TEST(StringTest, ReadLineFailsOnADeviceErrorWithoutThrowing)
{
    // A folder opens as a file but cannot be read: the buffer throws, the
    // line read fails with badbit.
    std::ifstream in(std::filesystem::temp_directory_path(), std::ios::binary);
    // A directory opens as an ifstream here, so the failure comes from reading, not from opening.
    ASSERT_TRUE(in.is_open());
    String s("old");
    EXPECT_NO_THROW(s.ReadLine(in));
    EXPECT_TRUE(in.bad());
    EXPECT_TRUE(in.fail());
    // The failed read clears the earlier text rather than leaving "old".
    EXPECT_TRUE(s.IsEmpty());
}

TEST(StringTest, ReadLineStripsOneCarriageReturnAndKeepsAnUnterminatedLastLine)
{
    std::istringstream in("first\r\nsecond\r\r\nlast");
    String s;
    ASSERT_TRUE(s.ReadLine(in));
    EXPECT_EQ(s.str(), "first");
    ASSERT_TRUE(s.ReadLine(in));
    // Only one carriage return before the line feed is removed, so the second one stays in the
    // text.
    EXPECT_EQ(s.str(), "second\r");
    ASSERT_TRUE(s.ReadLine(in));
    EXPECT_EQ(s.str(), "last");
    // Reading past the last line fails and empties the String.
    EXPECT_FALSE(s.ReadLine(in));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(StringTest, ReadLineCutsOverlongLinesAndFailsWithoutSwallowingTheNextLine)
{
    const std::string exact(String::kMaxLineLength, 'a');
    // A line of exactly kMaxLineLength characters still fits, and its CRLF ending is stripped.
    std::istringstream fits(exact + "\r\nnext\n");
    String s;
    ASSERT_TRUE(s.ReadLine(fits));
    EXPECT_EQ(s.GetLength(), String::kMaxLineLength);

    for (const std::string& tail : { std::string("\nnext\n"), std::string() }) {
        std::istringstream in(exact + "bcd" + tail);
        // Three characters over the limit, the read fails and keeps the first kMaxLineLength. The
        // rest of that line is dropped, so after clearing the state the following line reads
        // intact, and with no following line the stream is still not at end of file.
        EXPECT_FALSE(s.ReadLine(in));
        EXPECT_EQ(s.str(), exact);
        EXPECT_FALSE(in.eof()) << "a cut line must not look like the end of the file";
        in.clear();
        if (!tail.empty()) {
            ASSERT_TRUE(s.ReadLine(in));
            EXPECT_EQ(s.str(), "next");
        }
    }
}

TEST(StringTest, FormattedReports)
{
    std::ostringstream report;
    report << "Unit at " << 3 << ", " << 4;
    // StringFromStream takes the text the stream has built, and a String written to an ostream
    // gives that same text.
    const String text = String::StringFromStream(report);
    std::ostringstream out;
    out << text << '\n';
    EXPECT_EQ(out.str(), "Unit at 3, 4\n");
}
