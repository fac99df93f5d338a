// The special-modes layer as it stands in mode 0: its queries by mode, its
// hooks, and its messages, which reach a sink only in a special mode.

#include <sstream>

#include "platform/ui/MessageBoxes.h"
#include "tests/frame/ModeFrame.h"

namespace {

class SpecialFrameTest : public ModeFrameFixture { };

struct ModeCase {
    int mode;
    bool plainFiles, pbemOrHotSeat, owner;
    int controlIcon; // with the local side to move
    const char* titleSuffix;
};

TEST_F(SpecialFrameTest, QueriesAnswerByMode)
{
    const ModeCase cases[] = {
        { 0, true, false, false, 0, "" },
        { 1, false, false, true, 1, " (Local Control)" },
        { 2, false, false, false, 1, " (Local Control)" },
        { 3, false, true, true, 1, " (Local Control)" },
        { 4, true, false, true, 1, "" },
        { 5, false, true, true, 1, " (Local Control)" },
    };
    ModeFrame& frame = CreateModeFrame();
    String status;
    frame.Game().GetStatusText(status);
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        frame.SetMode(c.mode);
        frame.SetLocalSide(frame.Game().m_map.GetSide());
        EXPECT_EQ(frame.UsesPlainBattleFiles(), c.plainFiles);
        EXPECT_EQ(frame.IsPbemOrHotSeat(), c.pbemOrHotSeat);
        EXPECT_EQ(frame.IsGameOwner(), c.owner);
        EXPECT_TRUE(frame.IsLocalInControl());
        frame.UpdateControlIndicator();
        EXPECT_EQ(frame.StatusBar().GetControlIcon(), c.controlIcon);
        String title;
        frame.GetTitleText(title);
        EXPECT_EQ(title.str(), status.str() + c.titleSuffix);
    }
    // The other side's turn in hot seat: remote control.
    frame.SetMode(5);
    frame.SetLocalSide(1 - frame.Game().m_map.GetSide());
    EXPECT_FALSE(frame.IsLocalInControl());
    frame.UpdateControlIndicator();
    EXPECT_EQ(frame.StatusBar().GetControlIcon(), 4);
}

TEST_F(SpecialFrameTest, ModeZeroAnswersAsNoSpecialMode)
{
    ModeFrame& frame = CreateModeFrame();
    EXPECT_EQ(frame.GetSpecialMode(), 0);
    EXPECT_EQ(frame.GetLocalSide(), 0);
    frame.SetLocalSide(1);
    EXPECT_EQ(frame.GetLocalSide(), 1);
    frame.SetLocalSide(7);
    EXPECT_EQ(frame.GetLocalSide(), 0);
    EXPECT_FALSE(frame.IsReplaying());
    EXPECT_TRUE(frame.IsLocalCommander());
    EXPECT_TRUE(frame.AreUnitsUnderLocalCommand({ 1, 2 }, 3, 4));
    std::istringstream in("x");
    EXPECT_FALSE(frame.ReadPemBattle(in));
    // The modified flag and the question to save are the document's.
    frame.SetModifiedFlag(true);
    EXPECT_TRUE(frame.IsModified());
    services.boxes.Answer(platform::ui::kAnswerCancel);
    EXPECT_FALSE(frame.QuerySaveChanges());
    // A modem caller neither asks nor marks.
    frame.SetMode(2);
    EXPECT_TRUE(frame.QuerySaveChanges());
    frame.SetModified(false);
    frame.SetModifiedFlag(true);
    EXPECT_FALSE(frame.IsModified());
    frame.SetMode(0);
    // No replay player: a replay file cannot be played.
    services.boxes.Answer(platform::ui::kAnswerOk);
    EXPECT_FALSE(frame.StartReplay("demo.scn"));
    EXPECT_EQ(services.boxes.shown.back().caption, "Replay Error");
    EXPECT_TRUE(services.boxes.AllAnswered());
}

} // namespace
