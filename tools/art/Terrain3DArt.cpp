// The 3D terrain pictures. A 3D hex top is 200 x 86 (top edge 100 wide);
// a soil cell (200 x 124) adds below it the 38 pixels of the hex's front
// wall, which close the height to a lower neighbour in front. Overlay cells
// (200 x 125) are drawn 19 pixels above the hex centre, so the hex top lies
// in their lowest 86 rows and what stands on it may rise 38 pixels above.

#include "tools/art/Terrain3DArt.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "mapview/RoadSheet.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Region.h"
#include "tools/art/ArtDrawing.h"
#include "tools/art/Hex3D.h"
#include "tools/art/TerrainLook.h"

namespace art {

namespace {

    using hex3d::HexTop;
    using hex3d::kSideMid;
    using platform::Point;
    using platform::Rect;
    using platform::gfx::Brush;
    using platform::gfx::Canvas;
    using platform::gfx::Pen;
    using platform::gfx::Pixel;
    using platform::gfx::Region;
    using platform::gfx::Rgb;
    using platform::gfx::Surface;

    // The front wall below a hex top around (cx, cy): 38 pixels deep.
    std::array<Point, 8> FrontWall(int cx, int cy)
    {
        // The first four points run along the top's lower edge (the side corners at cy, the lower
        // corners at cy + 43), and the last four run the same edge 38 pixels lower. Together they
        // close a band; for a cell at the origin it reaches row 124, the soil cell's height.
        return { { { cx - 100, cy }, { cx - 50, cy + 43 }, { cx + 50, cy + 43 }, { cx + 100, cy },
            { cx + 100, cy + 38 }, { cx + 50, cy + 81 }, { cx - 50, cy + 81 }, { cx - 100, cy + 38 } } };
    }

    // Random points on the hex top around c, off the corridors toward the free
    // sides (where roads run), ordered top to bottom so nearer things cover
    // farther ones.
    std::vector<Point> Scatter(SheetRandom& random, Point c, int count, unsigned freeSides, int clearance, int inset)
    {
        // Each candidate is drawn in a box around c, must lie on the hex top, and must stay clear
        // of the lines from c to every free side's midpoint.
        std::vector<Point> points;
        const auto top = HexTop(c.x, c.y);
        const Region hex = Region::FromPolygon(top);
        // At most 30 tries a wanted point, so fewer than `count` points come back when the hex and
        // the corridors leave little room.
        for (int tries = 0; tries < count * 30 && static_cast<int>(points.size()) < count; ++tries) {
            // x falls in c.x - 100 + inset up to 200 - 2*inset pixels on, and y in c.y - 43 +
            // inset/2 up to 86 - inset on. With inset 20 that is x from c.x - 80 to c.x + 79.
            const Point p { c.x - 100 + inset + random.Next(200 - 2 * inset),
                c.y - 43 + inset / 2 + random.Next(86 - inset) };
            if (!hex.Contains(p))
                continue;
            bool clear = true;
            // Bit d of freeSides marks side d. A point is kept only if its squared distance to
            // every marked centre-to-midpoint segment is greater than clearance squared.
            for (int d = 0; d < 6; ++d)
                if ((freeSides >> d) & 1u) {
                    const Point m = kSideMid[static_cast<std::size_t>(d)];
                    clear &= DistanceToSegment2(p, c, { c.x + m.x, c.y + m.y }) > clearance * clearance;
                }
            if (clear)
                points.push_back(p);
        }
        // Sorting by y, then x, makes the drawing order fixed. Lower, nearer points are drawn last
        // and so cover the ones behind them.
        std::sort(
            points.begin(), points.end(), [](Point a, Point b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
        return points;
    }

    // `count` random points are tried in `box`, and only those inside `area` are set. Each is
    // `colour` shaded by a random amount from -spread to +spread.
    void Speckle(Surface& s, SheetRandom& random, const Region& area, Rect box, int count, Pixel colour, int spread)
    {
        for (int i = 0; i < count; ++i) {
            const Point p { box.left + random.Next(box.Width()), box.top + random.Next(box.Height()) };
            if (area.Contains(p))
                s.SetPixel(p.x, p.y, Shade(colour, random.Next(2 * spread + 1) - spread));
        }
    }

    // ---- soils ----

    constexpr Pixel kSoilBase[4] = { Rgb(170, 146, 94), Rgb(104, 150, 66), Rgb(120, 96, 66), Rgb(226, 230, 236) };

    // `cell` is the top-left of a 200 x 124 soil cell; the hex top's centre sits at (100, 43)
    // within it.
    void SoilTile(Surface& s, SheetRandom& random, Point cell, Pixel top, int grain)
    {
        Canvas canvas(s);
        const Point c { cell.x + 100, cell.y + 43 };
        const auto hex = HexTop(c.x, c.y);
        // The wall is drawn before the top, so the top's shape covers their shared edge.
        Shape(canvas, FrontWall(c.x, c.y), Shade(top, -60));
        Shape(canvas, hex, top);
        const Region inside = Region::FromPolygon(hex);
        // The 900 speckles are tried over the whole 200 x 86 box; only those falling on the hex
        // top are drawn.
        Speckle(s, random, inside, { cell.x, cell.y, cell.x + 200, cell.y + 86 }, 900, top, grain);
        // Strata on the wall.
        const Region wall = Region::FromPolygon(FrontWall(c.x, c.y));
        // Strata lie at 8, 17, 26 and 35 pixels below the top's lower edge, all inside the
        // 38-pixel wall.
        for (int y = 8; y < 38; y += 9)
            for (int x = 0; x < 200; ++x) {
                // `edge` is how far the top's lower edge rises above row 86 at column x: 43 at x =
                // 0 and x = 200, and 0 from x = 50 to 150. Thus each stratum follows the wall's
                // bent shape.
                const int edge = x < 50 ? 43 * (50 - x) / 50 : x > 150 ? 43 * (x - 150) / 50 : 0;
                const Point p { cell.x + x, cell.y + 86 - edge + y };
                if (wall.Contains(p))
                    s.SetPixel(p.x, p.y, Shade(top, -80));
            }
    }

    // A stipple over the hex top, in blocks of `block` pixels, so the file the
    // view reads it from (sampled every `block` pixels) shows a whole stipple.
    void Stipple(Surface& s, Point cell, int block, Pixel colour)
    {
        // The top is the one of a soil cell at `cell`, centre (100, 43), and is tested pixel by
        // pixel over its 200 x 86 box.
        const Region hex = Region::FromPolygon(HexTop(cell.x + 100, cell.y + 43));
        for (int y = 0; y < 86; ++y)
            for (int x = 0; x < 200; ++x)
                if (((x / block + y / block) & 1) == 0 && hex.Contains({ cell.x + x, cell.y + y }))
                    s.SetPixel(cell.x + x, cell.y + y, colour);
    }

    void DrawSoil3D(Surface& s, SheetRandom& random, int palette, const TerrainLook& look)
    {
        Canvas canvas(s);
        // Palettes 0 and 1 take the theme's soil colours, 2 and 3 the fixed kSoilBase ones; 3 also
        // turns on the snow colours below.
        palette = std::clamp(palette, 0, 3);
        const Pixel base = palette < 2 ? look.soil[palette] : kSoilBase[palette];
        const bool snow = palette == 3;
        for (int col = 0; col < 6; ++col) {
            // Six columns of 200 pixels; row r starts at r * 124, the soil cell's height.
            const auto cell = [&](int row) { return Point { col * 200, row * 124 }; };
            // The shades of the levels, low to high.
            for (int band = 0; band < 5; ++band)
                SoilTile(s, random, cell(band), Shade(base, snow ? (band - 4) * 2 : (band - 2) * 2), 6);
            // Row 5 is a darker tile strewn with 14 bluish discs, which are pale blue on snow.
            SoilTile(s, random, cell(5), snow ? Rgb(210, 220, 226) : Shade(base, -20), 8);
            for (Point p : Scatter(random, { cell(5).x + 100, cell(5).y + 43 }, 14, 0, 0, 20))
                Disc(canvas, p, 4 + random.Next(4), snow ? Rgb(170, 190, 210) : Rgb(70, 100, 120));
            SoilTile(s, random, cell(6), Shade(base, -10), 14);
            for (Point p : Scatter(random, { cell(6).x + 100, cell(6).y + 43 }, 16, 0, 0, 16))
                Disc(canvas, p, 2 + random.Next(3), Rgb(128, 122, 112));
            // The loop draws rows 0 to 6, 8 and 10 to 13; row 7 is filled after the loop, and row
            // 9 only gets one stipple cell there.
            SoilTile(s, random, cell(8), snow ? Rgb(230, 226, 214) : Rgb(222, 204, 150), 8);
            SoilTile(s, random, cell(10), Shade(base, 6), 10);
            for (Point p : Scatter(random, { cell(10).x + 100, cell(10).y + 43 }, 18, 0, 0, 14))
                Disc(canvas, p, 3, snow ? Rgb(150, 160, 150) : look.scrub);
            SoilTile(s, random, cell(11), snow ? Rgb(214, 214, 210) : Rgb(176, 150, 110), 16);
            for (Point p : Scatter(random, { cell(11).x + 100, cell(11).y + 43 }, 30, 0, 0, 12))
                s.SetPixel(p.x, p.y, Rgb(90, 80, 70));
            SoilTile(s, random, cell(12), snow ? Rgb(236, 234, 226) : Rgb(226, 198, 130), 6);
            // Four parallel lines, each shifted 10 right and 12 down, are drawn across the tile.
            for (int i = 0; i < 4; ++i) {
                const Point c { cell(12).x + 100, cell(12).y + 43 };
                Line(canvas, { c.x - 60 + i * 10, c.y - 20 + i * 12 }, { c.x + 50 + i * 6, c.y - 26 + i * 12 },
                    Rgb(200, 170, 110), 2);
            }
            SoilTile(s, random, cell(13), snow ? Rgb(220, 222, 226) : Rgb(196, 170, 120), 10);
            Line(canvas, { cell(13).x + 30, cell(13).y + 50 }, { cell(13).x + 170, cell(13).y + 36 }, Rgb(150, 124, 90),
                8);
        }
        // Impassible rock, and the views' shading cells beside it (row 7), each
        // stippled for the file it is read from.
        SoilTile(s, random, { 0, 7 * 124 }, Rgb(96, 90, 86), 18);
        // The rock takes column 0 of row 7, and the stipple cells follow it in that row.
        for (Point p : Scatter(random, { 100, 7 * 124 + 43 }, 12, 0, 0, 20))
            Disc(canvas, p, 5 + random.Next(5), Rgb(70, 66, 64));
        const Pixel day = Rgb(60, 60, 60);
        const Pixel night = Rgb(10, 10, 50);
        // 868 is 7 * 124, so the first five stipples fill columns 1 to 5 of row 7. They are day at
        // blocks 1, 2 and 4, then night at 1 and 2. The last, night at block 4, goes to column 0
        // of row 9 at 1116 = 9 * 124.
        Stipple(s, { 200, 868 }, 1, day);
        Stipple(s, { 400, 868 }, 2, day);
        Stipple(s, { 600, 868 }, 4, day);
        Stipple(s, { 800, 868 }, 1, night);
        Stipple(s, { 1000, 868 }, 2, night);
        Stipple(s, { 0, 1116 }, 4, night);
    }

    // ---- water ----

    void DrawWater3D(Surface& s, SheetRandom& random, bool frozen)
    {
        // Six columns of two water tops each, 86 rows high with no wall: row 0 darker, row 1
        // lighter (ice colours when frozen).
        Canvas canvas(s);
        for (int col = 0; col < 6; ++col)
            for (int row = 0; row < 2; ++row) {
                const Pixel colour = frozen ? (row ? Rgb(214, 228, 240) : Rgb(190, 210, 230))
                                            : (row ? Rgb(92, 146, 196) : Rgb(50, 96, 170));
                const Point c { col * 200 + 100, row * 86 + 43 };
                const auto hex = HexTop(c.x, c.y);
                Shape(canvas, hex, colour);
                const Region inside = Region::FromPolygon(hex);
                for (int i = 0; i < 14; ++i) {
                    const Point p { c.x - 80 + random.Next(160), c.y - 36 + random.Next(72) };
                    // A ripple is kept only if a point 12 pixels to its right is also on the top,
                    // so the 10-pixel line stays inside the hex.
                    if (inside.Contains(p) && inside.Contains({ p.x + 12, p.y }))
                        Line(canvas, p, { p.x + 10, p.y }, Shade(colour, frozen ? -20 : 30), 1);
                }
            }
    }

    // ---- overlays ----

    // The hex centre of an overlay cell.
    Point OverlayCentre(int col, int row) { return { col * 200 + 100, row * 125 + 81 }; }

    void Tree(Canvas& canvas, Point foot, int size, Pixel crown, SheetRandom& random)
    {
        // The trunk rises half the size; the crown is centred `size` above the foot with radius
        // 2/3 of it. A highlight sits up and to the left, lightened by 30 to 39.
        Line(canvas, foot, { foot.x, foot.y - size / 2 }, Rgb(80, 56, 34), 2);
        Disc(canvas, { foot.x, foot.y - size }, size * 2 / 3, crown);
        Disc(canvas, { foot.x - size / 5, foot.y - size - size / 5 }, size / 4, Shade(crown, 30 + random.Next(10)));
    }

    // A spreading olive: a short bent trunk, a wide low crown, silver lights.
    void Olive(Canvas& canvas, Point foot, int size, Pixel crown, SheetRandom& random)
    {
        Line(canvas, foot, { foot.x + 2, foot.y - size / 3 }, Rgb(96, 80, 60), 2);
        canvas.SetPen(Pen { Shade(crown, -30), 1 });
        canvas.SetBrush(Brush { crown });
        // The crown is an ellipse 1.5 sizes wide, spanning from `size` to `size/3` above the foot.
        canvas.Ellipse({ foot.x - size * 3 / 4, foot.y - size, foot.x + size * 3 / 4 + 1, foot.y - size / 3 });
        for (int i = 0; i < 3; ++i) {
            // Drawn one at a time: the order of a call's arguments is the
            // compiler's, and every build must draw the same sheet.
            const int y = foot.y - size * 3 / 4 + random.Next(size / 3 + 1);
            // The x draw follows the y draw in its own statement, so both values come from the
            // random sequence in a fixed order.
            const int x = foot.x - size / 3 + random.Next(size * 2 / 3 + 1);
            canvas.Target().SetPixel(x, y, Shade(crown, 50));
        }
    }

    // A fir: a dark cone over a short trunk, its sunlit side lighter.
    void Conifer(Canvas& canvas, Point foot, int size, Pixel crown)
    {
        Line(canvas, foot, { foot.x, foot.y - 4 }, Rgb(70, 50, 34), 2);
        // The cone is half a size wide, 3 pixels above the foot, and rises to 2 sizes. The lit
        // triangle shares its left edge and stops just left of the centre line, so only the left
        // half is lighter.
        const std::array<Point, 3> cone { { { foot.x - size / 2, foot.y - 3 }, { foot.x, foot.y - size * 2 },
            { foot.x + size / 2, foot.y - 3 } } };
        Shape(canvas, cone, crown);
        const std::array<Point, 3> lit { { { foot.x - size / 2, foot.y - 3 }, { foot.x, foot.y - size * 2 },
            { foot.x - 1, foot.y - 3 } } };
        Shape(canvas, lit, Shade(crown, 24));
    }

    void Palm(Canvas& canvas, Point foot, Pixel crown)
    {
        // The trunk leans 3 pixels over its 24-pixel rise. Five fronds spread from its top, and
        // the outer ones end lower by d squared (4 pixels at d = ±2).
        Line(canvas, foot, { foot.x + 3, foot.y - 24 }, Rgb(120, 90, 50), 2);
        for (int d = -2; d <= 2; ++d)
            Line(canvas, { foot.x + 3, foot.y - 24 }, { foot.x + 3 + d * 6, foot.y - 18 - (d * d) }, crown, 2);
    }

    void House(Canvas& canvas, Point foot, int w, int h, Pixel wall, Pixel roof, RoofShape shape = RoofShape::Pitched)
    {
        // The body is w wide and h high, centred on the foot with its bottom edge at the foot.
        const Rect body { foot.x - w / 2, foot.y - h, foot.x + w / 2, foot.y };
        canvas.SetPen(Pen { Shade(wall, -60), 1 });
        canvas.SetBrush(Brush { wall });
        canvas.Rectangle(body);
        // The flat roof branch returns early, so flat buildings never get the pitched or thatched
        // roof drawn below.
        if (shape == RoofShape::Flat) {
            // A flat roof seen from above at an angle, a parapet round it,
            // a dark doorway in the wall.
            const int depth = std::max(4, h / 3);
            const std::array<Point, 4> top { { { body.left, body.top }, { body.left + depth, body.top - depth },
                { body.right + depth, body.top - depth }, { body.right, body.top } } };
            Shape(canvas, top, roof);
            Line(canvas, top[1], top[2], Shade(roof, -50), 1);
            Line(canvas, top[0], top[1], Shade(roof, -50), 1);
            const std::array<Point, 4> side { { { body.right, body.top }, { body.right + depth, body.top - depth },
                { body.right + depth, body.bottom - depth }, { body.right, body.bottom } } };
            // The right-hand side face runs back by the same depth as the roof and is drawn darker
            // than the front wall.
            Shape(canvas, side, Shade(wall, -36));
            canvas.SetPen(Pen::None());
            canvas.SetBrush(Brush { Rgb(60, 50, 40) });
            canvas.Rectangle({ foot.x - 2, body.bottom - h / 2, foot.x + 2, body.bottom });
            return;
        }
        const bool thatch = shape == RoofShape::Thatch;
        const int overhang = thatch ? 4 : 2;
        // A trapezoid over the wall with its ridge h/2 above the wall top, from w/4 in on each
        // side. Thatch widens the eaves to 4, drops them 2 and lifts the ridge 3, then adds stalk
        // lines every 4 pixels.
        const std::array<Point, 4> top { { { body.left - overhang, body.top + (thatch ? 2 : 0) },
            { body.left + w / 4, body.top - h / 2 - (thatch ? 3 : 0) },
            { body.right - w / 4, body.top - h / 2 - (thatch ? 3 : 0) },
            { body.right + overhang, body.top + (thatch ? 2 : 0) } } };
        Shape(canvas, top, roof);
        if (thatch)
            for (int x = body.left; x < body.right; x += 4)
                Line(canvas, { x, body.top + 1 }, { x + 1, body.top - h / 3 }, Shade(roof, -30), 1);
    }

    enum class Kind { Forest, Orchard, Palms, Jungle };

    // Stone-edged terraces across a hex top, following the slope.
    void Terraces(Canvas& canvas, Point c, Pixel stone)
    {
        // The lines are clipped to the hex top. Save and Restore put the canvas's clip back for
        // whatever is drawn next.
        const Region hex = Region::FromPolygon(HexTop(c.x, c.y));
        canvas.Save();
        canvas.SetClip(&hex);
        // Seven terraces, at y from -40 to 44 in steps of 14, each rising 12 pixels left to right.
        // A dark 3-wide line lies under a 2-wide stone line set 2 pixels higher.
        for (int y = -40; y <= 44; y += 14) {
            Line(canvas, { c.x - 100, c.y + y + 6 }, { c.x + 100, c.y + y - 6 }, Shade(stone, -70), 3);
            Line(canvas, { c.x - 100, c.y + y + 4 }, { c.x + 100, c.y + y - 8 }, stone, 2);
        }
        canvas.Restore();
    }

    // Every shape but Olive, Palm and Conifer, Broadleaf and Jungle among them, is drawn as the
    // round-crowned Tree.
    void OneTree(Canvas& canvas, SheetRandom& random, TreeShape shape, Point p, int size, Pixel crown)
    {
        switch (shape) {
        case TreeShape::Olive:
            Olive(canvas, p, size, crown, random);
            break;
        case TreeShape::Palm:
            Palm(canvas, p, crown);
            break;
        case TreeShape::Conifer:
            Conifer(canvas, p, size, crown);
            break;
        default:
            Tree(canvas, p, size, crown, random);
            break;
        }
    }

    void Woods(Canvas& canvas, SheetRandom& random, Point c, Kind kind, unsigned freeSides, Pixel crown,
        TreeShape shape = TreeShape::Broadleaf)
    {
        // The orchard is a fixed grid of rows at dy -30, -10, 10 and 30 and seven columns from -75
        // to 75. dy/20 & 1 is 1 only for dy = ±30 (dy/20 = ±1), so those two rows shift 12 right.
        // Grid points off the hex or within 18 pixels of a free side's corridor are dropped.
        if (kind == Kind::Orchard) {
            for (int dy = -30; dy <= 30; dy += 20)
                for (int dx = -75; dx <= 75; dx += 25) {
                    const Point p { c.x + dx + (dy / 20 & 1) * 12, c.y + dy };
                    bool clear = Region::FromPolygon(HexTop(c.x, c.y)).Contains(p);
                    for (int d = 0; d < 6; ++d)
                        if ((freeSides >> d) & 1u) {
                            const Point m = kSideMid[static_cast<std::size_t>(d)];
                            clear &= DistanceToSegment2(p, c, { c.x + m.x, c.y + m.y }) > 18 * 18;
                        }
                    if (clear)
                        OneTree(canvas, random, shape, p, 10, crown);
                }
            return;
        }
        // Only a forest of olive, palm or fir trees takes this branch; broadleaf and jungle
        // forests fall through to the count below.
        if (kind == Kind::Forest && shape != TreeShape::Broadleaf && shape != TreeShape::Jungle) {
            // Palm groves and olive woods stand thinner than a northern wood;
            // firs closer.
            const int count = shape == TreeShape::Conifer ? 26 : shape == TreeShape::Palm ? 14 : 16;
            for (Point p : Scatter(random, c, count, freeSides, 22, 10)) {
                // Drawn one at a time, as every build draws them.
                const Pixel shade = Shade(crown, random.Next(21) - 10);
                OneTree(canvas, random, shape, p, 12 + random.Next(5), shade);
            }
            return;
        }
        // 30 trees for a jungle kind or a Jungle tree shape, 10 for palms, otherwise 22.
        const int count = kind == Kind::Jungle || shape == TreeShape::Jungle ? 30 : kind == Kind::Palms ? 10 : 22;
        for (Point p : Scatter(random, c, count, freeSides, 22, 10)) {
            // A palm kind always draws palms, whatever `shape` is passed.
            if (kind == Kind::Palms)
                Palm(canvas, p, crown);
            else {
                // Drawn one at a time: the order of a call's arguments is the
                // compiler's, and every build must draw the same sheet.
                const Pixel shade = Shade(crown, random.Next(21) - 10);
                Tree(canvas, p, 14 + random.Next(6), shade, random);
            }
        }
    }

    // Row 0 is forest, 1 orchard, 6 palms and 8 jungle, all without corridors. Cells for
    // road-aware table A follow from rows 2 and 9, and those for table C lie in rows 5 and 7, each
    // cell cleared along its free sides.
    void DrawTrees3D(Surface& s, SheetRandom& random, int foliage, const TerrainLook& look)
    {
        Canvas canvas(s);
        foliage = std::clamp(foliage, 0, 3);
        // Foliages 0 to 2 take the theme's crowns; 3 takes a fixed pale crown.
        const Pixel crown = foliage < 3 ? look.crown[foliage] : Rgb(200, 210, 214);
        // The orchards' trees keep the woods' colour where they are of a kind.
        const Pixel fruit = look.orchard == look.forest || foliage == 3 ? crown : look.orchardCrown;
        const auto orchard = [&](Point c, unsigned free) {
            // With the theme's terraces, the orchard stands on stone terraces drawn first,
            // underneath its trees.
            if (look.terraces)
                Terraces(canvas, c, look.field);
            Woods(canvas, random, c, Kind::Orchard, free, fruit, look.orchard);
        };
        // The jungle keeps one fixed green, or a pale one for foliage 3, whatever the theme.
        const Pixel jungle = foliage == 3 ? Rgb(180, 196, 200) : Rgb(24, 90, 40);
        using RoadSheet::AwareTable;
        for (int col = 0; col < 6; ++col) {
            Woods(canvas, random, OverlayCentre(col, 0), Kind::Forest, 0, crown, look.forest);
            orchard(OverlayCentre(col, 1), 0);
            Woods(canvas, random, OverlayCentre(col, 6), Kind::Palms, 0, Rgb(40, 140, 40));
            Woods(canvas, random, OverlayCentre(col, 8), Kind::Jungle, 0, jungle);
        }
        // Table A's cells wrap six to a row: k = 7 goes to column 1 of row 3, and to column 1 of
        // row 10 for its jungle twin.
        for (int k = 0; k < RoadSheet::kAwareCellCount[0]; ++k) {
            const unsigned free = RoadSheet::FreeSidesOfCell(AwareTable::A, k).Value();
            Woods(canvas, random, OverlayCentre(k % 6, 2 + k / 6), Kind::Forest, free, crown, look.forest);
            Woods(canvas, random, OverlayCentre(k % 6, 9 + k / 6), Kind::Jungle, free, jungle);
        }
        for (int k = 0; k < RoadSheet::kAwareCellCount[2]; ++k) {
            const unsigned free = RoadSheet::FreeSidesOfCell(AwareTable::C, k).Value();
            // Table C's cells use column k directly, with no wrap to a further row.
            orchard(OverlayCentre(k, 5), free);
            Woods(canvas, random, OverlayCentre(k, 7), Kind::Palms, free, Rgb(40, 140, 40));
        }
    }

    void Town(Canvas& canvas, SheetRandom& random, Point c, unsigned freeSides, int count, int size, Pixel wall,
        Pixel roof, RoofShape shape = RoofShape::Pitched)
    {
        // Houses keep 24 pixels from the free sides' corridors and stand at least 24 pixels inside
        // the box edges.
        for (Point p : Scatter(random, c, count, freeSides, 24, 24)) {
            // Drawn one at a time, as every build draws them.
            const Pixel tiles = Shade(roof, random.Next(31) - 15);
            // Height is 2/3 of size plus a random amount under size/2, and width is size plus the
            // same range. For size 30 that gives heights 20 to 34 and widths 30 to 44.
            const int height = size * 2 / 3 + random.Next(size / 2);
            House(canvas, p, size + random.Next(size / 2), height, wall, tiles, shape);
        }
    }

    void Rubble(Canvas& canvas, SheetRandom& random, Point c, int count)
    {
        for (Point p : Scatter(random, c, count, 0, 0, 16)) {
            // Drawn one at a time, as every build draws them.
            const Pixel stone = Rgb(110 + random.Next(30), 100, 90);
            Disc(canvas, p, 3 + random.Next(4), stone);
        }
    }

    // Row 0 is a field, 1 a single house, 2 a grey town of 4 houses, 3 a city of 12, 4 a town of
    // 6, 7 rubble and 11 a vineyard. Road-aware table B fills rows from 5, and rows 8, 9, 10 and
    // 12 hold the marks.
    void DrawTerrain3D(Surface& s, SheetRandom& random, bool snow, const TerrainLook& look)
    {
        Canvas canvas(s);
        const Pixel roof = snow ? Rgb(236, 238, 240) : look.roof;
        const Pixel wall = look.wall;
        // Snow forces pitched roofs, whatever the theme's roofs are.
        const RoofShape shape = snow ? RoofShape::Pitched : look.roofs;
        using RoadSheet::AwareTable;
        for (int col = 0; col < 6; ++col) {
            const auto at = [&](int row) { return OverlayCentre(col, row); };
            // Field: furrows on the hex top.
            const Region field = Region::FromPolygon(HexTop(at(0).x, at(0).y));
            if (look.terraces && !snow)
                Terraces(canvas, at(0), look.field);
            else
                for (int y = -36; y <= 36; y += 8)
                    for (int x = -90; x <= 90; ++x)
                        if (field.Contains({ at(0).x + x, at(0).y + y + x / 8 }))
                            s.SetPixel(at(0).x + x, at(0).y + y + x / 8, snow ? Rgb(200, 200, 196) : look.field);
            House(canvas, { at(1).x, at(1).y + 20 }, 70, 40, wall, roof, shape);
            Town(canvas, random, at(2), 0, 4, 40, Rgb(150, 150, 156), Rgb(90, 90, 96),
                shape == RoofShape::Flat ? shape : RoofShape::Pitched);
            Town(canvas, random, at(3), 0, 12, 30, look.cityWall, roof, shape);
            Town(canvas, random, at(4), 0, 6, 26, wall, roof, shape);
            // The rubble count grows with the column, from 10 in column 0 to 20 in column 5.
            Rubble(canvas, random, at(7), 10 + col * 2);
            // Vineyard rows.
            for (int y = -30; y <= 30; y += 12)
                for (int x = -70; x <= 70; x += 6)
                    if (Region::FromPolygon(HexTop(at(11).x, at(11).y)).Contains({ at(11).x + x, at(11).y + y }))
                        Disc(canvas, { at(11).x + x, at(11).y + y }, 2, Rgb(60, 110, 50));
        }
        for (int k = 0; k < RoadSheet::kAwareCellCount[1]; ++k)
            Town(canvas, random, OverlayCentre(k % 6, 5 + k / 6), RoadSheet::FreeSidesOfCell(AwareTable::B, k).Value(),
                5, 24, wall, roof, shape);
        // The hex marks: trenches, and the other marks of rows 8, 10 and 12,
        // and the damage shown on a hex (row 9).
        for (int col = 0; col < 6; ++col) {
            const Point m = OverlayCentre(col, 8);
            // The trench's slope flattens with the column: it rises 20 pixels across in column 0
            // and lies level in column 5.
            Line(canvas, { m.x - 40, m.y + 10 - col * 2 }, { m.x + 40, m.y - 10 + col * 2 }, Rgb(70, 54, 36), 5);
            const Point d = OverlayCentre(col, 9);
            // Column col gets col + 1 craters of radius 5 + col, zigzagging 16 pixels up and down.
            for (int i = 0; i <= col; ++i)
                Disc(canvas, { d.x - 50 + i * 20, d.y - 10 + (i % 2) * 16 }, 5 + col, Rgb(60, 50, 40));
            const Point f = OverlayCentre(col, 10);
            // Columns 0 to 3 get an orange disc and columns 4 and 5 a blue one.
            Disc(canvas, { f.x, f.y - 6 }, 10, col < 4 ? Rgb(220, 120, 30) : Rgb(90, 160, 210));
            const Point g = OverlayCentre(col, 12);
            // Three posts 20 apart, whose tops lean further right with each column (2 pixels a
            // column).
            for (int i = 0; i < 3; ++i)
                Line(canvas, { g.x - 30 + i * 20, g.y + 10 }, { g.x - 30 + i * 20 + col * 2, g.y - 24 },
                    Rgb(100, 100, 100), 3);
        }
    }

    // ---- paddies: row 0 flooded, rows 1 to 4 rice on brown, green, mud and
    // snow soil ----

    void DrawPaddies3D(Surface& s, SheetRandom& random)
    {
        // Indexed by row: flooded, then the dikes and plots on brown, green, mud and snow soil.
        const Pixel dike[5]
            = { Rgb(120, 100, 70), Rgb(140, 112, 74), Rgb(96, 120, 60), Rgb(96, 76, 52), Rgb(226, 228, 232) };
        const Pixel fill[5]
            = { Rgb(84, 136, 178), Rgb(120, 164, 70), Rgb(92, 156, 66), Rgb(110, 130, 70), Rgb(200, 214, 226) };
        for (int col = 0; col < 6; ++col)
            for (int row = 0; row < 5; ++row) {
                const Point c = OverlayCentre(col, row);
                const Region hex = Region::FromPolygon(HexTop(c.x, c.y));
                // Terraces of slanted plots, each variant its own pitch.
                const int pitch = 14 + col * 2;
                for (int y = -40; y <= 40; ++y)
                    for (int x = -96; x <= 96; ++x) {
                        const Point p { c.x + x, c.y + y };
                        if (!hex.Contains(p))
                            continue;
                        // Adding 400 keeps u positive, since x ≥ -96 and y ≥ -40 give u ≥ 224, so
                        // the modulo below never sees a negative value.
                        const int u = x + 2 * y + 400;
                        // Slanted dikes fall where u mod 3*pitch is 0 or 1, and level dikes every
                        // `pitch` rows; y + 60 stays positive for the same reason.
                        const bool onDike = u % (pitch * 3) < 2 || (y + 60) % pitch == 0;
                        Pixel colour = onDike ? dike[row] : fill[row];
                        // Plant rows are drawn only on rows 1 to 3; the flooded row 0 and the snow
                        // row 4 stay plain.
                        if (!onDike && row > 0 && row < 4 && (x + y * 3) % 5 == 0)
                            colour = Shade(colour, 24); // rows of plants
                        s.SetPixel(p.x, p.y, colour);
                    }
                // 120 speckles of the plot colour, shaded by up to ±8, break up the flat plots.
                Speckle(s, random, hex, { c.x - 100, c.y - 43, c.x + 100, c.y + 43 }, 120, fill[row], 8);
            }
    }

    // ---- road-like features ----

    void DrawRoads3D(Surface& s, int argument, const TerrainLook& look)
    {
        Canvas canvas(s);
        // The argument's last digit picks the road style and its tens the soil: e.g. 21 is style 1
        // on mud. Styles 3 and up all draw the dotted line of the default case.
        const int kind = argument % 10;
        const int soil = argument / 10; // 0 plain, 2 mud, 3 snow
        for (int p = 0; p < RoadSheet::kPositions; ++p) {
            const unsigned sides = RoadSheet::SetAtPosition(p).Value();
            // Road cells are 164 x 86, six to a row, with no front wall; c is the cell's centre.
            const Point c { (p % 6) * 164 + 82, (p / 6) * 86 + 43 };
            // A road runs on past the side's midpoint, so its end shows no
            // cap where it meets the neighbour's, and stops at the cell's
            // edge, so it does not reach into the next cell.
            const Region cell = Region::FromRect({ c.x - 82, c.y - 43, c.x + 82, c.y + 43 });
            // The clip is replaced for every cell, so each cell's roads are cut at its own edges.
            canvas.SetClip(&cell);
            // Two passes draw every side's wide edge line before any side's narrower top line.
            // This way the tops join at the centre over all the edges.
            for (int pass = 0; pass < 2; ++pass)
                for (int d = 0; d < 6; ++d) {
                    if (!((sides >> d) & 1u))
                        continue;
                    const Point m = kSideMid[static_cast<std::size_t>(d)];
                    // Each road ends 1/8 past the side's midpoint; the clip then cuts it at the
                    // cell edge.
                    const Point end { c.x + m.x * 9 / 8, c.y + m.y * 9 / 8 };
                    switch (kind) {
                    case 0: {
                        const Pixel edge = soil == 3 ? Rgb(200, 200, 204) : Rgb(80, 80, 80);
                        const Pixel top = soil == 3 ? Rgb(230, 230, 234)
                            : soil == 2             ? Rgb(130, 120, 100)
                                                    : Rgb(150, 146, 138);
                        Line(canvas, c, end, pass ? top : edge, pass ? 8 : 12);
                        break;
                    }
                    case 1:
                        Line(canvas, c, end,
                            pass ? (soil == 3   ? Rgb(224, 220, 214)
                                    : soil == 2 ? Rgb(100, 76, 50)
                                                : look.unpaved)
                                 : (soil == 0 ? look.unpavedEdge : Rgb(110, 84, 56)),
                            pass ? 6 : 9);
                        break;
                    case 2:
                        Line(canvas, c, end, pass ? Rgb(170, 170, 176) : Rgb(70, 56, 44), pass ? 2 : 7);
                        break;
                    default:
                        // Dots are drawn only in the first pass: nine of them, from the centre to
                        // the side's midpoint in eighths, without the 9/8 extension.
                        if (!pass)
                            for (int i = 0; i <= 16; i += 2)
                                Disc(canvas, { c.x + m.x * i / 16, c.y + m.y * i / 16 }, 1,
                                    soil == 3       ? Rgb(180, 176, 170)
                                        : soil == 0 ? look.path
                                                    : Rgb(120, 90, 60));
                        break;
                    }
                }
        }
    }

} // namespace

// Accepts exactly the recipes DrawTerrain3D below dispatches on, hexside recipes included.
bool IsTerrain3DRecipe(const std::string& recipe)
{
    return recipe == "soil3d" || recipe == "water3d" || recipe == "terrain3d" || recipe == "trees3d"
        || recipe == "road3d" || recipe == "paddies3d" || IsHexside3DRecipe(recipe);
}

void DrawTerrain3D(const std::string& recipe, int argument, const std::string& seed, Surface& s)
{
    // The seed starts the random sequence, so a given seed always draws the same sheet. It also
    // names the file whose theme gives the look.
    SheetRandom random(seed);
    // A themed file (its name behind a theme's prefix) is drawn in that look.
    const TerrainLook& look = LookOfTheme(ThemeOfFile(seed));
    // An unknown recipe falls through every branch and leaves the surface untouched, with no
    // result to say so.
    if (recipe == "soil3d")
        DrawSoil3D(s, random, argument, look);
    else if (recipe == "water3d")
        DrawWater3D(s, random, argument == 1);
    else if (recipe == "terrain3d")
        DrawTerrain3D(s, random, argument == 1, look);
    else if (recipe == "trees3d")
        DrawTrees3D(s, random, argument, look);
    else if (recipe == "road3d")
        DrawRoads3D(s, argument, look);
    else if (recipe == "paddies3d")
        DrawPaddies3D(s, random);
    else if (IsHexside3DRecipe(recipe))
        DrawHexside3D(recipe, argument, s, look);
}

} // namespace art
