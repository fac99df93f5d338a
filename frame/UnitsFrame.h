#pragma once
// The Units menu and the move and fire orders given to the selected units of
// the current hex.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/ArtilleryDialog.h"
#include "frame/FireValueDialog.h"
#include "frame/TurnFrame.h"

class CUnitsFrame : public CTurnFrame {
public:
    static constexpr const char* kSetupRefusal = "Not allowed in Campaign Setup Mode";
    static constexpr const char* kAiRefusal = "Invalid operation while under AI control";
    static constexpr const char* kCommandRefusal = "Units are not under your command";

    // It hands the game its two callbacks: each step of a stack move, and
    // each unit a scattered placement lands.
    CUnitsFrame(platform::Services& services, FrameResources resources);
    ~CUnitsFrame() override;

    // The fire-value window beside the pointer and the Artillery Dialog
    // (hidden) are made with the frame; the dialog goes with it.
    int OnCreate() override;
    void OnDestroy() override;
    // The base's, then the artillery dialog closed, the target highlight
    // cleared and the fire value hidden.
    void ClearOrderAids() override;
    // The dialog's list follows the map's unit icons.
    void RedrawUnitIcons() override;

    // The game's move-step callback: the step shown, then sent to the other
    // machine in a network game.
    void OnGameMoveStep();
    // The game's picture callback: the landing unit shown at its hex.
    void OnGamePictureStep();

    bool OnCommand(int id) override;

    // The unit handbook for the unit, modally.
    void OpenHandbook(const PlacedUnit& unit);
    bool OnUpdateCommand(platform::ui::CmdUI& ui) override;

    // ---- commands on the selected units of the current hex ----
    void OnStackOrder(int id);
    void OnLoadUnload(int id);
    void OnToggleDigIn(int id);
    void OnDoubleTime(int id);
    void OnSaveApForFiring(int id);
    void OnSaveApForUnloading(int id);
    void OnUpdateSaveAp(platform::ui::CmdUI& ui);
    void OnAirAttack(int id);
    void OnDamageWallOrBridge(int id);
    void OnAssignOpFire(int id);
    void OnRemoveFromMap(int id);
    void OnUndoMovement(int id);
    void OnCycleStack(int id);
    void OnTurn(int id);
    void OnSecondDirection(int id);

    // ---- move orders ----
    static constexpr const char* kMoveRemoteRefusal = "Cannot move units while under Remote Control";
    static constexpr const char* kNoUnitsToMove = "No units have been selected to move";
    static constexpr const char* kNoPath = "There is no direct path to specified hex";

    // The right-click in move mode: one step to an adjacent clicked hex,
    // else the walk along a path.
    void MoveToHex();
    // One step of the selected units of the current hex to the map hex.
    void MoveOneHex(int x, int y);
    // To the clicked hex: the highlighted formation with Alt (converging)
    // or Shift (keeping its shape), else the selection, with detours when
    // Alt is held.
    void MoveAlongPath();
    // The selected units of the current hex walk toward the map hex step by
    // step until a step is refused or mines or opportunity fire stop them;
    // the report flag off keeps the refusals quiet.
    void MoveSelectionTo(int x, int y, bool detours, bool report);
    // Every group of the highlighted formation walks to the clicked hex, or
    // keeps its place relative to the current hex's group.
    void MoveFormation(bool keepShape);
    // The first unit of the hex (with its load) that belongs under the
    // formation, may move now and has not moved in this order, selected;
    // false when none is.
    bool SelectFormationGroup(const OrgNode* node, int x, int y, std::vector<const OrgNode*>& moved);
    // 1803-1808: one step SW, S, SE, NW, N or NE on the map.
    void OnMoveInDirection(int id);

    // ---- fire orders ----
    static constexpr const char* kNoUnitsToFire = "No units have been selected to fire";
    static constexpr const char* kTargetTypeRefusal = "Cannot fire at this target type";
    static constexpr const char* kIndirectEstablished = "Indirect Fire order established";
    static constexpr int kFireValueOffset = 16;

    // A fire click at the clicked hex by the selected units of the current
    // hex: starshell with Shift and Alt, smoke with Alt, else direct or
    // indirect fire as the game decides.
    void FireAtHex();
    void FireDirect(const std::vector<int>& positions, HexPos from, HexPos target);
    // The target of a direct fire: the clicked unit (a stack index from 0,
    // -1 for none) unless the hex is unlit at night, where it is drawn.
    // Refused when a selected unit cannot reach the clicked unit; at once
    // unless the player must choose in the Target dialog.
    struct TargetChoice {
        int ordinal = 1;
        bool refused = false;
        bool atOnce = false;
    };
    TargetChoice ChooseDirectTarget(const std::vector<int>& positions, HexPos from, HexPos target, int clicked) const;
    void OrderIndirectFire(const std::vector<int>& positions, HexPos from, HexPos target);
    // Smoke (or indirect fire) by one unit, the first selected.
    void FireSmoke(int position, HexPos from, HexPos target);
    void FireStarshell(const std::vector<int>& positions, HexPos from, HexPos target);
    // At night at an unlit hex: each targetable unit with the same chance,
    // from a generator of its own seeded with the time; 1 with none.
    int DrawNightTarget(HexPos target) const;
    // The hover over the map with tracking on: what the pending mission, or
    // else the selection, would achieve at the hex under the pointer.
    void TrackFireValue();
    // The text beside the pointer (16 right of and below it).
    void ShowFireValueText(const std::string& text);
    // The line for the unit picture (a stack index from 0) under the
    // pointer: strength " - " short name " @ " the hard or soft value by the
    // unit's kind; none for a value of 0 or no unit.
    std::optional<std::string> FireValueUnitLine(HexPos hex, int picture, int hard, int soft) const;
    void HideFireValue();
    CFireValueDialog& FireValueWindow() { return *m_fireValue; }
    CArtilleryDialog& ArtilleryDialog() { return *m_artilleryDialog; }
    // The marker sheet of the unit lists (Target and Artillery dialogs).
    const BitmapSurface* UnitListSheet();
    // The unit of a mission entry where the entry says it is, or null.
    PlacedUnit* FindMissionUnit(const ArtilleryMission& mission);
    // 310's update rule: the fire-value window goes in move mode.
    void OnUpdateArtilleryDialog(platform::ui::CmdUI& ui);

    // ---- artillery missions ----
    static constexpr const char* kArtilleryRemoteRefusal = "Artillery Dialog unavailable under Remote Control";
    static constexpr const char* kInitialPhaseOnly = "Artillery Dialog only available in Initial Phase";
    static constexpr const char* kFinalPhaseOnly = "Artillery Dialog only available in Final Phase";
    static constexpr const char* kNoArtillery = "No artillery units available";
    static constexpr const char* kIndirectFireEstablished = "Indirect Fire order established";

    // 310: the dialog filled and shown, fire mode on.
    void OnArtilleryDialog(int id);
    // The dialog's callbacks: a new selection (the unit's reach shown, or
    // move mode again without one), and Locate or a double-click.
    void OnArtillerySelection();
    void OnArtilleryLocate();
    // The pending mission of unit U at hex (x, y) fired at (tx, ty): high
    // explosive, smoke with Alt, starshell with Shift and Alt; plotted when
    // indirect fire is deferred, else at once.
    void FireArtilleryMission(PlacedUnit& unit, int x, int y, int tx, int ty, int pendingPlace);
    // Whether this copy's player commands the unit (network play assigns
    // units to players).
    bool IsMissionUnderLocalCommand(const PlacedUnit& unit, int x, int y) const;
    // The right-click's first choice: false when no mission is pending;
    // true when it fired (or was refused, or its unit had gone).
    bool FirePendingMission(int tx, int ty);

    // ---- campaign set-up placement ----
    static constexpr const char* kOtherSideSetup = "Cannot change setup of units from other side";
    static constexpr const char* kOutOfBounds = "Unit placement is out of bounds";

    // The player's set-up zone, by rows only.
    bool IsInSetupBounds(int x, int y);
    // The selected units of the current hex placed at the map hex.
    void PlaceUnitsInSetup(int x, int y);
    // The current hex's obstacles and positions moved to the map hex; each
    // hex keeps its own minefields.
    void MoveHexFlagsInSetup(int x, int y);

protected:
    // The base's; in move mode the fire value is hidden.
    void ApplyMoveMode() override;
    // The view's current and last clicked hexes as map hexes.
    HexPos CurrentMapHex();
    HexPos ClickedMapHex();
    // The selected units of the info box's list as the game counts them,
    // from 1.
    std::vector<int> SelectedPositions();
    // The game's positions back as list entries, from 0 (those it no longer
    // finds left out).
    static std::vector<int> ListEntries(const std::vector<int>& positions);
    // A campaign battle whose side to move the computer plays.
    bool IsComputerRunSideToMove();
    // False, with the refusal reported, when the units are not all under the
    // local player's command.
    bool CheckUnitsCommand(const std::vector<int>& positions, HexPos hex);
    // The set-up, remote-control and computer-side guards in that order;
    // false with the first refusal reported.
    bool PassGuards(bool setupGuard, const char* remoteText);
    bool PassMoveGuards() { return PassGuards(true, kMoveRemoteRefusal); }
    // The Op Fire dialog for the selected units of the hex, or for the
    // side's table without a selection; false when it was cancelled.
    bool EditUnitOpFire(HexPos hex, const std::vector<int>& positions);
    bool EditSideOpFire(int side);

    // A unit command: the game's twin on the current hex and the selection
    // with its refusal text (empty on success).
    using UnitTwin = std::function<void(String& out, HexPos hex, std::vector<int>& positions)>;
    // After the guards: the marked hex cleared, the command of the selected
    // units tested (when asked), the twin, its refusal reported; on success
    // the battle modified and the hex's units sent. False when refused.
    bool RunUnitTwin(HexPos& hex, std::vector<int>& positions, bool commandGuard, const UnitTwin& twin);

    // The turn layer's immediate fire of one unit: from its place in the
    // hex's stack, or (off the map, or smoke) as a plotted fire lands.
    void ExecuteMissionAtOnce(PlacedUnit& unit, int x, int y, int tx, int ty, bool smoke);

private:
    // A fire's refusal, with the hex that blocks the line of sight shown.
    void ReportFireRefusal(const String& refusal);
    // The shared close of the indirect orders: the target hex and unit
    // displays refreshed, the order aids cleared.
    void FinishIndirectOrder(HexPos target, bool deferred);

    std::unique_ptr<CArtilleryDialog> m_artilleryDialog;
    std::unique_ptr<CFireValueDialog> m_fireValue;
};
