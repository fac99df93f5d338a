#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Values computed in 64 bits from numbers a file may hold are kept within the
// int range instead of wrapping.
inline int ClampToInt(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A computed fraction truncated toward zero, kept within the int range; 0 for
// a value that is not a number.
inline int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
        static_cast<double>(std::numeric_limits<int>::max()))));
}
