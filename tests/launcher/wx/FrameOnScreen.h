#pragma once
// What a launcher screen shows on the display stands inside its picture's
// frame with a margin: along the frame's inside each row of the picture
// shows one colour, the plain ground's, and the frame's line (two pixels
// wide just outside) runs whole. Read from a screen grab of the picture
// doubled below a 32-pixel band.

#include "platform/core/Point.h"
#include "platform/core/Rect.h"
#include "platform/gfx/Surface.h"

namespace launcher_frames {

// The screens' ground: a bevelled edge and a line 10 pixels in.
inline constexpr platform::Rect kGroundFrame { 12, 12, 628, 468 };
inline constexpr int kMargin = 4;

// The briefing whose map fills the picture: its bevelled edge alone.
inline constexpr platform::Rect kBevelFrame { 3, 3, 637, 477 };

// The first picture point drawn near or over the frame; (-1, -1) when none.
inline platform::Point FirstPointNearFrame(
    const platform::gfx::Surface& grab, platform::Rect f = kGroundFrame, bool line = true)
{
    const auto shown = [&grab](int x, int y) { return grab.GetPixel(2 * x, 32 + 2 * y); };
    for (int y = f.top; y < f.bottom; ++y) {
        const bool band = y < f.top + kMargin || y >= f.bottom - kMargin;
        for (int x = f.left; x < f.right; ++x)
            if ((band || x < f.left + kMargin || x >= f.right - kMargin) && shown(x, y) != shown(f.left, y))
                return { x, y };
    }
    if (!line)
        return { -1, -1 };
    const platform::gfx::Pixel colour = shown(f.left - 1, f.top - 1);
    for (int y = f.top - 2; y < f.bottom + 2; ++y)
        for (const int x : { f.left - 2, f.left - 1, f.right, f.right + 1 })
            if (shown(x, y) != colour)
                return { x, y };
    for (int x = f.left - 2; x < f.right + 2; ++x)
        for (const int y : { f.top - 2, f.top - 1, f.bottom, f.bottom + 1 })
            if (shown(x, y) != colour)
                return { x, y };
    return { -1, -1 };
}

} // namespace launcher_frames
