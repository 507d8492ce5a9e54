// A name search over 200,000 clients until the grid shows its first page: the search dialog
// (statement built from the criteria, its own read-only transaction, the grid model reading the
// rows it shows, the grid painted) against the bare client preparing the same statement and
// fetching and decoding the same rows, on the same database.

#include "core/connection/kwIBQuery.h"
#include "core/criteria/Restricoes.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "shell/controls/CustomEdit.h"
#include "shell/search/SearchGrid.h"
#include "shell/search/fmDlgPesquisaPessoa.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
        Query1->Where = {criteria->GetWhere()};
        SetOrderText(QStringLiteral("o.anome"));
    }
};

// Counts the paints of the grid's cells.
class TPaintWatch : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// From the click on "Pesquisar" until the event loop has nothing left to paint and the grid has
// painted the new result: every paint the search causes is counted, the last one shows the page.
double OursOnce(TfrmDlgPesquisaClienteBench& dialog, TPaintWatch& watch, int& rows, qint64& checksum)
{
    const auto start = Clock::now();
    const int before = watch.Paints;
    dialog.Search();
    for (int pass = 0, paints = -1; pass < 20 && (watch.Paints == before || watch.Paints != paints); ++pass) {
        paints = watch.Paints;
        QApplication::processEvents();
    }
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (watch.Paints == before)
        return -1;
    rows = dialog.Query1->RecordCount();
    TDataSet& data = *dialog.Query1;
    checksum = 0;
    for (int row = 0; row < rows; ++row)
        checksum += data.DisplayTextAt(row, data.Field(1)).size();
    return elapsed;
}

// Prepare, open, fetch `rows` rows and turn every column into text, as a grid shows them.
double BareOnce(TIBDatabase& database, const QString& sql, int rows, qint64& checksum)
{
    using namespace Firebird;
    const auto start = Clock::now();
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait,read"));
    transaction.StartTransaction();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    const QByteArray text = sql.toLatin1();
    IStatement* statement = database.Handle()->prepare(&status, transaction.Handle(), 0, text.constData(), 3,
                                                       IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = statement->getOutputMetadata(&status);
    const unsigned count = meta->getCount(&status);
    std::vector<unsigned> offsets(count), nulls(count), types(count);
    for (unsigned i = 0; i < count; ++i) {
        offsets[i] = meta->getOffset(&status, i);
        nulls[i] = meta->getNullOffset(&status, i);
        types[i] = meta->getType(&status, i) & ~1u;
    }
    std::vector<unsigned char> buffer(meta->getMessageLength(&status));
    IResultSet* cursor = statement->openCursor(&status, transaction.Handle(), nullptr, nullptr, meta, 0);
    checksum = 0;
    std::vector<QString> shown(count);
    for (int row = 0; row < rows && cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK; ++row) {
        for (unsigned i = 0; i < count; ++i) {
            const unsigned char* at = buffer.data() + offsets[i];
            if (*reinterpret_cast<const short*>(buffer.data() + nulls[i]))
                shown[i].clear();
            else if (types[i] == SQL_LONG)
                shown[i] = QString::number(*reinterpret_cast<const qint32*>(at));
            else if (types[i] == SQL_VARYING)
                shown[i] = QString::fromLatin1(reinterpret_cast<const char*>(at) + 2,
                                               *reinterpret_cast<const quint16*>(at));
        }
        checksum += shown[1].size();
    }
    cursor->close(&status);
    meta->release();
    statement->free(&status);
    status.dispose();
    transaction.Commit();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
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
    std::vector<double> ours, bare;
    int rows = 0;
    qint64 oursSum = 0, bareSum = 0;
    {
        TfrmDlgPesquisaClienteBench dialog(&database);
        dialog.Settings = &settings;
        dialog.show();
        dialog.SetCampo(1);
        dialog.edtWhat->setText(QStringLiteral("cliente 1"));
        TPaintWatch watch;
        dialog.DBGrid1->viewport()->installEventFilter(&watch);
        QApplication::processEvents();
        // Rounds alternate so that both meet the same cache state; the best round of each counts.
        for (int round = 0; round < kRounds; ++round) {
            ours.push_back(OursOnce(dialog, watch, rows, oursSum));
            bare.push_back(BareOnce(database, dialog.Query1->SQL(), rows, bareSum));
        }
    }
    database.DropDatabase();

    if (std::find(ours.begin(), ours.end(), -1.0) != ours.end()) {
        std::fprintf(stderr, "search-first-page: the grid never painted the result\n");
        return 1;
    }
    if (rows == 0 || oursSum != bareSum) {
        std::fprintf(stderr, "search-first-page: the two searches showed different rows\n");
        return 1;
    }
    const double bestOurs = *std::min_element(ours.begin(), ours.end());
    const double bestBare = *std::min_element(bare.begin(), bare.end());
    std::printf("search-first-page: 200000 clients, first page of %d rows, best of %d rounds: ours %.2f ms, bare %.2f ms\n",
                rows, kRounds, bestOurs, bestBare);
    std::printf("ratio search-first-page %.2f\n", bestOurs / bestBare);
    return 0;
}
