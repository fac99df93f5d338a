/*
 * Loads weapon records from a data file and answers range and fire-value queries for a platoon
 * type through the type's weapon pointer. Each record takes two lines: a letter, an id and the
 * values against hard targets by range, then the values against soft targets. Loading builds a new
 * list and puts it in place only when the whole file reads, and the file's time is held only then,
 * so an unchanged file is skipped and a failed one is tried again. Reload and CheckFilesChanged
 * cover the movement-cost data first, then the weapons.
 */
#include "model/GameWeapons.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "model/DataFile.h"
#include "model/TextScan.h"
#include "model/PlatoonType.h"

namespace {

using Values = std::array<std::int32_t, WeaponRecord::kMaxRange>;

// Range r reads slot r - 1; e.g. range 0 and range 1 both read slot 0, and a range beyond the
// table gives 0.
int ValueAt(const Values& values, int range)
{
    // Range 0 (the firer's own hex) fires as range 1.
    if (range == 0)
        range = 1;
    if (range < 1 || range > WeaponRecord::kMaxRange)
        return 0;
    return values[range - 1];
}

// Scans from the far end, so gaps don't matter: values {5, 0, 3, 0...} with Positive give 3. Gives
// 0 when no value passes.
template <typename Test> int LargestRange(const Values& values, Test test)
{
    for (int range = WeaponRecord::kMaxRange; range >= 1; --range)
        if (test(values[range - 1]))
            return range;
    return 0;
}

// Scans from range 1 upward; with {0, 0, 4...} and Positive this gives 3.
template <typename Test> int SmallestRange(const Values& values, Test test)
{
    for (int range = 1; range <= WeaponRecord::kMaxRange; ++range)
        if (test(values[range - 1]))
            return range;
    return 0;
}

// Gives a value, not a range, and it may be negative: {-1, 6...} gives -1.
int FirstNonZero(const Values& values)
{
    for (std::int32_t value : values)
        if (value != 0)
            return value;
    return 0;
}

bool Positive(std::int32_t value) { return value > 0; }
// A soft value of -1 counts for GetSmokeRange; Positive rejects it, so such a range is no fire
// range.
bool Smoke(std::int32_t value) { return value == -1; }

// Reads values for ranges 1, 2, 3... until the text ends or stops being a
// number; the rest stay 0. The number of values read.
int ReadValues(std::istream& in, Values& values)
{
    int count = 0;
    for (std::int32_t& value : values) {
        std::int32_t read = 0;
        if (!(in >> read))
            break;
        // A value is stored only after a good read, so the slot after the last number keeps its 0.
        value = read;
        ++count;
    }
    return count;
}

// A null type gives null here, so every CGameWeapons query below gives 0 for it.
const WeaponRecord* WeaponOf(const PlatoonType* type) { return type ? type->m_weapon : nullptr; }

} // namespace

int WeaponRecord::GetHardValue(int range) const { return ValueAt(m_hardValue, range); }
int WeaponRecord::GetSoftValue(int range) const { return ValueAt(m_softValue, range); }
int WeaponRecord::GetMaxRangeVsHard() const { return LargestRange(m_hardValue, Positive); }
int WeaponRecord::GetMaxRangeVsSoft() const { return LargestRange(m_softValue, Positive); }
int WeaponRecord::GetSmokeRange() const { return LargestRange(m_softValue, Smoke); }
int WeaponRecord::GetMinRangeVsHard() const { return SmallestRange(m_hardValue, Positive); }
int WeaponRecord::GetMinRangeVsSoft() const { return SmallestRange(m_softValue, Positive); }
int WeaponRecord::GetFirstHardValue() const { return FirstNonZero(m_hardValue); }
int WeaponRecord::GetFirstSoftValue() const { return FirstNonZero(m_softValue); }

bool WeaponRecord::ParseLines(std::string_view first, std::string_view second)
{
    std::istringstream head { std::string(first) };
    char letter = 0;
    // The letter is read (past white space) and then not used.
    if (!(head >> letter))
        return false;
    // Leading zeros are skipped so that the id always reads as decimal; zeros
    // that are the whole id make id 0 (the next number is the first value).
    bool zeros = false;
    while (head.peek() == '0') {
        head.get();
        zeros = true;
    }
    std::int32_t id = 0;
    // "A007 5" skips the zeros, reads id 7, then 5 as the first value; "A0 5" finds a blank after
    // the zeros, so id stays 0 and 5 is the first value.
    const bool digitFollows = IsDigitChar(static_cast<char>(head.peek()));
    if ((!zeros || digitFollows) && !(head >> id))
        return false;

    // Built apart and assigned whole, so a false return leaves this record as it was.
    WeaponRecord record;
    record.m_weaponId = id;
    record.m_hardCount = ReadValues(head, record.m_hardValue);
    std::istringstream tail { std::string(second) };
    record.m_softCount = ReadValues(tail, record.m_softValue);
    *this = record;
    return true;
}

CGameWeapons::CGameWeapons() { LoadWeapons(); }

const char* CGameWeapons::Reload()
{
    // Movement costs reload first; an error from them stops the weapons from reloading.
    if (const char* error = CGameMovementCosts::Reload())
        return error;
    LoadWeapons();
    return nullptr;
}

const WeaponRecord* CGameWeapons::FindWeapon(std::int32_t id) const
{
    // The first record with the id wins; a later duplicate is never found.
    for (const WeaponRecord& record : m_weapons)
        if (record.m_weaponId == id)
            return &record;
    return nullptr;
}

int CGameWeapons::GetMinimumRange(const PlatoonType* type)
{
    const WeaponRecord* weapon = WeaponOf(type);
    // A side with no positive value gives 0, and so the minimum is 0: hard none, soft 2 gives 0.
    return weapon ? std::min(weapon->GetMinRangeVsHard(), weapon->GetMinRangeVsSoft()) : 0;
}

int CGameWeapons::GetMaximumRange(const PlatoonType* type)
{
    const WeaponRecord* weapon = WeaponOf(type);
    return weapon ? std::max(weapon->GetMaxRangeVsHard(), weapon->GetMaxRangeVsSoft()) : 0;
}

int CGameWeapons::GetMaxRangeVsHard(const PlatoonType* type)
{
    const WeaponRecord* weapon = WeaponOf(type);
    return weapon ? weapon->GetMaxRangeVsHard() : 0;
}

int CGameWeapons::GetMaxRangeVsSoft(const PlatoonType* type)
{
    const WeaponRecord* weapon = WeaponOf(type);
    return weapon ? weapon->GetMaxRangeVsSoft() : 0;
}

int CGameWeapons::GetSmokeRange(const PlatoonType* type)
{
    const WeaponRecord* weapon = WeaponOf(type);
    return weapon ? weapon->GetSmokeRange() : 0;
}

int CGameWeapons::GetMinRangeVsHard(const PlatoonType* type)
{
    const WeaponRecord* weapon = WeaponOf(type);
    return weapon ? weapon->GetMinRangeVsHard() : 0;
}

int CGameWeapons::GetMinRangeVsSoft(const PlatoonType* type)
{
    const WeaponRecord* weapon = WeaponOf(type);
    return weapon ? weapon->GetMinRangeVsSoft() : 0;
}

int CGameWeapons::GetNominalFirepower(const PlatoonType* type)
{
    const WeaponRecord* weapon = WeaponOf(type);
    // The larger first non-zero value of the two sides; e.g. hard 8 and soft 5 give 8.
    return weapon ? std::max(weapon->GetFirstHardValue(), weapon->GetFirstSoftValue()) : 0;
}

int CGameWeapons::GetFirstValueVsHard(const PlatoonType* type)
{
    const WeaponRecord* weapon = WeaponOf(type);
    return weapon ? weapon->GetFirstHardValue() : 0;
}

int CGameWeapons::GetFirstValueVsSoft(const PlatoonType* type)
{
    const WeaponRecord* weapon = WeaponOf(type);
    return weapon ? weapon->GetFirstSoftValue() : 0;
}

int CGameWeapons::GetFireValueVsHard(const PlatoonType* type, int range)
{
    const WeaponRecord* weapon = WeaponOf(type);
    return weapon ? weapon->GetHardValue(range) : 0;
}

int CGameWeapons::GetFireValueVsSoft(const PlatoonType* type, int range)
{
    const WeaponRecord* weapon = WeaponOf(type);
    return weapon ? weapon->GetSoftValue(range) : 0;
}

void CGameWeapons::LoadWeapons()
{
    const auto time = m_weaponFileTime.Watch(kWeaponFileName);
    // A file the watch did not find would not open either: the search of the
    // folder for its name is not made twice.
    if (!time || m_weaponFileTime.Holds(kWeaponFileName, time))
        return;

    std::ifstream in = OpenDataFile(kWeaponFileName);
    if (!in.is_open())
        return;

    // An early return below keeps the old list and holds no time, so the next load reads the file
    // again.
    WeaponList weapons;
    std::string first;
    std::string second;
    for (;;) {
        if (!ReadScrambledContentLine(in, first)) {
            // The plain end of the file ends the list; anything else is a
            // line that could not be read.
            if (!in.eof())
                return;
            break;
        }
        WeaponRecord record;
        // A first line without its second, or a pair that won't parse, abandons the whole load.
        if (!ReadScrambledLine(in, second) || !record.ParseLines(first, second))
            return;
        weapons.Append(record);
    }
    m_weapons = std::move(weapons);
    // Held only after the list is in place, so a later Holds with the same time skips the file.
    m_weaponFileTime.Hold(kWeaponFileName, time);
}

bool CGameWeapons::CheckFilesChanged()
{
    // Kept in a variable so that both checks run every time: a || alone could skip one of them.
    const bool changed = CGameMovementCosts::CheckFilesChanged();
    return m_weaponFileTime.CheckChanged() || changed;
}
