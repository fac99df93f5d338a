// The Display and Highlight menus on the demo battle: the zoom chain, each
// toggle with its check mark, Rotate Map's enabling, the thermometers, the
// organisation highlight, and the Locations, Find Organization and Jump Map
// dialogs.

#include <algorithm>
#include <sstream>
#include <vector>

#include "frame/FindOrgDialog.h"
#include "frame/GameStatusBar.h"
#include "frame/InfoBoxWnd.h"
#include "frame/JumpDialog.h"
#include "frame/LocationDialog.h"
#include "frame/StackWnd.h"
#include "frame/Theme.h"
#include "tests/TestFiles.h"
#include "tests/frame/FrameFixture.h"

namespace {

using platform::testing::ScriptedDialogHost;
using platform::ui::CmdUI;

// Runs the demo battle in a full frame and reads menu state the way a menu would, through the
// frame's update handler.
class DisplayFrameTest : public FrameFixture {
protected:
    // Fills a CmdUI for the id through OnUpdateCommand and returns it, so a case can read the
    // enabled and checked flags the menu would show.
    CmdUI Update(int id)
    {
        CmdUI ui;
        ui.id = id;
        frame->OnUpdateCommand(ui);
        return ui;
    }
    CMapView& View() { return frame->MapView(); }
};

// The status bar's flags of the side to move stand whole at its left end in
// every view: drawn from the 2D icons, not from a cell of a view's larger
// unit bases.
TEST_F(DisplayFrameTest, StatusBarFlagsAreTheSameInEveryView)
{
    StartDemo();
    CGameStatusBar& bar = frame->StatusBar();
    // Samples the leftmost 40 columns of every row of the bar's back buffer, where the flags
    // stand.
    const auto flags = [&] {
        // Painted anew in the view shown now.
        bar.SetControlIcon(bar.GetControlIcon());
        const platform::gfx::Surface& back = bar.BackBuffer();
        std::vector<platform::gfx::Pixel> pixels;
        for (int y = 0; y < back.Height(); ++y)
            for (int x = 0; x < 40; ++x)
                pixels.push_back(back.GetPixel(x, y));
        return pixels;
    };
    View().SetViewMode(1);
    const auto flat = flags();
    // More than 20 pixels must differ from the top-left one, or the strip is bare face and the
    // comparison below would prove nothing.
    ASSERT_GT(std::ranges::count_if(flat, [&](platform::gfx::Pixel p) { return p != flat.front(); }), 20)
        << "no flag drawn";
    // Each other view mode must paint the same strip as 2D mode 1, pixel for pixel.
    for (const int mode : { 0, 2, 3, 4 }) {
        View().SetViewMode(mode);
        EXPECT_EQ(flags(), flat) << "view mode " << mode;
    }
}

// Beside the side's air strikes the status bar draws the picture of the
// shared 2D icon sheet's cell at (64, 480): on the demo's art an aircraft,
// not the bar's face alone.
// The bar's counts stand beside their icons: the air strikes' aircraft
// always, the starshells' flare at night.
TEST_F(DisplayFrameTest, StatusBarCountsHaveTheirIcons)
{
    StartDemo();
    CGameStatusBar& bar = frame->StatusBar();
    ASSERT_TRUE(bar.GetValues().battle);
    CGameStatusBar::Values night = bar.GetValues();
    // Night is forced so the starshell count and its flare are drawn as well as the air strikes.
    night.night = true;
    bar.SetValues(night);
    bar.SetControlIcon(bar.GetControlIcon());
    const platform::gfx::Surface& back = bar.BackBuffer();
    // The bar's face ends where its client area does.
    int height = 0;
    // Walks down column 300 while the pixel is the button face; the first other pixel marks the
    // bottom of the client area.
    while (height < back.Height() && back.GetPixel(300, height) == theme::kButtonFace)
        ++height;
    ASSERT_GE(height, 20);
    const int middle = height / 2;
    // Left of each count's text, which is centred at x 201 and 261.
    for (const int left : { 169, 229 }) {
        SCOPED_TRACE(left);
        int drawn = 0;
        // A window of at most 32 rows around the middle and 21 columns left of each count,
        // counting pixels that are not face colour.
        for (int y = std::max(0, middle - 16); y < std::min(height, middle + 16); ++y)
            for (int x = left; x < left + 21; ++x)
                drawn += back.GetPixel(x, y) != theme::kButtonFace;
        // Over 60 of at most 672 pixels must be drawn, enough to show an icon and not a stray
        // edge.
        EXPECT_GT(drawn, 60);
    }
}

TEST_F(DisplayFrameTest, ZoomChainBothWaysWithAlt)
{
    struct Row {
        int from;
        int id;
        bool alt;
        int to;
    };
    // 1500 walks 2, 1, 4, 3, 0 and stops at 0; 1501 walks back and stops at 2; with Alt, 1500
    // steps the way 1501 does.
    const Row rows[] = {
        { 2, 1500, false, 1 },
        { 1, 1500, false, 4 },
        { 4, 1500, false, 3 },
        { 3, 1500, false, 0 },
        { 0, 1500, false, 0 },
        { 0, 1501, false, 3 },
        { 3, 1501, false, 4 },
        { 4, 1501, false, 1 },
        { 1, 1501, false, 2 },
        { 2, 1501, false, 2 },
        { 0, 1500, true, 3 },
        { 1, 1500, true, 2 },
        { 2, 1500, true, 2 },
    };
    StartDemo();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " " << row.id << (row.alt ? " Alt" : ""));
        // Sets the starting mode directly, keeping the hot spot, so each row starts from its own
        // mode.
        View().SetViewModeKeepingHotSpot(row.from);
        services.keys.Set({ .ctrl = false, .alt = row.alt, .shift = false });
        frame->OnCommand(row.id);
        EXPECT_EQ(View().GetViewMode(), row.to);
    }
    // Clears the held keys so Alt does not leak into later cases.
    services.keys.Set({});
}

TEST_F(DisplayFrameTest, ViewCommandsAndTogglesFollowTheirCheckMarks)
{
    StartDemo();
    // Each view command sets its mode and checks its own item; only 716 and 717 are cross-checked
    // to be unchecked.
    for (const auto& [id, mode] : { std::pair { 712, 2 }, { 716, 1 }, { 717, 0 }, { 718, 3 }, { 719, 4 } }) {
        frame->OnCommand(id);
        EXPECT_EQ(View().GetViewMode(), mode) << id;
        EXPECT_TRUE(Update(id).checked) << id;
        EXPECT_FALSE(Update(id == 716 ? 717 : 716).checked) << id;
    }
    // Returns to mode 1 before the toggles.
    frame->OnCommand(716);
    // Each toggle must flip its check mark, stay enabled, and return to the first state after a
    // second run.
    for (int id :
        { 701, 702, 703, 704, 706, 707, 708, 711, 713, 714, 801, 802, 803, 804, 805, 806, 808, 809, 810, 811, 812 }) {
        SCOPED_TRACE(id);
        const bool before = Update(id).checked;
        frame->OnCommand(id);
        EXPECT_NE(Update(id).checked, before);
        EXPECT_TRUE(Update(id).enabled);
        frame->OnCommand(id);
        EXPECT_EQ(Update(id).checked, before);
    }
    // A filter replaces another; choosing it again turns highlighting off.
    frame->OnCommand(801);
    frame->OnCommand(809);
    // 809 replaces 801 as the filter; the mode reads 8.
    EXPECT_EQ(View().GetHighlightMode(), 8);
    EXPECT_FALSE(Update(801).checked);
    frame->OnCommand(809);
    EXPECT_EQ(View().GetHighlightMode(), 0);
    // These commands open dialogs: enabled, but never checked.
    for (int id : { 705, 709, 710 }) {
        EXPECT_TRUE(Update(id).enabled);
        EXPECT_FALSE(Update(id).checked);
    }
}

TEST_F(DisplayFrameTest, RotateMapOnlyForAnEvenWidthOrOne)
{
    StartDemo();
    // Rotate Map is enabled only for width 1 or an even width, as the rows 1, 2, 3, 40 and 41
    // show.
    for (const auto& [width, enabled] :
        { std::pair { 1, true }, { 2, true }, { 3, false }, { 40, true }, { 41, false } }) {
        HexMap map;
        std::string text = OpenGroundMapText(width, 20);
        ASSERT_TRUE(map.ReadMapText(text));
        // The view briefly shows a local map; it is pointed back at the game map before that map
        // is destroyed at the end of the iteration.
        View().SetMap(&map);
        EXPECT_EQ(Update(720).enabled, enabled) << width;
        View().SetMap(&frame->Game().m_map);
    }
    const bool rotated = View().IsRotated();
    frame->OnCommand(720);
    EXPECT_NE(View().IsRotated(), rotated);
    // The check mark follows the new rotation.
    EXPECT_EQ(Update(720).checked, !rotated);
}

TEST_F(DisplayFrameTest, ThermometersFollowTheBarMode)
{
    StartDemo();
    EXPECT_EQ(View().GetThermometerMode(), 0);
    // The coordinates fall on the strength bar of panel 0; while thermometers are off, the click
    // changes nothing.
    frame->InfoBox().ClickPanel(0, { 93, 31 }); // strength
    EXPECT_EQ(View().GetThermometerMode(), 0) << "off: the bar changes nothing";
    frame->OnCommand(714);
    EXPECT_EQ(View().GetThermometerMode(), 2);
    frame->InfoBox().ClickPanel(0, { 52, 55 }); // morale
    // With thermometers on, clicking the morale bar switches the mode from 2 to 3.
    EXPECT_EQ(View().GetThermometerMode(), 3);
    frame->OnCommand(714);
    EXPECT_EQ(View().GetThermometerMode(), 0);
}

TEST_F(DisplayFrameTest, OrganisationHighlightWithAndWithoutCtrl)
{
    StartDemo();
    CGame& game = frame->Game();
    // The scan takes the first unit with a parent node in a side that is not hidden; break leaves
    // only the innermost loop, and the !platoon conditions stop the outer two.
    const OrgNode* platoon = nullptr;
    HexPos at { -1, -1 };
    for (int c = 0; c < game.m_map.GetWidth() && !platoon; ++c)
        for (int r = 0; r < game.m_map.GetHeight() && !platoon; ++r)
            for (const PlacedUnit& unit : game.m_stacks.At(c, r))
                if (unit.m_node && unit.m_node->m_parent && !game.IsSideHidden(game.SideInHex(c, r))) {
                    platoon = unit.m_node;
                    at = { c, r };
                    break;
                }
    ASSERT_NE(platoon, nullptr);
    // Entry 0 of that hex is selected, so the highlight starts from a unit there.
    frame->SelectUnitsInHex(at.column, at.row, { 0 });
    frame->OnCommand(807);
    ASSERT_EQ(View().GetHighlightMode(), CDisplayView::kHighlightOrganisation);
    const OrgNode* first = View().GetHighlightNode();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Update(807).checked);
    services.keys.Set({ .ctrl = true });
    frame->OnCommand(807);
    // Ctrl moves the highlight up to the parent, or keeps the node when it has none.
    EXPECT_EQ(View().GetHighlightNode(), first->m_parent ? first->m_parent : first) << "Ctrl: up to the parent";
    services.keys.Set({});
    // Without Ctrl the command, already checked, turns the highlight off.
    frame->OnCommand(807);
    EXPECT_EQ(View().GetHighlightMode(), 0);
    EXPECT_FALSE(Update(807).checked);
}

TEST_F(DisplayFrameTest, LocationsListTheLabelsAndFollowTheSelection)
{
    StartDemo();
    CGame& game = frame->Game();
    std::vector<std::string> expected;
    for (const MapLabel& label : game.m_map.GetLabels())
        expected.push_back(
            label.text.str() + " (" + std::to_string(int(label.x)) + ", " + std::to_string(int(label.y)) + ")");
    ASSERT_GE(expected.size(), 2u) << "the demo map has labels";
    // The second label, item 1 in the list, is the one picked below.
    auto label = game.m_map.GetLabels().begin();
    ++label;
    const MapLabel& second = *label;
    std::vector<std::string> lines;
    HexPos followed { -1, -1 };
    services.dialogs.Script("Dialog16", [&](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        for (int i = 0; i < controls.ListCount(CLocationDialog::kList); ++i)
            lines.push_back(controls.ListText(CLocationDialog::kList, i));
        // Selecting the item already moves the dialog's column and row to that label, before the
        // double-click ends it.
        controls.SelectListItem(CLocationDialog::kList, 1);
        followed = { frame->LocationDialog().GetColumn(), frame->LocationDialog().GetRow() };
        controls.DoubleClickListItem(CLocationDialog::kList, 1);
        return 0;
    });
    frame->OnCommand(705);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(followed, (HexPos { int(second.x), int(second.y) }));
    EXPECT_EQ(services.dialogs.failures, std::vector<std::string> {});
    // The dialog keeps its last choice for the next run.
    services.dialogs.Script("Dialog16", [&](platform::ui::Dialog& dialog, auto&) {
        followed
            = { static_cast<CLocationDialog&>(dialog).GetColumn(), static_cast<CLocationDialog&>(dialog).GetRow() };
        // This run ends by OK without touching the list, so the position read comes only from what
        // the dialog kept.
        return platform::ui::kEndOk;
    });
    frame->OnCommand(705);
    EXPECT_EQ(followed, (HexPos { int(second.x), int(second.y) }));
}

// The first item below the root and nation items that carries a node.
int FirstNodeItem(const COrgTreeCtrl& tree, int item)
{
    // The first item whose data holds a node is returned, searching depth first from the given
    // item.
    if (tree.GetItem(item) && tree.GetItem(item)->data)
        return item;
    for (int child : tree.Children(item))
        if (const int found = FirstNodeItem(tree, child))
            return found;
    // 0 means no node item under this one; the caller treats 0 as not found.
    return 0;
}

TEST_F(DisplayFrameTest, FindOrganizationPreviewsThenOkHighlightsAndCancelClears)
{
    StartDemo();
    // One run ends by OK and one by Cancel; selection previews the highlight in both.
    for (const int end : { platform::ui::kEndOk, platform::ui::kEndCancel }) {
        SCOPED_TRACE(end);
        const OrgNode* picked = nullptr;
        const OrgNode* previewed = nullptr;
        services.dialogs.Script("Dialog19", [&](platform::ui::Dialog& dialog, ScriptedDialogHost::Controls& controls) {
            const COrgTreeCtrl& tree = static_cast<CFindOrgDialog&>(dialog).Tree();
            // The node is found in the dialog's own tree, then the same node is located in the
            // control by its data.
            const int item = FirstNodeItem(tree, tree.Root());
            EXPECT_NE(item, 0);
            picked = tree.GetItem(item)->data;
            // The control shows the same items; the user picks the node's.
            const std::vector<int> top = controls.TreeChildren(CFindOrgDialog::kTree, 0);
            EXPECT_EQ(top.size(), 1u);
            // Depth-first search with an explicit stack over the control's item handles.
            std::vector<int> pending = top;
            while (!pending.empty()) {
                const int handle = pending.back();
                pending.pop_back();
                // The control's item data holds the node's address, so it is compared as an
                // intptr_t.
                if (controls.TreeData(CFindOrgDialog::kTree, handle) == reinterpret_cast<std::intptr_t>(picked)) {
                    controls.SelectTreeItem(CFindOrgDialog::kTree, handle);
                    break;
                }
                for (int child : controls.TreeChildren(CFindOrgDialog::kTree, handle))
                    pending.push_back(child);
            }
            // Read before the dialog ends: selecting an item must already highlight its node.
            previewed = View().GetHighlightNode();
            controls.Click(end);
            return 0;
        });
        frame->OnCommand(709);
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(previewed, picked);
        if (end == platform::ui::kEndOk) {
            EXPECT_EQ(View().GetHighlightMode(), CDisplayView::kHighlightOrganisation);
            EXPECT_EQ(View().GetHighlightNode(), picked);
        } else {
            // Cancel leaves no highlight at all, not just the one from before the preview.
            EXPECT_EQ(View().GetHighlightMode(), 0);
        }
    }
    EXPECT_EQ(services.dialogs.failures, std::vector<std::string> {});
}

TEST_F(DisplayFrameTest, JumpMapSizesAndClickPoint)
{
    struct Row {
        int columns, rows;
        platform::Size size;
    };
    // The miniature keeps the map's shape: 100 by 20 gives 480 by 96, both 5 to 1, and 40 by 30
    // gives 213 by 160 with the third truncated. A map with no columns gives 0 by 0.
    const Row rows[] = {
        { 100, 20, { 480, 96 } },
        { 40, 20, { 240, 120 } },
        { 60, 100, { 192, 320 } },
        { 20, 20, { 160, 160 } },
        { 40, 30, { 213, 160 } },
        { 0, 20, { 0, 0 } },
    };
    for (const Row& row : rows)
        EXPECT_EQ(CJumpDialog::FitToMap(row.columns, row.rows), row.size) << row.columns << " x " << row.rows;

    StartDemo();
    CMapView& view = View();
    const int columns = frame->Game().m_map.GetWidth();
    const int rows2 = frame->Game().m_map.GetHeight();
    const platform::Size size = CJumpDialog::FitToMap(columns, rows2);
    // A click three quarters across and down the miniature.
    const platform::Point click { size.width * 3 / 4, size.height * 3 / 4 };
    services.dialogs.Script("JumpDialog", [&](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        // The dialog is sized to fit the miniature exactly.
        EXPECT_EQ(controls.ScreenRect().GetSize(), size);
        controls.ClickSurface(CJumpDialog::kArea, click);
        return 0;
    });
    frame->OnCommand(710);
    // The click is scaled from the miniature to map pixels in proportion, so three quarters across
    // the miniature is three quarters across the map.
    const platform::Point point { view.Geometry().GetMapPixelWidth() * click.x / size.width,
        view.Geometry().GetMapPixelHeight() * click.y / size.height };
    // The hex under that map point must become the view's hot spot.
    const HexPos expected = view.Geometry().PointToHex(point.x, point.y);
    EXPECT_EQ(view.GetHotSpot(), expected);
    EXPECT_EQ(services.dialogs.failures, std::vector<std::string> {});
}

} // namespace
