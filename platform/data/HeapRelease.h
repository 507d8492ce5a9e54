#pragma once

// Memory freed by the program stays with the C library's allocator, in its free lists, for the next
// allocation; after a large block was freed it even serves the next large ones from its heap instead
// of the system. Once a data set of many rows is closed this hands the free pages back to the system.
void GiveBackFreedHeap();
