/*
 * Scans text without streams. Free helpers trim, split and parse numbers out of a string_view and
 * advance it past what they read. TextCursor reads characters and words, and LineReader cuts a
 * mutable buffer into lines in place, without copies. TextScanner keeps a position and
 * stream-style state bits: each integer extraction first tries a quick path for short digit runs,
 * then falls back to a full scan that sets eofbit and failbit and clamps out-of-range values the
 * way stream extraction does. A line longer than kMaxTextLineLength fails both LineReader and
 * TextScanner::ReadLine.
 */
#include "model/TextScan.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

// An empty text counts as blank, since all_of over no characters is true.
bool IsBlankLine(std::string_view text) { return std::all_of(text.begin(), text.end(), IsBlankChar); }

std::string_view TrimLeft(std::string_view text)
{
    while (!text.empty() && IsBlankChar(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view TrimRight(std::string_view text)
{
    while (!text.empty() && IsBlankChar(text.back()))
        text.remove_suffix(1);
    return text;
}

// Leading blanks are not skipped, so a text that starts with a blank gives an empty word.
std::string_view FirstWord(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size() && !IsBlankChar(text[end]))
        ++end;
    return text.substr(0, end);
}

// Takes no sign and skips no blanks. Past 4294967295 it returns false with the value unchanged,
// but the text has already moved past the digits read so far.
bool TakeUnsigned(std::string_view& text, std::uint32_t& value)
{
    if (text.empty() || !IsDigitChar(text.front()))
        return false;
    std::uint64_t v = 0;
    while (!text.empty() && IsDigitChar(text.front())) {
        v = v * 10 + static_cast<std::uint64_t>(text.front() - '0');
        // The 64-bit sum cannot wrap here, because it is tested after every digit and one more
        // digit on a value up to 2^32-1 stays far below 2^64.
        if (v > std::numeric_limits<std::uint32_t>::max())
            return false;
        text.remove_prefix(1);
    }
    value = static_cast<std::uint32_t>(v);
    return true;
}

namespace {

// Optional sign and a digit run whose magnitude stays within the limit of
// its sign; the text is advanced past what was read.
bool TakeSigned(std::string_view& text, std::uint64_t positiveLimit, std::uint64_t negativeLimit, long long& value)
{
    text = TrimLeft(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !IsDigitChar(text.front()))
        return false;
    // The negative limit is one larger than the positive one in TakeInt and TakeLongLong, so
    // "-2147483648" fits an int32 while "2147483648" does not.
    const std::uint64_t limit = negative ? negativeLimit : positiveLimit;
    std::uint64_t magnitude = 0;
    while (!text.empty() && IsDigitChar(text.front())) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(text.front() - '0');
        if (magnitude > limit)
            return false;
        text.remove_prefix(1);
    }
    // Two's complement: the negated magnitude, also for the smallest value.
    value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

} // namespace

bool TakeInt(std::string_view& text, std::int32_t& value)
{
    long long v = 0;
    // The magnitude limit for a minus sign is max+1, so the smallest int32 parses; any larger
    // magnitude fails, leaving the value unchanged.
    if (!TakeSigned(text, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()),
            static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) + 1, v))
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool TakeLongLong(std::string_view& text, long long& value)
{
    return TakeSigned(text, static_cast<std::uint64_t>(std::numeric_limits<long long>::max()),
        static_cast<std::uint64_t>(std::numeric_limits<long long>::max()) + 1, value);
}

// Accepts an optional plus or minus and then a digit or a point. ".5" and "-.5" read, while "+-1",
// "inf" and a lone sign fail with the value unchanged.
bool TakeDouble(std::string_view& text, double& value)
{
    text = TrimLeft(text);
    std::string_view number = text;
    // from_chars takes no plus sign, and takes "inf" and "nan", which a
    // stream does not: the number must begin with a digit or a point.
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    const std::string_view body = !number.empty() && number.front() == '-' ? number.substr(1) : number;
    if (body.empty() || !(IsDigitChar(body.front()) || body.front() == '.'))
        return false;
    // Reached only when a plus was stripped and a minus follows it.
    if (number.data() != text.data() && number.front() == '-')
        return false; // "+-1"
    double v = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (error != std::errc())
        return false;
    value = v;
    // On success the text moves to where from_chars stopped, so any leading blanks and a plus sign
    // are consumed too.
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool TextCursor::ReadChar(char& c)
{
    SkipBlanks();
    if (m_rest.empty())
        return false;
    c = m_rest.front();
    m_rest.remove_prefix(1);
    return true;
}

// Returns false when only blanks remain; the cursor then stands at the end of its text.
bool TextCursor::ReadWord(std::string_view& word)
{
    SkipBlanks();
    word = FirstWord(m_rest);
    m_rest.remove_prefix(word.size());
    return !word.empty();
}

// ---- LineReader ----

bool LineReader::Next(std::span<char>& line)
{
    // The failure flag set below stops every later call.
    if (m_failed || m_position >= m_text.size())
        return false;
    char* const start = m_text.data() + m_position;
    const std::size_t left = m_text.size() - m_position;
    // Each returned line is a span into the reader's own buffer, so a caller may descramble it in
    // place. A last line without a newline is still returned, and a trailing newline yields no
    // extra empty line, because the position then equals the size.
    const void* feed = std::memchr(start, '\n', left);
    std::size_t length = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - start) : left;
    m_position += feed ? length + 1 : length;
    // "a\r\nb" gives "a" and then "b": the carriage return is consumed but left out of the span.
    if (length > 0 && start[length - 1] == '\r')
        --length;
    // The position has already moved past the long line, but the flag makes the reader refuse the
    // rest of the text.
    if (length > kMaxTextLineLength) {
        m_failed = true;
        return false;
    }
    line = std::span<char>(start, length);
    return true;
}

// Returns false at the end of the text or after a too-long line, so a caller cannot tell those two
// cases apart from the result alone.
bool LineReader::NextNonBlank(std::string_view& line)
{
    while (Next(line)) {
        if (!IsBlankLine(line))
            return true;
    }
    return false;
}

// ---- TextScanner ----

bool TextScanner::ScanCommon(bool withMinus, bool& negative, std::uint32_t& magnitude)
{
    // Any state bit already set sends the caller to the full path, which handles the state through
    // Begin.
    if (m_state != std::ios::goodbit)
        return false;
    const char* const data = m_text.data();
    const std::size_t size = m_text.size();
    std::size_t position = m_position;
    // Blank, tab and the characters 10..13: the unsigned subtraction turns every byte below tab
    // into a large value.
    while (position < size && (data[position] == ' ' || static_cast<unsigned char>(data[position] - '\t') <= 4))
        ++position;
    // A plus sign is not taken here; it makes the digit test fail, so the full path reads it.
    negative = withMinus && position < size && data[position] == '-';
    const std::size_t first = position + (negative ? 1 : 0);
    if constexpr (std::endian::native == std::endian::little) {
        if (size - first >= 8) {
            std::uint64_t chunk = 0;
            std::memcpy(&chunk, data + first, 8);
            const int count = DigitRun(chunk, magnitude);
            // No digit after the blanks and the optional sign: the full path then sets failbit
            // and, for ScanInt, a value of 0.
            if (count == 0)
                return false;
            // A run of eight digits fills the chunk and could go on, so it falls through to the
            // byte loop.
            if (count < 8) {
                m_position = first + static_cast<std::size_t>(count);
                return true;
            }
        }
    }
    // At most nine digits: 999999999 fits an int and an unsigned without overflow. Longer runs are
    // left to the full path.
    const std::size_t end = std::min(size, first + 9);
    magnitude = 0;
    for (position = first; position < end && IsDigitChar(data[position]); ++position)
        magnitude = magnitude * 10 + static_cast<std::uint32_t>(data[position] - '0');
    // A run that reaches the end of the text also goes to the full path, which sets eofbit as a
    // stream would.
    if (position == first || position >= size || IsDigitChar(data[position]))
        return false;
    m_position = position;
    return true;
}

bool TextScanner::Begin()
{
    if (good())
        return true;
    setstate(std::ios::failbit);
    return false;
}

bool TextScanner::SkipBlanks()
{
    const char* const data = m_text.data();
    const std::size_t size = m_text.size();
    std::size_t position = m_position;
    // Blank, tab, and the line-end characters 10..13.
    while (position < size && (data[position] == ' ' || static_cast<unsigned char>(data[position] - '\t') <= 4))
        ++position;
    m_position = position;
    if (position < size)
        return true;
    setstate(std::ios::eofbit | std::ios::failbit);
    return false;
}

bool TextScanner::ScanMagnitude(
    bool& negative, std::uint64_t& magnitude, std::uint64_t negativeLimit, std::uint64_t limit)
{
    const char* const data = m_text.data();
    const std::size_t size = m_text.size();
    std::size_t position = m_position;
    negative = false;
    // Called only after SkipBlanks succeeded, so a character exists at the position.
    if (data[position] == '-' || data[position] == '+')
        negative = data[position++] == '-';
    const std::uint64_t bound = negative ? negativeLimit : limit;
    const std::size_t first = position;
    std::uint64_t value = 0;
    bool overflow = false;
    // A stream takes every digit of the run, also past an overflow. Nineteen
    // digits cannot overflow 64 bits, so the bound is tested once a digit.
    for (; position < size; ++position) {
        const unsigned digit = static_cast<unsigned char>(data[position] - '0');
        if (digit > 9)
            break;
        value = value * 10 + digit;
        if (value > bound) {
            overflow = true;
            while (position < size && IsDigitChar(data[position]))
                ++position;
            break;
        }
    }
    m_position = position;
    // eofbit is set whenever the digits reach the end of the text, as well as on success.
    if (position >= size)
        setstate(std::ios::eofbit);
    if (position == first) {
        magnitude = 0;
        setstate(std::ios::failbit);
        return false;
    }
    // The magnitude becomes the bound, so the caller stores the nearest limit: "3000000000" read
    // as an int gives 2147483647 with failbit set.
    if (overflow) {
        magnitude = bound;
        setstate(std::ios::failbit);
        return false;
    }
    magnitude = value;
    return true;
}

TextScanner& TextScanner::ScanInt(int& value)
{
    {
        bool negative = false;
        std::uint32_t magnitude = 0;
        // On the quick path the magnitude is at most 999999999, so negating it as an int cannot
        // overflow.
        if (ScanCommon(true, negative, magnitude)) {
            value = negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
            return *this;
        }
    }
    // Nothing to read leaves the value as it was, as in a stream.
    if (!Begin() || !SkipBlanks())
        return *this;
    bool negative = false;
    std::uint64_t magnitude = 0;
    const std::uint64_t max = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    // A value out of range becomes the nearest limit, as in a stream.
    ScanMagnitude(negative, magnitude, max + 1, max);
    // With magnitude 2147483648 and a minus sign, 0 - magnitude wraps in 64 bits and converts to
    // -2147483648.
    value = negative ? static_cast<int>(0 - magnitude) : static_cast<int>(magnitude);
    return *this;
}

TextScanner& TextScanner::ScanUnsigned(unsigned int& value)
{
    {
        bool negative = false;
        std::uint32_t magnitude = 0;
        if (ScanCommon(false, negative, magnitude)) {
            value = magnitude;
            return *this;
        }
    }
    // Nothing to read leaves the value as it was, as in a stream.
    if (!Begin() || !SkipBlanks())
        return *this;
    bool negative = false;
    std::uint64_t magnitude = 0;
    const std::uint64_t max = std::numeric_limits<unsigned int>::max();
    // The negative limit equals the positive one, so "-4294967296" overflows like its positive
    // form.
    const bool ok = ScanMagnitude(negative, magnitude, max, max);
    // As a stream: a minus sign negates the magnitude in the unsigned range.
    if (!ok && magnitude == max)
        value = std::numeric_limits<unsigned int>::max();
    else
        value = negative ? static_cast<unsigned int>(0 - magnitude) : static_cast<unsigned int>(magnitude);
    return *this;
}

TextScanner& TextScanner::ScanLongLong(long long& value)
{
    {
        bool negative = false;
        std::uint32_t magnitude = 0;
        if (ScanCommon(true, negative, magnitude)) {
            value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
            return *this;
        }
    }
    // Nothing to read leaves the value as it was, as in a stream.
    if (!Begin() || !SkipBlanks())
        return *this;
    bool negative = false;
    std::uint64_t magnitude = 0;
    const std::uint64_t max = static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
    ScanMagnitude(negative, magnitude, max + 1, max);
    value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return *this;
}

// Returns the byte as unsigned char, so a byte of 0xFF reads as 255 and is never mistaken for eof.
int TextScanner::get()
{
    if (!Begin())
        return std::char_traits<char>::eof();
    if (m_position >= m_text.size()) {
        setstate(std::ios::eofbit | std::ios::failbit);
        return std::char_traits<char>::eof();
    }
    return static_cast<unsigned char>(m_text[m_position++]);
}

TextScanner& TextScanner::SkipLine()
{
    if (!Begin())
        return *this;
    const std::size_t feed = m_text.find('\n', m_position);
    // Without a newline the scanner moves to the end and sets eofbit but not failbit, so the skip
    // still counts as done.
    if (feed == std::string_view::npos) {
        m_position = m_text.size();
        setstate(std::ios::eofbit);
    } else {
        m_position = feed + 1;
    }
    return *this;
}

bool TextScanner::ReadLine(std::string& line)
{
    line.clear();
    if (!Begin())
        return false;
    // A text ending in a newline therefore yields no empty last line: the next call fails with
    // eofbit and failbit set.
    if (m_position >= m_text.size()) {
        setstate(std::ios::eofbit | std::ios::failbit);
        return false;
    }
    const std::size_t feed = m_text.find('\n', m_position);
    std::size_t length = (feed == std::string_view::npos ? m_text.size() : feed) - m_position;
    const char* start = m_text.data() + m_position;
    if (feed == std::string_view::npos) {
        m_position = m_text.size();
        setstate(std::ios::eofbit);
    } else {
        m_position = feed + 1;
    }
    if (length > 0 && start[length - 1] == '\r')
        --length;
    if (length > kMaxTextLineLength) {
        // A cut line is a failure even at the end of the text.
        line.assign(start, kMaxTextLineLength);
        clear((rdstate() & ~std::ios::eofbit) | std::ios::failbit);
        return false;
    }
    line.assign(start, length);
    return true;
}

void TextBuilder::Grow(std::size_t count)
{
    // Doubles the size, but always leaves room for count more bytes after m_used and never goes
    // below 256. From 0 with count 10 this gives 256; from 256 with m_used 250 and count 10 it
    // gives 512.
    m_text.resize(std::max(2 * m_text.size(), std::max<std::size_t>(m_used + count, 256)));
}
