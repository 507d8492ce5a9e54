#pragma once

// Memory freed by the program stays with its owners for the next use: data-set chunks in their pool,
// other blocks in the C library allocator's free lists (after a large block was freed it even serves
// the next large ones from its heap instead of the system). Once a data set of a million rows is
// closed this hands them back to the system, but for a few megabytes of chunks.
void GiveBackFreedMemory();
