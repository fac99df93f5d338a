// The built `vl` as a new player meets it, on the virtual display with a
// window manager: real keys and clicks through XTest (xdotool), each step
// waiting for what the program shows (a window shown or gone, a file, the
// process ended), with time-outs only a failure reaches. A file that is not
// a battle leaves no battle; a signal ends the program at once and cleanly;
// a close in the computer's phase asks to save and brings the launcher back.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/wx/WxDialogs.h"
// Xlib's names with it: after our own headers.
#include "tests/frame/wx/VlFirstHour.h"

namespace {

using namespace vl_first_hour;

// A file that is not a battle: the opponent is asked, the refusal shown, and
// then the program stands as if started without a file (the New Battle
// offer), with no battle on the title. Started with no desktop session bus,
// its file dialog opened and closed, it prints nothing from the toolkit.
TEST_F(VlFirstHourTest, GarbageFileLeavesNoBattle)
{
    std::ofstream(m_data / "garbage.scn") << "this is no battle\n";
    WriteProfile("prompt=1\n");
    StartVl({ "garbage.scn" }, { "DBUS_SESSION_BUS_ADDRESS=", "XDG_RUNTIME_DIR=", "GSETTINGS_BACKEND=" });
    ConfirmOpponents();
    const auto box = WaitShown(m_display, m_pid, "File Read Error");
    ASSERT_TRUE(box) << "no refusal";
    ASSERT_TRUE(KeysTo(*box, "Return"));
    ASSERT_TRUE(WaitGone(m_display, m_pid, "File Read Error"));
    // The New Battle offer: the scenario file dialog, titled by its purpose.
    const auto offer = WaitShown(m_display, m_pid, "New Battle: Choose a Scenario");
    ASSERT_TRUE(offer) << "no New Battle offer";
    Screenshot(m_display, "vl-garbage-file.png");
    bool titled = false;
    for (const Shown& shown : WindowsOf(m_display, m_pid))
        titled = titled || shown.name.find("Turn") != std::string::npos;
    EXPECT_FALSE(titled) << "a battle is shown";
    EXPECT_TRUE(FindShown(m_display, m_pid, "Velmora"));
    ASSERT_TRUE(KeysTo(*offer, "Escape"));
    const auto main = FindShown(m_display, m_pid, "Velmora");
    ASSERT_TRUE(main);
    // As `vl` without a battle: the map shows nothing (no lone hex).
    ASSERT_TRUE(WaitGone(m_display, m_pid, "New Battle: Choose a Scenario"));
    const auto drawn = [](platform::gfx::Pixel p) { return p != 0; };
    EXPECT_TRUE(Until(
        [&] {
            const auto screen = Grab(m_display);
            return screen
                && CountInRect(
                       *screen, drawn, main->x, main->y + 40, main->x + main->width / 2, main->y + main->height - 40)
                == 0;
        },
        10))
        << "something drawn on the map with no battle" << (Screenshot(m_display, "vl-garbage-cancelled.png"), "");
    SendDeleteRequest(m_display, main->id);
    ASSERT_TRUE(WaitEnd(15));
    EXPECT_EQ(ToolkitComplaints(m_console), "");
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

// Whether `dialog` comes to stand where `placement` puts it over `parent`,
// both read again until it does: the window manager maps a new window where
// it likes and the program gives the place again as the window first comes
// up, which a busy machine shows a moment later.
bool ComesToItsPlace(
    Display* display, pid_t pid, const Shown& dialog, const Shown& parent, Placement placement, std::string& why)
{
    return Until(
        [&] {
            return PlacedWithItsWholeTitle(Again(display, pid, dialog), Again(display, pid, parent), placement, why);
        },
        10);
}

// The dark (text) points of a window's rows, grouped in bands of rows and,
// in each band, in clusters of columns (gaps under 10 pixels join the
// letters of a word and the words of a name), relative to the window.
struct TextBand {
    int top = 0, bottom = 0;
    std::vector<std::pair<int, int>> clusters; // first and last column
};
std::vector<TextBand> TextBands(const Surface& screen, const Shown& window)
{
    const auto dark = [&](int x, int y) {
        using namespace platform::gfx;
        const auto p = screen.Row(window.y + y)[window.x + x];
        return std::max({ RedOf(p), GreenOf(p), BlueOf(p) }) < 90;
    };
    std::vector<TextBand> bands;
    for (int y = 0; y < window.height; ++y) {
        bool any = false;
        for (int x = 0; x < window.width && !any; ++x)
            any = dark(x, y);
        if (!any)
            continue;
        if (bands.empty() || bands.back().bottom != y - 1)
            bands.push_back({ y, y, {} });
        bands.back().bottom = y;
    }
    for (TextBand& band : bands) {
        int gap = 0;
        for (int x = 0; x < window.width; ++x) {
            bool column = false;
            for (int y = band.top; y <= band.bottom && !column; ++y)
                column = dark(x, y);
            if (!column) {
                ++gap;
                continue;
            }
            if (band.clusters.empty() || gap >= 10)
                band.clusters.push_back({ x, x });
            band.clusters.back().second = x;
            gap = 0;
        }
    }
    return bands;
}

// The advantage slider's labels in the A/I Selection, measured on the
// screen: "100", "0" and "100" under the slider's left end, middle and
// right end, "NATO" and "Soviet Bloc" over its ends, "Advantage" over its
// middle. The slider spans the dialog but for its 4-pixel margins; each
// label keeps another 4 pixels inside its column.
std::string SliderLabelFaults(const Surface& screen, const Shown& dialog)
{
    const std::vector<TextBand> bands = TextBands(screen, dialog);
    std::string all;
    const TextBand* numbers = nullptr;
    const TextBand* names = nullptr;
    for (const TextBand& band : bands) {
        all += "[" + std::to_string(band.top) + "-" + std::to_string(band.bottom) + ":";
        for (const auto& [first, last] : band.clusters)
            all += " " + std::to_string(first) + "-" + std::to_string(last);
        all += "] ";
        // Three labels across, the middle one a single narrow digit: the
        // numbers; the last three-label band above them: the names.
        if (band.clusters.size() == 3 && band.clusters[1].second - band.clusters[1].first < 12)
            numbers = &band;
        else if (band.clusters.size() == 3 && !numbers)
            names = &band;
    }
    if (!numbers || !names)
        return "no row of three labels over and under the slider: " + all;
    const int middle = dialog.width / 2;
    std::string why;
    for (const TextBand* row : { names, numbers }) {
        const auto& left = row->clusters.front();
        const auto& centre = row->clusters[1];
        const auto& right = row->clusters.back();
        const std::string which = row == names ? "names: " : "numbers: ";
        if (left.first < 6 || left.first > 14)
            why += which + "the left label starts at " + std::to_string(left.first) + "; ";
        if (right.second < dialog.width - 15 || right.second > dialog.width - 7)
            why += which + "the right label ends at " + std::to_string(right.second) + " of "
                + std::to_string(dialog.width) + "; ";
        if (std::abs((centre.first + centre.second) / 2 - middle) > 4)
            why += which + "the middle label's centre at " + std::to_string((centre.first + centre.second) / 2)
                + ", the slider's middle " + std::to_string(middle) + "; ";
    }
    if (names->bottom >= numbers->top)
        why += "the names are not over the numbers; ";
    return why.empty() ? why : why + all;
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
    // The battle window may be mapped a moment after its first dialog.
    const auto velmora = WaitShown(m_display, m_pid, "Velmora");
    ASSERT_TRUE(velmora);
    std::string why;
    EXPECT_TRUE(ComesToItsPlace(m_display, m_pid, *opponents, *velmora, {}, why)) << "A/I Selection: " << why;
    // Once its face is drawn: its labels at the slider's ends and middle,
    // measured where the box stands now (it follows the battle window while
    // that takes its size).
    std::string labels;
    Until(
        [&] {
            const auto now = Grab(m_display);
            const auto box = FindShown(m_display, m_pid, "A/I Selection");
            return now && box && (labels = SliderLabelFaults(*now, *box)).empty();
        },
        10);
    Screenshot(m_display, "vl-ai-selection.png");
    EXPECT_EQ(labels, "");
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
        EXPECT_TRUE(ComesToItsPlace(m_display, m_pid, *dialog, *main, c.placement, why)) << why;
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
    EXPECT_TRUE(ComesToItsPlace(m_display, m_pid, *dialog,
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

// The top-level window (the window manager's frame) that holds `window`: a
// child of the root.
::Window FrameOf(Display* display, ::Window window)
{
    for (;;) {
        ::Window root = 0, up = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &up, &children, &count))
            return window;
        if (children)
            XFree(children);
        if (up == root || up == 0)
            return window;
        window = up;
    }
}

// Whether `upper` stands above `lower` in the root's stacking order.
bool StacksAbove(Display* display, ::Window upper, ::Window lower)
{
    const ::Window top = FrameOf(display, upper), bottom = FrameOf(display, lower);
    ::Window root = 0, up = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &up, &children, &count))
        return false;
    int at = -1, under = -1;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == top)
            at = int(i);
        if (children[i] == bottom)
            under = int(i);
    }
    if (children)
        XFree(children);
    return at > under && under >= 0;
}

bool IsPageWhite(platform::gfx::Pixel p)
{
    using namespace platform::gfx;
    return RedOf(p) > 240 && GreenOf(p) > 240 && BlueOf(p) > 240;
}
bool IsMapGreen(platform::gfx::Pixel p)
{
    using namespace platform::gfx;
    return GreenOf(p) > RedOf(p) + 10 && GreenOf(p) > BlueOf(p) + 30;
}
bool IsMenuLight(platform::gfx::Pixel p)
{
    using namespace platform::gfx;
    return RedOf(p) > 220 && GreenOf(p) > 220 && BlueOf(p) > 220;
}

// Whether the File menu, the menu bar's first, is open: its light panel
// under the bar.
bool FileMenuOpen(Display* display, const Shown& main)
{
    const auto now = Grab(display);
    return now && CountInRect(*now, IsMenuLight, main.x + 4, main.y + 40, main.x + 80, main.y + 80) > 20 * 30;
}

// While the computer plays its phase: F1 opens the help book over the battle
// window with its page drawn (white, not the map that lay under it); a
// click on the menu bar opens its menu, which stays open; the click is taken
// at the computer's next safe point, so the help has stayed above the battle
// window, drawn, through the computer's next step.
void HelpAndMenuAnswerWhileTheComputerPlays(Display* display, pid_t pid, const Shown& main)
{
    std::optional<Shown> help;
    Until([&] { return KeysTo(main, "F1") && (help = WaitShown(display, pid, "Help: How to play", 10)); }, 60);
    ASSERT_TRUE(help) << "no help" << (Screenshot(display, "vl-failure-help.png"), "");
    // The page: the right part of the window, below its tool bar.
    const int left = help->x + help->width / 2, top = help->y + help->height / 4;
    const int right = help->x + help->width - 20, bottom = help->y + help->height * 3 / 4;
    const int area = (right - left) * (bottom - top);
    const auto pagePainted = [&] {
        const auto screen = Grab(display);
        return screen && CountInRect(*screen, IsPageWhite, left, top, right, bottom) > area / 2
            && CountInRect(*screen, IsMapGreen, left, top, right, bottom) < area / 20;
    };
    // Drawn as it comes up (the toolkit's last paint may follow the mapping).
    EXPECT_TRUE(Until(pagePainted, 2)) << "the help's page is not drawn";
    EXPECT_TRUE(StacksAbove(display, help->id, main.id)) << "the help is under the battle window";
    // The File menu, the menu bar's first, clicked at once: the computer's
    // phase may end soon on a loaded machine, and an open menu holds it.
    const auto menuOpen = [&] { return FileMenuOpen(display, main); };
    ASSERT_FALSE(menuOpen());
    ASSERT_TRUE(ClickAt(main.x + 20, main.y + 10));
    EXPECT_TRUE(Until(menuOpen, 30)) << "the menu did not open" << (Screenshot(display, "vl-failure-menu.png"), "");
    Screenshot(display, "vl-help-computer.png");
    EXPECT_TRUE(StacksAbove(display, help->id, main.id)) << "the help fell under the battle window";
    EXPECT_TRUE(Until(pagePainted, 2)) << "the help's page is not drawn"
                                       << (Screenshot(display, "vl-failure-help-after.png"), "");
    Screenshot(display, "vl-menu-computer.png");
    ASSERT_TRUE(Xdo("key Escape"));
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

// The help and a menu while the computer plays its phase; then the window
// closed during that phase: the computer stops at its next safe point, the
// question to save comes (its moves changed the battle), and once answered
// `vl` ends and the launcher comes back.
TEST_F(VlFirstHourTest, HelpAndMenuInTheComputersPhaseThenClosedAsksAndBringsTheLauncherBack)
{
    // The real launcher this time, beside the copy of vl.
    fs::remove(m_bin / "Velmora");
    fs::copy_file(fs::path(VL_PROGRAM).parent_path() / "Velmora", m_bin / "Velmora");
    std::optional<Shown> main;
    ASSERT_NO_FATAL_FAILURE(StartInTheComputersPhase("prompt=0\nmenu=1\n", main));
    HelpAndMenuAnswerWhileTheComputerPlays(m_display, m_pid, *main);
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

// A results window in the computer's play that closes by itself (the first
// level of detail) stands beside the battle window: a click on the menu bar
// opens its menu while the report is up.
TEST_F(VlFirstHourTest, MenuOpensAtTheFirstClickUnderAResultsReportOfTheComputer)
{
    std::optional<Shown> main;
    ASSERT_NO_FATAL_FAILURE(StartInTheComputersPhase("prompt=0\nmenu=1\ndetails=1\nfast=1\n", main));
    // Both sides played on by the computer until something is fired at (the
    // first phase may have no fire); the player's phase may have begun
    // meanwhile, its boxes answered first.
    std::optional<Shown> box;
    ASSERT_TRUE(Until([&] {
        if (const auto report = FindShown(m_display, m_pid, "Command Report")) {
            KeysTo(*report, "Escape");
            return false;
        }
        if (const auto phase = FindShown(m_display, m_pid, "Scenario Information")) {
            KeysTo(*phase, "Return");
            return false;
        }
        return KeysTo(*main, "ctrl+k") && (box = WaitShown(m_display, m_pid, "Continuous Mode", 3));
    })) << "no Continuous Mode box"
        << (Screenshot(m_display, "vl-failure-continuous-box.png"), "");
    ASSERT_TRUE(KeysTo(*box, "Return"));
    ASSERT_TRUE(WaitShown(m_display, m_pid, "Damage Report", 300))
        << "no results window" << (Screenshot(m_display, "vl-failure-no-results.png"), "");
    ASSERT_FALSE(FileMenuOpen(m_display, *main));
    ASSERT_TRUE(ClickAt(main->x + 20, main->y + 10));
    EXPECT_TRUE(Until([&] { return FileMenuOpen(m_display, *main); }, 10))
        << "the menu did not open" << (Screenshot(m_display, "vl-failure-menu-over-results.png"), "");
    Screenshot(m_display, "vl-menu-beside-results.png");
    ASSERT_TRUE(Xdo("key Escape"));
    CloseAnsweringNo(*main);
}

// Whether the menu of the menu-bar title at `titleX` is open: the light
// panel of its first item under the bar (the tool bar there is dark).
bool MenuOpenUnder(Display* display, const Shown& main, int titleX)
{
    const auto now = Grab(display);
    return now
        && CountInRect(*now, IsMenuLight, main.x + titleX - 8, main.y + 30, main.x + titleX + 50, main.y + 44)
        > 58 * 14 / 2;
}

// Continuous mode switched on by its key (Ctrl+K) in the computer's phase;
// the boxes that may stand in the way answered first, and as they come
// while its box is awaited. A key that comes while the computer's pictures
// play waits for the step in hand, a move along a whole path: its box is
// awaited `seconds`, and only after that is the key pressed again (one
// under a box is lost).
void StartContinuousMode(Display* display, pid_t pid, const Shown& main, int seconds = 3)
{
    std::optional<Shown> box;
    const auto answerBoxes = [&] {
        bool any = false;
        for (const char* report : { "Command Report", "Damage Report" })
            if (const auto shown = FindShown(display, pid, report)) {
                KeysTo(*shown, "Escape");
                any = true;
            }
        if (const auto phase = FindShown(display, pid, "Scenario Information")) {
            KeysTo(*phase, "Return");
            any = true;
        }
        return any;
    };
    ASSERT_TRUE(Until(
        [&] {
            if (answerBoxes() || !KeysTo(main, "ctrl+k"))
                return false;
            return Until(
                [&] {
                    answerBoxes();
                    return (box = FindShown(display, pid, "Continuous Mode")).has_value();
                },
                seconds);
        },
        std::max(seconds + 1, 30)))
        << "no Continuous Mode box" << (Screenshot(display, "vl-failure-continuous-box.png"), "");
    ASSERT_TRUE(KeysTo(*box, "Return"));
    ASSERT_TRUE(WaitGone(display, pid, "Continuous Mode"))
        << "the Continuous Mode box stayed" << (Screenshot(display, "vl-failure-continuous-gone.png"), "");
}

// Whether the menu bar stands at the window's top: its light band right of
// its titles (the tool bar that takes its place when it goes is dark).
bool MenuBarShown(Display* display, const Shown& main)
{
    const auto now = Grab(display);
    return now && CountInRect(*now, IsMenuLight, main.x + 760, main.y + 4, main.x + 900, main.y + 18) > 140 * 14 / 2;
}

// While the computer plays phase after phase (continuous mode) with the
// pauses a player gets (not dropped as for the other tests), each click on a
// menu title opens its menu at once and F1 opens the help at its first
// press: at the second level of report details with the computer's pictures
// on screen (its moves, fire and explosions; its reports' pauses short, so
// that most clicks come during a picture), where Ctrl+M also takes the menu
// bar away and brings it back at once; and at the third level with the
// pictures at full speed and the reports' pauses long, so that most clicks
// come during one, whose results windows wait for the player (answered as
// they come; a click that came while one stood over the battle window is not
// the menu's fault and is made again).
TEST_F(VlFirstHourTest, MenusAndHelpAnswerAtTheFirstClickWhileTheComputerPlaysAndPauses)
{
    // The menu titles' middles on the bar, five at each level.
    using Titles = std::vector<std::pair<std::string, int>>;
    struct Level {
        int details;
        bool pictures;
        Titles titles;
    };
    const std::vector<Level> levels {
        { 1, true, { { "File", 20 }, { "Turn", 60 }, { "Units", 107 }, { "Assault", 164 }, { "Options", 640 } } },
        { 2, false, { { "Status", 343 }, { "Display", 403 }, { "Highlight", 474 }, { "A/I", 528 }, { "Help", 697 } } },
    };
    int opened = 0;
    for (const auto& [details, pictures, titles] : levels) {
        SCOPED_TRACE("details " + std::to_string(details));
        std::optional<Shown> main;
        // The computer's pictures paced as a player sees them, or at full
        // speed; its pauses as long as chosen.
        ASSERT_NO_FATAL_FAILURE(StartInTheComputersPhase(std::string("prompt=0\nmenu=1\nfast=") + (pictures ? "0" : "1")
                + "\ndetails=" + std::to_string(details) + "\n",
            main, { pictures ? "VL_PAUSE_MS=300" : "VL_PAUSE_MS=4000", "VL_NO_PAUSES=0" }));
        ASSERT_NO_FATAL_FAILURE(StartContinuousMode(m_display, m_pid, *main, pictures ? 90 : 3));
        const auto dismissReports = [&] {
            bool any = false;
            while (const auto report = FindShown(m_display, m_pid, "Damage Report")) {
                any = true;
                KeysTo(*report, "Escape");
                Until([&] { return !FindShown(m_display, m_pid, "Damage Report"); }, 3);
            }
            return any;
        };
        // A modal box over the battle window (a phase box, a headquarters
        // report, at the third level a results window): a click meanwhile
        // is not for the menu bar.
        const auto boxUp = [&] {
            for (const Shown& shown : WindowsOf(m_display, m_pid))
                if ((shown.width == 277 && shown.height == 149) || shown.name == "Command Report"
                    || (details == 2 && shown.name == "Damage Report"))
                    return true;
            return false;
        };
        for (const auto& [name, x] : titles) {
            bool open = false;
            for (int attempt = 0; attempt < 5 && !open; ++attempt) {
                dismissReports();
                ASSERT_FALSE(MenuOpenUnder(m_display, *main, x)) << name;
                bool boxSeen = boxUp();
                // The pointer leaves the bar at once, as a player's hand goes
                // on: the click is answered, not the pointer resting there.
                ASSERT_TRUE(Xdo("mousemove --sync " + std::to_string(main->x + x) + " " + std::to_string(main->y + 10)
                    + " click 1 mousemove " + std::to_string(main->x + 600) + " " + std::to_string(main->y + 500)));
                // At once: within a second, shorter than the computer's
                // pauses of a second and a half and more.
                const auto clicked = Clock::now();
                while (
                    !(open = MenuOpenUnder(m_display, *main, x)) && Clock::now() - clicked < std::chrono::seconds(1)) {
                    boxSeen = boxSeen || boxUp();
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                dismissReports();
                if (!open && !boxSeen)
                    break;
            }
            ASSERT_TRUE(open) << "the " << name << " menu did not open at the first click"
                              << (Screenshot(m_display, "vl-failure-menu-first-click.png"), "");
            if (++opened == 1)
                Screenshot(m_display, "vl-menu-during-effect.png");
            else if (opened == 6)
                Screenshot(m_display, "vl-menu-first-click-computer.png");
            ASSERT_TRUE(Xdo("key Escape"));
            ASSERT_TRUE(Until([&] { return !MenuOpenUnder(m_display, *main, x); }, 5)) << name << " stayed open";
        }
        dismissReports();
        ASSERT_TRUE(KeysTo(*main, "F1"));
        const auto help = WaitShown(m_display, m_pid, "Help: How to play", 2);
        ASSERT_TRUE(help) << "F1's first press opened no help" << (Screenshot(m_display, "vl-failure-f1.png"), "");
        SendDeleteRequest(m_display, help->id);
        ASSERT_TRUE(WaitGone(m_display, m_pid, "Help: How to play"));
        dismissReports();
        if (pictures) {
            // Ctrl+M: the bar goes, and comes back, within a second each.
            for (const bool shown : { false, true }) {
                ASSERT_NE(MenuBarShown(m_display, *main), shown);
                ASSERT_TRUE(KeysTo(*main, "ctrl+m"));
                EXPECT_TRUE(Until([&] { return MenuBarShown(m_display, *main) == shown; }, 1))
                    << "Ctrl+M " << (shown ? "showed" : "took away") << " no menu bar at once"
                    << (Screenshot(m_display, "vl-failure-menu-bar.png"), "");
                dismissReports();
            }
        }
        CloseAnsweringNo(*main);
    }
}

// The phase box, by its size.
bool IsPhaseBox(const Shown& shown) { return shown.width == 277 && shown.height == 149; }

// The white (text) points of the status bar's middle, where its message
// stands centred (the turn, gauge and icons at its left, the coordinates'
// black text at its right).
std::vector<int> StatusMessageColumns(const Surface& screen, const Shown& main)
{
    std::vector<int> columns;
    for (int x = main.x + main.width / 2 - 220; x < main.x + main.width / 2 + 220; ++x)
        for (int y = main.y + main.height - 22; y < main.y + main.height - 2; ++y)
            if (screen.Row(y)[x] == 0xFFFFFF) {
                columns.push_back(x - main.x);
                break;
            }
    return columns;
}

// A campaign battle whose set-up the player hands to the computer with
// Ctrl+K: once the set-up phase has ended, the status bar no longer reads
// "Campaign Setup Mode" but what any battle shows.
TEST_F(VlFirstHourTest, CampaignSetUpEndsWithItsPhaseUnderContinuousMode)
{
    WriteProfile("prompt=0\nfast=1\n");
    StartVl({ "-k", "0", "100", "0", "demo.scn" });
    // What the battle asks as it opens, each answered; the set-up mode's
    // message is the last.
    bool setUp = false;
    std::set<::Window> answered;
    ASSERT_TRUE(Until([&] {
        for (const Shown& shown : WindowsOf(m_display, m_pid)) {
            // Each closed as a desktop closes a window, once (the rules as
            // they are proposed).
            const bool asked = shown.name == "Optional Rules" || shown.name == "Command Report"
                || shown.name == "New Scenario Message" || IsPhaseBox(shown);
            if (asked && answered.insert(shown.id).second) {
                SendDeleteRequest(m_display, shown.id);
                setUp = setUp || shown.name == "New Scenario Message";
            }
        }
        return setUp && !FindShown(m_display, m_pid, "New Scenario Message");
    })) << "no set-up message"
        << (Screenshot(m_display, "vl-failure-campaign-setup.png"), "");
    const auto main = FindShown(m_display, m_pid, "Demo: Saint-Ovrin and the Orvette crossing, July 1944");
    ASSERT_TRUE(main);
    std::vector<int> setUpText;
    ASSERT_TRUE(Until([&] {
        const auto now = Grab(m_display);
        return now && !(setUpText = StatusMessageColumns(*now, *main)).empty();
    })) << "no status text in set-up";
    Screenshot(m_display, "vl-campaign-setup.png");

    std::optional<Shown> box;
    ASSERT_TRUE(Until([&] {
        return KeysTo(*main, "ctrl+k") && (box = WaitShown(m_display, m_pid, "Continuous Mode", 10));
    })) << "no Continuous Mode box";
    ASSERT_TRUE(KeysTo(*box, "Return"));
    // The next phase's box (it closes itself): the set-up phase is over.
    ASSERT_TRUE(Until(
        [&] {
            for (const Shown& shown : WindowsOf(m_display, m_pid))
                if (IsPhaseBox(shown))
                    return true;
            return false;
        },
        120))
        << "the set-up phase did not end" << (Screenshot(m_display, "vl-failure-campaign-setup.png"), "");
    std::vector<int> after;
    EXPECT_TRUE(Until(
        [&] {
            const auto now = Grab(m_display);
            after = now ? StatusMessageColumns(*now, *main) : std::vector<int> {};
            return !after.empty() && after != setUpText;
        },
        10))
        << "the status bar still reads as in set-up";
    Screenshot(m_display, "vl-campaign-after-setup.png");
}

// A campaign battle in the player's own phase: Ctrl+K hands his side to the
// computer, and the status bar says "A/I Control" at once, under the box
// already; Ctrl+K again gives it back (the computer stops after the step in
// hand), and the bar reads as before, without "A/I Control"; his order (a
// move by the keypad) is then taken.
TEST_F(VlFirstHourTest, CampaignPlayersSideComesBackWithItsStatusWhenContinuousModeGoesOff)
{
    WriteProfile("prompt=0\nfast=1\nblink=0\n");
    StartVl({ "-k", "0", "-1", "0", "demo.scn" });
    Answer("Optional Rules", "Escape");
    Answer("Command Report", "Escape");
    Answer("Scenario Information", "Return");
    const auto main = FindShown(m_display, m_pid, "Demo: Saint-Ovrin and the Orvette crossing, July 1944");
    ASSERT_TRUE(main) << "no battle window";
    const auto statusNow = [&] {
        const auto now = Grab(m_display);
        return now ? StatusMessageColumns(*now, *main) : std::vector<int> {};
    };
    std::vector<int> own;
    ASSERT_TRUE(Until([&] { return !(own = statusNow()).empty(); })) << "no status text";

    // On: the side's text grows by " A/I Control" before the box is answered.
    std::optional<Shown> box;
    ASSERT_TRUE(Until([&] {
        return KeysTo(*main, "ctrl+k") && (box = WaitShown(m_display, m_pid, "Continuous Mode", 3));
    })) << "no Continuous Mode box";
    std::vector<int> computer;
    EXPECT_TRUE(Until(
        [&] {
            computer = statusNow();
            return !computer.empty() && computer.back() - computer.front() > own.back() - own.front() + 30;
        },
        5))
        << "no A/I Control under the box" << (Screenshot(m_display, "vl-failure-continuous-on-status.png"), "");
    Screenshot(m_display, "vl-campaign-continuous-on.png");
    ASSERT_TRUE(KeysTo(*box, "Return"));
    ASSERT_TRUE(WaitGone(m_display, m_pid, "Continuous Mode"));
    // Off, while the computer plays the phase (the same toggle).
    ASSERT_NO_FATAL_FAILURE(StartContinuousMode(m_display, m_pid, *main));
    // Should the computer have ended the phase first, the boxes of the
    // player's next phase start are answered.
    EXPECT_TRUE(Until([&] {
        for (const char* report : { "Command Report", "Damage Report" })
            if (const auto shown = FindShown(m_display, m_pid, report))
                KeysTo(*shown, "Escape");
        if (const auto phase = FindShown(m_display, m_pid, "Scenario Information"))
            KeysTo(*phase, "Return");
        return statusNow() == own;
    })) << "the status bar does not read as in the player's phase"
        << (Screenshot(m_display, "vl-failure-continuous-off-status.png"), "");
    Screenshot(m_display, "vl-campaign-continuous-off.png");

    // A move by the keypad of the next unit: the map changes, and the bar
    // has no refusal.
    const auto mapDiffers = [&](const Surface& a, const Surface& b) {
        for (int y = main->y + 80; y < main->y + main->height - 60; ++y)
            if (!std::equal(a.Row(y) + main->x, a.Row(y) + main->x + main->width, b.Row(y) + main->x))
                return true;
        return false;
    };
    bool moved = false;
    for (int unit = 0; unit < 4 && !moved; ++unit) {
        ASSERT_TRUE(KeysTo(*main, "n"));
        for (const char* step : { "KP_8", "KP_2", "KP_7", "KP_9", "KP_1", "KP_3" }) {
            // The map as the selection left it: the same over three looks.
            std::optional<Surface> before = Grab(m_display);
            int same = 0;
            Until(
                [&] {
                    auto now = Grab(m_display);
                    same = now && before && !mapDiffers(*now, *before) ? same + 1 : 0;
                    before = std::move(now);
                    return same >= 3;
                },
                5);
            ASSERT_TRUE(before);
            ASSERT_TRUE(KeysTo(*main, step));
            moved = Until(
                [&] {
                    const auto now = Grab(m_display);
                    return now && mapDiffers(*now, *before);
                },
                1);
            if (moved)
                break;
        }
    }
    EXPECT_TRUE(moved) << "no move was taken" << (Screenshot(m_display, "vl-failure-continuous-off-move.png"), "");
    EXPECT_TRUE(Until([&] { return statusNow() == own; }, 5))
        << "the move was refused" << (Screenshot(m_display, "vl-failure-continuous-off-refused.png"), "");
    Screenshot(m_display, "vl-campaign-continuous-off-moved.png");
}

// Its side by the phase box's enamel band's colour (NATO's blue, the Soviet
// Bloc's red).
bool IsNatoPhaseBox(const Surface& screen, const Shown& box)
{
    using namespace platform::gfx;
    const auto p = screen.Row(box.y + 20)[box.x + 100];
    return BlueOf(p) > RedOf(p) + 60;
}
// The points of the flags' well of a phase box of each colour of the two
// sides' flags: the United States' red, white and blue, Germany's white and
// field grey.
struct FlagColours {
    int red = 0, white = 0, blue = 0, fieldGrey = 0;
};
FlagColours FlagWell(const Surface& screen, const Shown& box)
{
    using namespace platform::gfx;
    FlagColours colours;
    for (int y = box.y + 4; y < box.y + 36; ++y)
        for (int x = box.x + 197; x < box.x + 263; ++x) {
            const Pixel p = screen.Row(y)[x];
            const int r = RedOf(p), g = GreenOf(p), b = BlueOf(p);
            colours.red += r > 150 && g < 90 && b < 90 ? 1 : 0;
            colours.blue += b > 100 && r < 80 && g < 100 ? 1 : 0;
            colours.white += std::min({ r, g, b }) > 220 ? 1 : 0;
            colours.fieldGrey += std::abs(r - 104) < 15 && std::abs(g - 114) < 15 && std::abs(b - 96) < 15 ? 1 : 0;
        }
    return colours;
}

// A battle as a new player meets it on a machine without sound: the start
// shows one modal window at a time (the sound's box first, alone, over a
// window that shows no lone hex); the results window stands at its place
// however often the computer's phase shows it; Auto Save asks for a name at
// the first Next only; continuous mode plays phase after phase with no input.
TEST_F(VlFirstHourTest, OneBoxAtATimeResultsStayAutoSaveAndContinuousPlay)
{
    const std::string title = "Demo: Saint-Ovrin and the Orvette crossing, July 1944";
    // Results at the first level of detail (the results window shows), and
    // the computer's moves at full speed.
    WriteProfile("prompt=0\ndetails=1\nfast=1\n");
    // An audio driver that does not exist: no sound output, as on a machine
    // without a sound device.
    StartVl({ "-f", "demo.scn" }, { "SDL_AUDIODRIVER=vl-test-none" });
    // The main window, and the others of `vl` up at once.
    const auto isMain = [](const Shown& shown) { return shown.width >= 1000 && shown.height >= 600; };
    const auto others = [&] {
        std::vector<Shown> out;
        // (Unnamed ones, such as a tool tip, are no boxes.)
        for (const Shown& shown : WindowsOf(m_display, m_pid))
            if (!isMain(shown) && !shown.name.empty())
                out.push_back(shown);
        return out;
    };
    std::size_t mostAtOnce = 0;
    std::string together;
    const auto count = [&](const std::vector<Shown>& up) {
        if (up.size() > mostAtOnce) {
            mostAtOnce = up.size();
            together.clear();
            for (const Shown& shown : up)
                together += "'" + shown.name + "' ";
        }
    };

    // The start: the sound's box alone, before the A/I Selection.
    std::optional<Shown> sound;
    ASSERT_TRUE(Until([&] {
        const auto up = others();
        count(up);
        for (const Shown& shown : up) {
            if (shown.name == "A/I Selection")
                return true;
            if (shown.name == "Velmora")
                sound = shown;
        }
        return sound.has_value();
    })) << "nothing came up";
    ASSERT_TRUE(sound) << "the A/I Selection came before the sound's box";
    const auto main = [&] {
        for (const Shown& shown : WindowsOf(m_display, m_pid))
            if (isMain(shown))
                return std::optional<Shown>(shown);
        return std::optional<Shown>();
    }();
    ASSERT_TRUE(main) << "no battle window";
    std::string why;
    EXPECT_TRUE(ComesToItsPlace(m_display, m_pid, *sound, *main, {}, why)) << "the sound's box: " << why;
    // Behind it, no battle yet: the map shows nothing (no lone hex).
    std::optional<Surface> screen;
    Until([&] {
        using namespace platform::gfx;
        screen = Grab(m_display);
        const auto p = screen ? screen->Row(sound->y + 2)[sound->x + 2] : 0;
        return RedOf(p) > 200 && GreenOf(p) > 200 && BlueOf(p) > 200;
    });
    Screenshot(m_display, "vl-start.png");
    ASSERT_TRUE(screen);
    const int mapTop = main->y + 40, mapBottom = main->y + main->height - 40;
    const auto drawn = [](platform::gfx::Pixel p) { return p != 0; };
    EXPECT_EQ(CountInRect(*screen, drawn, main->x, mapTop, sound->x - 8, mapBottom), 0)
        << "something drawn on the map before the battle";
    ASSERT_TRUE(KeysTo(*sound, "Return"));
    ASSERT_TRUE(Until([&] {
        const auto up = others();
        count(up);
        return !up.empty() && up.front().name == "A/I Selection";
    })) << "no A/I Selection after the sound's box";
    // NATO is the computer's: its phase comes first.
    ConfirmOpponents(true);

    // From here on every window of `vl` is watched: the boxes of each phase
    // answered, the results windows' places noted.
    struct Place {
        int left, bottom;
    };
    std::vector<Place> results;
    std::set<::Window> resultsSeen;
    int phaseBoxes = 0;
    ::Window lastPhaseBox = 0;
    bool saveAsked = false;
    // Each side's first phase box: its flags, once the box is painted.
    std::optional<FlagColours> natoFlag, sovietFlag;
    const auto lookAtFlags = [&](const Shown& box) {
        std::optional<Surface> now;
        // Painted: the plate's lit top edge.
        Until(
            [&] {
                now = Grab(m_display);
                return now && now->Row(box.y)[box.x + 100] == platform::gfx::Rgb(210, 214, 218);
            },
            5);
        if (!now)
            return;
        const bool nato = IsNatoPhaseBox(*now, box);
        std::optional<FlagColours>& flag = nato ? natoFlag : sovietFlag;
        if (flag)
            return;
        flag = FlagWell(*now, box);
        if (nato)
            Screenshot(m_display, "vl-phase-box-nato.png");
    };
    // One look at the windows: true when `stop` holds.
    const auto watch = [&](bool answerPhaseBoxes) {
        const auto up = others();
        count(up);
        for (const Shown& shown : up) {
            if (IsPhaseBox(shown) && (!natoFlag || !sovietFlag))
                lookAtFlags(shown);
            if (shown.name == "Save Battle As")
                saveAsked = true;
            if (shown.name == "Scenario Information" && shown.id != lastPhaseBox) {
                lastPhaseBox = shown.id;
                ++phaseBoxes;
            }
            if (shown.name == "Damage Report" && resultsSeen.insert(shown.id).second) {
                results.push_back({ shown.x, shown.y + shown.height });
                if (results.size() == 10)
                    Screenshot(m_display, "vl-results-after-ten.png");
            }
            if (answerPhaseBoxes && (shown.name == "Scenario Information" || shown.name == "Command Report"))
                KeysTo(shown, shown.name == "Command Report" ? "Escape" : "Return");
        }
    };
    // The phase boxes alternate: the computer's (NATO) odd, the player's
    // (Soviet Bloc) even. Plays on, answering, until the player's next phase
    // box is answered and nothing is up.
    const auto playToPlayersPhase = [&] {
        const int next = phaseBoxes % 2 == 0 ? phaseBoxes + 2 : phaseBoxes + 1;
        return Until(
            [&] {
                watch(true);
                return phaseBoxes >= next && others().empty();
            },
            300);
    };
    const auto mainWindow = WaitShown(m_display, m_pid, title);
    ASSERT_TRUE(mainWindow) << "no battle window";
    ASSERT_TRUE(playToPlayersPhase()) << "the computer's phase did not end"
                                      << (Screenshot(m_display, "vl-failure-first-phase.png"), "");
    // Which side moves, at a glance: the United States' stripes and canton
    // for NATO, Germany's cross on field grey for the Soviet Bloc.
    ASSERT_TRUE(natoFlag && sovietFlag) << "no phase box of each side";
    EXPECT_GE(natoFlag->red, 40);
    EXPECT_GE(natoFlag->white, 40);
    EXPECT_GE(natoFlag->blue, 40);
    EXPECT_LT(natoFlag->fieldGrey, 10);
    EXPECT_GE(sovietFlag->fieldGrey, 100);
    EXPECT_GE(sovietFlag->white, 20);
    EXPECT_LT(sovietFlag->red, 10);
    EXPECT_LT(sovietFlag->blue, 10);

    // The first Next asks for the file's name.
    const fs::path saved = m_data / "battle.btl";
    std::optional<Shown> dialog;
    ASSERT_TRUE(Until([&] {
        return KeysTo(*mainWindow, "ctrl+n") && (dialog = WaitShown(m_display, m_pid, "Save Battle As", 10));
    })) << "no save dialog";
    ASSERT_TRUE(KeysTo(*dialog, "Return"));
    ASSERT_TRUE(Until([&] { return fs::exists(saved); })) << "not saved";
    const auto firstSave = fs::last_write_time(saved);
    saveAsked = false;
    ASSERT_TRUE(playToPlayersPhase()) << "the computer's phase did not end"
                                      << (Screenshot(m_display, "vl-failure-second-phase.png"), "");
    // The second saves to that file and asks nothing: no file dialog (the
    // one window of `vl` this big, titled or not) comes.
    const auto fileDialogUp = [&] {
        for (const Shown& shown : WindowsOf(m_display, m_pid))
            if (!isMain(shown) && shown.width >= 400 && shown.height >= 300)
                return true;
        return false;
    };
    ASSERT_TRUE(KeysTo(*mainWindow, "ctrl+n"));
    EXPECT_TRUE(Until([&] {
        watch(true);
        saveAsked = saveAsked || fileDialogUp();
        return saveAsked || fs::last_write_time(saved) != firstSave;
    })) << "the battle was not saved";
    EXPECT_FALSE(saveAsked) << "the second Next asked for a name again";
    if (const auto asked = FindShown(m_display, m_pid, "Save Battle As"))
        KeysTo(*asked, "Escape");
    ASSERT_TRUE(playToPlayersPhase()) << "the computer's phase did not end"
                                      << (Screenshot(m_display, "vl-failure-third-phase.png"), "");

    // Continuous mode: after its box, phase after phase with no input.
    std::optional<Shown> box;
    ASSERT_TRUE(Until([&] {
        return KeysTo(*mainWindow, "ctrl+k") && (box = WaitShown(m_display, m_pid, "Continuous Mode", 10));
    })) << "no Continuous Mode box";
    ASSERT_TRUE(KeysTo(*box, "Return"));
    const int before = phaseBoxes;
    EXPECT_TRUE(Until(
        [&] {
            watch(false);
            if (phaseBoxes == before + 2)
                Screenshot(m_display, "vl-continuous.png");
            return phaseBoxes >= before + 3 && results.size() >= 10;
        },
        300))
        << phaseBoxes - before << " phase boxes closed by themselves, " << results.size() << " results windows"
        << (Screenshot(m_display, "vl-failure-continuous.png"), "");
    EXPECT_LE(mostAtOnce, 1u) << "up at once: " << together;

    // Every showing of the results window at the first one's place: 20
    // pixels in from the map's bottom-left corner (its title bar aside).
    ASSERT_GE(results.size(), 10u);
    for (const Place& place : results) {
        EXPECT_EQ(place.left, results.front().left);
        EXPECT_EQ(place.bottom, results.front().bottom);
    }
    EXPECT_NEAR(results.front().left, mainWindow->x + 20, 8);
    EXPECT_GT(results.front().bottom, mainWindow->y + mainWindow->height * 3 / 4);
    CloseAnsweringNo(*mainWindow);
}

// File > New Battle chosen from the menu while the computer plays its
// phase (during its moves), then the window closed as the phase ended (the
// next phase's box up). The question to save comes each time, once the
// computer's step is done; Cancel on it lets the computer go on where it
// was, its phase to its end with no click; at last No ends `vl`.
TEST_F(VlFirstHourTest, NewBattleOrCloseWhileTheComputerPlaysAsksEachTimeAndCancelLetsItGoOn)
{
    std::optional<Shown> main;
    // Short pauses after its moves: the phase lasts long enough for a
    // request to come during it.
    ASSERT_NO_FATAL_FAILURE(StartInTheComputersPhase("prompt=0\nmenu=1\n", main, { "VL_PAUSE_MS=400" }));
    // The next phase's start: its headquarters report, then its box.
    const auto phaseBox = [&] {
        for (const Shown& shown : WindowsOf(m_display, m_pid))
            if (IsPhaseBox(shown) || shown.name == "Command Report")
                return std::optional<Shown>(shown);
        return std::optional<Shown>();
    };
    const auto askedAndCancelled = [&](const std::string& when, const std::function<void()>& ask) {
        ask();
        const auto question = WaitShown(m_display, m_pid, "File Has Changed", 30);
        ASSERT_TRUE(question) << "no question to save " << when
                              << (Screenshot(m_display, "vl-failure-question-" + when + ".png"), "");
        Screenshot(m_display, "vl-question-" + when + ".png");
        ASSERT_TRUE(KeysTo(*question, "Escape"));
        ASSERT_TRUE(WaitGone(m_display, m_pid, "File Has Changed"));
    };
    ASSERT_FALSE(phaseBox()) << "the computer's phase ended before the request";
    ASSERT_NO_FATAL_FAILURE(askedAndCancelled("new-battle-during-moves", [&] { KeysTo(*main, "alt+f n"); }));
    EXPECT_FALSE(FindShown(m_display, m_pid, "New Battle: Choose a Scenario")) << "a scenario asked for after Cancel";
    // Its phase goes on to its end with no click: the next phase starts.
    std::optional<Shown> box;
    ASSERT_TRUE(Until([&] { return (box = phaseBox()).has_value(); }, 60))
        << "the computer did not go on after Cancel" << (Screenshot(m_display, "vl-failure-after-cancel.png"), "");
    ASSERT_NO_FATAL_FAILURE(askedAndCancelled("close-at-phase-end", [&] { SendDeleteRequest(m_display, main->id); }));
    CloseAnsweringNo(*main);
}

// Whether that window of `vl` is still up.
bool StillUp(Display* display, pid_t pid, const Shown& window)
{
    for (const Shown& shown : WindowsOf(display, pid))
        if (shown.id == window.id)
            return true;
    return false;
}

// A phase box once painted (its plate's lit top edge): whether it is NATO's.
std::optional<bool> NatosPhaseBox(Display* display, const Shown& box)
{
    std::optional<Surface> now;
    if (!Until(
            [&] {
                now = Grab(display);
                return now && now->Row(box.y)[box.x + 100] == platform::gfx::Rgb(210, 214, 218);
            },
            10))
        return std::nullopt;
    return IsNatoPhaseBox(*now, box);
}

// The player ends his phase (Ctrl+N) and the window is closed while the
// computer side's headquarters report is up at the start of its phase,
// before the computer has made a step: Cancel on the question to save lets
// that phase start go on (its phase box comes), then the computer play that
// phase by itself, to its end (the player's next phase starts with no
// further click).
TEST_F(VlFirstHourTest, ClosedAtTheComputersPhaseStartCancelLetsItPlayItsPhase)
{
    // No auto save at the end of the player's phase: no file dialog.
    std::optional<Shown> main;
    ASSERT_NO_FATAL_FAILURE(StartAgainstTheComputer("prompt=0\nmenu=1\nsave=0\n", main, { "VL_PAUSE_MS=400" }));
    // A key that comes while the battle window takes the focus back from
    // the box is lost: pressed again until the report shows.
    std::optional<Shown> report;
    ASSERT_TRUE(Until(
        [&] { return KeysTo(*main, "ctrl+n") && (report = WaitShown(m_display, m_pid, "Command Report", 5)); }, 60))
        << "no headquarters report of the computer's phase"
        << (Screenshot(m_display, "vl-failure-no-hq-report.png"), "");
    SendDeleteRequest(m_display, main->id);
    const auto question = WaitShown(m_display, m_pid, "File Has Changed", 30);
    ASSERT_TRUE(question) << "no question to save" << (Screenshot(m_display, "vl-failure-close-phase-start.png"), "");
    EXPECT_FALSE(FindShown(m_display, m_pid, "Command Report")) << "the report stayed under the question";
    Screenshot(m_display, "vl-close-cancel-phase-start.png");
    ASSERT_TRUE(KeysTo(*question, "Escape"));
    ASSERT_TRUE(WaitGone(m_display, m_pid, "File Has Changed"));
    // The computer's phase box, answered as a player answers it.
    std::optional<Shown> box;
    ASSERT_TRUE(Until(
        [&] {
            for (const Shown& shown : WindowsOf(m_display, m_pid))
                if (IsPhaseBox(shown))
                    box = shown;
            return box.has_value();
        },
        60))
        << "no phase box after Cancel" << (Screenshot(m_display, "vl-failure-phase-start-cancel-box.png"), "");
    EXPECT_EQ(NatosPhaseBox(m_display, *box), false) << "not the computer's phase box";
    ASSERT_TRUE(KeysTo(*box, "Return"));
    ASSERT_TRUE(Until([&] { return !StillUp(m_display, m_pid, *box); }, 10));
    // The player's next phase starts: its headquarters report, or its box.
    const auto nextPhase = [&] {
        for (const Shown& shown : WindowsOf(m_display, m_pid))
            if (IsPhaseBox(shown) || shown.name == "Command Report")
                return true;
        return false;
    };
    EXPECT_TRUE(Until(nextPhase, 90)) << "the computer did not play its phase after Cancel"
                                      << (Screenshot(m_display, "vl-failure-phase-start-cancel.png"), "");
    CloseAnsweringNo(*main);
}

// The help book's window of `vl`, whatever its page.
std::optional<Shown> FindHelpBook(Display* display, pid_t pid)
{
    for (const Shown& shown : WindowsOf(display, pid))
        if (shown.name.rfind("Help: ", 0) == 0)
            return shown;
    return std::nullopt;
}

bool IsDark(platform::gfx::Pixel p)
{
    using namespace platform::gfx;
    return std::max({ RedOf(p), GreenOf(p), BlueOf(p) }) < 90;
}

// The help book is a viewer of its own. Opened by F1 as the computer plays,
// it stays up when the player's phase starts, and the headquarters report
// then up stays above it: a click on the book (which waits for the box)
// leaves the report on top, and the report closes at a click on its close
// box. In the book's Search field the player types a word and Enter: the
// letters land there (the search opens the page that holds the word) and
// none runs a battle command (no dialog opens, the map stays as it was);
// Esc closes the book. It opens again by F1, and at last by a dialog's
// Help, over that dialog, which is there once Esc has closed the book
// again. No opening prints anything from the toolkit.
TEST_F(VlFirstHourTest, HelpBookKeepsItsKeysClosesOnEscapeAndLeavesTheBattlesBoxesAboveIt)
{
    std::optional<Shown> main;
    // The phase lasts long enough for F1 to come in it.
    ASSERT_NO_FATAL_FAILURE(StartInTheComputersPhase("prompt=0\nmenu=1\nblink=0\n", main, { "VL_PAUSE_MS=400" }));
    std::optional<Shown> book;
    ASSERT_TRUE(
        Until([&] { return KeysTo(*main, "F1") && (book = WaitShown(m_display, m_pid, "Help: How to play", 10)); }, 60))
        << "no help" << (Screenshot(m_display, "vl-failure-help.png"), "");
    // The player's phase starts with its headquarters report, over the book.
    const auto report = WaitShown(m_display, m_pid, "Command Report", 120);
    ASSERT_TRUE(report) << "no report at the player's phase" << (Screenshot(m_display, "vl-failure-report.png"), "");
    ASSERT_TRUE(ClickAt(book->x + book->width * 3 / 4, book->y + book->height / 2));
    // Clicked on its close box once it stands above the book; a click that
    // the book took meanwhile leaves it up, and it is clicked again.
    EXPECT_TRUE(Until(
        [&] {
            const auto up = FindShown(m_display, m_pid, "Command Report");
            if (!up)
                return true;
            if (!StacksAbove(m_display, up->id, book->id))
                return false;
            ClickAt(up->x + up->width - 15, up->y + 12);
            return Until([&] { return !FindShown(m_display, m_pid, "Command Report"); }, 1);
        },
        10))
        << "the report is under the help book" << (Screenshot(m_display, "vl-failure-report-under-help.png"), "");
    if (FindShown(m_display, m_pid, "Command Report"))
        return;
    Answer("Scenario Information", "Return");
    ASSERT_TRUE(FindShown(m_display, m_pid, "Help: How to play")) << "the book went with the report";

    // The Search page: its check boxes' labels drawn under the field.
    const int left = book->x, top = book->y;
    const auto searchPage = [&] {
        const auto screen = Grab(m_display);
        return screen && CountInRect(*screen, IsDark, left + 40, top + 172, left + 200, top + 212) > 50;
    };
    ASSERT_TRUE(Until([&] { return searchPage() || (ClickAt(left + 133, top + 60) && Until(searchPage, 2)); }, 20))
        << "no Search page" << (Screenshot(m_display, "vl-failure-search-page.png"), "");
    // The map beside the book, before the word is typed.
    const auto beside = [&] {
        auto screen = Grab(m_display);
        std::vector<platform::gfx::Pixel> out;
        for (int y = 40; screen && y < top + book->height; y += 2)
            for (int x = 0; x < left - 4; x += 2)
                out.push_back(screen->Row(y)[x]);
        return out;
    };
    const auto mapBefore = beside();
    ASSERT_TRUE(ClickAt(left + 126, top + 103));
    ASSERT_TRUE(Xdo("key --delay 60 a r t i l l e r y Return"));
    EXPECT_TRUE(WaitShown(m_display, m_pid, "Help: Artillery Dialog", 20))
        << "the search did not find the word" << (Screenshot(m_display, "vl-failure-search.png"), "");
    // Its page drawn, and the page found listed under the field.
    EXPECT_TRUE(Until([&] {
        const auto screen = Grab(m_display);
        return screen && CountInRect(*screen, IsDark, left + 260, top + 60, left + 600, top + 100) > 100
            && CountInRect(*screen, IsDark, left + 10, top + 260, left + 200, top + 300) > 20;
    })) << "no page found"
        << (Screenshot(m_display, "vl-failure-search-page.png"), "");
    Screenshot(m_display, "vl-help-search-typed.png");
    for (const Shown& shown : WindowsOf(m_display, m_pid))
        EXPECT_TRUE(shown.name.rfind("Help: ", 0) == 0 || shown.width >= 1200) << shown.name << " opened";
    EXPECT_TRUE(beside() == mapBefore) << "the map changed as the word was typed";
    book = FindHelpBook(m_display, m_pid);
    ASSERT_TRUE(book);
    ASSERT_TRUE(KeysTo(*book, "Escape"));
    EXPECT_TRUE(Until([&] { return !FindHelpBook(m_display, m_pid); }, 10)) << "Esc did not close the book";

    // Openings by F1 one after the other (a toolkit's complaint came at
    // some of them), then one by a dialog's Help, over it.
    for (int opening = 2; opening <= 9; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(Until(
            [&] { return KeysTo(*main, "F1") && (book = WaitShown(m_display, m_pid, "Help: How to play", 10)); }, 60))
            << "no help" << (Screenshot(m_display, "vl-failure-help-again.png"), "");
        ASSERT_TRUE(KeysTo(*book, "Escape"));
        ASSERT_TRUE(Until([&] { return !FindHelpBook(m_display, m_pid); }, 10)) << "Esc did not close the book";
    }
    std::optional<Shown> dialog;
    ASSERT_TRUE(
        Until([&] { return KeysTo(*main, "s") && (dialog = WaitShown(m_display, m_pid, "Schedule Dialog", 10)); }, 60));
    // Its Help button: the right one of the two at its foot.
    ASSERT_TRUE(Until([&] {
        if ((book = FindShown(m_display, m_pid, "Help: Schedule Dialog")))
            return true;
        const Shown now = Again(m_display, m_pid, *dialog);
        return ClickAt(now.x + now.width * 5 / 8, now.y + now.height - 26)
            && (book = WaitShown(m_display, m_pid, "Help: Schedule Dialog", 3));
    })) << "no help from the dialog"
        << (Screenshot(m_display, "vl-failure-dialog-help.png"), "");
    ASSERT_TRUE(KeysTo(*book, "Escape"));
    ASSERT_TRUE(Until([&] { return !FindHelpBook(m_display, m_pid); }, 10))
        << "Esc did not close the book over the dialog";
    ASSERT_TRUE(FindShown(m_display, m_pid, "Schedule Dialog")) << "the dialog went with the book";
    Answer("Schedule Dialog", "Escape");
    CloseAnsweringNo(*main);
    EXPECT_EQ(ToolkitComplaints(m_console), "");
}

// The help book's Search page opened, a word searched for (the search runs
// the toolkit's progress dialog, a yield of its loop) and the book closed.
void SearchTheHelpBook(Display* display, pid_t pid, const Shown& main)
{
    std::optional<Shown> book;
    ASSERT_TRUE(
        Until([&] { return KeysTo(main, "F1") && (book = WaitShown(display, pid, "Help: How to play", 10)); }, 60))
        << "no help" << (Screenshot(display, "vl-failure-help.png"), "");
    const auto searchPage = [&] {
        const Shown now = Again(display, pid, *book);
        const auto screen = Grab(display);
        return screen && CountInRect(*screen, IsDark, now.x + 40, now.y + 172, now.x + 200, now.y + 212) > 50;
    };
    ASSERT_TRUE(Until(
        [&] {
            const Shown now = Again(display, pid, *book);
            return searchPage() || (ClickAt(now.x + 133, now.y + 60) && Until(searchPage, 2));
        },
        20))
        << "no Search page" << (Screenshot(display, "vl-failure-search-page.png"), "");
    const Shown now = Again(display, pid, *book);
    ASSERT_TRUE(ClickAt(now.x + 126, now.y + 103));
    ASSERT_TRUE(Xdo("key --delay 60 a r t i l l e r y Return"));
    ASSERT_TRUE(WaitShown(display, pid, "Help: Artillery Dialog", 20))
        << "the search did not find the word" << (Screenshot(display, "vl-failure-search.png"), "");
    book = FindHelpBook(display, pid);
    ASSERT_TRUE(book);
    ASSERT_TRUE(KeysTo(*book, "Escape"));
    ASSERT_TRUE(Until([&] { return !FindHelpBook(display, pid); }, 10)) << "Esc did not close the book";
}

// The help book opened by F1 and closed, nothing searched.
void OpenAndCloseTheHelpBook(Display* display, pid_t pid, const Shown& main)
{
    std::optional<Shown> book;
    ASSERT_TRUE(
        Until([&] { return KeysTo(main, "F1") && (book = WaitShown(display, pid, "Help: How to play", 10)); }, 60))
        << "no help" << (Screenshot(display, "vl-failure-help.png"), "");
    ASSERT_TRUE(KeysTo(*book, "Escape"));
    ASSERT_TRUE(Until([&] { return !FindHelpBook(display, pid); }, 10)) << "Esc did not close the book";
}

// F11 twice: the title bar comes (or goes: the window full screen) and
// goes (comes) again.
void ToggleTheTitleBarTwice(Display* display, pid_t pid, const Shown& main)
{
    const auto fullScreen = [&] {
        const Shown now = Again(display, pid, main);
        return now.x == 0 && now.y == 0 && now.width == DisplayWidth(display, DefaultScreen(display))
            && now.height == DisplayHeight(display, DefaultScreen(display));
    };
    for (int press = 0; press < 2; ++press) {
        const bool was = fullScreen();
        ASSERT_TRUE(KeysTo(Again(display, pid, main), "F11"));
        ASSERT_TRUE(Until([&] { return fullScreen() != was; }, 20))
            << "F11 did not " << (was ? "bring the title bar" : "take the title bar away")
            << (Screenshot(display, "vl-failure-f11.png"), "");
    }
}

// At Report Details 3 (Extreme), the window manager's close while one of
// the computer's boxes waits -- its headquarters report at its phase's
// start, its phase box, a results window of its play -- after each of what
// a player may have done before in his phase (nothing, a search in the help
// book, the help book opened and closed, F11 twice): the box ends, the
// question to save comes every time, and Cancel on it lets the computer go
// on and play its phase to its end (the player's next phase box comes with
// no click). One `vl` for each of those before, through the computer's
// phases until it was closed under each box: Cancel after a close under its
// headquarters report lets its phase start go on from there, with the
// reports of what lands and its phase box, before it plays.
TEST_F(VlFirstHourTest, ClosedUnderEachOfTheComputersBoxesWhateverRanBeforeAsksAndCancelLetsItPlay)
{
    struct Before {
        std::string name;
        void (*run)(Display*, pid_t, const Shown&);
    };
    const std::vector<Before> befores {
        { "nothing", nullptr },
        { "help-search", &SearchTheHelpBook },
        { "help-opened", &OpenAndCloseTheHelpBook },
        { "f11", &ToggleTheTitleBarTwice },
    };
    const auto kindOf = [](const Shown& shown) -> std::string {
        if (IsPhaseBox(shown))
            return "phase-box";
        if (shown.name == "Command Report")
            return "hq-report";
        // The results window, also for the computer's announcements.
        if (shown.name == "Damage Report")
            return "results";
        return "";
    };
    const std::set<std::string> allKinds { "hq-report", "phase-box", "results" };
    for (const Before& before : befores) {
        SCOPED_TRACE("before: " + before.name);
        // No auto save at the end of the player's phase: no file dialog.
        std::optional<Shown> main;
        ASSERT_NO_FATAL_FAILURE(StartAgainstTheComputer("prompt=0\nmenu=1\nsave=0\ndetails=3\n", main));
        if (before.run) {
            ASSERT_NO_FATAL_FAILURE(before.run(m_display, m_pid, *main));
        }

        std::set<std::string> closedUnder;
        for (int turn = 1; turn <= 3 && closedUnder != allKinds; ++turn) {
            SCOPED_TRACE("turn " + std::to_string(turn));
            const auto anyBox = [&] {
                for (const Shown& shown : WindowsOf(m_display, m_pid))
                    if (!kindOf(shown).empty())
                        return true;
                return false;
            };
            // The player's phase ended: the computer's starts. (A key that
            // comes while the battle window takes the focus back from a box
            // is lost: pressed again until a box shows.)
            ASSERT_TRUE(Until([&] { return KeysTo(*main, "ctrl+n") && Until(anyBox, 5); }, 60))
                << "the computer's phase did not start"
                << (Screenshot(m_display, "vl-failure-computers-phase.png"), "");
            // Each box as it comes: closed under when it is the first of its
            // kind, else answered as a player answers it (Esc on a report
            // of the computer's would stop it); NATO's phase box is the
            // player's next phase.
            bool playersPhase = false;
            // After Cancel under its headquarters report: the reports of
            // what lands (the computer plays only after its phase box), then
            // its phase box.
            bool hqClosed = false;
            int landings = 0;
            bool computersBox = false;
            const auto next = [&] {
                for (const Shown& shown : WindowsOf(m_display, m_pid)) {
                    const std::string kind = kindOf(shown);
                    if (kind.empty())
                        continue;
                    if (kind == "phase-box") {
                        const auto nato = NatosPhaseBox(m_display, shown);
                        if (nato && *nato) {
                            playersPhase = true;
                            EXPECT_TRUE(!hqClosed || computersBox)
                                << "no phase box of the computer's after Cancel under its headquarters report";
                            return true;
                        }
                        if (hqClosed && !computersBox) {
                            computersBox = true;
                            if (before.name == "nothing")
                                Screenshot(m_display,
                                    "vl-phase-box-after-hq-close-" + std::to_string(landings) + "-landings.png");
                        }
                    }
                    if (kind == "results" && hqClosed && !computersBox)
                        ++landings;
                    if (closedUnder.count(kind)) {
                        KeysTo(shown, kind == "hq-report" ? "Escape" : "Return");
                        Until([&] { return !StillUp(m_display, m_pid, shown); }, 2);
                        return false;
                    }
                    SendDeleteRequest(m_display, main->id);
                    const std::string where = before.name + "-" + kind;
                    const auto question = WaitShown(m_display, m_pid, "File Has Changed", 20);
                    EXPECT_TRUE(question) << "no question to save when closed under the " << kind
                                          << (Screenshot(m_display, "vl-failure-close-" + where + ".png"), "");
                    if (!question)
                        return true;
                    EXPECT_FALSE(StillUp(m_display, m_pid, shown)) << "the " << kind << " stayed under the question";
                    if (before.name == "help-search")
                        Screenshot(m_display, "vl-close-under-" + where + ".png");
                    KeysTo(*question, "Escape");
                    EXPECT_TRUE(WaitGone(m_display, m_pid, "File Has Changed")) << "the question stayed";
                    closedUnder.insert(kind);
                    hqClosed = hqClosed || kind == "hq-report";
                    return false;
                }
                return false;
            };
            EXPECT_TRUE(Until(next, 180))
                << "the computer did not play its phase to its end"
                << (Screenshot(m_display, "vl-failure-after-cancel-" + before.name + ".png"), "");
            if (!playersPhase)
                break;
            Answer("Scenario Information", "Return");
        }
        EXPECT_EQ(closedUnder, allKinds) << "not closed under every box";
        CloseAnsweringNo(*main);
        if (HasFatalFailure())
            return;
    }
}

} // namespace
