#pragma once

// The memory blocks, and their bytes, this thread has asked of the C library's allocator so far,
// by our code, Qt or the engine alike. The allocator's entry points are wrapped, each handing the
// call on, in the benches built with AllocationCount.cpp; the count is kept per thread, so the
// engine's own threads do not add to the caller's.
namespace bench {

struct TAllocations {
    unsigned long long blocks = 0;
    unsigned long long bytes = 0;
};

TAllocations ThreadAllocations();

}  // namespace bench
