#pragma once
// One player of network play in its side's list. Several people may play a
// side; the first of a side's list is its Commander.

#include <cstdint>
#include <vector>

#include "model/String.h"

struct GamePlayer {
    // The session's id of the player: the same on every copy.
    std::uint32_t id = 0;
    String name;
    // The organisation node ids assigned, in the order assigned. Ids and not
    // pointers: a battle read replaces the tree, and an id is looked up when
    // used, so nothing dangles.
    std::vector<int> assignments;
    // Bit 0: done with the current phase.
    std::uint8_t flags = 0;

    static constexpr std::uint8_t kDone = 1;
};
