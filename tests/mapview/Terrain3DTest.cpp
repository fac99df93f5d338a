// The 3D views' terrain: the soil cell's special rows and elevation shades
// with their mixing pattern, and the per-hex painter's cells, probed on
// sheets whose cells name their file, column and row.

#include "tests/mapview/MapViewFixture.h"

#include <functional>
#include <map>

#include "mapview/EdgePieces.h"
#include "platform/gfx/Bmp.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::gfx::Surface;

class Terrain3DTest : public MapViewTest {
protected:
    void SetUp() override { MakeMap(4, 4); }
    void AllLevels(int level)
    {
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                SetLevel(x, y, level);
    }
    int Variant(int column, int row) const { return m_view->GetTileVariant(column, row, 6, false); }
    int BaseRow(int column, int row) const { return m_view->GetBaseCell3D(column, row).y / 124; }
};

// ---- the soil cell ----

struct SpecialRowCase {
    int terrain;
    int row;
};

TEST_F(Terrain3DTest, SpecialRowsByTerrainImpassibleAlwaysInColumnZero)
{
    const SpecialRowCase cases[] = { { kTerrainMarsh, 5 }, { kTerrainSwamp, 5 }, { kTerrainRough, 6 },
        { kTerrainImpassible, 7 }, { kTerrainBeach, 8 }, { kTerrainScrub, 10 }, { kTerrainHammada, 11 },
        { kTerrainSoftSand, 12 }, { kTerrainWadi, 13 } };
    // Hex (1, 2) has a variant other than 0, so column 0 is no accident.
    Show(0);
    ASSERT_NE(Variant(1, 2), 0);
    for (const auto& c : cases) {
        SetTerrain(1, 2, c.terrain);
        SetLevel(1, 2, 3); // the level does not matter to a special row
        const Point cell = m_view->GetBaseCell3D(1, 2);
        EXPECT_EQ(cell.y, c.row * 124) << c.terrain;
        EXPECT_EQ(cell.x, c.terrain == kTerrainImpassible ? 0 : Variant(1, 2) * 200) << c.terrain;
    }
}

struct ShadeCase {
    const char* name;
    int lowest;
    int highest;
    int level;
    int band;
};
std::ostream& operator<<(std::ostream& out, const ShadeCase& c) { return out << c.name; }

class ShadeBandTest : public Terrain3DTest, public ::testing::WithParamInterface<ShadeCase> { };

TEST_P(ShadeBandTest, BandOfALevel)
{
    const ShadeCase c = GetParam();
    AllLevels(c.lowest);
    SetLevel(3, 3, c.highest);
    Show(0);
    EXPECT_EQ(m_view->GetMinElevationLevel(), c.lowest);
    EXPECT_EQ(m_view->GetMaxElevationLevel(), c.highest);
    EXPECT_EQ(m_view->GetElevationBand(c.level), c.band);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ShadeBandTest,
    ::testing::Values(ShadeCase { "flat", 0, 0, 0, 0 }, ShadeCase { "range1_low", 0, 1, 0, 0 },
        ShadeCase { "range1_high", 0, 1, 1, 4 }, ShadeCase { "range4_low", 2, 6, 2, 0 },
        ShadeCase { "range4_mid", 2, 6, 4, 2 }, ShadeCase { "range4_high", 2, 6, 6, 4 },
        ShadeCase { "range12_quarter", 0, 12, 3, 1 }, ShadeCase { "range12_high", 0, 12, 12, 4 },
        // Past a range of 12 the levels still spread over the shades.
        ShadeCase { "range14_low", 0, 14, 0, 0 }, ShadeCase { "range14_mid", 0, 14, 7, 2 },
        ShadeCase { "range14_high", 0, 14, 14, 4 }, ShadeCase { "range35_high", 0, 35, 35, 4 },
        // A map standing wholly at 14 and up: its lowest hexes take the first shade.
        ShadeCase { "above14_low", 14, 18, 14, 0 }, ShadeCase { "above14_high", 14, 18, 18, 4 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Terrain3DTest, HexesOfOneLevelMixTwoAdjacentShadesInAFixedPattern)
{
    // d = ((c + 1) x 10 + (r + 1) x 21) mod 6 of the view hex: 0 at (2, 1)
    // and (2, 3), 1 at (0, 0), (3, 0), (0, 2), (3, 2), 2 at (1, 1), (1, 3).
    struct Probe {
        int column, row, rowAt0, rowAt2, rowOfHigh;
    };
    // Level 0 mixes where d < 1, level 2 where d < 3; band 0 turns 1, band 4 turns 3.
    const Probe probes[] = { { 2, 1, 1, 1, 3 }, { 2, 3, 1, 1, 3 }, { 0, 0, 0, 1, 3 }, { 3, 2, 0, 1, 3 },
        { 1, 1, 0, 1, 4 }, { 1, 3, 0, 1, 4 }, { 1, 0, 0, 0, 4 }, { 3, 3, 0, 0, 4 } };
    Show(0);
    for (const auto& p : probes) {
        AllLevels(0);
        m_view->ComputeElevationShading();
        EXPECT_EQ(BaseRow(p.column, p.row), p.rowAt0) << p.column << "," << p.row;
        AllLevels(2);
        m_view->ComputeElevationShading();
        EXPECT_EQ(BaseRow(p.column, p.row), p.rowAt2) << p.column << "," << p.row;
        // Levels 0 and 1, this hex at 1 (band 4, threshold 2).
        AllLevels(0);
        SetLevel(p.column, p.row, 1);
        m_view->ComputeElevationShading();
        EXPECT_EQ(BaseRow(p.column, p.row), p.rowOfHigh) << p.column << "," << p.row;
        EXPECT_EQ(m_view->GetBaseCell3D(p.column, p.row).x, Variant(p.column, p.row) * 200);
    }
}

TEST_F(Terrain3DTest, SideOnEitherLayer)
{
    AddFeature(1, 1, kLayerRiver, HexSide::North);
    AddFeature(1, 1, kLayerStream, HexSide::SouthEast);
    Show(0);
    EXPECT_TRUE(m_view->HasSideOnEitherLayer(1, 1, HexSide::North, kLayerRiver, kLayerStream));
    EXPECT_TRUE(m_view->HasSideOnEitherLayer(1, 1, HexSide::North, kLayerStream, kLayerRiver));
    EXPECT_TRUE(m_view->HasSideOnEitherLayer(1, 1, HexSide::SouthEast, kLayerRiver, kLayerStream));
    EXPECT_FALSE(m_view->HasSideOnEitherLayer(1, 1, HexSide::South, kLayerRiver, kLayerStream));
    EXPECT_FALSE(m_view->HasSideOnEitherLayer(1, 1, HexSide::North, kLayerGully, kLayerStream));
    EXPECT_FALSE(m_view->HasSideOnEitherLayer(7, 1, HexSide::North, kLayerRiver, kLayerStream)) << "off the map";
    EXPECT_FALSE(m_view->HasSideOnEitherLayer(1, 1, HexSide::North, -1, kFeatureLayerCount)) << "no such layers";
}

// ---- the per-hex painter ----

// A view whose highlight cell and damaged bridge sides the test sets.
class CProbeView : public CMapView {
public:
    using CMapView::CMapView;
    std::map<std::pair<int, int>, int> m_highlight; // by view hex
    HexSideSet m_damagedSides; // on every hex, view sides
    int GetHexDamageVariant(int column, int row) override
    {
        const auto it = m_highlight.find({ column, row });
        return it == m_highlight.end() ? -1 : it->second;
    }
    bool IsBridgeSideDamaged(int, int, HexSide side) const override { return m_damagedSides.Contains(side); }
};

struct ViewCase {
    int mode;
    bool rotated;
};
std::ostream& operator<<(std::ostream& out, const ViewCase& c)
{
    return out << "mode" << c.mode << (c.rotated ? "_turned" : "");
}

// Edge-piece sheets are a grid of 10-pixel cells, so a probe tells which
// part of the sheet, and so which piece, drew a pixel.
constexpr int kPieceGrid = 10;

class Painter3DTest : public MapViewTest, public ::testing::WithParamInterface<ViewCase> {
public: // the cases' set-ups call the helpers
    static constexpr int kSize = 4;
    int m_rows = kSize; // 3 in the fixture of an odd number of rows

    void SetUp() override
    {
        MakeMap(kSize, m_rows);
        m_makeView = [this](CGame* game) {
            auto view = std::make_unique<CProbeView>(game);
            m_probe = view.get();
            return view;
        };
        LeaveOutArt({});
        for (const char* soil : { "Brown", "Green", "Mud", "Snow" })
            WriteSheets(soil, 6, 14, 200, 124);
        WriteSheets("Water", 6, 2, 200, 86);
        WriteSheets("Frozen", 6, 2, 200, 86);
        WriteSheets("Terrain", 6, 13, 200, 125);
        WriteSheets("SnowTerrain", 6, 13, 200, 125);
        WriteSheets("GreenTrees", 6, 11, 200, 125);
        WriteSheets("Paddies", 6, 5, 200, 125);
        WriteSheets("Bridges", 3, 4, 200, 124);
        WriteSheets("FrozenBridges", 3, 4, 200, 124);
        for (const char* road : { "Roads", "Unpaved", "Paths", "Railroad" })
            WriteSheets(road, 6, 11, 164, 86);
        WriteSheets("Fords", 3, 9, 64, 48);
        WriteSheets("Blocked", 3, 9, 108, 64);
        WriteSheets("Sides", 9, 21, 126, 100);
        for (const char* waterway : { "Streams", "Rivers", "Gullies" })
            WriteSheets(waterway, 3, 9, 80, 40);
        for (const char* edges : { "Edges", "SnowEdges", "GrassEdges", "ShallowEdge", "ShoreEdge", "WadiEdges" })
            WriteSheets(edges, 70, 18, kPieceGrid, kPieceGrid);
        // The files whose presence switches the shallow and shore edges on.
        for (const char* on : { "ShallowEdge2d.bmp", "ShoreEdge2d.bmp" })
            ASSERT_TRUE(platform::gfx::WriteBmpFile(m_art / on, Surface(8, 8, 0xFF00FF)));
    }

    // The "3d", "4d" and "5d" files of a family, each cell the diagnostic
    // colour of the "3d" file's place in the layout.
    void WriteSheets(const std::string& stem, int columns, int rows, int cellWidth, int cellHeight)
    {
        int sheet = 0;
        for (std::size_t i = 0; i < m_layout.entries.size(); ++i)
            if (m_layout.entries[i].file == stem + "3d.bmp")
                sheet = static_cast<int>(i) + 1;
        ASSERT_NE(sheet, 0) << stem;
        const char* suffixes[3] = { "3d", "4d", "5d" };
        for (int k = 0; k < 3; ++k) {
            const std::string name = stem + suffixes[k] + ".bmp";
            const std::filesystem::path drawn = SheetCache() / name;
            if (!std::filesystem::exists(drawn)) {
                const int d = 1 << k;
                Surface picture(columns * cellWidth / d, rows * cellHeight / d);
                for (int c = 0; c < columns; ++c)
                    for (int r = 0; r < rows; ++r)
                        picture.Fill({ c * cellWidth / d, r * cellHeight / d, (c + 1) * cellWidth / d,
                                         (r + 1) * cellHeight / d },
                            art::DiagnosticColour(sheet, c, r));
                picture.SetPixel(0, 0, 0xFF00FF);
                ASSERT_TRUE(platform::gfx::WriteBmpFile(drawn, picture));
            }
            // A link, not a copy: no case writes into its sheets.
            std::error_code error;
            std::filesystem::remove(m_art / name);
            std::filesystem::create_hard_link(drawn, m_art / name, error);
            if (error)
                std::filesystem::copy_file(drawn, m_art / name);
        }
    }

    // Every case draws the same sheets: they are drawn once per process,
    // into a folder of their own.
    static const std::filesystem::path& SheetCache()
    {
        static TempDir folder;
        return folder.Path();
    }

    int Mode() const { return GetParam().mode; }
    bool Rotated() const { return GetParam().rotated; }
    HexPos M(int column, int row) const
    {
        return Rotated() ? HexPos { kSize - 1 - column, m_rows - 1 - row } : HexPos { column, row };
    }
    HexSide R(HexSide side) const { return Rotated() ? side.Opposite() : side; }
    void TerrainAt(int column, int row, int terrain)
    {
        const HexPos m = M(column, row);
        SetTerrain(m.column, m.row, terrain);
    }
    void AllTerrain(int terrain)
    {
        for (int x = 0; x < kSize; ++x)
            for (int y = 0; y < m_rows; ++y)
                SetTerrain(x, y, terrain);
    }
    void LevelAt(int column, int row, int level)
    {
        const HexPos m = M(column, row);
        SetLevel(m.column, m.row, level);
    }
    void FeatureAt(int column, int row, int layer, HexSide side)
    {
        const HexPos m = M(column, row);
        AddFeature(m.column, m.row, layer, R(side));
    }
    // A feature on a side, stored on both hexes as maps do.
    void SideFeature(int column, int row, int layer, HexSide side)
    {
        FeatureAt(column, row, layer, side);
        HexPos n;
        if (NeighbourHex(side, column, row, n, kSize, m_rows))
            FeatureAt(n.column, n.row, layer, side.Opposite());
    }
    void FlagsAt(int column, int row, int flags)
    {
        const HexPos m = M(column, row);
        SetFlags(m.column, m.row, flags);
    }
    // The whole map, without the hot spot's outline.
    void Render()
    {
        Show(Mode(), Rotated(), { 900, 800 });
        if (!m_view->IsHide3DHotSpot())
            m_view->ToggleHide3DHotSpot();
        m_view->Redraw();
    }
    int S(int fullSize) const { return m_view->ScaleToView(fullSize); }
    int Variant(int column, int row, int n, bool code) const { return m_view->GetTileVariant(column, row, n, code); }
    int Lift() const { return m_view->GetSpriteLift(); }
    // The cell at a view hex's centre moved by a full-size offset.
    ProbedCell At3D(int column, int row, int dx, int dy) const { return CellAtHex(column, row, S(dx), S(dy)); }
    // Whether a probe at a full-size offset from the hex centre shows the
    // piece of a slot (by its place in the sheet).
    bool ShowsPiece(int column, int row, int dx, int dy, const std::string& file, const EdgePieces::Piece& piece) const
    {
        const ProbedCell cell = At3D(column, row, dx, dy);
        if (cell.file != file)
            return false;
        const Rect& s = piece.source;
        const int x = cell.column * kPieceGrid;
        const int y = cell.row * kPieceGrid;
        // The grid's cell must meet the piece's rectangle.
        return x + kPieceGrid > s.left && x < s.right && y + kPieceGrid > s.top && y < s.bottom;
    }

    CProbeView* m_probe = nullptr;
    TerrainConditions& Conditions() { return m_game.m_terrain; }
    // Whether the client area shows the same picture as a copy of the back
    // buffer (beyond the client the back buffer keeps what repaints leave).
    bool SameClient(const Surface& before) const
    {
        const Surface& now = m_view->BackBuffer();
        const Rect client = m_view->GetVisibleMapRect();
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                if (now.GetPixel(x, y) != before.GetPixel(x, y))
                    return false;
        return true;
    }
};

const EdgePieces::Slot& Slot(int i) { return EdgePieces::kSlots3D[static_cast<std::size_t>(i)]; }

TEST_P(Painter3DTest, RowsTopToBottomOddColumnsBeforeEvenOnes)
{
    TerrainAt(1, 1, kTerrainRough); // odd: behind its even neighbours
    TerrainAt(2, 1, kTerrainBeach);
    TerrainAt(1, 2, kTerrainScrub);
    Render();
    // The even hex (2, 1) stands half a row lower and covers the odd one's
    // lower right; the hex below covers the lower part of (1, 1).
    EXPECT_EQ(At3D(1, 1, 60, 30), (ProbedCell { "Brown3d.bmp", Variant(2, 1, 6, false), 8 }));
    EXPECT_EQ(At3D(1, 1, -30, 75), (ProbedCell { "Brown3d.bmp", Variant(1, 2, 6, false), 10 }));
    EXPECT_EQ(At3D(1, 1, -20, -10), (ProbedCell { "Brown3d.bmp", Variant(1, 1, 6, false), 6 }));
    const Point front = m_view->GetBaseCell3D(0, 1);
    EXPECT_EQ(At3D(1, 1, -60, 30), (ProbedCell { "Brown3d.bmp", front.x / 200, front.y / 124 }))
        << "the even hex (0, 1) in front";
}

TEST_P(Painter3DTest, BaseTileShadedRowsSpecialRowsAndTheFrontWall)
{
    LevelAt(2, 2, 1);
    TerrainAt(1, 1, kTerrainImpassible);
    Render();
    const Point base = m_view->GetBaseCell3D(2, 2);
    // (Below the centre the face up to it, drawn by the hex in front, covers it.)
    EXPECT_EQ(At3D(2, 2, 0, -30), (ProbedCell { "Brown3d.bmp", base.x / 200, base.y / 124 }));
    EXPECT_EQ(At3D(1, 1, 0, 0), (ProbedCell { "Brown3d.bmp", 0, 7 }));
    // The cell reaches 81 full-size pixels below the centre: its front wall.
    const Point last = m_view->GetBaseCell3D(2, 3);
    EXPECT_EQ(At3D(2, 3, 0, 78), (ProbedCell { "Brown3d.bmp", last.x / 200, last.y / 124 }));
    EXPECT_EQ(At3D(2, 3, 0, 86).file, "") << "the backdrop below the last row";
}

TEST_P(Painter3DTest, WaterTilesDeepShallowFrozen)
{
    AllTerrain(kTerrainWater);
    TerrainAt(2, 1, kTerrainShallowWater);
    Render();
    EXPECT_EQ(At3D(1, 1, -20, -10), (ProbedCell { "Water3d.bmp", Variant(1, 1, 6, true), 0 }));
    EXPECT_EQ(At3D(2, 1, -20, -20), (ProbedCell { "Water3d.bmp", Variant(2, 1, 6, true), 1 }));
    m_game.m_terrain.water = 1;
    Render();
    EXPECT_EQ(At3D(1, 1, -20, -10), (ProbedCell { "Frozen3d.bmp", Variant(1, 1, 6, true), 0 }));
    EXPECT_EQ(At3D(2, 1, -20, -20), (ProbedCell { "Frozen3d.bmp", Variant(2, 1, 6, true), 1 }));
}

TEST_P(Painter3DTest, WaterEdgesTowardLandOnly)
{
    AllTerrain(kTerrainWater);
    TerrainAt(1, 0, kTerrainOpen); // N of (1, 1)
    TerrainAt(2, 1, kTerrainBeach); // SE of (1, 1): not land
    Render();
    // Land on N alone: the single pieces of both N slots, unclipped.
    EXPECT_TRUE(ShowsPiece(1, 1, -30, -60, "Edges3d.bmp", Slot(1).firstOnly));
    EXPECT_TRUE(ShowsPiece(1, 1, 30, -60, "Edges3d.bmp", Slot(0).firstOnly));
    EXPECT_EQ(At3D(1, 2, 0, -20).file, "Water3d.bmp") << "water all around";
}

TEST_P(Painter3DTest, ShallowEdgesClipTheirNorthPiecesByTheDiagonalNeighbour)
{
    AllTerrain(kTerrainWater);
    TerrainAt(1, 0, kTerrainShallowWater); // N of (1, 1)
    TerrainAt(0, 0, kTerrainBeach); // NW of (1, 1): not water, so clipNW
    // NE of (1, 1) is (2, 0): water whose NW neighbour (1, 0) is shallow, so no clipNE.
    Render();
    // The NW single piece stays inside the hex; the NE one reaches above it.
    EXPECT_TRUE(ShowsPiece(1, 1, -20, -30, "ShallowEdge3d.bmp", Slot(1).firstOnly));
    EXPECT_EQ(At3D(1, 1, -20, -90), (ProbedCell { "Water3d.bmp", Variant(1, 0, 6, true), 1 }));
    EXPECT_TRUE(ShowsPiece(1, 1, 20, -90, "ShallowEdge3d.bmp", Slot(0).firstOnly));
    m_game.m_terrain.water = 1;
    Render();
    EXPECT_EQ(At3D(1, 1, -20, -30).file, "Frozen3d.bmp") << "no shallow edges on ice";
}

TEST_P(Painter3DTest, ShoreEdgesOnShallowWaterTowardBeaches)
{
    AllTerrain(kTerrainShallowWater);
    TerrainAt(1, 0, kTerrainBeach);
    Render();
    EXPECT_TRUE(ShowsPiece(1, 1, -20, -30, "ShoreEdge3d.bmp", Slot(1).firstOnly));
    m_game.m_terrain.water = 1;
    Render();
    EXPECT_EQ(At3D(1, 1, -20, -30).file, "Frozen3d.bmp");
}

TEST_P(Painter3DTest, GrassEdgesTowardBeachesOfTheSameLevelNotOnSnow)
{
    TerrainAt(1, 0, kTerrainBeach);
    Render();
    EXPECT_TRUE(ShowsPiece(1, 1, 30, -60, "GrassEdges3d.bmp", Slot(0).firstOnly));
    LevelAt(1, 0, 1);
    Render();
    EXPECT_NE(At3D(1, 1, 30, -60).file, "GrassEdges3d.bmp") << "a beach of another level";
    LevelAt(1, 0, 0);
    m_game.m_terrain.surface = 3;
    Render();
    EXPECT_EQ(At3D(1, 1, 30, -60).file, "Snow3d.bmp");
}

TEST_P(Painter3DTest, WadiEdgesTowardOtherTerrainInTheDesert)
{
    m_game.m_map.SetRegion(2);
    AllTerrain(kTerrainWadi);
    TerrainAt(1, 0, kTerrainOpen);
    Render();
    EXPECT_TRUE(ShowsPiece(1, 1, 30, -60, "WadiEdges3d.bmp", Slot(0).firstOnly));
    // The desert's own soil (its "4d" and "5d" files name themselves).
    EXPECT_TRUE(At3D(2, 2, 0, -30).file.starts_with("DES-Brown")) << "wadi all around";
}

TEST_P(Painter3DTest, LinearFeaturesAndTheirJoinsNoneInTownsOrAcrossWater)
{
    FeatureAt(1, 1, kLayerRoad, HexSide::North);
    FeatureAt(1, 1, kLayerRoad, HexSide::South);
    FeatureAt(1, 1, kLayerUnpaved, HexSide::SouthEast); // no join: the road's layer is lower
    FeatureAt(2, 2, kLayerPath, HexSide::North);
    FeatureAt(2, 2, kLayerUnpaved, HexSide::South);
    FeatureAt(1, 2, kLayerRoad, HexSide::North);
    TerrainAt(1, 2, kTerrainCity);
    // Without the unpaved pictures the path shows whole; without the
    // terrain pictures the town's overlay hides nothing.
    for (const char* file :
        { "Unpaved3d.bmp", "Unpaved4d.bmp", "Unpaved5d.bmp", "Terrain3d.bmp", "Terrain4d.bmp", "Terrain5d.bmp" })
        std::filesystem::remove(m_art / file);
    Render();
    const int ns = RoadSheet::FindPosition(HexSideSet(9));
    EXPECT_EQ(At3D(1, 1, 0, -10), (ProbedCell { "Roads3d.bmp", ns % 6, ns / 6 }));
    // The path runs on into the unpaved track that meets it.
    EXPECT_EQ(At3D(2, 2, 0, -10), (ProbedCell { "Paths3d.bmp", ns % 6, ns / 6 }));
    EXPECT_EQ(At3D(1, 2, 0, -10).file, "Brown3d.bmp") << "no roads in towns";
    TerrainAt(1, 1, kTerrainWater);
    Render();
    EXPECT_EQ(At3D(1, 1, 0, -10).file, "Bridges3d.bmp") << "a road across water is a bridge";
}

TEST_P(Painter3DTest, RoadBridgeByAxisAndDamage)
{
    struct Case {
        HexSide a, b;
        int column;
    };
    for (const Case& c : { Case { HexSide::North, HexSide::South, 0 },
             Case { HexSide::NorthEast, HexSide::SouthWest, 1 }, Case { HexSide::SouthEast, HexSide::NorthWest, 2 } }) {
        MakeMap(kSize, kSize);
        TerrainAt(1, 1, kTerrainWater);
        FeatureAt(1, 1, kLayerRoad, c.a);
        FeatureAt(1, 1, kLayerUnpaved, c.b);
        Render();
        EXPECT_EQ(At3D(1, 1, 0, -20), (ProbedCell { "Bridges3d.bmp", c.column, 0 })) << c.column;
        FlagsAt(1, 1, CGameData::kHexDamaged);
        Render();
        EXPECT_EQ(At3D(1, 1, 0, -20), (ProbedCell { "Bridges3d.bmp", c.column, 1 })) << c.column;
    }
}

TEST_P(Painter3DTest, WallsBackSidesByTheHexFrontSidesByTheHexInFront)
{
    SideFeature(1, 1, kLayerStoneWall, HexSide::North);
    SideFeature(1, 1, kLayerHedge, HexSide::South); // drawn by (1, 2) as its N side
    FeatureAt(2, 3, kLayerHighWall, HexSide::South); // the last row: its own
    SideFeature(2, 2, kLayerBocage, HexSide::NorthWest);
    Render();
    EXPECT_EQ(At3D(1, 1, 0, -43), (ProbedCell { "Blocked3d.bmp", 1, 3 }));
    EXPECT_EQ(At3D(1, 1, 0, 43), (ProbedCell { "Blocked3d.bmp", 1, 2 }));
    EXPECT_EQ(At3D(2, 3, 0, 43), (ProbedCell { "Blocked3d.bmp", 1, 4 }));
    EXPECT_EQ(At3D(2, 2, -75, -32), (ProbedCell { "Blocked3d.bmp", 0, (2 + 2) % 3 + 5 }));
    m_probe->m_damagedSides = HexSideSet(8);
    Render();
    EXPECT_EQ(At3D(2, 3, 0, 43), (ProbedCell { "Blocked3d.bmp", 1, 8 })) << "a damaged high wall";
}

TEST_P(Painter3DTest, WallTowardAHigherNeighbourStandsOnItsEdge)
{
    LevelAt(1, 0, 2);
    SideFeature(1, 1, kLayerStoneWall, HexSide::North);
    Render();
    const auto& g = m_view->Geometry();
    const Point n = g.GetHexCentre(1, 0);
    const Point c = g.GetHexCentre(1, 1);
    const int half = S(64) / 2;
    // The top of the piece on the neighbour's edge, and the bottom of where
    // it would stand on this hex's.
    EXPECT_EQ(CellAt({ n.x, n.y + g.GetHalfRow() - half + 1 }), (ProbedCell { "Blocked3d.bmp", 1, 3 }));
    EXPECT_NE(CellAt({ c.x, c.y - g.GetHalfRow() + half - 1 }).file, "Blocked3d.bmp");
}

TEST_P(Painter3DTest, BridgesAndFordsOnBackSidesSkippedTowardALowerNeighbour)
{
    SideFeature(1, 1, kLayerLightBridge, HexSide::North);
    SideFeature(2, 2, kLayerFord, HexSide::NorthEast);
    SideFeature(1, 2, kLayerHeavyBridge, HexSide::NorthWest);
    Render();
    EXPECT_EQ(At3D(1, 1, 0, -24), (ProbedCell { "Fords3d.bmp", 0, 1 }));
    EXPECT_EQ(At3D(2, 2, 62, -12), (ProbedCell { "Fords3d.bmp", 1, 0 }));
    EXPECT_EQ(At3D(1, 2, -62, -12), (ProbedCell { "Fords3d.bmp", 2, 5 }));
    m_probe->m_damagedSides = HexSideSet(1);
    m_game.m_terrain.water = 1;
    Render();
    EXPECT_EQ(At3D(1, 1, 0, -24), (ProbedCell { "Fords3d.bmp", 0, 2 })) << "damaged";
    EXPECT_NE(At3D(2, 2, 62, -12).file, "Fords3d.bmp") << "no fords on ice";
    m_probe->m_damagedSides = {};
    m_game.m_terrain.water = 0;
    LevelAt(1, 1, 1);
    Render();
    EXPECT_NE(At3D(1, 1, 0, -24).file, "Fords3d.bmp") << "the N neighbour is lower";
}

// ---- slope faces ----

struct SlopeCase {
    const char* name;
    int level; // of (1, 1), the others at 0 but where set
    HexSide side; // the neighbour of another level
    int sideLevel;
    int northLevel; // -1: as the rest
    int layer; // on (1, 1) across the side; -1 none
    bool beach; // both hexes
    int dx, dy; // the probe, full size from the centre of (1, 1)
    int column, row; // of the Sides cell
};

TEST_P(Painter3DTest, SlopeFacesByFeatureLayerHeightAndSide)
{
    const SlopeCase cases[] = {
        { "n_1", 0, HexSide::North, 1, -1, -1, false, 0, -55, 0, 0 },
        { "n_2", 0, HexSide::North, 2, -1, -1, false, 0, -55, 0, 1 },
        { "n_3", 0, HexSide::North, 3, -1, -1, false, 0, -59, 0, 2 },
        { "n_4_as_1", 0, HexSide::North, 4, -1, -1, false, 0, -55, 0, 0 },
        { "n_road", 0, HexSide::North, 1, -1, kLayerRoad, false, 0, -55, 0, 6 },
        { "n_unpaved", 0, HexSide::North, 1, -1, kLayerUnpaved, false, 0, -55, 0, 9 },
        { "n_path", 0, HexSide::North, 1, -1, kLayerPath, false, 0, -55, 5, 9 },
        { "n_rail", 0, HexSide::North, 1, -1, kLayerRail, false, 0, -55, 0, 18 },
        { "n_beach", 0, HexSide::North, 1, -1, -1, true, 0, -55, 0, 15 },
        { "n_cliff", 0, HexSide::North, 1, -1, kLayerCliff, false, 0, -55, 5, 3 },
        { "n_embankment", 0, HexSide::North, 1, -1, kLayerEmbankment, false, 0, -55, 0, 3 },
        { "n_escarpment", 0, HexSide::North, 1, -1, kLayerEscarpment, false, 0, -55, 5, 6 },
        { "ne", 0, HexSide::NorthEast, 1, -1, -1, false, 75, -40, 1, 0 },
        { "ne_n_higher", 0, HexSide::NorthEast, 1, 1, -1, false, 75, -40, 3, 0 },
        { "nw", 0, HexSide::NorthWest, 1, -1, -1, false, -75, -40, 2, 0 },
        { "nw_n_higher", 0, HexSide::NorthWest, 2, 1, -1, false, -75, -40, 4, 1 },
        { "lower_nw", 1, HexSide::NorthWest, 0, 1, -1, false, -87, -60, 8, 0 },
        { "lower_nw_n_lower", 1, HexSide::NorthWest, 0, 0, -1, false, -87, -60, 6, 0 },
        { "lower_ne", 1, HexSide::NorthEast, 0, 1, -1, false, 87, -60, 7, 0 },
        { "lower_ne_cliff", 1, HexSide::NorthEast, 0, 1, kLayerCliff, false, 87, -60, 7, 12 },
        { "lower_ne_embankment", 1, HexSide::NorthEast, 0, 1, kLayerEmbankment, false, 87, -60, 2, 12 },
        { "lower_nw_embankment_n_lower", 1, HexSide::NorthWest, 0, 0, kLayerEmbankment, false, -87, -60, 1, 12 },
        { "lower_ne_escarpment", 1, HexSide::NorthEast, 0, 1, kLayerEscarpment, false, 87, -60, 7, 15 },
    };
    for (const SlopeCase& c : cases) {
        MakeMap(kSize, kSize);
        LevelAt(1, 1, c.level);
        HexPos n;
        ASSERT_TRUE(NeighbourHex(c.side, 1, 1, n, kSize, kSize));
        LevelAt(n.column, n.row, c.sideLevel);
        if (c.northLevel >= 0)
            LevelAt(1, 0, c.northLevel);
        if (c.layer >= 0)
            FeatureAt(1, 1, c.layer, c.side);
        if (c.beach) {
            TerrainAt(1, 1, kTerrainBeach);
            TerrainAt(n.column, n.row, kTerrainBeach);
        }
        Render();
        EXPECT_EQ(At3D(1, 1, c.dx, c.dy), (ProbedCell { "Sides3d.bmp", c.column, c.row })) << c.name;
    }
    // No lower face from a beach hex.
    MakeMap(kSize, kSize);
    LevelAt(1, 1, 1);
    TerrainAt(1, 1, kTerrainBeach);
    Render();
    EXPECT_NE(At3D(1, 1, 87, -60).file, "Sides3d.bmp");
}

// ---- waterways ----

struct WaterwayCase {
    const char* name;
    std::function<void(Painter3DTest&)> setUp;
    const char* file;
    int piece;
    // The probe from the piece's centre (full size): off the pieces drawn
    // after it and the hexes painted later.
    int dx = 0;
    int dy = 0;
};

// The cases of hex (1, 1), level 0: P is the diagonal neighbour of a join
// ((0, 0) for NW, (2, 0) for NE), Q the N neighbour (1, 0).
using Setup = std::function<void(Painter3DTest&)>;
Setup Rivers(std::initializer_list<HexSide> sides)
{
    std::vector<HexSide> list(sides);
    return [list](Painter3DTest& t) {
        for (HexSide side : list)
            t.FeatureAt(1, 1, kLayerRiver, side);
    };
}
Setup And(Setup a, Setup b)
{
    return [a, b](Painter3DTest& t) {
        a(t);
        b(t);
    };
}
Setup RiverAt(int column, int row, HexSide side)
{
    return [=](Painter3DTest& t) { t.FeatureAt(column, row, kLayerRiver, side); };
}
Setup Level(int column, int row, int level)
{
    return [=](Painter3DTest& t) { t.LevelAt(column, row, level); };
}
Setup Water(int column, int row)
{
    return [=](Painter3DTest& t) { t.TerrainAt(column, row, kTerrainWater); };
}

TEST_P(Painter3DTest, WaterwayPiecesBySideAndNeighbours)
{
    const HexSide N = HexSide::North;
    const HexSide NE = HexSide::NorthEast;
    const HexSide NW = HexSide::NorthWest;
    const WaterwayCase cases[] = {
        { "n_toward_plain_nw", Rivers({ N }), "Rivers3d.bmp", 13, -20 },
        { "n_toward_plain_ne", Rivers({ N }), "Rivers3d.bmp", 0, 20 },
        { "n_nw_continues",
            [](Painter3DTest& t) {
                t.FeatureAt(1, 1, kLayerRiver, HexSide::North);
                t.FeatureAt(0, 0, kLayerStream, HexSide::SouthEast);
            },
            "Rivers3d.bmp", 18, -20 },
        { "nw_then_n_with_nw", Rivers({ NW }), "Rivers3d.bmp", 14 },
        { "sw_below_higher",
            [](Painter3DTest& t) {
                t.FeatureAt(1, 1, kLayerRiver, HexSide::SouthWest);
                t.LevelAt(0, 1, 1);
            },
            "Rivers3d.bmp", 20, 29 },
        { "sw_into_water",
            [](Painter3DTest& t) {
                t.FeatureAt(1, 1, kLayerRiver, HexSide::SouthWest);
                t.LevelAt(0, 1, 1);
                t.TerrainAt(1, 2, kTerrainWater);
            },
            "Rivers3d.bmp", 25, 29 },
        { "stream", [](Painter3DTest& t) { t.FeatureAt(1, 1, kLayerStream, HexSide::North); }, "Streams3d.bmp", 13,
            -20 },
        { "gully", [](Painter3DTest& t) { t.FeatureAt(1, 1, kLayerGully, HexSide::North); }, "Gullies3d.bmp", 13, -20 },
        { "frozen_river",
            [](Painter3DTest& t) {
                t.FeatureAt(1, 1, kLayerRiver, HexSide::North);
                t.Conditions().water = 1;
            },
            "Gullies3d.bmp", 13, -20 },
        // The N side joined with the NW one: plain, P holding NE, P higher.
        { "joined_nw", Rivers({ N, NW }), "Rivers3d.bmp", 16 },
        { "joined_nw_p_holds", And(Rivers({ N, NW }), RiverAt(0, 0, NE)), "Rivers3d.bmp", 19 },
        { "joined_nw_p_higher", And(And(Rivers({ N, NW }), RiverAt(0, 0, NE)), Level(0, 0, 1)), "Rivers3d.bmp", 23 },
        // The NW side alone.
        { "nw_p_holds", And(Rivers({ NW }), RiverAt(0, 0, NE)), "Rivers3d.bmp", 17 },
        { "nw_p_higher_q_plain", And(Rivers({ NW }), Level(0, 0, 1)), "Rivers3d.bmp", 14 },
        { "nw_p_higher_q_water", And(And(Rivers({ NW }), Level(0, 0, 1)), Water(1, 0)), "Rivers3d.bmp", 22 },
        { "nw_p_higher_holds_q_as_high",
            And(And(And(Rivers({ NW }), Level(0, 0, 1)), RiverAt(0, 0, NE)), Level(1, 0, 1)), "Rivers3d.bmp", 17 },
        // The N side alone toward a higher P.
        { "n_p_higher_holds_q_as_high", And(And(And(Rivers({ N }), Level(0, 0, 1)), RiverAt(0, 0, NE)), Level(1, 0, 1)),
            "Rivers3d.bmp", 18, -20 },
        { "n_p_higher_q_plain", And(Rivers({ N }), Level(0, 0, 1)), "Rivers3d.bmp", 13, -20 },
        { "n_p_higher_q_water", And(And(Rivers({ N }), Level(0, 0, 1)), Water(1, 0)), "Rivers3d.bmp", 21, -20 },
        // The N side joined with the NE one, and the NE side alone.
        { "joined_ne", Rivers({ N, NE }), "Rivers3d.bmp", 3 },
        { "joined_ne_p_holds", And(Rivers({ N, NE }), RiverAt(2, 0, NW)), "Rivers3d.bmp", 6 },
        { "joined_ne_p_higher", And(And(Rivers({ N, NE }), RiverAt(2, 0, NW)), Level(2, 0, 1)), "Rivers3d.bmp", 10 },
        { "ne_p_plain", Rivers({ NE }), "Rivers3d.bmp", 1, 0, -7 },
        { "ne_p_holds", And(Rivers({ NE }), RiverAt(2, 0, NW)), "Rivers3d.bmp", 4, 0, -10 },
        { "ne_p_higher_q_water", And(And(Rivers({ NE }), Level(2, 0, 1)), Water(1, 0)), "Rivers3d.bmp", 9, 0, -7 },
        // The lower ends of the NW and NE sides: short where the hex below
        // does not carry the feature on.
        { "nw_end", Rivers({ NW }), "Rivers3d.bmp", 2, 0, 17 },
        { "nw_on_below", And(Rivers({ NW }), RiverAt(0, 1, N)), "Rivers3d.bmp", 11, -30, -12 },
        { "ne_end", Rivers({ NE }), "Rivers3d.bmp", 15, 0, -10 },
        { "ne_on_below", And(Rivers({ NE }), RiverAt(2, 1, N)), "Rivers3d.bmp", 24, 0, -11 },
    };
    for (const WaterwayCase& c : cases) {
        MakeMap(kSize, kSize);
        m_game.m_terrain.water = 0;
        c.setUp(*this);
        Render();
        int x = 0;
        int y = 0;
        m_view->GetWaterwayPieceOffset(x, y, c.piece);
        const Point centre = m_view->Geometry().GetHexCentre(1, 1);
        EXPECT_EQ(CellAt({ centre.x + x + S(c.dx), centre.y + y + S(c.dy) }),
            (ProbedCell { c.file, c.piece % 3, c.piece / 3 }))
            << c.name;
    }
}

TEST_P(Painter3DTest, RiversMeetingABeachToTheNorthStayOnTop)
{
    // (2, 2)'s N neighbour is a beach; its NW neighbour (1, 2) carries a
    // river on its NE side, whose lower end (2, 2)'s tile covers.
    TerrainAt(2, 1, kTerrainBeach);
    FeatureAt(1, 2, kLayerRiver, HexSide::NorthEast);
    Render();
    int x = 0;
    int y = 0;
    m_view->GetWaterwayPieceOffset(x, y, 15);
    const Point centre = m_view->Geometry().GetHexCentre(1, 2);
    const Point probe { centre.x + x, centre.y + y + S(15) };
    EXPECT_EQ(CellAt(probe), (ProbedCell { "Rivers3d.bmp", 0, 5 }));
    TerrainAt(2, 1, kTerrainOpen);
    Render();
    EXPECT_EQ(CellAt(probe).file, "Brown3d.bmp") << "no beach: the tile covers it";
}

struct OverlayCase {
    const char* name;
    int terrain;
    int soil;
    const char* file;
    int row; // -1: none
};

TEST_P(Painter3DTest, OverlaysByTerrainAndSoil)
{
    const OverlayCase cases[] = { { "forest", kTerrainForest, 0, "GreenTrees3d.bmp", 0 },
        { "swamp", kTerrainSwamp, 0, "GreenTrees3d.bmp", 0 }, { "orchard", kTerrainOrchard, 0, "GreenTrees3d.bmp", 1 },
        { "palms", kTerrainPalmTrees, 0, "GreenTrees3d.bmp", 6 },
        { "jungle", kTerrainJungle, 0, "GreenTrees3d.bmp", 8 }, { "building", kTerrainBuilding, 0, "Terrain3d.bmp", 1 },
        { "field", kTerrainField, 0, "Terrain3d.bmp", 0 }, { "vineyard", kTerrainVineyard, 0, "Terrain3d.bmp", 11 },
        { "village", kTerrainVillage, 0, "Terrain3d.bmp", 5 }, { "city", kTerrainCity, 0, "Terrain3d.bmp", 3 },
        { "industrial", kTerrainIndustrial, 0, "Terrain3d.bmp", 2 },
        { "suburb", kTerrainSuburb, 0, "Terrain3d.bmp", 4 }, { "paddy", kTerrainRicePaddy, 0, "Paddies3d.bmp", 1 },
        { "paddy_green", kTerrainRicePaddy, 1, "Paddies3d.bmp", 2 },
        { "paddy_mud", kTerrainRicePaddy, 2, "Paddies3d.bmp", 3 },
        { "paddy_snow", kTerrainRicePaddy, 3, "Paddies3d.bmp", 4 },
        { "flooded", kTerrainFloodedPaddy, 0, "Paddies3d.bmp", 0 },
        { "flooded_snow", kTerrainFloodedPaddy, 3, "Paddies3d.bmp", 4 },
        { "open", kTerrainOpen, 0, "Brown3d.bmp", -1 } };
    for (const auto& c : cases) {
        TerrainAt(1, 1, c.terrain);
        m_game.m_terrain.surface = c.soil;
        Render();
        const ProbedCell cell = At3D(1, 1, 0, -19);
        if (c.row < 0) {
            EXPECT_EQ(cell.file, c.file) << c.name;
            continue;
        }
        std::string file = c.file;
        if (c.soil == 3 && file == "Terrain3d.bmp")
            file = "SnowTerrain3d.bmp";
        EXPECT_EQ(cell, (ProbedCell { file, Variant(1, 1, 6, true), c.row })) << c.name;
    }
}

TEST_P(Painter3DTest, RubbleAndOverlaysAlongRoads)
{
    TerrainAt(1, 1, kTerrainCity);
    TerrainAt(2, 1, kTerrainVillage);
    FlagsAt(1, 1, CGameData::kHexRubble);
    FlagsAt(2, 1, CGameData::kHexRubble);
    FeatureAt(2, 1, kLayerRoad, HexSide::North);
    TerrainAt(1, 2, kTerrainForest);
    FeatureAt(1, 2, kLayerPath, HexSide::SouthEast);
    Render();
    EXPECT_EQ(At3D(1, 1, 0, -19), (ProbedCell { "Terrain3d.bmp", Variant(1, 1, 3, true) + 3, 7 }));
    EXPECT_EQ(At3D(2, 1, 0, -19), (ProbedCell { "Terrain3d.bmp", Variant(2, 1, 3, true), 7 }));
    const int k = m_view->PickRoadAwareCellA(1, 2);
    EXPECT_EQ(At3D(1, 2, 0, -19), (ProbedCell { "GreenTrees3d.bmp", k % 6, 2 + k / 6 }));
}

TEST_P(Painter3DTest, HighlightCellBeforeTheOverlayOrAfterLowCrops)
{
    TerrainAt(1, 1, kTerrainForest);
    TerrainAt(2, 1, kTerrainField);
    TerrainAt(1, 2, kTerrainWater);
    m_makeView = [this](CGame* game) {
        auto view = std::make_unique<CProbeView>(game);
        view->m_highlight = { { { 1, 1 }, 4 }, { { 2, 1 }, 2 }, { { 1, 2 }, 1 } };
        m_probe = view.get();
        return view;
    };
    Render();
    EXPECT_EQ(At3D(1, 1, 0, -19).file, "GreenTrees3d.bmp");
    EXPECT_EQ(At3D(2, 1, 0, -19), (ProbedCell { "Terrain3d.bmp", 2, 9 }));
    EXPECT_EQ(At3D(1, 2, 0, -19), (ProbedCell { "Terrain3d.bmp", 1, 9 })) << "water takes only the highlight";
}

TEST_P(Painter3DTest, ARepaintOfOneHexOrAStripEqualsAFullRepaint)
{
    MakeMap(8, 8);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            SetLevel(x, y, (x * 3 + y) % 4);
    SetTerrain(3, 3, kTerrainWater);
    SetTerrain(4, 3, kTerrainShallowWater);
    SetTerrain(3, 4, kTerrainForest);
    SetTerrain(2, 2, kTerrainBeach);
    for (int x = 0; x < 8; ++x) {
        AddFeature(x, 2, kLayerStoneWall, HexSide::South);
        AddFeature(x, 3, kLayerStoneWall, HexSide::North);
        AddFeature(x, 4, kLayerLightBridge, HexSide::NorthEast);
    }
    SetLevel(5, 5, 4);
    Show(GetParam().mode, GetParam().rotated, { 500, 400 });
    // Behind a hex four levels above the one in front no face closes the
    // gap yet: the picture there is what was before, the same each time.
    m_view->BackBuffer().Fill(0x123456);
    m_view->Redraw();
    const Surface full = m_view->BackBuffer();
    m_view->RepaintHexRect(3, 3);
    EXPECT_TRUE(SameClient(full)) << "one hex";
    m_view->BackBuffer().Fill(0x123456);
    m_view->Redraw();
    // A strip across the middle, then the rest: the same picture.
    const Rect visible = m_view->GetVisibleMapRect();
    m_view->BackBuffer().Fill(0x123456);
    const int mid = visible.top + visible.Height() / 3;
    m_view->PaintMapRect({ visible.left, visible.top, visible.right, mid });
    m_view->PaintMapRect({ visible.left, mid, visible.right, visible.bottom });
    EXPECT_TRUE(SameClient(full)) << "two strips";
    // A scroll by a line each way moves the picture and paints the strips
    // it uncovers: the same as a full repaint there.
    const Point origin = m_view->ScrollOrigin();
    m_view->ScrollLineRight();
    m_view->ScrollLineDown();
    if (GetParam().mode == 0) {
        EXPECT_NE(m_view->ScrollOrigin().x, origin.x);
        EXPECT_NE(m_view->ScrollOrigin().y, origin.y);
    }
    const Surface scrolled = m_view->BackBuffer();
    m_view->BackBuffer().Fill(0x123456);
    m_view->Redraw();
    EXPECT_TRUE(SameClient(scrolled)) << "scrolled strips";
}

// A map of three rows: turned, its rows swap about the middle one and its
// last row is row 2.
class Painter3DThreeRowsTest : public Painter3DTest {
protected:
    void SetUp() override
    {
        m_rows = 3;
        Painter3DTest::SetUp();
    }
};

TEST_P(Painter3DThreeRowsTest, OrderAndTheLastRowsOwnFrontSides)
{
    TerrainAt(1, 1, kTerrainRough);
    TerrainAt(2, 1, kTerrainBeach);
    TerrainAt(1, 2, kTerrainScrub);
    SideFeature(1, 0, kLayerStoneWall, HexSide::South); // drawn by (1, 1) as its N side
    FeatureAt(2, 2, kLayerHighWall, HexSide::South); // the last row: its own
    FeatureAt(2, 2, kLayerHedge, HexSide::SouthWest); // nothing in front of it either
    SideFeature(1, 2, kLayerHedge, HexSide::SouthEast); // drawn by (2, 2) as its NW side
    Render();
    EXPECT_EQ(At3D(1, 1, 60, 30), (ProbedCell { "Brown3d.bmp", Variant(2, 1, 6, false), 8 }));
    EXPECT_EQ(At3D(1, 1, -30, 75), (ProbedCell { "Brown3d.bmp", Variant(1, 2, 6, false), 10 }));
    EXPECT_EQ(At3D(1, 1, -20, -10), (ProbedCell { "Brown3d.bmp", Variant(1, 1, 6, false), 6 }));
    EXPECT_EQ(At3D(1, 1, 0, -43), (ProbedCell { "Blocked3d.bmp", 1, 3 }));
    EXPECT_EQ(At3D(2, 2, 0, 43), (ProbedCell { "Blocked3d.bmp", 1, 4 }));
    EXPECT_EQ(At3D(2, 2, -75, 11), (ProbedCell { "Blocked3d.bmp", 2, 2 }));
    EXPECT_EQ(At3D(2, 2, -75, -32), (ProbedCell { "Blocked3d.bmp", 0, 2 }));
}

// The three 3D views, plain and turned.
const auto kViewCases = ::testing::Values(ViewCase { 0, false }, ViewCase { 3, false }, ViewCase { 4, false },
    ViewCase { 0, true }, ViewCase { 3, true }, ViewCase { 4, true });
std::string ViewCaseName(const ::testing::TestParamInfo<ViewCase>& info)
{
    std::ostringstream out;
    out << info.param;
    return out.str();
}

INSTANTIATE_TEST_SUITE_P(Views, Painter3DThreeRowsTest, kViewCases, ViewCaseName);
INSTANTIATE_TEST_SUITE_P(Views, Painter3DTest, kViewCases, ViewCaseName);

} // namespace
