#include "tools/art/ArtPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "mapview/EdgePieces.h"
#include "mapview/RoadSheet.h"
#include "tools/art/Units3DArt.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Region.h"
#include "tools/art/ArtDrawing.h"
#include "tools/art/Decorations.h"
#include "tools/art/EffectsArt.h"
#include "tools/art/HandbookArt.h"
#include "tools/art/Terrain3DArt.h"
#include "tools/art/TerrainLook.h"
#include "tools/art/ToolBarPictures.h"
#include "tools/art/UnitPictures.h"
#include "tools/art/LauncherArt.h"

namespace art {
namespace {

    using platform::Point;
    using platform::Rect;
    using platform::gfx::Brush;
    using platform::gfx::Canvas;
    using platform::gfx::Pen;
    using platform::gfx::Pixel;
    using platform::gfx::Region;
    using platform::gfx::Rgb;
    using platform::gfx::Surface;

    void Box(Canvas& canvas, Rect r, Pixel fill, Pixel border, int borderWidth = 1)
    {
        canvas.SetPen(borderWidth > 0 ? Pen { border, borderWidth } : Pen::None());
        canvas.SetBrush(Brush { fill });
        canvas.Rectangle(r);
    }

    // A flat-topped hex around (cx, cy): top edge half q, half width w, half height h.
    std::array<Point, 6> HexAround(int cx, int cy, int q, int w, int h)
    {
        return { { { cx - q, cy - h }, { cx + q, cy - h }, { cx + w, cy }, { cx + q, cy + h }, { cx - q, cy + h },
            { cx - w, cy } } };
    }

    // The midpoints of the six sides of a 2D normal-view hex, from its centre.
    constexpr std::array<Point, 6> kSideMid { { { 0, -15 }, { 13, -8 }, { 13, 7 }, { 0, 15 }, { -13, 7 },
        { -13, -8 } } };
    // The corners of a 2D normal-view hex from its centre, N side first: the side
    // d runs from corner d to corner d + 1.
    constexpr std::array<Point, 7> kCorner { { { -8, -15 }, { 8, -15 }, { 18, 0 }, { 8, 15 }, { -8, 15 }, { -18, 0 },
        { -8, -15 } } };

    Point Add(Point a, Point b) { return { a.x + b.x, a.y + b.y }; }

    // Random points inside a 36x30 hex cell around its centre, kept off the
    // corridors toward the free sides (where roads will run).
    std::vector<Point> Scatter(
        SheetRandom& random, Point centre, int count, int spread, unsigned freeSides, int clearance)
    {
        std::vector<Point> points;
        const Region hex = Region::FromPolygon(HexAround(centre.x, centre.y, 7, 16, 13));
        for (int tries = 0; tries < count * 20 && static_cast<int>(points.size()) < count; ++tries) {
            const Point p { centre.x - spread + random.Next(2 * spread + 1),
                centre.y - spread + random.Next(2 * spread + 1) };
            if (!hex.Contains(p))
                continue;
            bool clear = true;
            for (int d = 0; d < 6; ++d)
                if ((freeSides >> d) & 1u)
                    clear &= DistanceToSegment2(p, centre, Add(centre, kSideMid[static_cast<std::size_t>(d)]))
                        > clearance * clearance;
            if (clear)
                points.push_back(p);
        }
        return points;
    }

    // ---- soils ----

    void DrawSoil(Surface& s, SheetRandom& random, int palette, const TerrainLook& look)
    {
        static constexpr Pixel kBase[4]
            = { Rgb(176, 150, 96), Rgb(112, 160, 72), Rgb(124, 100, 70), Rgb(226, 230, 236) };
        Canvas canvas(s);
        palette = std::clamp(palette, 0, 3);
        const Pixel base = palette < 2 ? look.soil2d[palette] : kBase[palette];
        for (int row = 0; row < 14; ++row) {
            const Pixel colour = row == 13 ? Rgb(222, 204, 150) : Shade(base, palette == 3 ? -row * 4 : row * 7);
            for (int col = 0; col < 6; ++col) {
                const Point c { col * 38 + 19, row * 32 + 16 };
                const auto hex = HexAround(c.x, c.y, 9, 19, 16);
                Shape(canvas, hex, colour);
                const Region inside = Region::FromPolygon(hex);
                for (int i = 0; i < 30; ++i) {
                    const Point p { c.x - 16 + random.Next(33), c.y - 14 + random.Next(29) };
                    if (inside.Contains(p))
                        s.SetPixel(p.x, p.y, Shade(colour, random.Next(2) ? 14 : -14));
                }
            }
        }
    }

    // ---- terrain ----

    Point CellCentre(int col, int row) { return { col * 36 + 18, row * 30 + 15 }; }

    void Trees(Canvas& canvas, SheetRandom& random, Point c, unsigned freeSides, int count, Pixel colour)
    {
        for (Point p : Scatter(random, c, count, 13, freeSides, 5)) {
            Disc(canvas, p, 3, colour);
            canvas.Target().SetPixel(p.x - 1, p.y - 1, Shade(colour, 40));
        }
    }

    void Houses(Canvas& canvas, SheetRandom& random, Point c, unsigned freeSides, int count, Pixel roof)
    {
        for (Point p : Scatter(random, c, count, 11, freeSides, 5))
            Box(canvas, Rect { p.x - 3, p.y - 2, p.x + 3, p.y + 3 }, roof, Rgb(70, 40, 30));
    }

    void Orchard(Canvas& canvas, Point c, unsigned freeSides, Pixel colour)
    {
        for (int dy = -9; dy <= 9; dy += 6)
            for (int dx = -12; dx <= 12; dx += 6) {
                const Point p { c.x + dx, c.y + dy };
                bool clear = true;
                for (int d = 0; d < 6; ++d)
                    if ((freeSides >> d) & 1u)
                        clear &= DistanceToSegment2(p, c, Add(c, kSideMid[static_cast<std::size_t>(d)])) > 9;
                if (clear)
                    Disc(canvas, p, 2, colour);
            }
    }

    void Palms(Canvas& canvas, SheetRandom& random, Point c, unsigned freeSides)
    {
        for (Point p : Scatter(random, c, 6, 12, freeSides, 5)) {
            Line(canvas, { p.x - 3, p.y }, { p.x + 4, p.y }, Rgb(40, 130, 40), 1);
            Line(canvas, { p.x, p.y - 3 }, { p.x, p.y + 4 }, Rgb(40, 130, 40), 1);
            canvas.Target().SetPixel(p.x, p.y, Rgb(110, 80, 40));
        }
    }

    void Stripes(Canvas& canvas, Point c, Pixel colour, int step, int slant)
    {
        const Region clip = Region::FromPolygon(HexAround(c.x, c.y, 7, 16, 13));
        canvas.Save();
        canvas.SetClip(&clip);
        for (int y = c.y - 14; y <= c.y + 14; y += step)
            Line(canvas, { c.x - 18, y - slant }, { c.x + 18, y + slant }, colour, 1);
        canvas.Restore();
    }

    void Blocks(Canvas& canvas, SheetRandom& random, Point c, int count, int size, Pixel colour)
    {
        for (Point p : Scatter(random, c, count, 10, 0, 0))
            Box(canvas, Rect { p.x - size / 2, p.y - size / 2, p.x + size - size / 2, p.y + size - size / 2 }, colour,
                Shade(colour, -40));
    }

    void Speckles(Surface& s, SheetRandom& random, Point c, int count, Pixel colour, int size)
    {
        Canvas canvas(s);
        for (Point p : Scatter(random, c, count, 13, 0, 0))
            Box(canvas, Rect { p.x, p.y, p.x + size, p.y + size }, colour, colour, 0);
    }

    void Water(Canvas& canvas, SheetRandom& random, Point c, Pixel colour)
    {
        Shape(canvas, HexAround(c.x, c.y, 8, 18, 15), colour);
        for (int i = 0; i < 4; ++i) {
            const Point p { c.x - 9 + random.Next(16), c.y - 9 + random.Next(18) };
            Line(canvas, p, { p.x + 3, p.y }, Shade(colour, 35), 1);
        }
    }

    // A bridge or a line of pontoons along axis a (0 N-S, 1 NE-SW, 2 SE-NW).
    void Crossing(Canvas& canvas, Point c, int axis, bool damaged, bool pontoon)
    {
        const Point a = Add(c, kSideMid[static_cast<std::size_t>(axis)]);
        const Point b = Add(c, kSideMid[static_cast<std::size_t>(axis + 3)]);
        const Pixel deck = pontoon ? Rgb(110, 80, 50) : Rgb(150, 150, 150);
        const int width = pontoon ? 3 : 5;
        if (!damaged) {
            Line(canvas, a, b, deck, width);
        } else {
            const Point m1 { (a.x * 2 + c.x) / 3, (a.y * 2 + c.y) / 3 };
            const Point m2 { (b.x * 2 + c.x) / 3, (b.y * 2 + c.y) / 3 };
            Line(canvas, a, m1, deck, width);
            Line(canvas, b, m2, deck, width);
            Line(canvas, { c.x - 2, c.y - 2 }, { c.x + 3, c.y + 3 }, Rgb(200, 40, 30), 1);
            Line(canvas, { c.x + 2, c.y - 2 }, { c.x - 3, c.y + 3 }, Rgb(200, 40, 30), 1);
        }
    }

    void Checker(Surface& s, Point c, Pixel colour, int block, int keep)
    {
        const Region hex = Region::FromPolygon(HexAround(c.x, c.y, 8, 18, 15));
        for (int y = c.y - 15; y < c.y + 15; ++y)
            for (int x = c.x - 18; x < c.x + 18; ++x)
                if (hex.Contains({ x, y }) && ((x / block + y / block) % 2 == 0 || (keep && (y / block) % 2 == 0)))
                    s.SetPixel(x, y, colour);
    }

    void DrawTerrain(Surface& s, SheetRandom& random, const TerrainLook& look, bool themed)
    {
        Canvas canvas(s);
        using RoadSheet::AwareTable;
        const Pixel forest = look.forest2d;
        const Pixel jungle = Rgb(20, 84, 36);
        // A palm theme's woods are palm groves in the 2D views too.
        const auto woods = [&](Point c, unsigned free) {
            if (look.forest == TreeShape::Palm)
                Palms(canvas, random, c, free);
            else
                Trees(canvas, random, c, free, 9, forest);
        };
        const Pixel village = themed ? Shade(look.roof2d, 16) : Rgb(170, 90, 60);
        for (int col = 0; col < 6; ++col) {
            auto at = [&](int row) { return CellCentre(col, row); };
            woods(at(0), 0);
            Orchard(canvas, at(1), 0, look.orchard2d);
            Speckles(s, random, at(2), 14, Rgb(130, 120, 110), 2);
            for (Point p : Scatter(random, at(3), 10, 13, 0, 0))
                Line(canvas, p, { p.x, p.y + 3 }, Rgb(60, 120, 110), 1);
            for (Point p : Scatter(random, at(4), 10, 13, 0, 0)) {
                Line(canvas, p, { p.x, p.y + 3 }, Rgb(50, 100, 80), 1);
                Line(canvas, { p.x + 2, p.y + 2 }, { p.x + 5, p.y + 2 }, Rgb(80, 120, 170), 1);
            }
            Stripes(canvas, at(5), look.field2d, 3, 0);
            Box(canvas, Rect { at(6).x - 7, at(6).y - 5, at(6).x + 7, at(6).y + 5 }, Rgb(140, 120, 100),
                Rgb(80, 60, 50));
            Blocks(canvas, random, at(7), 3, 6, Rgb(120, 120, 125));
            Line(canvas, at(7), { at(7).x, at(7).y - 9 }, Rgb(60, 60, 60), 2);
            Blocks(canvas, random, at(8), 7, 6, Rgb(128, 128, 128));
            Houses(canvas, random, at(9), 0, 3, village);
            Houses(canvas, random, at(10), 0, 5, look.roof2d);
            Water(canvas, random, at(11), Rgb(60, 110, 190));
            Water(canvas, random, at(12), Rgb(200, 220, 236));
            for (int block = 0; block < 3; ++block) {
                const int k = block * 6 + col;
                woods(at(13 + block), RoadSheet::FreeSidesOfCell(AwareTable::A, k).Value());
                Trees(canvas, random, at(29 + block), RoadSheet::FreeSidesOfCell(AwareTable::A, k).Value(), 12, jungle);
            }
            for (int block = 0; block < 2; ++block) {
                const int k = block * 6 + col;
                Houses(canvas, random, at(16 + block), RoadSheet::FreeSidesOfCell(AwareTable::B, k).Value(), 5,
                    look.roof2d);
            }
            Orchard(canvas, at(18), RoadSheet::FreeSidesOfCell(AwareTable::C, col).Value(), look.orchard2d);
            Speckles(s, random, at(19), 12, col < 3 ? Rgb(150, 110, 90) : Rgb(110, 110, 110), 2);
            Crossing(canvas, at(20), col % 3, col >= 3, false);
            Crossing(canvas, at(21), col % 3, col >= 3, true);
            Water(canvas, random, at(23), Rgb(110, 160, 214));
            Stripes(canvas, at(24), Rgb(110, 60, 110), 4, 3);
            Stripes(canvas, at(25), Rgb(90, 170, 90), 4, 0);
            Palms(canvas, random, at(26), 0);
            Palms(canvas, random, at(27), RoadSheet::FreeSidesOfCell(AwareTable::C, col).Value());
            Trees(canvas, random, at(28), 0, 12, jungle);
            for (Point p : Scatter(random, at(32), 16, 13, 0, 0))
                Line(canvas, p, { p.x + 1, p.y - 3 }, Rgb(150, 180, 80), 1);
        }
        // Row 22: Impassible, then the hex shading of the two 2D views, by day
        // and at night.
        const Point rock = CellCentre(0, 22);
        Shape(canvas, HexAround(rock.x, rock.y, 8, 18, 15), Rgb(72, 70, 76));
        Speckles(s, random, rock, 12, Rgb(110, 105, 110), 3);
        Checker(s, CellCentre(1, 22), Rgb(0, 0, 0), 1, 0);
        Checker(s, CellCentre(2, 22), Rgb(0, 0, 0), 2, 0);
        Checker(s, CellCentre(3, 22), Rgb(10, 10, 50), 1, 1);
        Checker(s, CellCentre(4, 22), Rgb(10, 10, 50), 2, 1);
    }

    // ---- hexsides ----

    void SideLine(Canvas& canvas, Point c, int side, Pixel colour, int width, bool ticks)
    {
        const Point a = Add(c, kCorner[static_cast<std::size_t>(side)]);
        const Point b = Add(c, kCorner[static_cast<std::size_t>(side + 1)]);
        Line(canvas, a, b, colour, width);
        if (ticks) {
            // Hatching toward the lower side, outward from the hex.
            const Point m = Add(c, kSideMid[static_cast<std::size_t>(side)]);
            const Point out { c.x + (m.x - c.x) * 5 / 4, c.y + (m.y - c.y) * 5 / 4 };
            Line(canvas, m, out, colour, 1);
            Line(canvas, { (a.x + m.x) / 2, (a.y + m.y) / 2 },
                { (a.x + m.x) / 2 + (out.x - m.x), (a.y + m.y) / 2 + (out.y - m.y) }, colour, 1);
            Line(canvas, { (b.x + m.x) / 2, (b.y + m.y) / 2 },
                { (b.x + m.x) / 2 + (out.x - m.x), (b.y + m.y) / 2 + (out.y - m.y) }, colour, 1);
        }
    }

    void DrawSides(Surface& s)
    {
        Canvas canvas(s);
        struct Lines {
            int row;
            Pixel colour;
            int width;
        };
        const Lines lines[] = { { 0, Rgb(90, 150, 220), 2 }, { 1, Rgb(40, 90, 200), 4 }, { 2, Rgb(120, 90, 50), 2 },
            { 7, Rgb(40, 120, 40), 2 }, { 10, Rgb(30, 80, 30), 3 }, { 11, Rgb(140, 140, 140), 2 },
            { 12, Rgb(90, 90, 90), 3 }, { 14, Rgb(200, 180, 110), 3 } };
        for (const Lines& l : lines)
            for (int set = 1; set <= 7; ++set) {
                const Point c { (set - 1) * 42 + 21, l.row * 36 + 18 };
                for (int side = 0; side < 3; ++side)
                    if ((set >> side) & 1)
                        SideLine(canvas, c, side, l.colour, l.width, false);
            }
        const Lines slopes[] = { { 6, Rgb(90, 60, 30), 3 }, { 8, Rgb(150, 120, 80), 2 }, { 13, Rgb(120, 80, 40), 2 } };
        for (const Lines& l : slopes)
            for (int side = 0; side < 6; ++side)
                SideLine(canvas, { side * 42 + 21, l.row * 36 + 18 }, side, l.colour, l.width, true);
        // Bridges and fords across the N, NE and SE sides.
        const Lines crossings[] = { { 3, Rgb(150, 110, 60), 3 }, { 4, Rgb(130, 130, 130), 4 },
            { 5, Rgb(90, 90, 90), 5 }, { 9, Rgb(200, 190, 150), 4 } };
        static constexpr Point kPlank[3][2]
            = { { { 0, -22 }, { 0, -8 } }, { { 7, -12 }, { 19, -4 } }, { { 7, 3 }, { 19, 11 } } };
        for (const Lines& l : crossings)
            for (int side = 0; side < 3; ++side) {
                const Point c { side * 42 + 21, l.row * 36 + 18 };
                Line(canvas, Add(c, kPlank[side][0]), Add(c, kPlank[side][1]), l.colour, l.width);
            }
    }

    // ---- roads ----

    void DrawRoads(Surface& s, int kind)
    {
        Canvas canvas(s);
        for (int p = 0; p < RoadSheet::kPositions; ++p) {
            const unsigned sides = RoadSheet::SetAtPosition(p).Value();
            const Point c { (p % 6) * 36 + 18, (p / 6) * 30 + 15 };
            for (int pass = 0; pass < 2; ++pass)
                for (int d = 0; d < 6; ++d) {
                    if (!((sides >> d) & 1u))
                        continue;
                    const Point end = Add(c, kSideMid[static_cast<std::size_t>(d)]);
                    switch (kind) {
                    case 0:
                        Line(canvas, c, end, pass ? Rgb(176, 172, 160) : Rgb(96, 96, 96), pass ? 2 : 4);
                        break;
                    case 1:
                        if (!pass)
                            Line(canvas, c, end, Rgb(150, 110, 70), 3);
                        break;
                    case 2:
                        Line(canvas, c, end, pass ? Rgb(170, 170, 170) : Rgb(50, 40, 36), pass ? 1 : 3);
                        break;
                    default:
                        if (!pass)
                            for (int i = 0; i <= 8; i += 2)
                                canvas.Target().SetPixel(
                                    c.x + (end.x - c.x) * i / 8, c.y + (end.y - c.y) * i / 8, Rgb(120, 90, 60));
                        break;
                    }
                }
        }
    }

    // ---- edge pieces ----

    void DrawEdges(Surface& s, SheetRandom& random, int kind)
    {
        // Kinds 4 to 6, shore, snow shore and shallows, only switch the 3D
        // families on: no 2D painter draws them.
        static constexpr Pixel kColour[7] = { Rgb(196, 176, 116), Rgb(232, 236, 240), Rgb(112, 160, 70),
            Rgb(120, 110, 72), Rgb(214, 196, 140), Rgb(224, 228, 236), Rgb(92, 146, 196) };
        const Pixel colour = kColour[std::clamp(kind, 0, 6)];
        Canvas canvas(s);
        std::vector<Rect> pieces;
        for (const auto& slot : EdgePieces::kSlots)
            for (const auto* piece : { &slot.both, &slot.firstOnly, &slot.secondOnly })
                pieces.push_back(piece->source);
        for (const Rect& r : pieces) {
            canvas.SetPen(Pen { colour, 1 });
            canvas.SetBrush(Brush { colour });
            canvas.Ellipse(r);
            for (int i = 0; i < 4; ++i) {
                // Drawn one at a time: the order of a call's arguments is the
                // compiler's, and every build must draw the same sheet.
                const int y = r.top + 2 + random.Next(std::max(1, r.Height() - 4));
                const int x = r.left + 2 + random.Next(std::max(1, r.Width() - 4));
                s.SetPixel(x, y, Shade(colour, -20));
            }
        }
    }

    // ---- icons ----

    Pixel NationColour(int nation)
    {
        switch (nation) {
        case 0:
            return Rgb(96, 124, 180);
        case 1:
            return Rgb(178, 72, 60);
        case 9:
            return Rgb(116, 136, 76);
        case 10:
            return Rgb(150, 150, 136);
        default:
            return Rgb(60 + (nation * 37) % 150, 60 + (nation * 71) % 150, 60 + (nation * 13) % 150);
        }
    }

    // Drawing in one 32-pixel cell around its centre, at 1/scale of full size.
    struct Cell {
        Canvas& canvas;
        Point centre;
        int scale;

        Point P(int dx, int dy) const { return { centre.x + dx / scale, centre.y + dy / scale }; }
        Rect R(int l, int t, int r, int b) const
        {
            return { centre.x + l / scale, centre.y + t / scale, centre.x + r / scale, centre.y + b / scale };
        }
        int W(int width) const { return std::max(1, width / scale); }
        void Line(int x1, int y1, int x2, int y2, Pixel c, int w) const
        {
            art::Line(canvas, P(x1, y1), P(x2, y2), c, W(w));
        }
        void Box(int l, int t, int r, int b, Pixel fill, Pixel border, int w = 1) const
        {
            art::Box(canvas, R(l, t, r, b), fill, border, W(w));
        }
        void Disc(int x, int y, int r, Pixel c) const { art::Disc(canvas, P(x, y), std::max(1, r / scale), c); }
    };

    const Pixel kBlack = Rgb(24, 24, 24);
    const Pixel kWhite = Rgb(244, 244, 240);

    // A flag's colour at a point of its cloth, u across and v down (0 to 1),
    // by nation: the United States' stripes and starred canton, Britain's
    // crosses on blue, Germany's black cross on field grey, Russia's red with
    // a gold star; any other nation its colour with a lighter band.
    Pixel FlagCloth(int nation, double u, double v, int x, int y)
    {
        const Pixel white = Rgb(240, 240, 236);
        switch (nation) {
        case 10:
            if (u < 0.45 && v < 0.55)
                return (x % 3 == 1 && y % 3 == 1) ? white : Rgb(36, 52, 130);
            return static_cast<int>(v * 7) % 2 == 0 ? Rgb(196, 30, 40) : white;
        case 9: {
            // The crosses on a cloth twice as wide as high.
            const double a = std::abs(u - v), b = std::abs(u - (1 - v));
            if (std::abs(u - 0.5) < 0.07 || std::abs(v - 0.5) < 0.12)
                return Rgb(204, 30, 40);
            if (std::abs(u - 0.5) < 0.13 || std::abs(v - 0.5) < 0.22)
                return white;
            if (std::min(a, b) < 0.05)
                return Rgb(204, 30, 40);
            if (std::min(a, b) < 0.12)
                return white;
            return Rgb(28, 44, 120);
        }
        case 1: {
            const bool upright = std::abs(u - 0.5) < 0.08 && v > 0.14 && v < 0.86;
            const bool across = std::abs(v - 0.5) < 0.12 && u > 0.26 && u < 0.74;
            if (upright || across)
                return Rgb(16, 16, 16);
            const bool rimUpright = std::abs(u - 0.5) < 0.15 && v > 0.06 && v < 0.94;
            const bool rimAcross = std::abs(v - 0.5) < 0.22 && u > 0.2 && u < 0.8;
            return rimUpright || rimAcross ? white : Rgb(104, 114, 96);
        }
        case 0: {
            const double du = (u - 0.2) * 2, dv = v - 0.28;
            return du * du + dv * dv < 0.025 ? Rgb(250, 210, 40) : Rgb(196, 28, 28);
        }
        default: {
            const Pixel colour = NationColour(nation);
            return std::abs(v - 0.5) < 0.16 ? Shade(colour, 70) : colour;
        }
        }
    }

    // A nation's flag on its pole, filling most of its cell so that it is
    // known at a glance: the small one of the status bar, the large one of
    // the phase box.
    void Flag(const Cell& c, int nation, bool large)
    {
        // Pole and cloth within the cell: its neighbours are other pictures.
        const int w = large ? 13 : 10;
        const int h = large ? 10 : 7;
        c.Line(-w - 2, -h - 2, -w - 2, 14, kBlack, 2);
        const Rect cloth = c.R(-w, -h, w + 1, h + 1);
        for (int y = cloth.top; y < cloth.bottom; ++y)
            for (int x = cloth.left; x < cloth.right; ++x) {
                const double u = (x - cloth.left + 0.5) / cloth.Width();
                const double v = (y - cloth.top + 0.5) / cloth.Height();
                c.canvas.Target().SetPixel(x, y, FlagCloth(nation, u, v, x - cloth.left, y - cloth.top));
            }
        // A dark hem, so the cloth stands off a light backdrop.
        const Pixel hem = Rgb(30, 30, 30);
        c.canvas.Target().Fill({ cloth.left, cloth.top, cloth.right, cloth.top + 1 }, hem);
        c.canvas.Target().Fill({ cloth.left, cloth.bottom - 1, cloth.right, cloth.bottom }, hem);
        c.canvas.Target().Fill({ cloth.right - 1, cloth.top, cloth.right, cloth.bottom }, hem);
    }

    void CounterBase(const Cell& c, Pixel colour, bool highlighted)
    {
        c.Box(-11, -11, 12, 12, colour, highlighted ? Rgb(250, 220, 40) : Shade(colour, -60), highlighted ? 2 : 1);
    }

    void Objective(const Cell& c, Pixel colour)
    {
        c.Line(-8, 10, -8, -11, kBlack, 2);
        c.Box(-7, -11, 9, -1, colour, kBlack);
    }

    void Contact(const Cell& c, Pixel colour)
    {
        c.Box(-10, -10, 11, 11, Shade(colour, 50), colour, 2);
        c.Disc(0, 0, 3, colour);
    }

    // The unit symbols of the counters: a framed box with the common map sign.
    void Symbol(const Cell& c, int s)
    {
        c.Box(-8, -6, 9, 6, kWhite, kBlack);
        switch (s) {
        case 0: // infantry
            c.Line(-8, -6, 8, 5, kBlack, 1), c.Line(-8, 5, 8, -6, kBlack, 1);
            break;
        case 1: // engineers
            c.Line(-4, 2, 4, 2, kBlack, 1), c.Line(-4, -2, -4, 2, kBlack, 1), c.Line(0, -2, 0, 2, kBlack, 1),
                c.Line(4, -2, 4, 2, kBlack, 1);
            break;
        case 2: // machine gun
            c.Line(-8, -6, 8, 5, kBlack, 1), c.Line(-8, 5, 8, -6, kBlack, 1), c.Disc(0, 3, 1, kBlack);
            break;
        case 3: // mortar
            c.Line(0, 4, 0, -4, kBlack, 1), c.Line(-2, -2, 0, -4, kBlack, 1), c.Line(2, -2, 0, -4, kBlack, 1);
            break;
        case 4: // anti-tank gun
            c.Line(-6, 5, 0, -5, kBlack, 1), c.Line(6, 5, 0, -5, kBlack, 1);
            break;
        case 5: // armour
        case 6: // tank destroyer
        case 7: // armoured carrier
            c.canvas.SetPen(Pen { kBlack, 1 });
            c.canvas.SetBrush(Brush::None());
            c.canvas.Ellipse(c.R(-6, -3, 7, 4));
            if (s == 6)
                c.Line(0, -5, 0, 5, kBlack, 1);
            if (s == 7)
                c.Line(-8, -6, 8, 5, kBlack, 1), c.Line(-8, 5, 8, -6, kBlack, 1);
            break;
        case 8: // reconnaissance
            c.Line(-8, 5, 8, -6, kBlack, 1);
            break;
        case 9: // transport
            c.Disc(-4, 2, 2, kBlack), c.Disc(4, 2, 2, kBlack);
            break;
        case 10: // artillery
            c.Disc(0, 0, 2, kBlack);
            break;
        case 11: // boat
            c.Line(-5, 1, 5, 1, kBlack, 1), c.Line(-5, 1, -3, 3, kBlack, 1), c.Line(5, 1, 3, 3, kBlack, 1);
            break;
        case 12: // aircraft
            c.Line(-6, 0, 6, 0, kBlack, 1), c.Line(0, -4, 0, 4, kBlack, 1);
            break;
        default: // headquarters
            c.Line(-8, -6, -8, 10, kBlack, 1);
            break;
        }
    }

    // Picture icon p of a nation in cell n: the picture of the kind of unit
    // that uses it.
    void Picture(Surface& sheet, int n, const IconKinds& kinds, int nation, int p, int scale)
    {
        const Surface picture = UnitPicture(kinds.KindOf(nation, p), scale);
        platform::gfx::Blit(sheet, { (n % 12) * kIconCell, (n / 12) * kIconCell }, picture,
            { 0, 0, picture.Width(), picture.Height() }, { true, nullptr });
    }

    // The status bar's air strikes: an aircraft seen from above, nose up,
    // drawn as the flags beside it are, rimmed dark so that it stands off
    // the bar. It keeps left of the cell's middle: the bar writes the count
    // centred on the cell's right edge.
    void Aircraft(const Cell& c)
    {
        const Pixel body = Rgb(104, 118, 84);
        constexpr int kMiddle = -3;
        const auto part = [&](std::initializer_list<Point> points, Pixel fill) {
            std::vector<Point> scaled;
            for (const Point p : points)
                scaled.push_back(c.P(kMiddle + p.x, p.y));
            c.canvas.SetPen(Pen { kBlack, 1 });
            c.canvas.SetBrush(Brush { fill });
            c.canvas.Polygon(scaled);
        };
        part({ { -11, -2 }, { -3, -6 }, { 3, -6 }, { 11, -2 }, { 11, 2 }, { 3, 1 }, { -3, 1 }, { -11, 2 } }, body);
        part({ { -5, 8 }, { 5, 8 }, { 5, 11 }, { -5, 11 } }, body);
        part({ { 0, -12 }, { 3, -8 }, { 2, 12 }, { -2, 12 }, { -3, -8 } }, Shade(body, 24));
        c.Disc(kMiddle, -3, 2, Rgb(70, 100, 140));
        c.Line(kMiddle - 5, -13, kMiddle + 5, -13, kBlack, 1);
    }

    // The status bar's starshells at night: a flare burning under its small
    // parachute, its light in rays, drawn as the aircraft beside it is and
    // left of the cell's middle, where the count written after it keeps off.
    void Starshell(const Cell& c)
    {
        const Pixel light = Rgb(250, 236, 120);
        for (const Point ray : { Point { -9, 0 }, Point { 9, 0 }, Point { 0, 11 }, Point { -7, 9 }, Point { 7, 9 } })
            c.Line(-2, 3, -2 + ray.x, 3 + ray.y, light, 1);
        c.canvas.SetPen(Pen { kBlack, 1 });
        c.canvas.SetBrush(Brush { Rgb(226, 226, 218) });
        const Point canopy[] = { c.P(-10, -8), c.P(-7, -12), c.P(-2, -14), c.P(3, -12), c.P(6, -8) };
        c.canvas.Polygon(canopy);
        c.Line(-10, -8, -3, 0, kBlack, 1);
        c.Line(6, -8, -1, 0, kBlack, 1);
        c.Disc(-2, 3, 4, kBlack);
        c.Disc(-2, 3, 3, Rgb(255, 250, 210));
    }

    void Arrow(const Cell& c, int direction)
    {
        static constexpr Point kTip[6] = { { 0, -12 }, { 10, -6 }, { 10, 6 }, { 0, 12 }, { -10, 6 }, { -10, -6 } };
        const Point t = kTip[direction];
        const Pixel red = Rgb(220, 40, 30);
        c.Line(-t.x, -t.y, t.x, t.y, red, 2);
        c.Disc(t.x, t.y, 3, red);
    }

    void DrawIcons(Surface& s, int scale, const IconKinds& kinds)
    {
        Canvas canvas(s);
        auto cell = [&](int n) { return Cell { canvas, { (n % 12) * 32 + 16, (n / 12) * 32 + 16 }, scale }; };
        const Pixel red = Rgb(210, 40, 30);
        const Pixel grey = Rgb(120, 120, 120);
        cell(0).Box(-9, -9, 10, 10, grey, kBlack);
        for (int m = 1; m <= 3; ++m)
            for (int i = 0; i < m; ++i)
                cell(m).Disc(-6 + i * 6, 6, 2, kBlack), cell(m).Line(-6 + i * 6, 6, -6 + i * 6, 2, red, 1);
        cell(4).Line(-9, -9, 9, 9, kBlack, 3), cell(4).Line(-9, 9, 9, -9, kBlack, 3);
        cell(5).Box(-8, -2, 9, 8, Rgb(90, 90, 90), kBlack);
        cell(6).Line(-10, 8, 10, 8, Rgb(120, 80, 40), 3);
        cell(7).Box(-6, -1, 7, 5, Rgb(60, 50, 46), kBlack);
        cell(8).Box(-10, -3, 11, 7, Rgb(60, 50, 46), kBlack), cell(8).Disc(0, -5, 3, Rgb(200, 90, 30));
        for (int i = 0; i < 4; ++i)
            cell(9).Disc(-6 + i * 4, 6, 1, Rgb(120, 40, 140));
        canvas.SetPen(Pen { red, 2 }), canvas.SetBrush(Brush::None());
        canvas.Ellipse(cell(10).R(-12, -12, 13, 13));
        Objective(cell(11), NationColour(1));
        Objective(cell(12), NationColour(0));
        Objective(cell(31), Rgb(220, 190, 60));
        cell(13).Line(-12, 0, 12, 0, red, 2), cell(13).Line(0, -12, 0, 12, red, 2);
        canvas.SetPen(Pen { red, 2 }), canvas.SetBrush(Brush::None());
        canvas.Ellipse(cell(13).R(-7, -7, 8, 8));
        for (int d = 0; d < 6; ++d)
            Arrow(cell(15 + d), d);
        Contact(cell(21), NationColour(0));
        Contact(cell(22), NationColour(1));
        Contact(cell(30), grey);
        for (Point p : { Point { -5, 0 }, Point { 4, -3 }, Point { 3, 5 } })
            cell(23).Disc(p.x, p.y, 6, Rgb(200, 200, 204));
        CounterBase(cell(24), NationColour(0), false);
        CounterBase(cell(25), NationColour(0), true);
        CounterBase(cell(54), NationColour(1), false);
        CounterBase(cell(55), NationColour(1), true);
        cell(36).Line(-6, -6, 6, 6, red, 3), cell(36).Line(-6, 6, 6, -6, red, 3);
        cell(37).Line(-11, 0, 11, 0, Rgb(240, 140, 20), 2), cell(37).Line(0, -11, 0, 11, Rgb(240, 140, 20), 2);
        cell(37).Line(-9, -9, 9, 9, Rgb(240, 140, 20), 2), cell(37).Line(-9, 9, 9, -9, Rgb(240, 140, 20), 2);
        cell(40).Box(-8, -4, 9, 9, kBlack, kBlack), cell(40).Disc(0, -4, 8, kBlack);
        cell(41).Line(0, -10, 0, 10, Rgb(250, 240, 120), 2), cell(41).Line(-10, 0, 10, 0, Rgb(250, 240, 120), 2);
        cell(41).Disc(0, 0, 3, Rgb(255, 255, 200));
        cell(42).Disc(0, 3, 6, Rgb(230, 90, 20)), cell(42).Disc(0, -1, 3, Rgb(250, 200, 40));
        for (int sym = 0; sym <= 13; ++sym)
            Symbol(cell(84 + sym), sym);
        cell(178).Box(-8, -6, 9, 7, Rgb(110, 110, 110), kBlack), cell(178).Line(-3, 0, 4, 0, kBlack, 2);
        Aircraft(cell(182));
        Starshell(cell(47));
        for (int i = 0; i < 4; ++i)
            cell(179).Line(-10 + i * 5, 4, -8 + i * 5, -1, Rgb(110, 80, 40), 2);
        // The two sides' flags, small (status bar) and large (phase box).
        Flag(cell(198), 1, false);
        Flag(cell(199), 0, false);
        Flag(cell(208), 1, true);
        Flag(cell(209), 0, true);
        // The compass rose.
        const Cell rose = cell(206);
        rose.Disc(0, 0, 4, kBlack);
        rose.Line(0, -14, 0, 14, kBlack, 1), rose.Line(-14, 0, 14, 0, kBlack, 1);
        rose.Line(0, -14, 0, 0, red, 3);
        for (int p = 0; p < kIconsPerNation; ++p) {
            Picture(s, 216 + p, kinds, 1, p, scale);
            Picture(s, 336 + p, kinds, 0, p, scale);
        }
    }

    void DrawNationIcons(Surface& s, int nation, int scale, const IconKinds& kinds)
    {
        Canvas canvas(s);
        auto cell = [&](int n) { return Cell { canvas, { (n % 12) * 32 + 16, (n / 12) * 32 + 16 }, scale }; };
        CounterBase(cell(0), NationColour(nation), false);
        CounterBase(cell(1), NationColour(nation), true);
        Contact(cell(30), NationColour(nation));
        Objective(cell(31), NationColour(nation));
        Flag(cell(34), nation, false);
        Flag(cell(35), nation, true);
        for (int p = 0; p < kIconsPerNation; ++p)
            Picture(s, 36 + p, kinds, nation, p, scale);
    }

    // ---- the main window's pictures ----

    // The info box's panels: columns unit, unit selected, leader, leader
    // selected; rows side 0 and side 1.
    void DrawPanels(Surface& s)
    {
        Canvas canvas(s);
        const int w = s.Width() / 4;
        const int h = s.Height() / 2;
        const Pixel sideFill[2] = { Rgb(112, 98, 46), Rgb(96, 98, 106) };
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 4; ++column) {
                const Rect cell { column * w, row * h, column * w + w, row * h + h };
                const bool selected = column % 2 == 1;
                const bool leader = column >= 2;
                Box(canvas, cell, sideFill[row], selected ? Rgb(250, 220, 60) : Rgb(40, 36, 20), selected ? 3 : 1);
                // The name strip and the bar's well.
                Box(canvas, { cell.left + 24, cell.top + 1, cell.right - 24, cell.top + 16 }, Shade(sideFill[row], -30),
                    Shade(sideFill[row], -30), 0);
                Box(canvas, { cell.left + 47, cell.top + 150, cell.left + 149, cell.top + 162 }, Rgb(30, 30, 30),
                    Rgb(200, 200, 200));
                // The picture's frame; leaders get a gold one.
                const Point c { cell.left + w / 2, cell.top + h / 2 };
                Box(canvas, { c.x - 30, c.y - 28, c.x + 31, c.y + 29 }, Shade(sideFill[row], 20),
                    leader ? Rgb(220, 180, 40) : Shade(sideFill[row], -40), leader ? 3 : 1);
            }
        }
    }

    // The backdrop tile under the panels.
    void DrawBackdrop(Surface& s, SheetRandom& random)
    {
        Canvas canvas(s);
        Box(canvas, { 0, 0, s.Width(), s.Height() }, Rgb(150, 128, 52), Rgb(150, 128, 52), 0);
        for (int i = 0; i < s.Width() * s.Height() / 24; ++i)
            canvas.SetPixel({ random.Next(s.Width()), random.Next(s.Height()) }, Rgb(136, 116, 46));
    }

    // The program's icon: a hex of the map with a unit counter on it.
    void DrawProgramIcon(Surface& s)
    {
        Canvas canvas(s);
        const auto hex = HexAround(16, 16, 8, 15, 13);
        Shape(canvas, hex, Rgb(150, 170, 90));
        Box(canvas, { 8, 9, 25, 24 }, Rgb(90, 110, 60), Rgb(20, 20, 20));
        Line(canvas, { 10, 11 }, { 23, 22 }, Rgb(20, 20, 20), 2);
        Line(canvas, { 10, 22 }, { 23, 11 }, Rgb(20, 20, 20), 2);
    }

    // Leader portraits of a nation: head and shoulders in the nation's
    // colours, each a little different.

    // The leader pictures of the info box (52-pixel cells, twelve to a row):
    // the launcher's commander portraits of the nation, the square around
    // each face halved (each pixel the mean of four), so that the player
    // meets the same faces in the campaign screens and in the battle.
    void DrawLeaderPortraits(Surface& s, int nation)
    {
        const int cell = 52;
        const int count = (s.Width() / cell) * (s.Height() / cell);
        Surface portraits(12 * 132, (count + 11) / 12 * 105, 0);
        DrawCommanderPortraits(portraits, nation);
        for (int n = 0; n < count; ++n) {
            const int fromX = (n % 12) * 132 + 14;
            const int fromY = (n / 12) * 105;
            const int toX = (n % 12) * cell;
            const int toY = (n / 12) * cell;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    int r = 0, g = 0, b = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) {
                            const Pixel p = portraits.GetPixel(fromX + 2 * x + dx, fromY + 2 * y + dy);
                            r += platform::gfx::RedOf(p);
                            g += platform::gfx::GreenOf(p);
                            b += platform::gfx::BlueOf(p);
                        }
                    s.SetPixel(toX + x, toY + y, Rgb(r / 4, g / 4, b / 4));
                }
        }
    }

    // A mottled field inside a raised border `border` pixels wide.
    void FramedField(Canvas& canvas, SheetRandom& random, Pixel field, int border, int speckle)
    {
        const Surface& s = canvas.Target();
        const int w = s.Width();
        const int h = s.Height();
        Box(canvas, { 0, 0, w, h }, field, field, 0);
        for (int i = 0; i < w * h / speckle; ++i)
            canvas.SetPixel({ random.Next(w), random.Next(h) }, Shade(field, 8));
        const Pixel light = Rgb(200, 180, 110);
        const Pixel dark = Rgb(90, 76, 36);
        Box(canvas, { 0, 0, w, border }, light, light, 0);
        Box(canvas, { 0, 0, border, h }, light, light, 0);
        Box(canvas, { 0, h - border, w, h }, dark, dark, 0);
        Box(canvas, { w - border, 0, w, h }, dark, dark, 0);
    }

    // A report window's frame: a dark field for white text, a bevelled
    // border, a band under the title and an inner rule.
    void DrawReportFrame(Surface& s, SheetRandom& random, int kind)
    {
        Canvas canvas(s);
        const Pixel field = kind == 0 ? Rgb(38, 52, 34) : Rgb(62, 30, 26);
        const int w = s.Width();
        const int h = s.Height();
        FramedField(canvas, random, field, 4, 40);
        Box(canvas, { 4, 4, w - 4, 32 }, Shade(field, 18), Shade(field, 18), 0);
        Line(canvas, { 10, 34 }, { w - 11, 34 }, Rgb(170, 150, 90), 1);
        canvas.SetPen(Pen { Rgb(120, 104, 60), 1 });
        canvas.SetBrush(Brush::None());
        canvas.Rectangle({ 7, 7, w - 7, h - 7 });
    }

    // A report button's two faces: up (raised) and pressed (sunk); a cross
    // for the close button, three lines for the details button.
    void DrawReportButton(Surface& s, int kind)
    {
        Canvas canvas(s);
        const int size = s.Height();
        for (int pressed = 0; pressed < 2; ++pressed) {
            const int x = pressed * size;
            const Pixel face = pressed ? Rgb(130, 112, 50) : Rgb(180, 156, 70);
            Box(canvas, { x, 0, x + size, size }, face, Rgb(40, 34, 16));
            Line(canvas, { x + 1, 1 }, { x + size - 2, 1 }, pressed ? Rgb(90, 76, 36) : Rgb(232, 214, 140), 1);
            Line(canvas, { x + 1, 1 }, { x + 1, size - 2 }, pressed ? Rgb(90, 76, 36) : Rgb(232, 214, 140), 1);
            const int c = size / 2 + pressed;
            const Pixel ink = Rgb(30, 24, 10);
            if (kind == 0) {
                Line(canvas, { x + c - 4, c - 4 }, { x + c + 4, c + 4 }, ink, 2);
                Line(canvas, { x + c - 4, c + 4 }, { x + c + 4, c - 4 }, ink, 2);
            } else {
                for (int i = -1; i <= 1; ++i)
                    Line(canvas, { x + c - 5, c + i * 4 }, { x + c + 5, c + i * 4 }, ink, 2);
            }
        }
    }

    // The scenario information page: a framed field with dark wells where
    // the program writes its white texts and, above each, its label.
    void DrawScenarioPage(Surface& s, SheetRandom& random)
    {
        Canvas canvas(s);
        const Pixel field = Rgb(72, 64, 40);
        const int w = s.Width();
        FramedField(canvas, random, field, 5, 30);
        const Pixel well = Rgb(30, 34, 30);
        const Pixel rim = Rgb(150, 130, 80);
        // The heading's band: a piece of hex map, each hex outlined a
        // little lighter than the band, under a sunk plate in the middle
        // where the page writes its heading.
        const Pixel band = Shade(field, -20);
        Box(canvas, { 12, 12, w - 12, 86 }, band, rim);
        canvas.SetBrush(Brush::None());
        canvas.SetPen(Pen { Shade(band, 30), 1 });
        for (int column = 0; 30 + column * 18 + 12 < w - 14; ++column)
            for (int row = 0; row < 4; ++row) {
                const int cy = 24 + row * 20 + (column % 2) * 10;
                if (cy + 10 <= 84)
                    canvas.Polygon(HexAround(30 + column * 18, cy, 6, 12, 10));
            }
        Box(canvas, { w / 2 - 124, 24, w / 2 + 124, 74 }, well, rim);
        Box(canvas, { w / 2 - 121, 27, w / 2 + 121, 71 }, well, Shade(rim, -50));
        // The battle's title may take two lines: its well is the taller.
        Box(canvas, { 13, 110, 204, 142 }, well, rim);
        for (int top : { 167, 218, 269 })
            Box(canvas, { 13, top, 204, top + 24 }, well, rim);
        Box(canvas, { 13, 322, 106, 346 }, well, rim);
        Box(canvas, { 112, 322, 210, 346 }, well, rim);
        Box(canvas, { 220, 113, 418, 300 }, well, rim);
        Box(canvas, { 220, 322, 418, 346 }, well, rim);
    }

    // The phase box: two pictures one above the other, the Soviet Bloc's
    // (red-brown) above NATO's (blue-grey), each with a band for the phase's
    // name, a well for the flags at the top right and two wells for the turn
    // and the number of turns.
    // A rectangle sunk into a plate (dark edge above and left, light below
    // and right) or raised from it.
    void Bevel(Canvas& canvas, Rect r, Pixel fill, bool sunk, int width = 2)
    {
        const Pixel upper = sunk ? Rgb(34, 36, 38) : Rgb(196, 200, 204);
        const Pixel lower = sunk ? Rgb(176, 180, 184) : Rgb(40, 42, 44);
        Box(canvas, r, lower, lower, 0);
        Box(canvas, { r.left, r.top, r.right - width, r.bottom - width }, upper, upper, 0);
        Box(canvas, { r.left + width, r.top + width, r.right - width, r.bottom - width }, fill, fill, 0);
    }

    void Rivet(Canvas& canvas, Point c)
    {
        Disc(canvas, c, 3, Rgb(70, 72, 76));
        Disc(canvas, { c.x - 1, c.y - 1 }, 2, Rgb(170, 174, 178));
        canvas.Target().SetPixel(c.x - 1, c.y - 1, Rgb(230, 232, 234));
    }

    // The phase box: a plate of brushed steel for each side (side 1's above
    // side 0's), its top left an enamel band in the side's colour (the
    // units' plates' red and blue), a sunk well for the side's flags at
    // the top right, a dark glass for the phase's name across the middle,
    // two amber-lit wells under "TURN" and "OF" for the turn and the number
    // of turns, the side's lamp and a grille at the bottom right, rivets
    // at the corners.
    void DrawPhaseBox(Surface& s, SheetRandom& random)
    {
        const int w = s.Width();
        const int h = s.Height() / 2;
        Canvas sheet(s);
        for (int half = 0; half < 2; ++half) {
            Surface part(w, h, 0);
            Canvas canvas(part);
            const Pixel side = half == 0 ? Rgb(190, 34, 28) : Rgb(36, 90, 210);
            // Brushed steel: each row a little lighter or darker, in streaks.
            for (int y = 0; y < h; ++y) {
                const int base = 116 - y * 30 / h;
                for (int x = 0; x < w;) {
                    const int run = 8 + random.Next(40);
                    const int v = base + random.Next(9) - 4;
                    Box(canvas, { x, y, std::min(w, x + run), y + 1 }, Rgb(v, v + 3, v + 7), Rgb(v, v + 3, v + 7), 0);
                    x += run;
                }
            }
            Box(canvas, { 0, 0, w, 2 }, Rgb(210, 214, 218), Rgb(210, 214, 218), 0);
            Box(canvas, { 0, 0, 2, h }, Rgb(210, 214, 218), Rgb(210, 214, 218), 0);
            Box(canvas, { 0, h - 2, w, h }, Rgb(30, 32, 34), Rgb(30, 32, 34), 0);
            Box(canvas, { w - 2, 0, w, h }, Rgb(30, 32, 34), Rgb(30, 32, 34), 0);
            // The enamel band, lighter at its top, with a gold rule.
            for (int y = 6; y < 36; ++y)
                Box(canvas, { 8, y, 186, y + 1 }, Shade(side, (21 - y) * 2), Shade(side, 0), 0);
            Line(canvas, { 8, 37 }, { 186, 37 }, Rgb(210, 176, 80), 1);
            Line(canvas, { 8, 5 }, { 186, 5 }, Rgb(210, 176, 80), 1);
            DrawStrokeText(part, { 17, 13 }, "PHASE", Rgb(40, 20, 16), 2);
            DrawStrokeText(part, { 15, 11 }, "PHASE", Rgb(246, 236, 210), 2);
            // The flags' well.
            Bevel(canvas, { 193, 2, 265, 39 }, Rgb(58, 60, 64), true);
            // The glass of the phase's name.
            Bevel(canvas, { 16, 44, w - 16, 86 }, Rgb(26, 30, 38), true, 3);
            for (int y = 47; y < 60; ++y)
                Line(canvas, { 19, y }, { w - 20, y }, Rgb(34 + (60 - y), 40 + (60 - y), 50 + (60 - y)), 1);
            // Turn and number of turns.
            DrawStrokeText(part, { 25, 95 }, "TURN", Rgb(30, 32, 34), 1);
            DrawStrokeText(part, { 68, 95 }, "OF", Rgb(30, 32, 34), 1);
            Bevel(canvas, { 22, 108, 60, 138 }, Rgb(40, 30, 12), true);
            Bevel(canvas, { 58, 108, 96, 138 }, Rgb(40, 30, 12), true);
            // The side's lamp and the grille.
            Disc(canvas, { 232, 118 }, 14, Rgb(40, 42, 44));
            Disc(canvas, { 232, 118 }, 11, side);
            Disc(canvas, { 228, 114 }, 4, Shade(side, 60));
            for (int i = 0; i < 5; ++i)
                Bevel(canvas, { 112, 98 + i * 8, 204, 103 + i * 8 }, Rgb(40, 42, 46), true, 1);
            for (const Point r : { Point { 8, h - 9 }, Point { w - 9, h - 9 }, Point { 104, h - 9 }, Point { 187, 46 },
                     Point { 8, 46 } })
                Rivet(canvas, r);
            sheet.DrawSurface({ 0, half * h }, part, Rect::FromSize({ w, h }), false);
        }
    }

    // The end-of-battle picture of a nation: a field in the nation's colour
    // under a dark sky, a five-pointed star on a roundel with two laurel
    // branches, and bands above and below. Black around it is the page's.
    void DrawVictory(Surface& s, SheetRandom& random, int nation)
    {
        Canvas canvas(s);
        const int w = s.Width();
        const int h = s.Height();
        const Pixel colour = NationColour(nation);
        for (int y = 0; y < h; ++y)
            Box(canvas, { 0, y, w, y + 1 }, Shade(colour, -90 + 50 * y / h), Shade(colour, -90 + 50 * y / h), 0);
        for (int i = 0; i < w * h / 60; ++i)
            canvas.SetPixel({ random.Next(w), random.Next(h) }, Shade(colour, -60));
        const Pixel gold = Rgb(214, 178, 70);
        Box(canvas, { 0, 36, w, 52 }, gold, gold, 0);
        Box(canvas, { 0, h - 52, w, h - 36 }, gold, gold, 0);
        const Point c { w / 2, h / 2 };
        Disc(canvas, c, 132, Shade(gold, -60));
        Disc(canvas, c, 124, colour);
        // The star: ten points at radii 110 and 44, from straight up
        // (cos and sin of 36-degree steps in thousandths).
        static constexpr int kCos[10] = { 1000, 809, 309, -309, -809, -1000, -809, -309, 309, 809 };
        static constexpr int kSin[10] = { 0, 588, 951, 951, 588, 0, -588, -951, -951, -588 };
        std::array<Point, 10> star;
        for (int i = 0; i < 10; ++i) {
            const int r = i % 2 == 0 ? 110 : 44;
            star[std::size_t(i)] = { c.x + r * kSin[i] / 1000, c.y - r * kCos[i] / 1000 };
        }
        Shape(canvas, star, gold);
        // Laurel branches: leaves along arcs on both sides below the roundel.
        for (int side : { -1, 1 }) {
            for (int i = 0; i < 9; ++i) {
                const int x = c.x + side * (150 + 6 * i - i * i);
                const int y = c.y + 120 - 24 * i;
                Disc(canvas, { x, y }, 9, Rgb(70, 120, 50));
                Disc(canvas, { x + side * 12, y + 6 }, 7, Rgb(90, 140, 60));
            }
        }
    }

    // ---- diagnostic and scaled files ----

    // The full-size cells of a scaled entry, each with the rectangle a view
    // reads it from in the scaled file: (x/d, y/d, w/d, h/d), truncated.
    template <class Visit> void ForEachScaledCell(const ArtEntry& entry, Visit visit)
    {
        const int d = entry.divisor;
        const int cw = entry.sourceCellWidth;
        const int ch = entry.sourceCellHeight;
        for (int r = 0; r * ch < entry.height * d; ++r)
            for (int c = 0; c * cw < entry.width * d; ++c)
                visit(c, r, Point { c * cw, r * ch },
                    Rect { c * cw / d, r * ch / d, c * cw / d + cw / d, r * ch / d + ch / d });
    }

    Surface DrawDiagnostic(const ArtEntry& entry, int sheet)
    {
        Surface s(entry.width, entry.height, kKey);
        if (entry.divisor != 1) {
            ForEachScaledCell(entry, [&](int c, int r, Point, Rect to) { s.Fill(to, DiagnosticColour(sheet, c, r)); });
            return s;
        }
        for (int y = 0; y < entry.height; ++y) {
            platform::gfx::Pixel* row = s.Row(y);
            for (int x = 0; x < entry.width; ++x)
                row[x] = DiagnosticColour(sheet, x / entry.cellWidth, y / entry.cellHeight);
        }
        return s;
    }

    // Cell by cell: pixel (i, j) of a cell's scaled rectangle is pixel
    // (x + i d, y + j d) of the full cell at (x, y), so cells whose origins
    // do not divide by d (grids of 125, say) are read whole.
    Surface Sample(const ArtEntry& entry, const Surface& full)
    {
        Surface s(entry.width, entry.height, kKey);
        const int d = entry.divisor;
        ForEachScaledCell(entry, [&](int, int, Point from, Rect to) {
            for (int j = 0; to.top + j < std::min(to.bottom, entry.height); ++j)
                for (int i = 0; to.left + i < std::min(to.right, entry.width); ++i)
                    s.SetPixel(to.left + i, to.top + j, full.GetPixel(from.x + i * d, from.y + j * d));
        });
        return s;
    }

} // namespace

// Red 1..254 counts sheets within a block of 254; the top two bits of green
// number the block, so columns run to 63 and sheets to 1016. Red never
// takes 0 or 255, so neither black nor the magenta key decodes as a cell.
Pixel DiagnosticColour(int sheet, int column, int row)
{
    const int block = (sheet - 1) / 254;
    return Rgb(1 + (sheet - 1) % 254, (block << 6) | (column & 0x3F), row);
}

DiagnosticCell DecodeDiagnostic(Pixel pixel)
{
    const int red = platform::gfx::RedOf(pixel);
    if (red == 0 || red == 0xFF)
        return {};
    const int green = platform::gfx::GreenOf(pixel);
    return { red + 254 * (green >> 6), green & 0x3F, platform::gfx::BlueOf(pixel) };
}

int NationWithoutSheets(const ArtLayout& layout, const IconKinds& kinds)
{
    auto has = [&](int argument) {
        return std::any_of(layout.entries.begin(), layout.entries.end(),
            [&](const ArtEntry& e) { return e.recipe == "nation" && e.argument == argument; });
    };
    for (const auto& [key, use] : kinds.Uses())
        if (key.first >= 2 && (!has(key.first) || !has(key.first + 100)))
            return key.first;
    return -1;
}

Surface DrawArtEntry(const ArtEntry& entry, int sheet, bool diagnostic, const SourceLookup& sources,
    const IconKinds& kinds, std::string& error, std::span<const DecorationRow> decorations)
{
    if (entry.later)
        return {};
    Surface s;
    if (diagnostic && entry.recipe == "edges3d") {
        s = Surface(entry.width, entry.height, kKey);
        DrawEdgePieceDiagnostic(s, sheet);
    } else if (diagnostic && entry.sourceRecipe == "edges3d") {
        // The pieces keep the full-size file's names, as the painter reads
        // them at the scaled places.
        const Surface* full = sources ? sources(entry.source) : nullptr;
        if (!full) {
            error = entry.file + ": " + entry.source + " was not drawn";
            return {};
        }
        s = Sample(entry, *full);
    } else if (diagnostic && IsMaskRecipe(entry.recipe)) {
        // A mask has no colours to name cells with: every pixel opaque.
        s = Surface(entry.width, entry.height, 0);
        return s;
    } else if (diagnostic) {
        s = DrawDiagnostic(entry, sheet);
    } else if (IsLauncherRecipe(entry.recipe)) {
        // Black is the launcher's transparent colour: no key at the corner.
        s = Surface(entry.width, entry.height, 0);
        if (entry.recipe == "launchermedals") {
            if (!DrawMedalSheet(s, entry.argument, decorations, error)) {
                error = entry.file + ": " + error;
                return {};
            }
            return s;
        }
        if (!DrawLauncherArt(entry.recipe, s, entry.argument)) {
            error = entry.file + ": no recipe \"" + entry.recipe + "\"";
            return {};
        }
        return s;
    } else if (IsHandbookRecipe(entry.recipe)) {
        // Each keeps its own transparent colour: white or its corner's.
        s = Surface(entry.width, entry.height, 0xFFFFFF);
        if (!DrawHandbookArt(entry.recipe, s, entry.argument, kinds)) {
            error = entry.file + ": no picture for recipe \"" + entry.recipe + "\" " + std::to_string(entry.argument);
            return {};
        }
        return s;
    } else if (IsUnkeyedRecipe(entry.recipe)) {
        // Shown whole on a black page: no key.
        s = Surface(entry.width, entry.height, 0);
        SheetRandom random(entry.file);
        DrawVictory(s, random, entry.argument);
        return s;
    } else if (entry.divisor != 1) {
        const Surface* full = sources ? sources(entry.source) : nullptr;
        if (!full) {
            error = entry.file + ": " + entry.source + " was not drawn";
            return {};
        }
        s = Sample(entry, *full);
    } else {
        s = Surface(entry.width, entry.height, kKey);
        SheetRandom random(entry.file);
        // A themed file (its name behind a theme's prefix) in that look.
        const int theme = ThemeOfFile(entry.file);
        if (entry.recipe == "soil")
            DrawSoil(s, random, entry.argument, LookOfTheme(theme));
        else if (entry.recipe == "terrain")
            DrawTerrain(s, random, LookOfTheme(theme), theme > 0);
        else if (entry.recipe == "sides")
            DrawSides(s);
        else if (entry.recipe == "road")
            DrawRoads(s, entry.argument);
        else if (entry.recipe == "edges")
            DrawEdges(s, random, entry.argument);
        else if (entry.recipe == "icons")
            DrawIcons(s, std::max(1, entry.argument), kinds);
        else if (entry.recipe == "nation")
            DrawNationIcons(s, entry.argument % 100, entry.argument >= 100 ? 2 : 1, kinds);
        else if (entry.recipe == "panel")
            DrawPanels(s);
        else if (entry.recipe == "backdrop")
            DrawBackdrop(s, random);
        else if (entry.recipe == "toolbar") {
            if (!DrawToolBarBitmap(s, entry.argument, entry.cellWidth, entry.cellHeight, error)) {
                error = entry.file + ": " + error;
                return {};
            }
        } else if (entry.recipe == "programicon")
            DrawProgramIcon(s);
        else if (IsUnits3DRecipe(entry.recipe)) {
            if (!DrawUnits3DArt(entry.recipe, entry.argument, entry.file, s, kinds, error))
                return {};
            if (IsMaskRecipe(entry.recipe))
                return s;
        } else if (IsEffectsRecipe(entry.recipe)) {
            if (!DrawEffectsArt(entry.recipe, s, entry.cellWidth, entry.cellHeight)) {
                error = entry.file + ": the cells of \"" + entry.recipe + "\" do not fit its size";
                return {};
            }
        } else if (IsTerrain3DRecipe(entry.recipe))
            DrawTerrain3D(entry.recipe, entry.argument, entry.file, s);
        else if (entry.recipe == "leaders" || entry.recipe == "campleaders")
            DrawLeaderPortraits(s, entry.argument);
        else if (entry.recipe == "reportframe")
            DrawReportFrame(s, random, entry.argument);
        else if (entry.recipe == "reportbutton")
            DrawReportButton(s, entry.argument);
        else if (entry.recipe == "scenariopage")
            DrawScenarioPage(s, random);
        else if (entry.recipe == "phasebox")
            DrawPhaseBox(s, random);
        else {
            error = entry.file + ": no recipe \"" + entry.recipe + "\"";
            return {};
        }
    }
    // The key, whatever the drawing did at the corner.
    s.SetPixel(0, 0, kKey);
    s.SetKeyFromCorner();
    return s;
}

bool IsUnkeyedRecipe(std::string_view recipe) { return recipe == "victory"; }

} // namespace art
