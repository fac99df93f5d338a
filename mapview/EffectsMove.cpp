// The sequences of the effects layer that move pictures across the map: the
// units of a move step, the large unit pictures and the aircraft.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ai/Game.h"
#include "mapview/EffectsView.h"
#include "model/Geometry.h"
#include "model/PlatoonType.h"
#include "mapview/EffectArea.h"
#include "platform/gfx/Blit.h"

using platform::Point;
using platform::Rect;
using platform::gfx::Canvas;

namespace {

// These are bits of PlatoonType::m_moveFlags, read only by MovesAsRunningFigure and
// DrawMovingUnit.
constexpr std::uint32_t kMoveRuns = 0x2;
constexpr std::uint32_t kMoveRunsUnlessSnow = 0x100;
constexpr std::uint32_t kMoveRunsOnLand = 0x1000;
// The lift is shifted right by the unit scale, so each scale step halves it: 60 at scale 0, 30 at
// scale 1, 15 at scale 2.
constexpr int kFlightRaise = 60;
// FlightPoint moves the aircraft this many pixels per step away from the hex centre.
constexpr int kFlightPixelsPerStep = 16;
constexpr double kPi = 3.14159265358979323846;

// snprintf cuts off any result longer than 31 characters. For example, "running3d%02d.bmp" with
// nation 7 gives "running3d07.bmp".
std::string NumberedName(const char* format, int nation)
{
    char name[32];
    std::snprintf(name, sizeof name, format, nation);
    return name;
}

// A picture sheet with six rows of six cells (one row per facing) rather
// than one row: its cells are far from the unit pictures' 4:3.
bool HasSixRows(const BitmapSurface& surface) { return surface.Height() > 2 * (surface.Width() / 6); }

} // namespace

// Checks the flags in order of precedence. The run flag alone always runs. The snow flag runs
// unless the surface is snow (and runs when there is no game), and it overrides the run flag. The
// on-land flag runs unless the start hex is unfrozen water.
bool CEffectsView::MovesAsRunningFigure(const PlatoonType& type, int fromX, int fromY) const
{
    const CGame* game = GetGame();
    const std::uint32_t flags = type.m_moveFlags;
    if ((flags & kMoveRuns) && !(flags & kMoveRunsUnlessSnow))
        return true;
    if (flags & kMoveRunsUnlessSnow)
        return !game || game->m_terrain.surface != TerrainConditions::kSnow;
    if (flags & kMoveRunsOnLand)
        return !IsUnfrozenWater(fromX, fromY);
    return false;
}

// Loads each nation at most once. loaded is set before the files are probed, so missing files are
// not probed again. Returns null only for nations out of range; otherwise it returns the slot even
// when it holds no sheets, and callers check for empty sheets.
const CEffectsView::RunningSheets* CEffectsView::GetRunningSheets(int nation)
{
    if (nation < kFirstNation || nation > kLastNation)
        return nullptr;
    RunningSheets& sheets = m_nationRunning[std::size_t(nation - kFirstNation)];
    if (!sheets.loaded) {
        sheets.loaded = true;
        const std::string running = NumberedName("running3d%02d.bmp", nation);
        const std::string leader = NumberedName("running13d%02d.bmp", nation);
        if (PictureExists(running))
            LoadScales(sheets.running, running);
        if (PictureExists(leader))
            LoadScales(sheets.leader, leader);
    }
    return &sheets;
}

// The shadow scales 1 and 2 are built from *mask before it is moved into slot 0. After the move
// mask is null, so building them later would dereference it. A missing shadow sheet leaves only
// the picture scales loaded.
void CEffectsView::LoadPictureSet(PictureSet& set, const std::string& picture, const std::string& shadow)
{
    set.loaded = true;
    LoadScales(set.picture, picture);
    std::unique_ptr<MaskSprite> mask = LoadFacingSheet(shadow, false);
    if (!mask)
        return;
    set.shadow[1] = std::make_unique<MaskSprite>(*mask, 1, 2, 0);
    set.shadow[2] = std::make_unique<MaskSprite>(*mask, 1, 4, 0);
    set.shadow[0] = std::move(mask);
}

// Nations other than 0, 1, 9 and 10 share nation 10's set. The map entry is created even when the
// files are missing, so a nation without a first picture returns null on every call without
// probing again. The second set is optional and is marked by hasSecond.
const CEffectsView::NationPictures* CEffectsView::GetNationPictures(int nation)
{
    const int n = nation == 0 || nation == 1 || nation == 9 || nation == 10 ? nation : 10;
    auto it = m_nationPictures.find(n);
    if (it == m_nationPictures.end()) {
        NationPictures& pictures = m_nationPictures[n];
        const std::string first = NumberedName("UP%02d801.bmp", n);
        if (PictureExists(first))
            LoadPictureSet(pictures.first, first, NumberedName("SP%02d801.bit", n));
        const std::string second = NumberedName("UP%02d802.bmp", n);
        if (PictureExists(second)) {
            LoadPictureSet(pictures.second, second, NumberedName("SP%02d802.bit", n));
            pictures.hasSecond = true;
        }
        // The map entry was just inserted through operator[], so this lookup finds it and the
        // return below is always valid.
        it = m_nationPictures.find(n);
    }
    return it->second.first.loaded ? &it->second : nullptr;
}

// ---- move steps ----

void CEffectsView::DrawMovingUnit(
    Canvas& dc, const PlacedUnit& unit, Point at, int facing, int frame, bool running, int column, int row)
{
    // There are three paths. A running on-land type whose own surface has six rows uses that
    // surface. A unit that is not running uses its own facing strip at SpriteRect. Any other
    // running unit uses the nation's running sheets, falling back to the shared sheets.
    const int scale = GetUnitScale();
    const PlatoonType& type = *unit.m_type;
    const BitmapSurface* own = GetUnitSurface(unit, scale, column, row);
    // For example, a 240 x 180 surface gives w = 40 and h = 30, and 180 > 80 so it has six rows.
    // Frame 7 picks column 1, and the figure's top sits 3h/4 above the point.
    if (running && (type.m_moveFlags & kMoveRunsOnLand) && own && own->IsLoaded() && HasSixRows(*own)) {
        const int w = own->Width() / 6;
        const int h = own->Height() / 6;
        dc.DrawSurface({ at.x - w / 2, at.y - 3 * h / 4 }, own->Surface(),
            Rect::FromPointSize({ (frame % 6) * w, facing * h }, { w, h }), own->IsKeyed());
        return;
    }
    if (!running) {
        if (!own || !own->IsLoaded())
            return;
        const Rect rect = SpriteRect(at, *own);
        dc.DrawSurface(rect.TopLeft(), own->Surface(),
            Rect::FromPointSize({ facing * rect.Width(), 0 }, { rect.Width(), rect.Height() }), own->IsKeyed());
        return;
    }
    const int nation = type.GetNation();
    const bool leader = type.IsLeader();
    const CMaskedBitmap* sheet = nullptr;
    int rows = 6;
    int sheetRow = facing;
    if (const RunningSheets* sheets = GetRunningSheets(nation)) {
        const SpriteScales& scales = leader ? sheets->leader : sheets->running;
        sheet = scales[std::size_t(scale)].get();
    }
    if (!sheet || sheet->IsEmpty()) {
        // The shared sheets hold both sides' figures, side 0 first.
        sheet = (leader ? m_runningLeaderSprite : m_runningSprite)[std::size_t(scale)].get();
        rows = 12;
        sheetRow = (DefaultSideOfNation(nation) == 1 ? 6 : 0) + facing;
    }
    if (!sheet || sheet->IsEmpty())
        return;
    // Cells are square, with the side taken from the row count. For example, a 12-row 480 x 240
    // sheet gives cell 20 and 24 frames. Step 1 picks column 0 because the frame is reduced by one
    // first.
    const int cell = sheet->Height() / rows;
    const int frames = cell > 0 ? sheet->Width() / cell : 0;
    if (frames < 1)
        return;
    const Rect rect { at.x - cell / 2, at.y - 3 * cell / 4, at.x - cell / 2 + cell, at.y - 3 * cell / 4 + cell };
    sheet->DrawTransparent(dc, rect, { ((frame - 1) % frames) * cell, sheetRow * cell });
}

// Runs only in 3D, with a host and at least one unit, and only when at least one end of the move
// is visible to the mover. Each step restores the saved background, draws the units, adds fire
// effects on even steps, presents the area and waits. At the end the background is restored and
// the destination hex is repainted.
void CEffectsView::AnimateMove(const LastMove& step)
{
    CGame* game = GetGame();
    if (!game || !Host() || !Is3D() || step.m_units.empty())
        return;
    const bool fromSeen = game->IsHexVisibleToMover(step.m_fromColumn, step.m_fromRow);
    const bool toSeen = game->IsHexVisibleToMover(step.m_toColumn, step.m_toRow);
    if (!fromSeen && !toSeen)
        return;
    EdgeScrollPause paused(*this);
    const Sequence sequence(*Host());
    const HexPos a = RotateHex(step.m_fromColumn, step.m_fromRow);
    const HexPos b = RotateHex(step.m_toColumn, step.m_toRow);
    // The start hex is repainted before SaveArea copies the back buffer, so every restore brings
    // back that repainted state.
    RepaintHexRect(a.column, a.row);
    const auto& g = Geometry();
    const Point ca = g.GetHexCentre(a.column, a.row);
    const Point cb = g.GetHexCentre(b.column, b.row);
    // The margin is two column pitches and three row pitches around both centres, clipped to the
    // visible area. An empty result skips the animation, but the destination hex is still
    // repainted.
    const int dx = 2 * g.GetColumnPitch();
    const int dy = 3 * g.GetRowPitch();
    const Rect area = Rect { std::min(ca.x, cb.x) - dx, std::min(ca.y, cb.y) - dy, std::max(ca.x, cb.x) + dx,
        std::max(ca.y, cb.y) + dy }
                          .Intersect(VisibleArea());
    if (!area.IsEmpty()) {
        auto dc = GetSurfaceCanvas();
        const platform::gfx::Region clip = ClipOf(*this, area);
        dc.SetClip(&clip);
        const platform::gfx::Surface saved = SaveArea(*this, area);
        HexSide direction;
        direction.SetBetween(step.m_fromColumn, step.m_fromRow, step.m_toColumn, step.m_toRow);
        const int facing = ScreenFacingIndex(direction);
        const PlatoonType* moverType = step.m_units.front().m_type;
        const bool fast = moverType && IsFastSide(moverType->GetSide());
        for (int s = 1; s <= kMoveSteps; ++s) {
            const std::int64_t start = EffectClock().NowMs();
            dc.DrawSurface(area.TopLeft(), saved, saved.Bounds());
            // A visible start hex shows the units on steps 1 to 10, and a visible destination
            // shows them from step 10 on. When both are visible the units show on every step, with
            // step 10 covered by both.
            if ((fromSeen && s < 11) || (toSeen && s > 9)) {
                for (std::size_t i = 0; i < step.m_units.size(); ++i) {
                    const PlacedUnit& unit = step.m_units[i];
                    if (!unit.m_type || (unit.m_status & kStatusNotDrawn))
                        continue;
                    // Lists shorter than m_units give HexSide::None for the missing units.
                    const HexSide before = i < step.m_secondBefore.size() ? step.m_secondBefore[i] : HexSide::None;
                    const HexSide after = i < step.m_secondAfter.size() ? step.m_secondAfter[i] : HexSide::None;
                    const Point p0 = CornerPoint(a.column, a.row, before);
                    const Point p1 = CornerPoint(b.column, b.row, after);
                    // Step s moves s / kMoveSteps of the way, rounded toward zero on each axis, so
                    // the last step lands exactly on p1.
                    const Point p { p0.x + (p1.x - p0.x) * s / kMoveSteps, p0.y + (p1.y - p0.y) * s / kMoveSteps };
                    // The running choice uses the unrotated start hex, the same coordinates that
                    // the game reports.
                    const bool running = MovesAsRunningFigure(*unit.m_type, step.m_fromColumn, step.m_fromRow);
                    DrawMovingUnit(dc, unit, p, facing, s, running, a.column, a.row);
                }
            }
            if (s % 2 == 0)
                DrawFireEffectsNow(dc);
            PresentPicture(area);
            WaitFromStep(start, kMoveMs, fast);
        }
        // The final restore removes the last drawn frame before RepaintHex draws the destination.
        dc.DrawSurface(area.TopLeft(), saved, saved.Bounds());
        PresentPicture(area);
    }
    RepaintHex(step.m_toColumn, step.m_toRow);
}

// ---- flights ----

int CEffectsView::FlightDirection(int side) const
{
    const auto& g = Geometry();
    // The double modulo keeps the index in 0 to 5, and side 1 adds 3 to reach the opposite
    // direction. For example, width 30 and height 20 give 50 % 6 = 2 for side 0 and 53 % 6 = 5 for
    // side 1. The result then goes through the view's side rotation.
    const int index = ((g.GetMapWidth() + g.GetMapHeight() + 3 * side) % 6 + 6) % 6;
    return HexSideIndex(g.RotateHexSide(HexSide(1u << index)));
}

// The point is k steps of 16 pixels from the hex centre at the direction's angle. Vertical travel
// is halved and subtracted because screen y grows downward. For example, direction 0 with k = 3
// gives (cx, cy - 24). Directions outside 0 to 5 are clamped.
Point CEffectsView::FlightPoint(int column, int row, int direction, int k) const
{
    static constexpr double kAngles[6] = { 90, 30, -30, -90, -150, 150 };
    const Point c = Geometry().GetHexCentre(column, row);
    const double angle = kAngles[std::clamp(direction, 0, 5)] * kPi / 180.0;
    const double r = kFlightPixelsPerStep * k;
    return { c.x + static_cast<int>(std::lround(r * std::cos(angle))),
        c.y - static_cast<int>(std::lround(r * std::sin(angle) / 2)) };
}

// Saves the whole visible area once. Each step restores the rectangle covered last time, then
// draws the shadow 2|k| pixels below the path and the picture raised above it. k = kPictureSteps -
// i runs toward the centre, and goes past it when steps exceed kPictureSteps.
void CEffectsView::FlyPicture(const Flight& flight, int column, int row, int direction)
{
    if (!flight.picture || flight.picture->IsEmpty())
        return;
    EdgeScrollPause paused(*this);
    const Rect visible = VisibleArea();
    if (visible.IsEmpty())
        return;
    const Sequence sequence(*Host());
    auto dc = GetSurfaceCanvas();
    const platform::gfx::Region clip = ClipOf(*this, visible);
    dc.SetClip(&clip);
    const platform::gfx::Surface saved = SaveArea(*this, visible);
    auto restore = [&](const Rect& r) {
        if (!r.IsEmpty())
            dc.DrawSurface(r.TopLeft(), saved, r.Offset(-visible.left, -visible.top));
    };
    // The picture sheet is one row of six facing cells, and the direction picks the column.
    const int cellWidth = flight.picture->Width() / 6;
    const int cellHeight = flight.picture->Height();
    const int raise = flight.raised ? kFlightRaise >> GetUnitScale() : 0;
    Rect previous;
    for (int i = 0; i < flight.steps; ++i) {
        const int k = kPictureSteps - i;
        restore(previous);
        const Point p = FlightPoint(column, row, direction, k);
        Rect covered;
        if (flight.shadow && !flight.shadow->IsEmpty()) {
            const int w = flight.shadow->Width();
            const int h = flight.shadow->Height();
            const Point at { p.x - w / 2, p.y + 2 * std::abs(k) - h / 2 };
            DrawUnitSilhouette(dc, *flight.shadow, at, direction);
            covered = Rect::FromPointSize(at, { w, h });
        }
        const Rect picture = [&] {
            const Point centre { p.x, p.y - raise };
            return Rect { centre.x - cellWidth / 2, centre.y - cellHeight / 2, centre.x - cellWidth / 2 + cellWidth,
                centre.y - cellHeight / 2 + cellHeight };
        }();
        flight.picture->DrawTransparent(dc, picture, { direction * cellWidth, 0 });
        // Shadow and picture are merged and clipped to the visible area so that the next step's
        // restore covers both.
        covered = covered.Union(picture).Intersect(visible);
        if (i % 2 == 0)
            DrawFireEffectsNow(dc);
        // The whole client, so that every step is one present, also while
        // the aircraft is still out of sight.
        PresentClient();
        previous = covered;
        Pause(flight.sleepMs, flight.fast);
    }
    // Clears the last frame so that nothing of the aircraft is left on the map.
    restore(previous);
    PresentClient();
}

// Runs only in 3D, with a host and a category-five type. Sets are cached by picture name. A
// missing picture returns before loading, so the set stays unloaded and is probed again next time,
// although m_aircraft already holds its entry.
void CEffectsView::AnimateAirStrike(const PlatoonType* aircraft, int x, int y)
{
    if (!Is3D() || !Host() || !aircraft || !aircraft->IsCategoryFive())
        return;
    const std::string name = aircraft->m_pictureName.str();
    PictureSet& set = m_aircraft[name];
    if (!set.loaded) {
        if (!PictureExists("U" + name + ".bmp"))
            return;
        LoadPictureSet(set, "U" + name + ".bmp", "S" + name + ".bit");
    }
    const std::size_t scale = std::size_t(GetUnitScale());
    const int side = aircraft->GetSide();
    Flight flight;
    flight.picture = set.picture[scale].get();
    flight.shadow = set.shadow[scale].get();
    flight.steps = kFlightSteps;
    flight.sleepMs = kFlightSleepMs;
    flight.raised = true;
    flight.fast = IsFastSide(side);
    // The strike hex is rotated to its screen hex, which FlightPoint expects.
    const HexPos v = RotateHex(x, y);
    FlyPicture(flight, v.column, v.row, FlightDirection(side));
}
