// What the terrain layer draws over the terrain rather than as it: the map
// labels and the compass, hex outlines and contours, the clip regions that
// keep a hex from showing through a higher one in front, the hex shading,
// the mark sprites and cells, and the jump map's miniature samples.

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

#include "mapview/EdgePieces.h"
#include "mapview/TerrainView.h"
#include "model/HexMap.h"

using platform::Point;
using platform::Rect;
using platform::gfx::Canvas;
using platform::gfx::Pixel;
using platform::gfx::Region;

namespace {

constexpr Pixel kBlack = 0x000000;
constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kOutlineGrey = 0x636363; // (99, 99, 99)
constexpr Pixel kContourBrown = 0x734A00; // (115, 74, 0)
// Indexed by a label's colour 0..2; DrawMapLabel draws any other colour in black.
constexpr Pixel kLabelColours[3] = { 0x000000, 0x0000FF, 0x006600 };
// Cell number of the compass rose in the 2D icon sheet, passed to GetUnitCellOrigin.
constexpr int kCompassIcon = 206;
// Eight directions clockwise from north; DrawCompass walks them around the six hex sides, skipping
// east and west.
constexpr const char* kCompassLabels[8] = { "N", "NE", "E", "SE", "S", "SW", "W", "NW" };

std::span<const Point> Points(const Point* points, int count)
{
    // A negative count gives an empty span instead of a huge size from the unsigned cast.
    return { points, static_cast<std::size_t>(std::max(count, 0)) };
}

} // namespace

// ---- labels and the compass ----

const platform::gfx::Font& CTerrainView::GetFont(int index) const
{
    // Out-of-range indices are clamped to the first or last font instead of reading past m_fonts.
    return *m_fonts[static_cast<std::size_t>(std::clamp(index, 0, kLabelFontCount - 1))];
}

int CTerrainView::GetLabelFontIndex(int size) const
{
    const int mode = GetViewMode();
    // Modes 2 and 4 use the size as the index; other modes go one font larger. Example: size 2 in
    // mode 0 gives index 3.
    const int index = mode == 2 || mode == 4 ? size : size + 1;
    // Size 3 outside modes 2 and 4 would pass the last font: it takes the largest.
    return std::clamp(index, 0, kLabelFontCount - 1);
}

const platform::gfx::Font& CTerrainView::GetViewLabelFont() const
{
    switch (GetViewMode()) {
    case 0:
        return GetFont(3);
    case 3:
        return GetFont(2);
    case 2:
        return GetFont(0);
    default:
        return GetFont(1);
    }
}

void CTerrainView::DrawLabelStep()
{
    auto canvas = GetSurfaceCanvas();
    // The black 1-pixel pen and white brush give the boxes that DrawMapLabel and DrawCompass draw
    // with Rectangle their border and fill.
    canvas.SetPen({ kBlack, 1 });
    canvas.SetBrush({ kWhite });
    DrawLabels(canvas);
}

void CTerrainView::DrawLabels(Canvas& canvas)
{
    const HexMap* map = GetMap();
    if (!map)
        return;
    // The compass hex is stored as a map hex and turned to a view hex before drawing.
    const HexPos compass = RotateHex(map->GetCompassHex());
    DrawCompass(canvas, compass.column, compass.row);
    for (const MapLabelNode* node = map->GetLabels().Head(); node; node = node->next)
        DrawMapLabel(canvas, node->value);
}

void CTerrainView::DrawMapLabel(Canvas& canvas, const MapLabel& label)
{
    const auto& g = Geometry();
    // Label positions are fractional; RotateLabelPos turns them for a turned map before the
    // geometry converts them to pixels.
    double fx = label.x;
    double fy = label.y;
    g.RotateLabelPos(fx, fy);
    const Point anchor { g.GetLabelX(fx), g.GetLabelY(fx, fy) };
    // Alignment 0 draws left-aligned text with a leading plus and 2 right-aligned text with a
    // trailing plus, so the plus sits at the anchor; any other value centres the text.
    const int alignment = g.RotateAlignment(label.alignment);

    canvas.Save();
    canvas.SetFont(&GetFont(GetLabelFontIndex(label.size)));
    canvas.SetTextColour(label.colour >= 0 && label.colour <= 2 ? kLabelColours[label.colour] : kBlack);
    std::string text = label.text.str();
    platform::gfx::HAlign h = platform::gfx::HAlign::Centre;
    if (alignment == 0) {
        h = platform::gfx::HAlign::Left;
        text = "+ " + text;
    } else if (alignment == 2) {
        h = platform::gfx::HAlign::Right;
        text += " +";
    }
    canvas.SetTextAlign(h, platform::gfx::VAlign::Baseline);
    const platform::Size extent = canvas.TextExtent(text);
    // The box starts 5 pixels left of the anchor and is 10 pixels wider than the text. Alignment 1
    // shifts it by half the width and alignment 2 by the whole width. Example: anchor x 100, text
    // 40 wide, alignment 1: the box runs from 75 to 125.
    int left = anchor.x - 5;
    if (alignment == 1)
        left -= extent.width / 2;
    else if (alignment == 2)
        left -= extent.width;
    // The top is one text height above the baseline anchor, and the box is 1.5 text heights tall,
    // leaving room below the baseline.
    const int top = anchor.y - extent.height;
    const Rect box { left, top, left + extent.width + 10, top + extent.height + extent.height / 2 };
    // A label wholly off the surface (glyphs may overhang its box a little)
    // draws nothing: skip it.
    const Rect onSurface = box.Offset(canvas.Origin());
    // The test uses the box in surface coordinates (offset by the canvas origin), widened by one
    // text height on every side.
    const Rect widened { onSurface.left - extent.height, onSurface.top - extent.height, onSurface.right + extent.height,
        onSurface.bottom + extent.height };
    if (widened.Intersect(Rect::FromSize(canvas.Target().GetSize())).IsEmpty()) {
        // Restore must also run on this early return to balance the Save above.
        canvas.Restore();
        return;
    }
    canvas.SetTransparentText(true);
    canvas.SetBackColour(kWhite);
    canvas.Rectangle(box);
    canvas.TextOut(anchor, text);
    canvas.Restore();
}

bool CTerrainView::IsViewHexOnMap(int column, int row) const
{
    // Bounds come from the geometry; a view without a map treats every hex as off it.
    return column >= 0 && row >= 0 && column < Geometry().GetMapWidth() && row < Geometry().GetMapHeight()
        && GetMap() != nullptr;
}

bool CTerrainView::GetViewNeighbour(int column, int row, HexSide viewSide, HexPos& viewHex) const
{
    // A turned map is turned whole, so the view's grid is the map's.
    return NeighbourHex(viewSide, column, row, viewHex, Geometry().GetMapWidth(), Geometry().GetMapHeight());
}

void CTerrainView::DrawCompass(Canvas& canvas, int column, int row)
{
    // Drawn only in the normal 2D view and when the hex is on the map; the IsViewHexOnMap check
    // also ensures GetMap() is non-null for the direction read below.
    if (GetViewMode() != kViewMode2DNormal || !IsViewHexOnMap(column, row))
        return;
    const auto& g = Geometry();
    const Point centre = g.GetHexCentre(column, row);
    const BitmapSurface* icons = m_sets[kIcons2D].At(0);
    // A missing or unloaded icon sheet skips the rose, but the direction labels are still drawn.
    if (icons && icons->IsLoaded()) {
        const int size = GetUnitCellSize();
        canvas.DrawSurface({ centre.x - size / 2, centre.y - size / 2 }, icons->Surface(),
            Rect::FromPointSize(GetUnitCellOrigin(kCompassIcon), { size, size }), icons->IsKeyed());
    }
    canvas.Save();
    canvas.SetFont(&GetViewLabelFont());
    canvas.SetTextAlign(platform::gfx::HAlign::Centre, platform::gfx::VAlign::Baseline);
    canvas.SetTransparentText(true);
    // On a turned map every direction is the opposite one.
    int k = ((GetMap()->GetCompassDirection() % 8) + 8 + (IsRotated() ? 4 : 0)) % 8;
    // k advances by 1 after each side, or by 2 after NE and SW to skip E and W. Example: direction
    // 0 on an unturned map labels the sides N, NE, SE, S, SW, NW; on a turned map k starts at 4,
    // giving S, SW, NW, N, NE, SE. The +8 keeps a negative stored direction within 0..7.
    for (HexSide side : { HexSide::North, HexSide::NorthEast, HexSide::SouthEast, HexSide::South, HexSide::SouthWest,
             HexSide::NorthWest }) {
        HexPos n;
        // A side with no neighbour gets no label, but k still advances so the later labels stay in
        // step.
        if (GetViewNeighbour(column, row, side, n)) {
            const char* text = kCompassLabels[k];
            const platform::Size extent = canvas.TextExtent(text);
            const Point c = g.GetHexCentre(n.column, n.row);
            const int left = c.x - extent.width / 2 - 2;
            const int top = c.y - extent.height / 2;
            // The box is 4 pixels wider than the text and 1.25 text heights tall; the text's
            // baseline sits half a text height below the neighbour's centre.
            canvas.Rectangle(Rect { left, top, left + extent.width + 4, top + extent.height + extent.height / 4 });
            canvas.TextOut({ c.x, c.y + extent.height / 2 }, text);
        }
        k = (k + (side == HexSide::NorthEast || side == HexSide::SouthWest ? 2 : 1)) % 8;
    }
    canvas.Restore();
}

// ---- outlines and contours ----

void CTerrainView::DrawOutlinesAndContours(const Rect& mapRect)
{
    // When both options are on, contours take precedence and use a 2-pixel brown pen.
    if (!m_hexOutlines && !m_contours)
        return;
    auto canvas = GetSurfaceCanvas();
    if (m_contours)
        canvas.SetPen({ kContourBrown, 2 });
    else
        canvas.SetPen({ Is3D() ? kBlack : kOutlineGrey, 1 });
    const auto& g = Geometry();
    // Only the hexes that the repainted rectangle touches are drawn.
    const auto range = g.RectToHexRange(mapRect.left, mapRect.top, mapRect.Width(), mapRect.Height());
    // A flat hex with all six neighbours has one outline shape, its upper
    // half: no neighbour's level changes it and its bottom edge is the
    // upper edge of the hex below. Only the map's edge hexes and the raised
    // views need their neighbours.
    const bool flat = !m_contours && Is2D();
    const int q = g.GetTopEdgeHalf();
    const int hr = g.GetHalfRow();
    const int cp = g.GetColumnPitch();
    for (int c = range.firstColumn; c < range.firstColumn + range.columns; ++c) {
        const bool innerColumn = c > 0 && c + 1 < g.GetMapWidth();
        for (int r = range.firstRow; r < range.firstRow + range.rows; ++r) {
            if (!flat || !innerColumn || r <= 0 || r + 1 >= g.GetMapHeight()) {
                DrawHexOutline(canvas, c, r);
                continue;
            }
            const Point centre = g.GetHexCentre(c, r);
            // The upper half runs from the left corner over the two top corners to the right
            // corner. Example: centre (100, 100), pitch 27, top-edge half 9, half row 15 give
            // (82,100), (91,85), (109,85), (118,100).
            const Point upper[4] = { { centre.x - cp + q, centre.y }, { centre.x - q, centre.y - hr },
                { centre.x + q, centre.y - hr }, { centre.x + cp - q, centre.y } };
            canvas.Polyline(upper);
        }
    }
}

void CTerrainView::DrawHexOutline(Canvas& canvas, int column, int row)
{
    std::array<Point, 9> points {};
    std::array<bool, 9> flags {};
    // The outline has up to nine points. In contour mode each segment whose start point is flagged
    // is drawn as its own two-point line; otherwise the whole outline is one polyline.
    const int count = Geometry().GetContourOutline(points, flags, column, row);
    if (m_contours) {
        for (int i = 0; i + 1 < count; ++i)
            if (flags[static_cast<std::size_t>(i)])
                canvas.Polyline(Points(&points[static_cast<std::size_t>(i)], 2));
    } else {
        canvas.Polyline(Points(points.data(), count));
    }
    Point edge[2];
    bool lowerBelow = false;
    // The bottom edge is drawn whenever the geometry gives one in outline mode, and in contour
    // mode only when GetBottomEdge reports lowerBelow.
    if (Geometry().GetBottomEdge(edge[0], edge[1], lowerBelow, column, row) && (!m_contours || lowerBelow))
        canvas.Polyline(Points(edge, 2));
}

// ---- clipping ----

void CTerrainView::SubtractHexSkirt(Region& region, int column, int row) const
{
    const auto skirt = Geometry().GetHexSkirtPolygon(column, row);
    // Cuts the neighbour's skirt polygon out of the region, so drawing clipped to the region
    // cannot cover it.
    region.Diff(Region::FromPolygon(skirt));
}

void CTerrainView::SubtractRaisedFront(int column, int row, Region& region) const
{
    // Only the 3D views have raised fronts; in the other views the region stays whole.
    if (!Is3D())
        return;
    const int level = Geometry().GetViewElevation(column, row);
    // Only the three front neighbours can stand in front of this hex; a strictly higher one has
    // its skirt cut out, and equal or lower ones cut nothing.
    for (HexSide side : { HexSide::SouthWest, HexSide::South, HexSide::SouthEast }) {
        HexPos n;
        if (GetViewNeighbour(column, row, side, n) && Geometry().GetViewElevation(n.column, n.row) > level)
            SubtractHexSkirt(region, n.column, n.row);
    }
}

Region CTerrainView::GetHexClipRegion(int column, int row) const
{
    std::array<Point, 7> points {};
    // The highlight polygon has up to seven points; a negative count gives an empty polygon
    // through Points.
    const int count = Geometry().GetHighlightPolygon(points, column, row);
    Region region = Region::FromPolygon(Points(points.data(), count));
    SubtractRaisedFront(column, row, region);
    return region;
}

Region CTerrainView::GetUnitPictureClipRegion(int column, int row) const
{
    const auto& g = Geometry();
    const Point c = g.GetHexCentre(column, row);
    // The hex picture's box starts at the hex's left corner and at its top edge raised by the
    // skirt depth.
    const int left = c.x - g.GetColumnPitch() + g.GetTopEdgeHalf();
    const int top = c.y - g.GetHalfRow() - g.GetSkirtDepth();
    Region region = Region::FromRect({ left, top, left + g.GetHexPictureWidth(), top + g.GetHexPictureHeight() });
    SubtractRaisedFront(column, row, region);
    return region;
}

void CTerrainView::ClipToHex(int column, int row) { PushClipRegion(GetHexClipRegion(column, row), true); }

void CTerrainView::ClipToHexIntersect(int column, int row)
{
    // Intersects the current clip instead of replacing it, so the clip of the paint in progress
    // stays in force.
    PushClipRegionIntersect(GetHexClipRegion(column, row), true);
}

void CTerrainView::ClipToUnitPicture(int column, int row)
{
    PushClipRegion(GetUnitPictureClipRegion(column, row), true);
}

// ---- shading, cells and sprites ----

void CTerrainView::ShadeHex(int column, int row, bool plain)
{
    const Point c = Geometry().GetHexCentre(column, row);
    // A plain shade ignores night.
    const bool night = !plain && IsNight();
    const int mode = GetViewMode();
    if (Is2D()) {
        // 2D shading cells are 36x30 in the 2D terrain sheet's row at y 660. Mode 1 takes x 36 by
        // day or 108 by night; the other 2D modes take 72 or 144.
        const int x = mode == 1 ? (night ? 108 : 36) : (night ? 144 : 72);
        const int cx = mode == 2 && (row & 1) ? c.x - 1 : c.x;
        const int cy = mode == 1 && (column & 1) ? c.y - 1 : c.y;
        DrawCell(m_sets[kTerrain2D], cx, cy, 36, 30, x, 660);
        return;
    }
    // 3D shading cells are 200x86. By day they sit in row 868 at x 200 for mode 0, 400 for mode 3
    // and 600 otherwise. By night mode 0 takes 800, mode 3 takes 1000, and the rest take x 0, with
    // mode 4 in row 1116.
    int x = mode == 0 ? 200 : mode == 3 ? 400 : 600;
    int y = 868;
    if (night) {
        x = mode == 0 ? 800 : mode == 3 ? 1000 : 0;
        y = mode == 4 ? 1116 : 868;
    }
    DrawCell(m_sets[kSoil3D], c.x, (c.y & 1) ? c.y + 1 : c.y, 200, 86, x, y);
}

void CTerrainView::DrawTerrainCell2D(int column, int row, int a, int b)
{
    const Point c = Geometry().GetHexCentre(column, row);
    // Example: a 2, b 1 gives source (72, 660), since (1 + 21) * 30 = 660.
    DrawCell(m_sets[kTerrain2D], c.x, c.y, 36, 30, a * 36, (b + 21) * 30);
}

void CTerrainView::DrawBridgeCell3D(int column, int row, int a, int b)
{
    const Point c = Geometry().GetHexCentre(column, row);
    // Within the paint's clip: a hex at the range's margin must not draw
    // outside the repainted rectangle.
    ClipToHexIntersect(column, row);
    // Bridge cells are 200x124 with b counted from the third row; the clip is popped straight
    // after so it cannot affect later draws.
    DrawCell(m_sets[kBridges], c.x, c.y, 200, 124, a * 200, (b + 2) * 124);
    PopClipRegion(true);
}

void CTerrainView::DrawSprite3D(int column, int row, int sourceX, int sourceY)
{
    const Point c = Geometry().GetHexCentre(column, row);
    // The sprite cell is raised by GetSpriteLift above the hex centre.
    DrawCell(m_sets[kTerrain3D], c.x, c.y - GetSpriteLift(), 200, 125, sourceX, sourceY);
}

bool CTerrainView::IsBuiltUp(int column, int row) const
{
    const int t = GetEffectiveTerrain(column, row);
    return t == kTerrainSuburb || t == kTerrainCity || t == kTerrainIndustrial || t == kTerrainBuilding;
}

void CTerrainView::DrawMarkSprite3D(int column, int row)
{
    // The parity of column + row alternates neighbouring hexes between two variants.
    DrawSprite3D(column, row, ((column + row) & 1) * 200, 1000);
}

void CTerrainView::DrawOverlayRowSprite3D(int column, int row, int a) { DrawSprite3D(column, row, a * 200, 1125); }

void CTerrainView::DrawFlag10Sprite3D(int column, int row)
{
    const int p = (column + row) & 1;
    // Built-up hexes take the second pair of cells. Example: column 3, row 4, built up gives (1 +
    // 2) * 200 = 600.
    DrawSprite3D(column, row, (p + (IsBuiltUp(column, row) ? 2 : 0)) * 200, 1250);
}

void CTerrainView::DrawFlag800Sprite3D(int column, int row)
{
    // The plain terrain, not the effective one: frozen shallows keep it.
    const HexMap* map = GetMap();
    const HexPos m = RotateHex(column, row);
    // The view hex is turned to a map hex before the map is read; no map or an off-map hex counts
    // as not shallow.
    const bool shallow
        = map && map->IsOnMap(m.column, m.row) && map->GetHex(m.column, m.row).terrain == kTerrainShallowWater;
    DrawSprite3D(column, row, (shallow ? 5 : 4) * 200, 1250);
}

void CTerrainView::DrawFlag20Sprite3D(int column, int row)
{
    DrawSprite3D(column, row, (((column + row) & 1) + 2) * 200, 1000);
}

void CTerrainView::DrawFlag400Sprite3D(int column, int row)
{
    DrawSprite3D(column, row, (((column + row) & 1) + 4) * 200, 1000);
}

void CTerrainView::DrawFlag2000Sprite3D(int column, int row)
{
    // Six variants cycle along column + row; the double modulo keeps a negative sum within 0..5.
    DrawSprite3D(column, row, (((column + row) % 6 + 6) % 6) * 200, 1500);
}

void CTerrainView::DrawBlockSprites3D(int column, int row)
{
    const auto& g = Geometry();
    const Point c = g.GetHexCentre(column, row);
    const int w = g.GetHalfColumn();
    const int h = g.GetHalfRow();
    // Each hex draws up to six 108x64 blocked cells around its centre, and built-up hexes skip the
    // three upper ones. The parity p and its complement q alternate the sheet rows between
    // neighbouring hexes, and the 8- and 32-pixel offsets are scaled to the view.
    const int p = (column + row) & 1;
    const int q = 1 - p;
    const int s8 = ScaleToView(8);
    const int s32 = ScaleToView(32);
    const SheetSet& set = m_sets[kBlocked];
    if (!IsBuiltUp(column, row)) {
        DrawCell(set, c.x - w + s8, c.y - s32, 108, 64, 0, p * 64);
        DrawCell(set, c.x, c.y - h, 108, 64, 108, q * 64);
        DrawCell(set, c.x + w - s8, c.y - s32, 108, 64, 216, p * 64);
    }
    DrawCell(set, c.x + w - s8, c.y + s32 - 2 * s8, 108, 64, 0, q * 64);
    DrawCell(set, c.x - w + s8, c.y + s32 - 2 * s8, 108, 64, 216, q * 64);
    DrawCell(set, c.x, c.y + h - 2 * s8, 108, 64, 108, p * 64);
}

void CTerrainView::GetWaterwayPieceOffset(int& x, int& y, int piece) const
{
    // A piece outside the table leaves x and y unchanged.
    if (piece < 0 || piece >= EdgePieces::kWaterwayPieces)
        return;
    const Point a = EdgePieces::kWaterwayAnchors[static_cast<std::size_t>(piece)];
    // The anchor is measured from the centre of its 120x46 slot in a three-wide grid, then scaled.
    // Example: piece 4 is in slot column 1, row 1, so the offsets are anchor.x - 180 and anchor.y
    // - 69.
    x += ScaleToView(a.x - (piece % 3) * 120 - 60);
    y += ScaleToView(a.y - (piece / 3) * 46 - 23);
}

// ---- miniature samples ----

void CTerrainView::SampleMiniatureSoil(Canvas& canvas, int column, int row, const Rect& to)
{
    const int t = GetEffectiveTerrain(column, row);
    // v picks one of six tile variants. The coordinates are halved to read sheet entry 1, aiming
    // at the centre of the chosen tile.
    const int v = GetTileVariant(column, row, 6, false);
    const BitmapSurface* sheet = nullptr;
    Point from;
    if (t == kTerrainWater || t == kTerrainShallowWater || t == kTerrainImpassible) {
        sheet = m_sets[kTerrain2D].At(1);
        if (t == kTerrainImpassible)
            from = { 18 / 2, 675 / 2 };
        else
            from = { (v * 36 + 18) / 2, (t == kTerrainWater ? 345 : 705) / 2 };
    } else {
        sheet = m_sets[kSoil2D].At(1);
        const int e = Geometry().GetViewElevation(column, row);
        // Soil tiles are 38x32, with the row chosen by the view elevation. Example: v 2, elevation
        // 1 gives (47, 24).
        from = { (v * 38 + 19) / 2, (e * 32 + 16) / 2 };
    }
    // An unloaded sheet leaves the miniature rectangle as it was.
    if (sheet && sheet->IsLoaded())
        canvas.DrawSurface(to.TopLeft(), sheet->Surface(), Rect::FromPointSize(from, to.GetSize()));
}

void CTerrainView::SampleMiniatureTerrain(Canvas& canvas, int column, int row, const Rect& to)
{
    int sheetRow = -1;
    // Only forest and four built-up terrains have a miniature; any other terrain returns before
    // the sheet is touched.
    switch (GetEffectiveTerrain(column, row)) {
    case kTerrainForest:
        sheetRow = 0;
        break;
    case kTerrainIndustrial:
        sheetRow = 7;
        break;
    case kTerrainCity:
        sheetRow = 8;
        break;
    case kTerrainSuburb:
        sheetRow = 9;
        break;
    case kTerrainVillage:
        sheetRow = 10;
        break;
    default:
        return;
    }
    const BitmapSurface* sheet = m_sets[kTerrain2D].At(1);
    if (!sheet || !sheet->IsLoaded())
        return;
    const int v = GetTileVariant(column, row, 6, false);
    // Example: city (row 8) with v 1 gives ((36 + 18) / 2, (240 + 15) / 2) = (27, 127).
    const Point from { (v * 36 + 18) / 2, (sheetRow * 30 + 15) / 2 };
    canvas.DrawSurface(to.TopLeft(), sheet->Surface(), Rect::FromPointSize(from, to.GetSize()), sheet->IsKeyed());
}
