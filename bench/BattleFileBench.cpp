// Reading and writing a large battle: a 200 x 200 map, 2,000 units (on the
// map, in reinforcement groups, off the map, eliminated and exited), a tenth
// of the hexes with per-hex values, and the lists of the battle-data layer.
// The data files are written once to a temporary folder; the battle is built
// in memory and written to a string that the reading benchmarks parse.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "ai/Game.h"
#include "bench/LargeBattle.h"
#include "frame/MainFrame.h"
#include "platform/testing/HeadlessFrameHost.h"
#include "platform/testing/HeadlessServices.h"
#include "special/GameMessage.h"

namespace {

using namespace large_battle;

// The main window's game, its reload step opened up the same way.
class FullBenchGame : public CGame {
public:
    using CGame::Reload;
};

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

// Opening a play-by-e-mail file of the large battle with a 2,000-entry move
// log in the main window: the whole-file check (the battle read into a
// scratch game, then the log played on it from its first entry, the whole
// battle, each entry checked before it is applied), the working files
// written, the state loaded. The goal is under 200 ms.
void BM_OpenLargePemFile(benchmark::State& state)
{
    constexpr int kLogEntries = 2000;
    Battle();
    platform::testing::HeadlessServices services { std::filesystem::current_path() };
    std::string error;
    std::optional<FrameResources> resources = FrameResources::Load(VL_BENCH_RESOURCE_DIR, error);
    if (!resources) {
        state.SkipWithError(error.c_str());
        return;
    }
    services.dialogs.SetTemplateFolder(std::filesystem::path(VL_BENCH_RESOURCE_DIR) / "dialogs");
    for (const char* box : { "BlankDialog", "CommandDialog" })
        services.dialogs.ScriptEvery(box, [](platform::ui::Dialog& dialog, auto&) {
            dialog.OnOk();
            return 0;
        });
    auto frame = std::make_unique<CMainFrame>(services.Get(), *resources, CommandLine {});
    auto host = std::make_unique<platform::testing::HeadlessFrameHost>(*frame, services.Get());
    if (!host->Create() || !frame->OnCommand(1003)) {
        state.SkipWithError("the frame does not start");
        return;
    }
    // The main window's game writes the computer's blocks too: the large
    // battle built again in a game of its kind.
    std::string full;
    {
        FullBenchGame game;
        game.m_mapFileName = "bench.map";
        game.m_orgFileName = "bench.org";
        if (game.Reload()) {
            state.SkipWithError("the data files do not load");
            return;
        }
        LargeBattle::Fill(game);
        std::ostringstream out;
        game.WriteBattle(out);
        full = out.str();
    }
    std::istringstream battleIn(full);
    if (!frame->Game().ReadBattle(battleIn, true)) {
        state.SkipWithError(("the battle does not read: " + frame->Game().m_battleReadError.str()).c_str());
        return;
    }
    std::ostringstream battle;
    frame->Game().WriteBattle(battle);
    // The battle the turn began with, then one hex state after another.
    std::string file = "----- PEM Header -----\n" + ScramblePassword("") + "\n" + ScramblePassword("") + "\n0 "
        + std::to_string(frame->Game().m_map.GetSide() == 1 ? 1 : 0) + "\n" + battle.str() + "----- PEM Middle -----\n"
        + frame->BuildBattleStateMessage('s') + "|\n";
    Scatter random(5);
    for (int i = 1; i < kLogEntries; ++i)
        file += frame->BuildHexMessage(HexPos { random.Below(kSize), random.Below(kSize) }) + "|\n";
    file += "----- PEM Trailer -----\n";
    for (auto _ : state) {
        std::istringstream in(file);
        if (!frame->ReadPemBattle(in))
            state.SkipWithError("the file does not open");
    }
    state.counters["log_entries"] = kLogEntries;
    state.counters["file_bytes"] = static_cast<double>(file.size());
    host.reset();
    frame.reset();
    std::filesystem::remove("pbemail.xxx");
    std::filesystem::remove("pbemail.yyy");
}
BENCHMARK(BM_OpenLargePemFile)->Unit(benchmark::kMillisecond);

} // namespace
