// Hot seat and play by e-mail turned off: the fog that the mode and its
// hand-overs put on the sides is taken off again, so that each side, manual
// as the A/I menu says, sees all of its own units in its own phase and has
// its headquarters report there. Whether the mode was turned on over two
// manual sides or over a computer side with fog, and off at once or after
// one or two hand-overs (each a file saved and read back, so the fog the
// file carries is taken too); or the battle begun in the mode with fog and
// off after a hand-over.

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/frame/ModeFrame.h"

using namespace platform::ui;

namespace {

enum class ModeStart {
    kBothManual, // the mode turned on over the demo battle of two manual sides
    kComputerWithFog, // the same with the side not to move "Computer with FOW"
    kNewBattleWithFog, // the battle begun in the mode, Fog-of-War ticked
};

struct LeaveCase {
    const char* name;
    int mode;
    ModeStart start;
    int handOvers;
};

void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class LeaveTwoPlayerModeTest : public ModeFrameFixture, public ::testing::WithParamInterface<LeaveCase> {
protected:
    static constexpr int kNextPhase = 201;
    // The A/I menu's first entry, NATO (Manual); each side has three.
    static constexpr int kManualNato = 900;

    // The mode's command: 1003 play by e-mail, 1004 hot seat.
    static int CommandOf(int mode) { return mode == CSpecialFrame::kPbem ? 1003 : 1004; }

    void SetUp() override
    {
        // No password; arrivals left for later.
        services.dialogs.ScriptEvery("KeyDialog", [](Dialog& d, auto&) {
            d.OnCancel();
            return 0;
        });
        services.dialogs.ScriptEvery("ArrivedDialog", [](Dialog& d, auto&) {
            d.OnCancel();
            return 0;
        });
    }

    // The demo battle begun in the mode, as "-t" or "-e" begins it: the rules
    // as proposed and, by e-mail, NATO played here with Fog-of-War ticked.
    ModeFrame& StartInMode(int mode)
    {
        services.dialogs.Script("RuleDialog", [](Dialog& d, auto&) {
            d.OnOk();
            return 0;
        });
        services.dialogs.Script("NewScenarioDialog_AI", [](Dialog& d, auto& controls) {
            controls.Click(103);
            d.OnOk();
            return 0;
        });
        CommandLine line = Scenario("demo.scn");
        line.startMode = mode;
        return StartFrame<ModeFrame>(line);
    }

    // Next Phase until the battle is handed to the other seat, that seat
    // taking it as its player would: in hot seat the file saved and read
    // back at once; by e-mail the file saved and then opened. The replay is
    // declined.
    void HandOver(ModeFrame& frame, int mode)
    {
        const std::string path = dir.Path(mode == CSpecialFrame::kPbem ? "turn.bte" : "turn.btt").string();
        const int before = frame.Game().m_map.GetSide();
        for (int phase = 0; phase < 12 && frame.Game().m_map.GetSide() == before; ++phase) {
            if (frame.GetPathName().empty())
                services.fileDialogs.Choose(path);
            ASSERT_TRUE(host->Command(kNextPhase));
            services.Pump();
        }
        ASSERT_NE(frame.Game().m_map.GetSide(), before) << "no hand-over";
        if (mode == CSpecialFrame::kPbem) {
            ASSERT_FALSE(frame.IsLocalInControl());
            services.fileDialogs.Choose(path);
            frame.OnFileOpen();
        }
        ASSERT_TRUE(frame.IsLocalInControl());
    }

    // What of the side's units on the map is not drawn: the side hidden by
    // the game's fog test, and each hex it holds whose stack the map view
    // leaves out (no units shown there, or a unit hidden).
    static std::string HiddenOwnUnits(const CGame& game, int side)
    {
        std::string hidden = game.IsSideHidden(side) ? "side hidden:" : "";
        for (int c = 0; c < game.m_map.GetWidth(); ++c)
            for (int r = 0; r < game.m_map.GetHeight(); ++r) {
                if (game.m_stacks.At(c, r).IsEmpty() || game.SideInHex(c, r) != side)
                    continue;
                bool shown = game.HexHasUnits(c, r);
                for (const PlacedUnit& unit : game.m_stacks.At(c, r))
                    shown = shown && !game.IsTargetHidden(unit, c, r);
                if (!shown)
                    hidden += " " + std::to_string(c) + "," + std::to_string(r);
            }
        return hidden;
    }

    // The A/I menu's six marks, 'x' checked: NATO Manual, Computer,
    // Computer with FOW, then the same for Soviet Bloc.
    std::string AiMarks()
    {
        std::string marks;
        for (int id = kManualNato; id < kManualNato + 6; ++id)
            marks += frame->QueryCommand(id).checked ? 'x' : '-';
        return marks;
    }
};

TEST_P(LeaveTwoPlayerModeTest, EachSideSeesItsOwnUnitsAndHasItsReportOnceTheModeIsOff)
{
    const LeaveCase& c = GetParam();
    ModeFrame* started = nullptr;
    if (c.start == ModeStart::kNewBattleWithFog) {
        started = &StartInMode(c.mode);
    } else {
        started = &StartModeDemo();
        const int other = 1 - started->Game().m_map.GetSide();
        if (c.start == ModeStart::kComputerWithFog) {
            ASSERT_TRUE(host->Command(kManualNato + 3 * other + 2));
        }
        // No to the question to save first.
        if (started->IsModified())
            services.boxes.Answer(kAnswerNo);
        ASSERT_TRUE(host->Command(CommandOf(c.mode)));
    }
    ModeFrame& frame = *started;
    CGame& game = frame.Game();
    ASSERT_EQ(frame.GetSpecialMode(), c.mode);
    // The mode hides the side not to move from the seat.
    ASSERT_TRUE(game.IsSideHidden(1 - game.m_map.GetSide()));
    for (int i = 0; i < c.handOvers; ++i)
        ASSERT_NO_FATAL_FAILURE(HandOver(frame, c.mode));
    if (frame.IsModified())
        services.boxes.Answer(kAnswerNo);
    ASSERT_TRUE(host->Command(CommandOf(c.mode)));
    ASSERT_EQ(frame.GetSpecialMode(), CSpecialFrame::kNone);
    // Both sides manual, as the mode made them.
    EXPECT_EQ(AiMarks(), "x--x--");
    EXPECT_EQ(HiddenOwnUnits(game, game.m_map.GetSide()), "");

    // Next Phase through both sides' Initial Phases: in every phase the
    // side to move sees all of its units; its Initial Phase brings its
    // headquarters report.
    bool initial[2] = { false, false };
    bool reported[2] = { false, false };
    for (int phase = 0; phase < 12 && !(initial[0] && initial[1]); ++phase) {
        services.dialogs.shown.clear();
        ASSERT_TRUE(host->Command(kNextPhase));
        services.Pump();
        const int side = game.m_map.GetSide();
        EXPECT_EQ(HiddenOwnUnits(game, side), "") << "side " << side << ", phase " << game.m_map.GetPhase();
        if (game.m_map.GetPhase() != 0)
            continue;
        initial[side] = true;
        reported[side] = std::count(services.dialogs.shown.begin(), services.dialogs.shown.end(), "CommandDialog") == 1;
    }
    ASSERT_TRUE(initial[0] && initial[1]);
    EXPECT_TRUE(reported[0]) << "no NATO HQ report";
    EXPECT_TRUE(reported[1]) << "no Soviet Bloc HQ report";
    EXPECT_EQ(AiMarks(), "x--x--");
}

// Play by e-mail turned on over two manual sides keeps their fog, none: it
// hides nothing, and has no row.
INSTANTIATE_TEST_SUITE_P(Table, LeaveTwoPlayerModeTest,
    ::testing::Values(LeaveCase { "HotSeatBothManualOffAtOnce", CSpecialFrame::kHotSeat, ModeStart::kBothManual, 0 },
        LeaveCase { "HotSeatBothManualOffAfterOne", CSpecialFrame::kHotSeat, ModeStart::kBothManual, 1 },
        LeaveCase { "HotSeatBothManualOffAfterTwo", CSpecialFrame::kHotSeat, ModeStart::kBothManual, 2 },
        LeaveCase { "HotSeatComputerOffAtOnce", CSpecialFrame::kHotSeat, ModeStart::kComputerWithFog, 0 },
        LeaveCase { "HotSeatComputerOffAfterOne", CSpecialFrame::kHotSeat, ModeStart::kComputerWithFog, 1 },
        LeaveCase { "HotSeatComputerOffAfterTwo", CSpecialFrame::kHotSeat, ModeStart::kComputerWithFog, 2 },
        LeaveCase { "EMailComputerOffAtOnce", CSpecialFrame::kPbem, ModeStart::kComputerWithFog, 0 },
        LeaveCase { "EMailComputerOffAfterOne", CSpecialFrame::kPbem, ModeStart::kComputerWithFog, 1 },
        LeaveCase { "EMailComputerOffAfterTwo", CSpecialFrame::kPbem, ModeStart::kComputerWithFog, 2 },
        LeaveCase { "EMailNewBattleOffAfterOne", CSpecialFrame::kPbem, ModeStart::kNewBattleWithFog, 1 }),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

} // namespace
