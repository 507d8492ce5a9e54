#include "platform/data/ChunkPool.h"

#include <sys/mman.h>

#include <mutex>
#include <new>
#include <vector>

namespace {

// Chunks are mapped pages of their own, so a chunk given back beyond the kept ones goes back to the
// system at once: a closed result of a million rows leaves no heap behind it.
unsigned char* NewChunk()
{
    void* at = mmap(nullptr, TChunkPool::kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<unsigned char*>(at);
}

void FreeChunk(unsigned char* chunk)
{
    munmap(chunk, TChunkPool::kChunkBytes);
}

struct KeptChunks {
    std::mutex lock;
    std::vector<unsigned char*> chunks;
};

// Never destroyed: data sets living in static objects may give chunks back during exit.
KeptChunks& Kept()
{
    static KeptChunks* kept = new KeptChunks;
    return *kept;
}

}  // namespace

TChunkPool::Chunk TChunkPool::Take()
{
    KeptChunks& kept = Kept();
    {
        std::lock_guard guard(kept.lock);
        if (!kept.chunks.empty()) {
            unsigned char* chunk = kept.chunks.back();
            kept.chunks.pop_back();
            return Chunk(chunk);
        }
    }
    return Chunk(NewChunk());
}

void TChunkPool::Shrink()
{
    KeptChunks& kept = Kept();
    std::vector<unsigned char*> beyond;
    {
        std::lock_guard guard(kept.lock);
        while (kept.chunks.size() > kShrunkKeptChunks) {
            beyond.push_back(kept.chunks.back());
            kept.chunks.pop_back();
        }
    }
    for (unsigned char* chunk : beyond)
        FreeChunk(chunk);
}

void TChunkPool::Give(unsigned char* chunk)
{
    if (!chunk)
        return;
    KeptChunks& kept = Kept();
    {
        std::lock_guard guard(kept.lock);
        if (kept.chunks.size() < kMaxKeptChunks) {
            kept.chunks.push_back(chunk);
            return;
        }
    }
    FreeChunk(chunk);
}
