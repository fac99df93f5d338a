// The units layer's artillery missions: the Artillery Dialog's command and
// callbacks, and a pending mission fired at a clicked hex.

#include <algorithm>
#include <optional>

#include "frame/ArtilleryDialog.h"
#include "frame/UnitsFrame.h"
#include "model/PlatoonType.h"

namespace {

// Where the other machine and the turn layer find a firing unit: its 1-based
// place in the hex's stack, or (0 there) its 1-based place in the off-map
// list.
struct FirerPlaces {
    int stack = 0;
    int offMap = 0;
};

FirerPlaces PlacesOf(const CGame& game, const PlacedUnit& unit, int x, int y)
{
    FirerPlaces places;
    int place = 0;
    if (game.m_stacks.Contains(x, y)) {
        for (const PlacedUnit& placed : game.m_stacks.At(x, y)) {
            ++place;
            if (&placed == &unit)
                places.stack = place;
        }
        return places;
    }
    for (const OffMapUnit& entry : game.m_offMapUnits) {
        ++place;
        if (&entry.unit == &unit)
            places.offMap = place;
    }
    return places;
}

} // namespace

void CUnitsFrame::OnArtilleryDialog(int /*id*/)
{
    if (!PassGuards(true, kArtilleryRemoteRefusal))
        return;
    CGame& game = Game();
    if (game.IsOptionSet(kOptionThreePhase)) {
        const int phase = game.m_map.GetPhase();
        const bool deferred = game.IsOptionSet(kOptionPlottedIndirectFire);
        if (!deferred && phase != 0) {
            ReportError(kInitialPhaseOnly);
            return;
        }
        if (deferred && phase != 2) {
            ReportError(kFinalPhaseOnly);
            return;
        }
    }
    if (!m_artilleryDialog->Refill()) {
        ReportError(kNoArtillery);
        if (Host())
            Host()->TakeFocus();
        return;
    }
    if (IsMoveMode())
        OnToggleMoveFire(1601);
}

void CUnitsFrame::OnArtillerySelection()
{
    const auto mission = m_artilleryDialog->GetPendingMission();
    if (mission) {
        MapView().HighlightTargetsInRange(CGameWeapons::GetMaxRangeVsHard(mission->type),
            CGameWeapons::GetMaxRangeVsSoft(mission->type), mission->column, mission->row);
        return;
    }
    UpdateMapWindows();
    MapView().ClearTargetHighlight();
    if (!IsMoveMode())
        OnToggleMoveFire(1601);
}

void CUnitsFrame::OnArtilleryLocate()
{
    // A stale entry is dropped on the way; its successor is shown by the
    // selection callback, not located.
    if (m_artilleryDialog->DropStaleEntries())
        return;
    const auto mission = m_artilleryDialog->GetPendingMission();
    if (!mission)
        return;
    const CGame& game = Game();
    // An off-map unit's firing hex lies beyond the edge.
    const int x = std::clamp(mission->column, 0, game.m_map.GetWidth() - 1);
    const int y = std::clamp(mission->row, 0, game.m_map.GetHeight() - 1);
    ScrollToHex(x, y, false);
    const PlacedUnit* unit = m_artilleryDialog->List().FindUnit(*mission);
    int index = 0;
    for (const PlacedUnit& placed : game.m_stacks.At(x, y)) {
        if (&placed == unit) {
            SelectUnitsInHex(x, y, { index });
            return;
        }
        ++index;
    }
}

bool CUnitsFrame::FirePendingMission(int tx, int ty)
{
    if (!m_artilleryDialog->IsOpen())
        return false;
    // The click was meant for that unit: when it has gone, nothing fires.
    if (m_artilleryDialog->DropStaleEntries())
        return true;
    const auto mission = m_artilleryDialog->GetPendingMission();
    if (!mission)
        return false;
    PlacedUnit* unit = m_artilleryDialog->List().FindUnit(*mission);
    FireArtilleryMission(*unit, mission->column, mission->row, tx, ty, mission->pendingPlace);
    return true;
}

void CUnitsFrame::ExecuteMissionAtOnce(PlacedUnit& unit, int x, int y, int tx, int ty, bool smoke)
{
    int place = PlacesOf(Game(), unit, x, y).stack;
    if (place > 0 && !smoke)
        ExecuteIndirectFire(&place, 1, x, y, tx, ty);
    else
        // An off-map unit is in no stack, and smoke lands as smoke: both
        // fire as a plotted mission lands, with the unit itself.
        ExecutePlottedFire(unit, x, y, tx, ty, smoke);
}

bool CUnitsFrame::IsMissionUnderLocalCommand(const PlacedUnit& unit, int x, int y) const
{
    const int place = PlacesOf(Game(), unit, x, y).stack;
    if (place > 0)
        return AreUnitsUnderLocalCommand({ place }, x, y);
    // An off-map unit is in no stack: its node says who commands it, and a
    // unit outside the tree is its side's Commander's.
    if (!HasNetSession())
        return true;
    if (unit.m_node)
        return FindCommandingPlayer(unit.m_node) == static_cast<std::int64_t>(OwnPlayerId());
    return unit.m_type && IsFirstPlayerOfSide(unit.m_type->GetSide());
}

void CUnitsFrame::FireArtilleryMission(PlacedUnit& unit, int x, int y, int tx, int ty, int pendingPlace)
{
    (void)pendingPlace;
    // The Artillery Dialog lists every battery of the side: in network play
    // only the player who commands the unit may fire it, as direct fire.
    if (!IsMissionUnderLocalCommand(unit, x, y)) {
        ReportError(kCommandRefusal);
        return;
    }
    ClearMarkedHex();
    ClearUndoDisplay();
    CGame& game = Game();
    // After the fire the unit is looked for again: a report shown meanwhile
    // lets other things happen.
    const std::optional<ArtilleryMission> entry = m_artilleryDialog->GetPendingMission();
    const auto removeWhenSpent = [&] {
        const PlacedUnit* firer = entry ? FindMissionUnit(*entry) : &unit;
        if (!firer || !game.CheckFirerTerrain(*firer, x, y, true))
            m_artilleryDialog->RemoveSelectedMission();
    };
    const platform::Modifiers keys = Services().keys.Current();
    if (keys.shift && keys.alt) {
        const String refusal = game.CheckStarshellMission(unit, x, y, tx, ty);
        if (!refusal.IsEmpty()) {
            ReportError(refusal.str());
            return;
        }
        SetModifiedFlag(true);
        HideFireValue();
        UpdateMapWindows();
        game.MarkUnitFiredAtRange(unit, x, y, tx, ty);
        FireStarshellMission(unit, x, y, tx, ty);
        MapView().RepaintHex(tx, ty);
        RefreshPanels();
        removeWhenSpent();
        return;
    }
    const bool smoke = keys.alt;
    const String refusal
        = smoke ? game.CheckSmokeOrder(unit, x, y, tx, ty) : game.CheckSupportFireOrder(unit, x, y, tx, ty);
    if (!refusal.IsEmpty()) {
        ReportError(refusal.str());
        return;
    }
    SetModifiedFlag(true);
    HideFireValue();
    UpdateMapWindows();
    const bool deferred = game.IsOptionSet(kOptionPlottedIndirectFire);
    if (deferred) {
        const FirerPlaces places = PlacesOf(game, unit, x, y);
        game.PlotIndirectFire(unit, x, y, tx, ty, smoke);
        SendIndirectFire({ x, y }, { tx, ty }, places.stack, places.offMap, smoke);
        m_artilleryDialog->ShowPlottedMissions();
    } else {
        game.MarkUnitFired(unit, smoke);
        ExecuteMissionAtOnce(unit, x, y, tx, ty, smoke);
    }
    MapView().RepaintHex(tx, ty);
    RefreshPanels();
    removeWhenSpent();
    if (deferred)
        SetStatusText(kIndirectFireEstablished);
}
