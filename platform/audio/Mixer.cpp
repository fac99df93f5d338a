#include "platform/audio/Mixer.h"

#include <algorithm>

namespace platform::audio {

void Mixer::SetEndHandler(EndHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_onEnd = std::move(handler);
}

int Mixer::Add(std::shared_ptr<const WaveSound> sound)
{
    if (!sound || sound->Frames() == 0 || sound->rate <= 0)
        return 0;
    std::lock_guard lock(m_mutex);
    const int id = m_nextId++;
    if (m_nextId <= 0)
        m_nextId = 1;
    const std::uint64_t step = (std::uint64_t(sound->rate) << 32) / std::uint64_t(kRate);
    m_voices.push_back({ id, std::move(sound), 0, step });
    return id;
}

bool Mixer::Remove(int voice)
{
    std::lock_guard lock(m_mutex);
    const auto it = std::find_if(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == m_voices.end())
        return false;
    m_voices.erase(it);
    return true;
}

bool Mixer::IsPlaying(int voice) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.id == voice; });
}

std::size_t Mixer::VoiceCount() const
{
    std::lock_guard lock(m_mutex);
    return m_voices.size();
}

void Mixer::Mix(std::int16_t* out, int frames)
{
    std::vector<int> ended;
    EndHandler onEnd;
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::int32_t> sum(std::size_t(frames) * kChannels, 0);
        for (Voice& voice : m_voices) {
            const WaveSound& sound = *voice.sound;
            const std::size_t last = sound.Frames() - 1;
            for (int i = 0; i < frames; ++i) {
                const std::size_t frame = std::size_t(voice.position >> 32);
                if (frame > last)
                    break;
                const std::int64_t fraction = std::int64_t((voice.position >> 16) & 0xFFFF);
                const std::size_t next = std::min(frame + 1, last);
                for (int c = 0; c < kChannels; ++c) {
                    const int channel = std::min(c, sound.channels - 1);
                    const std::int64_t a = sound.Sample(frame, channel);
                    const std::int64_t b = sound.Sample(next, channel);
                    sum[std::size_t(i * kChannels + c)] += std::int32_t(a + ((b - a) * fraction >> 16));
                }
                voice.position += voice.step;
            }
            if ((voice.position >> 32) > last)
                ended.push_back(voice.id);
        }
        for (std::size_t i = 0; i < sum.size(); ++i)
            out[i] = std::int16_t(std::clamp(sum[i], -32768, 32767));
        std::erase_if(
            m_voices, [&](const Voice& v) { return std::find(ended.begin(), ended.end(), v.id) != ended.end(); });
        onEnd = m_onEnd;
    }
    if (onEnd)
        for (int id : ended)
            onEnd(id);
}

} // namespace platform::audio
