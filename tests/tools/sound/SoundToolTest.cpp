// vlsound writes the launcher's sounds the same on every run: a tune that
// starts and ends in silence (so that replaying it loops without a click)
// and a short button click, both wave files the players read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/audio/WaveReader.h"
#include "tests/TempDir.h"

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

int RunSound(const std::filesystem::path& folder)
{
    return std::system(("\"" + std::string(VL_SOUND_TOOL) + "\" \"" + folder.string() + "\"").c_str());
}

TEST(SoundToolTest, WritesTheSameLoopAndClickEveryRun)
{
    TempDir first, second;
    ASSERT_EQ(RunSound(first.Path()), 0);
    ASSERT_EQ(RunSound(second.Path()), 0);
    for (const char* name : { "xbackg1.wav", "FlipButton.wav" }) {
        EXPECT_EQ(ReadAll(first.Path(name)), ReadAll(second.Path(name))) << name;
        const auto sound = platform::audio::ReadWaveFile(first.Path(name));
        ASSERT_TRUE(sound) << name;
        EXPECT_EQ(sound->channels, 1);
        int loud = 0;
        for (std::size_t i = 0; i < sound->Frames(); ++i)
            loud += std::abs(sound->Sample(i, 0)) > 4000;
        EXPECT_GT(loud, 100) << name;
    }
    const auto music = platform::audio::ReadWaveFile(first.Path("xbackg1.wav"));
    ASSERT_TRUE(music);
    EXPECT_EQ(music->Frames(), std::size_t(music->rate / 4) * 32) << "32 beats of a quarter second";
    // Silent at both ends: the replay joins without a click.
    EXPECT_LE(std::abs(music->Sample(0, 0)), 256);
    EXPECT_LE(std::abs(music->Sample(music->Frames() - 1, 0)), 512);
    const auto click = platform::audio::ReadWaveFile(first.Path("FlipButton.wav"));
    ASSERT_TRUE(click);
    EXPECT_LT(click->Frames(), std::size_t(click->rate) / 5);
}

TEST(SoundToolTest, RefusesAFolderItCannotWrite)
{
    TempDir dir;
    std::ofstream(dir.Path("file")) << "x";
    EXPECT_NE(RunSound(dir.Path("file") / "sub"), 0);
}

} // namespace
