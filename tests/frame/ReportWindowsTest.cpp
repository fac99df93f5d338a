// The report windows on the scripted dialog host: the headquarters report
// and the results window (layout, painting, buttons, timers, dragging) and
// the frame's ways of showing them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/CommandDialog.h"
#include "frame/ResultsDialog.h"
#include "mapview/BitmapSurface.h"
#include "platform/testing/HeadlessServices.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/TestFiles.h"
#include "tests/frame/FrameFixture.h"

using namespace platform;
using platform::testing::ScriptedDialogHost;
using platform::ui::Dialog;

namespace {

using Controls = ScriptedDialogHost::Controls;

// Joins count lines, each the prefix and its 1-based number, with no trailing newline. For
// example, Lines(3) gives "Line1\nLine2\nLine3", Lines(2, ">Header") gives ">Header1\n>Header2",
// and a count of 0 gives an empty string.
std::string Lines(int count, const std::string& prefix = "Line")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "\n" : "") + prefix + std::to_string(i + 1);
    return text;
}

// Each test gets its own headless services and one results window. The window holds a pointer to
// details, so a test changes the details level the window reads by assigning details before
// SetTexts and MeasureText.
class ResultsWindowTest : public ::testing::Test {
protected:
    // Dialog templates are looked up in the resource folder's dialogs directory. Without this,
    // RunModal could not build the "ResultsDialog" window the scripts act on.
    ResultsWindowTest() { services.dialogs.SetTemplateFolder(std::filesystem::path(VL_RESOURCE_DIR) / "dialogs"); }

    // One showing, the script's acts inside it.
    int Show(const std::function<void(CResultsDialog&, Controls&)>& acts)
    {
        // The script holds acts by reference, so it must run inside the RunModal call below,
        // before Show returns. The script's own 0 is not what Show returns; Show returns the end
        // code RunModal gives.
        services.dialogs.Script("ResultsDialog", [&](Dialog&, Controls& controls) {
            acts(results, controls);
            return 0;
        });
        return services.dialogs.RunModal(results);
    }

    // Members are built in declaration order. services must come before results, which takes
    // services.Get() when it is constructed.
    platform::testing::HeadlessServices services { DemoDataFolder() };
    // The window reads and writes this level. The details button sets it to 2 when latched and
    // back to 1 when released.
    int details = 0;
    CResultsDialog results { services.Get(), &details };
};

// One row of the measuring table: the number of plain lines, the window height they should give,
// and the auto-close delay in milliseconds.
struct MeasureCase {
    int lines;
    int height;
    int delayMs;
};

class ResultsMeasureTest : public ResultsWindowTest, public ::testing::WithParamInterface<MeasureCase> { };

// MeasureText must run before Height, Width and AutoCloseMs are read, because it is what sets them
// from the text given to SetTexts.
TEST_P(ResultsMeasureTest, HeightAndDelayGrowWithTheLines)
{
    results.SetTexts(Lines(GetParam().lines), nullptr);
    EXPECT_EQ(results.MeasureText(), GetParam().lines);
    EXPECT_EQ(results.Height(), GetParam().height);
    EXPECT_EQ(results.AutoCloseMs(), GetParam().delayMs);
    EXPECT_EQ(results.Width(), 250) << "short lines keep the least width";
}

// Up to six lines keep the least height of 150. Each further line adds 14: 7 lines give 164, 12
// give 150 + 6 * 14 = 234, and 13 give 248. The delay is 2000 ms up to six lines, 3000 for 7 to
// 12, and 4000 at 13.
INSTANTIATE_TEST_SUITE_P(Table, ResultsMeasureTest,
    ::testing::Values(MeasureCase { 1, 150, 2000 }, MeasureCase { 6, 150, 2000 }, MeasureCase { 7, 164, 3000 },
        MeasureCase { 12, 234, 3000 }, MeasureCase { 13, 248, 4000 }));

// Lines starting with '>' are headers. With six plain lines and two headers, levels 0 and 1 count
// 6 lines and stay at 150 high. Levels 2 and 3 count 8 lines, giving 150 + 2 * 14 = 178.
TEST_F(ResultsWindowTest, HeaderLinesCountOnlyAtDetailsTwoAndUp)
{
    const std::string text = Lines(6) + "\n" + Lines(2, ">Header");
    // Sixty 'W's make a header wider than the least width of 250, so the width visibly follows the
    // text when headers count.
    const std::string wide = ">" + std::string(60, 'W');
    for (int level : { 0, 1, 2, 3 }) {
        details = level;
        results.SetTexts(text, nullptr);
        EXPECT_EQ(results.MeasureText(), level >= 2 ? 8 : 6) << level;
        EXPECT_EQ(results.Height(), level >= 2 ? 178 : 150) << level;
        results.SetTexts(wide, nullptr);
        results.MeasureText();
        // The width measures the header without its '>' marker, plus 36 for the margins. Below
        // level 2 the hidden header leaves the least width of 250.
        EXPECT_EQ(results.Width(), level >= 2 ? results.TextWidth(wide.substr(1)) + 36 : 250) << level;
    }
    // The command report has no headers: every line counts, '>' and all.
    CCommandDialog command(services.Get());
    // The command report takes a title and a text. The same 6 + 2 lines all count here, so it is
    // 178 high at any details level.
    command.SetTexts("T", text);
    command.MeasureText();
    EXPECT_EQ(command.Height(), 178);
    command.SetTexts("T", wide);
    command.MeasureText();
    // The '>' is measured as part of the text here, unlike the results window, which drops it.
    EXPECT_EQ(command.Width(), command.TextWidth(wide) + 36);
    EXPECT_GT(command.Width(), 250);
}

// The window is wider than its picture: each quarter comes from the
// picture's matching corner; the title has its shadow; lines start at (18, 44).
TEST_F(ResultsWindowTest, PaintsQuartersTitleAndLines)
{
    // The loaded background picture is the reference for the painted window's pixels. It is read
    // after the bitmap object's scope ends.
    platform::gfx::Surface back;
    {
        BitmapSurface picture(services.assets, "Results.bmp");
        ASSERT_TRUE(picture.IsLoaded());
        back = picture.Surface();
    }
    // Two lines of about 60 characters force the window wider than the background picture, which
    // the quarter probes below need.
    const std::string longLine = "TANK PLATOON " + std::string(40, 'X') + " DESTROYED";
    results.SetTexts(longLine + "\n" + longLine, "Fire Results");
    Show([&](CResultsDialog& dialog, Controls& controls) {
        // The area control's picture is the window as painted, at the window's full width and
        // height.
        const gfx::Surface& shown = controls.Picture(CReportDialog::kArea);
        ASSERT_EQ(shown.Width(), dialog.Width());
        ASSERT_GT(dialog.Width(), back.Width()) << "the window must be wider than its picture";
        EXPECT_EQ(controls.ScreenRect().GetSize(), (Size { dialog.Width(), dialog.Height() }));
        const int w = dialog.Width();
        const int h = dialog.Height();
        const int bw = back.Width();
        const int bh = back.Height();
        // Probes on the frame, away from text and buttons.
        EXPECT_EQ(shown.GetPixel(2, h / 2 - 2), back.GetPixel(2, h / 2 - 2));
        EXPECT_EQ(shown.GetPixel(w - 3, h - 3), back.GetPixel(bw - 3, bh - 3));
        EXPECT_EQ(shown.GetPixel(w - 3, 40), back.GetPixel(bw - 3, 40));
        EXPECT_EQ(shown.GetPixel(3, h - 2), back.GetPixel(3, bh - 2));
        EXPECT_EQ(shown.GetPixel(w / 2 + 2, h - 2), back.GetPixel(bw - (w - w / 2) + 2, bh - 2));
        // White title with a black shadow one pixel down and right: the
        // last black row is one past the last white one.
        const auto bright
            = [](gfx::Pixel p) { return gfx::RedOf(p) >= 200 && gfx::GreenOf(p) >= 200 && gfx::BlueOf(p) >= 200; };
        const auto black = [](gfx::Pixel p) { return p == 0x000000; };
        // Gives the least x and the least y of matching pixels in the band, found separately, so
        // the result need not be one pixel. It stays {w, h} when nothing matches.
        const auto corner = [&](const Rect& band, auto&& is) {
            Point first { w, h };
            for (int y = band.top; y < band.bottom; ++y)
                for (int x = band.left; x < band.right; ++x)
                    if (is(shown.GetPixel(x, y))) {
                        first.x = std::min(first.x, x);
                        first.y = std::min(first.y, y);
                    }
            return first;
        };
        // Gives the greatest x and y of matching pixels, found separately. It stays {-1, -1} when
        // nothing matches.
        const auto last = [&](const Rect& band, auto&& is) {
            Point end { -1, -1 };
            for (int y = band.top; y < band.bottom; ++y)
                for (int x = band.left; x < band.right; ++x)
                    if (is(shown.GetPixel(x, y))) {
                        end.x = std::max(end.x, x);
                        end.y = std::max(end.y, y);
                    }
            return end;
        };
        // The title band spans x 30 to w - 30 and y 4 to 32. This keeps it clear of the details
        // button at x 7 to 25 and the close button from w - 25.
        const Rect title { 30, 4, w - 30, 32 };
        const Point whiteFirst = corner(title, bright);
        const Point whiteLast = last(title, bright);
        const Point blackLast = last(title, black);
        // A first white x below w proves some title text was painted at all.
        ASSERT_LT(whiteFirst.x, w);
        EXPECT_EQ(blackLast.y, whiteLast.y + 1);
        // The title is centred if the midpoint of its white extent is within 3 pixels of w / 2.
        EXPECT_NEAR((whiteFirst.x + whiteLast.x) / 2, w / 2, 3) << "centred";
        // The first line's text lies right of x 18 and below y 44.
        const Point line = corner({ 0, 36, w - 30, 44 + 14 }, bright);
        EXPECT_GE(line.x, 18);
        EXPECT_LE(line.x, 23);
        EXPECT_GE(line.y, 44);
        EXPECT_LE(line.y, 50);
        const Point second = corner({ 0, 44 + 14, w - 30, 44 + 28 }, bright);
        EXPECT_EQ(second.y - line.y, 14) << "lines 14 pixels apart";
        // Firing the auto-close timer ends the showing, so RunModal returns.
        controls.FireTimer(0);
    });
}

// This test follows one details-button round trip inside a single showing: latch, level 2, no
// timer, taller window; then unlatch, level 1, timer restarted, original height.
TEST_F(ResultsWindowTest, DetailsButtonLatchesStopsTheTimerAndShowsHeaders)
{
    results.SetTexts(Lines(6) + "\n>Header one\n>Header two", nullptr);
    const int end = Show([&](CResultsDialog& dialog, Controls& controls) {
        const Rect button = dialog.DetailsButton().GetRect();
        EXPECT_EQ(button.TopLeft(), (Point { 7, 5 }));
        EXPECT_EQ(button.GetSize(), (Size { 18, 18 }));
        EXPECT_EQ(dialog.CloseButton().GetRect().TopLeft(), (Point { dialog.Width() - 25, 5 }));
        EXPECT_FALSE(dialog.DetailsButton().GetLatch());
        EXPECT_EQ(controls.TimerMs(0), 2000);
        EXPECT_EQ(dialog.Height(), 150);
        // The centre of the 18 by 18 button at (7, 5) is (16, 14).
        const Point centre { button.left + 9, button.top + 9 };
        controls.ClickSurface(CReportDialog::kArea, centre);
        EXPECT_EQ(details, 2);
        EXPECT_TRUE(dialog.DetailsButton().GetLatch());
        EXPECT_FALSE(controls.IsTimerRunning(0)) << "details stay until closed";
        // Latching to level 2 counts the two headers: 150 + 2 * 14 = 178. The window on screen
        // grows with it.
        EXPECT_EQ(dialog.Height(), 178);
        EXPECT_EQ(controls.ScreenRect().Height(), 178);
        // Pressed and latched, the face is drawn from the pressed half.
        const gfx::Surface& shown = controls.Picture(CReportDialog::kArea);
        BitmapSurface faces(services.assets, CResultsDialog::kDetailsFaces);
        ASSERT_TRUE(faces.IsLoaded());
        // The pressed face is read 18 pixels right in the faces bitmap. So the button's pixel (2,
        // 2) matches the faces pixel (20, 2).
        EXPECT_EQ(shown.GetPixel(button.left + 2, button.top + 2), faces.Surface().GetPixel(18 + 2, 2));
        controls.ClickSurface(CReportDialog::kArea, centre);
        EXPECT_EQ(details, 1);
        EXPECT_FALSE(dialog.DetailsButton().GetLatch());
        EXPECT_EQ(controls.TimerMs(0), 2000) << "six lines counted again";
        EXPECT_EQ(dialog.Height(), 150);
        // FireTimer returns true here because the timer was restarted by the second click; it then
        // ends the showing.
        EXPECT_TRUE(controls.FireTimer(0));
    });
    // Closing by the timer ends with OK.
    EXPECT_EQ(end, platform::ui::kEndOk);
}

// SetPosition takes the window's bottom-left corner. For a window of height h placed at (20, 900),
// the top-left is (20, 900 - h).
TEST_F(ResultsWindowTest, ReopensWhereItWasDraggedTo)
{
    services.dialogs.parent = { 0, 0, 1280, 1000 };
    results.SetTexts(Lines(3), nullptr);
    results.SetPosition(20, 900);
    Point start;
    Show([&](CResultsDialog& dialog, Controls& controls) {
        EXPECT_EQ(controls.ScreenRect().TopLeft(), (Point { 20, 900 - dialog.Height() }));
        start = controls.ScreenRect().TopLeft();
        // A press on the close button is no drag.
        controls.DragSurface(CReportDialog::kArea, { dialog.Width() - 20, 10 }, { dialog.Width() - 60, 40 });
        EXPECT_EQ(controls.ScreenRect().TopLeft(), start);
        EXPECT_TRUE(dialog.IsRunning()) << "released off the button: not clicked";
        // A drag from (100, 80) to (140, 50) moves the window by (+40, -30).
        controls.DragSurface(CReportDialog::kArea, { 100, 80 }, { 140, 50 });
        EXPECT_EQ(controls.ScreenRect().TopLeft(), (Point { start.x + 40, start.y - 30 }));
        controls.FireTimer(0);
    });
    // The kept bottom-left becomes (20 + 40, 900 - 30) = (60, 870).
    EXPECT_EQ(results.GetPosition(), (Point { 60, 870 }));
    // Nine lines give 150 + 3 * 14 = 192. The window reopens with the same bottom-left, so its top
    // is at 870 - 192 = 678.
    results.SetTexts(Lines(9), nullptr);
    Show([&](CResultsDialog& dialog, Controls& controls) {
        EXPECT_EQ(dialog.Height(), 192);
        EXPECT_EQ(controls.ScreenRect().TopLeft(), (Point { 60, 870 - 192 }));
        // Escape ends the showing without changing the kept place.
        controls.Key(kKeyEscape);
    });
    EXPECT_EQ(results.GetPosition(), (Point { 60, 870 }));
}

// Shown again and again, the window opens where it was placed, or where the
// player dragged it, whatever the toolkit moved it by meanwhile (a window
// manager's frame); a place off the map's area is not kept.
TEST_F(ResultsWindowTest, KeepsItsPlaceUnlessDraggedAndNeverLeavesTheMap)
{
    services.dialogs.parent = { 0, 0, 1280, 1000 };
    results.SetTexts(Lines(3), nullptr);
    results.SetPosition(20, 900);
    // The area the window must stay within: x 0 to 1280, y 40 to 920.
    results.SetArea({ 0, 40, 1280, 920 });
    // Each showing first checks that the window opened with its bottom-left at the given point. It
    // then acts and ends by the timer.
    const auto showAt = [&](Point bottomLeft, const std::function<void(CResultsDialog&, Controls&)>& then) {
        Show([&](CResultsDialog& dialog, Controls& controls) {
            EXPECT_EQ(controls.ScreenRect().TopLeft(), (Point { bottomLeft.x, bottomLeft.y - dialog.Height() }));
            then(dialog, controls);
            controls.FireTimer(0);
        });
    };
    // Ten toolkit moves of (-4, -20) are not kept: every showing reopens at (20, 900).
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        showAt({ 20, 900 }, [](CResultsDialog&, Controls& controls) { controls.MoveBy(-4, -20); });
    }
    // A player's drag of (+200, -50) is kept: the new bottom-left is (220, 850).
    showAt({ 20, 900 }, [](CResultsDialog&, Controls& controls) {
        controls.DragSurface(CReportDialog::kArea, { 100, 80 }, { 300, 30 });
    });
    EXPECT_EQ(results.GetPosition(), (Point { 220, 850 }));
    // This drag of +1150 would put the left edge at 1370, past the area's right edge of 1280. The
    // next showing returns to (20, 900), the place given to SetPosition, rather than (220, 850).
    showAt({ 220, 850 }, [](CResultsDialog&, Controls& controls) {
        controls.DragSurface(CReportDialog::kArea, { 100, 80 }, { 1250, 80 });
    });
    showAt({ 20, 900 }, [](CResultsDialog&, Controls&) {});
}

// The command report is centred on its parent and has no timer unless SetAutoClose(true) is
// called. Then it closes after 2000 ms.
TEST_F(ResultsWindowTest, CommandReportCentresAndClosesItselfOnlyWhenAsked)
{
    CCommandDialog report(services.Get());
    report.SetTexts("NATO HQ Command Report", Lines(8));
    services.dialogs.parent = { 100, 50, 1100, 850 };
    services.dialogs.Script("CommandDialog", [&](Dialog&, Controls& controls) {
        // Wider than the least width: the bold title clears both buttons.
        const int w = report.Width();
        EXPECT_GT(w, 250);
        // The parent is 1000 by 800 at (100, 50), so its centre is (600, 450). Eight lines give
        // height 178, so the top is 450 - 89 and the left is 100 + (1000 - w) / 2.
        EXPECT_EQ(controls.ScreenRect(), Rect::FromPointSize({ 100 + (1000 - w) / 2, 450 - 89 }, { w, 178 }));
        EXPECT_FALSE(controls.IsTimerRunning(0));
        // This is the close button's centre: its top-left (w - 25, 5) plus 9 in each direction.
        controls.ClickSurface(CReportDialog::kArea, { w - 25 + 9, 5 + 9 });
        return 0;
    });
    EXPECT_EQ(services.dialogs.RunModal(report), platform::ui::kEndOk);
    report.SetAutoClose(true);
    services.dialogs.Script("CommandDialog", [&](Dialog&, Controls& controls) {
        EXPECT_EQ(controls.TimerMs(0), 2000);
        controls.FireTimer(0);
        return 0;
    });
    EXPECT_EQ(services.dialogs.RunModal(report), platform::ui::kEndOk);
    EXPECT_TRUE(services.dialogs.failures.empty()) << ::testing::PrintToString(services.dialogs.failures);
}

// The reports of two whole golden battles (every text the rules gave the
// results window and the headquarters report there), with the widest names
// of the demo's platoons and a long caption: at each details level the
// window is sized so its white text stays inside the frame and the title
// between the two buttons.
std::vector<std::string> TranscriptReports()
{
    std::vector<std::string> reports;
    std::string current;
    // Adds the collected report only if it is non-empty, then starts a new one. Runs of separators
    // therefore give no empty reports.
    const auto flush = [&] {
        if (!current.empty())
            reports.push_back(current);
        current.clear();
    };
    // A missing transcript opens a failed stream, which adds no reports. The size check in the
    // test is what catches that.
    for (const char* name : { "demo-fog0-transcript.txt", "demo-fog1-transcript.txt" }) {
        std::ifstream in(std::filesystem::path(VL_TEST_FIXTURES) / "golden" / name);
        std::string line;
        while (std::getline(in, line)) {
            // An empty line, a line starting with '[' or "==", "HQ report:", or "." ends the
            // current report and is not kept. Every other line is joined to the current report
            // with a newline.
            if (line.empty() || line.front() == '[' || line.rfind("==", 0) == 0 || line == "HQ report:"
                || line == ".") {
                flush();
                continue;
            }
            current += (current.empty() ? "" : "\n") + line;
        }
        // Flushing after each file keeps a report from running across the two transcripts.
        flush();
    }
    return reports;
}

TEST_F(ResultsWindowTest, TheLongestReportsStayInsideTheirFrame)
{
    std::vector<std::string> reports = TranscriptReports();
    // More than 100 reports shows both transcripts were read and split.
    ASSERT_GT(reports.size(), 100u);
    std::string all;
    for (const std::string& report : reports)
        all += report + "\n";
    EXPECT_NE(all.find("Firing unit at"), std::string::npos);
    // A report with long header and body lines, which only count at level 2.
    reports.push_back(">Firing unit at 399, 399\n>    M2 Assault Boat Section (river crossing)\n"
                      "Grenadier Platoon, Gren Zug, MG 42 and Panzerfaust\n>    Attack = 12 Defense = 12\n"
                      "    Assault Boat Section (river crossing) Destroyed");
    // Thirty long lines, the tallest report. It is also used last for the command reports below.
    reports.push_back(Lines(30, "    SdKfz 251 Half-track Section "));
    const auto bright
        = [](gfx::Pixel p) { return gfx::RedOf(p) >= 200 && gfx::GreenOf(p) >= 200 && gfx::BlueOf(p) >= 200; };
    // Counts bright pixels that lie in neither the title band nor the text band. Any such pixel
    // means text spilled onto the frame or under a button.
    const auto check = [&](CReportDialog& dialog, const gfx::Surface& shown) {
        const int w = dialog.Width();
        const int h = dialog.Height();
        ASSERT_EQ(shown.Width(), w);
        ASSERT_EQ(shown.Height(), h);
        // The title's band, clear of the buttons; the lines inside the frame.
        const Rect title { 26, 4, w - 26, 34 };
        const Rect lines { 8, 36, w - 8, h - 8 };
        int outside = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (bright(shown.GetPixel(x, y)) && !title.Contains({ x, y }) && !lines.Contains({ x, y }))
                    ++outside;
        EXPECT_EQ(outside, 0) << dialog.Title() << "\n" << dialog.Text();
    };
    // Level 0 hides the '>' lines and level 2 counts them, so both sizings are checked.
    for (const int level : { 0, 2 }) {
        details = level;
        for (const std::string& report : reports) {
            // Odd-length reports get a long caption and even-length ones none, so both title cases
            // occur across the set.
            results.SetTexts(report, report.size() % 2 ? "Artillery Fire Results for the Soviet Bloc" : nullptr);
            Show([&](CResultsDialog& dialog, Controls& controls) {
                check(dialog, controls.Picture(CReportDialog::kArea));
                controls.FireTimer(0);
            });
        }
    }
    for (const char* caption : { "NATO HQ Command Report", "Communist HQ Report" }) {
        CCommandDialog report(services.Get());
        report.SetTexts(caption, reports.back());
        services.dialogs.Script("CommandDialog", [&](Dialog&, Controls& controls) {
            check(report, controls.Picture(CReportDialog::kArea));
            return 0;
        });
        // The end code is not checked. The script's check and its return of 0 do the work.
        services.dialogs.RunModal(report);
    }
}

// ---- the frame's reports, modes and keys ----

class FrameReportsTest : public FrameFixture { };

// One row: the details option, the report's level, the delay, how the window ends, and the
// expected result of ShowResultReport.
struct ReportCase {
    int details;
    int level;
    int delayMs;
    const char* act; // "timer", "close", "esc", "box": how the window ends; "" when none shows
    bool result;
};

class ResultReportTest : public FrameReportsTest, public ::testing::WithParamInterface<ReportCase> { };

// ShowResultReport returns false for a cancel. When no window shows, it waits the delay instead.
TEST_P(ResultReportTest, ShowsByLevelAndReportsACancel)
{
    const ReportCase c = GetParam();
    StartDemo();
    frame->Options().details = c.details;
    const std::string act = c.act;
    // A script is set only when a window is expected. The act picks whether it ends by the timer,
    // the close button, Escape or the close box.
    if (!act.empty())
        services.dialogs.Script("ResultsDialog", [act](Dialog& dialog, Controls& controls) {
            auto& results = static_cast<CResultsDialog&>(dialog);
            EXPECT_EQ(results.Title(), "Artillery");
            if (act == "timer")
                EXPECT_TRUE(controls.FireTimer(0));
            else if (act == "close")
                controls.ClickSurface(CReportDialog::kArea, results.CloseButton().GetRect().TopLeft());
            else if (act == "esc")
                controls.Key(kKeyEscape);
            else
                controls.CloseBox();
            return 0;
        });
    // Waits recorded before the call, so a wait added by this report alone can be detected.
    const std::size_t waits = services.pump.Waits().size();
    EXPECT_EQ(frame->ShowResultReport(c.level, "Artillery", "Hit\n>Detail", c.delayMs), c.result);
    EXPECT_EQ(services.dialogs.shown.size(), act.empty() ? 0u : 1u);
    // Without a window, a non-zero delay is waited on the pump. With a window, or with a zero
    // delay, no wait is added.
    if (act.empty() && c.delayMs) {
        EXPECT_EQ(services.pump.Waits().back(), c.delayMs);
    } else {
        EXPECT_EQ(services.pump.Waits().size(), waits) << "no wait beside a window";
    }
    EXPECT_TRUE(services.dialogs.failures.empty()) << ::testing::PrintToString(services.dialogs.failures);
}

// In every row a window shows exactly when the level is at most the details option. Ending by the
// timer or the close button gives true; Escape or the close box gives false.
INSTANTIATE_TEST_SUITE_P(Table, ResultReportTest,
    ::testing::Values(ReportCase { 0, 1, 500, "", true }, ReportCase { 0, 1, 0, "", true },
        ReportCase { 1, 1, 500, "timer", true }, ReportCase { 3, 2, 0, "close", true },
        ReportCase { 1, 0, 0, "esc", false }, ReportCase { 2, 2, 800, "box", false }));

TEST_F(FrameReportsTest, ResultsWindowOpensAtTheMapsBottomLeftCorner)
{
    StartDemo();
    const Rect map = host->ChildPlace(frame->MapView());
    // The window's bottom-left starts 20 pixels in from the map view's left edge and 20 above its
    // bottom. A resize moves it to keep that.
    EXPECT_EQ(frame->ResultsDialog().GetPosition(), (Point { 20, map.bottom - 20 }));
    host->Resize({ 1024, 700 });
    EXPECT_EQ(frame->ResultsDialog().GetPosition(), (Point { 20, host->ChildPlace(frame->MapView()).bottom - 20 }));
    frame->Options().details = 1;
    services.dialogs.Script("ResultsDialog", [](Dialog& dialog, Controls& controls) {
        EXPECT_EQ(controls.ScreenRect().left, 20);
        // The stored position's y is the window's bottom edge on screen.
        EXPECT_EQ(controls.ScreenRect().bottom, static_cast<CResultsDialog&>(dialog).GetPosition().y);
        controls.FireTimer(0);
        return 0;
    });
    EXPECT_TRUE(frame->ShowResultReport(1, "", "Hit", 0));
}

TEST_F(FrameReportsTest, ResultWindowThatCannotLoadIsACancel)
{
    StartDemo();
    frame->Options().details = 3;
    // With templates looked up in the fixture's folder, the results window does not load, and
    // ShowResultReport returns false as for a cancel.
    services.dialogs.SetTemplateFolder(dir.Path());
    EXPECT_FALSE(frame->ShowResultReport(1, "", "Hit", 0));
}

// A close request that comes while an order's report waits ends that wait
// and every later one at once; that report and each later one is a cancel
// (the computer's phase stops on it) and shows no window; the frame closes
// once when the order is over.
TEST_F(FrameReportsTest, CloseRequestDuringAWaitEndsTheWaitsThenClosesOnce)
{
    StartDemo();
    frame->SetModified(false);
    // The headless clock advances only by waits, so elapsed milliseconds measure the waits the
    // reports made.
    const std::int64_t before = services.clock.NowMs();
    {
        // While this scope lives, an order is running, and the close request must not destroy the
        // frame.
        platform::ui::HandlerScope order(frame->Guard());
        // At the default details level a level-3 report shows no window and waits its full 400 ms.
        EXPECT_TRUE(frame->ShowResultReport(3, "", "Hit", 400));
        EXPECT_EQ(services.clock.NowMs() - before, 400);
        // The close arrives during the next report's wait. That report ends early, before its 400
        // ms, and reports a cancel.
        services.pump.DuringNextWait([this] { host->RequestClose(); });
        EXPECT_FALSE(frame->ShowResultReport(3, "", "Hit", 400)) << "nothing goes on after the close";
        EXPECT_FALSE(host->IsDestroyed()) << "never under a running order";
        const std::int64_t closed = services.clock.NowMs();
        EXPECT_LT(closed - before, 800) << "the wait went on";
        // Later reports return false at once: the clock stays at closed and no window shows, even
        // at details 3 for level 1.
        EXPECT_FALSE(frame->ShowResultReport(3, "", "Hit", 400));
        frame->Options().details = 3;
        EXPECT_FALSE(frame->ShowResultReport(1, "", "Hit", 400));
        EXPECT_TRUE(services.dialogs.shown.empty()) << "no results window after the close";
        EXPECT_EQ(services.clock.NowMs(), closed) << "the later waits ended at once";
    }
    // Only after the order's scope ends does pumping carry out the held close. It does so exactly
    // once, and no close is left posted.
    services.Pump();
    EXPECT_TRUE(host->IsDestroyed());
    EXPECT_EQ(host->PostedCloses(), 0);
}

TEST_F(FrameReportsTest, HqReportShowsForVisibleSidesWithTheirCaptions)
{
    StartDemo();
    std::vector<std::string> titles;
    // Records every command report's caption, marking it " (auto)" when its timer runs. Each
    // showing ends with OK.
    services.dialogs.ScriptEvery("CommandDialog", [&](Dialog& dialog, Controls& controls) {
        titles.push_back(static_cast<CCommandDialog&>(dialog).Title());
        if (controls.IsTimerRunning(0)) {
            titles.back() += " (auto)";
            // The computer's play that continuous mode starts stops at its
            // next safe point: the battle need not be played to its end.
            frame->ComputerTurn().RequestStop();
        }
        dialog.OnOk();
        return 0;
    });
    // An empty text shows no report.
    frame->ShowHqReport("", 0);
    EXPECT_TRUE(titles.empty());
    frame->ShowHqReport("Reinforcements arrive", 0);
    frame->ShowHqReport("Reinforcements arrive", 1);
    // Side 0's caption is "NATO HQ Command Report" and side 1's is "Communist HQ Report".
    EXPECT_EQ(titles, (std::vector<std::string> { "NATO HQ Command Report", "Communist HQ Report" }));
    // A side whose information is hidden gets none.
    CGame& game = frame->Game();
    game.SetSideFogOfWar(1, 1);
    game.SetInfoHidden(true);
    ASSERT_TRUE(game.IsSideInfoHidden(1));
    // With side 1's information hidden, its report is skipped while side 0's still shows, so the
    // count rises by one.
    frame->ShowHqReport("Secret", 1);
    frame->ShowHqReport("Open", 0);
    EXPECT_EQ(titles.size(), 3u);
    game.SetInfoHidden(false);
    // Continuous play closes it by itself.
    services.boxes.Answer(platform::ui::kAnswerOk);
    ASSERT_TRUE(host->Command(1505));
    frame->ShowHqReport("Turn 2", 0);
    EXPECT_EQ(titles.back(), "NATO HQ Command Report (auto)");
}

TEST_F(FrameReportsTest, BeginningATurnShowsTheHqReportOfTheSideToMove)
{
    std::vector<std::string> titles;
    services.dialogs.ScriptEvery("CommandDialog", [&](Dialog& dialog, Controls&) {
        titles.push_back(static_cast<CCommandDialog&>(dialog).Title());
        dialog.OnOk();
        return 0;
    });
    StartDemo();
    // The caption is chosen by the side to move at the time the turn begins.
    frame->BeginPlayerTurn("Orders for the day");
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), frame->Game().m_map.GetSide() == 1 ? "Communist HQ Report" : "NATO HQ Command Report");
}

TEST_F(FrameReportsTest, ContinuousModeMakesBothSidesComputerRunAndSkipsBoxes)
{
    StartDemo();
    CGame& game = frame->Game();
    game.SetSideManual(0);
    game.SetSideManual(1);
    services.boxes.Answer(platform::ui::kAnswerOk);
    frame->ToggleContinuousMode();
    EXPECT_TRUE(frame->IsContinuousMode());
    EXPECT_EQ(services.boxes.shown.back().text, "Continuous mode on");
    EXPECT_EQ(services.boxes.shown.back().caption, "Continuous Mode");
    // Continuous mode takes both sides off manual control.
    EXPECT_NE(game.m_aiMode[0], kAiManual);
    EXPECT_NE(game.m_aiMode[1], kAiManual);
    const std::size_t boxes = services.boxes.shown.size();
    // In continuous play ShowMessage answers OK without showing a box.
    EXPECT_EQ(frame->ShowMessage("Ready", "Hot-Seat Play", platform::ui::kBoxOkCancel), platform::ui::kAnswerOk);
    EXPECT_EQ(services.boxes.shown.size(), boxes) << "no box in continuous play";
    services.boxes.Answer(platform::ui::kAnswerOk);
    frame->ToggleContinuousMode();
    EXPECT_FALSE(frame->IsContinuousMode());
    EXPECT_EQ(services.boxes.shown.back().text, "Continuous mode off");
    services.boxes.Answer(platform::ui::kAnswerCancel);
    EXPECT_EQ(frame->ShowMessage("Ready", "Hot-Seat Play", platform::ui::kBoxOkCancel), platform::ui::kAnswerCancel);
    // Every queued answer was used: the "on" box, the "off" box, and the Cancel for the last
    // ShowMessage.
    EXPECT_TRUE(services.boxes.AllAnswered());
}

// One row: whether fire mode was chosen with command 1601, whether Ctrl is held, the tracking
// option, and the expected move mode.
struct MoveModeCase {
    bool fireMode; // after 1601
    bool ctrl;
    bool tracking;
    bool moves; // IsMoveMode
};

class MoveModeTest : public FrameReportsTest, public ::testing::WithParamInterface<MoveModeCase> { };

TEST_P(MoveModeTest, CtrlInvertsTheModeAndTheCursorFollows)
{
    const MoveModeCase c = GetParam();
    StartDemo();
    frame->Options().tracking = c.tracking;
    CMapView& view = frame->MapView();
    view.SetHoverTracking(false);
    if (c.fireMode) {
        ASSERT_TRUE(host->Command(1601));
    }
    // Only Ctrl is reported as held; the other two keys are up.
    services.keys.Set({ c.ctrl, false, false });
    EXPECT_EQ(frame->IsMoveMode(), c.moves);
    // The idle update re-applies cursor and tracking.
    const platform::ui::CmdUI ui = frame->QueryCommand(1601);
    EXPECT_EQ(ui.checked, !c.moves);
    // Cursor 0 is shown in move mode and cursor 1 otherwise. Hover tracking is on only when the
    // option is set and the frame is not in move mode.
    EXPECT_EQ(view.GetCursorIndex(), c.moves ? 0 : 1);
    EXPECT_EQ(view.IsHoverTrackingOn(), c.tracking && !c.moves);
}

// Ctrl inverts whatever mode 1601 left: no fire mode with Ctrl gives fire, and fire mode with Ctrl
// gives move. Tracking stays off whenever the option is off.
INSTANTIATE_TEST_SUITE_P(Table, MoveModeTest,
    ::testing::Values(MoveModeCase { false, false, true, true }, MoveModeCase { false, true, true, false },
        MoveModeCase { true, false, true, false }, MoveModeCase { true, true, true, true },
        MoveModeCase { true, false, false, false }, MoveModeCase { false, true, false, false }));

TEST_F(FrameReportsTest, MoveModeFollowsTheFirePhaseOfThreePhaseBattles)
{
    StartDemo();
    CGame& game = frame->Game();
    // The test reads this option as marking a three-phase battle.
    const bool threePhase = game.IsOptionSet(0x80);
    frame->SyncMoveModeWithPhase();
    EXPECT_EQ(frame->IsMoveMode(), !(threePhase && game.m_map.GetPhase() == 1));
    // Toggled only when it differs: twice gives the same.
    frame->SyncMoveModeWithPhase();
    EXPECT_EQ(frame->IsMoveMode(), !(threePhase && game.m_map.GetPhase() == 1));
    // Command 1601 flips the mode. The next sync restores the mode the phase calls for.
    ASSERT_TRUE(host->Command(1601));
    frame->SyncMoveModeWithPhase();
    EXPECT_EQ(frame->IsMoveMode(), !(threePhase && game.m_map.GetPhase() == 1));
}

TEST_F(FrameReportsTest, ShiftShowsTheLabelsWhileHeld)
{
    StartDemo();
    CMapView& view = frame->MapView();
    ASSERT_FALSE(view.AreLabelsShown());
    KeyEvent shift;
    shift.key = kKeyShift;
    host->Key(shift);
    // A Shift press shows the labels.
    EXPECT_TRUE(view.AreLabelsShown());
    view.ShowLabels(false);
    shift.repeat = true;
    // This is a repeat of a held Shift, so the labels the test hid stay hidden.
    host->Key(shift);
    EXPECT_FALSE(view.AreLabelsShown()) << "an auto-repeat is no new press";
    view.ShowLabels(true);
    shift.kind = KeyKind::Up;
    shift.repeat = false;
    // Releasing Shift hides the labels again, even after the test showed them.
    host->Key(shift);
    EXPECT_FALSE(view.AreLabelsShown());
    // Another key leaves them.
    KeyEvent other;
    other.key = 'Q';
    host->Key(other);
    EXPECT_FALSE(view.AreLabelsShown());
}

TEST_F(FrameReportsTest, ScrollAndCentreCommandsMoveTheView)
{
    StartDemo();
    CMapView& view = frame->MapView();
    // Command 1813 centres the view. Its origin is the reference that 1701 and 1703 must bring
    // back after 1702 and 1704 moved it.
    ASSERT_TRUE(host->Command(1813));
    const Point centred = view.ScrollOrigin();
    ASSERT_TRUE(host->Command(1702));
    ASSERT_TRUE(host->Command(1704));
    const Point moved = view.ScrollOrigin();
    EXPECT_TRUE(moved.x != centred.x || moved.y != centred.y);
    ASSERT_TRUE(host->Command(1701));
    ASSERT_TRUE(host->Command(1703));
    EXPECT_EQ(view.ScrollOrigin(), centred);
    const bool follow = view.IsCursorFollowOn();
    // Command 1506 toggles cursor following.
    ASSERT_TRUE(host->Command(1506));
    EXPECT_NE(view.IsCursorFollowOn(), follow);
}

} // namespace

namespace {

// ---- the info box selection's aids on the map ----

class SelectionAidsTest : public FrameReportsTest {
protected:
    // The first hex of a side with at least one unit.
    HexPos FirstHexOfSide(int side) const
    {
        // Scans column by column, then row by row. It returns the first non-empty hex held by the
        // side, or {-1, -1} when the side has none.
        const CGame& game = frame->Game();
        for (int c = 0; c < game.m_map.GetWidth(); ++c)
            for (int r = 0; r < game.m_map.GetHeight(); ++r)
                if (game.m_stacks.At(c, r).Count() > 0 && game.SideInHex(c, r) == side)
                    return { c, r };
        return { -1, -1 };
    }
    // Sets the frame's current hex and the info box's selected stack indices, then lets the frame
    // react as it would to a selection in the box.
    void Select(HexPos hex, std::vector<int> indices)
    {
        frame->SetCurrentHex(hex.column, hex.row);
        frame->InfoBox().SetHex(hex.column, hex.row, indices);
        frame->OnInfoBoxSelection();
    }
};

TEST_F(SelectionAidsTest, ReachableHexesFollowTheSelectionUnlessTheSideIsHidden)
{
    StartDemo();
    CMapView& view = frame->MapView();
    view.ShowReachableHexes(true);
    const HexPos hex = FirstHexOfSide(0);
    ASSERT_NE(hex.column, -1);
    Select(hex, { 0 });
    EXPECT_TRUE(view.IsStackUnitSelected(0));
    EXPECT_FALSE(view.IsStackUnitSelected(1));
    const std::size_t reachable = frame->ReachableHexes().Count();
    ASSERT_GT(reachable, 1u);
    // The frame's reachable list is handed to the view with the same count.
    EXPECT_EQ(view.GetReachableHexes().Count(), reachable);
    // A path to a reachable hex, none to one off the list.
    const SearchStep last = frame->ReachableHexes().Last()->value;
    HexList path;
    // Here false comes with a filled path from the selected hex to the last reachable hex. A
    // target of (-5, -5) gives true.
    EXPECT_FALSE(frame->FindPathToHex(path, hex.column, hex.row, last.column, last.row));
    EXPECT_EQ(path.Head()->value.column, hex.column);
    EXPECT_EQ(path.Last()->value.column, last.column);
    EXPECT_TRUE(frame->FindPathToHex(path, hex.column, hex.row, -5, -5));
    // No selection leaves the list as it was.
    Select(hex, {});
    EXPECT_EQ(frame->ReachableHexes().Count(), reachable);
    // The side's information hidden: the list empties.
    Select(hex, { 0 });
    ASSERT_FALSE(frame->ReachableHexes().IsEmpty());
    CGame& game = frame->Game();
    game.SetSideFogOfWar(0, 1);
    game.SetInfoHidden(true);
    // The selection is still there, so the list empties because the side is hidden and not for
    // lack of a selection.
    ASSERT_FALSE(frame->InfoBox().GetSelectedIndices().empty());
    frame->OnInfoBoxSelection();
    EXPECT_TRUE(frame->ReachableHexes().IsEmpty());
    EXPECT_TRUE(view.GetReachableHexes().IsEmpty());
    // Moving the hot spot clears the marks.
    view.SetHotSpot(0, 0);
    EXPECT_FALSE(view.IsStackUnitSelected(0));
}

TEST_F(SelectionAidsTest, CommandRangeTakesTheFirstArtilleryOrCompanyLead)
{
    StartDemo();
    CMapView& view = frame->MapView();
    view.ShowCommandRange(true);
    CGame& game = frame->Game();
    // The first hex whose stack holds a unit that qualifies, and its index.
    for (int c = 0; c < game.m_map.GetWidth(); ++c)
        for (int r = 0; r < game.m_map.GetHeight(); ++r) {
            // Position of the unit within its hex's stack, counted alongside the list walk.
            int index = 0;
            for (const UnitNode* node = game.m_stacks.At(c, r).Head(); node; node = node->next, ++index) {
                const PlacedUnit& unit = node->value;
                // A unit qualifies if it is artillery or the first non-leader of a company.
                const bool qualifies = (unit.m_type && unit.m_type->IsArtillery())
                    || (unit.m_node && unit.m_node->IsFirstNonLeaderOfCompany());
                if (!qualifies)
                    continue;
                // Every unit selected up to it: the qualifying one is taken.
                std::vector<int> indices;
                // Units 0 to index are selected, so every unit before the qualifying one is
                // selected too. Those earlier units did not qualify, so the request must name this
                // unit.
                for (int i = 0; i <= index; ++i)
                    indices.push_back(i);
                Select({ c, r }, indices);
                const SupplyEntry& request = view.GetCommandRangeRequest();
                EXPECT_EQ(request.column, c);
                EXPECT_EQ(request.row, r);
                ASSERT_NE(request.unit, nullptr);
                EXPECT_EQ(request.unit->value.m_node, unit.m_node);
                // Only the first qualifying unit found on the map is checked.
                return;
            }
        }
    // Reached only if no hex holds a qualifying unit.
    FAIL() << "the demo has no artillery nor company";
}

} // namespace
