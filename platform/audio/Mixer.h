#pragma once
// Sums the playing voices into the output (44.1 kHz, stereo, 16-bit) with
// saturation. Each voice reads its ring in its sound's own format through
// the linear resampler, so the output is the same on every machine. Mix runs
// on the output's thread; the voice table and the rings are shared with the
// player's threads under one mutex, held for copies and the mix only.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/Resampler.h"
#include "platform/audio/WaveReader.h"

namespace platform::audio {

// One playing sound: a ring of frames in the sound's format, filled ahead
// of the mix (the sound's data, then silence), and the mix's place in it.
struct Voice {
    Voice(const WaveFormat& format, std::uint64_t frames, std::uint64_t ringFrames);

    // Frame `frame` (counted from the sound's start) must be in the ring.
    const std::uint8_t* FrameAt(std::uint64_t frame) const;
    std::uint8_t* FrameAt(std::uint64_t frame);

    WaveFormat format;
    std::uint64_t frames; // of the sound
    std::uint64_t ringFrames; // the ring's size
    std::vector<std::uint8_t> ring;
    std::uint64_t filled = 0; // frames written so far (data, then silence)
    Resampler resampler;
    bool ended = false;
};

class Mixer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    // Called from Mix (the output's thread, mutex released) with each voice
    // that played to its end.
    using EndHandler = std::function<void(int voice)>;
    void SetEndHandler(EndHandler handler);

    // A voice id from 1 up, 0 for a voice without frames.
    int Add(std::unique_ptr<Voice> voice);
    // False when no such voice plays (it ended or was removed).
    bool Remove(int voice);
    bool IsPlaying(int voice) const;
    std::size_t VoiceCount() const;
    // Runs `change` on the voice under the mutex; false when it is gone.
    bool Update(int voice, const std::function<void(Voice&)>& change);

    // `frames` stereo frames into `out` (2 * frames samples).
    void Mix(std::int16_t* out, int frames);

private:
    struct Entry {
        int id;
        std::unique_ptr<Voice> voice;
    };

    mutable std::mutex m_mutex;
    std::vector<Entry> m_voices;
    std::vector<std::int32_t> m_sum;
    int m_nextId = 1;
    EndHandler m_onEnd;
};

} // namespace platform::audio
