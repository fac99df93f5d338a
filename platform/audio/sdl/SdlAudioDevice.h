#pragma once
// The real output: SDL's audio alone (SDL_INIT_AUDIO), 44.1 kHz stereo
// 16-bit, whose callback pulls the mixer.

#include <cstdint>

#include "platform/audio/AudioDevice.h"

namespace platform::audio {

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Start(Mixer& mixer) override;
    void Stop() override;
    bool IsRunning() const override { return m_device != 0; }

private:
    std::uint32_t m_device = 0;
    bool m_initialised = false;
};

} // namespace platform::audio
