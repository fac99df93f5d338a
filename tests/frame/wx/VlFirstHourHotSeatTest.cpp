// Hot seat and play by e-mail as two players meet them on the built
// programs, with real keys and clicks: hot seat chosen in the launcher
// (Battle, Hot Seat, New Scenario, the Delaying Action battle, Start), two
// hand-overs with orders given by keys (a move each, arrivals placed when
// they come), each "Ready for ..." box up before anything of the side taking
// the seat, the map black behind it and behind the replay question while the
// hot spot's blink runs on; a mortar mission plotted by NATO hidden from the
// Soviet seat, with no hex named in the status bar behind the hand-over, and
// all of NATO's units and its report back in its phase once Hot Seat is
// off; and the play-by-e-mail password asked with the key masked and the
// side named.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "launcher/shell/GameTypeScreen.h"
#include "launcher/shell/MainMenuScreen.h"
#include "launcher/shell/ScenarioChooserScreen.h"
#include "tests/launcher/wx/LauncherPicture.h"
// Xlib's names with it: after our own headers.
#include "tests/frame/wx/VlFirstHour.h"

namespace {

using namespace vl_first_hour;

constexpr const char* kBattle = "Demo: Saint-Ovrin and the Orvette crossing, July 1944";
// The hot-seat battle, the first by file name: reinforcements may arrive
// in its first turns.
constexpr const char* kDelaying = "Delaying Action";

class VlFirstHourHotSeatTest : public VlFirstHourTest {
protected:
    // A click on the launcher's picture, then the screen it leads to.
    bool ClickLauncher(const ButtonSpec& button, bool (*shows)(const Surface&))
    {
        const platform::Point at = launcher_picture::ScreenPoint(button);
        return Until([&] {
            if (!ClickAt(at.x, at.y))
                return false;
            return Until(
                [&] {
                    const auto screen = Grab(m_display);
                    return screen && shows(*screen);
                },
                2);
        });
    }

    // The titles of the windows `vl` shows over its main window and its
    // black backdrop (both as wide as the screen).
    std::set<std::string> Others()
    {
        std::set<std::string> names;
        for (const Shown& shown : WindowsOf(m_display, m_pid))
            if (shown.width < 1200 && !shown.name.empty())
                names.insert(shown.name);
        return names;
    }

    // The title of the first of these windows of `vl` to show; empty when
    // none came.
    std::string WaitForOneOf(std::initializer_list<const char*> titles)
    {
        std::string title;
        Until([&] {
            for (const char* t : titles)
                if (FindShown(m_display, m_pid, t)) {
                    title = t;
                    return true;
                }
            return false;
        });
        return title;
    }

    // What a phase start shows the player in the seat, each closed as it
    // comes: its report when it has one, then its phase box, the last.
    void CloseThePhaseStart()
    {
        const std::string title = WaitForOneOf({ "Command Report", "Scenario Information" });
        ASSERT_FALSE(title.empty()) << "no phase start" << (Screenshot(m_display, "vl-failure-phase-start.png"), "");
        if (title == "Command Report")
            Answer("Command Report", "Escape");
        Answer("Scenario Information", "Return");
    }

    // The arrived reinforcements placed: the first line of the Arrived
    // dialog's list clicked, then OK.
    void PlaceArrivals()
    {
        const auto dialog = WaitShown(m_display, m_pid, "Arrived Dialog");
        ASSERT_TRUE(dialog);
        RaiseWindow(*dialog);
        const Shown now = Again(m_display, m_pid, *dialog);
        ASSERT_TRUE(ClickAt(now.x + now.width / 2, now.y + 36));
        Answer("Arrived Dialog", "Return");
        m_placed = true;
    }

    // The map area: between the tool bar and the status bar.
    static constexpr int kMapTop = 40;
    static constexpr int kMapBottomMargin = 50;

    // The selected hex blinks (500 ms a phase): the map area changes between
    // two looks without anything done.
    bool SeesTheHotSpotBlink()
    {
        std::optional<Surface> last = Grab(m_display);
        return last
            && Until(
                [&] {
                    auto now = Grab(m_display);
                    if (!now)
                        return false;
                    bool changed = false;
                    for (int y = kMapTop; y < now->Height() - kMapBottomMargin && !changed; ++y)
                        changed = !std::equal(now->Row(y), now->Row(y) + now->Width(), last->Row(y));
                    last = std::move(now);
                    return changed;
                },
                5);
    }

    // Looks at the screen again and again for more than three blink periods
    // of the hot spot: each time the map area is black around the box (and
    // 40 points of its shadow and frame).
    void ExpectBlackAroundForThreeBlinks(const Shown& box, const char* failure)
    {
        const auto drawn = [](platform::gfx::Pixel p) { return p != 0; };
        const auto end = Clock::now() + std::chrono::milliseconds(3 * 500 + 300);
        int looks = 0;
        while (Clock::now() < end) {
            const auto screen = Grab(m_display);
            ASSERT_TRUE(screen);
            ++looks;
            const int bottom = screen->Height() - kMapBottomMargin;
            const int shown = CountInRect(*screen, drawn, 0, kMapTop, screen->Width(), bottom)
                - CountInRect(*screen, drawn, box.x - 40, std::max(box.y - 40, kMapTop), box.x + box.width + 40,
                    std::min(box.y + box.height + 40, bottom));
            ASSERT_EQ(shown, 0) << "the battle shows behind " << box.name << " after " << looks << " looks"
                                << (Screenshot(m_display, failure), "");
        }
        EXPECT_GE(looks, 4);
    }

    // Points of the map area that differ between two looks.
    static int MapChange(const Surface& a, const Surface& b)
    {
        int changed = 0;
        for (int y = kMapTop; y < std::min(a.Height(), b.Height()) - kMapBottomMargin; ++y)
            for (int x = 0; x < std::min(a.Width(), b.Width()); ++x)
                changed += a.Row(y)[x] != b.Row(y)[x];
        return changed;
    }

    // A click on the body of the stack window (the unit panel 20 points in
    // from the map's top right corner), which toggles the unit's selection
    // there, then a view key typed: the keys go on reaching the main window.
    void KeyAfterAClickOnTheStackWindow(const Shown& main, const char* viewKey)
    {
        const int right = main.x + main.width - 20;
        const int top = main.y + 29 + 20;
        const auto panelDiffers = [&](const Surface& a, const Surface& b) {
            for (int y = top; y < top + 150; ++y)
                if (!std::equal(a.Row(y) + right - 180, a.Row(y) + right, b.Row(y) + right - 180))
                    return true;
            return false;
        };
        // The panel as the move left it: the same over five looks.
        std::optional<Surface> before = Grab(m_display);
        int same = 0;
        ASSERT_TRUE(before
            && Until(
                [&] {
                    auto now = Grab(m_display);
                    if (!now)
                        return false;
                    same = panelDiffers(*now, *before) ? 0 : same + 1;
                    before = std::move(now);
                    return same >= 5;
                },
                10))
            << "the stack window does not settle";
        ASSERT_TRUE(ClickAt(right - 160, top + 100));
        // The panel's look changed: the click was the stack window's.
        std::optional<Surface> clicked;
        ASSERT_TRUE(Until(
            [&] {
                clicked = Grab(m_display);
                return clicked && panelDiffers(*clicked, *before);
            },
            5))
            << "the stack window took no click" << (Screenshot(m_display, "vl-failure-stack-click.png"), "");
        // No window activated: the key goes where the focus is.
        ASSERT_TRUE(Xdo(std::string("key ") + viewKey));
        EXPECT_TRUE(Until(
            [&] {
                const auto now = Grab(m_display);
                return now && MapChange(*now, *clicked) > now->Width() * now->Height() / 4;
            },
            10))
            << "the view key did nothing after a click on the stack window"
            << (Screenshot(m_display, "vl-failure-stack-key.png"), "");
    }

    // The move log's entries (the working file of the turn in play).
    std::string MoveLog() { return ReadFileText(m_data / "pbemail.yyy"); }

    // A move of the side in the seat by keys: the next of its stacks (N),
    // then a step by the keypad, each direction in turn until one is taken
    // (the log holds a move entry).
    void MoveAUnitByKeys(const Shown& main)
    {
        const auto moved = [&] {
            const std::string log = MoveLog();
            return log.find("|\nj") != std::string::npos;
        };
        for (int tries = 0; tries < 6 && !moved(); ++tries) {
            ASSERT_TRUE(KeysTo(main, "n"));
            for (const char* step : { "KP_8", "KP_2", "KP_7", "KP_9", "KP_1", "KP_3" }) {
                ASSERT_TRUE(KeysTo(main, step));
                if (Until(moved, 1))
                    break;
            }
        }
        ASSERT_TRUE(moved()) << "no move was taken" << (Screenshot(m_display, "vl-failure-hot-seat-move.png"), "");
    }

    // Ctrl+N until the "Ready for ..." box is up (`ready`): arrived
    // reinforcements placed as the Arrived dialog offers them, once, when
    // `place` (else they wait), the battle saved under its offered name the
    // first time, the same side's next phases started and closed.
    void NextUntilTheHandOver(const Shown& main, bool place, std::optional<Shown>& ready)
    {
        for (int step = 0; step < 20 && !ready; ++step) {
            ASSERT_TRUE(KeysTo(main, "ctrl+n"));
            // Whatever comes of it.
            std::string title = WaitForOneOf(
                { "Hot-Seat Play", "Arrived Dialog", "Save Battle As", "Command Report", "Scenario Information" });
            ASSERT_FALSE(title.empty()) << "nothing came of Ctrl+N"
                                        << (Screenshot(m_display, "vl-failure-hot-seat-next.png"), "");
            if (title == "Arrived Dialog") {
                if (!place || m_placed)
                    Answer("Arrived Dialog", "Escape");
                else
                    PlaceArrivals();
                continue;
            }
            if (title == "Save Battle As") {
                Answer("Save Battle As", "Return");
                ASSERT_TRUE(Until([&] { return FindShown(m_display, m_pid, "Hot-Seat Play").has_value(); }))
                    << "no hand-over after the save";
                title = "Hot-Seat Play";
            }
            if (title == "Hot-Seat Play") {
                ready = FindShown(m_display, m_pid, "Hot-Seat Play");
                break;
            }
            // The same side's next phase.
            CloseThePhaseStart();
        }
        ASSERT_TRUE(ready) << "no hand-over";
    }

    // Ctrl+N until the battle is handed over: arrived reinforcements placed
    // as the Arrived dialog offers them (OK), the battle saved under its
    // offered name the first time; then, at the "Ready for ..." box, only
    // the main window and the box are up. The box is answered and the replay
    // declined.
    void HandOver(const Shown& main, const char* screenshot)
    {
        // The moved unit's hex is selected and blinks, as the seat is left.
        ASSERT_TRUE(SeesTheHotSpotBlink()) << "no blink" << (Screenshot(m_display, "vl-failure-no-blink.png"), "");
        std::optional<Shown> ready;
        ASSERT_NO_FATAL_FAILURE(NextUntilTheHandOver(main, true, ready));
        // Nothing of the side taking the seat before the box: its report and
        // phase box come after it. Nor anything of the side leaving it: the
        // map is black around the box (the bars above and below aside).
        EXPECT_EQ(Others(), std::set<std::string> { "Hot-Seat Play" });
        const auto drawn = [](platform::gfx::Pixel p) { return p != 0; };
        EXPECT_TRUE(Until([&] {
            const auto screen = Grab(m_display);
            return screen && CountInRect(*screen, drawn, 0, 60, ready->x - 40, screen->Height() - 60) == 0
                && CountInRect(*screen, drawn, ready->x + ready->width + 40, 60, screen->Width(), screen->Height() - 60)
                == 0;
        })) << "the map is shown at the hand-over";
        if (screenshot) {
            // Once the box's face is drawn: its light grey at its corner.
            Until([&] {
                using namespace platform::gfx;
                const auto now = Grab(m_display);
                const auto p = now ? now->Row(ready->y + 2)[ready->x + 2] : 0;
                return RedOf(p) > 200 && GreenOf(p) > 200 && BlueOf(p) > 200;
            });
            Screenshot(m_display, screenshot);
        }
        // Nor does anything of it come back while the blink goes on.
        ExpectBlackAroundForThreeBlinks(*ready, "vl-failure-hot-seat-ready-shows.png");
        ASSERT_TRUE(KeysTo(*ready, "Return"));
        ASSERT_TRUE(WaitGone(m_display, m_pid, "Hot-Seat Play"));
        // The replay offered, the map still black behind the question: Esc,
        // as No.
        const auto question = WaitShown(m_display, m_pid, "Replay Message");
        ASSERT_TRUE(question) << "no replay question";
        ExpectBlackAroundForThreeBlinks(*question, "vl-failure-hot-seat-replay-question-shows.png");
        if (screenshot)
            Screenshot(m_display, "vl-hotseat-handover-black.png");
        Answer("Replay Message", "Escape");
        CloseThePhaseStart();
        EXPECT_NE(ReadFileText(m_data / "battle.btt").find("----- PEM Header -----"), std::string::npos);
    }

    bool m_placed = false;
};

TEST_F(VlFirstHourHotSeatTest, HotSeatFromTheLauncherShowsEachSideOnlyAfterItsHandOver)
{
    // The real launcher beside the copy of vl.
    fs::remove(m_bin / "Velmora");
    fs::copy_file(fs::path(VL_PROGRAM).parent_path() / "Velmora", m_bin / "Velmora");
    WriteProfile("prompt=0\n");
    const pid_t launcher = SpawnFromBin("Velmora", { "-i" });
    ASSERT_NE(launcher, 0);
    ASSERT_TRUE(WaitForWindow(m_display, "Brindlewick")) << "no launcher";
    ASSERT_TRUE(Until([&] {
        const auto screen = Grab(m_display);
        return screen && launcher_picture::IsMainMenu(*screen);
    })) << "no main menu";
    ASSERT_TRUE(ClickLauncher(MainMenuScreen::kButtons[MainMenuScreen::kBattle], launcher_picture::IsGameType));
    // Hot seat, then a new scenario.
    const platform::Point hotSeat = launcher_picture::ScreenPoint(GameTypeScreen::kButtons[GameTypeScreen::kTypeH]);
    ASSERT_TRUE(ClickAt(hotSeat.x, hotSeat.y));
    ASSERT_TRUE(ClickLauncher(GameTypeScreen::kButtons[GameTypeScreen::kNewScenario], launcher_picture::IsChooser));
    ASSERT_TRUE(ClickLauncher(
        ScenarioChooserScreen::kButtons[ScenarioChooserScreen::kSortByFileNameButton], launcher_picture::IsChooser));
    const platform::Point start
        = launcher_picture::ScreenPoint(ScenarioChooserScreen::kButtons[ScenarioChooserScreen::kStart]);
    ASSERT_TRUE(ClickAt(start.x, start.y));
    int status = 0;
    ASSERT_TRUE(WaitForExit(launcher, status, 30)) << "Start did not end the launcher";

    // The battle in hot seat: the rules as proposed, then the first side.
    const ::Window rules = WaitForWindow(m_display, "Optional Rules");
    ASSERT_TRUE(rules) << "vl did not ask the rules";
    m_pid = WindowProcess(m_display, rules);
    ASSERT_GT(m_pid, 0);
    Answer("Optional Rules", "Escape");
    const auto first = WaitShown(m_display, m_pid, "Hot-Seat Play");
    ASSERT_TRUE(first) << "no first hand-over box";
    EXPECT_EQ(Others(), std::set<std::string> { "Hot-Seat Play" });
    ASSERT_TRUE(KeysTo(*first, "Return"));
    ASSERT_TRUE(WaitGone(m_display, m_pid, "Hot-Seat Play"));
    CloseThePhaseStart();
    const auto main = FindShown(m_display, m_pid, kDelaying);
    ASSERT_TRUE(main) << "no battle window";

    // Two hand-overs, each after a move of the side in the seat; the first
    // in the 2D normal view (whose selected hex blinks), chosen by its key
    // after a click on the moved unit's panel in the stack window.
    MoveAUnitByKeys(*main);
    KeyAfterAClickOnTheStackWindow(*main, "4");
    HandOver(*main, "vl-hotseat-ready.png");
    MoveAUnitByKeys(*main);
    HandOver(*main, nullptr);

    // Ended from outside: no question, and no launcher brought back.
    kill(m_pid, SIGTERM);
    EXPECT_TRUE(Until([&] { return Ended(m_pid); }));
    m_pid = 0;
}

// The red of the plotted-fire target mark, its own.
bool IsTargetMark(platform::gfx::Pixel p)
{
    using namespace platform::gfx;
    return RedOf(p) == 230 && GreenOf(p) == 30 && BlueOf(p) == 30;
}

// The two greys of NATO's counters in the 2D zoomed-out view.
bool IsNatoCounter(platform::gfx::Pixel p)
{
    using namespace platform::gfx;
    return (RedOf(p) == 90 && GreenOf(p) == 90 && BlueOf(p) == 76)
        || (RedOf(p) == 150 && GreenOf(p) == 150 && BlueOf(p) == 136);
}

// NATO's mortar mission, plotted by a right click with the Artillery Dialog
// open, is NATO's alone: behind "Ready for Soviet Bloc" the status bar's hex
// pane is blank, and neither the replay of NATO's turn nor the Soviet turn
// draws its target mark; in the Soviet turn the map is shown where NATO
// plotted it (both jumped to the same point of the Jump Map). Then Hot Seat
// off from the Special menu gives the fog back: NATO's next phase has its
// headquarters report and all of its units on the map.
TEST_F(VlFirstHourHotSeatTest, PlottedFireStaysHiddenFromTheOtherSeat)
{
    WriteProfile("prompt=0\nmenu=1\n");
    StartVl({ "-t", "demo.scn" });
    Answer("Optional Rules", "Escape");
    const auto first = WaitShown(m_display, m_pid, "Hot-Seat Play");
    ASSERT_TRUE(first) << "no first hand-over box";
    ASSERT_TRUE(KeysTo(*first, "Return"));
    ASSERT_TRUE(WaitGone(m_display, m_pid, "Hot-Seat Play"));
    CloseThePhaseStart();
    const auto main = FindShown(m_display, m_pid, kBattle);
    ASSERT_TRUE(main) << "no battle window";

    // The status bar's hex pane, at its right end: its dark text.
    const auto paneText = [&](const Surface& screen) {
        const auto dark = [](platform::gfx::Pixel p) {
            using namespace platform::gfx;
            return std::max({ RedOf(p), GreenOf(p), BlueOf(p) }) < 70;
        };
        return CountInRect(screen, dark, main->x + main->width - 120, main->y + main->height - 22,
            main->x + main->width - 4, main->y + main->height - 3);
    };
    const auto marks = [](const Surface& screen, int left, int top, int right, int bottom) {
        return CountInRect(screen, IsTargetMark, left, top, right, bottom);
    };
    // The map centred on one point of the Jump Map (Display, Jump Map),
    // among NATO's units at the map's upper left.
    const auto jump = [&] {
        ASSERT_TRUE(KeysTo(*main, "alt+d m"));
        const auto map = WaitShown(m_display, m_pid, "Jump Map");
        ASSERT_TRUE(map) << "no Jump Map" << (Screenshot(m_display, "vl-failure-hot-seat-jump.png"), "");
        ASSERT_TRUE(ClickAt(map->x + map->width * 22 / 100, map->y + map->height * 34 / 100));
        ASSERT_TRUE(WaitGone(m_display, m_pid, "Jump Map"));
        ASSERT_TRUE(Xdo("mousemove --sync 640 1015"));
    };
    ASSERT_NO_FATAL_FAILURE(jump());
    std::optional<Surface> screen;

    // The tool bar's Artillery Dialog button (the second, after Move/Fire),
    // the bar below the menu bar: the first row from the top in the status
    // bar's colour.
    screen = Grab(m_display);
    ASSERT_TRUE(screen);
    const platform::gfx::Pixel barColour = screen->Row(main->y + main->height - 4)[main->x + 2];
    int toolBar = main->y;
    while (toolBar < main->y + 100 && screen->Row(toolBar)[main->x + 2] != barColour)
        ++toolBar;
    ASSERT_TRUE(ClickAt(main->x + 129, toolBar + 13));
    const auto dialog = WaitShown(m_display, m_pid, "Artillery Dialog");
    ASSERT_TRUE(dialog) << "no Artillery Dialog" << (Screenshot(m_display, "vl-failure-hot-seat-artillery.png"), "");
    // Right clicks on the open ground around the map's middle until one
    // takes: its mark shows (the enemy is out of sight).
    bool plotted = false;
    for (const auto& [dx, dy] : { std::pair { -160, -60 }, std::pair { -60, -120 }, std::pair { -260, 40 },
             std::pair { 100, -160 }, std::pair { -200, 160 }, std::pair { 0, 0 } }) {
        const int x = main->x + main->width / 2 + dx, y = main->y + main->height / 2 + dy;
        ASSERT_TRUE(Xdo("mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 3"));
        plotted = Until(
            [&] {
                screen = Grab(m_display);
                return screen && marks(*screen, 0, 0, screen->Width(), screen->Height()) > 20;
            },
            3);
        if (plotted)
            break;
    }
    ASSERT_TRUE(plotted) << "no target mark" << (Screenshot(m_display, "vl-failure-hot-seat-plot.png"), "");
    // Where the mark shows: the box around its points.
    int left = screen->Width(), top = screen->Height(), right = 0, bottom = 0;
    for (int y = 0; y < screen->Height(); ++y)
        for (int x = 0; x < screen->Width(); ++x)
            if (IsTargetMark(screen->Row(y)[x])) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
            }
    Answer("Artillery Dialog", "Escape");
    ASSERT_TRUE(Xdo("mousemove --sync 640 1015"));
    screen = Grab(m_display);
    ASSERT_TRUE(screen);
    EXPECT_GT(paneText(*screen), 0) << "no hex named in the pane in NATO's turn";

    // Ctrl+N until the battle is handed over.
    std::optional<Shown> ready;
    ASSERT_NO_FATAL_FAILURE(NextUntilTheHandOver(*main, false, ready));
    // Behind the box the map is black and the pane says no hex.
    EXPECT_TRUE(Until([&] {
        screen = Grab(m_display);
        return screen
            && CountInRect(
                   *screen, [](platform::gfx::Pixel p) { return p != 0; }, 0, 80, ready->x - 40, screen->Height() - 60)
            == 0;
    })) << "the map is shown at the hand-over";
    ASSERT_TRUE(screen);
    EXPECT_EQ(paneText(*screen), 0) << "a hex named behind the hand-over"
                                    << (Screenshot(m_display, "vl-failure-hot-seat-pane.png"), "");
    ASSERT_TRUE(KeysTo(*ready, "Return"));
    ASSERT_TRUE(WaitGone(m_display, m_pid, "Hot-Seat Play"));

    // The replay watched (Enter, as Yes) to its end: no target mark on any
    // look.
    const auto question = WaitShown(m_display, m_pid, "Replay Message");
    ASSERT_TRUE(question) << "no replay question";
    ASSERT_TRUE(KeysTo(*question, "Return"));
    ASSERT_TRUE(WaitGone(m_display, m_pid, "Replay Message"));
    int looks = 0, marked = 0;
    ASSERT_TRUE(Until(
        [&] {
            if (const auto now = Grab(m_display)) {
                ++looks;
                if (marks(*now, 0, 0, now->Width(), now->Height()) > 0 && marked++ == 0)
                    Screenshot(m_display, "vl-failure-hot-seat-replay-mark.png");
            }
            return FindShown(m_display, m_pid, "Replay Message").has_value();
        },
        120))
        << "the replay did not end";
    EXPECT_EQ(marked, 0) << "the target mark shows in the replay on " << marked << " of " << looks << " looks";
    Answer("Replay Message", "Return");
    CloseThePhaseStart();

    // The Soviet turn, the map where NATO plotted: no mark there.
    ASSERT_NO_FATAL_FAILURE(jump());
    screen = Grab(m_display);
    ASSERT_TRUE(screen);
    Screenshot(m_display, "vl-hotseat-plotted-hidden.png");
    EXPECT_EQ(marks(*screen, left - 20, top - 20, right + 20, bottom + 20), 0)
        << "the target mark shows in the Soviet turn";
    EXPECT_EQ(marks(*screen, 0, 0, screen->Width(), screen->Height()), 0);
    // Hot seat turned off, then Ctrl+N: NATO's phase, outside any mode,
    // brings NATO's headquarters report and shows every NATO unit, where
    // the Soviet seat saw only those it had spotted. The whole map in the
    // 2D zoomed-out view (black beside it), its NATO counters counted.
    ASSERT_TRUE(KeysTo(*main, "5"));
    const auto natoCounters = [&] {
        screen = Grab(m_display);
        const auto drawn = [](platform::gfx::Pixel p) { return p != 0; };
        return screen && CountInRect(*screen, drawn, 700, 500, 1200, 900) == 0
            ? CountInRect(*screen, IsNatoCounter, 0, kMapTop, 700, screen->Height() - kMapBottomMargin)
            : -1;
    };
    // Drawn whole: the same count on two looks.
    int spotted = -1;
    ASSERT_TRUE(Until([&] {
        const int last = spotted;
        return (spotted = natoCounters()) > 0 && spotted == last;
    })) << "no 2D zoomed-out view";
    // Special, Hot Seat: the menu opens on its first entry, Modem Host,
    // whose letter it shares. No to the question to save.
    ASSERT_TRUE(KeysTo(*main, "alt+p h h Return"));
    ASSERT_TRUE(WaitShown(m_display, m_pid, "File Has Changed"))
        << "Hot Seat not turned off" << (Screenshot(m_display, "vl-failure-hot-seat-off.png"), "");
    AnswerNo("File Has Changed");
    ASSERT_TRUE(KeysTo(*main, "ctrl+n"));
    bool reported = false;
    for (int box = 0; box < 4; ++box) {
        const std::string title
            = WaitForOneOf({ "Arrived Dialog", "Command Report", "Scenario Information", "Hot-Seat Play" });
        ASSERT_TRUE(title == "Arrived Dialog" || title == "Command Report" || title == "Scenario Information")
            << "'" << title << "' after Hot Seat off" << (Screenshot(m_display, "vl-failure-hot-seat-off.png"), "");
        if (title == "Scenario Information") {
            Answer(title, "Return");
            break;
        }
        reported = reported || title == "Command Report";
        Answer(title, "Escape");
    }
    EXPECT_TRUE(reported) << "no NATO headquarters report after Hot Seat off";
    // Six counters more at least (about 60 points each); the Soviet seat
    // had spotted about a third of them.
    int own = -1;
    EXPECT_TRUE(Until([&] { return (own = natoCounters()) > spotted + 360; }, 5))
        << "NATO's own units not all drawn in its phase after Hot Seat off: " << own << " points of counters, "
        << spotted << " seen from the Soviet seat" << (Screenshot(m_display, "vl-failure-hot-seat-off-units.png"), "");
    Screenshot(m_display, "vl-hotseat-off-own-units.png");
    kill(m_pid, SIGTERM);
    EXPECT_TRUE(WaitEnd(15));
}

// The play-by-e-mail password: asked at the first save of the player's turn,
// for his side by name, what is typed shown as dots; then the box that says
// which file to send and where it is.
TEST_F(VlFirstHourHotSeatTest, PlayByEMailAsksTheKeyMaskedForTheSideNamed)
{
    WriteProfile("prompt=0\n");
    StartVl({ "-e", "demo.scn" });
    // Who plays which side, as proposed: OK is clicked (Enter there picks a side).
    const auto settings = WaitShown(m_display, m_pid, "New Scenario");
    ASSERT_TRUE(settings) << "no new battle settings";
    ASSERT_TRUE(Until([&] {
        const auto dialog = FindShown(m_display, m_pid, "New Scenario");
        return !dialog || !ClickAt(dialog->x + 49, dialog->y + 247)
            || Until([&] { return !FindShown(m_display, m_pid, "New Scenario"); }, 1);
    })) << "the settings stayed open"
        << (Screenshot(m_display, "vl-failure-pbem-settings.png"), "");
    // The battle's start, then Ctrl+N after each phase box until the turn
    // is handed over, each box or dialog answered as it comes.
    std::optional<Shown> key;
    for (int step = 0; step < 40 && !key; ++step) {
        const std::string title = WaitForOneOf({ "Key Dialog", "Play By E-Mail", "Save Battle As", "Command Report",
            "Scenario Information", "Arrived Dialog" });
        ASSERT_FALSE(title.empty()) << (Screenshot(m_display, "vl-failure-pbem.png"), "nothing asked");
        if (title == "Key Dialog") {
            key = FindShown(m_display, m_pid, "Key Dialog");
        } else {
            // Arrivals left for later; a report closed.
            Answer(title, title == "Command Report" || title == "Arrived Dialog" ? "Escape" : "Return");
            // The phase begun, or the arrivals left: the player ends it.
            if (title == "Scenario Information" || title == "Arrived Dialog") {
                const auto main = FindShown(m_display, m_pid, kBattle);
                ASSERT_TRUE(main);
                ASSERT_TRUE(KeysTo(*main, "ctrl+n"));
            }
        }
    }
    ASSERT_TRUE(key) << "no Key Dialog";
    // The dark points in the dialog: its labels, then also the key's dots.
    const auto dark = [&] {
        const auto screen = Grab(m_display);
        const auto isDark = [](platform::gfx::Pixel p) {
            using namespace platform::gfx;
            return std::max({ RedOf(p), GreenOf(p), BlueOf(p) }) < 70;
        };
        return screen
            ? CountInRect(*screen, isDark, key->x + 4, key->y + 4, key->x + key->width - 4, key->y + key->height - 4)
            : 0;
    };
    ASSERT_TRUE(Until([&] { return dark() > 100; })) << "the Key Dialog is not drawn";
    const int labels = dark();
    ASSERT_TRUE(Xdo("windowactivate --sync " + std::to_string(key->id) + " type --delay 60 Secret"));
    EXPECT_TRUE(Until([&] { return dark() > labels + 60; })) << "no dots for the key typed";
    Screenshot(m_display, "vl-pbem-key.png");
    ASSERT_TRUE(KeysTo(*key, "Return"));
    ASSERT_TRUE(WaitGone(m_display, m_pid, "Key Dialog"));
    // The save that asked it may have been the automatic one before the
    // phase ends: the turn goes on until it is handed over, then the file
    // is saved again and may be sent.
    std::optional<Shown> ready;
    for (int step = 0; step < 20 && !ready; ++step) {
        const std::string title
            = WaitForOneOf({ "PBEM Message", "Play By E-Mail", "Command Report", "Scenario Information" });
        ASSERT_FALSE(title.empty()) << "no word that the file may be sent"
                                    << (Screenshot(m_display, "vl-failure-pbem-ready.png"), "");
        if (title == "PBEM Message") {
            ready = FindShown(m_display, m_pid, title);
            break;
        }
        Answer(title, title == "Command Report" ? "Escape" : "Return");
        if (title == "Scenario Information") {
            const auto main = FindShown(m_display, m_pid, kBattle);
            ASSERT_TRUE(main);
            ASSERT_TRUE(KeysTo(*main, "ctrl+n"));
        }
    }
    ASSERT_TRUE(ready);
    Screenshot(m_display, "vl-pbem-ready.png");
    ASSERT_TRUE(KeysTo(*ready, "Return"));
    // The file holds the side's password scrambled, never as typed.
    const std::string file = ReadFileText(m_data / "battle.bte");
    EXPECT_NE(file.find("----- PEM Header -----"), std::string::npos);
    EXPECT_EQ(file.find("Secret"), std::string::npos);
    kill(m_pid, SIGTERM);
    EXPECT_TRUE(WaitEnd(15));
}

} // namespace
