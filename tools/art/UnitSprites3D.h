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

// Running figures (three men, or one leader with his pennant) in square
// cells: six facing rows from `firstRow`, as many frames as fit across.
void DrawRunningFigures(platform::gfx::Surface& s, int cell, int firstRow, int nation, bool leader);

// The large pictures of a fly-in, six facing cells: a transport, or a glider;
// with shadow, the one-bit mask of the same aircraft pressed flat onto the
// ground (black the shadow, white transparent).
platform::gfx::Surface DrawFlyInPicture(int nation, bool glider, int cellWidth, int cellHeight, bool shadow);

// The shadow mask of a unit picture: the model pressed flat onto the ground
// under its foot point, black on white.
platform::gfx::Surface DrawUnitShadow3D(UnitKind kind, int nation);

} // namespace art
