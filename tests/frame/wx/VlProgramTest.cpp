// The built `vl` on the virtual display with a temporary profile and a stub
// launcher beside a copy of it: it starts, shows its window, is closed as a
// desktop closes a window (the window manager's delete request), removes its
// marker file and starts the launcher again with "-i".

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/DesktopWindows.h"
#include "tests/TempDir.h"
#include "tests/TestFiles.h"

namespace {

namespace fs = std::filesystem;

TEST(VlProgramTest, StartsClosesAndStartsTheLauncherAgain)
{
    TempDir dir;
    const fs::path profile = dir.Path("profile");
    const fs::path stubs = dir.Path("bin");
    fs::create_directories(profile);
    fs::create_directories(stubs);
    const fs::path data = LinkedDataFolder(dir.Path("data"), VL_DATA_DIR);
    // A profile that has seen this display and does not prompt for a battle.
    std::ofstream(profile / "vl.ini") << "[Video]\nbits=24\n[Options]\nprompt=0\n";
    // The launcher: records its arguments.
    const fs::path record = dir.Path("launcher-args");
    std::ofstream(stubs / "Velmora") << "#!/bin/sh\necho \"$@\" > '" << record.string() << "'\n";
    fs::permissions(stubs / "Velmora", fs::perms::owner_all);

    // A copy of vl beside the stub: the real launcher is built beside vl and
    // would start instead.
    fs::copy_file(VL_PROGRAM, stubs / "vl");
    // What the program tells the console goes to a file.
    const fs::path console = dir.Path("stderr");
    const pid_t pid = SpawnIn(data, (stubs / "vl").string(), { "-f" },
        { "PATH=" + stubs.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""),
            "VL_CONFIG_DIR=" + profile.string() },
        console);
    ASSERT_NE(pid, 0);

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window window = WaitForWindow(display, "Velmora");
    int status = 0;
    if (!window) {
        kill(pid, SIGKILL);
        WaitForExit(pid, status, 5);
        FAIL() << "no window named Velmora";
    }
    EXPECT_TRUE(fs::exists(data / "NoAutoRun"));
    const bool ended = CloseAndWait(display, window, pid, status);
    XCloseDisplay(display);
    ASSERT_TRUE(ended) << "the delete request did not end the program";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_FALSE(fs::exists(data / "NoAutoRun"));
    // The stub runs detached: give it a moment.
    for (int i = 0; i < 100 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadFileText(record), "-i\n");
    // The options went back to the profile.
    EXPECT_NE(ReadFileText(profile / "vl.ini").find("beep="), std::string::npos);
    // No toolkit complaints on the way (pictures not drawn yet are our own
    // lines, "Direct Draw Message: ...").
    EXPECT_EQ(ToolkitComplaints(console), "");
}

} // namespace
