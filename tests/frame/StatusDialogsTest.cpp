// The Status menu's dialogs on the demo battle: strength and loss lines,
// objectives (penalties, hidden sides, a selection scrolling the map), air
// support, the victory standing at its thresholds, and their Help buttons.

#include <gtest/gtest.h>

#include "frame/StatusDialogs.h"
#include "model/Geometry.h"
#include "tests/frame/FrameFixture.h"

using namespace platform;
using platform::testing::ScriptedDialogHost;
using platform::ui::Dialog;
using Controls = ScriptedDialogHost::Controls;

namespace {

// Every test starts from the demo battle after answering the choose dialog, then opens a Status
// menu dialog through its command id.
class StatusDialogsTest : public FrameFixture {
protected:
    void SetUp() override
    {
        ConfirmChooseDialog();
        Start(Scenario("demo.scn"));
    }
    CGame& Game() { return frame->Game(); }
    // The lists of a dialog as the user sees them.
    std::vector<std::string> List(const Controls& controls, int id)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < controls.ListCount(id); ++i)
            lines.push_back(controls.ListText(id, i));
        return lines;
    }
    // Returns the platoon type of the given side at position skip among that side's types, in
    // table order, or nullptr. The post-decrement tests before counting down, so skip 1 gives the
    // second match.
    const PlatoonType* TypeOfSide(int side, int skip = 0)
    {
        for (int i = 0; i < Game().m_platoonTypes.Count(); ++i) {
            const PlatoonType* type = Game().m_platoonTypes.GetAt(i);
            if (type->GetSide() == side && skip-- == 0)
                return type;
        }
        return nullptr;
    }
    // Sets both the side's fog of war and the game's info-hidden flag; the dialogs below then
    // treat that side as hidden.
    void HideSide(int side)
    {
        Game().SetSideFogOfWar(side, 1);
        Game().SetInfoHidden(true);
    }
};

TEST_F(StatusDialogsTest, StrengthListsCountsDisruptedAndLossesBySide)
{
    CGame& game = Game();
    // A type of each side with losses, and one unit of side 0 disrupted.
    const PlatoonType* nato = TypeOfSide(0);
    const PlatoonType* soviet = TypeOfSide(1);
    ASSERT_TRUE(nato && soviet);
    // One loss count per platoon type, all zero, except 7 for the first side-1 type, so list 104
    // holds exactly one line.
    game.m_losses.resize(static_cast<std::size_t>(game.m_platoonTypes.Count()), 0);
    game.m_losses[static_cast<std::size_t>(soviet->m_index)] = 7;
    PlacedUnit* disrupted = nullptr;
    // Takes the first side-0 unit in a column-by-column scan; the checks on disrupted stop the
    // scan once one is found.
    for (int c = 0; c < game.m_map.GetWidth() && !disrupted; ++c)
        for (int r = 0; r < game.m_map.GetHeight() && !disrupted; ++r)
            for (PlacedUnit& unit : game.m_stacks.At(c, r))
                if (unit.m_type && unit.m_type->GetSide() == 0 && !disrupted)
                    disrupted = &unit;
    ASSERT_NE(disrupted, nullptr);
    disrupted->m_status |= 8;
    std::vector<int> counts, reduced;
    game.TallyUnitsByType(counts, reduced);
    const PlatoonType* type = disrupted->m_type;
    // Strength line format, e.g. 4 units with 1 reduced, worth 3 VP, gives "4 (1) [3VP] name"; the
    // counts come from TallyUnitsByType after the status change.
    const std::string expected = std::to_string(counts[static_cast<std::size_t>(type->m_index)]) + " ("
        + std::to_string(reduced[static_cast<std::size_t>(type->m_index)]) + ") [" + std::to_string(type->m_unitValue)
        + "VP] " + type->m_name.str();
    const std::string loss = "7 [" + std::to_string(soviet->m_unitValue) + "VP] " + soviet->m_name.str();
    services.dialogs.Script("Dialog102", [&](Dialog&, Controls& controls) {
        const auto nat = List(controls, 101);
        EXPECT_NE(std::find(nat.begin(), nat.end(), expected), nat.end()) << ::testing::PrintToString(nat);
        EXPECT_FALSE(List(controls, 103).empty());
        EXPECT_EQ(List(controls, 104), std::vector<std::string> { loss });
        EXPECT_TRUE(List(controls, 102).empty());
        // Clicking control 9 records the help topic checked below; clicking control 1 then closes
        // the dialog.
        controls.Click(9);
        controls.Click(1);
        return 0;
    });
    ASSERT_TRUE(host->Command(602));
    EXPECT_EQ(services.dialogs.helpShown, std::vector<std::string> { "Strength Dialog" });
    // A hidden side's strength is not listed; its losses are.
    HideSide(1);
    // Describe builds the same lines without opening a dialog, so a hidden side can be checked
    // directly.
    const CStrengthDialog::Lines lines = CStrengthDialog(game).Describe();
    EXPECT_TRUE(lines.strength[1].empty());
    EXPECT_FALSE(lines.strength[0].empty());
    EXPECT_EQ(lines.losses[1], std::vector<std::string> { loss });
    EXPECT_TRUE(services.dialogs.failures.empty()) << ::testing::PrintToString(services.dialogs.failures);
}

TEST_F(StatusDialogsTest, ObjectivesShowPenaltiesAndScrollToTheSelectedHex)
{
    CGame& game = Game();
    // Every objective cell is cleared, so the list holds only the two cells set next, in the order
    // shown.
    auto& cells = game.m_objectives;
    for (int x = 0; x < cells.Width(); ++x)
        for (int y = 0; y < cells.Height(); ++y)
            cells.At(x, y) = {};
    const int natoNation = TypeOfSide(0)->GetNation();
    const int sovietNation = TypeOfSide(1)->GetNation();
    const HexPos far { cells.Width() - 1, cells.Height() - 1 };
    cells.At(1, 2) = { 5, natoNation };
    cells.At(far.column, far.row) = { -3, sovietNation };
    const std::string first = std::string(NationAdjective(natoNation)) + "\t(1, 2) \tvalue = 5";
    const std::string penalty = std::string(NationAdjective(sovietNation)) + "\t(" + std::to_string(far.column) + ", "
        + std::to_string(far.row) + ") \tvalue = ";
    services.dialogs.Script("Dialog12", [&](Dialog&, Controls& controls) {
        EXPECT_EQ(List(controls, 101), (std::vector<std::string> { first, penalty + "2 X" }));
        // Selecting the second row and closing scrolls the map to that objective, which the info
        // box's hex confirms.
        controls.SelectListItem(101, 1);
        controls.Click(9);
        controls.Click(1);
        return 0;
    });
    ASSERT_TRUE(host->Command(603));
    EXPECT_EQ(frame->InfoBox().GetHex(), far) << "the map went to the objective";
    EXPECT_EQ(services.dialogs.helpShown, std::vector<std::string> { "Objectives Dialog" });
    HideSide(1);
    services.dialogs.Script("Dialog12", [&](Dialog&, Controls& controls) {
        EXPECT_EQ(List(controls, 101), (std::vector<std::string> { first, penalty + "?? X" }))
            << "the list is filled anew at each opening";
        return 0;
    });
    ASSERT_TRUE(host->Command(603));
    EXPECT_TRUE(services.dialogs.failures.empty()) << ::testing::PrintToString(services.dialogs.failures);
}

TEST_F(StatusDialogsTest, AirSupportListsTheSideToMovesAircraftUnlessHidden)
{
    CGame& game = Game();
    // Side to move, normalised to 0 or 1 for use as an index.
    const int side = game.m_map.GetSide() == 1 ? 1 : 0;
    // The pool holds two aircraft of the side to move and one of the other side between them; only
    // the two of the side to move are listed, in pool order.
    game.m_aircraftPool.Free();
    game.m_aircraftPool.Append(TypeOfSide(side));
    game.m_aircraftPool.Append(TypeOfSide(1 - side));
    game.m_aircraftPool.Append(TypeOfSide(side, 1));
    services.dialogs.Script("AirSupportDialog", [&](Dialog&, Controls& controls) {
        EXPECT_EQ(List(controls, 101),
            (std::vector<std::string> { TypeOfSide(side)->m_name.str(), TypeOfSide(side, 1)->m_name.str() }));
        controls.Click(9);
        controls.Click(1);
        return 0;
    });
    ASSERT_TRUE(host->Command(604));
    EXPECT_EQ(services.dialogs.helpShown, std::vector<std::string> { "Air Support Dialog" });
    HideSide(side);
    // Once the side to move is hidden, nothing is listed.
    EXPECT_TRUE(CAirSupportDialog(game).Describe().empty());
}

struct VictoryCase {
    int t[4]; // thresholds as offsets from the total points
    const char* outcome; // after the first side's name, or alone
    bool named;
};

class VictoryTest : public StatusDialogsTest, public ::testing::WithParamInterface<VictoryCase> { };

TEST_P(VictoryTest, OutcomeByTheThresholds)
{
    CGame& game = Game();
    int lost[2], points[2];
    game.TallySideLosses(lost, points);
    const int first = game.m_firstSide;
    // Total points: the held objective value minus the first side's loss points plus the other
    // side's.
    const int total = game.SumHeldObjectiveValue() - points[first] + points[1 - first];
    for (int i = 0; i < 4; ++i)
        game.m_thresholds[i] = total + GetParam().t[i];
    const std::string expected
        = GetParam().named ? std::string(SideName(first)) + " " + GetParam().outcome : GetParam().outcome;
    services.dialogs.Script("VictoryDialog_AI", [&](Dialog&, Controls& controls) {
        EXPECT_EQ(controls.GetText(116), expected);
        EXPECT_EQ(controls.GetText(115), std::to_string(total));
        EXPECT_EQ(controls.GetText(108), SideName(first));
        EXPECT_EQ(controls.GetText(111), std::to_string(game.m_thresholds[0]));
        EXPECT_EQ(controls.GetText(102), std::to_string(lost[0]));
        EXPECT_EQ(controls.GetText(107), std::to_string(points[1]));
        controls.Click(9);
        controls.Click(1);
        return 0;
    });
    ASSERT_TRUE(host->Command(605));
    ASSERT_EQ(services.dialogs.helpShown.size(), 1u);
    EXPECT_TRUE(services.dialogs.failures.empty()) << ::testing::PrintToString(services.dialogs.failures);
}

// The cases pin the boundaries. A total equal to t[0] is a major defeat and equal to t[1] a minor
// defeat; equal to t[3] is a major victory and equal to t[2] a minor victory. Anything strictly
// between t[1] and t[2] is a draw, which names no side.
INSTANTIATE_TEST_SUITE_P(Table, VictoryTest,
    ::testing::Values(VictoryCase { { 0, 5, 10, 20 }, "Major Defeat", true },
        VictoryCase { { 1, 5, 10, 20 }, "Major Defeat", true }, VictoryCase { { -1, 0, 10, 20 }, "Minor Defeat", true },
        VictoryCase { { -1, 1, 10, 20 }, "Minor Defeat", true }, VictoryCase { { -5, -1, 10, 20 }, "Draw", false },
        VictoryCase { { -20, -10, -5, 0 }, "Major Victory", true },
        VictoryCase { { -20, -10, -5, -1 }, "Major Victory", true },
        VictoryCase { { -20, -10, 0, 1 }, "Minor Victory", true },
        VictoryCase { { -20, -10, -1, 1 }, "Minor Victory", true }, VictoryCase { { -20, -10, 1, 5 }, "Draw", false }));

TEST_F(StatusDialogsTest, CampaignBattleReadsCampaignGame)
{
    // With the campaign flag, the last described pair sets control 116 to "Campaign Game" in place
    // of the outcome.
    EXPECT_EQ(CVictoryDialog(Game(), true).Describe().back(), (std::pair<int, std::string> { 116, "Campaign Game" }));
    EXPECT_NE(CVictoryDialog(Game(), false).Describe().back().second, "Campaign Game");
}

} // namespace
