#pragma once
// The tool bar's pictures: a raised button with a pictogram of its command
// in the first row, the same button pressed (sunk, the pictogram one pixel
// down and right) in the second. Cells follow the frame's button sets.

#include <string>
#include <vector>

#include "platform/gfx/Surface.h"

namespace art {

// The commands of a tool-bar bitmap in the order of its cells: bitmap 1 is
// the small screens' set, bitmap 2 the others'; empty for another number.
std::vector<int> ToolBarCommands(int bitmap);

// Whether a command has a pictogram.
bool HasToolBarPictogram(int command);

// One button of the given cell size, up or pressed.
platform::gfx::Surface ToolBarButton(int command, int width, int height, bool pressed);

// The bitmap: a cell per command in ToolBarCommands order, pressed below. The
// surface's size must hold them; false, with the reason, otherwise.
bool DrawToolBarBitmap(platform::gfx::Surface& target, int bitmap, int cellWidth, int cellHeight, std::string& error);

} // namespace art
