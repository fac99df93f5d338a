// The new-campaign dialogs on the scripted dialog host: every control of
// their templates, the leader dialog's defaults, Tank withheld for four
// nations, the portrait stepping round both ways with its cell shown, each
// A/I level, the names it refuses, and the organisation dialog's list and
// "no lower level" box.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CampaignScreensSupport.h"
#include "launcher/campaignscreens/CampaignDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBoxes.h"

namespace fs = std::filesystem;
using platform::testing::ScriptedDialogHost;
using Leader = LeaderDialogWindow;

namespace {

// Reads the named template from the resource dialogs folder and parses it; a parse error is
// reported with the template's name, and an empty template is returned instead, whose control
// count then fails the size checks that follow.
platform::ui::DialogTemplate ReadTemplate(const std::string& name)
{
    std::ifstream in(fs::path(VELMORA_RESOURCE_DIR) / "dialogs" / (name + ".xrc"));
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto parsed = platform::ui::DialogTemplate::Parse(text.str(), error);
    EXPECT_TRUE(parsed) << name << ": " << error;
    return parsed ? *parsed : platform::ui::DialogTemplate {};
}

} // namespace

// Each control of the leader dialog is checked by id for its kind, its label and its radio group;
// the organisation dialog is checked for its three controls.
TEST(CampaignDialogTemplates, HoldEveryControlTheDialogsUse)
{
    struct Control {
        int id;
        const char* kind;
        const char* label;
        int group;
    };
    // The two radio groups carry group numbers 1 (Infantry and Tank) and 2 (the four A/I levels);
    // the buttons, spinner, edit and panel carry 0.
    const Control leader[] = { { 1, "wxButton", "OK", 0 }, { 1001, "wxSpinButton", "", 0 },
        { 1002, "wxTextCtrl", "", 0 }, { 1003, "wxRadioButton", "Infantry", 1 }, { 1004, "wxRadioButton", "Tank", 1 },
        { 1005, "wxRadioButton", "Easy", 2 }, { 1006, "wxRadioButton", "Average", 2 },
        { 1007, "wxRadioButton", "Impossible", 2 }, { 1008, "wxRadioButton", "Hard", 2 }, { 1009, "wxPanel", "", 0 } };
    const platform::ui::DialogTemplate leaderTemplate = ReadTemplate("Dialog138");
    // The counts must match first, so a control added to the template without a row here fails;
    // at() then stops on any id the template lacks instead of reading a default.
    ASSERT_EQ(leaderTemplate.controls.size(), std::size(leader));
    for (const Control& control : leader) {
        SCOPED_TRACE(control.id);
        const auto& found = leaderTemplate.controls.at(control.id);
        EXPECT_EQ(found.kind, control.kind);
        EXPECT_EQ(found.label, control.label);
        EXPECT_EQ(found.group, control.group);
    }
    const platform::ui::DialogTemplate organisation = ReadTemplate("Dialog139");
    ASSERT_EQ(organisation.controls.size(), 3u);
    EXPECT_EQ(organisation.controls.at(1006).kind, "wxListBox");
    EXPECT_EQ(organisation.controls.at(1007).kind, "wxStaticText");
    EXPECT_EQ(organisation.controls.at(1).label, "OK");
    // The static texts and group frames the player reads.
    std::ifstream in(fs::path(VELMORA_RESOURCE_DIR) / "dialogs" / "Dialog138.xrc");
    std::stringstream text;
    text << in.rdbuf();
    for (const char* label : { "Leader Name:", "Organization Type", "A/I Levels" })
        EXPECT_NE(text.str().find(std::string("<label>") + label + "</label>"), std::string::npos) << label;
}

// Each launcher dialog's title bar says what it asks; only the please-wait
// boxes stand without a title, their one line says it.
TEST(CampaignDialogTemplates, EveryDialogWithATitleBarNamesWhatItAsks)
{
    // The two empty captions are the please-wait boxes, which stand without a title.
    const std::pair<const char*, const char*> captions[]
        = { { "Dialog138", "Leader Dialog" }, { "Dialog139", "Select Organization" }, { "Dialog140", "Replacements" },
              { "Dialog141", "" }, { "Dialog147", "" }, { "Dialog150", "Region Dialog" } };
    std::size_t templates = 0;
    // Each .xrc file adds one to the count, so a template added to the folder without a row in the
    // table fails this test.
    for (const auto& entry : fs::directory_iterator(fs::path(VELMORA_RESOURCE_DIR) / "dialogs"))
        templates += entry.path().extension() == ".xrc";
    EXPECT_EQ(templates, std::size(captions)) << "a template without its caption here";
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(ReadTemplate(name).caption, caption) << name;
}

class CampaignDialogsTest : public CampaignScreensTest {
protected:
    void SetUp() override { Open(); }
    // Runs the leader dialog for the nation with the script.
    int RunLeader(LeaderDialog& leader, ScriptedDialogHost::ScriptFn script)
    {
        Leader window(leader, shell->Portraits().Portraits(leader.Nation()));
        services.dialogs.Script("Dialog138", std::move(script));
        return services.dialogs.RunModal(window);
    }
};

TEST_F(CampaignDialogsTest, TheLeaderDialogOpensOnAProposedNameInfantryAndAverage)
{
    LeaderDialog leader(shell->Campaign(), 10);
    const std::string proposed = leader.m_name;
    ASSERT_FALSE(proposed.empty());
    const int end = RunLeader(leader, [&](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        EXPECT_EQ(controls.GetText(Leader::kNameEdit), proposed);
        EXPECT_TRUE(controls.IsChecked(Leader::kInfantry));
        EXPECT_FALSE(controls.IsChecked(Leader::kTank));
        EXPECT_TRUE(controls.IsChecked(Leader::kAverage));
        EXPECT_TRUE(controls.IsControlEnabled(Leader::kTank));
        // The limit of 19 is why the 39-letter name typed below is kept as its first 19 letters,
        // "A name far longer t".
        EXPECT_EQ(controls.Find(Leader::kNameEdit)->textLimit, 19);
        EXPECT_EQ(controls.Focus(), Leader::kNameEdit);
        EXPECT_EQ(controls.Caption(), "Leader Dialog");
        // The stepper shows the portrait's index plus one: portrait 0 shows 1, 23 shows 24 and 13
        // shows 14.
        EXPECT_EQ(controls.GetSliderPos(Leader::kPortraitStepper), 1) << "the first portrait's number";
        // Centred on the launcher.
        const platform::Rect placed = controls.ScreenRect();
        EXPECT_EQ(placed.left + placed.Width() / 2, 640);
        EXPECT_EQ(placed.top + placed.Height() / 2, 512);
        controls.Type(Leader::kNameEdit, "A name far longer than nineteen letters");
        controls.Click(Leader::kTank);
        controls.Click(platform::ui::kEndOk);
        return 0;
    });
    EXPECT_EQ(end, platform::ui::kEndOk);
    EXPECT_EQ(leader.m_name, "A name far longer t");
    // Tank is stored as organisation type 0; the withheld-nation test shows that Infantry, left
    // checked, is stored as 2.
    EXPECT_EQ(leader.m_organisationType, 0);
    // Level 1 is Average, as the level test's table maps it.
    EXPECT_EQ(leader.m_aiLevel, 1);
    EXPECT_EQ(leader.m_portrait, 0);
    EXPECT_TRUE(services.dialogs.failures.empty());
}

TEST_F(CampaignDialogsTest, TankIsWithheldFromFourNations)
{
    // Nations 0 to 10; Tank is disabled for nations 2, 4, 5 and 7 only.
    for (int nation = 0; nation <= 10; ++nation) {
        SCOPED_TRACE(nation);
        const bool offered = nation != 2 && nation != 4 && nation != 5 && nation != 7;
        LeaderDialog leader(shell->Campaign(), nation);
        RunLeader(leader, [&](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
            EXPECT_EQ(controls.IsControlEnabled(Leader::kTank), offered);
            // A click on the disabled Tank changes nothing, so Infantry stays checked and the type
            // comes out 2.
            controls.Click(Leader::kTank);
            EXPECT_EQ(controls.IsChecked(Leader::kTank), offered);
            controls.Type(Leader::kNameEdit, "Leader " + std::to_string(nation));
            controls.Click(platform::ui::kEndOk);
            return 0;
        });
        EXPECT_EQ(leader.m_organisationType, offered ? 0 : 2);
    }
}

TEST_F(CampaignDialogsTest, ThePortraitStepsRoundBothWaysShowingItsCell)
{
    const Image16* sheet = shell->Portraits().Portraits(1);
    ASSERT_TRUE(sheet);
    // Compares three sample points of the dialog's picture with the same points offset by the
    // portrait's origin on the sheet; all three must match.
    const auto cellShown = [&](const platform::gfx::Surface& picture, int portrait) {
        const platform::Point from = GetPortraitOrigin(portrait);
        for (const auto& [x, y] : { std::pair { 3, 3 }, { 66, 52 }, { 100, 90 } })
            if (picture.GetPixel(x, y) != sheet->Surface().GetPixel(from.x + x, from.y + y))
                return false;
        return true;
    };
    LeaderDialog leader(shell->Campaign(), 1);
    RunLeader(leader, [&](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        EXPECT_TRUE(cellShown(controls.Picture(Leader::kPortraitArea), 0));
        // LineUp from portrait 0 wraps round to the last one, 23; LineDown from 23 wraps back to
        // 0.
        controls.Step(Leader::kPortraitStepper, platform::ScrollCode::LineUp);
        EXPECT_EQ(leader.m_portrait, 23);
        EXPECT_TRUE(cellShown(controls.Picture(Leader::kPortraitArea), 23));
        EXPECT_EQ(controls.GetSliderPos(Leader::kPortraitStepper), 24) << "the number beside the arrows";
        controls.Step(Leader::kPortraitStepper, platform::ScrollCode::LineDown);
        EXPECT_EQ(leader.m_portrait, 0);
        // Thirteen steps down from 0 reach 13, and eleven more reach 24, which wraps to 0, so the
        // ring holds 24 portraits.
        for (int i = 0; i < 13; ++i)
            controls.Step(Leader::kPortraitStepper, platform::ScrollCode::LineDown);
        EXPECT_EQ(leader.m_portrait, 13);
        EXPECT_TRUE(cellShown(controls.Picture(Leader::kPortraitArea), 13));
        EXPECT_EQ(controls.GetSliderPos(Leader::kPortraitStepper), 14);
        // Other codes of the bar do nothing.
        const int shows = controls.Find(Leader::kPortraitArea)->shows;
        controls.Step(Leader::kPortraitStepper, platform::ScrollCode::PageDown);
        EXPECT_EQ(leader.m_portrait, 13);
        EXPECT_EQ(controls.Find(Leader::kPortraitArea)->shows, shows);
        for (int i = 0; i < 11; ++i)
            controls.Step(Leader::kPortraitStepper, platform::ScrollCode::LineDown);
        EXPECT_EQ(leader.m_portrait, 0);
        controls.Type(Leader::kNameEdit, "Karl Brandt");
        controls.Click(platform::ui::kEndOk);
        return 0;
    });
    EXPECT_EQ(leader.m_portrait, 0);
}

TEST_F(CampaignDialogsTest, EachAiLevelIsTakenFromItsButton)
{
    // Impossible's id (1007) comes before Hard's (1008) in the template, yet its level is 3, so
    // the level follows the button and not the id order.
    const std::pair<int, int> levels[]
        = { { Leader::kEasy, 0 }, { Leader::kAverage, 1 }, { Leader::kHard, 2 }, { Leader::kImpossible, 3 } };
    for (const auto& [button, level] : levels) {
        LeaderDialog leader(shell->Campaign(), 10);
        RunLeader(leader, [&, button = button](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
            // Impossible is clicked first so that even the Average case must be set by its own
            // click and not left at the default.
            controls.Click(Leader::kImpossible);
            controls.Click(button);
            controls.Type(Leader::kNameEdit, "Hal Brenner");
            controls.Click(platform::ui::kEndOk);
            return 0;
        });
        EXPECT_EQ(leader.m_aiLevel, level) << button;
    }
}

TEST_F(CampaignDialogsTest, ARefusedNameIsToldAndTheDialogStays)
{
    // One single and one linked campaign are saved, so that their names are taken; the cases show
    // the check ignores letter case and covers both kinds.
    SaveSingleCampaign("Hal Brenner", 10, 1, "1st Battalion", 430115);
    SaveLinkedCampaign("Orvette Run");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        { "", std::string(LeaderDialog::kNameInUseText) },
        { "hal brenner", std::string(LeaderDialog::kNameInUseText) },
        { "ORVETTE RUN", std::string(LeaderDialog::kNameInUseText) },
        { "-dash", LeaderDialog::NameUnusableText() },
        { "a/b", LeaderDialog::NameUnusableText() },
        { " Hal", LeaderDialog::NameUnusableText() },
    };
    // For each refused name, OK and then Escape both leave the dialog running, exactly one
    // uncaptioned box is shown with the expected text, and a free name then ends the dialog with
    // OK.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The box record is cleared and an OK answer queued for the one box each case expects.
        services.boxes.shown.clear();
        services.boxes.Answer(platform::ui::kAnswerOk);
        LeaderDialog leader(shell->Campaign(), 10);
        const int end = RunLeader(leader, [&](platform::ui::Dialog& dialog, ScriptedDialogHost::Controls& controls) {
            controls.Type(Leader::kNameEdit, c.name);
            controls.Click(platform::ui::kEndOk);
            EXPECT_TRUE(dialog.IsRunning());
            // Esc does not end it either.
            controls.Key(platform::kKeyEscape);
            EXPECT_TRUE(dialog.IsRunning());
            controls.Type(Leader::kNameEdit, "Jack Ruhl");
            controls.Click(platform::ui::kEndOk);
            return 0;
        });
        EXPECT_EQ(end, platform::ui::kEndOk);
        EXPECT_EQ(leader.m_name, "Jack Ruhl");
        ASSERT_EQ(services.boxes.shown.size(), 1u);
        EXPECT_EQ(services.boxes.shown[0].text, c.text);
        EXPECT_EQ(services.boxes.shown[0].caption, "");
        EXPECT_TRUE(services.boxes.AllAnswered());
    }
}

// Each step of the organisation dialog names the level it chooses, by its
// rows' ids, the highest first.
TEST(CampaignDialogTemplates, EachOrganisationStepNamesItsLevel)
{
    // The step text depends on which levels the ids name, not on the rows' order or their count:
    // two corps rows still give "corps" once, and the company, brigade, division rows are named
    // division first.
    struct Case {
        std::vector<const char*> ids;
        const char* text;
    };
    for (const Case& c :
        { Case { { "K1050001", "K1052006" }, "Choose the corps:" }, Case { { "D1040001" }, "Choose the division:" },
            Case { { "R1020001", "R1020002" }, "Choose the regiment:" },
            Case { { "B1010001", "R1020003" }, "Choose the regiment or battalion:" },
            Case { { "B1010001" }, "Choose the battalion:" },
            Case { { "C1000001", "G1030001", "D1040002" }, "Choose the division, brigade or company:" },
            Case { {}, "Choose the formation:" } }) {
        std::vector<FormationListRow> rows;
        for (const char* id : c.ids)
            rows.push_back({ "A formation", id });
        EXPECT_EQ(OrganizationStepText(rows), c.text);
    }
}

TEST_F(CampaignDialogsTest, TheOrganisationListAnswersTheSelectedRowOrNothingWhenClosed)
{
    // ChooseFormationRow answers the selected row's index, row 0 when nothing is changed, and -1
    // when the close box ends the dialog.
    LauncherCampaignDialogs dialogs(*shell);
    const std::vector<FormationListRow> rows = { { "II Corps", "K1052001" }, { "V Corps", "K1052006" } };
    services.dialogs.Script("Dialog139", [](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        EXPECT_EQ(controls.GetText(OrganizationDialogWindow::kStepText), "Choose the corps:");
        EXPECT_EQ(controls.ListCount(OrganizationDialogWindow::kFormationList), 2);
        EXPECT_EQ(controls.ListText(OrganizationDialogWindow::kFormationList, 1), "V Corps");
        EXPECT_EQ(controls.GetListSelection(OrganizationDialogWindow::kFormationList), 0);
        controls.Click(platform::ui::kEndOk);
        return 0;
    });
    EXPECT_EQ(dialogs.ChooseFormationRow(rows, true), 0);
    services.dialogs.Script("Dialog139", [](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        controls.SelectListItem(OrganizationDialogWindow::kFormationList, 1);
        controls.Click(platform::ui::kEndOk);
        return 0;
    });
    EXPECT_EQ(dialogs.ChooseFormationRow(rows, false), 1);
    services.dialogs.Script("Dialog139", [](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        controls.CloseBox();
        return 0;
    });
    EXPECT_EQ(dialogs.ChooseFormationRow(rows, true), -1);
    EXPECT_TRUE(services.dialogs.failures.empty());

    // AnswerNoLowerLevel is true only when the box is answered OK; each time it shows an OK/Cancel
    // box without a caption.
    for (const int answer : { platform::ui::kAnswerOk, platform::ui::kAnswerCancel }) {
        services.boxes.Answer(answer);
        EXPECT_EQ(dialogs.AnswerNoLowerLevel(), answer == platform::ui::kAnswerOk);
        EXPECT_EQ(services.boxes.shown.back().text, LauncherCampaignDialogs::kNoLowerLevelText);
        EXPECT_EQ(services.boxes.shown.back().caption, "");
        EXPECT_EQ(services.boxes.shown.back().type, platform::ui::kBoxOkCancel);
    }
}
