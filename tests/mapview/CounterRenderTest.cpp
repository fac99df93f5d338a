// The demo battle's counters in the 2D normal view with the demo art: the
// top counter of every stack shows the picture of its unit's kind; the render
// is kept as a PNG file for reviewers.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/gfx/Png.h"
#include "tools/art/ArtPainter.h"
#include "tools/art/UnitKinds.h"
#include "tools/art/UnitPictures.h"
#include "tools/render/HeadlessMap.h"

namespace {

namespace fs = std::filesystem;

TEST(CounterRenderTest, EveryStackShowsItsTopUnitsKind)
{
    std::string error;
    HeadlessMap map(VL_DATA_DIR, VL_DATA_DIR, { 2000, 2000 });
    ASSERT_TRUE(map.ReadBattle(fs::path(VL_DATA_DIR) / "demo.scn", error)) << error;
    map.Show(1, false, { 0, 0 });
    const CGame& game = map.Game();
    const auto& g = map.View().Geometry();
    int checked = 0;
    std::set<art::UnitKind> kinds;
    for (int x = 0; x < game.m_map.GetWidth(); ++x)
        for (int y = 0; y < game.m_map.GetHeight(); ++y) {
            // Marks, markers and objective values are drawn over or beside the counters.
            if (!game.HexHasUnits(x, y) || game.m_hexFlags.At(x, y) != 0 || game.m_objectives.At(x, y).value != 0
                || game.HasSmoke(x, y) || game.HasFireMark(x, y) || game.HasStarshell(x, y))
                continue;
            std::vector<const PlacedUnit*> units;
            for (const UnitNode* node = game.m_stacks.At(x, y).Head(); node; node = node->next)
                if ((node->value.m_status & kUnitCarried) == 0 && !game.IsTargetHidden(node->value, x, y))
                    units.push_back(&node->value);
            if (units.empty() || !units.front()->m_type)
                continue;
            const art::UnitKind kind = art::KindOfPlatoonType(*units.front()->m_type);
            const platform::gfx::Surface picture = art::UnitPicture(kind, 1);
            // The top picture sits up and left of the hex square by the pile's depth.
            const int d = std::min(static_cast<int>(units.size()) - 1, 3);
            const int left = g.GetHexCentreX(x, y) - art::kIconCell / 2 - d;
            const int top = g.GetHexCentreY(x, y) - art::kIconCell / 2 - d;
            int differing = 0;
            for (int py = 0; py < art::kIconCell; ++py)
                for (int px = 0; px < art::kIconCell; ++px)
                    if (const auto p = picture.GetPixel(px, py); p != art::kKey)
                        differing += map.Screen().GetPixel(left + px, top + py) != p;
            EXPECT_EQ(differing, 0) << "hex " << x << ", " << y << ": " << art::UnitKindName(kind);
            ++checked;
            kinds.insert(kind);
        }
    EXPECT_GE(checked, 20);
    EXPECT_GE(kinds.size(), 10u);

    // The counters of both sides, kept for reviewers.
    HeadlessMap demo(VL_DATA_DIR, VL_DATA_DIR, { 1024, 768 });
    ASSERT_TRUE(demo.ReadBattle(fs::path(VL_DATA_DIR) / "demo.scn", error)) << error;
    demo.Show(1, false, { 22, 15 });
    fs::create_directories(VL_RENDER_DIR);
    ASSERT_TRUE(platform::gfx::WritePngFile(fs::path(VL_RENDER_DIR) / "demo-counters.png", demo.Screen()));
}

} // namespace
