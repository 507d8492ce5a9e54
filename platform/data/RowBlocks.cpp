/*
 * Lays rows of one width over doubling small blocks, then over pooled chunks once the small ones
 * are used up. Block sizes follow from the row width and the number of blocks alone, so reserving
 * an equal capacity gives an equal layout; both copying constructors rely on this to copy block by
 * block. Reserve only appends, so row addresses stay valid as capacity grows.
 */
#include "platform/data/RowBlocks.h"

#include <algorithm>
#include <cstring>

TRowBlocks::TRowBlocks(size_t rowBytes)
    : rowBytes_(rowBytes),
      rowsPerChunk_(rowBytes > 0 && rowBytes <= TChunkPool::kChunkBytes ? TChunkPool::kChunkBytes / rowBytes : 0)
{
}

TRowBlocks::TRowBlocks(const TRowBlocks& other)
    : rowBytes_(other.rowBytes_), rowsPerChunk_(other.rowsPerChunk_)
{
    Reserve(other.capacity_);
    for (size_t b = 0; b < small_.size(); ++b)
        std::memcpy(small_[b].data.get(), other.small_[b].data.get(), small_[b].rows * rowBytes_);
    for (size_t c = 0; c < chunks_.size(); ++c)
        std::memcpy(chunks_[c].get(), other.chunks_[c].get(), rowsPerChunk_ * rowBytes_);
}

TRowBlocks::TRowBlocks(const TRowBlocks& other, size_t rows)
    : rowBytes_(other.rowBytes_), rowsPerChunk_(other.rowsPerChunk_)
{
    rows = std::min(rows, other.capacity_);
    Reserve(rows);  // the same blocks as the other's first ones: they grow alike
    // The last block in use is copied in part: with 90-byte rows the first block holds 8192 / 90 =
    // 91, so for 100 rows it is copied whole and the second gives 9.
    for (size_t b = 0; b < small_.size() && small_[b].firstRow < rows; ++b)
        std::memcpy(small_[b].data.get(), other.small_[b].data.get(),
                    std::min(small_[b].rows, rows - small_[b].firstRow) * rowBytes_);
    for (size_t c = 0; c < chunks_.size(); ++c) {
        const size_t first = chunkFirstRow_ + c * rowsPerChunk_;
        if (first >= rows)
            break;
        std::memcpy(chunks_[c].get(), other.chunks_[c].get(), std::min(rowsPerChunk_, rows - first) * rowBytes_);
    }
}

void TRowBlocks::Swap(TRowBlocks& other) noexcept
{
    std::swap(rowBytes_, other.rowBytes_);
    std::swap(capacity_, other.capacity_);
    std::swap(small_, other.small_);
    std::swap(rowsPerChunk_, other.rowsPerChunk_);
    std::swap(chunkFirstRow_, other.chunkFirstRow_);
    std::swap(chunks_, other.chunks_);
}

TRowBlocks& TRowBlocks::operator=(const TRowBlocks& other)
{
    // The copy is complete before it is moved in, so a failed allocation leaves the present rows
    // untouched.
    if (this != &other)
        *this = TRowBlocks(other);
    return *this;
}

size_t TRowBlocks::AllocatedBytes() const
{
    size_t bytes = chunks_.size() * TChunkPool::kChunkBytes;
    for (const SmallBlock& block : small_)
        bytes += block.rows * rowBytes_;
    return bytes;
}

void TRowBlocks::Reserve(size_t capacity)
{
    while (capacity_ < capacity) {
        // A row wider than a chunk keeps growing in doubling blocks of its own.
        if (small_.size() < kSmallBlocks || rowsPerChunk_ == 0) {
            // The shift stops at 20 because very wide rows may add blocks without end, and a
            // larger one would overflow.
            const size_t bytes = kFirstBlockBytes << std::min<size_t>(small_.size(), 20);
            SmallBlock block;
            block.firstRow = capacity_;
            // At least one row per block, even when it is wider than the block's nominal size;
            // otherwise capacity_ would not grow and the loop would not end.
            block.rows = std::max<size_t>(1, bytes / std::max<size_t>(rowBytes_, 1));
            block.data = std::make_unique_for_overwrite<unsigned char[]>(block.rows * rowBytes_);
            capacity_ += block.rows;
            small_.push_back(std::move(block));
            continue;
        }
        // Set once, at the first chunk: Row sends rows from here on to the chunks.
        if (chunks_.empty())
            chunkFirstRow_ = capacity_;
        chunks_.push_back(TChunkPool::Take());
        capacity_ += rowsPerChunk_;
    }
}
