#pragma once
// A small wave file for tests of the sound readers and players: 8-bit mono
// at 11025 Hz by default, the given sample bytes.

#include <cstdint>
#include <string>

inline std::string WaveBytes(const std::string& samples, int rate = 11025, int channels = 1, int bits = 8)
{
    std::string b;
    const auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b += char((v >> (8 * i)) & 0xFF);
    };
    const int align = channels * bits / 8;
    b += "RIFF";
    put(std::uint32_t(36 + samples.size()), 4);
    b += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(std::uint32_t(channels), 2);
    put(std::uint32_t(rate), 4);
    put(std::uint32_t(rate * align), 4);
    put(std::uint32_t(align), 2);
    put(std::uint32_t(bits), 2);
    b += "data";
    put(std::uint32_t(samples.size()), 4);
    return b + samples;
}
