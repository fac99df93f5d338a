/*
 * Marks each node of one side's organisation tree with the list position of the first player of
 * that side whose assignments hold the node's id, and lets the frame set a node's mark directly.
 */
#include "special/AssignmentTreeCtrl.h"

#include <algorithm>

CAssignmentTreeCtrl::CAssignmentTreeCtrl(
    const OwnedList<OrgNode>& organisation, const std::vector<GamePlayer>* playerLists, int side)
    : COrgTreeCtrl(kTitle, organisation)
    , m_playerLists(playerLists)
    , m_side(side == 1 ? 1 : 0)
{
    // Each side's tree shows that side's organisations.
    SetSideHidden(1 - m_side, true);
}

int CAssignmentTreeCtrl::GetItemImage(const OrgNode& node) const
{
    if (!m_playerLists)
        return -1;
    // m_side is forced to 0 or 1 by the constructor, so it always picks one of the two lists; the
    // first holder wins, so a node held by players 2 and 5 shows mark 2.
    const std::vector<GamePlayer>& players = m_playerLists[m_side];
    for (std::size_t i = 0; i < players.size(); ++i) {
        const auto& held = players[i].assignments;
        if (std::find(held.begin(), held.end(), node.m_id) != held.end())
            return ImageOfPosition(int(i) + 1);
    }
    return -1;
}

void CAssignmentTreeCtrl::SetNodeImage(const OrgNode* node, int image)
{
    // A null node, or one without an item (0), changes nothing.
    if (const int item = node ? FindOrgItem(node) : 0)
        ShowItemImage(item, image);
}
