/*
 * Shrinks the chunk pool, then has glibc trim its heap.
 */
#include "platform/data/MemoryRelease.h"

#include <malloc.h>

#include "platform/data/ChunkPool.h"

void GiveBackFreedMemory()
{
    TChunkPool::Shrink();
    malloc_trim(0);
}
