#include "tools/art/TerrainLook.h"

#include <cctype>
#include <string_view>

#include "model/HexMap.h"

namespace art {

namespace {

    using platform::gfx::Rgb;

    const TerrainLook kLooks[5] = {
        // North-west Europe: meadows and mixed woods, ploughed fields,
        // red-roofed villages. Its dry ground is the summer's: green grass
        // a little drier than the soft ground's of spring.
        { { Rgb(124, 148, 70), Rgb(104, 150, 66) }, { Rgb(130, 154, 74), Rgb(112, 160, 72) }, Rgb(110, 120, 60),
            TreeShape::Broadleaf, TreeShape::Broadleaf, { Rgb(40, 110, 40), Rgb(150, 110, 40), Rgb(110, 96, 80) },
            Rgb(40, 110, 40), Rgb(210, 196, 170), Rgb(190, 180, 170), Rgb(170, 70, 50), RoofShape::Pitched,
            Rgb(150, 130, 60), false, Rgb(124, 104, 70), Rgb(104, 140, 64), Rgb(96, 136, 60), Rgb(170, 130, 84),
            Rgb(110, 84, 56), Rgb(120, 90, 60), Rgb(34, 100, 34), Rgb(70, 150, 60), Rgb(170, 60, 40),
            Rgb(210, 190, 90) },
        // The Mediterranean: red earth and dry grass, olive groves on stone
        // terraces, pale stone villages under low tiled roofs.
        { { Rgb(192, 164, 122), Rgb(150, 152, 86) }, { Rgb(198, 170, 126), Rgb(156, 158, 90) }, Rgb(96, 104, 60),
            TreeShape::Olive, TreeShape::Olive, { Rgb(96, 118, 74), Rgb(140, 126, 70), Rgb(120, 108, 90) },
            Rgb(122, 140, 100), Rgb(226, 216, 190), Rgb(206, 196, 170), Rgb(184, 92, 56), RoofShape::Pitched,
            Rgb(196, 184, 156), true, Rgb(150, 100, 66), Rgb(150, 150, 90), Rgb(140, 140, 84), Rgb(214, 190, 150),
            Rgb(150, 120, 90), Rgb(170, 140, 100), Rgb(90, 112, 70), Rgb(120, 140, 100), Rgb(184, 92, 56),
            Rgb(200, 180, 140) },
        // The desert: sand and gravel, palm groves, low scrub, whitewashed
        // flat-roofed houses.
        { { Rgb(214, 184, 128), Rgb(196, 178, 118) }, { Rgb(220, 190, 132), Rgb(200, 184, 122) }, Rgb(120, 118, 70),
            TreeShape::Palm, TreeShape::Palm, { Rgb(70, 130, 50), Rgb(140, 130, 60), Rgb(130, 112, 80) },
            Rgb(80, 130, 50), Rgb(232, 224, 204), Rgb(214, 200, 170), Rgb(200, 186, 160), RoofShape::Flat,
            Rgb(150, 150, 70), false, Rgb(178, 148, 100), Rgb(206, 180, 126), Rgb(190, 166, 116), Rgb(232, 212, 168),
            Rgb(180, 150, 104), Rgb(170, 140, 96), Rgb(70, 130, 50), Rgb(90, 140, 60), Rgb(236, 230, 214),
            Rgb(120, 160, 70) },
        // The tropics: deep green growth on red earth, jungle, thatched huts.
        { { Rgb(146, 108, 72), Rgb(70, 134, 56) }, { Rgb(152, 112, 74), Rgb(76, 140, 60) }, Rgb(40, 100, 40),
            TreeShape::Jungle, TreeShape::Palm, { Rgb(24, 96, 40), Rgb(90, 110, 40), Rgb(100, 96, 70) },
            Rgb(40, 140, 40), Rgb(170, 140, 96), Rgb(190, 180, 160), Rgb(150, 120, 70), RoofShape::Thatch,
            Rgb(110, 150, 70), false, Rgb(130, 80, 50), Rgb(60, 130, 50), Rgb(56, 124, 48), Rgb(170, 100, 66),
            Rgb(110, 66, 44), Rgb(130, 80, 50), Rgb(20, 84, 36), Rgb(40, 130, 50), Rgb(150, 120, 70),
            Rgb(110, 170, 80) },
        // Temperate north: dark conifer forest, meadows, red wooden farms.
        { { Rgb(150, 134, 96), Rgb(88, 136, 70) }, { Rgb(156, 140, 100), Rgb(94, 146, 76) }, Rgb(70, 100, 60),
            TreeShape::Conifer, TreeShape::Broadleaf, { Rgb(30, 80, 50), Rgb(120, 100, 40), Rgb(90, 90, 80) },
            Rgb(60, 120, 50), Rgb(160, 50, 40), Rgb(200, 190, 170), Rgb(70, 70, 76), RoofShape::Pitched,
            Rgb(140, 130, 70), false, Rgb(110, 96, 70), Rgb(84, 130, 64), Rgb(80, 126, 60), Rgb(150, 120, 84),
            Rgb(96, 76, 56), Rgb(110, 86, 60), Rgb(24, 76, 44), Rgb(60, 130, 60), Rgb(160, 50, 40),
            Rgb(190, 180, 100) },
    };

} // namespace

int ThemeOfFile(std::string_view file)
{
    for (int theme = 0; theme < kRegionCount; ++theme) {
        const std::string_view prefix = TerrainThemePrefix(theme);
        if (file.size() <= prefix.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            same &= std::toupper(static_cast<unsigned char>(file[i])) == prefix[i];
        if (same)
            return theme;
    }
    return -1;
}

const TerrainLook& LookOfTheme(int theme) { return kLooks[theme >= 0 && theme < 5 ? theme : 0]; }

} // namespace art
