/*
 * Draws the 3D views' unit pictures and battle marks, choosing the drawing by a recipe name.
 * DrawUnits3DArt dispatches on that name. Icon sheets, smoke, ground marks, burning strips and the
 * outline colour table are drawn into the given surface through a Canvas. Running figures are
 * drawn only after the surface is checked to be 8 square frames by 6 or 12 rows. Fly-in pictures,
 * shadows, unit pictures and outlines replace the surface with one returned by the UnitSprites3D
 * functions. Icon sheet drawings place each mark in a 128-pixel cell of a grid twelve cells
 * across, found by CentreOf.
 */
#include "tools/art/Units3DArt.h"

#include <array>

#include "model/Geometry.h"
#include "platform/gfx/Canvas.h"
#include "tools/art/ArtDrawing.h"
#include "tools/art/UnitSprites3D.h"

using platform::Point;
using platform::Rect;
using platform::gfx::Brush;
using platform::gfx::Canvas;
using platform::gfx::Pen;
using platform::gfx::Pixel;
using platform::gfx::Rgb;
using platform::gfx::Surface;

namespace art {

namespace {

    // The key colour handed to OutlineOf, so it can tell a unit picture's background from the
    // unit.
    constexpr Pixel kKeyColour = 0xFF00FF;
    constexpr int kCell = 128;
    const Pixel kInk = Rgb(24, 24, 24);
    const Pixel kPaper = Rgb(244, 244, 240);

    // The bases and objective flags take their side's colour, as the
    // pictures' plates do (blue the first side, red the second), each
    // nation a shade of its own.
    Pixel BaseColour(int nation)
    {
        // Nations 0, 1, 9 and 10 have fixed colours; any other nation gets a blue shade if
        // DefaultSideOfNation gives 0, else a red one. For example, nation 2 on side 0 gives
        // Rgb(64, 112, 200), and nation 3 on side 1 gives Rgb(200, 91, 69).
        switch (nation) {
        case 0:
            return Rgb(70, 110, 200);
        case 1:
            return Rgb(200, 52, 40);
        case 9:
            return Rgb(60, 130, 200);
        case 10:
            return Rgb(50, 100, 220);
        default:
            return DefaultSideOfNation(nation) == 0 ? Rgb(50 + (nation * 37) % 60, 90 + (nation * 71) % 60, 200)
                                                    : Rgb(200, 40 + (nation * 37) % 60, 30 + (nation * 13) % 50);
        }
    }

    // Cells run twelve to a row. Cell 23 is column 11 of row 1, so its centre is (1472, 192).
    Point CentreOf(int cell) { return { (cell % 12) * kCell + kCell / 2, (cell / 12) * kCell + kCell / 2 }; }

    // The bounding box reaches one past centre + r, so the ellipse spans 2r + 1 pixels and stays
    // centred. A rimWidth of 0 draws the fill without a pen.
    void Ellipse(Canvas& c, Point centre, int rx, int ry, Pixel fill, Pixel rim, int rimWidth)
    {
        c.SetPen(rimWidth > 0 ? Pen { rim, rimWidth } : Pen::None());
        c.SetBrush(Brush { fill });
        c.Ellipse({ centre.x - rx, centre.y - ry, centre.x + rx + 1, centre.y + ry + 1 });
    }

    // The brush is cleared, so only the outline is drawn and what lies below shows through.
    void Ring(Canvas& c, Point centre, int rx, int ry, Pixel colour, int width)
    {
        c.SetPen(Pen { colour, width });
        c.SetBrush(Brush::None());
        c.Ellipse({ centre.x - rx, centre.y - ry, centre.x + rx + 1, centre.y + ry + 1 });
    }

    // A unit's base: a flat disc seen at an angle, as wide as a unit picture.
    void Base(Canvas& c, int cell, Pixel colour, bool selected, bool highlighted)
    {
        const Point p = CentreOf(cell);
        // A darker copy two pixels lower is drawn first and peeks out under the disc as its edge.
        // It must come before the top disc, which covers most of it.
        Ellipse(c, { p.x, p.y + 2 }, 26, 11, Shade(colour, -70), Shade(colour, -70), 0);
        // Selected bases are filled with paper and get an inner ring in the side's colour.
        // Highlighted ones get a yellow rim three pixels wide instead of a one-pixel dark rim.
        Ellipse(c, p, 26, 11, selected ? kPaper : colour, highlighted ? Rgb(250, 220, 40) : Shade(colour, -60),
            highlighted ? 3 : 1);
        if (selected)
            Ring(c, p, 20, 8, colour, 2);
    }

    void Flag(Canvas& c, int cell, Pixel colour)
    {
        const Point p = CentreOf(cell);
        // A dark patch of ground at the pole's foot. The pole runs 48 pixels up from it, and the
        // flag hangs from its top, 31 by 20 pixels.
        Ellipse(c, { p.x, p.y + 18 }, 14, 5, Rgb(70, 60, 40), Rgb(70, 60, 40), 0);
        Line(c, { p.x - 10, p.y + 18 }, { p.x - 10, p.y - 30 }, kInk, 3);
        c.SetPen(Pen { kInk, 1 });
        c.SetBrush(Brush { colour });
        c.Rectangle({ p.x - 9, p.y - 30, p.x + 22, p.y - 10 });
    }

    void Mines(Canvas& c, int cell, int count)
    {
        const Point p = CentreOf(cell);
        for (int i = 0; i < count; ++i) {
            // Mines are spaced 16 pixels apart around the centre, and every second one sits 6
            // pixels lower. With count 3 the x offsets are -16, 0 and 16; with count 2 they are -8
            // and 8.
            const Point m { p.x - 16 * (count - 1) / 2 + 16 * i, p.y + (i % 2) * 6 };
            Ellipse(c, m, 7, 3, Rgb(60, 60, 56), kInk, 1);
            Line(c, { m.x, m.y - 2 }, { m.x, m.y - 6 }, Rgb(200, 40, 30), 2);
        }
    }

    // A burnt-out hulk: a dark box with its gun askew, scorch around it.
    void Hulk(Canvas& c, Point p, int variant)
    {
        Ellipse(c, { p.x, p.y + 4 }, 30, 12, Rgb(52, 44, 36), Rgb(52, 44, 36), 0);
        // The variant flips the tilt. The left and right ends of the side and top faces lean
        // opposite ways, and the gun swings to the other side.
        const int tilt = variant ? 4 : -4;
        const std::array<Point, 4> side { Point { p.x - 22, p.y + 2 + tilt }, Point { p.x + 22, p.y + 2 - tilt },
            Point { p.x + 22, p.y - 8 - tilt }, Point { p.x - 22, p.y - 8 + tilt } };
        Shape(c, side, Rgb(58, 54, 50));
        const std::array<Point, 4> top { Point { p.x - 22, p.y - 8 + tilt }, Point { p.x + 22, p.y - 8 - tilt },
            Point { p.x + 16, p.y - 16 - tilt }, Point { p.x - 16, p.y - 16 + tilt } };
        Shape(c, top, Rgb(84, 76, 68));
        // The gun runs 26 pixels sideways from the turret top and rises 6.
        Line(c, { p.x, p.y - 14 }, { p.x + (variant ? -26 : 26), p.y - 20 }, Rgb(40, 38, 36), 3);
        Ellipse(c, { p.x - 6, p.y - 12 }, 4, 2, Rgb(200, 90, 30), Rgb(200, 90, 30), 0);
    }

    void DrawIcons3D(Surface& s, int nation)
    {
        Canvas c(s);
        const Pixel own = BaseColour(nation);
        // Nations 2 and above draw only their own sheet: cells 0 to 3 hold the four base states
        // (plain, highlighted, selected, both), cell 4 a gold flag, and cells 11 and 23 flags in
        // the nation's colour. Any nation below 2 falls through to the shared sheet.
        if (nation >= 2) {
            // A nation's own sheet: its bases and its objective flag.
            Base(c, 0, own, false, false);
            Base(c, 1, own, false, true);
            Base(c, 2, own, true, false);
            Base(c, 3, own, true, true);
            Flag(c, 4, Rgb(220, 190, 60));
            Flag(c, 11, own);
            Flag(c, 23, own);
            return;
        }
        // On the shared sheet, row 0 (cells 0 to 3) holds selected bases and row 1 (cells 12 to
        // 15) unselected ones. In each row the second side comes first, plain then highlighted.
        const Pixel first = BaseColour(0);
        const Pixel second = BaseColour(1);
        Base(c, 0, second, true, false);
        Base(c, 1, second, true, true);
        Base(c, 2, first, true, false);
        Base(c, 3, first, true, true);
        Base(c, 12, second, false, false);
        Base(c, 13, second, false, true);
        Base(c, 14, first, false, false);
        Base(c, 15, first, false, true);
        // 4: a fire mark (also the objective nobody holds: a burst on the ground).
        {
            const Point p = CentreOf(4);
            Ellipse(c, { p.x, p.y + 6 }, 22, 9, Rgb(70, 56, 40), Rgb(70, 56, 40), 0);
            // Eight rays at compass steps around the centre, reaching 24 pixels sideways, 18 up
            // and only 10 down, so the burst looks flattened on the ground.
            for (int i = 0; i < 8; ++i) {
                static constexpr int kDx[8] = { 24, 17, 0, -17, -24, -17, 0, 17 };
                static constexpr int kDy[8] = { 0, -12, -18, -12, 0, 8, 10, 8 };
                Line(c, p, { p.x + kDx[i], p.y + kDy[i] }, Rgb(240, 150, 30), 3);
            }
            Ellipse(c, p, 7, 5, Rgb(250, 230, 90), Rgb(250, 230, 90), 0);
        }
        Mines(c, 5, 3);
        Mines(c, 6, 2);
        Mines(c, 7, 1);
        { // 8: the minefield sign of hidden units' hexes
            const Point p = CentreOf(8);
            Line(c, { p.x, p.y + 16 }, { p.x, p.y - 6 }, kInk, 3);
            const std::array<Point, 3> sign { Point { p.x - 14, p.y - 6 }, Point { p.x + 14, p.y - 6 },
                Point { p.x, p.y - 30 } };
            Shape(c, sign, Rgb(230, 40, 30));
            const std::array<Point, 3> inner { Point { p.x - 8, p.y - 9 }, Point { p.x + 8, p.y - 9 },
                Point { p.x, p.y - 24 } };
            Shape(c, inner, kPaper);
        }
        { // 10: the assault: two red arrows meeting
            const Point p = CentreOf(10);
            Ring(c, p, 34, 14, Rgb(220, 30, 30), 3);
            Line(c, { p.x - 28, p.y + 8 }, { p.x - 4, p.y - 4 }, Rgb(220, 30, 30), 4);
            Line(c, { p.x + 28, p.y + 8 }, { p.x + 4, p.y - 4 }, Rgb(220, 30, 30), 4);
        }
        Flag(c, 11, second);
        { // 16: a starshell hanging high over the hex
            const Point p = CentreOf(16);
            Ellipse(c, { p.x, p.y + 10 }, 30, 12, Rgb(90, 90, 60), Rgb(90, 90, 60), 0);
            Line(c, { p.x, p.y - 40 }, { p.x, p.y - 30 }, kPaper, 1);
            Ellipse(c, { p.x, p.y - 28 }, 6, 6, Rgb(255, 250, 190), Rgb(250, 220, 60), 2);
        }
        // Cell 17 takes the second side's colour and cell 18 the first's.
        for (int cell : { 17, 18 }) { // contact: a dashed ring of the holder's colour
            const Point p = CentreOf(cell);
            const Pixel colour = cell == 18 ? first : second;
            Ring(c, p, 30, 12, Shade(colour, -40), 3);
            Ellipse(c, { p.x, p.y - 4 }, 8, 8, colour, kInk, 1);
            Line(c, { p.x, p.y - 4 }, { p.x, p.y - 4 }, kInk, 1);
        }
        Hulk(c, CentreOf(19), 0);
        Hulk(c, CentreOf(31), 1);
        { // 20: an air strike or plotted fire: crosshairs
            const Point p = CentreOf(20);
            Ring(c, p, 28, 12, Rgb(230, 30, 30), 2);
            Line(c, { p.x - 36, p.y }, { p.x + 36, p.y }, Rgb(230, 30, 30), 2);
            Line(c, { p.x, p.y - 16 }, { p.x, p.y + 16 }, Rgb(230, 30, 30), 2);
        }
        { // 21: the marked hex
            const Point p = CentreOf(21);
            Ring(c, p, 40, 17, Rgb(250, 240, 60), 3);
        }
        Flag(c, 23, first);
        // Cell 24 gives hulk variant 0 and cell 25 variant 1. The water ellipse is drawn after the
        // hulk, so it covers the hulk's lower part.
        for (int cell : { 24, 25 }) { // wrecks in shallow water
            const Point p = CentreOf(cell);
            Hulk(c, p, cell - 24);
            Ellipse(c, { p.x, p.y + 4 }, 34, 8, Rgb(70, 110, 160), Rgb(150, 190, 220), 2);
        }
        // The two hulks always take opposite variants: cell 32 draws 0 then 1, cell 33 draws 1
        // then 0.
        for (int cell : { 32, 33 }) { // many wrecks: two hulks
            const Point p = CentreOf(cell);
            Hulk(c, { p.x - 16, p.y - 6 }, cell - 32);
            Hulk(c, { p.x + 14, p.y + 10 }, 33 - cell);
        }
    }

    // Smoke: rolling grey puffs over the hex (row 0), the light dust of row 1.
    void DrawSmoke(Surface& s)
    {
        Canvas c(s);
        // The generator is seeded by the sheet's name, so the puffs fall in the same places on
        // every run.
        SheetRandom random("smoke3d");
        for (int row = 0; row < 2; ++row) {
            const Pixel base = row == 0 ? Rgb(150, 150, 150) : Rgb(200, 190, 160);
            for (int i = 0; i < 22; ++i) {
                // Row 0's puffs sit near y 26 to 66 and row 1's are shifted 85 pixels down. Both
                // rows spread across x from 30 onward.
                const Point p { 30 + random.Next(140), row * 85 + 26 + random.Next(40) };
                const int r = 10 + random.Next(12);
                // Each puff's fill is shaded up to 25 steps either way from the row's base colour.
                // The rim width is 0, so no rim is drawn.
                Ellipse(c, p, r, r * 2 / 3, Shade(base, random.Next(50) - 25), Shade(base, -20), 0);
            }
        }
    }

    // The ground marks of the five kinds, one 128 x 128 cell each.
    void DrawGroundMarks(Surface& s)
    {
        Canvas c(s);
        static const Pixel kColours[5]
            = { Rgb(220, 200, 60), Rgb(60, 120, 220), Rgb(230, 120, 40), Rgb(220, 40, 40), Rgb(60, 180, 80) };
        for (int cell = 0; cell < 5; ++cell) {
            // The five marks share one row: cell n is centred at x = n * 128 + 64.
            const Point p { cell * kCell + kCell / 2, kCell / 2 };
            Ellipse(c, { p.x, p.y + 8 }, 30, 12, Shade(kColours[cell], -80), Shade(kColours[cell], -80), 0);
            Line(c, { p.x, p.y + 8 }, { p.x, p.y - 34 }, kInk, 3);
            const std::array<Point, 3> pennant { Point { p.x + 1, p.y - 34 }, Point { p.x + 30, p.y - 26 },
                Point { p.x + 1, p.y - 18 } };
            Shape(c, pennant, kColours[cell]);
        }
    }

    // Fire of a burning wreck: 32 frames side by side; flames that flicker by
    // frame and a smoke plume rising.
    void DrawBurning(Surface& s, int size)
    {
        Canvas c(s);
        // The frame width is the surface width over 32; any remainder columns at the right stay
        // undrawn. A width of 1024 gives 32 frames of 32 pixels.
        const int w = s.Width() / 32;
        const int h = s.Height();
        // An eight-step sway used both for the smoke's drift and for the flames' heights and tips.
        static constexpr int kWave[8] = { 0, 2, 3, 2, 0, -2, -3, -2 };
        for (int f = 0; f < 32; ++f) {
            const int x0 = f * w;
            const int cx = x0 + w / 2;
            const int base = h - 2;
            // Smoke, drifting up a little more each frame.
            for (int k = 0; k < 3; ++k) {
                // Each puff rises 2 pixels a frame and wraps after h / 3 pixels; puff k starts 7
                // pixels further on. With h = 64, puff 0 sits at y 30 in frame 0 and at y 20 in
                // frame 5.
                const int y = base - h / 2 - ((f * 2 + k * 7) % (h / 3));
                Ellipse(c, { cx + kWave[(f + k * 3) % 8], y }, w / 5 + k, w / 6 + k,
                    Rgb(70 + 20 * k, 70 + 20 * k, 70 + 20 * k), Rgb(60, 60, 60), 0);
            }
            // Flames: three tongues, heights by frame.
            for (int k = -1; k <= 1; ++k) {
                // The +8 keeps the index from going negative when k is -1 and f is small. The sway
                // is scaled by size, and the middle tongue is h / 8 taller.
                const int height = h / 3 + kWave[(f + 3 * k + 8) % 8] * size + (k == 0 ? h / 8 : 0);
                const int x = cx + k * w / 5;
                const std::array<Point, 3> outer { Point { x - w / 6, base }, Point { x + w / 6, base },
                    Point { x + kWave[(f + k + 8) % 8], base - height } };
                Shape(c, outer, Rgb(230, 90, 20));
                // A yellow core half as wide and two thirds as tall, leaning half as far, drawn
                // over the orange tongue.
                const std::array<Point, 3> inner { Point { x - w / 12, base }, Point { x + w / 12, base },
                    Point { x + kWave[(f + k + 8) % 8] / 2, base - height * 2 / 3 } };
                Shape(c, inner, Rgb(250, 210, 60));
            }
        }
    }

    // The outline colour table: strips 100 wide: 0 silhouettes, 100 the unit
    // under the pointer of the side to move, 200 selected units, 400 highlighted
    // units, 700 the unit under the pointer of the other side.
    void DrawColours(Surface& s)
    {
        // Strips 1, 2, 4 and 7 hold the meanings listed above. Strip 0 is the silhouette colour,
        // and strips 3, 5 and 6 are grey fillers between them.
        static const Pixel kStrips[8] = { Rgb(56, 56, 60), Rgb(70, 230, 90), Rgb(250, 250, 250), Rgb(120, 120, 120),
            Rgb(250, 220, 40), Rgb(120, 120, 120), Rgb(120, 120, 120), Rgb(236, 50, 40) };
        for (int i = 0; i < 8; ++i)
            s.Fill({ i * 100, 0, i * 100 + 100, s.Height() }, kStrips[i]);
    }

} // namespace

bool IsUnits3DRecipe(std::string_view recipe)
{
    return recipe == "icons3d" || recipe == "unit3d" || recipe == "outline3d" || recipe == "smoke3d"
        || recipe == "groundmarks3d" || recipe == "burning" || recipe == "colors" || recipe == "running3d"
        || recipe == "flyin3d" || recipe == "shadow3d";
}

// Fly-in shadows also use the shadow3d recipe, so they too are written as one-bit masks.
bool IsMaskRecipe(std::string_view recipe) { return recipe == "outline3d" || recipe == "shadow3d"; }

bool DrawUnits3DArt(std::string_view recipe, int argument, std::string_view file, Surface& s, const IconKinds& kinds,
    std::string& error)
{
    // "Ude_rifle.bmp" or "Sde_fw190.bit": the letter, the picture name, the extension.
    const auto pictureOfFile = [&]() -> const PictureUse* {
        // "Ude_rifle.bmp" gives the name "de_rifle": the first letter is dropped, and the name is
        // cut at the last dot. With no dot, all the rest is the name. The error is set only when
        // the lookup fails.
        const std::size_t dot = file.rfind('.');
        const std::string_view name = file.substr(1, dot == std::string_view::npos ? file.size() - 1 : dot - 1);
        const PictureUse* use = kinds.PictureOf(name);
        if (!use)
            error = std::string(file) + ": no platoon type has the picture \"" + std::string(name) + "\"";
        return use;
    };
    // The argument means something different for each recipe: the nation for icons3d, the flame
    // size less one for burning, the nation plus 100 for a leader for running3d, nation x 10 +
    // variant for fly-ins, and 1 for the second unit picture.
    if (recipe == "icons3d")
        DrawIcons3D(s, argument);
    else if (recipe == "smoke3d")
        DrawSmoke(s);
    else if (recipe == "groundmarks3d")
        DrawGroundMarks(s);
    else if (recipe == "burning")
        DrawBurning(s, argument + 1);
    else if (recipe == "colors")
        DrawColours(s);
    else if (recipe == "running3d") {
        // 12 rows: the shared sheet, side 0's facings above side 1's; 6 rows:
        // one nation's own.
        const int cell = s.Width() / 8;
        // Checking cell > 0 avoids dividing by zero when the surface is under 8 pixels wide.
        const int rows = cell > 0 ? s.Height() / cell : 0;
        // An argument of 103 gives nation 3 with the leader and his pennant.
        const int nation = argument % 100;
        const bool leader = argument >= 100;
        // A 256 x 192 surface gives cells of 32 and 6 rows; 256 x 384 gives 12 rows. Widths that
        // are not an exact multiple of 8, and heights that are not whole rows, are refused.
        if (cell < 8 || s.Width() != 8 * cell || (rows != 6 && rows != 12) || s.Height() != rows * cell) {
            error = std::string(file) + ": running figures are 8 square frames by 6 or 12 rows";
            return false;
        }
        // A 12-row sheet ignores the argument's nation: nation 0 fills rows 0 to 5 and nation 1
        // rows 6 to 11.
        DrawRunningFigures(s, cell, 0, rows == 12 ? 0 : nation, leader);
        if (rows == 12)
            DrawRunningFigures(s, cell, 6, 1, leader);
    } else if (recipe == "flyin3d" || (recipe == "shadow3d" && argument > 0)) {
        // The number: nation x 10 + 1 for the transport, + 2 for the glider.
        const int variant = argument % 10;
        if (variant < 1 || variant > 2 || s.Width() % 6 != 0) {
            error = std::string(file) + ": no fly-in picture " + std::to_string(argument);
            return false;
        }
        // s is replaced by the returned surface, sized from the old surface's cell width and
        // height.
        s = DrawFlyInPicture(argument / 10, variant == 2, s.Width() / 6, s.Height(), recipe == "shadow3d");
    } else if (recipe == "shadow3d") {
        // The shadow of that unit picture.
        const PictureUse* use = pictureOfFile();
        if (!use)
            return false;
        // The shadow's size comes from DrawUnitShadow3D alone; it is not checked here.
        s = DrawUnitShadow3D(use->kind, use->nation);
    } else if (recipe == "unit3d" || recipe == "outline3d") {
        const PictureUse* use = pictureOfFile();
        if (!use)
            return false;
        // Only an argument of 1 picks the second picture (the loaded carrier, or the tower with
        // its gun); any other value gives the first.
        const bool second = argument == 1;
        const Surface picture = DrawUnitSprites3D(use->kind, use->nation, second);
        if (recipe == "unit3d")
            s = picture;
        else
            s = OutlineOf(picture, kKeyColour);
        // The size is checked after s has been replaced, so the check covers both the picture and
        // its outline: six 64-pixel cells by 48.
        if (s.Width() != 6 * kUnitSpriteWidth || s.Height() != kUnitSpriteHeight) {
            error = std::string(file) + ": unit pictures are 384 x 48";
            return false;
        }
    } else {
        error = std::string(file) + ": no recipe \"" + std::string(recipe) + "\"";
        return false;
    }
    return true;
}

} // namespace art
