#pragma once
// Where the random map screen puts its terrain sliders in each region (the
// backdrops, drawn by vlart, carry their labels at the same places): the
// generator parameter by its name (RandomMapParameters), the label, and the
// slider's top-left corner for NW Europe, the Mediterranean and the desert
// (x below 0: no slider there). Sliders are 150 x 8.

#include <array>
#include <span>
#include <string_view>

#include "platform/core/Point.h"

struct TerrainSliderPlace {
    std::string_view parameter;
    std::string_view label;
    std::array<platform::Point, 3> at;
};

inline constexpr int kTerrainSliderWidth = 150;
inline constexpr int kTerrainSliderHeight = 8;
// A label's letter cells (the launcher font's, 16 rows with the descenders
// in rows 12 to 14) start this far above its slider: the letters end two
// rows above the slider's frame, which the backdrop draws one pixel round
// the bar.
inline constexpr int kTerrainLabelRise = 16;
// The slider's value is written in the launcher font from its slider's left
// end, this far up: over the bar.
inline constexpr int kTerrainValueRise = 4;

inline std::span<const TerrainSliderPlace> TerrainSliderPlaces()
{
    constexpr platform::Point kNone { -1, -1 };
    static constexpr TerrainSliderPlace kPlaces[] = {
        { "Hills", "Hills", { { { 22, 225 }, { 22, 225 }, { 22, 225 } } } },
        { "Rough", "Rough", { { { 22, 249 }, { 22, 249 }, { 22, 249 } } } },
        { "Cliffs", "Cliffs", { { { 22, 275 }, { 22, 275 }, { 22, 275 } } } },
        { "Embankments", "Embankments", { { { 22, 301 }, { 22, 301 }, { 22, 301 } } } },
        { "Escarpments", "Escarpments", { { kNone, kNone, { 22, 326 } } } },
        { "Lakes", "Lakes", { { { 22, 326 }, { 22, 326 }, { 22, 351 } } } },
        { "MajorRiverWidth", "Major river", { { { 22, 351 }, { 22, 351 }, { 22, 376 } } } },
        { "Rivers", "Rivers", { { { 22, 376 }, { 22, 376 }, { 22, 401 } } } },
        { "Streams", "Streams", { { { 22, 401 }, { 22, 401 }, { 22, 426 } } } },
        { "HighWalls", "High walls", { { { 22, 426 }, { 22, 426 }, { 22, 451 } } } },
        { "Gullies", "Gullies", { { { 190, 225 }, { 190, 225 }, { 190, 225 } } } },
        { "Marsh", "Marsh", { { { 190, 249 }, { 190, 249 }, { 190, 249 } } } },
        { "Forest", "Forest", { { { 190, 275 }, { 190, 275 }, kNone } } },
        { "Cactus", "Cactus", { { kNone, kNone, { 190, 275 } } } },
        { "Spare1", "Spare", { { { 190, 301 }, { 190, 301 }, kNone } } },
        { "Wadi", "Wadi", { { kNone, kNone, { 190, 301 } } } },
        { "Hedges", "Hedges", { { { 190, 326 }, { 190, 326 }, { 190, 326 } } } },
        { "Paths", "Paths", { { { 190, 351 }, { 190, 351 }, { 190, 351 } } } },
        { "UnpavedRoads", "Unpaved roads", { { { 190, 376 }, { 190, 376 }, { 190, 376 } } } },
        { "Roads", "Roads", { { { 190, 401 }, { 190, 401 }, { 190, 401 } } } },
        { "StoneWalls", "Stone walls", { { { 190, 426 }, { 190, 426 }, { 190, 426 } } } },
        { "Dunes", "Dunes", { { kNone, kNone, { 190, 451 } } } },
        { "Railways", "Railways", { { { 356, 225 }, { 356, 225 }, { 356, 225 } } } },
        { "Fields", "Fields", { { { 356, 249 }, { 356, 249 }, kNone } } },
        { "Hammada", "Hammada", { { kNone, kNone, { 356, 249 } } } },
        { "Orchards", "Orchards", { { { 356, 275 }, { 356, 275 }, { 356, 275 } } } },
        { "Towns", "Towns", { { { 356, 301 }, { 356, 301 }, { 356, 301 } } } },
        { "Suburbs", "Suburbs", { { { 356, 326 }, { 356, 326 }, { 356, 326 } } } },
        { "Cities", "Cities", { { { 356, 351 }, { 356, 351 }, { 356, 351 } } } },
        { "Industry", "Industry", { { { 356, 376 }, { 356, 376 }, kNone } } },
        { "Spare2", "Spare", { { { 356, 401 }, { 356, 401 }, { 356, 376 } } } },
        { "Vineyard", "Vineyards", { { kNone, { 356, 426 }, { 356, 401 } } } },
        { "Bocage", "Bocage", { { { 356, 426 }, kNone, kNone } } },
        { "Scrub", "Scrub", { { kNone, kNone, { 356, 426 } } } },
        { "SoftSand", "Soft sand", { { kNone, kNone, { 356, 451 } } } },
    };
    return kPlaces;
}
