#pragma once
// The Artillery Dialog ("Dialog18"): a modeless list of the side to move's
// plotted missions and indirect-fire units, made hidden with the frame.
// Selecting an entry makes it the pending mission, which the next fire
// click on the map fires; its two callbacks tell the frame of a new
// selection and of a wish to see the entry's unit.

#include <memory>
#include <optional>

#include "frame/ArtilleryListBox.h"
#include "model/Callback.h"
#include "platform/ui/Dialog.h"

class CGame;

class CArtilleryDialog : public platform::ui::Dialog {
public:
    static constexpr int kList = 101;
    static constexpr int kLocate = 102;

    CArtilleryDialog(CGame& game, platform::ui::DialogHost& host);
    ~CArtilleryDialog() override;

    void SetCallbacks(std::unique_ptr<CCallback> selection, std::unique_ptr<CCallback> locate);
    // Made hidden; false when the template cannot be loaded.
    bool Create();
    void Destroy();

    // Rebuilds the list from the game, places the dialog and shows it with
    // entries or hides it without; whether it has entries.
    bool Refill();
    // The selected entry while the dialog is open (stale entries dropped
    // first).
    std::optional<ArtilleryMission> GetPendingMission();
    // The list read again from the game while the dialog is open, so that a
    // mission just plotted shows at once with its "*"; the entry selected
    // stays selected (no selection callback: the pending unit is the same).
    void ShowPlottedMissions();
    // The selected entry taken out after its mission fired.
    void RemoveSelectedMission();
    // Not open any more, and hidden.
    void Close();
    // Drops every entry whose unit is no longer where the list found it, as
    // RemoveSelectedMission drops one; true when the selected entry was
    // among them (the selection callback has run then).
    bool DropStaleEntries();

    bool IsOpen() const { return m_open; }
    bool IsShown() const;
    CArtilleryListBox& List() { return m_list; }
    int Selection() const;

    void OnInitDialog() override;
    bool OnCommand(int id) override;
    void OnListNotice(int id, platform::ui::ListNotice notice) override;
    void OnOk() override;
    void OnCancel() override;
    void OnDestroy() override;

private:
    void Select(int index);
    void NotifySelection();
    void NotifyLocate();

    platform::ui::DialogHost& m_host;
    CArtilleryListBox m_list;
    bool m_open = false;
    bool m_notifying = false;
    int m_selection = -1;
    std::unique_ptr<CCallback> m_selectionCallback;
    std::unique_ptr<CCallback> m_locateCallback;
};
