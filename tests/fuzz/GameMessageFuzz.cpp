// The game message reader on any input, against the demo battle: a message
// read whole names only hexes on the map, entries that exist and sides 0 or
// 1, and reading changes nothing of the battle.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "model/DataFile.h"
#include "model/GameHexMarks.h"
#include "special/GameMessage.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

CGameData& Demo()
{
    // Made in the data folder: the game reads its platoon lists from there.
    static CGameHexMarks* game = [] {
        std::filesystem::current_path(VL_DEMO_DATA);
        auto* made = new CGameHexMarks;
        std::string text;
        if (ReadDataFileText("demo.scn", text) != DataFileRead::kRead)
            return static_cast<CGameHexMarks*>(nullptr);
        std::istringstream in(text);
        return made->ReadBattleFile(in, false) ? made : nullptr;
    }();
    if (!game)
        __builtin_trap();
    return *game;
}

std::string Hexes(const CGameData& game)
{
    std::ostringstream out;
    for (int y = 0; y < game.m_map.GetHeight(); ++y)
        for (int x = 0; x < game.m_map.GetWidth(); ++x)
            game.WriteHexState(out, x, y);
    game.WriteSideTotals(out);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CGameData& game = Demo();
    static const std::string pristine = Hexes(game);
    game_message::GameMessage message;
    if (game_message::Parse(FuzzText(data, size), game, message) && message.handled) {
        const auto onMap = [&](HexPos hex) { return game.m_map.IsOnMap(hex.column, hex.row); };
        switch (message.letter) {
        case 'a':
        case 'd':
        case 'e':
        case 'g':
        case 'h':
        case 'i':
        case 'm':
            if (!onMap(message.hex))
                __builtin_trap();
            break;
        case 'f':
        case 'n':
        case 'x':
            if (!onMap(message.target))
                __builtin_trap();
            break;
        case 'q':
        case 's':
        case 'k':
        case 'D':
            if (message.side != 0 && message.side != 1)
                __builtin_trap();
            break;
        default:
            break;
        }
    }
    if (Hexes(game) != pristine)
        __builtin_trap();
    return 0;
}
