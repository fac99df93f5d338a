// The File commands and the question to save: New, Open, Save, Save As with
// their failures on small fixture files, the save question's answers and
// the close box.

#include <filesystem>
#include <sstream>

#include "platform/ui/MessageBoxes.h"
#include "tests/frame/FrameFixture.h"

using namespace platform::ui;

namespace {

// Fixture for the File command tests. StartSaved gives each test a battle that has a path and no
// changes, so the save question and Save act as they do on a saved file.
class FrameFileTest : public FrameFixture {
protected:
    // The demo battle started and saved to "start.btl".
    void StartSaved()
    {
        // The A/I selection is scripted before Start because the start-up shows it while the
        // scenario is read.
        ConfirmChooseDialog();
        Start(Scenario("demo.scn"));
        // The file dialog's answer is queued before the command that opens it; command 104 then
        // asks for a name and writes the battle to the chosen path.
        services.fileDialogs.Choose(dir.Path("start.btl").string());
        ASSERT_TRUE(host->Command(104));
        // A successful save clears the modified flag, and later checks rely on starting from an
        // unmodified battle.
        ASSERT_FALSE(frame->IsModified());
    }
    // Expects exactly one message box and returns it. With none shown it returns a static empty
    // Box, so the caller's checks fail instead of reading an empty vector.
    const platform::testing::ScriptedMessageBoxes::Box& OnlyBox()
    {
        static const platform::testing::ScriptedMessageBoxes::Box none;
        EXPECT_EQ(services.boxes.shown.size(), 1u);
        return services.boxes.shown.empty() ? none : services.boxes.shown.back();
    }
};

TEST_F(FrameFileTest, SaveAsAsksWithTheBattleFilterAndName)
{
    StartSaved();
    // This is the request recorded by StartSaved's save. It offers battle.btl in "." even though
    // the script then picks start.btl.
    const FileDialogRequest& request = services.fileDialogs.requests.back();
    EXPECT_TRUE(request.save);
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(request.title, "Save Battle As");
    EXPECT_EQ(request.filter, "Saved battles (*.btl)|*.btl|");
    EXPECT_EQ(request.defaultExtension, "btl");
    EXPECT_EQ(request.fileName, "battle.btl");
    EXPECT_EQ(request.folder, ".");
    EXPECT_EQ(frame->GetPathName(), dir.Path("start.btl").string());
}

// Save on a battle with no path opens the Save As dialog; the queued Cancel ends it without
// writing a file.
TEST_F(FrameFileTest, SaveWithoutAPathBecomesSaveAs)
{
    ConfirmChooseDialog();
    Start(Scenario("demo.scn"));
    services.fileDialogs.Cancel();
    ASSERT_TRUE(host->Command(103));
    ASSERT_EQ(services.fileDialogs.requests.size(), 1u);
    EXPECT_TRUE(services.fileDialogs.requests[0].save);
    // A freshly started battle counts as modified, and the cancelled save leaves it that way.
    EXPECT_TRUE(frame->IsModified());
}

TEST_F(FrameFileTest, ScenarioTextTravelsWithTheBattle)
{
    // A scenario with its text after the battle, started, saved and opened:
    // the demo's battle up to its final number, with a text of the test's.
    std::string battle = ReadFileText(dir.Path("demo.scn"));
    // rfind finds the last "\n0 -1\n" (6 characters), so the search for '\n' starts just after it,
    // and the +1 keeps the newline that ends the following line. For example, with the match at
    // 100 the search starts at 106 and the text ends after that line's break.
    battle.resize(battle.find('\n', battle.rfind("\n0 -1\n") + 6) + 1);
    // Four lines are appended: the title, the subtitle and two description lines.
    dir.Write("texted.scn", battle + "Saint-Ovrin\nThe crossing\nLine one\nLine two\n");
    ConfirmChooseDialog();
    Start(Scenario("texted.scn"));
    EXPECT_EQ(frame->GetScenarioTitle(), "Saint-Ovrin");
    services.fileDialogs.Choose(dir.Path("texted.btl").string());
    ASSERT_TRUE(host->Command(104));
    // The text is cleared so that, after the open, the title and lines can only have come from
    // texted.btl.
    frame->ClearScenarioText();
    services.fileDialogs.Choose(dir.Path("texted.btl").string());
    ASSERT_TRUE(host->Command(102));
    EXPECT_TRUE(services.boxes.AllAnswered());
    EXPECT_EQ(frame->GetPathName(), dir.Path("texted.btl").string());
    EXPECT_FALSE(frame->IsModified());
    EXPECT_EQ(frame->GetScenarioTitle(), "Saint-Ovrin");
    EXPECT_EQ(frame->GetScenarioSubtitle(), "The crossing");
    EXPECT_EQ(frame->GetDescriptionLines(), (std::vector<std::string> { "Line one", "Line two" }));
    // Written again, the file is the same.
    const std::string text = ReadFileText(dir.Path("texted.btl"));
    services.fileDialogs.Choose(dir.Path("again.btl").string());
    ASSERT_TRUE(host->Command(104));
    EXPECT_EQ(ReadFileText(dir.Path("again.btl")), text);
}

// tail follows the number the test reads first; title, subtitle and lines are what
// ReadScenarioText is expected to keep.
struct TextCase {
    const char* tail;
    const char* title;
    const char* subtitle;
    std::vector<std::string> lines;
};

class ScenarioTextTest : public FrameFixture, public ::testing::WithParamInterface<TextCase> { };

TEST_P(ScenarioTextTest, ReadsTitleSubtitleAndWholeLines)
{
    Create();
    std::istringstream in(std::string(" 1") + GetParam().tail);
    // The read stops right after the 1, the point where a scenario's text follows its last number.
    // The " rest" case shows that the rest of that line is skipped rather than taken as the title.
    int trailer = 0;
    in >> trailer;
    frame->ReadScenarioText(in);
    EXPECT_EQ(frame->GetScenarioTitle(), GetParam().title);
    EXPECT_EQ(frame->GetScenarioSubtitle(), GetParam().subtitle);
    EXPECT_EQ(frame->GetDescriptionLines(), GetParam().lines);
}

// An empty tail gives empty fields. In the last case the blank line is kept as an empty
// description line, so only a missing final line break drops a line.
INSTANTIATE_TEST_SUITE_P(Table, ScenarioTextTest,
    ::testing::Values(TextCase { "", "", "", {} }, TextCase { "\nT\nS\n", "T", "S", {} },
        // A file that ends right after the subtitle gives no description.
        TextCase { "\nT\nS", "T", "S", {} },
        // A last line without its line break is not kept.
        TextCase { "\nT\nS\nA\nB", "T", "S", { "A" } }, TextCase { " rest\nT\nS\n\nB\n", "T", "S", { "", "B" } }));

// A file that fails to read keeps the battle that was open, unchanged, with
// its file: neither the refusal nor a later Save touches the broken file.
TEST_F(FrameFileTest, UnreadableBattleKeepsTheOpenBattleAndItsFile)
{
    StartSaved();
    // The battle's written form before the attempts; it is compared after each attempt to show
    // that nothing changed.
    std::ostringstream before;
    ASSERT_TRUE(frame->Game().WriteBattle(before));
    const std::string title = host->Title();
    for (const char* text : { "10\nA title\n1 2 3\n", "\x01\x02 not a battle", "" }) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        // Each pass starts with no boxes recorded and a modified battle, so the save question
        // comes every time.
        services.boxes.shown.clear();
        frame->SetModified(true);
        dir.Write("broken.btl", text);
        services.fileDialogs.Choose(dir.Path("broken.btl").string());
        // The question to save comes first.
        services.boxes.Answer(kAnswerNo);
        // The second answer dismisses the read error box.
        services.boxes.Answer(kAnswerOk);
        ASSERT_TRUE(host->Command(102));
        ASSERT_EQ(services.boxes.shown.size(), 2u);
        // Only the first 19 characters are compared, "Error reading file" and its line break, so
        // whatever follows may vary.
        EXPECT_EQ(services.boxes.shown[1].text.substr(0, 19), "Error reading file\n");
        EXPECT_EQ(services.boxes.shown[1].caption, "File Read Error");
        std::ostringstream after;
        ASSERT_TRUE(frame->Game().WriteBattle(after));
        EXPECT_EQ(after.str(), before.str());
        EXPECT_EQ(host->Title(), title);
        EXPECT_EQ(frame->GetPathName(), dir.Path("start.btl").string());
        EXPECT_TRUE(frame->IsModified());
        // Save goes to the kept path start.btl, so broken.btl keeps its text and the modified flag
        // clears.
        ASSERT_TRUE(host->Command(103));
        EXPECT_EQ(ReadFileText(dir.Path("broken.btl")), text);
        EXPECT_FALSE(frame->IsModified());
    }
}

TEST_F(FrameFileTest, BattleOfAnotherVersionSaysSo)
{
    // StartSaved leaves the battle unmodified, so no save question comes first and exactly two
    // boxes appear: the version box and then the general read error.
    StartSaved();
    dir.Write("future.btl", "11\nA title\n");
    services.fileDialogs.Choose(dir.Path("future.btl").string());
    services.boxes.Answer(kAnswerOk);
    services.boxes.Answer(kAnswerOk);
    ASSERT_TRUE(host->Command(102));
    ASSERT_EQ(services.boxes.shown.size(), 2u);
    EXPECT_EQ(services.boxes.shown[0].text, "Invalid file for this version of VL");
    EXPECT_EQ(services.boxes.shown[0].caption, "Read Error");
    EXPECT_EQ(services.boxes.shown[1].text.substr(0, 19), "Error reading file\n");
}

TEST_F(FrameFileTest, FileThatCannotBeOpenedIsReported)
{
    StartSaved();
    // gone.btl is never written, so the open fails before any reading and only one box is shown.
    services.fileDialogs.Choose(dir.Path("gone.btl").string());
    services.boxes.Answer(kAnswerOk);
    ASSERT_TRUE(host->Command(102));
    EXPECT_EQ(OnlyBox().text, "Unable to open file");
    EXPECT_EQ(OnlyBox().caption, "File Read Error");
}

TEST_F(FrameFileTest, FailedSaveLeavesTheOldFileAndTheBattleModified)
{
    StartSaved();
    frame->SetModified(true);
    // The path lies in a folder that does not exist, so the write fails. The battle stays
    // modified, and the failed save does not create the folder.
    services.fileDialogs.Choose(dir.Path("no such folder/x.btl").string());
    services.boxes.Answer(kAnswerOk);
    ASSERT_TRUE(host->Command(104));
    EXPECT_EQ(OnlyBox().text, "Unable to open file");
    EXPECT_EQ(OnlyBox().caption, "File Write Error");
    EXPECT_TRUE(frame->IsModified());
    EXPECT_FALSE(std::filesystem::exists(dir.Path("no such folder")));
}

// modified and withPath set up the battle; answer is the scripted reply; allowed is the expected
// QuerySaveChanges result and stillModified the expected flag afterwards.
struct QueryCase {
    const char* name;
    bool modified;
    bool withPath;
    int answer; // 0: no box expected
    bool allowed;
    bool stillModified;
};

class QuerySaveChangesTest : public FrameFileTest, public ::testing::WithParamInterface<QueryCase> { };

TEST_P(QuerySaveChangesTest, AsksOnlyForAModifiedBattle)
{
    const QueryCase& c = GetParam();
    StartSaved();
    // Without a path, Yes leads to Save As, and the queued Cancel makes that save fail.
    if (!c.withPath) {
        frame->SetPathName({});
        services.fileDialogs.Cancel(); // Yes without a path: Save As, cancelled
    }
    frame->SetModified(c.modified);
    if (c.answer)
        services.boxes.Answer(c.answer);
    EXPECT_EQ(frame->QuerySaveChanges(), c.allowed);
    EXPECT_EQ(frame->IsModified(), c.stillModified);
    // Every queued answer must have been taken by a box, so the box must come up whenever an
    // answer was queued.
    EXPECT_TRUE(services.boxes.AllAnswered());
    if (c.answer) {
        EXPECT_EQ(services.boxes.shown.back().text, "Do you want to save the current file?");
        EXPECT_EQ(services.boxes.shown.back().caption, "File Has Changed");
        EXPECT_EQ(services.boxes.shown.back().type, kBoxYesNoCancel | kBoxIconQuestion);
    }
}

// In the table only Cancel and a failed save forbid going on. YesSaves keeps StartSaved's path, so
// Yes saves without a dialog.
INSTANTIATE_TEST_SUITE_P(Table, QuerySaveChangesTest,
    ::testing::Values(QueryCase { "NotModified", false, true, 0, true, false },
        QueryCase { "Cancel", true, true, kAnswerCancel, false, true },
        QueryCase { "No", true, true, kAnswerNo, true, false },
        QueryCase { "YesSaves", true, true, kAnswerYes, true, false },
        // Yes, then the save fails (here: its dialog is cancelled): stay.
        QueryCase { "YesSaveFails", true, false, kAnswerYes, false, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameFileTest, CloseBoxAsksAndCancelKeepsTheWindow)
{
    StartSaved();
    frame->SetModified(true);
    services.boxes.Answer(kAnswerCancel);
    // The close request on a modified battle brings the save question, and Cancel keeps the
    // window.
    host->RequestClose();
    EXPECT_FALSE(host->IsDestroyed());
    services.boxes.Answer(kAnswerNo);
    // Answered No, command 106 closes without saving; the window counts as destroyed only after
    // Pump runs the pending events.
    ASSERT_TRUE(host->Command(106));
    services.Pump();
    EXPECT_TRUE(host->IsDestroyed());
    // The options went back to the profile as the window closed.
    EXPECT_TRUE(services.profile.Has("Options", "beep"));
}

TEST_F(FrameFileTest, NewBattleAsksToSaveThenForTheScenario)
{
    StartSaved();
    frame->SetModified(true);
    services.boxes.Answer(kAnswerCancel);
    // Cancelling the save question stops New before any file dialog, so the only request is still
    // StartSaved's.
    ASSERT_TRUE(host->Command(101));
    EXPECT_EQ(services.fileDialogs.requests.size(), 1u) << "cancelled: no scenario asked";
    services.boxes.Answer(kAnswerNo);
    ConfirmChooseDialog();
    services.fileDialogs.Choose("demo.scn");
    // After No, New asks for a scenario with the scenario filter, and the chosen demo starts with
    // its A/I selection confirmed.
    ASSERT_TRUE(host->Command(101));
    EXPECT_EQ(services.fileDialogs.requests.back().filter, "Scenario files (*.scn)|*.scn|");
    // A new battle has no path and counts as modified until it is saved.
    EXPECT_EQ(frame->GetPathName(), "");
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(DialogsShown().size(), 2u);
}

} // namespace
