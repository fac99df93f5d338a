// The main menu, the game type and the scenario chooser on a headless picture
// host: clicks at their buttons and just beside them, what each button does
// and when, what is drawn and written, and how the main program is started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "WaveBytes.h"
#include "launcher/shell/GameTypeScreen.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"
#include "launcher/shell/MainMenuScreen.h"
#include "launcher/shell/ScenarioChooserScreen.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/StreamPlayer.h"
#include "platform/gfx/Bmp.h"
#include "platform/testing/HeadlessPictureHost.h"
#include "platform/testing/HeadlessServices.h"

using platform::Point;
using platform::Size;
using platform::gfx::Pixel;
using platform::gfx::Rgb;
using Drawn = LauncherOverlay::DrawnText;

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kFirstTime = 1'700'000'000;

// A new scenario: the head up to its tenth line, `units` unit lines, the end
// and, after the final number, the note, the date and the description.
std::string Scenario(const std::string& title, int units, int lastTurn, int firstSide, const std::string& note,
    const std::string& date, const std::string& description = "")
{
    std::string text = "10\n" + title + "\n0 " + std::to_string(firstSide) + " 0 " + std::to_string(lastTurn)
        + "\n0 0 0 0 18\n3 1 4 3 85 70\n" + std::to_string(firstSide) + "\n0 200 400 650 0\n75 50 0 88\n"
        + "main.map\nmain.org\n";
    for (int i = 0; i < units; ++i)
        text += "0 1 2 3 4 5 6 7 8 9\n";
    return text + "-1\n0 -1\n1\n" + note + "\n" + date + "\n" + description;
}

// The fewest units of size class 1..10.
int UnitsOfClass(int sizeClass)
{
    static constexpr int kFirst[] = { 1, 21, 51, 91, 141, 201, 281, 381, 501, 751 };
    return kFirst[sizeClass - 1];
}

Point Centre(const ButtonSpec& spec) { return { spec.x + spec.w / 2, spec.y + spec.h / 2 }; }

// Fixture that builds the launcher afresh for each test: a temporary folder that serves as the
// working folder, headless services that record spawned processes, message boxes and dialogs, and
// a null audio device whose output the tests can pull. Pointers to the three screens are kept so
// tests can read their button states directly.
class LauncherScreensTest : public ::testing::Test {
protected:
    // The dialog templates and both control sheets must be in place before any shell starts. The
    // font bitmap is a blank 256 by 256 surface, so the tests check recorded text, not glyph
    // pixels.
    LauncherScreensTest()
    {
        services.dialogs.SetTemplateFolder(std::string(VELMORA_RESOURCE_DIR) + "/dialogs");
        for (const char* sheet : { "controls.bmp", "controls4.bmp" })
            fs::copy_file(fs::path(VL_DATA_DIR) / sheet, dir.Path(sheet));
        platform::gfx::WriteBmpFile(dir.Path("IDB_FONT.bmp"), platform::gfx::Surface(256, 256, 0));
    }

    // Open may be called more than once in a test, and each call starts from a new shell with
    // freshly registered screens. Services, the folder and the audio device are kept, so recorded
    // spawns, boxes and profile strings carry over unless a test clears them.
    void Open()
    {
        // The host holds a reference to the shell, so it is destroyed before the old shell is
        // replaced by the new one.
        host.reset();
        shell = std::make_unique<LauncherShell>(services, player);
        // The time source is set before Start so that entering the main menu seeds from `now`; a
        // test can move `now` and see the next entry reseed.
        shell->Random().SetTimeSource([this] { return now; });
        auto menuScreen = std::make_unique<MainMenuScreen>(*shell);
        auto typeScreen = std::make_unique<GameTypeScreen>(*shell);
        auto chooserScreen = std::make_unique<ScenarioChooserScreen>(*shell);
        // Raw pointers are taken before ownership moves into the shell; they stay valid only as
        // long as this shell lives, which is until the next Open.
        menu = menuScreen.get();
        gameType = typeScreen.get();
        chooser = chooserScreen.get();
        shell->RegisterScreen(LauncherShell::kMainMenu, std::move(menuScreen));
        shell->RegisterScreen(LauncherShell::kGameType, std::move(typeScreen));
        shell->RegisterScreen(LauncherShell::kScenarioChooser, std::move(chooserScreen));
        host = std::make_unique<platform::testing::HeadlessPictureHost>(
            *shell, services, Size { LauncherShell::kWidth, LauncherShell::kHeight }, Size { 1280, 1024 });
        // Start runs before Create, so the host's first paint already shows the main menu.
        shell->Start("-i");
        ASSERT_TRUE(host->Create());
    }

    // Maps a picture pixel to the host's screen by scaling by the layout factor and adding its
    // origin; with factor 2 and origin (0, 32), for example, picture (10, 5) becomes screen (20,
    // 42). Picture points outside the picture, such as (-5, -5), map outside it the same way.
    Point ToScreen(Point picture) const
    {
        const auto& layout = host->Layout();
        return { layout.origin.x + picture.x * layout.factor, layout.origin.y + picture.y * layout.factor };
    }
    void Mouse(platform::MouseKind kind, Point picture)
    {
        platform::MouseEvent event;
        event.kind = kind;
        event.point = ToScreen(picture);
        host->SendMouse(event);
    }
    // Press and Release send single events, so a test can press on one button and release
    // somewhere else, or press without any release.
    void Press(Point p) { Mouse(platform::MouseKind::LeftDown, p); }
    void Release(Point p) { Mouse(platform::MouseKind::LeftUp, p); }
    void Click(Point p)
    {
        Press(p);
        Release(p);
    }
    // One timer period on the headless clock; a requested screen becomes the current screen only
    // after such a tick.
    void Tick() { services.AdvanceMs(LauncherShell::kTimerMs); }
    // Samples the device pixel at the top-left of a scaled picture pixel. Expected colours from
    // bitmaps are passed through Reduce16 because the screen holds reduced colour.
    Pixel Shown(int x, int y) const
    {
        const auto& layout = host->Layout();
        return host->ScreenSurface().GetPixel(layout.origin.x + x * layout.factor, layout.origin.y + y * layout.factor);
    }

    // From the main menu to the chooser with this type and list.
    void OpenChooser(char letter = 'S', bool newGame = true)
    {
        Open();
        Click(Centre(MainMenuScreen::kButtons[MainMenuScreen::kBattle]));
        Tick();
        ASSERT_EQ(shell->CurrentScreen(), LauncherShell::kGameType);
        static constexpr std::pair<char, GameTypeScreen::Button> kToggles[]
            = { { 'S', GameTypeScreen::kTypeS }, { 'M', GameTypeScreen::kTypeM }, { 'C', GameTypeScreen::kTypeC },
                  { 'E', GameTypeScreen::kTypeE }, { 'H', GameTypeScreen::kTypeH } };
        for (const auto& [each, toggle] : kToggles) {
            if (each == letter)
                Click(Centre(GameTypeScreen::kButtons[toggle]));
        }
        Click(Centre(GameTypeScreen::kButtons[newGame ? GameTypeScreen::kNewScenario : GameTypeScreen::kSavedBattle]));
        Tick();
        ASSERT_EQ(shell->CurrentScreen(), LauncherShell::kScenarioChooser);
    }
    // Clicks the centre of a chooser button, with press and release at the same point.
    void ClickChooser(ScenarioChooserScreen::Button which) { Click(Centre(ScenarioChooserScreen::kButtons[which])); }

    // What the chooser writes over its picture.
    std::vector<Drawn> ChooserText()
    {
        // The overlay draws on a scratch surface sized like the picture and records each text it
        // writes. Tests therefore compare strings, positions and colours, and every call repaints
        // from the chooser's current state.
        platform::gfx::Surface picture(LauncherShell::kWidth, LauncherShell::kHeight, 0);
        LauncherOverlay overlay(picture, font);
        std::vector<Drawn> drawn;
        overlay.RecordInto(&drawn);
        chooser->PaintScenarioChooserOverlay(overlay);
        return drawn;
    }
    // Returns the first recorded text placed exactly at (x, y), or nothing when no text starts
    // there.
    static std::optional<Drawn> At(const std::vector<Drawn>& drawn, int x, int y)
    {
        for (const Drawn& each : drawn) {
            if (each.x == x && each.y == y)
                return each;
        }
        return std::nullopt;
    }

    // Nine scenarios whose six keys each put another one first: n8 is the
    // smallest, n4 the shortest, n6 the earliest, n2 the only one NATO moves
    // first in, n0 the first name and n1 the first note.
    void WriteNineScenarios()
    {
        // Traced for n8 (i = 8): size class 9 - 8 = 1 gives 1 unit, turns 60 + 6 * (13 % 9) = 84,
        // side 1, note letter 'a' + 16 % 9 = 'h', year 1941 + 11 % 9 = 1943. For n4, (4 + 5) % 9 =
        // 0 gives the fewest turns, 60; for n6, (6 + 3) % 9 = 0 gives 1941.
        for (int i = 0; i < 9; ++i) {
            const std::string name = std::string("n").append(std::to_string(i));
            dir.Write(name + ".scn",
                Scenario("Title " + name, UnitsOfClass(9 - i), 60 + 6 * ((i + 5) % 9), i == 2 ? 0 : 1,
                    std::string(1, char('a' + (i + 8) % 9)) + " note", "1 Jan " + std::to_string(1941 + (i + 3) % 9),
                    "About " + name + ". "));
        }
    }

    // Declared first so it is built before the services that take its path, and destroyed after
    // them.
    TempDir dir;
    platform::testing::HeadlessServices services { dir.Path() };
    platform::audio::NullAudioDevice device;
    // The player feeds the null device through the services' dispatcher, so sounds started by the
    // shell show up in device.Pull.
    platform::audio::StreamPlayer player { device, services.dispatcher };
    platform::gfx::Font font { LauncherOverlay::FontSpec() };
    std::int64_t now = kFirstTime;
    std::unique_ptr<LauncherShell> shell;
    std::unique_ptr<platform::testing::HeadlessPictureHost> host;
    MainMenuScreen* menu = nullptr;
    GameTypeScreen* gameType = nullptr;
    ScenarioChooserScreen* chooser = nullptr;
};

// ---------------------------------------------------------------- main menu

TEST_F(LauncherScreensTest, EachMainMenuButtonActsOnReleaseWhereverThatIs)
{
    // One case per main menu button: the screen it must request and, for buttons that start
    // another program, the expected program and arguments.
    struct Case {
        MainMenuScreen::Button button;
        ScreenId requested;
        std::vector<std::string> spawn; // program, then its arguments
    };
    // Exit starts the "qb" program with the CDROM folder, and a trailing slash is added to the
    // profile value.
    const Case cases[] = {
        { MainMenuScreen::kBattle, LauncherShell::kGameType, {} },
        { MainMenuScreen::kCampaign, LauncherShell::kCampaignSelect, {} },
        { MainMenuScreen::kScenarioEditor, LauncherShell::kQuit, { "/opt/vledit", "-f" } },
        { MainMenuScreen::kRandomMap, LauncherShell::kRandomMap, {} },
        { MainMenuScreen::kOrganisationEditor, LauncherShell::kQuit, { "/opt/vlorg", "-f" } },
        { MainMenuScreen::kExit, LauncherShell::kQuit, { "/opt/qb", "/media/disc/" } },
    };
    services.profile.SetString("Programs", "vledit", "/opt/vledit");
    services.profile.SetString("Programs", "vlorg", "/opt/vlorg");
    services.profile.SetString("Programs", "qb", "/opt/qb");
    services.profile.SetString("Install", "CDROM", "/media/disc");
    // Open runs once per case so every button starts from a fresh shell, while the spawn list must
    // be cleared by hand because it lives in the services.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        services.processes.spawns.clear();
        Open();
        const Point centre = Centre(MainMenuScreen::kButtons[c.button]);
        // The colour at the centre before the press, used to tell the lit face from the normal
        // one.
        const Pixel normal = Shown(centre.x, centre.y);
        Press(centre);
        EXPECT_EQ(menu->GetButton(c.button)->State(), 1);
        EXPECT_NE(Shown(centre.x, centre.y), normal) << "lit while held";
        EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kMainMenu) << "nothing happens on the press";
        // The release falls outside the button, yet the held button still acts, and its face
        // returns to normal.
        Release({ 600, 20 });
        EXPECT_EQ(menu->GetButton(c.button)->State(), 0);
        EXPECT_EQ(Shown(centre.x, centre.y), normal);
        EXPECT_EQ(shell->RequestedScreen(), c.requested);
        if (c.spawn.empty()) {
            EXPECT_TRUE(services.processes.spawns.empty());
        } else {
            ASSERT_EQ(services.processes.spawns.size(), 1u);
            EXPECT_EQ(services.processes.spawns[0].program, c.spawn[0]);
            EXPECT_EQ(services.processes.spawns[0].args, std::vector<std::string>(c.spawn.begin() + 1, c.spawn.end()));
        }
    }
    // With every program set in the profile, no message box appears in any of the six cases.
    EXPECT_TRUE(services.boxes.shown.empty());
}

TEST_F(LauncherScreensTest, MainMenuButtonsAreHitInsideTheirRectanglesOnly)
{
    struct Case {
        Point at;
        ScreenId requested;
    };
    // The battle button covers x 75..106 and y 193..224 inclusive, so one step past any edge
    // misses it. Further cases pin the bottom row of campaign, the last column of random map and
    // the bottom-right corner of exit.
    const Case cases[] = {
        { { 75, 193 }, LauncherShell::kGameType }, // battle's top-left
        { { 106, 224 }, LauncherShell::kGameType }, // its bottom-right
        { { 107, 200 }, LauncherShell::kMainMenu }, // right edge outside
        { { 80, 225 }, LauncherShell::kMainMenu }, // bottom edge outside
        { { 74, 200 }, LauncherShell::kMainMenu }, { { 80, 192 }, LauncherShell::kMainMenu },
        { { 75, 285 }, LauncherShell::kCampaignSelect }, // campaign's bottom row
        { { 351, 254 }, LauncherShell::kRandomMap }, // random map's last column
        { { 352, 254 }, LauncherShell::kMainMenu }, { { 371, 453 }, LauncherShell::kQuit }, // exit's bottom-right
        { { 372, 440 }, LauncherShell::kMainMenu }, { { 300, 454 }, LauncherShell::kMainMenu },
        { { -5, -5 }, LauncherShell::kMainMenu }, // beside the picture
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        // No Tick follows a click here, so the main menu stays current; resetting the request
        // makes each case judge only its own click.
        shell->RequestScreen(LauncherShell::kMainMenu);
        Click(c.at);
        EXPECT_EQ(shell->RequestedScreen(), c.requested);
    }
}

TEST_F(LauncherScreensTest, AnEditorThatDoesNotStartIsToldAndTheMenuStays)
{
    Open();
    const Point editor = Centre(MainMenuScreen::kButtons[MainMenuScreen::kScenarioEditor]);
    // "vledit" is not set in the profile, so a box naming that key is shown and no screen is
    // requested.
    Click(editor);
    ASSERT_EQ(services.boxes.shown.size(), 1u) << "not set in the profile";
    EXPECT_NE(services.boxes.shown[0].text.find("vledit"), std::string::npos);
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kMainMenu);

    services.profile.SetString("Programs", "vlorg", "/opt/vlorg");
    // Spawns are now made to fail; the box names the configured path, and the menu stays after a
    // tick.
    services.processes.succeed = false;
    Click(Centre(MainMenuScreen::kButtons[MainMenuScreen::kOrganisationEditor]));
    ASSERT_EQ(services.boxes.shown.size(), 2u);
    EXPECT_NE(services.boxes.shown[1].text.find("/opt/vlorg"), std::string::npos);
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kMainMenu);
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), LauncherShell::kMainMenu);

    // Without "qb" the way out just ends the launcher.
    Click(Centre(MainMenuScreen::kButtons[MainMenuScreen::kExit]));
    // The single recorded spawn is the failed organisation editor attempt; the exit adds none, and
    // the next tick closes the host.
    EXPECT_EQ(services.processes.spawns.size(), 1u);
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);
    Tick();
    EXPECT_FALSE(host->IsOpen());
}

TEST_F(LauncherScreensTest, EveryEntryToTheMainMenuReseedsFromTheClock)
{
    Open();
    // A fresh generator seeded with the same truncated clock value must give the same first value,
    // which shows that Open's entry to the main menu seeded from `now`.
    LauncherRandom expected;
    expected.SeedWith(static_cast<std::uint32_t>(kFirstTime));
    EXPECT_EQ(shell->Random().NextValue(), expected.NextValue());

    // Moving the clock before leaving and coming back shows that the seed comes from the clock at
    // the time of re-entry, not from the first seed.
    now = kFirstTime + 77;
    Click(Centre(MainMenuScreen::kButtons[MainMenuScreen::kBattle]));
    Tick();
    Click(Centre(GameTypeScreen::kButtons[GameTypeScreen::kBack]));
    Tick();
    ASSERT_EQ(shell->CurrentScreen(), LauncherShell::kMainMenu);
    expected.SeedWith(static_cast<std::uint32_t>(kFirstTime + 77));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shell->Random().NextValue(), expected.NextValue());
}

TEST_F(LauncherScreensTest, TheMainMenuShowsItsBackdropAndButtons)
{
    // The backdrop is written before Open, so the main menu loads it when it is entered.
    platform::gfx::Surface backdrop(640, 480, Rgb(80, 64, 48));
    platform::gfx::WriteBmpFile(dir.Path("Menuscrn.bmp"), backdrop);
    Open();
    EXPECT_EQ(Shown(5, 5), Reduce16(Rgb(80, 64, 48)));
    // The battle face at picture (91, 209) must match the controls sheet pixel 16 right and 16
    // down from (0, 111). The button drawn at (275, 427) must likewise match the sheet region
    // starting at (194, 0).
    const Pixel face = shell->ControlsSheet().Surface().GetPixel(0 + 16, 111 + 16);
    EXPECT_EQ(Shown(75 + 16, 193 + 16), face);
    EXPECT_EQ(Shown(275 + 40, 427 + 5), shell->ControlsSheet().Surface().GetPixel(194 + 40, 0 + 5));
    platform::KeyEvent key;
    key.key = 'X';
    host->SendKey(key);
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kMainMenu) << "keys do nothing";
}

// ---------------------------------------------------------------- game type

TEST_F(LauncherScreensTest, TheGameTypeTogglesAreExclusiveAndSetTheLetter)
{
    // `first` is clicked before the case, with S when empty, so each case starts from a known
    // toggle; `lit` is the one toggle expected to be on afterwards.
    struct Case {
        std::optional<GameTypeScreen::Button> first; // pressed before
        Point at;
        char letter;
        std::optional<GameTypeScreen::Button> lit;
    };
    // The toggles sit in a column from x 266 to 293, and C runs from y 271 to E's bottom at 349.
    // Points beside or below H, between S and M, or one column left of it leave the previous
    // choice unchanged.
    const Case cases[] = {
        { std::nullopt, { 266 + 14, 221 + 14 }, 'M', GameTypeScreen::kTypeM },
        { std::nullopt, { 266, 271 }, 'C', GameTypeScreen::kTypeC }, // top-left
        { std::nullopt, { 293, 349 }, 'E', GameTypeScreen::kTypeE }, // bottom-right
        { std::nullopt, { 270, 399 }, 'H', GameTypeScreen::kTypeH },
        { std::nullopt, { 294, 380 }, 'S', GameTypeScreen::kTypeS }, // beside H
        { std::nullopt, { 280, 400 }, 'S', GameTypeScreen::kTypeS }, // below H
        { GameTypeScreen::kTypeH, { 266, 171 }, 'S', GameTypeScreen::kTypeS },
        { GameTypeScreen::kTypeH, { 280, 200 }, 'H', GameTypeScreen::kTypeH }, // between S and M
        { GameTypeScreen::kTypeM, { 265, 180 }, 'M', GameTypeScreen::kTypeM },
    };
    Open();
    Click(Centre(MainMenuScreen::kButtons[MainMenuScreen::kBattle]));
    Tick();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        Click(Centre(GameTypeScreen::kButtons[c.first.value_or(GameTypeScreen::kTypeS)]));
        Press(c.at);
        // The letter is checked between press and release, so it must already be set by the press.
        EXPECT_EQ(shell->m_gameTypeLetter, c.letter);
        Release(c.at);
        for (auto toggle : { GameTypeScreen::kTypeS, GameTypeScreen::kTypeM, GameTypeScreen::kTypeC,
                 GameTypeScreen::kTypeE, GameTypeScreen::kTypeH })
            EXPECT_EQ(gameType->GetButton(toggle)->State(), toggle == c.lit ? 1 : 0) << toggle;
        // No toggle ever requests another screen.
        EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kGameType);
    }
}

TEST_F(LauncherScreensTest, TheListChoiceActsOnThePressAndEveryEntryStartsAfresh)
{
    Open();
    Click(Centre(MainMenuScreen::kButtons[MainMenuScreen::kBattle]));
    Tick();
    // On each entry the game type starts as 'S' with a new game and S lit.
    EXPECT_EQ(shell->m_gameTypeLetter, 'S');
    EXPECT_TRUE(shell->m_newGame);
    EXPECT_EQ(gameType->GetButton(GameTypeScreen::kTypeS)->State(), 1);

    Click(Centre(GameTypeScreen::kButtons[GameTypeScreen::kTypeE]));
    // The list choice acts on the press alone: with no release, the saved battle is chosen and the
    // chooser is already requested.
    Press({ 335, 105 }); // saved battle's corner, never released
    EXPECT_FALSE(shell->m_newGame);
    EXPECT_EQ(gameType->GetButton(GameTypeScreen::kSavedBattle)->State(), 1);
    EXPECT_EQ(gameType->GetButton(GameTypeScreen::kNewScenario)->State(), 0);
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kScenarioChooser);
    // A second press, on new scenario's bottom-right pixel (106, 136), flips both the flag and
    // which list button is lit.
    Press({ 106, 136 }); // new scenario's last pixel
    EXPECT_TRUE(shell->m_newGame);
    EXPECT_EQ(gameType->GetButton(GameTypeScreen::kSavedBattle)->State(), 0);
    EXPECT_EQ(gameType->GetButton(GameTypeScreen::kNewScenario)->State(), 1);
    Press({ 335, 105 });
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), LauncherShell::kScenarioChooser);
    // The letter chosen before the list press reaches the chooser unchanged.
    EXPECT_EQ(shell->m_gameTypeLetter, 'E') << "kept for the chooser";
    EXPECT_FALSE(shell->m_newGame);

    ClickChooser(ScenarioChooserScreen::kBack);
    Tick();
    Click(Centre(MainMenuScreen::kButtons[MainMenuScreen::kBattle]));
    Tick();
    // Coming back through the main menu resets the letter, the new game flag and every lit button.
    EXPECT_EQ(shell->m_gameTypeLetter, 'S');
    EXPECT_TRUE(shell->m_newGame);
    EXPECT_EQ(gameType->GetButton(GameTypeScreen::kTypeS)->State(), 1);
    EXPECT_EQ(gameType->GetButton(GameTypeScreen::kTypeE)->State(), 0);
    EXPECT_EQ(gameType->GetButton(GameTypeScreen::kSavedBattle)->State(), 0);
}

TEST_F(LauncherScreensTest, BackAndQuitActOnlyWhenReleasedInside)
{
    struct Case {
        GameTypeScreen::Button button;
        Point release;
        ScreenId requested;
    };
    // Back covers x 137..233 and y up to 459, so (234, 440) and (150, 460) fall outside. Quit's
    // corner at (504, 459) is inside, while (407, 440) and (0, 0) are not.
    const Case cases[] = {
        { GameTypeScreen::kBack, { 137, 432 }, LauncherShell::kMainMenu },
        { GameTypeScreen::kBack, { 233, 459 }, LauncherShell::kMainMenu },
        { GameTypeScreen::kBack, { 234, 440 }, LauncherShell::kGameType },
        { GameTypeScreen::kBack, { 150, 460 }, LauncherShell::kGameType },
        { GameTypeScreen::kQuit, { 504, 459 }, LauncherShell::kQuit },
        { GameTypeScreen::kQuit, { 407, 440 }, LauncherShell::kGameType },
        { GameTypeScreen::kQuit, { 0, 0 }, LauncherShell::kGameType },
    };
    Open();
    Click(Centre(MainMenuScreen::kButtons[MainMenuScreen::kBattle]));
    Tick();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.release.x << "," << c.release.y);
        // Resets the request, since no tick runs between cases.
        shell->RequestScreen(LauncherShell::kGameType);
        Press(Centre(GameTypeScreen::kButtons[c.button]));
        EXPECT_EQ(gameType->GetButton(c.button)->State(), 1);
        // Back and Quit light on the press but request nothing until the release.
        EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kGameType);
        Release(c.release);
        EXPECT_EQ(gameType->GetButton(c.button)->State(), 0);
        EXPECT_EQ(shell->RequestedScreen(), c.requested);
    }
    platform::KeyEvent key;
    key.key = 'Q';
    host->SendKey(key);
    EXPECT_EQ(shell->CurrentScreen(), LauncherShell::kGameType) << "keys do nothing";
    EXPECT_TRUE(services.processes.spawns.empty()) << "quit starts nothing";
}

// ---------------------------------------------------------------- chooser

TEST_F(LauncherScreensTest, TheChooserOpensSortedBySizeWithItsFirstEntryShown)
{
    WriteNineScenarios();
    OpenChooser();
    // The sort buttons run from kFirstSortButton to the end of the button list, and only the size
    // button is lit on entry.
    EXPECT_EQ(shell->m_sortMode, kSortBySize);
    for (int i = ScenarioChooserScreen::kFirstSortButton; i < ScenarioChooserScreen::kButtonCount; ++i)
        EXPECT_EQ(chooser->GetButton(ScenarioChooserScreen::Button(i))->State(),
            i == ScenarioChooserScreen::kSortBySizeButton ? 1 : 0);
    EXPECT_EQ(chooser->SelectedEntry(), 0);
    EXPECT_EQ(chooser->FirstListRow(), 0);

    const std::vector<Drawn> drawn = ChooserText();
    constexpr Pixel kText = ScenarioChooserScreen::kTextColour;
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        // Titles sit at x 30 from y 106, 16 apart. Sorting by size puts n8 first (1 unit) and n1
        // eighth, and only the selected row uses the selected colour.
        const auto title = At(drawn, 30, 106 + 16 * row);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text, "Title n" + std::to_string(8 - row));
        EXPECT_EQ(title->colour, row == 0 ? ScenarioChooserScreen::kSelectedColour : kText);
    }
    // Nine entries but only eight rows: n0 is not drawn until the list scrolls.
    EXPECT_FALSE(At(drawn, 30, 106 + 16 * 8)) << "eight rows";
    EXPECT_EQ(At(drawn, 30, 273), (Drawn { 30, 273, "About n8. ", kText }));
    EXPECT_FALSE(At(drawn, 30, 289));
    // The facts column shows, for n8, size class "1", turns 84 / 6 = 14, its date, side 1 as
    // "Soviet Bloc", its file name and its note.
    EXPECT_EQ(At(drawn, 338, 50), (Drawn { 338, 50, "1", kText }));
    EXPECT_EQ(At(drawn, 457, 260), (Drawn { 457, 260, std::to_string((60 + 6 * 4) / 6), kText }));
    EXPECT_EQ(At(drawn, 457, 301), (Drawn { 457, 301, "1 Jan 1943", kText }));
    EXPECT_EQ(At(drawn, 457, 342), (Drawn { 457, 342, "Soviet Bloc", kText }));
    EXPECT_EQ(At(drawn, 457, 381), (Drawn { 457, 381, "n8.scn", kText }));
    EXPECT_EQ(At(drawn, 457, 423), (Drawn { 457, 423, "h note", kText }));
    // 15 texts: eight titles, one description line and six facts.
    EXPECT_EQ(drawn.size(), 8u + 1u + 6u);

    // The shell's own paint writes the same on the picture.
    EXPECT_EQ(Shown(30, 106 + 8), LauncherOverlay::kBackColour);
}

TEST_F(LauncherScreensTest, TheArrowsMoveTheSelectionAndPageTheList)
{
    using B = ScenarioChooserScreen;
    struct Case {
        const char* what;
        std::vector<B::Button> clicks;
        int selected;
        int firstRow;
    };
    // Nine entries and eight rows, so the selection runs 0..8 and the first shown row 0..1, or 8
    // after a page down. Page down from the top selects the last entry and makes it the first row;
    // page up returns to 0.
    const Case cases[] = {
        { "next to the last row", std::vector<B::Button>(7, B::kNextEntry), 7, 0 },
        { "next past it scrolls one row", std::vector<B::Button>(8, B::kNextEntry), 8, 1 },
        { "next at the end does nothing", std::vector<B::Button>(9, B::kNextEntry), 8, 1 },
        { "page down from the top", { B::kPageDown }, 8, 8 },
        { "page down, page up", { B::kPageDown, B::kPageUp }, 0, 0 },
        { "page down at the last page does nothing", { B::kPageDown, B::kPageDown }, 8, 8 },
        { "page up below row 8 goes to row 0",
            { B::kNextEntry, B::kNextEntry, B::kNextEntry, B::kNextEntry, B::kNextEntry, B::kNextEntry, B::kNextEntry,
                B::kNextEntry, B::kPageUp },
            0, 0 },
        { "previous scrolls back up", { B::kPageDown, B::kPreviousEntry }, 7, 7 },
        { "previous at the top does nothing", { B::kPreviousEntry }, 0, 0 },
        { "row 1 to 8 shown, page down refused",
            { B::kNextEntry, B::kNextEntry, B::kNextEntry, B::kNextEntry, B::kNextEntry, B::kNextEntry, B::kNextEntry,
                B::kNextEntry, B::kPageDown },
            8, 1 },
    };
    WriteNineScenarios();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens a fresh chooser so the clicks start from entry 0.
        OpenChooser();
        for (B::Button each : c.clicks)
            ClickChooser(each);
        EXPECT_EQ(chooser->SelectedEntry(), c.selected);
        EXPECT_EQ(chooser->FirstListRow(), c.firstRow);
        // The previous arrow is shown only above entry 0, and the next arrow only below the last
        // entry.
        EXPECT_EQ(chooser->IsShown(B::kPreviousEntry), c.selected > 0);
        EXPECT_EQ(chooser->IsShown(B::kNextEntry), c.selected < 8);
        // The facts follow the selection.
        const std::string name = std::string("n").append(std::to_string(8 - c.selected));
        const std::vector<Drawn> drawn = ChooserText();
        EXPECT_EQ(At(drawn, 457, 381)->text, name + ".scn");
        EXPECT_EQ(At(drawn, 30, 273)->text, "About " + name + ". ");
        // The highlighted row is the selection minus the first shown row, and the top row's title
        // follows the first shown row.
        EXPECT_EQ(At(drawn, 30, 106 + 16 * (c.selected - c.firstRow))->colour, ScenarioChooserScreen::kSelectedColour);
        EXPECT_EQ(At(drawn, 30, 106)->text, "Title n" + std::to_string(8 - c.firstRow));
    }
}

TEST_F(LauncherScreensTest, TheArrowsActOnlyWhenReleasedOverThem)
{
    WriteNineScenarios();
    OpenChooser();
    const ButtonSpec next = ScenarioChooserScreen::kButtons[ScenarioChooserScreen::kNextEntry];
    Press(Centre(next));
    EXPECT_EQ(chooser->GetButton(ScenarioChooserScreen::kNextEntry)->State(), 1);
    // (x + w, y) is one column past the right edge, so releasing there leaves the selection
    // unchanged even though the press was inside.
    Release({ next.x + next.w, next.y });
    EXPECT_EQ(chooser->GetButton(ScenarioChooserScreen::kNextEntry)->State(), 0);
    EXPECT_EQ(chooser->SelectedEntry(), 0);
    // Pressing at the top-left pixel and releasing at the bottom-right pixel of the same button
    // advances the selection.
    Press({ next.x, next.y });
    Release({ next.x + next.w - 1, next.y + next.h - 1 });
    EXPECT_EQ(chooser->SelectedEntry(), 1);
    // Start and Quit released elsewhere do nothing either.
    ClickChooser(ScenarioChooserScreen::kBack);
    shell->RequestScreen(LauncherShell::kScenarioChooser);
    Press(Centre(ScenarioChooserScreen::kButtons[ScenarioChooserScreen::kStart]));
    Release({ 400, 10 });
    Press(Centre(ScenarioChooserScreen::kButtons[ScenarioChooserScreen::kQuit]));
    Release({ 400, 10 });
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kScenarioChooser);
    EXPECT_TRUE(services.processes.spawns.empty());
    // Quit requests the end of the launcher and starts nothing.
    Click(Centre(ScenarioChooserScreen::kButtons[ScenarioChooserScreen::kQuit]));
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);
    EXPECT_TRUE(services.processes.spawns.empty());
}

TEST_F(LauncherScreensTest, TheDescriptionScrollsOnThePressWithinItsLines)
{
    // Twenty words, each wider than half the box: one line each.
    std::string description;
    // Each word is fourteen characters, 12 W's, a letter and a digit, so no two share a line and
    // twenty words give twenty wrapped lines.
    const auto word = [](int i) { return std::string(12, 'W') + char('A' + i) + std::to_string(i % 10); };
    for (int i = 0; i < 20; ++i)
        description += word(i) + " ";
    dir.Write("long.scn", Scenario("Long", 5, 60, 0, "note", "6 Jun 1944", description));
    OpenChooser();
    ASSERT_EQ(shell->m_wrappedLineTable.m_wrappedLineCount, 20);
    using B = ScenarioChooserScreen;
    EXPECT_FALSE(chooser->IsShown(B::kDescriptionUp));
    EXPECT_TRUE(chooser->IsShown(B::kDescriptionDown));
    // Up at the first line does nothing.
    Press(Centre(B::kButtons[B::kDescriptionUp]));
    EXPECT_EQ(shell->m_wrappedLineTable.m_firstWrappedLine, 0);
    // Down acts on each press, without a release and without lighting, by one line, up to 20 - 8 =
    // 12.
    for (int i = 1; i <= 12; ++i) {
        Press(Centre(B::kButtons[B::kDescriptionDown]));
        EXPECT_EQ(chooser->GetButton(B::kDescriptionDown)->State(), 0) << "never lit";
        EXPECT_EQ(shell->m_wrappedLineTable.m_firstWrappedLine, i);
    }
    Press(Centre(B::kButtons[B::kDescriptionDown]));
    EXPECT_EQ(shell->m_wrappedLineTable.m_firstWrappedLine, 12) << "the last eight lines are shown";
    EXPECT_FALSE(chooser->IsShown(B::kDescriptionDown));
    std::vector<Drawn> drawn = ChooserText();
    // Shown lines start at (30, 273), 16 apart. The first shown line lacks its trailing space,
    // while the last line, word 19, keeps it.
    EXPECT_EQ(At(drawn, 30, 273)->text, word(12));
    EXPECT_EQ(At(drawn, 30, 273 + 16 * 7)->text, word(19) + " ");
    Press(Centre(B::kButtons[B::kDescriptionUp]));
    EXPECT_EQ(shell->m_wrappedLineTable.m_firstWrappedLine, 11);
    EXPECT_TRUE(chooser->IsShown(B::kDescriptionUp));

    // Back, and on to a list without files: no arrows are left of it.
    ClickChooser(B::kBack);
    Tick();
    Click(Centre(MainMenuScreen::kButtons[MainMenuScreen::kBattle]));
    Tick();
    Click(Centre(GameTypeScreen::kButtons[GameTypeScreen::kTypeC]));
    Click(Centre(GameTypeScreen::kButtons[GameTypeScreen::kSavedBattle]));
    Tick();
    ASSERT_EQ(shell->CurrentScreen(), LauncherShell::kScenarioChooser);
    EXPECT_TRUE(shell->m_scenarioList.entries.empty());
    EXPECT_FALSE(chooser->IsShown(B::kDescriptionUp));
    EXPECT_FALSE(chooser->IsShown(B::kDescriptionDown));
    Press(Centre(B::kButtons[B::kDescriptionDown]));
    EXPECT_EQ(shell->m_wrappedLineTable.m_firstWrappedLine, 0);
}

TEST_F(LauncherScreensTest, TheSortButtonsAreExclusiveAndListTheFolderAgain)
{
    using B = ScenarioChooserScreen;
    struct Case {
        B::Button button;
        std::int32_t key;
        const char* first;
    };
    // Each sort key puts a different one of the nine scenarios first, as WriteNineScenarios
    // arranges, and pressing size last restores the opening order.
    const Case cases[] = {
        { B::kSortByLengthButton, kSortByLength, "n4.scn" },
        { B::kSortByDateButton, kSortByDate, "n6.scn" },
        { B::kSortBySideButton, kSortBySide, "n2.scn" },
        { B::kSortByFileNameButton, kSortByFileName, "n0.scn" },
        { B::kSortByNoteButton, kSortByNote, "n1.scn" },
        { B::kSortBySizeButton, kSortBySize, "n8.scn" },
    };
    // The flip of a sort button is heard; nothing else plays.
    dir.Write("FlipButton.wav", WaveBytes(std::string(1102, char(0xFF))));
    // The install folder points at the temporary folder, so the flip sound is found there.
    services.profile.SetString("Install", "CDROM", dir.Path().string());
    // Counts loud samples in the next 1000 frames; only the flip sound reaches that level.
    const auto loud = [&] {
        int n = 0;
        for (const std::int16_t sample : device.Pull(1000))
            n += sample > 20000;
        return n;
    };
    WriteNineScenarios();
    OpenChooser();
    int files = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // Moving to entry 2 first makes the reset to entry 0 visible.
        ClickChooser(B::kNextEntry);
        ClickChooser(B::kNextEntry);
        // Last by every key.
        dir.Write(std::string("z").append(std::to_string(files)).append(".scn"),
            Scenario("Extra", 900, 6000, 1, "z", "1 Jan 1999"));
        // A new file is added before every press, so the growing entry count shows that the folder
        // is read again rather than the old list being re-sorted.
        ++files;
        const ButtonSpec spec = B::kButtons[c.button];
        // The sort acts on the press, at the top-right pixel (x + w - 1, y), which is still inside
        // the button.
        Press({ spec.x + spec.w - 1, spec.y }); // its top-right pixel
        EXPECT_EQ(shell->m_sortMode, c.key);
        for (int i = B::kFirstSortButton; i < B::kButtonCount; ++i)
            EXPECT_EQ(chooser->GetButton(B::Button(i))->State(), i == c.button ? 1 : 0) << i;
        EXPECT_EQ(chooser->SelectedEntry(), 0);
        EXPECT_EQ(chooser->FirstListRow(), 0);
        EXPECT_EQ(shell->m_scenarioList.entries.size(), std::size_t(files)) << "the folder is read again";
        EXPECT_EQ(shell->m_scenarioList.entries[0].name, c.first);
        EXPECT_GT(loud(), 1000) << "the flip";
        Release({ spec.x + spec.w - 1, spec.y });
        EXPECT_EQ(chooser->GetButton(c.button)->State(), 1) << "stays lit";
        // Drains the rest of the sound so the next case counts only its own flip.
        device.Pull(8000);
    }
    // Beside a sort button: nothing changes.
    const ButtonSpec note = B::kButtons[B::kSortByNoteButton];
    // One column left of the button and one row below it are both outside, so the sort stays at
    // size, the key of the last case.
    Click({ note.x - 1, note.y + 5 });
    Click({ note.x + 5, note.y + note.h });
    EXPECT_EQ(shell->m_sortMode, kSortBySize);
}

TEST_F(LauncherScreensTest, ThePictureIsTheEntrysOwnOrTheSplash)
{
    // Sorted by size, a (1 unit) comes before b (30 units).
    dir.Write("a.scn", Scenario("With", 1, 60, 0, "n", "1 Jan 1944"));
    dir.Write("b.scn", Scenario("Without", 30, 60, 0, "n", "1 Jan 1944"));
    platform::gfx::Surface own(300, 200, Rgb(200, 40, 40));
    // A green 10 by 10 corner marks where the top-left of a's own picture lands.
    own.Fill({ 0, 0, 10, 10 }, Rgb(40, 200, 40));
    platform::gfx::WriteBmpFile(dir.Path("A.BMP"), own);
    // b has no bitmap of its own, so this splash is shown for it.
    platform::gfx::WriteBmpFile(dir.Path("Brindlewick.bmp"), platform::gfx::Surface(256, 126, Rgb(40, 40, 200)));
    OpenChooser();
    // The picture is drawn at (338, 106) and clipped to 256 columns and 126 rows, so the 300 by
    // 200 bitmap is cut at column 256 and row 126.
    EXPECT_EQ(Shown(338, 106), Reduce16(Rgb(40, 200, 40))) << "the top-left corner at (338, 106)";
    EXPECT_EQ(Shown(338 + 255, 106 + 125), Reduce16(Rgb(200, 40, 40)));
    EXPECT_NE(Shown(338 + 256, 106 + 50), Reduce16(Rgb(200, 40, 40))) << "256 columns only";
    EXPECT_NE(Shown(338 + 50, 106 + 126), Reduce16(Rgb(200, 40, 40))) << "126 rows only";
    ClickChooser(ScenarioChooserScreen::kNextEntry);
    EXPECT_EQ(Shown(338 + 100, 106 + 60), Reduce16(Rgb(40, 40, 200)));
    ClickChooser(ScenarioChooserScreen::kPreviousEntry);
    EXPECT_EQ(Shown(338 + 100, 106 + 60), Reduce16(Rgb(200, 40, 40)));
}

TEST_F(LauncherScreensTest, SavedBattlesShowTheirFactsWithoutASizeAndAnEmptyListShowsNothing)
{
    // Empty note and date come out as empty texts. Side 2 shows no side, and the turn count 120 /
    // 6 gives "20".
    dir.Write("Move3.btl", Scenario("Saved one", 30, 120, 2, "", ""));
    OpenChooser('S', false);
    const std::vector<Drawn> drawn = ChooserText();
    constexpr Pixel kText = ScenarioChooserScreen::kTextColour;
    EXPECT_EQ(At(drawn, 30, 106), (Drawn { 30, 106, "Saved one", ScenarioChooserScreen::kSelectedColour }));
    EXPECT_FALSE(At(drawn, 338, 50)) << "no size for a saved battle";
    EXPECT_FALSE(At(drawn, 457, 342)) << "side 2 is no side";
    EXPECT_FALSE(At(drawn, 30, 273)) << "no description";
    EXPECT_EQ(At(drawn, 457, 260), (Drawn { 457, 260, "20", kText }));
    EXPECT_EQ(At(drawn, 457, 381), (Drawn { 457, 381, "Move3.btl", kText }));
    EXPECT_EQ(At(drawn, 457, 301), (Drawn { 457, 301, "", kText }));
    EXPECT_EQ(At(drawn, 457, 423), (Drawn { 457, 423, "", kText }));

    // 'C' lists no files at all.
    OpenChooser('C', false);
    EXPECT_TRUE(shell->m_scenarioList.entries.empty());
    EXPECT_TRUE(ChooserText().empty());
    EXPECT_FALSE(chooser->Picture().HasPixels());
    for (auto arrow : { ScenarioChooserScreen::kPageDown, ScenarioChooserScreen::kPageUp,
             ScenarioChooserScreen::kNextEntry, ScenarioChooserScreen::kPreviousEntry })
        ClickChooser(arrow);
    EXPECT_EQ(chooser->SelectedEntry(), 0);
    EXPECT_FALSE(chooser->IsShown(ScenarioChooserScreen::kPreviousEntry));
    EXPECT_FALSE(chooser->IsShown(ScenarioChooserScreen::kNextEntry));
}

TEST_F(LauncherScreensTest, StartRunsTheMainProgramWithTheGameTypesArguments)
{
    struct Case {
        char letter;
        bool newGame;
        const char* file; // written, then listed
        std::vector<std::string> args;
    };
    // "-f" first: the battle's exit brings the launcher back.
    const Case cases[] = {
        { 'S', true, "Bridge.SCN", { "-f", "Bridge.SCN" } }, { 'H', true, "Bridge.SCN", { "-f", "-t", "Bridge.SCN" } },
        { 'E', false, "Move3.BTE", { "-f", "-e", "-o", "Move3.BTE" } },
        { 'M', false, "Net.btx", { "-f", "-h", "-o", "Net.btx" } },
        { 'H', false, "Seat.BTT", { "-f", "-t", "-o", "Seat.BTT" } },
        { 'S', false, "Saved.btl", { "-f", "-o", "Saved.btl" } },
        { 'C', false, "Bridge.SCN", { "-f", "-c", "-o" } }, // an empty list
    };
    // The background music must be playing in the chooser before Start, so that the test can see
    // Start stop it.
    dir.Write("xbackg1.wav", WaveBytes(std::string(11025, char(0xFF))));
    services.profile.SetString("Install", "CDROM", dir.Path().string());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.letter << c.newGame << c.file);
        // Removes every file but bitmaps and sounds, so only the case's file is listed while the
        // control sheets, font and music stay.
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".bmp" && ext != ".wav")
                fs::remove(entry.path());
        }
        dir.Write(c.file, Scenario("Title", 5, 60, 0, "note", "1 Jan 1944"));
        services.processes.spawns.clear();
        services.dialogs.modelessShown.clear();
        OpenChooser(c.letter, c.newGame);
        EXPECT_TRUE(shell->IsMusicPlaying());
        ClickChooser(ScenarioChooserScreen::kStart);
        ASSERT_EQ(services.processes.spawns.size(), 1u);
        EXPECT_EQ(services.processes.spawns[0].program, "vl");
        EXPECT_EQ(services.processes.spawns[0].args, c.args);
        EXPECT_FALSE(shell->IsMusicPlaying());
        // Dialog147 is shown modeless while the main program is starting.
        EXPECT_EQ(services.dialogs.modelessShown, (std::vector<std::string> { "Dialog147" }));
        EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);
        Tick();
        EXPECT_FALSE(host->IsOpen()) << "the launcher ends";
    }
}

TEST_F(LauncherScreensTest, AMainProgramThatDoesNotStartIsToldAndTheChooserStays)
{
    dir.Write("Bridge.SCN", Scenario("Title", 5, 60, 0, "note", "1 Jan 1944"));
    dir.Write("xbackg1.wav", WaveBytes(std::string(11025, char(0xFF))));
    services.profile.SetString("Install", "CDROM", dir.Path().string());
    OpenChooser();
    services.processes.succeed = false;
    ClickChooser(ScenarioChooserScreen::kStart);
    // A failed spawn shows an "Error" box and closes Dialog147. The music stays stopped, and after
    // a tick the chooser is still current with the host open.
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].caption, "Error");
    EXPECT_EQ(services.dialogs.modelessShown, (std::vector<std::string> { "Dialog147" }));
    EXPECT_EQ(services.dialogs.modelessClosed, (std::vector<std::string> { "Dialog147" }));
    EXPECT_FALSE(shell->IsMusicPlaying());
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), LauncherShell::kScenarioChooser);
    EXPECT_TRUE(host->IsOpen());
    services.processes.succeed = true;
    ClickChooser(ScenarioChooserScreen::kStart);
    // The failed attempt is recorded too, so the second Start makes two spawns in all.
    EXPECT_EQ(services.processes.spawns.size(), 2u) << "a second try";
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);
}

} // namespace
