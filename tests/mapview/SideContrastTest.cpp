// The built 3D unit pictures tell the two sides apart, and stand out from
// every built soil, at each size the 3D views draw them (full, half and
// quarter, scaled as the views scale them).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "model/Geometry.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/Bmp.h"
#include "tools/art/ArtLayout.h"
#include "tools/art/ArtPainter.h"
#include "tools/art/UnitKinds.h"

namespace {

namespace fs = std::filesystem;
using platform::gfx::Pixel;
using platform::gfx::Surface;

// Mean colour distances (RGB, 0..441) a picture must keep at every size:
// from the mean colour of the other side's pictures, and, pixel by pixel,
// from the mean colour of each soil's level shades.
constexpr double kSideBound = 70;
constexpr double kSoilBound = 70;

// Channels are held as doubles so that means and distances are not truncated.
struct Colour {
    double r = 0, g = 0, b = 0;
};

double Distance(Colour a, Colour b)
{
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

Colour ColourOf(Pixel p)
{
    return { double(platform::gfx::RedOf(p)), double(platform::gfx::GreenOf(p)), double(platform::gfx::BlueOf(p)) };
}

// The drawn pixels of a picture (the key left out).
std::vector<Colour> Drawn(const Surface& s, platform::Rect r)
{
    // Only the low 24 bits are compared, so a key pixel that differs in its top byte still counts
    // as undrawn.
    std::vector<Colour> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if ((s.GetPixel(x, y) & 0xFFFFFF) != (art::kKey & 0xFFFFFF))
                out.push_back(ColourOf(s.GetPixel(x, y)));
    return out;
}

Colour Mean(const std::vector<Colour>& pixels)
{
    Colour m;
    for (const Colour& c : pixels) {
        m.r += c.r;
        m.g += c.g;
        m.b += c.b;
    }
    // With no pixels the divisor becomes 1 and the mean comes out black, not a division by zero.
    // Callers assert non-empty input before using the result.
    const double n = pixels.empty() ? 1.0 : double(pixels.size());
    return { m.r / n, m.g / n, m.b / n };
}

double MeanDistance(const std::vector<Colour>& pixels, Colour from)
{
    double sum = 0;
    for (const Colour& c : pixels)
        sum += Distance(c, from);
    return pixels.empty() ? 0 : sum / double(pixels.size());
}

// At den 1 the full-size picture is returned as is. Otherwise both sizes divide with truncation,
// so a 125-pixel width at den 4 becomes 31, and the whole source is stretched onto it.
Surface ScaledAsTheViewsScale(const Surface& full, int den)
{
    if (den == 1)
        return full;
    Surface out(full.Width() / den, full.Height() / den);
    platform::gfx::StretchBlit(out, out.Bounds(), full, full.Bounds());
    return out;
}

std::string ReadLayoutText()
{
    std::ifstream in(VL_ART_LAYOUT, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// side is 0 or 1; it indexes the per-side pixel pools and means below.
struct UnitSheet {
    std::string file;
    int side = 0;
    Surface picture;
};

TEST(SideContrastTest, EveryUnitPictureStandsApartFromTheOtherSideAndFromEverySoil)
{
    std::string error;
    const std::optional<ArtLayout> parsed = ParseArtLayout(ReadLayoutText(), error);
    ASSERT_TRUE(parsed) << error;
    const ArtLayout& layout = *parsed;
    art::IconKinds kinds;
    for (const std::string& file : layout.platoonFiles)
        ASSERT_TRUE(kinds.AddPlatoonFile(fs::path(VL_ART_LAYOUT).parent_path() / file, error)) << error;

    std::vector<UnitSheet> units;
    // The mean of each soil's level shades (rows 0-4), hex tops only, from
    // its quarter-size file: the same colours, a sixteenth of the reading.
    std::map<std::string, Colour> soils;
    for (const ArtEntry& entry : layout.entries) {
        // Soils come only from their quarter-size entries, while unit entries are taken at every
        // size listed.
        const bool soil = entry.divisor == 4 && entry.sourceRecipe == "soil3d";
        if (entry.recipe != "unit3d" && !soil)
            continue;
        Surface s;
        ASSERT_EQ(platform::gfx::ReadBmpFile(fs::path(VL_DATA_DIR) / entry.file, s), platform::gfx::BmpError::None)
            << entry.file;
        if (soil) {
            // A quarter-size row is a quarter of the full cell height, for example 124 / 4 = 31.
            // Only its top 86 / 4 = 21 lines are read, which is the hex top.
            const int rowHeight = entry.sourceCellHeight / 4;
            std::vector<Colour> tops;
            for (int row = 0; row < 5; ++row) {
                const auto top = Drawn(s, { 0, row * rowHeight, s.Width(), row * rowHeight + 86 / 4 });
                tops.insert(tops.end(), top.begin(), top.end());
            }
            // A later quarter-size entry with the same source replaces an earlier one.
            soils[entry.source] = Mean(tops);
            continue;
        }
        // "U" or "M", the picture name, ".bmp".
        const art::PictureUse* use = kinds.PictureOf(entry.file.substr(1, entry.file.size() - 5));
        ASSERT_NE(use, nullptr) << entry.file;
        units.push_back({ entry.file, DefaultSideOfNation(use->nation), std::move(s) });
    }
    ASSERT_GE(soils.size(), 4u);
    // These floors keep the loops below from passing over an empty or near-empty set.
    ASSERT_GE(units.size(), 20u);

    for (const int den : { 1, 2, 4 }) {
        std::vector<std::vector<Colour>> pixels;
        std::array<std::vector<Colour>, 2> sides;
        for (const UnitSheet& unit : units) {
            const Surface scaled = ScaledAsTheViewsScale(unit.picture, den);
            pixels.push_back(Drawn(scaled, scaled.Bounds()));
            // Every drawn pixel of a unit joins its side's pool, so each side mean is weighted by
            // pixel count rather than by picture.
            sides[std::size_t(unit.side)].insert(
                sides[std::size_t(unit.side)].end(), pixels.back().begin(), pixels.back().end());
        }
        ASSERT_FALSE(sides[0].empty());
        ASSERT_FALSE(sides[1].empty());
        const std::array<Colour, 2> sideMean { Mean(sides[0]), Mean(sides[1]) };
        double leastSide = 1e9;
        double leastSoil = 1e9;
        for (std::size_t i = 0; i < units.size(); ++i) {
            const UnitSheet& unit = units[i];
            ASSERT_FALSE(pixels[i].empty()) << unit.file << " at 1/" << den;
            // Each picture is measured against the mean of the other side: 1 - side.
            const double apart = Distance(Mean(pixels[i]), sideMean[std::size_t(1 - unit.side)]);
            leastSide = std::min(leastSide, apart);
            EXPECT_GE(apart, kSideBound) << unit.file << " at 1/" << den << " against the other side";
            for (const auto& [soil, mean] : soils) {
                const double off = MeanDistance(pixels[i], mean);
                leastSoil = std::min(leastSoil, off);
                EXPECT_GE(off, kSoilBound) << unit.file << " at 1/" << den << " on " << soil;
            }
        }
        // The smallest distances seen at each scale are recorded in the test's properties and
        // printed to show the margin above the bounds.
        RecordProperty("least_side_distance_1_" + std::to_string(den), std::to_string(int(leastSide)));
        RecordProperty("least_soil_distance_1_" + std::to_string(den), std::to_string(int(leastSoil)));
        std::printf("1/%d: least side distance %.0f, least soil distance %.0f\n", den, leastSide, leastSoil);
    }
}

} // namespace
