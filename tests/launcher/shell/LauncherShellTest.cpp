// The launcher's shell on a headless picture host: screen switching at the
// ticks, painting and the text overlay, clicks mapped from the screen, its
// own command line, music, data paths, please-wait boxes and the programs it
// starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "WaveBytes.h"
#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/CampaignTestSupport.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/StreamPlayer.h"
#include "platform/gfx/Bmp.h"
#include "platform/testing/HeadlessPictureHost.h"
#include "platform/testing/HeadlessServices.h"

using platform::Point;
using platform::Size;
using platform::gfx::Pixel;
using platform::gfx::Rgb;

namespace {

// A screen that says what happens to it in the shared log, paints the back
// buffer in its own colour and, when asked, writes one text.
class TestScreen final : public LauncherScreen {
public:
    // The log is held by reference and must outlive the screen; the fixture declares its log
    // before its shell, so the shell and its screens are destroyed first.
    TestScreen(std::string name, Pixel colour, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_colour(colour)
        , m_log(log)
    {
    }
    // Tests compare the log whole, so each enter and each leave must add exactly one entry.
    void OnEnter() override { m_log.push_back("enter " + m_name); }
    void OnLeave() override { m_log.push_back("leave " + m_name); }
    // Each screen's own colour lets a test tell, from the shown picture, which screen painted
    // last.
    void OnPaint(platform::gfx::Surface& back) override { back.Fill(m_colour); }
    void OnOverlay(LauncherOverlay& overlay) override
    {
        // Draws only when a test has set a text, and passes the position and box on unchanged, so
        // each overlay test controls where the line starts and where it is clipped.
        if (!text.empty())
            overlay.DrawTextLine(textAt.x, textAt.y, text, textColour, textBox);
    }
    // Points arrive as the shell mapped them from the screen, so these lists show that mapping,
    // negative values included.
    void OnPress(std::int16_t x, std::int16_t y) override { presses.push_back({ x, y }); }
    void OnRelease(std::int16_t x, std::int16_t y) override
    {
        releases.push_back({ x, y });
        // The hook runs after the release is recorded, so a test acting in it already sees that
        // release in the list.
        if (onRelease)
            onRelease();
    }
    // Counts every call and reports whether something changed; a true result makes the shell
    // repaint at that tick, as the timer test shows.
    bool OnTimer() override
    {
        ++ticks;
        return changes;
    }

    std::string text;
    Point textAt;
    Pixel textColour = 0;
    // Covers the whole picture by default, so a text is cut only where a test narrows the box.
    platform::Rect textBox { 0, 0, 640, 480 };
    bool changes = false;
    int ticks = 0;
    std::vector<Point> presses, releases;
    std::function<void()> onRelease;

private:
    std::string m_name;
    Pixel m_colour;
    std::vector<std::string>& m_log;
};

// A sound of `frames` frames at full level.
std::string Wave(int frames) { return WaveBytes(std::string(std::size_t(frames), char(0xFF))); }

class LauncherShellTest : public ::testing::Test {
protected:
    // Points the dialog service at the resource templates and writes a 256 by 256 picture of zero
    // pixels as IDB_FONT.bmp into the temp folder that the services are built on.
    LauncherShellTest()
    {
        services.dialogs.SetTemplateFolder(std::string(VELMORA_RESOURCE_DIR) + "/dialogs");
        platform::gfx::WriteBmpFile(dir.Path("IDB_FONT.bmp"), platform::gfx::Surface(256, 256, 0));
    }

    // Each call builds a new shell with screens 0, 1, 4 and 13 and a new host over it, so one test
    // can run several cases. The pointers in screens belong to the shell of the last call. The
    // host is built but not created, so a test may set screen fields and call Start first.
    void Make(Size screen = { 1280, 1024 })
    {
        host.reset(); // the host goes before its window
        shell = std::make_unique<LauncherShell>(services, player);
        // Red values of 10, 20, 40 and 130 keep the four screens apart when read back through
        // Shown.
        for (auto [id, colour] : { std::pair<ScreenId, Pixel> { 0, Rgb(10, 0, 0) }, { 1, Rgb(20, 0, 0) },
                 { 4, Rgb(40, 0, 0) }, { 13, Rgb(130, 0, 0) } }) {
            auto screenObject = std::make_unique<TestScreen>(std::to_string(id), colour, log);
            screens[id] = screenObject.get();
            shell->RegisterScreen(id, std::move(screenObject));
        }
        host = std::make_unique<platform::testing::HeadlessPictureHost>(
            *shell, services, Size { LauncherShell::kWidth, LauncherShell::kHeight }, screen);
    }
    // Start comes before Create because the first paint is where the intro is settled and the
    // music begins. An ASSERT here ends only this helper, not the calling test.
    void Open(const std::string& commandLine = "-i", Size screen = { 1280, 1024 })
    {
        Make(screen);
        shell->Start(commandLine);
        ASSERT_TRUE(host->Create());
    }
    // One timer period on the services' clock; switches, timer slots and quitting all wait for it.
    void Tick() { services.AdvanceMs(LauncherShell::kTimerMs); }
    // The shown picture's pixel (x, y), read off the screen.
    Pixel Shown(int x, int y) const
    {
        // Reads the top left screen pixel of the scaled block: with factor 2 and origin (0, 32),
        // picture pixel (5, 5) is screen pixel (10, 42).
        const auto& layout = host->Layout();
        return host->ScreenSurface().GetPixel(layout.origin.x + x * layout.factor, layout.origin.y + y * layout.factor);
    }

    // Construction follows declaration order: services needs dir's path, and player needs device
    // and the dispatcher. The shell and host are declared last, so they are destroyed first.
    TempDir dir;
    platform::testing::HeadlessServices services { dir.Path() };
    platform::audio::NullAudioDevice device;
    platform::audio::StreamPlayer player { device, services.dispatcher };
    std::vector<std::string> log;
    // Raw pointers into screens the shell owns; entries from an earlier Make are not cleared.
    std::map<ScreenId, TestScreen*> screens;
    std::unique_ptr<LauncherShell> shell;
    std::unique_ptr<platform::testing::HeadlessPictureHost> host;
};

TEST_F(LauncherShellTest, SwitchesOnlyAtATickToTheLastRequest)
{
    Open();
    EXPECT_EQ(log, (std::vector<std::string> { "enter 0" }));
    EXPECT_EQ(Shown(5, 5), Rgb(10, 0, 0));
    // Both requests come before one tick, and only the later one, screen 1, is taken; screen 4 is
    // never entered. One millisecond short of the period, screen 0 is still current.
    shell->RequestScreen(4);
    shell->RequestScreen(1);
    services.AdvanceMs(LauncherShell::kTimerMs - 1);
    EXPECT_EQ(shell->CurrentScreen(), 0);
    services.AdvanceMs(1);
    EXPECT_EQ(shell->CurrentScreen(), 1);
    // The old screen is left before the new one is entered.
    EXPECT_EQ(log, (std::vector<std::string> { "enter 0", "leave 0", "enter 1" }));
    EXPECT_EQ(Shown(5, 5), Rgb(20, 0, 0)) << "a switch repaints";

    // The current screen again, or one without an entry: nothing happens.
    const int paints = shell->PaintCount();
    shell->RequestScreen(1);
    Tick();
    // Screen 7 was never registered, so its request is dropped and RequestedScreen still reads 1.
    shell->RequestScreen(7);
    Tick();
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), 1);
    EXPECT_EQ(shell->RequestedScreen(), 1);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(shell->PaintCount(), paints);
    // Of the three ticks since the switch, two reached screen 1's timer slot.
    EXPECT_EQ(screens[1]->ticks, 2) << "its timer slot runs at the ticks without a switch or a request";
}

TEST_F(LauncherShellTest, ATimerSlotThatChangedSomethingRepaints)
{
    Open();
    const int paints = shell->PaintCount();
    Tick();
    EXPECT_EQ(shell->PaintCount(), paints);
    // Without a change a tick leaves the paint count alone; with changes set, one tick adds
    // exactly one paint.
    screens[0]->changes = true;
    Tick();
    EXPECT_EQ(shell->PaintCount(), paints + 1);
}

TEST_F(LauncherShellTest, QuittingAndADesktopCloseLeaveTheScreen)
{
    Open();
    // A quit request waits for the tick like any other. Only then is the screen left, the host
    // closed and the shell's timer stopped.
    shell->RequestScreen(LauncherShell::kQuit);
    EXPECT_TRUE(host->IsOpen());
    Tick();
    EXPECT_FALSE(host->IsOpen());
    EXPECT_EQ(log, (std::vector<std::string> { "enter 0", "leave 0" }));
    EXPECT_FALSE(services.timers.IsRunning(*shell, LauncherShell::kTimerId));

    log.clear();
    Open();
    // A close from the desktop leaves the screen at once, without a tick, and destroying the shell
    // afterwards adds no second leave.
    host->RequestClose();
    EXPECT_FALSE(host->IsOpen());
    EXPECT_EQ(log, (std::vector<std::string> { "enter 0", "leave 0" }));
    shell.reset();
    EXPECT_EQ(log.size(), 2u) << "left once";

    // The shell going first closes its host.
    Open();
    // The host object still exists here; only the shell is destroyed, and that alone closes the
    // window.
    shell.reset();
    EXPECT_FALSE(host->IsOpen());
}

TEST_F(LauncherShellTest, ClicksReachTheScreenInPictureCoordinatesAtEveryScale)
{
    // The shell takes the largest whole factor, at least 1, at which the 640 by 480 picture fits,
    // centres the picture, and maps a click back as (click - origin) / factor, rounded down.
    struct Case {
        Size screen;
        Point click, picture;
    };
    // At 1280 by 1024 the factor is 2 and the origin (0, 32), so (201, 33) gives (100, 0) and (0,
    // 0) gives (0, -16). At 2000 by 1500 the factor is 3 and the origin (40, 30), so x 39 gives
    // -1/3, rounded down to -1. At 600 by 400 the factor stays 1 with origin (-20, -40), so (0, 0)
    // gives (20, 40).
    for (const Case& c : {
             Case { { 640, 480 }, { 100, 200 }, { 100, 200 } }, Case { { 1280, 1024 }, { 201, 33 }, { 100, 0 } },
             Case { { 1280, 1024 }, { 0, 0 }, { 0, -16 } }, // above the picture
             Case { { 1280, 1024 }, { 1279, 1023 }, { 639, 495 } }, // below it
             Case { { 1920, 1440 }, { 1919, 1439 }, { 639, 479 } },
             Case { { 2000, 1500 }, { 39, 30 }, { -1, 0 } }, // left of it
             Case { { 600, 400 }, { 0, 0 }, { 20, 40 } }, // too small: factor 1, cut
         }) {
        // Open replaces shell and host, so each case starts on a fresh screen 0 with empty press
        // and release lists.
        Open("-i", c.screen);
        host->Click(c.click);
        ASSERT_EQ(screens[0]->presses.size(), 1u);
        EXPECT_EQ(screens[0]->presses[0], c.picture) << c.screen.width << " " << c.click.x << "," << c.click.y;
        EXPECT_EQ(screens[0]->releases[0], c.picture);
        host.reset();
    }
}

// A quick second click comes as a double click: the screen takes it as a
// press all the same (a fast pair on an arrow steps twice).
TEST_F(LauncherShellTest, ADoubleClickIsASecondPress)
{
    Open("-i", { 640, 480 });
    // Down, up, double, up: the double counts as the second press and the up after it as the
    // second release, while the right button reaches neither list.
    for (const platform::MouseKind kind : { platform::MouseKind::LeftDown, platform::MouseKind::LeftUp,
             platform::MouseKind::LeftDouble, platform::MouseKind::LeftUp, platform::MouseKind::RightDown }) {
        platform::MouseEvent event;
        event.kind = kind;
        event.point = { 100, 200 };
        host->SendMouse(event);
    }
    EXPECT_EQ(screens[0]->presses, (std::vector<Point> { { 100, 200 }, { 100, 200 } }));
    EXPECT_EQ(screens[0]->releases.size(), 2u);
}

TEST_F(LauncherShellTest, ThePictureStandsScaledAndCentredOnBlack)
{
    Open();
    // At 1280 by 1024 the picture is 1280 by 960 at factor 2. That leaves 32 black rows above,
    // rows 32 to 991 for the picture, and black again from row 992.
    EXPECT_EQ(host->Layout().factor, 2);
    EXPECT_EQ(host->Layout().origin, (Point { 0, 32 }));
    EXPECT_EQ(host->ScreenSurface().GetPixel(0, 31), 0u);
    EXPECT_EQ(host->ScreenSurface().GetPixel(0, 32), Rgb(10, 0, 0));
    EXPECT_EQ(host->ScreenSurface().GetPixel(1279, 991), Rgb(10, 0, 0));
    EXPECT_EQ(host->ScreenSurface().GetPixel(1279, 992), 0u);
}

TEST_F(LauncherShellTest, OverlayTextStandsOnItsBackColourOverTheCopyOnly)
{
    // Make and Start are called apart here so the text is set before the first paint.
    Make();
    screens[0]->text = "Overlay\n";
    screens[0]->textAt = { 100, 50 };
    screens[0]->textColour = Rgb(255, 255, 0);
    shell->Start("-i");
    ASSERT_TRUE(host->Create());
    // Over the 80 by 16 area at the text's start, both the ink colour and the overlay's back
    // colour must appear in numbers.
    int ink = 0, back = 0;
    for (int y = 50; y < 66; ++y)
        for (int x = 100; x < 180; ++x) {
            ink += Shown(x, y) == Rgb(255, 255, 0);
            back += Shown(x, y) == LauncherOverlay::kBackColour;
        }
    EXPECT_GT(ink, 20);
    EXPECT_GT(back, 100);
    EXPECT_EQ(Shown(99, 55), Rgb(10, 0, 0)) << "nothing left of the text";
    EXPECT_EQ(Shown(101, 49), Rgb(10, 0, 0)) << "nothing above it";
    EXPECT_EQ(Shown(101, 70), Rgb(10, 0, 0)) << "no second line: the line feed is not drawn";
    // The overlay goes on the shown copy only, so the back buffer keeps the screen's colour, and
    // the screen's string is left unchanged.
    EXPECT_EQ(shell->BackBuffer().GetPixel(101, 55), Rgb(10, 0, 0)) << "the back buffer has no text";
    EXPECT_EQ(screens[0]->text, "Overlay\n");
}

// A line wider than its box is cut to end in "...", and neither its glyphs
// nor its back colour reach past the box, even when the box is narrower than
// one glyph or begins right of the text.
TEST_F(LauncherShellTest, OverlayTextStaysInItsBoxAndACutLineEndsInDots)
{
    struct Case {
        const char* name;
        std::string text;
        platform::Rect box;
        bool dots;
    };
    // Each box's room is measured from x = 100, where the text starts. The box from 130 to 160
    // begins right of that start, and the box ending at 104 leaves 4 pixels for the line.
    const Case cases[] = {
        { "fits", "Short", { 96, 46, 300, 70 }, false },
        { "long words", "A rearguard on the high ground north of the river", { 96, 46, 300, 70 }, true },
        { "one long word", std::string(200, 'W'), { 96, 46, 200, 70 }, true },
        { "narrower than a glyph", "Overlay", { 96, 46, 104, 70 }, false },
        { "box starts right of the text", "Overlay text", { 130, 46, 160, 70 }, true },
        { "short box", "Overlay", { 96, 52, 300, 60 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        std::vector<LauncherOverlay::DrawnText> drawn;
        screens[0]->text = c.text;
        screens[0]->textAt = { 100, 50 };
        screens[0]->textColour = Rgb(255, 255, 0);
        screens[0]->textBox = c.box;
        shell->Start("-i");
        ASSERT_TRUE(host->Create());
        // Any pixel not in screen 0's colour belongs to the overlay, whether ink or back colour,
        // and each one must lie in the box.
        int inside = 0;
        for (int y = 0; y < LauncherShell::kHeight; ++y)
            for (int x = 0; x < LauncherShell::kWidth; ++x) {
                if (Shown(x, y) == Rgb(10, 0, 0))
                    continue;
                EXPECT_TRUE(c.box.Contains({ x, y })) << x << "," << y;
                ++inside;
            }
        // The cut line is the text's start and the dots, and fits the box.
        const std::string shown
            = FitTextToWidth(c.text, c.box.right - 100, [this](std::string_view t) { return shell->TextWidth(t); });
        EXPECT_EQ(inside > 0, !shown.empty()) << "not even the dots fit: nothing is drawn";
        EXPECT_EQ(shown.size() >= 3 && shown.substr(shown.size() - 3) == "...", c.dots) << shown;
        if (c.dots) {
            // A cut line must begin with the text's own start and still fit the room.
            EXPECT_EQ(c.text.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << shown;
            EXPECT_LE(shell->TextWidth(shown), c.box.right - 100);
        }
        host.reset();
    }
}

TEST_F(LauncherShellTest, TheIntroIsPendingOnlyWithoutOptions)
{
    struct Case {
        const char* line;
        bool intro;
    };
    // The options are found anywhere in the line: "x -i" skips the intro, and the -k inside
    // "Battle-kx.scn" counts as a campaign result too short to apply, so the main menu shows.
    for (const Case& c : { Case { "", true }, Case { "-i", false }, Case { "x -i", false }, Case { "-k", false },
             Case { "-k 1 2", false }, Case { "Battle-kx.scn", false } }) {
        Make();
        shell->Start(c.line);
        EXPECT_EQ(shell->m_introPending, c.intro) << c.line;
        EXPECT_EQ(shell->CurrentScreen(), 0) << c.line;
        ASSERT_TRUE(host->Create());
        // The first paint settles the intro either way, so the flag is clear once the host is
        // created.
        EXPECT_FALSE(shell->m_introPending) << "played (there is none) at the first paint";
        host.reset();
    }
}

TEST_F(LauncherShellTest, CommandLineParts)
{
    // Both option checks search the whole line and match inside a file name, as in "Camp-k.cpn" or
    // "a-ib".
    EXPECT_TRUE(HasCampaignResultOption("-k 1 2 My-kampaign.cpn"));
    EXPECT_TRUE(HasCampaignResultOption("x Camp-k.cpn"));
    EXPECT_FALSE(HasCampaignResultOption("-i"));
    EXPECT_TRUE(HasIntroSkipOption("a-ib"));
    // The file name is everything after the two numbers, with its inner spaces kept; nothing, or
    // one trailing space, gives an empty name.
    EXPECT_EQ(GetCommandLineFileName("-k 1 2 My Camp.cpn"), "My Camp.cpn");
    EXPECT_EQ(GetCommandLineFileName("-k 1 2"), "");
    EXPECT_EQ(GetCommandLineFileName("-k 1 2 "), "");
}

TEST_F(LauncherShellTest, ACampaignResultChoosesTheFirstScreen)
{
    struct Case {
        const char* what;
        CampaignBattleOutcome outcome;
        ScreenId screen;
        bool over, hit, promotion, decoration, offer, newMusic;
    };
    // Builds an outcome from five flags; a decoration name comes only with a decoration, and an
    // end text only with completion.
    const auto make = [](bool completed, bool hit, bool promoted, bool decorated, bool offered) {
        CampaignBattleOutcome o;
        o.completed = completed;
        o.commanderHit = hit;
        o.promoted = promoted;
        o.decorated = decorated;
        o.decorationName = decorated ? "Star" : "";
        o.largerCommandOffered = offered;
        o.endText = completed ? "The end." : "";
        return o;
    };
    // Completed, hit, promoted or decorated leads to screen 13; an offer alone, or nothing, leads
    // to screen 4. Completion sets only the campaign-over fate, though that outcome also has hit
    // and promotion, and a hit hides the promotion and decoration that came with it. The music
    // changes to pbackg3.wav only for a promotion or a decoration that is not hidden.
    const Case cases[] = {
        { "completed", make(true, true, true, false, false), 13, true, false, false, false, false, false },
        { "hit", make(false, true, true, true, true), 13, false, true, false, false, true, false },
        { "promoted", make(false, false, true, false, true), 13, false, false, true, false, true, true },
        { "decorated", make(false, false, false, true, false), 13, false, false, false, true, false, true },
        { "offer alone", make(false, false, false, false, true), 4, false, false, false, false, true, false },
        { "nothing", make(false, false, false, false, false), 4, false, false, false, false, false, false },
    };
    for (const Case& c : cases) {
        log.clear();
        Make();
        std::string given;
        // Records the file name and the two numbers the hook is passed, then returns the case's
        // outcome.
        shell->applyCampaignResult
            = [&](CampaignContext& context, std::string_view file, std::int32_t a, std::int32_t b) {
                  given = std::string(file) + " " + std::to_string(a) + " " + std::to_string(b);
                  context.g_campaign.m_nation = 3;
                  return c.outcome;
              };
        // The numbers may be negative, and the file name keeps its space.
        shell->Start("-k 150 -100 My Camp.cpn");
        EXPECT_EQ(given, "My Camp.cpn 150 -100");
        // Applying the result enters and leaves the main menu during Start and leaves no current
        // screen; the chosen screen comes at the first tick after the host is created.
        EXPECT_EQ(shell->CurrentScreen(), LauncherShell::kNoScreen) << c.what;
        EXPECT_EQ(log, (std::vector<std::string> { "enter 0", "leave 0" })) << c.what;
        EXPECT_FALSE(shell->m_introPending);
        ASSERT_TRUE(host->Create());
        Tick();
        EXPECT_EQ(shell->CurrentScreen(), c.screen) << c.what;
        EXPECT_EQ(shell->m_fateCampaignOver, c.over) << c.what;
        EXPECT_EQ(shell->m_fateCommanderHit, c.hit) << c.what;
        EXPECT_EQ(shell->m_fatePromotion, c.promotion) << c.what;
        EXPECT_EQ(shell->m_fateDecoration, c.decoration) << c.what;
        EXPECT_EQ(shell->m_fateDecorationName, c.decoration ? "Star" : "") << c.what;
        EXPECT_EQ(shell->m_largerCommandOffered, c.offer) << c.what;
        EXPECT_EQ(shell->m_fateEndText, c.over ? "The end." : "") << c.what;
        EXPECT_EQ(shell->MusicFileName(), c.newMusic ? "pbackg3.wav" : "xbackg1.wav") << c.what;
        host.reset();
    }
}

// The real result hook on a campaign of the fixtures: the battle's result is
// applied, its battle file goes, the status screen comes first.
TEST_F(LauncherShellTest, ACampaignBattleReturnsToItsStatusScreen)
{
    // The battle file and the two data files are written into the temp folder the services are
    // built on.
    std::filesystem::copy_file(std::string(VL_TEST_FIXTURES) + "/campaign/sample.ccd", dir.Path("Cmd.ccd"));
    dir.Write("campaign.pdt",
        "-1\n-1\n-1\n-1\n-1\n-1\n-1\n" + DecorationEntry("1.5", "Star") + DecorationEntry("2.0", "Cross")
            + "-1\n-1\n6 10 7 20\n-1\n");
    dir.Write("Cmd.cpn",
        "9\nTitle\n0 0 0 10\n0 0 0 0 3\n1 1 0 0 0 0\n0\n0 0 0 0 4\n0 0 0 0\nb.map\nb.org \n"
        " 0 0 0 0 0 0 0 0 0\n 0 0 0 0 0 0 0 0 0\n-1\n0 -1\n0\n");
    Make();
    shell->Start("-k 100 100 Cmd.cpn");
    EXPECT_TRUE(services.boxes.shown.empty());
    // The battle file is removed once its result is applied, and no box is shown on the way.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("Cmd.cpn"))) << "applied: the battle file goes";
    ASSERT_TRUE(host->Create());
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), LauncherShell::kCampaignStatus);
}

TEST_F(LauncherShellTest, ABadOrRefusedResultLeavesTheMainMenu)
{
    // Each line lacks a number or a file name, has a word where a number belongs, or has a first
    // number too large for std::int32_t, so the hook is never called.
    for (const char* line : { "-k", "-k 1", "-k x 2 a.cpn", "-k 1 2", "-k 1 2 ", "-k 99999999999 2 a.cpn" }) {
        log.clear();
        Make();
        bool applied = false;
        shell->applyCampaignResult = [&](CampaignContext&, std::string_view, std::int32_t, std::int32_t) {
            applied = true;
            return CampaignBattleOutcome {};
        };
        shell->Start(line);
        EXPECT_FALSE(applied) << line;
        EXPECT_EQ(shell->CurrentScreen(), 0) << line;
        EXPECT_FALSE(shell->m_introPending) << line;
    }

    // Refused by the campaign code: its box, then the main menu.
    Make();
    log.clear();
    // Answer queues the reply to the box that the campaign code shows for a battle file that is
    // not there.
    services.boxes.Answer(1);
    shell->Start("-k 100 100 Nothing.cpn");
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].caption, "Campaign Error");
    EXPECT_EQ(shell->CurrentScreen(), 0);
    // A refused result never leaves the main menu, so the log holds only its entry.
    EXPECT_EQ(log, (std::vector<std::string> { "enter 0" }));

    // A chosen screen this launcher lacks: the main menu again.
    host.reset();
    // Built by hand because Make would register all four screens; here only screen 0 exists.
    shell = std::make_unique<LauncherShell>(services, player);
    log.clear();
    shell->RegisterScreen(0, std::make_unique<TestScreen>("0", Rgb(10, 0, 0), log));
    host = std::make_unique<platform::testing::HeadlessPictureHost>(
        *shell, services, Size { LauncherShell::kWidth, LauncherShell::kHeight }, Size { 640, 480 });
    // An empty outcome leads to screen 4, which this shell lacks, so the tick falls back to screen
    // 0, leaving and then entering it again.
    shell->applyCampaignResult
        = [](CampaignContext&, std::string_view, std::int32_t, std::int32_t) { return CampaignBattleOutcome {}; };
    shell->Start("-k 1 2 a.cpn");
    ASSERT_TRUE(host->Create());
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), 0);
    EXPECT_EQ(log, (std::vector<std::string> { "enter 0", "leave 0", "enter 0" }));
}

TEST_F(LauncherShellTest, DataPathsAreReadAtEachCall)
{
    Make();
    // With no CDROM entry the path is empty; a set path gets one trailing slash, never two.
    EXPECT_EQ(shell->GetCdPath(), "");
    services.profile.SetString("Install", "CDROM", "/media/disc");
    EXPECT_EQ(shell->GetCdPath(), "/media/disc/");
    services.profile.SetString("Install", "CDROM", "/media/disc/");
    EXPECT_EQ(shell->GetCdPath(), "/media/disc/");
    shell->Start("-i");
    // The music file name is built on that path.
    EXPECT_EQ(shell->MusicFileName(), "/media/disc/xbackg1.wav");
}

TEST_F(LauncherShellTest, MusicStartsAtTheFirstPaintLoopsAndStops)
{
    // 1102 frames at the file's rate; the output plays four frames for each, at two samples a
    // frame.
    dir.Write("xbackg1.wav", Wave(1102)); // a tenth of a second
    services.profile.SetString("Install", "CDROM", dir.Path().string());
    Make();
    shell->Start("-i");
    EXPECT_FALSE(shell->IsMusicPlaying());
    ASSERT_TRUE(host->Create());
    EXPECT_TRUE(shell->IsMusicPlaying());
    auto loud = [&](const std::vector<std::int16_t>& samples) {
        int n = 0;
        for (auto s : samples)
            n += s > 20000;
        return n;
    };
    // 4408 output frames are 8816 samples, nearly all of them loud.
    EXPECT_GT(loud(device.Pull(4408)), 8800) << "4 output frames a frame of the file";
    // The sound has ended, and nothing restarts it until its end notice is delivered.
    EXPECT_EQ(loud(device.Pull(2000)), 0) << "ended";
    // Pump delivers the queued end notice, which starts the music again from its beginning.
    services.Pump();
    EXPECT_GT(loud(device.Pull(1000)), 1900) << "played again on its end notice";

    // Pulls past the second end, which queues another end notice before the music is stopped.
    device.Pull(4410);
    shell->StopMusic();
    EXPECT_FALSE(shell->IsMusicPlaying());
    services.Pump(); // the notice of the last end finds no player
    EXPECT_EQ(loud(device.Pull(4410)), 0);
}

TEST_F(LauncherShellTest, NoMusicFileOrNoOutputIsSilence)
{
    Open();
    // No xbackg1.wav exists, so 100 frames come out as 200 zero samples, and no box or report is
    // made.
    EXPECT_EQ(device.Pull(100), std::vector<std::int16_t>(200, 0));
    EXPECT_TRUE(services.boxes.shown.empty());
    EXPECT_TRUE(services.reports.empty());

    platform::audio::NullAudioDevice none;
    none.available = false;
    platform::audio::StreamPlayer silent(none, services.dispatcher);
    dir.Write("x.wav", Wave(100));
    // With the device unavailable, Play returns 0.
    EXPECT_EQ(silent.Play(dir.Path("x.wav")), 0);
}

TEST_F(LauncherShellTest, AnInterfaceSoundReplacesTheLast)
{
    dir.Write("FlipButton.wav", Wave(11025));
    services.profile.SetString("Install", "CDROM", dir.Path().string());
    Open();
    // Music is stopped first so the first sample holds the interface sound alone.
    shell->StopMusic();
    shell->PlayInterfaceSound("FlipButton.wav");
    shell->PlayInterfaceSound("FlipButton.wav");
    const auto samples = device.Pull(10);
    // 127 << 8 is 32512, so the second play has replaced the first rather than added to it.
    EXPECT_EQ(samples[0], std::int16_t(127 << 8)) << "one voice, not two summed";
}

TEST_F(LauncherShellTest, PleaseWaitBoxesComeAndGo)
{
    Open();
    // Each please-wait number opens the dialog template named Dialog with that number; both the
    // shown list and the closed list read 147, then 141.
    shell->ShowPleaseWait(kLoadingPleaseWait);
    shell->ShowPleaseWait(kGeneratingPleaseWait);
    shell->HidePleaseWait();
    shell->HidePleaseWait();
    EXPECT_EQ(services.dialogs.modelessShown, (std::vector<std::string> { "Dialog147", "Dialog141" }));
    EXPECT_EQ(services.dialogs.modelessClosed, (std::vector<std::string> { "Dialog147", "Dialog141" }));
    EXPECT_TRUE(services.dialogs.failures.empty());

    // A box left open is closed when the shell is destroyed; the host is reset first, as
    // everywhere in this fixture.
    shell->ShowPleaseWait(147);
    host.reset();
    shell.reset();
    EXPECT_EQ(services.dialogs.modelessClosed.back(), "Dialog147") << "taken down at the end";
    // A template that is not there: the work goes on without a box.
    LauncherShell other(services, player);
    services.dialogs.failures.clear();
    // No Dialog1 template exists, so the call returns and the shown list keeps its three entries.
    other.ShowPleaseWait(1);
    EXPECT_EQ(services.dialogs.modelessShown.size(), 3u);
}

TEST_F(LauncherShellTest, ProgramsStartOrTellWhy)
{
    Open();
    // The program and its arguments reach the process service as given.
    EXPECT_TRUE(shell->StartProgram("vl", { "-a", "Battle.scn" }));
    ASSERT_EQ(services.processes.spawns.size(), 1u);
    EXPECT_EQ(services.processes.spawns[0].program, "vl");
    EXPECT_EQ(services.processes.spawns[0].args, (std::vector<std::string> { "-a", "Battle.scn" }));

    services.boxes.Answer(1);
    // vledit has no Programs entry here, so no process starts and an Error box names the program.
    EXPECT_FALSE(shell->StartProgram("vledit", { "-f" }));
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].caption, "Error");
    EXPECT_NE(services.boxes.shown[0].text.find("vledit"), std::string::npos);
    EXPECT_EQ(services.processes.spawns.size(), 1u);

    // With a Programs entry, its value is the program that is started.
    services.profile.SetString("Programs", "vledit", "/opt/editors/vledit");
    EXPECT_TRUE(shell->StartProgram("vledit", { "-f" }));
    EXPECT_EQ(services.processes.spawns.back().program, "/opt/editors/vledit");
    EXPECT_EQ(services.processes.spawns.back().args, (std::vector<std::string> { "-f" }));

    // A failed start shows a box naming the path that was tried, and leaves the screen and the
    // host as they were.
    services.processes.succeed = false;
    services.boxes.Answer(1);
    EXPECT_FALSE(shell->StartProgram("vledit", { "-f" }));
    EXPECT_NE(services.boxes.shown.back().text.find("/opt/editors/vledit"), std::string::npos);
    EXPECT_EQ(shell->CurrentScreen(), 0) << "the screen stays";
    EXPECT_TRUE(host->IsOpen());
    EXPECT_TRUE(services.boxes.AllAnswered());
}

TEST_F(LauncherShellTest, ExitStartsQbWhenOneIsSetElseJustEnds)
{
    Open();
    // With no qb entry, exit only requests quitting, with no process and no box.
    shell->ExitThroughQb();
    EXPECT_TRUE(services.processes.spawns.empty());
    EXPECT_TRUE(services.boxes.shown.empty());
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);

    Open();
    // These are set after Open and still take effect; qb gets the CD path, with its added slash,
    // as its one argument.
    services.profile.SetString("Install", "CDROM", "/media/disc");
    services.profile.SetString("Programs", "qb", "qb-game");
    shell->ExitThroughQb();
    ASSERT_EQ(services.processes.spawns.size(), 1u);
    EXPECT_EQ(services.processes.spawns[0].program, "qb-game");
    EXPECT_EQ(services.processes.spawns[0].args, (std::vector<std::string> { "/media/disc/" }));
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);

    Open();
    services.processes.succeed = false;
    services.boxes.Answer(1);
    // When qb fails to start, its box is shown and no quit is requested, so the launcher keeps
    // screen 0.
    shell->ExitThroughQb();
    EXPECT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(shell->RequestedScreen(), 0) << "the launcher stays";
}

} // namespace
