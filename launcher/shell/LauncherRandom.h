#pragma once
// The launcher's one source of random numbers. The generators draw from it in
// a fixed order, so one seed (the seconds of the time source) always gives the
// same maps and battles. Its values are the 15-bit values 0..32767 the
// formulas were made for, whatever the host's own rand() gives: a private
// generator (never the game's global one) advanced once a draw, bits 16..30
// of its new state.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "model/Random.h"

class LauncherRandom {
public:
    static constexpr int kMaxValue = 32767;

    // Seeded with 0 until SeedRandom; the time source is the model's clock.
    LauncherRandom() = default;

    // Another source of the seconds SeedRandom takes (a fixed time repeats a
    // sequence); an empty function restores CurrentTimeSeconds.
    void SetTimeSource(std::function<std::int64_t()> source) { m_timeSource = std::move(source); }

    // Seeds with the seconds of the time source.
    void SeedRandom();
    // Seeds with a given value (the low 32 bits of a time).
    void SeedWith(std::uint32_t seed) { m_generator.SetState(seed); }
    // The generator's state: where the sequence stands after the draws so far.
    std::uint32_t State() const { return m_generator.State(); }

    // The next value 0..32767: a scripted one first, else from the generator.
    int NextValue()
    {
        if (!m_script.empty()) [[unlikely]]
            return TakeScripted();
        return static_cast<int>((m_generator.Advance() >> 16) & 0x7fffu);
    }

    // The next values.size() values, as as many NextValue calls give them
    // (scripted ones first), and the state they leave. Each value is worked
    // out from the state before the run by a jump of its own, with no chain
    // of steps between them.
    void NextValues(std::span<std::uint16_t> values);

    // Takes n values and drops them, as n NextValue calls would: scripted
    // ones first, then the generator jumps the remaining steps at once.
    void SkipValues(std::int64_t n);

    // 1..n: trunc(r / 32767 * n) + 1, r = 32767 giving n. n <= 0 gives 1 (a
    // negative count would index below 0); a value is drawn either way.
    std::int16_t RollRandom(std::int16_t n)
    {
        const int r = NextValue();
        if (n <= 0)
            return 1;
        const int result = static_cast<int>(static_cast<double>(r) / 32767.0 * n) + 1;
        return static_cast<std::int16_t>(result > n ? n : result);
    }

    // count draws of RollRandom(sides) plus add, in 16-bit arithmetic; count
    // <= 0 gives add.
    std::int16_t RollDice(std::int16_t count, std::int16_t sides, std::int16_t add);

    // The values r for which RollRandom(n) <= k are those below this bound
    // (0 none, 32768 all): the roll grows with r, so they are a prefix. Found
    // with RollRandom's own arithmetic, so that a comparison with the bound
    // gives the same answer as the roll.
    static constexpr int RollAtMostBound(int n, int k)
    {
        if (n <= 0)
            return k >= 1 ? kMaxValue + 1 : 0;
        const auto roll = [n](int r) {
            const int result = static_cast<int>(static_cast<double>(r) / 32767.0 * n) + 1;
            return result > n ? n : result;
        };
        int low = 0; // every r below low rolls at most k
        int high = kMaxValue + 1; // every r from high on rolls more
        while (low < high) {
            const int middle = (low + high) / 2;
            if (roll(middle) <= k)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    // RollRandom(100) <= p: p >= 100 always, p <= 0 never (one draw either
    // way). By the bound of p, as the map passes roll it per hex.
    bool RollPercent(std::int8_t p)
    {
        static constexpr auto kBounds = [] {
            std::array<int, 101> bounds {};
            for (int k = 0; k <= 100; ++k)
                bounds[static_cast<std::size_t>(k)] = RollAtMostBound(100, k);
            return bounds;
        }();
        const int r = NextValue();
        return r < kBounds[static_cast<std::size_t>(std::clamp<int>(p, 0, 100))];
    }

    // Tests: the next draws return these values (each held to 0..32767)
    // before the generator goes on.
    void ScriptValues(std::initializer_list<int> values);
    void ScriptValues(const std::vector<int>& values);

private:
    int TakeScripted();

    CRandomGenerator m_generator { 0 };
    std::function<std::int64_t()> m_timeSource;
    std::deque<int> m_script;
};
