// The map themes' own pictures: every family that carries a region's look
// exists for every theme in every size the views read, on the plain file's
// grid, and is drawn in the theme's look.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>
#include <string>

#include "tests/tools/art/ArtToolRun.h"
#include "tools/art/ArtPainter.h"
#include "tools/art/TerrainLook.h"

namespace {

using platform::gfx::Pixel;
using platform::gfx::Surface;

constexpr const char* kThemePrefixes[] = { "MED-", "DES-", "TRO-", "TEM-" };

struct ThemedFamily {
    const char* stem;
    bool twoD; // "2d" and "1d"; else "3d", "4d" and "5d"
    bool everyTheme; // else the Mediterranean and the desert only
};
constexpr ThemedFamily kThemedFamilies[]
    = { { "Brown", true, true }, { "Green", true, true }, { "Terrain", true, true }, { "Brown", false, true },
          { "Green", false, true }, { "Terrain", false, true }, { "GreenTrees", false, true },
          { "BrownTrees", false, false }, { "Unpaved", false, false }, { "Sides", false, false } };

TEST(ThemedArtTest, EveryThemedFamilyExistsInEverySizeOnThePlainFilesGrid)
{
    const ArtLayout layout = DemoLayout();
    for (const char* prefix : kThemePrefixes)
        for (const ThemedFamily& family : kThemedFamilies) {
            if (!family.everyTheme && std::string(prefix) != "MED-" && std::string(prefix) != "DES-")
                continue;
            const auto sizes
                = family.twoD ? std::vector<std::string> { "2d", "1d" } : std::vector<std::string> { "3d", "4d", "5d" };
            for (const std::string& size : sizes) {
                const std::string plainName = std::string(family.stem) + size + ".bmp";
                const std::string name = prefix + plainName;
                const ArtEntry* themed = layout.Find(name);
                const ArtEntry* plain = layout.Find(plainName);
                ASSERT_NE(themed, nullptr) << name;
                ASSERT_NE(plain, nullptr) << plainName;
                EXPECT_EQ(themed->width, plain->width) << name;
                EXPECT_EQ(themed->height, plain->height) << name;
                EXPECT_EQ(themed->cellWidth, plain->cellWidth) << name;
                EXPECT_EQ(themed->cellHeight, plain->cellHeight) << name;
                EXPECT_EQ(themed->recipe, plain->recipe) << name;
                EXPECT_EQ(themed->argument, plain->argument) << name;
                EXPECT_EQ(themed->divisor, plain->divisor) << name;
                if (themed->divisor != 1) {
                    EXPECT_EQ(themed->source, prefix + plain->source) << name;
                }
            }
        }
}

TEST(ThemedArtTest, TheThemeComesFromTheFileNamesPrefix)
{
    EXPECT_EQ(art::ThemeOfFile("DES-Brown3d.bmp"), 2);
    EXPECT_EQ(art::ThemeOfFile("med-terrain2d.bmp"), 1);
    EXPECT_EQ(art::ThemeOfFile("TEM-Sides4d.bmp"), 4);
    EXPECT_EQ(art::ThemeOfFile("Brown3d.bmp"), -1);
    EXPECT_EQ(art::ThemeOfFile("DES-"), -1) << "a prefix with no name";
    EXPECT_EQ(art::ThemeOfFile("DESBrown3d.bmp"), -1);
}

// The mean colour of a picture's drawn pixels.
std::array<double, 3> MeanColour(const Surface& s)
{
    std::array<double, 3> sum {};
    long n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const Pixel p = s.GetPixel(x, y) & 0xFFFFFF;
            if (p == (art::kKey & 0xFFFFFF))
                continue;
            sum[0] += platform::gfx::RedOf(p);
            sum[1] += platform::gfx::GreenOf(p);
            sum[2] += platform::gfx::BlueOf(p);
            ++n;
        }
    for (double& c : sum)
        c /= double(n ? n : 1);
    return sum;
}

// The soils carry most of a region's look: each theme draws its brown and
// green soils well apart from the plain ones (the 3D soils come from the
// same colours).
TEST(ThemedArtTest, EachThemeDrawsItsSoilsInItsOwnColours)
{
    const ArtLayout layout = DemoLayout();
    const art::IconKinds kinds;
    for (const char* plainName : { "Brown2d.bmp", "Green2d.bmp" }) {
        std::string error;
        const ArtEntry* plain = layout.Find(plainName);
        ASSERT_NE(plain, nullptr);
        const auto original = MeanColour(art::DrawArtEntry(*plain, 1, false, nullptr, kinds, error));
        for (const char* prefix : kThemePrefixes) {
            const ArtEntry* themed = layout.Find(prefix + std::string(plainName));
            ASSERT_NE(themed, nullptr);
            const auto look = MeanColour(art::DrawArtEntry(*themed, 1, false, nullptr, kinds, error));
            const double apart = std::hypot(look[0] - original[0], look[1] - original[1], look[2] - original[2]);
            EXPECT_GT(apart, 15.0) << prefix << plainName;
        }
    }
}

} // namespace

namespace {

// North-west Europe's dry ground is its summer's (July's demo): its open
// ground (the rows of the elevation levels) reads as green meadows in both
// views, while the desert's stays sand and the Mediterranean's dry earth.
TEST(ThemedArtTest, NorthWestEuropesDryGroundIsGreenAndTheDesertsSand)
{
    const ArtLayout layout = DemoLayout();
    const art::IconKinds kinds;
    // The mean colour of the sheet's rows above `height`.
    const auto mean = [&](const std::string& name, int height) {
        std::string error;
        const ArtEntry* entry = layout.Find(name);
        EXPECT_NE(entry, nullptr) << name;
        if (!entry)
            return std::array<double, 3> {};
        const Surface sheet = art::DrawArtEntry(*entry, 1, false, nullptr, kinds, error);
        Surface open(sheet.Width(), height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < sheet.Width(); ++x)
                open.SetPixel(x, y, sheet.GetPixel(x, y));
        return MeanColour(open);
    };
    // 2D: thirteen levels of 32 pixels; 3D: five shades of 124.
    for (const auto& [name, height] : { std::pair { "Brown2d.bmp", 13 * 32 }, { "Brown3d.bmp", 5 * 124 } }) {
        const auto summer = mean(name, height);
        EXPECT_GT(summer[1], summer[0] + 10) << name << ": green over red";
        EXPECT_GT(summer[1], summer[2] + 40) << name << ": green over blue";
        for (const char* dry : { "DES-", "MED-" }) {
            const auto other = mean(dry + std::string(name), height);
            EXPECT_GT(other[0], other[1]) << dry << name << ": red over green";
        }
    }
}

} // namespace
