#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/data/ChunkPool.h"

// Rows of a fixed width in bytes. The first rows go in small blocks that double in size, so a
// small data set stays small; further rows go in pooled chunks. Growing never moves the rows
// already stored, so a large result costs no copying as it grows.
class TRowBlocks {
public:
    explicit TRowBlocks(size_t rowBytes = 0);
    TRowBlocks(TRowBlocks&& other) noexcept { Swap(other); }
    TRowBlocks& operator=(TRowBlocks&& other) noexcept
    {
        TRowBlocks moved(std::move(other));
        Swap(moved);
        return *this;
    }
    TRowBlocks(const TRowBlocks& other);
    // A copy of the first rows only: the rest of the room is laid out alike, its bytes not copied.
    TRowBlocks(const TRowBlocks& other, size_t rows);
    TRowBlocks& operator=(const TRowBlocks& other);

    size_t RowBytes() const { return rowBytes_; }
    size_t Capacity() const { return capacity_; }   // rows
    size_t AllocatedBytes() const;

    // Adds blocks until capacity rows fit. New rows are left unset: the owner sets a row when it
    // first uses it, so memory is touched once, in order, and never for rows not in use.
    void Reserve(size_t capacity);

    unsigned char* Row(size_t row)
    {
        if (row >= chunkFirstRow_) {
            const size_t index = (row - chunkFirstRow_) / rowsPerChunk_;
            return chunks_[index].get() + (row - chunkFirstRow_ - index * rowsPerChunk_) * rowBytes_;
        }
        size_t block = 0;
        while (row >= small_[block].firstRow + small_[block].rows)
            ++block;
        return small_[block].data.get() + (row - small_[block].firstRow) * rowBytes_;
    }
    const unsigned char* Row(size_t row) const { return const_cast<TRowBlocks&>(*this).Row(row); }

private:
    void Swap(TRowBlocks& other) noexcept;

    struct SmallBlock {
        size_t firstRow = 0;
        size_t rows = 0;
        std::unique_ptr<unsigned char[]> data;
    };
    static constexpr size_t kFirstBlockBytes = 8 * 1024;
    static constexpr size_t kSmallBlocks = 5;  // 8 KB to 128 KB, then chunks

    size_t rowBytes_ = 0;
    size_t capacity_ = 0;
    std::vector<SmallBlock> small_;
    size_t rowsPerChunk_ = 0;              // 0 when a row is wider than a chunk: small blocks only
    size_t chunkFirstRow_ = size_t(-1);    // the first row kept in chunks, once they are in use
    std::vector<TChunkPool::Chunk> chunks_;
};
