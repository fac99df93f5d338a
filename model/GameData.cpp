/*
 * Holds the battle's data on top of the weapon layer. The constructor registers each per-hex grid
 * with m_grids, giving the value an emptied hex takes, then sizes them all to the map, so later
 * Allocate, Empty and HasSize calls reach every grid at once. Reload runs the weapon layer's
 * reload, then binds platoon types, reads the map, brings the grids to the map's size and reads
 * the organisation file. ResetBattle restores the battle's defaults while file names, file times,
 * platoon types and callbacks stay.
 */
#include "model/GameData.h"

#include <sstream>
#include <unordered_map>

#include "model/DataFile.h"
#include "model/Geometry.h"

namespace {

// Sets every limit of both sides, each class and each counter, to 3; the constructor and
// ResetBattle both call it, so a reset battle starts with the same limits as a new object.
void SetUnitLimits(int (&limits)[2][3][3])
{
    for (auto& side : limits)
        for (auto& kind : side)
            for (int& limit : kind)
                limit = 3;
}

} // namespace

CGameData::CGameData()
{
    SetUnitLimits(m_unitLimits);
    // Platoon types load before AllocateGrids, which sizes m_losses by their count; a load error
    // is kept instead of failing construction.
    m_startupError = m_platoonTypes.LoadAll(".");
    // Each grid's second argument is its empty value; the mark grids use -1, meaning no side laid
    // a mark.
    m_grids.Register(m_stacks, UnitList());
    m_grids.Register(m_wrecks, 0);
    m_grids.Register(m_airStrikeValue, 0);
    m_grids.Register(m_airStrikeSide, -1);
    m_grids.Register(m_hexFlags, 0);
    m_grids.Register(m_hexValue, 0);
    for (auto& grid : m_contact)
        m_grids.Register(grid, ContactCell());
    m_grids.Register(m_objectives, ObjectiveCell());
    m_grids.Register(m_phaseBytes, 0);
    m_grids.Register(m_smokeMark, -1);
    m_grids.Register(m_starshellMark, -1);
    m_grids.Register(m_fireMark, -1);
    m_grids.Register(m_pontoons, PontoonCell());
    m_grids.Register(m_damagedBridges, HexSideSet());
    m_grids.Register(m_arrivalMarks, ArrivalMark());
    AllocateGrids(m_map.GetWidth(), m_map.GetHeight());
}

CGameData::~CGameData() = default;

const char* CGameData::Reload()
{
    // A weapon error returns before the map or any binding is touched.
    if (const char* error = CGameWeapons::Reload())
        return error;
    BindPlatoonTypes();
    m_mapFileTime.Watch(m_mapFileName.view());
    // A map error is held, not returned at once: costs, bindings and grids still follow, but the
    // organisation file is then skipped and the map error is returned.
    const char* mapError = ReadMapFile();
    // The movement costs follow the map's theme: a map of another region
    // than the one the costs were read for brings its own costs.
    LoadMovementCosts();
    // Binding again after LoadMovementCosts points each type's movement rows into the costs just
    // read.
    BindPlatoonTypes();
    // The battle is gone before a reload, every hex of every grid emptied
    // with it: grids of the map's size already are what a remake would give.
    if (m_grids.HasSize(m_map.GetWidth(), m_map.GetHeight()))
        m_losses.assign(static_cast<std::size_t>(m_platoonTypes.Count()), 0);
    else
        AllocateGrids(m_map.GetWidth(), m_map.GetHeight());
    m_orgFileTime.Watch(m_orgFileName.view());
    const char* orgError = mapError ? nullptr : ReadOrgFile();
    return mapError ? mapError : orgError;
}

bool CGameData::HexHasUnits(int column, int row) const
{
    // Contains is tested first, so a hex off the grid reads as no units instead of being indexed.
    return m_stacks.Contains(column, row) && !m_stacks.At(column, row).IsEmpty();
}

bool CGameData::IsSideHidden(int) const { return false; }

bool CGameData::CheckFilesChanged()
{
    // Every file is tested, so that each new time is kept at once.
    bool changed = CGameWeapons::CheckFilesChanged();
    // CheckChanged stands left of ||, so it runs even when changed is already true; swapped, it
    // would short-circuit and leave the new time unrecorded.
    changed = m_mapFileTime.CheckChanged() || changed;
    changed = m_orgFileTime.CheckChanged() || changed;
    return changed;
}

void CGameData::ResetBattle()
{
    m_version = kCurrentVersion;
    m_title = String();
    m_orgTree.ClearMarks();
    m_grids.Empty();
    m_missionType = 0;
    m_pendingFire.Free();
    m_airPower[0] = m_airPower[1] = 0;
    m_ammo[0] = m_ammo[1] = 80;
    std::fill(m_losses.begin(), m_losses.end(), 0);
    m_terrain = TerrainConditions();
    m_visibility = 20;
    m_firstSide = 0;
    std::fill(std::begin(m_thresholds), std::end(m_thresholds), 0);
    m_aiPercent[0] = m_aiPercent[1] = 100;
    m_offMapUnits.Free();
    m_reinforcements.Free();
    m_releases.Free();
    m_eliminated.Free();
    m_exited.Free();
    m_trailer = 1;
    m_advantage = 0;
    m_options = 0;
    SetUnitLimits(m_unitLimits);
    // -1 marks an empty slot, which RecordSideNation fills.
    for (auto& side : m_sideNations)
        side[0] = side[1] = -1;
    m_aircraftPool.Free();
    ClearAircraftPicks();
    m_night = 0;
    m_starshells[0] = m_starshells[1] = 0;
}

void CGameData::ResetBattleState()
{
    ResetBattle();
    // The last move is of the battle being replaced, and its unit copies point
    // to organisation nodes that a reload may free.
    m_lastMove.reset();
}

void CGameData::BindPlatoonTypes()
{
    // The first record of each id, as FindWeapon gives it, without a list
    // search per type.
    std::unordered_map<std::int32_t, const WeaponRecord*> weapons;
    // emplace leaves an existing key alone, so for a repeated id the first record wins.
    for (const WeaponRecord& weapon : m_weapons)
        weapons.emplace(weapon.m_weaponId, &weapon);
    for (PlatoonType* type : m_platoonTypes) {
        const auto found = weapons.find(static_cast<std::int32_t>(type->m_id));
        // A type whose id matches no weapon record gets a null weapon.
        type->m_weapon = found == weapons.end() ? nullptr : found->second;
        BindMovementRows(*type);
    }
}

void CGameData::AllocateGrids(int width, int height)
{
    m_grids.Allocate(width, height);
    m_losses.assign(static_cast<std::size_t>(m_platoonTypes.Count()), 0);
}

const char* CGameData::ReadMapFile() { return m_map.LoadMapFile(m_mapFileName.view()); }

const char* CGameData::ReadOrgFile()
{
    // A battle that names no organisation file is not an error.
    if (m_orgFileName.IsEmpty())
        return nullptr;
    std::string text;
    switch (ReadDataFileText(m_orgFileName.view(), text)) {
    case DataFileRead::kNotOpened:
        return kOrgOpenErrorText;
    case DataFileRead::kReadError:
        return kOrgReadErrorText;
    case DataFileRead::kRead:
        break;
    }
    // Same bytes and a tree whose fingerprint has not changed give no re-read; before any
    // successful read m_orgTreeSource is empty and never equal.
    if (m_orgTreeSource == text && m_orgTree.Fingerprint() == m_orgTreeFingerprint)
        return nullptr;
    std::istringstream in(text);
    // On a failed parse the source and fingerprint are kept, so the next call parses again.
    if (!m_orgTree.Read(in))
        return kOrgReadErrorText;
    m_orgTreeSource = std::move(text);
    m_orgTreeFingerprint = m_orgTree.Fingerprint();
    return nullptr;
}

void CGameData::RecordSideNation(int nation)
{
    // Default side 0 uses the first pair; any other side uses the second.
    int* nations = m_sideNations[DefaultSideOfNation(nation) == 0 ? 0 : 1];
    if (nation == nations[0] || nation == nations[1])
        return;
    // Example: {-1,-1} with 5 gives {5,-1}; then 3 gives {3,5}; then 4 gives {3,4}, dropping 5;
    // then 7 leaves it unchanged.
    if (nations[0] == -1 || nation < nations[0]) {
        nations[1] = nations[0];
        nations[0] = nation;
    } else if (nations[1] == -1 || nation < nations[1]) {
        nations[1] = nation;
    }
}

// Assigning the unique_ptr destroys any callback set before.
void CGameData::SetMoveCallback(std::unique_ptr<CCallback> callback) { m_moveCallback = std::move(callback); }

void CGameData::SetPlacementCallback(std::unique_ptr<CCallback> callback) { m_placementCallback = std::move(callback); }
