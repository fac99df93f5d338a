/*
 * Ties the map view's mouse events to game actions and runs the Help menu. The constructor copies
 * the campaign settings from the command line, and OnCreate, once the base frame exists, binds the
 * view's callbacks and checks the display depth. Commands try the local table of Help ids
 * 1401-1406 first, then CFileFrame. The right-click and drag handlers refuse under remote control,
 * except for set-up placement, and the handlers that open a HandlerScope hold the frame's handler
 * guard while they run.
 */
#include "frame/MainFrame.h"

#include <array>

#include "model/Callback.h"
#include "model/Geometry.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBoxes.h"

using namespace platform::ui;

namespace {

// One entry routes all six Help ids to OnHelp, which tells them apart by id.
const std::array<CommandTable<CMainFrame>::Entry, 1> kEntries { {
    { 1401, 1406, &CMainFrame::OnHelp },
} };
const CommandTable<CMainFrame> kCommands { kEntries };

} // namespace

CMainFrame::CMainFrame(platform::Services& services, FrameResources resources, const CommandLine& commandLine)
    : CFileFrame(services, std::move(resources), commandLine)
{
    m_campaignGame = commandLine.campaign;
    m_startedByLauncher = commandLine.started;
    // Any side other than 1 becomes side 0.
    m_campaignSide = commandLine.campaignSide == 1 ? 1 : 0;
    // Set-up mode needs a campaign, a named force and a battle not opened as a saved game.
    m_campaignSetupMode = commandLine.campaign && commandLine.campaignForceId != -1 && !commandLine.openAsSaved;
    // Only a campaign battle names the player's force.
    m_campaignForceId = commandLine.campaign ? commandLine.campaignForceId : -1;
    InfoBox().SetCampaignForceId(m_campaignForceId);
}

bool CMainFrame::WantsTitleBar(platform::Profile& profile) { return profile.GetInt("Options", "title", 0) != 0; }

int CMainFrame::OnCreate()
{
    // A failed base creation returns before any view callback is bound.
    if (CFileFrame::OnCreate() == -1)
        return -1;
    Host()->SetIcon(kIconFile);
    CMapView& view = MapView();
    view.SetCallback(CMouseView::kLeftDown, MakeMemberCallback(this, &CMainFrame::OnMapLButtonDown));
    view.SetCallback(CMouseView::kLeftDouble, MakeMemberCallback(this, &CMainFrame::OnMapLButtonDblClk));
    view.SetCallback(CMouseView::kRightDown, MakeMemberCallback(this, &CMainFrame::OnMapActOnHex));
    view.SetCallback(CMouseView::kRightDownAlt, MakeMemberCallback(this, &CMainFrame::OnMapActOnHexAlt));
    view.SetCallback(CMouseView::kDragRelease, MakeMemberCallback(this, &CMainFrame::OnMapDragEnd));
    view.SetCallback(CMouseView::kHoverChange, MakeMemberCallback(this, &CMainFrame::OnMapHoverChange));
    view.SetCallback(CMouseView::kCursorFollowChange, MakeMemberCallback(this, &CMainFrame::OnMapHover));
    view.SetScrollListener(MakeMemberCallback(this, &CMainFrame::OnMapScrolled));
    CheckColourDepth();
    return 0;
}

// The local table gets the first chance; an id it does not handle falls through to CFileFrame.
bool CMainFrame::OnCommand(int id) { return kCommands.Run(*this, id) || CFileFrame::OnCommand(id); }

bool CMainFrame::OnUpdateCommand(CmdUI& ui) { return kCommands.Update(*this, ui) || CFileFrame::OnUpdateCommand(ui); }

void CMainFrame::OnHelp(int id)
{
    Help& help = Services().help;
    switch (id) {
    case 1401:
        help.ShowContents("vl");
        break;
    case 1402:
        OnUnitHandbook();
        break;
    case 1403:
        help.ShowContents("pdata");
        break;
    case 1404:
        help.ShowContents("pltndata");
        break;
    case 1405:
        help.ShowContents("wpndata");
        break;
    case 1406:
        ShowBox(
            std::string(kProductName) + ", Version 1.02\nA tactical wargame on a hex map.", "About Velmora", kBoxOk);
        break;
    default:
        break;
    }
}

void CMainFrame::OnUnitHandbook()
{
    const std::vector<int> selected = InfoBox().GetSelectedIndices();
    // Only the first selected entry is used; its index counts stack positions from 0, so the loop
    // walks the hex's stack to that position, and an index past the stack's end does nothing.
    if (selected.empty())
        return;
    const HexPos hex = CurrentMapHex();
    CGame& game = Game();
    if (!game.m_map.IsOnMap(hex.column, hex.row))
        return;
    int position = 0;
    for (const PlacedUnit& unit : game.m_stacks.At(hex.column, hex.row))
        if (position++ == selected.front()) {
            // A unit of a side hidden by fog gets an error instead of its handbook page.
            if (game.IsSideHidden(game.SideInHex(hex.column, hex.row))) {
                ReportError(kNoHandbookUnderFog);
                return;
            }
            OpenHandbook(unit);
            return;
        }
}

void CMainFrame::CheckColourDepth()
{
    platform::Services& services = Services();
    const int stored = services.profile.GetInt("Video", "bits", 0);
    const int current = services.screen.Depth();
    // A missing entry reads as 0, so the first run always differs and stores the depth; an
    // unchanged depth never warns again.
    if (stored == current)
        return;
    // We draw in true colour: only a display poorer than 16 bits is worth a
    // warning. The stored depth still follows every change.
    if (current < 16)
        services.boxes.Show("This software is designed for High Color (16-bit) color displays.\nYour current display "
                            "configuration may result in poor quality or sluggish operation of the software.",
            "Display Color Depth Warning", kBoxOk, false);
    // Stored even after a warning, so the same depth is not reported twice.
    services.profile.SetInt("Video", "bits", current);
}

void CMainFrame::OnMapLButtonDown()
{
    HandlerScope scope(GetHandlerGuard());
    ClearMarkedHex();
    ClearUndoDisplay();
    SyncHexDisplay();
}

void CMainFrame::OnMapLButtonDblClk()
{
    HandlerScope scope(GetHandlerGuard());
    if (IsLocalInControl())
        SelectAllInCurrentHex();
    else
        ReportError("Cannot select units while under Remote Control");
}

void CMainFrame::OnMapHover()
{
    HandlerScope scope(GetHandlerGuard());
    // With the list option on, hovering leaves the stack window alone.
    if (Options().list)
        return;
    CMapView& view = MapView();
    CStackWnd& stack = StackWindow();
    const int followed = view.GetCursorFollowStackIndex();
    // A unit the cursor follows takes priority; its hex passes through RotateHex before the stack
    // window uses it.
    if (followed >= 0) {
        const HexPos hex = view.RotateHex(view.GetCursorFollowHex());
        stack.SetStackEntry(hex.column, hex.row, followed);
        return;
    }
    int marked = -1;
    // Otherwise the first marked unit among the first kMarkedUnits slots is shown at the hot spot;
    // with none marked, the stack window hides except in the 2D view.
    for (int i = 0; i < CAnimationView::kMarkedUnits && marked == -1; ++i)
        if (view.IsStackUnitSelected(i))
            marked = i;
    if (marked >= 0) {
        const HexPos current = view.RotateHex(view.GetHotSpot());
        stack.SetStackEntry(current.column, current.row, marked);
    } else if (!view.Is2D()) {
        stack.ShowStackWindow(false);
    }
}

void CMainFrame::OnMapHoverChange()
{
    HandlerScope scope(GetHandlerGuard());
    TrackFireValue();
}

void CMainFrame::OnMapScrolled()
{
    HandlerScope scope(GetHandlerGuard());
    RefreshStackWindow();
}

void CMainFrame::OnMapActOnHex()
{
    ClearMarkedHex();
    const HexPos target = ClickedMapHex();
    const HexPos origin = CurrentMapHex();
    // Set-up placement runs before the remote-control check: in move mode units are placed,
    // otherwise hex flags move.
    if (IsCampaignSetupMode()) {
        if (IsMoveMode())
            PlaceUnitsInSetup(target.column, target.row);
        else
            MoveHexFlagsInSetup(target.column, target.row);
        return;
    }
    if (!IsLocalInControl()) {
        ReportError(kRemoteRefusal);
        return;
    }
    if (IsComputerRunSideToMove()) {
        ReportError(kAiRefusal);
        return;
    }
    // When a pending fire mission reports it took this hex, the click is used up.
    if (FirePendingMission(target.column, target.row))
        return;
    if (!IsMoveMode()) {
        FireAtHex();
        return;
    }
    const CGame& game = Game();
    // An assault needs an adjacent target hex holding units of the side opposite the map's side;
    // any other target in move mode is a move.
    const bool adjacent = HexDistance(origin.column, origin.row, target.column, target.row) == 1;
    if (adjacent && game.HexHasUnits(target.column, target.row)
        && game.SideInHex(target.column, target.row) == OtherSide(game.m_map.GetSide()))
        AddSelectionToAssault();
    else
        MoveToHex();
}

void CMainFrame::OnMapActOnHexAlt()
{
    if (!IsLocalInControl()) {
        ReportError(kRemoteRefusal);
        return;
    }
    // In move mode the walk ignores the target's contents, so no assault is chosen here.
    if (IsMoveMode()) {
        MoveAlongPath();
        return;
    }
    const HexPos target = ClickedMapHex();
    if (!FirePendingMission(target.column, target.row))
        FireAtHex();
}

void CMainFrame::OnMapDragEnd()
{
    if (!IsLocalInControl()) {
        ReportError(kRemoteRefusal);
        return;
    }
    const HexPos target = ClickedMapHex();
    // With nothing selected, a drag only moves the current hex.
    if (InfoBox().GetSelectedIndices().empty()) {
        SetCurrentHex(target.column, target.row);
        return;
    }
    if (!IsMoveMode()) {
        FireAtHex();
        return;
    }
    const CGame& game = Game();
    // Unlike the right-click, an enemy hex here starts an assault without needing to be adjacent.
    if (game.SideInHex(target.column, target.row) == OtherSide(game.m_map.GetSide()))
        AddSelectionToAssault();
    else
        MoveAlongPath();
}
