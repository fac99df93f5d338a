#pragma once
// The demo battle shown in a headless map view for the window benchmarks;
// false (the benchmark skipped with the reason) when it cannot be read.

#include <benchmark/benchmark.h>

#include <string>

#include "tools/render/HeadlessMap.h"

inline bool ShowDemoBattle(HeadlessMap& map, benchmark::State& state)
{
    std::string error;
    if (!map.ReadBattle(std::string(VL_BENCH_DATA_DIR) + "/demo.scn", error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    map.Show(1, false, { 10, 10 });
    return true;
}
