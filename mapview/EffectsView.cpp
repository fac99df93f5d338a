/*
 * Plays the short animated effects of the map view: rows of the effect sheet, staggered artillery
 * bursts, shots with a muzzle flash and a tracer, starshells, and falling paratroopers. Sequences
 * that draw hold a Sequence scope for their whole run and draw through a surface canvas with no
 * clip, except the drop, which clips to its area. After each frame they present only the picture
 * rectangle they touched, then wait through Pause or WaitFromStep. Both waits do nothing when fast
 * play is on, pacing is off or there is no host. OnCreate must run before any sequence, because it
 * loads the sprites at three unit scales and seeds the effects' own generator.
 */
#include "mapview/EffectsView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ai/Game.h"
#include "model/Geometry.h"
#include "model/PlatoonType.h"
#include "mapview/EffectArea.h"
#include "platform/gfx/Blit.h"

using platform::Point;
using platform::Rect;
using platform::gfx::Canvas;

namespace {

// The six orders three bursts can take.
constexpr int kOrders[6][3] = { { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 } };

// Treats Next() as a fraction of count; the clamp keeps a result of exactly count, or below zero,
// inside 0..count-1. For example, count 6 and 0.5 give 3.
int DrawIndex(CRandomGenerator& random, int count)
{
    return std::clamp(static_cast<int>(random.Next() * count), 0, count - 1);
}

// For an odd size the extra pixel falls right or below: width 5 centred at x 10 gives left 8 and
// right 13, with the right edge exclusive.
Rect CellAt(Point centre, int width, int height)
{
    return { centre.x - width / 2, centre.y - height / 2, centre.x - width / 2 + width,
        centre.y - height / 2 + height };
}

} // namespace

// Three players allow up to three bursts on screen at once. They are sized for the full-scale
// 64-pixel cell.
CEffectsView::CEffectsView(CGame* game)
    : CAnimationView(game)
{
    for (auto& player : m_spritePlayers)
        player = std::make_unique<SpriteAnimation>(kEffectCell, kEffectCell);
}

CEffectsView::~CEffectsView() = default;

// Returns -1 when the base view fails to create, before anything is loaded.
int CEffectsView::OnCreate()
{
    if (CAnimationView::OnCreate() == -1)
        return -1;
    // Seeded from the wall clock so the bursts and impact variants differ between runs.
    m_random.SetState(static_cast<std::uint32_t>(EffectClock().WallSeconds()));
    LoadScales(m_runningSprite, "running3d.bmp");
    LoadScales(m_runningLeaderSprite, "running13d.bmp");
    // Either may be left out of an installation: its sequence then shows
    // nothing.
    if (PictureExists("paratrooper.bmp"))
        LoadScales(m_paratrooperSprite, "paratrooper.bmp");
    if (PictureExists("starshell.bmp"))
        LoadScales(m_starshellImage, "starshell.bmp");
    return 0;
}

void CEffectsView::LoadScales(SpriteScales& scales, const std::string& name)
{
    // Index 0 is full size. Indices 1 and 2 are built from it with the factors 1,2 and 1,4,
    // matching EffectCellSize halving per unit scale, so index 0 must hold an image.
    scales[0] = LoadMaskedImage(name);
    scales[1] = std::make_shared<CMaskedBitmap>(*scales[0], 1, 2);
    scales[2] = std::make_shared<CMaskedBitmap>(*scales[0], 1, 4);
}

// ---- pacing and presenting ----

platform::Clock& CEffectsView::EffectClock() { return Host()->GetServices().clock; }

// The waits run the event loop, the input held (a sequence's scope).
void CEffectsView::Pause(int ms, bool fast)
{
    // A fixed wait after the frame, so the time spent drawing adds to the period.
    if (!fast && m_paced && Host())
        Host()->GetServices().inputHold.WaitFor(ms);
}

// Waits only what is left of ms since start: start 1000, ms 100 and now 1030 wait 70. A frame that
// took longer than ms does not wait at all.
void CEffectsView::WaitFromStep(std::int64_t start, int ms, bool fast)
{
    if (fast || !m_paced || !Host())
        return;
    const std::int64_t left = start + ms - EffectClock().NowMs();
    if (left > 0)
        Host()->GetServices().inputHold.WaitFor(static_cast<int>(left));
}

void CEffectsView::PresentPicture(const Rect& picture)
{
    // Turns picture coordinates into client coordinates by removing the scroll origin. VisibleArea
    // does the reverse.
    PresentRect(picture.Offset(-ScrollOrigin().x, -ScrollOrigin().y));
}

Rect CEffectsView::VisibleArea() const { return Rect::FromSize(ClientSize()).Offset(ScrollOrigin()); }

// ---- points ----

bool CEffectsView::IsUnfrozenWater(int x, int y) const
{
    const CGame* game = GetGame();
    // Without a game, or off the map, this is never water. Deep and shallow water both count
    // unless the water is frozen.
    if (!game || !game->m_map.IsOnMap(x, y))
        return false;
    const int terrain = game->GetEffectiveTerrain(x, y);
    return (terrain == kTerrainWater || terrain == kTerrainShallowWater)
        && game->m_terrain.water != TerrainConditions::kFrozen;
}

Point CEffectsView::CornerPoint(int column, int row, HexSide mapSide) const
{
    // The map side is turned into the view's side first. No side, or a mix of several, falls back
    // to the hex centre.
    const HexSide side = Geometry().RotateHexSide(mapSide);
    if (!side.IsSingleSide())
        return Geometry().GetHexCentre(column, row);
    return Geometry().GetHexPolygon(column, row)[std::size_t(HexSideIndex(side))];
}

Point CEffectsView::TraceCorner(int column, int row, HexSide mapSide) const
{
    if (!Is3D())
        return Geometry().GetHexCentre(column, row);
    Point p = CornerPoint(column, row, mapSide);
    // At unit scale 1 the cell is 32, so the point rises 8 pixels.
    p.y -= EffectCellSize() / 4;
    return p;
}

Point CEffectsView::GetLaunchPoint(int column, int row) const
{
    const CGame* game = GetGame();
    // Without a game the side is None, which yields the hex centre.
    return TraceCorner(column, row, game ? game->m_traceFirerSide : HexSide::None);
}

Point CEffectsView::GetImpactPoint(int column, int row) const
{
    const CGame* game = GetGame();
    return TraceCorner(column, row, game ? game->m_traceTargetSide : HexSide::None);
}

Point CEffectsView::EffectRowPoint(int column, int row, int hexside) const
{
    const auto& g = Geometry();
    Point p = g.GetHexCentre(column, row);
    const int halfColumn = g.GetColumnPitch() / 2;
    const int halfRow = g.GetRowPitch() / 2;
    const int quarterRow = halfRow / 2;
    // The int is reinterpreted as a HexSide bit value and rotated to the view. A value matching
    // none of the six sides, such as kNoSide if it matches none, stays at the centre. With a row
    // pitch of 40 and a column pitch of 60, North moves up 20 and NorthEast moves by (+30, -10).
    const HexSide side = g.RotateHexSide(HexSide(static_cast<std::uint32_t>(hexside)));
    if (side == HexSide::North)
        p.y -= halfRow;
    else if (side == HexSide::South)
        p.y += halfRow;
    else if (side == HexSide::NorthEast)
        p = { p.x + halfColumn, p.y - quarterRow };
    else if (side == HexSide::SouthEast)
        p = { p.x + halfColumn, p.y + quarterRow };
    else if (side == HexSide::SouthWest)
        p = { p.x - halfColumn, p.y + quarterRow };
    else if (side == HexSide::NorthWest)
        p = { p.x - halfColumn, p.y - quarterRow };
    return p;
}

Point CEffectsView::MuzzlePoint(const PlacedUnit& firer, int column, int row) const
{
    // The corner comes from the firer's second facing; the offset below then comes from its first.
    if (!firer.m_secondFacing.IsSingleSide())
        return Geometry().GetHexCentre(column, row);
    Point p = CornerPoint(column, row, firer.m_secondFacing);
    const int e = EffectCellSize();
    // Offsets in quarter cells, one row per screen facing. With a cell of 32 and facing 1, the
    // point moves by (+24, -16).
    static constexpr int kMove[6][2] = { { 0, -3 }, { 3, -2 }, { 3, 1 }, { 0, 2 }, { -3, 1 }, { -3, -2 } };
    const int facing = ScreenFacingIndex(firer.m_facing);
    // Quarters truncated towards zero.
    p.x += kMove[facing][0] * e / 4;
    p.y += kMove[facing][1] * e / 4;
    return p;
}

// ---- effect rows ----

void CEffectsView::PlayEffectRow(int firstCell, int x, int y, int hexside)
{
    // Map coordinates become a view hex before the point is taken.
    const HexPos v = RotateHex(x, y);
    PlayRowAt(firstCell, EffectRowPoint(v.column, v.row, hexside), kRowMs);
}

void CEffectsView::PlayRowAt(int firstCell, Point point, int ms)
{
    const CMaskedBitmap* sheet = GetAnimateSprite();
    // Returns silently when there is no effect sheet, so a sequence may show nothing.
    if (!sheet || sheet->IsEmpty() || !Host())
        return;
    const Sequence sequence(*Host());
    const int cell = EffectCellSize();
    const Rect dst = CellAt(point, cell, cell);
    // Turns a cell index into sheet pixels: cell 26 with 12 columns is column 2, row 2, or (128,
    // 128) at a cell of 64.
    const Point first { (firstCell % kSheetColumns) * cell, (firstCell / kSheetColumns) * cell };
    SpriteAnimation& player = *m_spritePlayers[0];
    auto dc = GetSurfaceCanvas();
    dc.SetClip(nullptr);
    player.Start(dc, dst, sheet, first, kRowFrames, -1);
    const bool fast = AnyFast();
    for (int step = 0; step <= kRowFrames; ++step) {
        player.Step(dc);
        PresentPicture(dst);
        Pause(ms, fast);
    }
}

void CEffectsView::PlayMineAnimation(int x, int y, int hexside)
{
    // A row's first cell is its row times 12; the mine row 2 starts at cell 24.
    PlayEffectRow(kRowMine * kSheetColumns, x, y, hexside);
}

void CEffectsView::PlayBombExplosion(int x, int y) { PlayEffectRow(kRowBomb * kSheetColumns, x, y, kNoSide); }

void CEffectsView::PlayAssaultAnimation(int x, int y) { PlayEffectRow(kRowAssault * kSheetColumns, x, y, kNoSide); }

// ---- impacts ----

int CEffectsView::ImpactClass(const PlatoonType& type) { return type.m_value29; }

void CEffectsView::PlayImpact(const PlatoonType* type, int x, int y, bool explosion)
{
    // The 2D views show no impacts.
    if (!Is3D() || !type)
        return;
    if (explosion) {
        // An explosion uses row 13 when the type's smoke bit is set, otherwise row 0.
        const int row = (type->m_targetFlags & kTargetSmokeSetsHexBit) ? kRowBigExplosion : kRowExplosion;
        PlayEffectRow(row * kSheetColumns, x, y, kNoSide);
    } else if (type->m_targetFlags & kTargetIndirect) {
        PlayBursts(x, y);
    } else {
        PlayDirectImpact(*type, x, y);
    }
}

void CEffectsView::PlayDirectImpact(const PlatoonType& type, int x, int y)
{
    const CGame* game = GetGame();
    // Any class beyond 0..1 is clamped, and a trace that hits a hard target always uses the gun
    // marks.
    int weaponClass = std::clamp(ImpactClass(type), 0, 1);
    if (game && game->TraceHitsHardTarget(&type))
        weaponClass = 1;
    static constexpr int kVariants[2] = { 2, 3 };
    // Class 0 draws 0 or 1, giving rows 4 or 5. Class 1 adds 2 to a draw of 0..2, giving rows 6, 7
    // or 8.
    const int variant = (weaponClass == 0 ? 0 : kVariants[0]) + DrawIndex(m_random, kVariants[weaponClass]);
    const HexPos v = RotateHex(x, y);
    const Point p = TraceCorner(v.column, v.row, game ? game->m_traceTargetSide : HexSide::None);
    PlayRowAt((kRowDirect + variant) * kSheetColumns, p, kRowMs);
}

void CEffectsView::PlayBursts(int x, int y)
{
    const CMaskedBitmap* sheet = GetAnimateSprite();
    const CGame* game = GetGame();
    if (!sheet || sheet->IsEmpty() || !Host() || !game)
        return;
    // Bursts use rows 1..3 on land and 10..12 on unfrozen water.
    const int firstRow = IsUnfrozenWater(x, y) ? kRowWaterBurst : 1;
    // The row order and the point order are drawn separately, so any burst row can appear at any
    // point.
    const auto& rowOrder = kOrders[DrawIndex(m_random, 6)];
    const auto& pointOrder = kOrders[DrawIndex(m_random, 6)];

    const HexPos v = RotateHex(x, y);
    const Point c = Geometry().GetHexCentre(v.column, v.row);
    // All three points are lifted by 10 pixels in the normal 3D mode and by 5 otherwise. The two
    // upper points sit a quarter column pitch either side, and the third sits below the centre.
    const int k = GetViewMode() == kViewMode3DNormal ? 10 : 5;
    const int a = Geometry().GetColumnPitch() / 2 / 2;
    const int b = Geometry().GetRowPitch() / 2 / 2;
    const Point points[3] = { { c.x - a, c.y - b - k }, { c.x + a, c.y - b - k }, { c.x, c.y + b - k } };
    const int cell = EffectCellSize();

    const Sequence sequence(*Host());
    auto dc = GetSurfaceCanvas();
    dc.SetClip(nullptr);
    Rect area;
    for (int i = 0; i < 3; ++i)
        area = area.Union(CellAt(points[pointOrder[i]], cell, cell));
    // started marks that Start has run once; shown marks a burst that is on screen and must be
    // restored before the next draw.
    bool started[3] = { false, false, false };
    bool shown[3] = { false, false, false };
    const bool fast = AnyFast();
    // One step: every burst shown comes off (newest first, as they were
    // drawn), then the advancing ones draw their next frame and the ones
    // still running their current one.
    auto step = [&](std::initializer_list<int> advancing, int ending, bool timed) {
        const std::int64_t start = EffectClock().NowMs();
        // Each burst saved a background that already held the bursts drawn before it, so restoring
        // in reverse order returns the clean map.
        for (int i = 2; i >= 0; --i)
            if (shown[i])
                m_spritePlayers[std::size_t(i)]->RestoreBehind(dc);
        if (ending >= 0)
            shown[ending] = false;
        for (int i = 0; i < 3; ++i) {
            SpriteAnimation& player = *m_spritePlayers[std::size_t(i)];
            const bool advances = std::find(advancing.begin(), advancing.end(), i) != advancing.end();
            if (advances && !started[i]) {
                const int row = firstRow + rowOrder[i];
                player.Start(dc, CellAt(points[pointOrder[i]], cell, cell), sheet, { 0, row * cell }, kRowFrames, -1);
                started[i] = true;
            }
            if (advances) {
                // The background is saved before drawing so the next step can take this frame off
                // again.
                player.SaveBehind(dc);
                player.Advance(dc);
                shown[i] = true;
            } else if (shown[i]) {
                player.SaveBehind(dc);
                player.DrawCurrent(dc);
            }
        }
        PresentPicture(area);
        // Timed from the step's start, so steps keep to 100 ms however long the drawing took.
        if (timed)
            WaitFromStep(start, kRowMs, fast);
    };
    // Burst 1 joins after 4 steps and burst 2 after 8. Each burst advances 12 times, once per
    // sheet frame, and then an untimed step with no wait takes it off.
    for (int i = 0; i < 4; ++i)
        step({ 0 }, -1, true);
    for (int i = 0; i < 4; ++i)
        step({ 0, 1 }, -1, true);
    for (int i = 0; i < 4; ++i)
        step({ 0, 1, 2 }, -1, true);
    step({}, 0, false);
    for (int i = 0; i < 4; ++i)
        step({ 1, 2 }, -1, true);
    step({}, 1, false);
    for (int i = 0; i < 4; ++i)
        step({ 2 }, -1, true);
    step({}, 2, false);
}

// ---- shots ----

void CEffectsView::PlayShotPause()
{
    // Used when a shot cannot be drawn: 20 steps of 100 ms keep the fire effects moving for about
    // two seconds.
    if (!Host())
        return;
    const Sequence sequence(*Host());
    const bool fast = AnyFast();
    for (int i = 0; i < kPauseSteps; ++i) {
        auto dc = GetSurfaceCanvas();
        dc.SetClip(nullptr);
        StepFireEffectsIfAllowed(dc);
        PresentClient();
        Pause(kPauseMs, fast);
    }
}

void CEffectsView::AnimateShot(const PlacedUnit& firer, int x1, int y1, int x2, int y2)
{
    const CMaskedBitmap* flash = GetFiringSprite();
    const CGame* game = GetGame();
    if (!Host())
        return;
    // Without the 3D view, a flash sheet or an on-map firer, only the timed pause plays.
    if (!Is3D() || !flash || flash->IsEmpty() || !game || !game->m_map.IsOnMap(x1, y1)) {
        PlayShotPause();
        return;
    }
    const Sequence sequence(*Host());
    const int scale = GetUnitScale();
    // The flash cell is 32 pixels, halved per unit scale.
    const int cell = kFlashCell >> scale;
    const HexPos from = RotateHex(x1, y1);
    const HexPos to = RotateHex(x2, y2);
    const Rect flashRect = CellAt(MuzzlePoint(firer, from.column, from.row), cell, cell);
    Point launch = GetLaunchPoint(from.column, from.row);
    const Point impact = GetImpactPoint(to.column, to.row);

    // A launch point out of sight moves along the line onto the visible
    // area's edge, so the tracer is seen leaving it.
    const Rect visible = VisibleArea();
    if (!visible.Contains(launch)) {
        double t0 = 0.0;
        double t1 = 1.0;
        const double dx = impact.x - launch.x;
        const double dy = impact.y - launch.y;
        // Clips the line to the visible area with the parametric method: t0 becomes where the line
        // enters. For example, visible.left 0, launch.x -50 and dx 200 give t0 0.25, which moves
        // launch.x to 0. If the line never enters, launch is left as it was.
        auto clip = [&](double p, double q) {
            if (p == 0.0)
                return q >= 0.0;
            const double t = q / p;
            if (p < 0.0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            return t0 <= t1;
        };
        if (clip(-dx, launch.x - visible.left) && clip(dx, visible.right - 1 - launch.x)
            && clip(-dy, launch.y - visible.top) && clip(dy, visible.bottom - 1 - launch.y))
            launch = { std::clamp(static_cast<int>(std::lround(launch.x + t0 * dx)), visible.left, visible.right - 1),
                std::clamp(static_cast<int>(std::lround(launch.y + t0 * dy)), visible.top, visible.bottom - 1) };
    }
    const int box = TracerLine::kBoxSize;
    // The line's bounding box, widened by the tracer's box on every side, with +1 because right
    // and bottom are exclusive.
    const Rect shotArea { std::min(launch.x, impact.x) - box, std::min(launch.y, impact.y) - box,
        std::max(launch.x, impact.x) + box + 1, std::max(launch.y, impact.y) + box + 1 };
    const Rect area = shotArea.Union(flashRect);

    auto dc = GetSurfaceCanvas();
    dc.SetClip(nullptr);
    SpriteAnimation& player = *m_spritePlayers[0];
    // The flash sheet holds one row per screen facing.
    const int row = ScreenFacingIndex(firer.m_facing);
    player.Start(dc, flashRect, flash, { 0, row * cell }, kFlashFrames, -1);
    m_shotLine.Start(launch.x, launch.y, impact.x, impact.y, TracerLine::kMaxStep >> scale);
    const bool fast = AnyFast();
    bool flashShown = false;
    bool flying = true;
    auto halfStep = [&](bool withFlash) {
        // The flash comes off first, so the tracer's dashes save the clean
        // picture; it goes back on over them.
        if (flashShown)
            player.RestoreBehind(dc);
        flashShown = false;
        // Step is called before the test, so the tracer keeps stepping during the flash passes
        // even after it has finished; flying stays false once it becomes false.
        flying = m_shotLine.Step(dc) && flying;
        if (withFlash) {
            player.SaveBehind(dc);
            player.Advance(dc);
            // The flash counts as shown only within its 7 frames, so later passes do not restore
            // it.
            flashShown = player.GetFrame() <= kFlashFrames;
        }
        PresentPicture(area);
        Pause(kShotMs, fast);
    };
    // Eight passes of two 50 ms half-steps cover the flash's seven frames, one frame on every
    // other half-step.
    for (int pass = 0; pass < 8; ++pass) {
        halfStep(true);
        halfStep(false);
    }
    // The tracer then runs alone until its line reports it is done.
    while (flying) {
        halfStep(false);
        if (flying)
            halfStep(false);
    }
}

// ---- starshell and drop ----

void CEffectsView::AnimateStarshell(int x, int y)
{
    // A starshell image that was never loaded leaves the slot empty, and nothing plays.
    const CMaskedBitmap* image = m_starshellImage[std::size_t(GetUnitScale())].get();
    if (!Is3D() || !image || image->IsEmpty() || !Host())
        return;
    const HexPos v = RotateHex(x, y);
    const Sequence sequence(*Host());
    const int cell = EffectCellSize();
    const Rect dst = CellAt(Geometry().GetHexCentre(v.column, v.row), cell, cell);
    SpriteAnimation& player = *m_spritePlayers[0];
    auto dc = GetSurfaceCanvas();
    dc.SetClip(nullptr);
    player.Start(dc, dst, image, { 0, 0 }, kRowFrames, -1);
    const bool fast = AnyFast();
    for (int step = 0; step <= kRowFrames; ++step) {
        player.Step(dc);
        PresentPicture(dst);
        // 13 steps at 200 ms give a starshell of about 2.6 seconds.
        Pause(kStarshellMs, fast);
    }
}

void CEffectsView::AnimatePicture(const PlacementRecord& record)
{
    // Air drops branch off before the 3D check; AnimateDrop makes its own.
    if (record.placementFlags & kPlacementAirDrop) {
        AnimateDrop(record);
        return;
    }
    if (!Is3D() || !Host())
        return;
    const NationPictures* pictures = GetNationPictures(record.nation);
    if (!pictures)
        return;
    // The second picture is used only when the flag is set and the nation has one.
    const bool second = (record.placementFlags & kPlacementSecondPicture) && pictures->hasSecond;
    const PictureSet& set = second ? pictures->second : pictures->first;
    const std::size_t scale = std::size_t(GetUnitScale());
    const int side = DefaultSideOfNation(record.nation);
    Flight flight;
    flight.picture = set.picture[scale].get();
    flight.shadow = set.shadow[scale].get();
    flight.steps = kPictureSteps;
    flight.sleepMs = kPictureSleepMs;
    // Fast play here follows the nation's default side, not the current player.
    flight.fast = IsFastSide(side);
    const HexPos v = RotateHex(record.column, record.row);
    FlyPicture(flight, v.column, v.row, FlightDirection(side));
}

void CEffectsView::AnimateDrop(const PlacementRecord& record)
{
    const CMaskedBitmap* sheet = m_paratrooperSprite[std::size_t(GetUnitScale())].get();
    if (!Is3D() || !sheet || sheet->IsEmpty() || !Host())
        return;
    // Edge scrolling stays paused until the function returns, since the area saved below must not
    // scroll away.
    EdgeScrollPause paused(*this);
    const HexPos v = RotateHex(record.column, record.row);
    const auto& g = Geometry();
    const Point c = g.GetHexCentre(v.column, v.row);
    const Rect visible = VisibleArea();
    // Two column pitches wide around the hex, from the top of the view down to one row pitch below
    // the centre, cut to what is visible. A hex out of view leaves it empty.
    const Rect area
        = Rect { c.x - g.GetColumnPitch(), visible.top, c.x + g.GetColumnPitch(), c.y + g.GetRowPitch() }.Intersect(
            visible);
    if (area.IsEmpty())
        return;
    const Sequence sequence(*Host());
    auto dc = GetSurfaceCanvas();
    // Drawing is clipped to the saved area, because only that area is put back each step.
    const platform::gfx::Region clip = ClipOf(*this, area);
    dc.SetClip(&clip);
    const platform::gfx::Surface saved = SaveArea(*this, area);
    const int frameWidth = sheet->Width() / kRowFrames;
    const int frameHeight = sheet->Height();
    const int lift = TracerLine::kMaxStep >> GetUnitScale();
    const bool fast = IsFastSide(DefaultSideOfNation(record.nation));
    for (int i = 0; i < kDropSteps; ++i) {
        const std::int64_t start = EffectClock().NowMs();
        dc.DrawSurface(area.TopLeft(), saved, saved.Bounds());
        // The figure falls from 24 lifts above the centre and ends one lift above it on the last
        // step.
        const Point at { c.x, c.y - (kDropSteps - i) * lift };
        // Frames cycle through the sheet's 12 columns: step 13 uses column 1.
        sheet->DrawTransparent(dc, CellAt(at, frameWidth, frameHeight), { (i % kRowFrames) * frameWidth, 0 });
        // Fire effects are drawn on every other step only.
        if (i % 2 == 0)
            DrawFireEffectsNow(dc);
        PresentPicture(area);
        WaitFromStep(start, kDropMs, fast);
    }
    // A final restore takes the last figure off the map.
    dc.DrawSurface(area.TopLeft(), saved, saved.Bounds());
    PresentPicture(area);
}
