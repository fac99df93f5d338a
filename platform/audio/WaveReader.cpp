/*
 * Parses a RIFF wave header from a file or a byte string and then hands out the PCM data chunk in
 * whole frames. Open closes any earlier stream and calls Start, which walks chunks bounded by the
 * total size, keeps the "fmt " values and stops at "data" with the stream at its first byte. Only
 * then does the reader keep the stream, and Read counts m_left down.
 */
#include "platform/audio/WaveReader.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace platform::audio {

namespace {

    constexpr int kMinRate = 8000;
    constexpr int kMaxRate = 192000;

    // Little-endian: bytes 0x44, 0xAC, 0, 0 give 44,100.
    std::uint32_t Get32(const std::uint8_t* b)
    {
        return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    }
    std::uint16_t Get16(const std::uint8_t* b) { return std::uint16_t(b[0] | b[1] << 8); }

    // Exactly `count` bytes at the stream's position.
    bool ReadExactly(std::istream& in, std::uint8_t* out, std::size_t count)
    {
        in.read(reinterpret_cast<char*>(out), std::streamsize(count));
        // gcount is compared, so a stream ending early gives false.
        return std::size_t(in.gcount()) == count;
    }

} // namespace

std::int16_t WaveFormat::Sample(const std::uint8_t* frame, int channel) const
{
    // 8-bit samples are unsigned around 128: 255 gives 32,512 and 0 gives -32,768. 16-bit ones
    // take two little-endian bytes a channel.
    if (bits == 8)
        return std::int16_t((int(frame[channel]) - 128) * 256);
    const std::uint8_t* at = frame + 2 * channel;
    return std::int16_t(std::uint16_t(at[0] | at[1] << 8));
}

int WaveReader::Open(const std::filesystem::path& path)
{
    Close();
    std::error_code error;
    // The file's size bounds every chunk in Start; a size error or a stream that failed to open
    // gives kWaveCannotOpen.
    const auto size = std::filesystem::file_size(path, error);
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (error || !*in)
        return kWaveCannotOpen;
    return Start(std::move(in), size);
}

int WaveReader::Open(std::string bytes)
{
    Close();
    const std::uint64_t size = bytes.size();
    return Start(std::make_unique<std::istringstream>(std::move(bytes)), size);
}

int WaveReader::Start(std::unique_ptr<std::istream> in, std::uint64_t size)
{
    std::uint8_t head[12];
    // The RIFF size at bytes 4 to 7 is not read; the real size bounds the walk.
    if (!ReadExactly(*in, head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return kWaveBadFormat;
    WaveFormat format;
    bool haveFormat = false;
    std::uint64_t at = 12;
    // The loop needs room for an 8-byte chunk header; at never passes size here, so the
    // subtraction cannot wrap.
    while (size - at >= 8) {
        std::uint8_t chunk[8];
        if (!ReadExactly(*in, chunk, 8))
            return kWaveShortRead;
        const std::uint64_t length = Get32(chunk + 4);
        const std::uint64_t body = at + 8;
        if (length > size - body)
            return kWaveBadFormat; // a chunk running past the file
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16)
                return kWaveBadFormat;
            std::uint8_t fmt[16];
            if (!ReadExactly(*in, fmt, 16))
                return kWaveShortRead;
            const int tag = Get16(fmt);
            format.channels = Get16(fmt + 2);
            const std::uint32_t rate = Get32(fmt + 4);
            // The byte rate at offset 8 is skipped; blockAlign must match channels and bits, e.g.
            // 4 for 16-bit stereo.
            format.blockAlign = Get16(fmt + 12);
            format.bits = Get16(fmt + 14);
            if (tag != 1 || format.channels < 1 || format.channels > 2 || rate < std::uint32_t(kMinRate)
                || rate > std::uint32_t(kMaxRate) || (format.bits != 8 && format.bits != 16)
                || format.blockAlign != format.channels * format.bits / 8)
                return kWaveBadFormat;
            format.rate = int(rate);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return kWaveBadFormat;
            m_in = std::move(in);
            m_format = format;
            // A trailing part frame is dropped: a 10-byte chunk with 4-byte frames gives 8 data
            // bytes.
            m_dataBytes = length - length % std::uint64_t(format.blockAlign);
            m_left = m_dataBytes;
            return 0;
        }
        // Chunks are padded to an even size.
        at = body + length + (length & 1);
        // A 7-byte chunk at 12 moves at to 12 + 8 + 7 + 1 = 28; an offset past the end stops the
        // walk with kWaveBadFormat.
        if (at > size)
            break;
        // The seek also skips the rest of a "fmt " chunk longer than the 16 bytes read.
        in->seekg(std::streamoff(at));
        if (!*in)
            return kWaveShortRead;
    }
    return kWaveBadFormat;
}

int WaveReader::Read(std::span<std::uint8_t> out, std::size_t& read)
{
    read = 0;
    if (!m_in)
        return kWaveReadFailed;
    const std::uint64_t frame = std::uint64_t(m_format.blockAlign);
    // With 10 bytes of room and 4-byte frames, 8 are read; room for less than a frame, or no data
    // left, reads nothing and returns 0.
    std::uint64_t want = std::min<std::uint64_t>(out.size(), m_left);
    want -= want % frame;
    if (want == 0)
        return 0;
    m_in->read(reinterpret_cast<char*>(out.data()), std::streamsize(want));
    read = std::size_t(m_in->gcount());
    m_left -= read;
    // After a short read m_left is set to 0, so BytesLeft reports the end.
    if (read != want) {
        m_left = 0;
        return kWaveReadFailed;
    }
    return 0;
}

void WaveReader::Close()
{
    m_in.reset();
    m_format = {};
    m_dataBytes = 0;
    m_left = 0;
}

std::int16_t WaveSound::Sample(std::size_t frame, int channel) const
{
    // Builds the format from the sound's fields and reuses WaveFormat::Sample, with frames
    // FrameBytes apart.
    const WaveFormat format { channels, rate, bits, FrameBytes() };
    return format.Sample(data.data() + frame * std::size_t(FrameBytes()), channel);
}

namespace {

    std::optional<WaveSound> ReadWhole(WaveReader& reader)
    {
        WaveSound sound;
        sound.channels = reader.Format().channels;
        sound.rate = reader.Format().rate;
        sound.bits = reader.Format().bits;
        // The whole data chunk is read in one call; any shortfall gives no sound.
        sound.data.resize(std::size_t(reader.DataBytes()));
        std::size_t read = 0;
        if (reader.Read(sound.data, read) != 0 || read != sound.data.size())
            return std::nullopt;
        return sound;
    }

} // namespace

std::optional<WaveSound> ReadWave(std::span<const std::uint8_t> bytes)
{
    WaveReader reader;
    if (reader.Open(std::string(bytes.begin(), bytes.end())) != 0)
        return std::nullopt;
    return ReadWhole(reader);
}

std::optional<WaveSound> ReadWaveFile(const std::filesystem::path& path)
{
    WaveReader reader;
    if (reader.Open(path) != 0)
        return std::nullopt;
    return ReadWhole(reader);
}

} // namespace platform::audio
