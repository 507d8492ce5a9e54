#include "platform/data/ChunkPool.h"

#include <mutex>
#include <vector>

namespace {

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
    return Chunk(new unsigned char[kChunkBytes]);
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
    delete[] chunk;
}
