/*
 * Runs the Units menu's commands, move orders and campaign set-up placement for the selected units
 * of the current hex. Each command id is looked up in a table and sent to its handler. Most
 * handlers call PassGuards first and then RunUnitTwin, which reads the hex and selection, calls
 * the game operation and either reports the game's refusal text or marks the battle modified and
 * sends the hex's units. Move orders go one hex at a time; each step is sent and then checked for
 * mines and opportunity fire. The game counts a hex's units from 1 and the info box's list counts
 * from 0; SelectedPositions and ListEntries convert between the two.
 */
#include "frame/UnitsFrame.h"

#include <algorithm>
#include <array>

#include "frame/DamageDialog.h"
#include "frame/ExtInfoDialog.h"
#include "frame/OpFireDialog.h"
#include "frame/WaitCursor.h"
#include "model/Callback.h"
#include "model/Geometry.h"

using namespace platform::ui;

namespace {

// Each entry gives a first and last command id, the handler and, for 307 and 308, an update rule.
// A handler that covers a range gets the id and branches on it. For example, 301 and 302 both
// reach OnStackOrder, and 1803 to 1808 index OnMoveInDirection's side table.
const std::array<CommandTable<CUnitsFrame>::Entry, 16> kEntries { {
    { 301, 302, &CUnitsFrame::OnStackOrder },
    { 303, 303, &CUnitsFrame::OnLoadUnload },
    { 304, 304, &CUnitsFrame::OnToggleDigIn },
    { 305, 305, &CUnitsFrame::OnDoubleTime },
    { 306, 306, &CUnitsFrame::OnDamageWallOrBridge },
    { 307, 307, &CUnitsFrame::OnSaveApForFiring, &CUnitsFrame::OnUpdateSaveAp },
    { 308, 308, &CUnitsFrame::OnSaveApForUnloading, &CUnitsFrame::OnUpdateSaveAp },
    { 309, 309, &CUnitsFrame::OnAirAttack },
    { 310, 310, &CUnitsFrame::OnArtilleryDialog },
    { 311, 311, &CUnitsFrame::OnAssignOpFire },
    { 312, 312, &CUnitsFrame::OnRemoveFromMap },
    { 313, 313, &CUnitsFrame::OnUndoMovement },
    { 1502, 1502, &CUnitsFrame::OnCycleStack },
    { 1803, 1808, &CUnitsFrame::OnMoveInDirection },
    { 1809, 1810, &CUnitsFrame::OnTurn },
    { 1811, 1812, &CUnitsFrame::OnSecondDirection },
} };
// The dispatcher used by OnCommand and OnUpdateCommand; ids outside every range fall through to
// the base frame.
const CommandTable<CUnitsFrame> kCommands { kEntries };

// The game's selection calls take a pointer and an int count. An empty selection gives 0.
int CountOf(const std::vector<int>& positions) { return static_cast<int>(positions.size()); }

} // namespace

CUnitsFrame::CUnitsFrame(platform::Services& services, FrameResources resources)
    : CTurnFrame(services, std::move(resources))
{
    Game().SetMoveCallback(MakeMemberCallback(this, &CUnitsFrame::OnGameMoveStep));
    Game().SetPlacementCallback(MakeMemberCallback(this, &CUnitsFrame::OnGamePictureStep));
    // The frame owns the dialog through a unique_ptr. The dialog's two callbacks and its sheet
    // lambda capture this frame.
    m_artilleryDialog = std::make_unique<CArtilleryDialog>(Game(), services.dialogs);
    m_artilleryDialog->SetCallbacks(MakeMemberCallback(this, &CUnitsFrame::OnArtillerySelection),
        MakeMemberCallback(this, &CUnitsFrame::OnArtilleryLocate));
    // Read at each paint: the sheets are loaded with the map's pictures.
    m_artilleryDialog->List().SetSheetSource([this] { return UnitListSheet(); });
    // The fire-value window is given the map view, so its text can be placed beside the pointer
    // over the map.
    m_fireValue = std::make_unique<CFireValueDialog>(&MapView());
}

CUnitsFrame::~CUnitsFrame() = default;

const BitmapSurface* CUnitsFrame::UnitListSheet()
{
    // The 2D icon sheet in every view: the lists' markers are cut in its
    // 32-pixel cells (the 3D views' sheets have larger ones).
    return MapView().GetSheets(CTerrainView::kIcons2D).At(0);
}

// SendLastMove runs even when the game has no last move to show.
void CUnitsFrame::OnGameMoveStep()
{
    if (Game().m_lastMove)
        ShowMoveStep(*Game().m_lastMove);
    SendLastMove();
}

// With no pending placement in the game, nothing is drawn.
void CUnitsFrame::OnGamePictureStep()
{
    if (Game().m_placement)
        ShowPictureStep(*Game().m_placement);
}

// The base frame sees an id only when no table entry runs it.
bool CUnitsFrame::OnCommand(int id) { return kCommands.Run(*this, id) || CTurnFrame::OnCommand(id); }

bool CUnitsFrame::OnUpdateCommand(CmdUI& ui)
{
    // 310 has no update rule in the table, so its rule runs here first; the table and the base are
    // still asked afterwards.
    if (ui.id == 310)
        OnUpdateArtilleryDialog(ui);
    return kCommands.Update(*this, ui) || CTurnFrame::OnUpdateCommand(ui);
}

void CUnitsFrame::OpenHandbook(const PlacedUnit& unit)
{
    // A local, modal dialog that lives only for this call.
    CExtInfoDialog handbook(Services(), &Game(), unit, &MapView());
    // The beep goes through the host only while the frame has one; with no host it is silent.
    handbook.SetBeep([this] {
        if (Host())
            Host()->Beep();
    });
    Services().dialogs.RunModal(handbook);
}

HexPos CUnitsFrame::CurrentMapHex() { return MapView().RotateHex(MapView().GetHotSpot()); }

HexPos CUnitsFrame::ClickedMapHex() { return MapView().RotateHex(MapView().GetLastHitHex()); }

std::vector<int> CUnitsFrame::SelectedPositions()
{
    // The list's indices count from 0 and the game counts from 1. For example, {0, 2} becomes {1,
    // 3}.
    std::vector<int> positions = InfoBox().GetSelectedIndices();
    for (int& position : positions)
        ++position;
    return positions;
}

std::vector<int> CUnitsFrame::ListEntries(const std::vector<int>& positions)
{
    // The reverse of SelectedPositions. For example, {1, 0, 3} becomes {0, 2}, because the 0 is
    // dropped.
    std::vector<int> entries;
    // A unit the game no longer finds in the hex has position 0.
    for (int position : positions)
        if (position > 0)
            entries.push_back(position - 1);
    return entries;
}

bool CUnitsFrame::IsComputerRunSideToMove() { return IsCampaignGame() && IsComputerToMove(); }

bool CUnitsFrame::CheckUnitsCommand(const std::vector<int>& positions, HexPos hex)
{
    if (AreUnitsUnderLocalCommand(positions, hex.column, hex.row))
        return true;
    ReportError(kCommandRefusal);
    return false;
}

// The first refusal that applies is the only one reported. The order is: set-up mode (only when
// setupGuard is set), remote control, a computer-run side to move, and in a network session a
// local player who commands no units of the side to move. True when none applies.
bool CUnitsFrame::PassGuards(bool setupGuard, const char* remoteText)
{
    const char* refusal = nullptr;
    if (setupGuard && IsCampaignSetupMode())
        refusal = kSetupRefusal;
    else if (!IsLocalInControl())
        refusal = remoteText;
    else if (IsComputerRunSideToMove())
        refusal = kAiRefusal;
    else if (HasNetSession() && !CommandsUnits(OwnPlayerId(), Game().m_map.GetSide()))
        // The other copies take no order from a player without units.
        refusal = kCommandRefusal;
    if (refusal)
        ReportError(refusal);
    return refusal == nullptr;
}

// The caller must have passed its guards already. hex and positions are outputs, so the caller can
// reselect or resolve fire at the same hex afterwards. The twin gets positions by reference and
// may change them. An empty refusal string means success, and only then are SetModifiedFlag and
// SendUnitCommand called.
bool CUnitsFrame::RunUnitTwin(HexPos& hex, std::vector<int>& positions, bool commandGuard, const UnitTwin& twin)
{
    ClearMarkedHex();
    hex = CurrentMapHex();
    positions = SelectedPositions();
    if (commandGuard && !CheckUnitsCommand(positions, hex))
        return false;
    String refusal;
    twin(refusal, hex, positions);
    if (!refusal.IsEmpty()) {
        ReportError(refusal.str());
        return false;
    }
    SetModifiedFlag(true);
    SendUnitCommand(hex);
    return true;
}

// 301 moves the selection to the top of the stack, and any other id (302) moves it to the bottom.
// No set-up guard applies.
void CUnitsFrame::OnStackOrder(int id)
{
    if (!PassGuards(false, "Cannot change units while under Remote Control"))
        return;
    HexPos hex;
    std::vector<int> positions;
    const bool done = RunUnitTwin(hex, positions, true, [&](String& out, HexPos at, std::vector<int>& units) {
        if (id == 301)
            Game().MoveSelectionToTop(out, at.column, at.row, units.data(), CountOf(units));
        else
            Game().MoveSelectionToBottom(out, at.column, at.row, units.data(), CountOf(units));
    });
    if (done)
        RefreshCurrentHex();
}

void CUnitsFrame::OnLoadUnload(int /*id*/)
{
    if (!PassGuards(false, "Cannot load/unload while under Remote Control"))
        return;
    HexPos hex;
    std::vector<int> positions;
    const bool done = RunUnitTwin(hex, positions, true, [&](String& out, HexPos at, std::vector<int>& units) {
        Game().LoadUnloadSelection(out, at.column, at.row, units.data(), CountOf(units));
    });
    if (!done)
        return;
    // The same units are selected again in the list, and only then do mines and opportunity fire
    // get their chance at the hex.
    SelectUnitsInHex(hex.column, hex.row, ListEntries(positions));
    PlayLoadSound();
    ResolveMineAttack(positions, hex.column, hex.row);
    ResolveOpportunityFire(hex.column, hex.row, false);
}

void CUnitsFrame::OnToggleDigIn(int /*id*/)
{
    if (!PassGuards(false, "Cannot toggle Digging-In while under Remote Control"))
        return;
    HexPos hex;
    std::vector<int> positions;
    // The result is redrawn before opportunity fire, which may react to the new state.
    const bool done = RunUnitTwin(hex, positions, true, [&](String& out, HexPos at, std::vector<int>& units) {
        Game().ToggleDigInSelection(out, at.column, at.row, units.data(), CountOf(units));
    });
    if (!done)
        return;
    RefreshCurrentHex();
    ResolveOpportunityFire(hex.column, hex.row, false);
}

// The set-up guard is on here, unlike the stack, load and dig-in orders.
void CUnitsFrame::OnDoubleTime(int /*id*/)
{
    if (!PassGuards(true, "May not Double-Time units while under Remote Control"))
        return;
    HexPos hex;
    std::vector<int> positions;
    const bool done = RunUnitTwin(hex, positions, true, [&](String& out, HexPos at, std::vector<int>& units) {
        Game().DoubleTimeSelection(out, at.column, at.row, units.data(), CountOf(units));
    });
    if (!done)
        return;
    SelectUnitsInHex(hex.column, hex.row, ListEntries(positions));
    // The reachable hexes are drawn again for the selection that now has its new movement state.
    ShowReachableHexes();
}

void CUnitsFrame::OnSaveApForFiring(int /*id*/)
{
    if (!PassGuards(true, "Cannot buy bullets while under Remote Control"))
        return;
    HexPos hex;
    std::vector<int> positions;
    const bool done = RunUnitTwin(hex, positions, true, [&](String& out, HexPos at, std::vector<int>& units) {
        // This game call takes the units before the column and row, unlike its twin for unloading.
        Game().ToggleSaveApForFiring(out, units.data(), CountOf(units), at.column, at.row);
    });
    if (!done)
        return;
    MapView().RepaintHex(hex.column, hex.row);
    ShowHexInfo(hex.column, hex.row, ListEntries(positions));
    ShowReachableHexes();
}

void CUnitsFrame::OnSaveApForUnloading(int /*id*/)
{
    if (!PassGuards(true, "Cannot buy wheels while under Remote Control"))
        return;
    HexPos hex;
    std::vector<int> positions;
    const bool done = RunUnitTwin(hex, positions, true, [&](String& out, HexPos at, std::vector<int>& units) {
        Game().ToggleSaveApForUnloading(out, at.column, at.row, units.data(), CountOf(units));
    });
    if (!done)
        return;
    MapView().RepaintHex(hex.column, hex.row);
    ShowHexInfo(hex.column, hex.row, ListEntries(positions));
}

// Both Save AP commands are greyed out when the three-phase option is set.
void CUnitsFrame::OnUpdateSaveAp(CmdUI& ui) { ui.enabled = !Game().IsOptionSet(kOptionThreePhase); }

void CUnitsFrame::OnAirAttack(int /*id*/)
{
    if (!PassGuards(true, "No air attacks while under Remote Control"))
        return;
    // Only the side's commander may order an air strike; this check comes after the general
    // guards.
    if (!IsLocalCommander()) {
        ReportError("Air attacks can only be ordered by side Commander");
        return;
    }
    ClearMarkedHex();
    const HexPos hex = CurrentMapHex();
    ClearUndoDisplay();
    // This check returns its refusal as a value rather than through an out string. Nothing changes
    // in the game before it passes.
    const String refusal = Game().CheckAirAttackOrder(hex.column, hex.row);
    if (!refusal.IsEmpty()) {
        ReportError(refusal.str());
        return;
    }
    // The order is: assign the strike, redraw the hex, send the plot to the peer, then resolve it
    // at the hex.
    Game().AssignAirStrike(hex.column, hex.row);
    MapView().RepaintHex(hex.column, hex.row);
    SendAirStrikePlotted(hex);
    ResolveAirStrikeAtHex(hex.column, hex.row);
}

void CUnitsFrame::OnDamageWallOrBridge(int /*id*/)
{
    if (!PassGuards(true, "May not attempt damage while under remote control"))
        return;
    ClearMarkedHex();
    CDamageDialog dialog;
    // The dialog runs before any game call, so cancelling it changes nothing.
    if (Services().dialogs.RunModal(dialog) != kEndOk)
        return;
    // The dialog's sides are the view's; the game's are the map's.
    const HexSide side = MapView().Geometry().RotateHexSide(dialog.GetSide());
    HexPos hex;
    std::vector<int> positions;
    const bool done = RunUnitTwin(hex, positions, true, [&](String& out, HexPos at, std::vector<int>& units) {
        Game().DamageWallOrBridge(out, at.column, at.row, units.data(), CountOf(units), side);
    });
    if (!done)
        return;
    // The effect is given the map side as an int.
    PlayMineEffect(hex.column, hex.row, static_cast<int>(side.Value()));
    MapView().Redraw();
    RefreshCurrentHex();
    ResolveOpportunityFire(hex.column, hex.row, false);
}

void CUnitsFrame::OnAssignOpFire(int /*id*/)
{
    if (!PassGuards(true, "May not change Op Fire limits while under Remote Control"))
        return;
    CGame& game = Game();
    // The side to move sets its own limits (outside a campaign the frame's
    // player side is always 0).
    const int side = game.m_map.GetSide() == 1 ? 1 : 0;
    if (game.IsSideInfoHidden(side)) {
        ReportError("Cannot view or change Op Fire limits under FOW");
        return;
    }
    const HexPos hex = CurrentMapHex();
    const std::vector<int> positions = SelectedPositions();
    bool changed = false;
    // With units selected, only their limits are edited, and the hex must hold the moving side's
    // units. With no selection, the side's table is edited.
    if (!positions.empty()) {
        if (!CheckUnitsCommand(positions, hex))
            return;
        if (game.SideInHex(hex.column, hex.row) != side) {
            ReportError("Cannot set opportunity fire for other side");
            return;
        }
        changed = EditUnitOpFire(hex, positions);
    } else {
        changed = EditSideOpFire(side);
    }
    // A cancelled dialog leaves the battle's modified flag alone.
    if (changed)
        SetModifiedFlag(true);
}

bool CUnitsFrame::EditUnitOpFire(HexPos hex, const std::vector<int>& positions)
{
    CGame& game = Game();
    const int side = game.m_map.GetSide() == 1 ? 1 : 0;
    std::vector<PlacedUnit*> units;
    // Positions are counted from 1 as the stack is walked, to match SelectedPositions. Each unit
    // is taken at most once, even if a position repeats.
    int position = 0;
    for (PlacedUnit& unit : game.m_stacks.At(hex.column, hex.row)) {
        ++position;
        if (std::find(positions.begin(), positions.end(), position) != positions.end())
            units.push_back(&unit);
    }
    if (units.empty())
        return false;
    COpFireDialog dialog;
    // Rows start from the side's table; the first unit's row shows its own.
    for (int c = 0; c < COpFireDialog::kClasses; ++c) {
        dialog.m_enabled[c] = false;
        for (int t = 0; t < COpFireDialog::kTargetTypes; ++t)
            dialog.m_limits[c][t] = game.m_unitLimits[side][c][t];
    }
    for (const PlacedUnit* unit : units)
        dialog.m_enabled[CGame::GetUnitClass(unit->m_type)] = true;
    // Only the first unit's class row shows that unit's own capped values. Other classes keep the
    // side table's values.
    const int firstClass = CGame::GetUnitClass(units.front()->m_type);
    for (int t = 0; t < COpFireDialog::kTargetTypes; ++t)
        dialog.m_limits[firstClass][t] = game.GetCappedUnitValue(*units.front(), t);
    if (Services().dialogs.RunModal(dialog) != kEndOk)
        return false;
    // Each unit takes the row of its own class. For example, two selected units of the first
    // unit's class both get that row, whatever the second one had before.
    for (PlacedUnit* unit : units)
        for (int t = 0; t < COpFireDialog::kTargetTypes; ++t)
            unit->m_counters[t] = dialog.m_limits[CGame::GetUnitClass(unit->m_type)][t];
    // The peer receives the hex's units with their new counters.
    SendHex(hex.column, hex.row);
    return true;
}

bool CUnitsFrame::EditSideOpFire(int side)
{
    CGame& game = Game();
    COpFireDialog dialog;
    // The dialog starts from the side's current table, with every class row left as the dialog's
    // default enablement.
    for (int c = 0; c < COpFireDialog::kClasses; ++c)
        for (int t = 0; t < COpFireDialog::kTargetTypes; ++t)
            dialog.m_limits[c][t] = game.m_unitLimits[side][c][t];
    if (Services().dialogs.RunModal(dialog) != kEndOk)
        return false;
    // Every cell is stored and sent one at a time, including cells the player did not change.
    for (int c = 0; c < COpFireDialog::kClasses; ++c)
        for (int t = 0; t < COpFireDialog::kTargetTypes; ++t) {
            game.m_unitLimits[side][c][t] = dialog.m_limits[c][t];
            SendOpFireLimits(side, c, t, dialog.m_limits[c][t]);
        }
    return true;
}

void CUnitsFrame::OnRemoveFromMap(int /*id*/)
{
    if (!PassGuards(true, "May not remove units while under Remote Control"))
        return;
    HexPos hex;
    std::vector<int> positions;
    const bool done = RunUnitTwin(hex, positions, true, [&](String& out, HexPos at, std::vector<int>& units) {
        // The undo display is cleared inside the twin, so this happens only after the command
        // check has passed.
        ClearUndoDisplay();
        Game().RemoveSelectionFromMap(out, at.column, at.row, units.data(), CountOf(units));
    });
    if (!done)
        return;
    MapView().RepaintHex(hex.column, hex.row);
    // No list entries are passed here, because the removed units are no longer in the hex.
    ShowHexInfo(hex.column, hex.row);
    SendRemoveUnits(hex);
}

// PassGuards is not called here. The undo order has its own refusals: fog of war over the other
// side, a computer-run side, and modem play.
void CUnitsFrame::OnUndoMovement(int /*id*/)
{
    CGame& game = Game();
    const char* refusal = nullptr;
    if (game.IsSideInfoHidden(OtherSide(game.m_map.GetSide())))
        refusal = "No movement undo when FOW is in effect";
    else if (IsComputerRunSideToMove())
        refusal = kAiRefusal;
    else if (GetSpecialMode() == kModemHost || GetSpecialMode() == kModemCaller)
        refusal = "No movement undo when using modems";
    if (refusal) {
        ReportError(refusal);
        return;
    }
    HexList hexes;
    // The hexes are collected before the moves are undone and the undo record is cleared;
    // afterwards there would be nothing left to list.
    game.CollectUndoHexes(hexes);
    game.UndoMoves();
    game.ClearUndo();
    MapView().RepaintHexList(hexes);
    RefreshCurrentHex();
    // A record file or a peer must see the units back where they were.
    SendHexes(hexes);
}

void CUnitsFrame::OnCycleStack(int /*id*/)
{
    if (!PassGuards(false, "Cannot cycle units while under Remote Control"))
        return;
    HexPos hex;
    std::vector<int> positions;
    // The command check is off and the selection is ignored. The game cycles the whole stack of
    // the current hex.
    const bool done = RunUnitTwin(hex, positions, false,
        [&](String& out, HexPos at, std::vector<int>&) { Game().CycleStack(out, at.column, at.row); });
    if (done)
        RefreshCurrentHex();
}

void CUnitsFrame::OnTurn(int id)
{
    if (!PassGuards(false, CUnitsFrame::kMoveRemoteRefusal))
        return;
    HexPos hex;
    std::vector<int> positions;
    const bool done = RunUnitTwin(hex, positions, true, [&](String& out, HexPos at, std::vector<int>& units) {
        CGame& game = Game();
        // 1809 turns counterclockwise and any other id (1810) turns clockwise.
        if (id == 1809)
            game.TurnSelectionCounterclockwise(out, at.column, at.row, units.data(), CountOf(units));
        else
            game.TurnSelectionClockwise(out, at.column, at.row, units.data(), CountOf(units));
        // The hex's state is sent with the facings already aligned.
        if (out.IsEmpty())
            game.AlignUnitFacings(at.column, at.row, units.data(), CountOf(units));
    });
    if (!done)
        return;
    MapView().RepaintHex(hex.column, hex.row);
    ShowHexInfo(hex.column, hex.row, ListEntries(positions));
}

void CUnitsFrame::OnSecondDirection(int id)
{
    if (!PassGuards(false, CUnitsFrame::kMoveRemoteRefusal))
        return;
    HexPos hex;
    std::vector<int> positions;
    const bool done = RunUnitTwin(hex, positions, true, [&](String& out, HexPos at, std::vector<int>& units) {
        // 1811 aligns the facings and any other id (1812) aligns them reversed.
        if (id == 1811)
            Game().AlignSelectionFacings(out, at.column, at.row, units.data(), CountOf(units));
        else
            Game().AlignSelectionFacingsReversed(out, at.column, at.row, units.data(), CountOf(units));
    });
    if (done)
        MapView().RepaintHex(hex.column, hex.row);
}

// ---- move orders ----

void CUnitsFrame::MoveToHex()
{
    const HexPos from = CurrentMapHex();
    const HexPos to = ClickedMapHex();
    // Only a hex at distance 1 takes the one-step path. A click on the current hex, or on any
    // farther hex, goes to MoveAlongPath.
    if (HexDistance(from.column, from.row, to.column, to.row) == 1)
        MoveOneHex(to.column, to.row);
    else
        MoveAlongPath();
}

void CUnitsFrame::OnMoveInDirection(int id)
{
    // Indexed by id minus 1803: 1803 is SW, 1804 S, 1805 SE, 1806 NW, 1807 N and 1808 NE.
    static constexpr HexSide kSides[] = { HexSide::SouthWest, HexSide::South, HexSide::SouthEast, HexSide::NorthWest,
        HexSide::North, HexSide::NorthEast };
    ClearMarkedHex();
    const HexPos from = CurrentMapHex();
    HexPos to;
    // When the neighbour is off the map, nothing happens and no refusal is shown. The move guards
    // are applied in MoveOneHex.
    if (Game().m_map.GetNeighbour(kSides[id - 1803], from.column, from.row, to))
        MoveOneHex(to.column, to.row);
}

void CUnitsFrame::MoveOneHex(int x, int y)
{
    if (!PassMoveGuards())
        return;
    m_forceSound = true;
    CGame& game = Game();
    const HexPos from = CurrentMapHex();
    const HexPos to { x, y };
    std::vector<int> positions = SelectedPositions();
    if (!CheckUnitsCommand(positions, from))
        return;
    // A cave transfer replaces the ordinary move. When the game takes it, no mine attack or
    // opportunity fire is resolved here.
    if (game.CaveTransferMove(from.column, from.row, x, y, positions.data(), CountOf(positions))) {
        RepaintNeighbours(x, y);
        SendMove(from, to);
        SelectUnitsInHex(x, y, ListEntries(positions));
        SetModifiedFlag(true);
        return;
    }
    // The source hex's info is shown without a selection before the move; on refusal the same
    // units are selected there again.
    ShowHexInfo(from.column, from.row);
    String refusal;
    game.MoveSelection(refusal, from.column, from.row, x, y, positions.data(), CountOf(positions));
    if (!refusal.IsEmpty()) {
        ShowHexInfo(from.column, from.row, ListEntries(positions));
        RepaintNeighbours(from.column, from.row);
        ReportError(refusal.str());
        return;
    }
    SetModifiedFlag(true);
    SelectUnitsInHex(x, y, ListEntries(positions));
    RepaintNeighbours(x, y);
    SendMove(from, to);
    // Mines and opportunity fire are resolved at the new hex only after the move has been sent.
    ResolveMineAttack(positions, x, y);
    ResolveOpportunityFire(x, y, false);
}

void CUnitsFrame::MoveAlongPath()
{
    if (!PassMoveGuards())
        return;
    const platform::Modifiers keys = Services().keys.Current();
    const bool formation = MapView().GetHighlightMode() == CDisplayView::kHighlightOrganisation;
    // The formation is moved only in the organisation highlight mode, with Alt or Shift held.
    // keepShape is true only when Alt is up, so Alt with Shift converges. Otherwise Alt alone asks
    // for detours.
    if (formation && (keys.alt || keys.shift)) {
        MoveFormation(!keys.alt);
        return;
    }
    const HexPos goal = ClickedMapHex();
    MoveSelectionTo(goal.column, goal.row, keys.alt, true);
}

void CUnitsFrame::MoveSelectionTo(int x, int y, bool detours, bool report)
{
    CGame& game = Game();
    ClearMarkedHex();
    const HexPos from = CurrentMapHex();
    ClearUndoDisplay();
    std::vector<int> positions = SelectedPositions();
    // The command check comes before the empty test; an empty selection reaches the empty test
    // only when the command check passes for it.
    if (!CheckUnitsCommand(positions, from))
        return;
    if (positions.empty()) {
        if (report)
            ReportError(kNoUnitsToMove);
        return;
    }
    const HexPos goal { x, y };
    if (game.CaveTransferMove(from.column, from.row, x, y, positions.data(), CountOf(positions))) {
        m_forceSound = true;
        RepaintNeighbours(x, y);
        SendMove(from, goal);
        SelectUnitsInHex(x, y, ListEntries(positions));
        SetModifiedFlag(true);
        return;
    }
    HexList path;
    bool found = false;
    // FindPathToHex returns 0 on success, as the two game searches do. The detour search runs
    // under a wait cursor.
    if (MapView().AreReachableHexesShown()) {
        found = !FindPathToHex(path, from.column, from.row, x, y);
    } else if (detours) {
        WaitCursor wait(Services().cursors);
        found = game.FindMovePathWithDetours(from.column, from.row, x, y, positions.data(), CountOf(positions), path)
            == 0;
    } else {
        found = game.FindMovePath(from.column, from.row, x, y, positions.data(), CountOf(positions), path) == 0;
    }
    if (!found) {
        if (report)
            ReportError(kNoPath);
        return;
    }
    ShowHexInfo(from.column, from.row);
    m_forceSound = true;
    HexPos at = from;
    // The path may include the start hex, so entries equal to the current hex are skipped.
    for (const HexPos& next : path) {
        if (next == at)
            continue;
        String refusal;
        game.MoveSelection(refusal, at.column, at.row, next.column, next.row, positions.data(), CountOf(positions));
        if (!refusal.IsEmpty()) {
            RepaintNeighbours(at.column, at.row);
            if (report)
                ReportError(refusal.str());
            break;
        }
        SetModifiedFlag(true);
        // Each step is sent as soon as the game accepts it, so a later refusal or stop leaves the
        // peer at the last hex reached.
        SendMove(at, next);
        at = next;
        // The 3D views show the step by the move's animation.
        if (MapView().GetViewMode() == 1 || MapView().GetViewMode() == 2)
            MapView().RepaintHex(next.column, next.row);
        // A mine attack or opportunity fire that returns true ends the walk at this hex.
        if (ResolveMineAttack(positions, next.column, next.row))
            break;
        if (ResolveOpportunityFire(next.column, next.row, false))
            break;
    }
    // The units are selected wherever the walk ended, which is the start hex if no step was taken.
    RepaintNeighbours(at.column, at.row);
    SelectUnitsInHex(at.column, at.row, ListEntries(positions));
}

void CUnitsFrame::MoveFormation(bool keepShape)
{
    if (!PassMoveGuards())
        return;
    ClearMarkedHex();
    CGame& game = Game();
    const OrgNode* node = MapView().GetHighlightNode();
    HexPos goal = ClickedMapHex();
    ClearUndoDisplay();
    // When the shape is not kept, the lead is (-1, -1) and every group heads for the same clicked
    // hex.
    const HexPos lead = keepShape ? CurrentMapHex() : HexPos { -1, -1 };
    HexList hexes;
    game.ListFormationHexes(hexes, node, lead.column, lead.row, goal.column, goal.row);
    std::vector<const OrgNode*> moved;
    bool first = true;
    HexPos previous { -1, -1 };
    for (const HexPos& hex : hexes) {
        if (keepShape && !first) {
            // Each later hex moves the goal by its offset from the previous hex. For example, with
            // hexes (5,5) and (6,5), a goal of (10,8) and a lead that stopped at (9,8), the second
            // hex's groups go to (10,8).
            goal.column += hex.column - previous.column;
            goal.row += hex.row - previous.row;
        }
        bool walked = false;
        HexPos reached = goal;
        // Groups are selected and walked one at a time with refusals kept quiet. The moved list is
        // shared across all hexes, so each formation node moves once per order.
        while (SelectFormationGroup(node, hex.column, hex.row, moved)) {
            MoveSelectionTo(goal.column, goal.row, true, false);
            reached = CurrentMapHex();
            walked = true;
        }
        // The others keep their places around where the lead group stopped
        // (the last, empty, selection has made its start hex current again).
        if (keepShape && first && walked)
            goal = reached;
        first = false;
        previous = hex;
    }
}

bool CUnitsFrame::SelectFormationGroup(const OrgNode* node, int x, int y, std::vector<const OrgNode*>& moved)
{
    CGame& game = Game();
    std::vector<int> selection;
    int position = 0;
    for (const PlacedUnit& unit : game.m_stacks.At(x, y)) {
        // Positions here are list entries counted from 0; they go straight to SelectUnitsInHex,
        // not to the game.
        const int at = position++;
        // A null node selects nothing, so MoveFormation's loop ends at once. Carried, already
        // moved and nodeless units are skipped, as are units whose phase forbids a move.
        if (!node || HasStatus(unit, kUnitCarried) || HasStatus(unit, kUnitMoved) || !unit.m_node
            || !game.CheckPhaseAllowsMove(unit))
            continue;
        if (std::find(moved.begin(), moved.end(), unit.m_node) != moved.end() || !node->IsAncestorOf(unit.m_node))
            continue;
        moved.push_back(unit.m_node);
        selection.push_back(at);
        // A carrier goes with the unit it carries, just under it.
        if (HasStatus(unit, kUnitCarrying))
            selection.push_back(at + 1);
        // At most one unit, plus the unit right under it when it is carrying, is taken per call.
        break;
    }
    SelectUnitsInHex(x, y, selection);
    return !selection.empty();
}

// ---- campaign set-up placement ----

bool CUnitsFrame::IsInSetupBounds(int /*x*/, int y)
{
    const CGame& game = Game();
    // The column is ignored and integer division is used. For example, with a height of 20, side 0
    // may use rows up to 8 and side 1 rows from 12. In a river crossing side 0 may use rows up to
    // 15 or 5 and side 1 rows from 15 or 5, depending on the first side.
    const int height = game.m_map.GetHeight();
    // A river crossing: the zones meet at a quarter of the map from the side
    // the objectives face.
    constexpr int kRiverCrossing = 6;
    if (m_campaignSide == 0) {
        if (game.m_missionType != kRiverCrossing)
            return y <= 2 * height / 5;
        return y <= (game.m_firstSide != 0 ? 3 * height / 4 : height / 4);
    }
    if (game.m_missionType != kRiverCrossing)
        return y >= 3 * height / 5;
    return y >= (game.m_firstSide == 1 ? 3 * height / 4 : height / 4);
}

void CUnitsFrame::PlaceUnitsInSetup(int x, int y)
{
    CGame& game = Game();
    const HexPos from = CurrentMapHex();
    // The current hex must hold the set-up side's units.
    if (game.SideInHex(from.column, from.row) != m_campaignSide) {
        ReportError(kOtherSideSetup);
        return;
    }
    // Only the target hex is bounds-checked, by rows.
    if (!IsInSetupBounds(x, y)) {
        ReportError(kOutOfBounds);
        return;
    }
    std::vector<int> positions = SelectedPositions();
    String refusal;
    game.PlaceSetupUnits(refusal, from.column, from.row, x, y, positions.data(), CountOf(positions));
    if (!refusal.IsEmpty()) {
        ReportError(refusal.str());
        return;
    }
    SelectUnitsInHex(x, y, ListEntries(positions));
}

void CUnitsFrame::MoveHexFlagsInSetup(int x, int y)
{
    CGame& game = Game();
    const HexPos from = CurrentMapHex();
    // Both hexes must lie in the zone before the silent checks for the same hex or an off-map hex.
    if (!IsInSetupBounds(from.column, from.row) || !IsInSetupBounds(x, y)) {
        ReportError(kOutOfBounds);
        return;
    }
    if (from == HexPos { x, y } || !game.m_map.IsOnMap(x, y) || !game.m_map.IsOnMap(from.column, from.row))
        return;
    int& source = game.m_hexFlags.At(from.column, from.row);
    int& target = game.m_hexFlags.At(x, y);
    // Minefields are laid in a hex and stay there.
    target = (target & CGame::kHexAnyMinefield) | (source & ~CGame::kHexAnyMinefield);
    source &= CGame::kHexAnyMinefield;
    game.IsHexSpottedByEnemy(x, y);
    MapView().Redraw();
    // The target hex becomes the current hex after the map is redrawn.
    SetCurrentHex(x, y);
}
