// Reading and writing a large battle: a 200 x 200 map, 2,000 units (on the
// map, in reinforcement groups, off the map, eliminated and exited), a tenth
// of the hexes with per-hex values, and the lists of the battle-data layer.
// The data files are written once to a temporary folder; the battle is built
// in memory and written to a string that the reading benchmarks parse.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "bench/LargeBattle.h"
#include "special/GameMessage.h"

namespace {

using namespace large_battle;

void BM_WriteLargeBattle(benchmark::State& state)
{
    BenchGame& game = Battle().Game();
    std::istringstream in(Battle().Text());
    if (!game.ReadBattleFile(in, true))
        state.SkipWithError("the battle does not read");
    for (auto _ : state) {
        std::ostringstream out;
        benchmark::DoNotOptimize(game.WriteBattleFile(out));
        // The size, not a copy of the text: the copy is no part of writing.
        benchmark::DoNotOptimize(out.tellp());
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(Battle().Text().size()));
}
BENCHMARK(BM_WriteLargeBattle)->Unit(benchmark::kMillisecond);

// The whole read: header, reload of the map and organisation files, sections,
// loss table.
void BM_ReadLargeBattle(benchmark::State& state)
{
    BenchGame& game = Battle().Game();
    for (auto _ : state) {
        std::istringstream in(Battle().Text());
        if (!game.ReadBattleFile(in, true))
            state.SkipWithError("the battle does not read");
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(Battle().Text().size()));
    state.counters["units"] = static_cast<double>(kBattalions * kCompanies * kPlatoons);
    state.counters["file_bytes"] = static_cast<double>(Battle().Text().size());
}
BENCHMARK(BM_ReadLargeBattle)->Unit(benchmark::kMillisecond);

// The reload alone, the part of a read that is not the battle text.
void BM_ReloadDataFiles(benchmark::State& state)
{
    BenchGame& game = Battle().Game();
    // The bare step frees what the units point into: no battle may be in play.
    game.ResetBattle();
    game.m_lastMove.reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.Reload());
    std::istringstream in(Battle().Text());
    game.ReadBattleFile(in, true);
}
BENCHMARK(BM_ReloadDataFiles)->Unit(benchmark::kMillisecond);

// Reloading the data while the battle is in play: write, reload, read back.
void BM_ReloadKeepingBattle(benchmark::State& state)
{
    BenchGame& game = Battle().Game();
    std::istringstream in(Battle().Text());
    game.ReadBattleFile(in, true);
    for (auto _ : state) {
        if (!game.ReloadKeepingBattle().IsEmpty())
            state.SkipWithError("the battle was not kept");
    }
}
BENCHMARK(BM_ReloadKeepingBattle)->Unit(benchmark::kMillisecond);

// The battle kept equal at a phase end: the checkpoint message built, read
// whole and checked by the receiver, its own battle kept in memory in case
// the read fails, and the sent battle read in its place (the redraw that
// follows is the map view's). The goal is under 20 ms.
void BM_CheckpointTakenOver(benchmark::State& state)
{
    BenchGame& game = Battle().Game();
    std::istringstream first(Battle().Text());
    if (!game.ReadBattleFile(first, true))
        state.SkipWithError("the battle does not read");
    for (auto _ : state) {
        std::ostringstream sent;
        sent << "k0\n";
        game.WriteBattleFile(sent);
        game_message::GameMessage message;
        if (!game_message::Parse(sent.str(), game, message))
            state.SkipWithError("the checkpoint does not read");
        std::ostringstream kept;
        game.WriteBattleFile(kept);
        benchmark::DoNotOptimize(kept.tellp());
        std::istringstream in(message.payload);
        if (!game.ReadBattleFile(in, true))
            state.SkipWithError("the checkpoint does not take");
    }
}
BENCHMARK(BM_CheckpointTakenOver)->Unit(benchmark::kMillisecond);

} // namespace
