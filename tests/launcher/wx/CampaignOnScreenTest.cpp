// The campaign screens on the virtual display (1280 x 1024, the picture
// doubled below a 32-pixel band), through real input: from the empty select
// screen to a new campaign, its leader dialog answered with the keyboard
// and clicks (name typed, portrait stepped, level chosen), three
// organisation lists answered (the last with the arrow key), and back on the
// select screen the new campaign with its commander's portrait. Screenshots
// of both screens and both dialogs; on both screens every field stands
// inside the frame, the leader dialog's OK stands centred under both its
// columns, and each organisation list names the level it chooses. Then a
// campaign's review and fate screens, the briefing's map with the marker on
// a battle's place and every name of the map uncovered, and the replacement
// dialog, its up arrow clicked. The replacement list of a larger company
// scrolled by the wheel stays where it shows while + is pressed again and
// again: the clicked platoon stays under the pointer. Last, a leader's name
// with an accented letter accepted, the organisation list then closed by its
// close box with no message and no file, and the review of the demo chain's
// battalion with its long names.

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/CampaignTables.h"
#include "launcher/campaign/LinkedCampaign.h"
#include "launcher/campaign/setup/NewCampaign.h"
#include "launcher/campaignscreens/BriefingScreen.h"
#include "launcher/campaignscreens/CampaignDialogs.h"
#include "launcher/campaignscreens/CampaignSelectScreen.h"
#include "launcher/campaignscreens/CampaignStatusScreen.h"
#include "launcher/campaignscreens/CommandReviewScreen.h"
#include "launcher/campaignscreens/FateScreen.h"
#include "launcher/campaignscreens/NewCampaignScreen.h"
#include "launcher/campaignscreens/ReplacementDialog.h"
#include "launcher/shell/LauncherShell.h"
#include "launcher/wx/DialogOverPicture.h"
#include "launcher/wx/FrameOnScreen.h"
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

// The demo data's files, into a test's own folder.
void CopyDataFiles(const TempDir& folder)
{
    for (const auto& entry : fs::directory_iterator(VL_DATA_DIR))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), folder.Path() / entry.path().filename());
}

// The launcher's services and shell on a data folder, the campaign
// screens' dialogs from the resources, no sound, and a stand-in main menu.
struct CampaignLauncher {
    explicit CampaignLauncher(const fs::path& data)
        : services(data, "Velmora")
        , player(device, services.dispatcher)
        , shell(services, player)
    {
        services.dialogs.SetTemplateFolder(fs::path(VELMORA_RESOURCE_DIR) / "dialogs");
        shell.RegisterScreen(LauncherShell::kMainMenu, std::make_unique<StandInScreen>(gfx::Rgb(40, 60, 90)));
    }
    wx::WxServices services;
    audio::NullAudioDevice device;
    audio::StreamPlayer player;
    LauncherShell shell;
};

// The launcher's picture frame, shown on the display as the program shows it.
void ShowLauncherFrame(LauncherShell& shell, wx::WxServices& services, wx::PictureFrame*& frame)
{
    frame = new wx::PictureFrame(shell, services, { LauncherShell::kWidth, LauncherShell::kHeight });
    ASSERT_TRUE(frame->CreateFrame("Brindlewick"));
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    PumpFor(300);
}

TEST(CampaignOnScreen, ANewCampaignThroughItsDialogsThenOnTheSelectScreen)
{
    TempDir folder("vl-campaign-gui-");
    CopyDataFiles(folder);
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

    CampaignLauncher launcher(folder.Path());
    wx::WxServices& services = launcher.services;
    LauncherShell& shell = launcher.shell;
    shell.RegisterScreen(LauncherShell::kCampaignStatus, std::make_unique<StandInScreen>(gfx::Rgb(90, 60, 40)));
    shell.RegisterScreen(CampaignSelectScreen::kId, std::make_unique<CampaignSelectScreen>(shell));
    auto made = std::make_unique<NewCampaignScreen>(shell);
    NewCampaignScreen& newScreen = *made;
    shell.RegisterScreen(NewCampaignScreen::kId, std::move(made));
    shell.Start("-i");
    ASSERT_TRUE(launcher_dialogs::WaitForWindowManager());

    wx::PictureFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowLauncherFrame(shell, services, frame));
    ASSERT_EQ(frame->CurrentLayout().factor, 2);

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
        EXPECT_EQ(launcher_frames::FirstPointNearFrame(*grab), (Point { -1, -1 })) << "new campaign";
        Screenshot("campaign-new.png");
        Screenshot("velmora-fields-new-campaign.png");
    }

    DialogDriver driver;
    int seen = 0;
    bool leaderCentred = false;
    std::string leaderTitle;
    wxRect leaderClient, leaderOk, leaderColumns;
    std::vector<std::string> stepTexts;
    bool organisationCentred = false;
    std::string organisationTitle;
    std::string typed;
    int listsShown = 0;
    auto& steps = driver.steps;
    // The leader dialog: the name typed over the proposal.
    steps.push_back([&] {
        wxDialog* dialog = ShownDialogWith<wxTextCtrl>(LeaderDialogWindow::kNameEdit);
        if (!dialog || ++seen < 3)
            return false;
        // Placed where it belongs, given a few seconds.
        leaderCentred = launcher_dialogs::CentredOverPicture("Leader Dialog", *frame);
        if (!leaderCentred && seen < 60)
            return false;
        leaderTitle = dialog->GetTitle().ToStdString();
        leaderClient = wxRect(dialog->ClientToScreen(wxPoint(0, 0)), dialog->GetClientSize());
        leaderOk = dialog->FindWindow(wxID_OK)->GetScreenRect();
        for (const int id : { LeaderDialogWindow::kInfantry, LeaderDialogWindow::kTank, LeaderDialogWindow::kEasy,
                 LeaderDialogWindow::kImpossible })
            leaderColumns.Union(dialog->FindWindow(id)->GetScreenRect());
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
        Screenshot("velmora-leader.png");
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
            if (list == 0) {
                organisationCentred = launcher_dialogs::CentredOverPicture("Select Organization", *frame);
                if (!organisationCentred && ticks < 60)
                    return false;
                organisationTitle = dialog->GetTitle().ToStdString();
                Screenshot("organisation-dialog.png");
                Screenshot("velmora-organisation.png");
            }
            ++listsShown;
            if (auto* step = dynamic_cast<wxStaticText*>(dialog->FindWindow(OrganizationDialogWindow::kStepText)))
                stepTexts.push_back(step->GetLabel().ToStdString());
            auto* box = static_cast<wxListBox*>(dialog->FindWindow(OrganizationDialogWindow::kFormationList));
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
    EXPECT_EQ(leaderTitle, "Leader Dialog");
    EXPECT_TRUE(organisationCentred);
    EXPECT_EQ(organisationTitle, "Select Organization");
    EXPECT_EQ(typed, "Hal Brenner");
    EXPECT_EQ(listsShown, 3);
    // OK under both columns, in the middle, with no empty field below it.
    EXPECT_GT(leaderOk.GetTop(), leaderColumns.GetBottom());
    EXPECT_NEAR(leaderOk.GetX() + leaderOk.GetWidth() / 2, leaderClient.GetX() + leaderClient.GetWidth() / 2, 4);
    EXPECT_LE(leaderClient.GetBottom() - leaderOk.GetBottom(), 24);
    EXPECT_GE(leaderClient.GetBottom() - leaderOk.GetBottom(), 4);
    // Each step names its level: the corps, the division, the regiment.
    EXPECT_EQ(
        stepTexts, (std::vector<std::string> { "Choose the corps:", "Choose the division:", "Choose the regiment:" }));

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
        EXPECT_EQ(launcher_frames::FirstPointNearFrame(*grab), (Point { -1, -1 })) << "campaign select";
        Screenshot("campaign-select.png");
        Screenshot("velmora-campaign-select.png");
        Screenshot("velmora-fields-campaign-select.png");
    }
    ClickButton(CampaignSelectScreen::kButtons[CampaignSelectScreen::kBack]);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == LauncherShell::kMainMenu; }));
    frame->wxFrame::Close();
    PumpFor(100);
}

// The new-campaign dialogs answered without windows: the name proposed, the
// first formation of each list.
class FirstRowDialogs final : public NewCampaignDialogs {
public:
    bool RunLeaderDialog(LeaderDialog& dialog) override
    {
        if (!name.empty())
            dialog.SetName(name);
        return dialog.PressOk();
    }
    int ChooseFormationRow(const std::vector<FormationListRow>&, bool) override { return 0; }
    bool AnswerNoLowerLevel() override { return false; }
    std::optional<std::string> ChooseLinkedCampaignFile() override { return std::nullopt; }
    // Empty: the name proposed.
    std::string name;
};

// The first clock time from `from` on whose fate roll is a wound (a
// captured or killed commander ends the campaign with a message box).
std::int64_t WoundingTime(std::int64_t from)
{
    for (;; ++from) {
        LauncherRandom random;
        random.SetTimeSource([from] { return from; });
        random.SeedRandom();
        if (random.RollRandom(100) >= 41)
            return from;
    }
}

TEST(CampaignOnScreen, TheReviewAndFateScreensAndTheReplacementDialog)
{
    TempDir folder("vl-campaign-play-gui-");
    CopyDataFiles(folder);
    CampaignLauncher launcher(folder.Path());
    wx::WxServices& services = launcher.services;
    LauncherShell& shell = launcher.shell;
    const std::int64_t time = WoundingTime(1700000000);
    shell.Random().SetTimeSource([time] { return time; });
    shell.RegisterScreen(CampaignStatusScreen::kId, std::make_unique<CampaignStatusScreen>(shell));
    auto review = std::make_unique<CommandReviewScreen>(shell);
    CommandReviewScreen& reviewScreen = *review;
    shell.RegisterScreen(CommandReviewScreen::kId, std::move(review));
    shell.RegisterScreen(FateScreen::kId, std::make_unique<FateScreen>(shell));
    shell.RegisterScreen(BriefingScreen::kId, std::make_unique<BriefingScreen>(shell));
    shell.Start("-i");
    FirstRowDialogs answers;
    NewCampaignChoices choices(shell.Campaign());
    ASSERT_TRUE(CreateNewCampaign(shell.Campaign(), choices, shell.Generator().levelRolls, answers));
    ASSERT_TRUE(launcher_dialogs::WaitForWindowManager());

    wx::PictureFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowLauncherFrame(shell, services, frame));

    // The review: the force's lines over its backdrop.
    shell.RequestScreen(CommandReviewScreen::kId);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == CommandReviewScreen::kId; }));
    PumpFor(400);
    EXPECT_FALSE(reviewScreen.Lines().empty());
    {
        const Image16 backdrop(services, "ReviewComm.bmp");
        auto grab = wx::ScreenGrab::Grab({ 0, 0, 1280, 1024 });
        ASSERT_TRUE(grab);
        EXPECT_EQ(grab->GetPixel(OnScreen(320, 40).x, OnScreen(320, 40).y), backdrop.Surface().GetPixel(320, 40));
        EXPECT_EQ(launcher_frames::FirstPointNearFrame(*grab), (Point { -1, -1 })) << "review";
        Screenshot("campaign-review.png");
    }
    ClickButton(CommandReviewScreen::kButtons[CommandReviewScreen::kBack]);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == CampaignStatusScreen::kId; }));

    // A hit commander, wounded: his picture and the text.
    const std::int32_t date = shell.Campaign().g_campaign.m_currentDate;
    shell.m_fateCommanderHit = true;
    shell.RequestScreen(FateScreen::kId);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == FateScreen::kId; }));
    PumpFor(400);
    EXPECT_GT(shell.Campaign().g_campaign.m_currentDate, date) << "a wound costs months";
    {
        const Image16 wound(services, "Wound10.bmp");
        auto grab = wx::ScreenGrab::Grab({ 0, 0, 1280, 1024 });
        ASSERT_TRUE(grab);
        const wxPoint at = OnScreen(167 + 133, 30 + 116);
        EXPECT_EQ(grab->GetPixel(at.x, at.y), wound.Surface().GetPixel(133, 116));
        EXPECT_EQ(launcher_frames::FirstPointNearFrame(*grab), (Point { -1, -1 })) << "fate";
        Screenshot("campaign-fate.png");
    }
    ClickButton(FateScreen::kContinueButton);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == CampaignStatusScreen::kId; }));
    PumpFor(300);
    Screenshot("velmora-campaign-status.png");

    // The briefing: the map with the marker on a battle's place among
    // Kasserine's; no marker pixel lands on a name's letters.
    SetMapMarker(shell.Campaign(), 201, 236);
    WrapTextToWidth("The battalion holds the pass below Kasserine against an armoured attack from the east.",
        BriefingScreen::kTextWidth, shell.m_wrappedLineTable);
    shell.RequestScreen(BriefingScreen::kId);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == BriefingScreen::kId; }));
    PumpFor(400);
    {
        const Image16 map(services, "Tunisia and Sicily 1943-map.bmp");
        ASSERT_TRUE(map.HasPixels());
        auto grab = wx::ScreenGrab::Grab({ 0, 0, 1280, 1024 });
        ASSERT_TRUE(grab);
        // The names' inks: the K of KASSERINE below its places, the M of
        // MALTA on the sea.
        const gfx::Pixel ink = map.Surface().GetPixel(164, 252);
        const gfx::Pixel seaInk = map.Surface().GetPixel(475, 160);
        int marker = 0, overNames = 0, inked = 0;
        for (int y = 0; y < BriefingScreen::kMapHeight; ++y)
            for (int x = 0; x < BriefingScreen::kMapWidth; ++x) {
                const gfx::Pixel under = map.Surface().GetPixel(x, y);
                const wxPoint at = OnScreen(9 + x, 108 + y);
                const bool name = under == ink || under == seaInk;
                inked += name;
                if (grab->GetPixel(at.x, at.y) == under)
                    continue;
                ++marker;
                overNames += name;
            }
        EXPECT_GT(marker, 10) << "the marker shows";
        EXPECT_GT(inked, 500) << "the names' letters found";
        EXPECT_EQ(overNames, 0) << "marker pixels over a name";
        EXPECT_EQ(launcher_frames::FirstPointNearFrame(*grab, launcher_frames::kBevelFrame, false), (Point { -1, -1 }))
            << "briefing";
        Screenshot("velmora-briefing-labels.png");
    }
    shell.RequestScreen(CampaignStatusScreen::kId);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == CampaignStatusScreen::kId; }));
    PumpFor(300);

    // The replacement dialog over a company with two platoons under
    // strength: the first row gets one replacement by the up arrow.
    UnitRecord company;
    company.m_id = "C1000001";
    company.m_role = 2;
    auto platoon = [](std::int32_t number, const char* leader, std::int32_t strength) {
        auto unit = std::make_unique<UnitRecord>();
        unit->m_id = "P1010101";
        unit->m_number = number;
        unit->m_leader = leader;
        unit->m_strength = strength;
        unit->m_fullStrength = 4;
        unit->m_morale = 6;
        return unit;
    };
    company.m_firstChild = platoon(11, "Lt. Ames", 2);
    company.m_firstChild->m_nextSibling = platoon(12, "Lt. Baker", 3);
    PlatoonRoster roster(&company, RosterMode::kReplacements);
    DialogDriver driver;
    std::string strengthAfter;
    driver.steps.push_back([&, ticks = 0]() mutable {
        wxDialog* dialog = ShownDialogWith<wxListBox>(ReplacementDialogWindow::kPlatoonList);
        if (!dialog || ++ticks < 3)
            return false;
        const wxRect arrows = dialog->FindWindow(ReplacementDialogWindow::kStepper)->GetScreenRect();
        ClickAt({ arrows.GetX() + arrows.GetWidth() / 2, arrows.GetY() + arrows.GetHeight() / 4 });
        return true;
    });
    driver.steps.push_back([&, ticks = 0]() mutable {
        wxDialog* dialog = ShownDialogWith<wxListBox>(ReplacementDialogWindow::kPlatoonList);
        if (!dialog || ++ticks < 3)
            return false;
        strengthAfter = static_cast<wxStaticText*>(dialog->FindWindow(ReplacementDialogWindow::kPointsLabel))
                            ->GetLabel()
                            .ToStdString();
        Screenshot("replacement-dialog.png");
        dialog->SetName(kAnswered);
        ClickAt(CentreOf(dialog->FindWindow(wxID_OK)));
        return true;
    });
    driver.Start(150);
    const std::int32_t left = RunReplacementDialog(roster, 3, MakeReplacementChooser(shell));
    driver.Stop();
    EXPECT_EQ(strengthAfter, "Total Replacement Points: 2");
    EXPECT_EQ(left, 2);
    frame->wxFrame::Close();
    PumpFor(100);
}

// The mouse wheel turned where the pointer is, through XTest (xdotool has
// a time-out of its own, so a stuck display fails the step).
bool TurnWheelDown(int notches)
{
    return std::system(("timeout 20 xdotool click --repeat " + std::to_string(notches) + " 5 >/dev/null 2>&1").c_str())
        == 0;
}

// The replacement dialog over a company of 16 platoons, each one man short
// of 4: the list scrolled down by the mouse wheel, a row clicked in the
// middle of what shows, then three presses of the stepper's + with the
// pointer kept on it. Each lands on the platoon clicked, whose row shows the
// step where it stood; the first row shown and every other row stay.
TEST(CampaignOnScreen, TheReplacementListStaysUnderThePointer)
{
    TempDir folder("vl-campaign-replacements-gui-");
    CopyDataFiles(folder);
    CampaignLauncher launcher(folder.Path());
    LauncherShell& shell = launcher.shell;
    shell.Start("-i");
    ASSERT_TRUE(launcher_dialogs::WaitForWindowManager());
    wx::PictureFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowLauncherFrame(shell, launcher.services, frame));

    constexpr int kPlatoons = 16;
    UnitRecord company;
    company.m_id = "C1000001";
    company.m_role = 2;
    std::unique_ptr<UnitRecord>* link = &company.m_firstChild;
    for (int i = 0; i < kPlatoons; ++i) {
        auto unit = std::make_unique<UnitRecord>();
        unit->m_id = "P1010101";
        unit->m_number = 100 + i;
        unit->m_leader = "Lt. Platoon " + std::to_string(i + 1);
        unit->m_strength = 1;
        unit->m_fullStrength = 4;
        unit->m_morale = 6;
        *link = std::move(unit);
        link = &(*link)->m_nextSibling;
    }
    PlatoonRoster roster(&company, RosterMode::kReplacements);

    // What the list holds and shows.
    struct Seen {
        int top = -1;
        int selection = -1;
        int underClick = -1;
        std::vector<std::string> rows;
        std::optional<gfx::Surface> picture; // the list on the screen
    };
    wxListBox* box = nullptr;
    wxRect listRect;
    wxPoint rowAt, plus;
    int clicked = -1;
    bool turned = false;
    Seen before;
    std::vector<Seen> presses;
    auto look = [&] {
        Seen seen;
        seen.top = box->GetTopItem();
        seen.selection = box->GetSelection();
        seen.underClick = box->HitTest(box->ScreenToClient(rowAt));
        for (unsigned i = 0; i < box->GetCount(); ++i)
            seen.rows.push_back(box->GetString(i).ToStdString());
        box->Update();
        seen.picture = wx::ScreenGrab::Grab(
            { listRect.GetLeft(), listRect.GetTop(), listRect.GetRight() + 1, listRect.GetBottom() + 1 });
        return seen;
    };
    DialogDriver driver;
    auto& steps = driver.steps;
    // The pointer onto the middle of the list, the wheel turned there.
    steps.push_back([&, ticks = 0]() mutable {
        wxDialog* dialog = ShownDialogWith<wxListBox>(ReplacementDialogWindow::kPlatoonList);
        if (!dialog || ++ticks < 3)
            return false;
        box = static_cast<wxListBox*>(dialog->FindWindow(ReplacementDialogWindow::kPlatoonList));
        listRect = box->GetScreenRect();
        rowAt = { listRect.GetX() + 40, listRect.GetY() + listRect.GetHeight() / 2 };
        // The stepper's two halves: - on the left, + on the right.
        const wxRect arrows = dialog->FindWindow(ReplacementDialogWindow::kStepper)->GetScreenRect();
        plus = { arrows.GetX() + arrows.GetWidth() * 3 / 4, arrows.GetY() + arrows.GetHeight() / 2 };
        wxUIActionSimulator input;
        input.MouseMove(rowAt);
        return true;
    });
    steps.push_back([&] {
        if (wxGetMousePosition() != rowAt)
            return false;
        turned = TurnWheelDown(2);
        return true;
    });
    // Settled part way down: the row under the pointer clicked.
    steps.push_back([&, top = -1]() mutable {
        const int now = box->GetTopItem();
        if (now <= 0 || now != top) {
            top = now;
            return false;
        }
        clicked = box->HitTest(box->ScreenToClient(rowAt));
        wxUIActionSimulator input;
        input.MouseClick();
        return true;
    });
    // Then the pointer onto +, where it stays.
    steps.push_back([&] {
        if (clicked < 0 || box->GetSelection() != clicked)
            return false;
        before = look();
        Screenshot("replacement-list-scrolled.png");
        wxUIActionSimulator input;
        input.MouseMove(plus);
        return true;
    });
    for (int press = 0; press < 3; ++press) {
        steps.push_back([&] {
            if (wxGetMousePosition() != plus)
                return false;
            wxUIActionSimulator input;
            input.MouseClick();
            return true;
        });
        // The press seen in the clicked row's text (or given up on).
        steps.push_back([&, press, ticks = 0]() mutable {
            const Seen& last = presses.empty() ? before : presses.back();
            if (box->GetString(unsigned(clicked)).ToStdString() == last.rows[std::size_t(clicked)] && ++ticks < 30)
                return false;
            presses.push_back(look());
            if (press < 2)
                return true;
            Screenshot("replacement-list-after.png");
            wxDialog* dialog = static_cast<wxDialog*>(wxGetTopLevelParent(box));
            dialog->SetName(kAnswered);
            ClickAt(CentreOf(dialog->FindWindow(wxID_OK)));
            return true;
        });
    }
    driver.Start(100);
    const std::int32_t left = RunReplacementDialog(roster, 10, MakeReplacementChooser(shell));
    driver.Stop();
    frame->wxFrame::Close();
    PumpFor(100);
    ASSERT_TRUE(turned) << "xdotool";
    ASSERT_EQ(driver.next, steps.size());

    // Scrolled down, neither at the top nor at the end, where the list
    // could not move on.
    EXPECT_GT(before.top, 0);
    EXPECT_LT(before.top, kPlatoons - 8);
    ASSERT_GT(clicked, before.top);
    ASSERT_EQ(presses.size(), 3u);
    EXPECT_EQ(left, 7);
    // The rows hold the platoons last first.
    const int platoon = kPlatoons - clicked;
    const std::string leader = "Lt. Platoon " + std::to_string(platoon) + " ";
    ASSERT_EQ(before.rows[std::size_t(clicked)], leader + "Strength-1 Max Strength-4 Morale-6");
    for (int press = 0; press < 3; ++press) {
        const Seen& seen = presses[std::size_t(press)];
        SCOPED_TRACE("press " + std::to_string(press + 1));
        EXPECT_EQ(seen.top, before.top) << "the first row shown moved";
        EXPECT_EQ(seen.selection, clicked);
        EXPECT_EQ(seen.underClick, clicked) << "another platoon under the place clicked";
        // Morale (1 x 6 + n x 4) / (1 + n) after n replacements.
        std::vector<std::string> expected = before.rows;
        expected[std::size_t(clicked)] = leader + "Strength-" + std::to_string(press + 2) + " Max Strength-4 Morale-"
            + std::to_string((6 + (press + 1) * 4) / (press + 2));
        EXPECT_EQ(seen.rows, expected);
    }
    // On the screen the clicked row stays selected where it was, and every
    // other line of the list's pixels stays as it was.
    ASSERT_TRUE(before.picture);
    const gfx::Surface& shown = *before.picture;
    const int probeX = shown.Width() - 40;
    const gfx::Pixel selected = shown.GetPixel(probeX, rowAt.y - listRect.GetY());
    std::vector<bool> band(std::size_t(shown.Height()));
    for (int y = 0; y < shown.Height(); ++y)
        band[std::size_t(y)] = shown.GetPixel(probeX, y) == selected;
    for (int press = 0; press < 3; ++press) {
        const std::optional<gfx::Surface>& picture = presses[std::size_t(press)].picture;
        ASSERT_TRUE(picture);
        int moved = 0, unselected = 0;
        for (int y = 0; y < shown.Height(); ++y) {
            if (band[std::size_t(y)]) {
                unselected += picture->GetPixel(probeX, y) != selected;
                continue;
            }
            for (int x = 0; x < shown.Width(); ++x)
                if (picture->GetPixel(x, y) != shown.GetPixel(x, y)) {
                    ++moved;
                    break;
                }
        }
        EXPECT_EQ(moved, 0) << "lines of the list changed on the screen after press " << press + 1;
        EXPECT_EQ(unselected, 0) << "the row's place not selected after press " << press + 1;
    }
    // All three went to that platoon.
    for (const UnitRecord* unit = company.m_firstChild.get(); unit; unit = unit->m_nextSibling.get())
        EXPECT_EQ(unit->m_strength, unit->m_number == 100 + platoon - 1 ? 4 : 1) << unit->m_leader;
}

// The dialogs shown that no step has answered, the frame's own windows
// aside.
int ShownDialogCount()
{
    int shown = 0;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsShown())
            ++shown;
    return shown;
}

// Only the linked campaign's save dialog answers: the ".ccl" name.
class LinkedFileDialogs final : public NewCampaignDialogs {
public:
    bool RunLeaderDialog(LeaderDialog&) override { return false; }
    int ChooseFormationRow(const std::vector<FormationListRow>&, bool) override { return -1; }
    bool AnswerNoLowerLevel() override { return false; }
    std::optional<std::string> ChooseLinkedCampaignFile() override { return std::string("Crossing.ccl"); }
};

TEST(CampaignOnScreen, AnAccentedLeaderNameADialogClosedAndTheReviewsLongNames)
{
    TempDir folder("vl-campaign-names-gui-");
    CopyDataFiles(folder);
    folder.Write("Campaign10.OOB", "42 11 45 5 K1052001 II Corps\n42 11 45 5 D1042001 1st Infantry Division\n");
    folder.Write(
        "Division10.OOB", "42 11 45 5 D1042001 1st Infantry Division\n42 11 45 5 R1022001 16th Infantry Regiment\n");
    folder.Write("Regiment10.OOB", "42 11 45 5 R1022001 16th Infantry Regiment\n42 11 45 5 P10402 Headquarters\n");

    CampaignLauncher launcher(folder.Path());
    wx::WxServices& services = launcher.services;
    LauncherShell& shell = launcher.shell;
    shell.RegisterScreen(LauncherShell::kCampaignStatus, std::make_unique<StandInScreen>(gfx::Rgb(90, 60, 40)));
    auto made = std::make_unique<NewCampaignScreen>(shell);
    NewCampaignScreen& newScreen = *made;
    shell.RegisterScreen(NewCampaignScreen::kId, std::move(made));
    auto review = std::make_unique<CommandReviewScreen>(shell);
    CommandReviewScreen& reviewScreen = *review;
    shell.RegisterScreen(CommandReviewScreen::kId, std::move(review));
    shell.RegisterScreen(CampaignSelectScreen::kId, std::make_unique<CampaignSelectScreen>(shell));
    shell.Start("-i");
    ASSERT_TRUE(launcher_dialogs::WaitForWindowManager());

    wx::PictureFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowLauncherFrame(shell, services, frame));
    shell.RequestScreen(NewCampaignScreen::kId);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == NewCampaignScreen::kId; }));
    PumpFor(300);
    ClickButton(NewCampaignScreen::kButtons[NewCampaignScreen::kLevel]);
    ASSERT_TRUE(PumpUntil([&] { return newScreen.Choices()->m_commandLevel == 2; }));

    // The leader's name pasted over the proposal, as a player pastes it.
    const std::string accented = "Hans M\xc3\xbcller";
    DialogDriver driver;
    std::string typed;
    bool organisationShown = false;
    std::string messageSeen;
    auto& steps = driver.steps;
    steps.push_back([&, ticks = 0]() mutable {
        wxDialog* dialog = ShownDialogWith<wxTextCtrl>(LeaderDialogWindow::kNameEdit);
        if (!dialog || ++ticks < 3)
            return false;
        if (wxTheClipboard->Open()) {
            wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(accented)));
            wxTheClipboard->Close();
        }
        ClickAt(CentreOf(dialog->FindWindow(LeaderDialogWindow::kNameEdit)));
        wxUIActionSimulator input;
        input.Char('A', wxMOD_CONTROL);
        input.Char('V', wxMOD_CONTROL);
        return true;
    });
    steps.push_back([&, ticks = 0]() mutable {
        wxDialog* dialog = ShownDialogWith<wxTextCtrl>(LeaderDialogWindow::kNameEdit);
        if (!dialog)
            return false;
        typed = static_cast<wxTextCtrl*>(dialog->FindWindow(LeaderDialogWindow::kNameEdit))
                    ->GetValue()
                    .ToStdString(wxConvUTF8);
        if (typed != accented && ++ticks < 40)
            return false;
        Screenshot("velmora-leader-accented.png");
        dialog->SetName(kAnswered);
        ClickAt(CentreOf(dialog->FindWindow(wxID_OK)));
        return true;
    });
    // The name taken, the organisation list comes: closed by its close
    // box, the rightmost button of the window manager's title bar.
    steps.push_back([&, ticks = 0]() mutable {
        wxDialog* dialog = ShownDialogWith<wxListBox>(OrganizationDialogWindow::kFormationList);
        if (!dialog || ++ticks < 3)
            return false;
        organisationShown = true;
        Screenshot("velmora-organisation-before-close.png");
        const wxRect whole = dialog->GetScreenRect();
        const wxPoint client = dialog->ClientToScreen(wxPoint(0, 0));
        const int title = client.y - whole.GetTop();
        dialog->SetName(kAnswered);
        ClickAt({ whole.GetRight() - title / 2, whole.GetTop() + title / 2 });
        return true;
    });
    // Whatever box comes up after it is a fault: noted and ended.
    steps.push_back([&] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (!dialog || !dialog->IsShown() || dialog->GetName() == kAnswered)
                continue;
            messageSeen = "a box came up";
            for (wxWindow* child : dialog->GetChildren())
                if (auto* text = dynamic_cast<wxStaticText*>(child))
                    messageSeen = text->GetLabel().ToStdString();
            Screenshot("velmora-box-after-close.png");
            if (dialog->IsModal())
                dialog->EndModal(wxID_OK);
            return true;
        }
        return false;
    });
    driver.Start(150);
    ClickButton(NewCampaignScreen::kButtons[NewCampaignScreen::kCreate]);
    // Back on the screen with nothing in front of it: the level arrow acts.
    ASSERT_TRUE(PumpUntil([&] { return driver.next >= 3 && ShownDialogCount() == 0; }, 30000))
        << "step " << driver.next << " of " << steps.size();
    ClickButton(NewCampaignScreen::kButtons[NewCampaignScreen::kLevel]);
    ASSERT_TRUE(PumpUntil([&] { return newScreen.Choices()->m_commandLevel == 3; }, 5000)) << messageSeen;
    driver.Stop();
    Screenshot("velmora-organisation-closed.png");
    EXPECT_EQ(typed, accented);
    EXPECT_TRUE(organisationShown) << "the accented name was refused";
    EXPECT_EQ(messageSeen, "");
    EXPECT_EQ(shell.CurrentScreen(), NewCampaignScreen::kId);
    EXPECT_FALSE(fs::exists(folder.Path(accented + ".ccd")));
    EXPECT_FALSE(fs::exists(folder.Path(accented + ".ccx")));

    // Made without the dialogs, the campaign of that name is listed with
    // its commander's name as typed.
    {
        NewCampaignChoices choices(shell.Campaign());
        choices.NextCommandLevel();
        FirstRowDialogs named;
        named.name = accented;
        ASSERT_TRUE(CreateNewCampaign(shell.Campaign(), choices, shell.Generator().levelRolls, named));
        ASSERT_TRUE(fs::exists(folder.Path(accented + ".ccd")));
    }
    shell.RequestScreen(CampaignSelectScreen::kId);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == CampaignSelectScreen::kId; }));
    PumpFor(400);
    Screenshot("velmora-select-accented.png");

    // The demo chain's battalion on the review screen: the long names cut,
    // each line's figures whole.
    NewCampaignChoices choices(shell.Campaign());
    while (!choices.IsLinked() && choices.m_selected + 1 < static_cast<int>(choices.m_names.size()))
        choices.ChoiceDown();
    ASSERT_TRUE(choices.IsLinked());
    LinkedFileDialogs linked;
    ASSERT_TRUE(CreateNewCampaign(shell.Campaign(), choices, shell.Generator().levelRolls, linked));
    shell.RequestScreen(CommandReviewScreen::kId);
    ASSERT_TRUE(PumpUntil([&] { return shell.CurrentScreen() == CommandReviewScreen::kId; }));
    PumpFor(400);
    ASSERT_GT(reviewScreen.Lines().size(), 19u);
    Screenshot("velmora-review-long-names.png");
    ClickButton(CommandReviewScreen::kButtons[CommandReviewScreen::kPageDown]);
    ASSERT_TRUE(PumpUntil([&] { return reviewScreen.FirstShownLine() > 0; }));
    PumpFor(400);
    Screenshot("velmora-review-long-names-2.png");
    frame->wxFrame::Close();
    PumpFor(100);
}

} // namespace
