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

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "launcher/campaignscreens/BriefingScreen.h"
#include "launcher/campaignscreens/CampaignHistoryScreen.h"
#include "launcher/campaignscreens/CampaignSelectScreen.h"
#include "launcher/campaignscreens/CampaignStatusScreen.h"
#include "launcher/campaignscreens/FateScreen.h"
#include "launcher/campaignscreens/NewCampaignScreen.h"
#include "launcher/shell/Colour16.h"
#include "launcher/shell/MainMenuScreen.h"
#include "tests/TempDir.h"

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
bool IsSelect(const platform::gfx::Surface& s) { return PictureAt(s, 627, 446) == kPanel; }
bool IsNewCampaign(const platform::gfx::Surface& s) { return PictureAt(s, 627, 401) == kPanel; }
bool IsStatus(const platform::gfx::Surface& s) { return PictureAt(s, 605, 245) == kPanel; }
bool IsBriefing(const platform::gfx::Surface& s)
{
    const Pixel sea = PictureAt(s, 9 + 350, 108 + 200);
    return platform::gfx::BlueOf(sea) > platform::gfx::RedOf(sea) + 60;
}
bool IsHistory(const platform::gfx::Surface& s) { return PictureAt(s, 600, 396) == kPanel; }
bool IsFate(const platform::gfx::Surface& s) { return PictureAt(s, 607, 466) == kPanel && !IsStatus(s); }

void PressKey(wxUIActionSimulator& input, int key)
{
    input.Char(key);
    wxMilliSleep(100);
}

TEST(CampaignToBattle, ACampaignBattleIsPlayedInVlAndItsResultComesBack)
{
    TempDir dir;
    const fs::path data = dir.Path("data");
    fs::copy(VL_DATA_DIR, data, fs::copy_options::recursive);
    const fs::path profile = dir.Path("profile");
    fs::create_directories(profile);
    std::ofstream(profile / "vl.ini") << "[Video]\nbits=24\n[Options]\nprompt=0\n";
    const std::vector<std::string> environment { "VL_CONFIG_DIR=" + profile.string() };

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
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ClickAt(input, ScreenPoint(NewCampaignScreen::kButtons[NewCampaignScreen::kCreate]));
    // The leader dialog, then one organisation list a level: Enter takes
    // what each proposes.
    bool created = false;
    for (int i = 0; i < 30 && !created; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        if (const auto screen = GrabScreen(); screen && IsStatus(*screen))
            created = true;
        else
            PressKey(input, WXK_RETURN);
    }
    if (!created && !WaitForScreen(IsStatus))
        FAIL() << giveUp("the new campaign did not reach its status screen");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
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
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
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
    bool setupTold = false;
    for (int quiet = 0, i = 0; i < 60 && (quiet < 6 || !setupTold); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        bool closed = false;
        for (const char* title : { "Optional Rules", "New Scenario Message", "Command Report", "Scenario Information" })
            if (const ::Window window = FindWindow(display, DefaultRootWindow(display), title)) {
                setupTold = setupTold || std::string(title) == "New Scenario Message";
                SendDeleteRequest(display, window);
                closed = true;
                break;
            }
        quiet = closed ? 0 : quiet + 1;
    }
    if (!setupTold)
        FAIL() << giveUp("vl did not tell of the campaign's set-up mode");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("campaign-vl-battle.png");

    // The battle played to its end: every box and report closed as it
    // comes (a message box by Return), Next Phase (Ctrl+N) whenever nothing
    // is asked. At its
    // end `vl` computes the result, closes and starts the launcher with it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(15);
    for (int idle = 0; IsRunning(battleProcess) && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        bool closed = false;
        for (const char* title : { "Optional Rules", "New Scenario Message", "Command Report", "Scenario Information",
                 "Next Phase Report", "Victory Conditions", "Arrived Dialog", "Damage Report" })
            if (const ::Window window = FindWindow(display, DefaultRootWindow(display), title)) {
                SendDeleteRequest(display, window);
                closed = true;
                break;
            }
        idle = closed ? 0 : idle + 1;
        if (idle >= 6) {
            idle = 0;
            // A message box has the keys: Return is its OK. Then the frame
            // takes Next Phase.
            PressKey(input, WXK_RETURN);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            XSetInputFocus(display, battle, RevertToParent, CurrentTime);
            XFlush(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            input.Char('n', wxMOD_CONTROL);
        }
    }
    if (IsRunning(battleProcess))
        FAIL() << giveUp("the battle did not end");

    // The launcher again, with the result applied: the fate screen first
    // when there is news, then the status screen.
    const ::Window again = WaitForWindow(display, "Brindlewick");
    if (!again)
        FAIL() << giveUp("vl did not start the launcher again");
    const pid_t second = WindowProcess(display, again);
    for (int i = 0; i < 60; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto screen = GrabScreen();
        if (screen && IsStatus(*screen))
            break;
        if (screen && IsFate(*screen)) {
            Screenshot("campaign-fate-after-battle.png");
            ClickAt(input, ScreenPoint(FateScreen::kContinueButton));
        } else if (i % 6 == 5) {
            // A box over the screen (a larger command offered): its default.
            PressKey(input, WXK_RETURN);
        }
    }
    if (!WaitForScreen(IsStatus))
        FAIL() << giveUp("the result did not lead to the status screen");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("campaign-after-result.png");
    EXPECT_FALSE(fs::exists(data / (stem + ".cpn"))) << "the result was applied";
    ClickAt(input, ScreenPoint(CampaignStatusScreen::kButtons[CampaignStatusScreen::kHistory]));
    if (!WaitForScreen(IsHistory))
        FAIL() << giveUp("History did not open");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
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

} // namespace
