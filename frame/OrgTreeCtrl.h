#pragma once
// A battle's organisation tree as a tree of items under one root, optionally
// grouped by nation, with an image per item and a map from organisation
// node to item. The items are kept here as a plain model; attached to a
// dialog's tree view they are mirrored into it, so the logic is tested
// without a display.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/OrgTree.h"
#include "platform/gfx/Surface.h"

class PlatoonTypeList;

namespace platform::ui {
class IDialogControls;
}

class COrgTreeCtrl {
public:
    static constexpr int kNations = 29;
    static constexpr int kImageWidth = 18;

    struct Item {
        std::string text;
        int image = -1; // -1: none
        int selectedImage = -1;
        const OrgNode* data = nullptr;
        int parent = 0;
        std::vector<int> children;
        bool expanded = false;
    };

    COrgTreeCtrl(std::string title, const OwnedList<OrgNode>& organisation);
    virtual ~COrgTreeCtrl();
    COrgTreeCtrl(const COrgTreeCtrl&) = delete;
    COrgTreeCtrl& operator=(const COrgTreeCtrl&) = delete;

    // The tree view (a control of the shown dialog) the items show in; the
    // items there are rebuilt by FillTree. Null detaches.
    void Attach(platform::ui::IDialogControls* controls, int controlId);

    void SetPlatoonTypes(const PlatoonTypeList* types) { m_platoonTypes = types; }
    void SetPresentOnly(bool on) { m_presentOnly = on; }
    void SetByNation(bool on) { m_byNation = on; }
    void SetPlatoonTypeLeaves(bool on) { m_platoonTypeLeaves = on; }
    void SetSideHidden(int side, bool hidden)
    {
        if (side == 0 || side == 1)
            m_sideHidden[side] = hidden;
    }

    // The images: the strip cut into images of that width, `mask` shown
    // transparent. True when there was an image list before.
    bool LoadImageList(const platform::gfx::Surface& strip, int imageWidth, platform::gfx::Pixel mask);
    bool HasImageList() const { return m_hasImages; }
    // A fresh, empty item map.
    void ResetItemMap();
    void FillTree();
    // The item's image and selected image, in the tree view too.
    void ShowItemImage(int item, int image);
    // The node's image number; below 0 leaves the item's image as it is.
    virtual int GetItemImage(const OrgNode& node) const;
    const OrgNode* GetSelectedItemData() const;
    // Removes the item and its children, and the map entry of its node.
    void DeleteTreeItem(int item);
    // The node's item: through the map when there is one, else by a
    // depth-first search from the root; 0 when not found.
    int FindOrgItem(const OrgNode* node) const;

    // ---- the model ----
    int Root() const { return m_root; }
    const Item* GetItem(int item) const;
    std::vector<int> Children(int item) const;
    int ItemCount() const { return int(m_items.size()) - m_deleted; }
    int GetSelectedItem() const;
    // Selects the item (in the tree view too).
    void SelectItem(int item);
    // The tree view's selection changed: the model follows it.
    void OnSelectionChanged();

private:
    int InsertItem(int parent, const std::string& text, int image, const OrgNode* data);
    void InsertOrgNode(const OrgNode& node, int parent);
    void SetItemImage(int item, int image);
    void Mirror(int item, int controlParent);

    std::string m_title;
    const OwnedList<OrgNode>& m_organisation;
    const PlatoonTypeList* m_platoonTypes = nullptr;
    bool m_hasImages = false;
    platform::gfx::Surface m_imageStrip;
    int m_imageWidth = kImageWidth;
    platform::gfx::Pixel m_imageMask = 0;
    // Keyed by node id: ids run well past the number of top-level nodes.
    std::optional<std::unordered_map<std::int32_t, int>> m_itemMap;
    bool m_presentOnly = false;
    bool m_byNation = false;
    bool m_platoonTypeLeaves = false;
    bool m_sideHidden[2] = { false, false };

    // Items by handle - 1; a deleted one is left empty (parent -1).
    std::vector<Item> m_items;
    int m_deleted = 0;
    int m_root = 0;
    int m_selected = 0;

    platform::ui::IDialogControls* m_controls = nullptr;
    int m_controlId = 0;
    std::unordered_map<int, int> m_toControl;
    std::unordered_map<int, int> m_fromControl;
};
