#pragma once
// The pictures of the 3D views' effects: the effect sheet (explosions,
// bursts on land and on water, direct-fire strikes, the assault), the
// muzzle flashes by facing, the starshell and the paratrooper. Each cell is
// drawn pixel by pixel from a seeded noise, so two runs give the same bytes.

#include <string_view>

#include "platform/gfx/Surface.h"

namespace art {

bool IsEffectsRecipe(std::string_view recipe);

// Draws the recipe into s (the entry's size, on the key colour); false for
// a recipe this file does not know or a size its cells do not fit.
bool DrawEffectsArt(std::string_view recipe, platform::gfx::Surface& s, int cellWidth, int cellHeight);

} // namespace art
