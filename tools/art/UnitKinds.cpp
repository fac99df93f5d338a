/*
 * Sorts platoon types into drawing kinds and records which kind each nation's icon slot and each
 * picture name is drawn as. KindOfPlatoonType runs a fixed series of tests on category, class
 * letter, map symbol and flags, and the first match wins. Carrier splits the remaining vehicles by
 * their running gear. IconKinds gathers types through Add, either directly or from platoon text or
 * a file, and rejects an icon slot claimed by two types of different kinds. KindOf and PictureOf
 * then answer lookups.
 */
#include "tools/art/UnitKinds.h"

#include <array>
#include <span>

#include "model/DataFile.h"
#include "model/TextScan.h"

namespace art {
namespace {

    // The movement flags the demo data gives its types (see data/README.md).
    constexpr std::uint32_t kHalfTracked = 0x4;
    constexpr std::uint32_t kTracked = 0x8;
    constexpr std::uint32_t kBoatMovement = 0x1000;
    // Carry flags: a towed gun; a carrier that tows or carries only guns.
    constexpr std::uint32_t kTowedGun = 0x4;
    // A mask, so a type with either carry bit counts as a gun carrier.
    constexpr std::uint32_t kTowsGuns = kCarryTows | kCarryOnlyHeavy;

    // The categories of an id that name a kind of their own.
    constexpr int kCategoryAircraft = 5;
    constexpr int kCategoryBoats = 6;

    // The map symbols that name a kind of their own.
    enum Symbol {
        // These values are compared with PlatoonType::SymbolIndex.
        kInfantry = 0,
        kEngineers = 1,
        kMachineGun = 2,
        kMortar = 3,
        kAntiTank = 4,
        kArmour = 5,
        kTankDestroyer = 6,
        kArmouredCarrier = 7,
        kReconnaissance = 8,
        kTransport = 9,
        kArtillery = 10,
        kBoat = 11,
        kAircraft = 12,
        kHeadquarters = 13,
    };

    // A vehicle that carries men or guns, by its running gear.
    UnitKind Carrier(const PlatoonType& t)
    {
        // A vehicle counts as a tower only when it carries or tows guns and carries no passengers.
        const bool tows = (t.m_carryFlags & kTowsGuns) != 0 && (t.m_carryFlags & kCarryPassengers) == 0;
        if (t.m_moveFlags & (kTracked | kHalfTracked)) {
            if (tows)
                return UnitKind::PrimeMover;
            // A type with both the tracked and the half-tracked bit counts as tracked.
            return (t.m_moveFlags & kTracked) ? UnitKind::TrackedCarrier : UnitKind::HalfTrack;
        }
        if (t.SymbolIndex() == kArmouredCarrier)
            return UnitKind::ArmouredCar;
        // Wheels: a lorry tows guns or goes no faster than one; a car does.
        if ((t.m_carryFlags & kTowsGuns) != 0 || t.m_movementAllowance < 60)
            return UnitKind::Truck;
        // A wheeled type with no gun bits and a movement allowance of 60 or more is a car. At 59
        // it would be a truck.
        return UnitKind::Car;
    }

} // namespace

std::string_view UnitKindName(UnitKind kind)
{
    // Indexed by the UnitKind value, so the names must keep the enum's order.
    static constexpr std::array<std::string_view, kUnitKindCount> kNames { "no unit", "rifle platoon", "engineers",
        "machine gun", "mortar", "anti-tank gun", "field gun", "tank", "assault gun", "armoured car", "half-track",
        "tracked carrier", "truck", "prime mover", "car", "leader", "headquarters", "boat", "aircraft" };
    const auto index = static_cast<std::size_t>(kind);
    // An index past the table falls back to "no unit".
    return index < kNames.size() ? kNames[index] : "no unit";
}

// The order of the tests decides overlaps. A kMortar symbol is a mortar before indirect fire is
// checked. A vehicle with indirect fire is an assault gun even under the artillery symbol.
UnitKind KindOfPlatoonType(const PlatoonType& t)
{
    const int category = t.GetCategory();
    const int symbol = t.SymbolIndex();
    const char letter = t.m_classLetter;
    if (category == kCategoryLeader)
        return UnitKind::Leader;
    if (category == kCategoryAircraft || letter == 'P' || symbol == kAircraft)
        return UnitKind::Aircraft;
    if (category == kCategoryBoats || letter == 'B' || symbol == kBoat || (t.m_moveFlags & kBoatMovement)
        || (t.m_carryFlags & kCarryBoats))
        return UnitKind::Boat;
    if (letter == 'H' || symbol == kHeadquarters)
        return UnitKind::Headquarters;
    // Indirect fire: a mortar carried by its crew, a gun that is not.
    if (symbol == kMortar)
        return UnitKind::Mortar;
    if (t.m_targetFlags & kTargetIndirect) {
        if (t.IsVehicle())
            return UnitKind::AssaultGun;
        return (t.m_moveFlags & kMoveFoot) ? UnitKind::Mortar : UnitKind::FieldGun;
    }
    if (letter == 'E' || symbol == kEngineers)
        return UnitKind::Engineer;
    if (symbol == kMachineGun)
        return UnitKind::MachineGun;
    if (symbol == kAntiTank || (t.m_carryFlags & kTowedGun) || letter == 'G')
        return UnitKind::AntiTankGun;
    if (symbol == kArtillery || letter == 'F')
        return UnitKind::FieldGun;
    if (symbol == kTankDestroyer)
        return UnitKind::AssaultGun;
    if (symbol == kArmour || letter == 'A')
        return UnitKind::Tank;
    if (symbol == kReconnaissance || letter == 'R') {
        if (t.m_moveFlags & kTracked)
            return UnitKind::Tank;
        return (t.m_moveFlags & kHalfTracked) ? UnitKind::HalfTrack : UnitKind::ArmouredCar;
    }
    // Every vehicle not caught by an earlier test is classed by its running gear.
    if (symbol == kArmouredCarrier || symbol == kTransport || letter == 'T' || t.IsVehicle())
        return Carrier(t);
    if (letter == 'W')
        return UnitKind::MachineGun;
    return UnitKind::Rifle;
}

// The picture entry keeps the kind and nation of the first type that names it, while carries
// collects the carrier and tow bits of every type using that picture. m_typeKinds keeps the last
// kind seen for an id, and m_uses keeps the first type per icon. All three are written before the
// icon clash check, so they remain even when Add returns false.
bool IconKinds::Add(const PlatoonType& type, std::string& error)
{
    const int nation = type.GetNation();
    const int icon = type.IconIndex();
    // Names a type as "P" followed by its id, for example 12 gives "P12".
    auto name = [](std::uint32_t id) {
        std::string text(1, 'P');
        text += std::to_string(id);
        return text;
    };
    if (icon < 0 || icon >= kIconsPerNation) {
        error = name(type.m_id);
        error += ": icon ";
        error += std::to_string(icon);
        error += " is outside 0..";
        error += std::to_string(kIconsPerNation - 1);
        return false;
    }
    const UnitKind kind = KindOfPlatoonType(type);
    PictureUse& picture
        = m_pictures.try_emplace(type.m_pictureName.str(), PictureUse { kind, nation, false }).first->second;
    picture.carries |= type.IsCarrier() || (type.m_carryFlags & kCarryTows) != 0;
    m_typeKinds[type.m_id] = kind;
    const auto [it, added] = m_uses.try_emplace({ nation, icon }, IconUse { kind, type.m_id });
    // Two types may share an icon only if they are drawn as the same kind.
    if (!added && it->second.kind != kind) {
        error = "icon ";
        error += std::to_string(icon);
        error += " of nation ";
        error += std::to_string(nation);
        error += " is used by ";
        error += name(it->second.firstType);
        error += " (";
        error += UnitKindName(it->second.kind);
        error += ") and ";
        error += name(type.m_id);
        error += " (";
        error += UnitKindName(kind);
        error += "): give one of them another icon";
        return false;
    }
    return true;
}

// Works on a copy because LineReader takes a writable span. Lines are numbered from 1, blank ones
// included, and reading stops at the first error.
bool IconKinds::AddPlatoonText(std::string_view text, std::string_view file, std::string& error)
{
    std::string copy(text);
    LineReader lines(std::span<char>(copy.data(), copy.size()));
    std::string_view line;
    int number = 0;
    while (lines.Next(line)) {
        ++number;
        if (IsBlankLine(line))
            continue;
        PlatoonType type;
        // When ReadRecord fails, Add is not called, so this default reason is the one reported.
        std::string reason = "no platoon type";
        if (type.ReadRecord(line) && Add(type, reason))
            continue;
        error = std::string(file) + " line " + std::to_string(number) + ": " + reason;
        return false;
    }
    // After the loop, a failed reader means the next line, number + 1, was too long.
    if (lines.Failed()) {
        error = std::string(file) + " line " + std::to_string(number + 1) + " is too long";
        return false;
    }
    return true;
}

bool IconKinds::AddPlatoonFile(const std::filesystem::path& file, std::string& error)
{
    std::string text;
    // Any read result other than kRead counts as a failure.
    if (ReadDataFileText(file.string(), text) != DataFileRead::kRead) {
        error = "cannot read " + file.string();
        return false;
    }
    return AddPlatoonText(text, file.string(), error);
}

UnitKind IconKinds::KindOf(int nation, int icon) const
{
    const auto it = m_uses.find({ nation, icon });
    // An icon that no added type uses gives UnitKind::None.
    return it == m_uses.end() ? UnitKind::None : it->second.kind;
}

const PictureUse* IconKinds::PictureOf(std::string_view name) const
{
    const auto it = m_pictures.find(name);
    // A name that no added type uses gives nullptr.
    return it == m_pictures.end() ? nullptr : &it->second;
}

} // namespace art
