#pragma once
// Counts heap allocations made on this thread while a counter lives (the test program's operator new).
#include <cstddef>

namespace engine::testing {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    std::size_t count() const;
};

}  // namespace engine::testing
