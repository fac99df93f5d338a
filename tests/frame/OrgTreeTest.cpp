// The organisation tree's items: sides hidden, present units only, nation
// grouping with empty nations dropped, images, the item map and the search.

#include <gtest/gtest.h>

#include <sstream>

#include "frame/OrgTreeCtrl.h"

namespace {

// Nations 10 and 9 fight on side 0, nation 1 on side 1.
constexpr const char* kOrganisation = R"(1
57
6 44
B1000001 101 6 US Battalion
    C1000100 102 6 A Company
        P10401 103 7 Company HQ
        P10234 104 6 1st Platoon
        End
    P10301 105 5 Gun Section
    End
B0900001 201 6 British Battalion
    P09234 202 6 Rifles
    End
B0100001 301 6 German Battalion
    P01234 302 6 Grenadiers
    End
)";

// Each test gets a freshly read organisation and a blank image strip, so marks made by one test do
// not reach another.
class OrgTreeTest : public ::testing::Test {
protected:
    OrgTreeTest()
    {
        std::istringstream in(kOrganisation);
        EXPECT_TRUE(org.Read(in));
        // The strip is 38 images of 18 by 18 pixels, all white, with white also passed to
        // LoadImageList as the transparent colour.
        strip = platform::gfx::Surface(18 * 38, 18, platform::gfx::Rgb(255, 255, 255));
    }
    // Gives the texts of the item's direct children in tree order, so a test checks both which
    // children exist and their order.
    std::vector<std::string> Texts(const COrgTreeCtrl& tree, int item) const
    {
        std::vector<std::string> texts;
        for (int child : tree.Children(item))
            texts.push_back(tree.GetItem(child)->text);
        return texts;
    }
    OrgTree org;
    platform::gfx::Surface strip;
};

TEST_F(OrgTreeTest, PlainTreeWithNationImagesAndHiddenSide)
{
    COrgTreeCtrl tree("Existing Organizations", org.m_topNodes);
    tree.LoadImageList(strip, 18, platform::gfx::Rgb(255, 255, 255));
    tree.FillTree();
    const int root = tree.Root();
    EXPECT_EQ(tree.GetItem(root)->text, "Existing Organizations");
    EXPECT_EQ(tree.GetItem(root)->data, nullptr);
    EXPECT_EQ(tree.GetItem(root)->image, 0);
    EXPECT_EQ(
        Texts(tree, root), (std::vector<std::string> { "US Battalion", "British Battalion", "German Battalion" }));
    const int us = tree.Children(root)[0];
    // The US Battalion's image is expected to be 19, its nation 10 plus 9, since the plain tree
    // does not use the node's level.
    EXPECT_EQ(tree.GetItem(us)->image, 10 + 9) << "nation + 9 without grouping";
    EXPECT_EQ(Texts(tree, us), (std::vector<std::string> { "A Company", "Gun Section" }));

    // Hiding side 1 takes effect only when FillTree rebuilds the items, which drops the German
    // Battalion and its subtree.
    tree.SetSideHidden(1, true);
    tree.FillTree();
    EXPECT_EQ(Texts(tree, tree.Root()), (std::vector<std::string> { "US Battalion", "British Battalion" }));
    // FindOrgItem returns 0 when no item holds the node.
    EXPECT_EQ(tree.FindOrgItem(org.FindNode(302)), 0) << "the hidden side's subtree is gone";
}

TEST_F(OrgTreeTest, PresentOnlyKeepsTheMarkedChain)
{
    // After marking the 1st Platoon, the present-only tree is expected to hold only that platoon,
    // A Company and the US Battalion, without Company HQ, the Gun Section or the other battalions.
    org.FindNode(104)->MarkUpwards();
    COrgTreeCtrl tree("Existing Organizations", org.m_topNodes);
    tree.SetPresentOnly(true);
    tree.FillTree();
    ASSERT_EQ(Texts(tree, tree.Root()), std::vector<std::string> { "US Battalion" });
    const int us = tree.Children(tree.Root())[0];
    ASSERT_EQ(Texts(tree, us), std::vector<std::string> { "A Company" });
    EXPECT_EQ(Texts(tree, tree.Children(us)[0]), std::vector<std::string> { "1st Platoon" });
    // Without LoadImageList, every item is expected to keep image -1, the root included.
    EXPECT_EQ(tree.GetItem(tree.Root())->image, -1) << "no image list, no images";
}

TEST_F(OrgTreeTest, NationGroupingDropsEmptyNationsAndUsesLevelImages)
{
    COrgTreeCtrl tree("Existing Organizations", org.m_topNodes);
    tree.LoadImageList(strip, 18, platform::gfx::Rgb(255, 255, 255));
    tree.SetByNation(true);
    tree.FillTree();
    const std::vector<int> nations = tree.Children(tree.Root());
    // Nation items are expected in alphabetical order, whatever order their battalions had in the
    // file.
    ASSERT_EQ(Texts(tree, tree.Root()), (std::vector<std::string> { "Germany", "Great Britain", "United States" }));
    for (int item : nations) {
        EXPECT_EQ(tree.GetItem(item)->data, nullptr) << "nation items carry no node";
        EXPECT_TRUE(tree.GetItem(item)->expanded);
    }
    EXPECT_EQ(tree.GetItem(nations[2])->image, 10 + 9);
    const int us = tree.Children(nations[2])[0];
    // With nation grouping, unit images become level plus 1, so a battalion at level 2 gets 3 and
    // a platoon at level 0 gets 1.
    EXPECT_EQ(tree.GetItem(us)->image, 2 + 1) << "a battalion: level 2";
    EXPECT_EQ(tree.GetItem(tree.FindOrgItem(org.FindNode(104)))->image, 0 + 1) << "a platoon: level 0";
    // The 13 items are the root, three nation items and the nine organisation nodes.
    EXPECT_EQ(tree.ItemCount(), 1 + 3 + 9);

    tree.SelectItem(nations[0]);
    EXPECT_EQ(tree.GetSelectedItemData(), nullptr);
    tree.SelectItem(us);
    EXPECT_EQ(tree.GetSelectedItemData(), org.FindNode(101));
}

// Without a map the search finds the node in the tree; with one, the map
// answers, keyed by node id (ids far above the entry count) and cleared by
// a deletion.
TEST_F(OrgTreeTest, FindOrgItemWithAndWithoutTheMap)
{
    // Without ResetItemMap, FindOrgItem has to search the filled tree.
    COrgTreeCtrl searched("Existing Organizations", org.m_topNodes);
    searched.FillTree();
    const int gun = searched.FindOrgItem(org.FindNode(105));
    ASSERT_NE(gun, 0);
    EXPECT_EQ(searched.GetItem(gun)->text, "Gun Section");
    EXPECT_EQ(searched.FindOrgItem(nullptr), 0);

    COrgTreeCtrl mapped("Existing Organizations", org.m_topNodes);
    // The map is reset before FillTree so that the fill records each node's item in it.
    mapped.ResetItemMap();
    mapped.FillTree();
    const int grenadiers = mapped.FindOrgItem(org.FindNode(302));
    ASSERT_NE(grenadiers, 0);
    EXPECT_EQ(mapped.GetItem(grenadiers)->data, org.FindNode(302));
    mapped.DeleteTreeItem(grenadiers);
    // After DeleteTreeItem, both the map lookup and GetItem are expected to report the item as
    // gone.
    EXPECT_EQ(mapped.FindOrgItem(org.FindNode(302)), 0);
    EXPECT_EQ(mapped.GetItem(grenadiers), nullptr);
}

class NoPlatoonImages : public COrgTreeCtrl {
public:
    using COrgTreeCtrl::COrgTreeCtrl;
    // Returns -1 for level 0 nodes so the test can check that a negative image leaves the item's
    // image unset.
    int GetItemImage(const OrgNode& node) const override
    {
        return node.m_level == 0 ? -1 : COrgTreeCtrl::GetItemImage(node);
    }
};

TEST_F(OrgTreeTest, NegativeImageLeavesTheItemsImage)
{
    NoPlatoonImages tree("Existing Organizations", org.m_topNodes);
    tree.LoadImageList(strip, 18, platform::gfx::Rgb(255, 255, 255));
    tree.FillTree();
    EXPECT_EQ(tree.GetItem(tree.FindOrgItem(org.FindNode(104)))->image, -1);
    // A company is not level 0, so it keeps the base image, nation 10 plus 9.
    EXPECT_EQ(tree.GetItem(tree.FindOrgItem(org.FindNode(102)))->image, 10 + 9);
}

} // namespace
