#pragma once
// The pictures of the 3D views' terrain: soils, water, terrain overlays,
// trees, paddies, road-like features and what lies on hexsides, drawn at full size (the "3d" files; the
// "4d" and "5d" files are sampled from them cell by cell).

#include <string>

#include "platform/gfx/Surface.h"

namespace art {

// Whether the recipe is one of the 3D terrain recipes.
bool IsTerrain3DRecipe(const std::string& recipe);
// Draws a 3D terrain recipe with its number into the picture (already
// filled with the key); `seed` names the sheet's own generator.
void DrawTerrain3D(const std::string& recipe, int argument, const std::string& seed, platform::gfx::Surface& s);

// The hexside recipes among them (slope faces, waterways, edge pieces, walls,
// bridges, fords).
bool IsHexside3DRecipe(const std::string& recipe);
// The slope faces of brown and green soil take the look's colours.
struct TerrainLook;
void DrawHexside3D(const std::string& recipe, int argument, platform::gfx::Surface& s, const TerrainLook& look);
// The diagnostic edge-piece sheet: each pixel that only one piece's rectangle
// reaches names the piece (column its slot, row 0 both sides, 1 the first
// only, 2 the second only); the rest is the key.
void DrawEdgePieceDiagnostic(platform::gfx::Surface& s, int sheet);

} // namespace art
