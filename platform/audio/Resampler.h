#pragma once
// Linear resampling from a sound's own rate to the output's: the position
// in source frames is kept in 32.32 fixed point, so every machine mixes the
// same samples.

#include <cstdint>

namespace platform::audio {

class Resampler {
public:
    Resampler() = default;
    Resampler(int sourceRate, int outputRate)
        : m_step((std::uint64_t(sourceRate) << 32) / std::uint64_t(outputRate))
    {
    }

    // The source frame under the position, and the next one's weight.
    std::uint64_t Frame() const { return m_position >> 32; }
    // Between `a` (this frame) and `b` (the next) at the position.
    std::int32_t Blend(std::int32_t a, std::int32_t b) const
    {
        const std::int64_t fraction = std::int64_t((m_position >> 16) & 0xFFFF);
        return std::int32_t(a + ((std::int64_t(b) - a) * fraction >> 16));
    }
    void Advance() { m_position += m_step; }

private:
    std::uint64_t m_position = 0;
    std::uint64_t m_step = std::uint64_t(1) << 32;
};

} // namespace platform::audio
