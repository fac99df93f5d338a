#include "platform/audio/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/audio/Mixer.h"

namespace platform::audio {

namespace {

    void Pull(void* mixer, Uint8* stream, int bytes)
    {
        static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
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
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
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
        return false;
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
