// Play by e-mail's and hot seat's battle file: what the writer puts between
// the marker lines, the whole-file check that refuses a damaged file with
// nothing changed, what mail may add, the passwords, the hand-over flags and
// the working files.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model/Random.h"
#include "model/Scramble.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBoxes.h"
#include "special/KeyDialog.h"
#include "tests/frame/ModeFrame.h"

using namespace platform::ui;

namespace {

constexpr const char* kHeader = "----- PEM Header -----\n";
constexpr const char* kMiddle = "----- PEM Middle -----\n";
constexpr const char* kTrailer = "----- PEM Trailer -----\n";

class PemBattleFileTest : public ModeFrameFixture {
protected:
    // The demo battle in play by e-mail, its log begun with the battle as
    // turning the mode on begins it.
    ModeFrame& StartPbem(int mode = CSpecialFrame::kPbem)
    {
        ModeFrame& frame = StartModeDemo();
        frame.SetModified(false);
        EXPECT_TRUE(frame.OnCommand(mode == CSpecialFrame::kPbem ? 1003 : 1004));
        EXPECT_EQ(frame.GetSpecialMode(), mode);
        return frame;
    }
    static std::string BattleText(ModeFrame& frame)
    {
        std::ostringstream out;
        EXPECT_TRUE(frame.Game().WriteBattle(out));
        return out.str();
    }
    static std::string FileText(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // A file of the layout from its parts.
    static std::string Layout(
        const std::string& passwords, const std::string& handOver, const std::string& battle, const std::string& log)
    {
        return kHeader + passwords + handOver + battle + kMiddle + log + kTrailer;
    }
    // Opens the file through the File menu's Open; true when no read error
    // was shown. Boxes the test queued answer the questions.
    bool Open(ModeFrame& frame, const std::string& name)
    {
        const std::size_t before = services.boxes.shown.size();
        services.fileDialogs.Choose(dir.Path(name).string());
        frame.OnFileOpen();
        for (std::size_t i = before; i < services.boxes.shown.size(); ++i)
            if (services.boxes.shown[i].caption == "File Read Error")
                return false;
        return true;
    }
    void TypeKey(const std::string& key, bool ok = true)
    {
        services.dialogs.Script("KeyDialog", [key, ok](Dialog& d, auto& controls) {
            controls.Type(CKeyDialog::kKeyEdit, key);
            if (ok)
                d.OnOk();
            else
                d.OnCancel();
            return 0;
        });
    }
};

TEST_F(PemBattleFileTest, WriterPutsTheLayoutAndKeepsTheLogOpen)
{
    ModeFrame& frame = StartPbem();
    const std::string battle = BattleText(frame);
    TypeKey("Blue");
    std::ostringstream out;
    ASSERT_TRUE(frame.WritePemBattle(out));
    EXPECT_EQ(frame.GetSidePassword(0), "Blue");
    const std::string log = "s0\n" + battle + "|\n";
    EXPECT_EQ(out.str(), Layout(ScramblePassword("Blue") + "\n" + ScramblePassword("") + "\n", "0 0\n", battle, log));
    // The log goes on after the copy; the password is not asked again.
    frame.SendGameMessage("z");
    std::ostringstream again;
    ASSERT_TRUE(frame.WritePemBattle(again));
    EXPECT_EQ(again.str(),
        Layout(ScramblePassword("Blue") + "\n" + ScramblePassword("") + "\n", "0 0\n", battle, log + "z|\n"));
    // Without control the hand-over goes to the other side.
    frame.m_remoteControl = true;
    std::ostringstream handed;
    ASSERT_TRUE(frame.WritePemBattle(handed));
    EXPECT_NE(handed.str().find("\n1 1\n"), std::string::npos);
    EXPECT_TRUE(services.dialogs.failures.empty());
}

struct Damage {
    const char* name;
    std::string file;
};

TEST_F(PemBattleFileTest, DamagedFilesChangeNothing)
{
    ModeFrame& frame = StartPbem();
    const std::string battle = BattleText(frame);
    const std::string log = "s0\n" + battle + "|\n";
    const std::string pw = ScramblePassword("a") + "\n" + ScramblePassword("b") + "\n";
    const std::string good = Layout(pw, "1 1\n", battle, log);
    std::vector<Damage> cases = {
        { "no header", pw + "1 1\n" + battle + kMiddle + log + kTrailer },
        { "one password line", std::string(kHeader) + "x\n" },
        { "hand-over 2 0", Layout(pw, "2 0\n", battle, log) },
        { "hand-over 0 5", Layout(pw, "0 5\n", battle, log) },
        { "hand-over 0", Layout(pw, "0\n", battle, log) },
        { "hand-over a b", Layout(pw, "a b\n", battle, log) },
        { "hand-over 1 1 1", Layout(pw, "1 1 1\n", battle, log) },
        { "unreadable battle", Layout(pw, "1 1\n", "10\nA title\n1 2 3\n", log) },
        { "no middle", kHeader + pw + "1 1\n" + battle + log + kTrailer },
        { "no trailer", kHeader + pw + "1 1\n" + battle + kMiddle + log },
        { "bad log entry", Layout(pw, "1 1\n", battle, log + "x999 999 999|\n") },
        // Each entry as the ones before it leave the battle: the demo's
        // last group placed twice, its one release taken twice.
        { "a group placed twice", Layout(pw, "1 1\n", battle, log + "r3|\nr3|\n") },
        { "a release taken twice", Layout(pw, "1 1\n", battle, log + "b1|\nb1|\n") },
        { "log without 's'", Layout(pw, "1 1\n", battle, "z|\n" + log) },
        { "empty log", Layout(pw, "1 1\n", battle, "") },
        { "log entry without its end", Layout(pw, "1 1\n", battle, log + "z\n") },
        { "NUL in the battle", Layout(pw, "1 1\n", battle.substr(0, 30) + '\0' + battle.substr(30), log) },
    };
    // Cut anywhere before the trailer's end.
    for (std::size_t cut : { std::size_t(0), std::size_t(10), good.size() / 3, good.size() / 2,
             good.size() - std::string(kTrailer).size() - 1, good.size() - 2 })
        cases.push_back({ "cut", good.substr(0, cut) });

    frame.SetSidePassword(0, "mine");
    frame.SetSidePassword(1, "theirs");
    frame.SetPathName(dir.Path("kept.bte").string());
    ASSERT_TRUE(frame.WritePemBattle(*std::make_unique<std::ostringstream>()));
    const std::string state = FileText("pbemail.xxx");
    const std::string logFile = FileText("pbemail.yyy");
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.file.size()));
        dir.Write("damaged.bte", c.file);
        frame.SetModified(true);
        services.boxes.Answer(kAnswerNo);
        services.boxes.Answer(kAnswerOk);
        services.boxes.shown.clear();
        EXPECT_FALSE(Open(frame, "damaged.bte"));
        ASSERT_EQ(services.boxes.shown.size(), 2u);
        EXPECT_EQ(services.boxes.shown.back().text, "Error reading file\nThe file is damaged");
        EXPECT_EQ(BattleText(frame), battle);
        EXPECT_EQ(frame.GetSpecialMode(), CSpecialFrame::kPbem);
        EXPECT_EQ(frame.GetLocalSide(), 0);
        EXPECT_EQ(frame.GetSidePassword(0), "mine");
        EXPECT_EQ(frame.GetSidePassword(1), "theirs");
        EXPECT_EQ(FileText("pbemail.xxx"), state);
        EXPECT_EQ(FileText("pbemail.yyy"), logFile);
        EXPECT_EQ(frame.GetPathName(), dir.Path("kept.bte").string());
        EXPECT_TRUE(frame.IsModified());
    }
    EXPECT_TRUE(services.boxes.AllAnswered());
    EXPECT_TRUE(services.dialogs.failures.empty());
}

TEST_F(PemBattleFileTest, MailAroundTheFileLineEndsAndLongLinesAreAccepted)
{
    ModeFrame& frame = StartPbem();
    const std::string battle = BattleText(frame);
    const std::string log = "s0\n" + battle + "|\nv" + std::string(5000, 'x') + "|\n";
    const std::string pw = ScramblePassword("") + "\n" + ScramblePassword("") + "\n";
    // The writer kept control: the side to move goes on.
    const int mover = frame.Game().m_map.GetSide();
    const std::string plain = Layout(pw, mover == 0 ? "0 0\n" : "0 1\n", battle, log);
    std::string crlf;
    for (char c : plain) {
        if (c == '\n')
            crlf.push_back('\r');
        crlf.push_back(c);
    }
    const Damage cases[] = {
        { "plain", plain },
        { "mail headers", "From: a@b\nSubject: move 3\n\n" + plain },
        { "footer", plain + "-- \nSent from the front\n" },
        { "CRLF", crlf },
        { "no line end after the trailer", plain.substr(0, plain.size() - 1) },
    };
    double draw = -1;
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("mail.bte", c.file);
        frame.SetLocalSide(1 - mover);
        frame.SetModified(false);
        services.boxes.shown.clear();
        EXPECT_TRUE(Open(frame, "mail.bte"));
        EXPECT_EQ(FileText("pbemail.xxx"), battle);
        // The same player goes on: the log is kept and appended to.
        frame.SendGameMessage("z");
        EXPECT_EQ(FileText("pbemail.yyy"), log + "z|\n");
        EXPECT_EQ(frame.GetLocalSide(), mover);
        EXPECT_TRUE(frame.IsLocalInControl());
        EXPECT_EQ(frame.GetPathName(), dir.Path("mail.bte").string());
        // The seed comes from the battle's bytes alone.
        const double next = UniformRandom();
        if (draw >= 0) {
            EXPECT_EQ(next, draw);
        }
        draw = next;
    }
    EXPECT_TRUE(services.dialogs.failures.empty());
}

TEST_F(PemBattleFileTest, PasswordsAreAskedOnlyForASideThatHasOne)
{
    const struct {
        const char* name;
        int side; // whose turn the file hands over
        bool asked;
        const char* typed;
        bool ok;
        const char* refusal; // "" when opened
    } cases[] = {
        { "right", 0, true, "Red", true, "" },
        { "letter case", 0, true, "red", true, "Error reading file\nThe password is not correct" },
        { "cancelled", 0, true, "Red", false, "Error reading file" },
        { "empty never asked", 1, false, "", true, "" },
        { "cut to 29", 0, true, "0123456789012345678901234567890123456789", true, "" },
    };
    ModeFrame& frame = StartPbem();
    const std::string battle = BattleText(frame);
    const std::string log = "s0\n" + battle + "|\n";
    const int mover = frame.Game().m_map.GetSide();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string red = std::string(c.name) == "cut to 29" ? "01234567890123456789012345678" : "Red";
        // A file for the side to move continues its turn; one for the other
        // side hands the turn over.
        const bool handed = c.side != mover;
        dir.Write("pw.bte",
            Layout(ScramblePassword(red) + "\n" + ScramblePassword("") + "\n",
                (handed ? "1 " : "0 ") + std::to_string(c.side) + "\n", battle, log));
        frame.SetModified(false);
        frame.SetLocalSide(1 - c.side);
        services.boxes.shown.clear();
        if (c.asked)
            TypeKey(c.typed, c.ok);
        if (*c.refusal)
            services.boxes.Answer(kAnswerOk);
        else if (handed)
            services.boxes.Answer(kAnswerNo);
        const auto asked = std::count(services.dialogs.shown.begin(), services.dialogs.shown.end(), "KeyDialog");
        EXPECT_EQ(Open(frame, "pw.bte"), !*c.refusal);
        EXPECT_EQ(std::count(services.dialogs.shown.begin(), services.dialogs.shown.end(), "KeyDialog") - asked,
            c.asked ? 1 : 0);
        if (*c.refusal) {
            EXPECT_EQ(services.boxes.shown.back().text, c.refusal);
            EXPECT_EQ(frame.GetLocalSide(), 1 - c.side);
        } else {
            EXPECT_EQ(frame.GetLocalSide(), c.side);
            EXPECT_EQ(frame.GetSidePassword(0), red);
        }
    }
    EXPECT_TRUE(services.boxes.AllAnswered());
    EXPECT_TRUE(services.dialogs.failures.empty());
}

TEST_F(PemBattleFileTest, HandOverOffersTheReplayAndStartsTheNextTurn)
{
    // The file's battle has its receiver to move, as a finished turn leaves
    // it; a file whose receiver is not to move opens completed.
    const struct {
        int answer;
        bool replays;
        bool receiverMoves;
    } cases[] = { { kAnswerNo, false, true }, { kAnswerCancel, false, true }, { kAnswerYes, true, true },
        { kAnswerNo, false, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.receiverMoves);
        ModeFrame& frame = StartPbem();
        frame.Game().SetSideFogOfWar(0, 1);
        frame.Game().SetSideFogOfWar(1, 0);
        const std::string battle = BattleText(frame);
        const int mover = frame.Game().m_map.GetSide();
        const int receiver = c.receiverMoves ? mover : 1 - mover;
        dir.Write("turn.bte",
            Layout(ScramblePassword("") + "\n" + ScramblePassword("") + "\n", "1 " + std::to_string(receiver) + "\n",
                battle, (receiver == 0 ? "s1\n" : "s0\n") + battle + "|\n"));
        frame.SetModified(false);
        services.boxes.shown.clear();
        services.boxes.Answer(c.answer);
        ASSERT_TRUE(Open(frame, "turn.bte"));
        ASSERT_FALSE(services.boxes.shown.empty());
        EXPECT_EQ(services.boxes.shown.front().text, "Do you want to see the battle replay?");
        EXPECT_EQ(services.boxes.shown.front().caption, "Replay Message");
        EXPECT_EQ(frame.IsReplaying(), c.replays);
        if (c.replays) {
            EXPECT_FALSE(frame.IsLocalInControl());
            // The replay's end loads the state.
            for (int step = 0; step < 10 && frame.IsReplaying(); ++step)
                frame.OnTimer(CSpecialFrame::kReplayTimer);
            EXPECT_FALSE(frame.IsReplaying());
        }
        // A new turn: the fog of war exchanged, a new log begun with the
        // battle.
        EXPECT_EQ(frame.Game().m_aiFog[0], 0);
        EXPECT_EQ(frame.Game().m_aiFog[1], 1);
        const std::string newLog = FileText("pbemail.yyy");
        ASSERT_GE(newLog.size(), 3u);
        EXPECT_EQ(newLog.substr(0, 1), "s");
        EXPECT_EQ(frame.GetLocalSide(), receiver);
        EXPECT_EQ(frame.IsLocalInControl(), c.receiverMoves);
        EXPECT_EQ(frame.IsScenarioOver(), !c.receiverMoves);
    }
}

TEST_F(PemBattleFileTest, CompletedTurnShowsInTheTitleUntilTheNextRead)
{
    ModeFrame& frame = StartPbem();
    const std::string battle = BattleText(frame);
    const int mover = frame.Game().m_map.GetSide();
    const std::string pw = ScramblePassword("") + "\n" + ScramblePassword("") + "\n";
    const std::string log = (mover == 0 ? "s0\n" : "s1\n") + battle + "|\n";
    // One's own file before the opponent played: not this side's turn.
    dir.Write("own.bte", Layout(pw, mover == 0 ? "1 1\n" : "1 0\n", battle, log));
    dir.Write("next.bte", Layout(pw, mover == 0 ? "0 0\n" : "0 1\n", battle, log));
    services.boxes.Answer(kAnswerNo);
    ASSERT_TRUE(Open(frame, "own.bte"));
    String title;
    frame.GetTitleText(title);
    EXPECT_NE(title.str().find(" (Completed)"), std::string::npos) << title.str();
    EXPECT_FALSE(frame.IsLocalInControl());
    frame.SetModified(false);
    ASSERT_TRUE(Open(frame, "next.bte"));
    title = String();
    frame.GetTitleText(title);
    EXPECT_EQ(title.str().find(" (Completed)"), std::string::npos) << title.str();
    EXPECT_NE(title.str().find(" (Local Control)"), std::string::npos) << title.str();
    EXPECT_TRUE(frame.IsLocalInControl());
    EXPECT_TRUE(services.boxes.AllAnswered());
}

} // namespace

// Changes saved at the save question before a refused file are not asked
// about again; changes the player declined to save stay unsaved.
TEST_F(PemBattleFileTest, RefusedFileAfterTheSaveQuestionKeepsOnlyUnsavedChanges)
{
    struct Case {
        int answer;
        bool unsaved;
    };
    for (const Case c : { Case { kAnswerYes, false }, Case { kAnswerNo, true } }) {
        SCOPED_TRACE(c.answer);
        ModeFrame& frame = StartPbem();
        // The side to move plays here, so that a save shows no hand-over box.
        frame.SetLocalSide(frame.Game().m_map.GetSide());
        frame.SetSidePassword(0, "mine");
        frame.SetSidePassword(1, "theirs");
        frame.SetPathName(dir.Path("kept.bte").string());
        frame.SetModified(true);
        dir.Write("damaged.bte", std::string(kHeader) + "x\n");
        services.boxes.shown.clear();
        services.boxes.Answer(c.answer);
        services.boxes.Answer(kAnswerOk);
        EXPECT_FALSE(Open(frame, "damaged.bte"));
        EXPECT_EQ(frame.IsModified(), c.unsaved);
        EXPECT_EQ(std::filesystem::exists(dir.Path("kept.bte")), !c.unsaved);
        EXPECT_EQ(frame.GetPathName(), dir.Path("kept.bte").string());

        // Closing afterwards asks again only about changes still unsaved.
        services.boxes.shown.clear();
        if (c.unsaved)
            services.boxes.Answer(kAnswerCancel);
        EXPECT_EQ(frame.QuerySaveChanges(), !c.unsaved);
        EXPECT_EQ(services.boxes.shown.size(), c.unsaved ? 1u : 0u);
        EXPECT_TRUE(services.boxes.AllAnswered());
        std::filesystem::remove(dir.Path("kept.bte"));
    }
}

// Switching play by e-mail off asks to save; a save that fails or is
// cancelled keeps the mode, the battle, its changes and the move log.
TEST_F(PemBattleFileTest, FailedSaveKeepsTheModeWhenSwitchingItOff)
{
    struct Case {
        const char* name;
        std::string path;
        const char* box;
    };
    const std::vector<Case> cases = {
        { "folder missing", dir.Path("no such folder/kept.bte").string(), "Unable to open file" },
        { "save as cancelled", "", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeFrame& frame = StartPbem();
        frame.SetLocalSide(frame.Game().m_map.GetSide());
        frame.SetSidePassword(0, "mine");
        frame.SetSidePassword(1, "theirs");
        frame.SetPathName(c.path);
        frame.SetModified(true);
        const std::string battle = BattleText(frame);
        const std::string log = FileText("pbemail.yyy");
        services.boxes.shown.clear();
        services.boxes.Answer(kAnswerYes);
        if (c.path.empty())
            services.fileDialogs.Cancel();
        if (c.box)
            services.boxes.Answer(kAnswerOk);
        EXPECT_TRUE(frame.OnCommand(1003));
        ASSERT_EQ(services.boxes.shown.size(), c.box ? 2u : 1u);
        EXPECT_EQ(services.boxes.shown[0].text, "Do you want to save the current file?");
        if (c.box) {
            EXPECT_EQ(services.boxes.shown[1].text, c.box);
        }
        EXPECT_EQ(frame.GetSpecialMode(), CSpecialFrame::kPbem);
        EXPECT_TRUE(frame.IsModified());
        EXPECT_EQ(BattleText(frame), battle);
        EXPECT_EQ(frame.GetPathName(), c.path);
        // The move log goes on where it was.
        frame.AppendToLog("z");
        EXPECT_EQ(FileText("pbemail.yyy"), log + "z|\n");
        EXPECT_TRUE(services.boxes.AllAnswered());
        EXPECT_TRUE(services.fileDialogs.unexpected.empty());
    }
    // A save that succeeds leaves the mode.
    ModeFrame& frame = *static_cast<ModeFrame*>(this->frame.get());
    frame.SetPathName(dir.Path("kept.bte").string());
    services.boxes.Answer(kAnswerYes);
    EXPECT_TRUE(frame.OnCommand(1003));
    EXPECT_EQ(frame.GetSpecialMode(), CSpecialFrame::kNone);
    EXPECT_FALSE(frame.IsModified());
    EXPECT_EQ(FileText(dir.Path("kept.bte")).find(kHeader), 0u);
    EXPECT_TRUE(services.boxes.AllAnswered());
}

// Turning play by e-mail or hot seat on from no mode offers a changed battle
// for saving first, as the file as it stood is what the players go on from;
// Cancel leaves the battle, its mark and the mode as they were.
TEST_F(PemBattleFileTest, SwitchingOnFromNoModeAsksToSaveAChangedBattleFirst)
{
    struct Case {
        const char* name;
        bool changed;
        int answer; // to the save question, when it comes
        bool modeOn;
        bool saved;
        bool stillChanged;
    };
    const Case cases[] = {
        { "unchanged", false, 0, true, false, false },
        { "Yes", true, kAnswerYes, true, true, false },
        // Declined, as at any question to save: the mode goes on from the
        // battle in play, its next change marks it again.
        { "No", true, kAnswerNo, true, false, false },
        { "Cancel", true, kAnswerCancel, false, false, true },
    };
    for (const int mode : { CSpecialFrame::kPbem, CSpecialFrame::kHotSeat })
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == CSpecialFrame::kPbem ? " e-mail" : " hot seat"));
            ModeFrame& frame = StartModeDemo();
            const auto before = dir.Path("before.btl");
            std::filesystem::remove(before);
            std::filesystem::remove("pbemail.yyy");
            frame.SetPathName(before.string());
            frame.SetModified(c.changed);
            const std::string battle = BattleText(frame);
            services.boxes.shown.clear();
            if (c.changed)
                services.boxes.Answer(c.answer);
            EXPECT_TRUE(frame.OnCommand(mode == CSpecialFrame::kPbem ? 1003 : 1004));
            ASSERT_EQ(services.boxes.shown.size(), c.changed ? 1u : 0u);
            if (c.changed) {
                EXPECT_EQ(services.boxes.shown[0].text, "Do you want to save the current file?");
            }
            EXPECT_EQ(frame.GetSpecialMode(), c.modeOn ? mode : CSpecialFrame::kNone);
            EXPECT_EQ(std::filesystem::exists(before), c.saved);
            EXPECT_EQ(frame.IsModified(), c.stillChanged);
            EXPECT_EQ(std::filesystem::exists("pbemail.yyy"), c.modeOn) << "the move log begun";
            if (!c.modeOn) {
                EXPECT_EQ(BattleText(frame), battle) << "the battle untouched";
            }
            EXPECT_TRUE(services.boxes.AllAnswered());
            EXPECT_TRUE(services.fileDialogs.unexpected.empty());
        }
}

// The seed: the battle lines' bytes as signed 8-bit values, summed modulo
// 2^32 without their line ends; worked out by hand.
TEST_F(PemBattleFileTest, SeedIsTheSumOfTheBattleBytesWorkedByHand)
{
    struct Sum {
        std::string lines;
        std::uint32_t seed;
    };
    for (const Sum& c : std::vector<Sum> {
             { "", 0u },
             { "ab\n", 97u + 98u },
             { "a\nb\n", 97u + 98u },
             { "\xff\n", 0xFFFFFFFFu },
             { "~\x80\n", 0xFFFFFFFEu },
             { "\x80\x80\n1\n", 0xFFFFFF00u + 49u },
         }) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(CSpecialFrame::PemSeed(c.lines), c.seed);
    }

    // Through the file: the seed is set before the hot-seat announcement.
    ModeFrame& frame = StartPbem(CSpecialFrame::kHotSeat);
    const std::string battle = BattleText(frame);
    const int mover = frame.Game().m_map.GetSide();
    const std::string pw = ScramblePassword("") + "\n" + ScramblePassword("") + "\n";
    const std::string handOver = mover == 0 ? "0 0\n" : "0 1\n";
    const auto withTitle = [&](const std::string& title) {
        std::string text = battle;
        const std::size_t start = text.find('\n') + 1;
        return text.replace(start, text.find('\n', start) - start, title);
    };
    const auto seedOf = [&](const std::string& file) {
        dir.Write("seed.btt", file);
        std::uint32_t seed = 0;
        services.boxes.whileShown = [&] { seed = GlobalRandomGenerator().State(); };
        frame.SetModified(false);
        services.boxes.shown.clear();
        EXPECT_TRUE(Open(frame, "seed.btt"));
        EXPECT_FALSE(services.boxes.shown.empty());
        EXPECT_EQ(services.boxes.shown.front().caption, "Hot-Seat Play");
        return seed;
    };
    const std::string a = withTitle("A");
    const std::string log = (mover == 0 ? "s0\n" : "s1\n") + a + "|\n";
    const std::string file = Layout(pw, handOver, a, log);
    std::string crlf;
    for (char c : file)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::uint32_t seedA = seedOf(file);
    EXPECT_EQ(seedA, CSpecialFrame::PemSeed(a));
    EXPECT_EQ(seedOf(crlf), seedA);
    EXPECT_EQ(seedOf("From: b@example.org\nSubject: turn\n\n" + file + "-- \nsent by mail\n"), seedA);
    // 'B' is 'A' + 1; 0xE9 counts as -23, 88 below 'A'.
    EXPECT_EQ(seedOf(Layout(pw, handOver, withTitle("B"), log)), seedA + 1u);
    EXPECT_EQ(seedOf(Layout(pw, handOver, withTitle("\xe9"), log)), seedA - 88u);
}
