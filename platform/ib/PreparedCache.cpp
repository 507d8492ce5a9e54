/*
 * Keeps compiled statements in a list ordered by last return, with a hash from SQL text to the
 * list node. Take moves an entry out, so the caller owns the handle until Give puts it back at the
 * front. Both compare the statement's generation with the process-wide counter and free a handle
 * whose generation differs.
 */
#include "platform/ib/PreparedCache.h"

#include "platform/ib/IBClient.h"

#include <atomic>

namespace ib {

namespace {

std::atomic<quint64> metadataGeneration{0};

void ReleaseMeta(Firebird::IMessageMetadata*& meta)
{
    if (meta)
        meta->release();
    meta = nullptr;
}

}  // namespace

quint64 MetadataGeneration() { return metadataGeneration.load(std::memory_order_acquire); }

void MetadataChanged() { metadataGeneration.fetch_add(1, std::memory_order_acq_rel); }

PreparedCache::~PreparedCache() { ReleaseAll(); }

bool PreparedCache::Take(const QString& sql, PreparedStatement& prepared)
{
    const auto found = bySql_.constFind(sql);
    if (found == bySql_.constEnd())
        return false;
    // The list position is copied first, because erasing from the hash invalidates found.
    const auto entry = *found;
    bySql_.erase(found);
    PreparedStatement taken = std::move(entry->second);
    entries_.erase(entry);
    if (taken.metadata != MetadataGeneration()) {
        Free(taken);
        return false;
    }
    prepared = std::move(taken);
    return true;
}

void PreparedCache::Give(const QString& sql, PreparedStatement prepared)
{
    if (prepared.metadata != MetadataGeneration() || bySql_.contains(sql)) {
        // Two objects held the same text at once: one handle is enough.
        Free(prepared);
        return;
    }
    entries_.emplace_front(sql, std::move(prepared));
    bySql_.insert(sql, entries_.begin());
    // Each Give adds one entry, so dropping one is enough: 129 go back to 128. The hash entry goes
    // first, since its key is read from the node about to be popped.
    if (entries_.size() > kCapacity) {
        bySql_.remove(entries_.back().first);
        Free(entries_.back().second);
        entries_.pop_back();
    }
}

void PreparedCache::FreeAll()
{
    for (Entry& entry : entries_)
        Free(entry.second);
    entries_.clear();
    bySql_.clear();
}

void PreparedCache::ReleaseAll()
{
    for (Entry& entry : entries_)
        Release(entry.second);
    entries_.clear();
    bySql_.clear();
}

void PreparedCache::Free(PreparedStatement& prepared)
{
    ReleaseMeta(prepared.inMeta);
    ReleaseMeta(prepared.outMeta);
    if (prepared.statement) {
        Status status;
        prepared.statement->free(&status);
        // A successful free also gives up the interface, so release is called just after a failed
        // one.
        if (status.Failed())
            prepared.statement->release();
        prepared.statement = nullptr;
    }
}

void PreparedCache::Release(PreparedStatement& prepared)
{
    ReleaseMeta(prepared.inMeta);
    ReleaseMeta(prepared.outMeta);
    if (prepared.statement)
        prepared.statement->release();
    prepared.statement = nullptr;
}

}  // namespace ib
