// A data set over 100,000 rows of 20 mixed columns, and the cached-update apply of 1,000 changed
// rows, each against the bare client doing the same work on the same connection and transaction:
// reading every value into memory, and running one prepared update per changed row.

#include "platform/data/IBQuery.h"
#include "platform/data/IBUpdateSQL.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kChanged = 1000;
constexpr int kRounds = 5;

const char* const kSelect =
    "select id, c_small, c_big, c_num4, c_num2, c_double, c_float, c_char, c_name, c_street, c_city, "
    "c_note, c_date, c_time, c_stamp, c_flag, c_qty, c_ref, c_long, c_price from bench_rows order by id";

const char* const kFill = R"(
create table bench_rows (
  id integer not null primary key, c_small smallint, c_big bigint, c_num4 numeric(15,4),
  c_num2 numeric(18,2), c_double double precision, c_float float, c_char char(10),
  c_name varchar(40), c_street varchar(40), c_city varchar(40), c_note varchar(40),
  c_date date, c_time time, c_stamp timestamp, c_flag boolean, c_qty integer, c_ref integer,
  c_long varchar(60), c_price numeric(9,2));
SET TERM ^ ;
execute block as
declare i integer = 0;
begin
  while (i < 100000) do
  begin
    insert into bench_rows values (:i, mod(:i, 30000), :i * 1000003, :i / 7.0, :i * 1.25, :i / 3.0,
      :i / 9.0, 'CH' || mod(:i, 1000), 'Nome ' || :i, 'Rua das Acácias ' || :i, 'São Paulo',
      iif(mod(:i, 3) = 0, null, 'obs ' || :i), dateadd(mod(:i, 3000) day to date '2000-01-01'),
      time '08:00:00', timestamp '2024-01-01 10:00:00.123', mod(:i, 2) = 0, mod(:i, 500), :i + 7,
      'Descrição longa do item número ' || :i, mod(:i, 9999) + 0.99);
    i = i + 1;
  end
end^
SET TERM ; ^
)";

const char* const kUpdate = "update bench_rows set c_name = ?, c_qty = ? where id = ?";

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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
    query.SetSQL(QString::fromLatin1(kSelect));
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
    IStatement* statement = database.Handle()->prepare(&status, transaction.Handle(), 0, kSelect, 3,
                                                       IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = statement->getOutputMetadata(&status);
    const unsigned count = meta->getCount(&status);
    std::vector<unsigned> offsets(count), nulls(count), types(count), lengths(count);
    std::vector<int> scales(count);
    for (unsigned i = 0; i < count; ++i) {
        offsets[i] = meta->getOffset(&status, i);
        nulls[i] = meta->getNullOffset(&status, i);
        types[i] = meta->getType(&status, i) & ~1u;
        scales[i] = meta->getScale(&status, i);
        lengths[i] = meta->getLength(&status, i);
    }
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
    QTemporaryDir dir;
    TIBDatabase database;
    database.DatabaseName = dir.filePath(QStringLiteral("bench.fdb"));
    database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
    database.CreateDatabase();
    TIBScript(&database).ExecuteScript(QString::fromUtf8(kFill));

    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
    transaction.StartTransaction();

    // Rounds alternate so that both meet the same cache state; the best round of each counts.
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
    const double open = *std::min_element(oursOpen.begin(), oursOpen.end());
    const double openBare = *std::min_element(bareOpen.begin(), bareOpen.end());
    const double apply = *std::min_element(oursApply.begin(), oursApply.end());
    const double applyBare = *std::min_element(bareApply.begin(), bareApply.end());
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
