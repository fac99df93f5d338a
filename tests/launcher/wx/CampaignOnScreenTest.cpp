// The campaign screens on the virtual display (1280 x 1024, the picture
// doubled below a 32-pixel band), through real input: from the empty select
// screen to a new campaign, its leader dialog answered with the keyboard
// and clicks (name typed, portrait stepped, level chosen), three
// organisation lists answered (the last with the arrow key), and back on the
// select screen the new campaign with its commander's portrait. Screenshots
// of both screens and both dialogs.

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaignscreens/CampaignDialogs.h"
#include "launcher/campaignscreens/CampaignSelectScreen.h"
#include "launcher/campaignscreens/NewCampaignScreen.h"
#include "launcher/shell/LauncherShell.h"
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
    explicit StandInScreen(gfx::Pixel colour)
        : m_colour(colour)
    {
    }
    void OnPaint(gfx::Surface& back) override { back.Fill(m_colour); }

private:
    gfx::Pixel m_colour;
};

void Screenshot(const std::string& name)
{
    if (const char* dir = std::getenv("VL_SCREENSHOT_DIR"))
        wx::ScreenGrab::SavePng({ 0, 0, 1280, 1024 }, fs::path(dir) / name);
}

wxPoint OnScreen(int x, int y) { return { 2 * x, 32 + 2 * y }; }

void ClickAt(wxPoint at)
{
    wxUIActionSimulator input;
    input.MouseMove(at.x, at.y);
    wxMilliSleep(20);
    input.MouseClick();
}

void ClickButton(const ButtonSpec& spec) { ClickAt(OnScreen(spec.x + spec.w / 2, spec.y + spec.h / 2)); }

wxPoint CentreOf(wxWindow* window)
{
    const wxRect r = window->GetScreenRect();
    return { r.GetX() + r.GetWidth() / 2, r.GetY() + r.GetHeight() / 2 };
}

// The dialog shown holding a control of that id and kind that no step has
// answered yet, or null.
constexpr const char* kAnswered = "answered";
template <class Control> wxDialog* ShownDialogWith(int id)
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsShown() && dialog->GetName() != kAnswered
            && dynamic_cast<Control*>(dialog->FindWindow(id)))
            return dialog;
    }
    return nullptr;
}

// Plays steps from inside the dialogs' modal loops, one a tick: each step
// returns true when it is done. Past its time it ends every dialog shown, so
// a stuck step fails the test instead of hanging it.
class DialogDriver final : public wxTimer {
public:
    void Notify() override
    {
        if (m_busy)
            return;
        if (++m_ticks > 200) {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
            return;
        }
        if (next >= steps.size())
            return;
        m_busy = true;
        if (steps[next]())
            ++next;
        m_busy = false;
    }
    std::vector<std::function<bool()>> steps;
    std::size_t next = 0;

private:
    bool m_busy = false;
    int m_ticks = 0;
};

TEST(CampaignOnScreen, ANewCampaignThroughItsDialogsThenOnTheSelectScreen)
{
    TempDir folder("vl-campaign-gui-");
    for (const auto& entry : fs::directory_iterator(VL_DATA_DIR))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), folder.Path() / entry.path().filename());
    // Small orders of battle whose lists are known.
    folder.Write("Campaign10.OOB",
        "42 11 45 5 K1052001 II Corps\n42 11 45 5 P10404 Corps Headquarters\n"
        "42 11 45 5 D1042001 1st Infantry Division\n\n42 11 45 5 K1052006 V Corps\n");
    folder.Write("Division10.OOB",
        "42 11 45 5 D1042001 1st Infantry Division\n42 11 45 5 P10403 Division Headquarters\n"
        "42 11 45 5 R1022001 16th Infantry Regiment\n42 11 45 5 R1022002 26th Infantry Regiment\n");
    folder.Write("Regiment10.OOB",
        "42 11 45 5 R1022001 16th Infantry Regiment\n42 11 45 5 P10402 Regiment Headquarters\n\n"
        "42 11 45 5 R1022002 26th Infantry Regiment\n42 11 45 5 P10402 Regiment Headquarters\n");

    wx::WxServices services(folder.Path(), "Velmora");
    services.dialogs.SetTemplateFolder(fs::path(VELMORA_RESOURCE_DIR) / "dialogs");
    audio::NullAudioDevice device;
    audio::StreamPlayer player(device, services.dispatcher);
    LauncherShell shell(services, player);
    shell.RegisterScreen(LauncherShell::kMainMenu, std::make_unique<StandInScreen>(gfx::Rgb(40, 60, 90)));
    shell.RegisterScreen(LauncherShell::kCampaignStatus, std::make_unique<StandInScreen>(gfx::Rgb(90, 60, 40)));
    shell.RegisterScreen(CampaignSelectScreen::kId, std::make_unique<CampaignSelectScreen>(shell));
    auto made = std::make_unique<NewCampaignScreen>(shell);
    NewCampaignScreen& newScreen = *made;
    shell.RegisterScreen(NewCampaignScreen::kId, std::move(made));
    shell.Start("-i");

    auto* frame = new wx::PictureFrame(shell, services, { LauncherShell::kWidth, LauncherShell::kHeight });
    ASSERT_TRUE(frame->CreateFrame("Brindlewick"));
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    PumpFor(300);
    ASSERT_EQ(frame->Layout().factor, 2);

    shell.RequestScreen(CampaignSelectScreen::kId);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == CampaignSelectScreen::kId; }));
    PumpFor(300);
    ClickButton(CampaignSelectScreen::kButtons[CampaignSelectScreen::kNewCampaign]);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == NewCampaignScreen::kId; }));
    PumpFor(300);
    // Regiment, by the level arrow.
    ClickButton(NewCampaignScreen::kButtons[NewCampaignScreen::kLevel]);
    ASSERT_TRUE(PumpUntil([&] { return newScreen.Choices()->m_commandLevel == 2; }));
    PumpFor(300);
    {
        const Image16 backdrop(services, "NewCamp.bmp");
        auto grab = wx::ScreenGrab::Grab({ 0, 0, 1280, 1024 });
        ASSERT_TRUE(grab);
        EXPECT_EQ(grab->GetPixel(OnScreen(320, 60).x, OnScreen(320, 60).y), backdrop.Surface().GetPixel(320, 60));
        Screenshot("campaign-new.png");
    }

    DialogDriver driver;
    int seen = 0;
    bool leaderCentred = false;
    std::string typed;
    int listsShown = 0;
    auto& steps = driver.steps;
    // The leader dialog: the name typed over the proposal.
    steps.push_back([&] {
        wxDialog* dialog = ShownDialogWith<wxTextCtrl>(LeaderDialogWindow::kNameEdit);
        if (!dialog || ++seen < 3)
            return false;
        leaderCentred = std::abs(dialog->GetScreenRect().GetX() + dialog->GetSize().x / 2 - 640) <= 2;
        Screenshot("leader-dialog.png");
        ClickAt(CentreOf(dialog->FindWindow(LeaderDialogWindow::kNameEdit)));
        wxUIActionSimulator input;
        input.Char('A', wxMOD_CONTROL);
        input.Text("Hal Brenner");
        return true;
    });
    // Three portraits on with the stepper's right arrow, one back with its
    // left, then Hard and OK.
    for (const bool right : { true, true, true, false }) {
        steps.push_back([&, right] {
            wxDialog* dialog = ShownDialogWith<wxTextCtrl>(LeaderDialogWindow::kNameEdit);
            if (!dialog)
                return false;
            typed
                = static_cast<wxTextCtrl*>(dialog->FindWindow(LeaderDialogWindow::kNameEdit))->GetValue().ToStdString();
            const wxRect stepper = dialog->FindWindow(LeaderDialogWindow::kPortraitStepper)->GetScreenRect();
            // The arrows sit at the right end, each about as wide as high.
            const int h = stepper.GetHeight();
            ClickAt({ stepper.GetRight() - (right ? h / 2 : h + h / 2), stepper.GetY() + h / 2 });
            return true;
        });
    }
    steps.push_back([&] {
        wxDialog* dialog = ShownDialogWith<wxTextCtrl>(LeaderDialogWindow::kNameEdit);
        if (!dialog)
            return false;
        const wxRect hard = dialog->FindWindow(LeaderDialogWindow::kHard)->GetScreenRect();
        ClickAt({ hard.GetX() + 8, hard.GetY() + hard.GetHeight() / 2 });
        return true;
    });
    steps.push_back([&] {
        wxDialog* dialog = ShownDialogWith<wxTextCtrl>(LeaderDialogWindow::kNameEdit);
        if (!dialog)
            return false;
        Screenshot("leader-dialog-answered.png");
        dialog->SetName(kAnswered);
        ClickAt(CentreOf(dialog->FindWindow(wxID_OK)));
        return true;
    });
    // Three lists: the first row twice, then the second by the arrow key.
    for (int list = 0; list < 3; ++list) {
        steps.push_back([&, list, ticks = 0]() mutable {
            wxDialog* dialog = ShownDialogWith<wxListBox>(OrganizationDialogWindow::kFormationList);
            if (!dialog || ++ticks < 3)
                return false;
            ++listsShown;
            auto* box = static_cast<wxListBox*>(dialog->FindWindow(OrganizationDialogWindow::kFormationList));
            if (list == 0)
                Screenshot("organisation-dialog.png");
            if (list == 2) {
                const wxRect r = box->GetScreenRect();
                ClickAt({ r.GetX() + 30, r.GetY() + 10 });
                wxUIActionSimulator input;
                input.Char(WXK_DOWN);
                return true;
            }
            dialog->SetName(kAnswered);
            ClickAt(CentreOf(dialog->FindWindow(wxID_OK)));
            return true;
        });
    }
    steps.push_back([&] {
        wxDialog* dialog = ShownDialogWith<wxListBox>(OrganizationDialogWindow::kFormationList);
        if (!dialog)
            return false;
        auto* box = static_cast<wxListBox*>(dialog->FindWindow(OrganizationDialogWindow::kFormationList));
        if (box->GetSelection() != 1)
            return false;
        dialog->SetName(kAnswered);
        ClickAt(CentreOf(dialog->FindWindow(wxID_OK)));
        return true;
    });
    driver.Start(150);
    ClickButton(NewCampaignScreen::kButtons[NewCampaignScreen::kCreate]);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == LauncherShell::kCampaignStatus; }, 30000))
        << "step " << driver.next << " of " << steps.size();
    driver.Stop();
    EXPECT_TRUE(leaderCentred);
    EXPECT_EQ(typed, "Hal Brenner");
    EXPECT_EQ(listsShown, 3);

    const CampaignRecord& campaign = shell.Campaign().g_campaign;
    EXPECT_EQ(campaign.m_name, "Hal Brenner");
    EXPECT_EQ(campaign.m_portrait, 2);
    EXPECT_EQ(campaign.m_generatorValue, 2);
    EXPECT_EQ(campaign.m_formationId, "R1022002");
    EXPECT_TRUE(fs::exists(folder.Path("Hal Brenner.ccd")));

    // The select screen lists it with its commander.
    shell.RequestScreen(CampaignSelectScreen::kId);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == CampaignSelectScreen::kId; }));
    PumpFor(400);
    {
        const Image16 sheet(services, "AmericanLeaders.bmp");
        auto grab = wx::ScreenGrab::Grab({ 0, 0, 1280, 1024 });
        ASSERT_TRUE(grab);
        const wxPoint face = OnScreen(52 + 66, 170 + 50);
        EXPECT_EQ(grab->GetPixel(face.x, face.y), sheet.Surface().GetPixel(2 * 132 + 66, 50)) << "portrait 2";
        Screenshot("campaign-select.png");
    }
    ClickButton(CampaignSelectScreen::kButtons[CampaignSelectScreen::kBack]);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == LauncherShell::kMainMenu; }));
    frame->wxFrame::Close();
    PumpFor(100);
}

} // namespace
