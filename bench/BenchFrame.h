/*
 * Prepares one main window of type Frame for a benchmark: the constructor fixes the clock and
 * seeds the generator, and Start loads the resources, sets up the headless services, builds the
 * frame and then its host, and pumps the first show. Get and Host give the frame and host made by
 * a Start that returned true.
 */
#pragma once
// The demo battle started in a main window of the given kind on the headless
// frame host, its start dialogs confirmed, with the clock fixed and the
// generator seeded; false (the benchmark skipped with the reason) when the
// window does not start.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frame/MainFrame.h"
#include "model/Clock.h"
#include "model/Random.h"
#include "platform/testing/HeadlessFrameHost.h"
#include "platform/testing/HeadlessServices.h"
#include "tests/ScopedCurrentDir.h"

template <class Frame> class BenchDemoFrame {
public:
    BenchDemoFrame()
    {
        SetTimeSource(&FixedClock);
        SetRandomSeed(20240611);
    }
    ~BenchDemoFrame()
    {
        // The host holds a reference to the frame, so it is reset first; both go before the time
        // source is cleared, so their teardown still reads the fixed clock.
        m_host.reset();
        m_frame.reset();
        SetTimeSource(nullptr);
    }

    bool Start(benchmark::State& state)
    {
        std::string error;
        std::optional<FrameResources> resources = FrameResources::Load(VL_BENCH_RESOURCE_DIR, error);
        if (!resources) {
            state.SkipWithError(error.c_str());
            return false;
        }
        services.dialogs.SetTemplateFolder(std::filesystem::path(VL_BENCH_RESOURCE_DIR) / "dialogs");
        services.profile.SetInt("Video", "bits", services.screen.Depth());
        // Each of these dialogs is confirmed with OK whenever it opens, so starting never waits on
        // a box.
        for (const char* box : { "BlankDialog", "CommandDialog", "ChooseDialog_AI" })
            services.dialogs.ScriptEvery(box, [](platform::ui::Dialog& dialog, auto&) {
                dialog.OnOk();
                return 0;
            });
        CommandLine line;
        line.startFile = "demo.scn";
        line.started = true;
        m_frame = std::make_unique<Frame>(services.Get(), *resources, line);
        m_host = std::make_unique<platform::testing::HeadlessFrameHost>(*m_frame, services.Get());
        if (!m_host->Create()) {
            state.SkipWithError("the frame does not start");
            return false;
        }
        // Pumping after posting the first show runs the queued show before Start returns.
        m_host->PostFirstShow();
        services.Pump();
        return true;
    }
    Frame& Get() { return *m_frame; }
    platform::testing::HeadlessFrameHost& Host() { return *m_host; }

private:
    static std::int64_t FixedClock() { return 1'700'000'000; }

    // Declared before services, so the data folder is current while the services are made and
    // while they are destroyed.
    ScopedCurrentDir m_inData { VL_BENCH_DATA_DIR };

public:
    platform::testing::HeadlessServices services { VL_BENCH_DATA_DIR };

private:
    std::unique_ptr<Frame> m_frame;
    std::unique_ptr<platform::testing::HeadlessFrameHost> m_host;
};
