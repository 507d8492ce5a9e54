#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/data/ChunkPool.h"

namespace {

// The process's resident memory in bytes.
long long Resident()
{
    long long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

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
    const long long open = Resident();
    result.clear();
    const long long closed = Resident();
    EXPECT_GE(open - closed, static_cast<long long>(beyond * TChunkPool::kChunkBytes * 9 / 10))
        << "resident " << open << " with the result, " << closed << " after closing it";
    EXPECT_EQ(after[0], 1);
}
