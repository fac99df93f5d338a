/*
 * Reads and writes a campaign's ".ccd" text, hands ".ccl" files to the linked-campaign code, and
 * keeps a ".ccx" backup as the undo copy. Text is read through CampaignFileLines, which strips
 * carriage returns, refuses control characters and counts lines for the refusal message.
 * ParseCampaignText and ReadCampaignUnits fill a CampaignRecord from those lines. MakeCampaignText
 * writes the same layout back, and SaveWithBackup stores it atomically, rotating the backup unless
 * a battle's result joins the undo step its set-up began. The reader refuses any unit whose
 * written line would not fit, so whatever reads can also be saved again.
 */
#include "launcher/campaign/CampaignFile.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "launcher/campaign/CampaignNames.h"
#include "launcher/campaign/CampaignTextFields.h"
#include "launcher/campaign/LinkedCampaign.h"
#include "model/DataFile.h"

namespace fs = std::filesystem;

namespace {

// The marker line before the force; the reader trims trailing blanks before comparing, and the
// writer writes it with none.
constexpr std::string_view kOrganizationLine = "ORGANIZATION INFORMATION";
// Opens a unit's successor block and the next marker closes it; both are written with a trailing
// blank that IsMarkerLine trims away.
constexpr std::string_view kUpgradesLine = "XXXXXXX Upgrades XXXXXXXXXXXX";
constexpr std::string_view kUpgradesEnd = "XXXXXXXXXXXXXXXXXXX";
// One indent per depth level before a unit line; the reader drops it with TrimLeft, so it only
// adds to the line's length.
constexpr std::string_view kIndent = "   ";
// The region prefix the reader keeps.
constexpr std::size_t kMaxRegionPrefix = 49;

// Writes the fields in the order ParseUnitLine reads them: depth, role, strength, full strength,
// size, morale, availability from and to, number, experience, id, then a blank before the line
// end.
void WriteUnitLine(TextBuilder& out, const UnitRecord& unit, int depth)
{
    out << depth << ' ' << unit.m_role << ' ' << unit.m_strength << ' ' << unit.m_fullStrength << ' ' << unit.m_size
        << ' ' << unit.m_morale << ' ' << unit.m_availableFrom << ' ' << unit.m_availableTo << ' ' << unit.m_number
        << ' ' << unit.m_experience << ' ' << std::string_view(unit.m_id) << " \n";
}

// Each text gets its own line with a trailing blank; ReadNameLine trims trailing blanks, so blanks
// at a name's end do not survive a save and read.
void WriteNameLines(TextBuilder& out, const UnitRecord& unit)
{
    out << std::string_view(unit.m_name) << " \n" << std::string_view(unit.m_leader) << " \n";
}

// Why a unit's texts could not be read back; empty when they can.
std::string UnitTextFault(const UnitRecord& unit)
{
    // The id must be one word, because ParseUnitLine reads it with ReadWord and then requires the
    // line end.
    if (!IsWritableWord(unit.m_id))
        return "a unit id that is empty or holds a blank";
    if (!IsWritableLine(unit.m_name) || !IsWritableLine(unit.m_leader))
        return "a unit's name or leader holding a line end";
    return {};
}

// A unit line's numbers and id; `depth` its first number.
std::unique_ptr<UnitRecord> ParseUnitLine(std::string_view line, std::int32_t& depth)
{
    auto unit = std::make_unique<UnitRecord>();
    TextCursor cursor(line);
    std::string_view id;
    // Null when a number is missing or does not read, or when anything follows the id; the role is
    // read as a short.
    if (!ReadNumbers(cursor, depth) || !ReadShort(cursor, unit->m_role)
        || !ReadNumbers(cursor, unit->m_strength, unit->m_fullStrength, unit->m_size, unit->m_morale,
            unit->m_availableFrom, unit->m_availableTo, unit->m_number, unit->m_experience)
        || !cursor.ReadWord(id) || !AtLineEnd(cursor))
        return nullptr;
    unit->m_id = std::string(id);
    return unit;
}

// The unit line as the writer writes it, indented by `indent` levels, stays
// within what the reader takes: a unit read is one that can be saved.
bool FitsWrittenUnitLine(const UnitRecord& unit, int indent)
{
    TextBuilder line;
    WriteUnitLine(line, unit, indent);
    // The trailing newline is left out of the count, but the blank before it is kept. For example,
    // a 40-character line at depth 2 needs 6 + 40 = 46 within the limit.
    return kIndent.size() * static_cast<std::size_t>(indent) + line.str().size() - 1 <= kMaxTextLineLength;
}

// A name line is written with a blank after the name.
bool ReadNameLine(CampaignFileLines& lines, std::string& text)
{
    std::string_view line;
    if (!lines.Next(line))
        return false;
    text = std::string(TrimRight(line));
    // The trailing blank the writer puts back counts against the limit, so a name read can be
    // written again.
    return text.size() + 1 <= kMaxTextLineLength;
}

bool ReadNameLines(CampaignFileLines& lines, UnitRecord& unit)
{
    return ReadNameLine(lines, unit.m_name) && ReadNameLine(lines, unit.m_leader);
}

bool IsMarkerLine(CampaignFileLines& lines, std::string_view marker)
{
    std::string_view line;
    return lines.Next(line) && TrimRight(line) == marker;
}

// The successor block after a unit: its count line and, for a count above
// 0, the "Upgrades" line, the successors in file order and the closing line.
bool ReadSuccessors(CampaignFileLines& lines, UnitRecord& unit)
{
    std::string_view line;
    std::int32_t count = 0;
    if (!lines.Next(line))
        return false;
    TextCursor cursor(line);
    // A negative count is refused. A count of 0 has no marker lines, which matches the writer,
    // since it writes the block only for successors.
    if (!ReadNumbers(cursor, count) || !AtLineEnd(cursor) || count < 0)
        return false;
    if (count == 0)
        return true;
    if (!IsMarkerLine(lines, kUpgradesLine))
        return false;
    // Successors are chained through m_nextSuccessor in file order, starting at the unit itself.
    UnitRecord* last = &unit;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t ignored = 0;
        if (!lines.Next(line))
            return false;
        // The successor's depth number is not used. Its fit is checked at indent 0 because the
        // writer writes successor lines without indentation.
        std::unique_ptr<UnitRecord> successor = ParseUnitLine(TrimLeft(line), ignored);
        if (!successor || !FitsWrittenUnitLine(*successor, 0) || !ReadNameLines(lines, *successor))
            return false;
        last->m_nextSuccessor = std::move(successor);
        last = last->m_nextSuccessor.get();
    }
    return IsMarkerLine(lines, kUpgradesEnd);
}

// The campaign file's path: the existing one in any letter case, else the
// name as given.
fs::path CampaignPath(const CampaignContext& context, std::string_view fileName)
{
    // Reusing an existing file of any letter case makes a save overwrite that file, not create a
    // second one differing only in case.
    const fs::path wanted = context.PathOf(fileName);
    if (std::optional<fs::path> existing = LocateDataFile(wanted.string()))
        return *existing;
    return wanted;
}

// The writer of a whole text.
auto WholeText(const std::string& text)
{
    // The writer keeps a reference to text, so it must be used while that string still exists, as
    // WriteWhole and SaveWithBackup do.
    return [&text](std::ostream& out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out);
    };
}

std::string WriteWhole(const fs::path& path, const std::string& text)
{
    return WriteFileAtomically(path, WholeText(text));
}

// Reads a ".ccd" text into a fresh record; empty when the whole file read.
std::string ParseCampaignText(
    std::string& text, std::string_view fileName, CampaignRecord& record, std::int32_t& unitCounter)
{
    CampaignFileLines lines(text, fileName);
    std::string_view line;
    auto fail = [&lines] { return lines.Refusal(); };

    if (!lines.Next(line))
        return fail();
    // The name is checked here because every file of the campaign is named from it, and a name
    // that could not be a file name refuses the whole read.
    record.m_name = std::string(TrimRight(line));
    // Every file of the campaign is named from it.
    if (!IsPlainFileName(record.m_name))
        return fail();

    if (!lines.Next(line))
        return fail();
    // The line holds the formation id and then, after one separator, the region prefix. For
    // example "ABC North sector" gives id "ABC" and prefix "North sector", cut to 49 characters. A
    // line of blanks gives an empty id.
    std::string_view rest = TrimLeft(line);
    const std::string_view word = FirstWord(rest);
    record.m_formationId = std::string(word);
    rest.remove_prefix(word.size());
    if (!rest.empty()) {
        rest.remove_prefix(1); // the separator
        record.m_regionPrefix = std::string(rest.substr(0, kMaxRegionPrefix));
    }

    if (!lines.Next(line))
        return fail();
    // Kept whole, without trimming, unlike the name line.
    record.m_formationName = std::string(line);

    if (!lines.Next(line))
        return fail();
    {
        TextCursor cursor(line);
        // Six numbers: nation, portrait, rank, command level, generator value and score.
        if (!ReadNumbers(cursor, record.m_nation, record.m_portrait, record.m_rank, record.m_commandLevel,
                record.m_generatorValue, record.m_score))
            return fail();
        // Older files end the line here; the opponent then follows the nation.
        if (AtLineEnd(cursor))
            record.m_enemyNation = record.m_nation == 1 ? 0 : 1;
        else if (!ReadNumbers(cursor, record.m_enemyNation) || !AtLineEnd(cursor))
            return fail();
    }

    if (!lines.Next(line)
        || !ReadLineOfNumbers(
            line, record.m_startDate, record.m_endDate, record.m_currentDate, record.m_dayOffset, record.m_charSection))
        return fail();

    if (!lines.Next(line))
        return fail();
    {
        TextCursor cursor(line);
        if (!ReadNumbers(cursor, record.m_region) || !ReadShort(cursor, record.m_value1)
            || !ReadShort(cursor, record.m_value2) || !AtLineEnd(cursor))
            return fail();
    }

    if (!lines.Next(line))
        return fail();
    // Only the first word is kept, so the trailing blank the writer adds is dropped.
    record.m_pendingBattle = std::string(FirstWord(TrimLeft(line)));

    if (!lines.Next(line))
        return fail();
    {
        auto& counts = record.m_decorationCounts;
        if (!ReadLineOfNumbers(line, counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]))
            return fail();
    }

    // The history, oldest first in the file, is put newest first.
    while (true) {
        if (!lines.Next(line))
            return fail();
        // Any line beginning "-1" ends the history, which is why the writer refuses battle names
        // that begin that way.
        if (line.starts_with("-1"))
            break;
        auto entry = std::make_unique<BattleHistoryEntry>();
        entry->m_battleName = std::string(line);
        // Each entry takes two lines: the battle name, then its date, battle type and result.
        if (!lines.Next(line) || !ReadLineOfNumbers(line, entry->m_date, entry->m_battleType, entry->m_result))
            return fail();
        // Prepending each entry leaves the list newest first.
        entry->m_next = std::move(record.m_history);
        record.m_history = std::move(entry);
    }

    if (!lines.Next(line))
        return fail();
    {
        TextCursor cursor(line);
        // The unit counter goes to the caller, which ReadCampaign stores in the context only once
        // the whole file has read.
        if (!ReadNumbers(cursor, unitCounter, record.m_commanderUnit))
            return fail();
        // An optional third number is the opponent, which replaces the one taken from the fourth
        // line.
        if (!AtLineEnd(cursor) && (!ReadNumbers(cursor, record.m_enemyNation) || !AtLineEnd(cursor)))
            return fail();
    }

    if (!lines.Next(line) || TrimRight(line) != kOrganizationLine)
        return fail();
    // The force's root units are read at depth 1, the depth the writer starts from.
    if (!ReadCampaignUnits(lines, record.m_force, 1))
        return fail();
    return {};
}

// Reads a campaign file's whole text.
std::string ReadCampaignFileText(const CampaignContext& context, std::string_view fileName, std::string& text)
{
    // Any read result other than kRead, such as a missing file, is reported as an open error.
    if (ReadDataFileText(context.PathOf(fileName).string(), text) != DataFileRead::kRead)
        return CampaignOpenError(fileName);
    return {};
}

// Reads a campaign text whole, as a linked campaign's ".ccl" or as a ".ccd",
// for the battles it has fought; the refusal, empty when it reads. Nothing
// of the context changes: a linked reader's unit numbers are drawn apart.
std::string ReadBattlesFought(const CampaignContext& context, std::string text, std::string_view fileName, bool linked,
    std::unique_ptr<BattleHistoryEntry>& history)
{
    std::string refusal;
    if (linked) {
        // A separate context over the same folder and random source is used, so the linked
        // reader's unit numbering does not touch the caller's context.
        CampaignContext apart(context.folder, *context.random);
        LinkedCampaignHeader header;
        refusal = ReadLinkedCampaignHeader(apart, header, text, fileName);
        history = std::move(header.m_history);
    } else {
        CampaignRecord record;
        std::int32_t unitCounter = 0;
        refusal = ParseCampaignText(text, fileName, record, unitCounter);
        history = std::move(record.m_history);
    }
    return refusal;
}

bool SameBattles(const BattleHistoryEntry* a, const BattleHistoryEntry* b)
{
    // Entries are compared pairwise in list order. Lists of different lengths differ, since one
    // pointer is left non-null when the loop ends.
    for (; a && b; a = a->m_next.get(), b = b->m_next.get())
        if (a->m_battleName != b->m_battleName || a->m_date != b->m_date || a->m_result != b->m_result
            || a->m_battleType != b->m_battleType)
            return false;
    return !a && !b;
}

// The backup holds the battles fought that the campaign file holds: no
// result has been saved since the backup was made, so it is the campaign as
// it was when the battle now set up began. False when either does not read.
bool BackupHoldsBattlesOfFile(const CampaignContext& context, std::string_view fileName)
{
    const bool linked = EndsWithNoCase(fileName, ".ccl");
    const std::string backupFile = std::string(CampaignFileStem(fileName)) + ".ccx";
    std::string fileText;
    std::string backupText;
    std::unique_ptr<BattleHistoryEntry> fileBattles;
    std::unique_ptr<BattleHistoryEntry> backupBattles;
    // Both files must open and parse, and their histories must match entry for entry; any failure
    // gives false, which makes SaveWithBackup rotate the backup.
    return ReadCampaignFileText(context, fileName, fileText).empty()
        && ReadCampaignFileText(context, backupFile, backupText).empty()
        && ReadBattlesFought(context, std::move(fileText), fileName, linked, fileBattles).empty()
        && ReadBattlesFought(context, std::move(backupText), backupFile, linked, backupBattles).empty()
        && SameBattles(fileBattles.get(), backupBattles.get());
}

} // namespace

std::string_view CampaignFileStem(std::string_view fileName)
{
    // Drops the last four characters, taken to be an extension such as ".ccd"; "war.ccd" gives
    // "war", and a name shorter than four gives an empty stem.
    return fileName.substr(0, fileName.size() >= 4 ? fileName.size() - 4 : 0);
}

bool EndsWithNoCase(std::string_view text, std::string_view end)
{
    return text.size() >= end.size()
        && std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()), [](char a, char b) {
               // Characters go through unsigned char before std::tolower, because a negative char
               // value is undefined for it.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The reader views text's own storage, and Next returns views into it, so text must outlive this
// object.
CampaignFileLines::CampaignFileLines(std::string& text, std::string_view fileName)
    : m_reader(std::span<char>(text.data(), text.size()))
    , m_fileName(fileName)
{
}

bool CampaignFileLines::Next(std::string_view& line)
{
    ++m_line;
    if (m_refused || !m_reader.Next(line))
        return false;
    // A file that went through two text conversions ends its lines in more
    // than one carriage return; the writer writes none.
    while (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // A control character left inside a field could never be written back
    // (tabs are blanks between numbers and words).
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            // The refusal sticks: every later Next returns false. ReadCampaignUnits uses AtEnd to
            // tell this apart from the file's end.
            m_refused = true;
            return false;
        }
    }
    return true;
}

std::string CampaignFileLines::Refusal() const
{
    return "Error reading campaign file " + m_fileName + ", line " + std::to_string(m_line);
}

void RemoveFilesNamedNoCase(const fs::path& folder, std::string_view name)
{
    std::error_code error;
    std::vector<fs::path> found;
    // The error_code forms stop the loop on a missing folder or a failed step without throwing.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        // Equal size plus a case-blind ending match means the whole file name matches ignoring
        // case, so every variant such as "WAR.CPN" and "war.cpn" is collected.
        if (entry.size() == name.size() && EndsWithNoCase(entry, name))
            found.push_back(it->path());
    }
    for (const fs::path& path : found)
        fs::remove(path, error);
}

std::string CampaignFileNameFault(std::string_view fileName)
{
    if (IsPlainFileName(CampaignFileStem(fileName)))
        return {};
    return "Cannot write " + std::string(fileName) + ": a campaign name must be a plain file name";
}

std::string CampaignOpenError(std::string_view fileName)
{
    return "Cannot open campaign file " + std::string(fileName);
}

bool ReadCampaignUnits(CampaignFileLines& lines, std::unique_ptr<UnitRecord>& force, int rootDepth)
{
    UnitTreeBuilder builder(rootDepth);
    std::string_view line;
    while (true) {
        if (!lines.Next(line)) {
            // The file's end closes the force normally, but a refused line fails the read.
            if (!lines.AtEnd())
                return false;
            break;
        }
        // A blank line also ends the force.
        if (IsBlankLine(line))
            break;
        std::int32_t depth = 0;
        std::unique_ptr<UnitRecord> unit = ParseUnitLine(TrimLeft(line), depth);
        // The builder judges whether the depth may follow the previous unit. The fit check is done
        // before the unit is kept, so it can be written back.
        if (!unit || !builder.Accepts(depth) || !FitsWrittenUnitLine(*unit, depth))
            return false;
        if (!ReadNameLines(lines, *unit) || !ReadSuccessors(lines, *unit))
            return false;
        builder.Place(std::move(unit), depth);
    }
    force = builder.Take();
    return true;
}

std::string MakeCampaignText(const CampaignRecord& record, std::int32_t unitCounter, std::string& refusal)
{
    refusal.clear();
    auto refuse = [&refusal, &record](std::string_view why) {
        refusal = "Cannot save campaign " + record.m_name + ": " + std::string(why);
        return std::string();
    };
    if (!IsWritableLine(record.m_name) || !IsWritableLine(record.m_formationName)
        || !IsWritableLine(record.m_regionPrefix) || !IsWritableLine(record.m_pendingBattle))
        return refuse("a text holding a line end");
    // An empty id is allowed. A non-empty id must be one word, or the reader would split it into
    // id and prefix.
    if (!record.m_formationId.empty() && !IsWritableWord(record.m_formationId))
        return refuse("a formation id holding a blank");
    // With no id, the prefix would open the line and be read back as the id.
    if (record.m_formationId.empty() && !record.m_regionPrefix.empty())
        return refuse("a region prefix without a formation id");
    if (!IsSingleRoot(record.m_force.get()))
        return refuse("a force of more than one root");

    TextBuilder out;
    out.reserve(EstimateTextSize(record.m_force.get()));
    // The first lines mirror ParseCampaignText: name, id with its optional prefix, formation name,
    // then the numbers lines.
    out << std::string_view(record.m_name) << '\n' << std::string_view(record.m_formationId);
    if (!record.m_regionPrefix.empty())
        out << ' ';
    out << std::string_view(record.m_regionPrefix) << '\n' << std::string_view(record.m_formationName) << '\n';
    // The opponent is written on this line and again on the counter line; the reader keeps the
    // later one, so both agree.
    out << record.m_nation << ' ' << record.m_portrait << ' ' << record.m_rank << ' ' << record.m_commandLevel << ' '
        << record.m_generatorValue << ' ' << record.m_score << ' ' << record.m_enemyNation << '\n';
    out << record.m_startDate << ' ' << record.m_endDate << ' ' << record.m_currentDate << ' ' << record.m_dayOffset
        << ' ' << record.m_charSection << '\n';
    out << record.m_region << ' ' << record.m_value1 << ' ' << record.m_value2 << '\n';
    out << std::string_view(record.m_pendingBattle) << " \n";
    for (const std::int32_t count : record.m_decorationCounts)
        out << count << ' ';
    out << '\n';

    std::vector<const BattleHistoryEntry*> history;
    for (const BattleHistoryEntry* entry = record.m_history.get(); entry; entry = entry->m_next.get())
        history.push_back(entry);
    // Walked in reverse so the file lists battles oldest first, undoing the reader's prepending.
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        const BattleHistoryEntry& entry = **it;
        if (!IsWritableLine(entry.m_battleName) || entry.m_battleName.starts_with("-1"))
            return refuse("a battle name holding a line end or beginning with \"-1\"");
        out << std::string_view(entry.m_battleName) << '\n'
            << entry.m_date << ' ' << entry.m_battleType << ' ' << entry.m_result << '\n';
    }
    out << "-1\n" << unitCounter << ' ' << record.m_commanderUnit << ' ' << record.m_enemyNation << '\n';
    out << kOrganizationLine << '\n';

    std::string fault;
    // Depth starts at 1 to match ReadCampaignUnits' root depth, and returning false stops the
    // walk.
    ForEachUnitDepthFirst(record.m_force.get(), 1, [&out, &fault](const UnitRecord& unit, int depth) {
        // A force made in code may be deeper than any file holds: its
        // indented lines would outgrow the reader, and the text the memory.
        if (depth > kMaxForceDepth) {
            fault = "a force nested more than " + std::to_string(kMaxForceDepth) + " levels deep";
            return false;
        }
        // A fault found here still lets this unit's lines be written. The walk stops afterwards,
        // and the whole text is refused.
        fault = UnitTextFault(unit);
        for (int i = 0; i < depth; ++i)
            out << kIndent;
        WriteUnitLine(out, unit, depth);
        WriteNameLines(out, unit);
        const int successors = CountSuccessors(unit);
        out << successors << " \n";
        if (successors > 0) {
            out << kUpgradesLine << " \n";
            for (const UnitRecord* next = unit.m_nextSuccessor.get(); next && fault.empty();
                 next = next->m_nextSuccessor.get()) {
                fault = UnitTextFault(*next);
                // Successors are written unindented and with their parent's depth, matching the
                // reader's indent-0 check.
                WriteUnitLine(out, *next, depth);
                WriteNameLines(out, *next);
            }
            out << kUpgradesEnd << " \n";
        }
        return fault.empty();
    });
    if (!fault.empty())
        return refuse(fault);
    // A last pass over every line catches any that is longer than the reader accepts.
    if (!AreLinesReadable(out.str()))
        return refuse("a line longer than the reader takes");
    return out.TakeText();
}

std::string SaveWithBackup(
    const CampaignContext& context, std::string_view fileName, const std::string& text, CampaignUndoStep step)
{
    if (std::string fault = CampaignFileNameFault(fileName); !fault.empty())
        return fault;
    // A battle's purchases and its result join the undo step that its set-up
    // began: rotating the backup here would make an undo give back the
    // battle's points on top of what they bought.
    if (step == CampaignUndoStep::kBattle && BackupHoldsBattlesOfFile(context, fileName))
        return WriteWhole(CampaignPath(context, fileName), text);
    // In every other case the current file becomes the new ".ccx" backup as the new text is
    // written.
    return WriteFileAtomicallyWithBackup(CampaignPath(context, fileName),
        CampaignPath(context, std::string(CampaignFileStem(fileName)) + ".ccx"), WholeText(text));
}

std::string SaveCampaign(CampaignContext& context, CampaignRecord& record, CampaignUndoStep step)
{
    // Drops a single trailing newline from each of the three texts, so it does not fail the
    // writer's line-end checks.
    for (std::string* text : { &record.m_name, &record.m_formationName, &record.m_formationId })
        if (!text->empty() && text->back() == '\n')
            text->pop_back();
    std::string refusal;
    const std::string text = record.m_linked ? MakeLinkedCampaignText(record, refusal)
                                             : MakeCampaignText(record, context.g_unitCounter, refusal);
    if (!refusal.empty())
        return refusal;
    // The file name comes from the record's name and its kind, so a renamed record saves to a
    // different file.
    return SaveWithBackup(context, record.m_name + (record.m_linked ? ".ccl" : ".ccd"), text, step);
}

std::string ReadCampaign(CampaignContext& context, CampaignRecord& record, std::string_view fileName)
{
    if (EndsWithNoCase(fileName, ".ccl"))
        return ReadLinkedCampaignFile(context, record, fileName);
    std::string text;
    if (std::string error = ReadCampaignFileText(context, fileName, text); !error.empty())
        return error;
    // Parsing into a fresh record leaves the caller's record and unit counter unchanged when the
    // read fails.
    CampaignRecord fresh;
    std::int32_t unitCounter = 0;
    if (std::string refusal = ParseCampaignText(text, fileName, fresh, unitCounter); !refusal.empty())
        return refusal;
    // Not stored: the arm chosen at creation stays; the chosen force is
    // chosen again.
    fresh.m_arm = record.m_arm;
    fresh.m_selectedForceCost = 0;
    record = std::move(fresh);
    context.g_unitCounter = unitCounter;
    return {};
}

bool ReadCampaignSummary(const CampaignContext& context, std::string_view fileName, CampaignRecord& record)
{
    // Unlike ReadCampaign, the summary fills fields only as far as the file goes. It returns false
    // only when the file cannot be opened.
    if (EndsWithNoCase(fileName, ".ccl"))
        return ReadLinkedCampaignSummary(context, fileName, record);
    std::string text;
    if (!ReadCampaignFileText(context, fileName, text).empty())
        return false;
    CampaignFileLines lines(text, fileName);
    std::string_view line;
    if (!lines.Next(line))
        return true;
    record.m_name = std::string(TrimRight(line));
    if (!lines.Next(line))
        return true;
    // The whole line is kept here, so a region prefix stays in the formation id.
    record.m_formationId = std::string(line);
    if (!lines.Next(line))
        return true;
    record.m_formationName = std::string(line);
    if (!lines.Next(line))
        return true;
    {
        TextCursor cursor(line);
        // A line whose numbers do not all read leaves the fields read so far set and the rest
        // unchanged.
        static_cast<void>(ReadNumbers(cursor, record.m_nation, record.m_portrait, record.m_rank));
    }
    if (!lines.Next(line))
        return true;
    TextCursor cursor(line);
    std::int32_t startDate = 0;
    std::int32_t endDate = 0;
    // The start and end dates are read only to reach the fields after them.
    static_cast<void>(
        ReadNumbers(cursor, startDate, endDate, record.m_currentDate, record.m_dayOffset, record.m_charSection));
    return true;
}

std::string CampaignRecord::RestoreBackup(CampaignContext& context)
{
    const std::string campaignFile = m_name + (m_linked ? ".ccl" : ".ccd");
    const std::string backupFile = m_name + ".ccx";
    if (std::string fault = CampaignFileNameFault(campaignFile); !fault.empty())
        return fault;
    std::string text;
    // Having no backup is not an error: nothing changes and the empty result reports success.
    if (!LocateDataFile(context.PathOf(backupFile).string()))
        return {};
    if (std::string error = ReadCampaignFileText(context, backupFile, text); !error.empty())
        return error;

    // A backup that does not read is no undo: nothing is touched.
    {
        // The backup must parse before anything is written; the history it yields is discarded.
        std::unique_ptr<BattleHistoryEntry> battles;
        if (std::string refusal = ReadBattlesFought(context, text, backupFile, m_linked != 0, battles);
            !refusal.empty())
            return refusal;
    }
    // A plain write with no rotation, so the backup stays in place.
    if (std::string error = WriteWhole(CampaignPath(context, campaignFile), text); !error.empty())
        return error;
    // The battle that was set up goes with the save it belonged to.
    for (const char* extension : { ".cpn", ".org", ".map" })
        RemoveFilesNamedNoCase(context.folder, m_name + extension);
    // The restored file is read back into this record, which also resets the context's unit
    // counter.
    return ReadCampaign(context, *this, campaignFile);
}
