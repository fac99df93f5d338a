/*
 * Reads and writes linked campaigns: a definition file of battle nodes linked by outcome, and a
 * ".ccl" save holding the definition's name, the current battle, the battle history and the force
 * tree. The definition is parsed with DefinitionCursor, which skips all white space before numbers
 * and takes text fields up to a '/' or the line end. MakeText writes saves and
 * ReadLinkedCampaignHeader reads them back in the same line order, the history oldest first on
 * disk and newest first in memory. ReadLinkedStartingForce follows a definition to a battle file
 * and then to its organisation file to build a new campaign's force.
 */
#include "launcher/campaign/LinkedCampaign.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/CampaignFiles.h"
#include "launcher/campaign/CampaignTextFields.h"
#include "launcher/campaign/OrderOfBattle.h"
#include "model/DataFile.h"
#include "model/Geometry.h"
#include "model/OrgTree.h"
#include "model/Scramble.h"

namespace {

// The definition read as formatted input reads it: numbers skip every white
// space, lines are taken whole.
class DefinitionCursor {
public:
    explicit DefinitionCursor(std::string_view text)
        : m_text(text)
        , m_rest(text)
    {
    }

    // Only white space is left.
    bool AtEnd() const { return TrimLeft(m_rest).empty(); }
    // The fold expression stops at the first TakeInt that fails, so the values after it keep what
    // they held.
    template <class... T> bool Read(T&... values) { return (TakeInt(m_rest, values) && ...); }
    // Drops the rest of the current line with its line end; on a last line without one, everything
    // left.
    void SkipLine()
    {
        const std::size_t end = m_rest.find('\n');
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
    }
    // The rest of the line without its line end; false at the end of the
    // text or for a line longer than the reader takes.
    bool ReadLine(std::string& line)
    {
        // Only a fully empty rest ends the text, so a last line without a line end is still read,
        // while a text ending in a line end gives no further empty line.
        if (m_rest.empty())
            return false;
        const std::size_t end = m_rest.find('\n');
        std::string_view text = m_rest.substr(0, end);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        // An over-long line is refused before SkipLine, so the cursor stays at its start.
        if (text.size() > kMaxTextLineLength)
            return false;
        SkipLine();
        line = std::string(text);
        return true;
    }
    void SkipBlanksInLine()
    {
        while (!m_rest.empty() && (m_rest.front() == ' ' || m_rest.front() == '\t'))
            m_rest.remove_prefix(1);
    }
    // The text up to the stop character (taken too) or the line end (left).
    std::string_view TakeUpTo(char stop)
    {
        // find gives npos for a missing character, so with neither present min gives npos and the
        // whole rest is taken. Example: rest "b1.btl/3 4" gives "b1.btl" and leaves "3 4".
        const std::size_t end = std::min(m_rest.find(stop), m_rest.find('\n'));
        std::string_view text = m_rest.substr(0, end);
        m_rest.remove_prefix(text.size());
        if (!m_rest.empty() && m_rest.front() == stop)
            m_rest.remove_prefix(1);
        // The '\r' is stripped only after the taken text left the rest, so when the line ends
        // before any stop the rest still begins with its '\n'.
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        return text;
    }
    bool Empty() const { return m_rest.empty(); }
    // At a line end (a carriage return before it included), which is taken.
    bool TakeLineEnd()
    {
        if (m_rest.starts_with("\r\n") || m_rest.starts_with('\n')) {
            SkipLine();
            return true;
        }
        return false;
    }
    void SkipOne() { m_rest.remove_prefix(m_rest.empty() ? 0 : 1); }
    int LineNumber() const
    {
        // Example: after two line ends have been consumed, the read part holds two '\n' and the
        // line number is 3.
        const std::string_view read = m_text.substr(0, m_text.size() - m_rest.size());
        return 1 + static_cast<int>(std::count(read.begin(), read.end(), '\n'));
    }

private:
    std::string_view m_text;
    std::string_view m_rest;
};

// How reading one node ended.
enum class NodeRead { kRead, kEnd, kFailed };

// An id above 0 is followed by the battle file up to '/', eight numbers (map x and y, five next
// ids, replacement points) and optionally one separator and a text to the line end; an id of 0 or
// below is an end node carrying only a text.
NodeRead ReadNode(DefinitionCursor& in, LinkedBattleNode& node)
{
    if (in.AtEnd())
        return NodeRead::kEnd;
    if (!in.Read(node.m_id))
        return NodeRead::kFailed;
    in.SkipBlanksInLine();
    if (node.m_id <= 0) {
        // An end node's text may hold a '/': it runs to the line end.
        std::string text;
        // The end node's text is optional: a bare line end after the id, or the end of the text,
        // leaves it empty.
        if (!in.Empty() && !in.TakeLineEnd() && !in.ReadLine(text))
            return NodeRead::kFailed;
        node.m_battleFile = std::move(text);
        return NodeRead::kRead;
    }
    node.m_battleFile = std::string(in.TakeUpTo('/'));
    auto& next = node.m_nextIds;
    // Text ending right after the battle file ends the list, and the node just begun is not kept.
    if (in.AtEnd())
        return NodeRead::kEnd;
    // The numbers may run across lines, as Read skips line ends; a failure with only white space
    // left counts as the end of the list, any other as a fault.
    if (!in.Read(node.m_mapX, node.m_mapY, next[0], next[1], next[2], next[3], next[4], node.m_replacementPoints))
        return in.AtEnd() ? NodeRead::kEnd : NodeRead::kFailed;
    if (in.Empty() || in.TakeLineEnd())
        return NodeRead::kRead;
    // One character after the numbers is dropped as a separator; the rest of the line becomes the
    // node's text.
    in.SkipOne();
    if (!in.Empty() && !in.TakeLineEnd() && !in.ReadLine(node.m_text))
        return NodeRead::kFailed;
    return NodeRead::kRead;
}

std::string DefinitionRefusal(std::string_view fileName, int line)
{
    return "Error reading linked campaign file " + std::string(fileName) + ", line " + std::to_string(line);
}

// The ".ccl" text of a header's parts.
std::string MakeText(std::string_view definitionFile, std::int32_t currentBattleId, std::int32_t nation,
    std::int32_t currentDate, std::int32_t region, const BattleHistoryEntry* newest, const UnitRecord* force,
    std::string& refusal)
{
    refusal.clear();
    auto refuse = [&refusal, definitionFile](std::string_view why) {
        refusal = "Cannot save linked campaign of " + std::string(definitionFile) + ": " + std::string(why);
        return std::string();
    };
    if (!IsWritableLine(definitionFile))
        return refuse("a file name holding a line end");
    if (!IsSingleRoot(force))
        return refuse("a force of more than one root");

    // The history is linked newest first through m_next; gathering it lets it be written oldest
    // first, which the reader's prepending turns back into newest first.
    std::vector<const BattleHistoryEntry*> history;
    for (const BattleHistoryEntry* entry = newest; entry; entry = entry->m_next.get())
        history.push_back(entry);
    TextBuilder out;
    out.reserve(EstimateTextSize(force));
    // Layout: the definition file; current battle, nation, date and region; the history count;
    // then each entry as a name line and a line of date, result and type.
    out << definitionFile << '\n'
        << currentBattleId << ' ' << nation << ' ' << currentDate << ' ' << region << '\n'
        << static_cast<std::int64_t>(history.size()) << '\n';
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        const BattleHistoryEntry& entry = **it;
        if (!IsWritableLine(entry.m_battleName))
            return refuse("a battle name holding a line end");
        out << std::string_view(entry.m_battleName) << '\n'
            << entry.m_date << ' ' << entry.m_result << ' ' << entry.m_battleType << '\n';
    }
    // Each unit takes two lines, its numbers and name then its leader. The root is at depth 0, so
    // the limit keeps depths 0..31, the range UnitTreeBuilder accepts on reading.
    const bool written = ForEachUnitDepthFirst(force, 0, [&out](const UnitRecord& unit, int depth) {
        if (depth >= kMaxForceDepth || !IsWritableWord(unit.m_id) || !IsWritableLine(unit.m_name)
            || !IsWritableLine(unit.m_leader))
            return false;
        out << depth << ' ' << std::string_view(unit.m_id) << ' ' << unit.m_morale << ' ' << unit.m_strength << ' '
            << unit.m_experience << ' ' << unit.m_number << ' ' << std::string_view(unit.m_name) << '\n'
            << std::string_view(unit.m_leader) << '\n';
        return true;
    });
    if (!written)
        return refuse("a unit id that is empty or holds a blank, a name holding a line end, or a force nested more "
                      "than "
            + std::to_string(kMaxForceDepth) + " levels deep");
    // A depth of -1 is the line at which the reader stops building the force.
    out << "-1\n";
    // Line lengths are checked on the finished text, as a unit line's length depends on all its
    // fields together.
    if (!AreLinesReadable(out.str()))
        return refuse("a line longer than the reader takes");
    return out.TakeText();
}

// A ".ccl" unit line: depth, id, morale, strength, experience, number, one
// separator and the name to the line end.
std::unique_ptr<UnitRecord> ParseLinkedUnitLine(std::string_view line, std::int32_t& depth)
{
    TextCursor cursor(line);
    // A depth of -1 gives null with depth set, which is how the caller tells the end of the force
    // from a malformed line.
    if (!ReadNumbers(cursor, depth))
        return nullptr;
    auto unit = std::make_unique<UnitRecord>();
    std::string_view id;
    if (depth == -1 || !cursor.ReadWord(id)
        || !ReadNumbers(cursor, unit->m_morale, unit->m_strength, unit->m_experience, unit->m_number))
        return nullptr;
    unit->m_id = std::string(id);
    // Exactly one separator is dropped, so any further leading blanks stay part of the name.
    cursor.SkipOne();
    unit->m_name = std::string(cursor.Rest());
    return unit;
}

// A platoon's full strength is its type's, from its platoon line.
void TakeFullStrength(CampaignContext& context, UnitRecord& unit)
{
    // The type number is rewritten as P and five digits, e.g. type 42 as "P00042", and a scratch
    // record is refreshed from that platoon line; only its full strength is copied.
    if (unit.m_id.empty() || unit.m_id.front() != 'P')
        return;
    const std::optional<std::uint32_t> type = PlatoonTypeNumber(unit.m_id);
    if (!type)
        return;
    char id[16];
    std::snprintf(id, sizeof id, "P%05u", *type);
    UnitRecord platoon;
    platoon.m_id = id;
    if (RefreshPlatoonFromFile(context, platoon))
        unit.m_fullStrength = platoon.m_fullStrength;
}

// The organisation node with its subtree as campaign units.
std::unique_ptr<UnitRecord> ConvertOrgNode(CampaignContext& context, const OrgNode& node)
{
    auto unit = std::make_unique<UnitRecord>();
    char id[24];
    // Level 0 gives P and at least five digits of the code, e.g. code 123 gives "P00123"; other
    // levels give their level letter and at least seven digits.
    if (node.m_level == 0)
        std::snprintf(id, sizeof id, "P%05u", node.m_code);
    else
        std::snprintf(id, sizeof id, "%c%07u", LevelLetter(node.m_level), node.m_code);
    unit->m_id = id;
    unit->m_number = node.m_id;
    unit->m_morale = node.m_rating;
    const std::string& name = node.m_nodeName.str();
    // The name ends at the first '#', e.g. "Alpha#2" becomes "Alpha"; without '#' find gives npos
    // and the whole name is kept.
    unit->m_name = name.substr(0, name.find('#'));
    unit->m_leader = unit->m_name;
    if (node.m_level == 0) {
        // The unit keeps its organisation number; no running number is taken.
        const std::int32_t counter = context.g_unitCounter;
        if (FindPlatoonLine(context, *unit, id))
            unit->m_number = node.m_id;
        context.g_unitCounter = counter;
    }
    // Subunits are converted recursively, only under formation nodes, so the recursion is as deep
    // as the organisation.
    if (const FormationNode* formation = node.AsFormation())
        for (const OrgNode* child : formation->m_children)
            AttachChildUnit(ConvertOrgNode(context, *child), *unit);
    return unit;
}

// The organisation file named by line 10 of a battle file: scrambled from
// version 8, with the writer's trailing blank from version 9.
std::optional<std::string> BattleOrgFileName(std::string& battle)
{
    LineReader reader(std::span<char>(battle.data(), battle.size()));
    std::string_view line;
    std::int32_t version = 0;
    if (!reader.Next(line) || !TakeInt(line, version))
        return std::nullopt;
    for (int i = 2; i <= 10; ++i)
        if (!reader.Next(line))
            return std::nullopt;
    std::string name(line);
    // The trailing blank is dropped before descrambling, so only the name itself goes through
    // DescrambleLine.
    if (version >= 9 && !name.empty() && name.back() == ' ')
        name.pop_back();
    if (version >= 8)
        DescrambleLine(name);
    return NormalizeStoredName(name);
}

} // namespace

// Outcomes -2..2 pick next ids 0..4; others are clamped first, e.g. 1 picks index 3 and 7 picks
// index 4, as 2 does.
std::int32_t LinkedBattleNode::NextBattleId(int outcome) const
{
    return m_nextIds[static_cast<std::size_t>(std::clamp(outcome, -2, 2) + 2)];
}

// Returns an empty string on success, else a message; the tree changes only when ReadText
// succeeds.
std::string LinkedCampaignTree::Read(const CampaignContext& context, std::string_view fileName)
{
    std::string text;
    if (ReadDataFileText(context.PathOf(fileName).string(), text) != DataFileRead::kRead)
        return "Cannot open linked campaign file " + std::string(fileName);
    return ReadText(text, fileName);
}

std::string LinkedCampaignTree::ReadText(std::string_view text, std::string_view fileName)
{
    LinkedCampaignTree fresh;
    DefinitionCursor in(text);
    auto fail = [&in, fileName] { return DefinitionRefusal(fileName, in.LineNumber()); };
    // Read leaves the cursor after the third number, so the rest of that line is skipped before
    // the title is read whole.
    if (!in.Read(fresh.m_forceUnitNumber, fresh.m_value2, fresh.m_flag))
        return fail();
    in.SkipLine();
    if (!in.ReadLine(fresh.m_title))
        return fail();
    if (!in.Read(fresh.m_nation, fresh.m_enemyNation, fresh.m_region, fresh.m_startDate))
        return fail();
    in.SkipLine();

    // The description: its lines joined by blanks, up to an empty line or
    // one beginning with a blank.
    std::string line;
    while (!in.Empty()) {
        if (!in.ReadLine(line))
            return fail();
        // The line that stops the description is consumed and dropped.
        if (line.empty() || line.front() == ' ' || line.front() == '\t')
            break;
        if (!fresh.m_description.empty())
            fresh.m_description += ' ';
        fresh.m_description += line;
    }

    // Nodes go into the fresh tree, which replaces this one only after all of them have read, so a
    // failure leaves the old tree as it was.
    while (true) {
        LinkedBattleNode node;
        const NodeRead read = ReadNode(in, node);
        if (read == NodeRead::kFailed)
            return fail();
        if (read == NodeRead::kEnd)
            break;
        fresh.m_nodes.push_back(std::move(node));
    }
    *this = std::move(fresh);
    return {};
}

// A linear search; with duplicate ids the first in file order is found.
const LinkedBattleNode* LinkedCampaignTree::FindNode(std::int32_t id) const
{
    const auto found
        = std::find_if(m_nodes.begin(), m_nodes.end(), [id](const LinkedBattleNode& node) { return node.m_id == id; });
    return found == m_nodes.end() ? nullptr : &*found;
}

// 0 when there are no nodes; otherwise the first node in file order.
std::int32_t LinkedCampaignTree::FirstBattleId() const { return m_nodes.empty() ? 0 : m_nodes.front().m_id; }

std::string ReadLinkedCampaignHeader(
    CampaignContext& context, LinkedCampaignHeader& header, std::string& text, std::string_view fileName)
{
    // Everything is read into a fresh header that is moved into place only at the end, so a
    // refusal leaves the caller's header unchanged.
    LinkedCampaignHeader fresh;
    CampaignFileLines lines(text, fileName);
    std::string_view line;
    auto fail = [&lines] { return lines.Refusal(); };

    if (!lines.Next(line))
        return fail();
    fresh.m_definitionFile = std::string(line);
    // This line must hold exactly these four numbers, while a history entry's numbers line may
    // carry more text after them.
    if (!lines.Next(line)
        || !ReadLineOfNumbers(line, fresh.m_currentBattleId, fresh.m_nation, fresh.m_currentDate, fresh.m_region))
        return fail();
    std::int32_t count = 0;
    if (!lines.Next(line) || !TakeInt(line, count) || count < 0)
        return fail();
    for (std::int32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<BattleHistoryEntry>();
        if (!lines.Next(line))
            return fail();
        entry->m_battleName = std::string(line);
        if (!lines.Next(line))
            return fail();
        TextCursor cursor(line);
        if (!ReadNumbers(cursor, entry->m_date, entry->m_result, entry->m_battleType))
            return fail();
        // Each entry is put before those read earlier, so the file's oldest-first order becomes
        // newest first in m_history.
        entry->m_next = std::move(fresh.m_history);
        fresh.m_history = std::move(entry);
    }

    // The root is at depth 0; the force ends at a -1 line, and running out of lines before it is a
    // fault.
    UnitTreeBuilder builder(0);
    while (true) {
        if (!lines.Next(line))
            return fail();
        std::int32_t depth = 0;
        std::unique_ptr<UnitRecord> unit = ParseLinkedUnitLine(line, depth);
        // A -1 line as the first unit line leaves the force null.
        if (!unit && depth == -1)
            break;
        if (!unit || !builder.Accepts(depth))
            return fail();
        if (!lines.Next(line))
            return fail();
        unit->m_leader = std::string(line);
        unit->m_role = 1;
        // Full strength is not in the file; it comes from the platoon's type line.
        TakeFullStrength(context, *unit);
        builder.Place(std::move(unit), depth);
    }
    fresh.m_force = builder.Take();
    header = std::move(fresh);
    return {};
}

std::string WriteLinkedCampaign(const LinkedCampaignHeader& header, std::string& refusal)
{
    return MakeText(header.m_definitionFile, header.m_currentBattleId, header.m_nation, header.m_currentDate,
        header.m_region, header.m_history.get(), header.m_force.get(), refusal);
}

// A campaign record holds the definition file name in m_regionPrefix and the current battle in
// m_linkedBattleId, the same fields ReadLinkedCampaignFile fills.
std::string MakeLinkedCampaignText(const CampaignRecord& record, std::string& refusal)
{
    return MakeText(record.m_regionPrefix, record.m_linkedBattleId, record.m_nation, record.m_currentDate,
        record.m_region, record.m_history.get(), record.m_force.get(), refusal);
}

std::string SaveLinkedCampaign(const CampaignContext& context, const LinkedCampaignHeader& header,
    std::string_view fileName, CampaignUndoStep step)
{
    std::string refusal;
    const std::string text = WriteLinkedCampaign(header, refusal);
    // Nothing is written when the text is refused.
    if (!refusal.empty())
        return refusal;
    return SaveWithBackup(context, fileName, text, step);
}

std::string ReadLinkedCampaignFile(CampaignContext& context, CampaignRecord& record, std::string_view fileName)
{
    // A file name fault and an unreadable file both give the same open error.
    if (!CampaignFileNameFault(fileName).empty())
        return CampaignOpenError(fileName);
    std::string text;
    if (ReadDataFileText(context.PathOf(fileName).string(), text) != DataFileRead::kRead)
        return CampaignOpenError(fileName);
    LinkedCampaignHeader header;
    if (std::string refusal = ReadLinkedCampaignHeader(context, header, text, fileName); !refusal.empty())
        return refusal;

    CampaignRecord fresh;
    fresh.m_linked = 1;
    fresh.m_name = std::string(CampaignFileStem(fileName));
    fresh.m_regionPrefix = header.m_definitionFile;
    fresh.m_nation = header.m_nation;
    fresh.m_currentDate = header.m_currentDate;
    fresh.m_linkedBattleId = header.m_currentBattleId;
    fresh.m_region = header.m_region;
    fresh.m_history = std::move(header.m_history);
    fresh.m_force = std::move(header.m_force);
    // Fields a ".ccl" file does not hold are set to -1.
    fresh.m_portrait = -1;
    fresh.m_rank = -1;
    fresh.m_commanderUnit = -1;
    fresh.m_charSection = -1;
    if (fresh.m_force)
        fresh.m_formationName = fresh.m_force->m_name;
    // Only the arm carries over from the record passed in; all else is replaced, and only after
    // the header has read.
    fresh.m_arm = record.m_arm;
    record = std::move(fresh);
    return {};
}

// Returns false only when the file cannot be read; a file that stops early still gives true with
// the fields read so far.
bool ReadLinkedCampaignSummary(const CampaignContext& context, std::string_view fileName, CampaignRecord& record)
{
    std::string text;
    if (ReadDataFileText(context.PathOf(fileName).string(), text) != DataFileRead::kRead)
        return false;
    record.m_name = std::string(CampaignFileStem(fileName));
    record.m_formationId.clear();
    record.m_portrait = -1;
    record.m_rank = -1;
    record.m_commandLevel = 0;
    record.m_dayOffset = 0;
    record.m_charSection = -1;

    CampaignFileLines lines(text, fileName);
    std::string_view line;
    if (!lines.Next(line))
        return true;
    record.m_regionPrefix = std::string(line);
    if (!lines.Next(line))
        return true;
    TextCursor cursor(line);
    std::int32_t battleId = 0;
    // The battle id is read only to reach the nation and date, and is not kept.
    if (!ReadNumbers(cursor, battleId) || !ReadNumbers(cursor, record.m_nation)
        || !ReadNumbers(cursor, record.m_currentDate))
        return true;
    // The formation's name is the root's, after the history.
    std::int32_t count = 0;
    if (!lines.Next(line) || !TakeInt(line, count) || count < 0)
        return true;
    // 2 * count is taken in 64 bits so a count near the 32-bit maximum does not overflow; each
    // entry is a name line and a numbers line.
    for (std::int64_t i = 0; i < 2 * static_cast<std::int64_t>(count); ++i)
        if (!lines.Next(line))
            return true;
    std::int32_t depth = 0;
    if (!lines.Next(line))
        return true;
    // A -1 end line gives no unit, so no name is taken from it.
    if (const std::unique_ptr<UnitRecord> root = ParseLinkedUnitLine(line, depth))
        record.m_formationName = root->m_name;
    return true;
}

// Goes from the definition to the battle node, its battle file, that file's organisation file, and
// the organisation node numbered m_forceUnitNumber; a failure at any step gives null.
std::unique_ptr<UnitRecord> ReadLinkedStartingForce(
    CampaignContext& context, std::string_view definitionFile, std::int32_t battleId)
{
    LinkedCampaignTree tree;
    if (!tree.Read(context, definitionFile).empty())
        return nullptr;
    const LinkedBattleNode* node = tree.FindNode(battleId);
    if (!node)
        return nullptr;
    std::string battle;
    if (ReadDataFileText(context.PathOf(NormalizeStoredName(node->m_battleFile)).string(), battle)
        != DataFileRead::kRead)
        return nullptr;
    const std::optional<std::string> orgFile = BattleOrgFileName(battle);
    if (!orgFile)
        return nullptr;
    OrgTree org;
    // A non-empty result from ReadFile counts as a failure.
    if (!org.ReadFile(context.PathOf(*orgFile).string()).IsEmpty())
        return nullptr;
    const OrgNode* root = org.FindNode(tree.m_forceUnitNumber);
    if (!root)
        return nullptr;
    return ConvertOrgNode(context, *root);
}
