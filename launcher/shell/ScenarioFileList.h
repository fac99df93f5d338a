#pragma once
// The scenario and saved-battle lists of the launcher's chooser: which files
// each game type lists, the few head fields read from each (title, battle
// length, first side, size class, and for new scenarios the note, date and
// description), the six sort orders with their exchange sort, and the two
// text routines the campaign screens share with the chooser: trimming
// trailing blanks and wrapping a text into the shared table of display lines.
//
// Window-free: the launcher's shell holds the list, the sort mode and the
// display-line table, and its screens show them.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One listed file; its seven fields move together.
struct ScenarioFileEntry {
    std::string name; // as the folder lists it, no path
    std::string title; // the title line, line feed included, cut to at most 37 characters
    std::string note; // the note line (new scenarios only)
    std::int32_t dateKey = 0; // MakeDateKey of the date line
    std::int32_t lastTurn = 0;
    std::int32_t firstSide = 0; // 0 NATO, 1 Soviet Bloc
    std::int32_t sizeClass = 0; // 1..10
};

struct ScenarioFileList {
    std::vector<ScenarioFileEntry> entries;
};

// What ReadScenarioHeader reads of one file.
struct ScenarioHeaderInfo {
    std::int32_t lastTurn = 0;
    std::string dateText; // the date line, line feed included, at most 19 characters
    std::int32_t firstSide = 0;
    std::string description; // at most kMaxDescription characters
    std::string note; // line feed included
    std::int32_t sizeClass = 0;

    static constexpr std::size_t kMaxDescription = 10000;
};

// How many pixels wide a text is drawn. The shell measures with the font its
// screens write in; without a measure a character is kGlyphAdvance pixels,
// the step of the launcher's glyph sheet.
using TextMeasure = std::function<int(std::string_view)>;
constexpr int kGlyphAdvance = 8;
int MeasureText(const TextMeasure& measure, std::string_view text);

// The display lines the chooser and the campaign screens fill and show: at
// most 500 lines of at most 80 characters, each as wide as the box it was
// wrapped for, measured with m_measure.
struct WrappedLineTable {
    static constexpr int kMaxLines = 500;
    static constexpr std::size_t kMaxLineLength = 80;

    std::array<std::string, kMaxLines> m_wrappedLines;
    int m_wrappedLineCount = 0; // lines filled
    int m_firstWrappedLine = 0; // first line shown
    TextMeasure m_measure;
};

// The sort orders of the list (the shell's sort mode).
enum FileSortKey : std::int32_t {
    kSortByDate = 0,
    kSortByLength = 1,
    kSortBySize = 2,
    kSortByFileName = 3,
    kSortByNote = 4,
    kSortBySide = 5,
};

// What the game-type screen chose: a new scenario, or a saved battle of the
// type letter ('S' plain, 'M' network, 'E' e-mail, 'H' hot seat, 'C' campaign).
struct GameSelection {
    char gameTypeLetter = 'S';
    bool newGame = true;

    // The pattern of the files listed; empty when the type lists none.
    std::string_view Pattern() const;
    // The wrapper lines a saved file of the type has before its battle text.
    int WrapperLines() const;
};

// Fills the list with the folder's files of the chosen kind, sorted by the
// sort mode (an empty list for a type that lists none).
void ListFilesForGameType(const std::filesystem::path& folder, const GameSelection& selection, std::int32_t sortMode,
    ScenarioFileList& list, WrappedLineTable& lines);
// Builds the list from the folder's files matching the pattern (in name
// order), reading each one's title and head; returns the count.
int ListScenarioFiles(const std::filesystem::path& folder, std::string_view pattern, const GameSelection& selection,
    std::int32_t sortMode, ScenarioFileList& list, WrappedLineTable& lines);
// Reads one file's head into the record; for new scenarios the description
// is wrapped into the table (else the table is left empty). A file that
// cannot be read, or ends early, leaves what was read.
void ReadScenarioHeader(const std::filesystem::path& path, const GameSelection& selection, ScenarioHeaderInfo& info,
    WrappedLineTable& lines);
void FreeScenarioFileList(ScenarioFileList& list);

// The exchange sort of all six keys, ascending, exactly as the list has
// always sorted (it is not stable: its tie order shows); a mode outside 0..5
// leaves the order as listed.
void SortFileList(ScenarioFileList& list, std::int32_t sortMode);
void SwapFileListEntries(ScenarioFileList& list, std::size_t i, std::size_t j);
// Byte order of signed characters; a prefix sorts first.
bool TextLess(std::string_view a, std::string_view b);
// The list's key of a date text ("6 Jun 1944" gives 44 * 1000 + 6 * 31 + 6;
// no month or year gives 1000000). Trims the text's leading blanks and tabs
// in place.
std::int32_t MakeDateKey(std::string& text);
// 1..10 from a battle's unit count; 0 or less gives 10.
std::int32_t SizeClassFromUnitCount(std::int32_t units);

// Removes one trailing line feed, then the trailing blanks of a text longer
// than two characters, unless only its first two characters are not blank.
void TrimTrailingBlanks(std::string& text);
// Wraps the text at blanks into the table, each line at most `width`
// pixels wide as the table measures it (a word wider than that breaks where
// the width ends); returns the line count (the table's count; the first
// shown line goes back to 0). An empty text gives no lines.
int WrapTextToWidth(std::string_view text, int width, WrappedLineTable& lines);
// The same lines as a list, at most maxLines of them.
std::vector<std::string> WrapTextLines(
    std::string_view text, int width, const TextMeasure& measure, std::size_t maxLines);
// The chooser's description, for its box of kDescriptionWidth pixels.
constexpr int kDescriptionWidth = 266;
void WrapDescriptionText(std::string_view text, WrappedLineTable& lines);
// One line for a box `width` pixels wide: the text itself when it fits,
// else as much of it as fits followed by "..." (nothing when not even the
// dots fit).
std::string FitTextToWidth(std::string_view text, int width, const TextMeasure& measure);
