#pragma once
// The menu bar as data: read from the program's menu resource (XRC, item
// names are the numeric command ids), relabelled and re-numbered by the
// frame, shown by the host. Every change bumps the revision, so the host
// knows when to rebuild the toolkit's menus.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct MenuItem {
    int id = 0; // 0 for separators and submenus
    std::string label;
    std::string keyText; // the item's key, shown beside it ("Ctrl+N"); empty for none
    bool checkable = false;
    bool separator = false;
    bool submenu = false;
    std::vector<MenuItem> children;

    // The key shown beside the item: its key, unless its label names it
    // already ("&General Help (F1)", "&Next (Ctrl-N)"), where it would show
    // twice.
    std::string ShownKey() const;
};

class MenuModel {
public:
    // The menu bar of that name in the XRC text; nothing with the reason.
    static std::optional<MenuModel> ParseXrc(std::string_view xrc, std::string_view barName, std::string& error);

    const std::vector<MenuItem>& TopMenus() const { return m_top; }
    const MenuItem* FindItem(int id) const;
    // Every command id in menu order.
    std::vector<int> AllIds() const;
    // False when the index or id is unknown.
    bool SetTopLabel(std::size_t index, std::string label);
    bool SetItemLabel(int id, std::string label);
    bool SetItemKey(int id, std::string keyText);
    // The item takes a new id and label (the turn menu's Next Turn / Next);
    // it keeps its key.
    bool ReplaceItem(int id, int newId, std::string label);
    int Revision() const { return m_revision; }

private:
    MenuItem* Find(int id);
    // One of the item's texts changed, the revision bumped when it differs.
    bool SetItemText(int id, std::string MenuItem::*text, std::string value);
    std::vector<MenuItem> m_top;
    int m_revision = 0;
};

} // namespace platform::ui
