#pragma once
// The Artillery Dialog ("Dialog18"): a modeless list of the side to move's
// plotted missions and indirect-fire units. Selecting an entry makes it the
// pending mission, which the next fire click on the map fires.

#include <functional>
#include <optional>
#include <vector>

#include "model/PlacedUnit.h"
#include "platform/ui/Dialog.h"

class CGameData;
class PlatoonType;

// What an entry of the list holds: the unit's list node with its hex (an
// off-map unit's: its off-map list entry and firing hex), the type and
// organisation node read when the list was filled, and the entry's 1-based
// place in the game's pending-fire list (0 for a unit with no plotted
// mission). The node is an address only: it is compared, never read, until
// the unit is found again where it was.
struct ArtilleryMission {
    const void* node = nullptr;
    bool offMap = false;
    int column = -1;
    int row = -1;
    int pendingPlace = 0;
    const PlatoonType* type = nullptr;
    const OrgNode* orgNode = nullptr;
};

class CArtilleryDialog : public platform::ui::Dialog {
public:
    static constexpr int kList = 101;
    static constexpr int kLocate = 102;

    CArtilleryDialog()
        : Dialog("Dialog18")
    {
    }

    // Rebuilds the list from the game, places the dialog and shows it with
    // entries or hides it without; whether it has entries.
    bool Refill();
    // The selected entry while the dialog is open.
    std::optional<ArtilleryMission> GetPendingMission();
    // The selected entry taken out after its mission fired.
    void RemoveSelectedMission();
    // Not open any more, and hidden.
    void Close();
    bool IsOpen() const { return m_open; }

private:
    bool m_open = false;
};
