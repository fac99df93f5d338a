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

Point Centre(const ButtonSpec& spec) { return { spec.x + spec.w / 2, spec.y + spec.h / 2 }; }

class LauncherScreensTest : public ::testing::Test {
protected:
    LauncherScreensTest()
    {
        services.dialogs.SetTemplateFolder(std::string(VELMORA_RESOURCE_DIR) + "/dialogs");
        for (const char* sheet : { "controls.bmp", "controls4.bmp" })
            fs::copy_file(fs::path(VL_DATA_DIR) / sheet, dir.Path(sheet));
        platform::gfx::WriteBmpFile(dir.Path("IDB_FONT.bmp"), platform::gfx::Surface(256, 256, 0));
    }

    void Open()
    {
        host.reset();
        shell = std::make_unique<LauncherShell>(services, player);
        shell->Random().SetTimeSource([this] { return now; });
        auto menuScreen = std::make_unique<MainMenuScreen>(*shell);
        auto typeScreen = std::make_unique<GameTypeScreen>(*shell);
        menu = menuScreen.get();
        gameType = typeScreen.get();
        shell->RegisterScreen(LauncherShell::kMainMenu, std::move(menuScreen));
        shell->RegisterScreen(LauncherShell::kGameType, std::move(typeScreen));
        host = std::make_unique<platform::testing::HeadlessPictureHost>(
            *shell, services, Size { LauncherShell::kWidth, LauncherShell::kHeight }, Size { 1280, 1024 });
        shell->Start("-i");
        ASSERT_TRUE(host->Create());
    }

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
    void Press(Point p) { Mouse(platform::MouseKind::LeftDown, p); }
    void Release(Point p) { Mouse(platform::MouseKind::LeftUp, p); }
    void Click(Point p)
    {
        Press(p);
        Release(p);
    }
    void Tick() { services.AdvanceMs(LauncherShell::kTimerMs); }
    Pixel Shown(int x, int y) const
    {
        const auto& layout = host->Layout();
        return host->ScreenSurface().GetPixel(layout.origin.x + x * layout.factor, layout.origin.y + y * layout.factor);
    }

    TempDir dir;
    platform::testing::HeadlessServices services { dir.Path() };
    platform::audio::NullAudioDevice device;
    platform::audio::StreamPlayer player { device, services.dispatcher };
    platform::gfx::Font font { LauncherOverlay::FontSpec() };
    std::int64_t now = kFirstTime;
    std::unique_ptr<LauncherShell> shell;
    std::unique_ptr<platform::testing::HeadlessPictureHost> host;
    MainMenuScreen* menu = nullptr;
    GameTypeScreen* gameType = nullptr;
};

// ---------------------------------------------------------------- main menu

TEST_F(LauncherScreensTest, EachMainMenuButtonActsOnReleaseWhereverThatIs)
{
    struct Case {
        MainMenuScreen::Button button;
        ScreenId requested;
        std::vector<std::string> spawn; // program, then its arguments
    };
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        services.processes.spawns.clear();
        Open();
        const Point centre = Centre(MainMenuScreen::kButtons[c.button]);
        const Pixel normal = Shown(centre.x, centre.y);
        Press(centre);
        EXPECT_EQ(menu->GetButton(c.button)->State(), 1);
        EXPECT_NE(Shown(centre.x, centre.y), normal) << "lit while held";
        EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kMainMenu) << "nothing happens on the press";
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
    EXPECT_TRUE(services.boxes.shown.empty());
}

TEST_F(LauncherScreensTest, MainMenuButtonsAreHitInsideTheirRectanglesOnly)
{
    struct Case {
        Point at;
        ScreenId requested;
    };
    const Case cases[] = {
        { { 75, 193 }, LauncherShell::kGameType }, // battle's top-left
        { { 106, 224 }, LauncherShell::kGameType }, // its bottom-right
        { { 107, 200 }, LauncherShell::kMainMenu }, // right edge outside
        { { 80, 225 }, LauncherShell::kMainMenu }, // bottom edge outside
        { { 74, 200 }, LauncherShell::kMainMenu },
        { { 80, 192 }, LauncherShell::kMainMenu },
        { { 75, 285 }, LauncherShell::kCampaignSelect }, // campaign's bottom row
        { { 351, 254 }, LauncherShell::kRandomMap }, // random map's last column
        { { 352, 254 }, LauncherShell::kMainMenu },
        { { 371, 453 }, LauncherShell::kQuit }, // exit's bottom-right
        { { 372, 440 }, LauncherShell::kMainMenu },
        { { 300, 454 }, LauncherShell::kMainMenu },
        { { -5, -5 }, LauncherShell::kMainMenu }, // beside the picture
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        shell->RequestScreen(LauncherShell::kMainMenu);
        Click(c.at);
        EXPECT_EQ(shell->RequestedScreen(), c.requested);
    }
}

TEST_F(LauncherScreensTest, AnEditorThatDoesNotStartIsToldAndTheMenuStays)
{
    Open();
    const Point editor = Centre(MainMenuScreen::kButtons[MainMenuScreen::kScenarioEditor]);
    Click(editor);
    ASSERT_EQ(services.boxes.shown.size(), 1u) << "not set in the profile";
    EXPECT_NE(services.boxes.shown[0].text.find("vledit"), std::string::npos);
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kMainMenu);

    services.profile.SetString("Programs", "vlorg", "/opt/vlorg");
    services.processes.succeed = false;
    Click(Centre(MainMenuScreen::kButtons[MainMenuScreen::kOrganisationEditor]));
    ASSERT_EQ(services.boxes.shown.size(), 2u);
    EXPECT_NE(services.boxes.shown[1].text.find("/opt/vlorg"), std::string::npos);
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kMainMenu);
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), LauncherShell::kMainMenu);

    // Without "qb" the way out just ends the launcher.
    Click(Centre(MainMenuScreen::kButtons[MainMenuScreen::kExit]));
    EXPECT_EQ(services.processes.spawns.size(), 1u);
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);
    Tick();
    EXPECT_FALSE(host->IsOpen());
}

TEST_F(LauncherScreensTest, EveryEntryToTheMainMenuReseedsFromTheClock)
{
    Open();
    LauncherRandom expected;
    expected.SeedWith(static_cast<std::uint32_t>(kFirstTime));
    EXPECT_EQ(shell->Random().NextValue(), expected.NextValue());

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
    platform::gfx::Surface backdrop(640, 480, Rgb(80, 64, 48));
    platform::gfx::WriteBmpFile(dir.Path("Menuscrn.bmp"), backdrop);
    Open();
    EXPECT_EQ(Shown(5, 5), Reduce16(Rgb(80, 64, 48)));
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
    struct Case {
        std::optional<GameTypeScreen::Button> first; // pressed before
        Point at;
        char letter;
        std::optional<GameTypeScreen::Button> lit;
    };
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
        EXPECT_EQ(shell->m_gameTypeLetter, c.letter);
        Release(c.at);
        for (auto toggle : { GameTypeScreen::kTypeS, GameTypeScreen::kTypeM, GameTypeScreen::kTypeC,
                 GameTypeScreen::kTypeE, GameTypeScreen::kTypeH })
            EXPECT_EQ(gameType->GetButton(toggle)->State(), toggle == c.lit ? 1 : 0) << toggle;
        EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kGameType);
    }
}

TEST_F(LauncherScreensTest, TheListChoiceActsOnThePressAndEveryEntryStartsAfresh)
{
    Open();
    Click(Centre(MainMenuScreen::kButtons[MainMenuScreen::kBattle]));
    Tick();
    EXPECT_EQ(shell->m_gameTypeLetter, 'S');
    EXPECT_TRUE(shell->m_newGame);
    EXPECT_EQ(gameType->GetButton(GameTypeScreen::kTypeS)->State(), 1);

    Click(Centre(GameTypeScreen::kButtons[GameTypeScreen::kTypeE]));
    Press({ 335, 105 }); // saved battle's corner, never released
    EXPECT_FALSE(shell->m_newGame);
    EXPECT_EQ(gameType->GetButton(GameTypeScreen::kSavedBattle)->State(), 1);
    EXPECT_EQ(gameType->GetButton(GameTypeScreen::kNewScenario)->State(), 0);
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kScenarioChooser);
    Press({ 106, 136 }); // new scenario's last pixel
    EXPECT_TRUE(shell->m_newGame);
    EXPECT_EQ(gameType->GetButton(GameTypeScreen::kSavedBattle)->State(), 0);
    EXPECT_EQ(gameType->GetButton(GameTypeScreen::kNewScenario)->State(), 1);
    Click(Centre(GameTypeScreen::kButtons[GameTypeScreen::kBack]));
    Tick();
    Click(Centre(MainMenuScreen::kButtons[MainMenuScreen::kBattle]));
    Tick();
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
    const Case cases[] = {
        { GameTypeScreen::kBack, { 137, 442 }, LauncherShell::kMainMenu },
        { GameTypeScreen::kBack, { 233, 469 }, LauncherShell::kMainMenu },
        { GameTypeScreen::kBack, { 234, 450 }, LauncherShell::kGameType },
        { GameTypeScreen::kBack, { 150, 470 }, LauncherShell::kGameType },
        { GameTypeScreen::kQuit, { 504, 469 }, LauncherShell::kQuit },
        { GameTypeScreen::kQuit, { 407, 450 }, LauncherShell::kGameType },
        { GameTypeScreen::kQuit, { 0, 0 }, LauncherShell::kGameType },
    };
    Open();
    Click(Centre(MainMenuScreen::kButtons[MainMenuScreen::kBattle]));
    Tick();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.release.x << "," << c.release.y);
        shell->RequestScreen(LauncherShell::kGameType);
        Press(Centre(GameTypeScreen::kButtons[c.button]));
        EXPECT_EQ(gameType->GetButton(c.button)->State(), 1);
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

} // namespace
