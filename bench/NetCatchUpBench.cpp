// A caller's catch-up when it joins a network battle: the host's whole
// battle (a 200 x 200 map, 2,000 units) written, sent over TCP on the loopback
// interface, received, checked and taken over by the caller's main window on
// the headless frame host. The goal is under 100 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "bench/LargeBattle.h"
#include "platform/testing/HeadlessFrameHost.h"
#include "platform/testing/HeadlessServices.h"
#include "tests/frame/NetFrame.h"

namespace {

using NetFrame = NetFrameOf<CMainFrame>;

struct Copy {
    explicit Copy(platform::testing::HeadlessServices& services, const FrameResources& resources)
        : frame(std::make_unique<NetFrame>(services.Get(), resources, CommandLine {}))
        , host(std::make_unique<platform::testing::HeadlessFrameHost>(*frame, services.Get()))
    {
    }
    ~Copy()
    {
        host.reset();
        frame.reset();
    }
    std::unique_ptr<NetFrame> frame;
    std::unique_ptr<platform::testing::HeadlessFrameHost> host;
};

// Runs what the network thread posts until the condition holds; false after
// five seconds.
template <class Done> bool PumpUntil(platform::testing::HeadlessServices& services, Done done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (services.dispatcher.RunPending() == 0)
            std::this_thread::yield();
    }
    return true;
}

void BM_CallerCatchUpOverLoopback(benchmark::State& state)
{
    // The data files written, their folder the current one.
    large_battle::Battle();
    std::string error;
    std::optional<FrameResources> resources = FrameResources::Load(VL_BENCH_RESOURCE_DIR, error);
    if (!resources) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::testing::HeadlessServices services { std::filesystem::current_path() };
    services.network.useTcp = true;
    services.profile.SetInt("Video", "bits", services.screen.Depth());
    services.dialogs.SetTemplateFolder(std::filesystem::path(VL_BENCH_RESOURCE_DIR) / "dialogs");
    Copy host(services, *resources);
    Copy caller(services, *resources);
    if (!host.host->Create() || !caller.host->Create()) {
        state.SkipWithError("the frames do not start");
        return;
    }
    CGame& game = host.frame->Game();
    game.m_mapFileName = "bench.map";
    game.m_orgFileName = "bench.org";
    if (!game.ReloadKeepingBattle().IsEmpty() || game.m_map.GetWidth() != large_battle::kSize) {
        state.SkipWithError("the battle's data files do not load");
        return;
    }
    large_battle::LargeBattle::Fill(game);
    const std::uint16_t port = host.frame->Host();
    if (port == 0 || !caller.frame->Join(port)) {
        state.SkipWithError("no session over loopback");
        return;
    }
    if (!PumpUntil(services, [&] { return !caller.frame->IsAwaitingBattle(); })) {
        state.SkipWithError("the first catch-up did not arrive");
        return;
    }
    const std::uint32_t callerId = caller.frame->GetNetSession()->OwnPlayerId();
    for (auto _ : state) {
        caller.frame->AwaitBattle();
        host.frame->SendBattleStateTo(callerId);
        if (!PumpUntil(services, [&] { return !caller.frame->IsAwaitingBattle(); })) {
            state.SkipWithError("a catch-up did not arrive");
            return;
        }
    }
    if (caller.frame->Battle() != host.frame->Battle())
        state.SkipWithError("the caller's battle differs from the host's");
    state.counters["bytes"] = static_cast<double>(host.frame->Battle().size());
}
BENCHMARK(BM_CallerCatchUpOverLoopback)->Unit(benchmark::kMillisecond);

} // namespace
