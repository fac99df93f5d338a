// The fire orders of the units layer: the four kinds of fire at a clicked
// hex, the target choice and the fire value beside the pointer.

#include <string>

#include "frame/TargetDialog.h"
#include "frame/UnitsFrame.h"
#include "model/Random.h"

using platform::Point;
using platform::Rect;

namespace {

// Gives the count as an int for the game's calls that take a pointer and a count.
int CountOf(const std::vector<int>& positions) { return static_cast<int>(positions.size()); }

// A unit with no type is never a leader.
bool IsLeaderUnit(const PlacedUnit& unit) { return unit.m_type && unit.m_type->IsLeader(); }

} // namespace

// The base frame is created first, and a -1 from it fails the whole creation. The placer checks
// Host() on each call, so a placement arriving without a host does nothing. When the map view's
// icons are not graphical, the list's icons are toggled once to bring the two into step.
int CUnitsFrame::OnCreate()
{
    if (CTurnFrame::OnCreate() == -1)
        return -1;
    platform::ui::IFrameHost& host = *Host();
    if (!host.CreateChild(*m_fireValue, platform::ui::ChildDock::Floating, { 0, 0, 1, 1 }, false))
        return -1;
    m_fireValue->SetPlacer([this](Rect place, bool shown) {
        if (Host())
            Host()->PlaceChild(*m_fireValue, place, shown);
    });
    m_artilleryDialog->Create();
    if (!MapView().AreGraphicalIcons())
        m_artilleryDialog->List().ToggleIcons();
    return 0;
}

// The dialog is destroyed before the base frame tears itself down.
void CUnitsFrame::OnDestroy()
{
    m_artilleryDialog->Destroy();
    CTurnFrame::OnDestroy();
}

// Every redraw of the map's icons also toggles the artillery list's icons, so the two switch
// together.
void CUnitsFrame::RedrawUnitIcons()
{
    CTurnFrame::RedrawUnitIcons();
    m_artilleryDialog->List().ToggleIcons();
}

// Closes the artillery dialog, clears the target highlight and hides the fire value, on top of the
// base frame's clearing.
void CUnitsFrame::ClearOrderAids()
{
    CTurnFrame::ClearOrderAids();
    m_artilleryDialog->Close();
    MapView().ClearTargetHighlight();
    HideFireValue();
}

void CUnitsFrame::ApplyMoveMode()
{
    CTurnFrame::ApplyMoveMode();
    // No fire is aimed in move mode: a value shown last stays no longer.
    if (IsMoveMode())
        HideFireValue();
}

// The command's update handler is used only to hide the value while in move mode; ui is left
// untouched.
void CUnitsFrame::OnUpdateArtilleryDialog(platform::ui::CmdUI& /*ui*/)
{
    if (IsMoveMode())
        HideFireValue();
}

// The error is reported first. Then the blocking hex is repainted, but only when it lies on the
// map.
void CUnitsFrame::ReportFireRefusal(const String& refusal)
{
    ReportError(refusal.str());
    // The hex that blocks the line of sight shows its mark.
    const HexPos blocking = Game().m_blockingHex;
    if (Game().m_map.IsOnMap(blocking.column, blocking.row))
        MapView().RepaintHex(blocking.column, blocking.row);
}

// The command check comes before the empty check. Shift with Alt fires starshell from every
// selected unit, Alt alone fires smoke from the first selected unit only, and any other click is
// checked as a fire order. It is then sent to indirect or direct fire.
void CUnitsFrame::FireAtHex()
{
    ClearMarkedHex();
    ClearUndoDisplay();
    const HexPos from = CurrentMapHex();
    const HexPos target = ClickedMapHex();
    const std::vector<int> positions = SelectedPositions();
    if (!CheckUnitsCommand(positions, from))
        return;
    const platform::Modifiers keys = Services().keys.Current();
    if (positions.empty()) {
        ReportError(kNoUnitsToFire);
        return;
    }
    // Checked before Alt alone, because Alt is also down for starshell.
    if (keys.shift && keys.alt) {
        FireStarshell(positions, from, target);
        return;
    }
    if (keys.alt) {
        FireSmoke(positions.front(), from, target);
        return;
    }
    CGame& game = Game();
    const String refusal
        = game.CheckFireOrder(positions.data(), CountOf(positions), from.column, from.row, target.column, target.row);
    if (!refusal.IsEmpty()) {
        ReportFireRefusal(refusal);
        return;
    }
    if (game.NeedsIndirectFire(positions.data(), CountOf(positions), from.column, from.row, target.column, target.row))
        OrderIndirectFire(positions, from, target);
    else
        FireDirect(positions, from, target);
}

// Each k-th unit found replaces the choice with chance 1/k. With three units, each ends up chosen
// with chance one third, provided Next draws evenly below 1. A hex with no target unit gives 1.
int CUnitsFrame::DrawNightTarget(HexPos target) const
{
    // A generator of its own: the rules' sequence must not move, or two
    // machines playing one battle would part ways.
    RandomGeneratorPtr draws = RandomGeneratorPtr::InitTimeSeeded();
    int chosen = 1;
    for (int k = 1; Game().FindTargetUnit(target.column, target.row, k); ++k)
        if (draws->Next() < 1.0 / k)
            chosen = k;
    return chosen;
}

// clicked is the 0-based stack index of the last clicked picture, negative when there is none. A
// lit hex with a click turns that picture into an ordinal and refuses when any non-leader firer
// cannot reach the aimed unit. An unlit hex draws the target at random. Otherwise the ordinal is
// left as it was.
CUnitsFrame::TargetChoice CUnitsFrame::ChooseDirectTarget(
    const std::vector<int>& positions, HexPos from, HexPos target, int clicked) const
{
    const CGame& game = Game();
    TargetChoice choice;
    const bool unlit = game.IsTargetUnlitAtNight(from.column, from.row, target.column, target.row);
    if (!unlit && clicked >= 0) {
        choice.ordinal = game.GetTargetOrdinal(target.column, target.row, clicked + 1);
        const UnitNode* aimed
            = choice.ordinal ? game.FindTargetUnit(target.column, target.row, choice.ordinal) : nullptr;
        for (int position : positions) {
            // With no aimed unit there is nothing to measure, so the range check is skipped.
            const UnitNode* firer = aimed ? game.GetStackNode(from.column, from.row, position) : nullptr;
            if (firer && !IsLeaderUnit(firer->value)
                && !game.IsTargetInRange(
                    firer->value, from.column, from.row, aimed->value, target.column, target.row)) {
                choice.refused = true;
                return choice;
            }
        }
    } else if (unlit) {
        choice.ordinal = DrawNightTarget(target);
    }
    // Only leaders (or nothing) in the hex: the fire goes at the hex.
    bool onlyLeaders = true;
    // Positions are 1-based, and the scan stops at the first missing node. An empty hex therefore
    // counts as leaders only.
    for (int position = 1; const UnitNode* node = game.GetStackNode(target.column, target.row, position); ++position)
        if (!IsLeaderUnit(node->value))
            onlyLeaders = false;
    // Fire goes at once when there is a target or only leaders, and there was also a click, an
    // unlit hex or alike targets. A lit hex with no click and mixed targets leaves atOnce false,
    // and the target dialog is shown.
    choice.atOnce = (choice.ordinal != 0 || onlyLeaders)
        && (clicked >= 0 || unlit || game.AreTargetsAlike(target.column, target.row));
    return choice;
}

void CUnitsFrame::FireDirect(const std::vector<int>& positions, HexPos from, HexPos target)
{
    CGame& game = Game();
    const int count = CountOf(positions);
    ClearUndoDisplay();
    SetModifiedFlag(true);
    const TargetChoice choice = ChooseDirectTarget(positions, from, target, MapView().GetLastStackIndex());
    if (choice.refused) {
        ReportError(kTargetTypeRefusal);
        return;
    }
    int chosen = choice.ordinal;
    // When the target dialog is cancelled, or ends with ordinal 0, nothing is fired.
    if (!choice.atOnce) {
        CTargetDialog dialog(&game, UnitListSheet(), positions, from, target);
        PrepareTargetDialog(dialog);
        if (Services().dialogs.RunModal(dialog) != platform::ui::kEndOk)
            return;
        chosen = dialog.GetChosenOrdinal();
        if (chosen == 0)
            return;
        UpdateMapWindows();
    }

    // The target's second facing goes with the fire to the other machine.
    const UnitNode* aimed = game.FindTargetUnit(target.column, target.row, chosen);
    // The facing is read before the firing units turn and the fire resolves. 0 is sent when no
    // unit holds that ordinal.
    const int aimedFacing = aimed ? static_cast<int>(aimed->value.m_secondFacing.Value()) : 0;
    game.TurnFiringUnitsToward(positions.data(), count, from.column, from.row, target.column, target.row);
    MapView().RepaintHex(from.column, from.row);
    HideFireValue();
    UpdateMapWindows();
    game.RecordFireTrace(positions.data(), count, from.column, from.row, target.column, target.row, chosen);
    // Holds a copy of the first non-leader firer, so it keeps that unit's state from before the
    // fire resolves. A group of leaders only plays no effect and sends no direct-fire message.
    std::optional<PlacedUnit> effectUnit;
    for (int position : positions)
        if (const UnitNode* node = game.GetStackNode(from.column, from.row, position);
            node && !IsLeaderUnit(node->value)) {
            effectUnit = node->value;
            break;
        }
    if (effectUnit) {
        PlayFireEffect(*effectUnit, from.column, from.row, target.column, target.row, false);
        SendDirectFire(*effectUnit, from, aimedFacing, target, false);
    }
    String report;
    game.ResolveDirectFire(report, positions.data(), count, from.column, from.row, target.column, target.row, chosen);
    // The result is sent after resolution, while the fire itself went out before it.
    SendFireResult(from, target);
    RefreshHex(from.column, from.row);
    RefreshHex(target.column, target.row);
    // The trace line as the result leaves it, whole or gone.
    MapView().RepaintSpan(from.column, from.row, target.column, target.row);
    // The firing units are selected again in their hex after the fire.
    SelectUnitsInHex(from.column, from.row, ListEntries(positions));
    SendReport(report.str());
    ShowResultReport(1, "", report.str(), 0);
    // Firing may draw opportunity fire on the firing hex.
    ResolveOpportunityFire(from.column, from.row, false);
}

// The common ending of the indirect and smoke orders. The established status is shown only when
// the plotted option is on.
void CUnitsFrame::FinishIndirectOrder(HexPos target, bool deferred)
{
    MapView().RepaintHex(target.column, target.row);
    RefreshPanels();
    HideFireValue();
    UpdateMapWindows();
    m_artilleryDialog->Close();
    MapView().ClearTargetHighlight();
    if (deferred)
        SetStatusText(kIndirectEstablished);
}

// When fire is plotted, each unit is plotted and sent on its own, with its 1-based stack position
// and an off-map place of 0; positions with no node are skipped. Otherwise all units are marked as
// fired and then executed together.
void CUnitsFrame::OrderIndirectFire(const std::vector<int>& positions, HexPos from, HexPos target)
{
    CGame& game = Game();
    SetModifiedFlag(true);
    const bool deferred = game.IsOptionSet(kOptionPlottedIndirectFire);
    if (deferred) {
        for (int position : positions) {
            UnitNode* node = game.GetStackNode(from.column, from.row, position);
            if (!node)
                continue;
            game.PlotIndirectFire(node->value, from.column, from.row, target.column, target.row, false);
            SendIndirectFire(from, target, position, 0, false);
        }
    } else {
        game.MarkUnitsFired(positions.data(), CountOf(positions), from.column, from.row, false);
        ExecuteIndirectFire(positions.data(), CountOf(positions), from.column, from.row, target.column, target.row);
    }
    FinishIndirectOrder(target, deferred);
}

// Only a unit whose type has the indirect target flag is plotted. Any other unit, or any unit when
// the plotted option is off, is marked as fired and executes its smoke at once.
void CUnitsFrame::FireSmoke(int position, HexPos from, HexPos target)
{
    CGame& game = Game();
    UnitNode* node = game.GetStackNode(from.column, from.row, position);
    if (!node)
        return;
    const String refusal = game.CheckSmokeOrder(node->value, from.column, from.row, target.column, target.row);
    if (!refusal.IsEmpty()) {
        ReportFireRefusal(refusal);
        return;
    }
    SetModifiedFlag(true);
    PlacedUnit& unit = node->value;
    const bool deferred = game.IsOptionSet(kOptionPlottedIndirectFire);
    const bool plots = deferred && unit.m_type && (unit.m_type->m_targetFlags & kTargetIndirect);
    if (plots) {
        game.PlotIndirectFire(unit, from.column, from.row, target.column, target.row, true);
        SendIndirectFire(from, target, position, 0, true);
    } else {
        game.MarkUnitFired(unit, true);
        ExecutePlottedFire(unit, from.column, from.row, target.column, target.row, true);
    }
    FinishIndirectOrder(target, deferred);
}

// Starshell is never plotted: the units are marked as fired at range and fire at once. No status
// text follows.
void CUnitsFrame::FireStarshell(const std::vector<int>& positions, HexPos from, HexPos target)
{
    CGame& game = Game();
    const int count = CountOf(positions);
    const String refusal
        = game.CheckStarshellOrder(positions.data(), count, from.column, from.row, target.column, target.row);
    if (!refusal.IsEmpty()) {
        ReportFireRefusal(refusal);
        return;
    }
    SetModifiedFlag(true);
    game.MarkUnitsFiredAtRange(positions.data(), count, from.column, from.row, target.column, target.row);
    FireStarshellFromHex(positions.data(), count, from.column, from.row, target.column, target.row);
    MapView().RepaintHex(target.column, target.row);
    RefreshPanels();
    m_artilleryDialog->Close();
    MapView().ClearTargetHighlight();
}

// ---- the fire value beside the pointer ----

PlacedUnit* CUnitsFrame::FindMissionUnit(const ArtilleryMission& mission)
{
    // Gives null when the list no longer holds the mission's unit; each caller checks for it.
    return m_artilleryDialog->List().FindUnit(mission);
}

void CUnitsFrame::HideFireValue() { m_fireValue->Show(false); }

// The window is shown before its text is set. It is placed kFireValueOffset to the right of and
// below the pointer.
void CUnitsFrame::ShowFireValueText(const std::string& text)
{
    const Point pointer = MapView().GetPointerPoint();
    m_fireValue->Show(true);
    m_fireValue->SetText(text);
    m_fireValue->MoveTo({ pointer.x + kFireValueOffset, pointer.y + kFireValueOffset });
}

// A pending artillery mission takes precedence over the selection. Its values are measured from
// the mission's own hex, not from the current hex. Both ways, a refusal resets the blocking hex,
// puts the refusal in the status bar and hides the value.
void CUnitsFrame::TrackFireValue()
{
    CGame& game = Game();
    const HexPos from = CurrentMapHex();
    const HexPos hover = ClickedMapHex();
    const auto pair = [](int hard, int soft) { return std::to_string(hard) + "/" + std::to_string(soft); };
    const auto refuse = [&](const String& refusal) {
        game.m_blockingHex = { -1, -1 };
        SetStatusText(refusal.str());
        HideFireValue();
    };
    if (const std::optional<ArtilleryMission> mission = m_artilleryDialog->GetPendingMission()) {
        ClearMarkedHex();
        const PlacedUnit* unit = FindMissionUnit(*mission);
        if (!unit) {
            HideFireValue();
            return;
        }
        const String refusal
            = game.CheckSupportFireOrder(*unit, mission->column, mission->row, hover.column, hover.row);
        if (!refusal.IsEmpty()) {
            refuse(refusal);
            return;
        }
        // The hard value comes first and the soft value second, such as "4/6".
        ShowFireValueText(
            pair(game.ComputeFireValue(*unit, mission->column, mission->row, hover.column, hover.row, true, false),
                game.ComputeFireValue(*unit, mission->column, mission->row, hover.column, hover.row, false, false)));
        return;
    }
    const std::vector<int> positions = SelectedPositions();
    if (positions.empty()) {
        HideFireValue();
        return;
    }
    ClearMarkedHex();
    const int count = CountOf(positions);
    const String refusal = game.CheckFireOrder(positions.data(), count, from.column, from.row, hover.column, hover.row);
    if (!refusal.IsEmpty()) {
        refuse(refusal);
        return;
    }
    const auto sum = [&](bool hard) {
        return game.SumFireValue(positions.data(), count, from.column, from.row, hover.column, hover.row, hard);
    };
    const int side = game.m_map.GetSide();
    // An enemy air strike value in the hovered hex shows only the soft sum, with no hard value and
    // no unit line.
    if (game.m_airStrikeValue.Contains(hover.column, hover.row)
        && game.m_airStrikeValue.At(hover.column, hover.row) != 0
        && game.m_airStrikeSide.At(hover.column, hover.row) != side) {
        ShowFireValueText(std::to_string(sum(false)));
        return;
    }
    const int hard = sum(true);
    const int soft = sum(false);
    // The picture index is 0-based, and the stack is read 1-based, hence the +1.
    const int picture = MapView().GetHoverStackIndex();
    const bool onUnit = picture >= 0 && game.GetStackNode(hover.column, hover.row, picture + 1);
    if (!onUnit) {
        ShowFireValueText(pair(hard, soft));
        return;
    }
    // A value of 0 leaves the window as it was.
    if (const std::optional<std::string> line = FireValueUnitLine(hover, picture, hard, soft))
        ShowFireValueText(*line);
}

// The hard value is used when the unit's type has the hard flag, and the soft value otherwise,
// including when the type is missing. Strength 3, name Rifle and value 5 give "3 - Rifle @ 5". A
// concealed unit shows "?" for its strength, and a side whose information is hidden shows
// "Unknown" for its name.
std::optional<std::string> CUnitsFrame::FireValueUnitLine(HexPos hex, int picture, int hard, int soft) const
{
    const CGame& game = Game();
    const UnitNode* shown = game.GetStackNode(hex.column, hex.row, picture + 1);
    if (!shown)
        return std::nullopt;
    const PlacedUnit& unit = shown->value;
    const int value = unit.m_type && (unit.m_type->m_targetFlags & kTargetHard) ? hard : soft;
    if (value == 0)
        return std::nullopt;
    const int side = unit.m_type ? unit.m_type->GetSide() : 0;
    const std::string strength
        = game.IsUnitConcealed(unit, hex.column, hex.row) ? std::string("?") : std::to_string(unit.m_strength);
    const std::string name = game.IsSideInfoHidden(side) ? std::string("Unknown") : unit.GetShortName().str();
    return strength + " - " + name + " @ " + std::to_string(value);
}
