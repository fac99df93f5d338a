#pragma once
// Sums the playing sounds into the output (44.1 kHz, stereo, 16-bit) with
// saturation. Each voice reads its sound in its own format, resampled
// linearly, so the output is the same on every machine. Mix runs on the
// output's thread; voices are added and removed on any thread (one mutex,
// held for the mix).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/WaveReader.h"

namespace platform::audio {

class Mixer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    // Called from Mix (the output's thread, mutex released) with each voice
    // that played to its end.
    using EndHandler = std::function<void(int voice)>;
    void SetEndHandler(EndHandler handler);

    // A voice id from 1 up.
    int Add(std::shared_ptr<const WaveSound> sound);
    // False when no such voice plays (it ended or was removed).
    bool Remove(int voice);
    bool IsPlaying(int voice) const;
    std::size_t VoiceCount() const;

    // `frames` stereo frames into `out` (2 * frames samples).
    void Mix(std::int16_t* out, int frames);

private:
    struct Voice {
        int id;
        std::shared_ptr<const WaveSound> sound;
        std::uint64_t position; // in source frames, 32.32 fixed point
        std::uint64_t step;
    };

    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    int m_nextId = 1;
    EndHandler m_onEnd;
};

} // namespace platform::audio
