/*
 * Changes glibc's process-wide malloc thresholds while an instance lives, then lowers the trim
 * threshold to kHeapKeptAfterFree.
 */
#include "reports/engine/PdfPageBuffers.h"

#include "platform/rtl/HeapTrim.h"

#include <malloc.h>

TPdfPageBuffers::TPdfPageBuffers()
{
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

TPdfPageBuffers::~TPdfPageBuffers()
{
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapKeptAfterFree));
}
