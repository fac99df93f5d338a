#include "launcher/shell/LauncherRandom.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "model/Clock.h"

void LauncherRandom::SeedRandom()
{
    const std::int64_t seconds = m_timeSource ? m_timeSource() : CurrentTimeSeconds();
    SeedWith(static_cast<std::uint32_t>(seconds));
}

std::int16_t LauncherRandom::RollDice(std::int16_t count, std::int16_t sides, std::int16_t add)
{
    std::uint16_t sum = static_cast<std::uint16_t>(add);
    for (int i = 0; i < count; ++i)
        sum = static_cast<std::uint16_t>(sum + static_cast<std::uint16_t>(RollRandom(sides)));
    return static_cast<std::int16_t>(sum);
}

namespace {

// Jumps of 1..kJumpSpan steps: step k + 1 takes state s to
// multiplier[k] * s + increment[k]. The generator's own steps from states 0
// and 1 give both.
constexpr std::size_t kJumpSpan = 256;

struct JumpTable {
    std::array<std::uint32_t, kJumpSpan> multiplier;
    std::array<std::uint32_t, kJumpSpan> increment;
};

const JumpTable& Jumps()
{
    static const JumpTable table = [] {
        JumpTable jumps {};
        CRandomGenerator fromZero(0);
        CRandomGenerator fromOne(1);
        for (std::size_t k = 0; k < kJumpSpan; ++k) {
            jumps.increment[k] = fromZero.Advance();
            jumps.multiplier[k] = fromOne.Advance() - jumps.increment[k];
        }
        return jumps;
    }();
    return table;
}

} // namespace

void LauncherRandom::NextValues(std::span<std::uint16_t> values)
{
    std::size_t n = 0;
    for (; n < values.size() && !m_script.empty(); ++n)
        values[n] = static_cast<std::uint16_t>(TakeScripted());
    const JumpTable& jumps = Jumps();
    std::uint32_t state = m_generator.State();
    while (n < values.size()) {
        const std::size_t count = std::min(values.size() - n, kJumpSpan);
        std::uint16_t* const out = values.data() + n;
        for (std::size_t k = 0; k < count; ++k)
            out[k] = static_cast<std::uint16_t>(((jumps.multiplier[k] * state + jumps.increment[k]) >> 16) & 0x7fffu);
        state = jumps.multiplier[count - 1] * state + jumps.increment[count - 1];
        n += count;
    }
    m_generator.SetState(state);
}

void LauncherRandom::SkipValues(std::int64_t n)
{
    for (; n > 0 && !m_script.empty(); --n)
        m_script.pop_front();
    if (n <= 0)
        return;
    // One step takes state s to a * s + c; the generator's own steps from
    // states 0 and 1 give a and c, and composing a step with itself doubles
    // it, so n steps take one composition a bit of n.
    std::uint32_t c = CRandomGenerator(0).Advance();
    std::uint32_t a = CRandomGenerator(1).Advance() - c;
    std::uint32_t state = m_generator.State();
    for (auto steps = static_cast<std::uint64_t>(n); steps != 0; steps >>= 1) {
        if ((steps & 1) != 0)
            state = a * state + c;
        c = a * c + c;
        a = a * a;
    }
    m_generator.SetState(state);
}

void LauncherRandom::ScriptValues(std::initializer_list<int> values)
{
    for (int value : values)
        m_script.push_back(std::clamp(value, 0, kMaxValue));
}

void LauncherRandom::ScriptValues(const std::vector<int>& values)
{
    for (int value : values)
        m_script.push_back(std::clamp(value, 0, kMaxValue));
}

int LauncherRandom::TakeScripted()
{
    const int value = m_script.front();
    m_script.pop_front();
    return value;
}
