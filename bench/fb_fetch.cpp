// Fetching 100,000 rows of 20 mixed columns: our statement class against the bare client loop over
// the same statement, on the same connection and transaction. Both loops' checksums of every value
// read are printed; the run fails when they differ.

#include "bench/Alternating.h"
#include "bench/BenchSupport.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using bench::kRows;
constexpr int kRounds = 5;
const char* const kSelect = bench::kSelectAll;

// What each loop does with a row's values, so that neither can skip the work.
struct Checksum {
    // Compared with a relative tolerance in main, since the two loops may round their doubles
    // differently; the two integer sums must match exactly.
    double numbers = 0;
    qint64 integers = 0;
    // Adds each text's length plus its first character's code, so "ABC" gives 3 + 65 = 68. An
    // empty text adds 0, which also keeps front() from being called on it.
    qint64 texts = 0;
    void Text(const QString& text) { texts += text.size() + (text.isEmpty() ? 0 : text.front().unicode()); }
};

// Builds and runs the statement anew on each call, as BareOnce does, so both timings include that
// setup as well as the fetch. Columns must be read with the same grouping as in BareOnce, or the
// sums part.
void OursOnce(TIBDatabase& database, TIBTransaction& transaction, Checksum& sum)
{
    TIBSQL query(&database, &transaction);
    query.SetSQL(QString::fromLatin1(kSelect));
    query.ExecQuery();
    TIBXSQLDA& f = query.Fields();
    for (; !query.Eof(); query.Next()) {
        sum.integers += f[0].AsInteger() + f[1].AsInteger() + f[2].AsInt64();
        sum.numbers += f[3].AsDouble() + f[4].AsDouble() + f[5].AsDouble() + f[6].AsDouble();
        for (int i = 7; i <= 11; ++i)
            sum.Text(f[i].AsString());
        // Of the timestamp in column 14, just the millisecond part enters the sum.
        sum.integers += f[12].AsDate().toJulianDay() + f[13].AsTime().msecsSinceStartOfDay()
                      + f[14].AsDateTime().time().msec() + (f[15].AsBoolean() ? 1 : 0);
        sum.integers += f[16].AsInteger() + f[17].AsInteger();
        sum.Text(f[18].AsString());
        sum.numbers += f[19].AsDouble();
    }
}

// The bare client loop: prepare, open, fetch into a message buffer and decode every column by hand.
void BareOnce(TIBDatabase& database, TIBTransaction& transaction, Checksum& sum)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IAttachment* attachment = database.Handle();
    ITransaction* tra = transaction.Handle();
    // Length 0 tells the client the SQL text is null-terminated; 3 is the SQL dialect.
    IStatement* statement = attachment->prepare(&status, tra, 0, kSelect, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = statement->getOutputMetadata(&status);
    const bench::MessageLayout layout(meta, status);
    const unsigned count = layout.Count();
    const auto& [offsets, nulls, types, lengths, scales] = layout;
    std::vector<unsigned char> buffer(meta->getMessageLength(&status));
    IResultSet* cursor = statement->openCursor(&status, tra, nullptr, nullptr, meta, 0);
    // Stays valid for the whole loop because the buffer is never resized: each fetch overwrites
    // the same bytes.
    const unsigned char* row = buffer.data();
    // The message holds a two-byte indicator per column, non-zero for null. It has to be tested
    // before the value is decoded.
    auto isNull = [&](unsigned i) { return *reinterpret_cast<const short*>(row + nulls[i]) != 0; };
    // The second argument just selects the type. Copying the bytes avoids reading through a
    // pointer of another type or alignment.
    auto get = [&]<class T>(unsigned i, T) { T v; std::memcpy(&v, row + offsets[i], sizeof(T)); return v; };
    // Decodes a NUMERIC stored as an integer of the column's width with a negative scale: raw 1990
    // at scale -2 gives factor 0.01, so about 19.9.
    auto scaled = [&](unsigned i) {
        const qint64 raw = types[i] == SQL_LONG ? get(i, qint32()) : types[i] == SQL_SHORT ? get(i, qint16()) : get(i, qint64());
        double factor = 1;
        for (int s = 0; s < -scales[i]; ++s)
            factor /= 10;
        return static_cast<double>(raw) * factor;
    };
    // SQL_TEXT is fixed length and taken whole, padding included; otherwise a two-byte length
    // precedes the characters. Null becomes an empty string and adds nothing.
    auto text = [&](unsigned i) {
        if (isNull(i))
            return QString();
        if (types[i] == SQL_TEXT)
            return QString::fromLatin1(reinterpret_cast<const char*>(row + offsets[i]), lengths[i]);
        return QString::fromLatin1(reinterpret_cast<const char*>(row + offsets[i]) + 2, get(i, quint16()));
    };
    // Day 0 of Firebird's date count, so a stored 1 means 18 November 1858.
    const QDate dateZero(1858, 11, 17);
    while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK) {
        sum.integers += (isNull(0) ? 0 : get(0u, qint32())) + (isNull(1) ? 0 : get(1u, qint16()))
                      + (isNull(2) ? 0 : get(2u, qint64()));
        sum.numbers += (isNull(3) ? 0 : scaled(3)) + (isNull(4) ? 0 : scaled(4))
                     + (isNull(5) ? 0 : get(5u, double())) + (isNull(6) ? 0 : get(6u, float()));
        for (unsigned i = 7; i <= 11; ++i)
            sum.Text(text(i));
        const QDate date = isNull(12) ? QDate() : QDate::fromJulianDay(dateZero.toJulianDay() + get(12u, ISC_DATE()));
        // ISC_TIME counts ten-thousandths of a second, so dividing by 10 gives milliseconds: noon
        // is 432,000,000, or 43,200,000 ms.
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
    // The cursor is closed before its statement is freed, and the status goes last because the
    // calls above still report through it.
    cursor->close(&status);
    meta->release();
    statement->free(&status);
    status.dispose();
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    QCoreApplication app(argc, argv);
    bench::FilledDatabase filled;
    TIBDatabase& database = filled.Database;

    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait,read"));
    transaction.StartTransaction();

    // Both sums run on over all the rounds, so they agree only if the two sides ran equally often.
    Checksum oursSum, bareSum;
    const bench::Sides sides = bench::Alternate(
        kRounds, [&] { OursOnce(database, transaction, oursSum); }, [&] { BareOnce(database, transaction, bareSum); });
    // The transaction has to end before its database is dropped.
    transaction.Commit();
    database.DropDatabase();

    std::printf("fb-fetch: checksum (integers/numbers/texts) ours %lld/%.4f/%lld, bare %lld/%.4f/%lld\n",
                static_cast<long long>(oursSum.integers), oursSum.numbers, static_cast<long long>(oursSum.texts),
                static_cast<long long>(bareSum.integers), bareSum.numbers, static_cast<long long>(bareSum.texts));
    // The tolerance scales with the total: a bare sum of 1,000,000 allows a difference of 0.001. A
    // mismatch ends the run before any timing is printed.
    if (oursSum.integers != bareSum.integers || oursSum.texts != bareSum.texts
        || std::abs(oursSum.numbers - bareSum.numbers) > 1e-9 * std::abs(bareSum.numbers)) {
        std::fprintf(stderr, "fb-fetch: the two loops read different values\n");
        return 1;
    }
    std::printf("fb-fetch: %d rows x 20 columns\n", kRows);
    bench::PrintSpread("fb-fetch", sides);
    bench::PrintRatio("fb-fetch", sides);
    return 0;
}
