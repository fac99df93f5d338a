// The 3D pictures of what lies on and across hexsides: the slope faces
// between levels, waterways and dunes, edge pieces along water, beaches and
// wadis, walls, bridges and fords. Every piece is drawn where the painters
// put it, so each drawing is given from the hex centre it belongs to.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "mapview/EdgePieces.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Region.h"
#include "tools/art/ArtDrawing.h"
#include "tools/art/ArtPainter.h"
#include "tools/art/Hex3D.h"
#include "tools/art/Terrain3DArt.h"
#include "tools/art/TerrainLook.h"

namespace art {

namespace {

    using platform::Point;
    using platform::Rect;
    using platform::gfx::Canvas;
    using platform::gfx::Pixel;
    using platform::gfx::Region;
    using platform::gfx::Rgb;
    using platform::gfx::Surface;
    using namespace hex3d;

    constexpr int kN = 0, kNE = 1, kSE = 2, kS = 3, kSW = 4, kNW = 5;

    // The squared distance from p to the nearest of the sides in the set.
    long NearestSide2(Point p, unsigned sides)
    {
        long best = 1L << 30;
        for (int d = 0; d < 6; ++d)
            if ((sides >> d) & 1u)
                best = std::min(best, DistanceToSegment2(p, SideStart(d), SideEnd(d)));
        return best;
    }

    Pixel Jitter(Pixel c, Point p, int spread)
    {
        return Shade(c, static_cast<int>(PlaceHash(p.x, p.y) % static_cast<unsigned>(2 * spread + 1)) - spread);
    }

    // Fills the pixels of a cell whose place from the hex centre `at` gives a
    // colour.
    template <class F> void PaintCell(Surface& s, Rect cell, Point centre, F colourAt)
    {
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                if (const std::optional<Pixel> c = colourAt(Point { x - centre.x, y - centre.y }))
                    s.SetPixel(x, y, *c);
    }

    // ---- slope faces (126 x 100 cells) ----

    constexpr int kFaceW = 126, kFaceH = 100;

    struct FaceStyle {
        Pixel face;
        Pixel lip;
        int crack; // 0 strata, 1 rock cracks
    };

    FaceStyle SoilFace(int palette, const TerrainLook& look)
    {
        switch (palette) {
        case 2:
            return { Rgb(92, 72, 50), Rgb(112, 90, 62), 0 };
        case 3:
            return { Rgb(196, 202, 212), Rgb(232, 236, 240), 0 };
        default:
            return { look.slopeFace, look.slopeLip, 0 };
        }
    }

    // A face closing `rise` pixels above the hex's edge from a to b (cell
    // coordinates): the higher neighbour's edge stands `rise` above it.
    void RaisedFace(
        Surface& s, Point origin, Point a, Point b, int rise, const FaceStyle& style, int crossingWidth, Pixel crossing)
    {
        const Point m { (a.x + b.x) / 2, (a.y + b.y) / 2 };
        for (int x = a.x; x <= b.x; ++x) {
            const int base = a.y + (b.y - a.y) * (x - a.x) / std::max(1, b.x - a.x);
            for (int y = base - rise; y <= base; ++y) {
                const Point p { origin.x + x, origin.y + y };
                const int depth = y - (base - rise);
                Pixel c = Jitter(style.face, { x, y }, 5);
                if (depth < 2)
                    c = style.lip;
                else if (style.crack ? PlaceHash(x / 3, y / 9) % 7 == 0 : depth % 6 == 0)
                    c = Shade(style.face, -24);
                if (crossingWidth > 0 && std::abs(x - m.x) <= crossingWidth / 2)
                    c = std::abs(x - m.x) == crossingWidth / 2 ? Shade(crossing, -40) : crossing;
                s.SetPixel(p.x, p.y, c);
            }
        }
    }

    // The three columns of a block: N, NE, NW; then NE and NW beside an N
    // face. Edges in cell coordinates, from where the painter draws them.
    void RaisedBlock(Surface& s, Point block, const FaceStyle& style, int crossingWidth, Pixel crossing)
    {
        const Point edges[5][2] = { { { 13, 62 }, { 113, 62 } }, { { 38, 38 }, { 88, 81 } }, { { 38, 81 }, { 88, 38 } },
            { { 38, 38 }, { 88, 81 } }, { { 38, 81 }, { 88, 38 } } };
        for (int col = 0; col < 5; ++col)
            for (int diff = 1; diff <= 3; ++diff) {
                // A difference of 3 is drawn 4 pixels higher.
                const int down = diff == 3 ? 4 : 0;
                const Point origin { block.x + col * kFaceW, block.y + (diff - 1) * kFaceH };
                const Point a { edges[col][0].x, edges[col][0].y + down };
                const Point b { edges[col][1].x, edges[col][1].y + down };
                RaisedFace(s, origin, a, b, 12 * diff, style, crossingWidth, crossing);
            }
    }

    // The rim of this hex along a back side toward a lower neighbour (and
    // along N when that neighbour is lower too).
    void LowerRim(Surface& s, Point cell, bool northEast, bool northToo, int width, Pixel colour)
    {
        const Point centre { cell.x + (northEast ? -24 : 150), cell.y + 73 };
        const unsigned sides = (1u << (northEast ? kNE : kNW)) | (northToo ? 1u << kN : 0u);
        PaintCell(
            s, { cell.x, cell.y, cell.x + kFaceW, cell.y + kFaceH }, centre, [&](Point q) -> std::optional<Pixel> {
                if (!OnHexTop(q) || NearestSide2(q, sides) > width * width)
                    return std::nullopt;
                return Jitter(colour, q, 8);
            });
    }

    void DrawSides3D(Surface& s, int palette, const TerrainLook& look)
    {
        const FaceStyle soil = SoilFace(palette, look);
        const bool snow = palette == 3;
        const FaceStyle bank { Shade(soil.face, 10), snow ? Rgb(236, 238, 242) : look.bankLip, 0 };
        const FaceStyle cliff { snow ? Rgb(150, 150, 156) : Rgb(120, 116, 110), Rgb(150, 146, 140), 1 };
        const FaceStyle scarp { snow ? Rgb(170, 150, 140) : Rgb(150, 100, 70), Rgb(176, 126, 90), 1 };
        const FaceStyle beach { snow ? Rgb(220, 216, 206) : Rgb(206, 186, 130), Rgb(226, 208, 156), 0 };
        const Pixel road = snow ? Rgb(220, 220, 226) : Rgb(140, 136, 128);
        const Pixel track = snow ? Rgb(214, 210, 204) : palette == 2 ? Rgb(96, 74, 50) : Rgb(168, 128, 84);
        RaisedBlock(s, { 0, 0 }, soil, 0, 0);
        RaisedBlock(s, { 0, 300 }, bank, 0, 0);
        RaisedBlock(s, { 630, 300 }, cliff, 0, 0);
        RaisedBlock(s, { 0, 600 }, soil, 14, road);
        RaisedBlock(s, { 630, 600 }, scarp, 0, 0);
        RaisedBlock(s, { 0, 900 }, soil, 10, track);
        RaisedBlock(s, { 630, 900 }, soil, 4, track);
        RaisedBlock(s, { 0, 1500 }, beach, 0, 0);
        RaisedBlock(s, { 0, 1800 }, soil, 8, Rgb(90, 70, 56));
        // Toward lower neighbours: NE then NW, first with the N neighbour
        // lower too.
        for (int i = 0; i < 4; ++i) {
            const bool northEast = i % 2 == 0;
            const bool northToo = i < 2;
            LowerRim(s, { 630 + i * kFaceW, 0 }, northEast, northToo, 3, Shade(soil.lip, 30));
            LowerRim(s, { 630 + i * kFaceW, 1200 }, northEast, northToo, 5, cliff.lip);
            LowerRim(s, { i * kFaceW, 1200 }, northEast, northToo, 4, bank.lip);
            LowerRim(s, { 630 + i * kFaceW, 1500 }, northEast, northToo, 5, scarp.lip);
        }
    }

    // ---- waterways and dunes (80 x 40 pieces) ----

    // The sides piece k of the sheet stands for.
    unsigned WaterwayPieceSides(int k)
    {
        switch (k) {
        case 1:
        case 4:
        case 9:
        case 15:
        case 24:
            return 1u << kNE;
        case 2:
        case 11:
        case 14:
        case 17:
        case 22:
            return 1u << kNW;
        case 3:
        case 6:
        case 10:
            return (1u << kN) | (1u << kNE);
        case 16:
        case 19:
        case 23:
            return (1u << kN) | (1u << kNW);
        case 7:
        case 12:
            return 1u << kSE;
        case 20:
        case 25:
            return 1u << kSW;
        default:
            return 1u << kN;
        }
    }

    void DrawWaterways3D(Surface& s, int argument)
    {
        const int kind = argument / 10; // 0 gully, 1 stream, 2 river, 3 dune
        const int soil = argument % 10; // 0 plain, 2 mud, 3 snow
        const bool snow = soil == 3;
        const int width = kind == 2 ? 9 : kind == 1 ? 5 : 7;
        const Pixel bank = snow ? Rgb(236, 238, 242) : soil == 2 ? Rgb(86, 66, 44) : Rgb(118, 96, 62);
        const Pixel inner = kind == 0 ? (snow   ? Rgb(150, 170, 196)
                                    : soil == 2 ? Rgb(64, 48, 32)
                                                : Rgb(92, 72, 48))
            : kind == 3               ? (soil == 2 ? Rgb(176, 150, 104) : Rgb(224, 198, 132))
                                      : (snow ? Rgb(110, 150, 196) : Rgb(56, 104, 176));
        for (int k = 0; k < EdgePieces::kWaterwayPieces; ++k) {
            const Point anchor = EdgePieces::kWaterwayAnchors[static_cast<std::size_t>(k)];
            const Point offset { anchor.x - (k % 3) * 120 - 60, anchor.y - (k / 3) * 46 - 23 };
            const Rect cell { (k % 3) * 80, (k / 3) * 40, (k % 3) * 80 + 80, (k / 3) * 40 + 40 };
            const Point centre { cell.left + 40 - offset.x, cell.top + 20 - offset.y };
            const unsigned sides = WaterwayPieceSides(k);
            PaintCell(s, cell, centre, [&](Point q) -> std::optional<Pixel> {
                const long d2 = NearestSide2(q, sides);
                if (d2 > width * width)
                    return std::nullopt;
                if (kind == 3) // a ridge lit from the N
                    return Jitter(d2 < 4 ? Shade(inner, 24) : q.y < 0 ? Shade(inner, 10) : Shade(inner, -16), q, 4);
                return Jitter(d2 > (width - 2) * (width - 2) ? bank : inner, q, 5);
            });
        }
    }

    // ---- edge pieces ----

    // Kinds: 0 land along water, 1 the same in mud, 2 on snow; 3 grass along
    // a beach, 4 the same in mud; 5 shore along a beach, 6 on snow; 7 wadi
    // banks, 8 in mud; 9 shallows along deep water.
    std::optional<Pixel> EdgeAt(int kind, unsigned sides, Point q)
    {
        if (!OnHexTop(q))
            return std::nullopt;
        static constexpr int kWidth[10] = { 16, 16, 16, 8, 8, 12, 12, 10, 10, 22 };
        const int width = kWidth[std::clamp(kind, 0, 9)] + static_cast<int>(PlaceHash(q.x, q.y) % 3);
        const long d2 = NearestSide2(q, sides);
        if (d2 > width * width)
            return std::nullopt;
        const bool rim = d2 > (width - 4) * (width - 4);
        switch (kind) {
        case 0:
            return Jitter(rim ? Rgb(196, 176, 116) : Rgb(110, 140, 70), q, 6);
        case 1:
            return Jitter(rim ? Rgb(140, 116, 80) : Rgb(100, 80, 56), q, 6);
        case 2:
            return Jitter(rim ? Rgb(200, 210, 220) : Rgb(228, 232, 238), q, 4);
        case 3:
            return Jitter(PlaceHash(q.x / 2, q.y) % 3 ? Rgb(104, 150, 66) : Rgb(190, 180, 120), q, 6);
        case 4:
            return Jitter(PlaceHash(q.x / 2, q.y) % 3 ? Rgb(110, 90, 60) : Rgb(150, 130, 90), q, 6);
        case 5:
            return rim ? Rgb(230, 236, 240) : Jitter(Rgb(214, 196, 140), q, 6);
        case 6:
            return rim ? Rgb(200, 214, 228) : Jitter(Rgb(232, 234, 238), q, 3);
        case 7:
            return Jitter(rim ? Rgb(200, 176, 126) : Rgb(150, 124, 90), q, 6);
        case 8:
            return Jitter(rim ? Rgb(130, 104, 74) : Rgb(96, 74, 52), q, 6);
        default:
            // Shallows fade toward the deep water in a dither.
            if (rim && PlaceHash(q.x, q.y) % 2)
                return std::nullopt;
            return Jitter(Rgb(92, 146, 196), q, 4);
        }
    }

    struct PlacedPiece {
        int slot;
        int kase; // 0 both, 1 first only, 2 second only
        const EdgePieces::Piece* piece;
        unsigned sides;
    };

    std::vector<PlacedPiece> Pieces3D()
    {
        std::vector<PlacedPiece> pieces;
        for (std::size_t i = 0; i < EdgePieces::kSlots3D.size(); ++i) {
            const EdgePieces::Slot& slot = EdgePieces::kSlots3D[i];
            const unsigned first = 1u << slot.firstSide;
            const unsigned second = 1u << slot.secondSide;
            const PlacedPiece cases[3] = { { static_cast<int>(i), 0, &slot.both, first | second },
                { static_cast<int>(i), 1, &slot.firstOnly, first },
                { static_cast<int>(i), 2, &slot.secondOnly, second } };
            for (const PlacedPiece& p : cases)
                if (!p.piece->source.IsEmpty())
                    pieces.push_back(p);
        }
        return pieces;
    }

    // The place of a sheet pixel from the centre of the hex a piece is drawn
    // on (the painter centres the piece on the centre moved by its offset).
    Point PlaceInPiece(const EdgePieces::Piece& piece, int x, int y)
    {
        const Rect& r = piece.source;
        return { piece.dx - r.Width() / 2 + x - r.left, piece.dy - r.Height() / 2 + y - r.top };
    }

    // The pieces overlap in the sheet: a pixel is drawn only where every
    // piece reaching it wants it drawn, in the first one's colour. What a piece draws beyond the hex's
    // front sides does not matter to it: the hexes in front are painted
    // later and cover it.
    void DrawEdges3D(Surface& s, int kind)
    {
        const std::vector<PlacedPiece> pieces = Pieces3D();
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) {
                bool any = false;
                bool agree = true;
                std::optional<Pixel> value;
                for (const PlacedPiece& p : pieces) {
                    if (!p.piece->source.Contains({ x, y }))
                        continue;
                    const Point q = PlaceInPiece(*p.piece, x, y);
                    if (q.y > 0 && !OnHexTop(q))
                        continue;
                    const std::optional<Pixel> v = EdgeAt(kind, p.sides, q);
                    // Opaque in both is agreement enough: the textures of
                    // two places of one band differ only in their grain.
                    if (!any)
                        value = v;
                    else if (v.has_value() != value.has_value())
                        agree = false;
                    any = true;
                }
                if (any && agree && value)
                    s.SetPixel(x, y, *value);
            }
    }

    // ---- walls (108 x 64 pieces) ----

    // The side each column stands on, in cell coordinates: NW and SE, N and
    // S, NE and SW.
    constexpr Point kWallEdge[3][2]
        = { { { 29, 63 }, { 79, 21 } }, { { 4, 32 }, { 104, 32 } }, { { 29, 21 }, { 79, 63 } } };

    void Wall(
        Surface& s, Canvas& canvas, Point cell, int column, int height, Pixel face, Pixel top, int style, bool breached)
    {
        const Point a { cell.x + kWallEdge[column][0].x, cell.y + kWallEdge[column][0].y };
        const Point b { cell.x + kWallEdge[column][1].x, cell.y + kWallEdge[column][1].y };
        const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        for (int i = 0; i <= steps; ++i) {
            const Point p { a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps };
            if (breached && i > steps * 2 / 5 && i < steps * 3 / 5)
                continue;
            int h = height;
            if (style == 1) // hedge: a ragged top
                h += static_cast<int>(PlaceHash(p.x / 3, 7) % 4);
            for (int y = 0; y < h; ++y) {
                Pixel c = y >= h - 2 ? top : face;
                if (style == 2 && (y % 4 == 0 || (p.x + (y / 4) * 3) % 7 == 0))
                    c = Shade(face, -30); // stone courses
                if (style == 1)
                    c = Jitter(c, { p.x, y }, 12);
                s.SetPixel(p.x, p.y - y, c);
            }
        }
        if (breached)
            for (int i = 0; i < 6; ++i) {
                const Point p { (a.x + b.x) / 2 - 8 + i * 3, (a.y + b.y) / 2 - (i % 2) * 3 };
                Disc(canvas, p, 2, Shade(face, -20));
            }
    }

    void DrawWalls3D(Surface& s, int foliage)
    {
        Canvas canvas(s);
        const bool snow = foliage == 3;
        const bool barren = foliage == 2;
        const Pixel leaves = snow ? Rgb(210, 218, 222) : barren ? Rgb(116, 100, 80) : Rgb(50, 110, 46);
        const Pixel stone = Rgb(150, 146, 136);
        const Pixel cap = snow ? Rgb(240, 242, 244) : Rgb(178, 174, 164);
        const Pixel earth = Rgb(120, 96, 64);
        for (int column = 0; column < 3; ++column) {
            const auto cell = [&](int row) { return Point { column * 108, row * 64 }; };
            Wall(s, canvas, cell(2), column, 12, leaves, snow ? cap : Shade(leaves, 30), 1, false);
            Wall(s, canvas, cell(3), column, 7, stone, cap, 2, false);
            Wall(s, canvas, cell(4), column, 18, Rgb(170, 164, 150), cap, 2, false);
            for (int mix = 0; mix < 3; ++mix) {
                // An earth bank with a hedge on it, in three mixes.
                Wall(s, canvas, cell(5 + mix), column, 5, earth, snow ? cap : Shade(earth, 20), 0, false);
                const Point a { cell(5 + mix).x + kWallEdge[column][0].x, cell(5 + mix).y + kWallEdge[column][0].y };
                const Point b { cell(5 + mix).x + kWallEdge[column][1].x, cell(5 + mix).y + kWallEdge[column][1].y };
                for (int i = 0; i <= 8; ++i) {
                    if ((i + mix) % 3 == 0)
                        continue;
                    const Point p { a.x + (b.x - a.x) * i / 8, a.y + (b.y - a.y) * i / 8 - 9 };
                    Disc(canvas, p, 4 + (i + mix) % 3, Shade(leaves, (i % 2) * 16 - 8));
                }
            }
            Wall(s, canvas, cell(8), column, 18, Rgb(170, 164, 150), cap, 2, true);
        }
    }

    // ---- bridges over a water hex (200 x 124) and across sides (64 x 48) ----

    struct BridgeLook {
        Pixel deck;
        Pixel rail;
        Pixel pier;
    };

    // A deck from a to b, standing `lift` above the water, broken in the
    // middle when damaged.
    void Deck(Canvas& canvas, Point a, Point b, int width, int lift, const BridgeLook& look, bool damaged)
    {
        const Point ua { a.x, a.y - lift };
        const Point ub { b.x, b.y - lift };
        for (int i = 1; i < 4; ++i) {
            const Point p { a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4 };
            Line(canvas, p, { p.x, p.y - lift }, look.pier, std::max(2, width / 3));
        }
        const auto span = [&](Point from, Point to) {
            Line(canvas, from, to, look.rail, width + 4);
            Line(canvas, from, to, look.deck, width);
        };
        if (!damaged) {
            span(ua, ub);
            return;
        }
        const Point m1 { ua.x + (ub.x - ua.x) * 2 / 5, ua.y + (ub.y - ua.y) * 2 / 5 };
        const Point m2 { ua.x + (ub.x - ua.x) * 3 / 5, ua.y + (ub.y - ua.y) * 3 / 5 };
        span(ua, m1);
        span(m2, ub);
    }

    BridgeLook Look(bool snow)
    {
        return { snow ? Rgb(226, 228, 232) : Rgb(150, 140, 124), Rgb(80, 70, 60), Rgb(96, 90, 84) };
    }

    void DrawBridges3D(Surface& s, int argument)
    {
        Canvas canvas(s);
        const BridgeLook look = Look(argument & 1);
        // Axes N-S, NE-SW, SE-NW through the hex centre at (100, 81) of a cell.
        const int axes[3][2] = { { kN, kS }, { kNE, kSW }, { kSE, kNW } };
        for (int column = 0; column < 3; ++column)
            for (int damaged = 0; damaged < 2; ++damaged) {
                const Region cell
                    = Region::FromRect({ column * 200, damaged * 124, column * 200 + 200, damaged * 124 + 124 });
                canvas.SetClip(&cell);
                const Point c { column * 200 + 100, damaged * 124 + 81 };
                const Point a = kSideMid[static_cast<std::size_t>(axes[column][0])];
                const Point b = kSideMid[static_cast<std::size_t>(axes[column][1])];
                Deck(canvas, { c.x + a.x, c.y + a.y }, { c.x + b.x, c.y + b.y }, 18, 10, look, damaged == 1);
            }
    }

    void DrawFords3D(Surface& s)
    {
        Canvas canvas(s);
        // Columns N, NE, NW: the hex centre within the cell, and the way to
        // the neighbour's centre across the side.
        const Point centres[3] = { { 32, 48 }, { -30, 36 }, { 94, 36 } };
        const Point across[3] = { { 0, -86 }, { 150, -43 }, { -150, -43 } };
        const int sides[3] = { kN, kNE, kNW };
        const int widths[3] = { 6, 9, 12 };
        for (int column = 0; column < 3; ++column) {
            const Point mid = kSideMid[static_cast<std::size_t>(sides[column])];
            const Point way = across[column];
            const double length = std::hypot(way.x, way.y);
            for (int row = 0; row < 7; ++row) {
                const Region cell = Region::FromRect({ column * 64, row * 48, column * 64 + 64, row * 48 + 48 });
                canvas.SetClip(&cell);
                const Point m { column * 64 + centres[column].x + mid.x, row * 48 + centres[column].y + mid.y };
                // From inside this hex, over the side, into the neighbour.
                const auto at = [&](int t) {
                    return Point { m.x + static_cast<int>(way.x * t / length),
                        m.y + static_cast<int>(way.y * t / length) };
                };
                if (row == 0) {
                    for (int t = -20; t <= 12; t += 4)
                        Disc(canvas, at(t), 3, Rgb(170 + (t / 4 % 2) * 20, 160, 140));
                    continue;
                }
                const int kind = (row - 1) / 2;
                Deck(canvas, at(-22), at(14), widths[kind], 4, Look(false), (row - 1) % 2 == 1);
            }
        }
    }

} // namespace

bool IsHexside3DRecipe(const std::string& recipe)
{
    return recipe == "sides3d" || recipe == "waterway3d" || recipe == "edges3d" || recipe == "walls3d"
        || recipe == "bridges3d" || recipe == "fords3d";
}

void DrawHexside3D(const std::string& recipe, int argument, Surface& s, const TerrainLook& look)
{
    if (recipe == "sides3d")
        DrawSides3D(s, argument, look);
    else if (recipe == "waterway3d")
        DrawWaterways3D(s, argument);
    else if (recipe == "edges3d")
        DrawEdges3D(s, argument);
    else if (recipe == "walls3d")
        DrawWalls3D(s, argument);
    else if (recipe == "bridges3d")
        DrawBridges3D(s, argument);
    else if (recipe == "fords3d")
        DrawFords3D(s);
}

void DrawEdgePieceDiagnostic(Surface& s, int sheet)
{
    const std::vector<PlacedPiece> pieces = Pieces3D();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const PlacedPiece* only = nullptr;
            int count = 0;
            for (const PlacedPiece& p : pieces)
                if (p.piece->source.Contains({ x, y })) {
                    only = &p;
                    ++count;
                }
            if (count == 1)
                s.SetPixel(x, y, DiagnosticColour(sheet, only->slot, only->kase));
        }
}

} // namespace art
