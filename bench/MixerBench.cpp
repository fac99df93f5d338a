// Mixing: 16 voices of mixed formats (8 and 16 bits, mono and stereo, four
// rates, so every voice resamples but the 44.1 kHz ones) into 10 s of
// 44.1 kHz stereo output, pulled in the real device's buffers of 2048 frames.
// Goal: under 20 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/audio/Mixer.h"

using namespace platform::audio;

namespace {

constexpr int kSeconds = 10;
constexpr int kBuffer = 2048;

void MixSixteenVoices(benchmark::State& state)
{
    static constexpr int kRates[] = { 11025, 22050, 44100, 8000 };
    std::vector<std::int16_t> out(std::size_t(kBuffer) * Mixer::kChannels);
    for (auto _ : state) {
        state.PauseTiming();
        Mixer mixer;
        for (int v = 0; v < 16; ++v) {
            const int channels = 1 + v % 2;
            const int bits = v % 4 < 2 ? 16 : 8;
            WaveFormat format { channels, kRates[v % 4], bits, channels * bits / 8 };
            const std::uint64_t frames = std::uint64_t(format.rate) * (kSeconds + 1);
            auto voice = std::make_unique<Voice>(format, frames, frames + 1);
            for (std::size_t i = 0; i < voice->ring.size(); ++i)
                voice->ring[i] = std::uint8_t(i * 37 + std::size_t(v));
            voice->filled = voice->ringFrames;
            mixer.Add(std::move(voice));
        }
        state.ResumeTiming();
        for (int done = 0; done < Mixer::kRate * kSeconds; done += kBuffer)
            mixer.Mix(out.data(), kBuffer);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(MixSixteenVoices)->Unit(benchmark::kMillisecond);

} // namespace
