#pragma once
// Whether an operation's cost grows with its work: the same operation on an
// input and on one ten times larger, timed in one process and compared as a
// ratio, so that a loaded or slow machine (or a sanitizer build) slows both
// alike. Work that grows linearly takes about ten times as long, a walk from
// the start for every line or record about a hundred times; the limit lies
// between, with room for caches and noise.
//
// The time is the calling thread's processor time, which a busy machine does
// not add to while the thread waits for a core. The sizes are timed in turns,
// so that both meet the same load, and each timed run follows an untimed one
// of its own size: what a first run costs (fresh memory) is left out, and
// what a run leaves behind (a battle to free, say) is of the size timed. The
// best time of each size is kept. A ratio a little over the limit is
// measured again before it fails, so that a burst of load during one run
// does not fail it. Sizes should make the smaller run take some tens of
// microseconds or more.

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

namespace cost_ratio {

inline constexpr double kLinearLimit = 30.0;

inline double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The processor time of one run.
inline double Seconds(const std::function<void()>& run)
{
    const double start = ThreadSeconds();
    run();
    return ThreadSeconds() - start;
}

inline std::string Milliseconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    return text;
}

// Passes when `large`, ten times the work of `small`, takes at most
// kLinearLimit times as long. The ratio and the two times are recorded as the
// test's property "cost_ratio", or "cost_ratio_<name>" when a test measures
// several.
inline ::testing::AssertionResult GrowsLinearly(
    const std::function<void()>& small, const std::function<void()>& large, const std::string& name = "")
{
    constexpr int kRounds = 2;
    constexpr int kAttempts = 3;
    double smallBest = std::numeric_limits<double>::max();
    double largeBest = std::numeric_limits<double>::max();
    double ratio = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        for (int round = 0; round < kRounds; ++round) {
            small();
            smallBest = std::min(smallBest, Seconds(small));
            large();
            largeBest = std::min(largeBest, Seconds(large));
        }
        ratio = largeBest / std::max(smallBest, 1e-9);
        // Load adds little to processor time: far over the limit is no burst.
        if (ratio <= kLinearLimit || ratio > 2 * kLinearLimit)
            break;
    }
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.1f", ratio);
    const std::string times = Milliseconds(smallBest) + ", then " + Milliseconds(largeBest);
    std::string key = name.empty() ? "cost_ratio" : "cost_ratio_" + name;
    std::replace(key.begin(), key.end(), ' ', '_');
    ::testing::Test::RecordProperty(key, std::string(figure) + " (" + times + ")");
    const std::string what = std::string(name.empty() ? "" : name + ": ") + "ten times the work took " + figure
        + " times as long (" + times + ")";
    if (ratio <= kLinearLimit)
        return ::testing::AssertionSuccess() << what;
    return ::testing::AssertionFailure() << what << "; at most " << kLinearLimit << " times allowed";
}

} // namespace cost_ratio
