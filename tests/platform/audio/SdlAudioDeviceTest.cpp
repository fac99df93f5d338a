// The SDL output on SDL's dummy driver: it starts, pulls the mixer on its own
// thread, and a sound played through it ends with its notice on the GUI
// side.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <fstream>
#include <thread>

#include "platform/audio/StreamPlayer.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/testing/FakeDispatcher.h"
#include "tests/TempDir.h"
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

} // namespace
