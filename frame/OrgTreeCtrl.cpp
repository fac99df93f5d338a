/*
 * Builds a model of the organisation as numbered items and mirrors it into a dialog's tree
 * control. Items live in m_items, each handle being its index plus one, with 0 meaning none or the
 * invisible top; a deleted item stays in place as a blank with parent -1, so handles never shift
 * and GetItem rejects it. FillTree rebuilds everything from the organisation, grouped under nation
 * items when m_byNation is set, then Mirror copies the model into the control and records the
 * two-way handle maps m_toControl and m_fromControl that the selection, image and delete calls
 * use. m_itemMap, when present, finds items by node id.
 */
#include "frame/OrgTreeCtrl.h"

#include <algorithm>

#include "model/Geometry.h"
#include "model/PlatoonType.h"
#include "platform/ui/Dialog.h"

COrgTreeCtrl::COrgTreeCtrl(std::string title, const OwnedList<OrgNode>& organisation)
    : m_title(std::move(title))
    , m_organisation(organisation)
{
}

COrgTreeCtrl::~COrgTreeCtrl() = default;

void COrgTreeCtrl::Attach(platform::ui::IDialogControls* controls, int controlId)
{
    m_controls = controls;
    m_controlId = controlId;
    m_toControl.clear();
    m_fromControl.clear();
}

bool COrgTreeCtrl::LoadImageList(const platform::gfx::Surface& strip, int imageWidth, platform::gfx::Pixel mask)
{
    const bool had = m_hasImages;
    // Images count as loaded only when the strip holds at least one whole image; the previous
    // state is returned.
    m_hasImages = imageWidth > 0 && strip.Width() >= imageWidth;
    m_imageStrip = strip;
    m_imageWidth = imageWidth;
    m_imageMask = mask;
    if (m_controls && m_hasImages)
        m_controls->TreeSetImages(m_controlId, strip, imageWidth, mask);
    return had;
}

// emplace installs a fresh empty map, so later fills index items by node id.
void COrgTreeCtrl::ResetItemMap() { m_itemMap.emplace(); }

int COrgTreeCtrl::GetItemImage(const OrgNode& node) const
{
    // By nation each node gets its level's image (level 0 gives 1); otherwise its nation's image,
    // nation 0 giving 9, the same image the nation items use.
    return m_byNation ? node.m_level + 1 : node.GetNation() + 9;
}

const COrgTreeCtrl::Item* COrgTreeCtrl::GetItem(int item) const
{
    // Handle 0, out-of-range handles and deleted blanks (parent -1) all give null; the root, with
    // parent 0, passes.
    if (item <= 0 || item > int(m_items.size()) || m_items[std::size_t(item - 1)].parent < 0)
        return nullptr;
    return &m_items[std::size_t(item - 1)];
}

std::vector<int> COrgTreeCtrl::Children(int item) const
{
    // Item 0 stands for the top, whose only child is the root, if there is one.
    if (item == 0)
        return m_root ? std::vector<int> { m_root } : std::vector<int> {};
    const Item* found = GetItem(item);
    return found ? found->children : std::vector<int> {};
}

int COrgTreeCtrl::InsertItem(int parent, const std::string& text, int image, const OrgNode* data)
{
    Item item;
    item.text = text;
    item.image = image;
    item.selectedImage = image;
    item.data = data;
    item.parent = parent;
    m_items.push_back(std::move(item));
    // The handle is the new size, so the first item is 1.
    const int handle = int(m_items.size());
    // Parent 0 means a top-level item, with no child list to join.
    if (parent)
        m_items[std::size_t(parent - 1)].children.push_back(handle);
    return handle;
}

void COrgTreeCtrl::SetItemImage(int item, int image)
{
    Item& target = m_items[std::size_t(item - 1)];
    target.image = image;
    target.selectedImage = image;
}

void COrgTreeCtrl::ShowItemImage(int item, int image)
{
    // Unknown or deleted items are ignored; the control is touched only when the item was
    // mirrored.
    if (!GetItem(item))
        return;
    SetItemImage(item, image);
    const auto shown = m_toControl.find(item);
    if (m_controls && shown != m_toControl.end())
        m_controls->TreeSetImage(m_controlId, shown->second, image, image);
}

void COrgTreeCtrl::FillTree()
{
    // Handles restart at 1, so any handle kept from an earlier fill is stale.
    m_items.clear();
    m_deleted = 0;
    m_selected = 0;
    m_root = InsertItem(0, m_title, m_hasImages ? 0 : -1, nullptr);
    std::vector<int> nationItems;
    if (m_byNation) {
        for (int n = 0; n < kNations; ++n) {
            const int item = InsertItem(m_root, NationName(n), m_hasImages ? n + 9 : -1, nullptr);
            m_items[std::size_t(item - 1)].expanded = true;
            nationItems.push_back(item);
        }
    }
    for (const OrgNode* node : m_organisation) {
        int parent = m_root;
        if (m_byNation) {
            const int nation = node->GetNation();
            // When grouping by nation, a node whose nation lies outside 0 to kNations-1 is left
            // out.
            if (nation < 0 || nation >= kNations)
                continue;
            parent = nationItems[std::size_t(nation)];
        }
        InsertOrgNode(*node, parent);
    }
    // Nations left without children are deleted, leaving blanks in m_items.
    for (int item : nationItems)
        if (m_items[std::size_t(item - 1)].children.empty())
            DeleteTreeItem(item);
    m_items[std::size_t(m_root - 1)].expanded = true;
    if (m_controls) {
        // The control is cleared from handle 0 and both maps emptied before the whole model is
        // copied in again from the root.
        m_controls->TreeDelete(m_controlId, 0);
        m_toControl.clear();
        m_fromControl.clear();
        Mirror(m_root, 0);
    }
}

void COrgTreeCtrl::InsertOrgNode(const OrgNode& node, int parent)
{
    const int side = node.GetSide();
    // Skipped: nodes with mark 0 when m_presentOnly is set, nodes with side -1, and nodes of a
    // hidden side 0 or 1; skipping a formation also skips every node below it.
    if ((m_presentOnly && node.m_mark == 0) || side == -1 || ((side == 0 || side == 1) && m_sideHidden[side]))
        return;
    const int item = InsertItem(parent, node.m_nodeName.str(), -1, nullptr);
    // Normally the node's item carries the data and the map entry; in platoon-type mode the leaf
    // carries the data while the map points at the node's item, its parent.
    if (!m_platoonTypeLeaves) {
        m_items[std::size_t(item - 1)].data = &node;
        if (m_itemMap)
            (*m_itemMap)[node.m_id] = item;
    }
    if (m_hasImages) {
        const int image = GetItemImage(node);
        if (image >= 0)
            SetItemImage(item, image);
    }
    if (const FormationNode* formation = node.AsFormation()) {
        for (const OrgNode* child : formation->m_children)
            InsertOrgNode(*child, item);
    } else if (m_platoonTypeLeaves && m_platoonTypes) {
        // A node whose type code is not found gets no leaf and no map entry.
        if (const PlatoonType* type = m_platoonTypes->FindById(node.m_code)) {
            InsertItem(item, type->m_name.str(), m_hasImages ? node.m_level + 1 : -1, &node);
            if (m_itemMap)
                (*m_itemMap)[node.m_id] = item;
        }
    }
}

void COrgTreeCtrl::Mirror(int item, int controlParent)
{
    const Item& shown = m_items[std::size_t(item - 1)];
    // The node pointer travels as the control item's integer data.
    const int handle = m_controls->TreeAppend(m_controlId, controlParent, shown.text, shown.image, shown.selectedImage,
        reinterpret_cast<std::intptr_t>(shown.data));
    m_toControl[item] = handle;
    m_fromControl[handle] = item;
    for (int child : shown.children)
        Mirror(child, handle);
    if (shown.expanded)
        m_controls->TreeExpand(m_controlId, handle);
}

void COrgTreeCtrl::DeleteTreeItem(int item)
{
    const Item* found = GetItem(item);
    if (!found)
        return;
    const OrgNode* node = found->data;
    // In platoon-type mode the node sits on the first child leaf, so its map entry is found there.
    if (m_platoonTypeLeaves && !found->children.empty())
        node = m_items[std::size_t(found->children.front() - 1)].data;
    if (node && m_itemMap)
        m_itemMap->erase(node->m_id);
    if (m_controls) {
        const auto it = m_toControl.find(item);
        if (it != m_toControl.end())
            m_controls->TreeDelete(m_controlId, it->second);
    }
    // The item is unlinked from its parent; deleting the root (parent 0) leaves no root.
    if (found->parent > 0) {
        auto& siblings = m_items[std::size_t(found->parent - 1)].children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    } else {
        m_root = 0;
    }
    // Iterative walk over the subtree: each item is blanked with parent -1, counted in m_deleted,
    // dropped from the selection and removed from both handle maps.
    std::vector<int> doomed { item };
    while (!doomed.empty()) {
        const int next = doomed.back();
        doomed.pop_back();
        Item& gone = m_items[std::size_t(next - 1)];
        doomed.insert(doomed.end(), gone.children.begin(), gone.children.end());
        gone = Item {};
        gone.parent = -1;
        ++m_deleted;
        if (m_selected == next)
            m_selected = 0;
        if (const auto it = m_toControl.find(next); it != m_toControl.end()) {
            m_fromControl.erase(it->second);
            m_toControl.erase(it);
        }
    }
}

int COrgTreeCtrl::FindOrgItem(const OrgNode* node) const
{
    if (!node)
        return 0;
    // With an id map the lookup is one find; without one, a depth-first search from the root looks
    // for the item holding this node.
    if (m_itemMap) {
        const auto it = m_itemMap->find(node->m_id);
        return it == m_itemMap->end() ? 0 : it->second;
    }
    std::vector<int> pending;
    if (m_root)
        pending.push_back(m_root);
    while (!pending.empty()) {
        const int item = pending.back();
        pending.pop_back();
        const Item& found = m_items[std::size_t(item - 1)];
        if (found.data == node)
            return item;
        // Children are pushed in reverse so the first child is taken first.
        pending.insert(pending.end(), found.children.rbegin(), found.children.rend());
    }
    return 0;
}

int COrgTreeCtrl::GetSelectedItem() const { return GetItem(m_selected) ? m_selected : 0; }

const OrgNode* COrgTreeCtrl::GetSelectedItemData() const
{
    const Item* item = GetItem(m_selected);
    return item ? item->data : nullptr;
}

void COrgTreeCtrl::SelectItem(int item)
{
    // An invalid handle selects nothing, and the control is then told 0.
    m_selected = GetItem(item) ? item : 0;
    if (m_controls) {
        const auto it = m_toControl.find(m_selected);
        m_controls->TreeSelect(m_controlId, it == m_toControl.end() ? 0 : it->second);
    }
}

void COrgTreeCtrl::OnSelectionChanged()
{
    if (!m_controls)
        return;
    // Reads the control's selection back as a model handle; a control item with no mirror gives 0.
    const auto it = m_fromControl.find(m_controls->TreeSelection(m_controlId));
    m_selected = it == m_fromControl.end() ? 0 : it->second;
}
