#include "platform/data/TextArena.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/rtl/Exception.h"

namespace {

constexpr size_t kMaxOffset = 0xFFFFFFFFu;  // offsets are kept in 32 bits

size_t SmallBlockOf(size_t offset, size_t first)
{
    return static_cast<size_t>(std::bit_width(offset / first + 1)) - 1;
}

// First blocks given back by cleared columns wait here for the next look-up of the same thread: a
// row read again and again (a plate after a plate, a client with its details) then takes no
// memory from the allocator. As many are kept as the text columns of a register's record and its
// details (64 KB at most), and a thread gives them back when it ends.
constexpr int kKeptFirstBlocks = 256;

struct KeptFirstBlocks {
    unsigned char* blocks[kKeptFirstBlocks];
    int count;
    bool watched;  // the thread frees them when it ends
    bool ended;    // the thread is ending: blocks go straight back
};
constinit thread_local KeptFirstBlocks keptFirst{};

struct FirstBlocksRelease {
    ~FirstBlocksRelease()
    {
        while (keptFirst.count > 0)
            delete[] keptFirst.blocks[--keptFirst.count];
        keptFirst.ended = true;
    }
};
thread_local FirstBlocksRelease firstBlocksRelease;

std::unique_ptr<unsigned char[]> TakeFirstBlock(size_t size)
{
    if (keptFirst.count > 0)
        return std::unique_ptr<unsigned char[]>(keptFirst.blocks[--keptFirst.count]);
    return std::make_unique_for_overwrite<unsigned char[]>(size);
}

void GiveFirstBlock(std::unique_ptr<unsigned char[]>& block)
{
    if (!block || keptFirst.ended || keptFirst.count == kKeptFirstBlocks) {
        block.reset();
        return;
    }
    if (!keptFirst.watched) {
        (void)&firstBlocksRelease;  // its end frees what is kept
        keptFirst.watched = true;
    }
    keptFirst.blocks[keptFirst.count++] = block.release();
}

}  // namespace

TTextArena::TTextArena(const TTextArena& other)
    : chunks_(other.chunks_.size()), own_(other.own_.size()), ownSizes_(other.ownSizes_),
      end_(other.end_), allocated_(other.allocated_)
{
    // Only the bytes below end_ hold values: a block's unused rest is not copied.
    const auto usedOf = [this](size_t start, size_t size) { return end_ <= start ? 0 : std::min(size, end_ - start); };
    for (size_t b = 0; b < kSmallBlocks; ++b) {
        if (!other.small_[b])
            continue;
        small_[b] = std::make_unique_for_overwrite<unsigned char[]>(kFirstBlock << b);
        std::memcpy(small_[b].get(), other.small_[b].get(), usedOf(kFirstBlock * ((size_t(1) << b) - 1), kFirstBlock << b));
    }
    for (size_t c = 0; c < chunks_.size(); ++c) {
        if (other.chunks_[c]) {
            chunks_[c] = TChunkPool::Take();
            std::memcpy(chunks_[c].get(), other.chunks_[c].get(), usedOf(kSmallEnd + c * kChunk, kChunk));
        }
        if (other.own_[c]) {
            own_[c] = std::make_unique_for_overwrite<unsigned char[]>(ownSizes_[c]);
            std::memcpy(own_[c].get(), other.own_[c].get(), ownSizes_[c]);
        }
    }
}

TTextArena& TTextArena::operator=(const TTextArena& other)
{
    if (this != &other)
        *this = TTextArena(other);
    return *this;
}

void TTextArena::Swap(TTextArena& other) noexcept
{
    for (size_t b = 0; b < kSmallBlocks; ++b)
        std::swap(small_[b], other.small_[b]);
    std::swap(chunks_, other.chunks_);
    std::swap(own_, other.own_);
    std::swap(ownSizes_, other.ownSizes_);
    std::swap(end_, other.end_);
    std::swap(allocated_, other.allocated_);
    std::swap(fill_, other.fill_);
    std::swap(fillEnd_, other.fillEnd_);
}

quint32 TTextArena::Add(const char* data, size_t size)
{
    if (size == 0)
        return static_cast<quint32>(std::min(end_, kMaxOffset));
    // The next value fits the rest of the block the last one went to.
    if (end_ < fillEnd_ && size <= fillEnd_ - end_) {
        std::memcpy(fill_, data, size);
        fill_ += size;
        const size_t offset = end_;
        end_ += size;
        return static_cast<quint32>(offset);
    }
    // A value that does not fit the rest of its block starts the next one.
    size_t offset = end_;
    while (offset < kSmallEnd) {
        const size_t blockEnd = kFirstBlock * ((size_t(2) << SmallBlockOf(offset, kFirstBlock)) - 1);
        if (offset + size <= blockEnd)
            break;
        offset = blockEnd;
    }
    if (offset >= kSmallEnd) {
        const size_t inChunk = (offset - kSmallEnd) % kChunk;
        if (inChunk != 0 && inChunk + size > kChunk)
            offset += kChunk - inChunk;
    }
    const size_t used = offset >= kSmallEnd && size > kChunk ? (size + kChunk - 1) / kChunk * kChunk : size;
    if (offset + used > kMaxOffset)
        throw EDatabaseError(QStringLiteral("Conjunto de dados excede o limite de memória de uma coluna"));
    unsigned char* at = Place(offset, size);
    std::memcpy(at, data, size);
    end_ = offset + used;
    // The rest of this block takes the next values; a value in memory of its own leaves none.
    if (offset >= kSmallEnd && size > kChunk) {
        fill_ = nullptr;
        fillEnd_ = 0;
    } else {
        fill_ = at + size;
        fillEnd_ = offset < kSmallEnd ? kFirstBlock * ((size_t(2) << SmallBlockOf(offset, kFirstBlock)) - 1)
                                      : offset - (offset - kSmallEnd) % kChunk + kChunk;
    }
    return static_cast<quint32>(offset);
}

unsigned char* TTextArena::Place(size_t offset, size_t size)
{
    if (offset < kSmallEnd) {
        const size_t block = SmallBlockOf(offset, kFirstBlock);
        if (!small_[block]) {
            small_[block] = block == 0 ? TakeFirstBlock(kFirstBlock)
                                       : std::make_unique_for_overwrite<unsigned char[]>(kFirstBlock << block);
            allocated_ += kFirstBlock << block;
        }
        return small_[block].get() + (offset - kFirstBlock * ((size_t(1) << block) - 1));
    }
    const size_t index = (offset - kSmallEnd) / kChunk;
    const size_t slotCount = size > kChunk ? (size + kChunk - 1) / kChunk : 1;
    if (chunks_.size() < index + slotCount) {
        chunks_.resize(index + slotCount);
        own_.resize(index + slotCount);
        ownSizes_.resize(index + slotCount, 0);
    }
    if (size > kChunk) {
        own_[index] = std::make_unique_for_overwrite<unsigned char[]>(size);
        ownSizes_[index] = size;
        allocated_ += size;
        return own_[index].get();
    }
    if (!chunks_[index]) {
        chunks_[index] = TChunkPool::Take();
        allocated_ += kChunk;
    }
    return chunks_[index].get() + (offset - kSmallEnd) % kChunk;
}

void TTextArena::Clear()
{
    if (allocated_ == 0 && end_ == 0)
        return;  // a column of numbers, or texts all empty
    GiveFirstBlock(small_[0]);
    // A column of short texts held its first block alone (the next is twice as large).
    if (allocated_ > kFirstBlock) {
        for (auto& block : small_)
            block.reset();
        chunks_.clear();
        own_.clear();
        ownSizes_.clear();
    }
    end_ = 0;
    allocated_ = 0;
    fill_ = nullptr;
    fillEnd_ = 0;
}

const char* TTextArena::At(quint32 offset) const
{
    const unsigned char* at = nullptr;
    if (offset < kSmallEnd) {
        const size_t block = SmallBlockOf(offset, kFirstBlock);
        at = small_[block].get() + (offset - kFirstBlock * ((size_t(1) << block) - 1));
    } else {
        const size_t index = (offset - kSmallEnd) / kChunk;
        at = own_[index] ? own_[index].get() : chunks_[index].get() + (offset - kSmallEnd) % kChunk;
    }
    return reinterpret_cast<const char*>(at);
}
