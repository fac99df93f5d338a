/*
 * Reads one menu bar from an XRC text into a tree of MenuItem values and lets callers relabel,
 * re-key or renumber items by command id. ParseXrc parses the XML, finds the named wxMenuBar
 * object and walks its object children recursively, so submenus become nested item lists in
 * document order. Every lookup goes through Find, a depth-first search in menu order whose first
 * match wins, and which never matches an id of 0 or below. Each setter bumps the revision only
 * when a stored value really differs, so repeating a call leaves the revision unchanged.
 */
#include "platform/ui/MenuModel.h"

#include <cctype>
#include <charconv>

#include "platform/ui/XmlTree.h"

namespace platform::ui {

namespace {

    // Only a name that is wholly a positive decimal number counts: "42" gives 42, while "", "42a",
    // "0", "-5" or a value too large for int give nothing.
    std::optional<int> NumericName(const XmlElement& element)
    {
        const std::string* name = element.Attribute("name");
        if (!name || name->empty())
            return std::nullopt;
        int value = 0;
        const auto [end, ec] = std::from_chars(name->data(), name->data() + name->size(), value);
        if (ec != std::errc() || end != name->data() + name->size() || value <= 0)
            return std::nullopt;
        return value;
    }

    // Object children without a class, or of an unknown class, are skipped. The first item without
    // an id stops the whole read with `error` set, leaving `out` partly filled.
    bool ReadMenu(const XmlElement& menu, std::vector<MenuItem>& out, std::string& error)
    {
        for (const XmlElement& child : menu.children) {
            if (child.name != "object")
                continue;
            const std::string* cls = child.Attribute("class");
            if (!cls)
                continue;
            MenuItem item;
            if (*cls == "separator") {
                item.separator = true;
            } else if (*cls == "wxMenu") {
                item.submenu = true;
                item.label = child.ChildText("label");
                // A failure inside a nested submenu is passed up unchanged, ending the read at
                // every level.
                if (!ReadMenu(child, item.children, error))
                    return false;
            } else if (*cls == "wxMenuItem") {
                const auto id = NumericName(child);
                if (!id) {
                    error = "menu item without a numeric id: " + child.ChildText("label");
                    return false;
                }
                item.id = *id;
                item.label = child.ChildText("label");
                // Only the exact text "1" makes the item checkable.
                item.checkable = child.ChildText("checkable") == "1";
            } else {
                continue;
            }
            out.push_back(std::move(item));
        }
        return true;
    }

    // Pre-order: a submenu's items follow the items before it, and ids of 0 are left out.
    // Duplicate ids are kept as often as they appear.
    void CollectIds(const std::vector<MenuItem>& items, std::vector<int>& ids)
    {
        for (const MenuItem& item : items) {
            if (item.id)
                ids.push_back(item.id);
            CollectIds(item.children, ids);
        }
    }

    // Returns the first match in menu order, searching each item's children before its later
    // siblings.
    MenuItem* FindIn(std::vector<MenuItem>& items, int id)
    {
        for (MenuItem& item : items) {
            if (item.id == id)
                return &item;
            if (MenuItem* found = FindIn(item.children, id))
                return found;
        }
        return nullptr;
    }

    // Lower case, without mnemonic marks, '-' between a modifier and its key
    // read as '+'.
    std::string Folded(std::string_view text)
    {
        std::string out;
        for (const char c : text)
            if (c != '&')
                out.push_back(c == '-' ? '+' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        return out;
    }

} // namespace

std::string MenuItem::ShownKey() const
{
    if (keyText.empty())
        return {};
    std::string named(1, '(');
    named.append(Folded(keyText)).push_back(')');
    // Both texts are folded, so the key "Ctrl+N" becomes "(ctrl+n)", which is found in "&Next
    // (Ctrl-N)" folded to "next (ctrl+n)"; the key is then not shown.
    return Folded(label).find(named) == std::string::npos ? keyText : std::string();
}

// On failure returns nothing, with `error` set by the XML parser, by the missing bar or by an item
// without a numeric id.
std::optional<MenuModel> MenuModel::ParseXrc(std::string_view xrc, std::string_view barName, std::string& error)
{
    const auto root = ParseXml(xrc, error);
    if (!root)
        return std::nullopt;
    const XmlElement* object = root->FindObject("wxMenuBar", barName);
    if (!object) {
        error = "no menu bar named " + std::string(barName);
        return std::nullopt;
    }
    MenuModel model;
    if (!ReadMenu(*object, model.m_top, error))
        return std::nullopt;
    return model;
}

const MenuItem* MenuModel::FindItem(int id) const { return const_cast<MenuModel*>(this)->Find(id); }

// Separators and submenus carry id 0, so this guard keeps them from ever being found or changed by
// id.
MenuItem* MenuModel::Find(int id) { return id > 0 ? FindIn(m_top, id) : nullptr; }

std::vector<int> MenuModel::AllIds() const
{
    std::vector<int> ids;
    CollectIds(m_top, ids);
    return ids;
}

bool MenuModel::SetTopLabel(std::size_t index, std::string label)
{
    if (index >= m_top.size())
        return false;
    if (m_top[index].label != label) {
        m_top[index].label = std::move(label);
        ++m_revision;
    }
    return true;
}

// The member pointer picks which text is compared and replaced, so SetItemLabel and SetItemKey
// share one rule for changes.
bool MenuModel::SetItemText(int id, std::string MenuItem::*text, std::string value)
{
    MenuItem* item = Find(id);
    if (!item)
        return false;
    if (item->*text != value) {
        item->*text = std::move(value);
        ++m_revision;
    }
    return true;
}

bool MenuModel::SetItemLabel(int id, std::string label) { return SetItemText(id, &MenuItem::label, std::move(label)); }

bool MenuModel::SetItemKey(int id, std::string keyText)
{
    return SetItemText(id, &MenuItem::keyText, std::move(keyText));
}

bool MenuModel::ReplaceItem(int id, int newId, std::string label)
{
    MenuItem* item = Find(id);
    if (!item)
        return false;
    // After a change the item answers to `newId`; a later call with the old id fails unless
    // another item still carries it.
    if (item->id != newId || item->label != label) {
        item->id = newId;
        item->label = std::move(label);
        ++m_revision;
    }
    return true;
}

} // namespace platform::ui
