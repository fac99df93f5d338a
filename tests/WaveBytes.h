#pragma once
// A small wave file for tests of the sound readers and players: 8-bit mono
// at 11025 Hz, the given samples.

#include <cstdint>
#include <string>

inline std::string WaveBytes(const std::string& samples)
{
    std::string b;
    const auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b += char((v >> (8 * i)) & 0xFF);
    };
    b += "RIFF";
    put(std::uint32_t(36 + samples.size()), 4);
    b += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(11025, 4);
    put(11025, 4);
    put(1, 2);
    put(8, 2);
    b += "data";
    put(std::uint32_t(samples.size()), 4);
    return b + samples;
}
