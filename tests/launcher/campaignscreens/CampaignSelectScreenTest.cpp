// The campaign select screen, driven by presses and releases on the headless
// picture host: the empty list, one campaign's details and portrait, the
// fourteen rows reachable of fifteen, continue, delete with companions in
// other letter cases, new and back, and a damaged campaign with and without
// its backup.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CampaignScreensSupport.h"
#include "launcher/campaign/CampaignDates.h"
#include "launcher/shell/Blitters.h"
#include "platform/ui/MessageBoxes.h"

namespace fs = std::filesystem;
using Select = CampaignSelectScreen;

namespace {

// Indexes kButtons by the enum value.
const ButtonSpec& SelectButton(Select::Button which) { return Select::kButtons[std::size_t(which)]; }

} // namespace

// With no campaign files the list and details are empty. Continue and Delete must neither change
// screen nor show a box.
TEST_F(CampaignScreensTest, WithoutCampaignsOnlyTheFourActionsShowAndContinueAndDeleteDoNothing)
{
    Enter(Select::kId);
    for (const Select::Button shown : { Select::kNewCampaign, Select::kContinue, Select::kDelete, Select::kBack })
        EXPECT_TRUE(IsButtonDrawn(SelectButton(shown))) << shown;
    EXPECT_FALSE(IsButtonDrawn(SelectButton(Select::kRowUp)));
    EXPECT_FALSE(IsButtonDrawn(SelectButton(Select::kRowDown)));
    // The overlay draws nothing at all: no list row, details or title.
    EXPECT_TRUE(TextOf(*selectScreen).empty());

    Click(SelectButton(Select::kContinue));
    Click(SelectButton(Select::kDelete));
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), Select::kId);
    // No box appears, so Continue and Delete do nothing when no row is selected.
    EXPECT_TRUE(services.boxes.shown.empty());

    Click(SelectButton(Select::kNewCampaign));
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), NewCampaignScreen::kId);
    // The New click left the select screen, so it is requested again before Back is tried.
    Enter(Select::kId);
    Click(SelectButton(Select::kBack));
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), LauncherShell::kMainMenu);
}

// Saved with nation 10, portrait 14 and rank 3. The shown date is 430117, the saved 430115 plus
// the day offset of 2. The formation "2nd Battalion (Reinforced)  " shows as "2nd Battalion".
TEST_F(CampaignScreensTest, OneCampaignShowsItsCommanderFormationDateAndTitle)
{
    Open();
    SaveSingleCampaign("Hal Brenner", 10, 14, "2nd Battalion (Reinforced)  ", 430115);
    Enter(Select::kId);
    const std::vector<Drawn> text = TextOf(*selectScreen);
    const std::vector<Drawn> expected = {
        { 336, 180, "Hal Brenner.ccd", kYellow },
        { 106, 303, GetRankName(10, 3), kNameYellow },
        { 106, 346, "Hal Brenner", kNameYellow },
        { 106, 388, "2nd Battalion", kYellow },
        { 106, 431, FormatShortDate(430117), kYellow },
        { 336, 431, "Tunisia and Sicily 1943", kYellow },
    };
    // A vector compare, so the order in which the screen draws its texts matters as well as their
    // places and colours.
    EXPECT_EQ(text, expected);
    // The portrait is cell 14 of the American sheet (row 1, column 2), the
    // badge the nation's cell of the controls sheet.
    const Image16* sheet = shell->Portraits().Portraits(10);
    ASSERT_TRUE(sheet);
    for (const auto& [dx, dy] : { std::pair { 5, 5 }, { 66, 50 }, { 120, 90 } })
        EXPECT_EQ(Painted(52 + dx, 170 + dy), sheet->Surface().GetPixel(2 * 132 + dx, 105 + dy));
    // GetPortraitCell(10) gives the badge's place in the controls sheet. It is drawn at (236, 200)
    // and sampled at an offset of (23, 24).
    const platform::Point badge = GetPortraitCell(10);
    EXPECT_EQ(Painted(236 + 23, 200 + 24), shell->ControlsSheet().Surface().GetPixel(badge.x + 23, badge.y + 24));
    // One row: no arrows.
    EXPECT_FALSE(IsButtonDrawn(SelectButton(Select::kRowUp)));
    EXPECT_FALSE(IsButtonDrawn(SelectButton(Select::kRowDown)));
}

// Fifteen campaigns, "Run A" to "Run O". Rows are texts at x 336 above the title line at y 431,
// and they are 16 pixels apart, so the fourteenth row is at y 180 + 16 * 13 = 388.
TEST_F(CampaignScreensTest, OfFifteenCampaignsFourteenAreListedAndReachable)
{
    Open();
    for (int i = 0; i < 15; ++i)
        SaveSingleCampaign("Run " + std::string(1, char('A' + i)), 10, i, "Unit " + std::to_string(i), 430115);
    Enter(Select::kId);
    ASSERT_EQ(selectScreen->Files().size(), 15u);
    std::vector<Drawn> text = TextOf(*selectScreen);
    const auto rows = std::count_if(text.begin(), text.end(), [](const Drawn& d) { return d.x == 336 && d.y < 431; });
    EXPECT_EQ(rows, 14);
    // Row 13 is "Run N", the fourteenth file, so "Run O" has no row.
    EXPECT_EQ(At(text, 336, 180 + 16 * 13)->text, "Run N.ccd");
    EXPECT_TRUE(IsButtonDrawn(SelectButton(Select::kRowDown)));
    // Twenty steps down stop at row 13, the last listed row, and the down arrow then disappears.
    for (int step = 0; step < 20; ++step)
        Click(SelectButton(Select::kRowDown));
    EXPECT_EQ(selectScreen->SelectedRow(), 13);
    EXPECT_FALSE(IsButtonDrawn(SelectButton(Select::kRowDown)));
    EXPECT_TRUE(IsButtonDrawn(SelectButton(Select::kRowUp)));
    text = TextOf(*selectScreen);
    // The selected row is yellow and the others tan, so row 0 is now tan.
    EXPECT_EQ(At(text, 336, 180 + 16 * 13)->colour, kYellow);
    EXPECT_EQ(At(text, 336, 180)->colour, kTan);
    EXPECT_EQ(At(text, 106, 346)->text, "Run N");
    EXPECT_EQ(At(text, 106, 388)->text, "Unit 13");
    // A click on a row does nothing; a release off the button neither.
    Click(400, 180);
    // A press on the up arrow released at (10, 10), off the button, leaves the row unchanged. A
    // step needs the release on the button.
    Press(SelectButton(Select::kRowUp).x + 5, SelectButton(Select::kRowUp).y + 5);
    Release(10, 10);
    EXPECT_EQ(selectScreen->SelectedRow(), 13);
    // A full click steps up once. The details follow the selection, so row 12 shows "Run M".
    Click(SelectButton(Select::kRowUp));
    EXPECT_EQ(selectScreen->SelectedRow(), 12);
    EXPECT_EQ(At(TextOf(*selectScreen), 106, 346)->text, "Run M");
}

TEST_F(CampaignScreensTest, ContinueReadsTheSelectedCampaignAndGoesToItsStatus)
{
    Open();
    SaveSingleCampaign("Able", 10, 1, "1st Battalion", 430115);
    SaveLinkedCampaign("Baker");
    Enter(Select::kId);
    // The single .ccd file lists before the linked .ccl one.
    ASSERT_EQ(selectScreen->Files(), (std::vector<std::string> { "Able.ccd", "Baker.ccl" }));
    // One step down selects the linked campaign.
    Click(SelectButton(Select::kRowDown));
    // A linked campaign has no portrait: its patch shows, and its title is
    // the chain's.
    const std::vector<Drawn> text = TextOf(*selectScreen);
    EXPECT_EQ(At(text, 336, 431)->text, "The Orvette Crossing");
    ASSERT_TRUE(shell->m_patchImage);
    // The patch is drawn at (56, 173), and pixel (10, 10) of it is sampled.
    EXPECT_EQ(Painted(52 + 4 + 10, 170 + 3 + 10), shell->m_patchImage->Surface().GetPixel(10, 10));
    Click(SelectButton(Select::kContinue));
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), LauncherShell::kCampaignStatus);
    EXPECT_EQ(shell->Campaign().g_campaign.m_name, "Baker");
    EXPECT_EQ(shell->Campaign().g_campaign.m_linked, 1);
    EXPECT_TRUE(services.boxes.shown.empty());
}

// Deleting a campaign removes its .ccd or .ccl file and every companion with the same stem,
// whatever the letter case of the stem or extension. Other campaigns' files stay.
TEST_F(CampaignScreensTest, DeleteRemovesTheCampaignWithItsCompanionsInAnyLetterCase)
{
    Open();
    SaveSingleCampaign("Able", 10, 1, "1st Battalion", 430115);
    SaveLinkedCampaign("Baker");
    SaveSingleCampaign("Charlie", 10, 2, "3rd Battalion", 430115);
    // Able.ccx is overwritten here, so it counts as a companion like the others.
    for (const char* companion : { "Able.CPN", "able.org", "ABLE.map", "Able.ccx", "Baker.cpn", "BAKER.ORG",
             "baker.Map", "Baker.CCX", "Charlie.cpn" })
        dir.Write(companion, "x");
    Enter(Select::kId);
    ASSERT_EQ(selectScreen->Files().size(), 3u);
    Click(SelectButton(Select::kDelete));
    // Deleting row 0 (Able) leaves Charlie's .ccd ahead of Baker's .ccl, and the selection stays
    // at row 0.
    EXPECT_EQ(selectScreen->Files(), (std::vector<std::string> { "Charlie.ccd", "Baker.ccl" }));
    EXPECT_EQ(selectScreen->SelectedRow(), 0);
    // Baker is now row 1, so one step down selects it.
    Click(SelectButton(Select::kRowDown));
    Click(SelectButton(Select::kDelete));
    EXPECT_EQ(selectScreen->Files(), (std::vector<std::string> { "Charlie.ccd" }));
    // Only names with the stems and cases written above are gathered. They are sorted so the
    // compare does not depend on directory order.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("Able") || name.starts_with("able") || name.starts_with("ABLE")
            || name.starts_with("Baker") || name.starts_with("baker") || name.starts_with("BAKER")
            || name.starts_with("Charlie"))
            left.push_back(name);
    }
    std::sort(left.begin(), left.end());
    // Charlie.cpn stays because Charlie was never deleted.
    EXPECT_EQ(left, (std::vector<std::string> { "Charlie.ccd", "Charlie.cpn" }));
    EXPECT_EQ(At(TextOf(*selectScreen), 106, 346)->text, "Charlie");
    EXPECT_TRUE(services.boxes.shown.empty());
}

// Each case damages the main file. The select screen must report it, offer the backup when there
// is one, and either restore it or stay.
TEST_F(CampaignScreensTest, ADamagedCampaignIsRefusedAndItsBackupOffered)
{
    struct Case {
        const char* name;
        bool backup;
        bool backupReads;
        // 0 means no answer is queued, because there is no question when there is no backup.
        int answer; // to the offer
        ScreenId ends;
        // The captions of every box shown, in order. The backup question has an empty caption.
        std::vector<std::string> captions;
        bool linked = false;
    };
    const Case cases[] = {
        { "no backup", false, false, 0, Select::kId, { "Campaign Error" } },
        { "backup refused", true, true, platform::ui::kAnswerNo, Select::kId, { "Campaign Error", "" } },
        { "backup restored", true, true, platform::ui::kAnswerYes, LauncherShell::kCampaignStatus,
            { "Campaign Error", "" } },
        { "damaged backup", true, false, platform::ui::kAnswerYes, Select::kId,
            { "Campaign Error", "", "Campaign Error" } },
        { "linked backup restored", true, true, platform::ui::kAnswerYes, LauncherShell::kCampaignStatus,
            { "Campaign Error", "" }, true },
    };
    // Each case starts from a fresh shell and a folder without campaign files or backups, so no
    // earlier case's .ccx remains.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.boxes.shown.clear();
        // The host goes before the shell it was built on.
        host.reset();
        shell.reset();
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            if (entry.path().extension() == ".ccd" || entry.path().extension() == ".ccl"
                || entry.path().extension() == ".ccx")
                fs::remove(entry.path());
        Open();
        const std::string file = c.linked ? "Able.ccl" : "Able.ccd";
        if (c.linked) {
            // The save before the last is the backup.
            SaveLinkedCampaign("Able");
            SaveLinkedCampaign("Able");
        } else {
            // With a backup, the second save is dated 430201. The restored backup must show the
            // first save's 430115.
            SaveSingleCampaign("Able", 10, 1, "1st Battalion", 430115);
            if (c.backup)
                SaveSingleCampaign("Able", 10, 1, "1st Battalion", 430201);
        }
        // Makes the backup unreadable, which brings up a second Campaign Error after Yes.
        if (!c.backupReads)
            dir.Write("Able.ccx", "Able\nB1012001\n");
        if (!c.backup)
            fs::remove(dir.Path("Able.ccx"));
        // Overwrites the main file with contents the read refuses.
        dir.Write(file, c.linked ? "Orvette.lcg\n1 ten\n" : "Able\nB1012001\n1st Battalion\nten\n");
        // Answers are queued in the order the boxes appear: OK to the error, the answer to the
        // backup question, then OK to the second error.
        services.boxes.Answer(platform::ui::kAnswerOk);
        if (c.answer)
            services.boxes.Answer(c.answer);
        if (c.backup && !c.backupReads)
            services.boxes.Answer(platform::ui::kAnswerOk);
        Enter(Select::kId);
        Click(SelectButton(Select::kContinue));
        Tick();
        EXPECT_EQ(shell->CurrentScreen(), c.ends);
        std::vector<std::string> captions;
        for (const auto& box : services.boxes.shown)
            captions.push_back(box.caption);
        EXPECT_EQ(captions, c.captions);
        ASSERT_FALSE(services.boxes.shown.empty());
        // The first box names the damaged file.
        EXPECT_NE(services.boxes.shown[0].text.find(file), std::string::npos) << services.boxes.shown[0].text;
        if (c.backup) {
            EXPECT_EQ(services.boxes.shown[1].text, Select::kBackupQuestion);
            EXPECT_EQ(services.boxes.shown[1].type, platform::ui::kBoxYesNo);
        }
        if (c.ends == LauncherShell::kCampaignStatus) {
            // The restored campaign carries the earlier save's date: 430115 for the single one,
            // 440710 for the demo's linked one.
            EXPECT_EQ(shell->Campaign().g_campaign.m_currentDate, c.linked ? 440710 : 430115);
            EXPECT_EQ(shell->Campaign().g_campaign.m_linked, c.linked ? 1 : 0);
        }
        // Every queued answer was used, so the boxes expected for the case all appeared.
        EXPECT_TRUE(services.boxes.AllAnswered());
    }
}
