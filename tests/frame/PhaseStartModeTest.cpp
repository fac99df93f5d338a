// The mode a player's phase starts in, by every way into it: move mode, fire
// mode only in the fire phase of three-phase turns. A Ctrl held on the way
// in (the Ctrl of Ctrl+N, or one held over a menu or a tool-bar click) and let
// go while the boxes are up changes nothing: it inverts the mode only while
// it is held.

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "model/Scramble.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/frame/ModeFrame.h"

using namespace platform::ui;

namespace {

class PhaseStartModeTest : public ModeFrameFixture {
protected:
    void SetUp() override
    {
        ModeFrameFixture::SetUp();
        // Ctrl is let go at the first box or dialog that comes up.
        const auto atBox = [this](Dialog& dialog, auto&) {
            LetGo();
            dialog.OnOk();
            return 0;
        };
        services.dialogs.ScriptEvery("CommandDialog", atBox);
        services.dialogs.ScriptEvery("BlankDialog", atBox);
        services.dialogs.ScriptEvery("RuleDialog", atBox);
    }

    void Hold()
    {
        services.keys.Set({ .ctrl = true });
        m_letGo = false;
        services.boxes.whileShown = [this] { LetGo(); };
    }
    void LetGo()
    {
        if (services.keys.Current().ctrl)
            m_letGo = true;
        services.keys.Set({});
    }
    bool WasLetGoAtABox() const { return m_letGo; }

    int Key(int key) { return KeyEventFor(host.get(), key, true); }
    static int NextCommand(const CGame& game) { return game.IsOptionSet(kOptionThreePhase) ? 202 : 201; }
    void ClickToolBarButton(int id)
    {
        for (const CGameToolBar::Button& button : frame->ToolBar().Buttons()) {
            if (button.id != id)
                continue;
            platform::MouseEvent click;
            click.point = button.place.TopLeft() + platform::Point { 3, 3 };
            click.kind = platform::MouseKind::LeftDown;
            host->ChildHost(frame->ToolBar())->SendMouse(click);
            click.kind = platform::MouseKind::LeftUp;
            host->ChildHost(frame->ToolBar())->SendMouse(click);
            return;
        }
        ADD_FAILURE() << "no tool-bar button " << id;
    }

    // A hot-seat battle on the demo, saved at the first hand-over.
    ModeFrame& StartHotSeat()
    {
        CommandLine line = Scenario("demo.scn");
        line.startMode = CSpecialFrame::kHotSeat;
        ModeFrame& started = StartFrame<ModeFrame>(line);
        services.fileDialogs.Choose(dir.Path("hot.btt").string());
        return started;
    }
    // Ctrl+N hands the seat over; the replay question answered.
    void HandOver(int answer)
    {
        ModeFrame& mode = StartHotSeat();
        const int before = mode.Game().m_map.GetSide();
        services.boxes.Answer(kAnswerOk);
        services.boxes.Answer(answer);
        Hold();
        Key('N');
        services.Pump();
        for (int step = 0; step < 100000 && mode.IsReplaying(); ++step)
            mode.OnTimer(CSpecialFrame::kReplayTimer);
        EXPECT_NE(mode.Game().m_map.GetSide(), before) << "handed over";
    }

    // The other player's e-mail file opened by the File menu, its replay
    // declined.
    void OpenEmailFile()
    {
        ModeFrame& mode = StartModeDemo();
        // Saved as it stands, so that turning the mode on asks nothing.
        mode.SetModified(false);
        ASSERT_TRUE(mode.OnCommand(1003));
        std::ostringstream battle;
        ASSERT_TRUE(mode.Game().WriteBattle(battle));
        const std::string side = std::to_string(mode.Game().m_map.GetSide());
        std::ofstream(dir.Path("turn.bte"), std::ios::binary)
            << "----- PEM Header -----\n"
            << ScramblePassword("") << "\n"
            << ScramblePassword("") << "\n1 " << side << "\n"
            << battle.str() << "----- PEM Middle -----\ns" << side << "\n"
            << battle.str() << "|\n----- PEM Trailer -----\n";
        mode.SetModified(false);
        services.fileDialogs.Choose(dir.Path("turn.bte").string());
        services.boxes.Answer(kAnswerNo);
        Hold();
        ASSERT_TRUE(host->Command(102));
        EXPECT_EQ(services.boxes.shown.back().text, "Do you want to see the battle replay?");
    }

    // A saved battle read by the File menu over a changed one, not saved.
    void ReadBattle(bool firePhase)
    {
        ModeFrame& mode = StartModeDemo();
        if (firePhase) {
            mode.Game().m_options |= kOptionThreePhase;
            mode.Game().m_map.SetPhase(1);
        }
        services.fileDialogs.Choose(dir.Path("read.btl").string());
        mode.OnFileSaveAs();
        ASSERT_TRUE(std::filesystem::exists(dir.Path("read.btl")));
        mode.SetModified(true);
        services.fileDialogs.Choose(dir.Path("read.btl").string());
        services.boxes.Answer(kAnswerNo);
        Hold();
        ASSERT_TRUE(host->Command(102));
        EXPECT_EQ(mode.Game().m_map.GetPhase(), firePhase ? 1 : 0);
    }

    // A campaign battle in continuous mode by Ctrl+K; continuous mode turned
    // off by Ctrl+K between the computer's steps gives the player his side.
    void ContinuousModeOff()
    {
        CommandLine line = Scenario("demo.scn");
        line.campaign = true;
        line.campaignForceId = 100;
        host.reset();
        ConfirmChooseDialog();
        services.boxes.Answer(kAnswerOk);
        Start(line);
        CMainFrame& mode = *frame;
        bool turnedOff = false;
        services.pump.SetIdleHook([&] {
            if (turnedOff || !mode.IsContinuousMode() || mode.Game().GetCurrentTurn() < 2)
                return;
            turnedOff = true;
            Hold();
            Key('K');
        });
        Hold();
        Key('K');
        services.Pump();
        services.pump.SetIdleHook(nullptr);
        EXPECT_TRUE(turnedOff);
        EXPECT_FALSE(mode.IsContinuousMode());
    }

    bool m_letGo = false;
};

TEST_F(PhaseStartModeTest, EveryWayIntoAPlayersPhaseStartsInThePhasesModeWithCtrlLetGoAtABox)
{
    struct Case {
        const char* way;
        std::function<void()> enter;
    };
    // The first ways go on in one battle of two players, the last of them
    // into the computer's phase; the others start their own.
    ModeFrame* demo = nullptr;
    const Case cases[] = {
        { "Ctrl+N",
            [&] {
                demo = &StartModeDemo();
                Hold();
                EXPECT_EQ(Key('N'), 202);
            } },
        { "Turn > Next",
            [&] {
                Hold();
                EXPECT_TRUE(host->Command(NextCommand(demo->Game())));
            } },
        { "the tool-bar button",
            [&] {
                Hold();
                ClickToolBarButton(NextCommand(demo->Game()));
            } },
        { "after the computer's phase",
            [&] {
                const int player = demo->Game().m_map.GetSide();
                demo->Game().SetSideComputer(1 - player);
                Hold();
                Key('N');
                EXPECT_EQ(demo->Game().m_map.GetSide(), player);
            } },
        { "Ctrl+N into the fire phase of three-phase turns",
            [this] {
                StartModeDemo().Game().m_options |= kOptionThreePhase;
                Hold();
                Key('N');
                EXPECT_EQ(frame->Game().m_map.GetPhase(), 1);
            } },
        { "after the computer's phases of three-phase turns",
            [this] {
                ModeFrame& mode = StartModeDemo();
                mode.Game().m_options |= kOptionThreePhase;
                mode.Game().SetSideComputer(1 - mode.Game().m_map.GetSide());
                Hold();
                Key('N');
            } },
        { "hot-seat hand-over, replay watched", [this] { HandOver(kAnswerYes); } },
        { "hot-seat hand-over, replay declined", [this] { HandOver(kAnswerNo); } },
        { "hot-seat hand-over, replay question cancelled", [this] { HandOver(kAnswerCancel); } },
        { "an e-mail file opened", [this] { OpenEmailFile(); } },
        { "a battle read", [this] { ReadBattle(false); } },
        { "a battle read in the fire phase of three-phase turns", [this] { ReadBattle(true); } },
        { "continuous mode turned off", [this] { ContinuousModeOff(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        c.enter();
        services.Pump();
        ASSERT_TRUE(frame && host);
        const CGame& game = frame->Game();
        const int side = game.m_map.GetSide() == 1 ? 1 : 0;
        EXPECT_EQ(game.m_aiMode[side], kAiManual) << "a player's phase";
        EXPECT_TRUE(frame->IsLocalInControl());
        EXPECT_TRUE(WasLetGoAtABox());
        EXPECT_FALSE(services.keys.Current().ctrl);
        const bool firePhase = game.IsOptionSet(kOptionThreePhase) && game.m_map.GetPhase() == 1;
        EXPECT_EQ(frame->IsMoveMode(), !firePhase) << "phase " << game.m_map.GetPhase();
        services.boxes.whileShown = nullptr;
        services.boxes.answers.clear();
    }
}

} // namespace
