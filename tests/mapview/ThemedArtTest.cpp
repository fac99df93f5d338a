// The built pictures give each map theme its own look: a map of a theme is
// drawn from the theme's soil files in every view, found by their prefix,
// and a map of no theme, or of the north-west European one, from the plain
// files.

#include "tests/mapview/MapViewFixture.h"

namespace {

class ThemedArtTest : public MapViewTest {
protected:
    // Only the soils of the diagnostic art, linked: the view reads nothing
    // else it needs here, and every theme change reloads what it finds.
    void SetUp() override
    {
        namespace fs = std::filesystem;
        MakeMap(8, 8);
        m_soils = std::make_unique<TempDir>();
        for (const auto& entry : fs::directory_iterator(VL_DIAGNOSTIC_ART_DIR)) {
            const std::string name = entry.path().filename().string();
            const std::size_t dash = name.find('-');
            const std::string plain = dash == 3 ? name.substr(4) : name;
            for (const char* stem : { "Brown", "Green", "Mud", "Snow" })
                if (plain.size() == std::string(stem).size() + 6 && plain.starts_with(stem) && plain.ends_with("d.bmp"))
                    fs::create_symlink(entry.path(), m_soils->Path(name));
        }
        m_art = m_soils->Path();
    }
    std::unique_ptr<TempDir> m_soils;
};

TEST_F(ThemedArtTest, EachThemesMapIsDrawnFromItsOwnSoilsInEveryView)
{
    struct Case {
        int region;
        int soil; // 0 brown, 1 green
        int mode;
        const char* file;
    };
    const Case cases[] = {
        { 2, 0, 1, "DES-Brown2d.bmp" },
        { 2, 0, 2, "DES-Brown1d.bmp" },
        { 2, 0, 0, "DES-Brown3d.bmp" },
        { 2, 0, 3, "DES-Brown4d.bmp" },
        { 2, 0, 4, "DES-Brown5d.bmp" },
        { 2, 1, 0, "DES-Green3d.bmp" },
        { 2, 2, 0, "Mud3d.bmp" }, // mud (and snow) keep the plain pictures
        { 1, 1, 2, "MED-Green1d.bmp" },
        { 3, 1, 3, "TRO-Green4d.bmp" },
        { 4, 0, 4, "TEM-Brown5d.bmp" },
        { 0, 0, 0, "Brown3d.bmp" },
        { -1, 1, 1, "Green2d.bmp" },
    };
    for (const Case& c : cases) {
        m_game.m_map.SetRegion(c.region);
        m_game.m_terrain = { c.soil, 0, 0, 0 };
        Show(c.mode);
        EXPECT_EQ(CellAtHex(1, 1).file, c.file) << "theme " << c.region << ", mode " << c.mode;
    }
}

} // namespace
