// Next and previous stack: the walk over the hexes of the side to move,
// hexes whose units are not under local command stepped over in the same
// direction, the two refusals, and the box at the end of the walk.

#include <algorithm>
#include <functional>

#include "model/Geometry.h"
#include "tests/frame/OrdersFixture.h"

namespace {

using namespace demo;

// Command of the units decided hex by hex.
class NextStackFrame : public OrdersFrame {
public:
    using OrdersFrame::OrdersFrame;
    bool AreUnitsUnderLocalCommand(const std::vector<int>& positions, int column, int row) const override
    {
        return (!commanded || commanded(column, row)) && OrdersFrame::AreUnitsUnderLocalCommand(positions, column, row);
    }
    std::function<bool(int, int)> commanded;
};

class NextStackTest : public OrdersFrameFixture {
protected:
    // US rifles at (1, 1), (3, 2) and (5, 4); German grenadiers at (6, 1).
    NextStackFrame& StartStacks()
    {
        AiScenario scenario;
        scenario.Unit(1, 1, kUsRifle, 112)
            .Unit(3, 2, kUsRifle, 113)
            .Unit(5, 4, kUsRifle, 122)
            .Unit(6, 1, kDeGrenadier, 213);
        dir.Write("ai.map", OpenGroundMapText(8, 6));
        dir.Write("ai.org", Organisation::kOrganisation);
        dir.Write("orders.scn", scenario.Text());
        NextStackFrame& frame = StartScenarioIn<NextStackFrame>("orders.scn");
        frame.SetMode(4);
        frame.SetMessageSink(&recorder);
        frame.SetModified(false);
        OrderThrough(frame, *host);
        return frame;
    }
    // The hexes the command visits until the box says all were considered.
    std::vector<HexPos> Walk(NextStackFrame& frame, int id)
    {
        std::vector<HexPos> visited;
        for (int i = 0; i < 10; ++i) {
            const std::size_t boxes = services.boxes.shown.size();
            frame.OnCommand(id);
            if (services.boxes.shown.size() > boxes) {
                EXPECT_EQ(services.boxes.shown.back().text, CDisplayFrame::kAllConsidered);
                EXPECT_EQ(services.boxes.shown.back().caption, CDisplayFrame::kNextStackCaption);
                break;
            }
            visited.push_back(frame.MapView().RotateHex(frame.MapView().GetHotSpot()));
            EXPECT_FALSE(frame.InfoBox().GetSelectedIndices().empty());
        }
        return visited;
    }
};

TEST_F(NextStackTest, WalksBothWaysSteppingOverUnitsNotUnderCommand)
{
    const std::vector<HexPos> all = Walk(StartStacks(), 1503);
    ASSERT_EQ(all.size(), 3u);
    const std::vector<HexPos> stacks { { 1, 1 }, { 3, 2 }, { 5, 4 } };
    EXPECT_TRUE(std::is_permutation(all.begin(), all.end(), stacks.begin()));

    const HexPos skipped = all[1];
    NextStackFrame& forward = StartStacks();
    forward.commanded = [&](int c, int r) { return HexPos { c, r } != skipped; };
    EXPECT_EQ(Walk(forward, 1503), (std::vector<HexPos> { all[0], all[2] }));

    NextStackFrame& backward = StartStacks();
    backward.commanded = [&](int c, int r) { return HexPos { c, r } != skipped; };
    EXPECT_EQ(Walk(backward, 1504), (std::vector<HexPos> { all[2], all[0] })) << "never a step forwards";
}

TEST_F(NextStackTest, RefusalsChangeNothing)
{
    NextStackFrame& frame = StartStacks();
    const HexPos before = frame.MapView().GetHotSpot();
    frame.m_remoteControl = true;
    frame.OnCommand(1503);
    EXPECT_EQ(StatusText(), CDisplayFrame::kRemoteControl);
    frame.m_remoteControl = false;
    CGame& game = frame.Game();
    game.m_infoHidden = 1;
    game.SetSideFogOfWar(game.m_map.GetSide(), 1);
    ASSERT_TRUE(game.IsSideHidden(game.m_map.GetSide()));
    frame.OnCommand(1504);
    EXPECT_EQ(StatusText(), CDisplayFrame::kFogOfWar);
    EXPECT_EQ(frame.MapView().GetHotSpot(), before);
    EXPECT_TRUE(services.boxes.shown.empty());
}

} // namespace
