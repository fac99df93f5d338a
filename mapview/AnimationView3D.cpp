// The 3D unit drawing of the animation layer: each hex's pontoon, marks,
// stack of unit sprites with bases, outlines and thermometers, and markers;
// and the hit test that lets a raised sprite in front win.

#include <algorithm>
#include <string>

#include "ai/Game.h"
#include "mapview/AnimationView.h"
#include "model/Geometry.h"

using platform::Point;
using platform::Rect;
using platform::gfx::Canvas;

namespace {

// Unit status and movement bits tested by the picture choice and the slot fill.
constexpr std::uint32_t kStatusNeverDrawn = 0x10;
constexpr std::uint32_t kStatusSecondPicture = 0x40;
constexpr std::uint32_t kMoveSnowPicture = 0x100;
constexpr std::uint32_t kMoveWaterPicture = 0x1000;
// Position slots in the clockwise order of GetUnitBasePolygon's points, N first.
constexpr int kSlotN = 0, kSlotNE = 1, kSlotSE = 2, kSlotS = 3, kSlotSW = 4, kSlotNW = 5;
constexpr platform::gfx::Pixel kTextBlack = 0x000000;

} // namespace

// View mode 3 uses half size, mode 4 quarter size, and every other mode full size.
int CAnimationView::GetUnitScale() const
{
    const int mode = GetViewMode();
    return mode == 3 ? 1 : mode == 4 ? 2 : 0;
}

int CAnimationView::SideToMove() const
{
    const CGame* game = GetGame();
    // Side 0 when there is no game.
    return game ? game->m_map.GetSide() : 0;
}

int CAnimationView::ScreenFacingIndex(HexSide facing) const
{
    // A facing that is not one single side uses cell 0 (north); otherwise the side is turned by
    // the view rotation before it picks the cell.
    if (!facing.IsSingleSide())
        return 0;
    return HexSideIndex(Geometry().RotateHexSide(facing));
}

// One cell is a sixth of the sheet's width, centred on the slot with the slot point three quarters
// down: a 240x40 sheet at slot (100, 200) covers 80..120 by 170..210.
Rect CAnimationView::SpriteRect(Point slot, const BitmapSurface& surface)
{
    const int w = surface.Width() / kPositions;
    const int h = surface.Height();
    const int left = slot.x - w / 2;
    const int top = slot.y - 3 * h / 4;
    return { left, top, left + w, top + h };
}

// ---- unit sheets ----

const BitmapSurface* CAnimationView::FindUnitSurface(
    const PlacedUnit& unit, int scale, int column, int row, int* family) const
{
    if (!unit.m_type || scale < 0 || scale > 2)
        return nullptr;
    const UnitGraphic* g = GetUnitGraphic(unit.m_type->m_pictureIndex);
    if (!g)
        return nullptr;
    const std::size_t s = static_cast<std::size_t>(scale);
    const std::uint32_t moves = unit.m_type->m_moveFlags;
    const bool snow = GetConditions().surface == TerrainConditions::kSnow;
    // The second picture wins when it exists and the unit has the second-picture status bit, or
    // the type has the snow bit and the ground is snow.
    if (g->second[s] && ((unit.m_status & kStatusSecondPicture) || ((moves & kMoveSnowPicture) && snow))) {
        *family = 1;
        return g->second[s].get();
    }
    if (g->third[s]) {
        const int terrain = GetEffectiveTerrain(column, row);
        // The third picture is used for a type without the water bit on water, or a snow type on
        // snow when no second picture was taken; family tells GetUnitOutline which masks match.
        if ((!(moves & kMoveWaterPicture) && terrain == kTerrainWater) || ((moves & kMoveSnowPicture) && snow)) {
            *family = 2;
            return g->third[s].get();
        }
    }
    *family = 0;
    // Otherwise the ordinary sheet, which may itself be null.
    return g->unit[s].get();
}

const BitmapSurface* CAnimationView::GetUnitSurface(const PlacedUnit& unit, int scale, int column, int row)
{
    if (!unit.m_type)
        return nullptr;
    // Loads the unit's pictures on first use, so drawing works before any battle loading ran.
    if (!GetUnitGraphic(unit.m_type->m_pictureIndex))
        LoadUnitGraphic(*unit.m_type);
    int family = 0;
    return FindUnitSurface(unit, scale, column, row, &family);
}

const MaskSprite* CAnimationView::GetUnitOutline(const PlacedUnit& unit, int column, int row)
{
    const int scale = GetUnitScale();
    int family = 0;
    // A non-null surface also proves the graphic exists, so the lookup after it cannot return
    // null.
    if (!GetUnitSurface(unit, scale, column, row))
        return nullptr;
    // Repeats the choice only to learn its family; GetUnitSurface does not hand it out.
    FindUnitSurface(unit, scale, column, row, &family);
    const UnitGraphic* g = GetUnitGraphic(unit.m_type->m_pictureIndex);
    const auto& masks = family == 1 ? g->secondFacing : family == 2 ? g->thirdFacing : g->facing;
    return masks[std::size_t(scale)].get();
}

// ---- the stack's slots ----

CAnimationView::Slots CAnimationView::GetStackSlots(int column, int row) const
{
    Slots slots {};
    const CGame* game = GetGame();
    const HexPos m = RotateHex(column, row);
    if (!game || !game->m_stacks.Contains(m.column, m.row))
        return slots;
    int index = 0;
    // index counts every unit of the stack, skipped ones too, so stackIndex matches the unit's
    // place in the stack's list.
    for (const UnitNode* node = game->m_stacks.At(m.column, m.row).Head(); node; node = node->next, ++index) {
        const PlacedUnit& unit = node->value;
        // Units with the never-drawn bit or hidden as a target get no slot.
        if ((unit.m_status & kStatusNeverDrawn) || game->IsTargetHidden(unit, m.column, m.row))
            continue;
        int slot = -1;
        // A unit with a single second facing takes that facing's turned slot.
        if (unit.m_secondFacing.IsSingleSide()) {
            slot = HexSideIndex(Geometry().RotateHexSide(unit.m_secondFacing));
        } else {
            // No position: the first free one, from N clockwise.
            for (int s = 0; s < kPositions && slot < 0; ++s)
                if (!slots[std::size_t(s)].unit)
                    slot = s;
        }
        // A slot already taken drops the later unit: if an unplaced unit filled N first, a later
        // unit placed at N is not drawn.
        if (slot < 0 || slot >= kPositions || slots[std::size_t(slot)].unit)
            continue;
        slots[std::size_t(slot)] = { &unit, index };
    }
    return slots;
}

std::array<bool, CAnimationView::kPositions> CAnimationView::GetFrontClip(int column, int row, const Slots& slots) const
{
    std::array<bool, kPositions> clip {};
    const HexMap* map = GetMap();
    if (!map)
        return clip;
    // Heights come from the map hex behind each view hex; off-map hexes count as level 0.
    auto level = [&](int c, int r) {
        const HexPos m = RotateHex(c, r);
        return map->IsOnMap(m.column, m.row) ? map->GetHex(m.column, m.row).level : 0;
    };
    const int own = level(column, row);
    auto neighbourRise = [&](HexSide side, bool& exists) {
        HexPos n;
        exists = GetViewNeighbour(column, row, side, n);
        return exists ? level(n.column, n.row) - own : 0;
    };
    struct Front {
        int slot;
        HexSide side;
    };
    bool needed = false;
    for (const Front f : { Front { kSlotSE, HexSide::SouthEast }, Front { kSlotS, HexSide::South },
             Front { kSlotSW, HexSide::SouthWest } }) {
        bool exists = false;
        const int rise = neighbourRise(f.side, exists);
        // A front slot needs the clip when it holds a unit and its neighbour on that side stands
        // higher: own level 2 with SE neighbour 3 and a SE unit sets it.
        needed |= exists && rise > 0 && slots[std::size_t(f.slot)].unit;
        // A much higher S neighbour's face reaches up to the SE and SW sprites.
        if (f.slot == kSlotS && exists && rise > 1 && (slots[kSlotSW].unit || slots[kSlotSE].unit))
            needed = true;
    }
    // Neighbouring front sprites overlap the same raised face: all front
    // slots go through the clip together.
    if (needed)
        for (int slot : { kSlotSE, kSlotS, kSlotSW })
            clip[std::size_t(slot)] = true;
    // All three front flags, or none.
    return clip;
}

// ---- drawing ----

void CAnimationView::DrawUnits(int firstColumn, int firstRow, int columns, int rows)
{
    if (Is2D()) {
        CDisplayView::DrawUnits(firstColumn, firstRow, columns, rows);
        return;
    }
    const bool night = IsNight();
    // Rows top to bottom; within a row odd columns come before even ones, and each hex's overlay
    // follows its own drawing.
    for (int r = firstRow; r < firstRow + rows; ++r)
        for (int parity : { 1, 0 })
            for (int c = firstColumn; c < firstColumn + columns; ++c) {
                if ((c & 1) != parity)
                    continue;
                // At night every hex is redrawn; by day only those HexNeedsDrawing reports.
                if (night || HexNeedsDrawing(c, r))
                    DrawHex3D(c, r);
                DrawHexOverlay(c, r);
            }
    // Fire comes after all hexes so it stands over the units.
    DrawFireEffects(firstColumn, firstRow, columns, rows);
}

void CAnimationView::DrawIconAt(const BitmapSurface* sheet, int cell, Point centre)
{
    if (!sheet || cell < 0)
        return;
    const int size = GetUnitCellSize();
    // A square of the unit cell size centred on the point; a null sheet or negative cell draws
    // nothing.
    const Rect to { centre.x - size / 2, centre.y - size / 2, centre.x - size / 2 + size, centre.y - size / 2 + size };
    DrawSurface(to, *sheet, GetUnitCellOrigin(cell));
}

const BitmapSurface* CAnimationView::GetNationSheetFor(int nation) { return GetNationIconSheet(nation); }

void CAnimationView::DrawHex3D(int column, int row)
{
    CGame* game = GetGame();
    if (!game)
        return;
    const HexPos m = RotateHex(column, row);
    const int x = m.column;
    const int y = m.row;
    if (!game->m_map.IsOnMap(x, y))
        return;
    // Shading depends on whether units are shown, read once for the whole hex.
    const bool shown = AreUnitsShown();
    DrawPontoon(column, row);
    const int flags = game->m_hexFlags.Contains(x, y) ? game->m_hexFlags.At(x, y) : 0;
    const bool content = game->IsHexContentShown(x, y);
    if (content && (flags & CGameData::kHexBunker))
        DrawFlag20Sprite3D(column, row);
    // A cave is drawn also when the hex's content is hidden, as long as side 1 is not hidden here.
    if ((flags & CGameData::kHexCave) && (content || !IsSideHiddenHere(1)))
        DrawFlag2000Sprite3D(column, row);
    if (content && (flags & CGameData::kHexPillbox))
        DrawFlag400Sprite3D(column, row);
    if (content && (flags & CGameData::kHexImprovedPosition))
        DrawFlag10Sprite3D(column, row);
    if (content && (flags & CGameData::kHexMinefieldOther))
        DrawFlag800Sprite3D(column, row);
    if (content && (flags & CGameData::kHexBlocked))
        DrawBlockSprites3D(column, row);
    if (content)
        DrawMineMarker(column, row);
    // An unlit hex at night is shaded after its terrain sprites and before the units and markers
    // drawn over it.
    if (IsNight() && !game->IsHexLit(x, y))
        ShadeHex(column, row, false);
    // An empty hex gets its marks only while units are shown; a hex with units lets DrawStack3D
    // place them between the sprites.
    if (!game->HexHasUnits(x, y)) {
        if (shown) {
            DrawWreckMarker(column, row);
            DrawArrivalMark(column, row);
            DrawSmoke(column, row);
            DrawContactMarker(column, row);
            DrawFireAndStarshellMarkers(column, row);
        }
    } else {
        DrawStack3D(column, row);
    }
    // Strike, objective and assault markers go over everything else in the hex.
    DrawStrikeMarker(column, row);
    DrawObjectiveMarker(column, row);
    DrawAssaultMarker(column, row);
}

void CAnimationView::DrawStack3D(int column, int row)
{
    const Slots slots = GetStackSlots(column, row);
    const std::array<bool, kPositions> clip = GetFrontClip(column, row, slots);
    // Bases come before every sprite so sprites cover them.
    if (m_unitBases)
        DrawStackBases3D(column, row, slots, clip);
    DrawStackUnits3D(column, row, slots, clip);
}

void CAnimationView::DrawStackBases3D(
    int column, int row, const Slots& slots, const std::array<bool, kPositions>& clipFront)
{
    // Back slots first, without clip, then front ones in SE, SW, S order, each inside the hex clip
    // when flagged.
    for (int slot : { kSlotN, kSlotNE, kSlotNW })
        if (slots[std::size_t(slot)].unit)
            DrawUnitBase(column, row, slot, slots[std::size_t(slot)]);
    for (int slot : { kSlotSE, kSlotSW, kSlotS }) {
        if (!slots[std::size_t(slot)].unit)
            continue;
        if (clipFront[std::size_t(slot)])
            ClipToHexIntersect(column, row);
        DrawUnitBase(column, row, slot, slots[std::size_t(slot)]);
        if (clipFront[std::size_t(slot)])
            PopClipRegion(true);
    }
}

void CAnimationView::DrawStackUnits3D(
    int column, int row, const Slots& slots, const std::array<bool, kPositions>& clipFront)
{
    const bool shown = AreUnitsShown();
    for (int slot : { kSlotN, kSlotNE, kSlotNW })
        if (slots[std::size_t(slot)].unit)
            DrawUnitSprite(column, row, slot, slots[std::size_t(slot)]);
    // Wreck and arrival marks sit between the back and front sprites.
    if (shown) {
        DrawWreckMarker(column, row);
        DrawArrivalMark(column, row);
    }
    for (int slot : { kSlotSE, kSlotSW, kSlotS }) {
        if (!slots[std::size_t(slot)].unit)
            continue;
        // Within the paint's clip: the raised hex in front keeps its face.
        if (clipFront[std::size_t(slot)])
            ClipToHexIntersect(column, row);
        DrawUnitSprite(column, row, slot, slots[std::size_t(slot)]);
        if (clipFront[std::size_t(slot)])
            PopClipRegion(true);
    }
    // Smoke, fire and starshell marks cover the whole stack.
    if (shown) {
        DrawSmoke(column, row);
        DrawFireAndStarshellMarkers(column, row);
    }
}

void CAnimationView::DrawUnitBase(int column, int row, int slot, const SlotUnit& unit)
{
    const CGame* game = GetGame();
    const HexPos m = RotateHex(column, row);
    const int nation = unit.unit->m_type ? unit.unit->m_type->GetNation() : 0;
    const bool selected = GetHotSpot() == HexPos { column, row } && IsStackUnitSelected(unit.stackIndex);
    // Nation 0 uses cells 14 or 2 when selected, nation 1 cells 12 or 0, others 0 or 2.
    int cell = nation == 0 ? (selected ? 2 : 14) : nation == 1 ? (selected ? 0 : 12) : (selected ? 2 : 0);
    // A highlighted unit uses the next cell: nation 1, not selected, highlighted gives 13.
    if (game && IsHexHighlightable(m.column, m.row) && IsUnitHighlighted(*unit.unit, m.column, m.row))
        ++cell;
    const auto points = Geometry().GetUnitBasePolygon(column, row);
    DrawIconAt(GetNationSheetFor(nation), cell, points[std::size_t(slot)]);
}

void CAnimationView::DrawUnitSprite(int column, int row, int slot, const SlotUnit& unit)
{
    const PlacedUnit& u = *unit.unit;
    const BitmapSurface* surface = GetUnitSurface(u, GetUnitScale(), column, row);
    // A unit with no loaded sheet draws nothing at all.
    if (!surface || !surface->IsLoaded())
        return;
    const auto points = Geometry().GetUnitBasePolygon(column, row);
    const Rect rect = SpriteRect(points[std::size_t(slot)], *surface);
    const int facing = ScreenFacingIndex(u.m_facing);
    const int w = rect.Width();
    const MaskSprite* mask = GetUnitOutline(u, column, row);
    auto dc = GetSurfaceCanvas();
    // With units hidden, only the silhouette mask is drawn, with no outline or bar.
    if (!AreUnitsShown()) {
        if (mask)
            DrawUnitSilhouette(dc, *mask, rect.TopLeft(), facing);
        return;
    }
    // Takes the facing's cell: facing 2 with 40-pixel cells reads from x 80.
    DrawSurface(rect, *surface, { facing * w, 0 });
    const HexPos m = RotateHex(column, row);
    const CGame* game = GetGame();
    int strip = -1;
    // Outline choice by priority: selected at the hot spot, then the unit under the cursor (own
    // side to move or other), then highlighted.
    if (GetHotSpot() == HexPos { column, row } && IsStackUnitSelected(unit.stackIndex))
        strip = kStripSelected;
    else if (GetCursorFollowHex() == HexPos { column, row } && GetCursorFollowStackIndex() == unit.stackIndex)
        strip = u.m_type && u.m_type->GetSide() == SideToMove() ? kStripHoverOwn : kStripHoverOther;
    else if (game && IsHexHighlightable(m.column, m.row) && IsUnitHighlighted(u, m.column, m.row))
        strip = kStripHighlighted;
    if (mask && strip >= 0)
        DrawUnitOutline(dc, *mask, rect.TopLeft(), facing, strip);
    // The bar is drawn even without an outline; ShowsThermometer decides.
    DrawUnitThermometer(dc, u, rect);
}

void CAnimationView::DrawUnitOutline(Canvas& dc, const MaskSprite& mask, Point at, int facingIndex, int strip)
{
    // The strip is the x offset into the colour table; the cell is the facing's sixth of the mask
    // width.
    mask.Draw(dc, at, { strip, 0 }, { facingIndex * (mask.MaskWidth() / kPositions), 0 });
}

void CAnimationView::DrawUnitSilhouette(Canvas& dc, const MaskSprite& mask, Point at, int facingIndex)
{
    DrawUnitOutline(dc, mask, at, facingIndex, kStripSilhouette);
}

bool CAnimationView::ShowsThermometer(const PlacedUnit& unit) const
{
    // Mode 0, no game, no type or a hidden side shows no bar.
    return m_thermometerMode != 0 && GetGame() && unit.m_type && !IsSideHiddenHere(unit.m_type->GetSide());
}

void CAnimationView::DrawUnitThermometer(Canvas& dc, const PlacedUnit& unit, const Rect& sprite)
{
    if (!ShowsThermometer(unit))
        return;
    // Centres the 14-pixel gauge under the sprite: a sprite from 80 to 120 puts it at x 93, two
    // pixels above the sprite's bottom.
    m_gauge.Draw(dc, { (sprite.left + sprite.right) / 2 - 7, sprite.bottom - 2 }, ThermometerPercent(unit));
}

// ---- markers ----

void CAnimationView::DrawPontoon(int column, int row)
{
    CGame* game = GetGame();
    const int t = GetEffectiveTerrain(column, row);
    if (t != kTerrainWater && t != kTerrainShallowWater)
        return;
    const HexPos m = RotateHex(column, row);
    static constexpr HexSide kAxes[3] = { HexSide::North, HexSide::NorthEast, HexSide::SouthEast };
    // Only the first of the three axes whose turned side the pontoon crosses is drawn; the axis
    // number picks the cell and capacity 0 picks variant 1.
    for (int i = 0; i < 3; ++i)
        if (game->PontoonCrossesSide(m.column, m.row, Geometry().RotateHexSide(kAxes[i]))) {
            DrawBridgeCell3D(column, row, i, game->GetPontoonCapacity(m.column, m.row) == 0 ? 1 : 0);
            return;
        }
}

void CAnimationView::DrawWreckMarker(int column, int row)
{
    const CGame* game = GetGame();
    const HexPos m = RotateHex(column, row);
    const int wrecks = game->GetWreckValue(m.column, m.row);
    if (wrecks == 0)
        return;
    // Parity of the map hex alternates the picture: map hex (3, 4) gives 1.
    const int parity = (m.column + m.row) % 2;
    int cell = 19 + 12 * parity;
    // Base cells are 19 or 31; an unburning wreck in shallow water uses 24 or 25, otherwise more
    // than 5 wrecks use 32 or 33, so (3, 4) with 7 wrecks gives 33.
    if (game->m_map.GetHex(m.column, m.row).terrain == kTerrainShallowWater && !game->IsWreckBurning(m.column, m.row))
        cell = 24 + parity;
    else if (wrecks > 5)
        cell = 32 + parity;
    DrawIconCell(GetIconSheet(), cell, column, row);
}

void CAnimationView::DrawArrivalMark(int column, int row)
{
    const CGame* game = GetGame();
    const HexPos m = RotateHex(column, row);
    const ArrivalMark mark = game->GetArrivalMark(m.column, m.row);
    // -1 means no mark in this hex.
    if (mark.value == -1)
        return;
    int cell = 0;
    // 0 gives cell 4, 9 gives 2 with the flag or 3 without, 10 gives 1, any other value 0.
    switch (mark.value) {
    case 0:
        cell = 4;
        break;
    case 9:
        cell = mark.flag ? 2 : 3;
        break;
    case 10:
        cell = 1;
        break;
    default:
        cell = 0;
        break;
    }
    const BitmapSurface* sheet = m_wreckMarks.At(GetUnitScale());
    if (!sheet)
        return;
    const int size = GetUnitCellSize();
    const Point c = Geometry().GetHexCentre(column, row);
    // The sheet matches the unit scale and cells lie side by side, one cell size apart.
    DrawSurface(Rect { c.x - size / 2, c.y - size / 2, c.x - size / 2 + size, c.y - size / 2 + size }, *sheet,
        { cell * size, 0 });
}

void CAnimationView::DrawSmoke(int column, int row)
{
    const CGame* game = GetGame();
    const HexPos m = RotateHex(column, row);
    if (!game->HasSmoke(m.column, m.row))
        return;
    const int flags = game->m_hexFlags.Contains(m.column, m.row) ? game->m_hexFlags.At(m.column, m.row) : 0;
    const Point c = Geometry().GetHexCentre(column, row);
    // The hex's smoke flag chooses 85 rather than 0 as the last argument; HasSmoke alone decides
    // whether anything is drawn.
    DrawCell(m_smoke, c.x, c.y, 200, 85, 0, (flags & CGameData::kHexSmoke) ? 85 : 0);
}

void CAnimationView::DrawContactMarker(int column, int row)
{
    const CGame* game = GetGame();
    const HexPos m = RotateHex(column, row);
    if (!game->IsOccupiedHexContacted(m.column, m.row))
        return;
    // Side 0 holders use cell 18, anyone else cell 17.
    DrawIconCell(
        GetIconSheet(), game->SideInHex(m.column, m.row) == 0 ? kCellContactSide0 : kCellContactSide1, column, row);
}

void CAnimationView::DrawFireAndStarshellMarkers(int column, int row)
{
    const CGame* game = GetGame();
    const HexPos m = RotateHex(column, row);
    if (game->HasFireMark(m.column, m.row))
        DrawIconCell(GetIconSheet(), kCellFireMark, column, row);
    if (game->HasStarshell(m.column, m.row))
        DrawIconCell(GetIconSheet(), kCellStarshell, column, row);
}

void CAnimationView::DrawMineMarker(int column, int row)
{
    const CGame* game = GetGame();
    const HexPos m = RotateHex(column, row);
    const int flags = game->m_hexFlags.Contains(m.column, m.row) ? game->m_hexFlags.At(m.column, m.row) : 0;
    int cell = -1;
    // Only one minefield picture: kind 1 before 2 before 3.
    if (flags & CGameData::kHexMinefield1)
        cell = 7;
    else if (flags & CGameData::kHexMinefield2)
        cell = 6;
    else if (flags & CGameData::kHexMinefield3)
        cell = 5;
    if (cell < 0)
        return;
    // With units hidden, a generic mine sign is shown instead, and only while bases are on.
    if (!AreUnitsShown()) {
        if (m_unitBases)
            DrawIconCell(GetIconSheet(), kCellMineSign, column, row);
        return;
    }
    DrawIconCell(GetIconSheet(), cell, column, row);
}

void CAnimationView::DrawStrikeMarker(int column, int row)
{
    const HexPos m = RotateHex(column, row);
    if (AreUnitsShown() && IsStrikeVisible(m.column, m.row))
        DrawIconCell(GetIconSheet(), kCellStrike, column, row);
}

void CAnimationView::DrawObjectiveMarker(int column, int row)
{
    const CGame* game = GetGame();
    const HexPos m = RotateHex(column, row);
    if (!AreObjectivesShown() || !game->m_objectives.Contains(m.column, m.row))
        return;
    const ::ObjectiveCell objective = game->m_objectives.At(m.column, m.row);
    if (objective.value == 0)
        return;
    const int side = DefaultSideOfNation(objective.nation);
    // An objective without holder uses the no-holder cell; otherwise the holder nation's default
    // side picks the cell.
    const int cell = objective.nation < 0 ? kCellNoHolder : side == 0 ? kCellObjectiveSide0 : kCellObjectiveSide1;
    DrawIconCell(GetNationSheetFor(objective.nation), cell, column, row);
    const int size = GetUnitCellSize();
    const Point c = Geometry().GetHexCentre(column, row);
    auto canvas = GetSurfaceCanvas();
    canvas.SetFont(&GetLabelFont());
    canvas.SetTextColour(kTextBlack);
    canvas.SetTransparentText(true);
    const int left = c.x - size / 2;
    // The value text is centred on the icon, three pixels higher.
    const int top = c.y - size / 2 - 3;
    canvas.DrawText(Rect { left, top, left + size, top + size }, ObjectiveText(objective.value, objective.nation),
        platform::gfx::kTextCentre | platform::gfx::kTextVCentre | platform::gfx::kTextSingleLine);
}

void CAnimationView::DrawAssaultMarker(int column, int row)
{
    const CGame* game = GetGame();
    // Compares the assault hex with the map hex behind this view hex.
    if (AreUnitsShown() && IsAssaultMarkerOn() && game->m_assaultHex == RotateHex(column, row))
        DrawIconCell(GetIconSheet(), kCellAssault, column, row);
}

// ---- the hit test ----

bool CAnimationView::SpriteCovers(const SlotUnit& unit, Point slot, Point picture, int column, int row) const
{
    int family = 0;
    // Uses the picture already loaded, without loading, so a unit never drawn yet is never hit.
    const BitmapSurface* surface = FindUnitSurface(*unit.unit, GetUnitScale(), column, row, &family);
    if (!surface || !surface->IsLoaded())
        return false;
    const Rect rect = SpriteRect(slot, *surface);
    if (!rect.Contains(picture))
        return false;
    const int cell = ScreenFacingIndex(unit.unit->m_facing) * rect.Width();
    // Tests the actual pixel in the sheet, shifted into the facing's cell, so transparent corners
    // of the rectangle miss.
    return surface->IsPixelSet(picture.x - rect.left + cell, picture.y - rect.top);
}

HexPos CAnimationView::HitTest(int x, int y, int& stackIndex) const
{
    HexPos hex = CDisplayView::HitTest(x, y, stackIndex);
    if (!Is3D() || !GetGame())
        return hex;
    // Window coordinates plus the scroll origin give picture coordinates, the space of the sprite
    // rectangles.
    const Point picture { x + ScrollOrigin().x, y + ScrollOrigin().y };
    // Front slots before back ones, so the sprite drawn last over a point is the one found.
    static constexpr int kOrder[kPositions] = { kSlotS, kSlotSW, kSlotSE, kSlotNW, kSlotNE, kSlotN };
    auto hitIn = [&](HexPos h) {
        const Slots slots = GetStackSlots(h.column, h.row);
        const auto points = Geometry().GetUnitBasePolygon(h.column, h.row);
        for (int slot : kOrder) {
            const SlotUnit& u = slots[std::size_t(slot)];
            if (u.unit && SpriteCovers(u, points[std::size_t(slot)], picture, h.column, h.row))
                return u.stackIndex;
        }
        return -1;
    };
    HexPos front;
    // The hex to the south is tried first: its raised sprites stand over this hex, so a pointer on
    // them returns that hex and its unit.
    if (GetViewNeighbour(hex.column, hex.row, HexSide::South, front)) {
        const int index = hitIn(front);
        if (index >= 0) {
            stackIndex = index;
            return front;
        }
    }
    // Otherwise the display layer's hex with the unit under the pointer, or -1 when no sprite is
    // hit, replacing the display layer's stack index.
    stackIndex = hitIn(hex);
    return hex;
}
