// A 400 x 400 random map generated and written for each line of the demo
// "Map Description.dat" and for uniform percentages with the three water
// toggles, and the same file read back by the main program's map reader, for
// the ratio of the two in one run. The heaviest map also runs at 1000 x 1000
// and beside its floor, the same number of draws alone.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include "bench/BenchTempPath.h"
#include "launcher/generator/RandomMap.h"
#include "launcher/generator/RandomMapParameters.h"
#include "model/HexMap.h"

namespace {

constexpr int kSize = 400;
constexpr int kDemoLines = 10;
// The fixed time every generation is seeded with.
constexpr std::int64_t kSeedSeconds = 1'000'000;

const std::filesystem::path& OutputPath()
{
    static const BenchTempPath path("vl-bench-random-", ".map");
    return path.Path();
}

// Generates the map of one demo line, seeded with a fixed time.
std::string Generate(RandomMap& map, int line)
{
    map.ReadMapDescription(line);
    map.m_mapWidth = kSize;
    map.m_mapHeight = kSize;
    return map.GenerateRandomMap(OutputPath());
}

void BM_GenerateRandomMap400x400(benchmark::State& state)
{
    const int line = static_cast<int>(state.range(0));
    LauncherRandom random;
    random.SetTimeSource([] { return std::int64_t { 1'000'000 }; });
    RandomMap map(random);
    map.SetDataFolder(VL_BENCH_DATA_DIR);
    for (auto _ : state) {
        const std::string error = Generate(map, line);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_GenerateRandomMap400x400)->DenseRange(1, kDemoLines)->Unit(benchmark::kMillisecond);

void BM_ReadGeneratedMap400x400(benchmark::State& state)
{
    const int line = static_cast<int>(state.range(0));
    LauncherRandom random;
    random.SetTimeSource([] { return std::int64_t { 1'000'000 }; });
    RandomMap generator(random);
    generator.SetDataFolder(VL_BENCH_DATA_DIR);
    const std::string error = Generate(generator, line);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    HexMap map;
    for (auto _ : state) {
        std::ifstream in(OutputPath(), std::ios::binary);
        if (!map.ReadMapFile(in)) {
            state.SkipWithError("map not read");
            break;
        }
        benchmark::DoNotOptimize(map.GetTerrain(kSize - 1, kSize - 1));
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(OutputPath())));
}
BENCHMARK(BM_ReadGeneratedMap400x400)->DenseRange(1, kDemoLines)->Unit(benchmark::kMillisecond);

// Every percentage at the given value, the three water toggles set.
std::string GenerateUniform(RandomMap& map, int percent, int size)
{
    for (const RandomMapParameter& parameter : RandomMapParameters()) {
        if (parameter.high == 100)
            map.*(parameter.member) = static_cast<std::int8_t>(percent);
    }
    map.m_mapBaseElevation = 0;
    map.m_mapLakeFlag = map.m_mapRiverCrossing = map.m_mapCoastFlag = 1;
    map.m_mapWidth = static_cast<std::int16_t>(size);
    map.m_mapHeight = static_cast<std::int16_t>(size);
    return map.GenerateRandomMap(OutputPath());
}

// The draws one generation made: the steps from the seed to the state it
// left (a generation makes far fewer than the sequence's period).
std::int64_t CountDraws(const LauncherRandom& random)
{
    LauncherRandom replay;
    replay.SeedWith(static_cast<std::uint32_t>(kSeedSeconds));
    std::int64_t draws = 0;
    while (replay.State() != random.State()) {
        replay.NextValue();
        ++draws;
    }
    return draws;
}

// Percentages 50 (and 100, the heaviest map) with a lake, a crossing and a
// coast, on a map of the given side.
void GenerateUniformMap(benchmark::State& state, int size)
{
    LauncherRandom random;
    random.SetTimeSource([] { return kSeedSeconds; });
    RandomMap map(random);
    map.SetDataFolder(VL_BENCH_DATA_DIR);
    for (auto _ : state) {
        const std::string error = GenerateUniform(map, static_cast<int>(state.range(0)), size);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * size * size);
    state.counters["draws"] = static_cast<double>(CountDraws(random));
}

void BM_GenerateUniformMap400x400(benchmark::State& state) { GenerateUniformMap(state, kSize); }
BENCHMARK(BM_GenerateUniformMap400x400)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The floor of the map above: as many draws as it makes, and nothing else.
void BM_DrawsOfUniformMap400x400(benchmark::State& state)
{
    LauncherRandom random;
    random.SetTimeSource([] { return kSeedSeconds; });
    RandomMap map(random);
    map.SetDataFolder(VL_BENCH_DATA_DIR);
    if (!GenerateUniform(map, static_cast<int>(state.range(0)), kSize).empty()) {
        state.SkipWithError("map not generated");
        return;
    }
    const std::int64_t draws = CountDraws(random);
    for (auto _ : state) {
        random.SeedRandom();
        int sum = 0;
        for (std::int64_t n = 0; n < draws; ++n)
            sum += random.NextValue();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * draws);
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_DrawsOfUniformMap400x400)->Arg(100)->Unit(benchmark::kMillisecond);

// The largest map the battle generator asks for: every percentage at 50 and
// at 100, with the memory the generation holds (its cell grid) and the
// largest the process has held so far.
void BM_GenerateUniformMap1000x1000(benchmark::State& state)
{
    constexpr int kLargeSize = RandomMap::kMaxMapSize;
    GenerateUniformMap(state, kLargeSize);
    state.counters["cell_bytes"] = static_cast<double>(std::int64_t { kLargeSize } * kLargeSize) * sizeof(MapCell);
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(OutputPath()));
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_bytes"] = static_cast<double>(usage.ru_maxrss) * 1024.0;
}
BENCHMARK(BM_GenerateUniformMap1000x1000)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
