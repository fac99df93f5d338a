/*
 * Builds the artillery list's entries and texts from the game, and later checks whether each
 * entry's unit is still where it was found. Fill adds the plotted missions first, then the
 * indirect-fire units. Add stores the unit's type and organisation node beside the node address
 * and appends the line to both the text list and the control. PlaceOf walks the hex stack or
 * off-map list to confirm that the node still holds the same unit, and FindUnit turns the address
 * back into a unit only after that check.
 */
#include "frame/ArtilleryListBox.h"

#include <sstream>

#include "ai/Game.h"
#include "model/HexMap.h"
#include "model/PlatoonType.h"

namespace {

bool FiresIndirectly(const PlacedUnit& unit)
{
    return unit.m_type && (unit.m_type->m_targetFlags & kTargetIndirect) != 0;
}

int SideOf(const PlacedUnit& unit) { return unit.m_type ? unit.m_type->GetSide() : -1; }

} // namespace

void CArtilleryListBox::Clear()
{
    m_entries.clear();
    m_texts.clear();
    // The control is emptied together with both vectors, so item indexes and entry indexes stay
    // equal.
    ResetContent();
}

void CArtilleryListBox::ShowItems()
{
    ResetContent();
    for (const std::string& text : m_texts)
        AddString(text);
}

void CArtilleryListBox::Fill()
{
    Clear();
    CGame& game = m_game;
    const int side = game.m_map.GetSide();
    // The plotted missions first, with their places in the game's list.
    int place = 0;
    for (const PendingFire& record : game.m_pendingFire) {
        ++place;
        const PlacedUnit* unit = game.IsPlottedFireValid(record);
        if (!unit || SideOf(*unit) != side)
            continue;
        ArtilleryMission entry;
        entry.column = record.fromColumn;
        entry.row = record.fromRow;
        entry.pendingPlace = place;
        // When no node matches the unit, entry.node stays null and PlaceOf later reports the entry
        // gone.
        if (game.m_stacks.Contains(record.fromColumn, record.fromRow)) {
            for (const UnitNode* node = game.m_stacks.At(record.fromColumn, record.fromRow).Head(); node;
                 node = node->next)
                if (&node->value == unit)
                    entry.node = node;
        } else {
            entry.offMap = true;
            for (const OffMapUnitList::Node* node = game.m_offMapUnits.Head(); node; node = node->next)
                if (&node->value.unit == unit)
                    entry.node = node;
        }
        Add(entry, *unit);
    }
    // Then every indirect-fire unit of the side's hexes, column by column.
    const int width = game.m_map.GetWidth();
    const int height = game.m_map.GetHeight();
    // A unit with a plotted mission in one of these hexes is listed again here as its own entry,
    // with pendingPlace 0.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            if (game.SideInHex(x, y) != side)
                continue;
            for (const UnitNode* node = game.m_stacks.At(x, y).Head(); node; node = node->next) {
                if (!FiresIndirectly(node->value))
                    continue;
                ArtilleryMission entry;
                entry.node = node;
                entry.column = x;
                entry.row = y;
                Add(entry, node->value);
            }
        }
}

void CArtilleryListBox::Add(const ArtilleryMission& entry, const PlacedUnit& unit)
{
    ArtilleryMission kept = entry;
    // The type and organisation node read now are the identity PlaceOf checks later.
    kept.type = unit.m_type;
    kept.orgNode = unit.m_node;
    m_entries.push_back(kept);
    String hex;
    HexLocationText(hex, entry.column, entry.row);
    std::ostringstream text;
    if (entry.pendingPlace > 0)
        text << "* ";
    text << '[' << unit.m_strength << "] " << unit.GetShortName().str() << hex.str();
    m_texts.push_back(text.str());
    AddString(m_texts.back());
}

void CArtilleryListBox::RemoveAt(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_entries.erase(m_entries.begin() + index);
    m_texts.erase(m_texts.begin() + index);
    // The whole control is refilled from m_texts, so its items keep the same order as the entries.
    ShowItems();
}

int CArtilleryListBox::PlaceOf(const ArtilleryMission& entry) const
{
    CGame& game = m_game;
    int place = 0;
    // The node found must still hold the recorded type and organisation node; a node now holding a
    // different unit counts as gone (0).
    if (entry.offMap) {
        for (OffMapUnitList::Node* node = game.m_offMapUnits.Head(); node; node = node->next) {
            ++place;
            if (node == entry.node)
                return node->value.unit.m_type == entry.type && node->value.unit.m_node == entry.orgNode ? place : 0;
        }
        return 0;
    }
    // A hex with no stack gives 0 before At is reached.
    if (!game.m_stacks.Contains(entry.column, entry.row))
        return 0;
    for (UnitNode* node = game.m_stacks.At(entry.column, entry.row).Head(); node; node = node->next) {
        ++place;
        if (node == entry.node)
            return node->value.m_type == entry.type && node->value.m_node == entry.orgNode ? place : 0;
    }
    return 0;
}

PlacedUnit* CArtilleryListBox::FindUnit(const ArtilleryMission& entry) const
{
    const int place = PlaceOf(entry);
    if (place == 0)
        return nullptr;
    // The node is in the list: reading it is safe now.
    if (entry.offMap)
        return &static_cast<OffMapUnitList::Node*>(const_cast<void*>(entry.node))->value.unit;
    return &static_cast<UnitNode*>(const_cast<void*>(entry.node))->value;
}

const PlacedUnit* CArtilleryListBox::GetUnitAt(int index) const
{
    return index >= 0 && index < Count() ? FindUnit(At(index)) : nullptr;
}

bool CArtilleryListBox::IsItemDisabled(int index) const
{
    const PlacedUnit* unit = GetUnitAt(index);
    const ArtilleryMission* entry = unit ? &At(index) : nullptr;
    // The entry is read only once its unit is found, so a stale index is greyed without reaching
    // CheckFirerTerrain.
    return !unit || !m_game.CheckFirerTerrain(*unit, entry->column, entry->row, true);
}
