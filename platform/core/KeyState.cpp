/*
 * A process-wide count that NoteNestedLoop raises and NestedLoops reports.
 */
#include "platform/core/KeyState.h"

namespace platform {

namespace {

    std::uint64_t g_nestedLoops = 0;

} // namespace

void KeyState::NoteNestedLoop() { ++g_nestedLoops; }

std::uint64_t KeyState::NestedLoops() { return g_nestedLoops; }

} // namespace platform
