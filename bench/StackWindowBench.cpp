// The stack window following a hover change on the demo battle: a new
// entry on another hex (the search for a shown unit), the map under the
// window copied, the unit's panel drawn and presented, on the headless host.
// The goal is under 1 ms an update.

#include <benchmark/benchmark.h>

#include "bench/BenchDemo.h"
#include "frame/InfoBoxWnd.h"
#include "frame/StackWnd.h"

namespace {

void BM_StackWindowHoverUpdate(benchmark::State& state)
{
    HeadlessMap map(VL_BENCH_DATA_DIR, VL_BENCH_DATA_DIR, { 1280, 960 });
    if (!ShowDemoBattle(map, state))
        return;
    CGame& game = map.Game();
    // Two stacks the pointer moves between.
    std::vector<HexPos> hexes;
    for (int c = 0; c < game.m_map.GetWidth() && hexes.size() < 2; ++c)
        for (int r = 0; r < game.m_map.GetHeight() && hexes.size() < 2; ++r)
            if (game.HexHasUnits(c, r))
                hexes.push_back({ c, r });
    if (hexes.size() < 2) {
        state.SkipWithError("the demo has fewer than two stacks");
        return;
    }
    CInfoBoxWnd box(&game, &map.View());
    platform::testing::HeadlessWindowHost boxHost(box, map.Services().Get(), { 192, 600 });
    boxHost.Create();
    CStackWnd stack(&map.View(), &box);
    platform::testing::HeadlessWindowHost host(
        stack, map.Services().Get(), { box.PanelWidth(), box.PanelHeight() }, { 900, 20 });
    host.Create();
    stack.SetStackEntry(hexes[0].column, hexes[0].row, 0);
    std::size_t next = 1;
    for (auto _ : state) {
        stack.SetStackEntry(hexes[next].column, hexes[next].row, 0);
        next ^= 1;
    }
    state.counters["presents"] = static_cast<double>(host.Presents().size());
}
BENCHMARK(BM_StackWindowHoverUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
