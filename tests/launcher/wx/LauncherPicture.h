#pragma once
// The built launcher's picture on the 1280 x 1024 test display: its points
// on the screen, and what tells its screens apart (the main menu's battle
// lamp off, the game type's new-scenario lamp where the menu has none, the
// chooser's description panel, the demo's picture with its blue sky).

#include "launcher/shell/Colour16.h"
#include "launcher/shell/ImageButton.h"
#include "platform/core/Point.h"
#include "platform/gfx/Surface.h"

namespace launcher_picture {

using platform::gfx::Pixel;

// The launcher fills the 1280 x 1024 display: its picture doubled, 32 rows
// down.
inline platform::Point ScreenPoint(int x, int y) { return { 2 * x, 32 + 2 * y }; }
inline platform::Point ScreenPoint(const ButtonSpec& spec)
{
    return ScreenPoint(spec.x + spec.w / 2, spec.y + spec.h / 2);
}

inline Pixel PictureAt(const platform::gfx::Surface& screen, int x, int y)
{
    const platform::Point at = ScreenPoint(x, y);
    return screen.GetPixel(at.x, at.y);
}

inline const Pixel kLampOff = Reduce16(platform::gfx::Rgb(104, 32, 24));
inline const Pixel kPanel = Reduce16(platform::gfx::Rgb(48, 40, 40));

inline bool IsMainMenu(const platform::gfx::Surface& s) { return PictureAt(s, 91, 209) == kLampOff; }
inline bool IsGameType(const platform::gfx::Surface& s)
{
    return PictureAt(s, 91, 121) == kLampOff && PictureAt(s, 91, 209) != kLampOff;
}
inline bool IsChooser(const platform::gfx::Surface& s) { return PictureAt(s, 26, 403) == kPanel; }
// The chooser with the demo selected ("delaying.scn", then "demo.scn" by
// file name): its picture has a blue sky.
inline bool IsDemoChosen(const platform::gfx::Surface& s)
{
    const Pixel sky = PictureAt(s, 338 + 5, 106 + 5);
    return IsChooser(s) && platform::gfx::BlueOf(sky) > platform::gfx::RedOf(sky) + 60;
}

} // namespace launcher_picture
