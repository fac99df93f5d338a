#pragma once
// A modal choice of one entry of a list (a connection type, a session): the
// names in list box 101, the first selected when it opens; the selection is
// read back at every end. No selection gives the last entry, an empty list
// none.

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

template <typename Entry> class CEntryListDialog : public platform::ui::Dialog {
public:
    static constexpr int kList = 101;

    using Dialog::Dialog;

    void OnInitDialog() override
    {
        auto& controls = *Controls();
        controls.ListClear(kList);
        for (const Entry& entry : m_entries)
            controls.ListAdd(kList, NameOf(entry));
        if (!m_entries.empty())
            controls.SetListSelection(kList, 0);
        controls.SetFocus(kList);
    }
    void OnDestroy() override { m_selected = Controls()->GetListSelection(kList); }
    // A double click chooses as OK does.
    void OnListNotice(int id, platform::ui::ListNotice notice) override
    {
        if (id == kList && notice == platform::ui::ListNotice::DoubleClick)
            OnOk();
    }

    int SelectedIndex() const { return m_selected; }

protected:
    void SetEntries(std::vector<Entry> entries) { m_entries = std::move(entries); }
    std::optional<Entry> SelectedEntry() const
    {
        if (m_entries.empty())
            return std::nullopt;
        if (m_selected < 0 || m_selected >= int(m_entries.size()))
            return m_entries.back();
        return m_entries[std::size_t(m_selected)];
    }

private:
    virtual std::string NameOf(const Entry& entry) const = 0;

    std::vector<Entry> m_entries;
    int m_selected = -1;
};
