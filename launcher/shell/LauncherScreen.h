#pragma once
// One screen of the launcher: the eight slots the shell calls while it is
// the current screen. Coordinates are in the 640 x 480 picture and may lie
// outside it (a click beside the picture). A screen never switches itself:
// it asks the shell (RequestScreen), which switches at its next tick.

#include <cstdint>

#include "platform/gfx/Surface.h"

using ScreenId = std::int16_t;

class LauncherOverlay;

class LauncherScreen {
public:
    virtual ~LauncherScreen() = default;

    // Becoming current: load the backdrop, build the controls, reset state.
    virtual void OnEnter() { }
    // No longer current: free what OnEnter built.
    virtual void OnLeave() { }
    // The picture into the back buffer (backdrop first, then controls); no text.
    virtual void OnPaint(platform::gfx::Surface& /*backBuffer*/) { }
    // Text over the finished picture.
    virtual void OnOverlay(LauncherOverlay& /*overlay*/) { }
    virtual void OnPress(std::int16_t /*x*/, std::int16_t /*y*/) { }
    virtual void OnRelease(std::int16_t /*x*/, std::int16_t /*y*/) { }
    // Every tick without a switch; true when something shown changed.
    virtual bool OnTimer() { return false; }
    virtual void OnKey(std::uint32_t /*key*/) { }
};

// The handlers most screens share: a timer with nothing to animate, and keys
// that do nothing.
inline bool AnimateStaticScreen() { return false; }
inline void HandleCampaignStatusKey(std::uint32_t /*key*/) { }
