#pragma once
// Wave files (RIFF "WAVE", uncompressed PCM of 8 or 16 bits, any channel
// count and rate). Chunks are walked with bounded reads: "fmt " of at least
// 16 bytes, then "data"; zero channels, rate or block alignment, other
// sample sizes, other encodings and data past the end of the file are
// refused.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace platform::audio {

struct WaveSound {
    int channels = 0;
    int rate = 0;
    int bits = 0; // 8 (unsigned) or 16 (signed, little-endian)
    std::vector<std::uint8_t> data;

    int FrameBytes() const { return channels * bits / 8; }
    std::size_t Frames() const { return FrameBytes() > 0 ? data.size() / std::size_t(FrameBytes()) : 0; }
    // Sample `channel` of frame `frame` as a 16-bit value.
    std::int16_t Sample(std::size_t frame, int channel) const;
};

std::optional<WaveSound> ReadWave(std::span<const std::uint8_t> bytes);
std::optional<WaveSound> ReadWaveFile(const std::filesystem::path& path);

} // namespace platform::audio
