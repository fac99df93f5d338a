#pragma once
// The kind of unit a counter picture shows, chosen from the platoon types
// that use the picture: each icon number of a nation shows one kind, so the
// art tool reads the platoon sources and draws every used icon cell with the
// picture of its kind.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "model/PlatoonType.h"

namespace art {

enum class UnitKind {
    None, // no platoon type uses the icon: the cell stays empty
    Rifle, // rifle or grenadier platoon
    Engineer,
    MachineGun,
    Mortar,
    AntiTankGun,
    FieldGun, // field gun or howitzer
    Tank,
    AssaultGun, // assault gun, tank destroyer, self-propelled gun
    ArmouredCar,
    HalfTrack,
    TrackedCarrier,
    Truck,
    PrimeMover,
    Car, // jeep, light car
    Leader,
    Headquarters,
    Boat,
    Aircraft,
};
inline constexpr int kUnitKindCount = static_cast<int>(UnitKind::Aircraft) + 1;

// "rifle platoon", "tank" ...: for messages.
std::string_view UnitKindName(UnitKind kind);

// The kind of a platoon type, from its id's category, class letter, map
// symbol, movement, carrying and fire flags. Never None.
UnitKind KindOfPlatoonType(const PlatoonType& type);

// The icon numbers of the demo's platoon files and the kind each shows.
struct IconUse {
    UnitKind kind = UnitKind::None;
    std::uint32_t firstType = 0; // the first type that uses it, for messages
};
// Picture icons are numbered 0..kIconsPerNation-1 within a nation.
inline constexpr int kIconsPerNation = 36;

// The unit picture files of the 3D views, by the types' picture names: the
// kind and nation of the first type that names it, and whether any type
// naming it carries or tows (it then has a second picture too).
struct PictureUse {
    UnitKind kind = UnitKind::None;
    int nation = 0;
    bool carries = false;
};

class IconKinds {
public:
    // Adds a type's icon. False, with the reason, when the icon number is out
    // of range or another kind already uses it in the same nation.
    bool Add(const PlatoonType& type, std::string& error);
    // Every type of a plain platoon source (one type a line, as in data/);
    // `file` names it in the error. False at the first bad line or clash.
    bool AddPlatoonText(std::string_view text, std::string_view file, std::string& error);
    // The same for a file; a file that will not read is an error.
    bool AddPlatoonFile(const std::filesystem::path& file, std::string& error);

    // The kind that icon shows; None when no type uses it.
    UnitKind KindOf(int nation, int icon) const;
    // The kind of a platoon type added; None for one never added.
    UnitKind KindOfType(std::uint32_t id) const
    {
        const auto it = m_typeKinds.find(id);
        return it == m_typeKinds.end() ? UnitKind::None : it->second;
    }
    const std::map<std::pair<int, int>, IconUse>& Uses() const { return m_uses; }
    // Null for a name no type uses.
    const PictureUse* PictureOf(std::string_view name) const;
    const std::map<std::string, PictureUse, std::less<>>& Pictures() const { return m_pictures; }

private:
    std::map<std::string, PictureUse, std::less<>> m_pictures;
    std::map<std::pair<int, int>, IconUse> m_uses; // (nation, icon)
    std::map<std::uint32_t, UnitKind> m_typeKinds;
};

} // namespace art
