#pragma once

// Qt's PDF engine compresses every page through two 10 MB buffers that it frees at once; glibc hands
// them back to the system at each free and faults them in again for the next page, which costs more
// than drawing the page. While one of these lives the freed heap is kept (up to 64 MB); afterwards
// what passes 4 MB at the top goes back at the next free, as the worker threads have it.
class TPdfPageBuffers {
public:
    TPdfPageBuffers();
    ~TPdfPageBuffers();
    TPdfPageBuffers(const TPdfPageBuffers&) = delete;
    TPdfPageBuffers& operator=(const TPdfPageBuffers&) = delete;
};
