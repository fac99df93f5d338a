#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <type_traits>
#include <string>
#include <vector>

#include "model/String.h"
#include "model/TextScan.h"

namespace {

// One read, done the same way on a stream and on the scanner; the result
// is the value read and the state bits after it.
enum class Op { Int, Unsigned, LongLong, Get, SkipLine, Line };

template <class In> std::string Apply(In& in, Op op)
{
    std::ostringstream out;
    switch (op) {
    case Op::Int: {
        int v = 77;
        in >> v;
        out << "int " << v;
        break;
    }
    case Op::Unsigned: {
        unsigned v = 77;
        in >> v;
        out << "unsigned " << v;
        break;
    }
    case Op::LongLong: {
        long long v = 77;
        in >> v;
        out << "long " << v;
        break;
    }
    case Op::Get:
        out << "get " << in.get();
        break;
    case Op::SkipLine:
        if constexpr (std::is_same_v<In, TextScanner>)
            in.SkipLine();
        else
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        out << "skip";
        break;
    case Op::Line: {
        std::string line;
        if constexpr (std::is_same_v<In, TextScanner>) {
            in.ReadLine(line);
        } else {
            String text;
            text.ReadLine(in);
            line = text.str();
        }
        out << "line [" << line << "]";
        break;
    }
    }
    out << (in.fail() ? " fail" : "") << (in.eof() ? " eof" : "") << (in.bad() ? " bad" : "");
    return out.str();
}

} // namespace

TEST(TextScanTest, TheScannerReadsAsAStreamDoes)
{
    struct Case {
        const char* text;
        std::vector<Op> ops;
    };
    const std::string longLine(kMaxTextLineLength + 1, 'x');
    const std::string exactLine = std::string(kMaxTextLineLength, 'x') + "\r\n5";
    const Case cases[] = {
        { " 12\n-7\t+3", { Op::Int, Op::Int, Op::Int, Op::Int } },
        { "2147483647 2147483648 -2147483648 -2147483649 5", { Op::Int, Op::Int, Op::Int, Op::Int, Op::Int } },
        { "4294967295 4294967296 -1 -4294967295 -4294967296",
            { Op::Unsigned, Op::Unsigned, Op::Unsigned, Op::Unsigned, Op::Unsigned } },
        { "9223372036854775807 -9223372036854775808 9223372036854775808",
            { Op::LongLong, Op::LongLong, Op::LongLong } },
        { "- 5", { Op::Int, Op::Int } },
        { "+", { Op::Int } },
        { "12x 3", { Op::Int, Op::Int, Op::Get, Op::Int } },
        { "007 0x1", { Op::Int, Op::Int, Op::Get } },
        { "   ", { Op::Int, Op::Int } },
        { "", { Op::Get, Op::Get } },
        { "1 2\nrest of line\n3", { Op::Int, Op::SkipLine, Op::Line, Op::Int, Op::Int } },
        { "4 title\r\nsecond", { Op::Int, Op::SkipLine, Op::Line, Op::Line, Op::Line } },
        { "5\nlast", { Op::Int, Op::SkipLine, Op::Line, Op::SkipLine } },
        { "6 tail", { Op::Int, Op::SkipLine, Op::Int } },
        { "7 ", { Op::Int, Op::Get, Op::Get } },
        { "word", { Op::Int, Op::Get } },
        // Around the short form of a number: nine digits, ten, leading zeros,
        // a sign alone or doubled, a number that ends the text.
        { "999999999 1000000000 0000000000012 -999999999 -0", { Op::Int, Op::Int, Op::Int, Op::Int, Op::Int } },
        { "--5 -x 5- 6", { Op::Int, Op::Int, Op::Get, Op::Int, Op::Int, Op::Get, Op::Int } },
        { "\v\f 123456789", { Op::Int, Op::Get } },
        // The same short form for the other widths: a sign on an unsigned
        // field, and negative 64-bit values.
        { "7 -0 -5 123456789 1234567890 0", { Op::Unsigned, Op::Unsigned, Op::Unsigned, Op::Unsigned, Op::Unsigned } },
        { "-5 -999999999 -1000000000 12x", { Op::LongLong, Op::LongLong, Op::LongLong, Op::LongLong, Op::Get } },
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({ longLine.c_str(), { Op::Line, Op::Line } });
    all.push_back({ exactLine.c_str(), { Op::Line, Op::Int } });
    for (const Case& c : all) {
        SCOPED_TRACE(std::string("text: ") + std::string(c.text).substr(0, 40));
        std::istringstream stream(c.text);
        TextScanner scanner(c.text);
        for (Op op : c.ops)
            EXPECT_EQ(Apply(scanner, op), Apply(stream, op));
    }
}

// Numbers of every length up to past the short form, signed or not, ended
// by characters just outside the digits (and bytes above them), with more
// text after them or with the text ending soon after: the scanner reads a
// run of digits in wide pieces where the text holds them.
TEST(TextScanTest, NumbersOfEveryLengthAndEndReadAsAStreamDoes)
{
    const std::string digits = "908172635445362718";
    const char ends[] = { ' ', '\n', '/', ':', '-', '+', 'x', '\x7f', '\xc0', '\xff', '\0' };
    for (std::size_t length = 1; length <= 12; ++length) {
        // Blanks before the number: none, the one blank or line feed most
        // numbers follow, and the runs and other blanks read out of line.
        for (const char* sign : { "", "-", " -", " ", "\n", "\n-", "\t", "  ", "\r\n", " \n-", " +" }) {
            for (char end : ends) {
                for (const std::string tail : { "", "7", " 12345678", "1 2 3 4 5 6 7 8 9" }) {
                    std::string text = std::string(sign) + digits.substr(0, length);
                    text += end;
                    text += tail;
                    SCOPED_TRACE("text: [" + text + "]");
                    for (Op op : { Op::Int, Op::Unsigned, Op::LongLong }) {
                        std::istringstream stream(text);
                        TextScanner scanner(text);
                        for (Op next : { op, Op::Get, op, Op::Get })
                            EXPECT_EQ(Apply(scanner, next), Apply(stream, next));
                    }
                }
            }
        }
    }
}

TEST(TextScanTest, LinesAreViewsWithTheLineReadersRules)
{
    std::string text = "first\r\n\nsecond\r\r\n" + std::string(kMaxTextLineLength, 'a') + "\r\nlast";
    LineReader lines(text);
    std::string_view line;
    std::vector<std::string> read;
    while (lines.Next(line))
        read.emplace_back(line);
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0], "first");
    EXPECT_EQ(read[1], "");
    EXPECT_EQ(read[2], "second\r");
    EXPECT_EQ(read[3].size(), kMaxTextLineLength);
    EXPECT_EQ(read[4], "last");
    EXPECT_TRUE(lines.AtCleanEnd());

    // An over-long line fails, also as the last line, and stops the reader.
    for (const std::string& tail : { std::string("\nnext\n"), std::string() }) {
        std::string cut = "one\n" + std::string(kMaxTextLineLength + 1, 'b') + tail;
        LineReader reader(cut);
        ASSERT_TRUE(reader.Next(line));
        EXPECT_FALSE(reader.Next(line));
        EXPECT_TRUE(reader.Failed());
        EXPECT_FALSE(reader.AtCleanEnd());
        EXPECT_FALSE(reader.Next(line));
    }
}

TEST(TextScanTest, NumbersInALineAreStrict)
{
    struct Case {
        const char* text;
        bool ok;
        long long value;
    };
    const Case cases[] = {
        { " 42 rest", true, 42 },
        { "-9223372036854775808", true, std::numeric_limits<long long>::min() },
        { "9223372036854775808", false, 0 },
        { "+5", true, 5 },
        { "-", false, 0 },
        { "x1", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string_view text(c.text);
        long long value = 0;
        EXPECT_EQ(TakeLongLong(text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
    struct DoubleCase {
        const char* text;
        bool ok;
        double value;
    };
    const DoubleCase doubles[] = {
        { " 1.5 y", true, 1.5 },
        { "-.5", true, -0.5 },
        { "+2", true, 2.0 },
        { "3e2", true, 300.0 },
        { "inf", false, 0.0 },
        { "nan", false, 0.0 },
        { "+-1", false, 0.0 },
        { "x", false, 0.0 },
    };
    for (const DoubleCase& c : doubles) {
        SCOPED_TRACE(c.text);
        std::string_view text(c.text);
        double value = 0.0;
        EXPECT_EQ(TakeDouble(text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// A text made in pieces, handed to its sink as it grows, is the text a stream
// would have written; what is held after the last piece stays readable.
TEST(TextScanTest, TheBuilderWritesAsAStreamDoes)
{
    std::ostringstream expected;
    std::ostringstream sink;
    TextBuilder builder;
    builder << "head " << -2147483647 - 1 << ' ' << 4294967295u << ' ' << -9223372036854775807LL << '\n';
    expected << "head " << -2147483647 - 1 << ' ' << 4294967295u << ' ' << -9223372036854775807LL << '\n';
    // The short form of small values, in every width.
    for (long long value : { 0LL, 9LL, 10LL, 99LL, 100LL, 999LL, 1000LL, -1LL, -999LL }) {
        builder << value << ' ' << static_cast<int>(value) << ' ' << static_cast<unsigned>(value) << ' '
                << static_cast<std::uint64_t>(value) << '\n';
        expected << value << ' ' << static_cast<int>(value) << ' ' << static_cast<unsigned>(value) << ' '
                 << static_cast<std::uint64_t>(value) << '\n';
    }
    EXPECT_EQ(builder.str(), expected.str());
    builder.SetSink(sink);
    const std::string word(300, 'w');
    for (int i = 0; i < 20000; ++i) {
        builder << i << ' ' << std::string_view(word).substr(0, static_cast<std::size_t>(i % 300)) << '\n';
        expected << i << ' ' << word.substr(0, static_cast<std::size_t>(i % 300)) << '\n';
        if (i % 5000 == 0) {
            EXPECT_TRUE(builder.FlushIfLarge());
        }
    }
    builder << ""
            << "tail";
    expected << "tail";
    const std::string held = builder.str();
    EXPECT_EQ(sink.str() + held, expected.str());
    builder << 7;
    EXPECT_EQ(builder.str(), held + "7");
    EXPECT_TRUE(builder.Flush());
    EXPECT_EQ(sink.str(), expected.str() + "7");
    EXPECT_EQ(builder.str(), "");

    TextBuilder taken;
    taken << "a" << 1;
    EXPECT_EQ(taken.TakeText(), "a1");
    EXPECT_EQ(taken.str(), "");
    taken << 'b';
    EXPECT_EQ(taken.TakeText(), "b");
}
