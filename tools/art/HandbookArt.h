#pragma once
// The unit handbook's pictures: its backdrop ("Extended InfoBox.bmp", white
// transparent, with the row labels of the north-west Europe page), its
// button faces, one picture per platoon type ("Pictures/P%05d.bmp", the
// corner colour transparent), and the Find Organization tree's image strip
// ("Nations.bmp": 18-pixel images on white; 0 the root, 1-8 the levels,
// 9-37 the nations).

#include <string_view>

#include "platform/gfx/Surface.h"
#include "tools/art/UnitKinds.h"

namespace art {

bool IsHandbookRecipe(std::string_view recipe);
// Draws the recipe onto a surface of the entry's size; false for an
// unknown recipe or a platoon type no source names.
bool DrawHandbookArt(std::string_view recipe, platform::gfx::Surface& s, int argument, const IconKinds& kinds);

} // namespace art
