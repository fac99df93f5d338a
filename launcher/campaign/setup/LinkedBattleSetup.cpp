#include "launcher/campaign/setup/LinkedBattleSetup.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "launcher/campaign/BattleResult.h"
#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/CampaignTables.h"
#include "launcher/campaign/LinkedCampaign.h"
#include "model/DataFile.h"
#include "model/GameData.h"
#include "model/TextScan.h"

namespace {

constexpr const char* kReadErrorText = "Error reading campaign data";
constexpr const char* kDataErrorText = "Error in campaign data";

// The first N numbers of the line; false unless every one reads.
template <std::size_t N> bool ReadNumbers(std::string_view line, std::array<std::int32_t, N>& numbers)
{
    for (std::int32_t& number : numbers)
        if (!TakeInt(line, number))
            return false;
    return true;
}

// The line's numbers when it holds just so many and nothing else: the
// battle reader takes a record from its own line only, so a line of any
// other shape is no record to rewrite (and is refused as it stands).
bool ReadWholeLine(std::string_view line, std::span<std::int32_t> numbers)
{
    for (std::int32_t& number : numbers)
        if (!TakeInt(line, number))
            return false;
    return IsBlankLine(line);
}

void AppendNumbers(std::string& line, std::span<const std::int32_t> numbers, bool withCounters)
{
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            line += ' ';
        line += std::to_string(numbers[i]);
    }
    if (withCounters)
        line += " 3 3 3";
}

// The battle's version and where its head ends (after the line its last
// value stands on), as the game's battle reader reads them.
bool MeasureBattleHead(const std::string& text, int& version, std::size_t& headEnd)
{
    CGameData probe;
    TextScanner in(text);
    if (!probe.ReadBattleHeader(in))
        return false;
    // A head that ends in numbers stops before its line end; one that ends
    // in the file names (the oldest) after it.
    if (in.Position() > 0 && in.Position() <= text.size() && text[in.Position() - 1] != '\n')
        in.SkipLine();
    version = probe.m_version;
    headEnd = std::min(in.Position(), text.size());
    return true;
}

// The lines of a text, each without its line feed; an unterminated last
// line counts.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::string_view WithoutReturn(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool LeadsWithMinusOne(std::string_view line)
{
    std::int32_t value = 0;
    return TakeInt(line, value) && value == -1;
}

} // namespace

void ClearBattleSelection(UnitRecord* unit)
{
    // Siblings by iteration and subunits by an explicit stack: no call depth.
    std::vector<UnitRecord*> pending { unit };
    while (!pending.empty()) {
        UnitRecord* node = pending.back();
        pending.pop_back();
        for (; node; node = node->m_nextSibling.get()) {
            node->m_role = 0;
            if (node->m_firstChild)
                pending.push_back(node->m_firstChild.get());
        }
    }
}

LinePatch PatchBattleUnitLine(std::string& line, const UnitRecord* force, bool withCounters)
{
    // The tag, the hex, the unit's nine values, and its three counters when
    // the battle has them.
    std::array<std::int32_t, 15> numbers {};
    const std::span<std::int32_t> read(numbers.data(), withCounters ? 15 : 12);
    if (!ReadWholeLine(line, read) || numbers[0] != 0)
        return LinePatch::kUnchanged;
    const UnitRecord* unit = FindUnitByNumber(force, numbers[4]);
    if (!unit)
        return LinePatch::kUnchanged;
    if (unit->m_strength == 0) {
        line.clear();
        return LinePatch::kDropped;
    }
    numbers[7] = unit->m_strength;
    numbers[9] = unit->m_morale;
    line.clear();
    AppendNumbers(line, std::span(numbers.data(), 12), withCounters);
    return LinePatch::kRewritten;
}

LinePatch PatchBattleSubunitLine(std::string& line, const UnitRecord* force, bool withCounters)
{
    std::array<std::int32_t, 12> numbers {};
    if (!ReadWholeLine(line, std::span(numbers.data(), withCounters ? 12 : 9)))
        return LinePatch::kUnchanged;
    if (const UnitRecord* unit = FindUnitByNumber(force, numbers[1])) {
        // A member cannot leave its group's count: it stays with strength 1.
        numbers[4] = unit->m_strength == 0 ? 1 : unit->m_strength;
        numbers[6] = unit->m_morale;
    }
    line = "    ";
    AppendNumbers(line, std::span(numbers.data(), 9), withCounters);
    return LinePatch::kRewritten;
}

std::string CopyLinkedBattleFile(
    const CampaignContext& context, std::string_view source, std::string_view destination, const UnitRecord* force)
{
    std::string text;
    if (ReadDataFileText(context.PathOf(source).string(), text) != DataFileRead::kRead)
        return "Cannot read battle file " + std::string(source);
    // The head's length and the unit lines' counters follow the version.
    int version = 0;
    std::size_t headEnd = 0;
    if (!MeasureBattleHead(text, version, headEnd))
        return "Cannot read battle file " + std::string(source);
    const bool withCounters = version >= 7;
    const std::vector<std::string_view> lines = SplitLines(std::string_view(text).substr(headEnd));
    const bool lastLineEnded = !text.empty() && text.back() == '\n';

    std::string copy;
    copy.reserve(text.size() + text.size() / 4);
    copy.append(text, 0, headEnd);
    std::size_t i = 0;
    const auto put = [&copy, &lines, lastLineEnded](std::string_view line, std::size_t index) {
        copy += line;
        if (index + 1 < lines.size() || lastLineEnded)
            copy += '\n';
    };
    // The lines are taken as the battle reader takes its records: blank
    // lines passed over, a group's units the next lines after its own, every
    // other line a record named by the tag it leads with.
    std::int32_t members = 0;
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        std::string patched(line);
        std::string_view rest = line;
        std::int32_t tag = 0;
        if (IsBlankLine(line)) {
            // kept, and no record
        } else if (members > 0) {
            --members;
            PatchBattleSubunitLine(patched, force, withCounters);
        } else if (!TakeInt(rest, tag)) {
            // no record: the reader stops here, in the copy as well
        } else if (tag == -1) {
            put(line, i);
            ++i;
            break;
        } else if (tag == 0) {
            if (PatchBattleUnitLine(patched, force, withCounters) == LinePatch::kDropped)
                continue;
        } else if (tag == 7) {
            std::array<std::int32_t, 6> group {};
            members = ReadNumbers(line, group) ? group[5] : 0;
        }
        put(patched, i);
    }
    for (; i < lines.size(); ++i)
        put(lines[i], i);

    if (std::string fault = CampaignFileNameFault(destination); !fault.empty())
        return fault;
    const std::optional<std::filesystem::path> existing = LocateDataFile(context.PathOf(destination).string());
    const std::filesystem::path target = existing ? *existing : context.PathOf(destination);
    const std::string error = WriteFileAtomically(target, [&copy](std::ostream& out) {
        out.write(copy.data(), static_cast<std::streamsize>(copy.size()));
        return static_cast<bool>(out);
    });
    return error;
}

std::string ReadLinkedBriefing(const CampaignContext& context, std::string_view battleFile)
{
    std::string text;
    if (ReadDataFileText(context.PathOf(battleFile).string(), text) != DataFileRead::kRead)
        return {};
    const std::vector<std::string_view> lines = SplitLines(text);
    std::size_t i = 0;
    while (i < lines.size() && !LeadsWithMinusOne(lines[i]))
        ++i;
    i += 5; // the "-1" line and the four after it
    std::string briefing;
    for (bool first = true; i < lines.size(); ++i, first = false) {
        if (!first)
            briefing += ' ';
        briefing += WithoutReturn(lines[i]);
    }
    return briefing;
}

LinkedBattlePreparation PrepareLinkedCampaignBattle(CampaignContext& context, const ReplacementChooser& chooser)
{
    LinkedBattlePreparation result;
    CampaignRecord& campaign = context.g_campaign;
    LinkedCampaignTree tree;
    if (!tree.Read(context, campaign.m_regionPrefix).empty()) {
        context.ShowMessage(kReadErrorText, kCampaignErrorCaption);
        return result;
    }
    const LinkedBattleNode* node = tree.FindNode(campaign.m_linkedBattleId);
    if (!node || campaign.m_linkedBattleId <= 0) {
        context.ShowMessage(kDataErrorText, kCampaignErrorCaption);
        return result;
    }
    if (node->m_replacementPoints != 0) {
        PlatoonRoster roster(campaign.m_force.get(), RosterMode::kReplacements, false);
        // What was bought is the campaign's from now on, whether the battle
        // is finished or left and continued: the result is applied to the
        // campaign file, and the file is what a later start reads.
        if (std::string error = OfferBattleReplacements(context, roster, node->m_replacementPoints, chooser);
            !error.empty()) {
            // Not kept, so not bought: the campaign as its file holds it.
            static_cast<void>(ReadCampaign(context, campaign, campaign.m_name + ".ccl"));
            context.ShowMessage(error, kWriteErrorCaption);
            return result;
        }
    }
    if (!CopyLinkedBattleFile(context, node->m_battleFile, campaign.m_name + ".cpn", campaign.m_force.get()).empty()) {
        context.ShowMessage(kReadErrorText, kCampaignErrorCaption);
        return result;
    }
    SetMapMarker(context, node->m_mapX, node->m_mapY);
    result.briefing = ReadLinkedBriefing(context, node->m_battleFile);
    result.prepared = true;
    return result;
}
