#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/WaveReader.h"

using namespace platform::audio;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& b, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        b.push_back(std::uint8_t(value >> (8 * i)));
}
void Tag(Bytes& b, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(tag[i]));
}

struct Format {
    int format = 1, channels = 1, rate = 11025, align = 1, bits = 8, fmtSize = 16;
};

// RIFF, an optional "LIST" chunk of odd size first, "fmt ", then "data" of
// `samples`.
Bytes Wave(const Format& f, const Bytes& samples, bool listFirst = false)
{
    Bytes b;
    Tag(b, "RIFF");
    Put(b, 0, 4);
    Tag(b, "WAVE");
    if (listFirst) {
        Tag(b, "LIST");
        Put(b, 3, 4);
        Put(b, 0x00030201, 4); // odd size, padded
    }
    Tag(b, "fmt ");
    Put(b, std::uint32_t(f.fmtSize), 4);
    Put(b, std::uint32_t(f.format), 2);
    Put(b, std::uint32_t(f.channels), 2);
    Put(b, std::uint32_t(f.rate), 4);
    Put(b, std::uint32_t(f.rate * f.align), 4);
    Put(b, std::uint32_t(f.align), 2);
    Put(b, std::uint32_t(f.bits), 2);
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
    auto wide = ReadWave(Wave(stereo, { 0x34, 0x12, 0xFF, 0xFF, 0, 0, 0 }));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->Frames(), 1u) << "a partial frame at the end is dropped";
    EXPECT_EQ(wide->Sample(0, 0), 0x1234);
    EXPECT_EQ(wide->Sample(0, 1), -1);
}

TEST(WaveReader, RefusesWhatItCannotPlayOrWhatLiesPastTheFile)
{
    const Bytes samples { 1, 2, 3, 4 };
    std::vector<std::pair<const char*, Bytes>> cases;
    const auto with = [&](const char* what, const std::function<void(Format&)>& change) {
        Format f;
        change(f);
        cases.push_back({ what, Wave(f, samples) });
    };
    with("short fmt", [](Format& f) { f.fmtSize = 14; });
    with("compressed", [](Format& f) { f.format = 2; });
    with("no channels", [](Format& f) { f.channels = 0; });
    with("no rate", [](Format& f) { f.rate = 0; });
    with("no alignment", [](Format& f) { f.align = 0; });
    with("24 bits", [](Format& f) {
        f.bits = 24;
        f.align = 3;
    });
    Bytes past = Wave({}, samples);
    past.resize(past.size() - 1);
    cases.push_back({ "data past the file", past });
    Bytes huge = Wave({}, samples);
    huge[16] = 0xFF, huge[17] = 0xFF, huge[18] = 0xFF, huge[19] = 0xFF;
    cases.push_back({ "fmt past the file", huge });
    cases.push_back({ "not RIFF", Bytes { 'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E' } });
    cases.push_back({ "empty", Bytes {} });
    Bytes noData = Wave({}, {});
    noData.resize(noData.size() - 8);
    cases.push_back({ "no data chunk", noData });
    for (const auto& [what, bytes] : cases)
        EXPECT_FALSE(ReadWave(bytes)) << what;
}

TEST(Mixer, ResamplesLinearlyAndSaturates)
{
    Mixer mixer;
    auto sound = std::make_shared<WaveSound>();
    sound->channels = 1;
    sound->rate = 22050;
    sound->bits = 16;
    sound->data = { 0, 0, 0x00, 0x40 }; // 0, then 16384
    std::vector<int> ended;
    mixer.SetEndHandler([&](int id) { ended.push_back(id); });
    const int first = mixer.Add(sound);
    std::int16_t out[8] {};
    mixer.Mix(out, 4);
    // Two output frames a source frame: 0, halfway, 16384, 16384 (held at the end).
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 8192);
    EXPECT_EQ(out[3], 8192) << "mono on both channels";
    EXPECT_EQ(out[4], 16384);
    EXPECT_EQ(ended, (std::vector<int> { first }));
    EXPECT_FALSE(mixer.IsPlaying(first));

    sound->data = { 0, 0x60, 0, 0x60 };
    mixer.Add(sound);
    mixer.Add(sound);
    mixer.Mix(out, 2);
    EXPECT_EQ(out[0], 32767) << "two loud voices saturate";
}

} // namespace
