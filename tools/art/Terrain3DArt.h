#pragma once
// The pictures of the 3D views' terrain: soils, water, terrain overlays,
// trees and road-like features, drawn at full size (the "3d" files; the
// "4d" and "5d" files are sampled from them cell by cell).

#include <string>

#include "platform/gfx/Surface.h"

namespace art {

// Whether the recipe is one of the 3D terrain recipes.
bool IsTerrain3DRecipe(const std::string& recipe);
// Draws a 3D terrain recipe with its number into the picture (already
// filled with the key); `seed` names the sheet's own generator.
void DrawTerrain3D(const std::string& recipe, int argument, const std::string& seed, platform::gfx::Surface& s);

} // namespace art
