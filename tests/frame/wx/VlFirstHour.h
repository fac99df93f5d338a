#pragma once
// The built `vl` on the virtual display with a window manager, as the
// first-hour tests meet it: started from a stub launcher's folder with a
// profile of its own, its top-level windows found by title, real keys and
// clicks through XTest (xdotool), each step waiting for what the program
// shows, with time-outs only a failure reaches.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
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
#include "tests/TempDir.h"
#include "tests/TestFiles.h"
// Last: Xlib defines names (None, Window) our headers use.
#include "tests/DesktopWindows.h"
#include "tests/frame/wx/ScreenGrab.h"
#include <X11/Xutil.h>

namespace vl_first_hour {

namespace fs = std::filesystem;
using platform::gfx::Surface;
using Clock = std::chrono::steady_clock;

namespace fs = std::filesystem;
using platform::gfx::Surface;
using Clock = std::chrono::steady_clock;

// xdotool with a time-out of its own, so a stuck window fails the step.
inline bool Xdo(const std::string& arguments)
{
    return std::system(("timeout 20 xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// Polls `done` until it holds or `seconds` passed (then false): the waits
// below end on what the program shows, the time-out is only for failures.
inline bool Until(const std::function<bool()>& done, int seconds = 30)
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
    // The width of the window manager's frame around it (its own without one).
    int frameWidth = 0;
};

// The width of the window manager's frame of a top-level window: its
// ancestor just below the root.
inline int FrameWidth(Display* display, ::Window window)
{
    for (;;) {
        ::Window root = 0, up = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &up, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (up == root || up == 0)
            break;
        window = up;
    }
    XWindowAttributes attributes {};
    return XGetWindowAttributes(display, window, &attributes) ? attributes.width : 0;
}

// The viewable windows of that process that carry a title property
// (top-level windows: the window manager's frames have none of their own).
inline std::vector<Shown> WindowsOf(Display* display, pid_t pid)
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
                Shown shown { children[i], {}, 0, 0, attributes.width, attributes.height,
                    FrameWidth(display, children[i]) };
                char* name = nullptr;
                if (XFetchName(display, children[i], &name) && name) {
                    shown.name = name;
                    XFree(name);
                }
                ::Window child = 0;
                XTranslateCoordinates(
                    display, children[i], DefaultRootWindow(display), 0, 0, &shown.x, &shown.y, &child);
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

inline std::optional<Shown> FindShown(Display* display, pid_t pid, const std::string& title)
{
    for (const Shown& shown : WindowsOf(display, pid))
        if (shown.name == title)
            return shown;
    return std::nullopt;
}

// The window as it stands now: the window manager maps a new window where it
// likes and the program gives the place again as the window first comes up,
// which a busy machine shows a moment later, so a place read once goes stale.
inline Shown Again(Display* display, pid_t pid, const Shown& window)
{
    for (const Shown& shown : WindowsOf(display, pid))
        if (shown.id == window.id)
            return shown;
    return window;
}

inline std::optional<Shown> WaitShown(Display* display, pid_t pid, const std::string& title, int seconds = 60)
{
    std::optional<Shown> found;
    Until([&] { return (found = FindShown(display, pid, title)).has_value(); }, seconds);
    return found;
}

inline bool WaitGone(Display* display, pid_t pid, const std::string& title)
{
    return Until([&] { return !FindShown(display, pid, title); });
}

// A window raised over the others before it is clicked: a dialog that came up
// while the battle window was still being shown may lie under it.
inline bool RaiseWindow(const Shown& window) { return Xdo("windowraise " + std::to_string(window.id)); }

inline bool ClickAt(int x, int y)
{
    return Xdo("mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

inline bool KeysTo(const Shown& window, const std::string& keys)
{
    return Xdo("windowactivate --sync " + std::to_string(window.id) + " key --delay 60 " + keys);
}

// The whole screen as this test's own connection sees it.
inline std::optional<Surface> Grab(Display* display) { return GrabScreen(display); }

inline void Screenshot(Display* display, const std::string& name) { ScreenshotTo(display, name); }

// Whether a process that is not ours has ended (gone, or a zombie nobody
// reaped yet).
inline bool Ended(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// How many points of the rectangle (clipped to the screen) are of a kind.
inline int CountInRect(
    const Surface& screen, bool (*kind)(platform::gfx::Pixel), int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, screen.Height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, screen.Width()); ++x)
            count += kind(screen.Row(y)[x]) ? 1 : 0;
    return count;
}

class VlFirstHourTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // tools/run-gui-test.sh --wm starts one beside the program and says so.
        if (!std::getenv("VL_WINDOW_MANAGER"))
            GTEST_SKIP() << "needs a window manager (tools/run-gui-test.sh --wm)";
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        // The battle's folder of the test's own: the marker file and saves land
        // there, and nothing of the built data folder changes.
        LinkedDataFolder(m_data, VL_DATA_DIR);
        fs::create_directories(m_profile);
        fs::create_directories(m_bin);
        // The launcher: records its arguments.
        std::ofstream(m_bin / "Velmora") << "#!/bin/sh\necho \"$@\" > '" << m_launcherRecord.string() << "'\n";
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

    void WriteProfile(const std::string& options)
    {
        std::ofstream(m_profile / "vl.ini") << "[Video]\nbits=24\n[Options]\n" << options;
    }
    // `vl` started from the stub launcher's folder, as the launcher starts it.
    void StartVl(const std::vector<std::string>& args, const std::vector<std::string>& environment = {})
    {
        m_pid = SpawnFromBin("vl", args, environment);
        ASSERT_NE(m_pid, 0);
    }
    // A program of the launcher's folder started in the data folder with the
    // test's profile; its process id, or 0.
    pid_t SpawnFromBin(const std::string& program, const std::vector<std::string>& args,
        const std::vector<std::string>& environment = {})
    {
        std::vector<std::string> overrides
            = { "PATH=" + m_bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""),
                  "VL_CONFIG_DIR=" + m_profile.string() };
        overrides.insert(overrides.end(), environment.begin(), environment.end());
        return SpawnIn(m_data, (m_bin / program).string(), args, overrides, m_console);
    }
    // Waits for the end of `vl`; false when it did not end in time.
    bool WaitEnd(int seconds)
    {
        const bool ended = WaitForExit(m_pid, m_status, seconds);
        if (ended)
            m_pid = 0;
        return ended;
    }
    // The A/I Selection confirmed with its OK button (the dialog's left
    // button in its bottom row), NATO's Computer button (the second of the
    // first group) clicked first when asked.
    void ConfirmOpponents(bool natoComputer = false)
    {
        ASSERT_TRUE(WaitShown(m_display, m_pid, "A/I Selection")) << "no A/I Selection";
        // A click that comes before the dialog's controls are placed is lost:
        // clicked again until the dialog goes.
        ASSERT_TRUE(Until([&] {
            const auto dialog = FindShown(m_display, m_pid, "A/I Selection");
            if (!dialog)
                return true;
            RaiseWindow(*dialog);
            if (natoComputer && !ClickAt(dialog->x + 19, dialog->y + 65))
                return true;
            return !ClickAt(dialog->x + 48, dialog->y + dialog->height - 26)
                || Until([&] { return !FindShown(m_display, m_pid, "A/I Selection"); }, 1);
        })) << "the A/I Selection did not close"
            << (Screenshot(m_display, "vl-failure-ai-selection.png"), "");
    }
    // The A/I Selection's Computer button of the Soviet Bloc (the second of
    // its group, 115 pixels below NATO's) chosen; the dialog stays up.
    void ChooseSovietBlocComputer()
    {
        const auto selection = WaitShown(m_display, m_pid, "A/I Selection");
        ASSERT_TRUE(selection) << "no A/I Selection";
        ASSERT_TRUE(Until([&] {
            // Read again each time: a click at the place first read misses a
            // dialog placed again since.
            const Shown now = Again(m_display, m_pid, *selection);
            RaiseWindow(now);
            return ClickAt(now.x + 19, now.y + 180)
                && Until(
                    [&] {
                        const auto screen = Grab(m_display);
                        // A chosen button is blue around its dot.
                        const platform::gfx::Pixel p
                            = screen ? screen->GetPixel(now.x + 19 - 4, now.y + 180) : 0xFFFFFF;
                        return (p & 0xFF) > 150 && ((p >> 16) & 0xFF) < 120;
                    },
                    1);
        })) << "the Soviet Bloc's Computer not chosen"
            << (Screenshot(m_display, "vl-failure-soviet-computer.png"), "");
    }
    // `vl` on the demo battle with NATO the computer's, its opening boxes
    // answered: the computer plays its first phase. The battle window in
    // `main`.
    void StartInTheComputersPhase(
        const std::string& options, std::optional<Shown>& main, const std::vector<std::string>& environment = {})
    {
        StartDemoBattle(options, main, true, environment);
    }
    // `vl` on the demo battle with NATO the player's and the Soviet Bloc the
    // computer's, its opening boxes answered: NATO's first phase.
    void StartAgainstTheComputer(
        const std::string& options, std::optional<Shown>& main, const std::vector<std::string>& environment = {})
    {
        StartDemoBattle(options, main, false, environment);
    }
    void StartDemoBattle(const std::string& options, std::optional<Shown>& main, bool natoComputer,
        const std::vector<std::string>& environment)
    {
        WriteProfile(options);
        StartVl({ "-f", "demo.scn" }, environment);
        if (!natoComputer) {
            ASSERT_NO_FATAL_FAILURE(ChooseSovietBlocComputer());
        }
        ConfirmOpponents(natoComputer);
        // The side to move's headquarters report and the scenario's
        // information.
        Answer("Command Report", "Escape");
        Answer("Scenario Information", "Return");
        main = FindShown(m_display, m_pid, "Demo: Saint-Ovrin and the Orvette crossing, July 1944");
        ASSERT_TRUE(main) << "no battle window";
    }
    // A question's No (its left button), clicked until the box goes.
    void AnswerNo(const std::string& title)
    {
        ASSERT_TRUE(Until([&] {
            const auto box = FindShown(m_display, m_pid, title);
            return !box || !ClickAt(box->x + box->width / 6, box->y + box->height - 18)
                || Until([&] { return !FindShown(m_display, m_pid, title); }, 1);
        })) << title
            << " stayed";
    }
    // The main window closed by the window manager, No answered to the
    // question to save if it comes, and the end of `vl` waited for.
    void CloseAnsweringNo(const Shown& main)
    {
        SendDeleteRequest(m_display, main.id);
        ASSERT_TRUE(Until([&] {
            if (Ended(m_pid))
                return true;
            const auto box = FindShown(m_display, m_pid, "File Has Changed");
            return box
                && (!ClickAt(box->x + box->width / 6, box->y + box->height - 18)
                    || Until([&] { return !FindShown(m_display, m_pid, "File Has Changed"); }, 1));
        }));
        ASSERT_TRUE(WaitEnd(30));
    }
    // A box or dialog of `vl` answered by a key, waited for until it goes.
    void Answer(const std::string& title, const std::string& key)
    {
        const auto box = WaitShown(m_display, m_pid, title);
        ASSERT_TRUE(box) << "no " << title
                         << (Screenshot(m_display, "vl-failure-" + std::to_string(m_pid) + ".png"), "");
        ASSERT_TRUE(KeysTo(*box, key));
        ASSERT_TRUE(WaitGone(m_display, m_pid, title)) << title << " stayed";
    }

    Display* m_display = nullptr;
    TempDir m_dir;
    const fs::path m_data = m_dir.Path("data");
    const fs::path m_profile = m_dir.Path("profile");
    const fs::path m_bin = m_dir.Path("bin");
    const fs::path m_launcherRecord = m_dir.Path("launcher-args");
    const fs::path m_console = m_dir.Path("stderr");
    pid_t m_pid = 0;
    int m_status = 0;
};

} // namespace vl_first_hour
