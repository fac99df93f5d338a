#pragma once
// The built launcher on the test display: its picture's points on the
// 1280 x 1024 screen, the screen grabbed and waited for, clicks, and the
// windows and processes of the programs it starts.

#include <wx/uiaction.h>
#include <wx/utils.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "launcher/shell/ImageButton.h"
#include "platform/gfx/Surface.h"
#include "platform/wx/App.h"
#include "tests/launcher/wx/LauncherPicture.h"
#include "platform/wx/ScreenGrab.h"
// Last: Xlib defines names (None, Window) our headers use.
#include "tests/DesktopWindows.h"

namespace launcher_desktop {

namespace fs = std::filesystem;
using platform::gfx::Pixel;

using launcher_picture::PictureAt;
using launcher_picture::ScreenPoint;

inline std::optional<platform::gfx::Surface> GrabScreen()
{
    return platform::wx::ScreenGrab::Grab({ 0, 0, 1280, 1024 });
}

// Waits up to ten seconds for the display to show what `shows` looks for.
inline bool WaitForScreen(const std::function<bool(const platform::gfx::Surface&)>& shows)
{
    for (int i = 0; i < 200; ++i) {
        platform::wx::ToolkitSession::ProcessPending();
        if (const auto screen = GrabScreen(); screen && shows(*screen))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

inline void Screenshot(const char* name)
{
    if (const char* dir = std::getenv("VL_SCREENSHOT_DIR")) {
        fs::create_directories(dir);
        platform::wx::ScreenGrab::SavePng({ 0, 0, 1280, 1024 }, fs::path(dir) / name);
    }
}

inline void ClickAt(wxUIActionSimulator& input, platform::Point at)
{
    input.MouseMove(at.x, at.y);
    wxMilliSleep(60);
    input.MouseDown(wxMOUSE_BTN_LEFT);
    wxMilliSleep(60);
    input.MouseUp(wxMOUSE_BTN_LEFT);
    wxMilliSleep(60);
}

inline bool WaitForWindowGone(Display* display, const std::string& title)
{
    for (int i = 0; i < 300; ++i) {
        if (!FindWindow(display, DefaultRootWindow(display), title))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Does `act` until the window of that title goes (a slow build maps a
// window before it takes clicks and requests), waiting a second after each;
// false when it stayed.
inline bool ActUntilGone(Display* display, const std::string& title, const std::function<void()>& act)
{
    for (int tries = 0; tries < 15; ++tries) {
        act();
        for (int i = 0; i < 50; ++i) {
            if (!FindWindow(display, DefaultRootWindow(display), title))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return false;
}

// A window's rectangle on the screen.
inline platform::Rect WindowRect(Display* display, ::Window window)
{
    XWindowAttributes attributes {};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return { x, y, x + attributes.width, y + attributes.height };
}

// Running and not a zombie (a process whose parent went is not always
// reaped at once in a container).
inline bool IsRunning(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return false;
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// Ends what is left of a failed run.
inline void KillWindowProcess(Display* display, const std::string& title)
{
    if (const ::Window window = FindWindow(display, DefaultRootWindow(display), title))
        if (const pid_t pid = WindowProcess(display, window); pid > 0)
            kill(pid, SIGKILL);
}

} // namespace launcher_desktop
