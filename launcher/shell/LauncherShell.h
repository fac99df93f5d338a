#pragma once
// The launcher's window: one 640 x 480 picture, full screen, showing one
// screen at a time. Screens are registered by id; a handler asks for another
// screen and the shell switches at its next tick (timer 1, every 550 ms);
// 99 ends the launcher. Each handler that changes what is shown repaints
// once: the current screen paints the back buffer, a copy of it takes the
// screen's text and is presented.
//
// The shell owns what the screens share: the backdrop, the controls sheets,
// the glyph font, the portraits and medals, the music, the please-wait box,
// the launcher's random source and its campaign and generator state.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/campaign/BattleResult.h"
#include "launcher/campaign/CampaignContext.h"
#include "launcher/generator/BattleGenerator.h"
#include "launcher/shell/BitmapFont.h"
#include "launcher/shell/Image16.h"
#include "launcher/shell/LauncherRandom.h"
#include "launcher/shell/LauncherScreen.h"
#include "launcher/shell/LeaderPortraits.h"
#include "launcher/shell/MciAudioPlayer.h"
#include "launcher/shell/PleaseWait.h"
#include "launcher/shell/ScenarioFileList.h"
#include "platform/audio/StreamPlayer.h"
#include "platform/core/Services.h"
#include "platform/gfx/Font.h"
#include "platform/window/PictureWindow.h"

// The launcher's own command line, as the main program writes it: "-i"
// after an ordinary battle (no intro), "-k A B <file>" after a campaign
// battle. "-k" anywhere is tested first.
bool HasIntroSkipOption(std::string_view commandLine);
bool HasCampaignResultOption(std::string_view commandLine);
// The text after the third blank, whole (blanks included); empty when there
// are fewer than three.
std::string GetCommandLineFileName(std::string_view commandLine);

class LauncherShell final : public platform::PictureWindow {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr ScreenId kMainMenu = 0;
    static constexpr ScreenId kGameType = 1;
    static constexpr ScreenId kCampaignSelect = 2;
    static constexpr ScreenId kRandomMap = 6;
    static constexpr ScreenId kScenarioChooser = 8;
    static constexpr ScreenId kCampaignStatus = 4;
    static constexpr ScreenId kNewCampaign = 5;
    static constexpr ScreenId kBriefing = 9;
    static constexpr ScreenId kCampaignHistory = 11;
    static constexpr ScreenId kCommandReview = 12;
    static constexpr ScreenId kCommanderFate = 13;
    static constexpr ScreenId kQuit = 99;
    static constexpr ScreenId kNoScreen = -1;
    static constexpr int kTimerId = 1;
    static constexpr int kTimerMs = 550;
    // The programs the launcher starts, besides the main program "vl" (name
    // or path in "Programs" of Velmora.ini; empty by default).
    static constexpr std::string_view kProgramsSection = "Programs";

    LauncherShell(platform::Services& services, platform::audio::StreamPlayer& sounds);
    ~LauncherShell() override;

    // Screens are registered before Start; the shell owns them.
    void RegisterScreen(ScreenId id, std::unique_ptr<LauncherScreen> screen);
    bool HasScreen(ScreenId id) const { return Screen(id) != nullptr; }

    // Loads the shared pictures, enters the main menu and reads the command
    // line (the program's arguments joined by blanks). Before the window.
    void Start(std::string_view commandLine);

    // What the screens use.
    void RequestScreen(ScreenId id) { m_requestedScreen = id; }
    ScreenId CurrentScreen() const { return m_currentScreen; }
    ScreenId RequestedScreen() const { return m_requestedScreen; }
    platform::Services& Services() { return m_services; }
    platform::gfx::Surface& BackBuffer() { return m_backBuffer; }
    Image16& Backdrop() { return m_backdrop; }
    const Image16& ControlsSheet() const { return m_controlsSheet; }
    const Image16& Controls4Sheet() const { return m_controls4Sheet; }
    const BitmapFont& Font() const { return m_font; }
    // How wide a text is written on the screens (their font, not the glyph
    // sheet's).
    int TextWidth(std::string_view text) const;
    const LeaderPortraits& Portraits() const { return m_portraits; }
    LauncherRandom& Random() { return m_random; }
    CampaignContext& Campaign() { return m_campaign; }
    BattleGeneratorContext& Generator() { return m_generator; }

    // The data folder of "Install"/"CDROM" in the profile, with a "/", read
    // at each call; empty when none is set (files of the current folder).
    std::string GetCdPath() const;

    // Music: ends for good (before another program starts).
    void StopMusic();
    const std::string& MusicFileName() const { return m_musicFileName; }
    bool IsMusicPlaying() const { return m_music && m_music->IsOpen(); }
    // A short sound of the screens; a new one replaces the one playing.
    void PlayInterfaceSound(std::string_view file);
    // There is no intro movie: starts nothing, tells nothing.
    void PlayIntroMovie() { }

    void ShowPleaseWait(std::uint16_t templateId) { m_pleaseWait.Show(templateId); }
    void HidePleaseWait() { m_pleaseWait.Hide(); }

    // Starts "vl" or one of the configured programs with these arguments;
    // false, with an "Error" box naming the program and the reason, when it
    // is not configured or does not start.
    bool StartProgram(std::string_view program, const std::vector<std::string>& args);
    // Whether "Programs" of Velmora.ini names one ("vl" always is).
    bool HasProgram(std::string_view program) const;
    // The main menu's way out: "qb" with the data path when one is set, then
    // the end; without one the launcher just ends. A "qb" that does not
    // start is told and the launcher stays.
    void ExitThroughQb();

    // What the game-type screen chose, for the chooser: the type letter ('S'
    // against the computer, 'M' hosting, 'C' joining a network battle, 'E'
    // by e-mail, 'H' hot seat) and a new scenario or a saved battle.
    char m_gameTypeLetter = 'S';
    bool m_newGame = true;
    GameSelection CurrentGameSelection() const { return { m_gameTypeLetter, m_newGame }; }
    // The listed battle files, their sort order and the display lines that
    // the chooser and the campaign screens fill and show.
    ScenarioFileList m_scenarioList;
    std::int32_t m_sortMode = kSortBySize;
    WrappedLineTable m_wrappedLineTable;

    // After "-k": what the first screen shows.
    bool m_fateCampaignOver = false;
    bool m_fateCommanderHit = false;
    bool m_fatePromotion = false;
    bool m_fateDecoration = false;
    std::string m_fateDecorationName;
    std::string m_fateEndText;
    bool m_largerCommandOffered = false;
    bool m_introPending = false;
    bool m_musicStartPending = true;

    // How a "-k" result is applied: ApplyCampaignBattleResult (tests give
    // outcomes of their own).
    std::function<CampaignBattleOutcome(CampaignContext&, std::string_view, std::int32_t, std::int32_t)>
        applyCampaignResult = ApplyCampaignBattleResult;

    // The campaign patch picture the campaign screens show for a campaign
    // without a portrait: loaded on its first drawing (an attempt that found
    // no picture is remembered too) and dropped when the campaign shown may
    // change.
    std::unique_ptr<Image16> m_patchImage;
    bool m_patchImageTried = false;

    // How many paints have run (tests).
    int PaintCount() const { return m_paints; }

    // Window
    int OnCreate() override;
    void OnDestroy() override;
    void OnTimer(int id) override;
    void OnMouse(const platform::MouseEvent& event) override;
    void OnKey(const platform::KeyEvent& event) override;

private:
    LauncherScreen* Screen(ScreenId id) const;
    void SwitchScreen();
    void OnLauncherTimer();
    void ApplyCampaignBattleCommand(std::string_view commandLine);
    void StartMusic();
    void OnMusicNotify();
    void Invalidate() { m_invalid = true; }
    // Paints when a handler invalidated.
    void PaintIfInvalid();
    void PaintLauncherWindow();
    void ShutdownLauncher();

    platform::Services& m_services;
    platform::audio::StreamPlayer& m_sounds;
    std::map<ScreenId, std::unique_ptr<LauncherScreen>> m_screens;
    ScreenId m_currentScreen = 0;
    ScreenId m_requestedScreen = 0;

    platform::gfx::Surface m_backBuffer { kWidth, kHeight, 0 };
    platform::gfx::Surface m_shown { kWidth, kHeight, 0 };
    Image16 m_backdrop { kWidth, kHeight };
    Image16 m_controlsSheet;
    Image16 m_controls4Sheet;
    BitmapFont m_font { 16, 16, 8 };
    LeaderPortraits m_portraits;
    platform::gfx::Font m_overlayFont;

    std::unique_ptr<MciAudioPlayer> m_music;
    std::string m_musicFileName;
    int m_interfaceSound = 0;
    PleaseWaitBox m_pleaseWait;

    LauncherRandom m_random;
    CampaignContext m_campaign;
    BattleGeneratorContext m_generator;

    bool m_invalid = false;
    bool m_started = false;
    bool m_shutDown = false;
    int m_paints = 0;
    // Notices queued before the shell went find this expired.
    std::shared_ptr<LauncherShell*> m_alive;
};
