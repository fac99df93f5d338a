#pragma once
// The Artillery Dialog's list: one entry per plotted mission of the side to
// move, then one per indirect-fire unit of its hexes, column by column. An
// entry names its unit by the list node the unit sat in when the list was
// filled; the unit is used only while that node is still in that hex's
// stack (or the off-map list) with the same type and organisation node,
// since a move copies a unit to a new node and fire can eliminate it.

#include <string>
#include <vector>

#include "frame/UnitListBox.h"
#include "model/PlacedUnit.h"

class CGame;

// What an entry of the list holds: the unit's list node with its hex (an
// off-map unit's: its off-map list entry and firing hex), the type and
// organisation node read when the list was filled, and the entry's 1-based
// place in the game's pending-fire list (0 for a unit with no plotted
// mission). The node is an address only: it is compared, never read.
struct ArtilleryMission {
    const void* node = nullptr;
    bool offMap = false;
    int column = -1;
    int row = -1;
    int pendingPlace = 0;
    const PlatoonType* type = nullptr;
    const OrgNode* orgNode = nullptr;
};

class CArtilleryListBox final : public CUnitListBox {
public:
    explicit CArtilleryListBox(CGame& game)
        : CUnitListBox(&game)
        , m_game(game)
    {
    }

    // The entries of the side to move, in item order, with their texts;
    // the list control (once subclassed) shows them.
    void Fill();
    void Clear();
    void RemoveAt(int index);
    int Count() const { return static_cast<int>(m_entries.size()); }
    const ArtilleryMission& At(int index) const { return m_entries[static_cast<std::size_t>(index)]; }
    const std::string& TextAt(int index) const { return m_texts[static_cast<std::size_t>(index)]; }

    // The entry's unit while it is where the list found it, else null.
    PlacedUnit* FindUnit(const ArtilleryMission& entry) const;
    // Its 1-based place in its hex's stack (or in the off-map list); 0 when
    // it is not there any more.
    int PlaceOf(const ArtilleryMission& entry) const;

    // The item's unit (null for a stale entry: nothing is drawn for it).
    const PlacedUnit* GetUnitAt(int index) const override;
    bool ShowsPictures() const override { return false; }
    // Greyed while the unit cannot fire indirectly from its hex now.
    bool IsItemDisabled(int index) const override;

private:
    void Add(const ArtilleryMission& entry, const PlacedUnit& unit);
    // The control's items from the entries.
    void ShowItems();

    CGame& m_game;
    std::vector<ArtilleryMission> m_entries;
    std::vector<std::string> m_texts;
};
