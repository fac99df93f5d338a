#pragma once
// The pictures of the 3D views' units and battle marks: the icon sheets
// (unit bases, markers), the per-nation base sheets, the unit pictures and
// their outline masks, smoke, ground marks, the burning strips and the
// outline colour table.

#include <string>
#include <string_view>

#include "platform/gfx/Surface.h"
#include "tools/art/UnitKinds.h"

namespace art {

bool IsUnits3DRecipe(std::string_view recipe);
// A recipe's one-bit mask files (".bit"): written with one bit a pixel.
bool IsMaskRecipe(std::string_view recipe);

// Draws the recipe into s (already the entry's size, on the key colour).
// The unit pictures take their picture name from the file name ("U", "M" or
// "O", the name, the extension); false with the reason when no platoon type
// names that picture.
bool DrawUnits3DArt(std::string_view recipe, int argument, std::string_view file, platform::gfx::Surface& s,
    const IconKinds& kinds, std::string& error);

} // namespace art
