#pragma once
// What the X server and its window manager say of a top-level window (Xlib
// on the toolkit's display connection): whether a window manager runs, and a
// window's map state, frame extents (its decorations), full-screen and
// maximized state.
// For gui tests of the title bar option, and for the keyboard given back as a
// box goes, which a window manager gives the owner itself.

#include <optional>
#include <string>

#include "platform/core/Rect.h"

namespace platform::wx {

struct TopLevelFacts {
    bool viewable = false; // mapped, and its ancestors too
    bool fullScreen = false; // _NET_WM_STATE_FULLSCREEN
    bool maximized = false; // _NET_WM_STATE_MAXIMIZED_VERT and _HORZ both
    // _NET_FRAME_EXTENTS: the decorations' widths (left, right, top, bottom).
    int frameLeft = 0;
    int frameRight = 0;
    int frameTop = 0;
    int frameBottom = 0;
    Rect client; // the window's own area on the screen
};

class WindowManagerProbe {
public:
    // A window manager that follows the desktop conventions runs on the display.
    static bool IsRunning();
    // The facts of the window of this title, or nothing when no such window
    // exists.
    static std::optional<TopLevelFacts> Read(const std::string& title);
};

} // namespace platform::wx
