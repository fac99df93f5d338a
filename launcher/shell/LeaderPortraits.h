#pragma once
// The campaign screens' commander portraits (one sheet a nation, 132 x 105
// portraits twelve to a row) and medal images "Medals<i>.bmp", by nation
// index 0..28; a slot whose file is missing stays empty and screens skip it.

#include <array>
#include <memory>
#include <string_view>

#include "launcher/shell/Image16.h"
#include "platform/core/Point.h"

class LeaderPortraits {
public:
    static constexpr int kSlots = 29;
    static constexpr int kPortraitWidth = 132;
    static constexpr int kPortraitHeight = 105;

    void Load(platform::Services& services);
    void Free();

    // Null outside 0..28 or where the file is missing.
    const Image16* Portraits(int nation) const;
    const Image16* Medal(int index) const;

    // The sheet's file of a slot; empty for slots without one.
    static std::string_view SheetFile(int nation);

private:
    std::array<std::unique_ptr<Image16>, kSlots> m_sheets;
    std::array<std::unique_ptr<Image16>, kSlots> m_medals;
};

// A picture that may be missing: null when no such file, else the image as
// loaded (with or without pixels).
std::unique_ptr<Image16> LoadOptionalImage(platform::Services& services, std::string_view path);

// The corner of a nation's 46 x 48 badge in the controls sheet; the shared
// badge for nations without one of their own.
platform::Point GetPortraitCell(int nation);
// The top-left of portrait p of a sheet.
platform::Point GetPortraitOrigin(int portrait);
