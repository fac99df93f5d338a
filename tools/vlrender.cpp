// vlrender: renders a battle in a view mode, headless, to a PNG file, for
// reviewers.
//
//   vlrender [--mode 0..4] [--rotated] [--art <folder>] [--size <w>x<h>]
//            [--centre <column> <row>] [--labels] [--outlines] [--contours]
//            [--visible <column> <row>] [--mark <column> <row>]
//            [--trace <column> <row> <column> <row>] [--contact <column> <row> <kind>]
//            [--move <column> <row> <column> <row>]... [--bases] [--thermometers 1|2|3]
//            [--select <column> <row> <index>...] [--wreck <column> <row> <count>]...
//            [--effect <kind> <arguments> --frame <n>]
//            <battle file> <out.png>
//
// Modes are the view's: 1 and 2 the 2D views, 0, 3 and 4 the 3D ones, where
// units stand as pictures turned to their facing. --bases shows the 3D
// units' bases, --thermometers their action (1), strength (2) or morale (3)
// bars, --select makes a map hex the hot spot with the listed units of its
// stack (0 the top) selected, --wreck leaves that many wrecks in a hex (six
// and more burn with the larger fire). The pictures come
// from the battle's folder unless --art names another
// (the diagnostic art, say). The centre is a map hex; by default the map's
// middle. --labels shows the map's labels, --outlines and --contours the
// hex outlines and elevation contours, --visible shades the hexes that the
// map hex given (made the hot spot) cannot see. --mark marks a hex as the
// line of sight's blocking hex; --trace sets a fire trace from a firer's hex
// to its target (the view draws its line only where the firer's hex has
// enemy contact 1, which --contact gives it: the kind of contact the side
// other than the hex's occupant has with it); each --move moves every unit of a hex one step as a
// move order does, leaving the move trail's arrows.
//
// --effect plays one effect sequence on the map as shown (fast, no waits)
// and writes the screen as it stood after the sequence's n-th present (1 the
// first; past the last, the end):
//   row <first cell> <column> <row> <hexside>   twelve cells of the effect sheet
//   shot <column> <row> <column> <row>          the top unit of the first hex fires
//   impact <column> <row> <column> <row>        the impact of its weapon at the second
//   move <column> <row> <column> <row>          the stack walks one step
//   air <column> <row>                          the battle's first aircraft strikes

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/Png.h"
#include "tools/render/HeadlessMap.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
        "usage: vlrender [--mode 0..4] [--rotated] [--art <folder>] [--size <w>x<h>] [--centre <column> <row>] "
        "[--labels] [--outlines] [--contours] [--visible <column> <row>] [--mark <column> <row>] "
        "[--trace <column> <row> <column> <row>] [--contact <column> <row> <kind>] [--move <column> <row> <column> "
        "<row>]... [--bases] [--thermometers 1|2|3] [--select <column> <row> <index>...] [--wreck <column> <row> "
        "<count>]... [--effect row|shot|impact|move|air <arguments> --frame <n>] <battle file> <out.png>\n");
    return 2;
}

bool ToInt(const char* text, int& value)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < -100000 || v > 100000)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool ToHexes(char** args, HexPos* hexes, int count)
{
    for (int k = 0; k < count; ++k)
        if (!ToInt(args[2 * k], hexes[k].column) || !ToInt(args[2 * k + 1], hexes[k].row))
            return false;
    return true;
}

bool CheckOnMap(const HexMap& map, HexPos hex)
{
    if (map.IsOnMap(hex.column, hex.row))
        return true;
    std::fprintf(stderr, "vlrender: hex %d, %d is not on the map\n", hex.column, hex.row);
    return false;
}

// Every unit of the step's first hex, moved as the move order moves them.
bool MoveStack(CGame& game, HexPos from, HexPos to)
{
    std::vector<int> positions;
    for (int i = 1; i <= game.CountStackUnits(from.column, from.row); ++i)
        positions.push_back(i);
    if (positions.empty()) {
        std::fprintf(stderr, "vlrender: no units at %d, %d to move\n", from.column, from.row);
        return false;
    }
    String refusal;
    game.MoveSelection(
        refusal, from.column, from.row, to.column, to.row, positions.data(), static_cast<int>(positions.size()));
    if (refusal.GetLength() > 0) {
        std::fprintf(stderr, "vlrender: move %d, %d -> %d, %d refused: %s\n", from.column, from.row, to.column, to.row,
            refusal.c_str());
        return false;
    }
    return true;
}

struct EffectRequest {
    std::string kind;
    int args[4] = { 0, 0, 0, 0 };
    int frame = 0;
};

int EffectArgumentCount(const std::string& kind)
{
    if (kind == "row" || kind == "shot" || kind == "impact" || kind == "move")
        return 4;
    return kind == "air" ? 2 : -1;
}

const PlacedUnit* TopUnit(CGame& game, HexPos hex)
{
    if (!game.m_stacks.Contains(hex.column, hex.row) || game.m_stacks.At(hex.column, hex.row).IsEmpty()) {
        std::fprintf(stderr, "vlrender: no units at %d, %d\n", hex.column, hex.row);
        return nullptr;
    }
    return &game.m_stacks.At(hex.column, hex.row).Head()->value;
}

// Plays the sequence; false (with a message) when its arguments do not fit
// the battle.
bool PlayEffect(CMapView& view, CGame& game, const EffectRequest& effect)
{
    const int* a = effect.args;
    const HexPos first { a[0], a[1] };
    const HexPos second { a[2], a[3] };
    view.m_fastSide[0] = view.m_fastSide[1] = true;
    if (effect.kind == "row") {
        if (!CheckOnMap(game.m_map, second))
            return false;
        view.PlayEffectRow(a[0], a[2], a[3], a[1] == 0 ? CEffectsView::kNoSide : a[1]);
        return true;
    }
    if (!CheckOnMap(game.m_map, first) || (effect.kind != "air" && !CheckOnMap(game.m_map, second)))
        return false;
    if (effect.kind == "air") {
        for (int i = 0; i < game.m_platoonTypes.Count(); ++i)
            if (const PlatoonType* type = game.m_platoonTypes.GetAt(i); type && type->IsCategoryFive()) {
                view.AnimateAirStrike(type, first.column, first.row);
                return true;
            }
        std::fprintf(stderr, "vlrender: the battle has no aircraft\n");
        return false;
    }
    const PlacedUnit* unit = TopUnit(game, first);
    if (!unit)
        return false;
    if (effect.kind == "shot") {
        view.AnimateShot(*unit, first.column, first.row, second.column, second.row);
    } else if (effect.kind == "impact") {
        view.PlayImpact(unit->m_type, second.column, second.row, false);
    } else {
        auto& stack = game.m_stacks.At(first.column, first.row);
        LastMove step(first.column, first.row, second.column, second.row, static_cast<int>(stack.Count()));
        int index = 0;
        for (const PlacedUnit& u : stack) {
            step.SetUnit(index, u, u.m_secondFacing);
            step.SetSecondSide(index++, u.m_secondFacing);
        }
        // The move callback comes once the units stand in the new hex.
        game.m_stacks.At(second.column, second.row).TakeOver(game.m_stacks.At(first.column, first.row));
        view.AnimateMove(step);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int mode = 1;
    bool rotated = false;
    std::string art;
    platform::Size size { 1024, 768 };
    HexPos centre { -1, -1 };
    bool labels = false;
    bool outlines = false;
    bool contours = false;
    HexPos eye { -1, -1 };
    HexPos mark { -1, -1 };
    HexPos trace[2] = { { -1, -1 }, { -1, -1 } };
    std::vector<std::pair<HexPos, HexPos>> moves;
    HexPos contactHex { -1, -1 };
    int contact = 0;
    bool bases = false;
    int thermometers = 0;
    HexPos selectHex { -1, -1 };
    std::vector<int> selected;
    std::vector<std::pair<HexPos, int>> wrecks;
    EffectRequest effect;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        const std::string option = argv[i];
        if (option == "--rotated") {
            rotated = true;
        } else if (option == "--labels") {
            labels = true;
        } else if (option == "--outlines") {
            outlines = true;
        } else if (option == "--contours") {
            contours = true;
        } else if (option == "--visible" && i + 2 < argc) {
            if (!ToInt(argv[i + 1], eye.column) || !ToInt(argv[i + 2], eye.row))
                return Usage();
            i += 2;
        } else if (option == "--mark" && i + 2 < argc) {
            if (!ToHexes(argv + i + 1, &mark, 1))
                return Usage();
            i += 2;
        } else if (option == "--trace" && i + 4 < argc) {
            if (!ToHexes(argv + i + 1, trace, 2))
                return Usage();
            i += 4;
        } else if (option == "--contact" && i + 3 < argc) {
            if (!ToHexes(argv + i + 1, &contactHex, 1) || !ToInt(argv[i + 3], contact) || contact < 0 || contact > 2)
                return Usage();
            i += 3;
        } else if (option == "--move" && i + 4 < argc) {
            HexPos step[2];
            if (!ToHexes(argv + i + 1, step, 2))
                return Usage();
            moves.emplace_back(step[0], step[1]);
            i += 4;
        } else if (option == "--bases") {
            bases = true;
        } else if (option == "--thermometers" && i + 1 < argc) {
            if (!ToInt(argv[++i], thermometers) || thermometers < 1 || thermometers > 3)
                return Usage();
        } else if (option == "--select" && i + 3 < argc) {
            if (!ToHexes(argv + i + 1, &selectHex, 1))
                return Usage();
            i += 2;
            // Indices up to the next option or the two file names.
            int index = 0;
            while (i + 1 < argc - 2 && argv[i + 1][0] != '-' && ToInt(argv[i + 1], index)) {
                selected.push_back(index);
                ++i;
            }
            if (selected.empty())
                return Usage();
        } else if (option == "--wreck" && i + 3 < argc) {
            HexPos hex;
            int count = 0;
            if (!ToHexes(argv + i + 1, &hex, 1) || !ToInt(argv[i + 3], count) || count < 1 || count > 1000)
                return Usage();
            wrecks.emplace_back(hex, count);
            i += 3;
        } else if (option == "--effect" && i + 1 < argc) {
            effect.kind = argv[++i];
            const int count = EffectArgumentCount(effect.kind);
            if (count < 0 || i + count >= argc)
                return Usage();
            for (int k = 0; k < count; ++k)
                if (!ToInt(argv[++i], effect.args[k]))
                    return Usage();
        } else if (option == "--frame" && i + 1 < argc) {
            if (!ToInt(argv[++i], effect.frame) || effect.frame < 1)
                return Usage();
        } else if (option == "--mode" && i + 1 < argc) {
            if (!ToInt(argv[++i], mode) || mode < 0 || mode > 4)
                return Usage();
        } else if (option == "--art" && i + 1 < argc) {
            art = argv[++i];
        } else if (option == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &size.width, &size.height) != 2 || size.width < 1 || size.height < 1
                || size.width > 8192 || size.height > 8192)
                return Usage();
        } else if (option == "--centre" && i + 2 < argc) {
            if (!ToInt(argv[i + 1], centre.column) || !ToInt(argv[i + 2], centre.row))
                return Usage();
            i += 2;
        } else {
            return Usage();
        }
    }
    if (argc - i != 2 || effect.kind.empty() != (effect.frame == 0))
        return Usage();
    const std::filesystem::path battle = argv[i];
    const std::filesystem::path output = argv[i + 1];
    std::error_code ec;
    const std::filesystem::path artFolder
        = art.empty() ? std::filesystem::absolute(battle, ec).parent_path() : std::filesystem::absolute(art, ec);

    HeadlessMap map(std::filesystem::absolute(battle, ec).parent_path(), artFolder, size);
    std::string error;
    if (!map.ReadBattle(battle, error)) {
        std::fprintf(stderr, "vlrender: %s: %s\n", battle.c_str(), error.c_str());
        return 1;
    }
    const HexMap& hexes = map.Game().m_map;
    if (centre.column < 0 || centre.row < 0)
        centre = { hexes.GetWidth() / 2, hexes.GetHeight() / 2 };
    for (const auto& [from, to] : moves)
        if (!CheckOnMap(hexes, from) || !CheckOnMap(hexes, to) || !MoveStack(map.Game(), from, to))
            return 1;
    if (mark.column >= 0 || mark.row >= 0) {
        if (!CheckOnMap(hexes, mark))
            return 1;
        map.Game().m_blockingHex = mark;
    }
    if (contactHex.column >= 0 || contactHex.row >= 0) {
        if (!CheckOnMap(hexes, contactHex))
            return 1;
        const int enemy = 1 - map.Game().SideInHex(contactHex.column, contactHex.row);
        if (enemy < 0 || enemy > 1) {
            std::fprintf(
                stderr, "vlrender: no units at %d, %d to be in contact with\n", contactHex.column, contactHex.row);
            return 1;
        }
        map.Game().SetContact(contactHex.column, contactHex.row, enemy, contact, 1);
    }
    if (trace[0].column >= 0 || trace[0].row >= 0) {
        if (!CheckOnMap(hexes, trace[0]) || !CheckOnMap(hexes, trace[1]))
            return 1;
        map.Game().SetFireTrace(
            HexSide::None, trace[0].column, trace[0].row, HexSide::None, trace[1].column, trace[1].row);
    }
    for (const auto& [hex, count] : wrecks) {
        if (!CheckOnMap(hexes, hex))
            return 1;
        map.Game().AddWreck(hex.column, hex.row, count, false);
    }
    if (selectHex.column >= 0 && !CheckOnMap(hexes, selectHex))
        return 1;
    map.Show(mode, rotated, centre);
    if (rotated && !map.View().IsRotated())
        std::fprintf(stderr, "vlrender: a map of odd width cannot be turned; shown unturned\n");
    CMapView& view = map.View();
    if (view.Is3D()) {
        // The picture of the window's creation would show through.
        view.BackBuffer().Fill(0);
        view.Redraw();
    }
    if (eye.column >= 0 && eye.row >= 0) {
        if (!hexes.IsOnMap(eye.column, eye.row)) {
            std::fprintf(stderr, "vlrender: hex %d, %d is not on the map\n", eye.column, eye.row);
            return 1;
        }
        const HexPos v = view.RotateHex(eye);
        view.SetHotSpot(v.column, v.row);
        view.ShowVisibleHexes(true);
    }
    if (trace[0].column >= 0 && !view.ShouldDrawTraceLine(view.RotateHex(trace[0]), view.RotateHex(trace[1])))
        std::fprintf(stderr,
            trace[0] == trace[1] ? "vlrender: no trace line for a trace on one hex\n"
                                 : "vlrender: no trace line: the firer's hex has enemy contact %d (the line needs 1)\n",
            map.Game().GetEnemyContact(trace[0].column, trace[0].row));
    if (bases)
        view.ToggleUnitBases();
    if (thermometers > 0)
        view.SetThermometerMode(thermometers);
    if (selectHex.column >= 0) {
        view.SelectHexAndUnits(selectHex.column, selectHex.row, selected.data(), static_cast<int>(selected.size()));
        view.Redraw();
    }
    if (outlines)
        view.ToggleHexOutlines();
    if (contours)
        view.ToggleContours();
    if (labels)
        view.ShowLabels(true);
    platform::gfx::Surface shown = map.Screen();
    if (!effect.kind.empty()) {
        int presents = 0;
        map.Host().SetPresentHook([&](const platform::gfx::Surface& screen) {
            if (++presents == effect.frame)
                shown = screen;
        });
        if (!PlayEffect(view, map.Game(), effect))
            return 1;
        map.Host().SetPresentHook(nullptr);
        if (presents < effect.frame)
            shown = map.Screen();
    }
    for (const auto& report : map.Services().reports)
        std::fprintf(stderr, "vlrender: %s\n", report.text.c_str());
    if (!platform::gfx::WritePngFile(output, shown)) {
        std::fprintf(stderr, "vlrender: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
