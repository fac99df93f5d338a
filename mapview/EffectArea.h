#pragma once
// What an effect sequence keeps of the map under the area it draws in: a
// copy of the back buffer there, and the clip (in the canvas's pixels) that
// keeps its drawing inside what it saved.

#include "mapview/DirectDrawWnd.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/Region.h"

inline platform::gfx::Surface SaveArea(const CDirectDrawWnd& view, const platform::Rect& area)
{
    const platform::Point origin = view.ScrollOrigin();
    platform::gfx::Surface saved(area.Width(), area.Height());
    platform::gfx::Blit(saved, { 0, 0 }, view.BackBuffer(), area.Offset(-origin.x, -origin.y));
    return saved;
}

inline platform::gfx::Region ClipOf(const CDirectDrawWnd& view, const platform::Rect& area)
{
    return platform::gfx::Region::FromRect(area.Offset(-view.ScrollOrigin().x, -view.ScrollOrigin().y));
}
