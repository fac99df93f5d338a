#pragma once
// The launcher's pictures: its controls sheets (every cell its screens cut,
// from one table), the glyph sheet of its bitmap font, its splash picture
// and its icon. Unlike the main program's sheets, black is their transparent
// colour: everything shown is drawn in colours that stay clear of it (red
// 16, green 8 or blue 8 at least), and nothing is blended into black.
// Letters come from the stroke table below, never from a font file.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/gfx/Surface.h"

namespace art {

enum class FaceKind { Label, Lamp, Check, ArrowUp, ArrowDown, PageUp, PageDown, SmallUp, SmallDown, Badge };

// A cell of a launcher sheet: the pixels a screen shows of it (a button's
// face without its hidden last column and row; a badge whole).
struct LauncherCell {
    platform::Rect shown;
    FaceKind kind;
    bool lit;
    std::string_view label; // Label faces
};

// The dark wells the screens write their texts in; the status screen copies
// its medals (whole cells, black and all) into one, so they stand on it.
inline constexpr platform::gfx::Pixel kLauncherWell = platform::gfx::Rgb(48, 40, 40);

inline constexpr int kControlsWidth = 416;
inline constexpr int kControlsHeight = 432;

// "controls.bmp" and "controls4.bmp".
std::span<const LauncherCell> ControlsCells();
std::span<const LauncherCell> Controls4Cells();

// The strokes of a character 32..126 on a grid 5 wide (x 0..4) and 9 high
// (y 0..6 above the baseline, 7 and 8 below): polylines of "x,y" points
// separated by blanks, polylines separated by ";". Empty for a blank or an
// unknown character.
std::string_view GlyphStrokes(char c);
// Commander portraits of a nation (132 x 105 cells, twelve to a row), as
// many as the picture holds: the launcher's 24 fill 1584 x 210.
void DrawCommanderPortraits(platform::gfx::Surface& s, int nation);

// Writes text in stroke letters with the top-left of its first letter at
// `at`, each letter `scale` times the glyph sheet's size (8 pixels a letter
// at scale 1; condensed, 7, the letters narrower).
void DrawStrokeText(platform::gfx::Surface& s, platform::Point at, std::string_view text, platform::gfx::Pixel colour,
    int scale = 1, bool condensed = false);

// A name written on a campaign's map (0 Tunisia and Sicily, 1 the Orvette
// country), in stroke letters.
struct MapLabel {
    std::string text;
    platform::Point at; // the first letter's top-left
    int scale = 1;
    platform::gfx::Pixel colour = 0;
    // The rectangle its letters' ink lies in.
    platform::Rect Ink() const;
};
std::vector<MapLabel> CampaignMapLabels(int which);

bool IsLauncherRecipe(std::string_view recipe);
// Draws a launcher recipe (with its number, where it takes one) onto a
// black surface of the entry's size; false for an unknown recipe.
bool DrawLauncherArt(std::string_view recipe, platform::gfx::Surface& s, int argument = 0);

} // namespace art
