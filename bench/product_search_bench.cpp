// The product search over 1,000,000 products (stock in two sectors, prices from the price
// procedure): from the click on "Pesquisar" until the grid has painted its first page, against
// the bare client preparing the same statement and fetching and decoding the same first page.
// Two searches: a description prefix and the blank search that lists every product.
// The database is made once and kept in the temporary folder for the next runs.

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/kwIBQuery.h"
#include "core/settings/LocalConfig.h"
#include "platform/data/DataSet.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "products/pesquisa/fmDlgPesquisaProduto.h"
#include "shell/controls/CustomEdit.h"
#include "shell/search/SearchGrid.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kProducts = 1000000;
constexpr int kRounds = 3;  // a run of about a minute once the database exists

using Clock = std::chrono::steady_clock;

const char* const kFill = R"(
insert into TABPARAM (ACODEMPRESA, COD_CLIENTE, TEMA_SISTEMA, DIAS_LIMITE_VENDA_PROD_DESAT) values ('1', 0, 0, 90);
insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL) values (7, 'AUTOPECAS BRASIL LTDA');
insert into MARCAS (ID, DESCRICAO) values (1, 'BOSCH');
commit;
SET TERM ^ ;
execute block as
declare i integer = 0;
declare c varchar(14);
begin
  while (i < %1) do
  begin
    c = lpad(cast(i as varchar(7)), 7, '0');
    insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, AREFERENCIA, NPRECOVENDA,
        NPRECO_A, NPRECOVENDALIQ, FABRICANTE_ID, MARCA_ID, TIPOPRODUTO, ASITUACAOTRIB, DULT_ATLZ_PRECO)
      values (:i + 1, :c, 'PECA ' || :c || ' ' || mod(:i, 97), 'UN', '1', '789' || :c, 'REF' || :c, mod(:i, 500) + 0.99,
        mod(:i, 500), mod(:i, 500) + 0.5, iif(mod(:i, 3) = 0, 7, null), iif(mod(:i, 5) = 0, 1, null), '1',
        iif(mod(:i, 11) = 0, '100', '000'), dateadd(-mod(:i, 200) day to current_timestamp));
    insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', :c, 1, mod(:i, 7));
    insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', :c, 1001, mod(:i, 5));
    i = i + 1;
  end
end^
SET TERM ; ^
commit;
)";

// The schema's text names the cached database, so a changed schema makes a new one.
QString CachedDatabasePath()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QDir schema(QStringLiteral(OFICINEX_SOURCE_DIR "/db/schema"));
    for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile text(schema.filePath(file));
        if (text.open(QIODevice::ReadOnly))
            hash.addData(text.readAll());
    }
    hash.addData(QByteArray(kFill));
    return QDir::temp().filePath(QStringLiteral("oficinex-product-search-%1.fdb")
                                     .arg(QString::fromLatin1(hash.result().toHex().left(12))));
}

void OpenDatabase(TIBDatabase& database)
{
    const QString path = CachedDatabasePath();
    database.DatabaseName = path;
    database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
    if (QFile::exists(path)) {
        database.Open();
        return;
    }
    const QString building = path + QStringLiteral(".part");
    QFile::remove(building);
    database.DatabaseName = building;
    database.CreateDatabase();
    const auto start = Clock::now();
    {
        TIBScript script(&database);
        const QDir schema(QStringLiteral(OFICINEX_SOURCE_DIR "/db/schema"));
        for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(schema.filePath(file));
        script.ExecuteScript(QString::fromLatin1(kFill).arg(kProducts));
    }
    database.Close();
    std::printf("product-search: made %d products in %.0f s\n", kProducts,
                std::chrono::duration<double>(Clock::now() - start).count());
    QFile::rename(building, path);
    database.DatabaseName = path;
    database.Open();
}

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

double OursOnce(TfrmDlgPesquisaProduto& dialog, TPaintWatch& watch, int& rows, qint64& checksum)
{
    const QString text = dialog.edtWhat->text();
    const auto start = Clock::now();
    const int before = watch.Paints;
    dialog.Search();
    for (int pass = 0, paints = -1; pass < 20 && (watch.Paints == before || watch.Paints != paints); ++pass) {
        paints = watch.Paints;
        QApplication::processEvents();
    }
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    dialog.edtWhat->setText(text);
    if (watch.Paints == before)
        return -1;
    rows = dialog.Query1->RecordCount();
    TDataSet& data = *dialog.Query1;
    checksum = 0;
    for (int row = 0; row < rows; ++row)
        checksum += data.DisplayTextAt(row, data.Field(0)).trimmed().size();
    return elapsed;
}

// Prepare, open, fetch `rows` rows and turn the shown columns into text.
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
    std::vector<unsigned> offsets(count), nulls(count), types(count), scales(count);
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
            else if (types[i] == SQL_INT64)
                shown[i] = QString::number(*reinterpret_cast<const qint64*>(at));
            else if (types[i] == SQL_DOUBLE)
                shown[i] = QString::number(*reinterpret_cast<const double*>(at), 'f', 2);
            else if (types[i] == SQL_VARYING)
                shown[i] = QString::fromLatin1(reinterpret_cast<const char*>(at) + 2,
                                               *reinterpret_cast<const quint16*>(at));
            else if (types[i] == SQL_TEXT)
                shown[i] = QString::fromLatin1(reinterpret_cast<const char*>(at), meta->getLength(&status, i));
        }
        checksum += shown[0].trimmed().size();  // the product code
    }
    cursor->close(&status);
    meta->release();
    statement->free(&status);
    status.dispose();
    transaction.Commit();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool Run(const char* name, TIBDatabase& database, TLocalConfig& settings, const QString& text)
{
    std::vector<double> ours, bare;
    int rows = 0;
    qint64 oursSum = 0, bareSum = 0;
    {
        TfrmDlgPesquisaProduto dialog(nullptr, &database, &settings);
        dialog.resize(1180, 800);
        dialog.show();
        dialog.SetCampo(cpDescricao);
        dialog.edtWhat->setText(text);
        TPaintWatch watch;
        dialog.DBGrid1->viewport()->installEventFilter(&watch);
        QApplication::processEvents();
        for (int round = 0; round < kRounds; ++round) {
            ours.push_back(OursOnce(dialog, watch, rows, oursSum));
            bare.push_back(BareOnce(database, dialog.Query1->SQL(), rows, bareSum));
        }
    }
    if (std::find(ours.begin(), ours.end(), -1.0) != ours.end()) {
        std::fprintf(stderr, "%s: the grid never painted the result\n", name);
        return false;
    }
    if (rows == 0 || oursSum != bareSum) {
        std::fprintf(stderr, "%s: nothing found, or the two showed different rows\n", name);
        return false;
    }
    const double bestOurs = *std::min_element(ours.begin(), ours.end());
    const double bestBare = *std::min_element(bare.begin(), bare.end());
    std::printf("%s: %d products, first page of %d rows, best of %d rounds: ours %.2f ms, bare %.2f ms\n", name,
                kProducts, rows, kRounds, bestOurs, bestBare);
    std::printf("ratio %s %.2f\n", name, bestOurs / bestBare);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // The search reads the current company's products: the shop's company 1.
    SetCodEmpresaAtualProvider([] { return QVariant(QStringLiteral("1")); });
    TIBDatabase database;
    OpenDatabase(database);
    TLocalConfig settings(dir.filePath(QStringLiteral("vd_config.ini")));
    const bool ok = Run("product-search-first-page", database, settings, QStringLiteral("PECA 01234")) &&
                    Run("product-search-blank", database, settings, QString());
    database.Close();
    return ok ? 0 : 1;
}
