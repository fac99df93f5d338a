// One fire result as a watching copy receives it: eleven hex states and the
// side totals dispatched to the main window of the demo battle on the
// headless frame host (read, checked, stored, the hexes repainted). The goal
// is under 0.5 ms.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "frame/MainFrame.h"
#include "model/Clock.h"
#include "model/Random.h"
#include "platform/testing/HeadlessFrameHost.h"
#include "platform/testing/HeadlessServices.h"
#include "tests/ScopedCurrentDir.h"

namespace {

std::int64_t FixedClock() { return 1'700'000'000; }

// A caller's copy: it applies what the host sends.
class WatchingFrame : public CMainFrame {
public:
    using CMainFrame::CMainFrame;
    void Watch() { m_specialMode = kModemCaller; }
};

void BM_DispatchFireResult(benchmark::State& state)
{
    ScopedCurrentDir inData(VL_BENCH_DATA_DIR);
    SetTimeSource(&FixedClock);
    SetRandomSeed(20240611);
    std::string error;
    auto resources = FrameResources::Load(VL_BENCH_RESOURCE_DIR, error);
    if (!resources) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::testing::HeadlessServices services(VL_BENCH_DATA_DIR);
    services.dialogs.SetTemplateFolder(std::filesystem::path(VL_BENCH_RESOURCE_DIR) / "dialogs");
    services.profile.SetInt("Video", "bits", services.screen.Depth());
    for (const char* box : { "BlankDialog", "CommandDialog", "ChooseDialog_AI" })
        services.dialogs.ScriptEvery(box, [](platform::ui::Dialog& dialog, auto&) {
            dialog.OnOk();
            return 0;
        });
    CommandLine line;
    line.startFile = "demo.scn";
    line.started = true;
    WatchingFrame frame(services.Get(), *resources, line);
    platform::testing::HeadlessFrameHost host(frame, services.Get());
    if (!host.Create()) {
        state.SkipWithError("the frame does not start");
        return;
    }
    host.PostFirstShow();
    services.Pump();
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
    SetTimeSource(nullptr);
}
BENCHMARK(BM_DispatchFireResult)->Unit(benchmark::kMicrosecond);

} // namespace
