// The built `vl` as a new player meets it, on the virtual display with a
// window manager: real keys and clicks through XTest (xdotool), each step
// waiting for what the program shows (a window shown or gone, a file, the
// process ended), with time-outs only a failure reaches. A file that is not
// a battle leaves no battle; a signal ends the program at once and cleanly;
// a close in the computer's phase asks to save and brings the launcher back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/wx/WxDialogs.h"
// Xlib's names with it: after our own headers.
#include "tests/frame/wx/VlFirstHour.h"

namespace {

using namespace vl_first_hour;

// A file that is not a battle: the opponent is asked, the refusal shown, and
// then the program stands as if started without a file (the New Battle
// offer), with no battle on the title.
TEST_F(VlFirstHourTest, GarbageFileLeavesNoBattle)
{
    std::ofstream(m_data / "garbage.scn") << "this is no battle\n";
    WriteProfile("prompt=1\n");
    StartVl({ "garbage.scn" });
    ConfirmOpponents();
    const auto box = WaitShown(m_display, m_pid, "File Read Error");
    ASSERT_TRUE(box) << "no refusal";
    ASSERT_TRUE(KeysTo(*box, "Return"));
    ASSERT_TRUE(WaitGone(m_display, m_pid, "File Read Error"));
    // The New Battle offer: the scenario file dialog, untitled.
    std::optional<Shown> offer;
    ASSERT_TRUE(Until([&] {
        for (const Shown& shown : WindowsOf(m_display, m_pid))
            if (shown.name.empty() && shown.width < 1200)
                offer = shown;
        return offer.has_value();
    })) << "no New Battle offer";
    Screenshot(m_display, "vl-garbage-file.png");
    bool titled = false;
    for (const Shown& shown : WindowsOf(m_display, m_pid))
        titled = titled || shown.name.find("Turn") != std::string::npos;
    EXPECT_FALSE(titled) << "a battle is shown";
    EXPECT_TRUE(FindShown(m_display, m_pid, "Velmora"));
    ASSERT_TRUE(KeysTo(*offer, "Escape"));
    const auto main = FindShown(m_display, m_pid, "Velmora");
    ASSERT_TRUE(main);
    SendDeleteRequest(m_display, main->id);
    ASSERT_TRUE(WaitEnd(15));
}

// SIGTERM, SIGINT and SIGHUP end `vl` at once, even in a modal dialog: no
// question, no box, the marker gone, the options written, no launcher.
TEST_F(VlFirstHourTest, SignalEndsAtOnceAndCleanly)
{
    for (const int signal : { SIGTERM, SIGINT, SIGHUP }) {
        SCOPED_TRACE(signal);
        WriteProfile("prompt=0\n");
        StartVl({ "-f", "demo.scn" });
        ASSERT_TRUE(WaitShown(m_display, m_pid, "A/I Selection"));
        EXPECT_TRUE(fs::exists(m_data / "NoAutoRun"));
        kill(m_pid, signal);
        ASSERT_TRUE(WaitEnd(2)) << "still running 2 s after the signal";
        EXPECT_TRUE(WIFSIGNALED(m_status) && WTERMSIG(m_status) == signal);
        EXPECT_FALSE(fs::exists(m_data / "NoAutoRun"));
        EXPECT_NE(ReadFileText(m_profile / "vl.ini").find("beep="), std::string::npos);
        // Started by the launcher, a normal end would have started it before
        // the process ended.
        EXPECT_FALSE(fs::exists(m_launcherRecord));
    }
}

// Where a dialog belongs over its parent: centred, or centred on a point at
// fractions of the parent's width and height.
struct Placement {
    int xNumerator = 1, xDenominator = 2, yNumerator = 1, yDenominator = 2;
};

// Whether `dialog` (its client area; the window manager's title bar lies
// above it) stands where `placement` puts it over `parent` and is wide enough
// for its whole title; the failures said in `why`.
bool PlacedWithItsWholeTitle(const Shown& dialog, const Shown& parent, Placement placement, std::string& why)
{
    const int wantX = parent.x + parent.width * placement.xNumerator / placement.xDenominator;
    const int wantY = parent.y + parent.height * placement.yNumerator / placement.yDenominator;
    const int atX = dialog.x + dialog.width / 2;
    const int atY = dialog.y + dialog.height / 2;
    why.clear();
    // The frame's borders and title bar move the client area a little.
    if (std::abs(atX - wantX) > 8 || std::abs(atY - wantY) > 24)
        why += "centre at (" + std::to_string(atX) + ", " + std::to_string(atY) + "), wanted (" + std::to_string(wantX)
            + ", " + std::to_string(wantY) + "); ";
    if (dialog.x < parent.x || dialog.y < parent.y || dialog.x + dialog.width > parent.x + parent.width
        || dialog.y + dialog.height > parent.y + parent.height)
        why += "not within its parent; ";
    const int title = platform::wx::TitleBarWidth(dialog.name);
    if (dialog.frameWidth < title)
        why += "width " + std::to_string(dialog.frameWidth) + " < its title's " + std::to_string(title) + "; ";
    return why.empty();
}

// Dialogs and boxes opened by the player's keys stand over the battle window
// where they belong (centred, unless placed otherwise), with their whole
// titles in their title bars.
TEST_F(VlFirstHourTest, DialogsOpenWhereTheyBelongWithTheirWholeTitles)
{
    WriteProfile("prompt=0\n");
    StartVl({ "demo.scn" });
    const auto opponents = WaitShown(m_display, m_pid, "A/I Selection");
    ASSERT_TRUE(opponents);
    const auto velmora = FindShown(m_display, m_pid, "Velmora");
    ASSERT_TRUE(velmora);
    std::string why;
    EXPECT_TRUE(PlacedWithItsWholeTitle(*opponents, *velmora, {}, why)) << "A/I Selection: " << why;
    ConfirmOpponents();
    Answer("Command Report", "Escape");
    Answer("Scenario Information", "Return");
    const auto main = FindShown(m_display, m_pid, "Demo: Saint-Ovrin and the Orvette crossing, July 1944");
    ASSERT_TRUE(main);
    struct Case {
        std::string keys, title, screenshot;
        Placement placement;
        std::string answer;
    };
    const Case cases[] = {
        { "ctrl+k", "Continuous Mode", "vl-dialog-centred.png", {}, "Return" },
        { "s", "Schedule Dialog", "vl-dialog-schedule.png", {}, "Escape" },
        { "f", "Release Dialog", "vl-dialog-release.png", { 3, 4, 3, 4 }, "Escape" },
        { "ctrl+k", "Continuous Mode", "", {}, "Return" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A key that comes while the battle window is still taking the focus
        // back from the last dialog is lost: pressed again until it shows.
        std::optional<Shown> dialog;
        Until([&] { return KeysTo(*main, c.keys) && (dialog = WaitShown(m_display, m_pid, c.title, 30)); }, 60);
        ASSERT_TRUE(dialog) << "no " << c.title << (Screenshot(m_display, "vl-failure-dialog.png"), "");
        if (!c.screenshot.empty()) {
            // Once its face is drawn: the dialog's light grey at its corner.
            Until(
                [&] {
                    using namespace platform::gfx;
                    const auto now = Grab(m_display);
                    const auto p = now ? now->Row(dialog->y + 2)[dialog->x + 2] : 0;
                    return RedOf(p) > 200 && GreenOf(p) > 200 && BlueOf(p) > 200;
                },
                10);
            Screenshot(m_display, c.screenshot);
        }
        EXPECT_TRUE(PlacedWithItsWholeTitle(*dialog, *main, c.placement, why)) << why;
        ASSERT_TRUE(KeysTo(*dialog, c.answer));
        ASSERT_TRUE(WaitGone(m_display, m_pid, c.title));
    }
    CloseAnsweringNo(*main);
}

// Whether at least `share` of a grid of the screen's points outside `hole`
// (and outside the bars at the top and bottom) is not black.
bool MostlyPainted(const Surface& screen, const Shown& hole, double share)
{
    int points = 0;
    int painted = 0;
    for (int y = 40; y < screen.Height() - 40; y += 8)
        for (int x = 0; x < screen.Width(); x += 8) {
            if (x >= hole.x && x < hole.x + hole.width && y >= hole.y - 24 && y < hole.y + hole.height)
                continue;
            ++points;
            painted += screen.Row(y)[x] != 0 ? 1 : 0;
        }
    return points > 0 && painted >= share * points;
}

// The fire value's text colour, and the red of the plotted-fire target mark.
bool IsFireValueText(platform::gfx::Pixel p) { return p == 0xFFFF40; }
bool IsMarkRed(platform::gfx::Pixel p)
{
    using namespace platform::gfx;
    return RedOf(p) > 200 && GreenOf(p) < 80 && BlueOf(p) < 80;
}

// How many points of the rectangle (clipped to the screen) are of a kind.
int CountInRect(const Surface& screen, bool (*kind)(platform::gfx::Pixel), int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, screen.Height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, screen.Width()); ++x)
            count += kind(screen.Row(y)[x]) ? 1 : 0;
    return count;
}

// The Artillery Dialog beside the map: the map stays painted while it is
// open, its highlighted targets can be picked on the map with the right
// button (the fire value beside the pointer, never before the pointer is on
// the map), and the order lands there: its mark on the target's hex.
TEST_F(VlFirstHourTest, ArtilleryDialogKeepsTheMapAndTakesATargetOnIt)
{
    WriteProfile("prompt=0\n");
    StartVl({ "demo.scn" });
    ConfirmOpponents();
    Answer("Command Report", "Escape");
    Answer("Scenario Information", "Return");
    ASSERT_TRUE(FindShown(m_display, m_pid, "Demo: Saint-Ovrin and the Orvette crossing, July 1944"));
    // The tool bar's Artillery Dialog button: the second, after Move/Fire.
    ASSERT_TRUE(ClickAt(129, 13));
    const auto dialog = WaitShown(m_display, m_pid, "Artillery Dialog");
    ASSERT_TRUE(dialog) << "no Artillery Dialog";
    // Beside the map's targets: its centre at two thirds of the battle
    // window's width and three quarters of its height.
    std::string why;
    EXPECT_TRUE(PlacedWithItsWholeTitle(*dialog,
        *FindShown(m_display, m_pid, "Demo: Saint-Ovrin and the Orvette crossing, July 1944"), { 2, 3, 3, 4 }, why))
        << why;
    std::optional<Surface> screen;
    EXPECT_TRUE(Until([&] { return (screen = Grab(m_display)) && MostlyPainted(*screen, *dialog, 0.9); }, 20))
        << "the map is black behind the Artillery Dialog";
    Screenshot(m_display, "vl-artillery-open.png");
    ASSERT_TRUE(screen);
    // The pointer is on the tool bar: no fire value anywhere yet.
    EXPECT_EQ(CountInRect(*screen, IsFireValueText, 0, 0, screen->Width(), screen->Height()), 0)
        << "a fire value for a hex the pointer is not over";
    // A target in the mortar's reach: a unit drawn in the highlight's yellow.
    int tx = -1, ty = -1;
    for (int y = 40; y < screen->Height() - 40 && tx < 0; ++y)
        for (int x = 0; x < dialog->x - 10 && tx < 0; ++x) {
            using namespace platform::gfx;
            const auto p = screen->Row(y)[x];
            if (RedOf(p) > 220 && GreenOf(p) > 200 && BlueOf(p) < 80)
                tx = x, ty = y;
        }
    ASSERT_GE(tx, 0) << "no highlighted target";
    // The first yellow point is the top of the figure: its hex lies below.
    tx += 15;
    ty += 15;
    // Over the target, the fire value shows beside the pointer.
    ASSERT_TRUE(Xdo("mousemove --sync " + std::to_string(tx) + " " + std::to_string(ty)));
    EXPECT_TRUE(Until([&] {
        const auto now = Grab(m_display);
        return now && CountInRect(*now, IsFireValueText, tx, ty, tx + 80, ty + 50) > 0;
    })) << "no fire value beside the pointer"
        << (Screenshot(m_display, "vl-failure-fire-value.png"), "");
    // The target's hex: its centre lies right of and below the figure.
    const int left = tx - 60, top = ty - 60, right = tx + 100, bottom = ty + 60;
    const auto redElsewhere = [&](const Surface& now) {
        return CountInRect(now, IsMarkRed, 0, 0, now.Width(), now.Height())
            - CountInRect(now, IsMarkRed, left, top, right, bottom);
    };
    const int redBefore = redElsewhere(*screen);
    ASSERT_TRUE(Xdo("click 3"));
    // The order lands: the target mark shows on the target's hex, and
    // nowhere else.
    EXPECT_TRUE(Until(
        [&] {
            const auto now = Grab(m_display);
            return now && CountInRect(*now, IsMarkRed, left, top, right, bottom) > 20;
        },
        20))
        << "no target mark at the target";
    screen = Grab(m_display);
    ASSERT_TRUE(screen);
    EXPECT_EQ(redElsewhere(*screen), redBefore) << "a mark away from the target";
    Screenshot(m_display, "vl-artillery-target.png");
    EXPECT_TRUE((screen = Grab(m_display)) && MostlyPainted(*screen, *dialog, 0.9));
    const auto main = FindShown(m_display, m_pid, "Demo: Saint-Ovrin and the Orvette crossing, July 1944");
    ASSERT_TRUE(main);
    // The order changed the battle: No to the question to save.
    CloseAnsweringNo(*main);
}

// The window closed while a modal dialog is up (the scenario's information
// at the start; the toolkit drops a desktop's close then): the dialog goes,
// nothing more is shown but the question to save, and `vl` ends.
TEST_F(VlFirstHourTest, ClosedUnderAModalBoxEnds)
{
    WriteProfile("prompt=0\n");
    StartVl({ "demo.scn" });
    ConfirmOpponents();
    Answer("Command Report", "Escape");
    ASSERT_TRUE(WaitShown(m_display, m_pid, "Scenario Information")) << "no Scenario Information";
    const auto main = FindShown(m_display, m_pid, "Demo: Saint-Ovrin and the Orvette crossing, July 1944");
    ASSERT_TRUE(main) << "no battle window";
    SendDeleteRequest(m_display, main->id);
    // The phase start changed the battle: the question, and nothing else.
    const auto question = WaitShown(m_display, m_pid, "File Has Changed", 15);
    ASSERT_TRUE(question) << "no question to save" << (Screenshot(m_display, "vl-failure-closed-under-a-box.png"), "");
    Screenshot(m_display, "vl-closed-under-a-box.png");
    for (const Shown& shown : WindowsOf(m_display, m_pid))
        EXPECT_TRUE(shown.name == "File Has Changed" || shown.width >= 1200) << shown.name << " is still up";
    AnswerNo("File Has Changed");
    ASSERT_TRUE(WaitEnd(15)) << "vl did not end";
    EXPECT_TRUE(WIFEXITED(m_status));
    EXPECT_FALSE(fs::exists(m_data / "NoAutoRun"));
}

// The same under one of the toolkit's own boxes (a refusal of a file that is
// no battle): the box goes and `vl` ends, nothing changed to ask about.
TEST_F(VlFirstHourTest, ClosedUnderABoxEnds)
{
    std::ofstream(m_data / "garbage.scn") << "this is no battle\n";
    WriteProfile("prompt=0\n");
    StartVl({ "garbage.scn" });
    ConfirmOpponents();
    ASSERT_TRUE(WaitShown(m_display, m_pid, "File Read Error")) << "no refusal";
    const auto main = FindShown(m_display, m_pid, "Velmora");
    ASSERT_TRUE(main) << "no main window";
    SendDeleteRequest(m_display, main->id);
    ASSERT_TRUE(WaitEnd(15)) << "vl did not end" << (Screenshot(m_display, "vl-failure-closed-under-a-box.png"), "");
    EXPECT_TRUE(WIFEXITED(m_status));
    EXPECT_FALSE(fs::exists(m_data / "NoAutoRun"));
}

// The window closed during the computer's phase: the computer stops at its
// next safe point, the question to save comes (its moves changed the
// battle), and once answered `vl` ends and the launcher comes back.
TEST_F(VlFirstHourTest, ClosedInTheComputersPhaseAsksAndBringsTheLauncherBack)
{
    // The real launcher this time, beside the copy of vl.
    fs::remove(m_bin / "Velmora");
    fs::copy_file(fs::path(VL_PROGRAM).parent_path() / "Velmora", m_bin / "Velmora");
    WriteProfile("prompt=0\n");
    StartVl({ "-f", "demo.scn" });
    ConfirmOpponents(true);
    // The computer side's headquarters report and the phase box, then its moves.
    Answer("Command Report", "Escape");
    Answer("Scenario Information", "Return");
    const auto main = FindShown(m_display, m_pid, "Demo: Saint-Ovrin and the Orvette crossing, July 1944");
    ASSERT_TRUE(main) << "no battle window";
    SendDeleteRequest(m_display, main->id);
    const auto question = WaitShown(m_display, m_pid, "File Has Changed");
    ASSERT_TRUE(question) << "no question to save";
    Screenshot(m_display, "vl-closed-in-computer-phase.png");
    AnswerNo("File Has Changed");
    ASSERT_TRUE(WaitEnd(30)) << "vl did not end";
    EXPECT_TRUE(WIFEXITED(m_status));
    EXPECT_FALSE(fs::exists(m_data / "NoAutoRun"));
    // The launcher's window, from a process of its own.
    pid_t launcher = 0;
    ASSERT_TRUE(Until(
        [&] {
            const ::Window window = FindWindow(m_display, DefaultRootWindow(m_display), "Brindlewick");
            launcher = window ? WindowProcess(m_display, window) : 0;
            return launcher != 0;
        },
        60))
        << "the launcher did not come back";
    // Its first picture drawn: the screen is no longer all black.
    EXPECT_TRUE(Until([&] {
        const auto screen = Grab(m_display);
        if (!screen)
            return false;
        for (int y = 0; y < screen->Height(); y += 16)
            for (int x = 0; x < screen->Width(); x += 16)
                if (screen->Row(y)[x] != 0)
                    return true;
        return false;
    }));
    Screenshot(m_display, "vl-launcher-back.png");
    kill(launcher, SIGTERM);
    EXPECT_TRUE(Until([&] { return Ended(launcher); }, 10)) << "the launcher did not end on SIGTERM";
}

} // namespace
