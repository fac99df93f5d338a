/*
 * Runs the players window: one list box per side and, when a battle is attached, one organisation
 * tree per side, filled from the frame's two player vectors and the battle's organisation. Attach
 * only stores pointers, and OnInitDialog builds the controls from whatever it last stored. Every
 * operation reaches the controls through List and Tree, which give null while no window is made,
 * so such calls only keep flags or change nothing. Button presses and selection changes go back to
 * the frame through the callbacks it sets; the dialog never edits a player vector.
 */
#include "special/MultiPlayerDialog.h"

#include "ai/Game.h"
#include "platform/core/AssetFiles.h"
#include "platform/gfx/Bmp.h"
#include "special/AssignmentTreeCtrl.h"
#include "special/PlayerListBox.h"

using namespace platform;

namespace {

// Any side other than 1 maps to the side 0 control.
constexpr int ListId(int side) { return side == 1 ? CMultiPlayerDialog::kSide1List : CMultiPlayerDialog::kSide0List; }
constexpr int TreeId(int side) { return side == 1 ? CMultiPlayerDialog::kSide1Tree : CMultiPlayerDialog::kSide0Tree; }
// Returned by Players for a bad side or before Attach, so callers can loop without a null check.
const std::vector<GamePlayer> kNoPlayers;

} // namespace

CMultiPlayerDialog::CMultiPlayerDialog()
    : Dialog("MultiDialog_AI")
{
}

// The window goes with the logic it calls; the frame being taken down
// hears nothing of it.
CMultiPlayerDialog::~CMultiPlayerDialog()
{
    // Cleared before Close: OnCancel and OnDestroy skip onHighlight while it is empty.
    onHighlight = nullptr;
    Close();
}

void CMultiPlayerDialog::Close()
{
    // Before Show, m_host is null and this does nothing.
    if (m_host && IsMade())
        m_host->CloseModeless(*this);
}

void CMultiPlayerDialog::Attach(
    const CGame* game, const std::vector<GamePlayer>* playerLists, platform::AssetFiles* assets)
{
    m_game = game;
    m_playerLists = playerLists;
    m_assets = assets;
}

void CMultiPlayerDialog::Show(ui::DialogHost& host)
{
    m_host = &host;
    // A made window is reused; if the host fails to make it, nothing is shown.
    if (!IsMade() && !host.CreateToolDialog(*this))
        return;
    host.ShowToolDialog(*this, true);
}

CPlayerListBox* CMultiPlayerDialog::List(int side) const
{
    return IsMade() && (side == 0 || side == 1) ? m_lists[side].get() : nullptr;
}

CAssignmentTreeCtrl* CMultiPlayerDialog::Tree(int side) const
{
    return IsMade() && (side == 0 || side == 1) ? m_trees[side].get() : nullptr;
}

const std::vector<GamePlayer>& CMultiPlayerDialog::Players(int side) const
{
    // m_playerLists points at two vectors, indexed by side.
    return m_playerLists && (side == 0 || side == 1) ? m_playerLists[side] : kNoPlayers;
}

void CMultiPlayerDialog::OnInitDialog()
{
    auto& controls = *Controls();
    // Without the pictures the marks are still kept, as blank images.
    m_images = gfx::Surface(CPlayerListBox::kImages * CPlayerListBox::kImageWidth, CPlayerListBox::kImageHeight);
    m_images.Fill(CPlayerListBox::kMask);
    if (m_assets) {
        gfx::Surface read;
        if (const auto path = m_assets->Resolve(kImages); path && gfx::ReadBmpFile(*path, read) == gfx::BmpError::None)
            m_images = std::move(read);
    }
    for (int side : { 0, 1 }) {
        // Lists are made for both sides always, trees only with a battle attached, so Tree stays
        // null without one.
        m_lists[side] = std::make_unique<CPlayerListBox>(side);
        m_lists[side]->SetImages(&m_images);
        m_lists[side]->Subclass(controls, ListId(side));
        if (m_game) {
            m_trees[side] = std::make_unique<CAssignmentTreeCtrl>(m_game->m_orgTree.m_topNodes, m_playerLists, side);
            m_trees[side]->Attach(&controls, TreeId(side));
            // The trees use the same strip and mask as the lists, so a mark looks the same in
            // both.
            m_trees[side]->LoadImageList(m_images, CPlayerListBox::kImageWidth, CPlayerListBox::kMask);
        }
    }
    // Fills the controls from the attached data and applies enabling flags that were set while no
    // window existed.
    RefreshTrees();
    RefreshPlayerLists();
    ApplyEnabling();
    controls.CentreOnParentAt(3, 4, 3, 4);
}

void CMultiPlayerDialog::SetHostControls(bool on)
{
    m_hostControls = on;
    ApplyEnabling();
}

void CMultiPlayerDialog::SetCommanderControls(bool on)
{
    m_commanderControls = on;
    ApplyEnabling();
}

void CMultiPlayerDialog::ApplyEnabling()
{
    if (!IsMade())
        return;
    Controls()->EnableControl(kAssign, m_commanderControls);
    Controls()->EnableControl(kDeassign, m_commanderControls);
    Controls()->EnableControl(kPromote, m_hostControls);
    Controls()->EnableControl(kSwitch, m_hostControls);
}

void CMultiPlayerDialog::RefreshTrees()
{
    for (int side : { 0, 1 }) {
        if (CAssignmentTreeCtrl* tree = Tree(side)) {
            tree->ResetItemMap();
            tree->FillTree();
            tree->ShowItemImage(tree->Root(), 1);
        }
    }
}

void CMultiPlayerDialog::RefreshPlayerLists()
{
    for (int side : { 0, 1 })
        if (CPlayerListBox* list = List(side))
            list->Fill(Players(side));
}

void CMultiPlayerDialog::AddPlayerRow(const GamePlayer& player, int side)
{
    CPlayerListBox* list = List(side);
    if (!list)
        return;
    const int row = list->AddRow(player);
    // The selection moves to the new row even from the other side, so the frame's actions work on
    // the new player.
    m_selectedPosition = row;
    m_selectedSide = side;
    list->SetCurSel(row);
    // The count after the add is the 1-based position of an appended row: with two rows before,
    // the new player is marked as position 3.
    MarkAssignments(player, list->GetCount(), side);
}

void CMultiPlayerDialog::MarkNodes(const std::vector<int>& nodeIds, int image, int side)
{
    CAssignmentTreeCtrl* tree = Tree(side);
    if (!tree || !m_game)
        return;
    for (int id : nodeIds)
        tree->SetNodeImage(m_game->m_orgTree.FindNode(id), image);
}

void CMultiPlayerDialog::MarkAssignments(const GamePlayer& player, int position, int side)
{
    MarkNodes(player.assignments, CAssignmentTreeCtrl::ImageOfPosition(position), side);
}

void CMultiPlayerDialog::ClearAssignments(const std::vector<int>& nodeIds, int side) { MarkNodes(nodeIds, 0, side); }

void CMultiPlayerDialog::RemovePlayerRow(const GamePlayer& player, int position, int side)
{
    CPlayerListBox* list = List(side);
    if (!list)
        return;
    // position counts from 1, list rows from 0.
    list->DeleteRow(position - 1);
    ClearAssignments(player.assignments, side);
    // The other players are marked again with renumbered positions, because a player below the
    // removed one moves up; removing position 1 of three remarks the others as 1 and 2. Skipping
    // the removed id makes this hold whether or not the frame's vector still holds that player.
    int remaining = 0;
    for (const GamePlayer& other : Players(side))
        if (other.id != player.id)
            MarkAssignments(other, ++remaining, side);
    if (m_selectedSide == side && m_selectedPosition == position - 1)
        m_selectedPosition = list->GetCurSel();
}

void CMultiPlayerDialog::RefreshDoneMarks()
{
    for (int side : { 0, 1 }) {
        CPlayerListBox* list = List(side);
        if (!list)
            continue;
        const auto& players = Players(side);
        // Stops at the shorter of rows and players, so a list out of step with its vector is not
        // overrun; each row's item data takes the player's flags byte.
        for (int row = 0; row < list->GetCount() && row < int(players.size()); ++row)
            list->SetItemData(row, players[std::size_t(row)].flags);
        list->Redraw();
    }
}

bool CMultiPlayerDialog::OnCommand(int id)
{
    const std::function<void()>* button = id == kAssign ? &onAssign
        : id == kDeassign                               ? &onDeassign
        : id == kPromote                                ? &onPromote
        : id == kSwitch                                 ? &onSwitch
                                                        : nullptr;
    // Any other id returns false; a button whose callback is not set is still taken.
    if (!button)
        return false;
    if (*button)
        (*button)();
    return true;
}

void CMultiPlayerDialog::OnListNotice(int id, ui::ListNotice notice)
{
    if (notice != ui::ListNotice::SelectionChanged)
        return;
    for (int side : { 0, 1 }) {
        // A list change records its row and side; a tree change calls onHighlight only when the
        // selected node id differs, using -1 when nothing is selected.
        if (id == ListId(side) && List(side)) {
            m_selectedPosition = List(side)->GetCurSel();
            m_selectedSide = side;
        } else if (id == TreeId(side) && Tree(side)) {
            Tree(side)->OnSelectionChanged();
            const OrgNode* node = Tree(side)->GetSelectedItemData();
            const int nodeId = node ? node->m_id : -1;
            if (nodeId != m_selectedNodeId) {
                m_selectedNodeId = nodeId;
                if (onHighlight)
                    onHighlight();
            }
        }
    }
}

void CMultiPlayerDialog::OnCancel()
{
    // Reset before onHighlight runs, so SelectedNodeId reads -1 inside the callback.
    m_selectedNodeId = -1;
    if (onHighlight)
        onHighlight();
    EndDialog(ui::kEndCancel);
}

void CMultiPlayerDialog::OnDestroy()
{
    // Same reset as OnCancel, for a window taken down another way.
    m_selectedNodeId = -1;
    if (onHighlight)
        onHighlight();
    for (int side : { 0, 1 }) {
        // The control objects are released from their windows but kept; the next OnInitDialog
        // replaces them.
        if (m_lists[side])
            m_lists[side]->Detach();
        if (m_trees[side])
            m_trees[side]->Attach(nullptr, 0);
    }
}
