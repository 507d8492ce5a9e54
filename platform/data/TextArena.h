#pragma once

#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/data/ChunkPool.h"

// The bytes of one column's texts. The first go in small blocks that double in size, further ones
// in pooled chunks; a value larger than a chunk gets memory of its own. A value sits whole in one
// block and never moves; its offset counts bytes as if the blocks lay end to end.
class TTextArena {
public:
    TTextArena() = default;
    TTextArena(TTextArena&& other) noexcept { Swap(other); }
    TTextArena& operator=(TTextArena&& other) noexcept
    {
        TTextArena moved(std::move(other));
        Swap(moved);
        return *this;
    }
    TTextArena(const TTextArena& other);
    TTextArena& operator=(const TTextArena& other);

    // Copies size bytes in and returns their offset; raises when the column passes 4 GB.
    quint32 Add(const char* data, size_t size);
    const char* At(quint32 offset) const;  // only for a value added with size > 0
    void Clear();  // gives every block back; the arena takes values again from offset 0
    size_t Capacity() const { return allocated_; }

private:
    // A look-up of one row takes a first block the allocator hands out from its cache of small
    // sizes; doubling still reaches 128 KB before the pooled chunks.
    static constexpr size_t kFirstBlock = 256;
    static constexpr size_t kSmallBlocks = 10;  // 256 bytes to 128 KB
    static constexpr size_t kSmallEnd = kFirstBlock * ((size_t(1) << kSmallBlocks) - 1);
    static constexpr size_t kChunk = TChunkPool::kChunkBytes;

    void Swap(TTextArena& other) noexcept;
    unsigned char* Place(size_t offset, size_t size);  // the memory of a value starting at offset

    std::unique_ptr<unsigned char[]> small_[kSmallBlocks];
    std::vector<TChunkPool::Chunk> chunks_;               // one per chunk from kSmallEnd on
    std::vector<std::unique_ptr<unsigned char[]>> own_;   // a large value's own memory, at its first chunk
    std::vector<size_t> ownSizes_;
    size_t end_ = 0;  // where the next value may start
    size_t allocated_ = 0;
    // The memory at end_ and the offset its block ends at, while the last value's block has room
    // (fillEnd_ 0: none known).
    unsigned char* fill_ = nullptr;
    size_t fillEnd_ = 0;
};
