#pragma once

// Qt's PDF engine compresses every page through two 10 MB buffers that it frees at once; glibc hands
// them back to the system at each free and faults them in again for the next page, which costs more
// than drawing the page. While one of these lives the freed heap is kept (up to 64 MB); afterwards
// what passes `kHeapKeptAfterFree` at the top goes back at the next free, as the worker threads have it.
// From the first PDF on, blocks of up to 32 MB come from the heap rather than a mapping of their own.
class TPdfPageBuffers {
public:
    TPdfPageBuffers();
    ~TPdfPageBuffers();
    TPdfPageBuffers(const TPdfPageBuffers&) = delete;
    TPdfPageBuffers& operator=(const TPdfPageBuffers&) = delete;
};
