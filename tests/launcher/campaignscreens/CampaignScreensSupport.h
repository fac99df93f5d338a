/*
 * Builds the campaign screens inside a temporary folder, runs them on a headless picture host and
 * exposes helpers that click and read them. The constructor fills the folder with the demo's data
 * files and a chosen set of pictures. Open then builds a LauncherShell with the real select and
 * new-campaign screens, plus plain-colour screens for the main menu and campaign status, and
 * creates the host on it. Screen changes take effect only when the services' clock advances, so
 * Enter and the tests call Tick after each request. Text is read by replaying a screen's overlay
 * pass into a recording, not by reading pixels. SaveSingleCampaign reads `shell`, so it needs Open
 * first.
 */
#pragma once
// The campaign screens on the headless picture host: a shell with the select
// and new-campaign screens, stand-ins for the menu and status screens, the
// demo's text data and the campaign pictures in a fresh folder, and helpers
// to click in picture points and read what a screen writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestFiles.h"
#include "launcher/DemoLinkedCampaign.h"
#include "launcher/PictureHostTest.h"
#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/LinkedCampaign.h"
#include "launcher/campaignscreens/CampaignSelectScreen.h"
#include "launcher/campaignscreens/NewCampaignScreen.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/StreamPlayer.h"
#include "platform/testing/HeadlessPictureHost.h"
#include "platform/testing/HeadlessServices.h"

// Fills the whole back buffer with one colour. This gives the main-menu and status ids a screen,
// so a test can check that it arrived there without running those screens.
class StandInScreen final : public LauncherScreen {
public:
    explicit StandInScreen(platform::gfx::Pixel colour)
        : m_colour(colour)
    {
    }
    void OnPaint(platform::gfx::Surface& back) override { back.Fill(m_colour); }

private:
    platform::gfx::Pixel m_colour;
};

using Drawn = LauncherOverlay::DrawnText;

// Fixture shared by the campaign screen tests. Each test gets its own folder, services and audio,
// and the shell is created by Open or on the first Enter.
class CampaignScreensTest : public PictureHostTest {
protected:
    // These colours are compared with DrawnText::colour. kYellow is for most values and for the
    // selected list row, kNameYellow for the rank and commander name, and kTan for unselected list
    // rows.
    static constexpr platform::gfx::Pixel kYellow = platform::gfx::Rgb(200, 200, 0);
    static constexpr platform::gfx::Pixel kNameYellow = platform::gfx::Rgb(200, 210, 0);
    static constexpr platform::gfx::Pixel kTan = platform::gfx::Rgb(183, 170, 109);

    // Copies every regular demo file except sounds and the listed picture extensions, so the text
    // data is present but pictures are not. It then copies only the pictures the screens under
    // test draw.
    CampaignScreensTest()
    {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(DemoDataFolder())) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && extension != ".wav" && extension != ".bmp" && extension != ".bit"
                && extension != ".BMP")
                fs::copy_file(entry.path(), dir.Path() / entry.path().filename());
        }
        for (const char* picture : { "controls.bmp", "IDB_FONT.bmp", "CAMPCMDR.BMP", "NewCamp.bmp", "GermanLeaders.bmp",
                 "AmericanLeaders.bmp", "Orvette_patch.bmp" })
            fs::copy_file(DemoDataFolder() / picture, dir.Path() / picture);
        services.dialogs.SetTemplateFolder(fs::path(VELMORA_RESOURCE_DIR) / "dialogs");
    }
    // `host` is not declared here but is built on `*shell` and `services`, which belong to this
    // class and so are destroyed before it. Resetting `host` first stops it from outliving them.
    ~CampaignScreensTest() override { host.reset(); }

    // The shell on its host, on the main menu; the new-campaign screen
    // answers through `dialogs` when given.
    void Open(NewCampaignDialogs* dialogs = nullptr)
    {
        // Each Open replaces any earlier shell, so tests that start over reset `host` before this.
        shell = std::make_unique<LauncherShell>(services, player);
        shell->RegisterScreen(
            LauncherShell::kMainMenu, std::make_unique<StandInScreen>(platform::gfx::Rgb(10, 20, 30)));
        shell->RegisterScreen(
            LauncherShell::kCampaignStatus, std::make_unique<StandInScreen>(platform::gfx::Rgb(30, 20, 10)));
        auto select = std::make_unique<CampaignSelectScreen>(*shell);
        selectScreen = select.get();
        shell->RegisterScreen(CampaignSelectScreen::kId, std::move(select));
        auto fresh = std::make_unique<NewCampaignScreen>(*shell, dialogs);
        newScreen = fresh.get();
        shell->RegisterScreen(NewCampaignScreen::kId, std::move(fresh));
        // The host draws the shell's fixed-size picture on a 1280 by 1024 screen.
        host = std::make_unique<platform::testing::HeadlessPictureHost>(*shell, services,
            platform::Size { LauncherShell::kWidth, LauncherShell::kHeight }, platform::Size { 1280, 1024 });
        // The shell is started with "-i" before the host window is created.
        shell->Start("-i");
        ASSERT_TRUE(host->Create());
        services.screen.SetPointer({ 0, 0 });
    }
    void Enter(ScreenId id)
    {
        // A test may call Enter without calling Open first. The request takes effect on the next
        // tick, so the check comes after Tick.
        if (!shell)
            Open();
        shell->RequestScreen(id);
        Tick();
        ASSERT_EQ(shell->CurrentScreen(), id);
    }
    // Advances the clock by one shell timer period, which lets a requested screen change and other
    // timer work run once.
    void Tick() { services.AdvanceMs(LauncherShell::kTimerMs); }
    using PictureHostTest::Click;
    // Clicks the button's centre. For example, x 100 and w 40 give 120.
    void Click(const ButtonSpec& spec) { Click(spec.x + spec.w / 2, spec.y + spec.h / 2); }
    // The picture as last painted, without text.
    platform::gfx::Pixel Painted(int x, int y) const { return shell->BackBuffer().GetPixel(x, y); }
    // Whether a button's normal face is in the back buffer.
    bool IsButtonDrawn(const ButtonSpec& spec)
    {
        // The 2-pixel border is skipped, as are sheet pixels of value 0. The result is true only
        // if at least one pixel was compared and all of them match. A highlighted or missing
        // button gives a mismatch.
        const Image16& sheet = shell->ControlsSheet();
        int differ = 0;
        int same = 0;
        for (int y = 2; y < spec.h - 2; ++y)
            for (int x = 2; x < spec.w - 2; ++x) {
                const platform::gfx::Pixel face = sheet.Surface().GetPixel(spec.normalX + x, spec.normalY + y);
                if (face == 0)
                    continue;
                (Painted(spec.x + x, spec.y + y) == face ? same : differ) += 1;
            }
        return same > 0 && differ == 0;
    }
    template <class Screen> std::vector<::Drawn> TextOf(Screen& screen)
    {
        // Runs the screen's overlay pass on a blank surface of the shell's size with recording on.
        // It returns each text drawn, with its position and colour, in drawing order, and leaves
        // the back buffer untouched.
        platform::gfx::Surface picture(LauncherShell::kWidth, LauncherShell::kHeight, 0);
        LauncherOverlay overlay(picture, font);
        std::vector<::Drawn> drawn;
        overlay.RecordInto(&drawn);
        screen.OnOverlay(overlay);
        return drawn;
    }
    // A line as it shows in a field `width` pixels wide from its start.
    std::string Fitted(std::string_view text, int width) const
    {
        // Uses the shell's own text measure, so the expected cut matches the one the screen makes.
        return FitTextToWidth(text, width, [this](std::string_view t) { return shell->TextWidth(t); });
    }
    // Returns the first text at exactly (x, y), or nullopt. Callers that dereference it rely on
    // the text being there.
    static std::optional<::Drawn> At(const std::vector<::Drawn>& drawn, int x, int y)
    {
        for (const ::Drawn& each : drawn)
            if (each.x == x && each.y == y)
                return each;
        return std::nullopt;
    }

    // A single campaign's file, saved as the program saves it.
    void SaveSingleCampaign(const std::string& name, std::int32_t nation, std::int32_t portrait,
        const std::string& formationName, std::int32_t date, std::int32_t charSection = 0)
    {
        // The given date is both the start and the current date. The end date is fixed at 430817
        // and the shown date adds m_dayOffset 2. The formation id is the force's own id, so the
        // force is the commanded formation.
        CampaignContext& context = shell->Campaign();
        CampaignRecord record;
        record.m_name = name;
        record.m_nation = nation;
        record.m_enemyNation = 1;
        record.m_portrait = portrait;
        record.m_rank = 3;
        record.m_formationId = "B1012001";
        record.m_formationName = formationName;
        record.m_regionPrefix = "";
        record.m_startDate = date;
        record.m_currentDate = date;
        record.m_endDate = 430817;
        record.m_dayOffset = 2;
        record.m_charSection = charSection;
        record.m_commandLevel = 1;
        record.m_force = std::make_unique<UnitRecord>();
        record.m_force->m_id = "B1012001";
        record.m_force->m_number = 1;
        record.m_force->m_name = formationName;
        ASSERT_EQ(SaveCampaign(context, record), "");
    }
    // A linked campaign of the demo's chain, as a new one is written.
    void SaveLinkedCampaign(const std::string& name) { SaveDemoLinkedCampaign(shell->Campaign(), name + ".ccl"); }

    // `dir` comes before `services`, which is built on its path. Members are built in declaration
    // order, so this order must stay.
    TempDir dir;
    platform::testing::HeadlessServices services { dir.Path() };
    platform::audio::NullAudioDevice device;
    // The player plays through a null device and is driven by the services' dispatcher.
    platform::audio::StreamPlayer player { device, services.dispatcher };
    platform::gfx::Font font { LauncherOverlay::FontSpec() };
    std::unique_ptr<LauncherShell> shell;
    // These point into screens that `shell` owns. They are valid only while that shell lives, and
    // Open sets them again.
    CampaignSelectScreen* selectScreen = nullptr;
    NewCampaignScreen* newScreen = nullptr;
};
