// What a game message changes in the battle itself: kept apart from the
// reader, which needs none of the rules.

#include <sstream>

#include "ai/Game.h"
#include "special/GameMessage.h"

namespace game_message {

namespace {

    // Walks `entry` links from the head: on a list A, B, C, entry 0 gives A, entry 2 gives C, and
    // entry 3 runs off the end and gives null.
    template <class List> typename List::Node* NodeAt(List& list, int entry)
    {
        typename List::Node* node = list.Head();
        for (int i = 0; node && i < entry; ++i)
            node = node->next;
        return node;
    }

} // namespace

// Each letter's change goes straight into the battle's lists and maps at the indices the message
// carries; false comes only from a hex state that does not read (g h j x), and every other letter
// gives true.
bool ApplyToBattle(const GameMessage& message, CGame& battle)
{
    const HexPos hex = message.hex;
    switch (message.letter) {
    case 'b':
        battle.m_releases.Remove(NodeAt(battle.m_releases, message.position));
        return true;
    case 'e':
        battle.m_objectives.At(hex.column, hex.row).value = message.value;
        return true;
    case 'g':
    case 'h': {
        // The payload is wrapped in a stream for ReadHexState; g and h differ only in its last
        // argument.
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
        // A non-negative position names an off-map entry; otherwise the firer is looked up in the
        // hex's stack. If neither gives a unit, nothing is plotted and the result is still true.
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
        // Toggles bit 0x100 and sets 0x001 along with it: 0x000 becomes 0x101, then 0x001, then
        // 0x101 again; bit 0x001 is never cleared here.
        if ((status & 0x100) == 0)
            status |= 0x101;
        else
            status &= ~0x100u;
        return true;
    }
    case 'q':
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
        // Unlike g, h and j, the state is read into the to hex, not the first hex.
        return battle.ReadHexState(in, message.target.column, message.target.row, true);
    }
    case 'z': {
        // The side to move is 1 when the map says 1, else 0. A plotted fire is dropped when its
        // firer no longer checks out or belongs to that side, and Remove hands back the following
        // node, so the walk goes on.
        const int toMove = battle.m_map.GetSide() == 1 ? 1 : 0;
        for (auto* node = battle.m_pendingFire.Head(); node;) {
            const PlacedUnit* firer = battle.IsPlottedFireValid(node->value);
            const bool drop = !firer || (firer->m_type && firer->m_type->GetSide() == toMove);
            node = drop ? battle.m_pendingFire.Remove(node) : node->next;
        }
        return true;
    }
    default:
        return true;
    }
}

// Names the same letters that have a case in ApplyToBattle; a letter added there belongs here too.
bool ChangesBattle(char letter)
{
    switch (letter) {
    case 'b':
    case 'e':
    case 'g':
    case 'h':
    case 'i':
    case 'j':
    case 'l':
    case 'n':
    case 'o':
    case 'q':
    case 'r':
    case 'v':
    case 'x':
    case 'z':
        return true;
    default:
        return false;
    }
}

} // namespace game_message
