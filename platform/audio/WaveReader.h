#pragma once
// Wave files: RIFF "WAVE", uncompressed PCM (format tag 1) of 8 or 16 bits,
// one or two channels, 8,000 to 192,000 Hz. Chunks are walked with bounded
// reads: "fmt " of at least 16 bytes, then "data". Zero channels, rate or
// block alignment, a rate out of range, another encoding or sample size and
// a data chunk running past the file are refused when the file is opened;
// the data are then read piece by piece, so long music is never held whole.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::audio {

// The reader's error codes.
inline constexpr int kWaveCannotOpen = 0xE100;
inline constexpr int kWaveBadFormat = 0xE101;
inline constexpr int kWaveShortRead = 0xE102;
inline constexpr int kWaveReadFailed = 0xE103;

struct WaveFormat {
    int channels = 0;
    int rate = 0;
    int bits = 0; // 8 (unsigned) or 16 (signed, little-endian)
    int blockAlign = 0; // bytes a frame

    // Sample `channel` of the frame at `frame` as a 16-bit value.
    std::int16_t Sample(const std::uint8_t* frame, int channel) const;
    // The byte of silence: 128 for 8-bit samples, else 0.
    std::uint8_t SilenceByte() const { return bits == 8 ? 128 : 0; }
};

class WaveReader {
public:
    // 0, or an error code; the reader then stays closed.
    int Open(const std::filesystem::path& path);
    int Open(std::string bytes);
    // Up to `out.size()` bytes of the data chunk into `out` (whole frames);
    // `read` is how many. 0, or kWaveReadFailed when the file gave less
    // than its data chunk promised.
    int Read(std::span<std::uint8_t> out, std::size_t& read);
    void Close();

    bool IsOpen() const { return m_in != nullptr; }
    const WaveFormat& Format() const { return m_format; }
    std::uint64_t DataBytes() const { return m_dataBytes; }
    std::uint64_t BytesLeft() const { return m_left; }
    std::uint64_t Frames() const { return m_format.blockAlign ? m_dataBytes / std::uint64_t(m_format.blockAlign) : 0; }

private:
    int Start(std::unique_ptr<std::istream> in, std::uint64_t size);

    std::unique_ptr<std::istream> m_in;
    WaveFormat m_format;
    std::uint64_t m_dataBytes = 0;
    std::uint64_t m_left = 0;
};

// A whole sound in memory, for tools and tests.
struct WaveSound {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::uint8_t> data;

    int FrameBytes() const { return channels * bits / 8; }
    std::size_t Frames() const { return FrameBytes() > 0 ? data.size() / std::size_t(FrameBytes()) : 0; }
    std::int16_t Sample(std::size_t frame, int channel) const;
};

std::optional<WaveSound> ReadWave(std::span<const std::uint8_t> bytes);
std::optional<WaveSound> ReadWaveFile(const std::filesystem::path& path);

} // namespace platform::audio
