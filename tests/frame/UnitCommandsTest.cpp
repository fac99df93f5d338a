// The Units menu's commands on a small battle: the guards in their order with
// their texts, what set-up mode allows, what each command changes and sends
// on success, the Save AP's rule, and the movement undo.

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/Geometry.h"
#include "tests/frame/OrdersFixture.h"

namespace {

using namespace demo;

// Both are true. A table row reads C or !C and U or !U, so it shows at a glance which guards apply
// to each command.
constexpr bool C = true;
constexpr bool U = true;

// A command with its guards: set-up mode (C), the remote-control text (R),
// the computer side (A, every row) and command of the units (U).
struct GuardRow {
    // The command id sent to the host.
    int id;
    // Whether set-up mode refuses the command. A row without it skips that guard and falls through
    // to the next one in force.
    bool setup;
    // The status text for a refusal under remote control; each command has its own.
    const char* remote;
    // Whether uncommanded units refuse the command. Commands 309 and 1502 ignore this guard.
    bool command;
};

// With the rows marked C, set-up mode refuses the command. With a row marked !C, set-up mode is
// allowed, so when every guard is on the remote-control text comes first.
const GuardRow kGuardRows[] = {
    { 301, !C, "Cannot change units while under Remote Control", U },
    { 302, !C, "Cannot change units while under Remote Control", U },
    { 303, !C, "Cannot load/unload while under Remote Control", U },
    { 304, !C, "Cannot toggle Digging-In while under Remote Control", U },
    { 305, C, "May not Double-Time units while under Remote Control", U },
    { 307, C, "Cannot buy bullets while under Remote Control", U },
    { 308, C, "Cannot buy wheels while under Remote Control", U },
    { 309, C, "No air attacks while under Remote Control", !U },
    { 312, C, "May not remove units while under Remote Control", U },
    { 1502, !C, "Cannot cycle units while under Remote Control", !U },
    { 1809, !C, "Cannot move units while under Remote Control", U },
    { 1810, !C, "Cannot move units while under Remote Control", U },
    { 1811, !C, "Cannot move units while under Remote Control", U },
    { 1812, !C, "Cannot move units while under Remote Control", U },
};

class UnitCommandsTest : public OrdersFrameFixture {
protected:
    // Two US rifle platoons and a jeep at (3, 3); a half-track over a rifle
    // platoon at (2, 3); German grenadiers at (6, 3).
    OrdersFrame& StartUnitsBattle()
    {
        AiScenario scenario;
        // Each Unit call appends a unit to its hex. Per the undo test's check, the stack at (3, 3)
        // reads 112, 113, 124 from the top.
        scenario.Unit(3, 3, kUsRifle, 112)
            .Unit(3, 3, kUsRifle, 113)
            .Unit(3, 3, kUsJeep, 124)
            .Unit(2, 3, kUsHalfTrack, 124)
            .Unit(2, 3, kUsRifle, 122)
            .Unit(6, 3, kDeGrenadier, 213);
        return StartBattle(scenario);
    }
    // The guards from the k-th on (set-up, remote, computer side, command)
    // in force, the earlier ones not.
    void GuardsFrom(int k)
    {
        // Guard k and every later guard are on; the earlier ones are off. For example, k = 2 turns
        // set-up and remote control off, puts the side to move under the computer in a campaign,
        // and marks the units uncommanded. k = 4 turns every guard off.
        OrdersFrame& frame = *m_orders;
        frame.SetCampaignSetupMode(k <= 0);
        frame.m_remoteControl = k <= 1;
        frame.SetCampaign(k <= 2);
        if (k <= 2)
            frame.Game().SetSideComputer(frame.Game().m_map.GetSide());
        else
            frame.Game().m_aiMode[frame.Game().m_map.GetSide()] = kAiManual;
        frame.m_notCommanded = k <= 3;
    }
    // The saved battle but its last line (the sides' computer modes, which
    // the guards' set-up changes).
    std::string UnitsText()
    {
        std::ostringstream out;
        m_orders->Game().WriteBattleFile(out);
        std::string text = out.str();
        // Starting the search at size − 2 skips the final newline, so the line removed is the last
        // one. For example, "a\nb\nc\n" finds the newline at 3 and leaves "a\nb".
        text.erase(text.rfind('\n', text.size() - 2));
        return text;
    }
    // The ids of the stack of the hex, top first.
    std::vector<int> StackIds(HexPos hex)
    {
        std::vector<int> ids;
        for (const PlacedUnit& unit : m_orders->Game().m_stacks.At(hex.column, hex.row))
            ids.push_back(unit.m_node ? unit.m_node->m_id : -1);
        return ids;
    }
};

TEST_F(UnitCommandsTest, EachCommandRefusesWithItsFirstFailingGuardAndChangesNothing)
{
    OrdersFrame& frame = StartUnitsBattle();
    const std::string saved = UnitsText();
    for (const GuardRow& row : kGuardRows) {
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << row.id << " guards from " << k);
            // Chooses the first guard that is on and that this row checks. For example, row 301 at
            // k = 0 skips set-up and expects its remote text. Row 309 at k = 3 has no guard left
            // and is skipped.
            const char* expected = nullptr;
            if (k <= 0 && row.setup)
                expected = CUnitsFrame::kSetupRefusal;
            else if (k <= 1)
                expected = row.remote;
            else if (k <= 2)
                expected = CUnitsFrame::kAiRefusal;
            else if (row.command)
                expected = CUnitsFrame::kCommandRefusal;
            if (!expected)
                continue;
            GuardsFrom(k);
            Select({ 3, 3 }, { 0, 1 });
            // The status pane, the modified flag and the sent messages are cleared, so any change
            // seen after the command comes from the command itself.
            frame.StatusBar().SetPaneText(0, "");
            frame.SetModified(false);
            recorder.messages.clear();
            host->Command(row.id);
            EXPECT_EQ(StatusText(), expected);
            EXPECT_FALSE(frame.IsModified());
            EXPECT_TRUE(recorder.messages.empty());
            // The whole saved battle, apart from the computer-mode line, must be unchanged after a
            // refusal.
            EXPECT_EQ(UnitsText(), saved);
        }
    }
    // Leaves the frame with no guard in force after the loop.
    GuardsFrom(4);
}

TEST_F(UnitCommandsTest, StackAndFacingCommandsChangeTheHexMarkItModifiedAndSendIt)
{
    OrdersFrame& frame = StartUnitsBattle();
    struct Case {
        int id;
        std::vector<int> selected;
        std::vector<int> stackAfter;
    };
    // The stack carries over from case to case. From 112, 113, 124: 301 with 113 selected lifts it
    // to the top; 302 with the top unit selected sends it to the bottom; 1502 with nothing
    // selected moves the top unit to the bottom. The last four cases check only the sent hex and
    // the modified flag.
    const Case cases[] = {
        { 301, { 1 }, { 113, 112, 124 } },
        { 302, { 0 }, { 112, 124, 113 } },
        { 1502, {}, { 124, 113, 112 } },
        { 1809, { 0, 1 }, {} },
        { 1810, { 0, 1 }, {} },
        { 1811, { 0 }, {} },
        { 1812, { 0 }, {} },
    };
    // Without a refusal the status bar shows the turn.
    frame.ClearMarkedHex();
    // After ClearMarkedHex the pane shows its idle text. A command that succeeds leaves this text
    // in place.
    const std::string idle = StatusText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Select({ 3, 3 }, c.selected);
        frame.SetModified(false);
        recorder.messages.clear();
        const std::vector<int> before = StackIds({ 3, 3 });
        host->Command(c.id);
        EXPECT_EQ(StatusText(), idle);
        EXPECT_TRUE(frame.IsModified());
        // The hex as the command left it.
        EXPECT_EQ(recorder.messages, SentBy([&] { frame.SendUnitCommand({ 3, 3 }); }));
        if (!c.stackAfter.empty()) {
            EXPECT_EQ(StackIds({ 3, 3 }), c.stackAfter) << "from " << testing::PrintToString(before);
        }
    }
}

TEST_F(UnitCommandsTest, StatusCommandsChangeTheSelectedUnitsAndSendTheHex)
{
    OrdersFrame& frame = StartUnitsBattle();
    frame.ClearMarkedHex();
    const std::string idle = StatusText();
    struct Case {
        int id;
        HexPos hex;
        std::vector<int> selected;
        int node; // the unit that takes the bit
        std::uint32_t bit;
    };
    // Each row names the one unit that must carry the status bit afterwards, for example 122 as
    // carried after the load at (2, 3).
    const Case cases[] = {
        { 305, { 3, 3 }, { 0, 1 }, 113, kUnitDoubleTime },
        { 307, { 3, 3 }, { 0 }, 112, kUnitSavedForFiring },
        { 303, { 2, 3 }, { 0, 1 }, 122, kUnitCarried },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Select(c.hex, c.selected);
        frame.SetModified(false);
        recorder.messages.clear();
        host->Command(c.id);
        EXPECT_EQ(StatusText(), idle);
        EXPECT_TRUE(frame.IsModified());
        ASSERT_FALSE(recorder.messages.empty());
        // Only the first message is compared: it must be the unit command for the hex.
        EXPECT_EQ(recorder.messages.front(), SentBy([&] { frame.SendUnitCommand(c.hex); }).front());
        bool found = false;
        for (const PlacedUnit& unit : frame.Game().m_stacks.At(c.hex.column, c.hex.row))
            if (unit.m_node && unit.m_node->m_id == c.node)
                found = HasStatus(unit, c.bit);
        EXPECT_TRUE(found);
        EXPECT_EQ(frame.InfoBox().GetHex(), c.hex);
    }
}

TEST_F(UnitCommandsTest, TurningAlignsEverySelectedUnitOnTheFirstOnesFacing)
{
    OrdersFrame& frame = StartUnitsBattle();
    CGame& game = frame.Game();
    auto& stack = game.m_stacks.At(3, 3);
    auto it = stack.begin();
    PlacedUnit& first = *it;
    PlacedUnit& second = *++it;
    // The second unit is given a facing different from the first, so the check below fails unless
    // the command aligns them.
    second.m_facing = first.m_facing == HexSide::North ? HexSide::South : HexSide::North;
    Select({ 3, 3 }, { 0, 1 });
    host->Command(1810);
    EXPECT_EQ(second.m_facing, first.m_facing);
}

TEST_F(UnitCommandsTest, SaveApsAreOffUnderThreePhaseTurns)
{
    OrdersFrame& frame = StartUnitsBattle();
    for (const bool threePhase : { false, true }) {
        SCOPED_TRACE(threePhase);
        int& options = frame.Game().m_options;
        options = threePhase ? (options | kOptionThreePhase) : (options & ~kOptionThreePhase);
        // The two save commands are enabled only while the three-phase option is off.
        for (const int id : { 307, 308 })
            EXPECT_EQ(frame.QueryCommand(id).enabled, !threePhase) << id;
    }
}

TEST_F(UnitCommandsTest, UndoRefusesInItsOrderThenRestoresRepaintsAndSendsEachHex)
{
    OrdersFrame& frame = StartUnitsBattle();
    CGame& game = frame.Game();
    Select({ 3, 3 }, { 0 });
    String refusal;
    int positions[] = { 1 };
    // Moves 112 alone from (3, 3) to (4, 3), so the undo has a movement to restore.
    game.MoveSelection(refusal, 3, 3, 4, 3, positions, 1);
    ASSERT_TRUE(refusal.IsEmpty()) << refusal.str();
    ASSERT_EQ(StackIds({ 4, 3 }), (std::vector<int> { 112 }));

    // Fog of war on the other side refuses first, then the computer side,
    // then modems.
    frame.SetMode(1);
    frame.SetCampaign(true);
    game.SetSideComputer(game.m_map.GetSide());
    const int other = OtherSide(game.m_map.GetSide());
    // With fog of war on the other side, undo is refused first, even though the computer guard and
    // the modem mode are both in force.
    game.m_infoHidden = 1;
    game.SetSideFogOfWar(other, 1);
    host->Command(313);
    EXPECT_EQ(StatusText(), "No movement undo when FOW is in effect");
    game.SetSideFogOfWar(other, 0);
    host->Command(313);
    EXPECT_EQ(StatusText(), CUnitsFrame::kAiRefusal);
    game.m_aiMode[game.m_map.GetSide()] = kAiManual;
    host->Command(313);
    EXPECT_EQ(StatusText(), "No movement undo when using modems");
    EXPECT_EQ(StackIds({ 4, 3 }), (std::vector<int> { 112 }));

    // Mode 4 allows undo. The undo hexes are collected before the command, because the undo uses
    // them up.
    frame.SetMode(4);
    recorder.messages.clear();
    HexList undone;
    game.CollectUndoHexes(undone);
    host->Command(313);
    // 112 is back on top of (3, 3), and each undone hex is sent once, in collection order.
    EXPECT_EQ(StackIds({ 3, 3 }), (std::vector<int> { 112, 113, 124 }));
    EXPECT_TRUE(StackIds({ 4, 3 }).empty());
    std::vector<std::string> expected;
    for (const HexPos& hex : undone)
        expected.push_back(SentBy([&] { frame.SendHex(hex.column, hex.row); }).front());
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(recorder.messages, expected);
}

TEST_F(UnitCommandsTest, DigInUnloadSavingExitAndAirAttackSucceedWithTheirEffects)
{
    // A rifle platoon at (3, 3), a half-track over a rifle platoon at
    // (2, 3), a rifle platoon on the map's west edge at (0, 2), one air
    // point for side 0; the Germans far off at (9, 7), out of reach of any
    // opportunity fire.
    AiScenario scenario;
    // One air point for side 0. The digging-in option enables command 304.
    scenario.airPower[0] = 1;
    scenario.options = kOptionDiggingIn;
    scenario.Unit(3, 3, kUsRifle, 112)
        .Unit(2, 3, kUsHalfTrack, 124)
        .Unit(2, 3, kUsRifle, 122)
        .Unit(0, 2, kUsRifle, 113)
        .Unit(9, 7, kDeGrenadier, 213);
    OrdersFrame& frame = StartBattle(scenario, 10, 8);
    CGame& game = frame.Game();
    Select({ 2, 3 }, { 0, 1 });
    // The half-track loads the rifle platoon first, so case 308 has a carrier whose load can be
    // saved for unloading.
    host->Command(303);
    ASSERT_TRUE(HasStatus(*game.m_stacks.At(2, 3).begin(), kUnitCarrying)) << StatusText();
    const auto hasStatus = [&](HexPos hex, int node, std::uint32_t bit) {
        for (const PlacedUnit& unit : game.m_stacks.At(hex.column, hex.row))
            if (unit.m_node && unit.m_node->m_id == node)
                return HasStatus(unit, bit);
        return false;
    };
    frame.ClearMarkedHex();
    const std::string idle = StatusText();
    struct Case {
        int id;
        HexPos hex;
        std::vector<int> selected;
        std::function<bool()> done;
        // What the command sends after the unit command, as the frame sends
        // it for the hex now.
        std::function<std::vector<std::string>()> more;
    };
    const Case cases[] = {
        { 304, { 3, 3 }, { 0 },
            [&] {
                return hasStatus({ 3, 3 }, 112, kUnitDiggingIn);
            },
            nullptr },
        { 308, { 2, 3 }, { 0 },
            [&] {
                return hasStatus({ 2, 3 }, 124, kUnitSavedForUnloading);
            },
            nullptr },
        { 312, { 0, 2 }, { 0 }, [&] { return game.m_stacks.At(0, 2).IsEmpty(); },
            [&] { return SentBy([&] {
                      frame.SendRemoveUnits({ 0, 2 });
                  }); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Select(c.hex, c.selected);
        frame.SetModified(false);
        recorder.messages.clear();
        host->Command(c.id);
        EXPECT_EQ(StatusText(), idle);
        EXPECT_TRUE(c.done());
        EXPECT_TRUE(frame.IsModified());
        std::vector<std::string> expected = SentBy([&] { frame.SendUnitCommand(c.hex); });
        if (c.more)
            for (const std::string& message : c.more())
                expected.push_back(message);
        EXPECT_EQ(recorder.messages, expected);
        EXPECT_EQ(frame.InfoBox().GetHex(), c.hex);
    }

    // The air attack on the Germans' hex: the strike plotted and sent
    // first (no unit command), then flown or recalled at once.
    Select({ 9, 7 }, {});
    recorder.messages.clear();
    const std::vector<std::string> plotted = SentBy([&] { frame.SendAirStrikePlotted({ 9, 7 }); });
    host->Command(309);
    EXPECT_EQ(game.m_airPower[0], 0);
    ASSERT_FALSE(recorder.messages.empty()) << StatusText();
    EXPECT_EQ(recorder.messages.front(), plotted.front());
    // A second one finds no air point left.
    host->Command(309);
    EXPECT_EQ(StatusText(), "No air points available to assign to air attack");
}

TEST_F(UnitCommandsTest, AnOrderReadsTheFirst128Of130SelectedUnits)
{
    AiScenario scenario;
    // 130 identical platoons in one hex, all selected.
    for (int i = 0; i < 130; ++i)
        scenario.Unit(3, 3, kUsRifle, 112);
    OrdersFrame& frame = StartBattle(scenario);
    std::vector<int> all;
    for (int i = 0; i < 130; ++i)
        all.push_back(i);
    Select({ 3, 3 }, all);
    host->Command(305);
    std::vector<bool> doubled;
    for (const PlacedUnit& unit : frame.Game().m_stacks.At(3, 3))
        doubled.push_back(HasStatus(unit, kUnitDoubleTime));
    ASSERT_EQ(doubled.size(), 130u);
    std::vector<bool> expected(130, true);
    // Only the first 128 selected units take the order; units 128 and 129 stay without double
    // time.
    expected[128] = expected[129] = false;
    EXPECT_EQ(doubled, expected) << StatusText();
}

} // namespace
