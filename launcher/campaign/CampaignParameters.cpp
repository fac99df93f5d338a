/*
 * Reads values from numbered sections of the campaign parameter file through
 * ReadCampaignParameterText and CampaignParameterSection. Each reader reads the file again and
 * falls back to zero, an empty result or the given preset when the file, section or line does not
 * read. Most sections are read row by row with ReadCampaignInts; sections 4 and 8 are read as one
 * stream of (level, value) pairs across their lines. ObjectiveValueClassFor and
 * CommandLevelForScore turn a table already read into one choice.
 */
#include "launcher/campaign/CampaignParameters.h"
#include "model/IntRange.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "model/TextScan.h"

namespace {

// The integers of a section read as one stream across its lines.
std::vector<std::int32_t> SectionStream(const std::vector<std::string_view>& lines)
{
    std::vector<std::int32_t> values;
    for (std::string_view line : lines) {
        TextCursor cursor(line);
        std::int32_t value = 0;
        for (;;) {
            cursor.SkipBlanks();
            if (cursor.AtEnd())
                break;
            // A token that is no integer ends the whole stream, keeping what came before: "3 10 x
            // 4" gives {3, 10}, and later lines add nothing.
            if (!cursor.ReadInt(value))
                return values;
            values.push_back(value);
        }
    }
    return values;
}

// A value as a 32-bit float holds it; beyond the float range, its ends.
float AsFloat(double value)
{
    // Clamped before the cast, since converting a double beyond the float range is undefined.
    return static_cast<float>(
        std::clamp<double>(value, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()));
}

} // namespace

std::vector<ObjectiveValueClass> ReadObjectiveValueClasses(const std::filesystem::path& folder)
{
    std::vector<ObjectiveValueClass> classes;
    const std::optional<std::string> text = ReadCampaignParameterText(folder);
    if (!text)
        return classes;
    const std::vector<std::string_view> lines = CampaignParameterSection(*text, 1);
    // At most seven classes; a row that does not read or starts with -1 ends the table.
    for (std::size_t i = 0; i < lines.size() && i < 7; ++i) {
        std::array<std::int32_t, 2> pair {};
        if (!ReadCampaignInts(lines[i], pair) || pair[0] == -1)
            break;
        classes.push_back({ pair[0], pair[1] });
    }
    return classes;
}

std::int32_t ObjectiveValueClassFor(const std::vector<ObjectiveValueClass>& classes, std::int32_t draw)
{
    // The first class in file order whose threshold reaches the draw: thresholds 30, 60, 100 and a
    // draw of 45 give the second class's value; 0 when none reaches it.
    for (const ObjectiveValueClass& entry : classes)
        if (entry.threshold >= draw)
            return entry.value;
    return 0;
}

std::int32_t ReadObjectiveValueClass(const std::filesystem::path& folder, std::int32_t draw)
{
    return ObjectiveValueClassFor(ReadObjectiveValueClasses(folder), draw);
}

std::array<std::int32_t, 29> ReadYearlyNationValues(const std::filesystem::path& folder, std::int32_t yearKey)
{
    std::array<std::int32_t, 29> result {};
    const std::optional<std::string> text = ReadCampaignParameterText(folder);
    if (!text)
        return result;
    for (std::string_view line : CampaignParameterSection(*text, 2)) {
        std::array<std::int32_t, 19> values {};
        // A row is the year key and 18 nation values; the first row of the key wins, and entries
        // 18 to 28 of the result stay 0.
        if (!ReadCampaignInts(line, values) || values[0] != yearKey)
            continue;
        for (std::size_t nation = 0; nation < 18; ++nation)
            result[nation] = values[nation + 1];
        break;
    }
    return result;
}

std::int32_t ReadRankForScore(const std::filesystem::path& folder, std::int32_t score)
{
    const std::optional<std::string> text = ReadCampaignParameterText(folder);
    if (!text)
        return 0;
    std::int32_t rank = 0;
    // Rows are (rank, lowest score), walked until a row asks more than the score: rows (1, 0), (2,
    // 100), (3, 300) and score 150 give rank 2. A row that does not read gives 0.
    for (std::string_view line : CampaignParameterSection(*text, 3)) {
        std::array<std::int32_t, 2> pair {};
        if (!ReadCampaignInts(line, pair))
            return 0;
        if (pair[1] > score)
            return rank;
        rank = pair[0];
    }
    return 0;
}

std::array<std::int32_t, 7> ReadCommandLevelThresholds(
    const std::filesystem::path& folder, const std::array<std::int32_t, 7>& preset)
{
    std::array<std::int32_t, 7> thresholds = preset;
    const std::optional<std::string> text = ReadCampaignParameterText(folder);
    if (!text)
        return thresholds;
    const std::vector<std::int32_t> stream = SectionStream(CampaignParameterSection(*text, 4, true));
    // A level outside 0..6 ends the reading, which keeps the index in range; a trailing unpaired
    // value is dropped, and unlisted levels keep the preset.
    for (std::size_t i = 0; i + 1 < stream.size(); i += 2) {
        if (stream[i] < 0 || stream[i] > 6)
            break;
        thresholds[static_cast<std::size_t>(stream[i])] = stream[i + 1];
    }
    return thresholds;
}

int CommandLevelForScore(const std::array<std::int32_t, 7>& thresholds, std::int32_t score)
{
    // Level k is chosen when the score is below level k+1's threshold: thresholds {0, 100, 200,
    // ...} and score 150 give 1; thresholds[0] is never consulted.
    for (int k = 0; k <= 5; ++k)
        if (score < thresholds[static_cast<std::size_t>(k + 1)])
            return k;
    return 6;
}

Decoration ReadDecoration(const std::filesystem::path& folder, double ratio, int nation)
{
    Decoration result;
    // This test also refuses NaN; a ratio below 1 earns nothing.
    if (!(ratio >= 1.0))
        return result;
    const std::optional<std::string> text = ReadCampaignParameterText(folder);
    if (!text)
        return result;
    const std::vector<DecorationRow> rows = DecorationRows(*text);
    std::string_view name;
    int count = 0;
    for (const DecorationRow& row : rows) {
        // Both ratios are held in 32 bits, so a row of 1.3 is reached by 13 / 10.
        if (AsFloat(row.ratio) > AsFloat(ratio))
            break;
        // The count is of every row reached; the name is that of the last row reached, empty when
        // the nation has no name column.
        ++count;
        name = nation >= 0 && nation < kDecorationNameLines ? row.names[static_cast<std::size_t>(nation)]
                                                            : std::string_view();
    }
    result.number = count;
    result.name = std::string(name);
    return result;
}

std::int32_t ReadPointBudget(const std::filesystem::path& folder, int commandLevel)
{
    const std::optional<std::string> text = ReadCampaignParameterText(folder);
    if (!text || commandLevel < 0)
        return 0;
    const std::vector<std::string_view> lines = CampaignParameterSection(*text, 7);
    // The command level is the line index within section 7.
    if (static_cast<std::size_t>(commandLevel) >= lines.size())
        return 0;
    std::array<std::int32_t, 2> pair {};
    return ReadCampaignInts(lines[static_cast<std::size_t>(commandLevel)], pair) ? pair[1] : 0;
}

std::array<std::int32_t, 9> ReadMoraleThresholds(const std::filesystem::path& folder, int highestLevel)
{
    constexpr std::int32_t kUnset = -1;
    // Levels 0 and 1 are unset until the file sets them; otherwise they take level 2's value
    // below.
    std::array<std::int32_t, 9> thresholds { kUnset, kUnset, 12, 25, 50, 100, 200, 400, 800 };
    // A level above `highestLevel` (capped at 8) ends the reading, so the index stays in range.
    const int highest = std::min(highestLevel, 8);
    if (const std::optional<std::string> text = ReadCampaignParameterText(folder)) {
        const std::vector<std::int32_t> stream = SectionStream(CampaignParameterSection(*text, 8, true));
        for (std::size_t i = 0; i + 1 < stream.size(); i += 2) {
            if (stream[i] < 0 || stream[i] > highest)
                break;
            thresholds[static_cast<std::size_t>(stream[i])] = stream[i + 1];
        }
    }
    for (std::size_t level = 0; level < 2; ++level)
        if (thresholds[level] == kUnset)
            thresholds[level] = thresholds[2];
    return thresholds;
}

CampaignMapSize ReadMapSize(const std::filesystem::path& folder, int commandLevel)
{
    CampaignMapSize size;
    const std::optional<std::string> text = ReadCampaignParameterText(folder);
    if (!text || commandLevel < 1)
        return size;
    const std::vector<std::string_view> lines = CampaignParameterSection(*text, 10);
    if (static_cast<std::size_t>(commandLevel - 1) >= lines.size())
        return size;
    std::array<std::int32_t, 6> values {};
    if (!ReadCampaignInts(lines[static_cast<std::size_t>(commandLevel - 1)], values))
        return size;
    return { values[1], values[2], values[3], values[4], values[5] };
}

std::int32_t ReadTurnCount(const std::filesystem::path& folder, int commandLevel, char surfaceLetter)
{
    const std::optional<std::string> text = ReadCampaignParameterText(folder);
    if (!text)
        return 0;
    for (std::string_view line : CampaignParameterSection(*text, 12)) {
        std::array<std::int32_t, 5> values {};
        // Row: command level, base count, then additions for 'L', 'M' and 'S'; any other letter
        // adds nothing. The first row of the level wins, and the sum is worked in 64 bits before
        // clamping.
        if (!ReadCampaignInts(line, values) || values[0] != commandLevel)
            continue;
        const std::int64_t base = values[1];
        std::int64_t add = 0;
        if (surfaceLetter == 'L')
            add = values[2];
        else if (surfaceLetter == 'M')
            add = values[3];
        else if (surfaceLetter == 'S')
            add = values[4];
        return ClampToInt(base + add);
    }
    return 0;
}
