// The new campaign screen, driven by presses and releases on the headless
// picture host with its dialogs scripted: the choices of both description
// files and a linked chain, the arrows of a linked choice hidden and dead,
// the level cycle, the nation swap, the description's scrolling, and
// creation through the leader, organisation, "no lower level" and save
// dialogs with the please-wait box, each failure keeping the player here.
#include <filesystem>
#include <string>
#include <vector>

#include "CampaignScreensSupport.h"
#include "launcher/campaign/CampaignDates.h"
#include "launcher/campaign/CampaignRecord.h"
#include "launcher/campaign/NationTables.h"
#include "launcher/campaignscreens/CampaignDialogs.h"
#include "platform/ui/MessageBoxes.h"

namespace fs = std::filesystem;
using NewScreen = NewCampaignScreen;
using platform::testing::ScriptedDialogHost;

namespace {

// Indexes kButtons by the enum value, so each Button enumerator must match its row's position in
// that table.
const ButtonSpec& NewButton(NewScreen::Button which) { return NewScreen::kButtons[std::size_t(which)]; }

// Eight more campaigns in the second description file; the third has a
// long description.
std::string SecondDescriptionFile()
{
    // Eight blocks, each closed by a "-1" line, with "-2" after the last; the screen lists them
    // after the first file's one campaign, so "Second 0" is choice 1.
    std::string text = "1\n";
    for (int i = 0; i < 8; ++i) {
        text += "Second " + std::to_string(i) + "\n1\n10\n440601 450508\n0\n";
        // Block 2 is "Second 2", choice 3, which the scrolling test selects for its fourteen long
        // lines; every other block has the single line "Short.".
        if (i == 2) {
            for (int line = 0; line < 14; ++line)
                text += "Line " + std::to_string(line) + " of a description long enough to wrap.\n";
        } else {
            text += "Short.\n";
        }
        text += "-1\n";
    }
    return text + "-2\n";
}

// The organisation dialog: OK on a row (the first stays selected), or
// closed.
ScriptedDialogHost::ScriptFn ChooseRow(int row)
{
    return [row](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        // Each list must open with row 0 selected, so row 0 needs no click before OK.
        EXPECT_EQ(controls.GetListSelection(OrganizationDialogWindow::kFormationList), 0);
        if (row > 0)
            controls.SelectListItem(OrganizationDialogWindow::kFormationList, row);
        controls.Click(platform::ui::kEndOk);
        return 0;
    };
}
// Closing the list instead of pressing OK ends creation, as the closed-dialog cases expect.
ScriptedDialogHost::ScriptFn CloseList()
{
    return [](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        controls.CloseBox();
        return 0;
    };
}
// The leader dialog named and OK'd.
ScriptedDialogHost::ScriptFn NameLeader(std::string name)
{
    // The typed name becomes the save file's stem: "Hal Brenner" is saved as "Hal Brenner.ccd".
    return [name](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        controls.Type(LeaderDialogWindow::kNameEdit, name);
        controls.Click(platform::ui::kEndOk);
        return 0;
    };
}

} // namespace

class NewCampaignScreenTest : public CampaignScreensTest {
protected:
    void SetUp() override
    {
        // Written before Enter so the screen reads the second description file when it is entered.
        dir.Write("chardesc1.txt", SecondDescriptionFile());
        Enter(NewScreen::kId);
    }
    const NewCampaignChoices& Choices() { return *newScreen->Choices(); }
    std::string TextAt(int x, int y)
    {
        const auto drawn = At(TextOf(*newScreen), x, y);
        return drawn ? drawn->text : std::string("<none>");
    }
    // Moves one arrow click at a time, so it also drives the list's scrolling; choice must lie
    // within the list, since each loop clicks until m_selected reaches it.
    void Select(int choice)
    {
        while (Choices().m_selected < choice)
            Click(NewButton(NewScreen::kChoiceDown));
        while (Choices().m_selected > choice)
            Click(NewButton(NewScreen::kChoiceUp));
    }
    // The small order-of-battle files of the organisation tests.
    void WriteSmallOrdersOfBattle()
    {
        // Blank lines separate formations. Headquarters lines (P...) are not offered as rows, so
        // in II Corps row 0 is 1st Infantry Division, row 1 .Dotted Division and row 2 Regimental
        // Combat Division.
        dir.Write("Campaign10.OOB",
            "42 11 45 5 K1052001 II Corps\n42 11 45 5 P10404 Corps Headquarters\n"
            "42 11 45 5 D1042001 1st Infantry Division\n42 11 45 5 D1042012 .Dotted Division\n"
            "42 11 45 5 D1042013 Regimental Combat Division\n\n"
            "42 11 45 5 K1052006 V Corps\n");
        dir.Write("Division10.OOB",
            "42 11 45 5 D1042001 1st Infantry Division\n42 11 45 5 P10403 Division Headquarters\n"
            "42 11 45 5 R1022001 $(15-16) Infantry Regiment\n42 11 45 5 R1022002 26th Infantry Regiment\n\n"
            "42 11 45 5 D1042012 .Dotted Division\n42 11 45 5 P10403 Division Headquarters\n");
        dir.Write("Regiment10.OOB",
            "42 11 45 5 R1022001 Infantry Regiment\n42 11 45 5 P10402 Regiment Headquarters\n"
            "42 11 45 5 P10200 Rifle Platoon\n\n"
            "42 11 45 5 R1022002 26th Infantry Regiment\n42 11 45 5 P10402 Regiment Headquarters\n");
    }
    // The first description at regiment level, ready to create.
    void PrepareRegimentCampaign()
    {
        WriteSmallOrdersOfBattle();
        Select(0);
        // One click from the default Battalion reaches Regiment, which the screen stores as
        // command level 2.
        Click(NewButton(NewScreen::kLevel));
        ASSERT_EQ(Choices().m_commandLevel, 2);
    }
    void Create()
    {
        Click(NewButton(NewScreen::kCreate));
        // The shell switches to a requested screen only on a tick, so CurrentScreen checks after
        // Create depend on it.
        Tick();
    }
};

TEST_F(NewCampaignScreenTest, TheChoicesComeFromBothDescriptionFilesThenTheLinkedChains)
{
    // One campaign from the first file, eight from the second and the linked chain at index 9.
    ASSERT_EQ(Choices().m_names.size(), 10u);
    const std::vector<Drawn> text = TextOf(*newScreen);
    // Rows are 16 pixels apart from y 123; the selected row is yellow and the rest tan. Seven rows
    // fit (123 to 219), so nothing is drawn at 235.
    EXPECT_EQ(At(text, 342, 123), (Drawn { 342, 123, "Tunisia and Sicily 1943", kYellow }));
    EXPECT_EQ(At(text, 342, 139), (Drawn { 342, 139, "Second 0", kTan }));
    EXPECT_EQ(At(text, 342, 219), (Drawn { 342, 219, "Second 5", kTan }));
    EXPECT_FALSE(At(text, 342, 235));
    const Drawn facts[] = {
        { 142, 157, "Battalion", kYellow },
        { 142, 110, std::string(GetNationName(10)), kYellow },
        { 395, 386, FormatShortDate(430115), kYellow },
        { 509, 386, FormatShortDate(430817), kYellow },
        { 395, 339, Choices().m_description.GetRegionNameForDate(0), kYellow },
        { 340, 295, std::string(GetNationName(1)), kYellow },
        { 482, 295, std::string(GetNationName(10)), kYellow },
    };
    for (const Drawn& fact : facts)
        EXPECT_EQ(At(text, fact.x, fact.y), fact) << fact.text;
    // The selected campaign's description starts at (33, 232).
    EXPECT_EQ(At(text, 33, 232)->text.substr(0, 8), "January ");
    EXPECT_EQ(At(text, 33, 232)->colour, kTan);

    // Down to the linked chain: the list scrolls one row at a time.
    Select(9);
    // With seven rows shown, selecting choice 9 scrolls the first shown row to 9 - 6 = 3.
    EXPECT_EQ(Choices().m_firstShown, 3);
    EXPECT_EQ(TextAt(342, 123), "Second 2");
    EXPECT_EQ(At(TextOf(*newScreen), 342, 219)->colour, kYellow);
    EXPECT_EQ(TextAt(342, 219), "The Orvette Crossing");
    // At the last choice the down arrow is hidden; at the first the up arrow is.
    EXPECT_FALSE(IsButtonDrawn(NewButton(NewScreen::kChoiceDown)));
    EXPECT_TRUE(IsButtonDrawn(NewButton(NewScreen::kChoiceUp)));
    Select(0);
    EXPECT_EQ(Choices().m_firstShown, 0);
    EXPECT_FALSE(IsButtonDrawn(NewButton(NewScreen::kChoiceUp)));
}

TEST_F(NewCampaignScreenTest, TheLevelCyclesAndTheNationSwapsBothWaysButNotForALinkedChain)
{
    std::vector<std::string> levels;
    // Five levels, then the sixth click comes back to Battalion.
    for (int i = 0; i < 6; ++i) {
        levels.push_back(TextAt(142, 157));
        Click(NewButton(NewScreen::kLevel));
    }
    EXPECT_EQ(
        levels, (std::vector<std::string> { "Battalion", "Regiment", "Brigade", "Division", "Corps", "Battalion" }));
    // The swap exchanges the player's nation and the opposing nation: 10 and 1 trade places each
    // click.
    Click(NewButton(NewScreen::kNation));
    EXPECT_EQ(TextAt(142, 110), GetNationName(1));
    EXPECT_EQ(Choices().m_opposingNation, 10);
    Click(NewButton(NewScreen::kNation));
    EXPECT_EQ(TextAt(142, 110), GetNationName(10));
    EXPECT_EQ(Choices().m_opposingNation, 1);
    EXPECT_TRUE(IsButtonDrawn(NewButton(NewScreen::kNation)));
    EXPECT_TRUE(IsButtonDrawn(NewButton(NewScreen::kLevel)));
    // The arrows never light: nothing is left pressed.
    EXPECT_EQ(newScreen->GetButton(NewScreen::kNation)->State(), 0);

    // For a linked chain both buttons are hidden, and clicks on their spots change neither text.
    Select(9);
    ASSERT_TRUE(Choices().IsLinked());
    EXPECT_FALSE(IsButtonDrawn(NewButton(NewScreen::kNation)));
    EXPECT_FALSE(IsButtonDrawn(NewButton(NewScreen::kLevel)));
    const std::string level = TextAt(142, 157);
    const std::string nation = TextAt(142, 110);
    Click(NewButton(NewScreen::kNation));
    Click(NewButton(NewScreen::kLevel));
    EXPECT_EQ(TextAt(142, 157), level);
    EXPECT_EQ(TextAt(142, 110), nation);
}

TEST_F(NewCampaignScreenTest, TheDescriptionScrollsALineAtATimeWithinItsLines)
{
    // Choice 3 is "Second 2", whose fourteen long lines wrap to more than the ten shown.
    Select(3); // "Second 2": fourteen long lines wrapped
    const WrappedLineTable& lines = shell->m_wrappedLineTable;
    ASSERT_GT(lines.m_wrappedLineCount, 10);
    EXPECT_EQ(lines.m_firstWrappedLine, 0);
    EXPECT_FALSE(IsButtonDrawn(NewButton(NewScreen::kTextUp)));
    EXPECT_TRUE(IsButtonDrawn(NewButton(NewScreen::kTextDown)));
    // Three clicks beyond what is needed show that scrolling stops with the last line on the tenth
    // row.
    for (int i = 0; i < lines.m_wrappedLineCount + 3; ++i)
        Click(NewButton(NewScreen::kTextDown));
    EXPECT_EQ(lines.m_firstWrappedLine, lines.m_wrappedLineCount - 10);
    EXPECT_FALSE(IsButtonDrawn(NewButton(NewScreen::kTextDown)));
    EXPECT_TRUE(IsButtonDrawn(NewButton(NewScreen::kTextUp)));
    const std::vector<Drawn> text = TextOf(*newScreen);
    EXPECT_EQ(At(text, 33, 232)->text, lines.m_wrappedLines[std::size_t(lines.m_firstWrappedLine)]);
    // Ten lines at 16-pixel steps: the last visible line is at 232 + 16 * 9 and nothing is drawn
    // at the eleventh.
    EXPECT_EQ(At(text, 33, 232 + 16 * 9)->text, lines.m_wrappedLines[std::size_t(lines.m_wrappedLineCount - 1)]);
    // The file's line ends are blanks of the text.
    for (int line = 0; line < lines.m_wrappedLineCount; ++line)
        EXPECT_EQ(lines.m_wrappedLines[std::size_t(line)].find('\n'), std::string::npos) << line;
    EXPECT_FALSE(At(text, 33, 232 + 16 * 10));
    for (int i = 0; i < lines.m_wrappedLineCount + 3; ++i)
        Click(NewButton(NewScreen::kTextUp));
    EXPECT_EQ(lines.m_firstWrappedLine, 0);
    // Another choice starts its own text at its top.
    Click(NewButton(NewScreen::kTextDown));
    Select(4);
    EXPECT_EQ(lines.m_firstWrappedLine, 0);
    EXPECT_EQ(TextAt(33, 232), "Short.");
    EXPECT_FALSE(IsButtonDrawn(NewButton(NewScreen::kTextDown)));
}

TEST_F(NewCampaignScreenTest, BackReturnsToTheSelectScreenAndExitEndsTheLauncher)
{
    // A release off the button does nothing.
    Press(NewButton(NewScreen::kBack).x + 3, NewButton(NewScreen::kBack).y + 3);
    Release(5, 5);
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), NewScreen::kId);
    Click(NewButton(NewScreen::kBack));
    Tick();
    EXPECT_EQ(shell->CurrentScreen(), CampaignSelectScreen::kId);
    Enter(NewScreen::kId);
    Click(NewButton(NewScreen::kExit));
    // Exit only requests kQuit; no tick is needed to read the request.
    EXPECT_EQ(shell->RequestedScreen(), LauncherShell::kQuit);
}

TEST_F(NewCampaignScreenTest, CreatingDescendsToTheCommandLevelAndSavesWithThePleaseWaitBoxAroundTheLoad)
{
    PrepareRegimentCampaign();
    // Rows 0, 0, 1 pick II Corps, 1st Infantry Division, then 26th Infantry Regiment (R1022002),
    // reaching regiment level after three lists.
    services.dialogs.Script("Dialog138", NameLeader("Hal Brenner"));
    for (const int row : { 0, 0, 1 })
        services.dialogs.Script("Dialog139", ChooseRow(row));
    Create();
    // The box stood while the formation loaded (a failure before the load
    // shows none: see below).
    EXPECT_EQ(services.dialogs.modelessShown, (std::vector<std::string> { "Dialog141" }));
    EXPECT_EQ(services.dialogs.modelessClosed, (std::vector<std::string> { "Dialog141" }));
    EXPECT_EQ(
        services.dialogs.shown, (std::vector<std::string> { "Dialog138", "Dialog139", "Dialog139", "Dialog139" }));
    // gtest evaluates the streamed message only when the check fails, so failures[0] is read only
    // when the vector is not empty.
    EXPECT_TRUE(services.dialogs.failures.empty()) << services.dialogs.failures[0];
    EXPECT_TRUE(services.boxes.shown.empty()) << services.boxes.shown[0].text;
    EXPECT_EQ(shell->CurrentScreen(), LauncherShell::kCampaignStatus);
    EXPECT_TRUE(fs::exists(dir.Path("Hal Brenner.ccd")));
    const CampaignRecord& campaign = shell->Campaign().g_campaign;
    EXPECT_EQ(campaign.m_formationId, "R1022002");
    EXPECT_EQ(campaign.m_commandLevel, 2);
    // Each of the five level rolls must have been made at least once during creation.
    for (int level = 0; level < 5; ++level)
        EXPECT_GE(shell->Generator().levelRolls.rolls[std::size_t(level)], 1);
}

TEST_F(NewCampaignScreenTest, EachDialogClosedEndsCreationWithNoMessageAndKeepsThePlayerHere)
{
    struct Case {
        const char* name;
        ScriptedDialogHost::ScriptFn leader;
        std::vector<ScriptedDialogHost::ScriptFn> lists;
        std::vector<int> answers; // to the boxes, in order
        std::vector<std::string> texts; // of the boxes
    };
    const ScriptedDialogHost::ScriptFn closeLeader = [](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        controls.CloseBox();
        return 0;
    };
    const std::string noLower(LauncherCampaignDialogs::kNoLowerLevelText);
    // Cases run in order on the same screen. In "no lower level", row 1 picks .Dotted Division,
    // which has nothing below it, so the box shows; OK reopens the top list and Cancel ends
    // creation.
    const Case cases[] = {
        { "leader dialog closed", closeLeader, {}, {}, {} },
        { "first list closed", NameLeader("Hal Brenner"), { CloseList() }, {}, {} },
        { "second list closed", NameLeader("Hal Brenner"), { ChooseRow(0), CloseList() }, {}, {} },
        { "third list closed", NameLeader("Hal Brenner"), { ChooseRow(0), ChooseRow(0), CloseList() }, {}, {} },
        { "no lower level, cancel", NameLeader("Hal Brenner"), { ChooseRow(0), ChooseRow(1) },
            { platform::ui::kAnswerCancel }, { noLower } },
        { "no lower level, again, closed", NameLeader("Hal Brenner"), { ChooseRow(0), ChooseRow(1), CloseList() },
            { platform::ui::kAnswerOk }, { noLower } },
    };
    PrepareRegimentCampaign();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shown lists are cleared for each case, but modelessShown is not, so its emptiness
        // below covers every case so far.
        services.boxes.shown.clear();
        services.dialogs.shown.clear();
        services.dialogs.Script("Dialog138", c.leader);
        for (const auto& list : c.lists)
            services.dialogs.Script("Dialog139", list);
        for (const int answer : c.answers)
            services.boxes.Answer(answer);
        Create();
        EXPECT_EQ(shell->CurrentScreen(), NewScreen::kId);
        std::vector<std::string> texts;
        for (const auto& box : services.boxes.shown) {
            texts.push_back(box.text);
            EXPECT_EQ(box.caption, "");
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_TRUE(services.boxes.AllAnswered());
        // One leader dialog plus one per scripted list: each script is used exactly once.
        EXPECT_EQ(services.dialogs.shown.size(), 1 + c.lists.size());
        EXPECT_TRUE(ListFilesOfTwoPatterns(dir.Path(), "*.ccd", "*.ccx").empty());
        // Nothing was loaded: no please-wait box.
        EXPECT_TRUE(services.dialogs.modelessShown.empty());
        // The screen takes the next click.
        const int level = Choices().m_commandLevel;
        Click(NewButton(NewScreen::kLevel));
        EXPECT_NE(Choices().m_commandLevel, level);
        while (Choices().m_commandLevel != 2)
            Click(NewButton(NewScreen::kLevel));
    }
    // "Again" showed the top list anew after the box.
    EXPECT_EQ(services.dialogs.shown.back(), "Dialog139");
    EXPECT_TRUE(services.dialogs.failures.empty());
}

TEST_F(NewCampaignScreenTest, NothingToChooseFromIsTold)
{
    // No regiment file: named, then nothing offered.
    PrepareRegimentCampaign();
    // Removed after PrepareRegimentCampaign, so the leader is still named before the regiment list
    // finds nothing.
    fs::remove(dir.Path("Regiment10.OOB"));
    services.dialogs.Script("Dialog138", NameLeader("Hal Brenner"));
    // Both boxes are answered in advance: the first names the missing file and the second says
    // nothing can be chosen.
    services.boxes.Answer(platform::ui::kAnswerOk);
    services.boxes.Answer(platform::ui::kAnswerOk);
    Create();
    EXPECT_EQ(shell->CurrentScreen(), NewScreen::kId);
    ASSERT_EQ(services.boxes.shown.size(), 2u);
    EXPECT_EQ(services.boxes.shown[0].text, "Regiment.OOB");
    EXPECT_EQ(services.boxes.shown[1].text,
        "No organizations are available for the selected date with the level of command selected. Please change "
        "your selections.");
    EXPECT_FALSE(fs::exists(dir.Path("Hal Brenner.ccd")));
}

TEST_F(NewCampaignScreenTest, ADivisionNamedForTheLevelEndsTheDescent)
{
    PrepareRegimentCampaign();
    services.dialogs.Script("Dialog138", NameLeader("Hal Brenner"));
    services.dialogs.Script("Dialog139", ChooseRow(0));
    // Row 2 picks a division whose descent ends at once: only the leader dialog and two lists are
    // shown, and the division itself is saved.
    services.dialogs.Script("Dialog139", ChooseRow(2)); // "Regimental Combat Division"
    Create();
    EXPECT_EQ(shell->CurrentScreen(), LauncherShell::kCampaignStatus);
    EXPECT_EQ(shell->Campaign().g_campaign.m_formationId, "D1042013");
    EXPECT_EQ(services.dialogs.shown.size(), 3u);
    EXPECT_TRUE(services.boxes.shown.empty());
}

TEST_F(NewCampaignScreenTest, ALinkedChainIsSavedWhereTheSaveDialogSaysOrToldWhyNot)
{
    // A saved single campaign named "Single", re-read by entering the select screen, so the
    // "single.ccl" case is refused although it differs only in case.
    SaveSingleCampaign("Single", 10, 1, "1st Battalion", 430115);
    Enter(CampaignSelectScreen::kId);
    Enter(NewScreen::kId);
    Select(9);
    ASSERT_TRUE(Choices().IsLinked());
    fs::create_directory(dir.Path("elsewhere"));
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        bool boxed;
    };
    const Case cases[] = {
        { "cancelled", std::nullopt, false },
        { "outside the folder", (dir.Path("elsewhere") / "run.ccl").string(), true },
        { "refused stem", (dir.Path() / "-run.ccl").string(), true },
        { "a single campaign's stem", (dir.Path() / "single.ccl").string(), true },
    };
    // A cancelled save dialog shows no box; every other refusal shows one "Campaign Error" box and
    // keeps the new campaign screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.boxes.shown.clear();
        services.fileDialogs.choices.push_back(c.chosen);
        if (c.boxed)
            services.boxes.Answer(platform::ui::kAnswerOk);
        Create();
        EXPECT_EQ(shell->CurrentScreen(), NewScreen::kId);
        ASSERT_EQ(services.boxes.shown.size(), c.boxed ? 1u : 0u);
        if (c.boxed) {
            EXPECT_EQ(services.boxes.shown[0].caption, "Campaign Error");
        }
    }
    // No refused case leaves a .ccl file behind.
    EXPECT_TRUE(ListFilesOfTwoPatterns(dir.Path(), "*.ccl", "").empty());

    // The patch a screen kept goes: the status screen shows the new chain's.
    shell->m_patchImageTried = true;
    services.fileDialogs.Choose((dir.Path() / "Orvette run.ccl").string());
    Create();
    EXPECT_EQ(shell->CurrentScreen(), LauncherShell::kCampaignStatus);
    EXPECT_FALSE(shell->m_patchImageTried);
    EXPECT_TRUE(fs::exists(dir.Path("Orvette run.ccl")));
    EXPECT_EQ(shell->Campaign().g_campaign.m_name, "Orvette run");
    // The last request is the one for the successful save; it offers "campaign.ccl" in the current
    // folder and asks before overwriting.
    const platform::ui::FileDialogRequest& request = services.fileDialogs.requests.back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.filter, "Linked Campaign Files (*.ccl)|*.ccl|");
    EXPECT_EQ(request.defaultExtension, "ccl");
    EXPECT_EQ(request.fileName, "campaign.ccl");
    EXPECT_EQ(request.folder, ".");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_TRUE(services.fileDialogs.unexpected.empty());
    // A linked chain is created without the leader or organisation dialogs.
    EXPECT_TRUE(services.dialogs.shown.empty());
}
