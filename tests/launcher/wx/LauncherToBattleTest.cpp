// From the main menu to a battle and back, on the virtual display with real
// input: the built `Velmora` in a copy of the data folder, the real `vl`
// beside it. Battle, a new scenario against the computer, the chooser sorted
// by file name, the next entry (the demo), Start: the launcher ends with 0
// and `vl` opens on the demo; closed as a desktop closes it, `vl` starts the
// launcher again with "-i", which shows its main menu at once and is closed
// too.

#include <gtest/gtest.h>

#include <wx/uiaction.h>
#include <wx/utils.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "launcher/campaign/CampaignContext.h"
#include "launcher/campaign/setup/NewCampaign.h"
#include "launcher/campaignscreens/CampaignSelectScreen.h"
#include "launcher/campaignscreens/NewCampaignScreen.h"
#include "launcher/shell/Colour16.h"
#include "launcher/shell/GameTypeScreen.h"
#include "launcher/shell/LauncherRandom.h"
#include "launcher/shell/MainMenuScreen.h"
#include "launcher/shell/ScenarioChooserScreen.h"
#include "platform/gfx/Surface.h"
#include "tests/TempDir.h"

#include "tests/launcher/wx/LauncherDesktop.h"

namespace {

using namespace launcher_desktop;
using launcher_picture::IsChooser;
using launcher_picture::IsDemoChosen;
using launcher_picture::IsGameType;
using launcher_picture::IsMainMenu;
using launcher_picture::kPanel;

TEST(LauncherToBattle, ADemoBattleIsChosenStartedAndClosedBackToTheLauncher)
{
    TempDir dir;
    const fs::path data = dir.Path("data");
    fs::copy(VL_DATA_DIR, data, fs::copy_options::recursive);
    const fs::path profile = dir.Path("profile");
    fs::create_directories(profile);
    // A profile that has seen this display and does not prompt for a battle.
    std::ofstream(profile / "vl.ini") << "[Video]\nbits=24\n[Options]\nprompt=0\n";

    const pid_t launcher = SpawnIn(
        data, VELMORA_PROGRAM, { "-i" }, { "VL_CONFIG_DIR=" + profile.string() }, dir.Path("launcher-stderr"));
    ASSERT_NE(launcher, 0);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int status = 0;
    const auto giveUp = [&](const char* why) {
        std::system(("ps -ef | grep -E 'frame/(vl|Velmora)' >> " + dir.Path("launcher-stderr").string()).c_str());
        kill(launcher, SIGKILL);
        WaitForExit(launcher, status, 5);
        KillWindowProcess(display, "Velmora");
        KillWindowProcess(display, "Brindlewick");
        XCloseDisplay(display);
        // What the programs told their console, to see why.
        std::ifstream console(dir.Path("launcher-stderr"));
        std::string told((std::istreambuf_iterator<char>(console)), std::istreambuf_iterator<char>());
        return std::string(why) + "\n" + told;
    };
    if (!WaitForWindow(display, "Brindlewick"))
        FAIL() << giveUp("no launcher window");
    if (!WaitForScreen(IsMainMenu))
        FAIL() << giveUp("no main menu");
    Screenshot("launcher-main-menu.png");

    wxUIActionSimulator input;
    ClickAt(input, ScreenPoint(MainMenuScreen::kButtons[MainMenuScreen::kBattle]));
    if (!WaitForScreen(IsGameType))
        FAIL() << giveUp("Battle did not lead to the game type");
    // Against the computer is lit on entry.
    auto screen = GrabScreen();
    ASSERT_TRUE(screen);
    // The tick of the lit toggle.
    EXPECT_NE(PictureAt(*screen, 266 + 7, 171 + 14), PictureAt(*screen, 266 + 7, 221 + 14)) << "S lit, M not";
    Screenshot("launcher-game-type.png");

    ClickAt(input, ScreenPoint(GameTypeScreen::kButtons[GameTypeScreen::kNewScenario]));
    if (!WaitForScreen(IsChooser))
        FAIL() << giveUp("no chooser");
    ClickAt(input, ScreenPoint(ScenarioChooserScreen::kButtons[ScenarioChooserScreen::kSortByFileNameButton]));
    ClickAt(input, ScreenPoint(ScenarioChooserScreen::kButtons[ScenarioChooserScreen::kNextEntry]));
    // "delaying.scn", then "demo.scn".
    if (!WaitForScreen(IsDemoChosen))
        FAIL() << giveUp("the demo is not the second entry by file name");
    Screenshot("launcher-chooser.png");

    ClickAt(input, ScreenPoint(ScenarioChooserScreen::kButtons[ScenarioChooserScreen::kStart]));
    if (!WaitForExit(launcher, status, 15))
        FAIL() << giveUp("Start did not end the launcher");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const ::Window battle = WaitForWindow(display, "Velmora");
    if (!battle)
        FAIL() << giveUp("vl did not open");
    // The battle asks who plays each side first: OK, the first button of its
    // bottom row, as it comes.
    const ::Window sides = WaitForWindow(display, "A/I Selection");
    if (!sides)
        FAIL() << giveUp("vl did not ask who plays each side");
    // Where the box stands at each try: the battle window may still be
    // taking its full size, and the box follows it.
    if (!ActUntilGone(display, "A/I Selection", [&] {
            const platform::Rect box = WindowRect(display, sides);
            ClickAt(input, { box.left + 50, box.bottom - 26 });
        }))
        FAIL() << giveUp("the side choice did not close");
    // The side to move's headquarters report opens the phase: closed as a
    // desktop closes a window.
    if (const ::Window report = WaitForWindow(display, "Command Report")) {
        if (!ActUntilGone(display, "Command Report", [&] { SendDeleteRequest(display, report); }))
            FAIL() << giveUp("the headquarters report did not close");
    }
    // Then the phase box, in the middle of the screen: a click closes it.
    if (!WaitForWindow(display, "Scenario Information"))
        FAIL() << giveUp("vl did not show the phase box");
    if (!ActUntilGone(display, "Scenario Information", [&] {
            ClickAt(input,
                { DisplayWidth(display, DefaultScreen(display)) / 2,
                    DisplayHeight(display, DefaultScreen(display)) / 2 });
        }))
        FAIL() << giveUp("the phase box did not close");
    Screenshot("launcher-vl-demo.png");
    const pid_t battleProcess = WindowProcess(display, battle);
    SendDeleteRequest(display, battle);
    // The battle has changed since it was read (the side choice): not saved.
    const ::Window save = WaitForWindow(display, "File Has Changed");
    if (!save)
        FAIL() << giveUp("vl did not ask to save the battle");
    const platform::Rect question = WindowRect(display, save);
    // "No", the first of its row.
    ActUntilGone(display, "File Has Changed", [&] { ClickAt(input, { question.left + 51, question.bottom - 17 }); });
    for (int i = 0; battleProcess > 0 && i < 300 && IsRunning(battleProcess); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (battleProcess <= 0 || IsRunning(battleProcess))
        FAIL() << giveUp("vl did not end");

    // vl starts the launcher again, without its intro.
    const ::Window again = WaitForWindow(display, "Brindlewick");
    if (!again)
        FAIL() << giveUp("vl did not start the launcher again");
    if (!WaitForScreen(IsMainMenu))
        FAIL() << giveUp("the launcher came back without its main menu");
    Screenshot("launcher-main-menu-again.png");
    const pid_t second = WindowProcess(display, again);
    SendDeleteRequest(display, again);
    const bool gone = WaitForWindowGone(display, "Brindlewick");
    if (!gone)
        FAIL() << giveUp("the second launcher did not close");
    // Not our child: wait until it is gone.
    for (int i = 0; second > 0 && i < 200 && IsRunning(second); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GT(second, 0);
    if (second > 0) {
        EXPECT_FALSE(IsRunning(second)) << "the second launcher still runs";
    }
    // Every window of the two programs goes with them (a slow build's take
    // a moment after their process ends).
    EXPECT_TRUE(WaitForWindowGone(display, "Velmora")) << "a window named Velmora is left";
    EXPECT_TRUE(WaitForWindowGone(display, "Brindlewick")) << "a window named Brindlewick is left";
    XCloseDisplay(display);
}

// Without a session bus the toolkit would try to reach one for its settings
// when a file dialog opens, and tell the terminal it could not. Campaign,
// New, the linked campaign, Create: the dialog that names its file, shut by
// Escape; the launcher closed as a desktop closes it. Nothing from the
// toolkit on its console.
TEST(LauncherToBattle, AFileDialogWithoutASessionBusLeavesTheConsoleQuiet)
{
    TempDir dir;
    const fs::path data = dir.Path("data");
    fs::copy(VL_DATA_DIR, data, fs::copy_options::recursive);
    const fs::path runtime = dir.Path("runtime");
    fs::create_directories(runtime);
    // Where the linked campaign stands among the campaigns offered.
    int downs = 0;
    {
        LauncherRandom random;
        CampaignContext context(data, random);
        NewCampaignChoices choices(context);
        for (; !choices.IsLinked() && downs < 100; ++downs)
            choices.ChoiceDown();
        ASSERT_TRUE(choices.IsLinked());
    }

    const fs::path console = dir.Path("launcher-stderr");
    const pid_t launcher = SpawnIn(data, VELMORA_PROGRAM, { "-i" },
        { "DBUS_SESSION_BUS_ADDRESS=", "XDG_RUNTIME_DIR=" + runtime.string(), "GSETTINGS_BACKEND=" }, console);
    ASSERT_NE(launcher, 0);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int status = 0;
    const auto giveUp = [&](const char* why) {
        kill(launcher, SIGKILL);
        WaitForExit(launcher, status, 5);
        XCloseDisplay(display);
        std::ifstream told(console);
        return std::string(why) + "\n"
            + std::string((std::istreambuf_iterator<char>(told)), std::istreambuf_iterator<char>());
    };
    const ::Window menu = WaitForWindow(display, "Brindlewick");
    if (!menu || !WaitForScreen(IsMainMenu))
        FAIL() << giveUp("no main menu");

    wxUIActionSimulator input;
    ClickAt(input, ScreenPoint(MainMenuScreen::kButtons[MainMenuScreen::kCampaign]));
    // The select screen's title well, then the new campaign screen's end-date
    // well.
    if (!WaitForScreen([](const platform::gfx::Surface& s) { return PictureAt(s, 617, 446) == kPanel; }))
        FAIL() << giveUp("Campaign did not lead to the select screen");
    ClickAt(input, ScreenPoint(CampaignSelectScreen::kButtons[CampaignSelectScreen::kNewCampaign]));
    if (!WaitForScreen([](const platform::gfx::Surface& s) { return PictureAt(s, 617, 401) == kPanel; }))
        FAIL() << giveUp("New Campaign did not lead to its screen");
    for (int i = 0; i < downs; ++i)
        ClickAt(input, ScreenPoint(NewCampaignScreen::kButtons[NewCampaignScreen::kChoiceDown]));
    ClickAt(input, ScreenPoint(NewCampaignScreen::kButtons[NewCampaignScreen::kCreate]));

    const ::Window dialog = WaitForWindow(display, "Save the Linked Campaign As", 20);
    if (!dialog)
        FAIL() << giveUp("Create did not ask for the linked campaign's file");
    Screenshot("velmora-file-dialog-no-bus.png");
    // Escape at each try: a slow build shows the dialog before it takes keys.
    if (!ActUntilGone(display, "Save the Linked Campaign As", [&] {
            XSetInputFocus(display, dialog, RevertToParent, CurrentTime);
            XFlush(display);
            input.Char(WXK_ESCAPE);
        }))
        FAIL() << giveUp("Escape did not close the file dialog");
    // No campaign was made.
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_NE(entry.path().extension(), ".ccl") << entry.path();

    if (!CloseAndWait(display, menu, launcher, status))
        FAIL() << giveUp("the launcher did not close");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    XCloseDisplay(display);
    EXPECT_EQ(ToolkitComplaints(console), "");
}

} // namespace
