// The fire value beside the pointer in fire mode: one pointer move onto
// another enemy hex of the demo battle in the main window on the headless
// frame host, with six units of one hex selected: the hover callback, the
// fire checks and sums of the selection, the window sized to the text, the
// map under it copied and the text drawn and presented. The goal is under
// 1 ms a move.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchFrame.h"
#include "platform/testing/HeadlessWindowHost.h"

namespace {

void BM_TrackFireValue(benchmark::State& state)
{
    BenchDemoFrame<CMainFrame> demo;
    if (!demo.Start(state))
        return;
    CMainFrame& frame = demo.Get();
    platform::testing::HeadlessFrameHost& host = demo.Host();
    CGame& game = frame.Game();
    // Six US units in the hex that faces the German line.
    const HexPos from { 18, 12 };
    UnitList& stack = game.m_stacks.At(from.column, from.row);
    if (stack.IsEmpty() || game.SideInHex(from.column, from.row) != game.m_map.GetSide()) {
        state.SkipWithError("the demo's firing hex moved");
        return;
    }
    while (stack.Count() < 6)
        stack.Append(stack.Head()->value);
    frame.SelectUnitsInHex(from.column, from.row, { 0, 1, 2, 3, 4, 5 });
    frame.OnToggleMoveFire(1601);
    CMapView& view = frame.MapView();
    view.ScrollHexIntoView(20, 13, true);
    const std::vector<HexPos> targets { { 22, 13 }, { 22, 15 } };
    std::vector<platform::Point> points;
    for (const HexPos hex : targets) {
        const HexPos v = view.RotateHex(hex);
        const platform::Point centre = view.Geometry().GetHexCentre(v.column, v.row);
        const platform::Point origin = view.ScrollOrigin();
        points.push_back({ centre.x - origin.x, centre.y - origin.y });
    }
    platform::testing::HeadlessWindowHost* viewHost = host.ChildHost(view);
    std::size_t next = 0;
    int shown = 0;
    for (auto _ : state) {
        platform::MouseEvent event;
        event.kind = platform::MouseKind::Move;
        event.point = points[next];
        viewHost->SendMouse(event);
        next ^= 1;
        shown += frame.FireValueWindow().IsShown() ? 1 : 0;
    }
    state.counters["shown"] = benchmark::Counter(shown, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TrackFireValue)->Unit(benchmark::kMicrosecond);

} // namespace
