#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ResidentMemory.h"
#include "platform/data/ChunkPool.h"

namespace {

std::vector<TChunkPool::Chunk> Take(size_t count)
{
    std::vector<TChunkPool::Chunk> chunks;
    for (size_t i = 0; i < count; ++i) {
        chunks.push_back(TChunkPool::Take());
        for (size_t at = 0; at < TChunkPool::kChunkBytes; at += 4096)
            chunks.back()[at] = 1;  // the pages are really used, as the rows of a result
    }
    return chunks;
}

}  // namespace

// A closed result of many rows gives its memory back beyond the chunks the pool keeps, even when
// the program took other memory after it.
TEST(ChunkPool, ChunksBeyondTheKeptOnesGoBackToTheSystem)
{
    const size_t beyond = 400;
    Take(TChunkPool::kMaxKeptChunks + 40).clear();  // a first result, closed
    std::vector<TChunkPool::Chunk> result = Take(TChunkPool::kMaxKeptChunks + beyond);
    auto after = std::make_unique<unsigned char[]>(TChunkPool::kChunkBytes);
    for (size_t at = 0; at < TChunkPool::kChunkBytes; at += 4096)
        after[at] = 1;
    const long long open = ResidentBytes();
    result.clear();
    const long long closed = ResidentBytes();
    EXPECT_GE(open - closed, static_cast<long long>(beyond * TChunkPool::kChunkBytes * 9 / 10))
        << "resident " << open << " with the result, " << closed << " after closing it";
    EXPECT_EQ(after[0], 1);
}
