/*
 * Reads order-of-battle and platoon files into memory and turns platoon lines into the values a
 * unit record takes. OobFileText keeps the whole text with a view and a start offset for each
 * line, so a search runs once over the text and maps each hit back to its line, remembering every
 * answer. Platoon lines are descrambled in place by ForEachPlatoonLine and matched by
 * PlatoonLineTypeNumber, the same rule for ScanPlatoonFile (the first good line of one type) and
 * for CampaignFileCache::Platoons (the first good line of each type). The cache keys both kinds of
 * file by path string and reuses an entry only while DataFileTime reports the same time; a file
 * with no time is read on every call and never stored.
 */
#include "launcher/campaign/CampaignFiles.h"
#include "model/IntRange.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <span>
#include <utility>

#include "model/DataFile.h"
#include "model/PlatoonType.h"
#include "model/Scramble.h"
#include "model/TextScan.h"

namespace {

// Nothing unless ReadDataFileText reports a full read, so a caller can tell an unreadable file
// from an empty one.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    std::string text;
    if (ReadDataFileText(path.string(), text) != DataFileRead::kRead)
        return std::nullopt;
    return text;
}

// Year and month as one ordered number, worked in 64 bits and passed through ClampToInt so an
// extreme year cannot overflow: 1943 and 6 give 19430000 + 600 = 19430600.
std::int32_t MonthKey(std::int32_t year, std::int32_t month)
{
    const std::int64_t key = static_cast<std::int64_t>(year) * 10000 + static_cast<std::int64_t>(month) * 100;
    return ClampToInt(key);
}

// Every line of a platoon file descrambled in place, handed to the visitor
// until it returns true.
template <class Visit> void ForEachPlatoonLine(std::string& text, Visit visit)
{
    // The reader hands out spans into `text` itself, so descrambling changes the caller's string
    // for good.
    LineReader reader(std::span<char>(text.data(), text.size()));
    std::span<char> line;
    while (reader.Next(line)) {
        DescrambleInPlace(line);
        if (visit(std::string_view(line.data(), line.size())))
            return;
    }
}

} // namespace

OobFileText::OobFileText(std::string text)
    : m_text(std::move(text))
{
    // Each start is the reader's position after the line before, so m_lineStarts rises and runs
    // parallel to m_lines; the views point into m_text, which is why the type cannot be copied.
    LineReader reader(std::span<char>(m_text.data(), m_text.size()));
    std::string_view line;
    std::size_t start = 0;
    while (reader.Next(line)) {
        m_lines.push_back(line);
        m_lineStarts.push_back(start);
        start = reader.Position();
    }
}

int OobFileText::FindFirstLineContaining(std::string_view text) const
{
    // An empty text lies in every line: index 0, or -1 when there are no lines. This answer is not
    // stored.
    if (text.empty())
        return m_lines.empty() ? -1 : 0;
    const auto known = m_found.find(std::string(text));
    if (known != m_found.end())
        return known->second;
    int found = -1;
    // One search through the whole text; the line whose span holds the hit
    // is the answer (a hit across a line end belongs to no line).
    std::size_t from = 0;
    while (from < m_text.size()) {
        const std::size_t hit = std::string_view(m_text).find(text, from);
        if (hit == std::string_view::npos)
            break;
        // The last start not past the hit names its line: with starts {0, 10, 25} and a hit at 12,
        // upper_bound points at 25, giving index 1.
        const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), hit);
        if (after == m_lineStarts.begin())
            break;
        const std::size_t index = static_cast<std::size_t>(after - m_lineStarts.begin()) - 1;
        // A hit running past its line's end spans a line end; the search goes on from the next
        // character.
        if (hit + text.size() <= m_lineStarts[index] + m_lines[index].size()) {
            found = static_cast<int>(index);
            break;
        }
        from = hit + 1;
    }
    // Misses (-1) are stored too; m_found is mutable so this const search can fill it.
    m_found.emplace(std::string(text), found);
    return found;
}

std::optional<std::uint32_t> PlatoonTypeNumber(std::string_view id)
{
    // At least one character must follow 'P', and TakeUnsigned must use all the rest: "P" and
    // "P12a" give nothing.
    if (id.size() < 2 || id.front() != 'P')
        return std::nullopt;
    id.remove_prefix(1);
    std::uint32_t number = 0;
    if (!TakeUnsigned(id, number) || !id.empty())
        return std::nullopt;
    return number;
}

std::optional<std::uint32_t> PlatoonLineTypeNumber(std::string_view line)
{
    return PlatoonTypeNumber(FirstWord(TrimLeft(line)));
}

std::optional<PlatoonLineValues> ReadPlatoonLineValues(std::string_view line)
{
    line = TrimLeft(line);
    // The whole first word must be the id: "P9000-4" is no id, whatever the
    // record reader would make of it.
    if (!PlatoonLineTypeNumber(line))
        return std::nullopt;
    PlatoonType type;
    // The last number before the name: still this after reading means the
    // line stopped short.
    constexpr std::int32_t kUnread = std::numeric_limits<std::int32_t>::min();
    type.m_value42 = kUnread;
    if (!type.ReadRecord(line) || type.m_value42 == kUnread)
        return std::nullopt;
    PlatoonLineValues values;
    char id[16];
    // The id is rebuilt from the number in at least five digits, so "P1401" and "P01401" both give
    // "P01401"; sixteen bytes hold any 32-bit number.
    std::snprintf(id, sizeof id, "P%05u", static_cast<unsigned>(type.m_id));
    values.id = id;
    values.strength = type.m_fullStrength;
    values.size = type.m_unitValue;
    values.values = { static_cast<std::int32_t>(type.m_moveFlags), static_cast<std::int32_t>(type.m_carryFlags),
        static_cast<std::int32_t>(type.m_targetFlags), static_cast<std::int32_t>(type.m_extraFlags) };
    // A type from 1943, month 6, gives 19430600, so the bounds compare as plain numbers.
    values.availableFrom = MonthKey(type.m_firstYear, type.m_firstMonth);
    values.availableTo = MonthKey(type.m_lastYear, type.m_lastMonth);
    // Numbers and the picture word hold no comma: the line's first comma is
    // the name's.
    if (line.find(',') != std::string_view::npos)
        values.leader = std::string(type.m_shortName.view());
    return values;
}

std::optional<PlatoonLineValues> ScanPlatoonFile(const std::filesystem::path& path, std::uint32_t typeNumber)
{
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text)
        return std::nullopt;
    std::optional<PlatoonLineValues> result;
    // Returning true ends the walk at the first good line; a line of the type that does not read
    // is passed over and the search goes on.
    ForEachPlatoonLine(*text, [&](std::string_view line) {
        // The type number first: only a line of the type is read whole.
        if (PlatoonLineTypeNumber(line) != typeNumber)
            return false;
        std::optional<PlatoonLineValues> values = ReadPlatoonLineValues(line);
        if (!values)
            return false;
        result = std::move(values);
        return true;
    });
    return result;
}

std::shared_ptr<const OobFileText> CampaignFileCache::Oob(const std::filesystem::path& path, bool useCache)
{
    // With `useCache` false the file is read and handed out without touching any entry already
    // held.
    const std::optional<std::filesystem::file_time_type> time = DataFileTime(path.string());
    const std::string key = path.string();
    if (useCache && time) {
        const auto held = m_oob.find(key);
        if (held != m_oob.end() && held->second.time == *time)
            return held->second.value;
    }
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text)
        return nullptr;
    auto file = std::make_shared<const OobFileText>(std::move(*text));
    // Stored only with a known time, since an entry is trusted only while the time matches.
    if (useCache && time)
        m_oob[key] = { *time, file };
    return file;
}

std::shared_ptr<const PlatoonFileTable> CampaignFileCache::Platoons(const std::filesystem::path& path)
{
    const std::optional<std::filesystem::file_time_type> time = DataFileTime(path.string());
    const std::string key = path.string();
    if (time) {
        const auto held = m_platoons.find(key);
        if (held != m_platoons.end() && held->second.time == *time)
            return held->second.value;
    }
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text)
        return nullptr;
    auto table = std::make_shared<PlatoonFileTable>();
    ForEachPlatoonLine(*text, [&](std::string_view line) {
        // Keyed as the scan matches: by the whole first word.
        const std::optional<std::uint32_t> number = PlatoonLineTypeNumber(line);
        // The first good line of each number wins: a later line of a number already held is not
        // read, and a bad line does not block a later good one. Returning false walks to the end.
        if (!number || table->byType.contains(*number))
            return false;
        if (std::optional<PlatoonLineValues> values = ReadPlatoonLineValues(line))
            table->byType.emplace(*number, std::move(*values));
        return false;
    });
    if (time)
        m_platoons[key] = { *time, table };
    return table;
}

void CampaignFileCache::Clear()
{
    // Tables and texts already handed out stay alive through their shared pointers.
    m_oob.clear();
    m_platoons.clear();
}
