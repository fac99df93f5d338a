#pragma once
// Reading data files from memory. A file is read whole into one buffer
// (model/DataFile.h) and then taken apart here without copies: LineReader
// splits it into lines as the line readers of the streams do, TextCursor reads
// numbers and words out of one line, and TextScanner reads a whole text the
// way a stream extraction does, for the formats that are a stream of numbers
// across lines (the battle file, the parameter file).
//
// Numbers in a line (TextCursor) are strict: a value that does not fit its
// field, or a sign on an unsigned field, is a failure rather than a wrapped
// value, so that hostile files never turn into huge counts. TextScanner keeps
// the stream's own rules, so that a format read either way reads alike.

#include <algorithm>
#include <bit>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ios>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Longest line or word the readers keep; a longer one fails the read.
inline constexpr std::size_t kMaxTextLineLength = 1023;

inline bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
inline bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

bool IsBlankLine(std::string_view text);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
// The text up to the first blank.
std::string_view FirstWord(std::string_view text);

// The digit run at the front of the text (no blanks skipped); it must not be
// empty and must fit 32 bits. The text is advanced past what was read.
bool TakeUnsigned(std::string_view& text, std::uint32_t& value);
// Blanks, an optional sign and digits that fit 32 bits signed.
bool TakeInt(std::string_view& text, std::int32_t& value);
// The same for 64 bits.
bool TakeLongLong(std::string_view& text, long long& value);
// Blanks, then a decimal fraction as a stream reads one ("-1.5", ".5", "2",
// "1e3"); no "inf" or "nan".
bool TakeDouble(std::string_view& text, double& value);

// A reading position in one line.
class TextCursor {
public:
    explicit TextCursor(std::string_view text)
        : m_rest(text)
    {
    }

    void SkipBlanks() { m_rest = TrimLeft(m_rest); }
    bool AtDigit() const { return !m_rest.empty() && IsDigitChar(m_rest.front()); }
    bool AtEnd() const { return m_rest.empty(); }
    // The next non-blank character.
    bool ReadChar(char& c);
    // Takes one character as it stands (a separator).
    void SkipOne()
    {
        if (!m_rest.empty())
            m_rest.remove_prefix(1);
    }
    bool ReadUnsigned(std::uint32_t& value)
    {
        SkipBlanks();
        return TakeUnsigned(m_rest, value);
    }
    // The digit run at the cursor, without skipping anything first.
    bool ReadDigits(std::uint32_t& value) { return TakeUnsigned(m_rest, value); }
    bool ReadInt(std::int32_t& value) { return TakeInt(m_rest, value); }
    bool ReadLongLong(long long& value) { return TakeLongLong(m_rest, value); }
    bool ReadDouble(double& value) { return TakeDouble(m_rest, value); }
    bool ReadWord(std::string_view& word);
    std::string_view Rest() const { return m_rest; }

private:
    std::string_view m_rest;
};

// The lines of a text held in memory, as views into it. Each line is what
// String::ReadLine gives: the line feed is dropped, and one carriage return
// before it; an unterminated last line counts. A line longer than
// kMaxTextLineLength fails the reader, and so does every later read. The text
// is writable so that scrambled lines can be descrambled where they lie.
class LineReader {
public:
    explicit LineReader(std::span<char> text)
        : m_text(text)
    {
    }

    // The next line; false at the end of the text or on an over-long line.
    bool Next(std::span<char>& line);
    bool Next(std::string_view& line)
    {
        std::span<char> span;
        if (!Next(span))
            return false;
        line = std::string_view(span.data(), span.size());
        return true;
    }
    // The next line that is not blank.
    bool NextNonBlank(std::string_view& line);

    // Every line was read and none was too long.
    bool AtCleanEnd() const { return !m_failed && m_position >= m_text.size(); }
    bool Failed() const { return m_failed; }
    // How far the text has been read.
    std::size_t Position() const { return m_position; }

private:
    std::span<char> m_text;
    std::size_t m_position = 0;
    bool m_failed = false;
};

// A text in memory read as an input stream reads it: the same extraction
// rules for numbers (white space and line ends skipped first, an optional
// sign, a value out of range fails), the same state bits and the same
// line reads. Its operations are named as the stream's, so that one reader can
// be written for both (the messages come as streams, files through this).
class TextScanner {
public:
    explicit TextScanner(std::string_view text)
        : m_text(text)
    {
    }

    explicit operator bool() const { return !fail(); }
    bool operator!() const { return fail(); }
    bool good() const { return m_state == std::ios::goodbit; }
    bool fail() const { return (m_state & (std::ios::failbit | std::ios::badbit)) != 0; }
    bool eof() const { return (m_state & std::ios::eofbit) != 0; }
    bool bad() const { return (m_state & std::ios::badbit) != 0; }
    std::ios::iostate rdstate() const { return m_state; }
    void setstate(std::ios::iostate state) { m_state |= state; }
    void clear(std::ios::iostate state = std::ios::goodbit) { m_state = state; }

    TextScanner& operator>>(int& value)
    {
        bool negative = false;
        std::uint32_t magnitude = 0;
        if (ScanShort(true, negative, magnitude)) {
            value = negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
            return *this;
        }
        return ScanInt(value);
    }
    TextScanner& operator>>(unsigned int& value)
    {
        bool negative = false;
        std::uint32_t magnitude = 0;
        if (ScanShort(false, negative, magnitude)) {
            value = magnitude;
            return *this;
        }
        return ScanUnsigned(value);
    }
    TextScanner& operator>>(long long& value)
    {
        bool negative = false;
        std::uint32_t magnitude = 0;
        if (ScanShort(true, negative, magnitude)) {
            value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
            return *this;
        }
        return ScanLongLong(value);
    }

    // The next character as it stands, or std::char_traits<char>::eof().
    int get();
    // Skips to just after the next line feed (or to the end).
    TextScanner& SkipLine();
    // One line as String::ReadLine reads it.
    bool ReadLine(std::string& line);

    // How much of the text has been read.
    std::size_t Position() const { return m_position; }

    // For the formats of one record a line: MarkLine before a record notes
    // where the line of its first value ends; LineDone after it holds when
    // the record stayed on that line and left nothing on it but blanks.
    void MarkLine()
    {
        std::size_t start = m_position;
        while (start < m_text.size() && IsBlankChar(m_text[start]))
            ++start;
        const std::size_t feed = m_text.find('\n', start);
        m_lineEnd = feed == std::string_view::npos ? m_text.size() : feed;
    }
    bool LineDone() const { return m_position <= m_lineEnd && BlankUpTo(m_lineEnd); }
    // Nothing but blanks is left on the line of the position (or the
    // position starts a line).
    bool RestOfLineBlank() const
    {
        if (m_position == 0 || m_position > m_text.size() || m_text[m_position - 1] == '\n')
            return true;
        const std::size_t feed = m_text.find('\n', m_position);
        return BlankUpTo(feed == std::string_view::npos ? m_text.size() : feed);
    }
    // The line (from 1) that holds the text at `position`. It counts from the
    // text's start: for naming a failure, never for every line read.
    int LineAt(std::size_t position) const
    {
        const std::string_view before = m_text.substr(0, std::min(position, m_text.size()));
        return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    }

private:
    // Most numbers of a battle file are a few digits after one blank or line
    // feed: read here, inline, in a few instructions and without a loop. At
    // most one such blank (or none), a minus sign where `withMinus` allows
    // one, then one to seven digits, with ten characters of text left from
    // the position. Anything else is left for the reads out of line: false,
    // nothing taken.
    bool ScanShort(bool withMinus, bool& negative, std::uint32_t& magnitude)
    {
        if constexpr (std::endian::native == std::endian::little) {
            const std::size_t position = m_position;
            if (m_state != std::ios::goodbit || m_text.size() - position < 10)
                return false;
            const char* const data = m_text.data();
            // Branches, not arithmetic: a predicted branch lets the next read
            // start before this character has been loaded.
            std::size_t first = position;
            if (data[first] == ' ' || data[first] == '\n') [[likely]]
                ++first;
            negative = false;
            if (withMinus && data[first] == '-') {
                negative = true;
                ++first;
            }
            // Eight characters at once (the two skipped leave eight): the
            // digit run's length and value without a test per digit.
            std::uint64_t chunk = 0;
            std::memcpy(&chunk, data + first, 8);
            magnitude = 0;
            const int count = DigitRun(chunk, magnitude);
            if (count == 0 || count == 8)
                return false;
            m_position = first + static_cast<std::size_t>(count);
            return true;
        } else {
            return false;
        }
    }
    // The digit run at the start of eight characters read as a 64-bit lane
    // each (first character lowest): its length (0 to 8) and, for 1 to 7,
    // its value.
    static int DigitRun(std::uint64_t chunk, std::uint32_t& value)
    {
        const std::uint64_t digits = chunk ^ 0x3030303030303030u;
        // A digit is 0..9 after the exclusive or: its high half and that of
        // the digit plus 6 are both 0. A carry out of a lane only follows a
        // lane that is no digit, so the first such is exact.
        const std::uint64_t other = (digits | (digits + 0x0606060606060606u)) & 0xF0F0F0F0F0F0F0F0u;
        const int count = other == 0 ? 8 : std::countr_zero(other) / 8;
        if (count == 0 || count == 8)
            return count;
        // The run moved to the top lanes (zeros before it), then pairs,
        // fours and eights of digits joined; up to four digits (most numbers)
        // need no eights.
        if (count <= 4) {
            std::uint32_t short4 = static_cast<std::uint32_t>(digits) << (32 - 8 * count);
            short4 = (short4 * 10 + (short4 >> 8)) & 0x00FF00FFu;
            value = (short4 * 100 + (short4 >> 16)) & 0xFFFFu;
            return count;
        }
        std::uint64_t joined = digits << (64 - 8 * count);
        joined = (joined * 10 + (joined >> 8)) & 0x00FF00FF00FF00FFu;
        joined = (joined * 100 + (joined >> 16)) & 0x0000FFFF0000FFFFu;
        joined = (joined * 10000 + (joined >> 32)) & 0xFFFFFFFFu;
        value = static_cast<std::uint32_t>(joined);
        return count;
    }
    // What the inline read leaves to the reads below: any run of blanks, and
    // up to nine digits followed by a character that is no digit. Anything
    // else (a plus sign, ten digits or more, the end of the text, a failed
    // scanner) is left for the full reading: false, nothing taken.
    bool ScanCommon(bool withMinus, bool& negative, std::uint32_t& magnitude);
    TextScanner& ScanInt(int& value);
    TextScanner& ScanUnsigned(unsigned int& value);
    TextScanner& ScanLongLong(long long& value);
    // What a stream's sentry does before a read: a stream not good fails.
    bool Begin();
    // Blanks before a number; false (with eof and fail) at the end.
    bool SkipBlanks();
    // Sign and digits at the position (blanks skipped), with the stream's range rules; `negative` and `magnitude`
    // are the value read, `limit` the largest magnitude allowed.
    bool ScanMagnitude(bool& negative, std::uint64_t& magnitude, std::uint64_t negativeLimit, std::uint64_t limit);

    bool BlankUpTo(std::size_t end) const
    {
        for (std::size_t at = m_position; at < end; ++at)
            if (!IsBlankChar(m_text[at]))
                return false;
        return true;
    }

    std::string_view m_text;
    std::size_t m_position = 0;
    std::size_t m_lineEnd = 0; // see MarkLine
    std::ios::iostate m_state = std::ios::goodbit;
};

// A text made in memory as an output stream would write it (numbers in
// decimal, characters and texts as they are), for writers that make a whole
// file before writing it in one piece. Without a sink it never fails; fail()
// and the bool test are there so that one writer serves both. With a sink,
// a writer may hand the text over in pieces (FlushIfLarge), so that a large
// file is not held twice in fresh memory; it then fails when the sink does.
class TextBuilder {
public:
    TextBuilder() = default;
    explicit TextBuilder(std::ostream& sink)
        : m_sink(&sink)
    {
    }

    // From here on the text goes to the sink when flushed.
    void SetSink(std::ostream& sink) { m_sink = &sink; }
    // Hands what is held to the sink and keeps the memory for more.
    bool Flush()
    {
        if (m_sink && m_used != 0) {
            m_sink->write(m_text.data(), static_cast<std::streamsize>(m_used));
            m_used = 0;
        }
        return static_cast<bool>(*this);
    }
    bool FlushIfLarge() { return m_used < kFlushSize || Flush(); }

    TextBuilder& operator<<(char c)
    {
        *Room(1) = c;
        ++m_used;
        return *this;
    }
    TextBuilder& operator<<(const char* text) { return *this << std::string_view(text); }
    TextBuilder& operator<<(std::string_view text)
    {
        if (!text.empty()) {
            std::memcpy(Room(text.size()), text.data(), text.size());
            m_used += text.size();
        }
        return *this;
    }
    // Plain enumerations (section tags) take this one, as in a stream.
    TextBuilder& operator<<(int value) { return Append(value); }
    template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>) TextBuilder& operator<<(T value)
    {
        return Append(value);
    }
    void put(char c) { *this << c; }

    explicit operator bool() const { return !m_sink || !m_sink->fail(); }
    bool operator!() const { return !static_cast<bool>(*this); }
    bool fail() const { return !static_cast<bool>(*this); }

    const std::string& str() const
    {
        m_text.resize(m_used);
        return m_text;
    }
    // Hands the text over without a copy; the builder is empty after.
    std::string TakeText()
    {
        m_text.resize(std::exchange(m_used, 0));
        return std::exchange(m_text, std::string());
    }
    void reserve(std::size_t size)
    {
        if (size > m_text.size())
            m_text.resize(size);
    }

private:
    // The text is written into a buffer longer than what it holds (m_used
    // characters), so that a character or a number costs no size bookkeeping
    // of the string; this is where a whole battle is formatted.
    char* Room(std::size_t count)
    {
        if (m_text.size() - m_used < count) [[unlikely]]
            Grow(count);
        return m_text.data() + m_used;
    }
    // Kept out of line, so that the common case above stays small enough to
    // be inlined into every writer.
    void Grow(std::size_t count);

    template <class T> TextBuilder& Append(T value)
    {
        // Room for any 64-bit value.
        constexpr std::size_t kRoom = 24;
        char* const start = Room(kRoom);
        // Most numbers of a battle are hex coordinates, tags and small
        // values: up to three digits are written here, digit pairs from a
        // table; the rest as to_chars writes them (the same text).
        bool isSmall = value < T { 100 } * 10;
        if constexpr (std::is_signed_v<T>)
            isSmall = isSmall && value >= 0;
        if (isSmall) {
            const auto small = static_cast<unsigned>(value);
            if (small < 10) {
                *start = static_cast<char>('0' + small);
                m_used += 1;
            } else if (small < 100) {
                std::memcpy(start, &kDigitPairs[2 * small], 2);
                m_used += 2;
            } else {
                *start = static_cast<char>('0' + small / 100);
                std::memcpy(start + 1, &kDigitPairs[2 * (small % 100)], 2);
                m_used += 3;
            }
            return *this;
        }
        m_used += static_cast<std::size_t>(std::to_chars(start, start + kRoom, value).ptr - start);
        return *this;
    }

    static constexpr char kDigitPairs[] = "00010203040506070809"
                                          "10111213141516171819"
                                          "20212223242526272829"
                                          "30313233343536373839"
                                          "40414243444546474849"
                                          "50515253545556575859"
                                          "60616263646566676869"
                                          "70717273747576777879"
                                          "80818283848586878889"
                                          "90919293949596979899";

    static constexpr std::size_t kFlushSize = 64 * 1024;
    mutable std::string m_text;
    std::size_t m_used = 0;
    std::ostream* m_sink = nullptr;
};
