#pragma once
// "SessionDialog": the game to join, chosen from the sessions found on the
// connection.

#include "special/EntryListDialog.h"
#include "special/NetSession.h"

class CSessionDialog : public CEntryListDialog<SessionEntry> {
public:
    CSessionDialog()
        : CEntryListDialog("SessionDialog")
    {
    }

    void SetSessions(std::vector<SessionEntry> list) { SetEntries(std::move(list)); }
    std::optional<SessionEntry> GetSelectedSession() const { return SelectedEntry(); }

private:
    std::string NameOf(const SessionEntry& entry) const override { return entry.name.str(); }
};
