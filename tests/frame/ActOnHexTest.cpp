// The map's right-click, Alt+right-click and drag: what each becomes by
// set-up mode, control, the computer side, the mode and the clicked hex.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/frame/OrdersFixture.h"

namespace {

using namespace demo;

class ActOnHexTest : public OrdersFrameFixture {
protected:
    // Two US rifle platoons at (3, 3); German grenadiers south at (3, 4) and
    // two hexes north at (3, 1); an empty map around.
    OrdersFrame& StartActBattle()
    {
        AiScenario scenario;
        scenario.Unit(3, 3, kUsRifle, 112)
            .Unit(3, 3, kUsRifle, 113)
            .Unit(3, 4, kDeGrenadier, 213, 1)
            .Unit(3, 1, kDeGrenadier, 212, 1);
        return StartBattle(scenario);
    }
    // Holds the given modifiers until the next call; cases reset them after the click so the next
    // case starts with none held.
    void Keys(bool ctrl, bool alt)
    {
        platform::Modifiers keys;
        keys.ctrl = ctrl;
        keys.alt = alt;
        services.keys.Set(keys);
    }
    // Unit count in a hex, used to tell whether a platoon left (3, 3).
    std::size_t Count(HexPos hex) { return m_orders->Game().m_stacks.At(hex.column, hex.row).Count(); }
};

// One expected result per branch of the right-click.
enum class Outcome { Assault, Step, Walk, Placed, OutOfBounds, Remote, Computer, Fire };

struct ActCase {
    const char* name;
    bool setup;
    bool remote;
    bool computer;
    bool ctrl;
    HexPos target;
    Outcome outcome;
};

TEST_F(ActOnHexTest, TheRightClickDecidesBySetupControlComputerModeAndTarget)
{
    // Set-up cases set remote and computer too, so set-up mode must be decided before those
    // refusals.
    const ActCase cases[] = {
        { "set-up, move mode: placement", true, true, true, false, { 3, 2 }, Outcome::Placed },
        { "set-up, fire mode: hex flags", true, true, true, true, { 3, 2 }, Outcome::OutOfBounds },
        { "remote control", false, true, true, false, { 3, 4 }, Outcome::Remote },
        { "campaign computer side", false, false, true, false, { 3, 4 }, Outcome::Computer },
        { "adjacent visible enemy", false, false, false, false, { 3, 4 }, Outcome::Assault },
        { "adjacent empty hex", false, false, false, false, { 3, 2 }, Outcome::Step },
        { "far empty hex", false, false, false, false, { 3, 0 }, Outcome::Walk },
        { "far enemy hex", false, false, false, false, { 3, 1 }, Outcome::Walk },
        { "Ctrl: fire mode fires", false, false, false, true, { 3, 4 }, Outcome::Fire },
    };
    for (const ActCase& c : cases) {
        SCOPED_TRACE(c.name);
        OrdersFrame& frame = StartActBattle();
        CGame& game = frame.Game();
        // A campaign is switched on only for the set-up and computer-side cases.
        frame.SetCampaign(c.setup || c.computer);
        frame.SetCampaignSetupMode(c.setup);
        frame.SetCampaignSide(0);
        frame.m_remoteControl = c.remote;
        if (c.computer)
            game.SetSideComputer(game.m_map.GetSide());
        Select({ 3, 3 }, { 0 });
        // Clears the marked hex and the message log, so the checks see only what this click did.
        frame.ClearMarkedHex();
        recorder.messages.clear();
        Keys(c.ctrl, false);
        MouseAt(c.target, platform::MouseKind::RightDown);
        Keys(false, false);
        // Only the assault case may leave an assault pending.
        EXPECT_EQ(game.HasAssault(), c.outcome == Outcome::Assault);
        switch (c.outcome) {
        case Outcome::Assault:
            EXPECT_EQ(game.m_assaultHex, c.target);
            // An assault moves nobody, so both platoons stay.
            EXPECT_EQ(Count({ 3, 3 }), 2u);
            break;
        case Outcome::Step:
        // The selected platoon alone ends in the target hex and its partner stays.
        case Outcome::Placed:
            EXPECT_EQ(Count(c.target), 1u) << StatusText();
            EXPECT_EQ(Count({ 3, 3 }), 1u);
            break;
        // The far enemy hex also becomes a walk, not an assault.
        case Outcome::Walk:
            EXPECT_EQ(Count({ 3, 3 }), 1u) << StatusText();
            // The walk's steps go out ('j' for each shown step, 'x' moves).
            EXPECT_TRUE(std::any_of(recorder.messages.begin(), recorder.messages.end(),
                [](const std::string& m) { return m.front() == 'x'; }));
            break;
        case Outcome::OutOfBounds:
            EXPECT_EQ(StatusText(), CUnitsFrame::kOutOfBounds);
            break;
        case Outcome::Remote:
            EXPECT_EQ(StatusText(), CMainFrame::kRemoteRefusal);
            EXPECT_EQ(Count({ 3, 3 }), 2u);
            break;
        // The side to move is made the computer's, and that refusal leaves both platoons in place.
        case Outcome::Computer:
            EXPECT_EQ(StatusText(), CUnitsFrame::kAiRefusal);
            EXPECT_EQ(Count({ 3, 3 }), 2u);
            break;
        // A fire order goes out as an 'f' message and marks the unit as fired, while the stack
        // stays put.
        case Outcome::Fire:
            EXPECT_EQ(Count({ 3, 3 }), 2u);
            EXPECT_TRUE(std::any_of(recorder.messages.begin(), recorder.messages.end(),
                [](const std::string& m) { return m.front() == 'f'; }));
            EXPECT_TRUE(HasStatus(game.GetStackNode(3, 3, 1)->value, kUnitFired));
            break;
        }
    }
}

TEST_F(ActOnHexTest, AltRightClickWalksEvenOntoAnAdjacentEnemyAndRefusesOnlyRemoteControl)
{
    OrdersFrame& frame = StartActBattle();
    Select({ 3, 3 }, { 0 });
    // Alt stays held for the remote-control click below.
    Keys(false, true);
    // Alt turns the adjacent enemy hex into a walk, so no assault is made and both platoons stay
    // in (3, 3).
    MouseAt({ 3, 4 }, platform::MouseKind::RightDown);
    EXPECT_FALSE(frame.Game().HasAssault());
    EXPECT_EQ(Count({ 3, 3 }), 2u);
    EXPECT_NE(StatusText(), "");

    // With remote control on, even the Alt click is refused and nobody reaches (3, 2).
    frame.m_remoteControl = true;
    MouseAt({ 3, 2 }, platform::MouseKind::RightDown);
    Keys(false, false);
    EXPECT_EQ(StatusText(), CMainFrame::kRemoteRefusal);
    EXPECT_EQ(Count({ 3, 2 }), 0u);
}

TEST_F(ActOnHexTest, ADragMovesTheCurrentHexWithoutASelectionElseWalksOrAssaults)
{
    OrdersFrame& frame = StartActBattle();
    // No selection: the current hex moves.
    MouseAt({ 3, 3 }, platform::MouseKind::LeftDown);
    // An empty selection makes the drag move the info box's current hex and no units.
    Select({ 3, 3 }, {});
    MouseAt({ 5, 3 }, platform::MouseKind::LeftUp);
    EXPECT_EQ(frame.InfoBox().GetHex(), (HexPos { 5, 3 }));
    EXPECT_EQ(Count({ 3, 3 }), 2u);

    // Onto the enemy: an assault.
    MouseAt({ 3, 3 }, platform::MouseKind::LeftDown);
    // Selecting one platoon and dragging onto the adjacent enemy gives an assault on that hex.
    Select({ 3, 3 }, { 0 });
    MouseAt({ 3, 4 }, platform::MouseKind::LeftUp);
    EXPECT_EQ(frame.Game().m_assaultHex, (HexPos { 3, 4 }));

    // Elsewhere: a walk.
    MouseAt({ 3, 3 }, platform::MouseKind::LeftDown);
    // Dragging the other platoon to an empty adjacent hex moves just that one unit there.
    Select({ 3, 3 }, { 1 });
    MouseAt({ 3, 2 }, platform::MouseKind::LeftUp);
    EXPECT_EQ(Count({ 3, 2 }), 1u);
}

} // namespace
