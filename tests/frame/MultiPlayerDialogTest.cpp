// The Multi-Player dialog on the demo battle: both sides' players and
// organisation trees, the marks of who holds what, the rows as painted, the
// selection, the buttons and the map highlight.

#include <set>

#include "ai/Game.h"
#include "special/AssignmentTreeCtrl.h"
#include "special/MultiPlayerDialog.h"
#include "special/PlayerListBox.h"
#include "tests/frame/ModeFrame.h"

using namespace platform::ui;
using Controls = platform::testing::ScriptedDialogHost::Controls;

namespace {

class MultiPlayerDialogTest : public ModeFrameFixture {
protected:
    // Starts the demo battle in a ModeFrame and gathers the node ids of sides 0 and 1 only. It
    // then gives Host and Anna the first two side-0 ids and Boris the first side-1 id, and
    // attaches all of this to the dialog before any test opens it.
    void SetUp() override
    {
        ModeFrame& frame = StartModeDemo();
        game = &frame.Game();
        for (const OrgNode* node : game->m_orgTree.m_topNodes) {
            const int side = node->GetSide();
            if (side != 0 && side != 1)
                continue;
            ++topCount[side];
            // CollectAll fills this list with the top node and the nodes under it, which are
            // appended in that order to the side's ids.
            ConstOrgNodeList all;
            node->CollectAll(all);
            for (const OrgNode* each : all)
                topIds[side].push_back(each->m_id);
        }
        // The player lists below index the first two side-0 ids and the first side-1 id, so these
        // checks stop the test before an out-of-range read.
        ASSERT_GE(topIds[0].size(), 2u);
        ASSERT_GE(topIds[1].size(), 1u);
        // Ids 1 and 3 on side 0 and 2 on side 1; each player holds exactly one node, so each mark
        // in the trees belongs to one row.
        lists[0] = { Player(1, "Host", { topIds[0][0] }), Player(3, "Anna", { topIds[0][1] }) };
        lists[1] = { Player(2, "Boris", { topIds[1][0] }) };
        dialog.Attach(game, lists, &services.assets);
    }
    static GamePlayer Player(std::uint32_t id, const char* name, std::vector<int> held, std::uint8_t flags = 0)
    {
        GamePlayer player;
        player.id = id;
        player.name = name;
        player.assignments = std::move(held);
        player.flags = flags;
        return player;
    }
    // Shows the dialog modeless through the headless dialogs and returns the scripted controls
    // that stand for its window.
    Controls& Open()
    {
        dialog.Show(services.dialogs);
        Controls* controls = services.dialogs.ModelessControls(dialog);
        EXPECT_NE(controls, nullptr);
        return *controls;
    }
    // The image of a node's item in a side's tree.
    int ImageOf(int side, int nodeId)
    {
        CAssignmentTreeCtrl& tree = *dialog.Tree(side);
        const int item = tree.FindOrgItem(game->m_orgTree.FindNode(nodeId));
        // -99 is returned when the node has no item, so a missing item differs from image 0, which
        // means no mark.
        return item ? tree.GetItem(item)->image : -99;
    }

    CGame* game = nullptr;
    // Each side's nodes, a top one first; how many are top ones.
    std::vector<int> topIds[2];
    // Compared with the number of children under each tree's root, so a tree showing the other
    // side's organisations fails the count.
    std::size_t topCount[2] = { 0, 0 };
    std::vector<GamePlayer> lists[2];
    CMultiPlayerDialog dialog;
};

// Before Open the dialog has no window; AddPlayerRow and RefreshDoneMarks must then leave no
// selection and no list.
TEST_F(MultiPlayerDialogTest, OpensWithEachSidesPlayersAndTheMarksOfWhatTheyHold)
{
    // Nothing happens while the window is not made.
    dialog.AddPlayerRow(Player(9, "Early", {}), 0);
    dialog.RefreshDoneMarks();
    EXPECT_EQ(dialog.SelectedPosition(), -1);
    EXPECT_EQ(dialog.List(0), nullptr);

    Controls& controls = Open();
    EXPECT_EQ(controls.Caption(), "Multi-Player Dialog");
    EXPECT_TRUE(services.dialogs.IsToolDialogShown(dialog));
    EXPECT_EQ(controls.ListCount(CMultiPlayerDialog::kSide0List), 2);
    EXPECT_EQ(controls.ListText(CMultiPlayerDialog::kSide0List, 1), "Anna");
    EXPECT_EQ(controls.ListText(CMultiPlayerDialog::kSide1List, 0), "Boris");

    for (int side : { 0, 1 }) {
        SCOPED_TRACE(side);
        const auto top = controls.TreeChildren(CMultiPlayerDialog::kSide0Tree + side, 0);
        ASSERT_EQ(top.size(), 1u);
        const auto* root = controls.FindTreeItem(CMultiPlayerDialog::kSide0Tree + side, top[0]);
        EXPECT_EQ(root->text, "Available Organizations");
        EXPECT_EQ(root->image, 1);
        // Each tree holds its own side's organisations only.
        std::set<std::intptr_t> shown;
        for (int item : controls.TreeChildren(CMultiPlayerDialog::kSide0Tree + side, top[0]))
            shown.insert(controls.FindTreeItem(CMultiPlayerDialog::kSide0Tree + side, item)->data);
        EXPECT_EQ(shown.size(), topCount[side]);
    }
    // A node's image is the 1-based row of the player holding it: Host in row 1 gives 1, Anna in
    // row 2 gives 2.
    EXPECT_EQ(ImageOf(0, topIds[0][0]), 1);
    EXPECT_EQ(ImageOf(0, topIds[0][1]), 2);
    EXPECT_EQ(ImageOf(1, topIds[1][0]), 1);

    // Assign and Deassign are the Commander's, Promote and Switch the host's.
    const struct {
        bool host, commander;
    } flags[] = { { false, false }, { true, false }, { false, true }, { true, true } };
    for (const auto& f : flags) {
        dialog.SetHostControls(f.host);
        dialog.SetCommanderControls(f.commander);
        EXPECT_EQ(controls.IsControlEnabled(CMultiPlayerDialog::kAssign), f.commander);
        EXPECT_EQ(controls.IsControlEnabled(CMultiPlayerDialog::kDeassign), f.commander);
        EXPECT_EQ(controls.IsControlEnabled(CMultiPlayerDialog::kPromote), f.host);
        EXPECT_EQ(controls.IsControlEnabled(CMultiPlayerDialog::kSwitch), f.host);
    }
    dialog.SetCommanderControls(false);
    int assigns = 0;
    dialog.onAssign = [&] { ++assigns; };
    // A click on the disabled Assign button must not reach onAssign; after it is enabled, one
    // click gives one call.
    controls.Click(CMultiPlayerDialog::kAssign);
    EXPECT_EQ(assigns, 0) << "disabled";
    dialog.SetCommanderControls(true);
    controls.Click(CMultiPlayerDialog::kAssign);
    EXPECT_EQ(assigns, 1);
}

TEST_F(MultiPlayerDialogTest, RowsShowTheMarkBoldCommanderAndRedDoneNames)
{
    // Seven more players make nine rows on side 0, one more than the eight rows that get a mark
    // picture; Anna (row index 1) is flagged done.
    for (int i = 0; i < 7; ++i)
        lists[0].push_back(Player(10 + i, "P", {}));
    lists[0][1].flags = GamePlayer::kDone;
    Controls& controls = Open();
    const auto picture = controls.ListPicture(CMultiPlayerDialog::kSide0List);
    ASSERT_EQ(picture.Height(), 9 * CPlayerListBox::kItemHeight);
    const auto countIn = [&](int row, int left, int right, auto test) {
        int n = 0;
        // Each row is scanned as a band of 14 pixel lines starting at row * 14.
        for (int y = row * 14; y < row * 14 + 14; ++y)
            for (int x = left; x < right; ++x)
                n += test(picture.GetPixel(x, y) & 0xFFFFFF);
        return n;
    };
    const auto isRed = [](std::uint32_t p) { return p == CPlayerListBox::kDoneText; };
    const auto isBlack = [](std::uint32_t p) { return p == CPlayerListBox::kText; };
    const auto notWhite = [](std::uint32_t p) { return p != 0xFFFFFF; };
    // The marks: rows 1 to 8 show pictures, the ninth none.
    for (int row = 0; row < 8; ++row)
        EXPECT_GT(countIn(row, 1, 17, notWhite), 20) << row;
    // The ninth row (index 8) has no picture, so not one pixel in columns 0 to 17 may be
    // non-white.
    EXPECT_EQ(countIn(8, 0, 18, notWhite), 0);
    // Names right of the mark: red for the done player, black otherwise.
    EXPECT_GT(countIn(1, CPlayerListBox::kTextLeft, 200, isRed), 0);
    EXPECT_EQ(countIn(1, CPlayerListBox::kTextLeft, 200, isBlack), 0);
    EXPECT_EQ(countIn(0, CPlayerListBox::kTextLeft, 200, isRed), 0);
    EXPECT_GT(countIn(0, CPlayerListBox::kTextLeft, 200, isBlack), 0);
    // The Commander's "Host" is bold: more ink than the same name plain.
    lists[0][2].name = "Host";
    dialog.RefreshPlayerLists();
    const auto again = controls.ListPicture(CMultiPlayerDialog::kSide0List);
    const auto ink = [&](int row) {
        int n = 0;
        for (int y = row * 14; y < row * 14 + 14; ++y)
            for (int x = CPlayerListBox::kTextLeft; x < 200; ++x)
                n += (again.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    EXPECT_GT(ink(0), ink(2));

    // The done mark follows the lists.
    lists[0][1].flags = 0;
    // RefreshDoneMarks rereads the flags from the lists: row 1 loses its done data, and the
    // control is redrawn.
    dialog.RefreshDoneMarks();
    EXPECT_EQ(dialog.List(0)->GetItemData(1), 0);
    EXPECT_GT(controls.Find(CMultiPlayerDialog::kSide0List)->redraws, 0);
}

TEST_F(MultiPlayerDialogTest, RowsAddedAndRemovedKeepTheMarksInLine)
{
    Controls& controls = Open();
    GamePlayer carl = Player(4, "Carl", { topIds[0][0] });
    lists[0].push_back(carl);
    // The added row becomes the selection; since Carl now holds Host's node from row 3, the node's
    // image turns to 3.
    dialog.AddPlayerRow(carl, 0);
    EXPECT_EQ(dialog.SelectedPosition(), 2);
    EXPECT_EQ(dialog.SelectedSide(), 0);
    EXPECT_EQ(controls.GetListSelection(CMultiPlayerDialog::kSide0List), 2);
    EXPECT_EQ(ImageOf(0, topIds[0][0]), 3);

    // Anna (position 2) leaves: her node clears, Carl moves up to 2.
    const GamePlayer anna = lists[0][1];
    lists[0].erase(lists[0].begin() + 1);
    // RemovePlayerRow takes the row's 1-based position, and Anna is the second row; the node she
    // held goes back to image 0.
    dialog.RemovePlayerRow(anna, 2, 0);
    EXPECT_EQ(controls.ListCount(CMultiPlayerDialog::kSide0List), 2);
    EXPECT_EQ(controls.ListText(CMultiPlayerDialog::kSide0List, 1), "Carl");
    EXPECT_EQ(ImageOf(0, topIds[0][1]), 0);
    EXPECT_EQ(dialog.SelectedPosition(), 2) << "another row was selected";
    // A position the list lacks does nothing.
    dialog.RemovePlayerRow(anna, 7, 0);
    EXPECT_EQ(controls.ListCount(CMultiPlayerDialog::kSide0List), 2);

    dialog.ClearAssignments({ topIds[1][0] }, 1);
    EXPECT_EQ(ImageOf(1, topIds[1][0]), 0);
    // Positions above eight get no picture, so the cleared node stays at 0 until it is marked from
    // position 5.
    dialog.MarkAssignments(lists[1][0], 12, 1);
    EXPECT_EQ(ImageOf(1, topIds[1][0]), 0) << "past the eighth: no picture";
    dialog.MarkAssignments(lists[1][0], 5, 1);
    EXPECT_EQ(ImageOf(1, topIds[1][0]), 5);

    // A row clicked is the selection.
    controls.SelectListItem(CMultiPlayerDialog::kSide1List, 0);
    EXPECT_EQ(dialog.SelectedPosition(), 0);
    EXPECT_EQ(dialog.SelectedSide(), 1);
}

TEST_F(MultiPlayerDialogTest, AnOrganisationSelectedIsHighlightedUntilTheWindowCloses)
{
    Controls& controls = Open();
    std::vector<int> highlighted;
    dialog.onHighlight = [&] { highlighted.push_back(dialog.SelectedNodeId()); };
    // The dialog's own item id for the node; the control's handle for the same node is looked up
    // separately below.
    const int item = dialog.Tree(1)->FindOrgItem(game->m_orgTree.FindNode(topIds[1][0]));
    ASSERT_GT(item, 0);
    // The control's handle of the node's item: the one whose data is the node.
    int handle = 0;
    const auto root = controls.TreeChildren(CMultiPlayerDialog::kSide1Tree, 0);
    for (int child : controls.TreeChildren(CMultiPlayerDialog::kSide1Tree, root[0]))
        if (controls.FindTreeItem(CMultiPlayerDialog::kSide1Tree, child)->data
            == reinterpret_cast<std::intptr_t>(game->m_orgTree.FindNode(topIds[1][0])))
            handle = child;
    ASSERT_GT(handle, 0);
    controls.SelectTreeItem(CMultiPlayerDialog::kSide1Tree, handle);
    EXPECT_EQ(highlighted, std::vector<int> { topIds[1][0] });
    EXPECT_EQ(dialog.SelectedNodeId(), topIds[1][0]);
    // The same node again is no change; the root is no node.
    controls.SelectTreeItem(CMultiPlayerDialog::kSide1Tree, handle);
    EXPECT_EQ(highlighted.size(), 1u);
    // The root's data is no node, so selecting it reports -1 as the highlighted node.
    controls.SelectTreeItem(CMultiPlayerDialog::kSide1Tree, root[0]);
    EXPECT_EQ(highlighted, (std::vector<int> { topIds[1][0], -1 }));
    controls.SelectTreeItem(CMultiPlayerDialog::kSide1Tree, handle);
    // Closing the box hides the tool dialog and sends one last highlight of -1, which clears the
    // map highlight.
    controls.CloseBox();
    EXPECT_FALSE(services.dialogs.IsToolDialogShown(dialog));
    EXPECT_EQ(highlighted.back(), -1) << "the highlight goes with the window";
    EXPECT_EQ(dialog.SelectedNodeId(), -1);
}

} // namespace
