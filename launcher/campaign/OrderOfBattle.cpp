/*
 * Builds unit trees from order-of-battle text files. Each line gives a from year and month, a to
 * year and month, an optional "+" (variant lines follow), an id or a run of "(percent) id" choice
 * groups, an optional morale digit, and a name that may start with a template.
 * LoadFormationFromOob finds the root's line, then LoadChildren reads, recursively, the block that
 * follows the first line naming each formation; ReadBlockEntry keeps the version valid at the
 * date. A LoadRun carries the counters and file lookups shared by one load. CampaignContext
 * supplies rolls, unit numbers and the template number that '#' repeats.
 */
#include "launcher/campaign/OrderOfBattle.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <span>
#include <utility>

#include "launcher/campaign/CampaignDates.h"
#include "model/DataFile.h"
#include "model/TextScan.h"

namespace {

// Deepest nesting of formations a load follows (deeper is a cycle in the
// data), the most units one load makes and the most lines it reads.
constexpr int kMaxFormationDepth = 16;
constexpr int kMaxLoadedUnits = 250000;
constexpr int kMaxLoadedLines = 500000;
// Longest id an order-of-battle line may give.
constexpr std::size_t kMaxIdLength = 11;
// Names are cut to this length; RomanNumeral and list draws stop near it too.
constexpr std::size_t kMaxNameLength = 255;

// Every white-space character parts tokens: an id the loader takes is one a
// campaign file can hold.
bool IsTokenBlank(char c) { return IsBlankChar(c); }
// '$' rolls a number with an ordinal suffix, '@' rolls one as a Roman numeral, '#' repeats the
// last rolled number, and '&' draws a name from a list.
bool IsTemplateChar(char c) { return c == '$' || c == '@' || c == '#' || c == '&'; }

// The tokens of a prepared order-of-battle line.
class OobTokens {
public:
    // Keeps a view only, so the text must outlive the tokens.
    explicit OobTokens(std::string_view text)
        : m_text(text)
    {
    }

    // The next token: a "(...)" group, a "+", or a run up to a blank, '(' or
    // a template character. Empty at the end and at a template character,
    // which it does not pass.
    std::string_view Next()
    {
        while (m_position < m_text.size() && IsTokenBlank(m_text[m_position]))
            ++m_position;
        if (m_position >= m_text.size())
            return {};
        const std::size_t start = m_position;
        const char first = m_text[start];
        // A group runs to its ')' inclusive, or to the end of the line when none closes it, e.g.
        // "(30)".
        if (first == '(') {
            const std::size_t close = m_text.find(')', start);
            m_position = close == std::string_view::npos ? m_text.size() : close + 1;
        } else if (first == '+') {
            ++m_position;
        } else if (!IsTemplateChar(first)) {
            while (m_position < m_text.size() && !IsTokenBlank(m_text[m_position]) && m_text[m_position] != '('
                && !IsTemplateChar(m_text[m_position]))
                ++m_position;
        }
        return m_text.substr(start, m_position - start);
    }
    // Next without consuming: the position is restored.
    std::string_view Peek()
    {
        const std::size_t saved = m_position;
        const std::string_view token = Next();
        m_position = saved;
        return token;
    }
    // The character after the last token (0 at the end).
    char After() const { return m_position < m_text.size() ? m_text[m_position] : '\0'; }
    // The unread text, which becomes the unit's name.
    std::string_view Rest() const { return m_text.substr(m_position); }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
};

// TakeInt consumes from the view, so "12a" fails: the whole token must be the number.
bool TokenToInt(std::string_view token, std::int32_t& value)
{
    return !token.empty() && TakeInt(token, value) && token.empty();
}

// The key is year*10000 + month*100, e.g. 1944 and 6 give 19440600; it is worked in 64 bits so an
// out-of-range year refuses the line instead of wrapping.
bool MonthKey(std::int32_t year, std::int32_t month, std::int32_t& key)
{
    const std::int64_t wide = static_cast<std::int64_t>(year) * 10000 + static_cast<std::int64_t>(month) * 100;
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
        return false;
    key = static_cast<std::int32_t>(wide);
    return true;
}

// The id as units hold it: a platoon's as "P%05d"; empty when unusable.
std::string HeldId(std::string_view token)
{
    // A token longer than 11 characters, or a leftover choice group, cannot be an id.
    if (token.empty() || token.size() > kMaxIdLength || token.front() == '(')
        return {};
    // Platoon ids are rewritten from their type number, so 42 becomes "P00042" however the line
    // spelled it.
    if (const std::optional<std::uint32_t> number = PlatoonTypeNumber(token)) {
        char text[16];
        std::snprintf(text, sizeof text, "P%05u", static_cast<unsigned>(*number));
        return text;
    }
    return std::string(token);
}

// Platoons stand below every level with a stored roll.
int ChoiceLevel(std::string_view id) { return !id.empty() && id.front() == 'P' ? 0 : GetUnitIdLevel(id); }

// The sign is ignored; any number whose tens digit is 1 takes "th", so 112 gives "th" while 23
// gives "rd".
std::string OrdinalSuffix(std::int64_t number)
{
    const std::int64_t n = number < 0 ? -number : number;
    if ((n / 10) % 10 == 1)
        return "th";
    switch (n % 10) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

// The greedy walk takes the largest value that fits each time: 1994 gives "MCMXCIV". Zero or a
// negative number gives empty text. The length check stops a huge number from building millions of
// letters.
std::string RomanNumeral(std::int32_t number)
{
    static constexpr std::pair<int, const char*> kDigits[]
        = { { 1000, "M" }, { 900, "CM" }, { 500, "D" }, { 400, "CD" }, { 100, "C" }, { 90, "XC" }, { 50, "L" },
              { 40, "XL" }, { 10, "X" }, { 9, "IX" }, { 5, "V" }, { 4, "IV" }, { 1, "I" } };
    std::string text;
    for (const auto& [value, letters] : kDigits) {
        while (number >= value && text.size() < kMaxNameLength) {
            text += letters;
            number -= value;
        }
    }
    return text;
}

// The name list of an id's level and nation.
std::string NameListFile(std::string_view id)
{
    // An empty id, or any unlisted first letter, reads the company list; the nation is not padded,
    // so a 'B' id of nation 3 reads "battalion3.txt".
    const char letter = id.empty() ? 'C' : id.front();
    const char* stem = "company";
    switch (letter) {
    case 'B':
        stem = "battalion";
        break;
    case 'R':
        stem = "regiment";
        break;
    case 'G':
        stem = "brigade";
        break;
    case 'D':
        stem = "division";
        break;
    case 'K':
        stem = "corps";
        break;
    case 'A':
        stem = "army";
        break;
    default:
        break;
    }
    return std::string(stem) + std::to_string(GetUnitIdNation(id)) + ".txt";
}

// "&": line k of the list replaces the choice when a roll 1..100 is at most
// 100 / k. Nothing when the list cannot be read.
std::optional<std::string> DrawListedName(CampaignContext& context, std::string_view id)
{
    std::string text;
    if (ReadDataFileText(context.PathOf(NameListFile(id)).string(), text) != DataFileRead::kRead)
        return std::nullopt;
    LineReader reader(std::span<char>(text.data(), text.size()));
    std::string_view line;
    std::string choice;
    std::int64_t k = 0;
    while (reader.Next(line)) {
        ++k;
        const std::int64_t roll = context.random->RollRandom(100);
        if (roll * k <= 100)
            choice = std::string(line.substr(0, kMaxNameLength));
    }
    // A list with no lines gives an empty name, not nothing.
    return choice;
}

// A "(A-B)" range right after a template character; the text is advanced
// past it. False when it is malformed.
bool ReadRange(std::string_view& text, std::optional<std::pair<std::int32_t, std::int32_t>>& range)
{
    // Text without '(' has no range and is still well formed; it stays unadvanced.
    range.reset();
    if (text.empty() || text.front() != '(')
        return true;
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos)
        return false;
    std::string_view inside = text.substr(1, close - 1);
    std::int32_t a = 0;
    std::int32_t b = 0;
    // Only "A-B" with two integers is accepted, e.g. "(1-9)"; blanks may follow B.
    if (!TakeInt(inside, a) || inside.empty() || inside.front() != '-')
        return false;
    inside.remove_prefix(1);
    if (!TakeInt(inside, b) || !IsBlankLine(inside))
        return false;
    range = std::make_pair(a, b);
    // The text moves past the ')' only on success.
    text.remove_prefix(close + 1);
    return true;
}

// The rest of a name with its template expanded; nothing when the template
// is malformed.
std::optional<std::string> ExpandTemplate(
    CampaignContext& context, std::string_view rest, std::string_view id, const OobLineOptions& options)
{
    // A name without a template is kept as it is.
    if (rest.empty() || !IsTemplateChar(rest.front()))
        return std::string(rest);
    const char kind = rest.front();
    std::string_view after = rest.substr(1);
    const bool listing = options.mode == OobLineMode::kListing;
    if (kind == '$' || kind == '@') {
        std::optional<std::pair<std::int32_t, std::int32_t>> range;
        if (!ReadRange(after, range))
            return std::nullopt;
        // A listing rolls nothing: the range is dropped, and a '.' that would suppress the suffix
        // becomes a blank before the trim.
        if (listing) {
            std::string text(after);
            if (!text.empty() && text.front() == '.')
                text.front() = ' ';
            return std::string(TrimLeft(text));
        }
        std::int64_t number = 0;
        if (range) {
            // The range's width becomes the dice's sides, held to -1..32767 to fit the int16;
            // "(10-20)" gives 10 plus a roll of 10 sides.
            const std::int64_t span = static_cast<std::int64_t>(range->second) - range->first;
            const auto sides = static_cast<std::int16_t>(std::clamp<std::int64_t>(span, -1, 32767));
            number = range->first + static_cast<std::int64_t>(context.random->RollRandom(sides));
        } else {
            number = context.random->RollRandom(100);
        }
        // A zero result becomes 1, so the name never reads "0th".
        if (number == 0)
            number = 1;
        // A + roll can pass the int32 range when A is near its top; such a line is refused.
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        // Held in the context so that a '#' on this or a later line repeats it.
        context.g_templateNumber = static_cast<std::int32_t>(number);
        if (kind == '@')
            return RomanNumeral(context.g_templateNumber);
        std::string text = std::to_string(number);
        // A '.' right after the template drops the ordinal suffix but stays in the name: "$.
        // Rifles" gives "3. Rifles".
        if (after.empty() || after.front() != '.')
            text += OrdinalSuffix(number);
        text += after;
        return text;
    }
    if (kind == '#') {
        // A listing shows the caller's text in place of the number.
        if (listing)
            return std::string(options.listingNumberText) + std::string(after);
        std::string text = std::to_string(context.g_templateNumber);
        if (after.empty() || after.front() != '.')
            text += OrdinalSuffix(context.g_templateNumber);
        text += after;
        return text;
    }
    // '&'
    if (listing)
        return std::string(TrimLeft(after));
    // When the list cannot be read the template text stays, '&' included.
    std::optional<std::string> listed = DrawListedName(context, id);
    if (!listed)
        return std::string(rest);
    return *listed + std::string(after);
}

// One "(percent) id" choice group.
struct Candidate {
    std::int32_t percent = 0;
    std::string id;
};

// Picks the winning candidate of a run of choice groups; -1 when none wins.
int ChooseCandidate(CampaignContext& context, const LevelNumberBase& base, const std::vector<Candidate>& candidates,
    const OobLineOptions& options, const std::string& variedId)
{
    // One roll 1..100 for the run, unless `base` stores a number for the first candidate's level,
    // which then stands for the roll.
    std::int64_t roll = context.random->RollRandom(100);
    if (const auto stored = base.GetLevelNumberBase(ChoiceLevel(candidates.front().id)))
        roll = *stored;
    // The variant line's predecessor chose variedId; alternatives listed before it may not win
    // here, though their percents still use up the roll.
    std::size_t firstTaken = 0;
    if (!variedId.empty()) {
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (candidates[i].id == variedId) {
                firstTaken = i;
                break;
            }
    }
    // The percents are cumulative: with (30)A (50)B a roll of 40 passes A, leaving 10, and B wins
    // since 50 > 10; a roll of 90 leaves 10 after both, so nothing wins.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // A root line uses each candidate's own level's stored number when it has one.
        if (options.mode == OobLineMode::kRoot) {
            if (const auto stored = base.GetLevelNumberBase(ChoiceLevel(candidates[i].id)))
                roll = *stored;
        }
        if (i >= firstTaken && candidates[i].percent > roll)
            return static_cast<int>(i);
        roll -= candidates[i].percent;
    }
    return -1;
}

// The fifth token after the four date numbers decides; a line with fewer tokens has no mark.
bool HasVariantMark(std::string_view prepared)
{
    OobTokens tokens(prepared);
    for (int n = 0; n < 4; ++n)
        if (tokens.Next().empty())
            return false;
    return tokens.Peek() == "+";
}

// Passes over the variant lines that follow a line carrying "+", from index i.
void SkipVariantLines(const std::vector<std::string_view>& lines, std::string_view line, std::size_t& i)
{
    // A formation's own line may carry variants; they describe the formation, not its children, so
    // they are passed over. A blank line or a variant without "+" ends them.
    bool more = HasVariantMark(PrepareOobLine(line));
    while (more && i < lines.size()) {
        const std::string variant = PrepareOobLine(lines[i++]);
        if (variant.empty())
            return;
        more = HasVariantMark(variant);
    }
}

std::optional<std::filesystem::path> Locate(const CampaignContext& context, const std::string& name)
{
    return LocateDataFile(context.PathOf(name).string());
}

// Letters outside C..K give 6, which FindOobFile reads as the army file.
int LevelOfLetter(char letter)
{
    switch (letter) {
    case 'C':
        return 0;
    case 'B':
        return 1;
    case 'R':
        return 2;
    case 'G':
        return 3;
    case 'D':
        return 4;
    case 'K':
        return 5;
    default:
        return 6;
    }
}

// A nation's "platoonNN.obx" first, else the shared "platoon.obx"; a negative nation tries only
// the shared file.
std::optional<std::filesystem::path> FindPlatoonFile(const CampaignContext& context, int nation)
{
    if (nation >= 0) {
        char name[32];
        std::snprintf(name, sizeof name, "platoon%02d.obx", nation);
        if (auto path = Locate(context, name))
            return path;
    }
    return Locate(context, "platoon.obx");
}

// Only ids with a platoon type number have a line. Without the cache the file is scanned on every
// call.
std::optional<PlatoonLineValues> LookUpPlatoon(CampaignContext& context, std::string_view id)
{
    const std::optional<std::uint32_t> number = PlatoonTypeNumber(id);
    if (!number)
        return std::nullopt;
    const std::optional<std::filesystem::path> path = FindPlatoonFile(context, GetUnitIdNation(HeldId(id)));
    if (!path)
        return std::nullopt;
    if (!context.cacheFiles)
        return ScanPlatoonFile(*path, *number);
    const std::shared_ptr<const PlatoonFileTable> table = context.fileCache.Platoons(*path);
    if (!table)
        return std::nullopt;
    const auto found = table->byType.find(*number);
    if (found == table->byType.end())
        return std::nullopt;
    return found->second;
}

// One load of a formation tree.
struct LoadRun {
    CampaignContext& context;
    const LevelNumberBase& base;
    std::int32_t date;
    int units = 0;
    int lines = 0;
    std::string refusal; // the message that refuses the load
    // With the cache on: the files this load has already found, by level
    // letter and nation, and the platoon tables by nation, so that a file is
    // looked up once a load.
    std::map<std::pair<char, int>, std::shared_ptr<const OobFileText>> files;
    std::map<int, std::shared_ptr<const PlatoonFileTable>> platoonTables;
};

// Ids of the same level letter and nation share one file; a failed lookup is stored as null so it
// is not retried. Without the cache, or for an empty id, every call looks the file up again.
std::shared_ptr<const OobFileText> FileOfUnit(LoadRun& run, std::string_view id)
{
    const auto find = [&] {
        const std::optional<std::filesystem::path> path = OpenOobFile(run.context, id);
        return path ? run.context.fileCache.Oob(*path, run.context.cacheFiles) : nullptr;
    };
    if (!run.context.cacheFiles || id.empty())
        return find();
    const std::pair<char, int> key { id.front(), GetUnitIdNation(id) };
    const auto held = run.files.find(key);
    if (held != run.files.end())
        return held->second;
    return run.files[key] = find();
}

// Strength and full strength both come from the line, so the unit starts at full strength; id,
// dates and number stay as they were.
void TakePlatoonValues(UnitRecord& unit, const PlatoonLineValues& values)
{
    unit.m_strength = values.strength;
    unit.m_fullStrength = values.strength;
    unit.m_size = values.size;
    unit.m_oobValues = values.values;
    unit.m_leader = values.leader;
}

// With the cache on, the nation's table is fetched once a load; a missing table or type leaves the
// unit as it was.
void RefreshPlatoon(LoadRun& run, UnitRecord& unit)
{
    const std::optional<std::uint32_t> number = PlatoonTypeNumber(unit.m_id);
    if (!run.context.cacheFiles || !number) {
        RefreshPlatoonFromFile(run.context, unit);
        return;
    }
    const int nation = GetUnitIdNation(unit.m_id);
    auto held = run.platoonTables.find(nation);
    if (held == run.platoonTables.end()) {
        const std::optional<std::filesystem::path> path = FindPlatoonFile(run.context, nation);
        held = run.platoonTables.emplace(nation, path ? run.context.fileCache.Platoons(*path) : nullptr).first;
    }
    if (!held->second)
        return;
    const auto found = held->second->byType.find(*number);
    if (found != held->second->byType.end())
        TakePlatoonValues(unit, found->second);
}

// Reads the block line at index i with its variant lines and returns the
// version valid at the date, its later variants as its successors.
std::unique_ptr<UnitRecord> ReadBlockEntry(
    LoadRun& run, const std::vector<std::string_view>& lines, std::size_t& i, const OobLineOptions& lineOptions = {})
{
    // The base line's version first, then each variant's, in file order; lines that make no unit
    // (withheld or no winner) drop out.
    std::vector<std::unique_ptr<UnitRecord>> chain;
    OobLine line = ParseOobLine(run.context, run.base, PrepareOobLine(lines[i++]), lineOptions);
    std::string previousId = line.id;
    bool more = line.hasVariant;
    if (line.unit)
        chain.push_back(std::move(line.unit));
    while (more && i < lines.size()) {
        // A blank line ends the block even while variants are expected.
        const std::string text = PrepareOobLine(lines[i++]);
        if (text.empty())
            break;
        OobLineOptions options = lineOptions;
        // Each variant starts its choice at the id chosen before it, so a unit's alternatives can
        // only move forward.
        options.variedId = previousId;
        OobLine variant = ParseOobLine(run.context, run.base, text, options);
        more = variant.hasVariant;
        if (!variant.id.empty())
            previousId = variant.id;
        if (variant.unit)
            chain.push_back(std::move(variant.unit));
    }
    std::size_t chosen = chain.size();
    for (std::size_t k = 0; k < chain.size(); ++k) {
        // Every version starts at strength 5; platoons take theirs from the platoon file later.
        chain[k]->m_strength = 5;
        // The first version whose window holds the date is taken.
        if (chosen == chain.size() && IsDateInWindow(run.date, chain[k]->m_availableFrom, chain[k]->m_availableTo))
            chosen = k;
    }
    // No version fits the date: nothing is returned, but its lines are still consumed.
    if (chosen == chain.size())
        return nullptr;
    // Built from the back so each version carries its own successor before it is moved: with three
    // versions and the first chosen, version 1 takes 2, then 0 takes 1. Versions before the chosen
    // one are freed.
    for (std::size_t k = chain.size() - 1; k > chosen; --k)
        chain[k - 1]->m_nextSuccessor = std::move(chain[k]);
    return std::move(chain[chosen]);
}

bool LoadChildren(LoadRun& run, UnitRecord& unit, int depth)
{
    // The root is loaded at depth 1.
    if (depth > kMaxFormationDepth) {
        run.refusal = "Formation " + unit.m_id + " is nested more than 16 deep";
        return false;
    }
    // Rebuilt below as the sum of the children's sizes.
    unit.m_size = 0;
    const std::shared_ptr<const OobFileText> file = FileOfUnit(run, unit.m_id);
    if (!file)
        return true;
    const std::vector<std::string_view>& lines = file->Lines();
    // The block starts after the first line containing the id, usually the unit's own, and ends at
    // the first line that prepares to empty, which includes a line holding only a bracketed note.
    const int start = file->FindFirstLineContaining(unit.m_id);
    // A unit not found in its file has no children; the load still goes on.
    if (start < 0)
        return true;
    std::size_t i = static_cast<std::size_t>(start) + 1;
    SkipVariantLines(lines, lines[static_cast<std::size_t>(start)], i);

    std::vector<std::unique_ptr<UnitRecord>> children;
    std::int64_t total = 0;
    while (i < lines.size() && !PrepareOobLine(lines[i]).empty()) {
        const std::size_t before = i;
        std::unique_ptr<UnitRecord> child = ReadBlockEntry(run, lines, i);
        // Skipped variant lines count toward the line limit too.
        run.lines += static_cast<int>(i - before);
        if (run.lines > kMaxLoadedLines) {
            run.refusal = "Formation " + unit.m_id + " holds too many units";
            return false;
        }
        if (!child)
            continue;
        if (++run.units > kMaxLoadedUnits) {
            run.refusal = "Formation " + unit.m_id + " holds too many units";
            return false;
        }
        child->m_parent = &unit;
        // A child's morale is raised to its parent's when lower.
        child->m_morale = std::max(child->m_morale, unit.m_morale);
        // Platoons take their values from the platoon file; any other unit loads its own block.
        if (!child->m_id.empty() && child->m_id.front() == 'P') {
            RefreshPlatoon(run, *child);
        } else if (!LoadChildren(run, *child, depth + 1)) {
            // The children read so far are not yet attached, so a refused load adds nothing to
            // this unit.
            return false;
        }
        total += child->m_size;
        children.push_back(std::move(child));
    }
    // Attached only after the whole block is read.
    for (std::unique_ptr<UnitRecord>& child : children)
        AttachChildUnit(std::move(child), unit);
    // The total is 64-bit and held to the int32 range.
    unit.m_size = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    return true;
}

} // namespace

// "$" or "@" become two blanks, "#" or ")" one, and a '.' second in the name a blank; the left
// trim then removes them, so "#.Div" gives "Div".
std::string CleanListedName(std::string name)
{
    if (!name.empty()) {
        if (name.front() == '$' || name.front() == '@')
            name.replace(0, 1, "  ");
        else if (name.front() == '#' || name.front() == ')')
            name.front() = ' ';
    }
    if (name.size() > 1 && name[1] == '.')
        name[1] = ' ';
    return std::string(TrimLeft(name));
}

// Cuts the line at its first CR or LF, drops "[...]" notes, turns control characters into blanks
// and trims the left. A line of blanks or notes alone comes back empty, which callers take as a
// block end.
std::string PrepareOobLine(std::string_view line)
{
    const std::size_t end = line.find_first_of("\r\n");
    if (end != std::string_view::npos)
        line = line.substr(0, end);
    std::string text;
    text.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '[') {
            const std::size_t close = line.find(']', i);
            // An unclosed '[' drops the rest of the line.
            if (close == std::string_view::npos)
                break;
            i = close;
            continue;
        }
        // A control character would stay in a name that no campaign file
        // could hold: it reads as a blank.
        const auto byte = static_cast<unsigned char>(line[i]);
        text.push_back((byte < 0x20 && line[i] != '\t') || byte == 0x7F ? ' ' : line[i]);
    }
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

OobLine ParseOobLine(
    CampaignContext& context, const LevelNumberBase& base, std::string_view line, const OobLineOptions& options)
{
    OobLine result;
    // An over-long line parses to nothing.
    if (line.size() > kMaxCampaignLineLength)
        return result;
    OobTokens tokens(line);
    std::int32_t numbers[4] = {};
    // From year, from month, to year, to month; any one missing or not an integer refuses the
    // line.
    for (std::int32_t& number : numbers)
        if (!TokenToInt(tokens.Next(), number))
            return result;
    std::int32_t from = 0;
    std::int32_t to = 0;
    if (!MonthKey(numbers[0], numbers[1], from) || !MonthKey(numbers[2], numbers[3], to))
        return result;
    if (tokens.Peek() == "+") {
        tokens.Next();
        result.hasVariant = true;
    }

    std::string id;
    std::string_view token = tokens.Next();
    if (!token.empty() && token.front() == '(') {
        std::vector<Candidate> candidates;
        while (!token.empty() && token.front() == '(') {
            Candidate candidate;
            std::string_view percent = token.substr(1);
            if (!percent.empty() && percent.back() == ')')
                percent.remove_suffix(1);
            // The group must hold an integer alone, e.g. "(30)".
            if (!TakeInt(percent, candidate.percent) || !IsBlankLine(percent))
                return result;
            candidate.id = HeldId(tokens.Next());
            if (candidate.id.empty())
                return result;
            candidates.push_back(std::move(candidate));
            // The run ends at the first token that is not a group.
            if (tokens.Peek().empty() || tokens.Peek().front() != '(')
                break;
            token = tokens.Next();
        }
        const int winner = ChooseCandidate(context, base, candidates, options, HeldId(options.variedId));
        // The line read well even when no candidate wins, so callers can tell that from a
        // malformed line.
        result.parsed = true;
        if (winner < 0)
            return result;
        id = candidates[static_cast<std::size_t>(winner)].id;
    } else {
        id = HeldId(token);
        if (id.empty())
            return result;
        result.parsed = true;
    }
    result.id = id;

    auto unit = std::make_unique<UnitRecord>();
    unit->m_id = id;
    unit->m_availableFrom = from;
    unit->m_availableTo = to;
    unit->m_morale = 6;
    // A lone digit before the name is the morale.
    std::string_view nameToken = tokens.Next();
    // A single digit followed by a blank or the end is the morale, e.g. "5 Rifles"; "3rd" or "5$"
    // is a name. Without one the morale is 6.
    if (nameToken.size() == 1 && IsDigitChar(nameToken.front())
        && (tokens.After() == '\0' || IsTokenBlank(tokens.After()))) {
        unit->m_morale = nameToken.front() - '0';
        nameToken = tokens.Next();
    }

    // Begins at a template character when Next stopped there.
    const std::string_view rest = TrimLeft(tokens.Rest());
    const std::optional<std::string> expanded = ExpandTemplate(context, rest, id, options);
    if (!expanded)
        return result;
    std::string name(nameToken);
    // The first name token and the expanded rest are joined by one blank.
    if (!name.empty() && !expanded->empty())
        name += ' ';
    name += *expanded;
    name = std::string(TrimRight(name));
    if (name.size() > kMaxNameLength)
        name.resize(kMaxNameLength);
    unit->m_name = std::move(name);

    // A withheld id reads and sets result.id but gives no unit.
    if (IsWithheldUnitId(id))
        return result;
    // A listing takes no unit number, so looking at lists does not use numbers up.
    if (options.mode != OobLineMode::kListing)
        unit->m_number = context.TakeUnitNumber();
    result.unit = std::move(unit);
    return result;
}

// Nations 0..99 first try "StemNN.OOB", e.g. "Battalion07.OOB"; then the plain file. Level 5 is
// the campaign file, and a level outside 0..5 is the army file.
std::optional<std::filesystem::path> FindOobFile(const CampaignContext& context, int level, int nation)
{
    static constexpr const char* kStems[] = { "Company", "Battalion", "Regiment", "Brigade", "Division", "Campaign" };
    static constexpr const char* kPlain[]
        = { "Company.OOB", "Battalion.OOB", "Regiment.OOB", "Brigade.OOB", "Division.OOB", "Campaign.oob" };
    const bool known = level >= 0 && level <= 5;
    const char* stem = known ? kStems[level] : "Army";
    if (nation >= 0 && nation <= 99) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%02d.OOB", stem, nation);
        if (auto path = Locate(context, name))
            return path;
    }
    return Locate(context, known ? kPlain[level] : "Army.OOB");
}

std::optional<std::filesystem::path> OpenOobFile(const CampaignContext& context, std::string_view id)
{
    if (id.empty())
        return std::nullopt;
    // Platoon ids are looked up in the platoon files.
    if (id.front() == 'P')
        return FindPlatoonFile(context, GetUnitIdNation(HeldId(id)));
    return FindOobFile(context, LevelOfLetter(id.front()), GetUnitIdNation(id));
}

std::unique_ptr<UnitRecord> LoadFormationFromOob(
    CampaignContext& context, const LevelNumberBase& base, std::int32_t date, int nation, std::string_view id)
{
    // Seeded once a load, before any line is parsed.
    context.random->SeedRandom();
    const std::optional<std::filesystem::path> path
        = FindOobFile(context, id.empty() ? 6 : LevelOfLetter(id.front()), nation);
    const std::shared_ptr<const OobFileText> file = path ? context.fileCache.Oob(*path, context.cacheFiles) : nullptr;
    const std::string wanted = HeldId(id);
    std::unique_ptr<UnitRecord> root;
    if (file && !wanted.empty()) {
        OobLineOptions options;
        options.mode = OobLineMode::kRoot;
        // The first line whose unit has the wanted id is the root; root mode lets each choice
        // candidate use its level's stored number.
        for (std::string_view raw : file->Lines()) {
            const std::string line = PrepareOobLine(raw);
            if (line.empty())
                continue;
            OobLine parsed = ParseOobLine(context, base, line, options);
            if (parsed.unit && parsed.unit->m_id == wanted) {
                root = std::move(parsed.unit);
                break;
            }
        }
    }
    if (!root) {
        context.ShowMessage("No Units on File", "");
        return nullptr;
    }
    // The root starts at strength 5, as each block version does.
    root->m_strength = 5;
    // One run covers the whole tree, so its limits are load-wide.
    LoadRun run { context, base, date, 0, 0, {}, {}, {} };
    if (!LoadChildren(run, *root, 1)) {
        context.ShowMessage(run.refusal, "Load Error");
        return nullptr;
    }
    return root;
}

std::int32_t LoadFormationChildren(
    CampaignContext& context, const LevelNumberBase& base, UnitRecord& unit, std::int32_t date)
{
    LoadRun run { context, base, date, 0, 0, {}, {}, {} };
    // Loaded below a copy first, so that a refused load leaves the node as it was.
    std::unique_ptr<UnitRecord> scratch = unit.CopyValues();
    if (!LoadChildren(run, *scratch, 1)) {
        context.ShowMessage(run.refusal, "Load Error");
        return -1;
    }
    // Each child is unlinked from the copy, its sibling taken first so the rest of the list is
    // kept, then attached to the unit.
    while (scratch->m_firstChild) {
        std::unique_ptr<UnitRecord> child = std::move(scratch->m_firstChild);
        scratch->m_firstChild = std::move(child->m_nextSibling);
        AttachChildUnit(std::move(child), unit);
    }
    // Returns the loaded size; -1 above means the unit was not touched.
    unit.m_size = scratch->m_size;
    return unit.m_size;
}

bool RefreshPlatoonFromFile(CampaignContext& context, UnitRecord& unit)
{
    // False leaves the unit unchanged.
    const std::optional<PlatoonLineValues> values = LookUpPlatoon(context, unit.m_id);
    if (!values)
        return false;
    TakePlatoonValues(unit, *values);
    return true;
}

bool FindPlatoonLine(CampaignContext& context, UnitRecord& record, std::string_view id)
{
    const std::optional<PlatoonLineValues> values = LookUpPlatoon(context, id);
    if (!values)
        return false;
    // The record becomes a fresh platoon: id, dates and values from the line, a new unit number,
    // and no children or sibling.
    record.m_id = values->id;
    record.m_strength = values->strength;
    record.m_fullStrength = values->strength;
    record.m_size = values->size;
    record.m_oobValues = values->values;
    record.m_availableFrom = values->availableFrom;
    record.m_availableTo = values->availableTo;
    record.m_leader = values->leader;
    record.m_number = context.TakeUnitNumber();
    record.m_firstChild.reset();
    record.m_lastChild = nullptr;
    record.m_nextSibling.reset();
    return true;
}

std::vector<FormationListRow> ListCampaignFormations(
    CampaignContext& context, const LevelNumberBase& base, int nation, int /*level*/, std::int32_t date, int typeDigit)
{
    std::vector<FormationListRow> rows;
    // Only the campaign file (level 5) of the nation is read.
    const std::optional<std::filesystem::path> path = FindOobFile(context, 5, nation);
    const std::shared_ptr<const OobFileText> file = path ? context.fileCache.Oob(*path, context.cacheFiles) : nullptr;
    if (!file)
        return rows;
    OobLineOptions options;
    options.mode = OobLineMode::kListing;
    for (std::string_view raw : file->Lines()) {
        const std::string line = PrepareOobLine(raw);
        if (line.empty())
            continue;
        const OobLine parsed = ParseOobLine(context, base, line, options);
        const UnitRecord* unit = parsed.unit.get();
        // Keeps corps ('K') lines valid at the date whose nation and type digit match; HeldId
        // never yields an empty id, so front() is defined.
        if (!unit || unit->m_id.front() != 'K' || !IsDateInWindow(date, unit->m_availableFrom, unit->m_availableTo)
            || GetUnitIdNation(unit->m_id) != nation || GetUnitIdTypeDigit(unit->m_id) != typeDigit)
            continue;
        FormationListRow row;
        // Names are cleaned and cut to 99 characters, ids to 23.
        row.name = CleanListedName(unit->m_name).substr(0, 99);
        row.id = unit->m_id.substr(0, 23);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::unique_ptr<UnitRecord>> ListFormationSubunits(CampaignContext& context, const LevelNumberBase& base,
    std::string_view id, std::int32_t date, std::string_view listingNumberText)
{
    // One level only: no recursion and no platoon refresh; each entry is the version valid at the
    // date with its successors.
    std::vector<std::unique_ptr<UnitRecord>> subunits;
    const std::optional<std::filesystem::path> path = OpenOobFile(context, id);
    const std::shared_ptr<const OobFileText> file = path ? context.fileCache.Oob(*path, context.cacheFiles) : nullptr;
    if (!file || id.empty())
        return subunits;
    const std::vector<std::string_view>& lines = file->Lines();
    const int start = file->FindFirstLineContaining(id);
    if (start < 0)
        return subunits;
    std::size_t i = static_cast<std::size_t>(start) + 1;
    // The formation's own variant lines are not subunits.
    SkipVariantLines(lines, lines[static_cast<std::size_t>(start)], i);
    LoadRun run { context, base, date, 0, 0, {}, {}, {} };
    OobLineOptions options;
    options.mode = OobLineMode::kListing;
    options.listingNumberText = listingNumberText;
    // A blank line ends the block.
    while (i < lines.size() && !PrepareOobLine(lines[i]).empty()) {
        if (std::unique_ptr<UnitRecord> unit = ReadBlockEntry(run, lines, i, options))
            subunits.push_back(std::move(unit));
    }
    return subunits;
}
