// The Damage and Op Fire dialogs through the scripted host and the two
// commands that run them: defaults, the rows a selection enables, what is
// read back after OK and Cancel, and what the commands change and send.

#include <string>
#include <vector>

#include "frame/DamageDialog.h"
#include "frame/OpFireDialog.h"
#include "tests/frame/OrdersFixture.h"

namespace {

using namespace demo;
using platform::ui::kEndCancel;
using platform::ui::kEndOk;

class UnitDialogsTest : public OrdersFrameFixture {
protected:
    // Two US rifle platoons over a Sherman at (3, 3).
    OrdersFrame& StartDialogsBattle()
    {
        AiScenario scenario;
        // The stack order matters: index 0 is the rifle 112, index 1 the rifle 113 and index 2 the
        // Sherman. Later tests select by these indexes and walk the stack in this order.
        scenario.Unit(3, 3, kUsRifle, 112).Unit(3, 3, kUsRifle, 113).Unit(3, 3, kUsSherman, 123);
        // The grenadier at (6, 3) gives a hex of the other side, which the Op Fire refusal test
        // selects.
        scenario.Unit(6, 3, kDeGrenadier, 213);
        return StartBattle(scenario);
    }
    // A click of 0 means no side button is pressed before `end`. The script also checks that the
    // first side button is checked as the dialog opens. Returns the end code from RunModal, so a
    // caller can tell OK from Cancel.
    int RunDamage(CDamageDialog& dialog, int click, int end)
    {
        services.dialogs.Script("DamageDialog", [&](platform::ui::Dialog&, auto& controls) {
            EXPECT_TRUE(controls.IsChecked(CDamageDialog::kFirstSideButton));
            if (click)
                controls.Click(click);
            controls.Click(end);
            return 0;
        });
        return services.dialogs.RunModal(dialog);
    }
};

TEST_F(UnitDialogsTest, TheDamageDialogStartsAtNorthAndGivesTheClickedSide)
{
    OrdersFrame& frame = StartDialogsBattle();
    (void)frame;
    CDamageDialog untouched;
    EXPECT_EQ(RunDamage(untouched, 0, kEndOk), kEndOk);
    EXPECT_EQ(untouched.GetSide(), HexSide::North);
    // The array follows the button order: kFirstSideButton + n reads back as sides[n]. For
    // example, n = 3 gives South.
    const HexSide sides[] = { HexSide::North, HexSide::NorthEast, HexSide::SouthEast, HexSide::South,
        HexSide::SouthWest, HexSide::NorthWest };
    for (int n = 0; n < 6; ++n) {
        CDamageDialog dialog;
        RunDamage(dialog, CDamageDialog::kFirstSideButton + n, kEndOk);
        EXPECT_EQ(dialog.GetSide(), sides[n]) << n;
    }
}

TEST_F(UnitDialogsTest, DamageCancelledChangesNothingAndTheGamesRefusalIsReported)
{
    OrdersFrame& frame = StartDialogsBattle();
    // The empty second argument in later tests selects no units; { 0 } selects only the first
    // rifle.
    Select({ 3, 3 }, { 0 });
    services.dialogs.Script("DamageDialog", [](platform::ui::Dialog&, auto& controls) {
        controls.Click(kEndCancel);
        return 0;
    });
    host->Command(306);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_FALSE(frame.IsModified());
    // Rifles are no engineers: the game refuses after OK.
    services.dialogs.Script("DamageDialog", [](platform::ui::Dialog&, auto& controls) {
        controls.Click(kEndOk);
        return 0;
    });
    host->Command(306);
    // The refusal goes only to the status bar. Its text is the game's own refusal string, checked
    // again below to be non-empty so the comparison proves something.
    EXPECT_EQ(StatusText(), frame.Game().m_damageRefusal.str());
    EXPECT_FALSE(StatusText().empty());
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_FALSE(frame.IsModified());
}

// The dialog's sides are the view's: on a rotated map North in the dialog
// is the map's South.
TEST_F(UnitDialogsTest, DamageOnARotatedMapStrikesTheMapsSideTheViewShows)
{
    OrdersFrame& frame = StartDialogsBattle();
    CGame& game = frame.Game();
    // Rifles that clear mines (a foot unit with the mine bit) work as
    // engineers do.
    PlacedUnit& engineer = *game.m_stacks.At(3, 3).begin();
    // The mine flag is set on the platoon type through the unit's const pointer, not on the placed
    // unit itself.
    const_cast<PlatoonType*>(engineer.m_type)->m_extraFlags |= kExtraMineSurcharge;
    ASSERT_TRUE(frame.MapView().ToggleRotation(4, 4));
    Select({ 3, 3 }, { 0 });
    // ScriptEvery answers each run of the dialog, because the loop below runs command 306 again.
    services.dialogs.ScriptEvery("DamageDialog", [](platform::ui::Dialog&, auto& controls) {
        controls.Click(CDamageDialog::kFirstSideButton); // North as shown
        controls.Click(kEndOk);
        return 0;
    });
    // Messages from setting up the battle are dropped so the comparison below covers only this
    // command.
    recorder.messages.clear();
    host->Command(306);
    // Points are spent on the attempt whether it hits or misses. The status text is printed if
    // this check fails.
    EXPECT_EQ(engineer.m_actionPoints, 0) << StatusText();
    EXPECT_TRUE(frame.IsModified());
    EXPECT_EQ(recorder.messages, SentBy([&] { frame.SendUnitCommand({ 3, 3 }); }));
    // Attempts miss or hit by the draws: the engineers try again, rested,
    // until one hits.
    for (int attempt = 1; attempt < 20 && game.GetDamagedBridgeSides(3, 3).IsEmpty(); ++attempt) {
        engineer.m_actionPoints = 100;
        Select({ 3, 3 }, { 0 });
        host->Command(306);
    }
    // A hit marks both sides of the shared edge: South of (3, 3) and North of its southern
    // neighbour.
    EXPECT_EQ(game.GetDamagedBridgeSides(3, 3), HexSideSet(HexSide::South.Value()));
    HexPos south;
    // GetNeighbour returns false off the map, so the assert stops the test before an unset
    // position is read.
    ASSERT_TRUE(game.m_map.GetNeighbour(HexSide::South, 3, 3, south));
    EXPECT_EQ(game.GetDamagedBridgeSides(south.column, south.row), HexSideSet(HexSide::North.Value()));
}

TEST_F(UnitDialogsTest, OpFireWithoutASelectionEditsTheSidesTableAndSendsEachCell)
{
    OrdersFrame& frame = StartDialogsBattle();
    CGame& game = frame.Game();
    const int side = game.m_map.GetSide();
    // Cell (c, t) holds (c + t) % 4. For example, (1, 2) holds 3, (2, 2) holds 0 and (2, 1) holds
    // 3; the checks below rely on these values.
    for (int c = 0; c < 3; ++c)
        for (int t = 0; t < 3; ++t)
            game.m_unitLimits[side][c][t] = (c + t) % 4;
    // With no unit selected, command 311 edits the side's table instead of the units.
    Select({ 3, 3 }, {});
    // Cancel: the table stays, nothing is sent.
    services.dialogs.Script("OpFireDialog", [&](platform::ui::Dialog&, auto& controls) {
        for (int c = 0; c < 3; ++c)
            for (int t = 0; t < 3; ++t) {
                // ButtonId(c, t, v) is the button for value v in cell (c, t). Each cell shows its
                // table value, and every row is enabled.
                EXPECT_TRUE(controls.IsChecked(COpFireDialog::ButtonId(c, t, (c + t) % 4)));
                EXPECT_TRUE(controls.IsControlEnabled(COpFireDialog::ButtonId(c, t, 0)));
            }
        controls.Click(COpFireDialog::ButtonId(1, 2, 0));
        controls.Click(kEndCancel);
        return 0;
    });
    host->Command(311);
    // The click on value 0 before Cancel left cell (1, 2) at its old 3.
    EXPECT_EQ(game.m_unitLimits[side][1][2], 3);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_FALSE(frame.IsModified());

    services.dialogs.Script("OpFireDialog", [&](platform::ui::Dialog&, auto& controls) {
        controls.Click(COpFireDialog::ButtonId(1, 2, 0));
        controls.Click(kEndOk);
        return 0;
    });
    host->Command(311);
    EXPECT_EQ(game.m_unitLimits[side][1][2], 0);
    // Cells that were not clicked keep their starting values: (2, 2) stays 0 and (2, 1) stays 3.
    EXPECT_EQ(game.m_unitLimits[side][2][2], 0);
    EXPECT_EQ(game.m_unitLimits[side][2][1], 3);
    EXPECT_TRUE(frame.IsModified());
    std::vector<std::string> expected;
    for (int c = 0; c < 3; ++c)
        for (int t = 0; t < 3; ++t) {
            // The expected traffic is one SendOpFireLimits per cell, in row-major order, so all
            // nine cells are sent, not only the changed one.
            const auto sent = SentBy([&] { frame.SendOpFireLimits(side, c, t, game.m_unitLimits[side][c][t]); });
            expected.insert(expected.end(), sent.begin(), sent.end());
        }
    EXPECT_EQ(recorder.messages, expected);
}

TEST_F(UnitDialogsTest, OpFireForTwoClassesEnablesTheirRowsAndEachUnitTakesItsRow)
{
    OrdersFrame& frame = StartDialogsBattle();
    CGame& game = frame.Game();
    const int side = game.m_map.GetSide();
    for (int c = 0; c < 3; ++c)
        for (int t = 0; t < 3; ++t)
            game.m_unitLimits[side][c][t] = 3;
    auto& stack = game.m_stacks.At(3, 3);
    auto it = stack.begin();
    PlacedUnit& rifle = *it;
    ++it;
    // The pre-increment skips the second rifle and lands on the third unit, the Sherman.
    PlacedUnit& sherman = *++it;
    rifle.m_counters[0] = 1;
    rifle.m_counters[1] = 2;
    rifle.m_counters[2] = 0;
    const int rifleClass = CGame::GetUnitClass(rifle.m_type);
    const int shermanClass = CGame::GetUnitClass(sherman.m_type);
    ASSERT_NE(rifleClass, shermanClass);
    // Class ids must lie in 0..2 for this to work. The third class is 3 minus the other two; for
    // example, 0 and 2 leave 1.
    const int otherClass = 3 - rifleClass - shermanClass;
    // Indexes 0 and 2 select the first rifle and the Sherman.
    Select({ 3, 3 }, { 0, 2 });
    services.dialogs.Script("OpFireDialog", [&](platform::ui::Dialog&, auto& controls) {
        EXPECT_TRUE(controls.IsControlEnabled(COpFireDialog::ButtonId(rifleClass, 0, 0)));
        EXPECT_TRUE(controls.IsControlEnabled(COpFireDialog::ButtonId(shermanClass, 0, 0)));
        EXPECT_FALSE(controls.IsControlEnabled(COpFireDialog::ButtonId(otherClass, 0, 0)));
        // The first unit's row shows its own values.
        EXPECT_TRUE(controls.IsChecked(COpFireDialog::ButtonId(rifleClass, 0, 1)));
        EXPECT_TRUE(controls.IsChecked(COpFireDialog::ButtonId(rifleClass, 1, 2)));
        EXPECT_TRUE(controls.IsChecked(COpFireDialog::ButtonId(rifleClass, 2, 0)));
        EXPECT_TRUE(controls.IsChecked(COpFireDialog::ButtonId(shermanClass, 0, 3)));
        controls.Click(COpFireDialog::ButtonId(shermanClass, 1, 1));
        controls.Click(kEndOk);
        return 0;
    });
    host->Command(311);
    // The rifle's row was not clicked, so it keeps the 1, 2, 0 it showed.
    EXPECT_EQ(rifle.m_counters[0], 1);
    EXPECT_EQ(rifle.m_counters[1], 2);
    EXPECT_EQ(rifle.m_counters[2], 0);
    // The Sherman takes its row as shown, with the clicked middle value of 1.
    EXPECT_EQ(sherman.m_counters[0], 3);
    EXPECT_EQ(sherman.m_counters[1], 1);
    EXPECT_EQ(sherman.m_counters[2], 3);
    EXPECT_TRUE(frame.IsModified());
    // Unit changes are sent as one SendHex for the hex, not per-cell limit messages.
    EXPECT_EQ(recorder.messages, SentBy([&] { frame.SendHex(3, 3); }));
}

TEST_F(UnitDialogsTest, ADisabledRowKeepsItsValuesAndIsReadBack)
{
    StartDialogsBattle();
    COpFireDialog dialog;
    // The fields are set directly before RunModal, so the dialog opens with row 1 disabled and
    // holding these values.
    dialog.m_enabled[1] = false;
    dialog.m_limits[1][0] = 2;
    dialog.m_limits[1][2] = 1;
    services.dialogs.Script("OpFireDialog", [&](platform::ui::Dialog&, auto& controls) {
        EXPECT_FALSE(controls.IsControlEnabled(COpFireDialog::ButtonId(1, 0, 2)));
        // The scripted host ignores clicks on disabled buttons.
        controls.Click(COpFireDialog::ButtonId(1, 0, 3)); // a disabled button takes no click
        controls.Click(kEndOk);
        return 0;
    });
    EXPECT_EQ(services.dialogs.RunModal(dialog), kEndOk);
    // A disabled row is still read back after OK, keeping the 2 and 1 set above.
    EXPECT_EQ(dialog.m_limits[1][0], 2);
    EXPECT_EQ(dialog.m_limits[1][2], 1);
}

TEST_F(UnitDialogsTest, OpFireRefusesTheOtherSidesHex)
{
    OrdersFrame& frame = StartDialogsBattle();
    // Hex (6, 3) holds the other side's grenadier, so the command only reports on the status bar
    // and changes nothing.
    Select({ 6, 3 }, { 0 });
    host->Command(311);
    EXPECT_EQ(StatusText(), "Cannot set opportunity fire for other side");
    EXPECT_FALSE(frame.IsModified());
}

} // namespace
