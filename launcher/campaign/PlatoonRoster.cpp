/*
 * Turns the platoons of a force tree into a flat list of entries, changes them as a list and puts
 * the results back into the tree. A roster collects its entries once, at construction, with an
 * explicit-stack walk. Battle losses then overwrite strengths, and AddBattleExperience raises
 * experience and morale. WriteRosterBack matches entries to units by number;
 * CopyExperienceToPlatoons matches them by position. ReplacementSession keeps a pointer to the
 * roster it changes, so the roster must outlive it; RunReplacementDialog writes the results back,
 * and OfferBattleReplacements saves the campaign only when points were spent.
 */
#include "launcher/campaign/PlatoonRoster.h"
#include "model/IntRange.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/CampaignParameters.h"
#include "model/DataFile.h"
#include "model/TextScan.h"

namespace {

// The kept strength and morale copy the current ones, so ApplyReplacement later blends against the
// platoon as it stood when the roster was collected.
PlatoonRosterEntry MakeEntry(const UnitRecord& unit)
{
    PlatoonRosterEntry entry;
    entry.m_id = unit.m_id;
    entry.m_number = unit.m_number;
    entry.m_leader = unit.m_leader;
    entry.m_experience = unit.m_experience;
    entry.m_strength = unit.m_strength;
    entry.m_morale = unit.m_morale;
    entry.m_maxStrength = unit.m_fullStrength;
    entry.m_keptStrength = unit.m_strength;
    entry.m_keptMorale = unit.m_morale;
    return entry;
}

// The first `count` integers of the line; false when any is missing or does
// not fit.
template <std::size_t N> bool ReadLineInts(std::string_view line, std::array<std::int32_t, N>& values)
{
    // TakeInt consumes from the front of the view, so values fill in line order and the first one
    // is the line's own tag.
    for (std::int32_t& value : values)
        if (!TakeInt(line, value))
            return false;
    return true;
}

// Lines of the head a saved battle of the version carries; 0 for a version
// no reader accepts.
int BattleHeadLines(std::int32_t version)
{
    // The version line itself counts as the first head line, e.g. version 5 means 11 more lines
    // are passed before the unit lines.
    if (version == 1)
        return 10;
    if (version >= 2 && version <= 9)
        return 12;
    if (version == 10)
        return 13;
    return 0;
}

} // namespace

// The size is checked first, so a short id is never indexed at position 3.
bool IsCommanderUnitId(const std::string& id) { return id.size() >= 4 && id[0] == 'P' && id[3] == '4'; }

PlatoonRoster::PlatoonRoster(UnitRecord* root, RosterMode mode, bool includeLoneUnits, bool subtreeOnly)
    : m_mode(mode)
    , m_root(root)
    , m_includeLoneUnits(includeLoneUnits)
{
    CollectRosterUnits(root, subtreeOnly);
}

PlatoonRoster::PlatoonRoster(
    UnitRecord* root, const std::filesystem::path& battleFile, std::int32_t commanderUnit, bool includeLoneUnits)
    : m_mode(RosterMode::kBattleResult)
    , m_root(root)
    , m_includeLoneUnits(includeLoneUnits)
    , m_commanderUnit(commanderUnit)
{
    CollectRosterUnits(root, false);
    ReadBattleLosses(battleFile);
}

void PlatoonRoster::CollectRosterUnits(UnitRecord* root, bool subtreeOnly)
{
    // Children go to the head of the list and lone units to its end: the
    // two halves are kept apart and joined at the end.
    std::vector<PlatoonRosterEntry> heads; // reversed
    std::vector<PlatoonRosterEntry> tails;
    std::vector<UnitRecord*> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty()) {
        UnitRecord* unit = stack.back();
        stack.pop_back();
        // With subtreeOnly the root's own siblings are never pushed, but siblings of the units
        // below it still are.
        if (unit->m_nextSibling && (unit != root || !subtreeOnly))
            stack.push_back(unit->m_nextSibling.get());
        // The child is pushed after the sibling and so popped first: the walk goes depth-first,
        // children before later siblings.
        if (unit->m_firstChild)
            stack.push_back(unit->m_firstChild.get());
        // Only qualifying units contribute, but what they contribute is their children, whatever
        // the children's own role.
        const bool qualifies = unit->m_role == 1 || unit->m_role == 2 || m_mode == RosterMode::kAllUnits;
        if (!qualifies)
            continue;
        // A qualifying unit without children is a lone unit and goes to the tail half.
        if (!unit->m_firstChild) {
            if (m_includeLoneUnits)
                tails.push_back(MakeEntry(*unit));
            continue;
        }
        for (const UnitRecord* child = unit->m_firstChild.get(); child; child = child->m_nextSibling.get()) {
            // In replacement mode a child already at full strength is left out, since it has
            // nothing to receive.
            if (m_mode == RosterMode::kReplacements && child->m_strength == child->m_fullStrength)
                continue;
            if (!m_includeLoneUnits && IsCommanderUnitId(child->m_id))
                continue;
            heads.push_back(MakeEntry(*child));
        }
    }
    // Reversing the heads gives the order a push-to-front list would have: children A and B
    // collected before C end up as C, B, A.
    m_entries.assign(std::make_move_iterator(heads.rbegin()), std::make_move_iterator(heads.rend()));
    m_entries.insert(m_entries.end(), std::make_move_iterator(tails.begin()), std::make_move_iterator(tails.end()));
}

void PlatoonRoster::ReadBattleLosses(const std::filesystem::path& battleFile)
{
    std::string text;
    if (ReadDataFileText(battleFile.string(), text) != DataFileRead::kRead)
        return;
    LineReader reader(std::span<char>(text.data(), text.size()));
    std::string_view line;
    std::int32_t version = 0;
    // The first line must hold the version; a missing or non-numeric first line leaves every
    // strength as collected.
    if (!reader.Next(line) || !TakeInt(line, version))
        return;
    const int headLines = BattleHeadLines(version);
    if (headLines == 0)
        return;
    for (int passed = 1; passed < headLines; ++passed)
        if (!reader.Next(line))
            return;
    while (reader.Next(line)) {
        // A line beginning with "-1" ends the unit lines.
        if (TrimLeft(line).starts_with("-1"))
            break;
        std::string_view rest = line;
        std::int32_t tag = 0;
        // A line without a leading integer is skipped.
        if (!TakeInt(rest, tag))
            continue;
        std::int32_t number = 0;
        std::int32_t strength = 0;
        // Tag 0 lines carry 10 integers, the tag included: the unit number is the 5th and the
        // strength the 8th.
        if (tag == 0) {
            std::array<std::int32_t, 10> values {};
            if (!ReadLineInts(line, values))
                continue;
            number = values[4];
            strength = values[7];
        } else if (tag == 15 || tag == 16) {
            std::array<std::int32_t, 8> values {};
            if (!ReadLineInts(line, values))
                continue;
            number = values[2];
            strength = values[5];
            // On a tag 15 line only the commander's unit keeps its strength, and it is recorded as
            // hit; any other unit's strength becomes 0.
            if (tag == 15) {
                if (number == m_commanderUnit)
                    m_commanderHit = true;
                else
                    strength = 0;
            }
        } else {
            continue;
        }
        // Numbers that are not in the roster are ignored; a later line for the same number
        // overwrites an earlier one.
        if (PlatoonRosterEntry* entry = FindRosterEntry(number))
            entry->m_strength = strength;
    }
}

void PlatoonRoster::AddBattleExperience(std::int32_t score, const std::filesystem::path& folder)
{
    // The product is taken in 64 bits so it cannot overflow, e.g. score 250 gives 12, while score
    // 10 gives 0 and is raised to 1.
    const std::int64_t gain = std::max<std::int64_t>(static_cast<std::int64_t>(score) * 5 / 100, 1);
    for (PlatoonRosterEntry& entry : m_entries)
        entry.m_experience = ClampToInt(entry.m_experience + gain);
    ApplyMoraleLevels(ReadMoraleThresholds(folder, 8));
}

void PlatoonRoster::ApplyMoraleLevels(const std::array<std::int32_t, 9>& thresholds)
{
    for (PlatoonRosterEntry& entry : m_entries) {
        // A morale outside the table's levels has no threshold to meet.
        if (entry.m_morale < 0 || entry.m_morale >= 9)
            continue;
        // At most one step is taken per call, e.g. morale 3, threshold 20, experience 25 becomes
        // morale 4 with experience 5.
        const std::int32_t needed = thresholds[static_cast<std::size_t>(entry.m_morale)];
        if (entry.m_experience < needed)
            continue;
        ++entry.m_morale;
        entry.m_experience = ClampToInt(static_cast<std::int64_t>(entry.m_experience) - needed);
    }
}

void PlatoonRoster::WriteRosterBack(bool flag)
{
    std::vector<std::pair<UnitRecord*, bool>> stack;
    if (m_root)
        stack.emplace_back(m_root, flag);
    while (!stack.empty()) {
        const auto [unit, on] = stack.back();
        stack.pop_back();
        // Entries are matched by unit number; a unit with no entry is left as it is.
        if (on)
            if (const PlatoonRosterEntry* entry = FindRosterEntry(unit->m_number))
                WriteRosterEntryToUnit(*entry, *unit);
        // The sibling is visited first: pushed last.
        if (unit->m_firstChild)
            stack.emplace_back(unit->m_firstChild.get(), on);
        // A child inherits its parent's flag unchanged, so a role-1 unit switches writing on for
        // its later siblings and everything below them, but not for itself or its own children.
        if (unit->m_nextSibling)
            stack.emplace_back(unit->m_nextSibling.get(), on || unit->m_role == 1);
    }
}

PlatoonRosterEntry* PlatoonRoster::FindRosterEntry(std::int32_t number)
{
    // Only the first entry with a given number can be found; any later duplicates are unreachable
    // by number.
    const auto found = std::ranges::find(m_entries, number, &PlatoonRosterEntry::m_number);
    return found == m_entries.end() ? nullptr : &*found;
}

void WriteRosterEntryToUnit(const PlatoonRosterEntry& entry, UnitRecord& unit)
{
    unit.m_strength = entry.m_strength;
    unit.m_morale = entry.m_morale;
    unit.m_experience = entry.m_experience;
}

void CopyExperienceToPlatoons(const PlatoonRoster& roster, UnitRecord* root)
{
    const std::vector<PlatoonRosterEntry>& entries = roster.Entries();
    std::vector<std::pair<UnitRecord*, std::size_t>> stack;
    if (root)
        stack.emplace_back(root, 0);
    while (!stack.empty()) {
        auto [unit, current] = stack.back();
        stack.pop_back();
        // Once the entries run out, that branch stops; other stacked branches still go on.
        if (current >= entries.size())
            continue;
        if (!unit->m_id.empty() && unit->m_id.front() == 'P') {
            unit->m_experience = entries[current].m_experience;
            unit->m_morale = entries[current].m_morale;
            // The advanced index is handed to both the sibling and the child, e.g. a platoon that
            // takes entry 0 lets both its sibling and its first child start at entry 1.
            ++current;
        }
        if (unit->m_nextSibling)
            stack.emplace_back(unit->m_nextSibling.get(), current);
        if (unit->m_firstChild)
            stack.emplace_back(unit->m_firstChild.get(), current);
    }
}

bool ApplyReplacement(PlatoonRosterEntry& entry)
{
    const std::int64_t strength = static_cast<std::int64_t>(entry.m_strength) + 1;
    // A strength that stays at or below zero has nothing to blend against.
    if (strength > entry.m_maxStrength || strength < entry.m_keptStrength || strength < 1)
        return false;
    const std::int64_t kept = entry.m_keptStrength;
    // Integer division truncates, e.g. kept strength 10 and morale 6 going to strength 11 gives
    // (60 + 4) / 11 = 5.
    const std::int64_t morale = (kept * entry.m_keptMorale + (strength - kept) * 4) / strength;
    entry.m_strength = static_cast<std::int32_t>(strength);
    entry.m_morale = ClampToInt(morale);
    return true;
}

ReplacementSession::ReplacementSession(PlatoonRoster& roster, std::int32_t points)
    : m_roster(&roster)
    , m_points(points)
{
    FillReplacementList();
}

void ReplacementSession::FillReplacementList()
{
    m_rows.clear();
    for (const PlatoonRosterEntry& entry : m_roster->Entries())
        if (entry.m_maxStrength > entry.m_strength)
            m_rows.push_back(MakeRow(entry));
    // The selection is reset to 0 even when there are no rows; SelectedEntry returns null in that
    // case.
    m_selected = 0;
}

ReplacementSession::Row ReplacementSession::MakeRow(const PlatoonRosterEntry& entry) const
{
    return { std::string(TrimRight(entry.m_leader)) + " Strength-" + std::to_string(entry.m_strength) + " Max Strength-"
            + std::to_string(entry.m_maxStrength) + " Morale-" + std::to_string(entry.m_morale),
        entry.m_number };
}

void ReplacementSession::Select(int row)
{
    if (row >= 0 && static_cast<std::size_t>(row) < m_rows.size())
        m_selected = row;
}

PlatoonRosterEntry* ReplacementSession::SelectedEntry() const
{
    if (static_cast<std::size_t>(m_selected) >= m_rows.size())
        return nullptr;
    // The row refers to its platoon by unit number, so the change lands in the roster's own entry.
    return m_roster->FindRosterEntry(m_rows[static_cast<std::size_t>(m_selected)].number);
}

bool ReplacementSession::AddReplacement()
{
    PlatoonRosterEntry* entry = SelectedEntry();
    // Points are checked before the entry is touched, so a refused replacement costs nothing.
    if (!entry || m_points <= 0 || !ApplyReplacement(*entry))
        return false;
    --m_points;
    // Only the text is refreshed; the row stays in the list even when the platoon is now at full
    // strength.
    m_rows[static_cast<std::size_t>(m_selected)].text = MakeRow(*entry).text;
    return true;
}

std::string ReplacementSession::StrengthLabel() const
{
    const PlatoonRosterEntry* entry = SelectedEntry();
    return "Platoon Strength: " + std::to_string(entry ? entry->m_strength : 0);
}

std::string ReplacementSession::MoraleLabel() const
{
    const PlatoonRosterEntry* entry = SelectedEntry();
    return "Platoon Morale: " + std::to_string(entry ? entry->m_morale : 0);
}

std::string ReplacementSession::PointsLabel() const { return "Total Replacement Points: " + std::to_string(m_points); }

std::int32_t RunReplacementDialog(PlatoonRoster& roster, std::int32_t points, const ReplacementChooser& chooser)
{
    ReplacementSession session(roster, points);
    // An empty chooser is treated like no player input: the dialog adds nothing.
    if (!session.Rows().empty() && chooser)
        chooser(session);
    // Every platoon offered takes what it was given, wherever it stands in
    // the tree: a write-back that starts with its flag off passes over the
    // units before the commander's own and the first of each first family,
    // and a point spent on one of them would be lost.
    roster.WriteRosterBack(true);
    return session.Points();
}

std::string OfferBattleReplacements(
    CampaignContext& context, PlatoonRoster& roster, std::int32_t points, const ReplacementChooser& chooser)
{
    // Unchanged points mean nothing was bought, so nothing is saved.
    if (RunReplacementDialog(roster, points, chooser) == points)
        return {};
    return SaveCampaign(context, context.g_campaign, CampaignUndoStep::kBattle);
}
