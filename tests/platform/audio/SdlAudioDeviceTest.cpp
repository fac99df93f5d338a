// The SDL output on SDL's dummy driver: it starts, pulls the mixer on its own
// thread, and a sound played through it ends with its notice on the GUI
// side. With the output SDL chooses itself: no sound library writes its
// failures to the terminal; one line says that no output started.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <chrono>
#include <cstdlib>
#include <string>
#include <fstream>
#include <thread>

#include "platform/audio/StreamPlayer.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/testing/FakeDispatcher.h"
#include "tests/TempDir.h"
#include "tests/TestFiles.h"
#include "tests/WaveBytes.h"

namespace {

TEST(SdlAudioDevice, PlaysASoundToItsEndOnTheDummyDriver)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    std::string samples;
    for (int i = 0; i < 1102; ++i) // a tenth of a second
        samples += char(i % 2 ? 200 : 56);
    std::ofstream(dir.Path("beep.wav"), std::ios::binary) << WaveBytes(samples);
    platform::audio::SdlAudioDevice device;
    platform::testing::FakeDispatcher dispatcher;
    platform::audio::StreamPlayer player(device, dispatcher);
    ASSERT_TRUE(player.HasOutput());
    bool ended = false;
    const int id = player.Play(dir.Path("beep.wav"), [&] { ended = true; });
    ASSERT_NE(id, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ended && std::chrono::steady_clock::now() < end) {
        dispatcher.RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(player.IsPlaying(id));
}

TEST(SdlAudioDevice, ChosenOutputStartsOrSaysSoInOneLine)
{
    unsetenv("SDL_AUDIODRIVER");
    TempDir dir;
    const auto path = dir.Path("stderr");
    std::fflush(stderr);
    const int saved = dup(2);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, 2);
    close(file);
    bool started = false;
    {
        platform::audio::SdlAudioDevice device;
        platform::audio::Mixer mixer;
        started = device.Start(mixer);
    }
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    const std::string text = ReadFileText(path);
    EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), started ? 0 : 1) << text;
    if (!started) {
        EXPECT_EQ(text.rfind("No sound device", 0), 0u) << text;
    }
}

} // namespace
