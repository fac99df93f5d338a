/*
 * Tests the WAVE reader and the mixer on bytes and voices built in memory, with no sound output
 * involved. Put, Tag and Wave lay out a RIFF file whose fields each test can spoil. ReadWave and
 * WaveReader::Open must either decode those bytes or refuse them with the expected error code, and
 * Read must hand out the data in whole frames. Each Mixer test fills a Voice's ring by hand, mixes
 * it into interleaved stereo 16-bit output, and checks single samples against values worked out
 * from the source rate and level.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/WaveReader.h"
#include "tests/TempDir.h"

using namespace platform::audio;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes `size` bytes little-endian, low byte first: Put(b, 0x00030201, 4) appends 01 02 03 00.
void Put(Bytes& b, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        b.push_back(std::uint8_t(value >> (8 * i)));
}
// Copies exactly four characters and no terminator, as RIFF chunk tags need.
void Tag(Bytes& b, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(tag[i]));
}

// The defaults are 8-bit mono PCM at 11025 Hz with one byte a frame; an fmtSize of 16 is the fmt
// body with no extension.
struct Format {
    int format = 1, channels = 1, rate = 11025, align = 1, bits = 8, fmtSize = 16;
};

// RIFF, an optional "LIST" chunk of odd size first, "fmt ", then "data" of
// `samples`.
Bytes Wave(const Format& f, const Bytes& samples, bool listFirst = false)
{
    Bytes b;
    Tag(b, "RIFF");
    // The RIFF size stays zero, and the tests that expect success show that the reader does not
    // rely on it.
    Put(b, 0, 4);
    Tag(b, "WAVE");
    if (listFirst) {
        Tag(b, "LIST");
        // A size of three with four bytes after it means three bytes of content plus one pad byte,
        // so "fmt " is only found if odd chunk sizes are rounded up to even.
        Put(b, 3, 4);
        Put(b, 0x00030201, 4); // odd size, padded
    }
    Tag(b, "fmt ");
    Put(b, std::uint32_t(f.fmtSize), 4);
    Put(b, std::uint32_t(f.format), 2);
    Put(b, std::uint32_t(f.channels), 2);
    Put(b, std::uint32_t(f.rate), 4);
    // The byte rate is derived as rate times frame bytes, so it always agrees with the other
    // fields.
    Put(b, std::uint32_t(f.rate * f.align), 4);
    Put(b, std::uint32_t(f.align), 2);
    Put(b, std::uint32_t(f.bits), 2);
    // Zero-fills the fmt body past 16 bytes; fmtSize 18 adds two bytes that the reader must skip.
    for (int i = 16; i < f.fmtSize; ++i)
        b.push_back(0);
    Tag(b, "data");
    Put(b, std::uint32_t(samples.size()), 4);
    for (std::uint8_t sample : samples)
        b.push_back(sample);
    return b;
}

TEST(WaveReader, ReadsPcmOfEightAndSixteenBits)
{
    // 8-bit samples are unsigned around 128 and widened by eight bits: 0 gives -32768, 128 gives
    // 0, 255 gives 127 << 8 = 32512.
    auto mono = ReadWave(Wave({}, { 0, 128, 255 }, true));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->Frames(), 3u);
    EXPECT_EQ(mono->Sample(0, 0), -32768);
    EXPECT_EQ(mono->Sample(1, 0), 0);
    EXPECT_EQ(mono->Sample(2, 0), 127 << 8);

    Format stereo;
    stereo.channels = 2;
    stereo.bits = 16;
    stereo.align = 4;
    stereo.rate = 44100;
    stereo.fmtSize = 18;
    // Seven bytes at four bytes a frame make one frame with three bytes over; 34 12 reads as
    // 0x1234 and FF FF as -1.
    auto wide = ReadWave(Wave(stereo, { 0x34, 0x12, 0xFF, 0xFF, 0, 0, 0 }));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->Frames(), 1u) << "a partial frame at the end is dropped";
    EXPECT_EQ(wide->Sample(0, 0), 0x1234);
    EXPECT_EQ(wide->Sample(0, 1), -1);
}

TEST(WaveReader, RefusesWhatItCannotPlayOrWhatLiesPastTheFile)
{
    const Bytes samples { 1, 2, 3, 4 };
    struct Case {
        const char* what;
        Bytes bytes;
        int error;
    };
    std::vector<Case> cases;
    // Each case starts from the default format, changes one field and must fail with
    // kWaveBadFormat.
    const auto with = [&](const char* what, const std::function<void(Format&)>& change) {
        Format f;
        change(f);
        cases.push_back({ what, Wave(f, samples), kWaveBadFormat });
    };
    with("short fmt", [](Format& f) { f.fmtSize = 14; });
    with("compressed", [](Format& f) { f.format = 2; });
    with("no channels", [](Format& f) { f.channels = 0; });
    with("three channels", [](Format& f) {
        f.channels = 3;
        f.align = 3;
    });
    with("no rate", [](Format& f) { f.rate = 0; });
    // 7999 and 192001 lie one step outside the accepted range of 8000 to 192000 Hz.
    with("rate too low", [](Format& f) { f.rate = 7999; });
    with("rate too high", [](Format& f) { f.rate = 192001; });
    with("no alignment", [](Format& f) { f.align = 0; });
    // An 8-bit mono frame is one byte, so an alignment of 2 disagrees with the channels and bits.
    with("alignment not a frame", [](Format& f) { f.align = 2; });
    with("24 bits", [](Format& f) {
        f.bits = 24;
        f.align = 3;
    });
    Bytes past = Wave({}, samples);
    // Dropping the last byte leaves the declared data size one byte longer than the file.
    past.resize(past.size() - 1);
    cases.push_back({ "data past the file", past, kWaveBadFormat });
    Bytes huge = Wave({}, samples);
    // Bytes 16 to 19 are the fmt chunk's size, after the 12-byte RIFF header and the 4-byte tag;
    // 0xFFFFFFFF points far past the end.
    huge[16] = 0xFF, huge[17] = 0xFF, huge[18] = 0xFF, huge[19] = 0xFF;
    cases.push_back({ "fmt past the file", huge, kWaveBadFormat });
    cases.push_back({ "not RIFF", Bytes { 'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E' }, kWaveBadFormat });
    cases.push_back({ "empty", Bytes {}, kWaveBadFormat });
    Bytes noData = Wave({}, {});
    // With no samples the data chunk is just its tag and size, so cutting 8 bytes removes it
    // whole.
    noData.resize(noData.size() - 8);
    cases.push_back({ "no data chunk", noData, kWaveBadFormat });
    Bytes dataFirst;
    Tag(dataFirst, "RIFF");
    Put(dataFirst, 0, 4);
    Tag(dataFirst, "WAVE");
    Tag(dataFirst, "data");
    Put(dataFirst, 0, 4);
    cases.push_back({ "data before fmt", dataFirst, kWaveBadFormat });
    Bytes cut = Wave({}, samples);
    // 30 bytes are the 12-byte RIFF header, the 8-byte fmt header and only 10 of the 16 fmt bytes.
    cut.resize(30);
    cases.push_back({ "cut inside fmt", cut, kWaveBadFormat });
    for (const auto& c : cases) {
        EXPECT_FALSE(ReadWave(c.bytes)) << c.what;
        WaveReader reader;
        // The string overload takes the file's bytes, while the path overload below opens a file.
        EXPECT_EQ(reader.Open(std::string(c.bytes.begin(), c.bytes.end())), c.error) << c.what;
        EXPECT_FALSE(reader.IsOpen()) << c.what;
    }
    WaveReader reader;
    EXPECT_EQ(reader.Open(std::filesystem::path("/nonexistent/x.wav")), kWaveCannotOpen);
}

TEST(WaveReader, ReadsTheDataInPiecesOfWholeFrames)
{
    Format stereo;
    stereo.channels = 2;
    stereo.bits = 16;
    stereo.align = 4;
    stereo.rate = 8000;
    Bytes samples;
    for (int i = 0; i < 40; ++i)
        samples.push_back(std::uint8_t(i));
    // The LIST chunk in front checks that the data are still found after a padded chunk.
    const Bytes bytes = Wave(stereo, samples, true);
    WaveReader reader;
    ASSERT_EQ(reader.Open(std::string(bytes.begin(), bytes.end())), 0);
    EXPECT_EQ(reader.Frames(), 10u);
    // Seven bytes hold one four-byte frame; the other three are left unused.
    Bytes piece(7);
    std::size_t read = 0;
    EXPECT_EQ(reader.Read(piece, read), 0);
    EXPECT_EQ(read, 4u) << "one whole frame of the seven bytes";
    EXPECT_EQ(piece[0], 0);
    EXPECT_EQ(piece[3], 3);
    Bytes rest(100);
    EXPECT_EQ(reader.Read(rest, read), 0);
    EXPECT_EQ(read, 36u);
    EXPECT_EQ(rest[0], 4);
    EXPECT_EQ(reader.BytesLeft(), 0u);
    // At the end of the data, Read returns success with nothing read, not an error.
    EXPECT_EQ(reader.Read(rest, read), 0);
    EXPECT_EQ(read, 0u);
}

TEST(WaveReader, ATruncatedFileIsAReadError)
{
    // Data that were there when it was opened and are gone when read.
    TempDir dir;
    // 20000 bytes are more than a stream would buffer on Open, so the cut is met by a real read.
    const Bytes bytes = Wave({}, Bytes(20000, 7)); // past what a stream buffers
    std::ofstream(dir.Path("a.wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    WaveReader reader;
    ASSERT_EQ(reader.Open(dir.Path("a.wav")), 0);
    std::filesystem::resize_file(dir.Path("a.wav"), 500);
    Bytes out(20000);
    std::size_t read = 0;
    EXPECT_EQ(reader.Read(out, read), kWaveReadFailed);
    EXPECT_LT(read, 20000u);
}

// A voice of 16-bit mono samples, the whole sound in its ring.
std::unique_ptr<Voice> MonoVoice(int rate, const std::vector<std::int16_t>& samples)
{
    // The fields go in the order channels, rate, bits and frame bytes, as all three uses in this
    // file agree.
    WaveFormat format { 1, rate, 16, 2 };
    auto voice = std::make_unique<Voice>(format, samples.size(), samples.size() + 1);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        voice->ring[2 * i] = std::uint8_t(samples[i] & 0xFF);
        voice->ring[2 * i + 1] = std::uint8_t((samples[i] >> 8) & 0xFF);
    }
    // Marks every ring frame as written, so the voice never waits for a refill.
    voice->filled = voice->ringFrames;
    return voice;
}

TEST(Mixer, MixesOverlappingVoicesSampleBySample)
{
    Mixer mixer;
    std::vector<int> ended;
    mixer.SetEndHandler([&](int id) { ended.push_back(id); });
    // 22,050 Hz: two output frames a source frame, the second halfway.
    const int first = mixer.Add(MonoVoice(22050, { 0, 16384 }));
    const int second = mixer.Add(MonoVoice(44100, { 100, 200, 300 }));
    std::int16_t out[12] {};
    mixer.Mix(out, 6);
    const std::int16_t expected[12] = { 100, 100, 8392, 8392, 16684, 16684, 8192, 8192, 0, 0, 0, 0 };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
    EXPECT_EQ(ended, (std::vector<int> { first, second })) << "the first ends in this mix too";
    EXPECT_EQ(mixer.VoiceCount(), 0u);

    // Saturation both ways.
    mixer.Add(MonoVoice(44100, { 30000, -30000 }));
    // 30000 + 30000 saturates at 32767, and -60000 at -32768.
    mixer.Add(MonoVoice(44100, { 30000, -30000 }));
    mixer.Mix(out, 2);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[2], -32768);
}

TEST(Mixer, ResamplesEightBitStereoAndOddRates)
{
    Mixer mixer;
    WaveFormat format { 2, 11025, 8, 2 };
    auto voice = std::make_unique<Voice>(format, 2, 3);
    // Frame 0 is left 255 and right 0; frames 1 and 2 are silence at 128. At 11025 Hz each source
    // frame spans four output frames, so frame 1 steps left by 32512 / 4 = 8128 to 24384 and right
    // by a quarter of -32768 to -24576.
    voice->ring = { 255, 0, 128, 128, 128, 128 };
    voice->filled = 3;
    mixer.Add(std::move(voice));
    std::int16_t out[16] {};
    mixer.Mix(out, 8);
    // Four output frames a source frame: left 127*256 down to 0, right -32768 up.
    EXPECT_EQ(out[0], 32512);
    EXPECT_EQ(out[1], -32768);
    EXPECT_EQ(out[2], 24384);
    EXPECT_EQ(out[3], -24576);
    EXPECT_EQ(out[8], 0);
    EXPECT_EQ(out[14], 0) << "toward the silence after the sound";

    // 8,000 Hz: 44100 / 8000 output frames a source frame.
    Resampler odd(8000, 44100);
    int frames = 0;
    // Frame() counts whole source frames used, while Advance moves on by one output frame.
    while (odd.Frame() < 8000) {
        odd.Advance();
        ++frames;
    }
    EXPECT_NEAR(frames, 44100, 1) << "a second of source is a second of output";
}

TEST(Mixer, AVoiceWaitsForItsRingInsteadOfReplayingOldData)
{
    Mixer mixer;
    WaveFormat format { 1, 44100, 8, 1 };
    auto voice = std::make_unique<Voice>(format, 100, 4);
    // Only frames 0 to 3 of the 100 are written, so the mixer must stop before frame 4 rather than
    // read slot 0 again.
    voice->ring = { 255, 255, 255, 255 };
    voice->filled = 4;
    const int id = mixer.Add(std::move(voice));
    std::int16_t out[20] {};
    mixer.Mix(out, 10);
    EXPECT_EQ(out[4], 32512);
    EXPECT_EQ(out[6], 0) << "frame 3 waits for frame 4";
    EXPECT_TRUE(mixer.IsPlaying(id));
    mixer.Update(id, [](Voice& v) {
        // Frame 4 goes into slot 4 % 4 = 0, and filled now counts five frames written.
        v.ring[0] = 0; // frame 4
        v.filled = 5;
    });
    mixer.Mix(out, 2);
    EXPECT_EQ(out[0], 32512) << "frame 3, kept in the ring";
    EXPECT_EQ(out[2], 0) << "frame 4 waits for frame 5";
}

} // namespace
