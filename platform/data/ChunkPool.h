#pragma once

#include <cstddef>
#include <memory>

// Memory for data-set rows and texts in chunks of one size. Chunks given back by a closed data
// set are kept, up to a limit, for the next one: reopening or refreshing a large data set then
// reuses memory the program already has instead of taking fresh pages from the system. Chunks
// beyond that limit go back to the system at once, and Shrink gives back all but a few megabytes
// once a result too large to be read again soon (a million rows) is closed.
class TChunkPool {
public:
    static constexpr size_t kChunkBytes = 256 * 1024;
    static constexpr size_t kMaxKeptChunks = 256;  // 64 MB
    static constexpr size_t kShrunkKeptChunks = 16;  // 4 MB

    struct Deleter {
        void operator()(unsigned char* chunk) const { Give(chunk); }
    };
    using Chunk = std::unique_ptr<unsigned char[], Deleter>;

    static Chunk Take();
    // Gives the kept chunks back to the system beyond kShrunkKeptChunks.
    static void Shrink();

private:
    static void Give(unsigned char* chunk);
};
