/*
 * Builds the chooser's file list and reads each file's head. For every folder file that matches
 * the game type's pattern, the head is read through HeadLines: the title comes after the wrapper
 * lines, and ReadScenarioHeader reads the battle clock, the unit count and, for new scenarios, the
 * note, date and description. The entries are then ordered by SortFileList's exchange sort, using
 * EntryLess for the chosen key. Each ReadScenarioHeader call refills the shared WrappedLineTable,
 * so after a listing the table holds the last file's description (or none).
 */
#include "launcher/shell/ScenarioFileList.h"

#include <algorithm>
#include <optional>

#include "launcher/campaign/CampaignRecord.h"
#include "model/DataFile.h"
#include "model/TextScan.h"
#include "platform/gfx/TextFit.h"

namespace {

// Above any key MakeDateKey can build (at most 73 * 1000 + 12 * 31 + 99 = 73471), so in date order
// the files with no readable date come after the dated ones.
constexpr std::int32_t kNoDateKey = 1000000;
constexpr std::size_t kMaxTitle = 37;
constexpr std::size_t kMaxDateText = 19;
constexpr std::size_t kMaxLineRead = 254;

// The head lines of a file as the list has always read them: at most 254
// characters at a time, a longer line giving several pieces, each one a line;
// a piece keeps its line feed when it reaches the line's end. A carriage
// return before a line feed is dropped, as a text file is read.
class HeadLines {
public:
    // A carriage return is dropped only when a line feed follows it: "a\r\nb" becomes "a\nb",
    // while a lone "\r" stays in the text.
    explicit HeadLines(std::string text)
        : m_text(std::move(text))
    {
        std::string plain;
        plain.reserve(m_text.size());
        for (std::size_t i = 0; i < m_text.size(); ++i)
            if (!(m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n'))
                plain += m_text[i];
        m_text = std::move(plain);
    }

    // A piece runs to just past the next line feed, or to the end of the text, cut at 254
    // characters. A 300-character line therefore gives a 254-character piece with no line feed,
    // then a 46-character piece that ends in one. Returns nothing once the text is used up.
    std::optional<std::string> Next()
    {
        if (m_position >= m_text.size())
            return std::nullopt;
        const std::size_t end = m_text.find('\n', m_position);
        const std::size_t lineEnd = end == std::string::npos ? m_text.size() : end + 1;
        const std::size_t length = std::min(lineEnd - m_position, kMaxLineRead);
        std::string piece = m_text.substr(m_position, length);
        m_position += length;
        return piece;
    }
    // False as soon as the text runs out; the pieces read before that stay consumed.
    bool Skip(int count)
    {
        for (int i = 0; i < count; ++i)
            if (!Next())
                return false;
        return true;
    }

private:
    std::string m_text;
    std::size_t m_position = 0;
};

// The whole file is read at once; any result other than kRead gives no head.
std::optional<HeadLines> OpenHead(const std::filesystem::path& path)
{
    std::string text;
    if (ReadDataFileText(path.string(), text) != DataFileRead::kRead)
        return std::nullopt;
    return HeadLines(std::move(text));
}

// The leading number of a line (blanks before it), as a line scan reads it.
std::optional<std::int32_t> LeadingNumber(std::string_view line)
{
    TextCursor cursor(line);
    cursor.SkipBlanks();
    std::int32_t value = 0;
    if (!cursor.ReadInt(value))
        return std::nullopt;
    return value;
}

// Up to `count` leading numbers of a line; the rest stay 0.
template <std::size_t N> std::array<std::int32_t, N> LeadingNumbers(std::string_view line)
{
    // Reading stops at the first token that is not a number, so later slots keep their 0. For
    // example, "3 1 x 9" gives {3, 1, 0, 0}.
    std::array<std::int32_t, N> numbers {};
    TextCursor cursor(line);
    for (std::int32_t& number : numbers) {
        cursor.SkipBlanks();
        if (!cursor.ReadInt(number))
            break;
    }
    return numbers;
}

// Strictly less, for the given mode only; a mode with no case is never less, so it never causes an
// exchange.
bool EntryLess(const ScenarioFileEntry& a, const ScenarioFileEntry& b, std::int32_t sortMode)
{
    switch (sortMode) {
    case kSortByDate:
        return a.dateKey < b.dateKey;
    case kSortByLength:
        return a.lastTurn < b.lastTurn;
    case kSortBySize:
        return a.sizeClass < b.sizeClass;
    case kSortByFileName:
        return TextLess(a.name, b.name);
    case kSortByNote:
        return TextLess(a.note, b.note);
    case kSortBySide:
        return a.firstSide < b.firstSide;
    default:
        return false;
    }
}

} // namespace

std::string_view GameSelection::Pattern() const
{
    // A new game lists scenarios whatever the letter; 'C' and any letter with no case give an
    // empty pattern, and the caller then lists nothing.
    if (newGame)
        return "*.SCN";
    switch (gameTypeLetter) {
    case 'S':
        return "*.BTL";
    case 'M':
        return "*.BTX";
    case 'E':
        return "*.BTE";
    case 'H':
        return "*.BTT";
    default:
        return {};
    }
}

// Saved e-mail and hot-seat files carry 4 lines before the battle text and network files 1; plain
// saves and new scenarios carry none.
int GameSelection::WrapperLines() const
{
    if (newGame)
        return 0;
    if (gameTypeLetter == 'E' || gameTypeLetter == 'H')
        return 4;
    return gameTypeLetter == 'M' ? 1 : 0;
}

void ListFilesForGameType(const std::filesystem::path& folder, const GameSelection& selection, std::int32_t sortMode,
    ScenarioFileList& list, WrappedLineTable& lines)
{
    const std::string_view pattern = selection.Pattern();
    // With no pattern only the list is emptied; the line table keeps whatever it held.
    if (pattern.empty()) {
        FreeScenarioFileList(list);
        return;
    }
    ListScenarioFiles(folder, pattern, selection, sortMode, list, lines);
}

int ListScenarioFiles(const std::filesystem::path& folder, std::string_view pattern, const GameSelection& selection,
    std::int32_t sortMode, ScenarioFileList& list, WrappedLineTable& lines)
{
    FreeScenarioFileList(list);
    const std::vector<std::string> names = ListFilesOfTwoPatterns(folder, pattern, {});
    // No matching files leaves the list empty, because of the clear above, and the line table
    // untouched.
    if (names.empty())
        return 0;
    list.entries.reserve(names.size());
    for (const std::string& name : names) {
        ScenarioFileEntry entry;
        entry.name = name;
        const std::filesystem::path path = folder / name;
        // The title is the piece after the wrapper lines and one more line: for 'E', 5 pieces are
        // skipped and the 6th is the title. A file that cannot be read stays in the list with an
        // empty title.
        if (std::optional<HeadLines> head = OpenHead(path); head && head->Skip(selection.WrapperLines() + 1)) {
            if (std::optional<std::string> title = head->Next()) {
                if (title->size() > kMaxTitle)
                    title->resize(kMaxTitle);
                entry.title = std::move(*title);
            }
        }
        ScenarioHeaderInfo info;
        // A fresh record for each file, so fields the head does not reach stay 0 or empty. Each
        // call also overwrites the shared line table.
        ReadScenarioHeader(path, selection, info, lines);
        // A saved battle has no date text, so its key is kNoDateKey. MakeDateKey may trim the
        // record's text in place.
        entry.dateKey = MakeDateKey(info.dateText);
        entry.lastTurn = info.lastTurn;
        entry.firstSide = info.firstSide;
        entry.sizeClass = info.sizeClass;
        entry.note = info.note;
        list.entries.push_back(std::move(entry));
    }
    SortFileList(list, sortMode);
    return static_cast<int>(list.entries.size());
}

void ReadScenarioHeader(const std::filesystem::path& path, const GameSelection& selection, ScenarioHeaderInfo& info,
    WrappedLineTable& lines)
{
    // Only the text fields and the table's count are reset here; lastTurn, firstSide and sizeClass
    // keep the caller's values when the file ends before they are read.
    info.dateText.clear();
    info.description.clear();
    info.note.clear();
    lines.m_wrappedLineCount = 0;
    std::optional<HeadLines> head = OpenHead(path);
    // The clock is the line right after the title (piece wrapper + 2, counting from 0).
    if (!head || !head->Skip(selection.WrapperLines() + 2))
        return;
    // The battle clock: turn, side to move, phase, last turn.
    const std::optional<std::string> clockLine = head->Next();
    if (!clockLine)
        return;
    // Missing numbers read as 0: the 4th number is the last turn and the 2nd the side to move.
    const auto clock = LeadingNumbers<4>(*clockLine);
    info.lastTurn = clock[3];
    info.firstSide = clock[1];
    // Two lines are skipped, so the side line is the third line after the clock.
    if (!head->Skip(2))
        return;
    const std::optional<std::string> sideLine = head->Next();
    if (!sideLine)
        return;
    // A battle already under way names its first side here.
    if (clock[0] != 0)
        info.firstSide = LeadingNumbers<1>(*sideLine)[0];
    // Four more lines come before the sections whose lines are counted as units.
    if (!head->Skip(4))
        return;

    // The section lines up to the "-1" line: units, and the members of each
    // reinforcement group.
    std::int32_t units = 0;
    std::int32_t last = 0;
    // Each line starting with '0', "15" or "16" counts as one unit. A line starting with '7' adds
    // its 6th number (negative read as 0) and consumes that many following lines, so "7 0 0 0 0 3"
    // adds 3 units and skips 3 lines. The loop ends on a checked line whose leading number is -1,
    // or at the end of the text.
    while (const std::optional<std::string> line = head->Next()) {
        std::string_view read = *line;
        if (!read.empty() && (read[0] == '0' || read.starts_with("15") || read.starts_with("16")))
            ++units;
        // Owns the text that `read` views once a member line has been taken, so the view stays
        // valid after `next` goes out of scope.
        std::string member;
        if (!read.empty() && read[0] == '7') {
            const std::int32_t members = std::max(LeadingNumbers<6>(read)[5], 0);
            units += members;
            for (std::int32_t i = 0; i < members; ++i) {
                std::optional<std::string> next = head->Next();
                if (!next)
                    break;
                member = std::move(*next);
                read = member;
            }
        }
        if (const std::optional<std::int32_t> first = LeadingNumber(read))
            last = *first;
        if (last == -1)
            break;
    }
    // A head with no counted units gives class 10.
    info.sizeClass = SizeClassFromUnitCount(units);
    // Saved battles stop here, leaving the note, date and description empty and the table's count
    // at 0.
    if (!selection.newGame)
        return;

    // A new scenario's note, date and description.
    if (!head->Skip(2))
        return;
    std::optional<std::string> note = head->Next();
    if (!note)
        return;
    info.note = std::move(*note);
    std::optional<std::string> date = head->Next();
    if (!date)
        return;
    // Only the first 19 characters are kept; a shorter line keeps its line feed.
    info.dateText = date->substr(0, kMaxDateText);
    // Each line loses its line feed and trailing blanks and is joined with a single space. Reading
    // stops at the first line that would take the text past kMaxDescription.
    while (std::optional<std::string> line = head->Next()) {
        TrimTrailingBlanks(*line);
        if (info.description.size() + line->size() > ScenarioHeaderInfo::kMaxDescription)
            break;
        info.description += *line;
        info.description += ' ';
    }
    WrapDescriptionText(info.description, lines);
}

void FreeScenarioFileList(ScenarioFileList& list) { list.entries.clear(); }

// Modes outside kSortByDate..kSortBySide return at once. Example by size, [2, 1]: at i = 0 nothing
// is less. At i = 1, entry 1 (1) is less than entry 0 (2), so they are exchanged into [1, 2]; the
// scan restarts and finds nothing more.
void SortFileList(ScenarioFileList& list, std::int32_t sortMode)
{
    if (sortMode < kSortByDate || sortMode > kSortBySide)
        return;
    std::vector<ScenarioFileEntry>& entries = list.entries;
    // For each i, the first j that entry i sorts before is exchanged with it
    // and the scan starts again; i advances after a full scan without one.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t j = 0; j < entries.size();) {
            if (EntryLess(entries[i], entries[j], sortMode)) {
                SwapFileListEntries(list, i, j);
                j = 0;
            } else {
                ++j;
            }
        }
    }
}

// Both indices must be below the entry count; nothing checks them.
void SwapFileListEntries(ScenarioFileList& list, std::size_t i, std::size_t j)
{
    std::swap(list.entries[i], list.entries[j]);
}

// Characters compare as signed, so bytes of 0x80 and above sort before all ASCII, and 'B' (66)
// sorts before 'a' (97). "ab" sorts before "abc" because it is a prefix of it.
bool TextLess(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < common; ++k) {
        const auto x = static_cast<signed char>(a[k]);
        const auto y = static_cast<signed char>(b[k]);
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

// The first month found, in January-to-December order and anywhere in the text, gives (index + 1)
// * 31. The text is trimmed only once a month is found. Tracing "6 Jun 1944": Jun gives 186, the
// day is 6, and "44" is the first year in the list the text contains, so the key is 44192.
std::int32_t MakeDateKey(std::string& text)
{
    static constexpr std::array<std::string_view, 12> kMonths
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    static constexpr std::array<std::string_view, 13> kYears
        = { "38", "39", "40", "41", "42", "43", "44", "45", "48", "49", "56", "67", "73" };
    std::int32_t key = 0;
    bool month = false;
    for (std::size_t m = 0; m < kMonths.size() && !month; ++m) {
        if (text.find(kMonths[m]) != std::string::npos) {
            key = static_cast<std::int32_t>(m + 1) * 31;
            month = true;
        }
    }
    if (!month)
        return kNoDateKey;
    const std::size_t first = text.find_first_not_of(" \t");
    text.erase(0, first == std::string::npos ? text.size() : first);
    // This keeps the two-character day read below within the text.
    if (text.size() < 3)
        return kNoDateKey;
    // The day: the leading digits of the first two characters.
    std::int32_t day = 0;
    // Stops at the first non-digit, so "6 Jun" gives 6 and "Jun 6" gives 0.
    for (std::size_t k = 0; k < 2 && IsDigitChar(text[k]); ++k)
        day = day * 10 + (text[k] - '0');
    key += day;
    // Years are tried in the list's order and matched anywhere in the trimmed text, not only at
    // its end.
    for (std::string_view year : kYears) {
        if (text.find(year) != std::string::npos)
            return key + ((year[0] - '0') * 10 + (year[1] - '0')) * 1000;
    }
    return kNoDateKey;
}

// The bounds are inclusive: 20 units gives 1, 21 gives 2, and 751 or more gives 10.
std::int32_t SizeClassFromUnitCount(std::int32_t units)
{
    static constexpr std::array<std::int32_t, 9> kUpperBounds = { 20, 50, 90, 140, 200, 280, 380, 500, 750 };
    if (units <= 0)
        return 10;
    for (std::size_t k = 0; k < kUpperBounds.size(); ++k)
        if (units <= kUpperBounds[k])
            return static_cast<std::int32_t>(k + 1);
    return 10;
}

// Only spaces are trimmed. "abc  " becomes "abc", but "ab   " stays as it is, because the scan
// reaches index 2 while still on blanks and returns without cutting.
void TrimTrailingBlanks(std::string& text)
{
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (text.size() < 3)
        return;
    std::size_t i = text.size() - 1;
    while (text[i] == ' ') {
        if (i <= 2)
            return;
        --i;
    }
    text.resize(i + 1);
}

int MeasureText(const TextMeasure& measure, std::string_view text)
{
    // With an empty measure "abc" measures 24 pixels.
    return measure ? measure(text) : kGlyphAdvance * static_cast<int>(text.size());
}

std::vector<std::string> WrapTextLines(
    std::string_view text, int width, const TextMeasure& measure, std::size_t maxLines)
{
    // Each line is also capped at the table's 80 characters, whatever its width in pixels.
    return platform::gfx::WrapTextLines(
        text, width, [&](std::string_view piece) { return MeasureText(measure, piece); }, maxLines,
        WrappedLineTable::kMaxLineLength);
}

int WrapTextToWidth(std::string_view text, int width, WrappedLineTable& lines)
{
    // Asked for at most kMaxLines lines, so every index stays inside the table; slots past the new
    // count keep their old text, but the count is what decides which lines are shown.
    const std::vector<std::string> wrapped = WrapTextLines(text, width, lines.m_measure, WrappedLineTable::kMaxLines);
    for (std::size_t i = 0; i < wrapped.size(); ++i)
        lines.m_wrappedLines[i] = wrapped[i];
    lines.m_wrappedLineCount = static_cast<int>(wrapped.size());
    lines.m_firstWrappedLine = 0;
    return lines.m_wrappedLineCount;
}

void WrapDescriptionText(std::string_view text, WrappedLineTable& lines)
{
    // The chooser's description box is 266 pixels wide.
    WrapTextToWidth(text, kDescriptionWidth, lines);
}

std::string FitTextToWidth(std::string_view text, int width, const TextMeasure& measure)
{
    return platform::gfx::FitTextToWidth(
        text, width, [&](std::string_view piece) { return MeasureText(measure, piece); });
}
