// vlsound: writes the launcher's sounds into a folder.
//
//   vlsound <output folder>
//
// "xbackg1.wav", the menu music: an eight-second tune that starts and ends
// in silence, so that it loops without a click; "FlipButton.wav", the
// click of a button. Integer synthesis only: two runs write identical files.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

// 8-bit mono PCM.
std::vector<std::uint8_t> WaveFile(const std::vector<std::int16_t>& samples)
{
    std::vector<std::uint8_t> b;
    const auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(t[i]));
    };
    const auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(std::uint8_t(v >> (8 * i)));
    };
    tag("RIFF");
    put(std::uint32_t(36 + samples.size()), 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    put(kRate, 4);
    put(1, 2);
    put(8, 2);
    tag("data");
    put(std::uint32_t(samples.size()), 4);
    for (std::int16_t s : samples)
        b.push_back(std::uint8_t(128 + s / 256));
    if (samples.size() % 2)
        b.push_back(128);
    return b;
}

// A triangle wave of `hundredthsHz` / 100 Hz, `frames` long, at `level`
// (0..32767), fading in over 2 ms and out linearly to its end, added to `out`
// from `at`.
void AddNote(std::vector<std::int32_t>& out, std::size_t at, int hundredthsHz, int frames, int level)
{
    std::uint64_t phase = 0;
    const std::uint64_t step = (std::uint64_t(hundredthsHz) << 32) / (std::uint64_t(kRate) * 100);
    const int attack = kRate / 500;
    for (int i = 0; i < frames && at + std::size_t(i) < out.size(); ++i) {
        const std::uint32_t p = std::uint32_t(phase >> 16) & 0xFFFF; // one period in 65536
        const int triangle = p < 32768 ? int(p) * 2 - 32768 : 98303 - int(p) * 2; // -32768..32767
        const int envelope = i < attack ? level * i / attack : level * (frames - i) / frames;
        out[at + std::size_t(i)] += std::int32_t(std::int64_t(triangle) * envelope / 32768);
        phase += step;
    }
}

std::vector<std::int16_t> Clamp(const std::vector<std::int32_t>& mix)
{
    std::vector<std::int16_t> out;
    out.reserve(mix.size());
    for (std::int32_t v : mix)
        out.push_back(std::int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v));
    return out;
}

std::vector<std::int16_t> MenuMusic()
{
    // Hundredths of hertz: a pentatonic scale in two octaves.
    static constexpr int kScale[] = { 26163, 29366, 32963, 39200, 44000, 52325, 58733, 65926 };
    static constexpr int kTune[32]
        = { 0, 2, 4, 5, 4, 2, 3, 1, 0, 2, 4, 7, 6, 4, 3, 2, 1, 3, 5, 6, 5, 3, 2, 0, 1, 2, 4, 3, 2, 1, 0, 0 };
    static constexpr int kBass[8] = { 13081, 9800, 11000, 9800, 13081, 14683, 9800, 13081 };
    const int beat = kRate / 4;
    std::vector<std::int32_t> mix(std::size_t(beat) * 32, 0);
    for (int i = 0; i < 32; ++i)
        AddNote(mix, std::size_t(i * beat), kScale[kTune[i]], beat, 9000);
    for (int i = 0; i < 8; ++i)
        AddNote(mix, std::size_t(i * 4 * beat), kBass[i], 4 * beat, 7000);
    return Clamp(mix);
}

std::vector<std::int16_t> ButtonClick()
{
    std::vector<std::int32_t> mix(std::size_t(kRate * 6 / 100), 0);
    AddNote(mix, 0, 120000, int(mix.size()), 14000);
    AddNote(mix, 0, 60000, int(mix.size()), 9000);
    return Clamp(mix);
}

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vlsound <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!Write(folder / "xbackg1.wav", WaveFile(MenuMusic()))
        || !Write(folder / "FlipButton.wav", WaveFile(ButtonClick()))) {
        std::fprintf(stderr, "vlsound: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
