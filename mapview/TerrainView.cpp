/*
 * Draws a hex terrain map, in 2D or 3D view modes, onto the window surface it gets from
 * CHexMapWnd. Bitmap sheets are loaded by file name and cached by asset key, then grouped into
 * families with one sheet per zoom level. The terrain conditions (surface, water, foliage) and the
 * map's region choose which file stems load, and a change to either reloads them. Painting runs
 * from Redraw, scrolling or single-hex repaints through PaintMapRect: it clips, fills the backdrop
 * outside the map, paints the hex range in layered passes, and then adds the hot-spot outline and
 * labels. View hexes go through RotateHex before the map is read, and m_ready keeps Redraw idle
 * while a battle attach or view-mode change is under way.
 */
#include "mapview/TerrainView.h"

#include <algorithm>

#include "model/HexMap.h"
#include "platform/core/Cursors.h"
#include "platform/gfx/Region.h"

using platform::Point;
using platform::Rect;
using platform::Size;
using platform::gfx::Region;

namespace {

// Black fill for the area outside the map, and for the whole rect when no map is attached.
constexpr platform::gfx::Pixel kBackdrop = 0x000000;
// Colour of the hot-spot outline, which is drawn with a 2-pixel pen.
constexpr platform::gfx::Pixel kHotSpotRed = 0xFF0000;

// Stems of table A by soil state (brown, green, mud, snow).
struct SoilStems {
    // Indexed by m_conditions.surface from 0 to 3; each entry is a file stem to which LoadSet2D or
    // LoadSet3D appends a suffix such as "2d.bmp".
    const char* stem[4];
};
// For example, surface 2 loads Mud2d.bmp and Mud1d.bmp into kSoil2D, and Mud3d.bmp through
// Mud5d.bmp into kSoil3D.
constexpr SoilStems kStemsSoil { { "Brown", "Green", "Mud", "Snow" } };
constexpr SoilStems kStemsSides3D { { "Sides", "Sides", "MudSides", "SnowSides" } };
constexpr SoilStems kStemsTerrain3D { { "Terrain", "Terrain", "Terrain", "SnowTerrain" } };
constexpr SoilStems kStemsRoads3D { { "Roads", "Roads", "MudPavedRoads", "SnowPaved" } };
constexpr SoilStems kStemsUnpaved3D { { "Unpaved", "Unpaved", "MudRoads", "SnowUnpaved" } };
constexpr SoilStems kStemsPaths3D { { "Paths", "Paths", "Paths", "SnowPaths" } };
constexpr SoilStems kStemsGullies { { "Gullies", "Gullies", "MudGullies", "SnowGullies" } };
constexpr SoilStems kStemsStreams { { "Streams", "Streams", "Streams", "SnowStreams" } };
constexpr SoilStems kStemsRivers { { "Rivers", "Rivers", "Rivers", "SnowRivers" } };
constexpr SoilStems kStemsEdges2D { { "Edges", "Edges", "Edges", "SnowEdges" } };
constexpr SoilStems kStemsEdges3D { { "Edges", "Edges", "MudEdges", "SnowEdges" } };
constexpr SoilStems kStemsGrass { { "GrassEdges", "GrassEdges", "MudGrassEdges", "GrassEdges" } };
constexpr SoilStems kStemsShore { { "ShoreEdge", "ShoreEdge", "ShoreEdge", "SnowShoreEdge" } };
constexpr SoilStems kStemsWadi { { "WadiEdges", "WadiEdges", "MudWadiEdges", "WadiEdges" } };
constexpr SoilStems kStemsDunes { { "SandDune", "SandDune", "MudSandDune", "SandDune" } };
constexpr SoilStems kStemsRailroad { { "Railroad", "Railroad", "MudRailroad", "SnowRailroad" } };
// Indexed by m_conditions.foliage from 0 to 3, in an order that differs from the soil tables.
constexpr const char* kTreeStems[4] = { "GreenTrees", "BrownTrees", "BarrenTrees", "SnowTrees" };
constexpr const char* kBlockedStems[4] = { "Blocked", "Blocked", "BarrenBlocked", "SnowBlocked" };
// Only a map whose GetRegion() equals this value loads wadi edges and sand dunes.
constexpr int kDesertTheme = 2;

} // namespace

// Builds the label fonts and the elevation shading at once, so GetElevationBand has valid factors
// before any sheet is loaded.
CTerrainView::CTerrainView(const HexMap* map)
    : CHexMapWnd(map)
{
    // Pixel heights of the bold label fonts, one per font slot.
    static constexpr int kHeights[kLabelFontCount] = { 10, 14, 18, 24 };
    for (int i = 0; i < kLabelFontCount; ++i)
        m_fonts[static_cast<std::size_t>(i)]
            = std::make_unique<platform::gfx::Font>(platform::gfx::FontSpec { "Times Roman", kHeights[i], 700 });
    // With no map, both the lowest and highest levels are 0 and the range falls back to 1.
    ComputeElevationShading();
}

// Null while the window has no host; every loader checks for this before touching files.
platform::AssetFiles* CTerrainView::Assets() const { return Host() ? &Host()->GetServices().assets : nullptr; }

int CTerrainView::OnCreate()
{
    if (CHexMapWnd::OnCreate() == -1)
        return -1;
    // The fixed sheets do not depend on terrain conditions, so they load once here. Terrain sheets
    // wait for SetTerrainConditions or the first Redraw.
    LoadFixedSheets();
    Host()->GetServices().timers.Start(*this, kBlinkTimer, kBlinkMs);
    return 0;
}

// ---- sheets ----

std::string CTerrainView::GetPicturePath(std::string_view name) const
{
    // Prefers a variant for the map's region: the theme prefix joined to the name, used only if
    // that file exists. Otherwise the plain name is used.
    const HexMap* map = GetMap();
    platform::AssetFiles* assets = Assets();
    if (map && assets && map->GetRegion() != kNoRegion) {
        std::string themed = std::string(map->GetThemePrefix()) + std::string(name);
        if (assets->Exists(themed))
            return themed;
    }
    return std::string(name);
}

// Returns a cached surface when the resolved path was seen before. With no assets it returns an
// empty, uncached surface, so callers must test IsLoaded.
std::shared_ptr<BitmapSurface> CTerrainView::LoadSheet(std::string_view name)
{
    platform::AssetFiles* assets = Assets();
    if (!assets)
        return std::make_shared<BitmapSurface>();
    const std::string path = GetPicturePath(name);
    // The cache is keyed on the resolved path, so a family that shares a stem with another (such
    // as "Edges") shares its surface rather than loading it twice.
    const std::string key = platform::AssetFiles::Key(path);
    auto it = m_pictures.find(key);
    if (it != m_pictures.end())
        return it->second;
    // The message names the file as the working folder joins it.
    const std::string full = (assets->WorkingFolder() / path).string();
    auto sheet = std::make_shared<BitmapSurface>(*assets, full);
    // The colour key is set before the sheet enters the cache, so every later user gets the keyed
    // surface.
    sheet->SetColorKeyFromCorner();
    m_pictures.emplace(key, sheet);
    return sheet;
}

// Resets the whole set first, so a 2D family keeps no sheet from an earlier load. Slot 0 takes the
// "2d" sheet and slot 1 the "1d" sheet.
void CTerrainView::LoadSet2D(Family family, std::string_view stem)
{
    const std::string s(stem);
    m_sets[family] = {};
    m_sets[family].sheets[0] = LoadSheet(s + "2d.bmp");
    m_sets[family].sheets[1] = LoadSheet(s + "1d.bmp");
}

// Does not reset the set. Slots 0 to 2 are overwritten with the "3d", "4d" and "5d" sheets, which
// DrawCell picks by view mode.
void CTerrainView::LoadSet3D(Family family, std::string_view stem)
{
    const std::string s(stem);
    m_sets[family].sheets[0] = LoadSheet(s + "3d.bmp");
    m_sets[family].sheets[1] = LoadSheet(s + "4d.bmp");
    m_sets[family].sheets[2] = LoadSheet(s + "5d.bmp");
}

void CTerrainView::LoadFixedSheets()
{
    m_sets[kIcons2D].sheets[0] = LoadSheet("Icons2d.bmp");
    m_sets[kIcons2D].sheets[1] = LoadSheet("Icons1d.bmp");
    LoadSet2D(kRoads2D, "Roads");
    LoadSet2D(kPaths2D, "Paths");
    LoadSet2D(kRail2D, "Rail");
    LoadSet2D(kUnpaved2D, "Unpaved");
    LoadSet3D(kFords, "Fords");
    platform::AssetFiles* assets = Assets();
    // Both shallow-edge families depend on the plain 2D file existing; the check does not look at
    // themed names.
    if (assets && assets->Exists("ShallowEdge2d.bmp")) {
        LoadSet2D(kShallowEdge2D, "ShallowEdge");
        LoadSet3D(kShallowEdge3D, "ShallowEdge");
    }
}

// Reloads only when the conditions or the map's region have changed. m_themeIndex holds the region
// the sheets were last loaded for.
void CTerrainView::SetTerrainConditions(const TerrainConditions& conditions)
{
    const int theme = GetMap() ? GetMap()->GetRegion() : kNoRegion;
    if (conditions == m_conditions && theme == m_themeIndex)
        return;
    m_conditions = conditions;
    m_themeIndex = theme;
    LoadTerrainSheets();
}

void CTerrainView::LoadTerrainSheets()
{
    platform::AssetFiles* assets = Assets();
    if (!assets)
        return;
    platform::BusyCursorScope busy(Host()->GetServices().cursors);
    auto exists = [&](const char* name) { return assets->Exists(name); };
    // Set before loading so that Redraw does not start a second load; m_terrainSheetLoads counts
    // how many times the terrain sheets have been loaded.
    m_sheetsLoaded = true;
    ++m_terrainSheetLoads;
    LoadSet2D(kTerrain2D, "Terrain");
    LoadSet2D(kSides2D, "Sides");
    if (exists("Paddies3d.bmp"))
        LoadSet3D(kPaddies, "Paddies");
    // Any water value other than 0 or 1 leaves kWater as it was loaded before.
    if (m_conditions.water == 0)
        LoadSet3D(kWater, "Water");
    else if (m_conditions.water == 1)
        LoadSet3D(kWater, "Frozen");

    const int soil = m_conditions.surface;
    const bool desert = GetMap() && GetMap()->GetRegion() == kDesertTheme;
    // The optional families start empty, so that a change of conditions
    // leaves none of them from the last set.
    for (Family f : { kGrassEdges2D, kGrassEdges3D, kShoreEdge2D, kShoreEdge3D, kWadiEdges, kSandDune })
        ClearSet(f);
    // A surface outside 0 to 3 loads none of these families, so they keep their last sheets except
    // the optional ones just cleared.
    if (soil >= 0 && soil <= 3) {
        const auto i = static_cast<std::size_t>(soil);
        LoadSet2D(kSoil2D, kStemsSoil.stem[i]);
        LoadSet3D(kSoil3D, kStemsSoil.stem[i]);
        LoadSet3D(kSides3D, kStemsSides3D.stem[i]);
        LoadSet3D(kTerrain3D, kStemsTerrain3D.stem[i]);
        LoadSet3D(kRoads3D, kStemsRoads3D.stem[i]);
        LoadSet3D(kUnpaved3D, kStemsUnpaved3D.stem[i]);
        LoadSet3D(kPaths3D, kStemsPaths3D.stem[i]);
        LoadSet3D(kGullies, kStemsGullies.stem[i]);
        LoadSet3D(kStreams, kStemsStreams.stem[i]);
        LoadSet3D(kRivers, kStemsRivers.stem[i]);
        LoadSet2D(kEdges2D, kStemsEdges2D.stem[i]);
        LoadSet3D(kEdges3D, kStemsEdges3D.stem[i]);
        // Grass edges are used if any of the plain, "Tem-" or "Tro-" files exist.
        const bool grass
            = exists("GrassEdges2d.bmp") || exists("Tem-GrassEdges3d.bmp") || exists("Tro-GrassEdges3d.bmp");
        auto loadShore = [&] {
            LoadSet2D(kShoreEdge2D, kStemsShore.stem[i]);
            LoadSet3D(kShoreEdge3D, kStemsShore.stem[i]);
            if (desert)
                LoadSet3D(kWadiEdges, kStemsWadi.stem[i]);
        };
        // On surface 0, grass edges and shore edges are decided separately, with shore depending
        // on ShoreEdge2d.bmp. On other surfaces, shore (and wadi in the desert) load only together
        // with grass.
        if (soil == 0) {
            if (grass) {
                LoadSet2D(kGrassEdges2D, kStemsGrass.stem[i]);
                LoadSet3D(kGrassEdges3D, kStemsGrass.stem[i]);
            }
            if (exists("ShoreEdge2d.bmp"))
                loadShore();
        } else if (grass) {
            LoadSet2D(kGrassEdges2D, kStemsGrass.stem[i]);
            LoadSet3D(kGrassEdges3D, kStemsGrass.stem[i]);
            loadShore();
        }
        if (desert)
            LoadSet3D(kSandDune, kStemsDunes.stem[i]);
        LoadSet3D(kRailroad, kStemsRailroad.stem[i]);
    }
    // A foliage value outside 0 to 3 leaves the tree and blocked families unchanged.
    if (m_conditions.foliage >= 0 && m_conditions.foliage <= 3) {
        LoadSet3D(kTrees, kTreeStems[m_conditions.foliage]);
        LoadSet3D(kBlocked, kBlockedStems[m_conditions.foliage]);
    }
    const bool frozen = m_conditions.water == 1;
    const bool snow = soil == 3;
    // For example, water 1 with surface 3 loads "SnFrBridges", water 1 with surface 0 loads
    // "FrozenBridges", and water 0 with surface 3 loads "SnowBridges".
    LoadSet3D(kBridges, frozen && snow ? "SnFrBridges" : frozen ? "FrozenBridges" : snow ? "SnowBridges" : "Bridges");
    // The pictures have changed, so the cached jump map is dropped.
    FreeJumpMapCache();
}

// m_ready stays false while the map and conditions change, so any Redraw in between does nothing.
// Clearing m_rememberedClient makes the next OnSize count as growth.
void CTerrainView::AttachBattle(const TerrainConditions& conditions, bool redraw)
{
    FreeJumpMapCache();
    SetTerrainConditions(conditions);
    m_ready = false;
    m_rememberedClient = {};
    const int width = GetMap() ? GetMap()->GetWidth() : 1;
    const int height = GetMap() ? GetMap()->GetHeight() : 1;
    // The hot spot is clamped down to the new map's bounds: column 40 on a 30-column map becomes
    // 29.
    m_hotSpot.column = std::min(m_hotSpot.column, width - 1);
    m_hotSpot.row = std::min(m_hotSpot.row, height - 1);
    m_secondHex = { 0, 0 };
    // Shading depends on the map's levels, so it is rebuilt before scroll ranges and painting.
    ComputeElevationShading();
    UpdateScrollRanges();
    m_ready = true;
    if (redraw)
        Redraw();
}

// Redraws only when the client area grows in width or height, because shrinking uncovers no new
// pixels.
void CTerrainView::OnSize(Size client)
{
    CHexMapWnd::OnSize(client);
    UpdateScrollRanges();
    const bool grew = client.width > m_rememberedClient.width || client.height > m_rememberedClient.height;
    if (grew)
        Redraw();
    m_rememberedClient = client;
}

// Same guarded sequence as AttachBattle: Redraw is blocked while SetViewModeCentred runs, then the
// view is repainted once.
void CTerrainView::SetViewMode(int mode, int centreColumn, int centreRow)
{
    if (Host())
        Host()->Update();
    m_ready = false;
    m_rememberedClient = {};
    SetViewModeCentred(mode, centreColumn, centreRow);
    m_ready = true;
    Redraw();
}

// Loads the terrain sheets lazily if no load has happened yet, then paints and presents the
// visible map rect.
void CTerrainView::Redraw()
{
    if (!m_ready || !Host())
        return;
    platform::BusyCursorScope busy(Host()->GetServices().cursors);
    if (!m_sheetsLoaded)
        LoadTerrainSheets();
    // Records the painted size so that OnSize can tell whether the window grew.
    m_rememberedClient = ClientSize();
    PaintMapRect(GetVisibleMapRect());
    PresentClient();
}

// Cell coordinates and sizes are given at full scale. Modes 2 and 3 use sheet 1 at half size, mode
// 4 uses sheet 2 at quarter size, and other modes use sheet 0. For example, in mode 4 a 200 by 124
// cell at (400, 248) becomes 50 by 31 taken from (100, 62), centred on the point.
void CTerrainView::DrawCell(
    const SheetSet& set, int centreX, int centreY, int width, int height, int sourceX, int sourceY)
{
    const int mode = GetViewMode();
    int index = 0;
    int divisor = 1;
    if (mode == 2 || mode == 3) {
        index = 1;
        divisor = 2;
    } else if (mode == 4) {
        index = 2;
        divisor = 4;
    }
    const BitmapSurface* sheet = set.At(index);
    // Returns without drawing when the sheet for the current mode is missing or did not load.
    if (!sheet || !sheet->IsLoaded())
        return;
    width /= divisor;
    height /= divisor;
    sourceX /= divisor;
    sourceY /= divisor;
    const int left = centreX - width / 2;
    const int top = centreY - height / 2;
    DrawSurface(Rect { left, top, left + width, top + height }, *sheet, { sourceX, sourceY });
}

// Uses the same divisors as DrawCell: 2 for modes 2 and 3, and 4 for mode 4.
int CTerrainView::ScaleToView(int value) const
{
    const int mode = GetViewMode();
    return mode == 2 || mode == 3 ? value / 2 : mode == 4 ? value / 4 : value;
}

// ---- addressing ----

int CTerrainView::GetUnitCellSize() const
{
    const int mode = GetViewMode();
    return mode == 0 ? 128 : mode == 3 ? 64 : 32;
}

// Unit cells lie 12 to a sheet row; in mode 0, cell 14 starts at x 256 on the second row.
Point CTerrainView::GetUnitCellOrigin(int cell) const
{
    return { (cell % 12) * GetUnitCellSize(), (cell / 12) * GetUnitCellHeight() };
}

// Returns a value from 0 to count-1 for the map hex under the view hex, so the choice follows the
// map through rotation. A nonzero map code is 1-based: code 7 with count 6 gives 0. Otherwise a
// quadratic hash of the 1-based coordinates is used, computed in long long; hex (0,0) gives 28,
// and 28 % 6 = 4.
int CTerrainView::GetTileVariant(int column, int row, int count, bool useMapCode) const
{
    if (count < 1)
        return 0;
    const HexPos m = RotateHex(column, row);
    const HexMap* map = GetMap();
    if (useMapCode && map && map->IsOnMap(m.column, m.row)) {
        const int code = map->GetCode(m.column, m.row);
        if (code != 0)
            return (code - 1) % count;
    }
    const long long x = m.column + 1;
    const long long y = m.row + 1;
    const long long hash = 3 * x + 2 * y + 5 * y * y + 7 * x * x + 11 * x * y;
    const long long v = hash % count;
    return static_cast<int>(v < 0 ? v + count : v);
}

// The sheet has cells 38 pixels apart across six variants and rows 32 pixels apart per level;
// levels are capped only from above.
Point CTerrainView::GetBaseCell2D(int column, int row) const
{
    // Levels run to 35; the sheet has rows for 0..12 (row 13 is Beach).
    const int level = std::min(Geometry().GetViewElevation(column, row), 12);
    return { GetTileVariant(column, row, 6, false) * 38, level * 32 };
}

// Mode 3 gives 10, mode 4 gives 5, and every other mode gives 19.
int CTerrainView::GetSpriteLift() const
{
    const int mode = GetViewMode();
    return mode == 3 ? 10 : mode == 4 ? 5 : 19;
}

// Reads the map hex under the view hex and turns its sides into view terms. A hex off the map has
// no sides.
HexSideSet CTerrainView::GetViewFeatureSides(int column, int row, int layer) const
{
    const HexMap* map = GetMap();
    const HexPos m = RotateHex(column, row);
    if (!map || !map->IsOnMap(m.column, m.row))
        return {};
    return Geometry().RotateHexSideSet(map->GetFeatureLayer(m.column, m.row, layer));
}

// Unites every road-like layer, including fords and bridges, so a road sheet cell joins across
// crossings.
HexSideSet CTerrainView::GetRoadSides(int column, int row) const
{
    HexSideSet sides;
    for (int layer : { kLayerRoad, kLayerUnpaved, kLayerRail, kLayerPath, kLayerFord, kLayerLightBridge,
             kLayerMediumBridge, kLayerHeavyBridge })
        sides.Add(GetViewFeatureSides(column, row, layer).Value());
    return sides;
}

// Road cells lie six to a row: 164 by 86 in 3D and 36 by 30 in 2D. In 3D, position 8 is at (328,
// 86). An index past the sheet yields (-1, -1).
Point CTerrainView::GetRoadCell(HexSideSet sides) const
{
    const int p = FindRoadSheetIndex(sides);
    if (p >= RoadSheet::kPositions)
        return { -1, -1 };
    return Is3D() ? Point { (p % 6) * 164, (p / 6) * 86 } : Point { (p % 6) * 36, (p / 6) * 30 };
}

int CTerrainView::PickRoadAwareCell(RoadSheet::AwareTable table, int column, int row) const
{
    const int p = FindRoadSheetIndex(GetRoadSides(column, row));
    const auto cells = RoadSheet::AwareCells(table, p);
    if (cells.empty())
        return 0;
    static constexpr int kSlots[3] = { 19, 15, 7 };
    // Caps the choice per table at 19, 15 or 7 cells. For example, ten candidates in table 2 use
    // only the first seven.
    const int m = std::min(static_cast<int>(cells.size()), kSlots[static_cast<int>(table)]);
    return cells[static_cast<std::size_t>(GetTileVariant(column, row, m, true))];
}

int CTerrainView::GetEffectiveTerrain(int column, int row) const
{
    const HexMap* map = GetMap();
    const HexPos m = RotateHex(column, row);
    // Off-map hexes count as impassible and so get the impassible picture.
    if (!map || !map->IsOnMap(m.column, m.row))
        return kTerrainImpassible;
    return map->GetEffectiveTerrain(m.column, m.row, m_conditions);
}

bool CTerrainView::GetMapNeighbour(int column, int row, HexSide viewSide, HexPos& mapHex) const
{
    const HexMap* map = GetMap();
    if (!map)
        return false;
    const HexPos m = RotateHex(column, row);
    // The view side is turned into map terms before the map is asked for the neighbour.
    return map->GetNeighbour(Geometry().RotateHexSide(viewSide), m.column, m.row, mapHex);
}

// Scans every hex; a map with no hexes, or no map, gives 0.
int CTerrainView::GetMaxElevationLevel() const
{
    const HexMap* map = GetMap();
    int highest = 0;
    if (map)
        for (int x = 0; x < map->GetWidth(); ++x)
            for (int y = 0; y < map->GetHeight(); ++y)
                highest = std::max(highest, map->GetElevationLevel(x, y));
    return highest;
}

int CTerrainView::GetMinElevationLevel() const
{
    // The true lowest: a scan from a fixed ceiling would miss maps standing
    // wholly above it.
    const HexMap* map = GetMap();
    if (!map || map->GetWidth() < 1 || map->GetHeight() < 1)
        return 0;
    int lowest = map->GetElevationLevel(0, 0);
    for (int x = 0; x < map->GetWidth(); ++x)
        for (int y = 0; y < map->GetHeight(); ++y)
            lowest = std::min(lowest, map->GetElevationLevel(x, y));
    return lowest;
}

// For levels 2 to 8: range 6, factor 12/6 = 2, offset (13 % 6)/2 - 2 = -2. Level 8 then gives 2*6
// = 12 and band 12*5/13 = 4, while level 2 gives band 0.
void CTerrainView::ComputeElevationShading()
{
    const int lowest = GetMinElevationLevel();
    int range = GetMaxElevationLevel() - lowest;
    if (range <= 0)
        range = 1;
    m_shadingLowest = lowest;
    m_shadingRange = range;
    m_shadingFactor = 12 / range;
    m_shadingOffset = (13 % range) / 2 - lowest;
}

// For a range of 20 with lowest 0, level 10 gives 12*10/20 = 6, and 6*5/13 = band 2.
int CTerrainView::GetElevationBand(int level) const
{
    // Past a range of 12 the factor would be 0 and every hex one shade: the
    // levels spread over the shades in proportion instead.
    const int v = m_shadingRange > 12 ? 12 * (level - m_shadingLowest) / m_shadingRange
                                      : m_shadingFactor * (level + m_shadingOffset);
    return std::clamp(v * 5 / 13, 0, 4);
}

// Cells are 200 pixels wide with rows 124 pixels apart. Special terrains use fixed rows,
// impassible always uses variant 0 of row 7, and other terrain uses the elevation band as its row.
Point CTerrainView::GetBaseCell3D(int column, int row) const
{
    int sheetRow = -1;
    switch (GetEffectiveTerrain(column, row)) {
    case kTerrainMarsh:
    case kTerrainSwamp:
        sheetRow = 5;
        break;
    case kTerrainRough:
        sheetRow = 6;
        break;
    case kTerrainImpassible:
        return { 0, 7 * 124 };
    case kTerrainBeach:
        sheetRow = 8;
        break;
    case kTerrainScrub:
        sheetRow = 10;
        break;
    case kTerrainHammada:
        sheetRow = 11;
        break;
    case kTerrainSoftSand:
        sheetRow = 12;
        break;
    case kTerrainWadi:
        sheetRow = 13;
        break;
    default:
        break;
    }
    const int x = GetTileVariant(column, row, 6, false) * 200;
    if (sheetRow >= 0)
        return { x, sheetRow * 124 };
    const int level = Geometry().GetViewElevation(column, row);
    int band = GetElevationBand(level);
    // Neighbours of one level mix two adjacent shades in a fixed pattern.
    const int d = ((column + 1) * 10 + (row + 1) * 21) % 6;
    int threshold = 1;
    switch (level) {
    case 1:
    case 4:
    case 7:
    case 9:
        threshold = 2;
        break;
    case 2:
    case 5:
    case 10:
    case 11:
        threshold = 3;
        break;
    default:
        break;
    }
    if (d >= 0 && d < threshold) {
        if (band == 0 || band == 2 || band == 3)
            ++band;
        else if (band == 1 || band == 4)
            --band;
    }
    return { x, band * 124 };
}

// Overlay rows are 125 pixels apart, and the variant may come from the map code.
Point CTerrainView::GetOverlayCell3D(int sheetRow, int column, int row) const
{
    return { GetTileVariant(column, row, 6, true) * 200, sheetRow * 125 };
}

// Takes map coordinates rather than view coordinates. A layer index outside 0 to
// kFeatureLayerCount-1 counts as not holding the side.
bool CTerrainView::HasSideOnEitherLayer(int mapColumn, int mapRow, HexSide side, int layerA, int layerB) const
{
    const HexMap* map = GetMap();
    if (!map || !map->IsOnMap(mapColumn, mapRow))
        return false;
    const auto holds = [&](int layer) {
        return layer >= 0 && layer < kFeatureLayerCount
            && map->GetFeatureLayer(mapColumn, mapRow, layer).Contains(side);
    };
    return holds(layerA) || holds(layerB);
}

// ---- paint pipeline ----

void CTerrainView::PaintMapRect(const Rect& mapRect)
{
    // In 2D, the outline is drawn only in the visible phase of the blink. Labels are drawn after
    // the clip is popped, so they are not limited to mapRect.
    PushClipRegion(Region::FromRect(mapRect), true);
    PaintRect(mapRect);
    if (Is2D() && m_blinkPhase && HasMap())
        DrawHotSpotOutline();
    PopClipRegion(true);
    if (m_labelsShown)
        DrawLabelStep();
}

void CTerrainView::PaintRect(const Rect& mapRect)
{
    PaintTerrain(mapRect);
    // In 3D the outline is part of every paint, subject to m_hide3DHotSpot.
    if (Is3D() && HasMap())
        DrawHotSpotOutline();
}

void CTerrainView::PaintTerrain(const Rect& mapRect)
{
    if (!HasMap()) {
        GetSurfaceCanvas().FillRect(mapRect, kBackdrop);
        return;
    }
    FillBackdrop(mapRect);
    const auto range = Geometry().RectToHexRange(mapRect.left, mapRect.top, mapRect.Width(), mapRect.Height());
    PaintHexRange(range.firstColumn, range.firstRow, range.columns, range.rows);
    DrawOutlinesAndContours(mapRect);
}

// Fills only the strips of r that lie outside the map's pixel area and returns early when r is
// wholly inside it. Corner strips may be filled twice.
void CTerrainView::FillBackdrop(const Rect& r)
{
    const auto& g = Geometry();
    const int c = g.GetColumnPitch();
    const int rp = g.GetRowPitch();
    const int t = g.GetTopMargin();
    const int h = g.GetHalfRow();
    const int top = rp + t;
    const int bottom = (g.GetMapHeight() - 1) * rp + h + t;
    const int left = c;
    const int right = g.GetMapWidth() * c;
    if (r.top >= top && r.bottom <= bottom && r.left >= left && r.right <= right)
        return;
    auto canvas = GetSurfaceCanvas();
    if (r.top < top)
        canvas.FillRect({ r.left, r.top, r.right, std::min(top, r.bottom) }, kBackdrop);
    if (r.bottom > bottom)
        canvas.FillRect({ r.left, std::max(bottom, r.top), r.right, r.bottom }, kBackdrop);
    if (r.left < left)
        canvas.FillRect({ r.left, r.top, std::min(left, r.right), r.bottom }, kBackdrop);
    if (r.right > right)
        canvas.FillRect({ std::max(right, r.left), r.top, r.right, r.bottom }, kBackdrop);
}

void CTerrainView::PaintHexRange(int firstColumn, int firstRow, int columns, int rows)
{
    if (Is2D())
        Paint2DHexRange(firstColumn, firstRow, columns, rows);
    else
        Paint3DHexRange(firstColumn, firstRow, columns, rows);
}

// Each pass covers the whole range before the next begins, so lines, crossings and overlays sit
// above neighbouring base cells. Low-overlay terrain gets no overlay in this pass.
void CTerrainView::Paint2DHexRange(int firstColumn, int firstRow, int columns, int rows)
{
    const int lastColumn = firstColumn + columns;
    const int lastRow = firstRow + rows;
    for (int c = firstColumn; c < lastColumn; ++c)
        for (int r = firstRow; r < lastRow; ++r)
            PaintBaseCell2D(c, r);
    for (int c = firstColumn; c < lastColumn; ++c)
        for (int r = firstRow; r < lastRow; ++r)
            PaintHexsideLines2D(c, r);
    for (int c = firstColumn; c < lastColumn; ++c)
        for (int r = firstRow; r < lastRow; ++r)
            PaintCrossings2D(c, r);
    for (int c = firstColumn; c < lastColumn; ++c)
        for (int r = firstRow; r < lastRow; ++r)
            if (!IsLowOverlayTerrain(GetEffectiveTerrain(c, r)))
                PaintTerrainOverlay2D(c, r);
}

void CTerrainView::ScrollPictureX(int dx)
{
    CHexMapWnd::ScrollPictureX(dx);
    // The strip uncovered by the scroll is moved into map coordinates by the scroll origin before
    // it is painted.
    const Rect strip = UncoveredStripX(dx).Offset(ScrollOrigin());
    if (!strip.IsEmpty())
        PaintMapRect(strip);
}

void CTerrainView::ScrollPictureY(int dy)
{
    CHexMapWnd::ScrollPictureY(dy);
    const Rect strip = UncoveredStripY(dy).Offset(ScrollOrigin());
    if (!strip.IsEmpty())
        PaintMapRect(strip);
}

void CTerrainView::RepaintHexRect(int column, int row)
{
    const auto& g = Geometry();
    const Point centre = g.GetHexCentre(column, row);
    // A hex's pictures may reach past its pitch: the 32-pixel counters and
    // marks of the zoomed-out 2D view (a 26 by 30 pixel hex), a pile of
    // counters shifted by up to 3 pixels. A smaller repaint leaves their
    // edges behind when they go.
    const int reach = GetUnitCellSize() / 2 + kPileShift;
    const int halfWidth = std::max(g.GetColumnPitch(), reach);
    const int halfHeight = std::max(g.GetRowPitch(), reach);
    const Rect r { centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight };
    PaintMapRect(r);
    const Point origin = ScrollOrigin();
    // Painting is in map coordinates, while presenting needs client coordinates.
    PresentRect(r.Offset(-origin.x, -origin.y));
}

// Takes map coordinates and repaints the view hex that shows them.
void CTerrainView::RepaintHex(int mapColumn, int mapRow)
{
    const HexPos v = RotateHex(mapColumn, mapRow);
    RepaintHexRect(v.column, v.row);
}

Rect CTerrainView::GetVisibleMapRect() const { return Rect::FromSize(ClientSize()).Offset(ScrollOrigin()); }

// Puts the hex at the middle of the visible hex count, clamped to the scroll ranges.
HexPos CTerrainView::GetCentredScrollPos(int column, int row) const
{
    int columns = 0;
    int rows = 0;
    GetVisibleHexes(columns, rows);
    return { std::clamp(column - columns / 2, 0, GetHMax()), std::clamp(row - rows / 2, 0, GetVMax()) };
}

HexPos CTerrainView::CentreOnPoint(Point mapPoint)
{
    const HexPos hex = Geometry().PointToHex(mapPoint.x, mapPoint.y);
    const HexPos target = GetCentredScrollPos(hex.column, hex.row);
    ScrollTo(target.column, target.row);
    return hex;
}

HexPos CTerrainView::JumpToPoint(Point mapPoint)
{
    // The hex under the point, as a map hex; the virtual centring may
    // already answer in map terms, so its answer is not turned again.
    const HexPos hex = Geometry().PointToHex(mapPoint.x, mapPoint.y);
    CentreOnPoint(mapPoint);
    return RotateHex(hex);
}

void CTerrainView::RotateKeepingHotSpot()
{
    // The hot spot's map hex is kept before the rotation and turned into new view coordinates
    // afterwards. Nothing happens when ToggleRotation refuses.
    const HexPos mapHex = RotateHex(m_hotSpot);
    if (!ToggleRotation(m_hotSpot.column, m_hotSpot.row))
        return;
    Redraw();
    const HexPos v = RotateHex(mapHex);
    SetHotSpot(v.column, v.row);
    FreeJumpMapCache();
}

// ---- hot spot and overlays ----

void CTerrainView::SetHotSpot(int column, int row)
{
    // Repainting the old hex erases its outline, and setting the phase to on makes the new outline
    // show at once.
    if (column != m_hotSpot.column || row != m_hotSpot.row) {
        const HexPos old = m_hotSpot;
        m_hotSpot = { column, row };
        m_blinkPhase = true;
        RepaintHexRect(old.column, old.row);
    }
    RepaintHexRect(m_hotSpot.column, m_hotSpot.row);
}

void CTerrainView::DrawHotSpotOutline()
{
    if (Is3D() && m_hide3DHotSpot)
        return;
    // Inside the clip of the paint, when there is one.
    ClipToHexIntersect(m_hotSpot.column, m_hotSpot.row);
    std::array<Point, 7> points {};
    const int count = Geometry().GetInnerHighlightPolygon(points, m_hotSpot.column, m_hotSpot.row);
    auto canvas = GetSurfaceCanvas();
    canvas.SetPen({ kHotSpotRed, 2 });
    canvas.Polyline(std::span<const Point>(points.data(), static_cast<std::size_t>(count)));
    m_blinkPhase = true;
    PopClipRegion(true);
}

void CTerrainView::OnTimer(int id)
{
    CHexMapWnd::OnTimer(id);
    // Only the 2D view blinks. While labels are shown, the outline is turned on once and then left
    // on.
    if (id != kBlinkTimer || !Is2D())
        return;
    if (!m_labelsShown || !m_blinkPhase) {
        m_blinkPhase = !m_blinkPhase;
        RepaintHexRect(m_hotSpot.column, m_hotSpot.row);
    }
}

void CTerrainView::ToggleHotSpotBlink()
{
    if (!Host())
        return;
    auto& timers = Host()->GetServices().timers;
    if (!m_blinkEnabled) {
        timers.Start(*this, kBlinkTimer, kBlinkMs);
        m_blinkEnabled = true;
    } else {
        // Stopping the blink leaves the outline on and repaints it so it stays visible.
        timers.Stop(*this, kBlinkTimer);
        m_blinkEnabled = false;
        m_blinkPhase = true;
        RepaintHexRect(m_hotSpot.column, m_hotSpot.row);
    }
}

void CTerrainView::ToggleHide3DHotSpot()
{
    m_hide3DHotSpot = !m_hide3DHotSpot;
    if (!Is3D())
        return;
    // In 3D, hiding repaints the hex to erase the outline, while showing draws straight onto the
    // current picture and presents it.
    if (m_hide3DHotSpot) {
        RepaintHexRect(m_hotSpot.column, m_hotSpot.row);
    } else {
        DrawHotSpotOutline();
        PresentClient();
    }
}

void CTerrainView::ShowLabels(bool on)
{
    m_labelsShown = on;
    // Turning labels on draws over the current picture; turning them off needs a full redraw to
    // erase them.
    if (on) {
        DrawLabelStep();
        PresentClient();
    } else {
        Redraw();
    }
}

void CTerrainView::ToggleHexOutlines()
{
    m_hexOutlines = !m_hexOutlines;
    // Turning outlines on draws over the current picture; turning them off needs a full redraw.
    if (m_hexOutlines) {
        DrawOutlinesAndContours(GetVisibleMapRect());
        PresentClient();
    } else {
        Redraw();
    }
}

void CTerrainView::ToggleContours()
{
    m_contours = !m_contours;
    // Contours are drawn straight over the picture only when they turn on while outlines are off.
    // Every other case repaints the whole view.
    if (m_contours && !m_hexOutlines) {
        DrawOutlinesAndContours(GetVisibleMapRect());
        PresentClient();
    } else {
        Redraw();
    }
}
