// The launcher's picture frame on the virtual display (1280 x 1024): a test
// screen shown doubled below a black band, a real click reaching it at its
// picture point, a please-wait box standing over it, a desktop close ending
// it; then the built `Velmora` started with "-i" in the data folder and
// closed by the desktop.

#include <gtest/gtest.h>

#include <wx/uiaction.h>
#include <wx/utils.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "launcher/shell/ImageButton.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/StreamPlayer.h"
#include "platform/wx/App.h"
#include "platform/wx/PictureFrame.h"
#include "platform/wx/ScreenGrab.h"
#include "platform/wx/WxServices.h"
#include "tests/TempDir.h"
// Last: Xlib defines names (None, Window) our headers use.
#include "tests/DesktopWindows.h"

using namespace platform;
using platform::gfx::Rgb;

namespace {

namespace fs = std::filesystem;

constexpr gfx::Pixel kRed = Rgb(200, 40, 40);
constexpr gfx::Pixel kGreen = Rgb(40, 200, 40);

// Plain colours to probe, and beside them a button of the built controls
// sheet, a line in the glyph font and a line of overlay text, for the eye.
class PaintedScreen final : public LauncherScreen {
public:
    explicit PaintedScreen(LauncherShell& shell)
        : m_shell(shell)
        , m_quit(400, 300, 97, 27)
    {
    }
    void OnEnter() override { m_quit.CopyFace(0, m_shell.ControlsSheet(), 194, 0); }
    void OnPaint(gfx::Surface& back) override
    {
        back.Fill(kRed);
        back.Fill({ 100, 100, 140, 140 }, kGreen);
        m_quit.Draw(back);
        m_shell.Font().DrawText(back, 400, 350, "Brindlewick 1944", MakeColour16(240, 230, 160));
    }
    void OnOverlay(LauncherOverlay& overlay) override
    {
        overlay.DrawTextLine(400, 380, "Loading Main Program\n", Rgb(183, 170, 109), { 0, 0, 640, 480 });
    }
    void OnPress(std::int16_t x, std::int16_t y) override { presses.push_back({ x, y }); }
    void OnLeave() override { ++leaves; }
    std::vector<Point> presses;
    int leaves = 0;

private:
    LauncherShell& m_shell;
    ImageButton m_quit;
};

template <class Done> bool PumpUntil(Done done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        wx::ToolkitSession::ProcessPending();
        wxMilliSleep(5);
    }
    return true;
}

void PumpFor(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wx::ToolkitSession::ProcessPending();
        wxMilliSleep(5);
    }
}

void Screenshot(const char* name)
{
    if (const char* dir = std::getenv("VL_SCREENSHOT_DIR"))
        wx::ScreenGrab::SavePng({ 0, 0, 1280, 1024 }, fs::path(dir) / name);
}

TEST(LauncherOnScreen, ThePictureIsDoubledOnBlackAndTakesClicksAndBoxes)
{
    wx::WxServices services(VL_DATA_DIR, "Velmora");
    services.dialogs.SetTemplateFolder(fs::path(VELMORA_RESOURCE_DIR) / "dialogs");
    audio::NullAudioDevice device;
    audio::StreamPlayer player(device, services.dispatcher);
    LauncherShell shell(services, player);
    auto screen = std::make_unique<PaintedScreen>(shell);
    PaintedScreen& painted = *screen;
    shell.RegisterScreen(0, std::move(screen));
    shell.Start("-i");

    auto* frame = new wx::PictureFrame(shell, services, { LauncherShell::kWidth, LauncherShell::kHeight });
    ASSERT_TRUE(frame->CreateFrame("Brindlewick"));
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    PumpFor(400);
    EXPECT_EQ(frame->CurrentLayout().factor, 2);
    EXPECT_EQ(frame->CurrentLayout().origin, (Point { 0, 32 }));

    auto grab = wx::ScreenGrab::Grab({ 0, 0, 1280, 1024 });
    ASSERT_TRUE(grab);
    EXPECT_EQ(grab->GetPixel(10, 10), 0u) << "black above the picture";
    EXPECT_EQ(grab->GetPixel(10, 1010), 0u) << "black below it";
    EXPECT_EQ(grab->GetPixel(0, 32), kRed);
    EXPECT_EQ(grab->GetPixel(1279, 991), kRed);
    EXPECT_EQ(grab->GetPixel(200, 232), kGreen) << "picture (100, 100) doubled";
    EXPECT_EQ(grab->GetPixel(279, 311), kGreen);
    EXPECT_EQ(grab->GetPixel(280, 312), kRed);
    Screenshot("launcher-frame.png");

    // A real click at the screen point of picture (120, 130).
    wxUIActionSimulator input;
    input.MouseMove(241, 32 + 261);
    PumpFor(50);
    input.MouseClick(wxMOUSE_BTN_LEFT);
    ASSERT_TRUE(PumpUntil([&] { return !painted.presses.empty(); }));
    EXPECT_EQ(painted.presses[0], (Point { 120, 130 }));

    shell.ShowPleaseWait(kLoadingPleaseWait);
    PumpFor(300);
    grab = wx::ScreenGrab::Grab({ 0, 0, 1280, 1024 });
    ASSERT_TRUE(grab);
    EXPECT_NE(grab->GetPixel(640, 512), kRed) << "the box stands centred on the frame";
    EXPECT_EQ(grab->GetPixel(100, 500), kRed);
    Screenshot("launcher-please-wait.png");
    shell.HidePleaseWait();
    PumpFor(100);

    // The desktop's close reaches the shell, which leaves its screen and ends.
    frame->wxFrame::Close();
    PumpFor(100);
    EXPECT_EQ(painted.leaves, 1);
    EXPECT_EQ(shell.Host(), nullptr);
}

// In the built data folder, with its pictures and the launcher's resources.
TEST(LauncherOnScreen, TheProgramEndsWithZeroOnADesktopClose)
{
    TempDir dir;
    fs::create_directories(dir.Path("profile"));
    const pid_t pid
        = SpawnIn(VL_DATA_DIR, VELMORA_PROGRAM, { "-i" }, { "VL_CONFIG_DIR=" + dir.Path("profile").string() });
    ASSERT_NE(pid, 0);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const ::Window window = WaitForWindow(display, "Brindlewick");
    int status = 0;
    if (!window) {
        kill(pid, SIGKILL);
        WaitForExit(pid, status, 5);
        XCloseDisplay(display);
        FAIL() << "no window named Brindlewick";
    }
    const bool ended = CloseAndWait(display, window, pid, status);
    XCloseDisplay(display);
    ASSERT_TRUE(ended) << "the delete request did not end the launcher";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace

namespace {

TEST(LauncherOnScreen, WithoutADisplayTheProgramEndsWithOne)
{
    TempDir dir;
    const pid_t pid = SpawnIn(VL_DATA_DIR, VELMORA_PROGRAM, { "-i" },
        { "DISPLAY=", "WAYLAND_DISPLAY=", "VL_CONFIG_DIR=" + dir.Path().string() });
    ASSERT_NE(pid, 0);
    int status = 0;
    ASSERT_TRUE(WaitForExit(pid, status, 15));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

} // namespace
