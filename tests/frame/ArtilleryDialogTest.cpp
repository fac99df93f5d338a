// The Artillery Dialog on a small battle: its entries and place, the
// command's refusals in order, the selection's highlight and mode, Locate,
// the removal of fired entries, the three kinds of mission plotted and at
// once with what they send, and entries whose unit moved or went away.

#include <functional>
#include <string>
#include <vector>

#include "frame/ArtilleryDialog.h"
#include "tests/frame/OrdersFixture.h"

namespace {

using namespace demo;

constexpr int kUsMortar = 10101;
constexpr HexPos kUpper { 1, 2 }; // a rifle platoon over a mortar
constexpr HexPos kLower { 1, 4 }; // a mortar
constexpr HexPos kPlotted { 3, 1 }; // a mortar with a plotted mission
constexpr HexPos kEnemy { 6, 3 }; // German grenadiers

class ArtilleryDialogTest : public OrdersFrameFixture {
protected:
    OrdersFrame& StartArtilleryBattle(int options = 0, int phase = 0)
    {
        AiScenario scenario;
        scenario.options = options;
        scenario.phase = phase;
        scenario.Unit(kUpper.column, kUpper.row, kUsRifle, 112)
            .Unit(kUpper.column, kUpper.row, kUsMortar, 113)
            .Unit(kLower.column, kLower.row, kUsMortar, 122)
            .Unit(kPlotted.column, kPlotted.row, kUsMortar, 123)
            .Unit(kEnemy.column, kEnemy.row, kDeGrenadier, 213)
            .Unit(kEnemy.column, kEnemy.row, kDeGrenadier, 212);
        OrdersFrame& frame = StartBattle(scenario);
        CGame& game = frame.Game();
        // The rules as the test asks, whatever the start-up chose.
        game.m_options = options;
        game.m_map.SetPhase(phase);
        // The enemy's mission is not the side's; the side's own is second.
        game.m_pendingFire.Append(PendingFire { 213, kEnemy.column, kEnemy.row, 1, 1, false });
        game.PlotIndirectFire(
            game.m_stacks.At(kPlotted.column, kPlotted.row).Head()->value, kPlotted.column, kPlotted.row, 5, 1, false);
        return frame;
    }
    CArtilleryDialog& Dialog() { return m_orders->ArtilleryDialog(); }
    HexPos CurrentHex() { return m_orders->MapView().RotateHex(m_orders->MapView().GetHotSpot()); }
    platform::testing::ScriptedDialogHost::Controls& Controls() { return *services.dialogs.ModelessControls(Dialog()); }
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        for (int i = 0; i < Controls().ListCount(CArtilleryDialog::kList); ++i)
            items.push_back(Controls().ListText(CArtilleryDialog::kList, i));
        return items;
    }
    void Keys(bool shift, bool alt)
    {
        platform::Modifiers keys;
        keys.shift = shift;
        keys.alt = alt;
        services.keys.Set(keys);
    }
    // A right-click on the map hex with the keys held.
    void RightClick(HexPos hex, bool shift = false, bool alt = false)
    {
        Keys(shift, alt);
        MouseAt(hex, platform::MouseKind::RightDown);
        MouseAt(hex, platform::MouseKind::RightUp);
        services.keys.Set({});
    }
    const PlacedUnit& UnitAt(HexPos hex, int place)
    {
        const UnitNode* node = m_orders->Game().m_stacks.At(hex.column, hex.row).Head();
        while (--place > 0)
            node = node->next;
        return node->value;
    }
    // The messages but the hex states and reports that follow a fire.
    std::vector<std::string> Letters(char letter)
    {
        std::vector<std::string> out;
        for (const std::string& message : recorder.messages)
            if (!message.empty() && message[0] == letter)
                out.push_back(message);
        return out;
    }
};

TEST_F(ArtilleryDialogTest, RefillListsPlottedMissionsFirstThenEveryMortarColumnByColumnAndPlacesTheDialog)
{
    OrdersFrame& frame = StartArtilleryBattle();
    EXPECT_FALSE(services.dialogs.IsToolDialogShown(Dialog())) << "made hidden with the frame";
    ASSERT_NE(services.dialogs.ModelessControls(Dialog()), nullptr);
    ASSERT_TRUE(frame.IsMoveMode());
    host->Command(310);
    EXPECT_EQ(Items(),
        (std::vector<std::string> {
            "* [4] 81mm Mort at 3, 1", "[4] 81mm Mort at 1, 2", "[4] 81mm Mort at 1, 4", "[4] 81mm Mort at 3, 1" }));
    EXPECT_EQ(Dialog().List().At(0).pendingPlace, 2);
    EXPECT_TRUE(Dialog().IsOpen());
    EXPECT_TRUE(services.dialogs.IsToolDialogShown(Dialog()));
    const platform::Rect placed = Controls().ScreenRect();
    EXPECT_EQ(placed.left + placed.Width() / 2, 1280 * 2 / 3);
    EXPECT_EQ(placed.top + placed.Height() / 2, 1024 * 3 / 4);
    // The first entry is pending: its reach shows, fire mode is on.
    EXPECT_EQ(Controls().GetListSelection(CArtilleryDialog::kList), 0);
    EXPECT_EQ(frame.MapView().GetHighlightMode(), CDisplayView::kHighlightFireRange);
    EXPECT_EQ(frame.MapView().GetFireRangeHex(), kPlotted);
    EXPECT_FALSE(frame.IsMoveMode());
    // The list's pictures follow the map's unit icons.
    EXPECT_EQ(Dialog().List().PicturesOn(), frame.MapView().AreGraphicalIcons());
    frame.RedrawUnitIcons();
    EXPECT_EQ(Dialog().List().PicturesOn(), frame.MapView().AreGraphicalIcons());
    EXPECT_FALSE(Dialog().List().PicturesOn());
}

TEST_F(ArtilleryDialogTest, TheCommandRefusesWithItsFirstFailingCheck)
{
    struct Row {
        const char* name;
        int options;
        int phase;
        int failingFrom; // 0 set-up, 1 remote, 2 computer side, 3 none
        const char* expected;
    };
    const Row rows[] = {
        { "set-up mode", 0, 0, 0, CUnitsFrame::kSetupRefusal },
        { "remote control", 0, 0, 1, CUnitsFrame::kArtilleryRemoteRefusal },
        { "computer side", 0, 0, 2, CUnitsFrame::kAiRefusal },
        { "three-phase, fire at once, fire phase", kOptionThreePhase, 1, 3, CUnitsFrame::kInitialPhaseOnly },
        { "three-phase, plotted, initial phase", kOptionThreePhase | kOptionPlottedIndirectFire, 0, 3,
            CUnitsFrame::kFinalPhaseOnly },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OrdersFrame& frame = StartArtilleryBattle(row.options, row.phase);
        frame.SetCampaignSetupMode(row.failingFrom <= 0);
        frame.m_remoteControl = row.failingFrom <= 1;
        frame.SetCampaign(row.failingFrom <= 2);
        if (row.failingFrom <= 2)
            frame.Game().SetSideComputer(frame.Game().m_map.GetSide());
        host->Command(310);
        EXPECT_EQ(StatusText(), row.expected);
        EXPECT_FALSE(Dialog().IsOpen());
        EXPECT_FALSE(services.dialogs.IsToolDialogShown(Dialog()));
        EXPECT_EQ(host->FocusTakes(), 0);
    }
    // Three-phase battles open it in their own phase.
    StartArtilleryBattle(kOptionThreePhase, 0);
    host->Command(310);
    EXPECT_TRUE(Dialog().IsOpen());
    StartArtilleryBattle(kOptionThreePhase | kOptionPlottedIndirectFire, 2);
    host->Command(310);
    EXPECT_TRUE(Dialog().IsOpen());
    // No mortar and no plotted mission of the side.
    AiScenario none;
    none.Unit(2, 2, kUsRifle, 112).Unit(kEnemy.column, kEnemy.row, kDeGrenadier, 213);
    OrdersFrame& frame = StartBattle(none);
    host->Command(310);
    EXPECT_EQ(StatusText(), CUnitsFrame::kNoArtillery);
    EXPECT_FALSE(services.dialogs.IsToolDialogShown(Dialog()));
    EXPECT_TRUE(frame.IsMoveMode());
    EXPECT_EQ(host->FocusTakes(), 1) << "the keyboard back to the frame";
}

// In the 3D view the frame opens in, too: the marker is cut from the 2D
// icon sheet, whose cells the list's layout counts.
TEST_F(ArtilleryDialogTest, AnUnavailableUnitsItemShowsItsMarkerFromTheIconSheet)
{
    OrdersFrame& frame = StartArtilleryBattle();
    ASSERT_EQ(frame.MapView().GetViewMode(), 0);
    const BitmapSurface* sheet = frame.MapView().GetSheets(CTerrainView::kIcons2D).At(0);
    ASSERT_TRUE(sheet && sheet->IsLoaded());
    const_cast<PlacedUnit&>(UnitAt(kLower, 1)).m_status |= kUnitUnavailable;
    host->Command(310);
    const platform::gfx::Surface list = Controls().ListPicture(CArtilleryDialog::kList);
    // Item 2 (the mortar at the lower hex) starts with the marker's cell;
    // item 1 starts with its text on the list's white.
    constexpr int kItem = CUnitListBox::kItemHeight;
    constexpr int cell = CUnitListBox::kUnavailableMarkerCell;
    const int sheetLeft = (cell % 12) * 32;
    const int sheetTop = (cell / 12) * 32 + (32 - kItem) / 2;
    int inked = 0;
    for (int y = 0; y < kItem; ++y)
        for (int x = 0; x < CUnitListBox::kMarkerWidth; ++x) {
            if (!sheet->IsPixelSet(sheetLeft + x, sheetTop + y))
                continue;
            ++inked;
            EXPECT_EQ(list.Row(2 * kItem + y)[x], sheet->Surface().Row(sheetTop + y)[sheetLeft + x]) << x << "," << y;
        }
    EXPECT_GT(inked, 20);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(list.Row(kItem)[x], 0xFFFFFFu) << x;
}

TEST_F(ArtilleryDialogTest, SelectionHighlightsTheReachAndOkCancelAndTheCloseBoxEndFireMode)
{
    OrdersFrame& frame = StartArtilleryBattle();
    host->Command(310);
    Controls().SelectListItem(CArtilleryDialog::kList, 2);
    EXPECT_EQ(frame.MapView().GetFireRangeHex(), kLower);
    const auto mission = Dialog().GetPendingMission();
    ASSERT_TRUE(mission);
    EXPECT_EQ(frame.MapView().GetFireRangeVsSoft(), CGameWeapons::GetMaxRangeVsSoft(mission->type));
    EXPECT_EQ(frame.MapView().GetFireRangeVsHard(), CGameWeapons::GetMaxRangeVsHard(mission->type));
    for (int end = 0; end < 3; ++end) {
        SCOPED_TRACE(end);
        host->Command(310);
        ASSERT_FALSE(frame.IsMoveMode());
        if (end == 0)
            Controls().Click(1);
        else if (end == 1)
            Controls().Key(platform::kKeyEscape);
        else
            Controls().CloseBox();
        EXPECT_FALSE(Dialog().IsOpen());
        EXPECT_FALSE(Dialog().GetPendingMission());
        EXPECT_FALSE(services.dialogs.IsToolDialogShown(Dialog()));
        EXPECT_NE(frame.MapView().GetHighlightMode(), CDisplayView::kHighlightFireRange);
        EXPECT_TRUE(frame.IsMoveMode());
    }
}

TEST_F(ArtilleryDialogTest, LocateScrollsToTheUnitsHexAndSelectsItThere)
{
    OrdersFrame& frame = StartArtilleryBattle();
    host->Command(310);
    Controls().DoubleClickListItem(CArtilleryDialog::kList, 1);
    EXPECT_EQ(CurrentHex(), kUpper);
    EXPECT_EQ(frame.InfoBox().GetSelectedIndices(), std::vector<int> { 1 }) << "the mortar under the rifles";
    Controls().SelectListItem(CArtilleryDialog::kList, 2);
    Controls().Click(CArtilleryDialog::kLocate);
    EXPECT_EQ(CurrentHex(), kLower);
    EXPECT_EQ(frame.InfoBox().GetSelectedIndices(), std::vector<int> { 0 });
}

TEST_F(ArtilleryDialogTest, AnOffMapUnitsMissionIsLocatedAtTheClampedHexAndFiresAtOnceAsItself)
{
    AiScenario scenario;
    scenario.OffMap(-3, 2, kUsMortar, 113).Unit(2, 2, kUsRifle, 112).Unit(kEnemy.column, kEnemy.row, kDeGrenadier, 213);
    OrdersFrame& frame = StartBattle(scenario);
    CGame& game = frame.Game();
    game.m_options = 0;
    game.PlotIndirectFire(game.m_offMapUnits.Head()->value.unit, -3, 2, 2, 3, false);
    host->Command(310);
    ASSERT_EQ(Items(), std::vector<std::string> { "* [4] 81mm Mort at -3, 2" });
    ASSERT_TRUE(Dialog().List().At(0).offMap);
    Controls().Click(CArtilleryDialog::kLocate);
    EXPECT_EQ(CurrentHex(), (HexPos { 0, 2 }));
    EXPECT_TRUE(frame.InfoBox().GetSelectedIndices().empty());

    // At once: the unit fires as a plotted mission lands, with the unit
    // itself (it is in no stack); nothing is plotted or sent as a plot.
    game.m_offMapUnits.Head()->value.unit.m_status = 0;
    host->Command(310);
    recorder.messages.clear();
    RightClick({ 2, 3 });
    EXPECT_TRUE(HasStatus(game.m_offMapUnits.Head()->value.unit, kUnitFired));
    EXPECT_EQ(game.m_pendingFire.Count(), 1u);
    EXPECT_TRUE(Letters('n').empty());
    EXPECT_FALSE(Letters('f').empty()) << "the mission landed";
}

TEST_F(ArtilleryDialogTest, EachKindOfMissionPlottedOrAtOnceWithWhatItSends)
{
    struct Row {
        const char* name;
        bool deferred;
        bool shift;
        bool alt;
        bool plotted; // a pending-fire record added
        const char* sent; // the 'n' message, or none
        const char* status; // the status bar's, or none of this order
    };
    const Row rows[] = {
        { "high explosive, plotted", true, false, false, true, "n1 2 6 3 2 0 0",
            CUnitsFrame::kIndirectFireEstablished },
        { "smoke, plotted", true, false, true, true, "n1 2 6 3 2 0 1", CUnitsFrame::kIndirectFireEstablished },
        { "high explosive, at once", false, false, false, false, nullptr, nullptr },
        { "smoke, at once", false, false, true, false, nullptr, nullptr },
        { "starshell", true, true, true, false, nullptr, nullptr },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OrdersFrame& frame = StartArtilleryBattle(row.deferred ? kOptionPlottedIndirectFire : 0);
        CGame& game = frame.Game();
        game.m_night = 1;
        game.m_starshells[0] = 2;
        game.m_smoke[0] = 3;
        host->Command(310);
        Controls().SelectListItem(CArtilleryDialog::kList, 1); // the mortar under the rifles
        const PlacedUnit& mortar = UnitAt(kUpper, 2);
        const int actionPoints = mortar.m_actionPoints;
        const std::size_t plots = game.m_pendingFire.Count();
        frame.StatusBar().SetPaneText(0, "");
        frame.SetModified(false);
        recorder.messages.clear();
        RightClick(kEnemy, row.shift, row.alt);
        EXPECT_TRUE(frame.IsModified()) << StatusText();
        EXPECT_TRUE(HasStatus(mortar, kUnitFired) || mortar.m_actionPoints < actionPoints);
        ASSERT_EQ(game.m_pendingFire.Count(), plots + (row.plotted ? 1 : 0));
        if (row.plotted) {
            const PendingFire& plot = game.m_pendingFire.Last()->value;
            EXPECT_EQ(plot.nodeId, 113);
            EXPECT_EQ((HexPos { plot.fromColumn, plot.fromRow }), kUpper);
            EXPECT_EQ((HexPos { plot.targetColumn, plot.targetRow }), kEnemy);
            EXPECT_EQ(plot.smoke, row.alt);
        }
        EXPECT_EQ(Letters('n'), row.sent ? std::vector<std::string> { row.sent } : std::vector<std::string> {});
        EXPECT_EQ(StatusText() == CUnitsFrame::kIndirectFireEstablished, row.status != nullptr);
        // Smoke fired at once lands as smoke (the target is seen: no drift).
        EXPECT_EQ(game.HasSmoke(kEnemy.column, kEnemy.row), row.alt && !row.shift && !row.deferred);
        if (row.shift) {
            EXPECT_EQ(mortar.m_actionPoints, actionPoints - mortar.m_type->m_fireApCost)
                << "the type's cost beyond two hexes";
        }
    }
}

// A mission plotted with the dialog open shows in its list at once, with its
// "*", and the unit that plotted it stays selected.
TEST_F(ArtilleryDialogTest, AMissionJustPlottedShowsInTheOpenListAtOnce)
{
    StartArtilleryBattle(kOptionPlottedIndirectFire);
    host->Command(310);
    Controls().SelectListItem(CArtilleryDialog::kList, 1); // the mortar under the rifles
    RightClick(kEnemy);
    EXPECT_EQ(Items(),
        (std::vector<std::string> { "* [4] 81mm Mort at 3, 1", "* [4] 81mm Mort at 1, 2", "[4] 81mm Mort at 1, 2",
            "[4] 81mm Mort at 1, 4", "[4] 81mm Mort at 3, 1" }));
    EXPECT_TRUE(Dialog().IsOpen());
    const int selection = Controls().GetListSelection(CArtilleryDialog::kList);
    ASSERT_GE(selection, 0);
    EXPECT_EQ(Items()[static_cast<std::size_t>(selection)], "[4] 81mm Mort at 1, 2");
}

// Plotted missions land at the next turn's start: in every view the map then
// shows what a full repaint draws (no target mark left where a mission
// landed, none missing where one is still to come).
TEST_F(ArtilleryDialogTest, AfterPlottedMissionsLandTheMapIsWhatAFullRepaintDraws)
{
    for (const int mode : { 0, 1, 3 }) {
        SCOPED_TRACE(mode);
        OrdersFrame& frame = StartArtilleryBattle(kOptionPlottedIndirectFire);
        AnswerOrderDialogs();
        CGame& game = frame.Game();
        CMapView& view = frame.MapView();
        view.SetViewMode(mode);
        host->Command(310);
        Controls().SelectListItem(CArtilleryDialog::kList, 1);
        RightClick(kEnemy);
        ASSERT_EQ(game.m_pendingFire.Count(), 3u);
        const auto sameAsFullRepaint = [&](const char* when) {
            const platform::gfx::Surface shown = view.BackBuffer();
            view.Redraw();
            int differing = 0;
            for (int y = 0; y < shown.Height(); ++y)
                for (int x = 0; x < shown.Width(); ++x)
                    differing += shown.GetPixel(x, y) != view.BackBuffer().GetPixel(x, y) ? 1 : 0;
            EXPECT_EQ(differing, 0) << when;
        };
        sameAsFullRepaint("plotted");
        // To the side's next turn, where its two missions land.
        for (int i = 0; i < 6 && game.m_pendingFire.Count() > 1; ++i)
            host->Command(202);
        ASSERT_EQ(game.m_map.GetSide(), 0);
        EXPECT_EQ(game.m_pendingFire.Count(), 0u);
        sameAsFullRepaint("landed");
    }
}

TEST_F(ArtilleryDialogTest, ARefusedMissionLeavesTheDialogAndTheMissionAsTheyWere)
{
    OrdersFrame& frame = StartArtilleryBattle(kOptionPlottedIndirectFire);
    frame.Game().m_smoke[0] = 0;
    host->Command(310);
    Controls().SelectListItem(CArtilleryDialog::kList, 1);
    const std::size_t plots = frame.Game().m_pendingFire.Count();
    frame.SetModified(false);
    recorder.messages.clear();
    RightClick(kEnemy, false, true);
    EXPECT_EQ(StatusText(), "No smoke ammunition available");
    EXPECT_FALSE(frame.IsModified());
    EXPECT_FALSE(HasStatus(UnitAt(kUpper, 2), kUnitFired));
    EXPECT_EQ(frame.Game().m_pendingFire.Count(), plots);
    EXPECT_TRUE(Letters('n').empty());
    EXPECT_TRUE(Dialog().IsOpen());
    EXPECT_EQ(Dialog().List().Count(), 4);
    EXPECT_EQ(Controls().GetListSelection(CArtilleryDialog::kList), 1);
}

TEST_F(ArtilleryDialogTest, RemovingTheLastItemSelectsTheNewLastAndRemovingTheOnlyOneEndsFireMode)
{
    OrdersFrame& frame = StartArtilleryBattle();
    host->Command(310);
    Controls().SelectListItem(CArtilleryDialog::kList, 3);
    Dialog().RemoveSelectedMission();
    EXPECT_EQ(Dialog().List().Count(), 3);
    EXPECT_EQ(Controls().GetListSelection(CArtilleryDialog::kList), 2);
    EXPECT_EQ(frame.MapView().GetFireRangeHex(), kLower) << "the selection callback ran";
    Controls().SelectListItem(CArtilleryDialog::kList, 1);
    Dialog().RemoveSelectedMission();
    EXPECT_EQ(Items(), (std::vector<std::string> { "* [4] 81mm Mort at 3, 1", "[4] 81mm Mort at 1, 4" }));
    EXPECT_EQ(Controls().GetListSelection(CArtilleryDialog::kList), 1) << "the same place again";
    Dialog().RemoveSelectedMission();
    Dialog().RemoveSelectedMission();
    EXPECT_EQ(Dialog().List().Count(), 0);
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_FALSE(services.dialogs.IsToolDialogShown(Dialog()));
    EXPECT_TRUE(frame.IsMoveMode());
    EXPECT_NE(frame.MapView().GetHighlightMode(), CDisplayView::kHighlightFireRange);
    Dialog().RemoveSelectedMission(); // closed: nothing happens
    EXPECT_FALSE(Dialog().IsOpen());
}

TEST_F(ArtilleryDialogTest, AnEntryWhoseUnitMovedWasRemovedOrEliminatedIsDroppedAndNeverFires)
{
    struct Row {
        const char* name;
        std::function<void(OrdersFrame&)> change;
    };
    const Row rows[] = {
        { "moved",
            [this](OrdersFrame& frame) {
                Select(kLower, { 0 });
                frame.MoveOneHex(kLower.column + 1, kLower.row);
            } },
        { "removed",
            [](OrdersFrame& frame) {
                int position = 1;
                frame.Game().RemoveUnits(kLower.column, kLower.row, &position, 1);
            } },
        { "eliminated",
            [](OrdersFrame& frame) {
                frame.Game().EliminateUnit(
                    kLower.column, kLower.row, frame.Game().m_stacks.At(kLower.column, kLower.row).Head());
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OrdersFrame& frame = StartArtilleryBattle(kOptionPlottedIndirectFire);
        host->Command(310);
        Controls().SelectListItem(CArtilleryDialog::kList, 2);
        row.change(frame);
        ASSERT_TRUE(Dialog().IsOpen());
        const std::size_t plots = frame.Game().m_pendingFire.Count();
        recorder.messages.clear();
        RightClick(kEnemy);
        EXPECT_EQ(frame.Game().m_pendingFire.Count(), plots) << "nothing fired";
        EXPECT_TRUE(Letters('n').empty());
        EXPECT_EQ(Items(),
            (std::vector<std::string> { "* [4] 81mm Mort at 3, 1", "[4] 81mm Mort at 1, 2", "[4] 81mm Mort at 3, 1" }));
        EXPECT_EQ(Controls().GetListSelection(CArtilleryDialog::kList), 2) << "the next entry took its place";
        EXPECT_EQ(frame.MapView().GetFireRangeHex(), kPlotted) << "and its reach shows";
    }
    // Every entry gone: the dialog closes and fire mode ends.
    OrdersFrame& frame = StartArtilleryBattle(kOptionPlottedIndirectFire);
    host->Command(310);
    CGame& game = frame.Game();
    for (HexPos hex : { kUpper, kLower, kPlotted })
        while (UnitNode* node = game.m_stacks.At(hex.column, hex.row).Head())
            game.EliminateUnit(hex.column, hex.row, node);
    EXPECT_FALSE(Dialog().GetPendingMission());
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_FALSE(services.dialogs.IsToolDialogShown(Dialog()));
    EXPECT_TRUE(frame.IsMoveMode());
}

} // namespace
