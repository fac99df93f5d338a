// The demo battle rendered headless in every view: with the diagnostic art a
// probe names the cell under a river, a road and a unit (2D), or a river, a
// road, woods and a town (3D); with the demo art the renders are kept as PNG
// files for reviewers.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "model/Geometry.h"
#include "platform/gfx/Png.h"
#include "tools/art/ArtLayout.h"
#include "tools/art/ArtPainter.h"
#include "tools/render/HeadlessMap.h"

namespace {

namespace fs = std::filesystem;

// The first hex matching the test, in column order.
template <class Test> HexPos FindHex(const CGame& game, Test test)
{
    // Border columns and rows are skipped. No match gives column -1, which every caller asserts
    // against before probing.
    for (int x = 1; x < game.m_map.GetWidth() - 1; ++x)
        for (int y = 1; y < game.m_map.GetHeight() - 1; ++y)
            if (test(x, y))
                return { x, y };
    return { -1, -1 };
}

std::string FileAt(const HeadlessMap& map, const ArtLayout& layout, platform::Point client)
{
    // The pixel's colour decodes to a sheet number counted from 1 into the layout's entries. A
    // number below 1 gives an empty name, which no expected file name matches.
    const auto d = art::DecodeDiagnostic(map.Screen().GetPixel(client.x, client.y));
    return d.sheet >= 1 ? layout.entries[static_cast<std::size_t>(d.sheet - 1)].file : std::string();
}

// The layout table, whose places name the diagnostic colours' sheets.
std::optional<ArtLayout> ReadLayout(std::string& error)
{
    // The whole file is read as raw bytes into one string for the parser. A parse failure leaves
    // the optional empty with the reason in `error`.
    std::ifstream in(VL_ART_LAYOUT, std::ios::binary);
    return ParseArtLayout({ std::istreambuf_iterator<char>(in), {} }, error);
}

// The demo art in a mode, centred on the map's middle, kept for reviewers.
void KeepDemoRender(int mode)
{
    std::string error;
    HeadlessMap demo(VL_DATA_DIR, VL_DATA_DIR, { 1024, 768 });
    ASSERT_TRUE(demo.ReadBattle(fs::path(VL_DATA_DIR) / "demo.scn", error)) << error;
    const HexMap& hexes = demo.Game().m_map;
    // The view is centred on the middle hex, with VL_DATA_DIR used for both data and art, so the
    // render uses the demo art.
    demo.Show(mode, false, { hexes.GetWidth() / 2, hexes.GetHeight() / 2 });
    fs::create_directories(VL_RENDER_DIR);
    const fs::path png = fs::path(VL_RENDER_DIR) / ("demo-mode" + std::to_string(mode) + ".png");
    ASSERT_TRUE(platform::gfx::WritePngFile(png, demo.Screen()));
    platform::gfx::Surface back;
    // The PNG is read back and its centre pixel (512, 384 of the 1024 by 768 render) is compared,
    // checking that the file holds the render.
    ASSERT_TRUE(platform::gfx::ReadPngFile(png, back));
    EXPECT_EQ(back.GetPixel(512, 384), demo.Screen().GetPixel(512, 384));
}

class DemoRenderTest : public ::testing::TestWithParam<int> { };

TEST_P(DemoRenderTest, RiverRoadsAndUnitsShowWhereTheBattleHasThem)
{
    const int mode = GetParam();
    // Mode 2 draws from the "1d" sheets and mode 1 from the "2d" sheets; the probes expect file
    // names with that ending.
    const std::string suffix = mode == 2 ? "1d.bmp" : "2d.bmp";
    std::string error;
    const auto layout = ReadLayout(error);
    ASSERT_TRUE(layout) << error;

    // A client that shows the whole map.
    HeadlessMap map(VL_DATA_DIR, VL_DIAGNOSTIC_ART_DIR, { 2000, 2000 });
    ASSERT_TRUE(map.ReadBattle(fs::path(VL_DATA_DIR) / "demo.scn", error)) << error;
    map.Show(mode, false, { 0, 0 });
    const CGame& game = map.Game();
    const HexMap& hexes = game.m_map;
    const auto& g = map.View().Geometry();
    // A hex counts as bare when it is open terrain with no units or flags, has no unit or flag
    // within two hexes, and has no feature layer other than river and road. Only the river or road
    // sheet can then show at its centre.
    auto bare = [&](int x, int y) {
        const HexRecord& h = hexes.GetHex(x, y);
        if (game.HexHasUnits(x, y) || h.terrain != kTerrainOpen || game.m_hexFlags.At(x, y) != 0)
            return false;
        // Counters are 32 pixels in both views: none may stand near.
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                if (hexes.IsOnMap(x + dx, y + dy) && HexDistance(x, y, x + dx, y + dy) <= 2
                    && (game.HexHasUnits(x + dx, y + dy) || game.m_hexFlags.At(x + dx, y + dy) != 0))
                    return false;
        for (int layer = 0; layer < kFeatureLayerCount; ++layer)
            if (layer != kLayerRiver && layer != kLayerRoad && !h.layers[static_cast<std::size_t>(layer)].IsEmpty())
                return false;
        return true;
    };
    // Some of the river layer's low three bits must be set and the road layer must be empty, so
    // the centre pixel can come only from the river's sheet.
    const HexPos river = FindHex(game, [&](int x, int y) {
        return bare(x, y) && (hexes.GetFeatureLayer(x, y, kLayerRiver).Value() & 7u) != 0
            && hexes.GetFeatureLayer(x, y, kLayerRoad).IsEmpty();
    });
    const HexPos road = FindHex(game, [&](int x, int y) {
        return bare(x, y) && !hexes.GetFeatureLayer(x, y, kLayerRoad).IsEmpty()
            && hexes.GetFeatureLayer(x, y, kLayerRiver).IsEmpty();
    });
    const HexPos unit = FindHex(game, [&](int x, int y) { return game.HexHasUnits(x, y); });
    ASSERT_NE(river.column, -1);
    ASSERT_NE(road.column, -1);
    ASSERT_NE(unit.column, -1);
    EXPECT_EQ(FileAt(map, *layout, g.GetHexCentre(river.column, river.row)), "Sides" + suffix);
    EXPECT_EQ(FileAt(map, *layout, g.GetHexCentre(road.column, road.row)), "Roads" + suffix);
    const std::string icons = FileAt(map, *layout, g.GetHexCentre(unit.column, unit.row));
    // The file name only has to contain "cons"; the exact file is not fixed.
    EXPECT_NE(icons.find("cons"), std::string::npos) << icons;

    KeepDemoRender(mode);
}

INSTANTIATE_TEST_SUITE_P(Views, DemoRenderTest, ::testing::Values(1, 2));

class DemoRender3DTest : public ::testing::TestWithParam<int> { };

TEST_P(DemoRender3DTest, RiverRoadsWoodsAndTownShowWhereTheBattleHasThem)
{
    const int mode = GetParam();
    // Modes 0, 3 and 4 take the "3d", "4d" and "5d" sheets in that order.
    const std::string suffix = mode == 0 ? "3d.bmp" : mode == 3 ? "4d.bmp" : "5d.bmp";
    std::string error;
    const auto layout = ReadLayout(error);
    ASSERT_TRUE(layout) << error;

    HeadlessMap map(VL_DATA_DIR, VL_DIAGNOSTIC_ART_DIR, { 1024, 768 });
    ASSERT_TRUE(map.ReadBattle(fs::path(VL_DATA_DIR) / "demo.scn", error)) << error;
    const CGame& game = map.Game();
    const HexMap& hexes = game.m_map;
    // Hexes with nothing else on them or their sides, on level ground.
    auto plain = [&](int x, int y, int keep) {
        const HexRecord& h = hexes.GetHex(x, y);
        if (game.m_hexFlags.At(x, y) != 0)
            return false;
        for (int layer = 0; layer < kFeatureLayerCount; ++layer)
            if (layer != keep && !h.layers[static_cast<std::size_t>(layer)].IsEmpty())
                return false;
        for (int side = 0; side < 6; ++side) {
            HexPos n;
            if (hexes.GetNeighbour(NthHexSide(side), x, y, n)
                && hexes.GetElevationLevel(n.column, n.row) != hexes.GetElevationLevel(x, y))
                return false;
        }
        return true;
    };
    const HexPos river = FindHex(game, [&](int x, int y) {
        return plain(x, y, kLayerRiver) && hexes.GetTerrain(x, y) == kTerrainOpen
            && hexes.GetFeatureLayer(x, y, kLayerRiver).Contains(HexSide::North);
    });
    const HexPos road = FindHex(game, [&](int x, int y) {
        return plain(x, y, kLayerRoad) && hexes.GetTerrain(x, y) == kTerrainOpen
            && !hexes.GetFeatureLayer(x, y, kLayerRoad).IsEmpty();
    });
    const HexPos woods
        = FindHex(game, [&](int x, int y) { return plain(x, y, -1) && hexes.GetTerrain(x, y) == kTerrainForest; });
    const HexPos town = FindHex(game, [&](int x, int y) {
        const int t = hexes.GetTerrain(x, y);
        return plain(x, y, -1) && (t == kTerrainVillage || t == kTerrainCity || t == kTerrainSuburb);
    });
    struct Probe {
        const char* what;
        HexPos hex;
        int dy; // full size, from the hex centre
        std::string file;
    };
    // The river is probed 35 full-size pixels above the hex centre; the other three are probed at
    // the centre.
    const Probe probes[] = { { "river", river, -35, "Rivers" + suffix }, { "road", road, 0, "Roads" + suffix },
        { "woods", woods, 0, "Trees" + suffix }, { "town", town, 0, "Terrain" + suffix } };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        ASSERT_NE(p.hex.column, -1);
        // Each probe scrolls the 1024 by 768 client to its own hex before reading.
        map.Show(mode, false, p.hex);
        const platform::Point c = map.View().Geometry().GetHexCentre(p.hex.column, p.hex.row);
        const platform::Point o = map.View().ScrollOrigin();
        // Map coordinates become client coordinates by subtracting the scroll origin. The
        // full-size offset is scaled to the view first.
        const std::string file = FileAt(map, *layout, { c.x - o.x, c.y - o.y + map.View().ScaleToView(p.dy) });
        EXPECT_NE(file.find(p.file), std::string::npos) << file << " at " << p.hex.column << ", " << p.hex.row;
    }

    KeepDemoRender(mode);
}

INSTANTIATE_TEST_SUITE_P(Views, DemoRender3DTest, ::testing::Values(0, 3, 4));

TEST(DemoUnitsRenderTest, BasesThermometersASelectionAndABurningWreck)
{
    std::string error;
    HeadlessMap demo(VL_DATA_DIR, VL_DATA_DIR, { 1024, 768 });
    ASSERT_TRUE(demo.ReadBattle(fs::path(VL_DATA_DIR) / "demo.scn", error)) << error;
    CGame& game = demo.Game();
    // The first hex with units, and an empty neighbour for the wreck.
    const HexPos stack = FindHex(game, [&](int x, int y) { return game.HexHasUnits(x, y); });
    ASSERT_NE(stack.column, -1);
    HexPos wreck { -1, -1 };
    // The search stops at the first neighbour that has no units and is not water.
    for (int side = 0; side < 6 && wreck.column < 0; ++side) {
        HexPos n;
        if (game.m_map.GetNeighbour(NthHexSide(side), stack.column, stack.row, n) && !game.HexHasUnits(n.column, n.row)
            && game.m_map.GetTerrain(n.column, n.row) != kTerrainWater)
            wreck = n;
    }
    ASSERT_NE(wreck.column, -1);
    game.AddWreck(wreck.column, wreck.row, 8, false);
    demo.Show(0, false, stack);
    CMapView& view = demo.View();
    // The eight wrecks in one hex must give exactly one fire effect, and that effect uses sheet 1.
    ASSERT_EQ(view.GetFireEffects().size(), 1u);
    EXPECT_EQ(view.GetFireEffects().front().sheet, 1) << "eight wrecks burn with the larger fire";
    view.ToggleUnitBases();
    view.SetThermometerMode(2);
    const int selected[] = { 0 };
    // Only the first unit of the stack, index 0, is selected.
    view.SelectHexAndUnits(stack.column, stack.row, selected, 1);
    view.Redraw();
    fs::create_directories(VL_RENDER_DIR);
    ASSERT_TRUE(platform::gfx::WritePngFile(fs::path(VL_RENDER_DIR) / "demo-units-mode0.png", demo.Screen()));
    // The selected units' outlines are white where the colour table says.
    int white = 0;
    const platform::gfx::Surface& screen = demo.Screen();
    // Only exact Rgb(250, 250, 250) pixels are counted; more than 40 of them must appear.
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x)
            white += screen.GetPixel(x, y) == platform::gfx::Rgb(250, 250, 250) ? 1 : 0;
    EXPECT_GT(white, 40);
}

} // namespace
