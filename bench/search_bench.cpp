// Name searches over 200,000 clients, a new text each round as a clerk types them.
// search-first-page: from the click on "Pesquisar" until the grid has painted its first page: the
// search dialog (statement built from the criteria with the text as a parameter, so the statement
// prepared for the first text serves the next, its own read-only transaction, the grid reading the
// page it shows, the grid painted) against the bare client that prepared one statement with the
// text as a parameter once and, per text, opens it, fetches the same rows, turns every column into
// text and paints them in a plain table view of the grid's size and columns.
// search-data: the same without painting: the dialog's search and the first page's rows read as
// text from its data set, against the same bare side.
// The timed sides stay out of line, so that a profiler (valgrind --tool=callgrind with
// --toggle-collect on OursOnce, OursDataOnce and TBareSearch::Once) counts each on its own.
// The memory blocks each side asks for per search are counted too (the allocator's entry points
// are wrapped in this program; each call adds one to a counter of its thread).

#include "bench/AllocationCount.h"
#include "bench/Alternating.h"
#include "bench/BareGrid.h"
#include "core/connection/kwIBQuery.h"
#include "core/criteria/Restricoes.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "shell/controls/CustomEdit.h"
#include "shell/search/SearchGrid.h"
#include "shell/search/fmDlgPesquisaPessoa.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kRounds = 7;

const char* const kFill = R"(
create table cliente_bench (
  acodcliente integer not null primary key, anome varchar(60), aapelido varchar(60), acpf varchar(14),
  acgc varchar(18), afone varchar(20), acontato varchar(30), aendereco varchar(50), abairro varchar(30),
  acidade varchar(40), auf varchar(2), linativo char(1) default 'F');
create index cliente_bench_anome on cliente_bench (anome);
SET TERM ^ ;
execute block as
declare i integer = 0;
begin
  while (i < 200000) do
  begin
    insert into cliente_bench values (:i, 'CLIENTE ' || :i, 'APELIDO ' || :i, lpad(:i, 11, '0'), null,
      '(11) 5555-' || mod(:i, 10000), 'CONTATO ' || mod(:i, 97), 'RUA DAS ACÁCIAS, ' || :i, 'CENTRO',
      'SÃO PAULO', 'SP', iif(mod(:i, 50) = 0, 'T', 'F'));
    i = i + 1;
  end
end^
SET TERM ; ^
)";

using Clock = std::chrono::steady_clock;

// A client search as the register dialogs build it: active clients whose name starts with the text.
class TfrmDlgPesquisaClienteBench : public TfrmDlgPesquisaPessoa {
public:
    explicit TfrmDlgPesquisaClienteBench(TIBDatabase* database) : TfrmDlgPesquisaPessoa(nullptr, database)
    {
        setObjectName(QStringLiteral("frmDlgPesquisaClienteBench"));
    }
    void BuildSQL() override
    {
        Query1->SelectFields = QStringLiteral("o.acodcliente, o.anome, o.aapelido, o.acpf, o.acgc, o.afone, "
                                              "o.acontato, o.aendereco, o.abairro, o.acidade, o.auf");
        Query1->Table = QStringLiteral("cliente_bench o");
        ICriteriaPtr criteria = CriteriaFactory().Create();
        criteria->Add(Restricoes().Like(QStringLiteral("o.anome"), edtWhat->text().toUpper()));
        criteria->Add(Restricoes().Eq(QStringLiteral("o.linativo"), QStringLiteral("F")));
        Query1->Where.clear();
        AddSearchCriteria(*criteria, 60);  // the name's length
        SetOrderText(QStringLiteral("o.anome"));
    }
};

// What a row shows, to compare: its code and the letters of its name.
qint64 RowChecksum(const QString& code, const QString& name)
{
    qint64 sum = code.toLongLong() * 1000;
    for (const QChar letter : name)
        sum += letter.unicode();
    return sum;
}

// The same of every row a data set holds.
qint64 DataChecksum(TDataSet& data)
{
    qint64 checksum = 0;
    for (int row = 0; row < data.RecordCount(); ++row)
        checksum += RowChecksum(data.ValueAt(row, data.Field(0)).toString(), data.DisplayTextAt(row, data.Field(1)));
    return checksum;
}

// From the click on "Pesquisar" until the event loop has nothing left to paint and the grid has
// painted the new result: every paint the search causes is counted, the last one shows the page.
[[gnu::noinline]] double OursOnce(TfrmDlgPesquisaClienteBench& dialog, TPaintCounter& watch, int& rows,
                                  qint64& checksum)
{
    const auto start = Clock::now();
    const int before = watch.Paints;
    dialog.Search();
    const bool painted = bench::WaitUntilPainted(watch, before);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!painted)
        return -1;
    rows = dialog.Query1->RecordCount();
    checksum = DataChecksum(*dialog.Query1);
    return elapsed;
}

// The bare client's statement, prepared once with the name prefix as its parameter.
class TBareSearch {
public:
    TBareSearch(TIBDatabase& database, const QString& fields)
        : database_(database), status_(Firebird::fb_get_master_interface()->getStatus())
    {
        using namespace Firebird;
        transaction_.SetDefaultDatabase(&database);
        transaction_.SetParamsText(QStringLiteral("read_committed,rec_version,nowait,read"));
        transaction_.StartTransaction();
        const QByteArray text = QStringLiteral("select %1 from cliente_bench o where o.anome starting with ? "
                                               "and o.linativo = 'F' order by o.anome")
                                    .arg(fields)
                                    .toLatin1();
        statement_ = database.Handle()->prepare(&status_, transaction_.Handle(), 0, text.constData(), 3,
                                                IStatement::PREPARE_PREFETCH_METADATA);
        transaction_.Commit();
        meta_ = statement_->getOutputMetadata(&status_);
        input_ = statement_->getInputMetadata(&status_);
        const unsigned count = meta_->getCount(&status_);
        offsets_.resize(count);
        nulls_.resize(count);
        types_.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            offsets_[i] = meta_->getOffset(&status_, i);
            nulls_[i] = meta_->getNullOffset(&status_, i);
            types_[i] = meta_->getType(&status_, i) & ~1u;
        }
        buffer_.resize(meta_->getMessageLength(&status_));
        inputBuffer_.resize(input_->getMessageLength(&status_));
    }

    ~TBareSearch()
    {
        input_->release();
        meta_->release();
        statement_->free(&status_);
        status_.dispose();
    }

    // Open with the text, fetch `rows` rows and turn every column into text, as a grid shows them;
    // with a grid, the page painted there.
    [[gnu::noinline]] double Once(const QString& prefix, int rows, qint64& checksum, bench::BareGrid* grid = nullptr)
    {
        using namespace Firebird;
        const auto start = Clock::now();
        transaction_.StartTransaction();
        const QByteArray value = prefix.toLatin1();
        unsigned char* in = inputBuffer_.data();
        *reinterpret_cast<short*>(in + input_->getNullOffset(&status_, 0)) = 0;
        unsigned char* at = in + input_->getOffset(&status_, 0);
        const auto length = static_cast<quint16>(std::min<qsizetype>(value.size(), input_->getLength(&status_, 0)));
        *reinterpret_cast<quint16*>(at) = length;
        std::memcpy(at + 2, value.constData(), length);
        IResultSet* cursor = statement_->openCursor(&status_, transaction_.Handle(), input_, in, meta_, 0);
        checksum = 0;
        const unsigned count = static_cast<unsigned>(offsets_.size());
        std::vector<QString> shown(count);
        std::vector<std::vector<QString>> page;
        for (int row = 0; row < rows && cursor->fetchNext(&status_, buffer_.data()) == IStatus::RESULT_OK; ++row) {
            for (unsigned i = 0; i < count; ++i) {
                const unsigned char* field = buffer_.data() + offsets_[i];
                if (*reinterpret_cast<const short*>(buffer_.data() + nulls_[i]))
                    shown[i].clear();
                else if (types_[i] == SQL_LONG)
                    shown[i] = QString::number(*reinterpret_cast<const qint32*>(field));
                else if (types_[i] == SQL_VARYING)
                    shown[i] = QString::fromLatin1(reinterpret_cast<const char*>(field) + 2,
                                                   *reinterpret_cast<const quint16*>(field));
            }
            checksum += RowChecksum(shown[0], shown[1]);
            if (grid && row < grid->PageRows())
                page.push_back(shown);
        }
        cursor->close(&status_);
        transaction_.Commit();
        if (grid && !grid->Show(page))
            return -1;
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

private:
    TIBDatabase& database_;
    TIBTransaction transaction_;
    Firebird::ThrowStatusWrapper status_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IMessageMetadata* meta_ = nullptr;
    Firebird::IMessageMetadata* input_ = nullptr;
    std::vector<unsigned> offsets_, nulls_, types_;
    std::vector<unsigned char> buffer_, inputBuffer_;
};

// The dialog's search and the first page read as text from its data set, every column as the grid
// would show it, and summed from those texts as the bare side sums its own; nothing is painted while
// the clock runs.
[[gnu::noinline]] double OursDataOnce(TfrmDlgPesquisaClienteBench& dialog, int& rows, qint64& checksum)
{
    const auto start = Clock::now();
    dialog.Search();
    TDataSet& data = *dialog.Query1;
    rows = data.RecordCount();
    checksum = 0;
    const int count = data.FieldCount();
    std::vector<QString> shown(static_cast<size_t>(count));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < count; ++column)
            shown[static_cast<size_t>(column)] = data.DisplayTextAt(row, data.Field(column));
        checksum += RowChecksum(shown[0], shown[1]);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A new text each round: "CLIENTE 1", "CLIENTE 2"... each matching about a ninth of the clients.
QString RoundText(int round)
{
    return QStringLiteral("CLIENTE %1").arg(round % 9 + 1);
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    TIBDatabase database;
    database.DatabaseName = dir.filePath(QStringLiteral("bench.fdb"));
    database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
    database.CreateDatabase();
    TIBScript(&database).ExecuteScript(QString::fromUtf8(kFill) + QStringLiteral("\ncommit;"));

    TLocalConfig settings(dir.filePath(QStringLiteral("vd_config.ini")));
    const QString fields = QStringLiteral("o.acodcliente, o.anome, o.aapelido, o.acpf, o.acgc, o.afone, "
                                          "o.acontato, o.aendereco, o.abairro, o.acidade, o.auf");
    std::vector<double> ours, bare, oursData, bareData;
    std::vector<unsigned long long> oursBlocks, bareBlocks;
    int rows = 0, dataRows = 0;
    bool same = true;
    qint64 oursTotal = 0, bareTotal = 0;
    {
        TBareSearch bareSearch(database, fields);
        TfrmDlgPesquisaClienteBench dialog(&database);
        dialog.Settings = &settings;
        dialog.show();
        dialog.SetCampo(1);
        TPaintCounter watch(dialog.DBGrid1->viewport());
        QApplication::processEvents();
        std::optional<bench::BareGrid> grid;  // the columns of the grid once it shows a result
        // Rounds alternate so that both meet the same cache state; the best round of each counts.
        for (int round = 0; round < kRounds; ++round) {
            qint64 oursSum = 0, bareSum = 0;
            dialog.edtWhat->setText(RoundText(round));
            QApplication::processEvents();  // the typed text is on screen before the click
            ours.push_back(OursOnce(dialog, watch, rows, oursSum));
            if (!grid)
                grid.emplace(dialog.DBGrid1->size(), dialog.DBGrid1->verticalHeader()->defaultSectionSize(),
                             bench::ColumnsOf(*dialog.DBGrid1));
            bare.push_back(bareSearch.Once(RoundText(round), rows, bareSum, &*grid));
            same = same && rows > 0 && oursSum == bareSum;
            oursTotal += oursSum;
            bareTotal += bareSum;
        }
        for (int round = 0; round < kRounds; ++round) {
            qint64 oursSum = 0, bareSum = 0;
            dialog.edtWhat->setText(RoundText(round + 3));
            QApplication::processEvents();
            unsigned long long before = bench::ThreadAllocations().blocks;
            oursData.push_back(OursDataOnce(dialog, dataRows, oursSum));
            oursBlocks.push_back(bench::ThreadAllocations().blocks - before);
            QApplication::processEvents();  // the paints the search asked for, off the clock
            before = bench::ThreadAllocations().blocks;
            bareData.push_back(bareSearch.Once(RoundText(round + 3), dataRows, bareSum));
            bareBlocks.push_back(bench::ThreadAllocations().blocks - before);
            same = same && dataRows > 0 && oursSum == bareSum;
            oursTotal += oursSum;
            bareTotal += bareSum;
        }
    }
    database.DropDatabase();

    std::printf("search: checksum of the rows read in every round, ours %lld, bare %lld\n", static_cast<long long>(oursTotal),
                static_cast<long long>(bareTotal));
    if (std::find(ours.begin(), ours.end(), -1.0) != ours.end() || std::find(bare.begin(), bare.end(), -1.0) != bare.end()) {
        std::fprintf(stderr, "search-first-page: a grid never painted the result\n");
        return 1;
    }
    if (!same) {
        std::fprintf(stderr, "search: the two searches showed different rows\n");
        return 1;
    }
    const bench::Sides page{ours, bare}, data{oursData, bareData};
    std::printf("search-first-page: 200000 clients, a new text each round, first page of %d rows, the bare side "
                "prepared once\n",
                rows);
    bench::PrintSpread("search-first-page", page);
    std::printf("search-data: the same without painting, %d rows read as text\n", dataRows);
    bench::PrintSpread("search-data", data);
    std::printf("search-data: memory blocks asked for per search (fewest of the rounds), ours %llu, bare %llu\n",
                *std::min_element(oursBlocks.begin(), oursBlocks.end()),
                *std::min_element(bareBlocks.begin(), bareBlocks.end()));
    bench::PrintRatio("search-first-page", page);
    bench::PrintRatio("search-data", data);
    return 0;
}
