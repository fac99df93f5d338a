// The stack window floating over the map: which unit of a hex it shows,
// when it hides, the right-button cycle, clicks and drags, its backdrops,
// and how the frame drives it.

#include <gtest/gtest.h>

#include "tests/frame/FrameFixture.h"

using namespace platform;

namespace {

class StackWindowTest : public FrameFixture {
protected:
    // The 2D normal view, whose geometry the cases count in.
    void SetUp() override
    {
        services.profile.SetInt("Options", "initial", 1);
        ConfirmChooseDialog();
        Start(Scenario("demo.scn"));
    }
    CStackWnd& Stack() { return frame->StackWindow(); }
    bool Shown() { return host->IsChildShown(Stack()); }
    Rect Place() { return host->ChildPlace(Stack()); }
    void Mouse(MouseKind kind, Point at, unsigned buttons = 0)
    {
        MouseEvent event;
        event.kind = kind;
        event.point = at;
        event.buttons = buttons;
        host->ChildHost(Stack())->SendMouse(event);
    }
    // The hex of at least `count` units, all shown.
    HexPos Hex(std::size_t count)
    {
        const HexPos hex = FirstHexWithUnits(frame->Game(), count);
        EXPECT_NE(hex.column, -1);
        return hex;
    }
    int Count(HexPos hex) { return static_cast<int>(frame->Game().m_stacks.At(hex.column, hex.row).Count()); }
};

TEST_F(StackWindowTest, StartsAtTheMapsTopRightAndFollowsTheCurrentHex)
{
    const Rect map = host->ChildPlace(frame->MapView());
    EXPECT_EQ(Place().right, map.right - 20);
    EXPECT_EQ(Place().top, 20);
    EXPECT_EQ(Place().GetSize(), (Size { frame->InfoBox().PanelWidth(), frame->InfoBox().PanelHeight() }));
    const HexPos hex = Hex(2);
    frame->SetCurrentHex(hex.column, hex.row);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Stack().GetHex().column, hex.column);
    EXPECT_EQ(Stack().GetStackIndex(), 0);
    // A hex without units hides it.
    for (int c = 0; c < frame->Game().m_map.GetWidth(); ++c)
        if (frame->Game().m_stacks.At(c, 0).Count() == 0) {
            frame->SetCurrentHex(c, 0);
            break;
        }
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Stack().IsHidden());
}

TEST_F(StackWindowTest, RightClickCyclesAndWraps)
{
    const HexPos hex = Hex(2);
    const int n = Count(hex);
    Stack().SetStackEntry(hex.column, hex.row, n - 1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Stack().GetStackIndex(), n - 1);
    Mouse(MouseKind::RightDown, { 50, 50 });
    EXPECT_EQ(Stack().GetStackIndex(), 0) << "from the last to the first";
    Mouse(MouseKind::RightDown, { 50, 50 });
    EXPECT_EQ(Stack().GetStackIndex(), 1 % n);
}

TEST_F(StackWindowTest, IndexPastTheStackHidesUntilANewEntry)
{
    const HexPos hex = Hex(2);
    Stack().SetStackEntry(hex.column, hex.row, Count(hex));
    EXPECT_FALSE(Shown()) << "no wrap past the stack";
    Stack().ShowStackWindow(false);
    Stack().UpdateStackWindow();
    EXPECT_FALSE(Shown()) << "hidden sticks through updates";
    frame->RefreshPanels();
    Stack().SetStackEntry(hex.column, hex.row, 0);
    EXPECT_TRUE(Shown());
    Stack().ShowStackWindow(false);
    Stack().SetFromSelection(hex.column, hex.row, { 1 });
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Stack().GetStackIndex(), 1);
    Stack().ShowStackWindow(false);
    Stack().ShowUnitRecord(frame->Game().m_stacks.At(hex.column, hex.row).Head()->value, -1, -1);
    EXPECT_TRUE(Shown()) << "a unit record off the map shows";
    EXPECT_EQ(Stack().GetStackIndex(), -1);
}

// On a fogged stack passengers of carriers are skipped; the search goes
// once round the stack and stops.
TEST_F(StackWindowTest, HiddenStackSkipsPassengersAndTheSearchIsBounded)
{
    CGame& game = frame->Game();
    const HexPos hex = Hex(2);
    const int side = game.SideInHex(hex.column, hex.row);
    const PlatoonType* carrier = nullptr;
    for (int i = 0; i < game.m_platoonTypes.Count() && !carrier; ++i)
        if (game.m_platoonTypes.GetAt(i)->IsCarrier() && game.m_platoonTypes.GetAt(i)->GetSide() == side)
            carrier = game.m_platoonTypes.GetAt(i);
    ASSERT_NE(carrier, nullptr);
    UnitList& stack = game.m_stacks.At(hex.column, hex.row);
    // Spotted by the enemy: only the passenger rule hides.
    for (UnitNode* node = stack.Head(); node; node = node->next)
        node->value.m_status &= ~kUnitHidden;
    stack.Head()->value.m_type = carrier;
    stack.Head()->next->value.m_status |= 0x10;
    Stack().SetStackEntry(hex.column, hex.row, 0);
    EXPECT_TRUE(Stack().IsUnitShown(1)) << "an open side shows every unit";
    game.SetSideFogOfWar(side, 1);
    ASSERT_TRUE(game.IsSideHidden(side));
    EXPECT_TRUE(Stack().IsUnitShown(0));
    EXPECT_FALSE(Stack().IsUnitShown(1));
    Stack().SetStackEntry(hex.column, hex.row, 1);
    EXPECT_EQ(Stack().GetStackIndex(), Count(hex) > 2 ? 2 : 0) << "the passenger is passed over";
    // Every unit unspotted on the fogged side: nothing to show; the update
    // ends and the window hides.
    for (UnitNode* node = stack.Head(); node; node = node->next)
        node->value.m_status |= kUnitHidden;
    for (int index = 0; index < Count(hex); ++index)
        EXPECT_FALSE(Stack().IsUnitShown(index));
    Stack().SetStackEntry(hex.column, hex.row, 1);
    EXPECT_FALSE(Shown());
    for (UnitNode* node = stack.Head(); node; node = node->next)
        node->value.m_status &= ~kUnitHidden;
    Stack().SetStackEntry(hex.column, hex.row, 1);
    EXPECT_TRUE(Shown());
}

TEST_F(StackWindowTest, DragMovesTheWindowWithinTheClient)
{
    const HexPos hex = Hex(1);
    Stack().SetStackEntry(hex.column, hex.row, 0);
    const Rect before = Place();
    // On the name strip: no selection change, but a drag.
    const std::vector<int> selected = frame->InfoBox().GetSelectedIndices();
    Mouse(MouseKind::LeftDown, { frame->InfoBox().PanelWidth() / 2, 8 }, kMouseLeft);
    Mouse(MouseKind::Move, { frame->InfoBox().PanelWidth() / 2 - 30, 8 + 40 }, kMouseLeft);
    Mouse(MouseKind::LeftUp, { frame->InfoBox().PanelWidth() / 2 - 30, 8 + 40 });
    EXPECT_EQ(Place(), before.Offset(-30, 40));
    EXPECT_EQ(frame->InfoBox().GetSelectedIndices(), selected);
    // Far past the client's corner: it stops at the edge.
    Mouse(MouseKind::LeftDown, { 20, 20 }, kMouseLeft);
    Mouse(MouseKind::Move, { 20 - 5000, 20 - 5000 }, kMouseLeft);
    Mouse(MouseKind::LeftUp, { 20, 20 });
    EXPECT_EQ(Place().TopLeft(), (Point { 0, 0 }));
    // Moves without the button drag nothing.
    Mouse(MouseKind::Move, { 100, 100 });
    EXPECT_EQ(Place().TopLeft(), (Point { 0, 0 }));
}

// The window takes no keys: each press of a button on it gives the keyboard
// back to the frame at its end, a drag's moves and its release do not; and
// the keys typed then act (M the move or fire mode, 1 the 3D view).
TEST_F(StackWindowTest, ButtonPressesGiveTheKeysBackToTheFrame)
{
    const HexPos hex = Hex(2);
    frame->SetCurrentHex(hex.column, hex.row);
    ASSERT_TRUE(Shown());
    const struct {
        MouseKind kind;
        unsigned buttons;
        int focusTakes;
    } cases[] = {
        { MouseKind::LeftDown, kMouseLeft, 1 },
        { MouseKind::Move, kMouseLeft, 0 },
        { MouseKind::LeftUp, 0, 0 },
        { MouseKind::LeftDouble, kMouseLeft, 1 },
        { MouseKind::LeftUp, 0, 0 },
        { MouseKind::RightDown, kMouseRight, 1 },
        { MouseKind::RightDouble, kMouseRight, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const int before = host->FocusTakes();
        Mouse(c.kind, { frame->InfoBox().PanelWidth() / 2, 8 }, c.buttons);
        EXPECT_EQ(host->FocusTakes() - before, c.focusTakes);
    }
    // A click on the panel, then keys.
    Mouse(MouseKind::LeftDown, { 20, 100 }, kMouseLeft);
    Mouse(MouseKind::LeftUp, { 20, 100 });
    const bool moveMode = frame->IsMoveMode();
    KeyEvent m;
    m.key = 'M';
    host->Key(m);
    EXPECT_NE(frame->IsMoveMode(), moveMode);
    Mouse(MouseKind::RightDown, { 20, 100 }, kMouseRight);
    ASSERT_EQ(frame->MapView().GetViewMode(), 1);
    KeyEvent one;
    one.key = '1';
    host->Key(one);
    EXPECT_EQ(frame->MapView().GetViewMode(), 0);
}

TEST_F(StackWindowTest, ClicksSelectAndChangeTheBarMode)
{
    const HexPos hex = Hex(2);
    frame->SetCurrentHex(hex.column, hex.row);
    Stack().SetStackEntry(hex.column, hex.row, 1);
    ASSERT_EQ(Stack().GetStackIndex(), 1);
    // The body of the panel toggles the entry's selection in the info box.
    Mouse(MouseKind::LeftDown, { 20, 100 }, kMouseLeft);
    Mouse(MouseKind::LeftUp, { 20, 100 });
    const auto selected = frame->InfoBox().GetSelectedIndices();
    EXPECT_NE(std::find(selected.begin(), selected.end(), 1), selected.end());
    Mouse(MouseKind::LeftDown, { 20, 100 }, kMouseLeft);
    Mouse(MouseKind::LeftUp, { 20, 100 });
    const auto after = frame->InfoBox().GetSelectedIndices();
    EXPECT_EQ(std::find(after.begin(), after.end(), 1), after.end());
    // A bar-mode number changes the mode and drags nothing.
    const Rect before = Place();
    Mouse(MouseKind::LeftDown, { 93, 31 }, kMouseLeft);
    Mouse(MouseKind::Move, { 150, 150 }, kMouseLeft);
    EXPECT_EQ(frame->InfoBox().GetBarMode(), CInfoBoxWnd::kBarStrength);
    EXPECT_EQ(Place(), before);
}

TEST_F(StackWindowTest, BackdropIsTheMapOrGrey)
{
    // A NATO unit's panel leaves its corner pixel to what lies under it.
    const CGame& game = frame->Game();
    HexPos hex { -1, -1 };
    for (int c = 0; c < game.m_map.GetWidth() && hex.column == -1; ++c)
        for (int r = 0; r < game.m_map.GetHeight() && hex.column == -1; ++r) {
            const UnitNode* head = game.m_stacks.At(c, r).Head();
            if (head && head->value.m_type && head->value.m_type->GetSide() == 0 && !head->value.m_type->IsLeader())
                hex = { c, r };
        }
    ASSERT_NE(hex.column, -1);
    frame->SetCurrentHex(hex.column, hex.row);
    Stack().SetStackEntry(hex.column, hex.row, 0);
    ASSERT_EQ(Stack().GetStackIndex(), 0);
    const Rect place = Place();
    const gfx::Surface& map = host->ChildHost(frame->MapView())->ScreenSurface();
    const gfx::Surface& shown = host->ChildHost(Stack())->ScreenSurface();
    Stack().Repaint();
    EXPECT_EQ(shown.GetPixel(0, 0), map.GetPixel(place.left, place.top));
    Stack().SetOpaque(true);
    EXPECT_EQ(shown.GetPixel(0, 0), CStackWnd::kOpaqueGrey);
    Stack().SetOpaque(false);
    EXPECT_EQ(shown.GetPixel(0, 0), map.GetPixel(place.left, place.top));
}

TEST_F(StackWindowTest, UnitListOptionHidesIt)
{
    const HexPos hex = Hex(1);
    frame->SetCurrentHex(hex.column, hex.row);
    ASSERT_TRUE(Shown());
    ASSERT_TRUE(host->Command(1113));
    EXPECT_FALSE(Shown());
    frame->SetCurrentHex(hex.column, hex.row);
    EXPECT_FALSE(Shown()) << "the info box shows the hex";
    ASSERT_TRUE(host->Command(1113));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Place().right, host->ChildPlace(frame->MapView()).right - 20);
}

// Seen by the map's scroll listener while the view scrolls.
struct ScrollWatch final : CCallback {
    explicit ScrollWatch(std::function<void()> seen)
        : m_seen(std::move(seen))
    {
    }
    void Invoke() override { m_seen(); }
    std::function<void()> m_seen;
};

TEST_F(StackWindowTest, ScrollingToAHexHidesItAndGivesItBack)
{
    CGame& game = frame->Game();
    const HexPos hex = Hex(1);
    frame->ScrollToHex(hex.column, hex.row, true);
    ASSERT_TRUE(Shown());
    // The frame's own listener runs too, as the main window binds it.
    std::vector<bool> shownWhileScrolling;
    frame->MapView().SetScrollListener(std::make_unique<ScrollWatch>([&] {
        frame->RefreshStackWindow();
        shownWhileScrolling.push_back(Shown());
    }));
    const HexPos far { game.m_map.GetWidth() - 1, game.m_map.GetHeight() - 1 };
    frame->ScrollToHex(far.column, far.row, true);
    ASSERT_FALSE(shownWhileScrolling.empty()) << "the view scrolled";
    EXPECT_EQ(std::count(shownWhileScrolling.begin(), shownWhileScrolling.end(), true), 0);
    EXPECT_EQ(frame->InfoBox().GetHex(), far);
    EXPECT_EQ(Shown(), game.HexHasUnits(far.column, far.row));
    frame->ScrollToHex(hex.column, hex.row, true);
    EXPECT_TRUE(Shown()) << "back over a stack";
    // A hex already in the middle of the view: no scroll, no hiding.
    shownWhileScrolling.clear();
    frame->ScrollToHex(hex.column, hex.row, false);
    EXPECT_TRUE(shownWhileScrolling.empty());
    EXPECT_TRUE(Shown());
}

TEST_F(StackWindowTest, ForceHexFoundOrFormationCentre)
{
    CGame& game = frame->Game();
    const HexPos hex = Hex(2);
    const UnitNode* second = game.m_stacks.At(hex.column, hex.row).Head()->next;
    ASSERT_NE(second->value.m_node, nullptr);
    // No unit of the force: the formation centre.
    HexPos centre { -1, -1 };
    game.GetFormationCentre(centre, nullptr);
    EXPECT_EQ(frame->FindForceHex(), centre);
    const int forceId = second->value.m_node->m_id;
    host.reset();
    frame.reset();
    // A campaign battle for that force.
    services.dialogs.Script("RuleDialog", [](platform::ui::Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    services.boxes.Answer(platform::ui::kAnswerOk);
    services.boxes.Answer(platform::ui::kAnswerOk);
    const CommandLine line = CGameApp::ParseCommandLine("-k 0 " + std::to_string(forceId) + " 2 demo.scn");
    ASSERT_TRUE(line.campaign);
    ASSERT_EQ(line.campaignForceId, forceId);
    Start(line);
    // The first hex, column by column, that holds the force's unit.
    HexPos expected { -1, -1 };
    for (int c = 0; c < frame->Game().m_map.GetWidth() && expected.column == -1; ++c)
        for (int r = 0; r < frame->Game().m_map.GetHeight() && expected.column == -1; ++r)
            for (const UnitNode* n = frame->Game().m_stacks.At(c, r).Head(); n; n = n->next)
                if (n->value.m_node && n->value.m_node->m_id == line.campaignForceId)
                    expected = { c, r };
    ASSERT_NE(expected.column, -1);
    EXPECT_EQ(frame->FindForceHex(), expected);
    EXPECT_EQ(Stack().GetHex(), expected);
}

TEST_F(StackWindowTest, RefreshAfterMoveShowsBothHexes)
{
    CGame& game = frame->Game();
    const HexPos hex = Hex(1);
    frame->SetCurrentHex(hex.column, hex.row);
    int marks[] = { 0 };
    frame->MapView().SetSelectedStackUnits(marks, 1);
    CMapView& view = frame->MapView();
    // From off the map (a unit placed): the marks stay.
    frame->RefreshAfterMove(-1, -1, hex.column, hex.row);
    EXPECT_TRUE(view.IsStackUnitSelected(0));
    EXPECT_EQ(frame->InfoBox().GetHex(), hex);
    // From the current hex: marks cleared, both hexes shown, equal hexes once.
    frame->RefreshAfterMove(hex.column, hex.row, hex.column, hex.row);
    EXPECT_FALSE(view.IsStackUnitSelected(0));
    EXPECT_EQ(frame->InfoBox().GetHex(), hex);
    EXPECT_TRUE(Shown());
    // The fire trace goes.
    game.m_traceFirerHex = hex;
    frame->RefreshAfterMove(hex.column, hex.row, 0, 0);
    EXPECT_EQ(game.m_traceFirerHex.column, -1);

    // With undo hexes kept, every one of them is repainted (the move's
    // destination among them or not).
    platform::testing::HeadlessWindowHost& mapHost = *host->ChildHost(view);
    const auto presented = [&](int column, int row) {
        const HexPos v = view.RotateHex({ column, row });
        const Point centre = view.Geometry().GetHexCentre(v.column, v.row);
        const Point origin = view.ScrollOrigin();
        const Point at { centre.x - origin.x, centre.y - origin.y };
        for (const Rect& r : mapHost.Presents())
            if (r.Contains(at))
                return true;
        return false;
    };
    game.SnapshotHex(2, 2);
    game.SnapshotHex(3, 5);
    mapHost.ClearPresents();
    frame->RefreshAfterMove(-1, -1, 6, 6);
    EXPECT_TRUE(presented(2, 2));
    EXPECT_TRUE(presented(3, 5));
    EXPECT_FALSE(presented(6, 6)) << "the undo hexes stand for the move's hexes";
}

} // namespace

namespace {

// Without a unit under the pointer the window shows the unit the view marks
// in the current hex; with the Unit List option it is left alone.
TEST_F(StackWindowTest, HoverShowsTheMarkedUnitOfTheCurrentHex)
{
    const HexPos hex = Hex(2);
    frame->SetCurrentHex(hex.column, hex.row);
    ASSERT_EQ(Stack().GetStackIndex(), 0);
    int marked[] = { 1 };
    frame->MapView().SetSelectedStackUnits(marked, 1);
    frame->OnMapHover();
    EXPECT_EQ(Stack().GetStackIndex(), 1);
    EXPECT_TRUE(Shown());
    frame->MapView().ClearSelectedStackUnits();
    frame->OnMapHover();
    EXPECT_TRUE(Shown()) << "a 2D view is never idle: the window stays";
    ASSERT_TRUE(host->Command(1113));
    frame->MapView().SetSelectedStackUnits(marked, 1);
    Stack().SetStackEntry(hex.column, hex.row, 0);
    frame->OnMapHover();
    EXPECT_EQ(Stack().GetStackIndex(), 0);
}

} // namespace

namespace {

// A click on the 2D map (no unit under the pointer there) shows the
// clicked hex when the info box shows another one; on the hex already shown
// it leaves the panels as they are (a 2D view is never idle).
TEST_F(StackWindowTest, MapClickShowsTheClickedHex)
{
    const HexPos hex = Hex(2);
    CMapView& view = frame->MapView();
    view.ScrollHexIntoView(hex.column, hex.row, true);
    const HexPos v = view.RotateHex(hex);
    const Point centre = view.Geometry().GetHexCentre(v.column, v.row);
    const Point origin = view.ScrollOrigin();
    auto click = [&] {
        MouseEvent event;
        event.point = { centre.x - origin.x, centre.y - origin.y };
        event.kind = MouseKind::LeftDown;
        event.buttons = kMouseLeft;
        host->ChildHost(view)->SendMouse(event);
        event.kind = MouseKind::LeftUp;
        event.buttons = 0;
        host->ChildHost(view)->SendMouse(event);
    };
    click();
    ASSERT_EQ(view.GetLastStackIndex(), -1);
    EXPECT_EQ(frame->InfoBox().GetHex(), hex);
    EXPECT_EQ(Stack().GetHex(), hex);
    EXPECT_EQ(Stack().GetStackIndex(), 0);
    EXPECT_TRUE(Shown());
    Stack().SetStackEntry(hex.column, hex.row, 1);
    click();
    EXPECT_EQ(Stack().GetStackIndex(), 1) << "the same hex again: nothing shown anew";
}

} // namespace

namespace {

TEST_F(StackWindowTest, ClearingTheAssaultEndsItAndRepaintsAround)
{
    CGame& game = frame->Game();
    frame->ClearAssaultDisplay();
    EXPECT_FALSE(game.HasAssault()) << "none open: nothing to do";
    const HexPos hex = Hex(1);
    game.m_assaultHex = hex;
    ASSERT_TRUE(game.HasAssault());
    auto& mapHost = *host->ChildHost(frame->MapView());
    mapHost.ClearPresents();
    frame->ClearAssaultDisplay();
    EXPECT_FALSE(game.HasAssault());
    EXPECT_FALSE(mapHost.Presents().empty()) << "the hex and its neighbours repainted";
}

} // namespace
