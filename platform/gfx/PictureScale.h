#pragma once
// Shows part of a fixed-size picture on a screen surface at its layout's
// place and whole-number scale (each picture pixel a factor x factor
// block). The picture hosts (headless and wx) both draw with it.

#include "platform/core/Rect.h"
#include "platform/gfx/Surface.h"
#include "platform/core/PictureLayout.h"

namespace platform::gfx {

// `area` (picture coordinates) of `picture`, clamped to the picture and to
// the screen; the screen's rectangle it changed.
Rect ShowScaled(Surface& screen, const PictureLayout& layout, const Surface& picture, Rect area);

} // namespace platform::gfx
