// Campaign set-up placement: the zones by side, battle type and first side
// at odd and even map heights, placing units, and moving a hex's obstacles
// with each hex keeping its own minefields.

#include <string>
#include <vector>

#include "tests/frame/OrdersFixture.h"

namespace {

using namespace demo;

class SetupPlacementTest : public OrdersFrameFixture {
protected:
    OrdersFrame& StartSetup(int height)
    {
        AiScenario scenario;
        scenario.Unit(3, 1, kUsRifle, 112).Unit(3, 1, kUsRifle, 113).Unit(6, 1, kDeGrenadier, 213);
        OrdersFrame& frame = StartBattle(scenario, 8, height);
        frame.SetCampaign(true);
        frame.SetCampaignSetupMode(true);
        frame.SetCampaignSide(0);
        return frame;
    }
    int& Flags(HexPos hex) { return m_orders->Game().m_hexFlags.At(hex.column, hex.row); }
};

TEST_F(SetupPlacementTest, TheZonesEndAtTheirRowsBySideBattleTypeAndFirstSide)
{
    struct Case {
        int height;
        int side;
        int mission;
        int firstSide;
        int boundary; // the last row of side 0's zone, the first of side 1's
    };
    const Case cases[] = {
        { 10, 0, 0, 0, 4 },
        { 11, 0, 0, 1, 4 },
        { 10, 1, 0, 0, 6 },
        { 11, 1, 0, 1, 6 },
        { 10, 0, 6, 1, 7 },
        { 11, 0, 6, 1, 8 },
        { 10, 0, 6, 0, 2 },
        { 11, 0, 6, 0, 2 },
        { 10, 1, 6, 1, 7 },
        { 11, 1, 6, 1, 8 },
        { 10, 1, 6, 0, 2 },
        { 11, 1, 6, 0, 2 },
    };
    int started = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " side " << c.side << " mission " << c.mission
                                        << " first side " << c.firstSide);
        if (c.height != started) {
            StartSetup(c.height);
            started = c.height;
        }
        OrdersFrame& frame = *m_orders;
        frame.SetCampaignSide(c.side);
        frame.Game().m_missionType = c.mission;
        frame.Game().m_firstSide = c.firstSide;
        const int inside = c.boundary;
        const int outside = c.side == 0 ? c.boundary + 1 : c.boundary - 1;
        EXPECT_TRUE(frame.IsInSetupBounds(0, inside));
        EXPECT_FALSE(frame.IsInSetupBounds(7, outside));
    }
}

TEST_F(SetupPlacementTest, PlacingRefusesTheOtherSidesUnitsAndPlacesOutsideTheZone)
{
    OrdersFrame& frame = StartSetup(6);
    // Side 0's zone on a map of height 6 ends at row 2.
    Select({ 6, 1 }, { 0 });
    frame.PlaceUnitsInSetup(6, 2);
    EXPECT_EQ(StatusText(), CUnitsFrame::kOtherSideSetup);
    Select({ 3, 1 }, { 1 });
    frame.PlaceUnitsInSetup(3, 3);
    EXPECT_EQ(StatusText(), CUnitsFrame::kOutOfBounds);
    EXPECT_EQ(frame.Game().m_stacks.At(3, 1).Count(), 2u);

    frame.PlaceUnitsInSetup(1, 2);
    EXPECT_EQ(frame.Game().m_stacks.At(3, 1).Count(), 1u);
    EXPECT_EQ(frame.Game().m_stacks.At(1, 2).Count(), 1u);
    EXPECT_EQ(frame.InfoBox().GetHex(), (HexPos { 1, 2 }));
    EXPECT_EQ(frame.InfoBox().GetSelectedIndices(), (std::vector<int> { 0 }));
    // Only the placement's step goes out, as every shown step does.
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].substr(0, 12), "j0 3 1 1 2 1");
    EXPECT_FALSE(frame.IsModified());
}

TEST_F(SetupPlacementTest, HexFlagsMoveButEachHexKeepsItsMinefields)
{
    OrdersFrame& frame = StartSetup(6);
    const HexPos from { 3, 1 }, to { 4, 1 };
    const int trench = CGame::kHexTrench, bunker = CGame::kHexBunker;
    Flags(from) = CGame::kHexMinefield1 | CGame::kHexMinefieldOther | trench;
    Flags(to) = CGame::kHexMinefield2 | bunker;
    Select(from, {});
    frame.MoveHexFlagsInSetup(to.column, to.row);
    EXPECT_EQ(Flags(to), CGame::kHexMinefield2 | trench);
    EXPECT_EQ(Flags(from), CGame::kHexMinefield1 | CGame::kHexMinefieldOther);
    EXPECT_EQ(frame.InfoBox().GetHex(), to);

    // Out of the zone, and onto itself: nothing moves.
    Select(to, {});
    frame.MoveHexFlagsInSetup(4, 4);
    EXPECT_EQ(StatusText(), CUnitsFrame::kOutOfBounds);
    frame.MoveHexFlagsInSetup(to.column, to.row);
    EXPECT_EQ(Flags(to), CGame::kHexMinefield2 | trench);
    EXPECT_EQ(Flags({ 4, 4 }), 0);
}

} // namespace
