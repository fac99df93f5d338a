// The 2D hex painters of the terrain view: base cells, hexside lines,
// crossings and roads, overlays, and the edge pieces along water and beaches.

#include <initializer_list>

#include "mapview/EdgePieces.h"
#include "mapview/TerrainView.h"

using platform::Point;

namespace {

// The top of the beach cells in the 2D soil sheet; PaintBaseCell2D takes one of six 38 x 32 cells
// across it.
constexpr int kBeachRowY = 416;

// Deep and shallow water count as water here; beach does not, so LandNeighbours has to exclude
// beach on its own.
bool IsWaterTerrain(int t) { return t == kTerrainWater || t == kTerrainShallowWater; }

// The three sides a hex draws hexside features on.
constexpr HexSide kOwnSides[3] = { HexSide::North, HexSide::NorthEast, HexSide::SouthEast };

// Whether the map hex holds a side on any of the layers. Most hexes hold
// none, and one look at the record spares the painters' own lookups.
bool HasAnyLayer(const HexMap* map, HexPos m, std::initializer_list<int> layers)
{
    // With no map, or with a hex off the map, the hex counts as holding nothing, so the painters
    // that call this return at once.
    if (!map || !map->IsOnMap(m.column, m.row))
        return false;
    const HexRecord& hex = map->GetHex(m.column, m.row);
    // The layer numbers index the record's layer array directly. The first non-empty layer ends
    // the search.
    for (int layer : layers)
        if (!hex.layers[static_cast<std::size_t>(layer)].IsEmpty())
            return true;
    return false;
}

} // namespace

// Maps the effective terrain to a road-aware kind and sets k to that kind's cell. Forest, swamp
// and light jungle share table A under the Forest kind. A village with flag 100 turns to rubble,
// and its k is one of three tile variants rather than a table entry. For RoadAwareKind::None, k is
// left unchanged. The kind's integer value indexes kBase in PaintOverlayAroundRoads2D, so the
// enum's order has to match that table.
CTerrainView::RoadAwareKind CTerrainView::PickRoadAwareOverlay(int column, int row, int& k) const
{
    switch (GetEffectiveTerrain(column, row)) {
    case kTerrainForest:
    case kTerrainSwamp:
    case kTerrainLightJungle:
        k = PickRoadAwareCellA(column, row);
        return RoadAwareKind::Forest;
    case kTerrainJungle:
        k = PickRoadAwareCellA(column, row);
        return RoadAwareKind::Jungle;
    case kTerrainVillage:
        if (HasHexFlag100(column, row)) {
            k = GetTileVariant(column, row, 3, true);
            return RoadAwareKind::VillageRubble;
        }
        k = PickRoadAwareCellB(column, row);
        return RoadAwareKind::Village;
    case kTerrainOrchard:
        k = PickRoadAwareCellC(column, row);
        return RoadAwareKind::Orchard;
    case kTerrainPalmTrees:
        k = PickRoadAwareCellC(column, row);
        return RoadAwareKind::Palms;
    default:
        return RoadAwareKind::None;
    }
}

// PaintBaseCell2D uses this test to decide whether to draw the terrain overlay straight after the
// soil cell.
bool CTerrainView::IsLowOverlayTerrain(int terrain)
{
    switch (terrain) {
    case kTerrainField:
    case kTerrainVineyard:
    case kTerrainCactus:
    case kTerrainHammada:
    case kTerrainScrub:
    case kTerrainSoftSand:
    case kTerrainWadi:
    case kTerrainRicePaddy:
    case kTerrainFloodedPaddy:
    case kTerrainKunai:
        return true;
    default:
        return false;
    }
}

// Water and shallow water take the water cell from the 2D terrain sheet. Beach takes a beach cell
// and then grass edges toward land neighbours. Any other terrain takes its soil cell from
// GetBaseCell2D. For example, beach variant 4 reads the cell at x 152, y 416.
void CTerrainView::PaintBaseCell2D(int column, int row)
{
    const int t = GetEffectiveTerrain(column, row);
    const Point c = Geometry().GetHexCentre(column, row);
    if (t == kTerrainWater) {
        PaintWaterCell2D(column, row, false);
    } else if (t == kTerrainShallowWater) {
        PaintWaterCell2D(column, row, true);
    } else if (t == kTerrainBeach) {
        DrawCell(GetSheets(kSoil2D), c.x, c.y, 38, 32, GetTileVariant(column, row, 6, false) * 38, kBeachRowY);
        PaintGrassEdges2D(column, row);
    } else {
        const Point cell = GetBaseCell2D(column, row);
        DrawCell(GetSheets(kSoil2D), c.x, c.y, 38, 32, cell.x, cell.y);
    }
    if (IsLowOverlayTerrain(t))
        PaintTerrainOverlay2D(column, row);
}

void CTerrainView::PaintWaterCell2D(int column, int row, bool shallow)
{
    const bool frozen = GetConditions().water == TerrainConditions::kFrozen;
    // Frozen wins over depth, so any frozen water uses row 360. Otherwise shallow water uses row
    // 690 and deep water row 330; the variant steps x by 36.
    const int y = frozen ? 360 : shallow ? 690 : 330;
    const Point c = Geometry().GetHexCentre(column, row);
    DrawCell(GetSheets(kTerrain2D), c.x, c.y, 36, 30, GetTileVariant(column, row, 6, true) * 36, y);
    // Draws the edge pieces toward the land sides of the water hex.
    PaintWaterEdges2D(column, row);
    // Shallow-water and shore neighbours have no 2D pieces.
}

void CTerrainView::PaintTerrainOverlay2D(int column, int row)
{
    const int t = GetEffectiveTerrain(column, row);
    // Only these six terrains consult the road sides. With at least one road side, the overlay
    // cell is chosen so it leaves room for the roads.
    const bool aware = t == kTerrainForest || t == kTerrainVillage || t == kTerrainOrchard || t == kTerrainPalmTrees
        || t == kTerrainLightJungle || t == kTerrainJungle;
    if (aware && !GetRoadSides(column, row).IsEmpty())
        PaintOverlayAroundRoads2D(column, row);
    else
        PaintOverlay2D(column, row);
}

void CTerrainView::PaintOverlayAroundRoads2D(int column, int row)
{
    // The first row of each kind's cells in the 2D terrain sheet.
    static constexpr int kBase[] = { -1, 13, 29, 16, 19, 18, 27 };
    // k stays 0 when the kind is None; that case returns before k is used.
    int k = 0;
    // The kind's value selects the first sheet row: None -1, Forest 13, Jungle 29, Village 16,
    // VillageRubble 19, Orchard 18, Palms 27.
    const int base = kBase[static_cast<int>(PickRoadAwareOverlay(column, row, k))];
    if (base < 0)
        return;
    const Point c = Geometry().GetHexCentre(column, row);
    // Cells are laid out six to a row. For example, Village with k 8 draws x 72, y (16 + 1) * 30 =
    // 510.
    DrawCell(GetSheets(kTerrain2D), c.x, c.y, 36, 30, (k % 6) * 36, (base + k / 6) * 30);
}

void CTerrainView::PaintOverlay2D(int column, int row)
{
    const int t = GetEffectiveTerrain(column, row);
    // Rubble matters to built-up terrain only; the flag is asked there.
    const bool builtUp = t == kTerrainIndustrial || t == kTerrainCity || t == kTerrainSuburb || t == kTerrainVillage;
    // The hex flag is asked only for built-up terrain, so other terrain never queries the display
    // layer.
    const bool rubble = builtUp && HasHexFlag100(column, row);
    // The default column is one of six variants. Rubble and impassible terrain overwrite it below.
    int x = GetTileVariant(column, row, 6, true) * 36;
    int y = -1;
    switch (t) {
    case kTerrainForest:
    case kTerrainSoftSand:
    case kTerrainLightJungle:
        y = 0;
        break;
    case kTerrainOrchard:
        y = 30;
        break;
    case kTerrainRough:
        y = 60;
        break;
    case kTerrainMarsh:
        // In region 2 marsh uses the swamp row (120); elsewhere it uses the scrub row (90).
        y = GetMap() && GetMap()->GetRegion() == 2 ? 120 : 90;
        break;
    case kTerrainScrub:
        y = 90;
        break;
    case kTerrainSwamp:
        y = 120;
        break;
    case kTerrainField:
    case kTerrainCactus:
        y = 150;
        break;
    case kTerrainBuilding:
        y = 180;
        break;
    case kTerrainIndustrial:
    case kTerrainCity:
        if (rubble) {
            // Rubble shares row 570. Industrial and city take columns 3..5, while suburb and
            // village (below) take columns 0..2.
            x = (GetTileVariant(column, row, 3, true) + 3) * 36;
            y = 570;
        } else {
            y = t == kTerrainCity ? 240 : 210;
        }
        break;
    case kTerrainHammada:
        y = 210;
        break;
    case kTerrainSuburb:
    case kTerrainVillage:
        if (rubble) {
            x = GetTileVariant(column, row, 3, true) * 36;
            y = 570;
        } else {
            y = t == kTerrainSuburb ? 270 : 300;
        }
        break;
    case kTerrainImpassible:
        x = 0;
        y = 660;
        break;
    case kTerrainVineyard:
    case kTerrainFloodedPaddy:
        y = 720;
        break;
    case kTerrainWadi:
    case kTerrainRicePaddy:
        y = 750;
        break;
    case kTerrainPalmTrees:
        y = 780;
        break;
    case kTerrainJungle:
        y = 840;
        break;
    case kTerrainKunai:
        y = 960;
        break;
    default:
        // Terrain not listed here has no 2D overlay, and nothing is drawn.
        return;
    }
    const Point c = Geometry().GetHexCentre(column, row);
    DrawCell(GetSheets(kTerrain2D), c.x, c.y, 36, 30, x, y);
}

void CTerrainView::PaintHexsideLines2D(int column, int row)
{
    // The test runs on the rotated (map) hex, so a hex without any hexside layer skips all twelve
    // lookups below.
    if (!HasAnyLayer(GetMap(), RotateHex(column, row),
            { kLayerStream, kLayerRiver, kLayerHedge, kLayerBocage, kLayerGully, kLayerDune, kLayerHighWall,
                kLayerStoneWall, kLayerReef, kLayerEmbankment, kLayerCliff, kLayerEscarpment }))
        return;
    const bool frozen = GetConditions().water == TerrainConditions::kFrozen;
    // Frozen streams and rivers use sheet row 2, the same row gullies use.
    PaintSideFeature2D(column, row, kLayerStream, frozen ? 2 : 0);
    PaintSideFeature2D(column, row, kLayerRiver, frozen ? 2 : 1);
    PaintSideFeature2D(column, row, kLayerHedge, 7);
    PaintSideFeature2D(column, row, kLayerBocage, 10);
    PaintSideFeature2D(column, row, kLayerGully, 2);
    PaintSideFeature2D(column, row, kLayerDune, 14);
    PaintSideFeature2D(column, row, kLayerHighWall, 12);
    PaintSideFeature2D(column, row, kLayerStoneWall, 11);
    PaintSideFeature2D(column, row, kLayerReef, 10);
    // Slopes are drawn side by side from the upper hex only, unlike the packed side cells above.
    PaintSlopeFeature2D(column, row, kLayerEmbankment, 8);
    PaintSlopeFeature2D(column, row, kLayerCliff, 6);
    PaintSlopeFeature2D(column, row, kLayerEscarpment, 13);
}

Point CTerrainView::GetSideFeatureCell2D(int sheetRow, unsigned sideValue)
{
    const int s = static_cast<int>(sideValue);
    // The side value s (1..7) picks one of seven 42 x 36 cells in a row. For the values
    // PaintSideFeature2D passes, (s - 1) / 7 is 0, so the cell stays on sheetRow; s 5 gives x 168.
    return { ((s - 1) % 7) * 42, (sheetRow + (s - 1) / 7) * 36 };
}

void CTerrainView::PaintSideFeature2D(int column, int row, int layer, int sheetRow)
{
    const HexMap* map = GetMap();
    const HexPos m = RotateHex(column, row);
    if (!map || !map->IsOnMap(m.column, m.row))
        return;
    // Only the three lowest bits of the view-turned side set are kept, giving a value from 0 to 7.
    const unsigned s = Geometry().RotateHexSideSet(map->GetFeatureLayer(m.column, m.row, layer)).Value() & 7u;
    if (s == 0)
        return;
    const Point cell = GetSideFeatureCell2D(sheetRow, s);
    const Point c = Geometry().GetHexCentre(column, row);
    DrawCell(GetSheets(kSides2D), c.x, c.y, 42, 36, cell.x, cell.y);
}

void CTerrainView::PaintSlopeFeature2D(int column, int row, int layer, int sheetRow)
{
    const HexMap* map = GetMap();
    const HexPos m = RotateHex(column, row);
    if (!map || !map->IsOnMap(m.column, m.row))
        return;
    // The set is in map orientation. The loop below walks view sides and turns each one to test
    // membership.
    const HexSideSet set = map->GetFeatureLayer(m.column, m.row, layer);
    if (set.IsEmpty())
        return;
    const int level = map->GetElevationLevel(m.column, m.row);
    const Point c = Geometry().GetHexCentre(column, row);
    for (HexSide side(1); side.IsValid(); side.Next()) {
        if (!set.Contains(Geometry().RotateHexSide(side)))
            continue;
        // A slope is drawn only from its upper side.
        HexPos across;
        // When a neighbour stands higher, that neighbour draws the slope. A side with no neighbour
        // is drawn from this hex.
        if (GetMapNeighbour(column, row, side, across) && map->GetElevationLevel(across.column, across.row) > level)
            continue;
        // The sheet column is the view side's index, at 42 pixels each.
        DrawCell(GetSheets(kSides2D), c.x, c.y, 42, 36, HexSideIndex(side) * 42, sheetRow * 36);
    }
}

void CTerrainView::PaintCrossings2D(int column, int row)
{
    // Bridges, roads and a road's bridge over water all need a crossing
    // layer; damaged-bridge marks come from the game.
    if (!HasAnyLayer(GetMap(), RotateHex(column, row),
            { kLayerFord, kLayerLightBridge, kLayerMediumBridge, kLayerHeavyBridge, kLayerPath, kLayerUnpaved,
                kLayerRail, kLayerRoad })) {
        // Even without crossing layers, the game may report damaged bridge sides, so their marks
        // are still drawn.
        PaintDamagedBridgeMarks2D(column, row);
        return;
    }
    // Fords are not drawn while the water is frozen.
    if (GetConditions().water != TerrainConditions::kFrozen)
        PaintBridgeFeature2D(column, row, kLayerFord);
    PaintBridgeFeature2D(column, row, kLayerLightBridge);
    PaintBridgeFeature2D(column, row, kLayerMediumBridge);
    PaintBridgeFeature2D(column, row, kLayerHeavyBridge);
    // Later calls draw on top. A layer joins its joinLayer only when the joinLayer's number is
    // below its own (see PaintRoadLikeFeature); rail passes itself, so it never joins.
    PaintLinearFeature2D(column, row, kLayerPath, kLayerUnpaved, GetSheets(kPaths2D));
    PaintLinearFeature2D(column, row, kLayerUnpaved, kLayerRoad, GetSheets(kUnpaved2D));
    PaintLinearFeature2D(column, row, kLayerRail, kLayerRail, GetSheets(kRail2D));
    PaintLinearFeature2D(column, row, kLayerRoad, kLayerUnpaved, GetSheets(kRoads2D));
    PaintRoadBridgeOverWater2D(column, row);
    PaintDamagedBridgeMarks2D(column, row);
}

void CTerrainView::PaintBridgeFeature2D(int column, int row, int layer)
{
    const HexMap* map = GetMap();
    const HexPos m = RotateHex(column, row);
    if (!map || !map->IsOnMap(m.column, m.row))
        return;
    // The set is turned to view sides and only the own sides are drawn. Each of the other three
    // sides is a neighbour's N, NE or SE side, so every shared side comes from just one hex.
    const HexSideSet set = Geometry().RotateHexSideSet(map->GetFeatureLayer(m.column, m.row, layer));
    for (HexSide side : kOwnSides)
        if (set.Contains(side))
            PaintBridgeSide2D(column, row, layer, side);
}

void CTerrainView::PaintBridgeSide2D(int column, int row, int layer, HexSide side)
{
    // Heavy, medium and light bridges have rows of their own. Any other layer, here the ford, uses
    // row 324.
    int y = 0;
    switch (layer) {
    case kLayerHeavyBridge:
        y = 180;
        break;
    case kLayerMediumBridge:
        y = 144;
        break;
    case kLayerLightBridge:
        y = 108;
        break;
    default:
        y = 324;
        break;
    }
    const Point c = Geometry().GetHexCentre(column, row);
    DrawCell(GetSheets(kSides2D), c.x, c.y, 42, 36, HexSideIndex(side) * 42, y);
}

void CTerrainView::PaintLinearFeature2D(int column, int row, int layer, int joinLayer, const SheetSet& set)
{
    PaintRoadLikeFeature(column, row, layer, joinLayer, set, { 36, 30 });
}

void CTerrainView::PaintRoadLikeFeature(
    int column, int row, int layer, int joinLayer, const SheetSet& set, platform::Size cellSize)
{
    const int t = GetEffectiveTerrain(column, row);
    // Built-up hexes show no road-like cell in 2D.
    if (t == kTerrainSuburb || t == kTerrainCity || t == kTerrainIndustrial)
        return;
    const HexMap* map = GetMap();
    const HexPos m = RotateHex(column, row);
    // Hexes that the map reports as a road across water get no road cell from this function.
    if (!map || !map->IsOnMap(m.column, m.row) || map->IsRoadAcrossWater(m.column, m.row))
        return;
    HexSideSet s = Geometry().RotateHexSideSet(map->GetFeatureLayer(m.column, m.row, layer));
    // A path or an unpaved track runs on into the road that meets it.
    if (joinLayer >= 0 && joinLayer < layer && !s.IsEmpty())
        s.Add(Geometry().RotateHexSideSet(map->GetFeatureLayer(m.column, m.row, joinLayer)).Value());
    if (s.IsEmpty())
        return;
    const Point cell = GetRoadCell(s);
    // A negative x means the sheet has no cell for this combination of sides, and nothing is
    // drawn.
    if (cell.x < 0)
        return;
    const Point c = Geometry().GetHexCentre(column, row);
    DrawCell(set, c.x, c.y, cellSize.width, cellSize.height, cell.x, cell.y);
}

void CTerrainView::PaintRoadBridgeOverWater2D(int column, int row)
{
    if (!IsWaterTerrain(GetEffectiveTerrain(column, row)))
        return;
    const HexMap* map = GetMap();
    const HexPos m = RotateHex(column, row);
    if (!map || !map->IsOnMap(m.column, m.row))
        return;
    int index = -1;
    // Only the first own side (N 0, NE 1, SE 2) that a road runs through is drawn.
    for (int i = 0; i < 3 && index < 0; ++i)
        if (map->HasRoadThrough(m.column, m.row, Geometry().RotateHexSide(kOwnSides[i])))
            index = i;
    if (index < 0)
        return;
    if (HasHexFlag200(column, row))
        index += 3;
    const Point c = Geometry().GetHexCentre(column, row);
    DrawCell(GetSheets(kTerrain2D), c.x, c.y, 36, 30, index * 36, 600);
}

void CTerrainView::PaintDamagedBridgeMarks2D(int column, int row)
{
    // Marks are rare: the sides are asked first, the places only for a mark.
    bool damaged[3];
    bool any = false;
    for (int i = 0; i < 3; ++i)
        any |= damaged[i] = IsBridgeSideDamaged(column, row, kOwnSides[i]);
    if (!any)
        return;
    // View mode 2 draws from the half-size icon sheet; every other mode uses the full-size sheet.
    // An empty sheet draws nothing.
    const BitmapSurface* icons = GetSheets(kIcons2D).At(GetViewMode() == 2 ? 1 : 0);
    if (!icons)
        return;
    const auto& g = Geometry();
    const Point c = g.GetHexCentre(column, row);
    const int h = g.GetHalfRow();
    const int w = g.GetHalfColumn();
    // These are the midpoints of the N, NE and SE edges, in the order of kOwnSides.
    const Point centres[3] = { { c.x, c.y - h }, { c.x + w, c.y - h / 2 }, { c.x + w, c.y + h / 2 } };
    const Point source = GetUnitCellOrigin(36);
    for (int i = 0; i < 3; ++i)
        if (damaged[i])
            DrawSurface({ centres[i].x - 16, centres[i].y - 16, centres[i].x + 16, centres[i].y + 16 }, *icons, source);
}

std::array<bool, 6> CTerrainView::LandNeighbours(int column, int row) const
{
    std::array<bool, 6> land {};
    const HexMap* map = GetMap();
    if (!map)
        return land;
    // Entries follow view side indices. With no map or no neighbour, an entry stays false. Land
    // means any terrain other than water or beach under the view's conditions.
    for (int index = 0; index < 6; ++index) {
        HexPos n;
        if (!GetMapNeighbour(column, row, NthHexSide(index), n))
            continue;
        const int t = map->GetEffectiveTerrain(n.column, n.row, GetConditions());
        land[static_cast<std::size_t>(index)] = !IsWaterTerrain(t) && t != kTerrainBeach;
    }
    return land;
}

void CTerrainView::PaintGrassEdges2D(int column, int row)
{
    // Under snow cover no grass edges are drawn around the beach.
    if (GetConditions().surface == TerrainConditions::kSnow)
        return;
    PaintEdgePieces2D(column, row, GetSheets(kGrassEdges2D), LandNeighbours(column, row));
}

void CTerrainView::PaintWaterEdges2D(int column, int row)
{
    PaintEdgePieces2D(column, row, GetSheets(kEdges2D), LandNeighbours(column, row));
}

void CTerrainView::PaintEdgePieces2D(int column, int row, const SheetSet& set, const std::array<bool, 6>& land)
{
    const Point c = Geometry().GetHexCentre(column, row);
    // Each slot covers two sides. Its piece depends on which of them is land: both, the first
    // only, or the second only. Neither draws nothing. The offset is scaled to the view, while the
    // source stays in full-size cell units.
    for (const auto& slot : EdgePieces::kSlots) {
        const bool first = land[static_cast<std::size_t>(slot.firstSide)];
        const bool second = land[static_cast<std::size_t>(slot.secondSide)];
        if (!first && !second)
            continue;
        const auto& piece = first && second ? slot.both : first ? slot.firstOnly : slot.secondOnly;
        DrawCell(set, c.x + ScaleToView(piece.dx), c.y + ScaleToView(piece.dy), piece.source.Width(),
            piece.source.Height(), piece.source.left, piece.source.top);
    }
}
