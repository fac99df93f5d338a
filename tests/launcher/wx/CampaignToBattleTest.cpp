// A campaign from the main menu to its battle in `vl` and back, on the
// virtual display with real input: the built `Velmora` in a copy of the
// data folder, the real `vl` beside it. Campaign, New, the first campaign
// ("Tunisia and Sicily 1943"), Create, the leader and organisation dialogs
// answered from the keyboard with what they propose; the status screen,
// Next Battle, the briefing, Start: the launcher ends and `vl` opens the
// battle with "-k". Its boxes closed as they come and its phases ended with
// Next Phase, the battle plays to its end; `vl` starts the launcher with
// the result, which is applied (the battle file goes, the history has one
// entry): the fate screen when there is news, the status screen, the
// history.

#include <gtest/gtest.h>

#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "launcher/campaign/CampaignContext.h"
#include "launcher/campaign/LinkedCampaign.h"
#include "launcher/campaignscreens/BriefingScreen.h"
#include "launcher/campaignscreens/CampaignHistoryScreen.h"
#include "launcher/campaignscreens/CampaignSelectScreen.h"
#include "launcher/campaignscreens/CampaignStatusScreen.h"
#include "launcher/campaignscreens/FateScreen.h"
#include "launcher/campaignscreens/NewCampaignScreen.h"
#include "launcher/shell/Colour16.h"
#include "launcher/shell/LauncherRandom.h"
#include "launcher/shell/MainMenuScreen.h"
#include "tests/TempDir.h"
#include "tests/launcher/DemoLinkedCampaign.h"

#include "tests/launcher/wx/LauncherDesktop.h"

namespace {

using namespace launcher_desktop;
using platform::gfx::Rgb;

const Pixel kLampOff = Reduce16(Rgb(104, 32, 24));
const Pixel kPanel = Reduce16(Rgb(48, 40, 40));

// The screens by their panels where no text reaches: the menu's battle lamp;
// the select screen's title well; the new campaign screen's end-date well;
// the status screen's decorations well (no medal yet); the briefing's sea.
bool IsMainMenu(const platform::gfx::Surface& s) { return PictureAt(s, 91, 209) == kLampOff; }
bool IsSelect(const platform::gfx::Surface& s) { return PictureAt(s, 617, 446) == kPanel; }
bool IsNewCampaign(const platform::gfx::Surface& s) { return PictureAt(s, 617, 401) == kPanel; }
bool IsStatus(const platform::gfx::Surface& s) { return PictureAt(s, 605, 245) == kPanel; }
bool IsBriefing(const platform::gfx::Surface& s)
{
    const Pixel sea = PictureAt(s, 9 + 350, 108 + 200);
    return platform::gfx::BlueOf(sea) > platform::gfx::RedOf(sea) + 60;
}
bool IsHistory(const platform::gfx::Surface& s) { return PictureAt(s, 590, 396) == kPanel; }
bool IsFate(const platform::gfx::Surface& s) { return PictureAt(s, 607, 455) == kPanel && !IsStatus(s); }

void PressKey(wxUIActionSimulator& input, int key)
{
    input.Char(key);
    wxMilliSleep(20);
}

void Poll() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

// Whether the window is typed a dialog for the desktop (a message box or a
// dialog, not a floating tool window).
bool IsDialogWindow(Display* display, ::Window window)
{
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, window, type, 0, 16, False, XA_ATOM, &actual, &format, &count, &left, &data)
            == Success
        && data) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i)
            found = atoms[i] == dialog;
        XFree(data);
    }
    return found;
}

// A shown top-level window of that process other than its main one (no
// window manager: the root's children), of that title when one is given;
// 0 when there is none. An untitled dialog counts as one of any title: a
// message box given no caption.
::Window DialogOf(Display* display, pid_t pid, ::Window main, const char* title = nullptr)
{
    ::Window root = 0, up = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &up, &children, &count))
        return 0;
    ::Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes {};
        if (children[i] != main && XGetWindowAttributes(display, children[i], &attributes)
            && attributes.map_state == IsViewable && WindowProcess(display, children[i]) == pid) {
            char* name = nullptr;
            const bool named = XFetchName(display, children[i], &name) && name;
            if (!title || (named && std::string(name) == title)
                || ((!named || !*name) && IsDialogWindow(display, children[i])))
                found = children[i];
            if (named)
                XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// The titles of the shown top-level windows of that process.
std::vector<std::string> TitlesOf(Display* display, pid_t pid)
{
    std::vector<std::string> titles;
    ::Window root = 0, up = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &up, &children, &count))
        return titles;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes {};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
            && WindowProcess(display, children[i]) == pid) {
            char* name = nullptr;
            const bool named = XFetchName(display, children[i], &name) && name;
            titles.push_back(named ? name : "");
            if (named)
                XFree(name);
        }
    }
    if (children)
        XFree(children);
    return titles;
}

// Whether that window is still shown on the display.
bool Shown(Display* display, ::Window window)
{
    ::Window root = 0, up = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &up, &children, &count))
        return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes {};
        shown = children[i] == window && XGetWindowAttributes(display, window, &attributes)
            && attributes.map_state == IsViewable;
    }
    if (children)
        XFree(children);
    return shown;
}

// Waits up to `ms` for the window to go; false when it stayed.
bool WaitGone(Display* display, ::Window window, int ms)
{
    for (int waited = 0; waited < ms; waited += 30) {
        if (!Shown(display, window))
            return true;
        Poll();
    }
    return !Shown(display, window);
}

// The first shown window of these titles; 0 when there is none.
::Window ShownTitled(Display* display, std::initializer_list<const char*> titles, const char** which = nullptr)
{
    for (const char* title : titles)
        if (const ::Window window = FindWindow(display, DefaultRootWindow(display), title);
            window && Shown(display, window)) {
            if (which)
                *which = title;
            return window;
        }
    return 0;
}

// A copy of the demo data in the folder's "data", and a profile for `vl`
// with no prompts, the computer's and the player's moves drawn without their
// animation's pace; gives the environment that points `vl` at the profile.
std::vector<std::string> PrepareBattleFolder(const TempDir& dir)
{
    fs::copy(VL_DATA_DIR, dir.Path("data"), fs::copy_options::recursive);
    const fs::path profile = dir.Path("profile");
    fs::create_directories(profile);
    std::ofstream(profile / "vl.ini") << "[Video]\nbits=24\n[Options]\nprompt=0\nfast=1\nhuman=1\n";
    return { "VL_CONFIG_DIR=" + profile.string() };
}

TEST(CampaignToBattle, ACampaignBattleIsPlayedInVlAndItsResultComesBack)
{
    TempDir dir;
    const fs::path data = dir.Path("data");
    const std::vector<std::string> environment = PrepareBattleFolder(dir);

    const pid_t launcher = SpawnIn(data, VELMORA_PROGRAM, { "-i" }, environment, dir.Path("launcher-stderr"));
    ASSERT_NE(launcher, 0);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int status = 0;
    const auto giveUp = [&](const char* why) {
        Screenshot("campaign-failed.png");
        kill(launcher, SIGKILL);
        WaitForExit(launcher, status, 5);
        KillWindowProcess(display, "Velmora");
        KillWindowProcess(display, "Brindlewick");
        XCloseDisplay(display);
        std::ifstream console(dir.Path("launcher-stderr"));
        std::string told((std::istreambuf_iterator<char>(console)), std::istreambuf_iterator<char>());
        return std::string(why) + "\n" + told;
    };
    if (!WaitForWindow(display, "Brindlewick") || !WaitForScreen(IsMainMenu))
        FAIL() << giveUp("no main menu");

    wxUIActionSimulator input;
    ClickAt(input, ScreenPoint(MainMenuScreen::kButtons[MainMenuScreen::kCampaign]));
    if (!WaitForScreen(IsSelect))
        FAIL() << giveUp("Campaign did not lead to the select screen");
    ClickAt(input, ScreenPoint(CampaignSelectScreen::kButtons[CampaignSelectScreen::kNewCampaign]));
    if (!WaitForScreen(IsNewCampaign))
        FAIL() << giveUp("New Campaign did not lead to its screen");
    ClickAt(input, ScreenPoint(NewCampaignScreen::kButtons[NewCampaignScreen::kCreate]));
    // The leader dialog, then one organisation list a level: Enter takes
    // what each proposes, pressed again while the dialog stays (a slow
    // build shows a window before it takes keys).
    const ::Window menu = FindWindow(display, DefaultRootWindow(display), "Brindlewick");
    bool created = false;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
         !created && std::chrono::steady_clock::now() < end;) {
        if (const auto screen = GrabScreen(); screen && IsStatus(*screen)) {
            created = true;
        } else if (const ::Window dialog = DialogOf(display, launcher, menu)) {
            PressKey(input, WXK_RETURN);
            WaitGone(display, dialog, 1000);
        } else {
            Poll();
        }
    }
    if (!created)
        FAIL() << giveUp("the new campaign did not reach its status screen");
    Screenshot("campaign-status.png");
    // The one campaign file, named by its commander.
    std::string stem;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().extension() == ".ccd")
            stem = entry.path().stem().string();
    ASSERT_FALSE(stem.empty());

    ClickAt(input, ScreenPoint(CampaignStatusScreen::kButtons[CampaignStatusScreen::kNextBattle]));
    if (!WaitForScreen(IsBriefing))
        FAIL() << giveUp("Next Battle did not lead to the briefing");
    Screenshot("campaign-briefing.png");
    EXPECT_TRUE(fs::exists(data / (stem + ".cpn")));

    ClickAt(input, ScreenPoint(BriefingScreen::kWithMap.start));
    if (!WaitForExit(launcher, status, 15))
        FAIL() << giveUp("Start did not end the launcher");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const ::Window battle = WaitForWindow(display, "Velmora");
    if (!battle)
        FAIL() << giveUp("vl did not open the battle");
    const pid_t battleProcess = WindowProcess(display, battle);
    // What the battle asks as it opens, in whatever order it comes: the
    // optional rules, the set-up mode's message, the headquarters report and
    // the phase box, each closed as a desktop closes a window (the rules as
    // they are proposed).
    // The set-up mode's message is the last of them: the battle is on
    // screen once it has gone.
    bool setupTold = false;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
         !setupTold && std::chrono::steady_clock::now() < end;) {
        const char* title = nullptr;
        if (const ::Window window = ShownTitled(display,
                { "Optional Rules", "New Scenario Message", "Command Report", "Scenario Information" }, &title)) {
            setupTold = std::string(title) == "New Scenario Message";
            SendDeleteRequest(display, window);
            WaitGone(display, window, 5000);
        } else {
            Poll();
        }
    }
    if (!setupTold)
        FAIL() << giveUp("vl did not tell of the campaign's set-up mode");
    Screenshot("campaign-vl-battle.png");

    // The battle played to its end: every box and report closed as it
    // comes (a message box by Return), Next Phase (Ctrl+N) whenever nothing
    // is asked. At its
    // end `vl` computes the result, closes and starts the launcher with it.
    // Within the test's own time-out, so that a battle that does not end
    // says what stood on the screen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(8);
    int phases = 0;
    for (int idle = 0; IsRunning(battleProcess) && std::chrono::steady_clock::now() < deadline;) {
        if (const ::Window window = ShownTitled(display,
                { "Optional Rules", "New Scenario Message", "Command Report", "Scenario Information",
                    "Next Phase Report", "Victory Conditions", "Arrived Dialog", "Damage Report" })) {
            SendDeleteRequest(display, window);
            WaitGone(display, window, 5000);
            idle = 0;
            continue;
        }
        // A message box (the program's name for its title, or none) has the
        // keys: Return is its OK.
        if (const ::Window box = DialogOf(display, battleProcess, battle, "Velmora")) {
            XSetInputFocus(display, box, RevertToParent, CurrentTime);
            XFlush(display);
            PressKey(input, WXK_RETURN);
            // A box that took the key before its button had the focus
            // stays: closed then as a desktop closes it.
            if (!WaitGone(display, box, 2000)) {
                SendDeleteRequest(display, box);
                WaitGone(display, box, 2000);
            }
            idle = 0;
            continue;
        }
        // Nothing asked for a few polls (the computer's phases show their
        // boxes as they go): the frame takes Next Phase.
        Poll();
        if (++idle >= 5) {
            idle = 0;
            XSetInputFocus(display, battle, RevertToParent, CurrentTime);
            XFlush(display);
            input.Char('n', wxMOD_CONTROL);
            ++phases;
        }
    }
    std::cerr << "Next Phase pressed " << phases << " times\n";
    if (IsRunning(battleProcess)) {
        std::string shown = "the battle did not end; its windows:";
        for (const std::string& title : TitlesOf(display, battleProcess))
            shown += " '" + title + "'";
        FAIL() << giveUp(shown.c_str());
    }

    // The launcher again, with the result applied: the fate screen first
    // when there is news, then the status screen.
    const ::Window again = WaitForWindow(display, "Brindlewick");
    if (!again)
        FAIL() << giveUp("vl did not start the launcher again");
    const pid_t second = WindowProcess(display, again);
    bool fateShot = false;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
         std::chrono::steady_clock::now() < end;) {
        const auto screen = GrabScreen();
        if (screen && IsStatus(*screen))
            break;
        if (const ::Window box = DialogOf(display, second, again)) {
            // A box over the screen (a larger command offered): its default.
            PressKey(input, WXK_RETURN);
            WaitGone(display, box, 1000);
        } else if (screen && IsFate(*screen)) {
            if (!fateShot)
                Screenshot("campaign-fate-after-battle.png");
            fateShot = true;
            ClickAt(input, ScreenPoint(FateScreen::kContinueButton));
            // The next screen, or the next news on a fate screen alike.
            for (int i = 0; i < 30; ++i)
                if (const auto now = GrabScreen(); now && !IsFate(*now))
                    break;
                else
                    Poll();
        } else {
            Poll();
        }
    }
    if (!WaitForScreen(IsStatus))
        FAIL() << giveUp("the result did not lead to the status screen");
    Screenshot("campaign-after-result.png");
    EXPECT_FALSE(fs::exists(data / (stem + ".cpn"))) << "the result was applied";
    ClickAt(input, ScreenPoint(CampaignStatusScreen::kButtons[CampaignStatusScreen::kHistory]));
    if (!WaitForScreen(IsHistory))
        FAIL() << giveUp("History did not open");
    Screenshot("campaign-history.png");
    // One battle: text on the first row, none on the second.
    const auto screen = GrabScreen();
    ASSERT_TRUE(screen);
    const auto rowHasText = [&](int row) {
        for (int y = 142 + 20 * row; y < 154 + 20 * row; ++y)
            for (int x = 20; x < 120; ++x)
                if (PictureAt(*screen, x, y) != kPanel)
                    return true;
        return false;
    };
    EXPECT_TRUE(rowHasText(0));
    EXPECT_FALSE(rowHasText(1));
    SendDeleteRequest(display, again);
    EXPECT_TRUE(WaitForWindowGone(display, "Brindlewick"));
    for (int i = 0; second > 0 && i < 200 && IsRunning(second); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(second > 0 && IsRunning(second)) << "the second launcher still runs";
    XCloseDisplay(display);
}

// A linked campaign's battle set up by Next Battle, the launcher closed on
// its briefing and started again: Continue on the status screen starts the
// battle as Start would have, since `vl` never saved it. The battle opens
// with its map and its first phase box, and its file is `vl`'s save of it.
TEST(CampaignToBattle, ALinkedBattleLeftOnItsBriefingStartsOnContinue)
{
    TempDir dir;
    const fs::path data = dir.Path("data");
    const std::vector<std::string> environment = PrepareBattleFolder(dir);
    {
        // The demo chain's campaign, as a new one is written.
        LauncherRandom random;
        CampaignContext context(data, random);
        ASSERT_NO_FATAL_FAILURE(SaveDemoLinkedCampaign(context, "Mara Quint.ccl"));
    }
    const fs::path battleFile = data / "Mara Quint.cpn";

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    wxUIActionSimulator input;
    pid_t launcher = 0;
    int status = 0;
    const auto giveUp = [&](const char* why) {
        Screenshot("continue-briefing-failed.png");
        if (launcher > 0) {
            kill(launcher, SIGKILL);
            WaitForExit(launcher, status, 5);
        }
        KillWindowProcess(display, "Velmora");
        KillWindowProcess(display, "Brindlewick");
        XCloseDisplay(display);
        return std::string(why);
    };
    // The launcher started, Campaign, the campaign continued: its status.
    const auto openCampaign = [&]() -> bool {
        launcher = SpawnIn(data, VELMORA_PROGRAM, { "-i" }, environment, dir.Path("launcher-stderr"));
        if (launcher == 0 || !WaitForWindow(display, "Brindlewick") || !WaitForScreen(IsMainMenu))
            return false;
        ClickAt(input, ScreenPoint(MainMenuScreen::kButtons[MainMenuScreen::kCampaign]));
        if (!WaitForScreen(IsSelect))
            return false;
        ClickAt(input, ScreenPoint(CampaignSelectScreen::kButtons[CampaignSelectScreen::kContinue]));
        return WaitForScreen(IsStatus);
    };
    if (!openCampaign())
        FAIL() << giveUp("the campaign's status screen did not come");
    ClickAt(input, ScreenPoint(CampaignStatusScreen::kButtons[CampaignStatusScreen::kNextBattle]));
    if (!WaitForScreen([&](const platform::gfx::Surface& s) { return !IsStatus(s) && fs::exists(battleFile); }))
        FAIL() << giveUp("Next Battle did not lead to the briefing");
    const std::string prepared = [&] {
        std::ifstream in(battleFile, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    ASSERT_FALSE(prepared.empty());

    // Closed on the briefing as a desktop closes a window.
    SendDeleteRequest(display, FindWindow(display, DefaultRootWindow(display), "Brindlewick"));
    if (!WaitForExit(launcher, status, 15))
        FAIL() << giveUp("the launcher did not close on its briefing");
    launcher = 0;

    if (!openCampaign())
        FAIL() << giveUp("the campaign did not come back on its status screen");
    ClickAt(input, ScreenPoint(CampaignStatusScreen::kButtons[CampaignStatusScreen::kContinue]));
    if (!WaitForExit(launcher, status, 15))
        FAIL() << giveUp("Continue did not end the launcher");
    launcher = 0;
    const ::Window battle = WaitForWindow(display, "Velmora");
    if (!battle)
        FAIL() << giveUp("vl did not open the battle");
    const pid_t battleProcess = WindowProcess(display, battle);
    // The optional rules (as proposed) and the headquarters report closed
    // as they come, up to the first phase box; no read error on the way.
    bool phaseBox = false;
    std::vector<std::string> seen;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
         !phaseBox && std::chrono::steady_clock::now() < end;) {
        const char* title = nullptr;
        if (const ::Window window = ShownTitled(
                display, { "Optional Rules", "Command Report", "Scenario Information", "File Read Error" }, &title)) {
            seen.emplace_back(title);
            phaseBox = seen.back() == "Scenario Information";
            if (phaseBox) {
                // Shown once painted: its blue title plate.
                const platform::Rect box = WindowRect(display, window);
                phaseBox = WaitForScreen([&](const platform::gfx::Surface& s) {
                    // Right of its word, left of the flag.
                    const Pixel plate = s.GetPixel(box.left + box.Width() * 55 / 100, box.top + box.Height() / 8);
                    return platform::gfx::BlueOf(plate) > platform::gfx::RedOf(plate) + 60;
                });
                break;
            }
            SendDeleteRequest(display, window);
            WaitGone(display, window, 5000);
        } else if (const ::Window box = DialogOf(display, battleProcess, battle, "Velmora")) {
            seen.emplace_back("a message box");
            SendDeleteRequest(display, box);
            WaitGone(display, box, 5000);
        } else {
            Poll();
        }
    }
    std::string told;
    for (const std::string& title : seen)
        told += " '" + title + "'";
    if (!phaseBox)
        FAIL() << giveUp(("no phase box painted; shown:" + told).c_str());
    Screenshot("velmora-continue-briefing.png");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "File Read Error"), 0) << told;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a message box"), 0) << told;
    // Started as Start starts it: the rules were offered.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Optional Rules"), 1) << told;

    // Closed: `vl` saves without asking and starts the launcher again.
    if (const ::Window box = ShownTitled(display, { "Scenario Information" })) {
        SendDeleteRequest(display, box);
        WaitGone(display, box, 5000);
    }
    SendDeleteRequest(display, battle);
    for (int i = 0; i < 300 && IsRunning(battleProcess); ++i)
        Poll();
    EXPECT_FALSE(IsRunning(battleProcess)) << "vl did not close";
    // `vl` saved the battle in place of the file the launcher set up.
    const std::string saved = [&] {
        std::ifstream in(battleFile, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    EXPECT_NE(saved, prepared);
    EXPECT_GT(saved.size(), prepared.size());
    if (const ::Window again = WaitForWindow(display, "Brindlewick", 20)) {
        const pid_t second = WindowProcess(display, again);
        SendDeleteRequest(display, again);
        WaitForWindowGone(display, "Brindlewick");
        for (int i = 0; second > 0 && i < 200 && IsRunning(second); ++i)
            Poll();
    }
    XCloseDisplay(display);
}

} // namespace
