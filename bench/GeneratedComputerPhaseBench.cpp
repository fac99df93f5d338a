// The computer's phase in battles as players make them: the launcher's
// generator at the largest command level ("Corps"), on a desert description
// (whose maps are doubled) and on a north-west European one, at A/I levels
// 1 and 3, with and without fog of war, with and without the player's
// formation given, both sides computer-run. Each factor takes both values on
// each description (half of the eight combinations each); each battle's
// mission and attacker are the slowest of a sweep over the eleven missions
// and both attackers. Timed: the battle's first phase (from the scenario's
// opening) and the slowest phase of its first five turns, which in all eight
// is side 1's phase of turn 1 (found from the whole play's CPU times; fixed
// here, since on a loaded machine close ones may change places). Goal:
// every phase under 1 s.
// The counters give the phase's actions, its CPU time in the whole play,
// the digest of the battle at its end and whether that is the whole play's
// (same = 1: the phase played again made the same choices).

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <memory>

#include "bench/GeneratedBattlePhases.h"

namespace {

using generated_phases::BattleSpec;
using generated_phases::GeneratedBattle;
using generated_phases::kDesert;
using generated_phases::kNorthWestEurope;

// description, A/I level, fog, formation, mission, seed, attacker
const std::array<BattleSpec, 8> kBattles { {
    { kDesert, 3, true, true, 7, 1, 0 },
    { kDesert, 3, false, false, 6, 1, 0 },
    { kDesert, 1, true, false, 6, 1, 0 },
    { kDesert, 1, false, true, 10, 1, 0 },
    { kNorthWestEurope, 3, true, true, 8, 1, 0 },
    { kNorthWestEurope, 3, false, false, 8, 1, 0 },
    { kNorthWestEurope, 1, true, false, 6, 1, 0 },
    { kNorthWestEurope, 1, false, true, 3, 1, 0 },
} };

// Each battle generated and played once, when its first benchmark runs.
const GeneratedBattle& Battle(std::size_t index)
{
    static std::array<std::unique_ptr<GeneratedBattle>, kBattles.size()> battles;
    if (!battles[index])
        battles[index] = std::make_unique<GeneratedBattle>(kBattles[index]);
    return *battles[index];
}

void BM_GeneratedComputerPhase(benchmark::State& state)
{
    const GeneratedBattle& battle = Battle(static_cast<std::size_t>(state.range(0)));
    const std::size_t phase = state.range(1) == 0 || !battle.Error().empty() ? 0 : battle.PhaseOf(1, 1);
    generated_phases::RunGeneratedPhase(state, battle, phase);
}
BENCHMARK(BM_GeneratedComputerPhase)
    ->ArgNames({ "battle", "slowest" })
    ->ArgsProduct({ { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

} // namespace
