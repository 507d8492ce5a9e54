#pragma once

#include <cstddef>

// Freed heap the program keeps at the top of the heap before handing it back to the system: a
// worker's next task, or a report's next page, uses it again instead of faulting it in anew.
inline constexpr std::size_t kHeapKeptAfterFree = 4 * 1024 * 1024;
