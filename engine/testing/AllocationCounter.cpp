/*
 * Replaces the global operator new and delete with versions built on malloc and free. Each new
 * goes through Allocate, which adds to a per-thread tally while an AllocationCounter is alive on
 * that thread; deletes leave the tally alone.
 */
#include "engine/testing/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
// A depth and not a flag, so that counting goes on until the outermost of nested counters is gone.
thread_local int tCounting = 0;
thread_local std::size_t tCount = 0;

void* Allocate(std::size_t n) {
    if (tCounting > 0) ++tCount;
    // malloc(0) may return null, which would pass for running out of memory, so a request for zero
    // bytes asks for one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Every plain and no-throw form, so that no allocation pairs our delete with the runtime's new.
void* operator new(std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return operator new(n, std::nothrow); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace engine::testing {

AllocationCounter::AllocationCounter() {
    ++tCounting;
    tCount = 0;
}
AllocationCounter::~AllocationCounter() { --tCounting; }
std::size_t AllocationCounter::count() const { return tCount; }

}  // namespace engine::testing
