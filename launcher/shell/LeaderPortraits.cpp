/*
 * Loads and looks up the campaign screens' commander portrait sheets and medal images by nation
 * slot, and works out where a nation's badge and a portrait sit in their pictures. Load fills both
 * arrays of slots through LoadOptionalImage, so a missing file leaves a null slot that Portraits
 * and Medal hand back as null. Load must run before the lookups return anything.
 */
#include "launcher/shell/LeaderPortraits.h"

#include <string>

namespace {

// One entry per slot, indexed by nation; a slot with no name gets no portrait sheet.
constexpr std::array<std::string_view, LeaderPortraits::kSlots> kSheets = { "RussianLeaders.bmp", "GermanLeaders.bmp",
    "ItalianLeaders.bmp", "RomanianLeaders.bmp", "HungarianLeaders.bmp", "FinnishLeaders.bmp", "", "PolishLeaders.bmp",
    "FrenchLeaders.bmp", "BritishLeaders.bmp", "AmericanLeaders.bmp", "", "", "", "", "", "", "", "", "", "",
    "JapaneseLeaders.bmp", "IsraeliLeaders.bmp", "EgyptianLeaders.bmp", "IraqiLeaders.bmp", "JordanianLeaders.bmp",
    "SyrianLeaders.bmp", "LebaneseLeaders.bmp", "ArabLiberationArmyLeaders.bmp" };

} // namespace

std::string_view LeaderPortraits::SheetFile(int nation)
{
    return nation >= 0 && nation < kSlots ? kSheets[std::size_t(nation)] : std::string_view();
}

std::unique_ptr<Image16> LoadOptionalImage(platform::Services& services, std::string_view path)
{
    if (!services.assets.Exists(path))
        return nullptr;
    return std::make_unique<Image16>(services, path);
}

void LeaderPortraits::Load(platform::Services& services)
{
    // Load may run again, so the earlier pictures are dropped first.
    Free();
    for (int i = 0; i < kSlots; ++i) {
        if (!SheetFile(i).empty())
            m_sheets[std::size_t(i)] = LoadOptionalImage(services, SheetFile(i));
        // Medals are tried for every slot, even one without a sheet; slot 7 looks for
        // "Medals7.bmp".
        m_medals[std::size_t(i)] = LoadOptionalImage(services, "Medals" + std::to_string(i) + ".bmp");
    }
}

void LeaderPortraits::Free()
{
    for (auto& sheet : m_sheets)
        sheet.reset();
    for (auto& medal : m_medals)
        medal.reset();
}

const Image16* LeaderPortraits::Portraits(int nation) const
{
    return nation >= 0 && nation < kSlots ? m_sheets[std::size_t(nation)].get() : nullptr;
}

const Image16* LeaderPortraits::Medal(int index) const
{
    return index >= 0 && index < kSlots ? m_medals[std::size_t(index)].get() : nullptr;
}

// Nation 5 gives { 46 * 3, 292 } = { 138, 292 }; nations 20 and 22 share one cell, as do 21 and
// 23; nation 0 and anything outside the listed ranges get { 357, 200 }.
platform::Point GetPortraitCell(int nation)
{
    if (nation == 1)
        return { 286, 200 };
    if (nation >= 2 && nation <= 10)
        return { 46 * (nation - 2), 292 };
    if (nation >= 11 && nation <= 19)
        return { 46 * (nation - 11), 338 };
    if (nation == 20 || nation == 22)
        return { 0, 384 };
    if (nation == 21 || nation == 23)
        return { 46, 384 };
    if (nation >= 24 && nation <= 28)
        return { 92 + 46 * (nation - 24), 384 };
    return { 357, 200 };
}

platform::Point GetPortraitOrigin(int portrait)
{
    // Twelve portraits to a row: portrait 14 is column 2 of row 1, at { 264, 105 }.
    return { (portrait % 12) * LeaderPortraits::kPortraitWidth, (portrait / 12) * LeaderPortraits::kPortraitHeight };
}
