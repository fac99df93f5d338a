// The 2D unit counters, hex markers and objectives of the display layer.

#include "ai/Game.h"
#include "mapview/DisplayView.h"
#include "model/Geometry.h"

using platform::Rect;

namespace {

// The kCell constants are cell indices in the shared sheet from GetIconSheet. kCellSymbols is the
// first cell of a run that is indexed by the top unit's symbol index in DrawStack.
constexpr int kCellOccupied = 0;
constexpr int kCellAssault = 13;
constexpr int kCellStrike = 37;
constexpr int kCellStarshell = 41;
constexpr int kCellFire = 42;
constexpr int kCellSymbols = 84;
// These are hex flag bits that make a hex worth a pass only while IsHexContentShown allows it. The
// cave bit is tested on its own, under side 1's fog switch.
constexpr int kShownMarkerFlags = 0x2cbf;
// Units with this status bit set are left out of the drawn stack, so they never count towards the
// pile depth or its highlight bits.
constexpr int kStatusCarried = 16;
constexpr platform::gfx::Pixel kTextBlack = 0x000000;

// DrawPontoon checks these three sides in this order. The index of the first side that is crossed
// (0 to 2) picks the pontoon cell.
constexpr HexSide kOwnSides[3] = { HexSide::North, HexSide::NorthEast, HexSide::SouthEast };

} // namespace

// Nations 0 and 1 have their own cells and every other nation falls back to the third value. For
// example, PictureCell(1, 5) gives 216 + 5 = 221 and PictureCell(7, 5) gives 36 + 5 = 41.
int CDisplayView::BaseCell(int nation) { return nation == 0 ? 24 : nation == 1 ? 54 : 0; }
int CDisplayView::ContactCell(int nation) { return nation == 0 ? 21 : nation == 1 ? 22 : 30; }
int CDisplayView::ObjectiveCell(int nation) { return nation == 0 ? 12 : nation == 1 ? 11 : 31; }
int CDisplayView::PictureCell(int nation, int icon) { return (nation == 0 ? 336 : nation == 1 ? 216 : 36) + icon; }

// The map's own marks of a side (strikes, plotted fire, the cave mark,
// highlights, thermometers, penalty values) follow the side's fog switch
// alone: the game's virtual side test, true whatever the time of day and the
// Extreme Fog-Of-War rule. Reports and lists that name the side's
// information test (night or Extreme Fog-Of-War as well) ask that instead.
bool CDisplayView::IsSideHiddenHere(int side) const { return m_game && m_game->IsSideHidden(side); }

// Columns and rows here are screen hexes. At night every hex in the block gets the full pass, so
// unlit hexes are shaded even when empty. Otherwise only hexes that HexNeedsDrawing accepts get
// it. DrawHexOverlay runs for every hex either way.
void CDisplayView::DrawUnits(int firstColumn, int firstRow, int columns, int rows)
{
    if (!m_game)
        return;
    const bool night = IsNight();
    for (int c = firstColumn; c < firstColumn + columns; ++c)
        for (int r = firstRow; r < firstRow + rows; ++r) {
            if (night || HexNeedsDrawing(c, r))
                DrawHexPass(c, r);
            DrawHexOverlay(c, r);
        }
}

// Takes map coordinates (already rotated). The hex counts if it has a nonzero air strike value
// whose side is not hidden here, or if it is the target of a plotted fire whose valid firer's side
// is not hidden here.
bool CDisplayView::IsStrikeVisible(int x, int y) const
{
    if (!m_game)
        return false;
    const CGame& g = *m_game;
    if (g.m_airStrikeValue.Contains(x, y) && g.m_airStrikeValue.At(x, y) != 0
        && !IsSideHiddenHere(g.m_airStrikeSide.At(x, y)))
        return true;
    for (const auto* node = g.m_pendingFire.Head(); node; node = node->next) {
        const PendingFire& fire = node->value;
        if (fire.targetColumn != x || fire.targetRow != y)
            continue;
        // IsPlottedFireValid yields the firing unit or null. A fire with no valid firer, or a
        // firer without a type, is skipped and the walk goes on to the next node.
        const PlacedUnit* firer = g.IsPlottedFireValid(fire);
        if (firer && firer->m_type && !IsSideHiddenHere(firer->m_type->GetSide()))
            return true;
    }
    return false;
}

// Acts as a cheap pre-test for DrawHexPass outside the night. It rotates the screen hex to its map
// hex and answers true when something the pass or the overlay would draw is present: units,
// contact, shown markers, cave, wrecks, smoke, objectives, pontoon, strike or an arrival mark.
bool CDisplayView::HexNeedsDrawing(int column, int row) const
{
    if (!m_game)
        return false;
    const CGame& g = *m_game;
    const HexPos m = RotateHex(column, row);
    const int x = m.column;
    const int y = m.row;
    if (!g.m_map.IsOnMap(x, y))
        return false;
    if (g.HexHasUnits(x, y) || g.IsOccupiedHexContacted(x, y))
        return true;
    // Hexes outside the flags grid are treated as having no flags at all, rather than being read
    // through At.
    const int flags = g.m_hexFlags.Contains(x, y) ? g.m_hexFlags.At(x, y) : 0;
    if (((flags & kShownMarkerFlags) != 0 && g.IsHexContentShown(x, y))
        || (!IsSideHiddenHere(1) && (flags & CGameData::kHexCave) != 0) || g.GetWreckValue(x, y) > 0
        || g.HasSmoke(x, y))
        return true;
    if (m_showObjectives && g.m_objectives.Contains(x, y) && g.m_objectives.At(x, y).value != 0)
        return true;
    if (g.HasPontoon(x, y) || IsStrikeVisible(x, y))
        return true;
    // An arrival mark value of -1 means none. Any other value asks for the pass.
    return g.GetArrivalMark(x, y).value != -1;
}

// Needs m_game to be set. It returns one shared-sheet cell, or -1 for none, by priority: smoke,
// then the first shown flag in kOrder, then the cave, then wrecks. For example, smoke plus a
// minefield gives 23, a wreck value of 6 gives 8, and a wreck value of 3 gives 7.
int CDisplayView::ChooseMarkerCell(int x, int y) const
{
    const CGame& g = *m_game;
    if (g.HasSmoke(x, y))
        return 23;
    const int flags = g.m_hexFlags.Contains(x, y) ? g.m_hexFlags.At(x, y) : 0;
    const bool shown = g.IsHexContentShown(x, y);
    // Only one cell is returned, so the order of kOrder decides which flag wins when several are
    // set. The first entry beats every later one, such as a bunker.
    if (shown) {
        static constexpr struct {
            int flag;
            int cell;
        } kOrder[] = { { CGameData::kHexMinefieldOther, 9 }, { CGameData::kHexMinefield1, 1 },
            { CGameData::kHexMinefield2, 2 }, { CGameData::kHexMinefield3, 3 }, { CGameData::kHexBlocked, 4 },
            { CGameData::kHexImprovedPosition, 6 }, { CGameData::kHexTrench, 179 }, { CGameData::kHexBunker, 5 },
            { CGameData::kHexPillbox, 178 } };
        for (const auto& entry : kOrder)
            if (flags & entry.flag)
                return entry.cell;
    }
    // The cave cell appears when the hex content is shown, or when side 1 is not hidden here.
    if ((flags & CGameData::kHexCave) && (shown || !IsSideHiddenHere(1)))
        return 40;
    const int wrecks = g.GetWreckValue(x, y);
    if (wrecks >= 6)
        return 8;
    if (wrecks >= 1)
        return 7;
    return -1;
}

// Centres a square cell of GetUnitCellSize pixels on the hex centre, shifted by dx and dy. For
// example, size 40, centre (100, 60) and dx = dy = 3 give the rectangle (83, 43) to (123, 83). A
// null sheet or a negative cell draws nothing, so callers can pass ChooseMarkerCell's -1
// unchecked.
void CDisplayView::DrawIconCell(const BitmapSurface* sheet, int cell, int column, int row, int dx, int dy)
{
    if (!sheet || cell < 0)
        return;
    const int size = GetUnitCellSize();
    const platform::Point c = Geometry().GetHexCentre(column, row);
    const int left = c.x - size / 2 + dx;
    const int top = c.y - size / 2 + dy;
    DrawSurface(Rect { left, top, left + size, top + size }, *sheet, GetUnitCellOrigin(cell));
}

// Needs m_game to be set. The order of steps is the stacking order: night shading first, then
// pontoon under the stack, and strike, objective and assault marks above it.
void CDisplayView::DrawHexPass(int column, int row)
{
    CGame& g = *m_game;
    const HexPos m = RotateHex(column, row);
    if (!g.m_map.IsOnMap(m.column, m.row))
        return;
    if (IsNight() && !g.IsHexLit(m.column, m.row))
        ShadeHex(column, row, true);
    // With units switched off, an occupied hex gets only the placeholder cell. No pontoon,
    // markers, strike, objective or assault mark is drawn.
    if (!m_showUnits) {
        if (g.HexHasUnits(m.column, m.row))
            DrawIconCell(GetIconSheet(), kCellOccupied, column, row);
        return;
    }
    DrawPontoon(column, row);
    DrawStack(column, row);
    if (IsStrikeVisible(m.column, m.row))
        DrawIconCell(GetIconSheet(), kCellStrike, column, row);
    DrawObjective(column, row);
    // m_assaultHex is compared with the rotated map hex m, not with the screen column and row.
    if (m_assaultMarker && g.m_assaultHex == m)
        DrawIconCell(GetIconSheet(), kCellAssault, column, row);
}

// Works only on water or shallow-water terrain. The first own side crossed by a pontoon picks cell
// i, plus 3 when the capacity is zero. For example, a crossing of the rotated NorthEast side with
// zero capacity draws cell 4. Only one piece is drawn even if several sides are crossed.
void CDisplayView::DrawPontoon(int column, int row)
{
    const int t = GetEffectiveTerrain(column, row);
    if (t != kTerrainWater && t != kTerrainShallowWater)
        return;
    const HexPos m = RotateHex(column, row);
    for (int i = 0; i < 3; ++i)
        if (m_game->PontoonCrossesSide(m.column, m.row, Geometry().RotateHexSide(kOwnSides[i]))) {
            DrawTerrainCell2D(column, row, i + (m_game->GetPontoonCapacity(m.column, m.row) == 0 ? 3 : 0), 0);
            return;
        }
}

// This is the hex-wide gate that runs before IsUnitHighlighted. Spotted needs contact 1 and the
// occupant's opposing side to be unhidden. Fire range needs contact 1 and an occupant other than
// the map's side. The listed detail modes need the occupant's own side to be unhidden. Any other
// mode passes.
bool CDisplayView::IsHexHighlightable(int x, int y) const
{
    const CGame& g = *m_game;
    const int occupant = g.SideInHex(x, y);
    switch (m_highlightMode) {
    case kHighlightSpotted:
        return g.GetEnemyContact(x, y) == 1 && !IsSideHiddenHere(OtherSide(occupant));
    case kHighlightFireRange:
        return g.GetEnemyContact(x, y) == 1 && occupant != g.m_map.GetSide();
    case kHighlightIndirectFire:
    case kHighlightMineClearing:
    case kHighlightLeaders:
    case kHighlightHeadquarters:
    case kHighlightFixed:
    case kHighlightOrganisation:
    case kHighlightSupply:
    case kHighlightAntiAircraft:
        return !IsSideHiddenHere(occupant);
    default:
        return true;
    }
}

// The distance is measured from m_fireRangeHex, and the range is inclusive: a distance equal to
// range still counts.
bool CDisplayView::InRange(int x, int y, int range) const
{
    return HexDistance(x, y, m_fireRangeHex.column, m_fireRangeHex.row) <= range;
}

// Per-unit test for the current highlight mode. Spotted always passes because IsHexHighlightable
// has already done that mode's work. A unit with no type fails every mode that reads type flags.
bool CDisplayView::IsUnitHighlighted(const PlacedUnit& unit, int x, int y) const
{
    const std::uint32_t s = unit.m_status;
    const PlatoonType* type = unit.m_type;
    switch (m_highlightMode) {
    case kHighlightSpotted:
        return true;
    case kHighlightFired:
        return (s & 3u) != 0;
    case kHighlightMoved:
        return (s & 0x400u) != 0;
    case kHighlightDisrupted:
        return (s & 8u) != 0;
    case kHighlightIndirectFire:
        return type && (type->m_targetFlags & 0x8u) != 0;
    case kHighlightFireRange:
        // When the lowest status bit is set, the hard-target range applies; otherwise the
        // soft-target range does.
        return (s & 1u) ? InRange(x, y, m_fireRangeVsHard) : InRange(x, y, m_fireRangeVsSoft);
    case kHighlightMineClearing:
        return type && (type->m_extraFlags & 0x2u) != 0;
    case kHighlightLeaders:
        return type && type->IsLeader();
    case kHighlightHeadquarters:
        return (type && type->IsArtillery())
            || (unit.m_node && unit.m_node->IsFirstNonLeaderOfCompany() && m_game->IsOptionSet(0x100));
    case kHighlightFixed:
        return (s & 0x4000u) != 0;
    // With no selected node, only units that have no node match. Otherwise a unit matches when the
    // selected node is its ancestor, or when it is a leader or artillery whose command node is an
    // ancestor of the selected node.
    case kHighlightOrganisation: {
        const OrgNode* n = m_highlightNode;
        const OrgNode* u = unit.m_node;
        if (!n || !u)
            return !n && !u;
        if (n->IsAncestorOf(u))
            return true;
        const OrgNode* command = unit.GetCommandNode();
        return command && command->IsAncestorOf(n) && type && (type->IsLeader() || type->IsArtillery());
    }
    case kHighlightSupply:
        return (s & 0x8100u) != 0;
    case kHighlightAntiAircraft:
        return type && (type->m_targetFlags & 0x6u) != 0;
    default:
        return (s & 0x80000u) != 0;
    }
}

// An empty hex draws its marker, and also the nation's contact cell when the contact value is 2.
// An occupied hex draws a diagonal pile of up to four counters, the top unit's symbol or picture,
// and the marker. Fire and starshell marks go over everything.
void CDisplayView::DrawStack(int column, int row)
{
    CGame& g = *m_game;
    const HexPos m = RotateHex(column, row);
    const int x = m.column;
    const int y = m.row;
    const BitmapSurface* shared = GetIconSheet();
    const int marker = ChooseMarkerCell(x, y);
    if (!g.HexHasUnits(x, y)) {
        if (g.GetEnemyContact(x, y) == 2) {
            const int nation = g.NationInHex(x, y);
            const BitmapSurface* sheet = GetNationIconSheet(nation);
            // Markers are cells of the shared sheet.
            if (marker >= 0 && m_specialsOnTop) {
                DrawIconCell(shared, marker, column, row);
                DrawIconCell(sheet, ContactCell(nation), column, row);
            } else {
                DrawIconCell(sheet, ContactCell(nation), column, row);
                DrawIconCell(shared, marker, column, row);
            }
        } else {
            DrawIconCell(shared, marker, column, row);
        }
    } else {
        // The visible units from the top: carried and hidden ones skipped.
        std::vector<const PlacedUnit*> units;
        for (const UnitNode* node = g.m_stacks.At(x, y).Head(); node; node = node->next)
            if ((node->value.m_status & kStatusCarried) == 0 && !g.IsTargetHidden(node->value, x, y))
                units.push_back(&node->value);
        // d is the index of the deepest counter drawn, capped at 3. For example, six visible units
        // give d = 3, so units 0 to 3 are drawn.
        if (!units.empty()) {
            const int n = static_cast<int>(units.size());
            const int d = std::min(n - 1, 3);
            unsigned word = 0;
            const bool highlightable = IsHexHighlightable(x, y);
            // Counter i (for i up to d) gets bit d - i. Every unit past the fourth also ORs into
            // bit 0, the deepest drawn counter. For example, six units where units 1 and 5 pass
            // give 0b0100 after four units, then 0b0101.
            for (int i = 0; i < n; ++i) {
                const bool passes = highlightable && IsUnitHighlighted(*units[static_cast<std::size_t>(i)], x, y);
                if (i < 4) {
                    word <<= 1;
                    if (passes)
                        word |= 1u;
                } else if (passes) {
                    word |= 1u;
                }
            }
            const bool zoomOut = GetViewMode() == 2;
            const int step = zoomOut ? 1 : 2;
            // The zoomed-out view (mode 2) steps the counters 1 pixel apart instead of 2, and
            // pulls the symbol in by d / 2 instead of d.
            const int symbolShift = zoomOut ? d / 2 : d;
            const PlacedUnit& top = *units.front();
            const int topNation = top.m_type ? top.m_type->GetNation() : 0;
            const int symbol = top.m_type ? top.m_type->SymbolIndex() : 0;
            const int icon = top.m_type ? top.m_type->IconIndex() : 0;
            auto drawPile = [&] {
                int shift = d;
                unsigned h = word;
                // Draws from units[d] up to units[0] so the top unit is painted last. Offsets run
                // d, d - step, and so on: with d = 3 that is 3, 1, -1, -3, or 3, 2, 1, 0 when
                // zoomed out. A set bit selects the cell after BaseCell.
                for (int i = 0; i <= d; ++i) {
                    const PlacedUnit& unit = *units[static_cast<std::size_t>(d - i)];
                    const int nation = unit.m_type ? unit.m_type->GetNation() : 0;
                    DrawIconCell(GetNationIconSheet(nation), BaseCell(nation) + static_cast<int>(h & 1u), column, row,
                        shift, shift);
                    h >>= 1;
                    shift -= step;
                }
                // The zoomed-out view, or graphical icons switched off, uses the shared symbol
                // run. Otherwise the picture cell from the top unit's nation sheet is used.
                if (zoomOut || !m_graphicalIcons)
                    DrawIconCell(shared, kCellSymbols + symbol, column, row, -symbolShift, -symbolShift);
                else
                    DrawIconCell(GetNationIconSheet(topNation), PictureCell(topNation, icon), column, row, -symbolShift,
                        -symbolShift);
            };
            // The marker sits at the deepest counter's offset (d, d). When m_specialsOnTop is off
            // the marker goes under the pile; when it is on the marker goes over it.
            if (marker >= 0 && !m_specialsOnTop) {
                DrawIconCell(shared, marker, column, row, d, d);
                drawPile();
            } else {
                drawPile();
                DrawIconCell(shared, marker, column, row, d, d);
            }
        }
    }
    if (g.HasFireMark(x, y))
        DrawIconCell(shared, kCellFire, column, row);
    if (g.HasStarshell(x, y))
        DrawIconCell(shared, kCellStarshell, column, row);
}

// Non-negative values are printed as they are. Negative values are penalties, shown as "?" while
// the nation's default side is hidden here. For example, a stored -4 shows as 3.
std::string CDisplayView::ObjectiveText(int value, int nation) const
{
    if (value >= 0)
        return std::to_string(value);
    if (IsSideHiddenHere(DefaultSideOfNation(nation)))
        return "?";
    // Penalties are stored as -(v + 1); the widening keeps -(INT_MIN + 1) exact.
    return std::to_string(-(static_cast<long long>(value) + 1));
}

// The label is skipped in the zoomed-out view (mode 2). It is drawn in black, with transparent
// background, centred in the same square that DrawIconCell uses for the cell.
void CDisplayView::DrawObjective(int column, int row)
{
    const HexPos m = RotateHex(column, row);
    if (!m_showObjectives || !m_game->m_objectives.Contains(m.column, m.row))
        return;
    const ::ObjectiveCell objective = m_game->m_objectives.At(m.column, m.row);
    if (objective.value == 0)
        return;
    DrawIconCell(GetNationIconSheet(objective.nation), ObjectiveCell(objective.nation), column, row);
    if (GetViewMode() == 2)
        return;
    const std::string text = ObjectiveText(objective.value, objective.nation);
    const int size = GetUnitCellSize();
    const platform::Point c = Geometry().GetHexCentre(column, row);
    auto canvas = GetSurfaceCanvas();
    canvas.SetFont(m_labelFont.get());
    canvas.SetTextColour(kTextBlack);
    canvas.SetTransparentText(true);
    canvas.DrawText(Rect { c.x - size / 2, c.y - size / 2, c.x - size / 2 + size, c.y - size / 2 + size }, text,
        platform::gfx::kTextCentre | platform::gfx::kTextVCentre | platform::gfx::kTextSingleLine);
}
