// The random map screen on the headless picture host with fake timers, its
// region chosen through the scripted dialog host: the region dialog, each
// region's backdrop and sliders, the arrows and their repeat on the tick,
// toggles, the command level and place names, sliders set by a press and
// dragged on the tick, the parameters handed to the generator, and
// Generate, Map editor, Back and Quit with their failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "launcher/PictureHostTest.h"
#include "launcher/generator/RandomMapParameters.h"
#include "launcher/randommap/RandomMapScreen.h"
#include "launcher/randommap/RegionDialog.h"
#include "launcher/shell/LauncherShell.h"
#include "model/HexMap.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/StreamPlayer.h"
#include "platform/testing/HeadlessPictureHost.h"
#include "platform/testing/HeadlessServices.h"
#include "platform/ui/DialogTemplate.h"

namespace fs = std::filesystem;
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::gfx::Pixel;
using platform::gfx::Rgb;
using platform::testing::ScriptedDialogHost;
using Control = RandomMapScreen::Control;

namespace {

constexpr Pixel kMenuColour = Rgb(10, 20, 30);
// Built as 16-bit colours and widened, so they equal what Shown reports for a slider's empty and
// filled parts.
constexpr Pixel kSliderBack = Widen16(MakeColour16(0, 0, 64));
constexpr Pixel kSliderBar = Widen16(MakeColour16(200, 200, 0));

// A menu screen that only paints kMenuColour, so the shell has a registered screen for Back to go
// to.
class MenuScreen final : public LauncherScreen {
public:
    void OnPaint(platform::gfx::Surface& back) override { back.Fill(kMenuColour); }
};

// The region dialog answering with a list entry, or closed without OK.
ScriptedDialogHost::ScriptFn PickRegion(int entry, bool ok = true)
{
    // Selects the entry first; only with ok is OK clicked and 0 answered, otherwise kEndCancel is
    // answered as if the dialog were closed.
    return [entry, ok](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        controls.SelectListItem(RegionDialog::kRegionList, entry);
        if (ok)
            controls.Click(platform::ui::kEndOk);
        return ok ? 0 : platform::ui::kEndCancel;
    };
}

// Builds a shell holding the menu and the random map screen, a headless host showing it, and a
// folder with the pictures and place-name list the screen loads.
class RandomMapScreenTest : public PictureHostTest {
protected:
    RandomMapScreenTest()
    {
        // Each fixture has its own TempDir, so these copies never meet an existing file.
        for (const char* file : { "controls.bmp", "IDB_FONT.bmp", "Nwe-MapEdit.bmp", "Med-MapEdit.bmp",
                 "Des-MapEdit.bmp", "mapname13.txt" })
            fs::copy_file(fs::path(VL_DATA_DIR) / file, dir.Path(file));
        services.dialogs.SetTemplateFolder(fs::path(VELMORA_RESOURCE_DIR) / "dialogs");
        // The shell owns both screens; screen keeps a plain pointer taken before ownership moves
        // into the shell.
        shell = std::make_unique<LauncherShell>(services, player);
        shell->RegisterScreen(LauncherShell::kMainMenu, std::make_unique<MenuScreen>());
        auto made = std::make_unique<RandomMapScreen>(*shell);
        screen = made.get();
        shell->RegisterScreen(RandomMapScreen::kId, std::move(made));
        // The picture, sized as the shell, sits on a 1280 x 1024 screen; PointerAt maps picture
        // points onto it through OnScreen.
        host = std::make_unique<platform::testing::HeadlessPictureHost>(
            *shell, services, Size { LauncherShell::kWidth, LauncherShell::kHeight }, Size { 1280, 1024 });
        shell->Start("-i");
        EXPECT_TRUE(host->Create());
        // The pointer rests beside the picture unless a test moves it.
        services.screen.SetPointer({ 0, 0 });
    }
    // host is not a member of this class, so without this reset it would outlive the shell and
    // services it was built on, which are destroyed first.
    ~RandomMapScreenTest() override { host.reset(); }

    // Enters the screen through the region dialog's list entry (0 NW Europe,
    // 1 Mediterranean, 2 desert).
    void Enter(int entry)
    {
        // The script runs during the tick below, when the shell switches to the screen and the
        // screen asks for its region.
        services.dialogs.Script("Dialog150", PickRegion(entry));
        shell->RequestScreen(RandomMapScreen::kId);
        Tick();
        ASSERT_EQ(shell->CurrentScreen(), RandomMapScreen::kId);
        ASSERT_EQ(screen->Region(), entry);
    }
    // One timer period of fake time, so the shell's timer fires once.
    void Tick() { services.AdvanceMs(LauncherShell::kTimerMs); }
    void PointerAt(int x, int y) { services.screen.SetPointer(OnScreen(x, y)); }
    // Whether anything but the backdrop shows in the rectangle.
    bool DrawnOver(Rect r) const
    {
        // Compares every pixel of the half-open rectangle with the shell's backdrop; an empty
        // rectangle gives false.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (Shown(x, y) != shell->Backdrop().Surface().GetPixel(x, y))
                    return true;
        return false;
    }
    // State 1 is the lit state, for pressed buttons and for toggles that are on.
    bool Lit(Control control) { return screen->Button(control)->State() == 1; }
    // Sets the vlmap program in the profile to /opt/vlmap, the path the spawn checks look for.
    void ConfigureEditor() { services.profile.SetString(LauncherShell::kProgramsSection, "vlmap", "/opt/vlmap"); }

    TempDir dir;
    platform::testing::HeadlessServices services { dir.Path() };
    platform::audio::NullAudioDevice device;
    platform::audio::StreamPlayer player { device, services.dispatcher };
    std::unique_ptr<LauncherShell> shell;
    RandomMapScreen* screen = nullptr;
};

std::int8_t RandomMap::*Member(const TerrainSliderPlace& place)
{
    // Looks the place's parameter up in the parameter table and returns its RandomMap member, the
    // key TerrainSlider takes.
    return FindRandomMapParameter(place.parameter)->member;
}

// ---- the region dialog --------------------------------------------------

TEST(RegionDialogTest, TheTemplateHoldsTheListAndOk)
{
    std::ifstream in(fs::path(VELMORA_RESOURCE_DIR) / "dialogs" / "Dialog150.xrc");
    // The template is read whole and parsed as the dialog host would parse it.
    const std::string xrc { std::istreambuf_iterator<char>(in), {} };
    std::string error;
    const auto parsed = platform::ui::DialogTemplate::Parse(xrc, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->caption, "Region Dialog");
    // Exactly two controls: the list, at index kRegionList, and the OK button at index 1.
    ASSERT_EQ(parsed->controls.size(), 2u);
    EXPECT_EQ(parsed->controls.at(RegionDialog::kRegionList).kind, "wxChoice");
    EXPECT_EQ(parsed->controls.at(1).kind, "wxButton");
    EXPECT_EQ(parsed->controls.at(1).label, "OK");
    EXPECT_NE(xrc.find("<label>Select Region</label>"), std::string::npos);
}

TEST(RegionDialogTest, OffersTheThreeRegionsNwEuropeFirstAndAnswersTheIndexLessOne)
{
    struct Case {
        int entry;
        bool ok;
        int answer;
    };
    // The answer is the list index less one, so NW Europe and a dialog closed without OK both give
    // -1.
    for (const Case c : { Case { 0, true, -1 }, { 1, true, 0 }, { 2, true, 1 }, { 2, false, -1 } }) {
        SCOPED_TRACE(c.entry);
        ScriptedDialogHost host(fs::path(VELMORA_RESOURCE_DIR) / "dialogs");
        std::vector<std::string> items;
        int preselected = -2;
        // The script records the list's texts and its selection before choosing, so the defaults
        // the dialog sets are checked too.
        host.Script("Dialog150", [&](platform::ui::Dialog& dialog, ScriptedDialogHost::Controls& controls) {
            for (int i = 0; i < controls.ListCount(RegionDialog::kRegionList); ++i)
                items.push_back(controls.ListText(RegionDialog::kRegionList, i));
            preselected = controls.GetListSelection(RegionDialog::kRegionList);
            return PickRegion(c.entry, c.ok)(dialog, controls);
        });
        EXPECT_EQ(ChooseRegion(host), c.answer);
        EXPECT_EQ(items, (std::vector<std::string> { "NW Europe", "Mediterranean", "Desert" }));
        EXPECT_EQ(preselected, 0);
        EXPECT_TRUE(host.failures.empty()) << host.failures.front();
    }
    // An entry the list does not have is the script's fault, recorded.
    ScriptedDialogHost host(fs::path(VELMORA_RESOURCE_DIR) / "dialogs");
    // Entry 3 is past the three-item list; the host records the miss and the dialog answers -1.
    host.Script("Dialog150", PickRegion(3));
    EXPECT_EQ(ChooseRegion(host), -1);
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_EQ(host.failures[0], "Dialog150: no entry 3 in list 101");
    // Without its template the dialog answers NW Europe.
    ScriptedDialogHost missing(fs::temp_directory_path() / "no-such-folder");
    // With no template folder there is no dialog to script, and ChooseRegion gives -1.
    EXPECT_EQ(ChooseRegion(missing), -1);
}

// ---- entering ------------------------------------------------------------

TEST_F(RandomMapScreenTest, EachRegionHasItsBackdropSlidersAndStartingValues)
{
    struct Case {
        int region;
        const char* backdrop;
        int sliders;
    };
    for (const Case c :
        { Case { 0, "Nwe-MapEdit.bmp", 27 }, { 1, "Med-MapEdit.bmp", 27 }, { 2, "Des-MapEdit.bmp", 30 } }) {
        SCOPED_TRACE(c.backdrop);
        // Each pass leaves through Back at its end, so Enter can come in again.
        Enter(c.region);
        const Image16 backdrop(services, c.backdrop);
        ASSERT_TRUE(backdrop.HasPixels());
        EXPECT_EQ(Shown(300, 80), backdrop.Surface().GetPixel(300, 80));
        EXPECT_EQ(Shown(5, 470), backdrop.Surface().GetPixel(5, 470));
        EXPECT_EQ(screen->TerrainSliderCount(), c.sliders);
        for (const TerrainSliderPlace& place : TerrainSliderPlaces()) {
            SCOPED_TRACE(place.parameter);
            // A negative x marks a parameter the region has no slider for; TerrainSlider then
            // returns null.
            const Point at = place.at[std::size_t(c.region)];
            const Slider* slider = screen->TerrainSlider(Member(place));
            ASSERT_EQ(slider != nullptr, at.x >= 0);
            if (!slider)
                continue;
            EXPECT_EQ(slider->Value(), 0);
            // The hit area runs from the place point to 150 pixels right and 8 down, both ends
            // included: 151 by 9 pixels.
            EXPECT_TRUE(slider->HitTest(at.x, at.y) && slider->HitTest(at.x + 150, at.y + 8));
            EXPECT_FALSE(slider->HitTest(at.x + 151, at.y) || slider->HitTest(at.x, at.y - 1));
            EXPECT_EQ(Shown(at.x + 140, at.y + 4), kSliderBack) << "the empty bar";
        }
        EXPECT_EQ(screen->MapWidth(), 40);
        EXPECT_EQ(screen->MapHeight(), 40);
        EXPECT_EQ(screen->CommandLevel(), 1);
        EXPECT_EQ(screen->PlaceNameSet(), 13);
        EXPECT_EQ(screen->ElevationSlider()->Value(), 0);
        for (Control toggle : { Control::Lake, Control::RiverCrossing, Control::Coast })
            EXPECT_FALSE(Lit(toggle));
        // The Back button, the width-up arrow, the lake toggle and the Generate button must all
        // differ from the backdrop.
        for (Rect r : { Rect { 416, 21, 512, 47 }, Rect { 195, 106, 205, 116 }, Rect { 592, 257, 619, 285 },
                 Rect { 522, 422, 590, 467 } })
            EXPECT_TRUE(DrawnOver(r)) << "controls drawn";
        // Back to the menu, and in again with another region.
        Click(420, 25);
        Tick();
        ASSERT_EQ(shell->CurrentScreen(), LauncherShell::kMainMenu);
        // Leaving drops the controls, so Button returns null once the menu is current.
        EXPECT_EQ(screen->Button(Control::Back), nullptr) << "the controls went on leaving";
    }
}

TEST_F(RandomMapScreenTest, WhileTheRegionDialogIsUpNothingIsMadeMovedOrPainted)
{
    // changed starts true so a script that never ran fails the check.
    bool open = false, changed = true;
    // Filled with a non-zero colour first, so the zeros found later show OnPaint wrote those
    // pixels.
    platform::gfx::Surface painted(LauncherShell::kWidth, LauncherShell::kHeight, Rgb(1, 2, 3));
    services.dialogs.Script("Dialog150", [&](platform::ui::Dialog& dialog, ScriptedDialogHost::Controls& controls) {
        open = screen->IsRegionDialogOpen();
        // The pointer rests on the hills slider, where a drag could start, yet OnTimer must report
        // no change.
        PointerAt(30, 228);
        changed = screen->OnTimer();
        // The dialog's loop may paint the screen before its controls exist.
        screen->OnPaint(painted);
        return PickRegion(1)(dialog, controls);
    });
    shell->RequestScreen(RandomMapScreen::kId);
    Tick();
    EXPECT_TRUE(open);
    EXPECT_FALSE(changed);
    EXPECT_FALSE(screen->IsRegionDialogOpen());
    EXPECT_EQ(painted.GetPixel(450, 30), 0u) << "no Back button yet, the empty backdrop";
    EXPECT_EQ(painted.GetPixel(30, 228), 0u) << "no slider yet";
    EXPECT_EQ(screen->Region(), 1);
    EXPECT_TRUE(services.dialogs.failures.empty());
}

// ---- buttons and their edges --------------------------------------------

TEST_F(RandomMapScreenTest, AButtonTakesItsRectangleButNotItsRightAndBottomEdges)
{
    Enter(0);
    struct Case {
        int x, y;
        bool lit;
    };
    // Back: 416, 21, 97 x 27.
    for (const Case c : { Case { 416, 21, true }, { 512, 47, true }, { 513, 30, false }, { 450, 48, false },
             { 415, 30, false }, { 450, 20, false } }) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // x 512 and y 47 are the last inside: 416 + 97 and 21 + 27 fall outside.
        Press(c.x, c.y);
        EXPECT_EQ(Lit(Control::Back), c.lit);
        Release(0, 0);
        EXPECT_FALSE(Lit(Control::Back));
        EXPECT_EQ(shell->RequestedScreen(), c.lit ? LauncherShell::kMainMenu : RandomMapScreen::kId)
            << "a lit Back acts wherever the release falls";
        // No tick runs between cases, so asking for this screen again replaces the pending request
        // and the next case starts from the same state.
        shell->RequestScreen(RandomMapScreen::kId);
    }
}

TEST_F(RandomMapScreenTest, BackGoesToTheMenuAndQuitEnds)
{
    Enter(2);
    Click(530, 30);
    // Quit sits right of Back; it only requests the quit, and it is unlit after the release.
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);
    EXPECT_FALSE(Lit(Control::Quit));
    shell->RequestScreen(RandomMapScreen::kId);
    Click(420, 30);
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kMainMenu);
    // Neither button starts a program.
    EXPECT_TRUE(services.processes.spawns.empty());
}

// ---- the size arrows ------------------------------------------------------

TEST_F(RandomMapScreenTest, ArrowsStepOnThePressRepeatOnEachTickAndStopAtTheirLimits)
{
    struct Arrow {
        const char* name;
        Control control;
        Point at;
        bool width;
        int step;
    };
    // The arrows sit at x 200; up and down step the size by 2 from the starting 40.
    for (const Arrow a : { Arrow { "width up", Control::WidthUp, { 200, 110 }, true, 2 },
             { "width down", Control::WidthDown, { 200, 133 }, true, -2 },
             { "height up", Control::HeightUp, { 200, 150 }, false, 2 },
             { "height down", Control::HeightDown, { 200, 172 }, false, -2 } }) {
        SCOPED_TRACE(a.name);
        Enter(0);
        const auto value = [&] { return a.width ? screen->MapWidth() : screen->MapHeight(); };
        // The arrow's face: 5 pixels left and right, 4 up and 6 down from the press point.
        const Rect face { a.at.x - 5, a.at.y - 4, a.at.x + 5, a.at.y + 6 };
        Press(a.at.x, a.at.y);
        EXPECT_TRUE(Lit(a.control));
        EXPECT_EQ(value(), 40 + a.step) << "at once on the press";
        Tick();
        EXPECT_EQ(value(), 40 + 2 * a.step) << "and again on each tick";
        // From 40 the way up takes 180 steps and the way down 10, so 250 ticks reach either limit.
        const int limit = a.step > 0 ? 400 : 20;
        for (int i = 0; i < 250; ++i)
            Tick();
        EXPECT_EQ(value(), limit);
        EXPECT_TRUE(Lit(a.control)) << "still held";
        EXPECT_FALSE(DrawnOver(face)) << "not drawn at its limit";
        Release(a.at.x, a.at.y);
        EXPECT_FALSE(Lit(a.control));
        Press(a.at.x, a.at.y);
        EXPECT_FALSE(Lit(a.control)) << "at its limit it does not light";
        EXPECT_EQ(value(), limit);
        Release(a.at.x, a.at.y);
        Tick();
        EXPECT_EQ(value(), limit);
        // Back to the menu with a tick, so the next Enter starts from the defaults.
        shell->RequestScreen(LauncherShell::kMainMenu);
        Tick();
    }
}

TEST_F(RandomMapScreenTest, HoldingWidthUpFrom396GivesTheLastTwoStepsThenHidesTheArrow)
{
    Enter(0);
    Press(200, 110);
    // The press gives 42 and 177 ticks add 354: 396, two steps short of the limit.
    for (int i = 0; i < 177; ++i)
        Tick();
    Release(200, 110);
    ASSERT_EQ(screen->MapWidth(), 396);
    const Rect face { 195, 106, 205, 116 };
    EXPECT_TRUE(DrawnOver(face));
    Press(200, 110);
    // At 398 the arrow still steps; the tick reaches 400 and the next one changes nothing.
    EXPECT_EQ(screen->MapWidth(), 398);
    Tick();
    EXPECT_EQ(screen->MapWidth(), 400);
    Tick();
    EXPECT_EQ(screen->MapWidth(), 400);
    EXPECT_FALSE(DrawnOver(face));
    EXPECT_TRUE(DrawnOver({ 195, 129, 205, 139 })) << "width down still drawn";
    EXPECT_EQ(screen->MapHeight(), 40);
}

// ---- toggles, command level, place names -------------------------------------

TEST_F(RandomMapScreenTest, TogglesFlipOnThePress)
{
    Enter(1);
    // Toggles span x 592 to 619 and 28 pixels down from their y, both ends included.
    for (const auto& [control, y] : { std::pair { Control::Lake, 257 }, std::pair { Control::RiverCrossing, 313 },
             std::pair { Control::Coast, 369 } }) {
        Press(600, y + 10);
        EXPECT_TRUE(Lit(control));
        Release(0, 0);
        EXPECT_TRUE(Lit(control)) << "the release leaves it";
        // 619, y + 28 is the bottom-right corner, still inside, so this click turns the toggle off
        // again.
        Click(619, y + 28);
        EXPECT_FALSE(Lit(control));
        Press(620, y + 10);
        EXPECT_FALSE(Lit(control)) << "its right edge is outside";
        Release(0, 0);
    }
}

TEST_F(RandomMapScreenTest, TheCommandLevelCyclesOnThePressAndAnyOtherValueGoesToOne)
{
    Enter(0);
    std::vector<int> levels;
    for (int i = 0; i < 6; ++i) {
        // Six presses walk 1 to 5, wrap to 1, then go on to 2.
        Press(420, 115);
        levels.push_back(screen->CommandLevel());
        Release(420, 115);
    }
    EXPECT_EQ(levels, (std::vector<int> { 2, 3, 4, 5, 1, 2 }));
    // Out-of-range levels are not stepped: 6 and -3 go to 1, as 0 does.
    for (int odd : { 0, 6, -3 }) {
        screen->SetCommandLevel(odd);
        Click(420, 115);
        EXPECT_EQ(screen->CommandLevel(), 1) << odd;
    }
}

// The command level's and the place names' texts stay in their fields:
// every pixel the text changed lay on a field's colour in the picture below.
TEST_F(RandomMapScreenTest, TheNamesStayInTheirFields)
{
    for (const int region : { 0, 1, 2 }) {
        Enter(region);
        // Both fields, at y 110 and y 148, must share this colour for the check below to hold.
        const Pixel field = shell->BackBuffer().GetPixel(304, 110);
        ASSERT_EQ(shell->BackBuffer().GetPixel(304, 148), field);
        for (int level = 1; level <= 5; ++level) {
            SCOPED_TRACE(std::to_string(region) + " " + std::to_string(screen->CommandLevel()));
            int changed = 0;
            int outside = 0;
            for (int y = 0; y < LauncherShell::kHeight; ++y)
                for (int x = 0; x < LauncherShell::kWidth; ++x)
                    if (Shown(x, y) != shell->BackBuffer().GetPixel(x, y)) {
                        ++changed;
                        outside += shell->BackBuffer().GetPixel(x, y) != field;
                    }
            EXPECT_GT(changed, 0);
            EXPECT_EQ(outside, 0);
            // Each click steps the level, so the five passes check every level's text.
            Click(420, 115);
        }
        shell->RequestScreen(LauncherShell::kMainMenu);
        Tick();
    }
}

TEST_F(RandomMapScreenTest, PlaceNamesLightOnThePressAndKeepSetThirteen)
{
    Enter(2);
    // One release on the button and one far from it: both unlight it, and neither changes the set.
    for (const Point release : { Point { 500, 150 }, Point { 100, 100 } }) {
        Press(500, 150);
        EXPECT_TRUE(Lit(Control::PlaceNames));
        Release(release.x, release.y);
        EXPECT_FALSE(Lit(Control::PlaceNames));
        EXPECT_EQ(screen->PlaceNameSet(), 13);
    }
    EXPECT_EQ(GetPlaceNameSetName(13), "Middle East");
    EXPECT_EQ(GetPlaceNameSetName(2), "Poland");
    EXPECT_EQ(GetPlaceNameSetName(15), "Tunisia/Morroco/Algeria");
    EXPECT_EQ(GetPlaceNameSetName(23), "Pacific Islands");
    // Ids 1, 16, 24 and -1 all give the same name.
    for (int other : { 1, 16, 24, -1 })
        EXPECT_EQ(GetPlaceNameSetName(other), "Chinese") << other;
}

// ---- sliders -------------------------------------------------------------

TEST_F(RandomMapScreenTest, APressSetsASliderFromThePointAndPastItsEndsNothingMoves)
{
    Enter(0);
    // Hills: 22, 225, 150 x 8, range 0..100; base elevation: 585, 91,
    // 12 x 115, range 0..12.
    struct Case {
        int x, y;
        int hills, elevation;
    };
    // Hills map x 22..172 to 0..100 as (x - 22) * 100 / 150, so 97 gives 50; points past either
    // end or above the bar leave 100. Elevation runs upward: y 206 is 0, y 91 is 12, and y 149
    // gives (206 - 149) * 12 / 115 = 5.9, truncated to 5; y 207 is outside.
    for (const Case c : { Case { 22, 225, 0, 0 }, { 97, 229, 50, 0 }, { 172, 233, 100, 0 }, { 173, 229, 100, 0 },
             { 21, 229, 100, 0 }, { 100, 224, 100, 0 }, { 590, 91, 100, 12 }, { 590, 206, 100, 0 },
             { 597, 149, 100, 5 }, { 598, 149, 100, 5 }, { 590, 207, 100, 5 } }) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Click(c.x, c.y);
        EXPECT_EQ(screen->TerrainSlider(&RandomMap::m_mapHills)->Value(), c.hills);
        EXPECT_EQ(screen->ElevationSlider()->Value(), c.elevation);
    }
    // The last hills click set 100, so the bar is filled at x 100.
    EXPECT_EQ(Shown(100, 229), kSliderBar) << "the full bar";
}

TEST_F(RandomMapScreenTest, ADragFollowsThePointerOnTheTickUntilItLeavesTheSlider)
{
    Enter(2);
    Slider& dunes = *screen->TerrainSlider(&RandomMap::m_mapDunes); // 190, 451
    // Resting on a slider without a press moves nothing.
    PointerAt(250, 455);
    Tick();
    EXPECT_EQ(dunes.Value(), 0);

    Press(220, 455);
    // 220 is 30 pixels in: 30 * 100 / 150 = 20.
    EXPECT_EQ(dunes.Value(), 20);
    PointerAt(280, 455);
    Tick();
    // 280 is 90 pixels in: 60.
    EXPECT_EQ(dunes.Value(), 60);
    EXPECT_EQ(Shown(260, 455), kSliderBar) << "the bar was drawn at the tick";
    PointerAt(325, 459);
    Tick();
    // 325, 4 pixels lower but still on the bar, is 135 pixels in: 90.
    EXPECT_EQ(dunes.Value(), 90);
    PointerAt(325, 470); // off the slider, button still down
    Tick();
    EXPECT_EQ(dunes.Value(), 90);
    PointerAt(250, 455); // back on it: the drag has ended
    Tick();
    EXPECT_EQ(dunes.Value(), 90);
    Release(250, 470);

    // The release ends a drag too.
    Press(190, 455);
    EXPECT_EQ(dunes.Value(), 0);
    Release(190, 455);
    PointerAt(300, 455);
    Tick();
    EXPECT_EQ(dunes.Value(), 0);

    // The base elevation drags the same way.
    Press(590, 206);
    PointerAt(590, 91);
    Tick();
    // The drag runs from the bottom, 0, to the top, 12.
    EXPECT_EQ(screen->ElevationSlider()->Value(), 12);
}

// A quick drag: pressed, seen by one tick on its way, released before the
// next. The release's point counts when it lies on the dragged bar, so a
// drag to an end gives that end's value; a release off the bar, or on a bar
// the drag did not start on, keeps what the tick set.
TEST_F(RandomMapScreenTest, ADragsReleaseOnItsBarSetsTheValueThere)
{
    Enter(0);
    // Hills: 22, 225, 150 x 8; gullies: 190, 225; marsh: 190, 249.
    struct Case {
        const char* what;
        platform::Point press, tick, release;
        int hills, gullies;
    };
    for (const Case c : {
             Case { "to the right end", { 30, 229 }, { 150, 229 }, { 172, 229 }, 100, 0 },
             Case { "to the left end", { 160, 229 }, { 40, 229 }, { 22, 229 }, 0, 0 },
             Case { "released past the end", { 30, 229 }, { 150, 229 }, { 180, 229 }, 85, 0 },
             Case { "released below the bar", { 30, 229 }, { 150, 229 }, { 150, 240 }, 85, 0 },
             Case { "released on another bar", { 30, 229 }, { 150, 229 }, { 250, 229 }, 85, 0 },
         }) {
        SCOPED_TRACE(c.what);
        Press(c.press.x, c.press.y);
        PointerAt(c.tick.x, c.tick.y);
        Tick();
        // The tick's value: at x 150, 128 * 100 / 150 = 85; at x 40, 12.
        EXPECT_EQ(screen->TerrainSlider(&RandomMap::m_mapHills)->Value(), (c.tick.x - 22) * 100 / 150);
        PointerAt(c.release.x, c.release.y);
        Release(c.release.x, c.release.y);
        // The release sets 100 or 0 only on the bar's ends; off it, or over the gullies bar, the
        // tick's 85 stays and gullies stays 0.
        EXPECT_EQ(screen->TerrainSlider(&RandomMap::m_mapHills)->Value(), c.hills);
        EXPECT_EQ(screen->TerrainSlider(&RandomMap::m_mapGullies)->Value(), c.gullies);
    }
    // The bar is drawn whole after the release.
    Press(30, 229);
    Release(172, 229);
    EXPECT_EQ(Shown(171, 229), kSliderBar);
}

// ---- parameters for the generator -----------------------------------------

TEST_F(RandomMapScreenTest, CopiesEachRegionsSlidersAndZeroForEveryParameterWithoutOne)
{
    for (int region = 0; region < 3; ++region) {
        SCOPED_TRACE(region);
        Enter(region);
        // Each slider a value of its own: 1 + its index in the table.
        int index = 0;
        for (const TerrainSliderPlace& place : TerrainSliderPlaces()) {
            ++index;
            const Point at = place.at[std::size_t(region)];
            if (at.x >= 0)
                Click(at.x + (index * 3 + 1) / 2 + 1, at.y + 4);
        }
        Click(590, 158); // base elevation 5 (48 of 115 pixels up)
        Click(600, 320); // river crossing on
        // Each click steps the width by 2: region 0 gets 42, region 2 gets 46.
        for (int i = 0; i < region + 1; ++i)
            Click(200, 110); // width 42, 44, 46
        RandomMap& map = shell->Generator().map;
        // Every parameter is set to 99 first, so one the copy leaves untouched shows as 99 and
        // fails.
        for (const RandomMapParameter& parameter : RandomMapParameters())
            map.*parameter.member = 99;

        screen->CopyRandomMapParameters();
        EXPECT_EQ(map.m_mapTheme, region);
        EXPECT_EQ(map.m_mapWidth, 42 + 2 * region);
        EXPECT_EQ(map.m_mapHeight, 40);
        EXPECT_EQ(map.m_mapBaseElevation, 5);
        EXPECT_EQ(map.m_mapLakeFlag, 0);
        EXPECT_EQ(map.m_mapRiverCrossing, 1);
        EXPECT_EQ(map.m_mapCoastFlag, 0);
        index = 0;
        for (const TerrainSliderPlace& place : TerrainSliderPlaces()) {
            ++index;
            const bool shown = place.at[std::size_t(region)].x >= 0;
            const int expected = shown ? screen->TerrainSlider(Member(place))->Value() : 0;
            EXPECT_EQ(map.*Member(place), expected) << place.parameter;
            if (shown) {
                EXPECT_EQ(expected, int(((index * 3 + 1) / 2 + 1) / 1.5)) << place.parameter;
            }
        }
        // These members have no slider in any of the three regions and must come out zero.
        for (auto member : { &RandomMap::m_mapRicePaddy, &RandomMap::m_mapFloodedPaddy, &RandomMap::m_mapPalmTrees,
                 &RandomMap::m_mapLightJungle, &RandomMap::m_mapJungle, &RandomMap::m_mapKunai, &RandomMap::m_mapReef })
            EXPECT_EQ(map.*member, 0);
        shell->RequestScreen(LauncherShell::kMainMenu);
        Tick();
    }
}

TEST_F(RandomMapScreenTest, TheRegionsLeaveOutWhatTheyDoNotOffer)
{
    struct Case {
        int region;
        std::vector<std::int8_t RandomMap::*> zero;
        std::vector<std::int8_t RandomMap::*> kept;
    };
    const std::vector<Case> cases = {
        { 2, { &RandomMap::m_mapForest, &RandomMap::m_mapFields, &RandomMap::m_mapIndustry, &RandomMap::m_mapSpare1 },
            { &RandomMap::m_mapCactus, &RandomMap::m_mapSoftSand, &RandomMap::m_mapVineyard } },
        { 0, { &RandomMap::m_mapVineyard, &RandomMap::m_mapDunes }, { &RandomMap::m_mapBocage } },
        { 1, { &RandomMap::m_mapBocage, &RandomMap::m_mapScrub }, { &RandomMap::m_mapVineyard } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        Enter(c.region);
        // Every slider the region shows is set to 33; parameters only other regions show must come
        // out 0.
        for (const TerrainSliderPlace& place : TerrainSliderPlaces())
            if (Slider* slider = screen->TerrainSlider(Member(place)))
                slider->SetValue(33);
        screen->CopyRandomMapParameters();
        for (auto member : c.zero)
            EXPECT_EQ(shell->Generator().map.*member, 0);
        for (auto member : c.kept)
            EXPECT_EQ(shell->Generator().map.*member, 33);
        shell->RequestScreen(LauncherShell::kMainMenu);
        Tick();
    }
}

// ---- Generate and the map editor ---------------------------------------------

TEST_F(RandomMapScreenTest, GenerateWritesRandomMapAndOpensItInTheMapEditor)
{
    ConfigureEditor();
    // A fixed time for the shell's random source, so the generation does not depend on the clock.
    shell->Random().SetTimeSource([] { return std::int64_t(1700000000); });
    Enter(1);
    Click(200, 110); // width 42
    Click(200, 172); // height 38
    Click(22 + 75, 301 + 4); // towns 50
    // The slider placed at x 356 on the same row is also set to 50, 75 pixels in.
    Click(356 + 75, 301 + 4);
    Click(190 + 75, 401 + 4); // roads 50
    Press(530, 430);
    EXPECT_TRUE(Lit(Control::Generate));
    Release(530, 430);
    EXPECT_FALSE(Lit(Control::Generate));

    // Generate writes Random.MAP into the folder before starting the editor; the file is read back
    // here.
    std::ifstream in(dir.Path("Random.MAP"), std::ios::binary);
    ASSERT_TRUE(in.is_open());
    HexMap map;
    ASSERT_TRUE(map.ReadMapFile(in));
    EXPECT_EQ(map.GetWidth(), 42);
    EXPECT_EQ(map.GetHeight(), 38);
    EXPECT_EQ(map.GetRegion(), 1);
    std::set<std::string> names;
    std::ifstream list(dir.Path("mapname13.txt"));
    for (std::string line; std::getline(list, line);)
        names.insert(line);
    ASSERT_FALSE(map.GetLabels().IsEmpty());
    // Each label, less a trailing " River", must be a line of mapname13.txt, the place-name set 13
    // the screen keeps.
    for (auto* node = map.GetLabels().Head(); node; node = node->next) {
        std::string text = node->value.text.c_str();
        if (text.ends_with(" River"))
            text.resize(text.size() - 6);
        EXPECT_TRUE(names.count(text)) << text;
    }
    EXPECT_EQ(shell->Generator().map.m_placeNameFile, 13);
    ASSERT_EQ(services.processes.spawns.size(), 1u);
    EXPECT_EQ(services.processes.spawns[0].program, "/opt/vlmap");
    // The editor gets -f and the map's name, and the launcher then asks to quit.
    EXPECT_EQ(services.processes.spawns[0].args, (std::vector<std::string> { "-f", "Random.MAP" }));
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);
    EXPECT_TRUE(services.boxes.shown.empty());
}

TEST_F(RandomMapScreenTest, MapEditorStartsVlmapAndEnds)
{
    ConfigureEditor();
    Enter(0);
    // The press lights the button; the release far from it still starts the editor.
    Press(450, 60);
    EXPECT_TRUE(Lit(Control::MapEditor));
    Release(10, 10);
    ASSERT_EQ(services.processes.spawns.size(), 1u);
    EXPECT_EQ(services.processes.spawns[0].program, "/opt/vlmap");
    // Without Generate there is no map to pass: only -f.
    EXPECT_EQ(services.processes.spawns[0].args, (std::vector<std::string> { "-f" }));
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);
    EXPECT_FALSE(fs::exists(dir.Path("Random.MAP")));
}

TEST_F(RandomMapScreenTest, EachFailureIsToldAndThePlayerStays)
{
    struct Case {
        const char* name;
        bool generate;
        bool configured;
        bool starts;
        bool writable;
        const char* boxText; // the start of the box's text
        bool mapWritten;
        const char* caption = "Error";
    };
    for (const Case c :
        {
            Case { "map not written", true, true, true, false, "Write Error", false },
            // The map is there: the box says where, and how to open it.
            { "generate, editor not set", true, false, true, true, "The random map was written to ", true,
                "Random Map" },
            { "generate, editor fails", true, true, false, true, "/opt/vlmap: the program could not be started", true },
            { "map editor not set", false, false, true, true, "vlmap: no program is set", false },
            { "map editor fails", false, true, false, true, "/opt/vlmap: the program could not be started", false },
        }) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, services and shell, so profile entries, process results
        // and files do not carry over.
        TempDir folder;
        platform::testing::HeadlessServices local { folder.Path() };
        for (const char* file : { "controls.bmp", "IDB_FONT.bmp", "Nwe-MapEdit.bmp", "mapname13.txt" })
            fs::copy_file(fs::path(VL_DATA_DIR) / file, folder.Path(file));
        local.dialogs.SetTemplateFolder(fs::path(VELMORA_RESOURCE_DIR) / "dialogs");
        local.dialogs.Script("Dialog150", PickRegion(0));
        if (c.configured)
            local.profile.SetString(LauncherShell::kProgramsSection, "vlmap", "/opt/vlmap");
        // Whether the scripted process start succeeds.
        local.processes.succeed = c.starts;
        // A folder where the map should go: the write fails.
        if (!c.writable)
            fs::create_directory(folder.Path("Random.MAP"));
        LauncherShell localShell(local, player);
        auto made = std::make_unique<RandomMapScreen>(localShell);
        RandomMapScreen& localScreen = *made;
        localShell.RegisterScreen(LauncherShell::kMainMenu, std::make_unique<MenuScreen>());
        localShell.RegisterScreen(RandomMapScreen::kId, std::move(made));
        localShell.Start("-i");
        localShell.RequestScreen(RandomMapScreen::kId);
        // No picture host here: the shell's timer is called directly to switch screens.
        localShell.OnTimer(LauncherShell::kTimerId);
        ASSERT_EQ(localShell.CurrentScreen(), RandomMapScreen::kId);
        const Point at = c.generate ? Point { 530, 430 } : Point { 450, 60 };
        // Press and release go straight to the screen at one point.
        localScreen.OnPress(std::int16_t(at.x), std::int16_t(at.y));
        localScreen.OnRelease(std::int16_t(at.x), std::int16_t(at.y));

        ASSERT_EQ(local.boxes.shown.size(), 1u);
        EXPECT_EQ(local.boxes.shown[0].text.rfind(c.boxText, 0), 0u) << local.boxes.shown[0].text;
        EXPECT_EQ(local.boxes.shown[0].caption, c.caption);
        // Only this case has a map but no editor: the box names the map's full normalised path and
        // the profile key to set.
        if (c.generate && !c.configured) {
            const std::string& text = local.boxes.shown[0].text;
            EXPECT_NE(
                text.find(fs::absolute(folder.Path("Random.MAP")).lexically_normal().string() + "."), std::string::npos)
                << text;
            EXPECT_NE(text.find("\"vlmap\" in section \"Programs\" of Velmora.ini"), std::string::npos) << text;
        }
        // After every failure the launcher stays on this screen.
        EXPECT_EQ(localShell.RequestedScreen(), RandomMapScreen::kId);
        // In the unwritable case Random.MAP is the directory made above, so it is not a regular
        // file.
        EXPECT_EQ(fs::is_regular_file(folder.Path("Random.MAP")), c.mapWritten);
        // No program is started when the map could not be written or no editor is set.
        if (!c.writable || !c.configured) {
            EXPECT_TRUE(local.processes.spawns.empty());
        }
    }
}

} // namespace
