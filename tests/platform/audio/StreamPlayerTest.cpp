// The stream player on the null output, the refill passes run by the test
// after each second it pulls: short sounds play once from their ring, long
// ones stream through a ring of four seconds, and notices come once, never
// after Stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/StreamPlayer.h"
#include "platform/testing/FakeDispatcher.h"
#include "tests/TempDir.h"
#include "tests/WaveBytes.h"

using namespace platform::audio;

namespace {

class StreamPlayerTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir.Path(name), std::ios::binary) << bytes;
    }
    // One second of output, then the refill pass.
    std::vector<std::int16_t> Second()
    {
        auto out = device.Pull(Mixer::kRate);
        player.Sweep();
        return out;
    }
    // Frames whose left sample is above `level`.
    static int Above(const std::vector<std::int16_t>& out, int level)
    {
        int n = 0;
        for (std::size_t i = 0; i < out.size(); i += 2)
            n += out[i] > level;
        return n;
    }

    TempDir dir;
    NullAudioDevice device;
    platform::testing::FakeDispatcher dispatcher;
    StreamPlayer player { device, dispatcher, { 4, 1, false } };
};

TEST_F(StreamPlayerTest, AShortSoundPlaysOnceAndItsNoticeComesWithinASecond)
{
    Write("short.wav", WaveBytes(std::string(5512, char(255)))); // half a second at 11025 Hz
    int notices = 0;
    const int id = player.Play(dir.Path("short.wav"), [&] { ++notices; });
    EXPECT_EQ(id, 1);
    const auto first = Second();
    EXPECT_NEAR(Above(first, 30000), 22048, 4);
    EXPECT_FALSE(player.IsPlaying(id));
    dispatcher.RunPending();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(Above(Second(), 0), 0) << "once";
    dispatcher.RunPending();
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(player.Stop(id)) << "swept";
    EXPECT_EQ(player.Play(dir.Path("short.wav")), 2) << "ids go on";
}

TEST_F(StreamPlayerTest, ALongFileStreamsThroughItsRingAndStopsAfterItsLastData)
{
    struct Case {
        int bits;
        int channels;
    };
    for (const Case c : { Case { 8, 1 }, Case { 16, 2 } }) {
        SCOPED_TRACE(c.bits);
        // Ten seconds at 8,000 Hz; second k at level 1000 (k + 1), so that a
        // ring replayed instead of refilled shows.
        std::string samples;
        for (int second = 0; second < 10; ++second)
            for (int i = 0; i < 8000; ++i)
                for (int channel = 0; channel < c.channels; ++channel) {
                    const int level = 1000 * (second + 1);
                    if (c.bits == 8)
                        samples += char(128 + level / 256);
                    else
                        samples += std::string { char(level & 0xFF), char(level >> 8) };
                }
        Write("long.wav", WaveBytes(samples, 8000, c.channels, c.bits));
        int notices = 0;
        const int id = player.Play(dir.Path("long.wav"), [&] { ++notices; });
        ASSERT_NE(id, 0);
        for (int second = 0; second < 10; ++second) {
            const auto out = Second();
            const int level = c.bits == 8 ? (1000 * (second + 1)) / 256 * 256 : 1000 * (second + 1);
            // Away from the joins between seconds, each second at its level.
            for (std::size_t i = 200; i < out.size() - 200; ++i)
                ASSERT_EQ(out[i], level) << "second " << second << " sample " << i;
        }
        // The last data blend into the silence after them, never below it.
        const auto after = Second();
        EXPECT_GE(*std::min_element(after.begin(), after.end()), 0);
        EXPECT_LE(Above(after, 0), 10);
        EXPECT_FALSE(player.IsPlaying(id));
        dispatcher.RunPending();
        EXPECT_EQ(notices, 1);
    }
}

TEST_F(StreamPlayerTest, StopTakesOnlyAPlayingSoundAndDropsItsNotice)
{
    Write("a.wav", WaveBytes(std::string(2000, char(255))));
    int notices = 0;
    EXPECT_FALSE(player.Stop(0));
    EXPECT_FALSE(player.Stop(7)) << "never given";
    const int id = player.Play(dir.Path("a.wav"), [&] { ++notices; });
    EXPECT_TRUE(player.Stop(id));
    EXPECT_FALSE(player.Stop(id)) << "stale";
    EXPECT_EQ(Above(Second(), 0), 0);
    dispatcher.RunPending();
    EXPECT_EQ(notices, 0);

    // Ended, its notice posted but not yet run: Stop still drops it.
    const int next = player.Play(dir.Path("a.wav"), [&] { ++notices; });
    device.Pull(Mixer::kRate);
    EXPECT_EQ(dispatcher.Pending(), 1u);
    EXPECT_TRUE(player.Stop(next)) << "not swept yet";
    dispatcher.RunPending();
    EXPECT_EQ(notices, 0);
}

TEST_F(StreamPlayerTest, FilesThatCannotPlayGiveNothing)
{
    Write("bad.wav", "RIFF....WAVE");
    std::string tooLow = WaveBytes(std::string(10, 'x'), 4000);
    Write("slow.wav", tooLow);
    EXPECT_EQ(player.Play(dir.Path("missing.wav")), 0);
    EXPECT_EQ(player.LastOpenError(), kWaveCannotOpen);
    EXPECT_EQ(player.Play(dir.Path("bad.wav")), 0);
    EXPECT_EQ(player.LastOpenError(), kWaveBadFormat);
    EXPECT_EQ(player.Play(dir.Path("slow.wav")), 0);
    Write("empty.wav", WaveBytes(""));
    EXPECT_EQ(player.Play(dir.Path("empty.wav")), 0);

    NullAudioDevice none;
    none.available = false;
    StreamPlayer silent(none, dispatcher);
    Write("a.wav", WaveBytes(std::string(100, 'x')));
    EXPECT_FALSE(silent.HasOutput());
    EXPECT_EQ(silent.Play(dir.Path("a.wav")), 0);
}

TEST_F(StreamPlayerTest, ARefillErrorDropsTheSoundAndTellsTheGuiThread)
{
    Write("long.wav", WaveBytes(std::string(8000 * 10, char(200)), 8000));
    std::vector<std::string> errors;
    player.SetErrorHandler([&](const std::string& text) { errors.push_back(text); });
    int notices = 0;
    const int id = player.Play(dir.Path("long.wav"), [&] { ++notices; });
    ASSERT_NE(id, 0);
    std::filesystem::resize_file(dir.Path("long.wav"), 8000 * 5);
    EXPECT_TRUE(errors.empty()) << "nothing reaches the GUI thread by itself";
    // Two refills: more than the file's own buffer could still hold.
    Second();
    Second();
    EXPECT_FALSE(player.IsPlaying(id));
    dispatcher.RunPending();
    EXPECT_EQ(errors, (std::vector<std::string> { "Error reading from wave file" }));
    EXPECT_EQ(notices, 1);
}

} // namespace
