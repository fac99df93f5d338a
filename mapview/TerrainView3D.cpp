// The 3D hex painters of the terrain view. Hexes are painted rows top to
// bottom, odd columns before even ones, and nothing is ever painted under an
// earlier hex: so a hex draws the faces and hexside features of its back
// sides (N, NE, NW), and a front side only where the hex in front will not.

#include <functional>

#include "mapview/EdgePieces.h"
#include "mapview/TerrainView.h"

using platform::Point;
using platform::gfx::Region;

namespace {

// Entry i of every six-entry side array built below from kSides belongs to kSides[i], so entry 0
// is always the North side; the order runs clockwise from North.
constexpr HexSide kSides[6] = { HexSide::North, HexSide::NorthEast, HexSide::SouthEast, HexSide::South,
    HexSide::SouthWest, HexSide::NorthWest };

// Counts deep and shallow water only; beach is treated as land by some callers and as neither by
// others, so each caller tests it separately.
bool IsWaterTerrain(int t) { return t == kTerrainWater || t == kTerrainShallowWater; }

} // namespace

void CTerrainView::Paint3DHexRange(int firstColumn, int firstRow, int columns, int rows)
{
    // Odd columns stand half a row higher: the even hexes of a row cover them.
    const int firstOdd = firstColumn + ((firstColumn & 1) ? 0 : 1);
    // Example: firstColumn 4 gives firstOdd 5 and firstEven 4; firstColumn 3 gives firstOdd 3 and
    // firstEven 4. The & 1 test gives the same results for negative columns in two's complement.
    const int firstEven = firstColumn + ((firstColumn & 1) ? 1 : 0);
    // Rows go top to bottom and each row is finished before the next starts; a range with zero
    // columns or rows paints nothing.
    for (int r = firstRow; r < firstRow + rows; ++r) {
        for (int c = firstOdd; c < firstColumn + columns; c += 2)
            PaintHex3D(c, r);
        for (int c = firstEven; c < firstColumn + columns; c += 2)
            PaintHex3D(c, r);
    }
}

// Each hex is painted in a fixed order: ground tile, low overlay, mark sprite, hexside features,
// walls, then tall overlay. A later step therefore always lands on top of an earlier one within
// the hex.
void CTerrainView::PaintHex3D(int column, int row)
{
    // Hexes outside the map are skipped, so a range may freely overrun the map's edges.
    if (!IsViewHexOnMap(column, row))
        return;
    const int t = GetEffectiveTerrain(column, row);
    // Decides whether the overlay goes under the hexside features and walls (low) or over them
    // (tall).
    const bool low = IsLowOverlayTerrain(t);
    // Water hexes get a water tile in place of the base tile. No low overlay is painted for them
    // before the walls; only a tall overlay can still be painted at the end.
    if (t == kTerrainWater) {
        PaintWaterTile3D(column, row, false);
    } else if (t == kTerrainShallowWater) {
        PaintWaterTile3D(column, row, true);
    } else {
        PaintBaseTile3D(column, row);
        if (low)
            PaintTerrainOverlay3D(column, row);
    }
    // The mark sprite lies on the ground, under every hexside feature and wall of the hex.
    if (HasShownHexFlag80(column, row))
        DrawMarkSprite3D(column, row);
    PaintHexsideFeatures3D(column, row);
    PaintWallFeature3D(column, row, kLayerHedge, 2);
    PaintWallFeature3D(column, row, kLayerStoneWall, 3);
    PaintWallFeature3D(column, row, kLayerHighWall, 4);
    // The double modulo keeps the result in 5..7 even for a negative sum. For example, column 4
    // and row 3 give 7 % 3 = 1 and row 6; column -2 and row 0 give -2 % 3 = -2, then (-2 + 3) % 3
    // = 1 and again row 6.
    const int mixed = ((column + row) % 3 + 3) % 3 + 5;
    // Bocage and reef take the same sheet row, so both vary from hex to hex in the same way.
    PaintWallFeature3D(column, row, kLayerBocage, mixed);
    PaintWallFeature3D(column, row, kLayerReef, mixed);
    // Tall overlays (trees, buildings) stand in front of the walls.
    if (!low)
        PaintTerrainOverlay3D(column, row);
}

// ---- base and water tiles, edge pieces ----

void CTerrainView::PaintBaseTile3D(int column, int row)
{
    const Point c = Geometry().GetHexCentre(column, row);
    // The soil cell is chosen per hex. It is drawn at the hex centre, shifted down by the sprite
    // lift, from a 200 by 124 cell of the soil sheet.
    const Point cell = GetBaseCell3D(column, row);
    // The cell's lowest rows lie below the hex outline: its front wall.
    DrawCell(GetSheets(kSoil3D), c.x, c.y + GetSpriteLift(), 200, 124, cell.x, cell.y);
    const int t = GetEffectiveTerrain(column, row);
    // Grass edges are drawn only on land that is not beach, and not at all under snow. A side is
    // marked only where the neighbour is beach at the same view elevation.
    if (t != kTerrainBeach && !IsWaterTerrain(t) && GetConditions().surface != TerrainConditions::kSnow) {
        std::array<bool, 6> beach {};
        for (int i = 0; i < 6; ++i)
            beach[static_cast<std::size_t>(i)] = IsBeachNeighbourLevel(column, row, kSides[i]);
        PaintEdgePieces3D(column, row, GetSheets(kGrassEdges3D), beach, false, false);
    }
    if (t != kTerrainBeach && !IsWaterTerrain(t)) {
        // Rivers meeting a beach to the N stay on top of this hex's tile.
        HexPos n;
        // This runs only when this hex is land other than beach, a North neighbour exists, and
        // that neighbour is beach.
        if (GetViewNeighbour(column, row, HexSide::North, n) && GetEffectiveTerrain(n.column, n.row) == kTerrainBeach) {
            // The gully sheet stands in for rivers when frozen, matching the choice in
            // PaintHexsideFeatures3D.
            const SheetSet& rivers = GetSheets(Frozen() ? kGullies : kRivers);
            // The NW and NE neighbours' river and stream pieces are drawn again, placed from those
            // neighbours' own centres, so they come out on top of this tile.
            // PaintWaterwayFeature3D returns early for a neighbour with no river side.
            for (HexSide side : { HexSide::NorthWest, HexSide::NorthEast })
                if (GetViewNeighbour(column, row, side, n))
                    PaintWaterwayFeature3D(n.column, n.row, kLayerRiver, kLayerStream, rivers);
        }
    }
    // Wadi edges go on each side whose neighbour exists and is not wadi; a side on the map's edge
    // gets no edge piece.
    if (t == kTerrainWadi) {
        std::array<bool, 6> other {};
        for (int i = 0; i < 6; ++i)
            other[static_cast<std::size_t>(i)] = IsNonWadiNeighbour(column, row, kSides[i]);
        PaintEdgePieces3D(column, row, GetSheets(kWadiEdges), other, false, false);
    }
}

void CTerrainView::PaintWaterTile3D(int column, int row, bool shallow)
{
    const Point c = Geometry().GetHexCentre(column, row);
    // One of the variants picks the source column, 200 pixels apart. The shallow tile lies 86
    // pixels below the deep one on the same sheet.
    DrawCell(GetSheets(kWater), c.x, c.y, 200, 86, GetTileVariant(column, row, 6, true) * 200, shallow ? 86 : 0);
    // Shore and shallow pieces are left out when frozen. The land edges below are drawn in either
    // case.
    if (!Frozen()) {
        // Deep water shows its shallows, shallow water its beaches. A single
        // piece of an N slot is cut to the hex where the diagonal neighbour
        // will not draw the matching piece itself.
        const int hexType = shallow ? kTerrainShallowWater : kTerrainWater;
        // Deep water marks its shallow-water neighbours, and shallow water marks its beach
        // neighbours.
        const int edgeType = shallow ? kTerrainBeach : kTerrainShallowWater;
        const auto isEdge = [&](int col, int r, HexSide side) {
            HexPos n;
            return GetViewNeighbour(col, r, side, n) && GetEffectiveTerrain(n.column, n.row) == edgeType;
        };
        std::array<bool, 6> edge {};
        for (int i = 0; i < 6; ++i)
            edge[static_cast<std::size_t>(i)] = isEdge(column, row, kSides[i]);
        // A clip is needed only when the N side has an edge and the diagonal side has none.
        // Example for deep water: N is shallow, NW is not shallow, and the NW hex is deep with a
        // shallow NE neighbour; the NW hex draws its own matching piece, so no clip is made. If
        // the NW hex were land, the piece would be clipped.
        const auto clipRule = [&](HexSide diagonal, HexSide across) {
            if (!edge[0] || edge[static_cast<std::size_t>(HexSideIndex(diagonal))])
                return false;
            HexPos p;
            // With no diagonal neighbour (the map's edge), the piece is never clipped.
            if (!GetViewNeighbour(column, row, diagonal, p))
                return false;
            return !(GetEffectiveTerrain(p.column, p.row) == hexType && isEdge(p.column, p.row, across));
        };
        const bool clipNW = clipRule(HexSide::NorthWest, HexSide::NorthEast);
        // The mirror of the rule above: the NE diagonal is checked for an edge across its NW side.
        const bool clipNE = clipRule(HexSide::NorthEast, HexSide::NorthWest);
        // Only deep water passes shallowSet, which also clips single pieces in slots 2 and 5.
        if (shallow)
            PaintEdgePieces3D(column, row, GetSheets(kShoreEdge3D), edge, clipNW, clipNE);
        else
            PaintEdgePieces3D(column, row, GetSheets(kShallowEdge3D), edge, clipNW, clipNE, true);
    }
    // Land edges are painted last, over any shore or shallow pieces.
    std::array<bool, 6> land {};
    for (int i = 0; i < 6; ++i)
        land[static_cast<std::size_t>(i)] = IsLandNeighbour(column, row, kSides[i]);
    PaintEdgePieces3D(column, row, GetSheets(kEdges3D), land, false, false);
}

void CTerrainView::PaintEdgePieces3D(int column, int row, const SheetSet& set, const std::array<bool, 6>& sides,
    bool clipNW, bool clipNE, bool shallowSet)
{
    const Point c = Geometry().GetHexCentre(column, row);
    // Each slot spans two sides. Its piece is picked by which of the two are set: both, only the
    // first, or only the second. A slot with neither is skipped.
    for (std::size_t i = 0; i < EdgePieces::kSlots3D.size(); ++i) {
        const EdgePieces::Slot& slot = EdgePieces::kSlots3D[i];
        const bool first = sides[static_cast<std::size_t>(slot.firstSide)];
        const bool second = sides[static_cast<std::size_t>(slot.secondSide)];
        if (!first && !second)
            continue;
        const EdgePieces::Piece& piece = first && second ? slot.both : first ? slot.firstOnly : slot.secondOnly;
        // A slot may have no art for a given combination; an empty source rectangle draws nothing.
        if (piece.source.IsEmpty())
            continue;
        bool clip = false;
        // Only a first-side-only piece is ever clipped. Slot 0 follows clipNE and slot 1 follows
        // clipNW.
        if (first && !second)
            clip = (i == 0 && clipNE) || (i == 1 && clipNW) || ((i == 2 || i == 5) && shallowSet);
        // Within the paint's own clip, so a hex at the range's margin draws
        // nothing outside the repainted rectangle.
        if (clip)
            PushClipRegionIntersect(Region::FromPolygon(Geometry().GetHexPolygon(column, row)), true);
        // The piece's offsets are scaled to the view, but its size and place on the sheet are
        // given in sheet pixels.
        DrawCell(set, c.x + ScaleToView(piece.dx), c.y + ScaleToView(piece.dy), piece.source.Width(),
            piece.source.Height(), piece.source.left, piece.source.top);
        // Every push is matched by a pop before the next slot, so the clip stack is back as it was
        // when the method returns.
        if (clip)
            PopClipRegion(true);
    }
}

namespace {

// The terrain and level of a view hex's neighbour; false when there is none.
template <class View> bool NeighbourTerrain(const View& view, int column, int row, HexSide side, int& terrain)
{
    HexPos n;
    // On false, terrain is left unwritten, which is why every caller sets it to 0 first.
    if (!view.GetViewNeighbour(column, row, side, n))
        return false;
    terrain = view.GetEffectiveTerrain(n.column, n.row);
    return true;
}

} // namespace

bool CTerrainView::IsBeachNeighbourLevel(int column, int row, HexSide side) const
{
    HexPos n;
    // The beach must also stand at the same view elevation as this hex; a beach above or below
    // does not count.
    return GetViewNeighbour(column, row, side, n) && GetEffectiveTerrain(n.column, n.row) == kTerrainBeach
        && Geometry().GetViewElevation(n.column, n.row) == Geometry().GetViewElevation(column, row);
}

bool CTerrainView::IsNonWadiNeighbour(int column, int row, HexSide side) const
{
    int t = 0;
    // A missing neighbour gives false, as does one that is wadi.
    return NeighbourTerrain(*this, column, row, side, t) && t != kTerrainWadi;
}

bool CTerrainView::IsLandNeighbour(int column, int row, HexSide side) const
{
    int t = 0;
    // Land here means terrain that is neither deep water, shallow water nor beach.
    return NeighbourTerrain(*this, column, row, side, t) && !IsWaterTerrain(t) && t != kTerrainBeach;
}

bool CTerrainView::IsBeachNeighbour(int column, int row, HexSide side) const
{
    int t = 0;
    // Unlike IsBeachNeighbourLevel, the two elevations are not compared here.
    return NeighbourTerrain(*this, column, row, side, t) && t == kTerrainBeach;
}

bool CTerrainView::IsShallowNeighbour(int column, int row, HexSide side) const
{
    int t = 0;
    // True only when the neighbour exists and is shallow water; deep water does not count.
    return NeighbourTerrain(*this, column, row, side, t) && t == kTerrainShallowWater;
}

// ---- hexside features ----

void CTerrainView::PaintHexsideFeatures3D(int column, int row)
{
    // The second argument names the layer the feature joins with. Path joins unpaved, unpaved
    // joins road, road joins unpaved, and rail, with -1, joins nothing.
    PaintLinearFeature3D(column, row, kLayerPath, kLayerUnpaved, GetSheets(kPaths3D));
    PaintLinearFeature3D(column, row, kLayerUnpaved, kLayerRoad, GetSheets(kUnpaved3D));
    PaintLinearFeature3D(column, row, kLayerRoad, kLayerUnpaved, GetSheets(kRoads3D));
    PaintLinearFeature3D(column, row, kLayerRail, -1, GetSheets(kRailroad));
    // Layer -1 draws plain faces toward every higher or lower back neighbour. Escarpment,
    // embankment and cliff then draw their own faces only on the sides those layers hold, on top
    // of the plain ones.
    for (int layer : { -1, kLayerEscarpment, kLayerEmbankment, kLayerCliff })
        PaintSlopeFaces3D(column, row, layer);
    const bool frozen = Frozen();
    PaintWaterwayFeature3D(column, row, kLayerGully, kLayerStream, GetSheets(kGullies));
    // When frozen, streams and rivers are drawn from the gully sheet, like gullies.
    PaintWaterwayFeature3D(column, row, kLayerStream, kLayerRiver, GetSheets(frozen ? kGullies : kStreams));
    PaintWaterwayFeature3D(column, row, kLayerRiver, kLayerStream, GetSheets(frozen ? kGullies : kRivers));
    PaintWaterwayFeature3D(column, row, kLayerDune, kLayerDune, GetSheets(kSandDune));
    const SheetSet& fords = GetSheets(kFords);
    // Fords are not drawn when frozen. The bridges use sheet rows 1, 3 and 5, and a damaged side
    // moves each down one row.
    if (!frozen)
        PaintBridges3D(column, row, kLayerFord, 0, fords);
    PaintBridges3D(column, row, kLayerLightBridge, 1, fords);
    PaintBridges3D(column, row, kLayerMediumBridge, 3, fords);
    PaintBridges3D(column, row, kLayerHeavyBridge, 5, fords);
    PaintRoadBridge3D(column, row);
}

void CTerrainView::PaintLinearFeature3D(int column, int row, int layer, int joinLayer, const SheetSet& set)
{
    // Only the fixed 164 by 86 cell size is added; all the joining work happens in
    // PaintRoadLikeFeature.
    PaintRoadLikeFeature(column, row, layer, joinLayer, set, { 164, 86 });
}

void CTerrainView::PaintBridges3D(int column, int row, int layer, int sheetRow, const SheetSet& set)
{
    const HexSideSet sides = GetViewFeatureSides(column, row, layer);
    if (sides.IsEmpty())
        return;
    struct Back {
        HexSide side;
        int sourceX, dx, dy;
    };
    // Only the back sides have art, 64 pixels apart on the sheet. Front-side bridges are left to
    // the hex in front.
    static constexpr Back kBack[3]
        = { { HexSide::North, 0, 0, -24 }, { HexSide::NorthEast, 64, 62, -12 }, { HexSide::NorthWest, 128, -62, -12 } };
    const int level = Geometry().GetViewElevation(column, row);
    const Point c = Geometry().GetHexCentre(column, row);
    for (const Back& b : kBack) {
        if (!sides.Contains(b.side))
            continue;
        HexPos n;
        // A back side toward a lower neighbour is skipped.
        if (GetViewNeighbour(column, row, b.side, n) && Geometry().GetViewElevation(n.column, n.row) < level)
            continue;
        // Example: a damaged medium bridge side uses row 3 + 1 = 4, so source y is 192.
        const int y = (sheetRow + (IsBridgeSideDamaged(column, row, b.side) ? 1 : 0)) * 48;
        DrawCell(set, c.x + ScaleToView(b.dx), c.y + ScaleToView(b.dy), 64, 48, b.sourceX, y);
    }
}

void CTerrainView::PaintRoadBridge3D(int column, int row)
{
    // Only deep or shallow water hexes carry a road bridge sprite.
    if (!IsWaterTerrain(GetEffectiveTerrain(column, row)))
        return;
    const HexMap* map = GetMap();
    // Map data is read in map coordinates, so the view hex is rotated first, and each side below
    // goes through RotateHexSide.
    const HexPos m = RotateHex(column, row);
    if (!map || !map->IsOnMap(m.column, m.row))
        return;
    // N, NE and SE give one axis for each pair of opposite sides; the sprite for axis a sits at
    // source x a * 200.
    const HexSide axes[3] = { HexSide::North, HexSide::NorthEast, HexSide::SouthEast };
    for (int a = 0; a < 3; ++a) {
        if (!map->HasRoadThrough(m.column, m.row, Geometry().RotateHexSide(axes[a])))
            continue;
        const Point c = Geometry().GetHexCentre(column, row);
        DrawCell(
            GetSheets(kBridges), c.x, c.y - GetSpriteLift(), 200, 124, a * 200, HasHexFlag200(column, row) ? 124 : 0);
        // Only the first axis with a road through it is drawn, so a hex shows at most one bridge
        // sprite.
        return;
    }
}

void CTerrainView::PaintWallFeature3D(int column, int row, int layer, int sheetRow)
{
    const HexSideSet sides = GetViewFeatureSides(column, row, layer);
    if (sides.IsEmpty())
        return;
    const auto& g = Geometry();
    const Point c = g.GetHexCentre(column, row);
    const int hc = g.GetHalfColumn();
    const int hr = g.GetHalfRow();
    const int s32 = ScaleToView(32);
    const int level = g.GetViewElevation(column, row);
    const auto draw = [&](HexSide side, int x, int y) {
        const int i = HexSideIndex(side);
        // Side indexes 2 and 5 share source column 0, indexes 0 and 3 use column 108, and indexes
        // 1 and 4 use column 216.
        const int sourceX = (i == 5 || i == 2) ? 0 : (i == 0 || i == 3) ? 108 : 216;
        // Only the high wall has a damaged row (8); other walls keep their own row even when a
        // side is marked damaged.
        const int r = layer == kLayerHighWall && IsBridgeSideDamaged(column, row, side) ? 8 : sheetRow;
        DrawCell(GetSheets(kBlocked), x, y, 108, 64, sourceX, r * 64);
    };
    // Back sides; on a side toward a higher neighbour the piece stands on
    // the neighbour's edge instead.
    struct Back {
        HexSide side;
        // Example: the NW piece normally sits at (c.x - hc, c.y - s32) and the N piece at (c.x,
        // c.y - hr).
        int dx, dy; // from this hex: in half columns, and less scaled 32 or half a row
        int ndx; // from the neighbour, in half columns
    };
    for (const Back& b : { Back { HexSide::NorthWest, -1, 1, 1 }, Back { HexSide::North, 0, 0, 0 },
             Back { HexSide::NorthEast, 1, 1, -1 } }) {
        if (!sides.Contains(b.side))
            continue;
        const int less = b.dy ? s32 : 0;
        HexPos n;
        // Example: toward a higher NW neighbour, the piece moves to (nc.x + hc, nc.y + hr - s32).
        // Toward a higher N neighbour, it moves to (nc.x, nc.y + hr).
        if (GetViewNeighbour(column, row, b.side, n) && g.GetViewElevation(n.column, n.row) > level) {
            const Point nc = g.GetHexCentre(n.column, n.row);
            draw(b.side, nc.x + b.ndx * hc, nc.y + hr - less);
        } else {
            draw(b.side, c.x + b.dx * hc, b.dy ? c.y - s32 : c.y - hr);
        }
    }
    // Front sides belong to the hex in front, unless this is the map's edge.
    for (const Back& f : { Back { HexSide::SouthEast, 1, 1, 0 }, Back { HexSide::SouthWest, -1, 1, 0 },
             Back { HexSide::South, 0, 0, 0 } }) {
        HexPos n;
        // A front side is skipped when the neighbour exists, whatever its height.
        if (!sides.Contains(f.side) || GetViewNeighbour(column, row, f.side, n))
            continue;
        // Example: the SE piece sits at (c.x + hc, c.y + hr - s32) and the S piece at (c.x, c.y +
        // hr).
        draw(f.side, c.x + f.dx * hc, c.y + hr - (f.dy ? s32 : 0));
    }
}

// ---- overlays ----

void CTerrainView::PaintTerrainOverlay3D(int column, int row)
{
    switch (GetEffectiveTerrain(column, row)) {
    case kTerrainForest:
    case kTerrainVillage:
    case kTerrainOrchard:
    case kTerrainSwamp:
    case kTerrainPalmTrees:
    case kTerrainLightJungle:
    case kTerrainJungle:
        // A wooded or village hex with a road on any side gets the road-aware overlay in place of
        // the plain one, and nothing else.
        if (!GetRoadSides(column, row).IsEmpty()) {
            PaintOverlayAlongRoads3D(column, row);
            return;
        }
        break;
    default:
        break;
    }
    PaintOverlay3D(column, row);
}

void CTerrainView::PaintOverlayAlongRoads3D(int column, int row)
{
    const int highlight = GetHexDamageVariant(column, row);
    // Here the damage highlight always goes under the overlay.
    if (highlight != -1)
        DrawOverlayRowSprite3D(column, row, highlight);
    // Each kind's first row: trees, but villages in the terrain sheet.
    static constexpr int kBase[] = { -1, 2, 9, 5, 7, 5, 7 };
    // k is filled in by PickRoadAwareOverlay. It indexes a grid six cells wide: column k % 6, row
    // base + k / 6.
    int k = 0;
    const RoadAwareKind kind = PickRoadAwareOverlay(column, row, k);
    // kBase is indexed by the kind's value. A -1 entry draws nothing further, though any highlight
    // has already been drawn.
    const int base = kBase[static_cast<int>(kind)];
    if (base < 0)
        return;
    const bool village = kind == RoadAwareKind::Village || kind == RoadAwareKind::VillageRubble;
    const Family family = village ? kTerrain3D : kTrees;
    const Point c = Geometry().GetHexCentre(column, row);
    // Example: k = 8 with base 2 gives source x 400 and row 3, so source y is 375.
    DrawCell(GetSheets(family), c.x, c.y - GetSpriteLift(), 200, 125, (k % 6) * 200, (base + k / 6) * 125);
}

void CTerrainView::PaintOverlay3D(int column, int row)
{
    const int t = GetEffectiveTerrain(column, row);
    Family family = kTerrain3D;
    // A row of -1 means no overlay sprite is drawn; any highlight still is.
    int sheetRow = -1;
    int x = GetTileVariant(column, row, 6, true) * 200;
    // A rubble hex switches to row 7. Its column is a three-way variant offset by firstColumn, so
    // village and suburb rubble start at column 0 and city and industrial rubble at column 3.
    const auto rubble = [&](int firstColumn) {
        if (!HasHexFlag100(column, row))
            return false;
        x = (GetTileVariant(column, row, 3, true) + firstColumn) * 200;
        sheetRow = 7;
        return true;
    };
    const int soil = GetConditions().surface;
    switch (t) {
    case kTerrainForest:
    case kTerrainSwamp:
    case kTerrainLightJungle:
        family = kTrees;
        sheetRow = 0;
        break;
    case kTerrainOrchard:
        family = kTrees;
        sheetRow = 1;
        break;
    case kTerrainPalmTrees:
        family = kTrees;
        sheetRow = 6;
        break;
    case kTerrainJungle:
        family = kTrees;
        sheetRow = 8;
        break;
    case kTerrainBuilding:
        sheetRow = 1;
        break;
    case kTerrainField:
    case kTerrainCactus:
        sheetRow = 0;
        break;
    case kTerrainVineyard:
    case kTerrainKunai:
        sheetRow = 11;
        break;
    case kTerrainVillage:
    case kTerrainSuburb:
        if (!rubble(0))
            sheetRow = t == kTerrainVillage ? 5 : 4;
        break;
    case kTerrainCity:
    case kTerrainIndustrial:
        if (!rubble(3))
            sheetRow = t == kTerrainCity ? 3 : 2;
        break;
    case kTerrainRicePaddy:
        family = kPaddies;
        // Surface values 1 to 3 select paddy rows 2 to 4; any other value uses row 1.
        sheetRow = soil >= 1 && soil <= 3 ? soil + 1 : 1;
        break;
    case kTerrainFloodedPaddy:
        family = kPaddies;
        // A flooded paddy shows row 4 under snow and row 0 otherwise.
        sheetRow = soil == TerrainConditions::kSnow ? 4 : 0;
        break;
    default:
        break;
    }
    const int highlight = GetHexDamageVariant(column, row);
    // Low crops would hide the highlight: it goes over them.
    const bool after = t == kTerrainField || t == kTerrainRicePaddy || t == kTerrainKunai;
    if (highlight != -1 && !after)
        DrawOverlayRowSprite3D(column, row, highlight);
    if (sheetRow >= 0) {
        const Point c = Geometry().GetHexCentre(column, row);
        DrawCell(GetSheets(family), c.x, c.y - GetSpriteLift(), 200, 125, x, sheetRow * 125);
    }
    if (highlight != -1 && after)
        DrawOverlayRowSprite3D(column, row, highlight);
}

// ---- slope faces ----

void CTerrainView::PaintSlopeFaces3D(int column, int row, int layer)
{
    // Faces toward higher neighbours are drawn on all three back sides. Faces toward lower
    // neighbours are drawn only on NW and NE.
    for (HexSide side : { HexSide::North, HexSide::NorthWest, HexSide::NorthEast })
        PaintRaisedNeighbourFace3D(column, row, layer, side);
    for (HexSide side : { HexSide::NorthWest, HexSide::NorthEast })
        PaintLowerNeighbourFace3D(column, row, layer, side);
}

bool CTerrainView::HoldsViewSide(int column, int row, int layer, HexSide side) const
{
    const HexMap* map = GetMap();
    const HexPos m = RotateHex(column, row);
    // An out-of-range layer, a missing map or an off-map hex all give false.
    return layer >= 0 && layer < kFeatureLayerCount && map && map->IsOnMap(m.column, m.row)
        && map->GetFeatureLayer(m.column, m.row, layer).Contains(Geometry().RotateHexSide(side));
}

int CTerrainView::GetViewNeighbourLevel(int column, int row, HexSide side, bool& exists) const
{
    HexPos n;
    exists = GetViewNeighbour(column, row, side, n);
    // When there is no neighbour, exists is false and 0 is returned; callers must test exists and
    // not the level.
    return exists ? Geometry().GetViewElevation(n.column, n.row) : 0;
}

void CTerrainView::PaintRaisedNeighbourFace3D(int column, int row, int layer, HexSide side)
{
    // With layer -1 the face is drawn on every side; otherwise only where that layer holds the
    // side.
    if (layer != -1 && !HoldsViewSide(column, row, layer, side))
        return;
    const int level = Geometry().GetViewElevation(column, row);
    bool exists = false;
    const int other = GetViewNeighbourLevel(column, row, side, exists);
    // Only a neighbour strictly higher than this hex gets a face.
    if (!exists || other <= level)
        return;
    int sx = 0;
    int sy = 0;
    // The feature crossing the side shows on the face.
    if (HoldsViewSide(column, row, kLayerRail, side))
        sy += 1800;
    else if (HoldsViewSide(column, row, kLayerRoad, side))
        sy += 600;
    else if (HoldsViewSide(column, row, kLayerUnpaved, side))
        sy += 900;
    else if (HoldsViewSide(column, row, kLayerPath, side)) {
        sx += 630;
        sy += 900;
    }
    const HexMap* map = GetMap();
    const HexPos m = RotateHex(column, row);
    HexPos n;
    GetMapNeighbour(column, row, side, n);
    // A beach face drawn between two beach hexes replaces any feature offset chosen above.
    if (map->GetTerrain(m.column, m.row) == kTerrainBeach && map->GetTerrain(n.column, n.row) == kTerrainBeach) {
        sx = 0;
        sy = 1500;
    }
    // A slope layer's face replaces both the feature and the beach choice.
    if (layer == kLayerCliff) {
        sx = 630;
        sy = 300;
    } else if (layer == kLayerEmbankment) {
        sx = 0;
        sy = 300;
    } else if (layer == kLayerEscarpment) {
        sx = 630;
        sy = 600;
    }
    const Point c = Geometry().GetHexCentre(column, row);
    int x = c.x;
    int y = c.y - Geometry().GetHalfRow() + ScaleToView(12);
    // Faces for two and three levels; a greater height shows the face of one.
    const int difference = other - level;
    // Example: a road on the NE side, a higher N neighbour and a difference of 2 give sx 378 and
    // sy 700.
    if (difference == 2) {
        sy += 100;
    } else if (difference == 3) {
        sy += 200;
        y -= ScaleToView(4);
    }
    bool northExists = false;
    const bool northHigher = GetViewNeighbourLevel(column, row, HexSide::North, northExists) > level && northExists;
    if (side == HexSide::North) {
        y -= ScaleToView(24);
    } else if (side == HexSide::NorthEast) {
        // The N side keeps its base column. NE adds 126, or 378 when the North neighbour is
        // higher; NW adds 252, or 504.
        sx += northHigher ? 378 : 126;
        x += ScaleToView(75);
    } else {
        sx += northHigher ? 504 : 252;
        x -= ScaleToView(75);
    }
    DrawCell(GetSheets(kSides3D), x, y, 126, 100, sx, sy);
}

void CTerrainView::PaintLowerNeighbourFace3D(int column, int row, int layer, HexSide side)
{
    if (layer != -1 && !HoldsViewSide(column, row, layer, side))
        return;
    const HexMap* map = GetMap();
    const HexPos m = RotateHex(column, row);
    // No lower face is drawn from a beach hex, nor when the map or the hex is missing.
    if (!map || !map->IsOnMap(m.column, m.row) || map->GetTerrain(m.column, m.row) == kTerrainBeach)
        return;
    const int level = Geometry().GetViewElevation(column, row);
    bool exists = false;
    // Only a neighbour strictly lower than this hex gets a face.
    if (GetViewNeighbourLevel(column, row, side, exists) >= level || !exists)
        return;
    bool northExists = false;
    const bool northLower = GetViewNeighbourLevel(column, row, HexSide::North, northExists) < level && northExists;
    // The column depends on whether the North neighbour is lower; embankment uses its own pair of
    // columns. Example: a cliff on the NW side with a lower North neighbour gives sx 756 and sy
    // 1200.
    int sx = northLower ? 630 : 882;
    int sy = 0;
    if (layer == kLayerCliff) {
        sy = 1200;
    } else if (layer == kLayerEmbankment) {
        sx = northLower ? 0 : 252;
        sy = 1200;
    } else if (layer == kLayerEscarpment) {
        sy = 1500;
    }
    const Point c = Geometry().GetHexCentre(column, row);
    int x = c.x;
    if (side == HexSide::NorthEast) {
        x += ScaleToView(87);
    } else {
        sx += 126;
        x -= ScaleToView(87);
    }
    DrawCell(GetSheets(kSides3D), x, c.y - Geometry().GetHalfRow() + ScaleToView(20), 126, 100, sx, sy);
}

// ---- waterways ----

namespace {

// The pieces of one N-side join: toward the NW or the NE diagonal.
struct NorthJoin {
    // The three sets of piece numbers hold the choices for the three cases in
    // PaintWaterwayFeature3D's loop; kJoinNE mirrors kJoinNW with its own numbers.
    HexSide diagonal; // P's side
    HexSide other; // the other back diagonal
    HexSide frontDiagonal; // the front side below the diagonal (SW for NW)
    HexSide otherFront; // SE for NW
    int joined, joinedHolding, joinedHigher; // case 1
    int diagonalPlain, diagonalHigher, diagonalNoNorth; // case 2: 17, 22, 14 on the NW side
    int northPlain, northHigher, northNoNeighbour; // case 3: 18, 21, 13 on the NW side
};

// Piece numbers index a sheet three cells wide. Piece 16, for example, is at column 1 and row 5,
// so source (80, 200).
constexpr NorthJoin kJoinNW { HexSide::NorthWest, HexSide::NorthEast, HexSide::SouthWest, HexSide::SouthEast, 16, 19,
    23, 17, 22, 14, 18, 21, 13 };
constexpr NorthJoin kJoinNE { HexSide::NorthEast, HexSide::NorthWest, HexSide::SouthEast, HexSide::SouthWest, 3, 6, 10,
    4, 9, 1, 5, 8, 0 };

} // namespace

void CTerrainView::PaintWaterwayFeature3D(int column, int row, int layer, int partnerLayer, const SheetSet& set)
{
    const HexMap* map = GetMap();
    const HexPos m = RotateHex(column, row);
    // A hex with no side on this layer draws nothing, even when the partner layer holds sides.
    if (!map || !map->IsOnMap(m.column, m.row) || map->GetFeatureLayer(m.column, m.row, layer).IsEmpty())
        return;
    struct Near {
        bool exists = false;
        HexPos hex;
        int level = 0;
        // Only deep water sets this flag; shallow water counts as dry ground in the tests below.
        bool water = false;
    };
    const int level = Geometry().GetViewElevation(column, row);
    const auto near = [&](HexSide side) {
        Near n;
        n.exists = GetViewNeighbour(column, row, side, n.hex);
        if (n.exists) {
            n.level = Geometry().GetViewElevation(n.hex.column, n.hex.row);
            n.water = GetEffectiveTerrain(n.hex.column, n.hex.row) == kTerrainWater;
        }
        return n;
    };
    // A hex holds a side when the layer or its partner holds it.
    const auto holds = [&](const Near& n, HexSide side) {
        if (!n.exists)
            return false;
        const HexPos nm = RotateHex(n.hex.column, n.hex.row);
        // The side is rotated with the hex, so the test reads map data.
        return HasSideOnEitherLayer(nm.column, nm.row, Geometry().RotateHexSide(side), layer, partnerLayer);
    };
    const auto layerHolds = [&](HexSide side) { return HoldsViewSide(column, row, layer, side); };
    // Unlike layerHolds, this counts the partner layer too, so the join pieces can link up with
    // the partner feature.
    const bool selfHoldsNorth
        = HasSideOnEitherLayer(m.column, m.row, Geometry().RotateHexSide(HexSide::North), layer, partnerLayer);
    const Point c = Geometry().GetHexCentre(column, row);
    const auto draw = [&](int piece) {
        int x = c.x;
        int y = c.y;
        GetWaterwayPieceOffset(x, y, piece);
        // Each piece is an 80 by 40 cell placed by GetWaterwayPieceOffset.
        DrawCell(set, x, y, 80, 40, (piece % 3) * 80, (piece / 3) * 40);
    };
    const Near north = near(HexSide::North);
    const Near south = near(HexSide::South);
    const Near nw = near(HexSide::NorthWest);
    const Near ne = near(HexSide::NorthEast);
    const Near sw = near(HexSide::SouthWest);
    const Near se = near(HexSide::SouthEast);
    // A piece that ends short when the neighbour below does not carry the
    // feature on toward this hex.
    const auto endsAt
        = [&](const Near& n, HexSide a, HexSide b) { return n.exists && !n.water && !holds(n, a) && !holds(n, b); };

    // The SW piece is drawn only when the SW neighbour is missing or higher and the South
    // neighbour is not higher: piece 20 when South ends there, otherwise 25.
    if (layerHolds(HexSide::SouthWest) && (!sw.exists || sw.level > level) && !(south.exists && south.level > level))
        draw(endsAt(south, HexSide::North, HexSide::NorthWest) ? 20 : 25);
    // The NW piece is drawn unless the NW neighbour is lower; it ends short (piece 2) when the SW
    // neighbour carries nothing on N or NE.
    if (layerHolds(HexSide::NorthWest) && !(nw.exists && nw.level < level))
        draw(endsAt(sw, HexSide::North, HexSide::NorthEast) ? 2 : 11);
    // Each join picks at most one piece, by the first case that applies: a full join with a North
    // side, the diagonal alone, or the North side alone. With two passes, the North side can be
    // drawn once from each piece set.
    for (const NorthJoin& j : { kJoinNW, kJoinNE }) {
        const Near& p = j.diagonal == HexSide::NorthWest ? nw : ne;
        const Near& q = north;
        const bool pNotLower = !p.exists || p.level >= level;
        const bool qNotLower = !q.exists || q.level >= level;
        const bool pHigher = p.exists && p.level > level;
        const bool pHoldsOther = holds(p, j.other);
        // Example for the NW pass: NW is held, NW and N are not lower, this hex holds N, and the
        // NW neighbour holds NE and is higher, which gives piece 23.
        if (layerHolds(j.diagonal) && pNotLower && selfHoldsNorth && qNotLower) {
            draw(pHoldsOther ? (pHigher ? j.joinedHigher : j.joinedHolding) : j.joined);
        } else if (layerHolds(j.diagonal) && pNotLower) {
            int piece = 0;
            const bool pAndQ = p.exists && q.exists && pHoldsOther;
            if (pHigher) {
                if (pAndQ && q.level >= p.level)
                    piece = j.diagonalPlain;
                else if (q.exists && !q.water && !holds(q, j.frontDiagonal) && !holds(q, HexSide::South))
                    piece = j.diagonalNoNorth;
                else
                    piece = j.diagonalHigher;
            } else {
                // Example: p is level with this hex, q is lower than p, and p holds the other
                // diagonal; the NW pass then draws piece 22.
                if (pAndQ && q.level < p.level)
                    piece = j.diagonalHigher;
                else if (selfHoldsNorth && (!q.exists || q.water))
                    piece = j.diagonalHigher;
                else if (p.exists && !p.water && !pHoldsOther)
                    piece = j.diagonalNoNorth;
                else
                    piece = j.diagonalPlain;
            }
            draw(piece);
        } else if (layerHolds(HexSide::North) && qNotLower) {
            int piece = 0;
            if (pHigher) {
                if (p.exists && q.exists && pHoldsOther && q.level >= p.level)
                    piece = j.northPlain;
                else if (q.exists && !q.water && !holds(q, j.frontDiagonal))
                    piece = j.northNoNeighbour;
                else
                    piece = j.northHigher;
            } else {
                // The short piece is used only when p is dry land carrying neither the other
                // diagonal nor the other front side.
                piece = p.exists && !p.water && !pHoldsOther && !holds(p, j.otherFront) ? j.northNoNeighbour
                                                                                        : j.northPlain;
            }
            draw(piece);
        }
    }
    // The mirror of the NW piece: it ends short (piece 15) when the SE neighbour carries nothing
    // on N or NW, otherwise it is piece 24.
    if (layerHolds(HexSide::NorthEast) && !(ne.exists && ne.level < level))
        draw(endsAt(se, HexSide::North, HexSide::NorthWest) ? 15 : 24);
    // The mirror of the SW piece: piece 7 when South carries nothing on N or NE, otherwise 12.
    if (layerHolds(HexSide::SouthEast) && (!se.exists || se.level > level) && !(south.exists && south.level > level))
        draw(endsAt(south, HexSide::North, HexSide::NorthEast) ? 7 : 12);
}
