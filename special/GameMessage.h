#pragma once
// One game message as it arrives from another copy of the battle or from a
// log or record file, read whole and checked against this copy's battle
// before anything is applied: a message that fails any check is dropped.
// Only ApplyToBattle changes the battle.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/GameData.h"

class CGame;

namespace game_message {

// Bounds on what a peer or a file may hand over.
constexpr std::size_t kMaxMessageBytes = 64u << 20;
constexpr std::size_t kMaxReportBytes = 64u << 10;
// A chat line's text; a longer one is cut.
constexpr std::size_t kMaxChatBytes = 400;

// One unit of a move step: its two second hexsides and the unit.
struct MovedUnit {
    HexSide secondBefore;
    HexSide secondAfter;
    PlacedUnit unit;
};

struct GameMessage {
    // Letters this program acts on; any other is accepted and does nothing.
    char letter = 0;
    bool handled = false;

    HexPos hex { -1, -1 }; // a d e g h i m; f n x: the first hex
    HexPos target { -1, -1 }; // f n: the target; x: the to hex
    int value = 0; // e: the objective word; q: the limit
    int position = 0; // b l o r: the 0-based list entry; n: the off-map entry (0-based) or -1
    int hexside = 0; // f: the received hexside
    bool flag = false; // f n: smoke; j: the move-start flag; c: the sender's side only
    std::uint32_t airType = 0; // d
    int side = 0; // q D s k; c: 1 when the sender plays the host's side
    // s k: the battle's clock, as counter, side to move and phase.
    struct Clock {
        int counter = 0;
        int side = 0;
        int phase = 0;
        bool operator==(const Clock&) const = default;
    } clock;
    int unitClass = 0; // q
    int limitIndex = 0; // q
    int stackPosition = 0; // n: 1-based, 0 the last
    PlacedUnit unit; // f: the firing unit
    HexPos moveTo { -1, -1 }; // j
    std::vector<MovedUnit> moved; // j
    // The rest of the text that a model reader takes whole (g h x j: the hex
    // state; v: the side totals; t D: the report; s k: the battle text; c:
    // the chat line).
    std::string payload;
};

// Reads and checks the text. False, with `out` meaningless, for anything a
// copy of this battle could not have sent.
bool Parse(std::string_view text, CGameData& battle, GameMessage& out);

// What the message changes in the battle itself, as every copy that takes it
// makes the change: hex states, list entries, plotted fire and air strikes,
// limits and totals; nothing is shown. A whole battle ('s' 'k') and the end
// of a phase ('p') are the caller's. False when a hex state it carries does
// not read.
bool ApplyToBattle(const GameMessage& message, CGame& battle);

// Whether ApplyToBattle changes the battle for this letter: the battle then
// differs from its file, whoever's order it was. The effects ('a' 'd' 'f'
// 'm') change nothing: their results come as hex states and totals.
bool ChangesBattle(char letter);

// The map and organisation names a battle text carries may name only files
// beside the battle: no absolute path, no "..". False too for a text whose
// header does not read.
bool IsSafeBattleText(std::string_view battle);
// The same check, with the header read into `header`.
bool ReadSafeBattleHeader(std::string_view battle, CGameData& header);

} // namespace game_message
