// The demo battle rendered headless in both 2D views with its labels, hex
// outlines and the visible-hexes overlay: probed with the diagnostic art,
// and kept as PNG files with the demo art for reviewers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/gfx/Png.h"
#include "tools/art/ArtLayout.h"
#include "tools/art/ArtPainter.h"
#include "tools/render/HeadlessMap.h"

namespace {

namespace fs = std::filesystem;

void ShowOverlays(HeadlessMap& map, int mode, HexPos eye)
{
    const HexMap& hexes = map.Game().m_map;
    map.Show(mode, false, { hexes.GetWidth() / 2, hexes.GetHeight() / 2 });
    CMapView& view = map.View();
    view.SetHotSpot(eye.column, eye.row);
    view.ShowVisibleHexes(true);
    view.ToggleHexOutlines();
    view.ShowLabels(true);
}

class OverlayRenderTest : public ::testing::TestWithParam<int> { };

TEST_P(OverlayRenderTest, DemoWithLabelsOutlinesAndTheVisibleHexes)
{
    const int mode = GetParam();
    std::string error;
    std::ifstream in(VL_ART_LAYOUT, std::ios::binary);
    const auto layout = ParseArtLayout({ std::istreambuf_iterator<char>(in), {} }, error);
    ASSERT_TRUE(layout) << error;
    const std::string shading = mode == 2 ? "Terrain1d.bmp" : "Terrain2d.bmp";

    HeadlessMap map(VL_DATA_DIR, VL_DIAGNOSTIC_ART_DIR, { 2000, 2000 });
    ASSERT_TRUE(map.ReadBattle(fs::path(VL_DATA_DIR) / "demo.scn", error)) << error;
    const HexPos eye { 20, 14 };
    ShowOverlays(map, mode, eye);
    CGame& game = map.Game();
    const auto& g = map.View().Geometry();
    int shaded = 0;
    int hidden = 0;
    for (int x = 0; x < game.m_map.GetWidth(); ++x)
        for (int y = 0; y < game.m_map.GetHeight(); ++y) {
            const auto d = art::DecodeDiagnostic(map.Screen().GetPixel(g.GetHexCentreX(x, y), g.GetHexCentreY(x, y)));
            // Counters and text are no diagnostic cells: their colours decode to anything.
            const bool isShaded = d.sheet >= 1 && d.sheet <= static_cast<int>(layout->entries.size())
                && layout->entries[static_cast<std::size_t>(d.sheet - 1)].file == shading && d.row == 22
                && d.column == (mode == 2 ? 2 : 1);
            const bool seen = game.HasLineOfSight(eye.column, eye.row, x, y);
            hidden += seen ? 0 : 1;
            shaded += isShaded ? 1 : 0;
            if (isShaded) {
                EXPECT_FALSE(seen) << x << ", " << y;
            }
        }
    EXPECT_GT(hidden, 0);
    // Labels and counters cover a few shaded centres.
    EXPECT_GT(shaded, hidden * 3 / 4);
    EXPECT_EQ(game.m_blockingHex, (HexPos { -1, -1 }));
    // A label's box (white inside) at its anchor.
    const MapLabel& label = game.m_map.GetLabels().Head()->value;
    const platform::Point anchor { g.GetLabelX(label.x), g.GetLabelY(label.x, label.y) };
    EXPECT_EQ(map.Screen().GetPixel(anchor.x - 3, anchor.y + 2), 0xFFFFFFu);

    // The demo art, kept for reviewers.
    HeadlessMap demo(VL_DATA_DIR, VL_DATA_DIR, { 1024, 768 });
    ASSERT_TRUE(demo.ReadBattle(fs::path(VL_DATA_DIR) / "demo.scn", error)) << error;
    ShowOverlays(demo, mode, eye);
    fs::create_directories(VL_RENDER_DIR);
    const fs::path png = fs::path(VL_RENDER_DIR) / ("demo-overlays-mode" + std::to_string(mode) + ".png");
    ASSERT_TRUE(platform::gfx::WritePngFile(png, demo.Screen()));
}

INSTANTIATE_TEST_SUITE_P(Views, OverlayRenderTest, ::testing::Values(1, 2));

// Every overlay at once (labels, outlines, the visible hexes) over the whole
// demo map with the demo art, the map's edges in view: the picture must stay
// the one kept under tests/fixtures/renders, pixel for pixel. VL_WRITE_GOLDEN
// set writes the kept picture anew.
struct GoldenCase {
    const char* name;
    int mode;
    bool rotated;
};

class OverlayGoldenTest : public ::testing::TestWithParam<GoldenCase> { };

TEST_P(OverlayGoldenTest, AllOverlaysDrawTheKeptPicture)
{
    const GoldenCase& c = GetParam();
    std::string error;
    HeadlessMap map(VL_DATA_DIR, VL_DATA_DIR, { 1400, 1000 });
    ASSERT_TRUE(map.ReadBattle(fs::path(VL_DATA_DIR) / "demo.scn", error)) << error;
    const HexMap& hexes = map.Game().m_map;
    map.Show(c.mode, c.rotated, { hexes.GetWidth() / 2, hexes.GetHeight() / 2 });
    CMapView& view = map.View();
    view.SetHotSpot(20, 14);
    view.ShowVisibleHexes(true);
    view.ToggleHexOutlines();
    view.ShowLabels(true);
    view.Redraw();
    const fs::path golden = fs::path(VL_TEST_FIXTURES) / "renders" / (std::string(c.name) + ".png");
    if (std::getenv("VL_WRITE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        ASSERT_TRUE(platform::gfx::WritePngFile(golden, map.Screen()));
    }
    platform::gfx::Surface kept;
    ASSERT_TRUE(platform::gfx::ReadPngFile(golden, kept)) << golden;
    ASSERT_EQ(kept.Width(), map.Screen().Width());
    ASSERT_EQ(kept.Height(), map.Screen().Height());
    const auto now = map.Screen().Pixels();
    const auto was = kept.Pixels();
    const auto differing = std::mismatch(now.begin(), now.end(), was.begin());
    if (differing.first != now.end()) {
        fs::create_directories(VL_RENDER_DIR);
        ASSERT_TRUE(
            platform::gfx::WritePngFile(fs::path(VL_RENDER_DIR) / (std::string(c.name) + "-now.png"), map.Screen()));
        const auto at = differing.first - now.begin();
        FAIL() << "first different pixel at " << at % kept.Width() << ", " << at / kept.Width();
    }
}

INSTANTIATE_TEST_SUITE_P(Views, OverlayGoldenTest,
    ::testing::Values(GoldenCase { "demo-all-overlays-mode1", 1, false },
        GoldenCase { "demo-all-overlays-mode2", 2, false }, GoldenCase { "demo-all-overlays-mode1-turned", 1, true }),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::to_string(info.index); });

} // namespace
