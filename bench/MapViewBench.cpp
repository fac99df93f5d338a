// Full repaint and present of a 1920 x 1080 map view in the two 2D views, on
// a generated 100 x 100 map with every terrain type, hexside features, roads
// and 300 units a side. The goal is under 4 ms a repaint. The 3D views
// repaint a battlefield with rivers, gullies, walls, cliffs, bridges and
// fords too, its units near the centre facing every way and drawn as turned
// pictures, and 24 burning wreck hexes in the normal view: the goal is under
// 8 ms. The terrain painter's share
// is its own case. The effect sequences run with the fast bytes set; their
// figure is the time per present of a step (an effect row, a shot's
// half-step, a move step, an air-strike step), against a frame at 60 Hz.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/render/HeadlessMap.h"

namespace {

std::unique_ptr<HeadlessMap> MakeBattlefield(bool threeD = false)
{
    auto map = std::make_unique<HeadlessMap>(VL_BENCH_DATA_DIR, VL_BENCH_DATA_DIR, platform::Size { 1920, 1080 });
    CGame& game = map->Game();
    constexpr int kSize = 100;
    static_cast<HexMap&>(game.m_map) = HexMap(kSize, kSize);
    game.AllocateGrids(kSize, kSize);
    std::uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
    };
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y) {
            HexRecord& hex = game.m_map.EditHex(x, y);
            hex.terrain = (x / 4 + y / 4) % kTerrainTypeCount;
            hex.level = (x + 2 * y) / 20 % 13;
            hex.layers[kLayerRoad] = HexSideSet(y % 7 == 0 ? 1u | 8u : 0u);
            hex.layers[kLayerStream] = HexSideSet(x % 9 == 0 ? 2u : 0u);
            hex.layers[kLayerHedge] = HexSideSet(next(10) == 0 ? 4u : 0u);
            hex.layers[kLayerUnpaved] = HexSideSet(x % 11 == 0 ? 2u | 16u : 0u);
            if (!threeD)
                continue;
            hex.layers[kLayerRiver] = HexSideSet(y % 13 == 0 ? 2u | 16u : 0u);
            hex.layers[kLayerGully] = HexSideSet(x % 17 == 0 ? 1u | 8u : 0u);
            hex.layers[kLayerStoneWall] = HexSideSet(next(12) == 0 ? 1u | 32u : 0u);
            hex.layers[kLayerCliff] = HexSideSet(next(15) == 0 ? 1u : 0u);
            hex.layers[kLayerLightBridge] = HexSideSet(y % 13 == 0 && x % 11 == 0 ? 2u : 0u);
            hex.layers[kLayerFord] = HexSideSet(y % 13 == 0 && x % 9 == 0 ? 32u : 0u);
        }
    // 300 units a side from the demo's platoon types, in piles of one to four.
    const PlatoonType* types[2] = { nullptr, nullptr };
    for (int i = 0; const PlatoonType* t = game.m_platoonTypes.GetAt(i); ++i)
        if (t->GetSide() >= 0 && t->GetSide() <= 1 && !types[t->GetSide()])
            types[t->GetSide()] = t;
    // In 3D they stand within 20 hexes of the centre, in piles of one to six.
    const int spread = threeD ? 41 : kSize;
    const int origin = threeD ? 50 - 20 : 0;
    for (int side = 0; side < 2; ++side)
        for (int placed = 0; types[side] && placed < 300;) {
            const int x = origin + next(spread);
            const int y = origin + next(spread);
            for (int n = 1 + next(threeD ? 6 : 4); n > 0 && placed < 300; --n, ++placed) {
                PlacedUnit unit;
                unit.m_type = types[side];
                unit.m_strength = 3;
                unit.m_facing = NthHexSide(next(6));
                unit.m_secondFacing = NthHexSide(next(6));
                game.m_stacks.At(x, y).Append(unit);
            }
        }
    // Wrecks on 24 hexes around the centre, within the normal 3D view.
    for (int i = 0; threeD && i < 24; ++i)
        game.AddWreck(44 + (i % 6) * 2, 46 + (i / 6) * 2, 1 + i % 3, false);
    return map;
}

// Full repaints of the view centred on (50, 50) in the mode of the first argument.
void RepaintLoop(benchmark::State& state, HeadlessMap& map)
{
    map.Show(static_cast<int>(state.range(0)), false, { 50, 50 });
    std::size_t pixels = 0;
    for (auto _ : state) {
        map.View().Redraw();
        pixels += 1920u * 1080u;
    }
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(pixels) / 1e6, benchmark::Counter::kIsRate);
}

void BM_MapViewFullRepaint(benchmark::State& state)
{
    static auto map = MakeBattlefield();
    RepaintLoop(state, *map);
}
BENCHMARK(BM_MapViewFullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_MapViewFullRepaint3D(benchmark::State& state)
{
    static auto map = MakeBattlefield(true);
    RepaintLoop(state, *map);
}
BENCHMARK(BM_MapViewFullRepaint3D)->Arg(0)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// One step of the burning wrecks' 100 ms timer with its present, the 24
// fires in view in the normal 3D view: the goal is one frame at 60 Hz
// (under 16 ms), so the animation never holds input longer than a frame.
void BM_MapViewFireStep3D(benchmark::State& state)
{
    static auto map = MakeBattlefield(true);
    map->Show(0, false, { 50, 50 });
    CMapView& view = map->View();
    view.Redraw();
    if (view.GetFireEffects().size() != 24u)
        state.SkipWithError("not 24 fires in view");
    for (auto _ : state)
        view.OnTimer(CAnimationView::kFireTimer);
}
BENCHMARK(BM_MapViewFireStep3D)->Unit(benchmark::kMillisecond);

// The terrain painter alone (backdrop, hexes, outlines) over the same client.
void BM_MapViewTerrain3D(benchmark::State& state)
{
    static auto map = MakeBattlefield(true);
    map->Show(static_cast<int>(state.range(0)), false, { 50, 50 });
    CMapView& view = map->View();
    const platform::Rect visible = view.GetVisibleMapRect();
    for (auto _ : state)
        view.PaintTerrain(visible);
}
BENCHMARK(BM_MapViewTerrain3D)->Arg(0)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// The battlefield with a label every 8 hexes and a compass.
std::unique_ptr<HeadlessMap> MakeLabelledBattlefield()
{
    auto made = MakeBattlefield();
    HexMap& hexes = made->Game().m_map;
    for (int x = 4; x < 100; x += 8)
        for (int y = 4; y < 100; y += 8) {
            MapLabel label;
            label.x = x + 0.5;
            label.y = y + 0.5;
            label.size = (x + y) % 3;
            label.alignment = (x / 8) % 3;
            label.text = String("Hill " + std::to_string(x * 100 + y));
            hexes.EditLabels().Append(label);
        }
    hexes.SetCompass({ 20, 12 }, 0);
    return made;
}

// The same with the map overlays on: bit 1 labels, 2 hex outlines, 4 the
// visible-hexes overlay (a line of sight from the hot spot to every hex
// painted). The battlefield has a label every 8 hexes and a compass.
void BM_MapViewFullRepaintOverlays(benchmark::State& state)
{
    static auto map = MakeLabelledBattlefield();
    const int bits = static_cast<int>(state.range(1));
    map->Show(static_cast<int>(state.range(0)), false, { 50, 50 });
    CMapView& view = map->View();
    view.SetHotSpot(50, 50);
    view.ShowLabels((bits & 1) != 0);
    if (view.AreHexOutlinesShown() != ((bits & 2) != 0))
        view.ToggleHexOutlines();
    view.ShowVisibleHexes((bits & 4) != 0);
    for (auto _ : state)
        view.Redraw();
    view.ShowLabels(false);
    view.ShowVisibleHexes(false);
    if (view.AreHexOutlinesShown())
        view.ToggleHexOutlines();
}
BENCHMARK(BM_MapViewFullRepaintOverlays)
    ->Args({ 1, 0 })
    ->Args({ 1, 1 })
    ->Args({ 1, 2 })
    ->Args({ 1, 4 })
    ->Args({ 1, 7 })
    ->Args({ 2, 7 })
    ->Unit(benchmark::kMillisecond);

// The floor of the overlays of BM_MapViewFullRepaintOverlays/n/7: what they
// draw, and nothing else, over the painted view. The shading cells of the
// hexes the hot spot does not see (found once, before the loop), the hex
// outlines and the labels; no line of sight, no terrain, no present. Each
// draws the same pixels as in the repaint, so a repaint with the overlays
// costs at least this much more than one without.
void BM_MapViewOverlaysAlone(benchmark::State& state)
{
    static auto map = MakeLabelledBattlefield();
    map->Show(static_cast<int>(state.range(0)), false, { 50, 50 });
    CMapView& view = map->View();
    view.SetHotSpot(50, 50);
    view.ShowVisibleHexes(true);
    const platform::Rect visible = view.GetVisibleMapRect();
    const auto range = view.Geometry().RectToHexRange(visible.left, visible.top, visible.Width(), visible.Height());
    std::vector<HexPos> shaded;
    for (int c = range.firstColumn; c < range.firstColumn + range.columns; ++c)
        for (int r = range.firstRow; r < range.firstRow + range.rows; ++r)
            if (view.IsHexShadedByOverlay(c, r))
                shaded.push_back({ c, r });
    view.ShowVisibleHexes(false);
    view.ToggleHexOutlines();
    for (auto _ : state) {
        for (const HexPos hex : shaded)
            view.ShadeHex(hex.column, hex.row, false);
        view.DrawOutlinesAndContours(visible);
        auto canvas = view.GetSurfaceCanvas();
        canvas.SetPen({ 0x000000, 1 });
        canvas.SetBrush({ 0xFFFFFF });
        view.DrawLabels(canvas);
    }
    view.ToggleHexOutlines();
    state.counters["shaded"] = static_cast<double>(shaded.size());
}
BENCHMARK(BM_MapViewOverlaysAlone)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One kind of effect sequence over and over on the normal 3D view of the
// battlefield; "step" is the time per present.
void BM_MapViewEffectStep3D(benchmark::State& state)
{
    static auto map = MakeBattlefield(true);
    map->Show(0, false, { 50, 50 });
    CMapView& view = map->View();
    CGame& game = map->Game();
    view.Redraw();
    view.m_fastSide[0] = view.m_fastSide[1] = true;
    const PlatoonType* aircraft = nullptr;
    for (int i = 0; const PlatoonType* t = game.m_platoonTypes.GetAt(i); ++i)
        if (t->IsCategoryFive() && !aircraft)
            aircraft = t;
    PlacedUnit firer;
    firer.m_type = game.m_platoonTypes.GetAt(0);
    firer.m_facing = HexSide::NorthEast;
    firer.m_secondFacing = HexSide::SouthEast;
    LastMove step(50, 50, 51, 50, 1);
    step.SetUnit(0, firer, HexSide::North);
    step.SetSecondSide(0, HexSide::South);
    std::size_t presents = 0;
    map->Host().SetPresentHook([&](const platform::gfx::Surface&) { ++presents; });
    const int kind = static_cast<int>(state.range(0));
    if (kind == 3 && !aircraft)
        state.SkipWithError("no aircraft in the demo data");
    for (auto _ : state) {
        switch (kind) {
        case 0:
            view.PlayBombExplosion(50, 50);
            break;
        case 1:
            view.AnimateShot(firer, 48, 50, 53, 47);
            break;
        case 2:
            view.AnimateMove(step);
            break;
        default:
            view.AnimateAirStrike(aircraft, 50, 50);
            break;
        }
    }
    map->Host().SetPresentHook(nullptr);
    if (presents == 0)
        state.SkipWithError("the sequence presented nothing");
    state.counters["step"]
        = benchmark::Counter(static_cast<double>(presents), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MapViewEffectStep3D)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
