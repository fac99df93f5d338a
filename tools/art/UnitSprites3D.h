#pragma once
// The unit pictures of the 3D views: each kind of unit built from a few
// boxes, turned to the six facings (N, NE, SE, S, SW, NW, side by side) and
// seen from above at an angle; and the outline masks cut around them.

#include "platform/gfx/Surface.h"
#include "tools/art/UnitKinds.h"

namespace art {

inline constexpr int kUnitSpriteWidth = 64; // one facing cell
inline constexpr int kUnitSpriteHeight = 48;

// Six facing cells on the key colour. second: the picture of a carrier
// with its load aboard, or of a tower with its gun hooked on.
platform::gfx::Surface DrawUnitSprites3D(UnitKind kind, int nation, bool second);

// Black where a band two pixels wide runs along the picture's edge (the
// last pixel of the unit and the first outside it), white elsewhere.
platform::gfx::Surface OutlineOf(const platform::gfx::Surface& picture, platform::gfx::Pixel key);

} // namespace art
