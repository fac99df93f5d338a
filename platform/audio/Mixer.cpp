/*
 * Plays several sounds at once: the Mixer keeps a table of voices, each with a numeric id, and one
 * mutex guards the table and every voice. Add, Remove, IsPlaying and Update find a voice by its id
 * while holding that mutex. Each Mix call adds every voice into a 32-bit sum, using a routine
 * built for that voice's sample width and channel count. The sum is then clamped to 16 bits,
 * voices that reached their end are dropped, and the end handler is called for each of them after
 * the lock is released.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>

namespace platform::audio {

// The ring size is raised to at least 1, so the modulo in FrameAt never divides by zero; the ring
// starts out filled with the format's silence byte.
Voice::Voice(const WaveFormat& format, std::uint64_t frames, std::uint64_t ringFrames)
    : format(format)
    , frames(frames)
    , ringFrames(std::max<std::uint64_t>(ringFrames, 1))
    , ring(std::size_t(this->ringFrames) * std::size_t(format.blockAlign), format.SilenceByte())
    , resampler(format.rate, Mixer::kRate)
{
}

const std::uint8_t* Voice::FrameAt(std::uint64_t frame) const
{
    // A frame counted from the sound's start maps to slot frame % ringFrames; with a 4-frame ring,
    // frame 9 lands in slot 1, at byte offset 1 * blockAlign.
    return ring.data() + std::size_t(frame % ringFrames) * std::size_t(format.blockAlign);
}

std::uint8_t* Voice::FrameAt(std::uint64_t frame)
{
    return ring.data() + std::size_t(frame % ringFrames) * std::size_t(format.blockAlign);
}

void Mixer::SetEndHandler(EndHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_onEnd = std::move(handler);
}

int Mixer::Add(std::unique_ptr<Voice> voice)
{
    // A rejected voice gets 0, which no added voice is given as its id.
    if (!voice || voice->frames == 0 || voice->format.blockAlign <= 0)
        return 0;
    std::lock_guard lock(m_mutex);
    const int id = m_nextId++;
    if (m_nextId <= 0)
        m_nextId = 1;
    m_voices.push_back({ id, std::move(voice) });
    return id;
}

bool Mixer::Remove(int voice)
{
    std::lock_guard lock(m_mutex);
    return std::erase_if(m_voices, [&](const Entry& e) { return e.id == voice; }) != 0;
}

bool Mixer::IsPlaying(int voice) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [&](const Entry& e) { return e.id == voice; });
}

std::size_t Mixer::VoiceCount() const
{
    std::lock_guard lock(m_mutex);
    return m_voices.size();
}

bool Mixer::Update(int voice, const std::function<void(Voice&)>& change)
{
    std::lock_guard lock(m_mutex);
    const auto it = std::find_if(m_voices.begin(), m_voices.end(), [&](const Entry& e) { return e.id == voice; });
    if (it == m_voices.end())
        return false;
    change(*it->voice);
    return true;
}

namespace {

    template <int Bits> std::int32_t Decode(const std::uint8_t* p)
    {
        // An 8-bit sample is unsigned around 128, so it is centred and scaled: 0xFF gives 127 *
        // 256 = 32512. A 16-bit sample is read as signed little-endian.
        if constexpr (Bits == 8)
            return (std::int32_t(p[0]) - 128) * 256;
        else
            return std::int16_t(std::uint16_t(p[0] | p[1] << 8));
    }

    // One voice into the sum, its format fixed at compile time; the ring's
    // slot follows the frame without a division a sample.
    template <int Bits, int Channels> void MixVoice(Voice& voice, std::int32_t* sum, int frames)
    {
        constexpr std::size_t kBytes = Bits / 8;
        constexpr std::size_t kFrameBytes = kBytes * Channels;
        const std::uint8_t* ring = voice.ring.data();
        const std::uint64_t ringFrames = voice.ringFrames;
        std::uint64_t frame = voice.resampler.Frame();
        // The slot is moved along by the frames the resampler advanced, so no division is needed
        // for each sample.
        std::uint64_t slot = frame % ringFrames;
        for (int i = 0; i < frames; ++i) {
            const std::uint64_t now = voice.resampler.Frame();
            if (now >= voice.frames) {
                voice.ended = true;
                return;
            }
            // The ring has not been refilled this far: wait for it.
            if (now + 1 >= voice.filled && now + 1 < voice.frames)
                return;
            slot += now - frame;
            frame = now;
            while (slot >= ringFrames)
                slot -= ringFrames;
            const std::uint8_t* a = ring + slot * kFrameBytes;
            // When no later frame is filled, the current frame is blended with itself.
            const std::uint8_t* b
                = now + 1 < voice.filled ? ring + (slot + 1 == ringFrames ? 0 : slot + 1) * kFrameBytes : a;
            const std::int32_t left = voice.resampler.Blend(Decode<Bits>(a), Decode<Bits>(b));
            sum[2 * i] += left;
            if constexpr (Channels == 2)
                sum[2 * i + 1] += voice.resampler.Blend(Decode<Bits>(a + kBytes), Decode<Bits>(b + kBytes));
            else
                sum[2 * i + 1] += left;
            voice.resampler.Advance();
        }
        if (voice.resampler.Frame() >= voice.frames)
            voice.ended = true;
    }

} // namespace

void Mixer::Mix(std::int16_t* out, int frames)
{
    if (frames <= 0)
        return;
    std::vector<int> ended;
    EndHandler onEnd;
    {
        std::lock_guard lock(m_mutex);
        // The sum is kept in 32 bits, so adding several voices cannot overflow before the clamp.
        m_sum.assign(std::size_t(frames) * kChannels, 0);
        for (Entry& entry : m_voices) {
            Voice& voice = *entry.voice;
            const bool wide = voice.format.bits == 16;
            if (voice.format.channels == 2)
                (wide ? MixVoice<16, 2> : MixVoice<8, 2>)(voice, m_sum.data(), frames);
            else
                (wide ? MixVoice<16, 1> : MixVoice<8, 1>)(voice, m_sum.data(), frames);
            if (voice.ended)
                ended.push_back(entry.id);
        }
        for (std::size_t i = 0; i < m_sum.size(); ++i)
            out[i] = std::int16_t(std::clamp(m_sum[i], -32768, 32767));
        std::erase_if(m_voices, [](const Entry& e) { return e.voice->ended; });
        // The handler is copied while the lock is held and called after it is released, so the
        // handler can call Add or Remove without blocking on the non-recursive mutex.
        onEnd = m_onEnd;
    }
    if (onEnd)
        for (int id : ended)
            onEnd(id);
}

} // namespace platform::audio
