#include "platform/audio/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/audio/Mixer.h"

namespace platform::audio {

namespace {

    void Pull(void* mixer, Uint8* stream, int bytes)
    {
        static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
    }

    // Whether the kernel knows a sound card (ALSA's list of cards).
    bool HasSoundCard()
    {
        std::ifstream cards("/proc/asound/cards");
        const std::string text((std::istreambuf_iterator<char>(cards)), std::istreambuf_iterator<char>());
        return !text.empty() && text.find("no soundcards") == std::string::npos;
    }

    // The outputs SDL may try, unless the user chose one. Without a sound
    // card only a sound server can play, and the outputs that go to the card
    // (ALSA, and sndio through it) write their failures to the terminal: they
    // are left out then.
    void ChooseDrivers()
    {
        if (std::getenv("SDL_AUDIODRIVER") || HasSoundCard())
            return;
        std::string drivers;
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
            const std::string name = SDL_GetAudioDriver(i);
            if (name == "pulseaudio" || name == "pipewire")
                drivers += (drivers.empty() ? "" : ",") + name;
        }
        // None left: a name no output has, so that none starts.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.empty() ? "none" : drivers.c_str());
    }

    bool Failed()
    {
        std::fprintf(stderr, "No sound device (%s): playing without sound\n", SDL_GetError());
        return false;
    }

} // namespace

SdlAudioDevice::~SdlAudioDevice()
{
    Stop();
    if (m_initialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Start(Mixer& mixer)
{
    Stop();
    if (!m_initialised) {
        // Else the library takes SIGINT and SIGTERM for a quit event that
        // nothing here reads, and the program would not end on them.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ChooseDrivers();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return Failed();
        m_initialised = true;
    }
    SDL_AudioSpec want {};
    want.freq = Mixer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = Mixer::kChannels;
    want.samples = 2048;
    want.callback = Pull;
    want.userdata = &mixer;
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (m_device == 0)
        return Failed();
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudioDevice::Stop()
{
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
}

} // namespace platform::audio
