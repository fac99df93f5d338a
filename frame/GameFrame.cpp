#include "frame/GameFrame.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "frame/CommandDialog.h"
#include "frame/Pacing.h"
#include "frame/PictureDialog.h"
#include "frame/WaitCursor.h"
#include "model/Callback.h"
#include "model/Geometry.h"
#include "platform/core/InputHold.h"
#include "platform/ui/MessageBoxes.h"

using namespace platform;
using namespace platform::ui;

namespace {

constexpr const char* kOptions = "Options";

const std::array<CommandTable<CGameFrame>::Entry, 5> kEntries { {
    { 1505, 1505, &CGameFrame::OnToggleContinuous },
    { 1506, 1506, &CGameFrame::OnToggleCursorFollow },
    { 1601, 1601, &CGameFrame::OnToggleMoveFire, &CGameFrame::OnUpdateMoveFire },
    { 1701, 1704, &CGameFrame::OnScrollCommand },
    { 1813, 1813, &CGameFrame::OnCentreCurrentHex },
} };
const CommandTable<CGameFrame> kCommands { kEntries };

} // namespace

CGameFrame::CGameFrame(platform::Services& services, FrameResources resources)
    : CDocFrame(services)
    , m_resources(std::move(resources))
    , m_game(std::make_unique<CGame>())
    , m_mapView(std::make_unique<CMapView>(m_game.get()))
    , m_infoBox(std::make_unique<CInfoBoxWnd>(m_game.get(), m_mapView.get()))
    , m_statusBar(m_mapView.get())
{
    m_infoBox->SetSelectionCallback(MakeMemberCallback(this, &CGameFrame::OnInfoBoxSelection));
    m_mapView->SetPaced(!PausesDropped());
    SetSideNames("NATO", "Soviet Bloc");
    m_soundsFolder = services.profile.GetString("Install", "sounds", ".");
    m_musicFolder = services.profile.GetString("Install", "music", ".");
    m_sounds = std::make_unique<SoundTable>("sounds.dat");
    m_soundRandom.SetState(std::uint32_t(services.clock.WallSeconds()));
    m_stackWnd = std::make_unique<CStackWnd>(m_mapView.get(), m_infoBox.get());
    m_soundPlayer = std::make_unique<CSoundPlayerWnd>(services, 4, 1);
    m_results = std::make_unique<CResultsDialog>(services, &m_options.details);
    ResetProgramSoundState();
}

CGameFrame::~CGameFrame() { Services().inputHold.ClearRelease(this); }

std::vector<int> CGameFrame::ToolBarButtons(int screenWidth)
{
    std::vector<int> small { 1601, 0, 310, 303, 304, 305, 307, 308, 403, 309, 906, 0, 1500, 702, 710, 706, 807, 1503, 0,
        201 };
    if (screenWidth < 800)
        return small;
    if (screenWidth < 1024) {
        std::vector<int> middle = small;
        const auto at = std::find(middle.begin(), middle.end(), 1503) + 1;
        middle.insert(at, { 810, 715, 502, 312, 707 });
        return middle;
    }
    std::vector<int> wide(5, 0);
    wide.push_back(1601);
    wide.insert(wide.end(), 6, 0);
    for (int id : { 310, 303, 304, 305, 307, 308, 403, 309, 906 })
        wide.push_back(id);
    wide.insert(wide.end(), 6, 0);
    for (int id : { 1500, 702, 710, 706, 807, 1503, 810, 715, 502, 312, 707 })
        wide.push_back(id);
    wide.insert(wide.end(), 6, 0);
    wide.push_back(201);
    return wide;
}

int CGameFrame::OnCreate()
{
    if (CDocFrame::OnCreate() == -1)
        return -1;
    IFrameHost& host = *Host();
    const Size client = host.ClientSize();
    if (!host.CreateChild(*m_mapView, ChildDock::Client, Rect::FromSize(client), true))
        return -1;
    m_mapView->SetMap(&m_game->m_map);
    m_mapView->AttachBattle(m_game->m_terrain, false);
    // The view starts at the map's top left; the display layer applies the
    // profile's initial view once the options are read.
    m_mapView->SetViewMode(m_mapView->GetViewMode(), 0, 0);
    if (!host.CreateChild(*m_infoBox, ChildDock::Client, { 0, 0, m_infoBox->GetRequiredWidth(), client.height }, false))
        return -1;
    // The stack window floats over the map, in frame-client points.
    const Rect panel { 0, 0, m_infoBox->PanelWidth(), m_infoBox->PanelHeight() };
    if (!host.CreateChild(*m_stackWnd, ChildDock::Floating, panel, false))
        return -1;
    m_stackWnd->SetPlacer([this](Rect place, bool shown) {
        if (Host())
            Host()->PlaceChild(*m_stackWnd, place, shown);
    });
    m_stackWnd->SetFocusReturn([this] {
        if (Host())
            Host()->TakeFocus();
    });
    m_stackWnd->SetBounds(Rect::FromSize(client));
    m_stackWnd->FitToPanel();
    m_stackWnd->PlaceAtStart();
    m_stackWnd->ShowStackWindow(false);
    LoadOptions();
    CreateStatusBar();
    CreateToolBar();
    host.ShowMenuBar(m_options.menu);
    m_created = true;
    LayoutChildren(host.ClientSize());
    m_soundPlayer->Create(GetHandlerGuard());
    Services().inputHold.SetRelease(
        this, [this](std::function<void()> replay) { Guard().RunExclusive(kHeldInputKind, std::move(replay)); });
    return 0;
}

void CGameFrame::CreateStatusBar()
{
    Host()->CreateChild(m_statusBar, ChildDock::Bottom, { 0, 0, 0, CGameStatusBar::kHeight }, true);
}

void CGameFrame::CreateToolBar()
{
    const int width = Services().screen.GetSize().width;
    m_toolBar.SetPicture(width < 800 ? "toolbar1.bmp" : "toolbar2.bmp");
    m_toolBar.SetButtonSet(ToolBarButtons(width));
    m_toolBar.SetCallbacks([this](int id) { return QueryCommand(id); },
        [this](int id) {
            if (QueryCommand(id).enabled)
                ExecuteCommand(id);
        },
        [this](const std::string& tip) {
            if (Host())
                Host()->SetToolTip(m_toolBar, tip);
        });
    m_toolBar.SetToolTipText([this](int id) { return m_resources.strings.ToolTip(id); });
    m_toolBarHeight = m_toolBar.RequiredHeight();
    Host()->CreateChild(m_toolBar, ChildDock::Top, { 0, 0, 0, m_toolBarHeight }, true);
    m_toolBar.UpdateButtons(true);
}

void CGameFrame::OnDestroy()
{
    Services().inputHold.ClearRelease(this);
    SaveOptions();
    CDocFrame::OnDestroy();
}

void CGameFrame::OnSize(Size client)
{
    CDocFrame::OnSize(client);
    if (!m_created)
        return;
    LayoutChildren(client);
    RunScenarioDataCheck();
}

void CGameFrame::LayoutChildren(Size client)
{
    IFrameHost* host = Host();
    if (!host)
        return;
    // The tool bar wraps for the width; its height comes off the client.
    const int height = m_toolBar.Wrap(client.width);
    if (height != m_toolBarHeight) {
        m_toolBarHeight = height;
        host->PlaceChild(m_toolBar, { 0, 0, client.width, height }, true);
        client = host->ClientSize();
    }
    const int infoWidth = m_options.list ? m_infoBox->GetRequiredWidth() : 0;
    const int mapWidth = std::max(0, client.width - infoWidth);
    host->PlaceChild(*m_mapView, { 0, 0, mapWidth, client.height }, true);
    host->PlaceChild(*m_infoBox, { mapWidth, 0, mapWidth + infoWidth, client.height }, m_options.list);
    // The stack window 20 pixels in from the map's top-right corner, or
    // hidden beside the docked info box.
    m_stackWnd->SetBounds(Rect::FromSize(client));
    if (m_options.list) {
        m_stackWnd->ShowStackWindow(false);
    } else {
        m_stackWnd->MoveTopRightTo(mapWidth - 20, 20);
        m_stackWnd->ShowStackWindow(true);
        m_stackWnd->UpdateStackWindow();
    }
    // The map has its place on the screen once the frame is shown.
    if (m_startupRun)
        PlaceResultsWindow();
}

void CGameFrame::PlaceResultsWindow()
{
    // The results window opens 20 pixels in from the map's bottom-left corner.
    if (IWindowHost* map = m_mapView->Host()) {
        const Point corner = map->ClientToScreen({ 20, map->ClientSize().height - 20 });
        m_results->SetPosition(corner.x, corner.y);
        m_results->SetArea(Rect::FromPointSize(map->ClientToScreen({ 0, 0 }), map->ClientSize()));
    }
}

void CGameFrame::OnActivate(bool active)
{
    CDocFrame::OnActivate(active);
    if (active && m_created)
        RunScenarioDataCheck();
}

void CGameFrame::RunScenarioDataCheck()
{
    // Its reload replaces the battle: never under a running handler.
    Guard().RunExclusive(kDataCheckKind, [this] { CheckScenarioDataChanged(); });
}

void CGameFrame::OnFirstShow()
{
    CDocFrame::OnFirstShow();
    // Once per run, however often the window is shown.
    if (m_startupRun)
        return;
    m_startupRun = true;
    // The cursor follow and the results window's place read the map's place
    // on the screen, which a window not yet shown does not have.
    m_mapView->ToggleCursorFollow();
    PlaceResultsWindow();
    // A missing sound output is said before the battle's first question, so
    // that no box of the start stands under another.
    m_soundPlayer->SayWhenSilent();
    RunStartup();
}

bool CGameFrame::OnCommand(int id) { return kCommands.Run(*this, id) || CDocFrame::OnCommand(id); }

bool CGameFrame::OnUpdateCommand(CmdUI& ui) { return kCommands.Update(*this, ui) || CDocFrame::OnUpdateCommand(ui); }

void CGameFrame::OnKey(const KeyEvent& event)
{
    CDocFrame::OnKey(event);
    // Shift shows the hex labels while it is held.
    if (event.key != kKeyShift || !m_created)
        return;
    if (event.kind == KeyKind::Down && !event.repeat)
        m_mapView->ShowLabels(true);
    else if (event.kind == KeyKind::Up)
        m_mapView->ShowLabels(false);
}

bool CGameFrame::AnswersWhileInputHeld(int id) const
{
    // The books of help (the unit handbook reads the selection, which a
    // held click may change) and Ctrl+M: the menu bar shows or goes at
    // once, the map taking its new size when the picture ended.
    return id == 1401 || id == 1403 || id == 1404 || id == 1405 || id == 1102;
}

void CGameFrame::OnMenuHelp(int id)
{
    // The command's prompt while the pointer rests on it; the title after.
    if (id > 0)
        SetStatusText(m_resources.strings.Prompt(id));
    else
        UpdateStatusTexts();
}

// ---- hooks ----

void CGameFrame::OnBattleLoaded()
{
    // A new battle is not over, whatever the last one was.
    m_scenarioOver = false;
    SetModified(false);
    ClearMarkedHex();
    ClearUndoDisplay();
    ClearOrderAids();
    m_mapView->AttachBattle(m_game->m_terrain, false);
    m_mapView->Redraw();
    if (Host())
        Host()->SetTitle(m_game->GetBattleTitle().str());
    UpdateStatusTexts();
    ShowMapAfterHandOver();
}

bool CGameFrame::BeginPlayerTurn(const String& text)
{
    ClearMarkedHex();
    ClearUndoDisplay();
    ClearOrderAids();
    UpdateTurnMenu();
    m_mapView->AttachBattle(m_game->m_terrain, true);
    for (int side = 0; side < 2; ++side)
        m_mapView->m_fastSide[side] = m_game->m_aiMode[side] != kAiManual ? m_options.fast : m_options.human;
    const HexPos current = m_mapView->RotateHex(m_mapView->GetHotSpot());
    ShowHexInfo(current.column, current.row);
    if (Host())
        Host()->SetTitle(m_game->GetBattleTitle().str());
    UpdateStatusTexts();
    HexPos centre { -1, -1 };
    if (m_campaignGame)
        centre = FindForceHex();
    else
        m_game->GetFormationCentre(centre, nullptr);
    if (m_game->m_map.IsOnMap(centre.column, centre.row))
        ScrollToHex(centre.column, centre.row, true);
    ShowHqReport(text.str(), m_game->m_map.GetSide() == 1 ? 1 : 0);
    return true;
}

void CGameFrame::GetTitleText(String& out) { m_game->GetStatusText(out); }

void CGameFrame::RedrawUnitIcons() { m_mapView->ToggleGraphicalIcons(); }

bool CGameFrame::RunStartup()
{
    const bool clean = m_game->m_startupError.IsEmpty();
    if (!clean)
        ShowBox(m_game->m_startupError.str(), "Startup Error", kBoxOk | kBoxIconExclamation);
    return clean;
}

// ---- operations ----

void CGameFrame::ReportError(const std::string& text)
{
    SetStatusText(text);
    if (m_mapView->m_beepOnError && Host())
        Host()->Beep();
}

void CGameFrame::SetStatusText(const std::string& text) { m_statusBar.SetPaneText(0, text); }

void CGameFrame::ShowCoordinates(int x, int y)
{
    // Behind a hand-over the last hex shown would tell where the side that
    // left the seat was busy.
    if (m_mapView->IsVeiled()) {
        m_statusBar.SetPaneText(1, std::string());
        return;
    }
    m_statusBar.SetPaneText(1, "  " + std::to_string(x) + ", " + std::to_string(y));
}

bool CGameFrame::HasBattle() const
{
    // Before the first battle the map is its lone default hex.
    return m_game->m_map.GetWidth() > 1 || m_game->m_map.GetHeight() > 1;
}

void CGameFrame::HideMapForHandOver()
{
    m_stackWnd->ShowStackWindow(false);
    m_mapView->SetVeiled(true);
    m_infoBox->SetVeiled(true);
    m_stackWnd->SetVeiled(true);
    m_statusBar.SetPaneText(1, std::string());
    if (platform::IWindowHost* host = m_mapView->Host())
        host->Update();
}

void CGameFrame::ShowMapAfterHandOver()
{
    if (!m_mapView->IsVeiled())
        return;
    // The panels drawn afresh for the battle now loaded, as its viewer sees
    // it, before they show. The hot spot the other side left on its own
    // unseen units goes where this side sees something: its formation's
    // centre, else the first hex it may look at.
    HexPos current = m_mapView->RotateHex(m_mapView->GetHotSpot());
    if (IsHexHiddenFromPlayer(current.column, current.row)) {
        m_game->GetFormationCentre(current, nullptr);
        const auto seen = [&](HexPos hex) {
            return m_game->m_map.IsOnMap(hex.column, hex.row) && !IsHexHiddenFromPlayer(hex.column, hex.row);
        };
        for (int i = 0, n = m_game->m_map.GetWidth() * m_game->m_map.GetHeight(); !seen(current) && i < n; ++i)
            current = { i / m_game->m_map.GetHeight(), i % m_game->m_map.GetHeight() };
        const HexPos v = m_mapView->RotateHex(current);
        m_mapView->SetHotSpot(v.column, v.row);
    }
    ShowHexInfo(current.column, current.row);
    m_mapView->SetVeiled(false);
    m_infoBox->SetVeiled(false);
    m_stackWnd->SetVeiled(false);
    ShowCoordinates(current.column, current.row);
}

bool CGameFrame::IsHexHiddenFromPlayer(int x, int y) const
{
    const CGame& game = *m_game;
    if (!game.m_map.IsOnMap(x, y) || !game.m_stacks.Contains(x, y) || game.m_stacks.At(x, y).IsEmpty())
        return false;
    return game.IsSideHidden(game.SideInHex(x, y)) && !game.HexHasUnits(x, y) && !game.IsOccupiedHexContacted(x, y);
}

void CGameFrame::UpdateStatusTexts()
{
    if (!HasBattle()) {
        // No side to move, no turn: the bar says nothing of a battle.
        m_statusBar.SetValues({});
        SetStatusText(std::string());
        return;
    }
    const int side = m_game->m_map.GetSide() == 1 ? 1 : 0;
    CGameStatusBar::Values values;
    values.battle = true;
    values.nations[0] = m_game->m_sideNations[side][0];
    values.nations[1] = m_game->m_sideNations[side][1];
    const bool hidden = m_game->IsSideInfoHidden(side);
    values.sideValue = hidden ? -1 : m_game->m_airPower[side];
    values.starshells = hidden ? -1 : m_game->m_starshells[side];
    values.night = m_game->m_night != 0;
    values.currentTurn = m_game->GetCurrentTurn();
    values.turnCount = m_game->GetTurnCount();
    m_statusBar.SetValues(values);
    if (m_campaignSetupMode) {
        SetStatusText("Campaign Setup Mode");
    } else {
        String title;
        GetTitleText(title);
        SetStatusText(title.str());
    }
}

void CGameFrame::ShowHexInfo(int x, int y, const std::vector<int>& selected)
{
    m_infoBox->SetHex(x, y, selected);
    if (!m_options.list)
        m_stackWnd->SetFromSelection(x, y, selected);
    ShowCoordinates(x, y);
}

void CGameFrame::SelectAllInCurrentHex()
{
    const HexPos current = m_mapView->RotateHex(m_mapView->GetHotSpot());
    const HexPos shown = m_infoBox->GetHex();
    if (shown.column != current.column || shown.row != current.row)
        ShowHexInfo(current.column, current.row);
    m_infoBox->SelectAll();
}

void CGameFrame::SetCurrentHex(int x, int y)
{
    const HexPos v = m_mapView->RotateHex(HexPos { x, y });
    m_mapView->SetHotSpot(v.column, v.row);
    ShowHexInfo(x, y);
}

void CGameFrame::SelectUnitsInHex(int x, int y, const std::vector<int>& selected)
{
    m_mapView->SelectHexAndUnits(x, y, selected.data(), static_cast<int>(selected.size()));
    ShowHexInfo(x, y, selected);
}

void CGameFrame::RefreshHex(int x, int y)
{
    const HexPos current = m_mapView->RotateHex(m_mapView->GetHotSpot());
    const bool isCurrent = current.column == x && current.row == y;
    if (isCurrent)
        m_mapView->ClearSelectedStackUnits();
    m_mapView->RepaintHex(x, y);
    if (isCurrent)
        ShowHexInfo(x, y);
}

void CGameFrame::RefreshCurrentHex()
{
    const HexPos current = m_mapView->RotateHex(m_mapView->GetHotSpot());
    m_mapView->ClearSelectedStackUnits();
    m_mapView->RepaintHex(current.column, current.row);
    ShowHexInfo(current.column, current.row);
}

void CGameFrame::RefreshAfterMove(int x1, int y1, int x2, int y2)
{
    m_game->ClearFireTrace();
    m_mapView->RepaintSpan(x1, y1, x2, y2);
    const HexPos current = m_mapView->RotateHex(m_mapView->GetHotSpot());
    const auto isCurrent = [&](int x, int y) { return current.column == x && current.row == y; };
    if (m_game->m_map.IsOnMap(x1, y1)) {
        m_mapView->ClearSelectedStackUnits();
        if (x1 != x2 || y1 != y2)
            m_mapView->RepaintHex(x1, y1);
        if (isCurrent(x1, y1))
            ShowHexInfo(x1, y1);
    }
    HexList undoHexes;
    m_game->CollectUndoHexes(undoHexes);
    if (undoHexes.IsEmpty())
        m_mapView->RepaintHex(x2, y2);
    else
        m_mapView->RepaintHexList(undoHexes);
    if (isCurrent(x2, y2))
        ShowHexInfo(x2, y2);
    m_mapView->UpdateHexFireEffect(x2, y2);
}

void CGameFrame::MarkHexChanged(int x, int y, bool makeCurrent)
{
    SetModifiedFlag(true);
    m_mapView->UpdateHexFireEffect(x, y);
    m_mapView->RepaintHexAndNeighbours(x, y);
    if (makeCurrent)
        SetCurrentHex(x, y);
}

void CGameFrame::RepaintNeighbours(int x, int y)
{
    for (HexSide side = HexSide::North; side.IsValid(); side.Next()) {
        HexPos next;
        if (m_game->m_map.GetNeighbour(side, x, y, next))
            m_mapView->RepaintHex(next.column, next.row);
    }
}

void CGameFrame::ScrollToHex(int x, int y, bool centre)
{
    if (!m_mapView->IsHexInCentralView(x, y, centre)) {
        // Out of the way while the map scrolls under it.
        const bool shown = m_stackWnd->IsShown();
        m_stackWnd->ShowStackWindow(false);
        UpdateMapWindows();
        // The scroll listener leaves it out of the way meanwhile.
        m_scrollingToHex = true;
        m_mapView->ScrollHexIntoView(x, y, centre);
        m_scrollingToHex = false;
        m_stackWnd->ShowStackWindow(shown);
    }
    SetCurrentHex(x, y);
}

void CGameFrame::ClearAssaultDisplay()
{
    if (!m_game->HasAssault())
        return;
    const HexPos hex = m_game->m_assaultHex;
    m_game->ClearAssault();
    m_mapView->RepaintHexAndNeighbours(hex.column, hex.row);
}

void CGameFrame::UpdateMapWindows()
{
    // Marks the battle set or dropped on the way (a mission that landed, a
    // trace cleared) are brought up to date first.
    m_mapView->RepaintChangedMarks();
    if (m_mapView->Host())
        m_mapView->Host()->Update();
    if (m_infoBox->Host())
        m_infoBox->Host()->Update();
}

void CGameFrame::RefreshStackWindow()
{
    if (m_options.list || !m_created || m_scrollingToHex)
        return;
    const HexPos current = m_mapView->RotateHex(m_mapView->GetHotSpot());
    const HexPos shown = m_infoBox->GetHex();
    if (shown.column == current.column && shown.row == current.row)
        m_stackWnd->SetFromSelection(current.column, current.row, m_infoBox->GetSelectedIndices());
    else
        m_stackWnd->SetStackEntry(current.column, current.row, 0);
}

void CGameFrame::RefreshPanels()
{
    m_infoBox->Refresh();
    RefreshStackWindow();
}

void CGameFrame::ShowChangedHex(int x, int y)
{
    const HexPos shown = m_infoBox->GetHex();
    const HexPos current = m_mapView->RotateHex(m_mapView->GetHotSpot());
    const bool isShown = shown.column == x && shown.row == y;
    if (isShown && !m_infoBox->ListsStack()) {
        m_infoBox->SetHex(x, y);
        RefreshStackWindow();
    } else if (isShown || (current.column == x && current.row == y)) {
        RefreshPanels();
    }
}

void CGameFrame::SelectListUnit(int index, bool select)
{
    m_infoBox->SelectUnit(index, select);
    if (!m_options.list) {
        const HexPos current = m_mapView->RotateHex(m_mapView->GetHotSpot());
        m_stackWnd->SetStackEntry(current.column, current.row, index);
    }
}

HexPos CGameFrame::FindForceHex()
{
    const HexMap& map = m_game->m_map;
    for (int c = 0; c < map.GetWidth(); ++c) {
        for (int r = 0; r < map.GetHeight(); ++r) {
            int index = 0;
            for (const UnitNode* node = m_game->m_stacks.At(c, r).Head(); node; node = node->next, ++index) {
                if (node->value.m_node && node->value.m_node->m_id == m_campaignForceId) {
                    if (!m_options.list)
                        m_stackWnd->SetStackEntry(c, r, index);
                    return { c, r };
                }
            }
        }
    }
    HexPos centre { -1, -1 };
    m_game->GetFormationCentre(centre, nullptr);
    return centre;
}

void CGameFrame::SyncHexDisplay()
{
    const HexPos current = m_mapView->RotateHex(m_mapView->GetHotSpot());
    const int index = m_mapView->GetLastStackIndex();
    const HexPos shown = m_infoBox->GetHex();
    const bool differs = shown.column != current.column || shown.row != current.row;
    if (index < 0) {
        // The idle view is a 3D one, whose effects may have changed the hex.
        if (differs || !m_mapView->Is2D())
            ShowHexInfo(current.column, current.row);
        return;
    }
    if (differs)
        ShowHexInfo(current.column, current.row);
    if (m_options.list)
        m_infoBox->SelectUnit(index, true);
    else
        m_stackWnd->SetStackEntry(current.column, current.row, index);
}

void CGameFrame::ClearMarkedHex()
{
    UpdateStatusTexts();
    const HexPos marked = m_game->m_blockingHex;
    m_game->m_blockingHex = { -1, -1 };
    if (m_game->m_map.IsOnMap(marked.column, marked.row))
        m_mapView->RepaintHex(marked.column, marked.row);
}

void CGameFrame::ClearUndoDisplay()
{
    HexList hexes;
    m_game->CollectUndoHexes(hexes);
    m_game->ClearUndo();
    m_mapView->RepaintHexList(hexes);
}

bool CGameFrame::ReadBattleFile(const std::string& path)
{
    std::string previous = GetPathName();
    const bool modified = IsModified();
    SetPathName(path);
    std::ifstream in(path);
    if (!in) {
        ShowBox("Unable to open battle file", "File Open Error", kBoxOk | kBoxIconExclamation);
        SetPathName(KeepsDocumentOnFailedRead() ? std::move(previous) : std::string());
        SetModified(KeepsDocumentOnFailedRead() && modified);
        return false;
    }
    if (!ReadDocument(in)) {
        ShowBox(WithReadErrorReason("Error reading battle file"), "File Read Error", kBoxOk | kBoxIconExclamation);
        if (KeepsDocumentOnFailedRead()) {
            // The battle in play stays, and so does the file it belongs to.
            SetPathName(std::move(previous));
            SetModified(modified);
            return false;
        }
        // Nothing may save the emptied battle over the file it failed to read.
        SetPathName({});
        SetModified(false);
        return false;
    }
    return true;
}

void CGameFrame::CheckScenarioDataChanged()
{
    if (!m_game->CheckFilesChanged())
        return;
    if (ShowBox("Scenario data has changed.  Do you want to reload?", "Scenario Data Change",
            kBoxYesNo | kBoxIconExclamation)
        != kAnswerYes)
        return;
    if (!QuerySaveChanges())
        return;
    const std::string path = GetPathName();
    const String error = m_game->ReloadKeepingBattle();
    if (!error.IsEmpty())
        ShowBox(error.str(), "Startup Error", kBoxOk | kBoxIconExclamation);
    m_mapView->AttachBattle(m_game->m_terrain, true);
    if (!path.empty())
        ReadBattleFile(path);
}

void CGameFrame::UpdateTurnMenu()
{
    MenuModel& menu = m_resources.menu;
    if (m_game->IsOptionSet(0x80)) {
        menu.SetTopLabel(1, "&Phase");
        menu.ReplaceItem(201, 202, "&Next (Ctrl-N)");
        menu.SetItemKey(202, "");
        m_toolBar.ReplaceButton(201, 202);
    } else {
        menu.SetTopLabel(1, "&Turn");
        menu.ReplaceItem(202, 201, "&Next");
        menu.SetItemKey(201, m_resources.accelerators.KeyText(FrameResources::kNextPhase));
        m_toolBar.ReplaceButton(202, 201);
    }
    if (Host())
        Host()->MenuChanged();
}

// ---- options ----

void CGameFrame::LoadOptions()
{
    Profile& profile = Services().profile;
    const auto flag
        = [&](const char* key, bool defaultValue) { return profile.GetInt(kOptions, key, defaultValue ? 1 : 0) != 0; };
    const auto ranged = [&](const char* key, int defaultValue, int last) {
        const int value = profile.GetInt(kOptions, key, defaultValue);
        return value >= 0 && value <= last ? value : defaultValue;
    };
    m_options.prompt = flag("prompt", true);
    m_options.menu = flag("menu", false);
    m_options.title = flag("title", false);
    m_options.sound = flag("sound", true);
    m_options.music = flag("music", true);
    m_options.background = flag("background", false);
    m_options.save = flag("save", true);
    m_options.bullet = flag("bullet", false);
    m_options.last = flag("last", false);
    m_options.initial = ranged("initial", 0, 4);
    m_options.list = flag("list", false);
    m_options.tracking = flag("tracking", true);
    m_options.details = ranged("details", 0, 3);
    m_options.objectives = flag("objectives", true);
    m_options.fast = flag("fast", false);
    m_options.human = flag("human", false);
    m_options.ask = flag("ask", false);

    // The view's flags from their start state to the stored value.
    CMapView& view = *m_mapView;
    view.m_beepOnError = flag("beep", true);
    view.m_smoothScroll = flag("smooth", true);
    if (flag("hide", true) != view.IsHide3DHotSpot())
        view.ToggleHide3DHotSpot();
    if (flag("blink", true) != view.IsBlinkEnabled())
        view.ToggleHotSpotBlink();
    view.SetEdgeScroll(flag("auto", true));
    if (flag("icons", true) != view.AreGraphicalIcons())
        view.ToggleGraphicalIcons();
    if (flag("outlines", false) != view.AreHexOutlinesShown())
        view.ToggleHexOutlines();
    if (flag("special", true) != view.AreSpecialIcons())
        view.ToggleSpecialIcons();
    if (m_options.objectives != view.AreObjectivesShown())
        view.ToggleObjectives();
}

void CGameFrame::SaveOptions()
{
    // A signal may end the program before the window was made.
    if (!m_mapView)
        return;
    Profile& profile = Services().profile;
    const CMapView& view = *m_mapView;
    const auto put = [&](const char* key, int value) { profile.SetInt(kOptions, key, value); };
    put("prompt", m_options.prompt);
    put("beep", view.m_beepOnError);
    put("title", m_options.title);
    put("hide", view.IsHide3DHotSpot());
    put("blink", view.IsBlinkEnabled());
    put("auto", view.IsEdgeScroll());
    put("smooth", view.m_smoothScroll);
    put("sound", m_options.sound);
    put("music", m_options.music);
    put("background", m_options.background);
    put("icons", view.AreGraphicalIcons());
    put("save", m_options.save);
    put("bullet", m_options.bullet);
    put("list", m_options.list);
    put("last", m_options.last);
    put("menu", m_options.menu);
    put("tracking", m_options.tracking);
    put("objectives", m_options.objectives);
    put("initial", m_options.last ? view.GetViewMode() : m_options.initial);
    put("outlines", view.AreHexOutlinesShown());
    put("details", m_options.details);
    put("fast", m_options.fast);
    put("human", m_options.human);
    put("ask", m_options.ask);
    put("special", view.AreSpecialIcons());
    profile.Flush();
}

// ---- modes, keys and reports ----

bool CGameFrame::IsMoveMode() const { return m_moveMode != Services().keys.Current().ctrl; }

void CGameFrame::ApplyMoveMode()
{
    const bool move = IsMoveMode();
    m_mapView->SetCursorKind(move ? 0 : 1);
    if (m_options.tracking)
        m_mapView->SetHoverTracking(!move);
}

void CGameFrame::OnToggleMoveFire(int /*id*/)
{
    m_moveMode = !m_moveMode;
    ApplyMoveMode();
}

void CGameFrame::OnUpdateMoveFire(CmdUI& ui)
{
    ui.checked = !IsMoveMode();
    // Pressing or releasing Ctrl shows at the next idle update.
    ApplyMoveMode();
}

void CGameFrame::ToggleContinuousMode()
{
    m_continuousMode = !m_continuousMode;
    bool changed = false;
    if (m_continuousMode) {
        for (int side = 0; side < 2; ++side)
            if (m_game->m_aiMode[side] == kAiManual) {
                m_game->SetSideComputer(side);
                changed = true;
            }
    } else {
        changed = GiveBackSides();
    }
    // Under its box already, the bar says who plays now. Only a side given
    // back counts as a change of the battle, as it did before the bar
    // followed: turning continuous mode on leaves the modified flag alone.
    if (changed && m_continuousMode)
        ShowSideModes();
    else if (changed)
        AfterSideModesChanged();
    ShowBox(m_continuousMode ? "Continuous mode on" : "Continuous mode off", "Continuous Mode", kBoxOk);
}

void CGameFrame::AfterSideModesChanged()
{
    SetModifiedFlag(true);
    ShowSideModes();
}

void CGameFrame::ShowSideModes()
{
    m_mapView->Redraw();
    RefreshCurrentHex();
    if (m_options.fast)
        for (int side = 0; side < 2; ++side)
            m_mapView->m_fastSide[side] = m_game->m_aiMode[side] != kAiManual;
    // The side to move's text says " A/I Control" while the computer plays it.
    UpdateStatusTexts();
}

void CGameFrame::OnToggleCursorFollow(int /*id*/) { m_mapView->ToggleCursorFollow(); }

void CGameFrame::OnScrollCommand(int id)
{
    switch (id) {
    case 1701:
        m_mapView->ScrollLineUp();
        break;
    case 1702:
        m_mapView->ScrollLineDown();
        break;
    case 1703:
        m_mapView->ScrollLineLeft();
        break;
    default:
        m_mapView->ScrollLineRight();
        break;
    }
}

void CGameFrame::OnCentreCurrentHex(int /*id*/)
{
    const HexPos current = m_mapView->RotateHex(m_mapView->GetHotSpot());
    m_mapView->ScrollHexIntoView(current.column, current.row, true);
}

void CGameFrame::SyncMoveModeWithPhase()
{
    // The mode byte is set for the phase, whatever key is down now: a Ctrl
    // still held (the Ctrl of Ctrl+N) inverts it only while it stays held.
    const bool fire = m_game->IsOptionSet(0x80) && m_game->m_map.GetPhase() == 1;
    if (m_moveMode == fire)
        OnToggleMoveFire(1601);
}

int CGameFrame::ShowMessage(const std::string& text, const std::string& caption, int type)
{
    if (m_continuousMode || IsStopAsked())
        return kAnswerOk;
    const int answer = ShowBox(text, caption, type);
    if (m_mapView->Host())
        m_mapView->Host()->Update();
    return answer;
}

void CGameFrame::ShowHqReport(const std::string& text, int side)
{
    if (text.empty() || m_game->IsSideInfoHidden(side) || IsStopAsked())
        return;
    CCommandDialog report(Services());
    report.SetTexts(side == 1 ? "Communist HQ Report" : "NATO HQ Command Report", text);
    report.SetAutoClose(m_continuousMode);
    // One that closes by itself while the computer plays stands beside the
    // window, as the results window does, and keeps the keys typed into it.
    RunReport(report, m_continuousMode && IsComputerPlaying());
}

int CGameFrame::RunReport(platform::ui::Dialog& report, bool beside)
{
    // Beside the window, the battle window's menus and tool bar answer
    // while it shows; what the player does to the battle window (keys, also
    // those typed into the report, clicks, commands) waits for the end of
    // the computer's step, as under the map's pictures; the help and the
    // menu bar answer at once.
    if (beside)
        report.SetRunBeside([this] { return IsStopAsked() || Services().pump.IsInterrupted(); });
    else
        report.SetRunBeside(nullptr);
    std::optional<platform::InputHoldScope> hold;
    if (beside)
        hold.emplace(Services().inputHold);
    const int end = Services().dialogs.RunModal(report);
    hold.reset();
    if (m_mapView->Host())
        m_mapView->Host()->Update();
    return end;
}

// False is a cancel: the computer's phase stops at its next safe point. A
// close or a command such as New Battle asked for is one too, before the
// report or during its pause, so nothing goes on playing behind it.
bool CGameFrame::ShowResultReport(int level, const std::string& title, const std::string& text, int delayMs)
{
    if (IsStopAsked())
        return false;
    // What the report speaks of shows on the map as a full repaint would
    // show it: a fire's trace drawn whole, the last one's gone.
    m_mapView->RepaintChangedMarks();
    // (A command taken while a report stands beside the window never opens
    // the one results window a second time.)
    if (m_options.details >= level && !m_results->IsRunning()) {
        m_results->SetTexts(text, title.empty() ? nullptr : title.c_str());
        // While the computer plays (its phase start too), a report that
        // closes by itself stands beside the battle window; one that waits
        // for the player (higher details) stands over it.
        return RunReport(*m_results, m_options.details < 2 && IsComputerPlaying()) == kEndOk;
    }
    if (delayMs != 0)
        PumpMessagesFor(delayMs);
    return !IsStopAsked();
}

void CGameFrame::PumpMessagesFor(int ms) { Services().pump.WaitFor(ReportPauseMs(ms)); }

bool CGameFrame::FindPathToHex(HexList& path, int x1, int y1, int x2, int y2) const
{
    CGamePathSearch::ExtractPath(path, m_reachable, x1, y1, x2, y2);
    return path.IsEmpty();
}

void CGameFrame::OnInfoBoxSelection()
{
    const std::vector<int> selected = m_infoBox->GetSelectedIndices();
    m_mapView->SetSelectedStackUnits(selected.data(), int(selected.size()));
    ShowReachableHexes();
    if (m_mapView->IsCommandRangeShown())
        ShowCommandRange();
    if (m_mapView->GetHighlightMode() == CDisplayView::kHighlightOrganisation)
        HighlightSelectedOrganization();
    if (m_mapView->IsRangeShown())
        ShowRangeOfSelection();
}

void CGameFrame::ShowReachableHexes()
{
    if (!m_mapView->AreReachableHexesShown())
        return;
    const std::vector<int> selected = m_infoBox->GetSelectedIndices();
    if (selected.empty())
        return;
    WaitCursor wait(Services().cursors);
    const HexPos hex = m_infoBox->GetHex();
    m_reachable.Free();
    if (!m_game->IsSideInfoHidden(m_game->SideInHex(hex.column, hex.row))) {
        std::vector<int> positions;
        for (int index : selected)
            positions.push_back(index + 1);
        m_game->FindReachableHexes(hex.column, hex.row, positions.data(), int(positions.size()), m_reachable);
    }
    HexList hexes;
    for (const SearchStep& step : m_reachable)
        hexes.Append(HexPos { step.column, step.row });
    m_mapView->SetReachableHexes(hexes);
}

namespace {

// The selected units of the info box's hex, in list order.
std::vector<UnitNode*> SelectedUnits(CGame& game, const CInfoBoxWnd& infoBox)
{
    std::vector<UnitNode*> units;
    const HexPos hex = infoBox.GetHex();
    if (!game.m_map.IsOnMap(hex.column, hex.row))
        return units;
    const std::vector<int> selected = infoBox.GetSelectedIndices();
    UnitNode* node = game.m_stacks.At(hex.column, hex.row).Head();
    for (int index = 0; node; ++index, node = node->next)
        if (std::find(selected.begin(), selected.end(), index) != selected.end())
            units.push_back(node);
    return units;
}

} // namespace

void CGameFrame::ShowRangeOfSelection()
{
    const std::vector<UnitNode*> units = SelectedUnits(*m_game, *m_infoBox);
    if (units.empty())
        return;
    const HexPos hex = m_infoBox->GetHex();
    if (m_game->IsSideInfoHidden(m_game->SideInHex(hex.column, hex.row)))
        m_mapView->ClearRange();
    else
        m_mapView->ShowRange(units.front()->value, hex.column, hex.row);
}

void CGameFrame::HighlightSelectedOrganization()
{
    const std::vector<UnitNode*> units = SelectedUnits(*m_game, *m_infoBox);
    if (units.empty() || !units.front()->value.m_node)
        return;
    const OrgNode* node = units.front()->value.m_node;
    m_mapView->HighlightOrganization(node->m_parent ? node->m_parent : node);
}

void CGameFrame::ShowCommandRange()
{
    const HexPos hex = m_infoBox->GetHex();
    for (UnitNode* unit : SelectedUnits(*m_game, *m_infoBox)) {
        const PlacedUnit& value = unit->value;
        const bool artillery = value.m_type && value.m_type->IsArtillery();
        if (artillery || (value.m_node && value.m_node->IsFirstNonLeaderOfCompany())) {
            m_mapView->SetCommandRangeHexes(SupplyEntry { unit, hex.column, hex.row });
            return;
        }
    }
}
