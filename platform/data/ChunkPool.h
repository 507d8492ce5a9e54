#pragma once

#include <cstddef>
#include <memory>

// Memory for data-set rows and texts in chunks of one size. Chunks given back by a closed data
// set are kept, up to a few megabytes, for the next one: a data set reopened or refreshed reuses
// memory the program already has instead of taking fresh pages from the system. Chunks beyond that
// go back to the system at once, so a closed result of a million rows leaves next to nothing behind.
class TChunkPool {
public:
    static constexpr size_t kChunkBytes = 256 * 1024;
    static constexpr size_t kMaxKeptChunks = 16;  // 4 MB

    struct Deleter {
        void operator()(unsigned char* chunk) const { Give(chunk); }
    };
    using Chunk = std::unique_ptr<unsigned char[], Deleter>;

    static Chunk Take();

private:
    static void Give(unsigned char* chunk);
};
