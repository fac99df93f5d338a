// The built `vl` on the virtual display with a window manager, played by
// real keys and clicks (xdotool): an artillery mission plotted in a 3D view
// lands at the side's next turn, and then the window shows what a full
// repaint of the map shows (no target mark left where it landed). Each step
// waits for what the program shows; time-outs are for failures only.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/Surface.h"
#include "tests/LinkedDataFolder.h"
#include "tests/TempDir.h"
// Last: Xlib defines names (None, Window) our headers use.
#include "tests/DesktopWindows.h"
#include "tests/frame/wx/ScreenGrab.h"

namespace {

namespace fs = std::filesystem;
using platform::gfx::Surface;
using Clock = std::chrono::steady_clock;

const std::string kBattleTitle = "Demo: Saint-Ovrin and the Orvette crossing, July 1944";

bool Xdo(const std::string& arguments)
{
    return std::system(("timeout 20 xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

bool Until(const std::function<bool()>& done, int seconds = 30)
{
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

struct Shown {
    ::Window id = 0;
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

// The viewable top-level windows of the process that carry a title.
std::vector<Shown> WindowsOf(Display* display, pid_t pid)
{
    std::vector<Shown> out;
    std::function<void(::Window)> walk = [&](::Window parent) {
        ::Window root = 0, up = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, parent, &root, &up, &children, &count))
            return;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes {};
            if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            if (WindowProcess(display, children[i]) == pid) {
                Shown shown { children[i], {}, 0, 0, attributes.width, attributes.height };
                char* name = nullptr;
                if (XFetchName(display, children[i], &name) && name) {
                    shown.name = name;
                    XFree(name);
                }
                ::Window child = 0;
                XTranslateCoordinates(
                    display, children[i], DefaultRootWindow(display), 0, 0, &shown.x, &shown.y, &child);
                if (!shown.name.empty())
                    out.push_back(shown);
            } else {
                walk(children[i]);
            }
        }
        if (children)
            XFree(children);
    };
    walk(DefaultRootWindow(display));
    return out;
}

std::optional<Shown> FindShown(Display* display, pid_t pid, const std::string& title)
{
    for (const Shown& shown : WindowsOf(display, pid))
        if (shown.name == title)
            return shown;
    return std::nullopt;
}

bool ClickAt(int x, int y, int button = 1)
{
    return Xdo("mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click " + std::to_string(button));
}

bool KeysTo(const Shown& window, const std::string& keys)
{
    return Xdo("windowactivate --sync " + std::to_string(window.id) + " key --delay 60 " + keys);
}

bool IsHighlightYellow(platform::gfx::Pixel p)
{
    using namespace platform::gfx;
    return RedOf(p) > 220 && GreenOf(p) > 200 && BlueOf(p) < 80;
}

bool IsMarkRed(platform::gfx::Pixel p)
{
    using namespace platform::gfx;
    return RedOf(p) > 200 && GreenOf(p) < 80 && BlueOf(p) < 80;
}

int CountInRect(const Surface& screen, bool (*kind)(platform::gfx::Pixel), int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, screen.Height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, screen.Width()); ++x)
            count += kind(screen.Row(y)[x]) ? 1 : 0;
    return count;
}

// How many points of the two pictures differ, and the box around them.
int Differences(const Surface& a, const Surface& b, int& left, int& top, int& right, int& bottom)
{
    int count = 0;
    left = top = 1 << 20;
    right = bottom = -1;
    for (int y = 0; y < std::min(a.Height(), b.Height()); ++y)
        for (int x = 0; x < std::min(a.Width(), b.Width()); ++x)
            if (a.Row(y)[x] != b.Row(y)[x]) {
                ++count;
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
            }
    return count;
}

class VlFirstHourRepaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("VL_WINDOW_MANAGER"))
            GTEST_SKIP() << "needs a window manager (tools/run-gui-test.sh --wm)";
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        LinkedDataFolder(m_data, VL_DATA_DIR);
        fs::create_directories(m_profile);
        fs::create_directories(m_bin);
        // A launcher that does nothing: the battle is not ended here.
        std::ofstream(m_bin / "Velmora") << "#!/bin/sh\n";
        fs::permissions(m_bin / "Velmora", fs::perms::owner_all);
        fs::copy_file(VL_PROGRAM, m_bin / "vl");
    }
    void TearDown() override
    {
        if (m_pid) {
            kill(m_pid, SIGKILL);
            int status = 0;
            WaitForExit(m_pid, status, 10);
        }
        if (m_display)
            XCloseDisplay(m_display);
    }
    void StartVl(const std::string& options, const std::vector<std::string>& args)
    {
        std::ofstream(m_profile / "vl.ini") << "[Video]\nbits=24\n[Options]\n" << options;
        m_pid = SpawnIn(m_data, (m_bin / "vl").string(), args,
            { "PATH=" + m_bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""),
                "VL_CONFIG_DIR=" + m_profile.string() },
            m_dir.Path("stderr"));
        ASSERT_NE(m_pid, 0);
    }
    std::optional<Shown> WaitShown(const std::string& title, int seconds = 60)
    {
        std::optional<Shown> found;
        Until([&] { return (found = FindShown(m_display, m_pid, title)).has_value(); }, seconds);
        return found;
    }
    // A box answered by a key, pressed again until it goes.
    void Answer(const std::string& title, const std::string& key)
    {
        ASSERT_TRUE(WaitShown(title)) << "no " << title << (ScreenshotTo(m_display, "vl-failure-repaint.png"), "");
        ASSERT_TRUE(Until([&] {
            const auto box = FindShown(m_display, m_pid, title);
            return !box || (KeysTo(*box, key) && Until([&] { return !FindShown(m_display, m_pid, title); }, 2));
        })) << title
            << " stayed";
    }
    // The A/I Selection's OK (the left button of its bottom row), clicked
    // until the dialog goes.
    void ConfirmOpponents()
    {
        ASSERT_TRUE(WaitShown("A/I Selection")) << "no A/I Selection";
        ASSERT_TRUE(Until([&] {
            const auto dialog = FindShown(m_display, m_pid, "A/I Selection");
            if (!dialog)
                return true;
            Xdo("windowraise " + std::to_string(dialog->id));
            return !ClickAt(dialog->x + 48, dialog->y + dialog->height - 26)
                || Until([&] { return !FindShown(m_display, m_pid, "A/I Selection"); }, 1);
        }));
    }
    // The next side's turn by the Next Phase key, pressed until a window
    // shows (phases within a turn show none): every report on the way
    // answered, until the turn's phase box comes and is answered too.
    void NextTurnOfASide(const Shown& main)
    {
        const auto another = [&]() -> std::optional<Shown> {
            for (const Shown& shown : WindowsOf(m_display, m_pid))
                if (shown.name != kBattleTitle)
                    return shown;
            return std::nullopt;
        };
        std::optional<Shown> box;
        ASSERT_TRUE(Until(
            [&] { return KeysTo(main, "ctrl+n") && Until([&] { return (box = another()).has_value(); }, 5); }, 60))
            << "no window after Next Phase" << (ScreenshotTo(m_display, "vl-failure-repaint.png"), "");
        for (int boxes = 0; boxes < 20; ++boxes) {
            const std::string name = box->name;
            ASSERT_NO_FATAL_FAILURE(Answer(name, name == "Scenario Information" ? "Return" : "Escape"));
            if (name == "Scenario Information")
                return;
            ASSERT_TRUE(Until([&] { return (box = another()).has_value(); }, 60))
                << "no phase box after " << name << (ScreenshotTo(m_display, "vl-failure-repaint.png"), "");
        }
        FAIL() << "no phase box";
    }

    Display* m_display = nullptr;
    TempDir m_dir;
    const fs::path m_data = m_dir.Path("data");
    const fs::path m_profile = m_dir.Path("profile");
    const fs::path m_bin = m_dir.Path("bin");
    pid_t m_pid = 0;
};

// A mortar's mission plotted in the 3D zoom-out view from the Artillery
// Dialog, by a right click on a highlighted enemy: its target mark shows.
// At the side's next turn it lands; the window then holds
// what a full repaint draws (the Visible Hexes display switched on and off
// repaints the whole map): no target mark left behind.
TEST_F(VlFirstHourRepaintTest, AfterPlottedFireLandsIn3DTheWindowIsAFullRepaint)
{
    StartVl("prompt=0\nsave=0\ndetails=1\ninitial=0\n", { "demo.scn" });
    ConfirmOpponents();
    Answer("Command Report", "Escape");
    Answer("Scenario Information", "Return");
    const auto main = FindShown(m_display, m_pid, kBattleTitle);
    ASSERT_TRUE(main) << "no battle window";
    // The 3D zoom-out view: the mortar and its targets on one screen.
    std::optional<Surface> before = GrabScreen(m_display);
    ASSERT_TRUE(before);
    ASSERT_TRUE(Until([&] {
        const auto now = KeysTo(*main, "2") ? GrabScreen(m_display) : std::nullopt;
        int l = 0, t = 0, r = 0, b = 0;
        return now && Differences(*now, *before, l, t, r, b) > 10000;
    })) << "the view did not change";
    ASSERT_TRUE(ClickAt(129, 13)) << "the tool bar's Artillery Dialog button";
    const auto dialog = WaitShown("Artillery Dialog");
    ASSERT_TRUE(dialog) << "no Artillery Dialog" << (ScreenshotTo(m_display, "vl-failure-repaint.png"), "");
    // A target in the mortar's reach: a unit outlined in the highlight's
    // yellow, left of the dialog.
    int tx = -1, ty = -1;
    ASSERT_TRUE(Until(
        [&] {
            const auto screen = GrabScreen(m_display);
            for (int y = 60; screen && y < screen->Height() - 60 && tx < 0; ++y)
                for (int x = 0; x < dialog->x - 10 && tx < 0; ++x)
                    if (IsHighlightYellow(screen->Row(y)[x]))
                        tx = x, ty = y;
            return tx >= 0;
        },
        20))
        << "no highlighted target" << (ScreenshotTo(m_display, "vl-failure-repaint.png"), "");
    // The first yellow point tops the figure's outline: the figure below it
    // is the hex's.
    ty += 8;
    const int left = tx - 60, top = ty - 50, right = tx + 80, bottom = ty + 50;
    before = GrabScreen(m_display);
    ASSERT_TRUE(before);
    const int redBefore = CountInRect(*before, IsMarkRed, left, top, right, bottom);
    ASSERT_TRUE(ClickAt(tx, ty, 3));
    ASSERT_TRUE(Until(
        [&] {
            const auto now = GrabScreen(m_display);
            return now && CountInRect(*now, IsMarkRed, left, top, right, bottom) > redBefore + 20;
        },
        20))
        << "no target mark" << (ScreenshotTo(m_display, "vl-failure-repaint.png"), "");
    ScreenshotTo(m_display, "vl-plotted-3d.png");
    ASSERT_NO_FATAL_FAILURE(Answer("Artillery Dialog", "Escape"));
    // The pointer away from the map: no unit outlined under it.
    ASSERT_TRUE(Xdo("mousemove --sync 640 1015"));
    // The enemy's turn, then the side's next one, at whose start the
    // mission lands.
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_NO_FATAL_FAILURE(NextTurnOfASide(*main));
    }
    const auto landed = GrabScreen(m_display);
    ASSERT_TRUE(landed);
    ScreenshotTo(m_display, "vl-landed-3d.png");
    // Visible Hexes on (a full repaint with the shading), then off again (a
    // full repaint as before): once it is off the screen is what it was, if
    // what it was is a full repaint.
    ASSERT_TRUE(Until([&] {
        const auto now = KeysTo(*main, "v") ? GrabScreen(m_display) : std::nullopt;
        int l = 0, t = 0, r = 0, b = 0;
        return now && Differences(*now, *landed, l, t, r, b) > 1000;
    })) << "Visible Hexes did not show";
    ASSERT_TRUE(KeysTo(*main, "v"));
    std::optional<Surface> repainted;
    int l = 0, t = 0, r = 0, b = 0;
    const bool same = Until(
        [&] {
            repainted = GrabScreen(m_display);
            return repainted && Differences(*repainted, *landed, l, t, r, b) == 0;
        },
        20);
    ScreenshotTo(m_display, "vl-landed-3d-repainted.png");
    ASSERT_TRUE(repainted);
    EXPECT_TRUE(same) << Differences(*repainted, *landed, l, t, r, b) << " points unlike a full repaint in " << l << ","
                      << t << " - " << r << "," << b;
}

} // namespace
