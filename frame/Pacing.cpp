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

void ShortenReadingTimes() { g_shortReadingTimes = true; }

int ReadingTimeMs(int ms) { return g_shortReadingTimes ? std::min(ms, kShortReadingMs) : ms; }
