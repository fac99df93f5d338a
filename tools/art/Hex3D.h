#pragma once
// The 3D hex top the terrain pictures are drawn around (full size, mode 0):
// 200 x 86, top edge 100 wide; sides counted N, NE, SE, S, SW, NW.

#include <array>
#include <cstdlib>

#include "platform/core/Point.h"

namespace art::hex3d {

// The corners from the centre: side i runs from corner i to corner i + 1.
inline constexpr std::array<platform::Point, 6> kCorners { { { -50, -43 }, { 50, -43 }, { 100, 0 }, { 50, 43 },
    { -50, 43 }, { -100, 0 } } };

// The midpoints of the sides from the centre, N first.
inline constexpr std::array<platform::Point, 6> kSideMid { { { 0, -43 }, { 75, -21 }, { 75, 21 }, { 0, 43 },
    { -75, 21 }, { -75, -21 } } };

inline platform::Point SideStart(int side) { return kCorners[static_cast<std::size_t>(side % 6)]; }
inline platform::Point SideEnd(int side) { return kCorners[static_cast<std::size_t>((side + 1) % 6)]; }

// Whether a point, given from the centre, lies on the hex top (edges included).
inline bool OnHexTop(platform::Point p)
{
    const int ax = std::abs(p.x);
    const int ay = std::abs(p.y);
    return ay <= 43 && ax * 43 <= 100 * 43 - 50 * ay;
}

// The hex top around (cx, cy).
inline std::array<platform::Point, 6> HexTop(int cx, int cy)
{
    std::array<platform::Point, 6> points {};
    for (std::size_t i = 0; i < 6; ++i)
        points[i] = { cx + kCorners[i].x, cy + kCorners[i].y };
    return points;
}

// A small fixed hash of a place, for textures that must agree wherever two
// pieces show the same place.
inline unsigned PlaceHash(int x, int y)
{
    unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

} // namespace art::hex3d
