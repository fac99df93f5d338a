#pragma once
// Watches the program's allocations through a replaced operator new: a test
// sets g_watching around a call and reads the largest single request made
// meanwhile. Include this header in exactly one source file of a test
// program: it replaces the program's global operators (every other test of
// the program runs through them unchanged).

#include <algorithm>
#include <cstdlib>
#include <new>

inline thread_local bool g_watching = false;
inline thread_local std::size_t g_largestRequest = 0;

namespace allocation_watch {

// Out of line, so that the compiler does not pair the replaced operators
// with the C functions they call and warn of a mismatch.
[[gnu::noinline]] inline void* Obtain(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }
[[gnu::noinline]] inline void Release(void* memory) { std::free(memory); }

} // namespace allocation_watch

void* operator new(std::size_t size)
{
    if (g_watching)
        g_largestRequest = std::max(g_largestRequest, size);
    if (void* memory = allocation_watch::Obtain(size))
        return memory;
    throw std::bad_alloc();
}

// The library's nothrow forms (a stable sort's buffer) must come from the
// same allocator as the delete above: under the address sanitizer the
// default ones would not.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (g_watching)
        g_largestRequest = std::max(g_largestRequest, size);
    return allocation_watch::Obtain(size);
}

void operator delete(void* memory) noexcept { allocation_watch::Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { allocation_watch::Release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { allocation_watch::Release(memory); }
