#pragma once
// The random map screen's backdrops, one a region ("Nwe-MapEdit.bmp",
// "Med-MapEdit.bmp", "Des-MapEdit.bmp"): the title, every label of its
// sliders, buttons and toggles beside them, and the dark panels the screen
// writes its numbers and names into. The sliders' places come from the
// screen's own table.

#include <string_view>

#include "platform/gfx/Surface.h"

namespace art {

// Recipes "launchermapedit0" (NW Europe), "launchermapedit1" (the
// Mediterranean) and "launchermapedit2" (the desert); false for any other.
bool DrawMapEditBackdrop(std::string_view recipe, platform::gfx::Surface& s);

} // namespace art
