// Fetching 100,000 rows of 20 mixed columns: our statement class against the bare client loop over
// the same statement, on the same connection and transaction.

#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 5;

const char* const kSelect =
    "select id, c_small, c_big, c_num4, c_num2, c_double, c_float, c_char, c_name, c_street, c_city, "
    "c_note, c_date, c_time, c_stamp, c_flag, c_qty, c_ref, c_long, c_price from bench_rows";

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

using Clock = std::chrono::steady_clock;

// What each loop does with a row's values, so that neither can skip the work.
struct Checksum {
    double numbers = 0;
    qint64 integers = 0;
    qint64 texts = 0;
    void Text(const QString& text) { texts += text.size() + (text.isEmpty() ? 0 : text.front().unicode()); }
};

double OursOnce(TIBDatabase& database, TIBTransaction& transaction, Checksum& sum)
{
    const auto start = Clock::now();
    TIBSQL query(&database, &transaction);
    query.SetSQL(QString::fromLatin1(kSelect));
    query.ExecQuery();
    TIBXSQLDA& f = query.Fields();
    for (; !query.Eof(); query.Next()) {
        sum.integers += f[0].AsInteger() + f[1].AsInteger() + f[2].AsInt64();
        sum.numbers += f[3].AsDouble() + f[4].AsDouble() + f[5].AsDouble() + f[6].AsDouble();
        for (int i = 7; i <= 11; ++i)
            sum.Text(f[i].AsString());
        sum.integers += f[12].AsDate().toJulianDay() + f[13].AsTime().msecsSinceStartOfDay()
                      + f[14].AsDateTime().time().msec() + (f[15].AsBoolean() ? 1 : 0);
        sum.integers += f[16].AsInteger() + f[17].AsInteger();
        sum.Text(f[18].AsString());
        sum.numbers += f[19].AsDouble();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The bare client loop: prepare, open, fetch into a message buffer and decode every column by hand.
double BareOnce(TIBDatabase& database, TIBTransaction& transaction, Checksum& sum)
{
    using namespace Firebird;
    const auto start = Clock::now();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IAttachment* attachment = database.Handle();
    ITransaction* tra = transaction.Handle();
    IStatement* statement = attachment->prepare(&status, tra, 0, kSelect, 3, IStatement::PREPARE_PREFETCH_METADATA);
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
    IResultSet* cursor = statement->openCursor(&status, tra, nullptr, nullptr, meta, 0);
    const unsigned char* row = buffer.data();
    auto isNull = [&](unsigned i) { return *reinterpret_cast<const short*>(row + nulls[i]) != 0; };
    auto get = [&]<class T>(unsigned i, T) { T v; std::memcpy(&v, row + offsets[i], sizeof(T)); return v; };
    auto scaled = [&](unsigned i) {
        const qint64 raw = types[i] == SQL_LONG ? get(i, qint32()) : types[i] == SQL_SHORT ? get(i, qint16()) : get(i, qint64());
        double factor = 1;
        for (int s = 0; s < -scales[i]; ++s)
            factor /= 10;
        return static_cast<double>(raw) * factor;
    };
    auto text = [&](unsigned i) {
        if (isNull(i))
            return QString();
        if (types[i] == SQL_TEXT)
            return QString::fromLatin1(reinterpret_cast<const char*>(row + offsets[i]), lengths[i]);
        return QString::fromLatin1(reinterpret_cast<const char*>(row + offsets[i]) + 2, get(i, quint16()));
    };
    const QDate dateZero(1858, 11, 17);
    while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK) {
        sum.integers += (isNull(0) ? 0 : get(0u, qint32())) + (isNull(1) ? 0 : get(1u, qint16()))
                      + (isNull(2) ? 0 : get(2u, qint64()));
        sum.numbers += (isNull(3) ? 0 : scaled(3)) + (isNull(4) ? 0 : scaled(4))
                     + (isNull(5) ? 0 : get(5u, double())) + (isNull(6) ? 0 : get(6u, float()));
        for (unsigned i = 7; i <= 11; ++i)
            sum.Text(text(i));
        const QDate date = isNull(12) ? QDate() : QDate::fromJulianDay(dateZero.toJulianDay() + get(12u, ISC_DATE()));
        const QTime time = isNull(13) ? QTime() : QTime::fromMSecsSinceStartOfDay(static_cast<int>(get(13u, ISC_TIME()) / 10));
        QDateTime stamp;
        if (!isNull(14)) {
            const ISC_TIMESTAMP ts = get(14u, ISC_TIMESTAMP());
            stamp = QDateTime(QDate::fromJulianDay(dateZero.toJulianDay() + ts.timestamp_date),
                              QTime::fromMSecsSinceStartOfDay(static_cast<int>(ts.timestamp_time / 10)));
        }
        sum.integers += date.toJulianDay() + time.msecsSinceStartOfDay() + stamp.time().msec()
                      + ((!isNull(15) && get(15u, FB_BOOLEAN())) ? 1 : 0);
        sum.integers += (isNull(16) ? 0 : get(16u, qint32())) + (isNull(17) ? 0 : get(17u, qint32()));
        sum.Text(text(18));
        sum.numbers += isNull(19) ? 0 : scaled(19);
    }
    cursor->close(&status);
    meta->release();
    statement->free(&status);
    status.dispose();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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
    transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait,read"));
    transaction.StartTransaction();

    // Rounds alternate so that both loops meet the same cache state; the best round of each counts.
    std::vector<double> ours, bare;
    Checksum oursSum, bareSum;
    for (int round = 0; round < kRounds; ++round) {
        bare.push_back(BareOnce(database, transaction, bareSum));
        ours.push_back(OursOnce(database, transaction, oursSum));
    }
    transaction.Commit();
    database.DropDatabase();

    if (oursSum.integers != bareSum.integers || oursSum.texts != bareSum.texts) {
        std::fprintf(stderr, "fb-fetch: the two loops read different values\n");
        return 1;
    }
    const double bestOurs = *std::min_element(ours.begin(), ours.end());
    const double bestBare = *std::min_element(bare.begin(), bare.end());
    std::printf("fb-fetch: %d rows x 20 columns, best of %d rounds: ours %.1f ms, bare %.1f ms\n", kRows, kRounds,
                bestOurs, bestBare);
    std::printf("ratio fb-fetch %.2f\n", bestOurs / bestBare);
    return 0;
}
