/*
 * Dispatches the Display and Highlight menus ahead of the assault layer through one command table:
 * 701-720 toggle map displays or open dialogs, 801-812 set highlight modes, 1500-1501 zoom, and
 * 1503-1504 step to the next or previous stack. OnUpdateDisplay reads the same map view state back
 * into each item's checked and enabled flags, so every toggle and its check mark come from one
 * source. View changes go through SetView, which keeps the hot spot and refreshes the panels, and
 * zooming walks a fixed chain of view modes. The location dialog lives as long as the frame and
 * calls back on a choice; the find dialog lives only for its modal run.
 */
#include "frame/DisplayFrame.h"

#include <array>

#include "frame/FindOrgDialog.h"
#include "frame/InfoBoxWnd.h"
#include "frame/JumpDialog.h"
#include "frame/LocationDialog.h"
#include "frame/StackWnd.h"
#include "frame/WaitCursor.h"
#include "model/Callback.h"
#include "platform/ui/MessageBoxes.h"

using namespace platform::ui;

namespace {

// Each entry covers a range of ids, and its handler switches on the id itself.
const std::array<CommandTable<CDisplayFrame>::Entry, 4> kEntries { {
    { 701, 720, &CDisplayFrame::OnDisplayCommand, &CDisplayFrame::OnUpdateDisplay },
    { 801, 812, &CDisplayFrame::OnHighlight, &CDisplayFrame::OnUpdateDisplay },
    { 1500, 1501, &CDisplayFrame::OnZoom },
    { 1503, 1504, &CDisplayFrame::OnNextStack },
} };
const CommandTable<CDisplayFrame> kCommands { kEntries };

// The highlight mode of each of 801-812.
constexpr int kHighlightModes[12] = { 1, 2, 3, 4, 12, 5, 11, 7, 8, 9, 10, 13 };
// The view of each of 716-719, and 712.
int ViewOfCommand(int id)
{
    // Only 712 and 716-719 name a view; any other id gives -1, which SetView ignores and
    // OnUpdateDisplay never shows as checked.
    switch (id) {
    case 712:
        return 2;
    case 716:
        return 1;
    case 717:
        return 0;
    case 718:
        return 3;
    case 719:
        return 4;
    default:
        return -1;
    }
}
// The zoom chain, smallest picture first.
constexpr int kZoomChain[5] = { 2, 1, 4, 3, 0 };

// Finds the mode in the chain and moves step places along it. For example, mode 4 sits at index 2,
// so a step of 1 gives index 3, view 3; mode 0 stepped in runs past the end and gives -1. A mode
// missing from the chain also gives -1.
int ZoomStep(int mode, int step)
{
    for (int i = 0; i < 5; ++i)
        if (kZoomChain[i] == mode) {
            const int next = i + step;
            return next >= 0 && next < 5 ? kZoomChain[next] : -1;
        }
    return -1;
}

} // namespace

CDisplayFrame::CDisplayFrame(platform::Services& services, FrameResources resources)
    : CAssaultFrame(services, std::move(resources))
    , m_locationDialog(std::make_unique<CLocationDialog>(&Game()))
{
    // Binds both callbacks to this frame: a choice in the location dialog scrolls the map, and a
    // change of bar mode in the info box reapplies the thermometers.
    m_locationDialog->SetCallback(MakeMemberCallback(this, &CDisplayFrame::OnLocationChosen));
    InfoBox().SetBarModeCallback(MakeMemberCallback(this, &CDisplayFrame::OnBarModeChanged));
}

CDisplayFrame::~CDisplayFrame() = default;

int CDisplayFrame::OnCreate()
{
    // A -1 from the base means creation failed, and it is passed on before the map view is
    // touched.
    if (CAssaultFrame::OnCreate() == -1)
        return -1;
    MapView().SetViewModeKeepingHotSpot(Options().initial);
    return 0;
}

bool CDisplayFrame::OnCommand(int id) { return kCommands.Run(*this, id) || CAssaultFrame::OnCommand(id); }

bool CDisplayFrame::OnUpdateCommand(CmdUI& ui)
{
    return kCommands.Update(*this, ui) || CAssaultFrame::OnUpdateCommand(ui);
}

int CDisplayFrame::ZoomedIn(int mode) { return ZoomStep(mode, 1); }

int CDisplayFrame::ZoomedOut(int mode) { return ZoomStep(mode, -1); }

// A -1 here, from the end of the zoom chain or from a command without a view, leaves the view
// unchanged.
void CDisplayFrame::SetView(int mode)
{
    if (mode < 0)
        return;
    MapView().SetViewModeKeepingHotSpot(mode);
    RefreshPanels();
}

void CDisplayFrame::ApplyThermometers()
{
    // Thermometer mode 0 means off. When they are on, the info box's bar mode is shifted up by
    // one, so bar mode 0 becomes thermometer mode 1.
    MapView().SetThermometerMode(m_thermometers ? InfoBox().GetBarMode() + 1 : 0);
}

void CDisplayFrame::OnBarModeChanged()
{
    if (m_thermometers)
        ApplyThermometers();
}

void CDisplayFrame::OnDisplayCommand(int id)
{
    CMapView& view = MapView();
    switch (id) {
    case 701:
        view.ToggleUnitsOff();
        break;
    case 702:
        view.ToggleUnitBases();
        break;
    case 703:
        view.ToggleSpecialsOnTop();
        break;
    case 704:
        view.ToggleObjectives();
        break;
    case 705:
        RunLocations();
        break;
    case 706:
        view.ShowVisibleHexes(!view.AreVisibleHexesShown());
        break;
    case 707:
        // Turning the overlay on also computes it through the frame's Show call; turning it off
        // only hides it. Command 708 follows the same pattern.
        if (!view.AreReachableHexesShown()) {
            view.ShowReachableHexes(true);
            ShowReachableHexes();
        } else {
            view.ShowReachableHexes(false);
        }
        break;
    case 708:
        if (!view.IsCommandRangeShown()) {
            view.ShowCommandRange(true);
            ShowCommandRange();
        } else {
            view.ShowCommandRange(false);
        }
        break;
    case 709:
        RunFindOrganization();
        break;
    case 710:
        RunJumpMap();
        break;
    case 711:
        view.ToggleContours();
        break;
    case 713:
        StackWindow().SetOpaque(!StackWindow().IsOpaque());
        break;
    case 714:
        m_thermometers = !m_thermometers;
        ApplyThermometers();
        break;
    case 715:
        ClearMarkedHex();
        if (!view.IsRangeShown())
            ShowRangeOfSelection();
        else
            view.ClearRange();
        break;
    case 720:
        // A map that cannot rotate ignores the command, which matches the item OnUpdateDisplay
        // disables.
        if (!view.Geometry().CanRotate())
            break;
        view.RotateKeepingHotSpot();
        RefreshPanels();
        break;
    default:
        // The ids left to the default are 712 and 716-719, and ViewOfCommand maps each of them to
        // a view.
        SetView(ViewOfCommand(id));
        break;
    }
}

void CDisplayFrame::OnHighlight(int id)
{
    if (id == 807) {
        OrganisationHighlight();
        return;
    }
    // The table sends only 801-812 here, so the index stays within 0-11.
    MapView().SetHighlightMode(kHighlightModes[id - 801]);
}

void CDisplayFrame::OrganisationHighlight()
{
    CMapView& view = MapView();
    // Outside organisation mode this starts highlighting the selection's organisation. Inside it,
    // without Ctrl, highlighting turns off; with Ctrl it climbs to the highlighted node's parent,
    // falling back to the selection when there is no node or no parent.
    if (view.GetHighlightMode() != CDisplayView::kHighlightOrganisation) {
        HighlightSelectedOrganization();
        return;
    }
    if (!Services().keys.Current().ctrl) {
        view.SetHighlightMode(0);
        return;
    }
    const OrgNode* node = view.GetHighlightNode();
    if (node && node->m_parent)
        view.HighlightOrganization(node->m_parent);
    else
        HighlightSelectedOrganization();
}

void CDisplayFrame::OnUpdateDisplay(CmdUI& ui)
{
    const CMapView& view = MapView();
    ui.enabled = true;
    if (ui.id >= 801 && ui.id <= 812) {
        ui.checked = view.GetHighlightMode() == kHighlightModes[ui.id - 801];
        return;
    }
    switch (ui.id) {
    case 701:
        // Shown checked while units are hidden, since 701 toggles them off.
        ui.checked = !view.AreUnitsShown();
        break;
    case 702:
        ui.checked = view.AreUnitBasesShown();
        break;
    case 703:
        ui.checked = view.AreSpecialsOnTop();
        break;
    case 704:
        ui.checked = view.AreObjectivesShown();
        break;
    case 706:
        ui.checked = view.AreVisibleHexesShown();
        break;
    case 707:
        ui.checked = view.AreReachableHexesShown();
        break;
    case 708:
        ui.checked = view.IsCommandRangeShown();
        break;
    case 711:
        ui.checked = view.AreContoursShown();
        break;
    case 713:
        ui.checked = StackWindow().IsOpaque();
        break;
    case 714:
        ui.checked = m_thermometers;
        break;
    case 715:
        ui.checked = view.IsRangeShown();
        break;
    case 720:
        ui.checked = view.IsRotated();
        ui.enabled = view.Geometry().CanRotate();
        break;
    default:
        ui.checked = ViewOfCommand(ui.id) >= 0 && view.GetViewMode() == ViewOfCommand(ui.id);
        break;
    }
}

void CDisplayFrame::OnZoom(int id)
{
    const int mode = MapView().GetViewMode();
    // 1501 always zooms out; 1500 zooms out too when Alt is held.
    const bool out = id == 1501 || Services().keys.Current().alt;
    SetView(out ? ZoomedOut(mode) : ZoomedIn(mode));
}

void CDisplayFrame::OnNextStack(int id)
{
    if (!IsLocalInControl()) {
        ReportError(kRemoteControl);
        return;
    }
    CGame& game = Game();
    if (game.IsSideHidden(game.m_map.GetSide())) {
        ReportError(kFogOfWar);
        return;
    }
    ClearMarkedHex();
    ClearUndoDisplay();
    WaitCursor wait(Services().cursors);
    const bool moveMode = IsMoveMode();
    // Starts at -1,-1, and each search call rewrites it, so the loop moves from stack to stack.
    HexPos hex { -1, -1 };
    std::vector<int> positions;
    // Steps until it finds a stack under local command. The search ends with nothing found when it
    // leaves the map or returns no units.
    for (;;) {
        if (id == 1503)
            game.SelectNextUnitHex(hex, moveMode, positions);
        else
            game.SelectPreviousUnitHex(hex, moveMode, positions);
        if (!game.m_map.IsOnMap(hex.column, hex.row) || positions.empty())
            break;
        if (AreUnitsUnderLocalCommand(positions, hex.column, hex.row))
            break;
    }
    // Puts the cursor back before any box or scrolling follows.
    wait.Restore();
    if (game.m_map.IsOnMap(hex.column, hex.row) && !positions.empty()) {
        ScrollToHex(hex.column, hex.row, false);
        std::vector<int> indices;
        // The game counts positions from 1 and the selection counts indices from 0, so position 3
        // becomes index 2.
        for (int position : positions)
            indices.push_back(position - 1);
        SelectUnitsInHex(hex.column, hex.row, indices);
    } else {
        ShowBox(kAllConsidered, kNextStackCaption, kBoxOk);
    }
}

void CDisplayFrame::RunLocations() { Services().dialogs.RunModal(*m_locationDialog); }

void CDisplayFrame::OnLocationChosen()
{
    ScrollToHex(m_locationDialog->GetColumn(), m_locationDialog->GetRow(), false);
}

void CDisplayFrame::RunFindOrganization()
{
    CGame& game = Game();
    game.RefreshOrgPresence();
    CFindOrgDialog dialog(&game, Services().assets);
    dialog.SetCallback(MakeMemberCallback(this, &CDisplayFrame::OnOrganizationPicked));
    // Set only for the length of RunModal, so OnOrganizationPicked ignores callbacks at any other
    // time.
    m_findDialog = &dialog;
    const int result = Services().dialogs.RunModal(dialog);
    m_findDialog = nullptr;
    // OK keeps the chosen organisation highlighted; any other ending turns highlighting off.
    if (result == kEndOk)
        MapView().HighlightOrganization(dialog.GetSelectedNode());
    else
        MapView().SetHighlightMode(0);
}

void CDisplayFrame::OnOrganizationPicked()
{
    if (m_findDialog)
        MapView().HighlightOrganization(m_findDialog->GetSelectedNode());
}

void CDisplayFrame::RunJumpMap()
{
    // Without a map the dialog would size itself by a division by nought.
    if (Game().m_map.GetWidth() <= 0 || Game().m_map.GetHeight() <= 0)
        return;
    CMapView& view = MapView();
    CJumpDialog dialog(&view);
    if (Services().dialogs.RunModal(dialog) != kEndOk)
        return;
    view.JumpToPoint(dialog.GetPoint());
    // The hot spot passes through RotateHex before it becomes the current hex.
    const HexPos hot = view.RotateHex(view.GetHotSpot());
    SetCurrentHex(hot.column, hot.row);
}
