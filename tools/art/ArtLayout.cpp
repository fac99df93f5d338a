/*
 * Parses the art layout table into ArtEntry records, plus the platoon source list and the
 * decoration file name. ParseArtLayout reads the text line by line, skips blank and "#" lines, and
 * takes "platoons" and "decorations" lines itself. It passes every other line to ParseLine along
 * with the layout built so far. That is how ParseLine rejects a repeated file name and resolves a
 * half or quarter entry against an earlier full-size one, so a scaled line must come after its
 * source. The first failure ends the read, with the line number in `error`.
 */
#include "tools/art/ArtLayout.h"

#include <cctype>
#include <span>

#include "model/TextScan.h"

namespace {

// Compares the two names letter by letter through tolower on unsigned char, so "a.BMP" matches
// "A.bmp"; names of different lengths never match.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Reads into a 32-bit value first and stores it in `value` only if it lies in low..high, so a
// failed read leaves the field unchanged.
bool ReadInt(TextCursor& in, int& value, int low, int high)
{
    std::int32_t v = 0;
    in.SkipBlanks();
    if (!in.ReadInt(v) || v < low || v > high)
        return false;
    value = v;
    return true;
}

bool ParseLine(std::string_view line, const ArtLayout& layout, ArtEntry& entry)
{
    std::string_view word;
    // A file name with blanks in it is written between double quotes.
    if (!line.empty() && line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        // Empty quotes ("") are refused, as is a closing quote with no blank after it.
        if (close == std::string_view::npos || close == 1)
            return false;
        word = line.substr(1, close - 1);
        line.remove_prefix(close + 1);
        if (!line.empty() && line.front() != ' ' && line.front() != '\t')
            return false;
    }
    TextCursor in(line);
    // Reads a plain first word only when no quoted name was taken.
    if (word.empty() && !in.ReadWord(word))
        return false;
    entry.file = std::string(word);
    // Find ignores case, so any case variant of an earlier name counts as a repeat.
    if (layout.Find(entry.file))
        return false;
    if (!in.ReadWord(word))
        return false;
    if (word == "later") {
        entry.later = true;
    } else if (word == "half" || word == "quarter") {
        entry.divisor = word == "half" ? 2 : 4;
        if (!in.ReadWord(word))
            return false;
        const ArtEntry* source = layout.Find(word);
        // The source must be a drawn full-size entry, so scaled entries never chain. For example,
        // a 200x100 source with 50x25 cells, taken as "quarter", gives 50x25 with 12x6 cells
        // (sizes are truncated).
        if (!source || source->divisor != 1 || source->later)
            return false;
        entry.source = source->file;
        entry.sourceRecipe = source->recipe;
        entry.width = source->width / entry.divisor;
        entry.height = source->height / entry.divisor;
        entry.cellWidth = source->cellWidth / entry.divisor;
        entry.cellHeight = source->cellHeight / entry.divisor;
        entry.sourceCellWidth = source->cellWidth;
        entry.sourceCellHeight = source->cellHeight;
        if (entry.width < 1 || entry.height < 1 || entry.cellWidth < 1 || entry.cellHeight < 1)
            return false;
    } else {
        TextCursor size(word);
        // The size word gets its own cursor, so a width such as "64x" fails the AtEnd test. Cell
        // sizes are bounded by the picture size just read.
        if (!ReadInt(size, entry.width, 1, 4096) || !size.AtEnd())
            return false;
        if (!ReadInt(in, entry.height, 1, 4096) || !ReadInt(in, entry.cellWidth, 1, entry.width)
            || !ReadInt(in, entry.cellHeight, 1, entry.height))
            return false;
        if (!in.ReadWord(word))
            return false;
        entry.recipe = std::string(word);
        in.SkipBlanks();
        // The recipe's number is optional and stays 0 when absent.
        if (!in.AtEnd() && !ReadInt(in, entry.argument, 0, 99999))
            return false;
    }
    in.SkipBlanks();
    return in.AtEnd();
}

} // namespace

const ArtEntry* ArtLayout::Find(std::string_view file) const
{
    for (const ArtEntry& e : entries)
        if (SameName(e.file, file))
            return &e;
    return nullptr;
}

std::optional<ArtLayout> ParseArtLayout(std::string text, std::string& error)
{
    ArtLayout layout;
    // The reader works on this function's own copy of the text, which outlives every view taken
    // from it.
    LineReader lines(std::span<char>(text.data(), text.size()));
    std::string_view line;
    int number = 0;
    while (lines.Next(line)) {
        ++number;
        const std::string_view trimmed = TrimLeft(line);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        // A bare "platoons" line adds nothing and falls through to ParseLine, which fails because
        // the line has no size.
        if (FirstWord(trimmed) == "platoons") {
            TextCursor in(trimmed);
            std::string_view word;
            in.ReadWord(word);
            const std::size_t before = layout.platoonFiles.size();
            while (in.ReadWord(word))
                layout.platoonFiles.emplace_back(word);
            if (layout.platoonFiles.size() > before)
                continue;
        }
        if (FirstWord(trimmed) == "decorations") {
            TextCursor in(trimmed);
            std::string_view word, file, more;
            in.ReadWord(word);
            // Only exactly one file name is taken; any other count falls through to ParseLine.
            if (in.ReadWord(file) && !in.ReadWord(more)) {
                layout.decorationFile = std::string(file);
                continue;
            }
        }
        ArtEntry entry;
        if (!ParseLine(trimmed, layout, entry)) {
            error = "layout line " + std::to_string(number) + " is not understood";
            return std::nullopt;
        }
        layout.entries.push_back(std::move(entry));
    }
    if (lines.Failed()) {
        error = "layout line " + std::to_string(number + 1) + " is too long";
        return std::nullopt;
    }
    return layout;
}
