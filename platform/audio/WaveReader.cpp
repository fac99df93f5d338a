#include "platform/audio/WaveReader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace platform::audio {

namespace {

    std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at)
    {
        return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16
            | std::uint32_t(b[at + 3]) << 24;
    }
    std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at)
    {
        return std::uint16_t(b[at] | b[at + 1] << 8);
    }
    bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag)
    {
        return std::memcmp(b.data() + at, tag, 4) == 0;
    }

} // namespace

std::int16_t WaveSound::Sample(std::size_t frame, int channel) const
{
    const std::size_t at = frame * std::size_t(FrameBytes()) + std::size_t(channel * bits / 8);
    if (bits == 8)
        return std::int16_t((int(data[at]) - 128) << 8);
    return std::int16_t(std::uint16_t(data[at] | data[at + 1] << 8));
}

std::optional<WaveSound> ReadWave(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE"))
        return std::nullopt;
    WaveSound sound;
    bool haveFormat = false;
    std::size_t at = 12;
    while (bytes.size() - at >= 8) {
        const std::uint64_t size = Read32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body)
            return std::nullopt; // a chunk past the end of the file
        if (Tag(bytes, at, "fmt ")) {
            if (size < 16)
                return std::nullopt;
            const int format = Read16(bytes, body);
            sound.channels = Read16(bytes, body + 2);
            sound.rate = int(Read32(bytes, body + 4) & 0x7FFFFFFF);
            const int align = Read16(bytes, body + 12);
            sound.bits = Read16(bytes, body + 14);
            if (format != 1 || sound.channels == 0 || sound.rate == 0 || align == 0
                || (sound.bits != 8 && sound.bits != 16) || align != sound.FrameBytes())
                return std::nullopt;
            haveFormat = true;
        } else if (Tag(bytes, at, "data")) {
            if (!haveFormat)
                return std::nullopt;
            const std::size_t usable = std::size_t(size) - std::size_t(size) % std::size_t(sound.FrameBytes());
            sound.data.assign(bytes.begin() + std::ptrdiff_t(body), bytes.begin() + std::ptrdiff_t(body + usable));
            return sound;
        }
        at = body + std::size_t(size) + (size & 1);
        if (at > bytes.size())
            break;
    }
    return std::nullopt;
}

std::optional<WaveSound> ReadWaveFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    return ReadWave(bytes);
}

} // namespace platform::audio
