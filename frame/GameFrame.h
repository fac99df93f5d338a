#pragma once
// The second layer of the main window: it owns the battle's long-lived
// objects (the game object, the map view, the status bar and tool bar, the
// menu and key tables), lays out the client area, keeps the display in step
// with the game, holds the user's options and defines the hooks through
// which the layers above specialise the frame.

#include <memory>
#include <string>
#include <vector>

#include "ai/Game.h"
#include "frame/CommandLine.h"
#include "frame/DocFrame.h"
#include "frame/FrameResources.h"
#include "frame/GameStatusBar.h"
#include "frame/GameToolBar.h"
#include "frame/InfoBoxWnd.h"
#include "frame/ResultsDialog.h"
#include "frame/SoundPlayerWnd.h"
#include "frame/SoundTable.h"
#include "frame/StackWnd.h"
#include "mapview/MapView.h"
#include "model/Random.h"
#include "rules/GamePathSearch.h"

// The user's options kept by the frame (the view keeps the others).
struct FrameOptions {
    bool prompt = true;
    bool menu = false;
    bool title = false;
    bool sound = true;
    bool music = true;
    bool background = false;
    bool save = true;
    bool bullet = false;
    bool last = false;
    int initial = 0; // view mode at start: 0..4
    bool list = false;
    bool tracking = true;
    int details = 0; // report detail 0..3
    bool objectives = true;
    bool fast = false;
    bool human = false;
    bool ask = false;
};

class CPictureDialog;

class CGameFrame : public CDocFrame {
public:
    static constexpr int kProductVersionMajor = 1;

    // The game object reads its data files in the working folder.
    CGameFrame(platform::Services& services, FrameResources resources);
    ~CGameFrame() override;

    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(platform::Size client) override;
    void OnActivate(bool active) override;
    void OnFirstShow() override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(platform::ui::CmdUI& ui) override;
    void OnMenuHelp(int id) override;
    void OnKey(const platform::KeyEvent& event) override;
    // Help's books and the menu bar, while a picture plays on the map.
    bool AnswersWhileInputHeld(int id) const override;
    const platform::ui::MenuModel* GetMenu() const override { return &m_resources.menu; }
    const platform::ui::Accelerators* GetAccelerators() const override { return &m_resources.accelerators; }

    // ---- hooks (the first six are the document's) ----
    virtual void ClearOrderAids() { }
    virtual void OnBattleLoaded();
    // The refresh for the side now to move, with the report text to show
    // (empty for none); false when the user cancelled a box on the way.
    virtual bool BeginPlayerTurn(const String& text);
    virtual void GetTitleText(String& out);
    virtual bool EndPhase(bool /*flag*/) { return true; }
    virtual void RedrawUnitIcons();
    virtual bool IsLocalInControl() { return true; }
    // Whether the panels show only the other side's units that the watching
    // side has spotted, whatever the options show of that side (a replay).
    virtual bool FollowsWatchersFog() const { return false; }
    // Whether the computer plays: its turn driver runs, or the phase it is
    // to play is starting (its reports, what lands, its phase box).
    virtual bool IsComputerPlaying() const { return false; }
    // Once, after the first show; false when a start-up error was shown.
    virtual bool RunStartup();
    std::string ReadErrorReason() const override { return m_game->m_battleReadError.str(); }
    // The start of the new phase; the flag lets the computer play it.
    virtual bool AdvancePhase(bool /*flag*/) { return true; }

    // ---- operations of the layers above ----
    void ReportError(const std::string& text);
    void SetStatusText(const std::string& text);
    // Pane 1 names the hex; it stays blank while the map is veiled.
    void ShowCoordinates(int x, int y);
    // The status bar's values and its first pane for the side to move;
    // nothing of a battle when there is none.
    void UpdateStatusTexts();
    // Whether a battle was read (a map of more than the default lone hex).
    bool HasBattle() const;
    // While players change seats neither sees the other's side: the map and
    // the info box show black, whatever redraws them (the hot spot's blink
    // too), and the stack window is put away. The next battle loaded (the
    // new side's, or the replay it watches) brings them back. The status
    // bar's hex pane is blank meanwhile, and the hot spot is taken off a hex
    // whose units the side now in the seat may not see.
    void HideMapForHandOver();
    void ShowMapAfterHandOver();
    // A hex that holds units of a side hidden from the player, none of them
    // shown to him (nor marked by contact).
    bool IsHexHiddenFromPlayer(int x, int y) const;
    bool IsMapHiddenForHandOver() const { return m_mapView->IsVeiled(); }
    // The info box shows the hex with those list entries selected, and so
    // does the stack window unless the Unit List option is on.
    void ShowHexInfo(int x, int y, const std::vector<int>& selected = {});
    void SetCurrentHex(int x, int y);
    // The view's hot spot there with those units marked, then the hex shown.
    void SelectUnitsInHex(int x, int y, const std::vector<int>& selected);
    void RefreshHex(int x, int y);
    void RefreshCurrentHex();
    // After units moved from the first hex to the second.
    void RefreshAfterMove(int x1, int y1, int x2, int y2);
    void MarkHexChanged(int x, int y, bool makeCurrent);
    void RepaintNeighbours(int x, int y);
    // Scrolls the hex into the central half (the centre when asked) with the
    // stack window out of the way, and makes it current.
    void ScrollToHex(int x, int y, bool centre);
    void ClearAssaultDisplay();
    void UpdateMapWindows();
    void RefreshStackWindow();
    void RefreshPanels();
    // A hex changed by another copy's order or a replayed one: the panels
    // that show it are drawn anew, the unit selection kept while the hex
    // holds the same units.
    void ShowChangedHex(int x, int y);
    void SelectListUnit(int index, bool select);
    // The first hex, column by column, holding the campaign force's unit
    // (the stack window shows it), else the formation centre.
    HexPos FindForceHex();
    // The current hex again in the info box and stack window after a click.
    void SyncHexDisplay();
    void ClearMarkedHex();
    void ClearUndoDisplay();
    // Sets the path and reads the battle file through ReadDocument; its
    // boxes on failure, after which the path is empty and nothing modified.
    bool ReadBattleFile(const std::string& path);
    // Asks to reload changed data files and reloads them (and the battle).
    void CheckScenarioDataChanged();
    // The check on activation and resizing: at once when no handler runs,
    // else once when the outermost one ended.
    void RunScenarioDataCheck();
    static constexpr int kDataCheckKind = -2;
    // The input kept while a picture played runs where an exclusive entry
    // would: once no handler runs, or between the computer's steps.
    static constexpr int kHeldInputKind = -4;
    // All units of the current hex selected in the info box.
    void SelectAllInCurrentHex();
    void UpdateTurnMenu();
    void LoadOptions();
    void SaveOptions();
    // The battle changed: the special layer's modified flag.
    virtual void SetModifiedFlag(bool modified) { SetModified(modified); }
    // Who plays a side changed (the A/I menu, continuous mode, a campaign's
    // sides given back): the battle is modified, and what shows follows.
    void AfterSideModesChanged();
    // The map, the hex's panels, the effects' pace and the status bar's
    // texts as the sides are now played, at once.
    void ShowSideModes();

    // ---- modes, keys and reports ----
    // Right-click moves; Ctrl held inverts it.
    bool IsMoveMode() const;
    bool IsContinuousMode() const { return m_continuousMode; }
    void OnToggleMoveFire(int id);
    void OnUpdateMoveFire(platform::ui::CmdUI& ui);
    // This layer's continuous-mode switch (the turn layers call it).
    void ToggleContinuousMode();
    // Continuous mode turned off: a side it took that no menu may give back
    // is given back. Whether a side changed; none here.
    virtual bool GiveBackSides() { return false; }
    void OnToggleContinuous(int id) { (void)id, ToggleContinuousMode(); }
    void OnToggleCursorFollow(int id);
    void OnScrollCommand(int id);
    void OnCentreCurrentHex(int id);
    // Fire mode in the fire phase of a three-phase battle, else move mode.
    void SyncMoveModeWithPhase();
    // A box, skipped (OK) in continuous mode.
    int ShowMessage(const std::string& text, const std::string& caption, int type);
    // The side's headquarters report; nothing for an empty text or a side
    // whose information is hidden.
    void ShowHqReport(const std::string& text, int side);
    // At Report Details `level` and up the results window shows the text
    // (the default caption for an empty title); false when it was cancelled
    // or could not be shown. Below, a non-zero delay keeps the map on the
    // screen that long.
    bool ShowResultReport(int level, const std::string& title, const std::string& text, int delayMs);
    // A report run over the window, or beside it (its input held until it
    // closes); how it ended.
    int RunReport(platform::ui::Dialog& report, bool beside);
    // ---- sounds, effects, music and the end of a battle ----
    // A sound of the sounds folder when Sound Effects is on. It stops the
    // last kept effect sound; with `keep` a later one stops it in turn.
    void PlayWave(const std::string& name, bool keep);
    void PlayMovementSound(const PlacedUnit& unit, int x, int y);
    // The weapon's shot (`firing`) or its impact.
    void PlayWeaponSound(const PlatoonType* type, bool firing);
    void PlayLoadSound();
    // An aircraft of that type, or any ("airplane.wav") for none.
    void PlayAircraftSound(const PlatoonType* aircraft);
    void PlayBombSound(const PlatoonType* aircraft);
    void PlayMineEffect(int x, int y, int hexside);
    void PlayAirStrikeEffect(const PlatoonType* aircraft, int x, int y);
    void PlayAssaultEffect(int x, int y);
    void PlayFireEffect(const PlacedUnit& firer, int x1, int y1, int x2, int y2, bool skipSameHex);
    void PlayStarshellEffect(const PlacedUnit& firer, int x1, int y1, int x2, int y2);
    // One step of a move, from the game's move callback: its sound now and
    // then, the stack window and the move animation.
    void ShowMoveStep(const LastMove& step);
    // A unit placed on the map (the game's picture callback).
    void ShowPictureStep(const PlacementRecord& record);
    // The class of the type's movement sound in that hex: snow and open
    // water have their own.
    int GetMovementSoundClass(const PlatoonType& type, int x, int y) const;
    // The next piece of music or background sound, when either is on.
    void PlayMusic();
    void StopMusic();
    // The music's end notice: the next piece.
    int OnMciNotify(int code);
    // The nation's picture and sound for the result (0 defeat, 1 draw,
    // 2 victory, 3 major victory) of the campaign force.
    void ShowEndOfBattleScreen(int ignored, int result);
    CSoundPlayerWnd& SoundPlayer() { return *m_soundPlayer; }
    const SoundTable& Sounds() const { return *m_sounds; }
    // The draws of sound variants (a time-seeded generator of the frame's
    // own; tests give theirs).
    void SetSoundDraws(CRandomSource& draws) { m_soundDraws = &draws; }
    // The path of the last sound or music asked for (tests).
    const std::string& LastSoundPath() const { return m_lastSoundPath; }
    int MusicId() const { return m_musicId; }
    CPictureDialog* PictureDialog() { return m_pictureDialog.get(); }
    // Set by the move orders before a move: its first step sounds whatever
    // the step count (the special modes read it as their move-start flag).
    bool m_forceSound = false;
    // Handles the events that come for `ms` (a click, a key, a menu opened
    // holds it on); ends early when a top-level request (a close) waits. No
    // wait at all when the pauses are dropped (frame/Pacing.h).
    void PumpMessagesFor(int ms);
    // The way to (x2, y2) from the reachable-hex list; true when it is empty.
    bool FindPathToHex(HexList& path, int x1, int y1, int x2, int y2) const;
    const SearchList& ReachableHexes() const { return m_reachable; }
    void ShowReachableHexes();
    void ShowRangeOfSelection();
    void HighlightSelectedOrganization();
    void ShowCommandRange();
    CResultsDialog& ResultsDialog() { return *m_results; }

    CGame& Game() { return *m_game; }
    const CGame& Game() const { return *m_game; }
    CMapView& MapView() { return *m_mapView; }
    CGameStatusBar& StatusBar() { return m_statusBar; }
    CGameToolBar& ToolBar() { return m_toolBar; }
    CInfoBoxWnd& InfoBox() { return *m_infoBox; }
    CStackWnd& StackWindow() { return *m_stackWnd; }
    int CampaignForceId() const { return m_campaignForceId; }
    // Selection changes in the info box's unit list: the map's aids follow.
    virtual void OnInfoBoxSelection();
    FrameOptions& Options() { return m_options; }
    const FrameResources& Resources() const { return m_resources; }
    platform::ui::MenuModel& Menu() { return m_resources.menu; }
    bool IsCampaignGame() const { return m_campaignGame; }
    bool IsCampaignSetupMode() const { return m_campaignSetupMode; }
    // Set when the scenario's time ran out; each battle read clears it.
    bool IsScenarioOver() const { return m_scenarioOver; }
    // Set by the turn layer when a campaign battle ends.
    CampaignResult m_campaignResult;

    // The tool bar's button set for a screen width (0: a separator); the art
    // tool draws the bitmaps' cells in this order.
    static std::vector<int> ToolBarButtons(int screenWidth);

protected:
    void CreateStatusBar();
    void CreateToolBar();
    void LayoutChildren(platform::Size client);
    // The results window's opening place from the map's place on the screen.
    void PlaceResultsWindow();
    // The view's cursor and hover tracking for the mode as it is now.
    virtual void ApplyMoveMode();

    bool m_campaignGame = false;
    bool m_campaignSetupMode = false;
    bool m_startedByLauncher = false;
    int m_campaignSide = 0;
    int m_campaignForceId = -1;
    bool m_moveMode = true;
    bool m_continuousMode = false;
    bool m_scenarioOver = false;

private:
    FrameResources m_resources;
    std::unique_ptr<CGame> m_game;
    std::unique_ptr<CMapView> m_mapView;
    std::unique_ptr<CInfoBoxWnd> m_infoBox;
    std::unique_ptr<CStackWnd> m_stackWnd;
    std::unique_ptr<CResultsDialog> m_results;
    SearchList m_reachable;
    CGameStatusBar m_statusBar;
    CGameToolBar m_toolBar;
    FrameOptions m_options;
    int m_toolBarHeight = 0;
    bool m_created = false;
    bool m_startupRun = false;
    bool m_scrollingToHex = false;
    std::string m_soundsFolder = ".";
    std::string m_musicFolder = ".";
    // A sound's path: the folder and the name joined by "/", the file found
    // whatever the case of its name.
    std::string SoundPath(const std::string& folder, const std::string& name) const;
    // The program's last effect sound and move-step count start afresh
    // with the frame.
    static void ResetProgramSoundState();
    // 0 to count - 1; 0 for no count.
    int DrawVariant(int count);
    void PlayMusicFile(const std::string& name);
    // The stack window's view of a firer, unless its side is hidden and
    // unspotted there.
    void ShowFiringUnit(const PlacedUnit& firer, int x, int y);
    std::unique_ptr<SoundTable> m_sounds;
    std::unique_ptr<CSoundPlayerWnd> m_soundPlayer;
    CRandomGenerator m_soundRandom;
    CRandomSource* m_soundDraws = &m_soundRandom;
    std::string m_lastSoundPath;
    int m_musicId = 0;
    std::unique_ptr<CPictureDialog> m_pictureDialog;
};
