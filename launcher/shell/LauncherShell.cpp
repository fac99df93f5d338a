/*
 * Runs the launcher window: it owns the registered screens, campaign state, music and interface
 * sounds, and forwards window events to the current screen. Screens only set a requested id; the
 * timer tick switches to it, calling OnLeave then OnEnter, while Start and
 * ApplyCampaignBattleCommand switch at once. Input and ticks mark the window invalid, and a paint
 * has the screen fill a back buffer, copies it to the shown picture and writes the text overlay
 * there. ShutdownLauncher does its work at most once, after Start.
 */
#include "launcher/shell/LauncherShell.h"

#include <sstream>

#include "launcher/shell/LauncherOverlay.h"
#include "platform/ui/MessageBoxes.h"

// Matches "-i" anywhere in the line, not only as a separate word.
bool HasIntroSkipOption(std::string_view commandLine) { return commandLine.find("-i") != std::string_view::npos; }

bool HasCampaignResultOption(std::string_view commandLine) { return commandLine.find("-k") != std::string_view::npos; }

// The text after the third blank, blanks included: "-k 2 5 old save.cmp" gives "old save.cmp";
// fewer than three blanks gives an empty name.
std::string GetCommandLineFileName(std::string_view commandLine)
{
    std::size_t at = 0;
    for (int blanks = 0; blanks < 3; ++blanks) {
        at = commandLine.find(' ', at);
        if (at == std::string_view::npos)
            return {};
        ++at;
    }
    return std::string(commandLine.substr(at));
}

namespace {

// Two integers after the first word; false when either is missing or out of
// range.
bool ReadResultNumbers(std::string_view commandLine, std::int32_t& a, std::int32_t& b)
{
    std::istringstream in { std::string(commandLine) };
    std::string option;
    std::int32_t first = 0;
    std::int32_t second = 0;
    // Example: "-k 2 5 f" reads "-k", then 2 and 5; a non-number or a value beyond the 32-bit
    // range fails, and a and b stay untouched.
    if (!(in >> option >> first >> second))
        return false;
    a = first;
    b = second;
    return true;
}

} // namespace

// m_campaign is handed m_random and m_generator is handed m_campaign; m_alive holds this shell's
// address for the music callbacks.
LauncherShell::LauncherShell(platform::Services& services, platform::audio::StreamPlayer& sounds)
    : m_services(services)
    , m_sounds(sounds)
    , m_overlayFont(LauncherOverlay::FontSpec())
    , m_pleaseWait(services.dialogs)
    , m_campaign(services.assets.WorkingFolder(), m_random)
    , m_generator(m_campaign)
    , m_alive(std::make_shared<LauncherShell*>(this))
{
    // The display lines are wrapped for the font the screens write in.
    m_wrappedLineTable.m_measure = [this](std::string_view text) { return TextWidth(text); };
    m_campaign.showMessage = [this](std::string_view text, std::string_view caption) {
        m_services.boxes.Show(std::string(text), std::string(caption), platform::ui::kBoxOk);
    };
}

LauncherShell::~LauncherShell()
{
    // A host that outlived its window must not call into it later.
    if (auto* host = dynamic_cast<platform::IPictureHost*>(Host()))
        host->Close();
    // Guarded by m_shutDown, so this does nothing after OnDestroy has already shut down.
    ShutdownLauncher();
}

void LauncherShell::RegisterScreen(ScreenId id, std::unique_ptr<LauncherScreen> screen)
{
    m_screens[id] = std::move(screen);
}

LauncherScreen* LauncherShell::Screen(ScreenId id) const
{
    const auto it = m_screens.find(id);
    return it == m_screens.end() ? nullptr : it->second.get();
}

std::string LauncherShell::GetCdPath() const
{
    std::string path = m_services.profile.GetString("Install", "CDROM", "");
    // Example: "/mnt/cd" becomes "/mnt/cd/"; an empty setting stays empty, so joined file names
    // stand alone.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

void LauncherShell::Start(std::string_view commandLine)
{
    m_started = true;
    m_portraits.Load(m_services);
    m_controlsSheet.LoadFile(m_services, "controls.bmp");
    m_controls4Sheet.LoadFile(m_services, "controls4.bmp");
    Image16 glyphs;
    // The glyph sheet lives only long enough for LoadGlyphs; a failed load has shown its box and
    // skips LoadGlyphs.
    if (glyphs.LoadResource(m_services, "IDB_FONT"))
        m_font.LoadGlyphs(glyphs, 0, 0, 255, 255);
    m_currentScreen = kNoScreen;
    m_requestedScreen = kMainMenu;
    SwitchScreen();
    m_music = std::make_unique<MciAudioPlayer>(m_sounds, "waveaudio");

    m_musicFileName = GetCdPath() + "xbackg1.wav";
    // A campaign result on the line takes precedence and never queues the intro; without either
    // option the intro plays at the first paint.
    if (HasCampaignResultOption(commandLine))
        ApplyCampaignBattleCommand(commandLine);
    else if (!HasIntroSkipOption(commandLine))
        m_introPending = true;
}

void LauncherShell::ApplyCampaignBattleCommand(std::string_view commandLine)
{
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::string fileName = GetCommandLineFileName(commandLine);
    // Without its numbers and file the line means nothing: the main menu.
    if (!ReadResultNumbers(commandLine, a, b) || fileName.empty())
        return;
    // Names longer than 255 characters are cut to 255 before the campaign sees them.
    if (fileName.size() > 255)
        fileName.resize(255);
    const CampaignBattleOutcome outcome = applyCampaignResult(m_campaign, fileName, a, b);
    if (outcome.Failed()) {
        m_campaign.ShowMessage(outcome.failure, outcome.failureCaption);
        return;
    }
    // The chosen screen replaces the main menu, which is left.
    m_requestedScreen = kNoScreen;
    // Switching to kNoScreen calls the main menu's OnLeave before the next screen is requested.
    SwitchScreen();
    m_largerCommandOffered = outcome.largerCommandOffered;
    ScreenId first = kCampaignStatus;
    // The first match wins: a finished campaign, then a hit commander, then promotion or
    // decoration; with none, the campaign status screen follows.
    if (outcome.completed) {
        m_fateCampaignOver = true;
        m_fateEndText = outcome.endText;
        first = kCommanderFate;
    } else if (outcome.commanderHit) {
        m_fateCommanderHit = true;
        first = kCommanderFate;
    } else if (outcome.promoted || outcome.decorated) {
        // Example: nation 2 gives "pbackg2.wav" under the CD path, started by the next paint.
        m_musicFileName = GetCdPath() + "pbackg" + std::to_string(m_campaign.g_campaign.m_nation) + ".wav";
        m_musicStartPending = true;
        m_fatePromotion = outcome.promoted;
        m_fateDecoration = outcome.decorated;
        m_fateDecorationName = outcome.decorationName;
        first = kCommanderFate;
    }
    // A screen this launcher does not have would strand the player.
    m_requestedScreen = HasScreen(first) ? first : kMainMenu;
}

void LauncherShell::SwitchScreen()
{
    // The old screen is left before the new one is entered; a switch to the same id leaves and
    // re-enters it.
    if (LauncherScreen* leaving = Screen(m_currentScreen))
        leaving->OnLeave();
    m_currentScreen = m_requestedScreen;
    if (LauncherScreen* entering = Screen(m_currentScreen))
        entering->OnEnter();
}

int LauncherShell::OnCreate()
{
    m_services.timers.Start(*this, kTimerId, kTimerMs);
    Invalidate();
    PaintIfInvalid();
    return 0;
}

void LauncherShell::OnDestroy()
{
    m_services.timers.Stop(*this, kTimerId);
    ShutdownLauncher();
}

void LauncherShell::OnTimer(int)
{
    OnLauncherTimer();
    PaintIfInvalid();
}

void LauncherShell::OnLauncherTimer()
{
    if (m_requestedScreen != m_currentScreen) {
        // A screen without an entry is no screen to go to.
        if (m_requestedScreen == kQuit || HasScreen(m_requestedScreen)) {
            SwitchScreen();
            Invalidate();
        } else {
            m_requestedScreen = m_currentScreen;
        }
    } else if (LauncherScreen* screen = Screen(m_currentScreen)) {
        if (screen->OnTimer())
            Invalidate();
    }
    // Clearing m_invalid keeps the quit state from being painted before the host closes.
    if (m_currentScreen == kQuit) {
        m_invalid = false;
        if (auto* host = dynamic_cast<platform::IPictureHost*>(Host()))
            host->Close();
    }
}

void LauncherShell::OnMouse(const platform::MouseEvent& event)
{
    // The screens know no double click: the second press of a quick pair
    // on an arrow steps again.
    const bool press = event.kind == platform::MouseKind::LeftDown || event.kind == platform::MouseKind::LeftDouble;
    if (!press && event.kind != platform::MouseKind::LeftUp)
        return;
    const auto x = static_cast<std::int16_t>(event.point.x);
    const auto y = static_cast<std::int16_t>(event.point.y);
    if (LauncherScreen* screen = Screen(m_currentScreen)) {
        if (press)
            screen->OnPress(x, y);
        else
            screen->OnRelease(x, y);
    }
    // Every click repaints, whether or not the screen changed anything.
    Invalidate();
    PaintIfInvalid();
}

void LauncherShell::OnKey(const platform::KeyEvent& event)
{
    if (event.kind != platform::KeyKind::Down)
        return;
    if (LauncherScreen* screen = Screen(m_currentScreen))
        screen->OnKey(static_cast<std::uint32_t>(event.key));
    // Keys do not invalidate, so this paints only when something else already marked the window
    // invalid.
    PaintIfInvalid();
}

void LauncherShell::PaintIfInvalid()
{
    // Without a host the window stays invalid, so the paint waits for a later call.
    if (!m_invalid || !Host())
        return;
    m_invalid = false;
    PaintLauncherWindow();
}

void LauncherShell::PaintLauncherWindow()
{
    ++m_paints;
    // Intro and music start at the first paint after they were queued.
    if (m_introPending) {
        m_introPending = false;
        PlayIntroMovie();
    }
    if (m_musicStartPending) {
        m_musicStartPending = false;
        StartMusic();
    }
    if (LauncherScreen* screen = Screen(m_currentScreen))
        screen->OnPaint(m_backBuffer);
    // The back buffer keeps the screen's picture without text; text goes onto the copy in m_shown,
    // so it never accumulates across paints.
    std::copy(m_backBuffer.Pixels().begin(), m_backBuffer.Pixels().end(), m_shown.Pixels().begin());
    if (LauncherScreen* screen = Screen(m_currentScreen)) {
        LauncherOverlay overlay(m_shown, m_overlayFont);
        screen->OnOverlay(overlay);
    }
    Host()->Present(m_shown, m_shown.Bounds());
}

void LauncherShell::StartMusic()
{
    if (!m_music)
        return;
    m_music->Open(m_musicFileName);
    // The callback keeps only a weak reference, so a notice arriving after the shell is destroyed
    // finds m_alive gone and does nothing.
    std::weak_ptr<LauncherShell*> alive = m_alive;
    m_music->Play([alive] {
        if (const auto shell = alive.lock())
            (*shell)->OnMusicNotify();
    });
}

void LauncherShell::OnMusicNotify()
{
    // Loops for as long as the launcher runs; after StopMusic a notice
    // already on its way finds no player.
    if (m_music && m_music->IsOpen()) {
        m_music->Stop();
        StartMusic();
    }
}

void LauncherShell::StopMusic()
{
    if (m_music && m_music->IsOpen())
        m_music->Stop();
    m_music.reset();
}

void LauncherShell::PlayInterfaceSound(std::string_view file)
{
    // Zero means no sound; an earlier interface sound is stopped, so only one plays at a time.
    if (m_interfaceSound != 0)
        m_sounds.Stop(m_interfaceSound);
    m_interfaceSound = m_sounds.Play(GetCdPath() + std::string(file));
}

bool LauncherShell::StartProgram(std::string_view program, const std::vector<std::string>& args)
{
    std::string command(program);
    // "vl" runs under its own name; any other program is looked up in kProgramsSection of the
    // profile, and an empty entry is reported and fails.
    if (program != "vl") {
        command = m_services.profile.GetString(kProgramsSection, program, "");
        if (command.empty()) {
            m_services.boxes.Show(std::string(program) + ": no program is set for it (\"" + std::string(program)
                    + "\" in section \"" + std::string(kProgramsSection) + "\" of Velmora.ini).",
                "Error", platform::ui::kBoxOk | platform::ui::kBoxIconExclamation);
            return false;
        }
    }
    if (!m_services.processes.SpawnDetached(command, args)) {
        m_services.boxes.Show(command + ": the program could not be started.", "Error",
            platform::ui::kBoxOk | platform::ui::kBoxIconExclamation);
        return false;
    }
    return true;
}

bool LauncherShell::HasProgram(std::string_view program) const
{
    return program == "vl" || !m_services.profile.GetString(kProgramsSection, program, "").empty();
}

void LauncherShell::ExitThroughQb()
{
    // Without a qb entry the launcher just quits; with one, a failed start keeps it running on the
    // current screen.
    if (HasProgram("qb") && !StartProgram("qb", { GetCdPath() }))
        return;
    RequestScreen(kQuit);
}

void LauncherShell::ShutdownLauncher()
{
    // Does its work at most once, and only after Start.
    if (m_shutDown || !m_started)
        return;
    m_shutDown = true;
    StopMusic();
    if (m_interfaceSound != 0)
        m_sounds.Stop(m_interfaceSound);
    m_pleaseWait.Hide();
    m_portraits.Free();
    m_requestedScreen = kNoScreen;
    SwitchScreen();
}

int LauncherShell::TextWidth(std::string_view text) const { return LauncherOverlay::TextWidth(m_overlayFont, text); }
