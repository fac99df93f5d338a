/*
 * Reads VL_NO_PAUSES and VL_PAUSE_MS once each, on first use, through function-local statics; the
 * shortened reading times are a file-level flag that only ever turns on.
 */
#include "frame/Pacing.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

bool g_shortReadingTimes = false;

} // namespace

bool PausesDropped()
{
    static const bool dropped = [] {
        const char* value = std::getenv("VL_NO_PAUSES");
        return value && std::string(value) == "1";
    }();
    return dropped;
}

int ReportPauseMs(int ms)
{
    static const int chosen = [] {
        const char* value = std::getenv("VL_PAUSE_MS");
        if (!value || !*value)
            return -1;
        char* end = nullptr;
        // The value must parse fully as a base-10 number within 0 to 60000: "250" gives 250, while
        // "250ms" or "70000" gives -1, no override.
        const long parsed = std::strtol(value, &end, 10);
        return *end == '\0' && parsed >= 0 && parsed <= 60000 ? static_cast<int>(parsed) : -1;
    }();
    if (ms <= 0)
        return 0;
    if (chosen >= 0)
        return chosen;
    return PausesDropped() ? 0 : ms;
}

void ShortenReadingTimes() { g_shortReadingTimes = true; }

int ReadingTimeMs(int ms) { return g_shortReadingTimes ? std::min(ms, kShortReadingMs) : ms; }
