// One fire result as a watching copy receives it: eleven hex states and the
// side totals dispatched to the main window of the demo battle on the
// headless frame host (read, checked, stored, the hexes repainted). The goal
// is under 0.5 ms.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchFrame.h"

namespace {

// A caller's copy: it applies what the host sends.
class WatchingFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    void Watch() { m_specialMode = kModemCaller; }
};

void BM_DispatchFireResult(benchmark::State& state)
{
    BenchDemoFrame<WatchingFrame> demo;
    if (!demo.Start(state))
        return;
    WatchingFrame& frame = demo.Get();
    // The texts a fire at the German line sends: the firing hex, the target
    // and its neighbours, three more hexes it touched, the totals.
    const std::vector<HexPos> hexes { { 18, 12 }, { 22, 13 }, { 22, 12 }, { 23, 12 }, { 23, 13 }, { 22, 14 },
        { 21, 13 }, { 21, 12 }, { 20, 13 }, { 19, 12 }, { 20, 12 } };
    std::vector<std::string> texts;
    for (const HexPos hex : hexes)
        texts.push_back(frame.BuildHexMessage(hex));
    texts.push_back(frame.BuildSideTotalsMessage());
    for (const std::string& text : texts)
        if (text.empty()) {
            state.SkipWithError("a hex of the demo is off its map");
            return;
        }
    frame.Watch();
    for (auto _ : state)
        for (const std::string& text : texts)
            frame.DispatchGameMessage(text, 2);
    state.counters["messages"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_DispatchFireResult)->Unit(benchmark::kMicrosecond);

} // namespace
