#pragma once
// The 2D edge pieces along water and beaches: six corner slots of a hex, each
// judged from two adjacent side flags, with one piece for both flags set, one
// for the first only and one for the second only. Offsets from the hex
// centre, sizes and source positions are full-size (normal 2D view) values.
// The painters draw from these tables and the art tool draws these pieces.

#include <array>

#include "platform/core/Point.h"
#include "platform/core/Rect.h"

namespace EdgePieces {

struct Piece {
    int dx, dy; // centre offset from the hex centre
    platform::Rect source; // in the edge sheet
};

struct Slot {
    int firstSide, secondSide; // side indices 0 N .. 5 NW
    Piece both, firstOnly, secondOnly;
};

inline constexpr std::array<Slot, 6> kSlots { {
    { 0, 1, { 8, -7, { 88, 1, 104, 17 } }, { 8, -11, { 179, 46, 195, 57 } }, { 10, -10, { 14, 48, 34, 60 } } },
    { 0, 5, { -4, -9, { 38, 1, 63, 14 } }, { -8, -11, { 164, 46, 180, 57 } }, { -8, -10, { 110, 48, 130, 60 } } },
    { 4, 5, { -9, 0, { 0, 7, 18, 25 } }, { -9, 3, { 88, 43, 104, 53 } }, { -10, -4, { 195, 36, 211, 48 } } },
    { 3, 4, { -8, 8, { 182, 20, 200, 32 } }, { -4, 10, { 54, 40, 64, 48 } }, { -9, 11, { 114, 38, 126, 50 } } },
    { 3, 2, { 6, 8, { 160, 18, 176, 32 } }, { 4, 9, { 80, 38, 92, 48 } }, { 9, 8, { 18, 36, 30, 48 } } },
    { 2, 1, { 9, 0, { 128, 8, 144, 28 } }, { 10, 2, { 42, 45, 56, 57 } }, { 9, -4, { 149, 37, 165, 51 } } },
} };

// The 3D pieces (full-size 3D normal view values). An empty source is no
// piece. Some "first only" pieces are clipped to the hex: in the N slots
// when the painter asks, in the SW-NW and SE-NE slots on the shallow-edge set.
inline constexpr std::array<Slot, 6> kSlots3D { {
    { 0, 1, { 50, -6, { 230, 28, 330, 106 } }, { 57, -51, { 576, 67, 690, 155 } }, { 34, -22, { 26, 131, 116, 175 } } },
    { 0, 5, { -50, -6, { 131, 28, 231, 106 } }, { -57, -51, { 462, 67, 576, 155 } },
        { -32, -22, { 345, 131, 435, 175 } } },
    { 4, 5, { -58, 0, { 41, 0, 141, 88 } }, { -63, -12, { 277, 87, 347, 175 } }, { 0, 0, {} } },
    { 3, 4, { -42, 28, { 491, 0, 575, 88 } }, { -58, 22, { 115, 81, 231, 169 } }, { -47, 22, { 327, 87, 427, 131 } } },
    { 3, 2, { 42, 28, { 575, 0, 659, 88 } }, { 46, 23, { 227, 82, 327, 170 } }, { 46, 22, { 34, 87, 134, 131 } } },
    { 2, 1, { 74, 0, { 336, 0, 436, 88 } }, { 73, -18, { 135, 81, 185, 169 } }, { 0, 0, {} } },
} };

// The 3D waterway pieces: piece k is cell (k mod 3, k div 3) of an 80 x 40
// sheet, drawn at the hex centre moved by its anchor less
// ((k mod 3) x 120 + 60, (k div 3) x 46 + 23).
inline constexpr int kWaterwayPieces = 26;
inline constexpr std::array<platform::Point, kWaterwayPieces> kWaterwayAnchors { { { 100, 0 }, { 252, 0 }, { 252, 9 },
    { 99, 46 }, { 266, 49 }, { 337, 45 }, { 100, 92 }, { 253, 160 }, { 337, 92 }, { 132, 138 }, { 218, 137 },
    { 240, 158 }, { 132, 249 }, { 160, 184 }, { 264, 186 }, { 162, 251 }, { 143, 231 }, { 263, 230 }, { 36, 276 },
    { 143, 273 }, { 281, 338 }, { 53, 322 }, { 142, 322 }, { 263, 322 }, { 162, 390 }, { 162, 430 } } };

} // namespace EdgePieces
