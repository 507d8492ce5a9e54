// A data set over 100,000 rows of 20 mixed columns, and the cached-update apply of 1,000 changed
// rows, each against the bare client doing the same work on the same connection and transaction:
// reading every value into memory, and running one prepared update per changed row.

#include "bench/BenchSupport.h"
#include "platform/data/IBQuery.h"
#include "platform/data/IBUpdateSQL.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::kRows;
using bench::Since;
constexpr int kChanged = 1000;
constexpr int kRounds = 5;

const std::string kSelect = std::string(bench::kSelectAll) + " order by id";

const char* const kUpdate = "update bench_rows set c_name = ?, c_qty = ? where id = ?";

// Rows held in memory by the bare loop: numbers in 64-bit slots, texts in one arena.
struct BareRows {
    std::vector<qint64> integers;
    std::vector<double> reals;
    std::string texts;
    std::vector<quint32> textEnds;
    std::vector<quint8> nulls;
    qint64 RawBytes() const
    {
        return static_cast<qint64>(integers.size() * 8 + reals.size() * 8 + texts.size());
    }
};

double OursOpen(TIBDatabase& database, TIBTransaction& transaction, qint64& storeBytes, qint64& checksum)
{
    const auto start = Clock::now();
    TIBQuery query(&database, &transaction);
    query.SetSQL(QString::fromLatin1(kSelect.c_str()));
    query.Open();
    query.FetchAll();
    const double ms = Since(start);
    storeBytes = query.Store().ValueBytes() + static_cast<qint64>(query.RecordCount()) * sizeof(TRecord);
    checksum = query.RecordCount() + query.Store().Text(kRows - 1, 18).size();
    return ms;
}

double BareOpen(TIBDatabase& database, TIBTransaction& transaction, BareRows& rows)
{
    using namespace Firebird;
    const auto start = Clock::now();
    rows = BareRows();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IStatement* statement = database.Handle()->prepare(&status, transaction.Handle(), 0, kSelect.c_str(), 3,
                                                       IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = statement->getOutputMetadata(&status);
    const bench::MessageLayout layout(meta, status);
    const unsigned count = layout.Count();
    const auto& [offsets, nulls, types, lengths, scales] = layout;
    std::vector<unsigned char> buffer(meta->getMessageLength(&status));
    IResultSet* cursor = statement->openCursor(&status, transaction.Handle(), nullptr, nullptr, meta, 0);
    const unsigned char* row = buffer.data();
    auto get = [&]<class T>(unsigned i, T) { T v; std::memcpy(&v, row + offsets[i], sizeof(T)); return v; };
    while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK) {
        for (unsigned i = 0; i < count; ++i) {
            const bool isNull = *reinterpret_cast<const short*>(row + nulls[i]) != 0;
            rows.nulls.push_back(isNull ? 1 : 0);
            if (isNull)
                continue;
            switch (types[i]) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                const qint64 raw = types[i] == SQL_LONG ? get(i, qint32()) : types[i] == SQL_SHORT ? get(i, qint16()) : get(i, qint64());
                if (scales[i] == 0) {
                    rows.integers.push_back(raw);
                } else {
                    double value = static_cast<double>(raw);
                    for (int s = 0; s < -scales[i]; ++s)
                        value /= 10;
                    rows.reals.push_back(value);
                }
                break;
            }
            case SQL_DOUBLE: rows.reals.push_back(get(i, double())); break;
            case SQL_FLOAT: rows.reals.push_back(get(i, float())); break;
            case SQL_TEXT:
                rows.texts.append(reinterpret_cast<const char*>(row + offsets[i]), lengths[i]);
                rows.textEnds.push_back(static_cast<quint32>(rows.texts.size()));
                break;
            case SQL_VARYING:
                rows.texts.append(reinterpret_cast<const char*>(row + offsets[i]) + 2, get(i, quint16()));
                rows.textEnds.push_back(static_cast<quint32>(rows.texts.size()));
                break;
            case SQL_TYPE_DATE: rows.integers.push_back(get(i, ISC_DATE())); break;
            case SQL_TYPE_TIME: rows.integers.push_back(get(i, ISC_TIME())); break;
            case SQL_TIMESTAMP: {
                const ISC_TIMESTAMP ts = get(i, ISC_TIMESTAMP());
                rows.integers.push_back(static_cast<qint64>(ts.timestamp_date) * 864000000 + ts.timestamp_time);
                break;
            }
            case SQL_BOOLEAN: rows.integers.push_back(get(i, FB_BOOLEAN())); break;
            default: break;
            }
        }
    }
    cursor->close(&status);
    meta->release();
    statement->free(&status);
    status.dispose();
    return Since(start);
}

// Our apply: a query with cached updates and its modify statement; the edits are not timed.
double OursApply(TIBDatabase& database, TIBTransaction& transaction)
{
    TIBQuery query(&database, &transaction);
    TIBUpdateSQL update;
    update.ModifySQL = QStringLiteral("update bench_rows set c_name = :C_NAME, c_qty = :C_QTY where id = :OLD_ID");
    query.SetSQL(QStringLiteral("select id, c_name, c_qty from bench_rows where id < %1 order by id").arg(kChanged));
    query.CachedUpdates = true;
    query.SetUpdateObject(&update);
    query.Open();
    for (; !query.Eof(); query.Next()) {
        query.Edit();
        query.FieldByName(QStringLiteral("C_NAME")).SetAsString(QStringLiteral("Alterado ") + query.FieldByName(QStringLiteral("ID")).AsString());
        query.FieldByName(QStringLiteral("C_QTY")).SetAsInteger(1);
        query.Post();
    }
    const auto start = Clock::now();
    query.ApplyUpdates();
    return Since(start);
}

double BareApply(TIBDatabase& database, TIBTransaction& transaction)
{
    using namespace Firebird;
    const auto start = Clock::now();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IStatement* statement = database.Handle()->prepare(&status, transaction.Handle(), 0, kUpdate, 3, 0);
    IMessageMetadata* meta = statement->getInputMetadata(&status);
    std::vector<unsigned char> buffer(meta->getMessageLength(&status), 0);
    const unsigned nameOffset = meta->getOffset(&status, 0);
    const unsigned qtyOffset = meta->getOffset(&status, 1);
    const unsigned idOffset = meta->getOffset(&status, 2);
    for (unsigned i = 0; i < 3; ++i)
        std::memset(buffer.data() + meta->getNullOffset(&status, i), 0, sizeof(short));
    for (int id = 0; id < kChanged; ++id) {
        const std::string name = "Alterado " + std::to_string(id);
        const quint16 size = static_cast<quint16>(name.size());
        std::memcpy(buffer.data() + nameOffset, &size, 2);
        std::memcpy(buffer.data() + nameOffset + 2, name.data(), size);
        const qint32 qty = 1;
        std::memcpy(buffer.data() + qtyOffset, &qty, 4);
        const qint32 key = id;
        std::memcpy(buffer.data() + idOffset, &key, 4);
        statement->execute(&status, transaction.Handle(), meta, buffer.data(), nullptr, nullptr);
    }
    meta->release();
    statement->free(&status);
    status.dispose();
    return Since(start);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::FilledDatabase filled;
    TIBDatabase& database = filled.Database;

    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
    transaction.StartTransaction();

    std::vector<double> oursOpen, bareOpen, oursApply, bareApply;
    qint64 storeBytes = 0, checksum = 0;
    BareRows rows;
    for (int round = 0; round < kRounds; ++round) {
        bareOpen.push_back(BareOpen(database, transaction, rows));
        oursOpen.push_back(OursOpen(database, transaction, storeBytes, checksum));
        bareApply.push_back(BareApply(database, transaction));
        transaction.RollbackRetaining();
        oursApply.push_back(OursApply(database, transaction));
        transaction.RollbackRetaining();
    }
    transaction.Rollback();
    database.DropDatabase();

    if (checksum != kRows + static_cast<qint64>(QStringLiteral("Descrição longa do item número %1").arg(kRows - 1).size())) {
        std::fprintf(stderr, "dataset-open: the data set did not read every row\n");
        return 1;
    }
    const double open = bench::Best(oursOpen);
    const double openBare = bench::Best(bareOpen);
    const double apply = bench::Best(oursApply);
    const double applyBare = bench::Best(bareApply);
    std::printf("dataset-open: %d rows x 20 columns, best of %d: ours %.1f ms, bare %.1f ms\n", kRows, kRounds, open,
                openBare);
    std::printf("dataset-apply: %d changed rows, best of %d: ours %.1f ms, bare %.1f ms\n", kChanged, kRounds, apply,
                applyBare);
    std::printf("memory dataset-open: %.1f MB held for %.1f MB of raw row data (%.2f times)\n", storeBytes / 1e6,
                rows.RawBytes() / 1e6, static_cast<double>(storeBytes) / rows.RawBytes());
    std::printf("ratio dataset-open %.2f\n", open / openBare);
    std::printf("ratio dataset-apply %.2f\n", apply / applyBare);
    return 0;
}
