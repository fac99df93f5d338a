/*
 * Reads the campaign parameter text and cuts it into sections, each ended by a line starting with
 * "-1". Sections are counted from 0 until the one asked for is passed. The returned line views
 * point into the caller's text, so that text must outlive them. The decoration and mission readers
 * are built on this section cutter and on the number parser.
 */
#include "model/CampaignParameterFile.h"

#include "model/DataFile.h"
#include "model/TextScan.h"

namespace {

bool IsSectionEnd(std::string_view line, bool blankEnds)
{
    return line.substr(0, 2) == "-1" || (blankEnds && IsBlankLine(line));
}

} // namespace

std::optional<std::string> ReadCampaignParameterText(const std::filesystem::path& folder)
{
    std::string text;
    if (ReadDataFileText((folder / std::string(kCampaignParameterFile)).string(), text) != DataFileRead::kRead)
        return std::nullopt;
    return text;
}

std::vector<std::string_view> CampaignParameterSection(std::string_view text, int section, bool blankEnds)
{
    std::vector<std::string_view> lines;
    if (section < 0)
        return lines;
    // LineReader takes a writable span, so it reads a copy. Positions in the copy equal those in
    // text, so the views can be cut from the caller's text instead.
    std::string copy(text);
    LineReader reader(std::span<char>(copy.data(), copy.size()));
    std::string_view line;
    int current = 0;
    std::size_t offset = 0;
    while (reader.Next(line)) {
        // The view handed out points into the caller's text.
        const std::string_view own = text.substr(offset, line.size());
        // The reader's position after Next is where the following line starts, so the next view
        // begins after this line's ending.
        offset = reader.Position();
        if (IsSectionEnd(own, blankEnds)) {
            // For section 1, the loop skips lines up to the first end marker, collects lines until
            // the second marker, then stops without reading further.
            if (++current > section)
                break;
            continue;
        }
        if (current == section)
            lines.push_back(own.size() <= kMaxCampaignLineLength ? own : std::string_view());
    }
    return lines;
}

bool ReadCampaignInts(std::string_view line, std::span<std::int32_t> values)
{
    TextCursor cursor(line);
    for (std::int32_t& value : values) {
        cursor.SkipBlanks();
        if (!cursor.ReadInt(value))
            return false;
    }
    return true;
}

std::vector<DecorationRow> DecorationRows(std::string_view text)
{
    std::vector<DecorationRow> rows;
    const std::vector<std::string_view> lines = CampaignParameterSection(text, 6);
    const std::size_t entrySize = 1 + kDecorationNameLines;
    // Each entry is one ratio line plus 29 name lines, 30 in all; the loop bound drops a trailing
    // partial entry.
    for (std::size_t start = 0; start + entrySize <= lines.size(); start += entrySize) {
        TextCursor cursor(lines[start]);
        std::int32_t unused = 0;
        DecorationRow row;
        cursor.SkipBlanks();
        if (!cursor.ReadInt(unused) || !cursor.ReadDouble(row.ratio))
            break;
        for (std::size_t nation = 0; nation < kDecorationNameLines; ++nation)
            row.names.emplace_back(TrimRight(lines[start + 1 + nation]));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<std::array<std::int32_t, 16>> ReadMissionRow(const std::filesystem::path& folder, int missionType)
{
    if (missionType < 0)
        return std::nullopt;
    const std::optional<std::string> text = ReadCampaignParameterText(folder);
    if (!text)
        return std::nullopt;
    const std::vector<std::string_view> lines = CampaignParameterSection(*text, 0);
    // missionType indexes section 0's lines directly: type 2 reads the third line.
    if (static_cast<std::size_t>(missionType) >= lines.size())
        return std::nullopt;
    std::array<std::int32_t, 16> values {};
    if (!ReadCampaignInts(lines[static_cast<std::size_t>(missionType)], values))
        return std::nullopt;
    return values;
}
