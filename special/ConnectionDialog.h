#pragma once
// "ConnectionDialog": the way to reach the other players, chosen from the
// session's connection list.

#include "special/EntryListDialog.h"
#include "special/NetSession.h"

class CConnectionDialog : public CEntryListDialog<ConnectionEntry> {
public:
    CConnectionDialog()
        : CEntryListDialog("ConnectionDialog")
    {
    }

    void SetConnections(std::vector<ConnectionEntry> list) { SetEntries(std::move(list)); }
    std::optional<ConnectionEntry> GetSelectedConnection() const { return SelectedEntry(); }

private:
    std::string NameOf(const ConnectionEntry& entry) const override { return entry.name; }
};
