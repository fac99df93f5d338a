#pragma once
// A side's organisations in the Multi-Player dialog under "Available
// Organizations": each one shows the mark of the player that holds it, the
// first of the side's list whose assignments name it.

#include <vector>

#include "frame/OrgTreeCtrl.h"
#include "special/GamePlayer.h"

class CAssignmentTreeCtrl : public COrgTreeCtrl {
public:
    static constexpr const char* kTitle = "Available Organizations";

    // The lists are the frame's two player lists.
    CAssignmentTreeCtrl(const OwnedList<OrgNode>& organisation, const std::vector<GamePlayer>* playerLists, int side);

    // The 1-based position of the holder in its side's list; -1 (no
    // change) when nobody holds the node.
    int GetItemImage(const OrgNode& node) const override;
    // The picture of a list position: 1-8, none (0) past the eighth.
    static int ImageOfPosition(int position) { return position >= 1 && position <= 8 ? position : 0; }
    // The node's item shows that image.
    void SetNodeImage(const OrgNode* node, int image);

private:
    const std::vector<GamePlayer>* m_playerLists;
    int m_side;
};
