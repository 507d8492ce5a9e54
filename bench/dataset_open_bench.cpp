// Opening a data set over 100,000 rows of 20 mixed columns and reading every row, against the bare
// client reading the same rows into memory held the same way: fixed-width rows of one 8-byte slot
// per column plus a null byte each, reserved ahead in large blocks, texts in an arena. Each side
// runs in a fresh process of its own (this program started again with --ours or --bare), so the
// resident memory it adds while holding the rows is measured, not bytes counted by the code. Both
// sides' checksums of the rows held (their count, the quantities summed, the last long text's length)
// are printed; the run fails when they differ.

#include "bench/Alternating.h"
#include "bench/BenchSupport.h"
#include "platform/data/IBQuery.h"
#include "platform/data/RecordStore.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench::Clock;
using bench::kRows;
using bench::Since;
constexpr int kRounds = 5;

const std::string kSelect = std::string(bench::kSelectAll) + " order by id";

// The resident set of this process, in bytes.
qint64 ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    qint64 size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

QStringList Login()
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
}

// Rows as the bare loop holds them: fixed-width rows in blocks reserved ahead, texts in an arena.
struct BareRows {
    static constexpr size_t kBlockRows = 8192;
    size_t rowBytes = 0;
    size_t rows = 0;
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    std::string texts;

    unsigned char* NewRow()
    {
        if (rows == blocks.size() * kBlockRows)
            blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(kBlockRows * rowBytes));
        return blocks.back().get() + (rows++ % kBlockRows) * rowBytes;
    }
};

qint64 OursOpen(TIBDatabase& database, TIBTransaction& transaction, double& ms, qint64& checksum)
{
    const qint64 before = ResidentBytes();
    const auto start = Clock::now();
    auto query = std::make_unique<TIBQuery>(&database, &transaction);
    query->SetSQL(QString::fromLatin1(kSelect.c_str()));
    query->Open();
    query->FetchAll();
    ms = Since(start);
    const qint64 resident = ResidentBytes() - before;
    const TRecordStore& store = query->Store();
    checksum = query->RecordCount() + store.Text(kRows - 1, 18).size();
    for (int row = 0; row < store.RowCount(); ++row)
        checksum += store.IsNull(row, 16) ? 0 : store.Int(row, 16) * 1000;
    return resident;
}

qint64 BareOpen(TIBDatabase& database, TIBTransaction& transaction, double& ms, qint64& checksum)
{
    using namespace Firebird;
    const qint64 before = ResidentBytes();
    const auto start = Clock::now();
    auto rows = std::make_unique<BareRows>();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IStatement* statement = database.Handle()->prepare(&status, transaction.Handle(), 0, kSelect.c_str(), 3,
                                                       IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = statement->getOutputMetadata(&status);
    const bench::MessageLayout layout(meta, status);
    const unsigned count = layout.Count();
    const auto& [offsets, nulls, types, lengths, scales] = layout;
    rows->rowBytes = count * 9;
    std::vector<unsigned char> buffer(meta->getMessageLength(&status));
    IResultSet* cursor = statement->openCursor(&status, transaction.Handle(), nullptr, nullptr, meta, 0);
    const unsigned char* in = buffer.data();
    auto get = [&]<class T>(unsigned i, T) { T v; std::memcpy(&v, in + offsets[i], sizeof(T)); return v; };
    qint64 lastLong = 0;  // c_long of the last row read
    while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK) {
        unsigned char* row = rows->NewRow();
        for (unsigned i = 0; i < count; ++i) {
            const bool isNull = *reinterpret_cast<const short*>(in + nulls[i]) != 0;
            row[count * 8 + i] = isNull ? 1 : 0;
            qint64 slot = 0;
            if (!isNull) {
                switch (types[i]) {
                case SQL_SHORT: slot = get(i, qint16()); break;
                case SQL_LONG: slot = get(i, qint32()); break;
                case SQL_INT64: slot = get(i, qint64()); break;
                case SQL_DOUBLE: { const double d = get(i, double()); std::memcpy(&slot, &d, 8); break; }
                case SQL_FLOAT: { const double d = get(i, float()); std::memcpy(&slot, &d, 8); break; }
                case SQL_TEXT:
                case SQL_VARYING: {
                    const bool varying = types[i] == SQL_VARYING;
                    const size_t size = varying ? get(i, quint16()) : lengths[i];
                    slot = static_cast<qint64>(rows->texts.size());
                    rows->texts.append(reinterpret_cast<const char*>(in + offsets[i]) + (varying ? 2 : 0), size);
                    if (i == 18)
                        lastLong = static_cast<qint64>(size);
                    break;
                }
                case SQL_TYPE_DATE: slot = get(i, ISC_DATE()); break;
                case SQL_TYPE_TIME: slot = get(i, ISC_TIME()); break;
                case SQL_TIMESTAMP: {
                    const ISC_TIMESTAMP ts = get(i, ISC_TIMESTAMP());
                    slot = static_cast<qint64>(ts.timestamp_date) * 864000000 + ts.timestamp_time;
                    break;
                }
                case SQL_BOOLEAN: slot = get(i, FB_BOOLEAN()); break;
                default: break;
                }
            }
            std::memcpy(row + i * 8, &slot, 8);
        }
    }
    cursor->close(&status);
    meta->release();
    statement->free(&status);
    status.dispose();
    ms = Since(start);
    const qint64 resident = ResidentBytes() - before;
    checksum = static_cast<qint64>(rows->rows) + lastLong;
    for (size_t row = 0; row < rows->rows; ++row) {
        const unsigned char* at = rows->blocks[row / BareRows::kBlockRows].get() + (row % BareRows::kBlockRows) * rows->rowBytes;
        qint64 quantity = 0;
        std::memcpy(&quantity, at + 16 * 8, 8);
        checksum += at[count * 8 + 16] ? 0 : quantity * 1000;
    }
    return resident;
}

// One side in this process: "ms residentBytes checksum" on the standard output.
int RunSide(const char* side, const QString& path)
{
    TIBDatabase database;
    database.DatabaseName = path;
    database.Params = Login();
    database.Open();
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait,read"));
    transaction.StartTransaction();
    double ms = 0;
    qint64 checksum = 0;
    const qint64 resident = std::strcmp(side, "--ours") == 0 ? OursOpen(database, transaction, ms, checksum)
                                                             : BareOpen(database, transaction, ms, checksum);
    std::printf("%.3f %lld %lld\n", ms, static_cast<long long>(resident), static_cast<long long>(checksum));
    std::fflush(stdout);
    transaction.Rollback();
    return 0;
}

struct SideResult {
    double ms = 0;
    qint64 resident = 0;
    qint64 checksum = 0;
};

SideResult Spawn(const QString& side, const QString& path)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {side, path});
    process.waitForFinished(120000);
    const QList<QByteArray> parts = process.readAllStandardOutput().trimmed().split(' ');
    if (process.exitCode() != 0 || parts.size() != 3) {
        std::fprintf(stderr, "dataset-open: the %s side failed: %s\n", qPrintable(side),
                     process.readAllStandardError().constData());
        std::exit(1);
    }
    return {parts[0].toDouble(), parts[1].toLongLong(), parts[2].toLongLong()};
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    if (argc == 3 && (std::strcmp(argv[1], "--ours") == 0 || std::strcmp(argv[1], "--bare") == 0))
        return RunSide(argv[1], QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    bench::FilledDatabase filled;
    const QString path = filled.Database.DatabaseName;
    filled.Database.Close();  // the embedded engine lets one process at a time hold the file

    // Rounds alternate ours, bare...; time and the resident memory added are both kept per round.
    bench::Sides time, memory;
    qint64 oursSum = 0, bareSum = 0;
    for (int round = 0; round < kRounds; ++round) {
        const SideResult ours = Spawn(QStringLiteral("--ours"), path);
        const SideResult bare = Spawn(QStringLiteral("--bare"), path);
        time.ours.push_back(ours.ms);
        time.bare.push_back(bare.ms);
        memory.ours.push_back(ours.resident / 1e6);
        memory.bare.push_back(bare.resident / 1e6);
        oursSum = ours.checksum;
        bareSum = bare.checksum;
    }
    filled.Database.Open();
    filled.Database.DropDatabase();

    std::printf("dataset-open: checksum of the rows held, ours %lld, bare %lld\n", static_cast<long long>(oursSum),
                static_cast<long long>(bareSum));
    if (oursSum != bareSum) {
        std::fprintf(stderr, "dataset-open: the two sides hold different rows\n");
        return 1;
    }
    std::printf("dataset-open: %d rows x 20 columns, each side in a fresh process\n", kRows);
    bench::PrintSpread("dataset-open", time);
    const bench::Spread mo = bench::SpreadOf(memory.ours), mb = bench::SpreadOf(memory.bare);
    std::printf("dataset-open-memory: resident memory added while holding the rows, ours %.1f/%.1f/%.1f MB, "
                "bare %.1f/%.1f/%.1f MB (min/median/max)\n", mo.min, mo.median, mo.max, mb.min, mb.median, mb.max);
    bench::PrintRatio("dataset-open", time);
    bench::PrintRatio("dataset-open-memory", memory);
    return 0;
}
