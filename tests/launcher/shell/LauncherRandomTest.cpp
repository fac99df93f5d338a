/*
 * Tests LauncherRandom, the launcher's own 15-bit linear congruential generator, which is kept
 * apart from the game's global one. Values queued with ScriptValues are returned before the seeded
 * sequence goes on, which lets the tests drive RollRandom, RollDice and RollPercent with exact
 * inputs. The tests check that RollRandom maps values to 1..n and that RollAtMostBound and
 * RollPercent agree with it for every value. They also check that seeding from a fixed time
 * repeats the sequence, and that SkipValues and NextValues end with the same state and output as
 * values drawn one at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "launcher/shell/LauncherRandom.h"
#include "model/Random.h"

TEST(LauncherRandomTest, ValuesAreBits16To30OfTheNextState)
{
    // The classic 15-bit sequence: seed 1 starts 16838.
    LauncherRandom random;
    random.SeedWith(1);
    // 1 * 1103515245 + 12345 = 1103527590, whose bits 16 to 30 are 16838.
    EXPECT_EQ(random.NextValue(), 16838);

    std::uint32_t state = 12345;
    random.SeedWith(state);
    for (int i = 0; i < 100; ++i) {
        // The state wraps modulo 2^32 in the uint32.
        state = state * 1103515245u + 12345u;
        ASSERT_EQ(random.NextValue(), static_cast<int>((state >> 16) & 0x7fff)) << "draw " << i;
    }
}

TEST(LauncherRandomTest, RollRandomStaysWithinOneToN)
{
    struct Case {
        int value;
        std::int16_t n;
        std::int16_t expected;
    };
    // The roll is trunc(value * n / 32767) + 1, capped at n: 5461 * 6 / 32767 is just under 1,
    // giving 1, and 5462 * 6 / 32767 is just over 1, giving 2.
    const Case cases[] = {
        { 0, 1, 1 }, { 32767, 1, 1 }, { 16383, 1, 1 }, // n 1 is always 1
        { 0, 6, 1 }, { 5461, 6, 1 }, { 5462, 6, 2 }, { 32766, 6, 6 },
        { 32767, 6, 6 }, // the formula gives 7 at the top value
        { 32767, 100, 100 }, { 32767, 32767, 32767 }, { 0, 0, 1 }, { 32767, 0, 1 }, { 12, -5, 1 },
        { 32767, -32768, 1 }, // n <= 0
    };
    for (const Case& c : cases) {
        LauncherRandom random;
        // 777 follows the value under test, so the next draw shows how many values the roll took.
        random.ScriptValues({ c.value, 777 });
        EXPECT_EQ(random.RollRandom(c.n), c.expected) << "value " << c.value << " n " << c.n;
        // Exactly one value was taken, for n <= 0 too.
        EXPECT_EQ(random.NextValue(), 777) << "value " << c.value << " n " << c.n;
    }

    LauncherRandom random;
    random.SeedWith(2024);
    int seen[8] = {};
    // 6000 rolls of 6 expect about 1000 per face; 800 is a loose floor.
    for (int i = 0; i < 6000; ++i) {
        const int d = random.RollRandom(6);
        ASSERT_GE(d, 1);
        ASSERT_LE(d, 6);
        ++seen[d];
    }
    for (int face = 1; face <= 6; ++face)
        EXPECT_GT(seen[face], 800) << "face " << face;
}

TEST(LauncherRandomTest, DiceAndPercent)
{
    LauncherRandom random;
    random.SeedWith(99);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // Two 6-sided dice plus 3 range from 5 to 15.
        const int sum = random.RollDice(2, 6, 3);
        ASSERT_GE(sum, 5);
        ASSERT_LE(sum, 15);
        sawLow |= sum == 5;
        sawHigh |= sum == 15;
    }
    EXPECT_TRUE(sawLow && sawHigh);

    // Count 0 (or below) gives the addend and draws nothing.
    random.ScriptValues({ 32767 });
    EXPECT_EQ(random.RollDice(0, 6, 4), 4);
    EXPECT_EQ(random.RollDice(-3, 6, -2), -2);
    // The scripted 32767 is still first in line, so neither roll drew a value.
    EXPECT_EQ(random.NextValue(), 32767);
    // Scripted dice: 1 + 6 + 3.
    random.ScriptValues({ 0, 32767 });
    EXPECT_EQ(random.RollDice(2, 6, 3), 10);

    for (int value : { 0, 1, 16383, 32766, 32767 }) {
        // RollPercent(0) and below never pass, and 100 or more always pass, whatever value is
        // drawn; four copies of the value cover the four calls.
        random.ScriptValues({ value, value, value, value });
        EXPECT_FALSE(random.RollPercent(0)) << value;
        EXPECT_FALSE(random.RollPercent(-100)) << value;
        EXPECT_TRUE(random.RollPercent(100)) << value;
        EXPECT_TRUE(random.RollPercent(127)) << value;
    }
    // 50 percent: RollRandom(100) <= 50.
    random.ScriptValues({ 16055, 16056, 16384 });
    EXPECT_TRUE(random.RollPercent(50)); // trunc(48.99..) + 1 = 49
    EXPECT_TRUE(random.RollPercent(50)); // 50
    EXPECT_FALSE(random.RollPercent(50)); // 51
}

TEST(LauncherRandomTest, TheBoundOfARollAgreesWithTheRollForEveryValue)
{
    // Every value against every k, for the sizes the map passes compare.
    for (const std::int16_t n : { std::int16_t { 1 }, std::int16_t { 4 }, std::int16_t { 6 }, std::int16_t { 100 } }) {
        std::vector<int> rolls;
        LauncherRandom random;
        // Rolls for all 32768 values are recorded once per n, and then every bound is checked
        // against them.
        for (int value = 0; value <= LauncherRandom::kMaxValue; ++value) {
            random.ScriptValues({ value });
            rolls.push_back(random.RollRandom(n));
        }
        for (int k = -1; k <= n + 1; ++k) {
            // The bound counts leading values: values below it roll at most k and the rest roll
            // more, so for k under 1 no value lies below it, and for k at n or above every value
            // does.
            const int bound = LauncherRandom::RollAtMostBound(n, k);
            for (int value = 0; value <= LauncherRandom::kMaxValue; ++value)
                ASSERT_EQ(rolls[static_cast<std::size_t>(value)] <= k, value < bound)
                    << "n " << n << " k " << k << " value " << value;
        }
    }
    // RollPercent takes its bound from the same arithmetic, for every p.
    for (int p = -128; p <= 127; ++p) {
        LauncherRandom random;
        // Every seventh value keeps the 256 by 32768 checks short; the value is scripted twice,
        // once for each roll.
        for (int value = 0; value <= LauncherRandom::kMaxValue; value += 7) {
            random.ScriptValues({ value, value });
            const bool rolled = random.RollRandom(100) <= p;
            ASSERT_EQ(random.RollPercent(static_cast<std::int8_t>(p)), rolled) << "p " << p << " value " << value;
        }
    }
}

TEST(LauncherRandomTest, AFixedTimeRepeatsTheSequence)
{
    auto draws = [](std::int64_t seconds) {
        LauncherRandom random;
        // The time source stands in for the clock, so SeedRandom seeds from the given seconds.
        random.SetTimeSource([seconds] { return seconds; });
        random.SeedRandom();
        std::vector<int> values;
        for (int i = 0; i < 50; ++i)
            values.push_back(random.RollRandom(1000));
        return values;
    };
    EXPECT_EQ(draws(1'700'000'000), draws(1'700'000'000));
    EXPECT_NE(draws(1'700'000'000), draws(1'700'000'001));

    // The launcher's draws leave the game's global generator alone.
    SetRandomSeed(5);
    const std::uint32_t before = GlobalRandomGenerator().State();
    draws(3);
    // Seeding and drawing 50 launcher values leave the global generator's state untouched.
    EXPECT_EQ(GlobalRandomGenerator().State(), before);
}

TEST(LauncherRandomTest, SkipsAndRunsOfValuesMatchTheValuesDrawnOneByOne)
{
    struct Case {
        std::uint32_t seed;
        std::vector<int> script;
        std::int64_t count;
    };
    // Lengths around one jump table (256) and far past it; scripted values
    // go first, fewer, as many and more than the count.
    const Case cases[] = {
        { 7, {}, 0 }, { 7, {}, 1 }, { 7, {}, 2 }, { 99, {}, 255 }, { 99, {}, 256 }, { 99, {}, 257 },
        { 0xffffffffu, {}, 2401 }, { 42, {}, (1 << 20) + 12345 }, { 5, { 32767, 0, 16384 }, 2 },
        { 5, { 32767, 0, 16384 }, 3 }, { 5, { 32767, 0, 16384 }, 600 }, { 5, {}, -4 }, // nothing taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " count " << c.count);
        const auto seeded = [&c] {
            LauncherRandom random;
            random.SeedWith(c.seed);
            random.ScriptValues(c.script);
            return random;
        };
        LauncherRandom drawn = seeded();
        LauncherRandom skipped = seeded();
        LauncherRandom run = seeded();
        // A negative count takes nothing, so the run gets an empty buffer.
        std::vector<std::uint16_t> values(static_cast<std::size_t>(std::max<std::int64_t>(c.count, 0)));
        // Skipping and the bulk run must first pass through the scripted values and then the
        // sequence, ending at the same state as draws made one by one.
        skipped.SkipValues(c.count);
        run.NextValues(values);
        for (std::size_t n = 0; n < values.size(); ++n)
            ASSERT_EQ(values[n], drawn.NextValue()) << "value " << n;
        EXPECT_EQ(skipped.State(), drawn.State());
        EXPECT_EQ(run.State(), drawn.State());
        // The rest of the script and the sequence go on alike.
        for (int n = 0; n < 5; ++n) {
            const int next = drawn.NextValue();
            ASSERT_EQ(skipped.NextValue(), next);
            ASSERT_EQ(run.NextValue(), next);
        }
    }
}
