// The special modes' answers over every mode, while a replay runs and once
// the scenario is over; recording into a chosen file; the replay's reading
// of a record, its stepping on timer 5, Esc, Restart Replay and refusals.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/Clock.h"
#include "model/Random.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/Golden.h"
#include "tests/frame/OrdersFixture.h"

namespace {

using platform::ui::kAnswerCancel;
using platform::ui::kAnswerOk;

// A record played entry by entry in a fresh frame, its timer stopped and
// the report boxes cancelled at the first; after each entry the check is
// given the replayer, the entry and the record's read length. The replay
// must play every entry, end there and never draw from the generator.
template <class Fixture> class ReplayEntries : public Fixture {
protected:
    template <class Check> int ReplayEachEntry(const std::string& record, Check check)
    {
        ModeFrame& replayer = this->CreateModeFrame();
        this->services.boxes.Answer(kAnswerCancel);
        const std::uint32_t generator = GlobalRandomGenerator().State();
        EXPECT_TRUE(replayer.StartReplay(record));
        replayer.StopTimer(CSpecialFrame::kReplayTimer);
        std::ifstream entries(record, std::ios::binary);
        std::string entry;
        int played = 0;
        while (CSpecialFrame::ReadReplayMessage(entries, entry)) {
            if (!replayer.PlayNextReplayMessage()) {
                ADD_FAILURE() << "entry " << played << " did not play";
                break;
            }
            ++played;
            check(replayer, entry, std::uintmax_t(entries.tellg()));
        }
        EXPECT_FALSE(replayer.PlayNextReplayMessage());
        EXPECT_EQ(GlobalRandomGenerator().State(), generator) << "the replay drew from the global generator";
        return played;
    }
};

class RecordReplayTest : public ReplayEntries<ModeFrameFixture> {
protected:
    // A record file of the test folder with exactly this text.
    std::string WriteRecord(const std::string& name, const std::string& text)
    {
        std::ofstream(dir.Path() / name, std::ios::binary) << text;
        return (dir.Path() / name).string();
    }
    // A record's first entry: the frame's battle as it stands.
    std::string BattleEntry()
    {
        std::ostringstream out;
        EXPECT_TRUE(frame->Game().WriteBattle(out));
        return "s0\n" + out.str() + "|\n";
    }
    void PressEscape(bool repeat)
    {
        platform::KeyEvent key;
        key.key = platform::kKeyEscape;
        key.repeat = repeat;
        host->Key(key);
    }
};

enum class State { Playing, Replaying, Over };

struct ModeStateCase {
    int mode;
    State state;
    const char* titleSuffix;
    bool control;
    bool asksToSave;
    bool marksModified;
    const char* recordRefusal; // the box of 1005, or "" when it acts
    const char* restartReport; // the status text of 1007, or "" when it acts
};

TEST_F(RecordReplayTest, ModesReplayAndScenarioOverAnswerAsTheirTable)
{
    constexpr const char* kToggleOff = "Must toggle special modes off before starting Record";
    constexpr const char* kRestartRefused = "Restart cannot be used when special mode is on";
    const ModeStateCase cases[] = {
        { 0, State::Playing, "", true, true, true, "", "No replay file is currently open" },
        { 1, State::Playing, " (Local Control)", true, true, true, kToggleOff, kRestartRefused },
        { 2, State::Playing, " (Local Control)", true, false, false, kToggleOff, kRestartRefused },
        { 3, State::Playing, " (Local Control)", true, true, true, kToggleOff, kRestartRefused },
        { 4, State::Playing, "", true, true, true, "", kRestartRefused },
        { 5, State::Playing, " (Local Control)", true, true, true, kToggleOff, kRestartRefused },
        { 0, State::Replaying, "", false, false, true, "", "" },
        { 1, State::Replaying, " (Local Control)", false, false, true, kToggleOff, kRestartRefused },
        { 2, State::Replaying, " (Local Control)", false, false, false, kToggleOff, kRestartRefused },
        { 3, State::Replaying, " (Local Control)", false, false, true, kToggleOff, kRestartRefused },
        { 5, State::Replaying, " (Local Control)", false, false, true, kToggleOff, kRestartRefused },
        { 0, State::Over, " (Completed)", true, true, true, "", "No replay file is currently open" },
        { 1, State::Over, " (Completed)", true, true, true, kToggleOff, kRestartRefused },
        { 2, State::Over, " (Completed)", true, false, false, kToggleOff, kRestartRefused },
        { 3, State::Over, " (Completed)", false, true, true, kToggleOff, kRestartRefused },
        { 4, State::Over, " (Completed)", true, true, true, "", kRestartRefused },
        { 5, State::Over, " (Completed)", true, true, true, kToggleOff, kRestartRefused },
    };
    StartModeDemo();
    const std::string record = WriteRecord("table.btr", BattleEntry());
    for (const ModeStateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " state " << int(c.state));
        ModeFrame& frame = CreateModeFrame();
        String base;
        frame.Game().GetStatusText(base);
        frame.SetMode(c.mode);
        frame.SetLocalSide(frame.Game().m_map.GetSide());
        if (c.state == State::Replaying) {
            ASSERT_TRUE(frame.StartReplay(record));
        }
        frame.SetScenarioOver(c.state == State::Over);
        EXPECT_EQ(frame.IsReplaying(), c.state == State::Replaying);
        EXPECT_EQ(frame.IsModemMode(), c.mode == 1 || c.mode == 2);

        String title;
        frame.GetTitleText(title);
        EXPECT_EQ(title.str(), base.str() + c.titleSuffix);
        EXPECT_EQ(frame.IsLocalInControl(), c.control);

        frame.SetModified(false);
        frame.SetModifiedFlag(true);
        EXPECT_EQ(frame.IsModified(), c.marksModified);
        frame.SetModified(true);
        const std::size_t boxes = services.boxes.shown.size();
        if (c.asksToSave)
            services.boxes.Answer(platform::ui::kAnswerNo);
        EXPECT_TRUE(frame.QuerySaveChanges());
        EXPECT_EQ(services.boxes.shown.size() - boxes, c.asksToSave ? 1u : 0u);

        // The check marks follow the mode; 1011 starts on.
        for (int id : { 1001, 1002, 1003, 1004, 1005 }) {
            const int checkedIn[] = { 0, 1, 2, 3, 5, 4 };
            EXPECT_EQ(frame.QueryCommand(id).checked, checkedIn[id - 1000] == c.mode) << id;
        }
        EXPECT_TRUE(frame.QueryCommand(1011).checked);
        EXPECT_TRUE(frame.QueryCommand(1005).enabled);
        EXPECT_TRUE(frame.QueryCommand(1007).enabled);

        // Restart Replay.
        frame.StatusBar().SetPaneText(0, "");
        frame.StopTimer(CSpecialFrame::kReplayTimer);
        host->Command(1007);
        EXPECT_EQ(frame.StatusBar().GetPaneText(0), c.restartReport);
        EXPECT_EQ(frame.IsTimerRunning(CSpecialFrame::kReplayTimer), std::string(c.restartReport).empty());

        // Record: refused in the other special modes; else the file dialog,
        // cancelled here (in mode 4 the mode is left without one).
        if (*c.recordRefusal) {
            services.boxes.Answer(kAnswerOk);
            host->Command(1005);
            EXPECT_EQ(services.boxes.shown.back().text, c.recordRefusal);
            EXPECT_EQ(services.boxes.shown.back().caption, "Modem State Error");
            EXPECT_EQ(frame.GetSpecialMode(), c.mode);
        } else if (c.mode == 0) {
            services.fileDialogs.Cancel();
            host->Command(1005);
            EXPECT_EQ(services.fileDialogs.requests.back().fileName, "battle.btr");
            EXPECT_EQ(frame.GetSpecialMode(), 0);
        } else {
            host->Command(1005);
            EXPECT_EQ(frame.GetSpecialMode(), 0);
        }
        EXPECT_TRUE(services.boxes.AllAnswered());
        EXPECT_TRUE(services.fileDialogs.unexpected.empty());
    }
}

// A replay shows what its watcher has spotted, as the battle it carries is
// fogged for him: a firer of the side under fog shows in the stack window
// only where the watching side has contact with its hex, though no hidden
// information is on (which in play shows every firer).
TEST_F(RecordReplayTest, AReplayShowsAFirerOnlyWhereItsWatcherHasSpottedIt)
{
    for (const int contact : { 0, 1 }) {
        SCOPED_TRACE(contact);
        ModeFrame& recorder = StartModeDemo();
        CGame& game = recorder.Game();
        // The replay's watcher is side 1; side 0 is hidden from it.
        game.SetSideFogOfWar(1, 1);
        ASSERT_FALSE(game.IsSideInfoHidden(0));
        HexPos firer { -1, -1 };
        for (int c = 0; c < game.m_map.GetWidth() && firer.column == -1; ++c)
            for (int r = 0; r < game.m_map.GetHeight() && firer.column == -1; ++r)
                if (game.m_stacks.At(c, r).Count() > 0 && game.SideInHex(c, r) == 0)
                    firer = { c, r };
        ASSERT_NE(firer.column, -1);
        game.SetContact(firer.column, firer.row, 1, contact, contact ? 1 : -1);
        const PlacedUnit unit = game.m_stacks.At(firer.column, firer.row).Head()->value;
        const HexPos target { firer.column, firer.row == 0 ? 1 : firer.row - 1 };
        const std::string record = WriteRecord(
            "fire.btr", BattleEntry() + recorder.BuildDirectFireMessage(unit, firer, 1, target, false) + "|\n");
        bool shown = false;
        ReplayEachEntry(record, [&](ModeFrame& replayer, const std::string& entry, std::uintmax_t) {
            if (entry[0] != 's')
                return;
            ASSERT_EQ(replayer.Game().GetContactLevel(firer.column, firer.row, 1), contact);
            // Every picture of the stack window from here on.
            const CStackWnd& stack = replayer.StackWindow();
            host->ChildHost(stack)->SetPresentHook([&](const auto&) {
                shown = shown
                    || (stack.IsShown() && stack.GetStackIndex() == -1 && stack.GetHex().column == firer.column
                        && stack.GetHex().row == firer.row);
            });
        });
        EXPECT_EQ(shown, contact == 1);
    }
}

TEST_F(RecordReplayTest, RecordStartsInAChosenFileAndEndsOnTheSecondToggle)
{
    ModeFrame& frame = CreateModeFrame();
    // A file that cannot be made: mode 0 stays.
    services.fileDialogs.Choose((dir.Path() / "no-folder" / "x.btr").string());
    services.boxes.Answer(kAnswerOk);
    host->Command(1005);
    EXPECT_EQ(services.boxes.shown.back().text, "Error opening replay file");
    EXPECT_EQ(frame.GetSpecialMode(), 0);
    const auto& request = services.fileDialogs.requests.back();
    EXPECT_TRUE(request.save);
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(request.defaultExtension, "btr");
    EXPECT_EQ(request.filter, "Recorded battles (*.btr)|*.btr|");

    // An old file is emptied; the local side is side 1 when side 0 plays
    // under fog of war.
    const std::string path = WriteRecord("old.btr", "old text");
    for (int fog : { 0, 1 }) {
        SCOPED_TRACE(fog);
        frame.Game().SetSideFogOfWar(0, std::uint8_t(fog));
        services.fileDialogs.Choose(path);
        host->Command(1005);
        EXPECT_EQ(frame.GetSpecialMode(), 4);
        EXPECT_EQ(frame.GetLocalSide(), fog);
        EXPECT_TRUE(frame.QueryCommand(1005).checked);
        host->Command(1005);
        EXPECT_EQ(frame.GetSpecialMode(), 0);
        // The old text gave way to one entry: the whole battle, sent by the local side.
        std::ifstream in(path, std::ios::binary);
        std::string entry;
        ASSERT_TRUE(CSpecialFrame::ReadReplayMessage(in, entry));
        const char head[] = { 's', char('0' + fog), '\n', 0 };
        EXPECT_EQ(entry.substr(0, 3), head);
        EXPECT_TRUE(frame.IsReadableBattleState(entry));
        // The end of the record: the battle as it stands then.
        ASSERT_TRUE(CSpecialFrame::ReadReplayMessage(in, entry));
        const char end[] = { 'k', char('0' + fog), '\n', 0 };
        EXPECT_EQ(entry.substr(0, 3), end);
        EXPECT_FALSE(CSpecialFrame::ReadReplayMessage(in, entry));
        EXPECT_TRUE(in.eof());
    }
    // A record whose writes failed: its close says so, and the mode ends.
    services.fileDialogs.Choose("/dev/full");
    host->Command(1005);
    EXPECT_EQ(frame.GetSpecialMode(), 4);
    services.boxes.Answer(kAnswerOk);
    host->Command(1005);
    EXPECT_EQ(services.boxes.shown.back().text, "Error closing replay file");
    EXPECT_EQ(services.boxes.shown.back().caption, "Replay Error");
    EXPECT_EQ(frame.GetSpecialMode(), 0);
    EXPECT_TRUE(services.boxes.AllAnswered());
}

TEST_F(RecordReplayTest, ScrollToEnemyActionToggles)
{
    ModeFrame& frame = CreateModeFrame();
    EXPECT_TRUE(frame.IsScrollToEnemyAction());
    host->Command(1011);
    EXPECT_FALSE(frame.IsScrollToEnemyAction());
    EXPECT_FALSE(frame.QueryCommand(1011).checked);
    host->Command(1011);
    EXPECT_TRUE(frame.QueryCommand(1011).checked);
    for (int id : { 1001, 1002, 1003, 1004, 1008, 1009, 1010 })
        EXPECT_TRUE(frame.QueryCommand(id).enabled) << id;
}

struct EntryCase {
    const char* name;
    std::string text;
    std::vector<std::string> entries; // read one by one until a read fails
};

TEST_F(RecordReplayTest, EntriesEndOnlyAtABarBeforeALineEnd)
{
    const EntryCase cases[] = {
        { "two entries", "s0\nab|\nx 1 2|\n", { "s0\nab", "x 1 2" } },
        { "bars and line ends inside", "t a|b\nc|d |\n|\n", { "t a|b\nc|d ", "" } },
        { "a last entry without its end is not read", "p|\nh 1 2", { "p" } },
        { "a bar at the very end", "p|\nz|", { "p" } },
        { "empty", "", {} },
        { "a NUL inside", std::string("t a\0b|\n", 7), { std::string("t a\0b", 5) } },
        { "CR before the line end stays in the text", "p\r|\n", { "p\r" } },
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        std::vector<std::string> read;
        std::string text;
        while (CSpecialFrame::ReadReplayMessage(in, text))
            read.push_back(text);
        EXPECT_EQ(read, c.entries);
        EXPECT_FALSE(in.good());
    }
    // An entry longer than any message (64 MiB) is no record's.
    std::istringstream huge(std::string((std::size_t(64) << 20) + 1, 'w') + "|\n");
    std::string text;
    EXPECT_FALSE(CSpecialFrame::ReadReplayMessage(huge, text));
}

TEST_F(RecordReplayTest, AReplayStepsOnItsTimerPausesOnEscAndGoesOnWithRestart)
{
    ModeFrame& frame = StartModeDemo();
    const std::string battle = BattleEntry();
    const std::string five = WriteRecord("five.btr", battle + "w|\nw|\nw|\nw|\n");
    const std::string two = WriteRecord("two.btr", battle + "w|\n");
    const auto stepsToEnd = [&] {
        int steps = 0;
        while (frame.IsReplaying() && steps < 100) {
            services.AdvanceMs(1);
            ++steps;
        }
        return steps;
    };

    // Not a record (nor a missing file): refused, a running replay goes on.
    ASSERT_TRUE(frame.StartReplay(five));
    services.AdvanceMs(1);
    for (const std::string& bad : { (dir.Path() / "demo.scn").string(), (dir.Path() / "none.btr").string(),
             WriteRecord("junk.btr", "x1 2|\n" + battle), WriteRecord("cut.btr", battle.substr(0, battle.size() - 2)),
             WriteRecord("bad-head.btr", "s0\nnot a battle\n|\n") }) {
        services.boxes.Answer(kAnswerOk);
        EXPECT_FALSE(frame.StartReplay(bad)) << bad;
        EXPECT_EQ(services.boxes.shown.back().text, "Error opening replay file");
        EXPECT_EQ(services.boxes.shown.back().caption, "Replay Error");
        EXPECT_TRUE(frame.IsReplaying());
    }
    // A replay over a running one starts from its own first entry: three
    // entries, then the end.
    ASSERT_TRUE(frame.StartReplay(two));
    services.boxes.Answer(kAnswerOk);
    EXPECT_EQ(stepsToEnd(), 3);
    EXPECT_EQ(services.boxes.shown.back().text, "End of Battle Replay");
    EXPECT_EQ(services.boxes.shown.back().caption, "Replay Message");
    EXPECT_FALSE(frame.IsTimerRunning(CSpecialFrame::kReplayTimer));

    // Esc pauses: nothing plays until Restart Replay; a held Esc does no more.
    ASSERT_TRUE(frame.StartReplay(five));
    services.AdvanceMs(2); // two entries played
    PressEscape(false);
    EXPECT_TRUE(frame.IsReplaying());
    EXPECT_FALSE(frame.IsTimerRunning(CSpecialFrame::kReplayTimer));
    services.AdvanceMs(1000);
    EXPECT_TRUE(frame.IsReplaying());
    host->Command(1007);
    EXPECT_TRUE(frame.IsTimerRunning(CSpecialFrame::kReplayTimer));
    PressEscape(true);
    EXPECT_TRUE(frame.IsTimerRunning(CSpecialFrame::kReplayTimer));
    services.boxes.Answer(kAnswerOk);
    EXPECT_EQ(stepsToEnd(), 4);
    EXPECT_TRUE(services.boxes.AllAnswered());

    // Esc with no replay running does nothing.
    PressEscape(false);
    EXPECT_FALSE(frame.IsReplaying());
}

TEST_F(RecordReplayTest, APausedStepShowsTheWaitCursorUntilTheNextEntry)
{
    ModeFrame& frame = StartModeDemo();
    const std::string battle = BattleEntry();
    // Outside a replay nothing is paced.
    frame.ScheduleReplayStep(500);
    EXPECT_FALSE(frame.IsTimerRunning(CSpecialFrame::kReplayTimer));
    EXPECT_EQ(services.cursors.BusyDepth(), 0);

    ASSERT_TRUE(frame.StartReplay(WriteRecord("paced.btr", battle + "w|\nw|\n")));
    services.AdvanceMs(1);
    frame.ScheduleReplayStep(500);
    EXPECT_EQ(services.cursors.BusyDepth(), 1);
    // A second pause replaces the first: one wait cursor.
    frame.ScheduleReplayStep(500);
    EXPECT_EQ(services.cursors.BusyDepth(), 1);
    services.AdvanceMs(499);
    EXPECT_EQ(services.cursors.BusyDepth(), 1);
    services.AdvanceMs(1);
    EXPECT_EQ(services.cursors.BusyDepth(), 0);
    // Esc puts the cursor back too.
    frame.ScheduleReplayStep(500);
    PressEscape(false);
    EXPECT_EQ(services.cursors.BusyDepth(), 0);
    // In network play nothing is paced.
    frame.SetMode(1);
    frame.ScheduleReplayStep(500);
    EXPECT_FALSE(frame.IsTimerRunning(CSpecialFrame::kReplayTimer));
    EXPECT_EQ(services.cursors.BusyDepth(), 0);
}

std::int64_t FixedClock() { return 1'700'000'000; }

// The battle text with the side modes and fog bytes of another copy (a
// replay plays both sides by hand), its own put back after.
std::string WrittenWithModesOf(CGame& game, const int (&modes)[2], const std::uint8_t (&fog)[2])
{
    const int ownModes[2] = { game.m_aiMode[0], game.m_aiMode[1] };
    const std::uint8_t ownFog[2] = { game.m_aiFog[0], game.m_aiFog[1] };
    for (int side = 0; side < 2; ++side) {
        game.m_aiMode[side] = modes[side];
        game.m_aiFog[side] = fog[side];
    }
    std::ostringstream out;
    EXPECT_TRUE(game.WriteBattle(out));
    for (int side = 0; side < 2; ++side) {
        game.m_aiMode[side] = ownModes[side];
        game.m_aiFog[side] = ownFog[side];
    }
    return out.str();
}

TEST_F(RecordReplayTest, AReplayEqualsTheRecordedBattleAtEachCheckpoint)
{
    SetTimeSource(&FixedClock);
    SetRandomSeed(20240611);
    services.profile.SetInt("Options", "rules", 0x58);
    services.profile.SetInt("Options", "details", 0);
    ModeFrame& recorder = StartModeDemo();
    const std::string record = (dir.Path() / "demo.btr").string();
    services.fileDialogs.Choose(record);
    host->Command(1005);
    ASSERT_EQ(recorder.GetSpecialMode(), 4);

    // The computer plays both sides; each new turn the battle is saved.
    struct Checkpoint {
        std::string battle;
        int modes[2];
        std::uint8_t fog[2];
        std::uintmax_t recorded; // the record's length then
    };
    std::vector<Checkpoint> saved;
    int turn = recorder.Game().GetCurrentTurn();
    services.dialogs.ScriptEvery("BlankDialog", [&](platform::ui::Dialog& dialog, auto&) {
        CGame& game = recorder.Game();
        if (saved.size() < 3 && game.GetCurrentTurn() != turn) {
            turn = game.GetCurrentTurn();
            recorder.SetPathName((dir.Path() / ("turn" + std::to_string(turn) + ".btl")).string());
            recorder.OnFileSave();
            std::ostringstream out;
            EXPECT_TRUE(game.WriteBattle(out));
            saved.push_back({ out.str(), { game.m_aiMode[0], game.m_aiMode[1] }, { game.m_aiFog[0], game.m_aiFog[1] },
                std::filesystem::file_size(record) });
            if (saved.size() == 3)
                recorder.ComputerTurn().RequestStop();
        }
        dialog.OnOk();
        return 0;
    });
    recorder.Game().SetSideComputer(0);
    recorder.Game().SetSideComputer(1);
    recorder.StartComputerTurnIfNeeded(true);
    ASSERT_EQ(saved.size(), 3u);
    host->Command(1005);
    ASSERT_EQ(recorder.GetSpecialMode(), 0);
    services.dialogs.ScriptEvery("BlankDialog", [](platform::ui::Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });

    // A fresh frame plays the record entry by entry; after each checkpoint
    // its battle is the one saved there.
    std::size_t checkpoints = 0;
    const int played = ReplayEachEntry(record, [&](ModeFrame& replayer, const std::string& entry, std::uintmax_t read) {
        if (checkpoints >= saved.size() || read != saved[checkpoints].recorded)
            return;
        EXPECT_EQ(entry[0], 'k') << "the save's checkpoint";
        const Checkpoint& at = saved[checkpoints++];
        EXPECT_EQ(FirstDifference(at.battle, WrittenWithModesOf(replayer.Game(), at.modes, at.fog)), "")
            << "at checkpoint " << checkpoints;
    });
    EXPECT_EQ(checkpoints, saved.size()) << "a checkpoint for each save";
    EXPECT_GT(played, 20);
    SetTimeSource(nullptr);
}

// A whole battle in a record that fails deep inside is put back by the
// read; the entries after it would play on over the old battle, so the
// replay ends there with the read's error.
TEST_F(RecordReplayTest, ABattleEntryThatFailsMidwayEndsTheReplay)
{
    ModeFrame& frame = StartModeDemo();
    const std::string entry = BattleEntry();
    const std::string battle = entry.substr(3, entry.size() - 5);
    const std::string truncated = battle.substr(0, battle.size() * 2 / 3);
    for (const char letter : { 's', 'k' }) {
        SCOPED_TRACE(letter);
        const std::string record
            = WriteRecord("cut.btr", entry + "w|\n" + std::string(1, letter) + "0\n" + truncated + "|\nw|\nw|\n");
        ASSERT_TRUE(frame.StartReplay(record));
        const std::size_t boxes = services.boxes.shown.size();
        services.boxes.Answer(kAnswerOk);
        services.AdvanceMs(1); // the battle
        services.AdvanceMs(1); // 'w'
        services.AdvanceMs(1); // the cut battle
        EXPECT_FALSE(frame.IsReplaying());
        EXPECT_FALSE(frame.IsTimerRunning(CSpecialFrame::kReplayTimer));
        EXPECT_EQ(services.cursors.BusyDepth(), 0);
        ASSERT_EQ(services.boxes.shown.size(), boxes + 1) << "no end of replay after the error";
        EXPECT_EQ(services.boxes.shown.back().text, "Error reading scenario file");
        EXPECT_EQ(BattleEntry(), entry);
        EXPECT_TRUE(services.boxes.AllAnswered());
    }
}

// Each report of a replay shows in a box, its '>' marks dropped; Cancel
// shows no more of them in this replay; the next replay shows them again.
TEST_F(RecordReplayTest, ReportBoxesShowUntilCancelled)
{
    ModeFrame& frame = StartModeDemo();
    const std::string record
        = WriteRecord("reports.btr", BattleEntry() + "tfirst|\nt>second\nline|\ntthird|\nttwo|\nw|\n");
    const auto shownReports = [&] {
        std::vector<std::string> texts;
        for (const auto& box : services.boxes.shown)
            if (box.caption == "Report")
                texts.push_back(box.text);
        services.boxes.shown.clear();
        return texts;
    };
    struct Case {
        std::vector<int> answers;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        { { kAnswerOk, kAnswerCancel }, { "first", "second\nline" } },
        { { kAnswerOk, kAnswerOk, kAnswerOk, kAnswerOk }, { "first", "second\nline", "third", "two" } },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(frame.StartReplay(record));
        services.boxes.shown.clear();
        for (const int answer : c.answers)
            services.boxes.Answer(answer);
        services.boxes.Answer(kAnswerOk); // the end of the replay
        for (int step = 0; step < 20 && frame.IsReplaying(); ++step)
            services.AdvanceMs(1000);
        EXPECT_FALSE(frame.IsReplaying());
        EXPECT_EQ(shownReports(), c.shown);
        EXPECT_TRUE(services.boxes.AllAnswered());
    }
}

// Orders given by hand for both sides, no fog, recorded; the battle saved
// mid-phase and at phase ends. A fresh frame replaying the record holds, at
// each save's checkpoint, the battle part of the file saved there, byte for
// byte, and never draws from the generator.
class ScriptedReplayTest : public ReplayEntries<OrdersFrameFixture> {
protected:
    struct Save {
        std::string path;
        std::string battle; // the recorder's, when saved
        std::uintmax_t recorded; // the record's length then
    };
    void SaveAs(const std::string& name)
    {
        const std::string path = (dir.Path() / name).string();
        m_orders->SetPathName(path);
        m_orders->OnFileSave();
        std::ostringstream out;
        EXPECT_TRUE(m_orders->Game().WriteBattle(out));
        saves.push_back({ path, out.str(), std::filesystem::file_size(record) });
    }
    std::string record;
    std::vector<Save> saves;
};

TEST_F(ScriptedReplayTest, AReplayOfOrdersOnBothSidesEqualsEachSavedBattle)
{
    OrdersFrame& frame = StartBattle(EveryOrderScenario());
    CGame& game = frame.Game();
    game.m_smoke[0] = 3;
    game.m_options |= kOptionPlottedIndirectFire;
    frame.SetMessageSink(nullptr);
    frame.SetMode(0);
    record = (dir.Path() / "orders.btr").string();
    services.fileDialogs.Choose(record);
    host->Command(1005);
    ASSERT_EQ(frame.GetSpecialMode(), 4);
    AnswerOrderDialogs();

    // Side 0, turn 1.
    Move({ 3, 3 }, { 3, 2 });
    Select({ 3, 3 }, { 0 });
    FireClick({ 3, 5 }, false);
    Select({ 1, 1 }, { 0 });
    FireClick({ 7, 4 }, false);
    Select({ 1, 1 }, { 1 });
    FireClick({ 6, 4 }, true);
    SaveAs("mid-phase.btl");
    Select({ 7, 5 }, {});
    host->Command(309);
    frame.RunArrivedDialog();
    Move({ 6, 1 }, { 5, 1 });
    host->Command(313);
    EXPECT_EQ(game.m_stacks.At(6, 1).Count(), 1u) << "undone: " << StatusText();
    Select({ 4, 3 }, { 0 });
    SetClickedHex({ 3, 4 });
    frame.AddSelectionToAssault();
    host->Command(403);
    SaveAs("phase-end.btl");
    host->Command(201);
    // Side 1.
    ASSERT_EQ(game.m_map.GetSide(), 1);
    Move({ 3, 5 }, { 2, 5 });
    Select({ 7, 5 }, { 0 });
    FireClick({ 6, 1 }, false);
    SaveAs("side1.btl");
    host->Command(201);
    // Side 0, turn 2: the plotted fires land; a mortar fires at once.
    game.m_options &= ~kOptionPlottedIndirectFire;
    Select({ 1, 1 }, { 0 });
    FireClick({ 7, 4 }, false);
    SaveAs("turn2.btl");
    host->Command(1005);
    ASSERT_EQ(frame.GetSpecialMode(), 0);

    // Every kind of order made it into the record.
    std::string letters;
    {
        std::ifstream in(record, std::ios::binary);
        std::string entry;
        while (CSpecialFrame::ReadReplayMessage(in, entry))
            if (!entry.empty() && letters.find(entry[0]) == std::string::npos)
                letters += entry[0];
    }
    for (const char letter : std::string("sxfnidrahvkp"))
        EXPECT_NE(letters.find(letter), std::string::npos) << letter << " not in " << letters;

    // The replay, entry by entry, in a fresh frame.
    m_orders = nullptr;
    std::size_t checked = 0;
    ReplayEachEntry(record, [&](ModeFrame& replayer, const std::string& entry, std::uintmax_t read) {
        if (checked >= saves.size() || read != saves[checked].recorded)
            return;
        const Save& at = saves[checked++];
        SCOPED_TRACE(at.path);
        EXPECT_EQ(entry[0], 'k');
        std::ostringstream out;
        EXPECT_TRUE(replayer.Game().WriteBattle(out));
        std::ifstream file(at.path, std::ios::binary);
        const std::string text { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
        EXPECT_EQ(FirstDifference(text.substr(0, out.str().size()), out.str()), "");
        EXPECT_EQ(at.battle, out.str());
    });
    EXPECT_EQ(checked, saves.size());
}

} // namespace
