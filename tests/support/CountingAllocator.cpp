#include "CountingAllocator.h"

#include <cstdlib>
#include <new>

// The replacement pair below is malloc and free on both sides; the compiler, seeing only one side inlined,
// would warn of a mismatch that is none.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Plain thread-local storage of the program itself: reading or bumping it never allocates.
thread_local long tAllocations = 0;

}  // namespace

long counting::allocationsOnThisThread() { return tAllocations; }

void* operator new(std::size_t size) {
    ++tAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++tAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
