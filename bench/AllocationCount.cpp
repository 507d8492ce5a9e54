/*
 * Stands in for malloc, calloc and realloc, adds each request to the calling thread's totals and
 * hands it on to glibc's __libc_ functions. Freed memory is not subtracted, so the totals measure
 * requests, not memory in use.
 */
#include "bench/AllocationCount.h"

#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
}

namespace {

// constinit rules out run-time initialization, so the counter is ready for allocations made before
// main.
constinit thread_local bench::TAllocations tAllocations;

inline void Counted(size_t size)
{
    ++tAllocations.blocks;
    tAllocations.bytes += size;
}

}  // namespace

extern "C" void* malloc(size_t size) noexcept
{
    Counted(size);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept
{
    Counted(count * size);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size) noexcept
{
    // The whole new size is added, not the growth: going from 100 to 150 bytes adds one block and
    // 150 bytes.
    Counted(size);
    return __libc_realloc(block, size);
}

bench::TAllocations bench::ThreadAllocations()
{
    return tAllocations;
}
