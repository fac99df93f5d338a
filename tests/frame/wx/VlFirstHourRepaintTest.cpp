// The built `vl` on the virtual display with a window manager, played by
// real keys and clicks (xdotool): an artillery mission plotted in a 3D view
// lands at the side's next turn, and then the window shows what a full
// repaint of the map shows (no target mark left where it landed). Each step
// waits for what the program shows; time-outs are for failures only.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

// Last: Xlib defines names (None, Window) our headers use.
#include "tests/frame/wx/VlFirstHour.h"

namespace {

using namespace vl_first_hour;

const std::string kBattleTitle = "Demo: Saint-Ovrin and the Orvette crossing, July 1944";

// A click of a button of the mouse at a point of the screen.
bool ClickWith(int x, int y, int button)
{
    return Xdo("mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click " + std::to_string(button));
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

class VlFirstHourRepaintTest : public VlFirstHourTest {
protected:
    // A box answered by a key, pressed again until it goes.
    void Answer(const std::string& title, const std::string& key)
    {
        ASSERT_TRUE(WaitShown(m_display, m_pid, title))
            << "no " << title << (ScreenshotTo(m_display, "vl-failure-repaint.png"), "");
        ASSERT_TRUE(Until([&] {
            const auto box = FindShown(m_display, m_pid, title);
            return !box || (KeysTo(*box, key) && Until([&] { return !FindShown(m_display, m_pid, title); }, 2));
        })) << title
            << " stayed";
    }
    // The next side's turn by the Next Phase key, pressed until a window
    // shows (phases within a turn show none): every report on the way
    // answered, until the turn's phase box comes and is answered too.
    void NextTurnOfASide(const Shown& main)
    {
        const auto another = [&]() -> std::optional<Shown> {
            // (Unnamed ones, such as a tool tip, are no boxes.)
            for (const Shown& shown : WindowsOf(m_display, m_pid))
                if (shown.name != kBattleTitle && !shown.name.empty())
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
};

// A mortar's mission plotted in the 3D zoom-out view from the Artillery
// Dialog, by a right click on a highlighted enemy: its target mark shows.
// At the side's next turn it lands; the window then holds
// what a full repaint draws (the Visible Hexes display switched on and off
// repaints the whole map): no target mark left behind.
TEST_F(VlFirstHourRepaintTest, AfterPlottedFireLandsIn3DTheWindowIsAFullRepaint)
{
    WriteProfile("prompt=0\nsave=0\ndetails=1\ninitial=0\n");
    StartVl({ "demo.scn" });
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
    const auto dialog = WaitShown(m_display, m_pid, "Artillery Dialog");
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
    ASSERT_TRUE(ClickWith(tx, ty, 3));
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
