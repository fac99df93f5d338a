// The move orders through the frame on a small battle: the right-click's one
// step and walk with the undo record, keypad steps on the map and on a
// rotated view, the walk's refusals and texts, and the formation moves.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/frame/OrdersFixture.h"

namespace {

using namespace demo;

class MoveOrdersFrameTest : public OrdersFrameFixture {
protected:
    // Company B's tank platoon at (1, 1) and half-tracks at (1, 2), a jeep
    // of company A at (0, 0), a rifle platoon at (5, 0), German grenadiers
    // far off at (9, 7), on a 10 by 8 map.
    OrdersFrame& StartMoveBattle()
    {
        AiScenario scenario;
        scenario.Unit(1, 1, kUsSherman, 123)
            .Unit(1, 2, kUsHalfTrack, 124)
            .Unit(0, 0, kUsJeep, 112)
            .Unit(5, 0, kUsRifle, 113)
            .Unit(9, 7, kDeGrenadier, 213);
        return StartBattle(scenario, 10, 8);
    }
    // A right-click order to the map hex from the selection of the hex.
    void RightClickMove(HexPos from, const std::vector<int>& selected, HexPos to)
    {
        Select(from, selected);
        SetClickedHex(to);
        // The click above made the clicked hex current; the order starts
        // from the selection's hex.
        Select(from, selected);
        m_orders->MoveToHex();
    }
    // After the selection, which a highlighted formation follows.
    void HighlightCompanyB() { m_orders->MapView().HighlightOrganization(m_orders->Game().m_orgTree.FindNode(120)); }
    std::size_t Count(HexPos hex) { return m_orders->Game().m_stacks.At(hex.column, hex.row).Count(); }
    std::vector<std::string> Moves()
    {
        std::vector<std::string> moves;
        for (const std::string& message : recorder.messages)
            if (message.front() == 'x')
                moves.push_back(message);
        return moves;
    }
};

TEST_F(MoveOrdersFrameTest, AnAdjacentRightClickStepsKeepingTheUndoRecordAFartherOneWalksAfresh)
{
    OrdersFrame& frame = StartMoveBattle();
    RightClickMove({ 1, 1 }, { 0 }, { 2, 1 });
    EXPECT_EQ(Count({ 2, 1 }), 1u);
    EXPECT_TRUE(frame.IsModified());
    EXPECT_EQ(Moves(), SentBy([&] { frame.SendMove({ 1, 1 }, { 2, 1 }); }));
    EXPECT_EQ(frame.InfoBox().GetHex(), (HexPos { 2, 1 }));
    EXPECT_EQ(frame.InfoBox().GetSelectedIndices(), (std::vector<int> { 0 }));
    // The order made its first step sound (the step then cleared the flag).
    EXPECT_NE(frame.LastSoundPath().find("movement"), std::string::npos) << frame.LastSoundPath();
    EXPECT_FALSE(frame.m_forceSound);
    RightClickMove({ 2, 1 }, { 0 }, { 3, 1 });
    // Both steps are undone together.
    host->Command(313);
    EXPECT_EQ(Count({ 1, 1 }), 1u);

    // A walk first forgets the earlier steps.
    RightClickMove({ 0, 0 }, { 0 }, { 0, 1 });
    recorder.messages.clear();
    RightClickMove({ 0, 1 }, { 0 }, { 0, 4 });
    EXPECT_EQ(Count({ 0, 4 }), 1u) << StatusText();
    EXPECT_EQ(Moves().size(), 3u);
    EXPECT_EQ(frame.InfoBox().GetHex(), (HexPos { 0, 4 }));
    host->Command(313);
    EXPECT_EQ(Count({ 0, 1 }), 1u) << "the walk's undo goes back to its start only";
}

TEST_F(MoveOrdersFrameTest, KeypadStepsGoInMapDirectionsAndNotOffTheMap)
{
    OrdersFrame& frame = StartMoveBattle();
    Select({ 0, 0 }, { 0 });
    frame.ClearMarkedHex();
    const std::string idle = StatusText();
    host->Command(1807); // north, off the map
    EXPECT_EQ(Count({ 0, 0 }), 1u);
    EXPECT_EQ(StatusText(), idle);
    EXPECT_TRUE(recorder.messages.empty());

    ASSERT_TRUE(frame.MapView().ToggleRotation(4, 4));
    Select({ 1, 1 }, { 0 });
    host->Command(1804); // south on the map, whatever the view shows
    EXPECT_EQ(Count({ 1, 2 }), 2u);
    EXPECT_EQ(Moves(), SentBy([&] { frame.SendMove({ 1, 1 }, { 1, 2 }); }));
}

TEST_F(MoveOrdersFrameTest, AWalkReportsNoSelectionNoPathAndTheGamesRefusalOnlyWhenAsked)
{
    OrdersFrame& frame = StartMoveBattle();
    Select({ 1, 1 }, {});
    frame.MoveSelectionTo(5, 5, false, true);
    EXPECT_EQ(StatusText(), CUnitsFrame::kNoUnitsToMove);

    // With the reachable hexes shown, a goal outside them has no path.
    frame.MapView().ShowReachableHexes(true);
    Select({ 0, 0 }, { 0 });
    frame.ShowReachableHexes();
    ASSERT_FALSE(frame.ReachableHexes().IsEmpty());
    frame.MoveSelectionTo(9, 7, false, true);
    EXPECT_EQ(StatusText(), CUnitsFrame::kNoPath);
    EXPECT_EQ(Count({ 0, 0 }), 1u);
    // Inside them the walk follows the shown way.
    frame.MoveSelectionTo(0, 3, false, true);
    EXPECT_EQ(Count({ 0, 3 }), 1u) << StatusText();
    frame.MapView().ShowReachableHexes(false);

    // Without the report flag no text.
    frame.ClearMarkedHex();
    const std::string idle = StatusText();
    Select({ 0, 3 }, { 0 });
    frame.MoveSelectionTo(9, 7, false, false);
    EXPECT_EQ(StatusText(), idle);
}

TEST_F(MoveOrdersFrameTest, AWalkStopsAtTheFirstRefusedStepKeepingTheStepsMade)
{
    OrdersFrame& frame = StartMoveBattle();
    Select({ 5, 0 }, { 0 });
    frame.MoveSelectionTo(5, 6, false, true);
    EXPECT_EQ(Count({ 5, 0 }), 0u);
    EXPECT_EQ(Count({ 5, 6 }), 0u);
    ASSERT_FALSE(Moves().empty());
    const HexPos reached = frame.InfoBox().GetHex();
    EXPECT_EQ(Count(reached), 1u);
    EXPECT_EQ(frame.InfoBox().GetSelectedIndices(), (std::vector<int> { 0 }));
    EXPECT_EQ(StatusText(), "Insufficient Action Points");
    EXPECT_EQ(Moves().back(), SentBy([&] { frame.SendMove({ 5, reached.row - 1 }, reached); }).front());
}

TEST_F(MoveOrdersFrameTest, AStepIntoAMinefieldSetsOffItsAttack)
{
    OrdersFrame& frame = StartMoveBattle();
    // The path search keeps clear of known minefields; a keypad step does not.
    frame.Game().m_hexFlags.At(0, 1) = CGame::kHexMinefield3;
    Select({ 0, 0 }, { 0 });
    host->Command(1804);
    EXPECT_EQ(Moves().size(), 1u);
    bool mineSent = false;
    for (const std::string& message : recorder.messages)
        mineSent = mineSent || message == SentBy([&] { frame.SendMineAttack({ 0, 1 }); }).front();
    EXPECT_TRUE(mineSent);
}

TEST_F(MoveOrdersFrameTest, TheFormationConvergesOnTheClickedHex)
{
    OrdersFrame& frame = StartMoveBattle();
    SetClickedHex({ 3, 3 });
    Select({ 1, 1 }, { 0 });
    HighlightCompanyB();
    platform::Modifiers alt;
    alt.alt = true;
    services.keys.Set(alt);
    frame.MoveAlongPath();
    services.keys.Set({});
    EXPECT_EQ(Count({ 3, 3 }), 2u);
    EXPECT_EQ(Count({ 0, 0 }), 1u) << "the jeep is not of the company";
}

TEST_F(MoveOrdersFrameTest, TheFormationKeepsItsShapeAroundTheLeadGroup)
{
    OrdersFrame& frame = StartMoveBattle();
    SetClickedHex({ 4, 1 });
    Select({ 1, 1 }, { 0 });
    HighlightCompanyB();
    platform::Modifiers shift;
    shift.shift = true;
    services.keys.Set(shift);
    frame.MoveAlongPath();
    services.keys.Set({});
    EXPECT_EQ(Count({ 4, 1 }), 1u);
    EXPECT_EQ(Count({ 4, 2 }), 1u);
}

TEST_F(MoveOrdersFrameTest, ACarrierGoesWithItsLoadAndAGroupThatCannotFollowStaysSilently)
{
    AiScenario scenario;
    scenario.Unit(1, 1, kUsSherman, 123)
        .Unit(1, 2, kUsHalfTrack, 124)
        .Unit(1, 2, kUsRifle, 122)
        .Unit(9, 7, kDeGrenadier, 213);
    OrdersFrame& frame = StartBattle(scenario, 10, 8);
    CGame& game = frame.Game();
    Select({ 1, 2 }, { 0, 1 });
    host->Command(303);
    ASSERT_TRUE(HasStatus(*game.m_stacks.At(1, 2).begin(), kUnitCarrying)) << StatusText();
    // The tanks have spent their points.
    (*game.m_stacks.At(1, 1).begin()).m_actionPoints = 0;
    frame.ClearMarkedHex();
    const std::string idle = StatusText();
    SetClickedHex({ 3, 3 });
    Select({ 1, 1 }, { 0 });
    HighlightCompanyB();
    platform::Modifiers alt;
    alt.alt = true;
    services.keys.Set(alt);
    frame.MoveAlongPath();
    services.keys.Set({});
    EXPECT_EQ(StatusText(), idle);
    EXPECT_EQ(Count({ 1, 1 }), 1u);
    EXPECT_EQ(Count({ 1, 2 }), 0u);
    ASSERT_EQ(Count({ 3, 3 }), 2u);
    const PlacedUnit& carrier = *game.m_stacks.At(3, 3).begin();
    EXPECT_TRUE(HasStatus(carrier, kUnitCarrying));
    EXPECT_EQ(carrier.m_node->m_id, 124);
}

TEST_F(MoveOrdersFrameTest, OpportunityFireEndsTheWalkWhereItStands)
{
    // A jeep drives down column 0 past a German machine-gun platoon and
    // grenadiers at (2, 4); the fixed draws make the guns fire at (0, 5).
    AiScenario scenario;
    scenario.Unit(0, 0, kUsJeep, 112).Unit(2, 4, kDeHmg, 214).Unit(2, 4, kDeGrenadier, 213);
    OrdersFrame& frame = StartBattle(scenario, 10, 9);
    Select({ 0, 0 }, { 0 });
    frame.MoveSelectionTo(0, 8, false, true);
    const HexPos reached = frame.InfoBox().GetHex();
    EXPECT_EQ(reached.row, 5) << "fired on, the jeep stops";
    EXPECT_EQ(reached.column, 0);
    EXPECT_EQ(Moves().size(), static_cast<std::size_t>(reached.row));
    // The fire's result on the hex where the walk ended went out.
    const std::string result = SentBy([&] { frame.SendFireResult({ 2, 4 }, reached); }).back();
    EXPECT_NE(std::find(recorder.messages.begin(), recorder.messages.end(), result), recorder.messages.end());
    if (Count(reached) > 0) {
        EXPECT_EQ(frame.InfoBox().GetSelectedIndices(), (std::vector<int> { 0 }));
    }
}

// Japanese infantry passes between caves up to three hexes apart, by a
// right-click or a keypad step, arriving hidden with its points spent.
TEST_F(MoveOrdersFrameTest, CaveTransfersMoveHiddenUnitsWithoutAWalk)
{
    AiScenario scenario;
    scenario.side = 1;
    scenario.Unit(1, 1, kDeGrenadier, 212).Unit(1, 1, kDeGrenadier, 213).Unit(9, 7, kUsRifle, 112);
    OrdersFrame& frame = StartBattle(scenario, 10, 8);
    CGame& game = frame.Game();
    // The grenadiers' type made one of the cave nation's (nation 21).
    auto& type = const_cast<PlatoonType&>(*(*game.m_stacks.At(1, 1).begin()).m_type);
    type.m_id = 21200;
    ASSERT_EQ(type.GetNation(), 21);
    HexPos southEast;
    ASSERT_TRUE(game.m_map.GetNeighbour(HexSide::SouthEast, 1, 1, southEast));
    for (const HexPos cave : { HexPos { 1, 1 }, HexPos { 3, 1 }, southEast })
        game.m_hexFlags.At(cave.column, cave.row) |= CGame::kHexCave;
    struct Case {
        const char* how;
        HexPos to;
        std::function<void()> order;
    };
    const Case cases[] = {
        { "a right-click two hexes off", { 3, 1 },
            [&] {
                RightClickMove({ 1, 1 }, { 0 }, { 3, 1 });
            } },
        { "a keypad step south-east", southEast,
            [&] {
                Select({ 1, 1 }, { 0 });
                host->Command(1805);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        frame.SetModified(false);
        recorder.messages.clear();
        c.order();
        ASSERT_EQ(Count(c.to), 1u) << StatusText();
        EXPECT_EQ(Moves(), SentBy([&] { frame.SendMove({ 1, 1 }, c.to); }));
        const PlacedUnit& moved = *game.m_stacks.At(c.to.column, c.to.row).begin();
        EXPECT_TRUE(HasStatus(moved, kUnitHidden));
        EXPECT_EQ(moved.m_actionPoints, 0);
        EXPECT_TRUE(frame.IsModified());
        EXPECT_EQ(frame.InfoBox().GetHex(), c.to);
        EXPECT_EQ(frame.InfoBox().GetSelectedIndices(), (std::vector<int> { 0 }));
    }
    EXPECT_EQ(Count({ 1, 1 }), 0u);
}

} // namespace
