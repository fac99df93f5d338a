#pragma once
// The counter pictures: one silhouette per kind of unit, drawn over the
// counter base in the middle of a 32-pixel icon cell.

#include "platform/gfx/Surface.h"
#include "tools/art/UnitKinds.h"

namespace art {

inline constexpr int kIconCell = 32;

// The picture of a kind in one icon cell on the key colour (kKey, set as
// its key): scale 1
// for the normal 2D view's sheets, 2 for the zoom-out sheets (half the size,
// still in a 32-pixel cell). None leaves the cell empty.
platform::gfx::Surface UnitPicture(UnitKind kind, int scale);

} // namespace art
