// The Reinforcements menu on the demo battle: the schedule's lines with
// hidden sides, turns and marks, the arrived groups of the side to move
// placed by double-click and by OK, a refused placement, the refusals of the
// Arrived command, the releases' highlight, and where each dialog stands.

#include <gtest/gtest.h>

#include <regex>
#include <tuple>

#include "frame/ReinforceFrame.h"
#include "frame/ReleaseDialog.h"
#include "model/Geometry.h"
#include "tests/frame/ModeFrame.h"

using namespace platform;
using platform::testing::ScriptedDialogHost;
using platform::ui::Dialog;
using Controls = ScriptedDialogHost::Controls;

namespace {

// A frame whose campaign set-up mode a test sets.
class ReinforceTestFrame : public ModeFrame {
public:
    using ModeFrame::ModeFrame;
    void SetCampaignSetupMode(bool on) { m_campaignSetupMode = on; }
};

class ReinforcementsTest : public FrameFixture {
protected:
    void SetUp() override
    {
        ConfirmChooseDialog();
        auto own = std::make_unique<ReinforceTestFrame>(services.Get(), Resources(), Scenario("demo.scn"));
        test = own.get();
        frame = std::move(own);
        host = std::make_unique<platform::testing::HeadlessFrameHost>(*frame, services.Get());
        ASSERT_TRUE(host->Create());
        host->PostFirstShow();
        services.Pump();
        services.dialogs.shown.clear();
        CGame& game = Game();
        // The demo's three groups: the tank company (side 0, minute 12,
        // certain), the air-dropped company (side 0, minute 18, 80 percent)
        // and the German tanks (side 1, minute 30, 50 percent).
        ASSERT_EQ(game.m_reinforcements.Count(), 3u);
        game.m_parameters.m_minutesPerTurn = 6;
        game.m_map.SetSide(0);
        game.m_map.SetPhase(0);
    }
    CGame& Game() { return frame->Game(); }
    ReinforcementGroup& Group(int place)
    {
        auto* node = Game().m_reinforcements.Head();
        for (int i = 1; i < place; ++i)
            node = node->next;
        return node->value;
    }
    static std::string FirstUnit(const ReinforcementGroup& group)
    {
        return group.m_units.Head()->value.GetName().str();
    }
    std::vector<std::string> List(const Controls& controls) const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < controls.ListCount(101); ++i)
            lines.push_back(controls.ListText(101, i));
        return lines;
    }
    void HideSide(int side)
    {
        Game().SetSideFogOfWar(side, 1);
        Game().SetInfoHidden(true);
    }
    int UnitsOnMap(int side)
    {
        int count = 0;
        const auto& stacks = Game().m_stacks;
        for (int x = 0; x < stacks.Width(); ++x)
            for (int y = 0; y < stacks.Height(); ++y)
                for (const PlacedUnit& unit : stacks.At(x, y))
                    count += unit.m_type && unit.m_type->GetSide() == side;
        return count;
    }
    void ExpectNoFailures() const
    {
        EXPECT_TRUE(services.dialogs.failures.empty()) << ::testing::PrintToString(services.dialogs.failures);
    }
    std::string Status() { return frame->StatusBar().GetPaneText(0); }

    ReinforceTestFrame* test = nullptr;
};

TEST_F(ReinforcementsTest, ScheduleListsTheGroupsTheSideMaySeeWithTurnsAndMarks)
{
    CGame& game = Game();
    game.m_map.SetCounter(15);
    const std::string tanks = "*3 (100%) at 0, 15 NATO " + FirstUnit(Group(1)) + ", ...";
    const std::string dropped = "4 (80%) at 37, 24 NATO " + FirstUnit(Group(2)) + ", ...";
    const std::string german = "6 (50%) at 29, 0 Soviet Bloc " + FirstUnit(Group(3)) + ", ...";
    Rect placed;
    services.dialogs.Script("ScheduleDialog", [&](Dialog&, Controls& controls) {
        EXPECT_EQ(List(controls), (std::vector<std::string> { tanks, dropped, german }));
        placed = controls.ScreenRect();
        controls.SelectListItem(101, 2);
        controls.DoubleClickListItem(101, 1);
        controls.Click(9);
        controls.Click(1);
        return 0;
    });
    std::vector<std::string> units;
    services.dialogs.Script("UnitListDialog", [&](Dialog&, Controls& controls) {
        units = List(controls);
        controls.Click(1);
        return 0;
    });
    ASSERT_TRUE(host->Command(501));
    EXPECT_EQ(frame->InfoBox().GetHex(), (HexPos { 37, 24 })) << "the map went to the entry hex";
    std::vector<std::string> expected;
    for (const PlacedUnit& unit : Group(2).m_units)
        expected.push_back(unit.GetName().str());
    EXPECT_EQ(units, expected);
    EXPECT_EQ(services.dialogs.helpShown, std::vector<std::string> { "Schedule Dialog" });
    EXPECT_EQ(placed.left + placed.Width() / 2, 640) << "centred on the frame";
    EXPECT_EQ(placed.top + placed.Height() / 2, 512);

    // Side 1 hidden: its group is left out, and side 0's chances are unknown
    // to the player; a group of one unit has no ", ...". The list is new at
    // each opening.
    HideSide(1);
    while (Group(1).m_units.Count() > 1)
        Group(1).m_units.Remove(Group(1).m_units.Last());
    services.dialogs.Script("ScheduleDialog", [&](Dialog&, Controls& controls) {
        EXPECT_EQ(List(controls),
            (std::vector<std::string> { "*3 (?\?) at 0, 15 NATO " + FirstUnit(Group(1)),
                "4 (?\?) at 37, 24 NATO " + FirstUnit(Group(2)) + ", ..." }));
        return 0;
    });
    ASSERT_TRUE(host->Command(501));
    ExpectNoFailures();
}

// A turn has no minutes: every turn reads 0, in the schedule and the releases.
TEST_F(ReinforcementsTest, TurnsReadZeroWithoutMinutesPerTurn)
{
    for (const int minutes : { 0, -6 }) {
        Game().m_parameters.m_minutesPerTurn = minutes;
        Game().m_map.SetCounter(40);
        const auto schedule = CScheduleDialog(Game(), services.dialogs).Describe();
        ASSERT_EQ(schedule.size(), 3u);
        for (const auto& line : schedule)
            EXPECT_EQ(line.text.rfind("*0 (", 0), 0u) << minutes << ": " << line.text;
        const auto releases = CReleaseDialog(Game()).Describe();
        ASSERT_EQ(releases.size(), 1u);
        EXPECT_EQ(releases[0].text.rfind("* 0 (50%) Soviet Bloc ", 0), 0u) << minutes << ": " << releases[0].text;
    }
}

// A group whose time has come but whose chance is below 100 has not
// arrived: marked in the schedule, not offered for placing.
TEST_F(ReinforcementsTest, ArrivedListsOnlyTheSideToMovesCertainGroupsDue)
{
    CGame& game = Game();
    game.m_map.SetCounter(24);
    Group(3).m_time = 0;
    Group(3).m_chance = 100;
    const auto schedule = CScheduleDialog(game, services.dialogs).Describe();
    ASSERT_EQ(schedule.size(), 3u);
    EXPECT_EQ(schedule[1].text.rfind("*4 (80%)", 0), 0u) << schedule[1].text;
    Rect placed;
    services.dialogs.Script("ArrivedDialog", [&](Dialog&, Controls& controls) {
        EXPECT_EQ(List(controls), std::vector<std::string> { "(0, 15) NATO " + FirstUnit(Group(1)) + ", ..." });
        placed = controls.ScreenRect();
        controls.Click(2);
        return 0;
    });
    EXPECT_TRUE(test->HasArrivedGroupDue());
    EXPECT_FALSE(test->RunArrivedDialog()) << "cancelled";
    EXPECT_EQ(game.m_reinforcements.Count(), 3u);
    EXPECT_EQ(placed.left + placed.Width() / 2, 1280 * 2 / 3) << "two thirds across the frame";
    EXPECT_EQ(placed.top + placed.Height() / 2, 1024 * 3 / 4) << "three quarters down";
    // Before its time, in another phase, or for the other side: not due.
    for (const auto& [counter, phase, side] : { std::tuple { 6, 0, 0 }, { 24, 1, 0 }, { 24, 0, 1 } }) {
        game.m_map.SetCounter(counter);
        game.m_map.SetPhase(phase);
        game.m_map.SetSide(side);
        Group(3).m_time = 30;
        EXPECT_FALSE(test->HasArrivedGroupDue()) << counter << " " << phase << " " << side;
    }
    ExpectNoFailures();
}

TEST_F(ReinforcementsTest, DoubleClicksPlaceTwoGroupsInOneShowing)
{
    CGame& game = Game();
    game.m_map.SetCounter(18);
    Group(2).m_chance = 100;
    const int before = UnitsOnMap(0);
    frame->SetModifiedFlag(false);
    const std::string status = Status();
    // Recorded, each placement goes out with the group's place as it was.
    MessageRecorder sent;
    test->SetMode(CSpecialFrame::kRecord);
    test->SetMessageSink(&sent);
    const std::string dropped = "(37, 24) NATO " + FirstUnit(Group(2)) + ", ...";
    services.dialogs.Script("ArrivedDialog", [&](Dialog&, Controls& controls) {
        EXPECT_EQ(List(controls).size(), 2u);
        controls.DoubleClickListItem(101, 0);
        EXPECT_EQ(List(controls), std::vector<std::string> { dropped }) << "the list is filled again";
        EXPECT_EQ(UnitsOnMap(0), before + 4);
        controls.DoubleClickListItem(101, 0);
        EXPECT_TRUE(List(controls).empty());
        controls.Click(1);
        return 0;
    });
    ASSERT_TRUE(host->Command(502));
    EXPECT_EQ(game.m_reinforcements.Count(), 1u) << "the German group is left";
    EXPECT_LE(UnitsOnMap(0), before + 8) << "air-dropped units may be lost on landing";
    EXPECT_GT(UnitsOnMap(0), before + 4);
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(Status(), status) << "no refusal";
    // Each placement: the group's place, the hexes it filled, the totals.
    std::string letters;
    for (const std::string& message : sent.messages) {
        letters += message.front();
        if (message.front() == 'r') {
            EXPECT_EQ(message, "r1");
        }
    }
    EXPECT_TRUE(std::regex_match(letters, std::regex("(rh+v){2}"))) << letters;
    test->SetMessageSink(nullptr);
    ExpectNoFailures();
}

// OK places the selected group; with the "bullet" option its units set
// aside their firing action points. A refused placement leaves the group
// in the list with its units' flags as they were, however often it is tried.
TEST_F(ReinforcementsTest, PlacementByOkAndARefusalThatLeavesTheFlags)
{
    CGame& game = Game();
    game.m_map.SetCounter(12);
    frame->Options().bullet = true;
    frame->SetModifiedFlag(false);
    std::vector<std::uint32_t> flags;
    for (const PlacedUnit& unit : Group(1).m_units)
        flags.push_back(unit.m_status);
    game.m_map.SetPhase(1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        services.dialogs.Script("ArrivedDialog", [&](Dialog&, Controls& controls) {
            controls.SelectListItem(101, 0);
            controls.Click(1);
            return 0;
        });
        EXPECT_TRUE(test->RunArrivedDialog());
        EXPECT_EQ(Status(), "Reinforcements can only be placed in Initial Phase");
        ASSERT_EQ(game.m_reinforcements.Count(), 3u);
        std::vector<std::uint32_t> now;
        for (const PlacedUnit& unit : Group(1).m_units)
            now.push_back(unit.m_status);
        EXPECT_EQ(now, flags) << "attempt " << attempt;
    }
    EXPECT_FALSE(frame->IsModified());

    game.m_map.SetPhase(0);
    services.dialogs.Script("ArrivedDialog", [&](Dialog&, Controls& controls) {
        controls.SelectListItem(101, 0);
        controls.Click(1);
        return 0;
    });
    const std::size_t stack = game.m_stacks.At(0, 15).Count();
    EXPECT_TRUE(test->RunArrivedDialog());
    EXPECT_EQ(game.m_reinforcements.Count(), 2u);
    EXPECT_EQ(game.m_stacks.At(0, 15).Count(), stack + 4);
    int saving = 0;
    for (const PlacedUnit& unit : game.m_stacks.At(0, 15))
        saving += HasStatus(unit, kUnitSavedForFiring);
    EXPECT_GT(saving, 0);
    EXPECT_EQ(frame->InfoBox().GetHex(), (HexPos { 0, 15 })) << "the map went to the entry hex";
    EXPECT_TRUE(frame->IsModified());

    // OK without a selection places nothing.
    game.m_map.SetCounter(18);
    Group(1).m_chance = 100;
    services.dialogs.Script("ArrivedDialog", [&](Dialog&, Controls& controls) {
        controls.Click(1);
        return 0;
    });
    EXPECT_TRUE(test->RunArrivedDialog());
    EXPECT_EQ(game.m_reinforcements.Count(), 2u);
    ExpectNoFailures();
}

TEST_F(ReinforcementsTest, ArrivedIsRefusedInSetUpAndUnderRemoteControl)
{
    Game().m_map.SetCounter(12);
    test->SetCampaignSetupMode(true);
    ASSERT_TRUE(host->Command(502));
    EXPECT_EQ(Status(), "Not allowed in Campaign Setup Mode");
    test->SetCampaignSetupMode(false);
    // Hot seat with the other side's player at the keys.
    test->SetMode(CSpecialFrame::kHotSeat);
    test->SetLocalSide(1);
    ASSERT_TRUE(host->Command(502));
    EXPECT_EQ(Status(), "Cannot show arrived units while under remote control");
    EXPECT_TRUE(services.dialogs.shown.empty());
    test->SetLocalSide(0);
    services.dialogs.Script("ArrivedDialog", [&](Dialog&, Controls& controls) {
        EXPECT_EQ(controls.ListCount(101), 1);
        return 0;
    });
    ASSERT_TRUE(host->Command(502));
    EXPECT_EQ(services.dialogs.shown, std::vector<std::string> { "ArrivedDialog" });
    ExpectNoFailures();
}

// A selected release highlights its formation and takes the map there; the
// highlight stays after OK (or a double-click) and goes after Cancel.
TEST_F(ReinforcementsTest, ReleaseHighlightStaysAfterOkAndGoesAfterCancel)
{
    CGame& game = Game();
    const OrgNode* node = game.m_releases.Head()->value.node;
    ASSERT_NE(node, nullptr);
    const std::string line = "6 (50%) Soviet Bloc " + node->m_nodeName.str();
    Rect placed;
    services.dialogs.Script("ReleaseDialog", [&](Dialog&, Controls& controls) {
        EXPECT_EQ(List(controls), std::vector<std::string> { line });
        placed = controls.ScreenRect();
        controls.SelectListItem(101, 0);
        controls.Click(1);
        return 0;
    });
    ASSERT_TRUE(host->Command(503));
    EXPECT_EQ(frame->MapView().GetHighlightMode(), 11);
    EXPECT_EQ(frame->MapView().GetHighlightNode(), node);
    HexPos centre;
    game.GetFormationCentre(centre, node);
    ASSERT_NE(centre.column, -1);
    EXPECT_EQ(frame->InfoBox().GetHex(), centre) << "the map went to the formation";
    EXPECT_EQ(placed.left + placed.Width() / 2, 1280 * 3 / 4);
    EXPECT_EQ(placed.top + placed.Height() / 2, 1024 * 3 / 4);

    services.dialogs.Script("ReleaseDialog", [&](Dialog& dialog, Controls& controls) {
        controls.DoubleClickListItem(101, 0);
        EXPECT_EQ(dialog.EndCode(), ui::kEndOk) << "a double-click is OK";
        return 0;
    });
    ASSERT_TRUE(host->Command(503));
    EXPECT_EQ(frame->MapView().GetHighlightMode(), 11);

    services.dialogs.Script("ReleaseDialog", [&](Dialog&, Controls& controls) {
        controls.SelectListItem(101, 0);
        controls.Click(2);
        return 0;
    });
    ASSERT_TRUE(host->Command(503));
    EXPECT_EQ(frame->MapView().GetHighlightMode(), 0);

    // Hidden sides: side 1's release is left out; side 0 hidden makes its
    // chance unknown.
    game.m_map.SetCounter(36);
    HideSide(0);
    EXPECT_EQ(CReleaseDialog(game).Describe()[0].text, "* 6 (?\?) Soviet Bloc " + node->m_nodeName.str());
    HideSide(1);
    EXPECT_TRUE(CReleaseDialog(game).Describe().empty());
    ExpectNoFailures();
}

} // namespace
