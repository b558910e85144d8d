// Counts the heap allocations that the C++ code of this process makes on the measuring thread.
//
// The benchmark binary replaces the global operator new, so every allocation that goes through it
// (ours, the standard library's on our behalf) is counted while a Counting scope is open on the
// calling thread. The GL driver and the C libraries allocate with malloc and are not counted.
#pragma once

#include <cstdint>

namespace bench {

/// Allocations counted on this thread since the process started.
uint64_t allocationCount();

/// Counts this thread's allocations for as long as it lives.
class Counting {
public:
    Counting();
    ~Counting();
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;
};

} // namespace bench
