// The chooser's list of a folder of 300 scenarios (each with 40 units and a
// description of ten lines): the folder listed, every head read, and the
// list sorted by each of the six keys. Goal: under 100 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/shell/ScenarioFileList.h"
#include "tests/TempDir.h"

namespace {

// Writes 300 scenario files into a temporary folder in its constructor; the files differ in name,
// title, side, unit count, note and date.
class ScenarioFolder {
public:
    static constexpr int kFiles = 300;

    ScenarioFolder()
    {
        static constexpr const char* kMonths[] = { "Jan", "Mar", "Jun", "Sep", "Nov" };
        for (int i = 0; i < kFiles; ++i) {
            // The trailing index keeps names unique where the first number repeats: i = 1 gives
            // Battle919_1.scn, i = 2 gives Battle838_2.scn.
            std::ofstream out(
                m_dir.Path() / ("Battle" + std::to_string((i * 7919) % 1000) + "_" + std::to_string(i) + ".scn"));
            out << "10\nBattle number " << (i * 37) % kFiles << " at the crossing\n0 " << i % 2 << " 0 "
                << 60 + 6 * (i % 25) << "\n0 0 0 0 18\n3 1 4 3 85 70\n"
                << i % 2 << "\n0 200 400 650 0\n75 50 0 88\nmain.map\nmain.org\n";
            // 40 + i % 60 writes between 40 and 99 unit lines per file.
            for (int u = 0; u < 40 + i % 60; ++u)
                out << "0 " << u << " 3 4 " << 1000 + u << " 6 7 100 0 0\n";
            // The month cycles through five names, the day runs 1 to 28 and the year 1941 to 1949
            // with i.
            out << "-1\n0 -1\n1\nNote " << (i * 13) % kFiles << "\n"
                << kMonths[i % 5] << " " << 1 + i % 28 << " " << 1941 + i % 9 << "\n";
            for (int line = 0; line < 10; ++line)
                out << "The battle group holds the ridge and the bridge below it while the other side comes on "
                       "through the woods and across the fields.\n";
        }
    }
    const std::filesystem::path& Path() const { return m_dir.Path(); }

private:
    TempDir m_dir { "vl-bench-scenarios-" };
};

void BM_ListScenarios(benchmark::State& state)
{
    // Static, so the folder is written once and shared by all six sort keys.
    static const ScenarioFolder folder;
    const auto sortMode = static_cast<std::int32_t>(state.range(0));
    ScenarioFileList list;
    WrappedLineTable lines;
    for (auto _ : state) {
        ListFilesForGameType(folder.Path(), GameSelection { 'S', true }, sortMode, list, lines);
        benchmark::DoNotOptimize(list.entries.data());
    }
    // Checks only the list the last iteration left.
    if (list.entries.size() != ScenarioFolder::kFiles)
        state.SkipWithError("not every file was listed");
    state.SetLabel("300 files, sort key " + std::to_string(sortMode));
}
// DenseRange(0, 5) runs sort keys 0 through 5.
BENCHMARK(BM_ListScenarios)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace
