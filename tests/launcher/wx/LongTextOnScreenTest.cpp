// The launcher's longest texts on the virtual display (1280 x 1024, the
// picture doubled below a 32-pixel band), through real clicks: the chooser
// on a battle whose title, note and date run to 200 characters and whose
// description to 2000, its entries and description stepped by their
// arrows; a campaign's status screen with a name and a unit of 200
// characters; the briefing of 2000 characters with its map, scrolled; the
// new campaign screen with each campaign's description. Each waits for the
// screen to show what the shell painted, checks that nothing was written
// beside the fields (over the arrows and lamps), and is saved as a
// screenshot.

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "TempDir.h"
#include "launcher/campaign/setup/NewCampaign.h"
#include "launcher/campaign/setup/SetupTestSupport.h"
#include "launcher/campaignscreens/BriefingScreen.h"
#include "launcher/campaignscreens/CampaignStatusScreen.h"
#include "launcher/campaignscreens/NewCampaignScreen.h"
#include "launcher/shell/LauncherShell.h"
#include "launcher/shell/ScenarioChooserScreen.h"
#include "launcher/wx/DialogOverPicture.h"
#include "mapview/wx/Pump.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/StreamPlayer.h"
#include "platform/wx/PictureFrame.h"
#include "platform/wx/ScreenGrab.h"
#include "platform/wx/WxServices.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

class StandInScreen final : public LauncherScreen {
public:
    void OnPaint(gfx::Surface& back) override { back.Fill(gfx::Rgb(40, 60, 90)); }
};

void Screenshot(const std::string& name)
{
    if (const char* dir = std::getenv("VL_SCREENSHOT_DIR"))
        wx::ScreenGrab::SavePng({ 0, 0, 1280, 1024 }, fs::path(dir) / name);
}

wxPoint OnScreen(int x, int y) { return { 2 * x, 32 + 2 * y }; }

void ClickAt(const ButtonSpec& spec)
{
    wxUIActionSimulator input;
    const wxPoint at = OnScreen(spec.x + spec.w / 2, spec.y + spec.h / 2);
    input.MouseMove(at.x, at.y);
    input.MouseClick();
}

// Words of every width, and one wider than any field.
std::string LongText(std::size_t length)
{
    static const char* const kWords[] = { "The", "Grenadiers", "WWWWWWWW", "hold", "Saint-Ovrin's", "bridge,",
        "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", "while", "a", "rearguard", "waits." };
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i)
        text += std::string(text.empty() ? "" : " ") + kWords[i % std::size(kWords)];
    return text.substr(0, length);
}

class LongTextOnScreen : public ::testing::Test {
protected:
    LongTextOnScreen()
    {
        for (const auto& entry : fs::directory_iterator(VL_DATA_DIR))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), folder.Path() / entry.path().filename());
        // The demo battle with a title, a note and a date of 200
        // characters and a description of 2000.
        std::ifstream in(folder.Path("demo.scn"), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t titleStart = text.find('\n') + 1;
        text.replace(titleStart, text.find('\n', titleStart) - titleStart, LongText(200));
        const std::size_t end = text.rfind("\n-1\n");
        std::size_t at = end;
        for (int skip = 0; skip < 3; ++skip)
            at = text.find('\n', at + 1);
        text = text.substr(0, at + 1) + LongText(200) + "\n6 Jun 1944 " + LongText(180) + "\n" + LongText(2000) + "\n";
        folder.Write(kLongFile, text);
    }

    void Open()
    {
        shell.RegisterScreen(LauncherShell::kMainMenu, std::make_unique<StandInScreen>());
        auto chooserScreen = std::make_unique<ScenarioChooserScreen>(shell);
        chooser = chooserScreen.get();
        shell.RegisterScreen(LauncherShell::kScenarioChooser, std::move(chooserScreen));
        auto status = std::make_unique<CampaignStatusScreen>(shell);
        statusScreen = status.get();
        shell.RegisterScreen(CampaignStatusScreen::kId, std::move(status));
        auto briefing = std::make_unique<BriefingScreen>(shell);
        briefingScreen = briefing.get();
        shell.RegisterScreen(BriefingScreen::kId, std::move(briefing));
        auto fresh = std::make_unique<NewCampaignScreen>(shell);
        newScreen = fresh.get();
        shell.RegisterScreen(NewCampaignScreen::kId, std::move(fresh));
        shell.Start("-i");
        ASSERT_TRUE(launcher_dialogs::WaitForWindowManager());
        frame = new wx::PictureFrame(shell, services, { LauncherShell::kWidth, LauncherShell::kHeight });
        ASSERT_TRUE(frame->CreateFrame("Velmora"));
        wxTheApp->SetTopWindow(frame);
        frame->Show();
        ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
        ASSERT_TRUE(PumpUntil([&] { return ShowsLastPaint(); }));
        ASSERT_EQ(frame->CurrentLayout().factor, 2);
    }
    ~LongTextOnScreen() override
    {
        if (frame)
            frame->Destroy();
        PumpUntil([] { return wxTopLevelWindows.IsEmpty(); });
    }

    // The screen shows the shell's last paint: off the text fields (most
    // of a coarse grid) the screen is the back buffer.
    bool ShowsLastPaint()
    {
        const auto grab = wx::ScreenGrab::Grab({ 0, 0, 1280, 1024 });
        if (!grab)
            return false;
        int same = 0;
        int all = 0;
        for (int y = 3; y < LauncherShell::kHeight; y += 9)
            for (int x = 3; x < LauncherShell::kWidth; x += 9) {
                const wxPoint at = OnScreen(x, y);
                same += grab->GetPixel(at.x, at.y) == shell.BackBuffer().GetPixel(x, y);
                ++all;
            }
        return same * 10 >= all * 7;
    }
    // Switches to a screen and waits until it shows.
    void Enter(ScreenId id)
    {
        shell.RequestScreen(id);
        ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == id; }));
        ASSERT_TRUE(PumpUntil([&] { return ShowsLastPaint(); }));
    }
    // A real click on a button, then the wait for what it changes and for
    // the screen to show the paint after it.
    template <class Changed> void ClickAndWait(const ButtonSpec& spec, Changed changed)
    {
        const int paints = shell.PaintCount();
        ClickAt(spec);
        ASSERT_TRUE(PumpUntil(changed)) << "clicked at " << spec.x << "," << spec.y << " on screen "
                                        << shell.CurrentScreen() << ", line "
                                        << shell.m_wrappedLineTable.m_firstWrappedLine;
        ASSERT_TRUE(PumpUntil([&] { return shell.PaintCount() > paints && ShowsLastPaint(); }));
    }
    // Nothing written in the picture's columns `left` to `right` between
    // `top` and `bottom`: the screen is the back buffer there.
    void ExpectUnwritten(int left, int top, int right, int bottom, const char* where)
    {
        const auto grab = wx::ScreenGrab::Grab({ 0, 0, 1280, 1024 });
        ASSERT_TRUE(grab);
        int written = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const wxPoint at = OnScreen(x, y);
                written += grab->GetPixel(at.x, at.y) != shell.BackBuffer().GetPixel(x, y);
            }
        EXPECT_EQ(written, 0) << where;
    }

    static constexpr const char* kLongFile = "A rearguard on the high ground north of the river at dawn.scn";
    TempDir folder { "vl-long-text-gui-" };
    wx::WxServices services { folder.Path(), "Velmora" };
    audio::NullAudioDevice device;
    audio::StreamPlayer player { device, services.dispatcher };
    LauncherShell shell { services, player };
    wx::PictureFrame* frame = nullptr;
    ScenarioChooserScreen* chooser = nullptr;
    CampaignStatusScreen* statusScreen = nullptr;
    BriefingScreen* briefingScreen = nullptr;
    NewCampaignScreen* newScreen = nullptr;
};

TEST_F(LongTextOnScreen, ChooserStatusBriefingAndNewCampaign)
{
    services.dialogs.SetTemplateFolder(fs::path(VELMORA_RESOURCE_DIR) / "dialogs");
    Open();

    // The chooser: on to the long battle by the arrow.
    shell.m_newGame = true;
    shell.m_gameTypeLetter = 'S';
    Enter(LauncherShell::kScenarioChooser);
    using B = ScenarioChooserScreen;
    const auto& entries = shell.m_scenarioList.entries;
    ASSERT_EQ(entries.size(), 3u);
    for (int step = 0; step < 3 && entries[std::size_t(chooser->SelectedEntry())].name != kLongFile; ++step) {
        const int from = chooser->SelectedEntry();
        ClickAndWait(B::kButtons[B::kNextEntry], [&] { return chooser->SelectedEntry() == from + 1; });
    }
    ASSERT_EQ(entries[std::size_t(chooser->SelectedEntry())].name, kLongFile);
    // Nothing over the list's and the description's arrows, nor past the
    // facts' fields onto the sort lamps.
    ExpectUnwritten(298, 102, 330, 236, "right of the list");
    ExpectUnwritten(298, 269, 330, 405, "right of the description");
    ExpectUnwritten(600, 240, 640, 445, "right of the facts");
    Screenshot("velmora-chooser-long.png");
    for (int line = 1; line <= 3; ++line)
        ClickAndWait(
            B::kButtons[B::kDescriptionDown], [&] { return shell.m_wrappedLineTable.m_firstWrappedLine == line; });
    ExpectUnwritten(298, 269, 330, 405, "right of the description, scrolled");
    Screenshot("velmora-chooser-long-scrolled.png");

    // A campaign whose commander and unit have names of 200 characters.
    NewCampaignChoices choices(shell.Campaign());
    ScriptedDialogs answers;
    answers.leaderName = "Hal Brenner";
    answers.organisationType = 0;
    answers.rowIds = { "K1050001", "D1040001", "R1020001", "B1010001" };
    ASSERT_TRUE(CreateNewCampaign(shell.Campaign(), choices, shell.Generator().levelRolls, answers));
    CampaignRecord& campaign = shell.Campaign().g_campaign;
    campaign.m_name = LongText(200);
    campaign.m_formationName = LongText(200);
    Enter(CampaignStatusScreen::kId);
    ExpectUnwritten(320, 260, 334, 460, "right of the commander's fields");
    Screenshot("velmora-status.png");

    // The briefing with its map, scrolled by its arrow.
    WrapTextToWidth(LongText(2000), BriefingScreen::kTextWidth, shell.m_wrappedLineTable);
    Enter(BriefingScreen::kId);
    ASSERT_TRUE(briefingScreen->HasMap());
    const BriefingScreen::Layout& layout = briefingScreen->CurrentLayout();
    for (int line = 1; line <= 2; ++line)
        ClickAndWait(layout.lineDown, [&] { return briefingScreen->FirstShownLine() == line; });
    ExpectUnwritten(596, 13, 640, 108, "over the briefing's arrows and past its field");
    Screenshot("velmora-briefing.png");

    // New campaign: each campaign's description, scrolled.
    Enter(NewCampaignScreen::kId);
    using N = NewCampaignScreen;
    ClickAndWait(N::kButtons[N::kTextDown], [&] { return shell.m_wrappedLineTable.m_firstWrappedLine == 1; });
    ExpectUnwritten(288, 228, 320, 394, "right of the description");
    Screenshot("velmora-new-campaign.png");
}

} // namespace
