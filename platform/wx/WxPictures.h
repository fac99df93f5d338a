#pragma once
// Our pixels on wx: a window's front surface painted in its paint event, and
// a frame's icon from a picture of the data folder.

#include <string>

#include "platform/core/AssetFiles.h"
#include "platform/gfx/Surface.h"

class wxDC;
class wxTopLevelWindow;
class wxWindow;

namespace platform::wx {

// Paints `front` at the window's client origin; call from its paint handler
// only. Our pixels are cairo's RGB24: shown as they are, no conversion.
void PaintSurface(wxWindow& window, const gfx::Surface& front);
// The same on a paint context the caller holds.
void PaintSurface(wxDC& dc, const gfx::Surface& picture);

// The icon from a BMP picture; transparent where it has the colour of its
// top-left pixel, or black when `keyOnBlack`. Nothing when the file is
// missing or unreadable.
void SetIconFromPicture(
    wxTopLevelWindow& window, const AssetFiles& assets, const std::string& pictureFile, bool keyOnBlack);

} // namespace platform::wx
