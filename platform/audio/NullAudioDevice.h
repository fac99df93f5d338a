#pragma once
// An output that plays nothing by itself: the test pulls the frames it wants
// (Pull), as the real device's callback would, and may read them.

#include <cstdint>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"

namespace platform::audio {

class NullAudioDevice final : public AudioDevice {
public:
    bool Start(Mixer& mixer) override
    {
        if (!available)
            return false;
        m_mixer = &mixer;
        return true;
    }
    void Stop() override { m_mixer = nullptr; }
    bool IsRunning() const override { return m_mixer != nullptr; }

    // Mixes `frames` frames; the samples (2 a frame) or nothing when stopped.
    std::vector<std::int16_t> Pull(int frames)
    {
        if (!m_mixer || frames <= 0)
            return {};
        std::vector<std::int16_t> out(std::size_t(frames) * Mixer::kChannels);
        m_mixer->Mix(out.data(), frames);
        return out;
    }

    // False: behaves as a machine without sound.
    bool available = true;

private:
    Mixer* m_mixer = nullptr;
};

} // namespace platform::audio
