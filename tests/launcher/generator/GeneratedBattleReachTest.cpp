// Generated battles can be fought: the attacker's armed units, on foot or
// carried, reach the objectives they are to take within the battle's turns,
// from where they stand or from where and when their group enters, by the
// rules' own step costs and each turn's action points. Desert maps (twice
// the size) and north-west European ones, at every command level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "GeneratedBattleSupport.h"
#include "ScopedCurrentDir.h"
#include "ai/TurnDriver.h"
#include "launcher/shell/MissionTypes.h"
#include "model/Clock.h"
#include "model/GameWeapons.h"
#include "model/Geometry.h"
#include "model/Random.h"

namespace {

std::int64_t ReachTestClock() { return 1'700'000'000; }

constexpr int kFullActionPoints = 100;
constexpr int kMinutesPerTurn = 6;
constexpr int kUnreached = 1 << 30;

// The turns a mover needs to every hex when it sets out with full action
// points at turn 0 from the start: each turn brings the full points again,
// and with full points any one step can be made.
std::vector<int> TurnsToEveryHex(CGame& game, const PlacedUnit& mover, HexPos start, int turnLimit)
{
    const int width = game.m_map.GetWidth();
    const int height = game.m_map.GetHeight();
    // The state of a hex: turns taken so far, then points spent in the last.
    std::vector<std::pair<int, int>> best(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height), { kUnreached, 0 });
    using Entry = std::tuple<int, int, int>; // turn, points spent, hex index
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const auto index = [height](int column, int row) { return static_cast<std::size_t>(column * height + row); };
    best[index(start.column, start.row)] = { 0, 0 };
    open.push({ 0, 0, start.column * height + start.row });
    while (!open.empty()) {
        const auto [turn, spent, at] = open.top();
        open.pop();
        const int column = at / height;
        const int row = at % height;
        if (best[static_cast<std::size_t>(at)] != std::pair<int, int> { turn, spent })
            continue;
        for (int side = 0; side < 6; ++side) {
            HexPos next;
            if (!NeighbourHex(HexSide(1u << side), column, row, next, width, height))
                continue;
            const int cost = game.GetMoveCost(mover, column, row, next.column, next.row, mover.m_strength, false);
            if (cost <= 0)
                continue;
            std::pair<int, int> reached;
            if (spent + cost <= kFullActionPoints)
                reached = { turn, spent + cost };
            else if (spent == 0)
                reached = { turn, kFullActionPoints };
            else
                reached = { turn + 1, std::min(cost, kFullActionPoints) };
            if (reached.first > turnLimit)
                continue;
            std::pair<int, int>& held = best[index(next.column, next.row)];
            if (reached < held) {
                held = reached;
                open.push({ reached.first, reached.second, next.column * height + next.row });
            }
        }
    }
    std::vector<int> turns(best.size());
    for (std::size_t i = 0; i < best.size(); ++i)
        turns[i] = best[i].first == kUnreached ? kUnreached : best[i].first + (best[i].second > 0 ? 1 : 0);
    return turns;
}

// One armed unit of the attacker: who moves it, from where, and the turns
// left to it when it sets out.
struct Mover {
    const PlacedUnit* unit; // the armed unit
    const PlacedUnit* carrier; // the unit it moves with (itself when on foot)
    HexPos start;
    int turnsLeft;
};

bool IsArmed(const PlacedUnit& unit) { return unit.m_type && CGameWeapons::GetMaximumRange(unit.m_type) > 0; }

// The attacker's armed units that can get anywhere: those moving themselves
// and those carried.
std::vector<Mover> AttackerMovers(CGame& game, int attacker, int turns)
{
    std::vector<Mover> movers;
    const auto take = [&](const UnitList& units, HexPos start, int turnsLeft) {
        const PlacedUnit* above = nullptr;
        for (const PlacedUnit& unit : units) {
            const PlacedUnit* carrier = HasStatus(unit, kUnitCarried) ? above : &unit;
            above = &unit;
            if (!unit.m_type || unit.m_type->GetSide() != attacker || !IsArmed(unit) || !carrier
                || !game.CheckUnitCanMoveAlone(*carrier))
                continue;
            movers.push_back({ &unit, carrier, start, turnsLeft });
        }
    };
    for (int column = 0; column < game.m_stacks.Width(); ++column)
        for (int row = 0; row < game.m_stacks.Height(); ++row)
            take(game.m_stacks.At(column, row), { column, row }, turns);
    for (const ReinforcementGroup& group : game.m_reinforcements)
        take(group.m_units, { group.m_col, group.m_row }, turns - group.m_time / kMinutesPerTurn);
    return movers;
}

struct ObjectiveReach {
    HexPos hex;
    int value = 0;
    int movers = 0;
    int reaching = 0;
};

struct BattleReach {
    int width = 0;
    int height = 0;
    int turns = 0;
    int attacker = 0;
    std::vector<ObjectiveReach> objectives;
    int movers = 0;
    int reachingAny = 0;
};

// The objectives the attacker is to take (those held by the defender, worth
// points) and how many of its armed units get there in time.
BattleReach MeasureReach(CGame& game)
{
    BattleReach reach;
    reach.width = game.m_map.GetWidth();
    reach.height = game.m_map.GetHeight();
    reach.turns = game.GetTurnCount();
    reach.attacker = game.m_firstSide;
    for (int column = 0; column < reach.width; ++column)
        for (int row = 0; row < reach.height; ++row) {
            const ObjectiveCell& cell = game.m_objectives.At(column, row);
            if (cell.value > 0 && cell.nation >= 0 && DefaultSideOfNation(cell.nation) != reach.attacker)
                reach.objectives.push_back({ { column, row }, cell.value });
        }
    const std::vector<Mover> movers = AttackerMovers(game, reach.attacker, reach.turns);
    std::map<std::tuple<const PlatoonType*, int, int, int, std::uint32_t>, std::vector<int>> searched;
    for (const Mover& mover : movers) {
        const auto key = std::make_tuple(
            mover.carrier->m_type, mover.start.column, mover.start.row, mover.turnsLeft, mover.carrier->m_status);
        auto found = searched.find(key);
        if (found == searched.end())
            found = searched
                        .emplace(key,
                            mover.turnsLeft > 0 ? TurnsToEveryHex(game, *mover.carrier, mover.start, mover.turnsLeft)
                                                : std::vector<int>())
                        .first;
        ++reach.movers;
        bool any = false;
        for (ObjectiveReach& objective : reach.objectives) {
            ++objective.movers;
            if (found->second.empty())
                continue;
            const int turns
                = found->second[static_cast<std::size_t>(objective.hex.column * reach.height + objective.hex.row)];
            if (turns <= mover.turnsLeft) {
                ++objective.reaching;
                any = true;
            }
        }
        reach.reachingAny += any;
    }
    return reach;
}

struct ReachCase {
    int level;
    int description; // line of the map descriptions: 1 north-west Europe, 3 desert
    std::int16_t mission;
    std::int32_t attacker;
    std::int64_t seed;
};

BattleReach GenerateAndMeasure(const ReachCase& c)
{
    GeneratedBattleFolder folder;
    GeneratedBattleSpec spec;
    spec.commandLevel = c.level;
    spec.description = c.description;
    spec.missionType = c.mission;
    spec.attacker = c.attacker;
    spec.formationId = "C1012001";
    spec.seed = c.seed;
    spec.letters = "GDNN";
    EXPECT_TRUE(folder.Generate(spec));
    ScopedCurrentDir inFolder(folder.folder.Path());
    SetRandomSeed(static_cast<std::uint32_t>(c.seed));
    CGame game;
    EXPECT_TRUE(OpenComputerScenario(game, "Generated.scn", 0)) << game.m_battleReadError.str();
    return MeasureReach(game);
}

// One battle of each mission type, both attackers in turn, at every command
// level, on the north-west European and the (doubled) desert descriptions:
// at least a quarter of the attacker's armed units can be at one of the
// objectives before the battle ends, and the objectives within its reach
// carry at least half of their value. River crossings are left out: their
// river is crossed by boat, which the step costs on land do not count.
TEST(GeneratedBattleReachTest, TheAttackerCanReachTheObjectivesWithinTheBattlesTurns)
{
    SetTimeSource(&ReachTestClock);
    for (int level = 1; level <= 5; ++level)
        for (const int description : { 1, 3 })
            for (std::int16_t mission = 1; mission <= 11; ++mission) {
                if (mission == kRiverCrossing)
                    continue;
                const ReachCase c { level, description, mission, mission % 2, 900 + mission + 20 * level };
                const BattleReach reach = GenerateAndMeasure(c);
                std::string figures = "level " + std::to_string(level) + ", description " + std::to_string(description)
                    + ", mission " + std::to_string(mission) + ": " + std::to_string(reach.width) + " x "
                    + std::to_string(reach.height) + " hexes, " + std::to_string(reach.turns) + " turns, "
                    + std::to_string(reach.reachingAny) + " of " + std::to_string(reach.movers)
                    + " armed units reach an objective;";
                int total = 0;
                int withinReach = 0;
                for (const ObjectiveReach& objective : reach.objectives) {
                    total += objective.value;
                    withinReach += objective.reaching > 0 ? objective.value : 0;
                    figures += " (" + std::to_string(objective.hex.column) + ", " + std::to_string(objective.hex.row)
                        + ") " + std::to_string(objective.reaching) + " in time";
                }
                SCOPED_TRACE(figures);
                ASSERT_FALSE(reach.objectives.empty());
                ASSERT_GT(reach.movers, 0);
                EXPECT_GE(reach.reachingAny * 4, reach.movers);
                EXPECT_GE(withinReach * 2, total);
            }
    SetTimeSource(nullptr);
}

} // namespace
