#include "CountingAllocator.h"

#include <cstdlib>
#include <new>

// The replacement pair below is malloc and free on both sides; the compiler, seeing only one side inlined,
// would warn of a mismatch that is none.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Plain thread-local storage of the program itself: reading or bumping it never allocates.
thread_local long tAllocations = 0;
thread_local long tLive = 0;

void* counted(std::size_t size) noexcept {
    ++tAllocations;
    void* p = std::malloc(size ? size : 1);
    if (p != nullptr) ++tLive;
    return p;
}

void release(void* p) noexcept {
    if (p == nullptr) return;
    --tLive;
    std::free(p);
}

}  // namespace

long counting::allocationsOnThisThread() { return tAllocations; }
long counting::liveBlocksOnThisThread() { return tLive; }

void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
