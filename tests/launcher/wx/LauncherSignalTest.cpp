// The built `Velmora` ended from outside (a desktop logging out, a terminal):
// SIGTERM, SIGINT and SIGHUP end it at once, by that signal, in its menu or
// under a box, with its profile as a normal end leaves it, and nothing
// started (no `vl`).

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "launcher/shell/MainMenuScreen.h"
#include "tests/LinkedDataFolder.h"
#include "tests/TempDir.h"

#include "tests/launcher/wx/LauncherDesktop.h"

namespace {

using namespace launcher_desktop;

std::string ReadFileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class LauncherSignalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LinkedDataFolder(m_data, VL_DATA_DIR);
        fs::create_directories(m_bin);
        fs::copy_file(VELMORA_PROGRAM, m_bin / "Velmora");
        // `vl` beside the launcher and on its path: records that it was started.
        std::ofstream(m_bin / "vl") << "#!/bin/sh\necho vl \"$@\" >> '" << m_started.string() << "'\n";
        fs::permissions(m_bin / "vl", fs::perms::owner_all);
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
    }
    void TearDown() override
    {
        if (m_pid) {
            kill(m_pid, SIGKILL);
            int status = 0;
            WaitForExit(m_pid, status, 5);
        }
        if (m_display)
            XCloseDisplay(m_display);
    }
    // A fresh profile that names a program for the menu's Exit that is not
    // there (its refusal is a box to be ended under); the launcher started
    // with "-i", its main menu at once, and waited for until it is drawn.
    void StartLauncher()
    {
        fs::remove_all(m_profile);
        fs::create_directories(m_profile);
        std::ofstream(m_profile / "Velmora.ini") << "[Programs]\nqb=" << (m_bin / "missing").string() << "\n";
        m_pid = SpawnIn(m_data, (m_bin / "Velmora").string(), { "-i" },
            { "PATH=" + m_bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""),
                "VL_CONFIG_DIR=" + m_profile.string() },
            m_console);
        ASSERT_NE(m_pid, 0);
        ASSERT_TRUE(WaitForWindow(m_display, "Brindlewick")) << "no launcher window";
        ASSERT_TRUE(WaitForScreen([](const platform::gfx::Surface& screen) {
            for (int y = 0; y < screen.Height(); y += 16)
                for (int x = 0; x < screen.Width(); x += 16)
                    if (screen.GetPixel(x, y) != 0)
                        return true;
            return false;
        })) << "the main menu is not drawn";
    }
    bool WaitEnd(int seconds)
    {
        const bool ended = WaitForExit(m_pid, m_status, seconds);
        if (ended)
            m_pid = 0;
        return ended;
    }

    TempDir m_dir;
    const fs::path m_data = m_dir.Path("data");
    const fs::path m_bin = m_dir.Path("bin");
    const fs::path m_profile = m_dir.Path("profile");
    const fs::path m_started = m_dir.Path("started");
    const fs::path m_console = m_dir.Path("stderr");
    Display* m_display = nullptr;
    pid_t m_pid = 0;
    int m_status = 0;
};

TEST_F(LauncherSignalTest, SignalEndsItAtOnceWithItsProfileAndStartsNothing)
{
    // What a normal end (the desktop's close) leaves in the profile.
    StartLauncher();
    const ::Window window = FindWindow(m_display, DefaultRootWindow(m_display), "Brindlewick");
    ASSERT_TRUE(window);
    SendDeleteRequest(m_display, window);
    ASSERT_TRUE(WaitEnd(15)) << "the close did not end it";
    const std::string normal = ReadFileText(m_profile / "Velmora.ini");
    ASSERT_FALSE(normal.empty());

    struct Case {
        int signal;
        bool underABox;
    };
    for (const Case c : { Case { SIGTERM, false }, Case { SIGINT, true }, Case { SIGHUP, true } }) {
        SCOPED_TRACE(c.signal);
        StartLauncher();
        if (c.underABox) {
            // Exit: its program cannot start, which a box says. A click
            // before the menu takes clicks is lost: clicked until it comes.
            wxUIActionSimulator input;
            ::Window box = 0;
            for (int i = 0; i < 15 && !box; ++i) {
                ClickAt(input, ScreenPoint(MainMenuScreen::kButtons[MainMenuScreen::kExit]));
                box = WaitForWindow(m_display, "Error", 1);
            }
            ASSERT_TRUE(box) << "no refusal box";
            Screenshot("velmora-box-before-signal.png");
        } else {
            Screenshot("velmora-before-sigterm.png");
        }
        kill(m_pid, c.signal);
        ASSERT_TRUE(WaitEnd(2)) << "still running 2 s after the signal";
        EXPECT_TRUE(WIFSIGNALED(m_status) && WTERMSIG(m_status) == c.signal);
        EXPECT_TRUE(WaitForWindowGone(m_display, "Brindlewick"));
        if (c.signal == SIGTERM)
            Screenshot("velmora-sigterm.png");
        EXPECT_EQ(ReadFileText(m_profile / "Velmora.ini"), normal);
        EXPECT_FALSE(FindWindow(m_display, DefaultRootWindow(m_display), "Velmora")) << "a battle window";
    }
    // Started by nothing: the stubs wrote no line.
    EXPECT_FALSE(fs::exists(m_started)) << ReadFileText(m_started);
}

} // namespace
