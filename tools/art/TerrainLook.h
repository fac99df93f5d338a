#pragma once
// The look of a map theme: the colours and the kinds of trees and houses the
// terrain recipes draw a region's pictures with. A themed picture file is the
// plain file's name behind the theme's prefix ("DES-Brown3d.bmp"), drawn by
// the plain file's recipe in the theme's look; the views find it by that
// prefix and fall back to the plain file where a theme has none.

#include <string_view>

#include "platform/gfx/Surface.h"

namespace art {

enum class TreeShape {
    Broadleaf, // round crowns of mixed woods
    Olive, // low, wide, grey-green crowns on twisted trunks
    Palm,
    Jungle, // dense dark crowns
    Conifer, // dark green cones
};

enum class RoofShape { Pitched, Flat, Thatch };

struct TerrainLook {
    // Soils drawn by the theme (brown, green) in the 3D and the 2D views;
    // mud and snow keep the plain look.
    platform::gfx::Pixel soil[2];
    platform::gfx::Pixel soil2d[2];
    platform::gfx::Pixel scrub; // bushes on the scrub soil
    TreeShape forest;
    TreeShape orchard;
    platform::gfx::Pixel crown[3]; // woods by foliage: green, brown, barren
    platform::gfx::Pixel orchardCrown;
    platform::gfx::Pixel wall;
    platform::gfx::Pixel cityWall;
    platform::gfx::Pixel roof;
    RoofShape roofs;
    platform::gfx::Pixel field; // furrows, or the stone of terraces
    bool terraces; // fields and orchards on stone-edged terraces
    // The faces of raised ground (brown and green soil): the face, the
    // grass or gravel along its top, and an embankment's top.
    platform::gfx::Pixel slopeFace;
    platform::gfx::Pixel slopeLip;
    platform::gfx::Pixel bankLip;
    platform::gfx::Pixel unpaved; // tracks and paths
    platform::gfx::Pixel unpavedEdge;
    platform::gfx::Pixel path;
    // The 2D views' small pictures.
    platform::gfx::Pixel forest2d;
    platform::gfx::Pixel orchard2d;
    platform::gfx::Pixel roof2d;
    platform::gfx::Pixel field2d;
};

// The theme a file's name puts it in: 0..4 for the prefixes "NWE-", "MED-",
// "DES-", "TRO-", "TEM-" (any case), -1 for a plain name.
int ThemeOfFile(std::string_view file);

// The look of a theme (-1 and 0 the north-west European look of the plain
// files).
const TerrainLook& LookOfTheme(int theme);

} // namespace art
