#pragma once

// A bare side writing a PDF keeps the heap that Qt's PDF engine frees after every page (two 10 MB
// compression buffers), as our report engine does, so that neither side pays for handing it back
// to the system and faulting it in again page after page.

#include <malloc.h>

namespace bench {

class BuffersPdf {
public:
    BuffersPdf()
    {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    }
    ~BuffersPdf() { mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024); }
    BuffersPdf(const BuffersPdf&) = delete;
    BuffersPdf& operator=(const BuffersPdf&) = delete;
};

}  // namespace bench
