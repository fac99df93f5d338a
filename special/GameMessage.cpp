/*
 * Reads network messages, each one letter and a body, into a GameMessage, checking every field
 * against the battle: hexes on the map, list positions in range, flags 0 or 1, size limits and
 * safe battle file names. ApplyToBattle then writes the state-changing letters into the battle.
 * ApplyToBattle follows list positions without checking them, so it relies on Parse having
 * accepted the message against the same battle. Parse accepts letters it has no case for, marking
 * them not handled.
 */
#include "special/GameMessage.h"

#include <cctype>
#include <sstream>

#include "ai/Game.h"
#include "model/TextScan.h"
#include "platform/net/Transport.h"
#include "special/Utf8Cut.h"

namespace game_message {

namespace {

    // Accepts the no-side value or exactly one of the bits 1 to 32: 8 passes, while 12 (two bits),
    // 0 and 64 fail.
    bool IsSingleSideOrNone(HexSide side)
    {
        const std::uint32_t v = side.Value();
        return v == HexSide::kNoneValue || (v != 0 && v <= 32 && (v & (v - 1)) == 0);
    }

    // Field reader over the text after the letter. Numbers skip leading blanks,
    // as the stream does; one that does not parse fails the message.
    class Fields {
    public:
        explicit Fields(std::string_view text)
            : m_in(std::string(text))
        {
        }

        bool Int(int& value) { return static_cast<bool>(m_in >> value); }
        bool Unsigned(std::uint32_t& value)
        {
            // The stream would wrap a negative number into an unsigned one.
            m_in >> std::ws;
            if (m_in.peek() == '-')
                return false;
            return static_cast<bool>(m_in >> value);
        }
        bool Flag(bool& value)
        {
            int number = 0;
            // Only 0 and 1 are flags; "2" or "-1" fails the message.
            if (!Int(number) || (number != 0 && number != 1))
                return false;
            value = number != 0;
            return true;
        }
        bool Hex(HexPos& hex) { return Int(hex.column) && Int(hex.row); }
        // A mask naming no side or more than one side fails even when it reads.
        bool Side(HexSide& side) { return ReadHexSide(m_in, side) && IsSingleSideOrNone(side); }
        // Only blanks may follow the last field.
        bool AtEnd()
        {
            m_in >> std::ws;
            return m_in.peek() == std::char_traits<char>::eof();
        }
        // What is left, from the current place.
        std::string Rest()
        {
            // A stream that has failed reports -1, and nothing is left then.
            const std::streampos at = m_in.tellg();
            if (at < 0)
                return {};
            return m_in.str().substr(static_cast<std::size_t>(at));
        }
        std::istringstream& Stream() { return m_in; }

    private:
        std::istringstream m_in;
    };

    template <class List> typename List::Node* NodeAt(List& list, int entry)
    {
        // Walks entry links from the head; null when the list is shorter than entry plus one.
        typename List::Node* node = list.Head();
        for (int i = 0; node && i < entry; ++i)
            node = node->next;
        return node;
    }

    bool OnMap(const CGameData& battle, HexPos hex) { return battle.m_map.IsOnMap(hex.column, hex.row); }

    // A 1-based list position, 0 the last entry, as a 0-based entry; false for a
    // negative position or one past the end.
    template <class List> bool ListEntry(const List& list, int index, int& entry)
    {
        // With three entries, position 0 gives entry 2, 1 gives 0, 3 gives 2 and 4 fails; an empty
        // list fails every position.
        const int count = static_cast<int>(list.Count());
        if (index < 0 || index > count || count == 0)
            return false;
        entry = index == 0 ? count - 1 : index - 1;
        return true;
    }

    // The digits directly after the letter: the list position of 'b' 'l' 'o' 'r'.
    bool LeadingIndex(std::string_view body, int& index)
    {
        // A leading blank fails here, though the stream would skip it; the number must also be the
        // whole body.
        if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '-'))
            return false;
        Fields in(body);
        return in.Int(index) && in.AtEnd();
    }

    bool ParseMoveStep(std::string_view body, CGameData& battle, GameMessage& out)
    {
        // The header line: flag, from hex, to hex, count, then the from hex's
        // state up to the line end; then one line per unit.
        const std::size_t lineEnd = body.find('\n');
        if (lineEnd == std::string_view::npos)
            return false;
        Fields head(body.substr(0, lineEnd));
        int count = 0;
        if (!head.Flag(out.flag) || !head.Hex(out.hex) || !head.Hex(out.moveTo) || !head.Int(count))
            return false;
        // A step carries one to kMaxHexStateUnits units; zero or more fails.
        if (count < 1 || count > CGameData::kMaxHexStateUnits)
            return false;
        if (!OnMap(battle, out.hex) || !OnMap(battle, out.moveTo))
            return false;
        // The rest of the header line is the from hex's state, which ApplyToBattle reads back for
        // 'j'.
        out.payload = head.Rest();
        Fields units(body.substr(lineEnd + 1));
        // Battles from version 7 on carry counters in each unit's text, which the reader must know
        // to parse it.
        const bool withCounters = battle.m_version >= 7;
        out.moved.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            MovedUnit moved;
            if (!units.Side(moved.secondBefore) || !units.Side(moved.secondAfter))
                return false;
            if (!moved.unit.Read(units.Stream(), battle.m_platoonTypes, battle.m_orgTree, withCounters))
                return false;
            out.moved.push_back(std::move(moved));
        }
        // Only blanks may follow the last unit line.
        return units.AtEnd();
    }

    bool ParseBody(char letter, std::string_view body, CGameData& battle, GameMessage& out)
    {
        Fields in(body);
        switch (letter) {
        case 'a':
        case 'i':
        case 'm':
            return in.Hex(out.hex) && in.AtEnd() && OnMap(battle, out.hex);
        case 'b':
            // The 1-based position is turned into a 0-based entry in the same field; ListEntry
            // reads it before writing it.
            return LeadingIndex(body, out.position) && ListEntry(battle.m_releases, out.position, out.position);
        case 'l':
            return LeadingIndex(body, out.position) && ListEntry(battle.m_reinforcements, out.position, out.position);
        case 'o':
            return LeadingIndex(body, out.position) && ListEntry(battle.m_offMapUnits, out.position, out.position);
        case 'r':
            // 'r', like 'l', names a reinforcement group; ApplyToBattle removes it instead of
            // raising its chance.
            return LeadingIndex(body, out.position) && ListEntry(battle.m_reinforcements, out.position, out.position);
        case 'd':
            // The air type is read unsigned, so a negative one fails instead of wrapping.
            return in.Hex(out.hex) && in.Unsigned(out.airType) && in.AtEnd() && OnMap(battle, out.hex);
        case 'e':
            return in.Hex(out.hex) && in.Int(out.value) && in.AtEnd() && OnMap(battle, out.hex);
        case 'f': {
            HexSide side;
            // The firing unit's text comes first, then its hex, the hexside, the target and the
            // flag.
            if (!out.unit.Read(in.Stream(), battle.m_platoonTypes, battle.m_orgTree, battle.m_version >= 7))
                return false;
            if (!in.Hex(out.hex) || !in.Side(side) || !in.Hex(out.target) || !in.Flag(out.flag) || !in.AtEnd())
                return false;
            // The hexside is kept as its raw value: one side's bit or the no-side value.
            out.hexside = static_cast<int>(side.Value());
            return OnMap(battle, out.target);
        }
        case 'g':
        case 'h':
            if (!in.Hex(out.hex) || !OnMap(battle, out.hex))
                return false;
            // The rest is the hex state, left unparsed until ApplyToBattle reads it.
            out.payload = in.Rest();
            return true;
        case 'x':
            if (!in.Hex(out.hex) || !in.Hex(out.target) || !OnMap(battle, out.hex) || !OnMap(battle, out.target))
                return false;
            out.payload = in.Rest();
            return true;
        case 'j':
            return ParseMoveStep(body, battle, out);
        case 'n': {
            int offMap = 0;
            if (!in.Hex(out.hex) || !in.Hex(out.target) || !in.Int(out.stackPosition) || !in.Int(offMap)
                || !in.Flag(out.flag) || !in.AtEnd() || !OnMap(battle, out.target))
                return false;
            // A nonzero off-map number is a 1-based position in the off-map list; zero means the
            // firer stands in the hex.
            if (offMap != 0) {
                // An off-map battery: its entry must exist.
                out.position = -1;
                return offMap > 0 && ListEntry(battle.m_offMapUnits, offMap, out.position);
            }
            // -1 tells ApplyToBattle to take the firer from the hex stack instead of the off-map
            // list.
            out.position = -1;
            // The stack position must name a unit that is there now.
            return out.stackPosition >= 0
                && battle.GetStackNode(out.hex.column, out.hex.row, out.stackPosition) != nullptr;
        }
        case 'p':
        case 'z':
            return in.AtEnd();
        case 'q':
            // A blank first would be skipped by the stream, so it is refused here.
            if (body.empty() || body.front() == ' ')
                return false;
            // Side 0 or 1, class 0 to 2 and limit 0 to 2 keep ApplyToBattle's three indices inside
            // the limit table.
            return in.Int(out.side) && in.Int(out.unitClass) && in.Int(out.limitIndex) && in.Int(out.value)
                && in.AtEnd() && out.side >= 0 && out.side <= 1 && out.unitClass >= 0 && out.unitClass <= 2
                && out.limitIndex >= 0 && out.limitIndex <= 2;
        case 't':
            if (body.size() > kMaxReportBytes)
                return false;
            out.payload = std::string(body);
            return true;
        case 'D': {
            // The side, one blank, the report.
            if (body.size() > kMaxReportBytes + 16)
                return false;
            // The report is capped twice: the whole body with room for the side, then the report
            // itself.
            const std::size_t blank = body.find(' ');
            if (blank == std::string_view::npos || blank == 0)
                return false;
            Fields side(body.substr(0, blank));
            if (!side.Int(out.side) || !side.AtEnd() || (out.side != 0 && out.side != 1))
                return false;
            out.payload = std::string(body.substr(blank + 1));
            return out.payload.size() <= kMaxReportBytes;
        }
        case 'v':
            out.payload = std::string(body);
            return true;
        case 'c':
            // Side only, the sender plays the host's side, the line.
            if (body.size() < 2 || (body[0] != '0' && body[0] != '1') || (body[1] != '0' && body[1] != '1'))
                return false;
            out.flag = body[0] == '1';
            out.side = body[1] - '0';
            // Shown as typed, but what is not UTF-8 would show as nothing.
            out.payload = utf8cut::Head(platform::net::ValidUtf8(body.substr(2)), kMaxChatBytes);
            return true;
        case 's':
        case 'k': {
            // The sender's side, a line end, the battle text.
            if (body.size() < 2 || (body[0] != '0' && body[0] != '1') || body[1] != '\n')
                return false;
            out.side = body[0] - '0';
            const std::string_view battleText = body.substr(2);
            CGameData header;
            // Only the header is read, which also refuses unsafe map and organisation file names;
            // the full text is kept in payload.
            if (!ReadSafeBattleHeader(battleText, header))
                return false;
            // The clock is the header's counter, side to move and phase.
            out.clock = { header.m_map.GetCounter(), header.m_map.GetSide(), header.m_map.GetPhase() };
            out.payload = std::string(battleText);
            return true;
        }
        default:
            return false;
        }
    }

} // namespace

bool Parse(std::string_view text, CGameData& battle, GameMessage& out)
{
    // Cleared first, so no field of an earlier message survives a failure.
    out = GameMessage {};
    // Empty, oversized or NUL-bearing text fails before the letter is looked at.
    if (text.empty() || text.size() > kMaxMessageBytes || text.find('\0') != std::string_view::npos)
        return false;
    out.letter = text.front();
    static constexpr std::string_view kHandled = "abcdefghijlmnopqrstvxzkD";
    // An unknown letter still parses, so the caller can take it without acting on it.
    if (kHandled.find(out.letter) == std::string_view::npos) {
        // No handler here: the text is taken and does nothing.
        out.handled = false;
        return true;
    }
    out.handled = true;
    return ParseBody(out.letter, text.substr(1), battle, out);
}

// Letters without a case here (such as 'a', 'c', 'd', 'f', 'm', 't', 's', 'k', 'D') change nothing
// and give true.
bool ApplyToBattle(const GameMessage& message, CGame& battle)
{
    const HexPos hex = message.hex;
    switch (message.letter) {
    case 'b':
        // The entry was checked by Parse against this list, so the node exists.
        battle.m_releases.Remove(NodeAt(battle.m_releases, message.position));
        return true;
    case 'e':
        battle.m_objectives.At(hex.column, hex.row).value = message.value;
        return true;
    case 'g':
    case 'h': {
        std::istringstream in(message.payload);
        return battle.ReadHexState(in, hex.column, hex.row, message.letter == 'h');
    }
    case 'i':
        battle.AssignAirStrike(hex.column, hex.row);
        return true;
    case 'j': {
        // The hex the step leaves; the moving units are the display's.
        std::istringstream in(message.payload);
        return battle.ReadHexState(in, hex.column, hex.row, true);
    }
    case 'l':
        NodeAt(battle.m_reinforcements, message.position)->value.m_chance = 100;
        return true;
    case 'n': {
        PlacedUnit* unit = nullptr;
        // A position of 0 or more is an off-map battery; otherwise the firer is looked up in the
        // hex stack, and no unit there means no plot.
        if (message.position >= 0)
            unit = &NodeAt(battle.m_offMapUnits, message.position)->value.unit;
        else if (UnitNode* node = battle.GetStackNode(hex.column, hex.row, message.stackPosition))
            unit = &node->value;
        if (unit)
            battle.PlotIndirectFire(
                *unit, hex.column, hex.row, message.target.column, message.target.row, message.flag);
        return true;
    }
    case 'o': {
        std::uint32_t& status = NodeAt(battle.m_offMapUnits, message.position)->value.unit.m_status;
        // Bit 0x100 toggles, and turning it on also sets 0x1, which turning it off leaves: 0x000
        // becomes 0x101, then 0x001, then 0x101.
        if ((status & 0x100) == 0)
            status |= 0x101;
        else
            status &= ~0x100u;
        return true;
    }
    case 'q':
        // Parse limited all three indices to the table's range.
        battle.m_unitLimits[message.side][message.unitClass][message.limitIndex] = message.value;
        return true;
    case 'r':
        battle.m_reinforcements.Remove(NodeAt(battle.m_reinforcements, message.position));
        return true;
    case 'v': {
        std::istringstream in(message.payload);
        battle.ReadSideTotals(in);
        return true;
    }
    case 'x': {
        std::istringstream in(message.payload);
        // The state is written into the target hex, not the first hex.
        return battle.ReadHexState(in, message.target.column, message.target.row, true);
    }
    case 'z': {
        // Any side value other than 1 counts as side 0.
        const int toMove = battle.m_map.GetSide() == 1 ? 1 : 0;
        for (auto* node = battle.m_pendingFire.Head(); node;) {
            const PlacedUnit* firer = battle.IsPlottedFireValid(node->value);
            // A plot is dropped when it no longer names a valid firer or when its firer's type
            // belongs to the side to move; the other side's plots stay.
            const bool drop = !firer || (firer->m_type && firer->m_type->GetSide() == toMove);
            // Remove gives the node after the removed one, so the walk goes on from there.
            node = drop ? battle.m_pendingFire.Remove(node) : node->next;
        }
        return true;
    }
    default:
        return true;
    }
}

bool IsSafeBattleText(std::string_view battle)
{
    CGameData header;
    return ReadSafeBattleHeader(battle, header);
}

// Reads only the header and refuses it when a stored map or organisation file name could point
// outside the battle's folder.
bool ReadSafeBattleHeader(std::string_view battle, CGameData& header)
{
    TextScanner in(battle);
    if (!header.ReadBattleHeader(in))
        return false;
    for (const String* name : { &header.m_mapFileName, &header.m_orgFileName }) {
        const std::string& text = name->str();
        // Stored names are normalised to '/'; a drive letter is absolute too.
        if (!text.empty() && text.front() == '/')
            return false;
        if (text.size() >= 2 && text[1] == ':')
            return false;
        // Any "..", even inside a name such as "a..b", fails.
        if (text.find("..") != std::string::npos)
            return false;
    }
    return true;
}

} // namespace game_message
