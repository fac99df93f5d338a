// The built `vl`'s texts inside their fields, as a player opens them by the
// menu's and the battle window's keys: Status > Scenario Information on the
// demo battle, whose title is wider than its field, each text of the page in
// its labelled field; Reinforcements > Scheduled with a unit's name too long
// for the list, each line ending short of the list's right edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "frame/ScenarioInfoDialog.h"
#include "tests/frame/ScenarioPageChecks.h"
// Xlib's names with it: after our own headers.
#include "tests/frame/wx/VlFirstHour.h"

namespace {

using namespace vl_first_hour;
using platform::gfx::BlueOf;
using platform::gfx::GreenOf;
using platform::gfx::Pixel;
using platform::gfx::RedOf;

constexpr const char* kBattle = "Demo: Saint-Ovrin and the Orvette crossing, July 1944";

// A list's text: dark on the list's white.
bool IsListText(Pixel p) { return std::max({ RedOf(p), GreenOf(p), BlueOf(p) }) < 110; }

class VlFirstHourTextsTest : public VlFirstHourTest {
protected:
    // A key of the battle window, pressed again until `title` shows (a key
    // that comes while the window takes the focus back is lost); then
    // `more` keys, when given, to what has the focus (an open menu).
    std::optional<Shown> Open(const Shown& main, const std::string& keys, const std::string& title, int width = 0,
        const std::string& more = "")
    {
        std::optional<Shown> shown;
        Until(
            [&] {
                if (!KeysTo(main, keys) || (!more.empty() && !Xdo("key --delay 200 " + more)))
                    return false;
                return Until(
                    [&] {
                        for (const Shown& window : WindowsOf(m_display, m_pid))
                            if (window.name == title && (width == 0 || window.width == width))
                                shown = window;
                        return shown.has_value();
                    },
                    5);
            },
            60);
        return shown;
    }
};

TEST_F(VlFirstHourTextsTest, ScenarioInformationAndScheduleTextsInsideTheirFields)
{
    // A unit's name that no list is wide enough for: the second line of the
    // schedule (its group's first unit).
    const std::string org = ReadFileText(m_data / "main.org");
    const std::size_t at = org.find("Capt L. Sorensen");
    ASSERT_NE(at, std::string::npos);
    std::string longer = org;
    longer.replace(at, 16, "Capt Lennart Sorensen-Wahlberg of the Third Orvette Rifle Battalion");
    fs::remove(m_data / "main.org");
    std::ofstream(m_data / "main.org", std::ios::binary) << longer;

    WriteProfile("prompt=0\nmenu=1\n");
    StartVl({ "demo.scn" });
    ConfirmOpponents();
    Answer("Command Report", "Escape");
    Answer("Scenario Information", "Return");
    const auto main = FindShown(m_display, m_pid, kBattle);
    ASSERT_TRUE(main) << "no battle window";

    // Status > Scenario Information, by the menu's keys.
    const auto page = Open(*main, "alt+s", "Scenario Information", 436, "Return");
    ASSERT_TRUE(page) << "no Scenario Information" << (Screenshot(m_display, "vl-failure-scenario-info.png"), "");
    using Page = CScenarioInfoDialog;
    // Drawn once the description field's right rim shows at its place.
    std::optional<Surface> screen;
    ASSERT_TRUE(Until([&] {
        screen = Grab(m_display);
        const Pixel rim = screen ? screen->Row(page->y + 200)[page->x + Page::kFields[6].right - 1] : 0;
        return RedOf(rim) > 120 && RedOf(rim) > BlueOf(rim) + 40;
    })) << "the page is not drawn";
    Screenshot(m_display, "vl-scenario-info.png");
    EXPECT_EQ(
        PageTextFaults(*screen, platform::Rect::FromPointSize({ page->x, page->y }, { page->width, page->height })),
        "");
    // A click closes the page.
    ASSERT_TRUE(ClickAt(page->x + page->width / 2, page->y + page->height / 2));
    ASSERT_TRUE(WaitGone(m_display, m_pid, "Scenario Information"));

    // Reinforcements > Scheduled, by its key.
    const auto schedule = Open(*main, "s", "Schedule Dialog");
    ASSERT_TRUE(schedule) << "no Schedule Dialog";
    // The list: the white inside the dialog, drawn once its three lines are.
    platform::Rect list;
    std::vector<int> rows;
    const auto findList = [&] {
        screen = Grab(m_display);
        if (!screen)
            return false;
        list = { schedule->x + schedule->width, schedule->y + schedule->height, schedule->x, schedule->y };
        for (int y = schedule->y; y < schedule->y + schedule->height; ++y)
            for (int x = schedule->x; x < schedule->x + schedule->width; ++x)
                if (screen->Row(y)[x] == 0xFFFFFF) {
                    list.left = std::min(list.left, x);
                    list.top = std::min(list.top, y);
                    list.right = std::max(list.right, x + 1);
                    list.bottom = std::max(list.bottom, y + 1);
                }
        // The rows holding text (a selected row is light on blue).
        rows.clear();
        bool inRow = false;
        for (int y = list.top; y < list.bottom; ++y) {
            bool text = false;
            for (int x = list.left; x < list.right && !text; ++x)
                text = IsListText(screen->Row(y)[x]);
            if (text && !inRow)
                rows.push_back(y);
            inRow = text;
        }
        return list.Width() > 100 && rows.size() >= 2;
    };
    ASSERT_TRUE(Until(findList)) << "the schedule's list is not drawn"
                                 << (Screenshot(m_display, "vl-failure-schedule.png"), "");
    Screenshot(m_display, "vl-schedule.png");
    // No line reaches the list's right edge: every text point lies left of
    // the last columns of the list's white.
    int nearEdge = 0;
    for (int y = list.top; y < list.bottom; ++y)
        for (int x = list.right - 8; x < list.right; ++x)
            nearEdge += IsListText(screen->Row(y)[x]) ? 1 : 0;
    EXPECT_EQ(nearEdge, 0) << "a line runs to the list's right edge at x " << list.right;
    ASSERT_TRUE(KeysTo(*schedule, "Escape"));
    ASSERT_TRUE(WaitGone(m_display, m_pid, "Schedule Dialog"));
    CloseAnsweringNo(*main);
    // A start with the menu bar shown, its menus used, and nothing from the
    // toolkit on the terminal.
    EXPECT_EQ(ToolkitComplaints(m_console), "");
}

} // namespace
