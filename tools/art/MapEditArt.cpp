/*
 * Draws the random map screen's backdrop for one region, chosen by the recipe's last digit. That
 * digit picks a RegionLook, whose ground and band colours fill the surface. The title, labels and
 * dark panels are then drawn at fixed places. The terrain slider labels and frames are placed from
 * TerrainSliderPlaces(), read at the same region index. Panel and RightText wrap DrawStrokeText
 * and Fill, so every letter is a stroke letter at scale 1 unless a call says otherwise.
 */
#include "tools/art/MapEditArt.h"

#include <string>

#include "launcher/randommap/TerrainSliderLayout.h"
#include "tools/art/LauncherArt.h"

namespace art {

namespace {

    using platform::Point;
    using platform::Rect;
    using platform::gfx::Pixel;
    using platform::gfx::Rgb;
    using platform::gfx::Surface;

    struct RegionLook {
        const char* name;
        Pixel ground;
        Pixel band;
    };
    constexpr RegionLook kRegions[] = {
        { "NW EUROPE", Rgb(50, 66, 46), Rgb(58, 76, 52) },
        { "MEDITERRANEAN", Rgb(70, 62, 44), Rgb(62, 70, 80) },
        { "DESERT", Rgb(104, 84, 52), Rgb(118, 96, 60) },
    };

    constexpr Pixel kInk = Rgb(232, 216, 160);
    constexpr Pixel kLabelInk = Rgb(214, 204, 168);
    // The screen's text panels: the colour the launcher's overlay writes on.
    constexpr Pixel kPanel = Rgb(44, 39, 38);
    constexpr Pixel kPanelEdge = Rgb(120, 104, 72);

    // Width of uncondensed scale-1 stroke text, at 8 pixels a letter. It is only right for that
    // size; scaled or condensed text would be mis-aligned by it.
    int TextWidth(std::string_view text) { return int(text.size()) * 8; }

    void Panel(Surface& s, Rect r)
    {
        // The edge colour is filled one pixel larger on every side, and the panel colour then
        // covers all but that one-pixel ring.
        s.Fill({ r.left - 1, r.top - 1, r.right + 1, r.bottom + 1 }, kPanelEdge);
        s.Fill(r, kPanel);
    }

    // Text whose last letter ends at x.
    void RightText(Surface& s, int x, int y, std::string_view text, Pixel colour)
    {
        // The start is pulled back by the text's width; e.g. "LAKE" ending at 586 starts at 586 -
        // 32 = 554.
        DrawStrokeText(s, { x - TextWidth(text), y }, text, colour);
    }

} // namespace

bool DrawMapEditBackdrop(std::string_view recipe, Surface& s)
{
    constexpr std::string_view kPrefix = "launchermapedit";
    // The recipe must be exactly the prefix plus one character, so "launchermapedit12" and
    // "launchermapedit" are both rejected here.
    if (recipe.size() != kPrefix.size() + 1 || recipe.substr(0, kPrefix.size()) != kPrefix)
        return false;
    // Any non-digit gives a value outside 0..2 and is rejected by the next test, so kRegions is
    // never indexed out of range.
    const int region = recipe.back() - '0';
    if (region < 0 || region > 2)
        return false;
    const RegionLook& look = kRegions[region];

    s.Fill(look.ground);
    // A 4-pixel band of the band colour starts every 12 rows, leaving 8 rows of ground between
    // bands.
    for (int y = 0; y < s.Height(); y += 12)
        s.Fill({ 0, y, s.Width(), y + 4 }, look.band);
    // Title and region.
    DrawStrokeText(s, { 24, 22 }, "RANDOM MAP", Rgb(60, 40, 24), 2);
    // The dark copy drawn just before, 2 pixels right and down, shows as a drop shadow under this
    // lit title.
    DrawStrokeText(s, { 22, 20 }, "RANDOM MAP", Rgb(250, 220, 120), 2);
    DrawStrokeText(s, { 24, 60 }, look.name, kInk);

    // Size: the numbers' panels, the arrows beside them.
    DrawStrokeText(s, { 22, 113 }, "WIDTH", kLabelInk);
    DrawStrokeText(s, { 22, 151 }, "HEIGHT", kLabelInk);
    Panel(s, { 90, 109, 130, 131 });
    Panel(s, { 90, 147, 130, 169 });
    // These two wells beside the number panels get no edge ring, unlike the panels drawn by Panel.
    s.Fill({ 192, 104, 209, 142 }, kPanel);
    s.Fill({ 192, 143, 209, 181 }, kPanel);

    // Command level and place names: the overlay's name panels, then the
    // buttons.
    DrawStrokeText(s, { 230, 113 }, "LEVEL", kLabelInk);
    DrawStrokeText(s, { 230, 151 }, "NAMES", kLabelInk);
    Panel(s, { 303, 109, 410, 131 });
    Panel(s, { 303, 147, 492, 169 });

    // Base elevation: its scale beside the bar.
    DrawStrokeText(s, { 532, 96 }, "BASE", kLabelInk);
    DrawStrokeText(s, { 532, 110 }, "ELEV", kLabelInk);
    DrawStrokeText(s, { 602, 88 }, "12", kLabelInk);
    DrawStrokeText(s, { 602, 194 }, "0", kLabelInk);
    s.Fill({ 583, 89, 599, 208 }, kPanelEdge);

    // Terrain: each label right-aligned over its bar.
    DrawStrokeText(s, { 22, 190 }, "TERRAIN", kInk);
    for (const TerrainSliderPlace& place : TerrainSliderPlaces()) {
        // Each place holds one position per region; a negative x marks a slider that region's
        // screen does not show, so it gets neither label nor frame.
        const Point at = place.at[std::size_t(region)];
        if (at.x < 0)
            continue;
        // The label's last letter ends at the bar's right end and sits kTerrainLabelRise above the
        // bar's top.
        RightText(s, at.x + kTerrainSliderWidth, at.y - kTerrainLabelRise, place.label, kLabelInk);
        // The frame reaches one pixel beyond the bar on the left and top and two on the right and
        // bottom.
        s.Fill({ at.x - 1, at.y - 1, at.x + kTerrainSliderWidth + 2, at.y + kTerrainSliderHeight + 2 }, kPanelEdge);
    }

    // The water toggles, labelled to their left.
    RightText(s, 586, 265, "LAKE", kLabelInk);
    RightText(s, 586, 314, "RIVER", kLabelInk);
    RightText(s, 586, 328, "CROSSING", kLabelInk);
    RightText(s, 586, 377, "COAST", kLabelInk);
    return true;
}

} // namespace art
