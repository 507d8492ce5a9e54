#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <list>
#include <utility>

namespace Firebird { class IStatement; class IMessageMetadata; }

namespace ib {

// A statement compiled by the engine, with what describing it gave.
struct PreparedStatement {
    Firebird::IStatement* statement = nullptr;
    Firebird::IMessageMetadata* inMeta = nullptr;
    Firebird::IMessageMetadata* outMeta = nullptr;
    QStringList names;     // the parameter of each "?" of the prepared text
    unsigned type = 0;     // isc_info_sql_stmt_*
    bool hasCursor = false;
    quint64 serial = 0;
    quint64 metadata = 0;  // MetadataGeneration() before it was compiled
};

// Counts the changes of metadata (tables, triggers, procedures) committed by this process. A compiled
// statement keeps the triggers and columns of its compile, so one compiled before a change is not used after.
quint64 MetadataGeneration();
void MetadataChanged();

// The statements of one connection that no object holds any more, by their SQL text: the next object
// with the same text takes the compiled handle back instead of compiling again, which costs more than
// most executions. The oldest go beyond the capacity.
class PreparedCache {
public:
    static constexpr std::size_t kCapacity = 128;

    PreparedCache() = default;
    ~PreparedCache();
    PreparedCache(const PreparedCache&) = delete;
    PreparedCache& operator=(const PreparedCache&) = delete;

    // False when none is kept for the text or it was compiled before a change of metadata.
    bool Take(const QString& sql, PreparedStatement& prepared);
    void Give(const QString& sql, PreparedStatement prepared);
    // Frees every handle on the server (the connection is about to close).
    void FreeAll();
    // The connection is gone: the handles are let go without a call to the server.
    void ReleaseAll();
    std::size_t Size() const { return entries_.size(); }

    static void Free(PreparedStatement& prepared);
    static void Release(PreparedStatement& prepared);

private:
    using Entry = std::pair<QString, PreparedStatement>;
    std::list<Entry> entries_;  // the most recent first
    QHash<QString, std::list<Entry>::iterator> bySql_;
};

}  // namespace ib
