// The product search at a shop's size: 1,000,000 products of company 1 (100,000 of their codes
// registered again by company 2), stock in two sectors, 100,000 service orders and quotes, 60,000
// purchase orders with 300,000 items, and a price procedure that answers a promotional price for one
// product in thirteen. For every mode a clerk uses: from the click on "Pesquisar" until the grid has
// painted its first page, against the least statement the bare client needs to answer the same
// question with the schema's indexes (the product's own columns, its prices from the price procedure,
// its stock, the mode's condition and order), prepared once as the dialog keeps its own, fetching and
// decoding the same rows and, where the result ends within the grid's first page, asking once more to
// learn that no row follows, as the grid does before it shows a short result; the page then painted
// by a plain table view of the same size. Then the blank search, and a search of 100,000 products
// scrolled to its end. Both sides' checksums of the rows shown (codes, prices, promotional flags) are
// printed, and the run fails when they differ.
// The database is made once (set-based, a few minutes) and kept in the build's bench-data folder.

#include "bench/Alternating.h"
#include "bench/BareGrid.h"
#include "bench/BarePage.h"
#include "bench/BenchData.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/kwIBQuery.h"
#include "core/settings/LocalConfig.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "products/pesquisa/fmDlgPesquisaProduto.h"
#include "shell/controls/CustomEdit.h"
#include "shell/search/SearchGrid.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kProducts = 1000000;
constexpr int kRounds = 9;
constexpr int kRoundsReadingEveryProduct = 3;

using Clock = std::chrono::steady_clock;

// Numbers 0..999,999 for the set-based fill.
#define NUMEROS                                                                                              \
    "with recursive n as (select 0 i from rdb$database union all select i + 1 from n where i < 999), "   \
    "m as (select a.i * 1000 + b.i k from n a cross join n b) "

const char* const kFill =
    "insert into TABPARAM (ACODEMPRESA, COD_CLIENTE, TEMA_SISTEMA, DIAS_LIMITE_VENDA_PROD_DESAT) values ('1', 0, 0, 90);\n"
    "insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL) " NUMEROS
    "select 100 + k, 'FABRICANTE ' || lpad(cast(k as varchar(2)), 2, '0') from m where k < 50;\n"
    "insert into MARCAS (ID, DESCRICAO) " NUMEROS "select k + 1, 'MARCA ' || lpad(cast(k as varchar(2)), 2, '0') from m where k < 40;\n"
    "insert into CLASSES (ACODCLASSE, ADESCRICAO) " NUMEROS
    "select k + 1, 'GRUPO ' || lpad(cast(k as varchar(3)), 3, '0') from m where k < 100;\n"
    "insert into SUBCLASSES (ACODSUBCLASSE, ADESCRICAO) " NUMEROS
    "select k + 1, 'SUBGRUPO ' || lpad(cast(k as varchar(3)), 3, '0') from m where k < 300;\n"
    "commit;\n"
    "insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, AREFERENCIA, NPRECOVENDA,"
    " NPRECO_A, NPRECOVENDALIQ, FABRICANTE_ID, MARCA_ID, ACLASSE, ASUBCLASSE, TIPOPRODUTO, ASITUACAOTRIB,"
    " DULT_ATLZ_PRECO, REFERENCIAS_ADICIONAIS, AOBSERVACAO) " NUMEROS
    "select k + 1, lpad(cast(k as varchar(7)), 7, '0'), 'PECA ' || lpad(cast(k as varchar(7)), 7, '0') || ' ' || mod(k, 97), 'UN', '1', '789' || lpad(cast(k as varchar(7)), 7, '0'),"
    " 'REF' || lpad(cast(k as varchar(7)), 7, '0'), mod(k, 500) + 0.99, mod(k, 500), mod(k, 500) + 0.5,"
    " iif(mod(k, 3) = 0, 100 + mod(k / 3, 50), null), iif(mod(k, 5) = 0, mod(k / 5, 40) + 1, null), mod(k, 100) + 1,"
    " mod(k, 300) + 1, '1', iif(mod(k, 11) = 0, '100', '000'), dateadd(-mod(k, 200) day to current_timestamp),"
    " iif(mod(k, 10) = 0, 'RA' || lpad(cast(k as varchar(7)), 7, '0') || ' RB' || lpad(cast(k as varchar(7)), 7, '0'), null),"
    " iif(mod(k, 7) = 0, 'APLICACAO GOL ' || mod(k, 1000), null) from m;\n"
    "commit;\n"
    "insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, NPRECOVENDA, TIPOPRODUTO) " NUMEROS
    "select 2000001 + k, lpad(cast(k as varchar(7)), 7, '0'), 'PECA ' || lpad(cast(k as varchar(7)), 7, '0') || ' LOJA 2', 'UN', '2', 9, '1' from m"
    " where mod(k, 10) = 0;\n"
    "commit;\n"
    "insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) " NUMEROS
    "select '1', lpad(cast(k as varchar(7)), 7, '0'), 1, mod(k, 7) from m;\n"
    "insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) " NUMEROS
    "select '1', lpad(cast(k as varchar(7)), 7, '0'), 1001, mod(k, 5) from m;\n"
    "insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) " NUMEROS
    "select '2', lpad(cast(k as varchar(7)), 7, '0'), 2, 3 from m where mod(k, 10) = 0;\n"
    "commit;\n"
    // Service orders and quotes of both companies, then purchase orders (one in fifty still open).
    "insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, VALORPEDIDO) " NUMEROS
    "select k + 1, k + 1, iif(mod(k, 5) = 0, 'X', 'R'), iif(mod(k, 4) = 0, 'A', 'P'), iif(mod(k, 2) = 0, '1', '2'),"
    " dateadd(-mod(k, 700) day to current_timestamp), mod(k, 3000) + 0.5 from m where k < 100000;\n"
    "insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO) " NUMEROS
    "select 100001 + k, k + 1, 'C', iif(mod(k, 50) = 0, 'P', 'F'), iif(mod(k, 2) = 0, '1', '2'),"
    " dateadd(-mod(k, 700) day to current_timestamp) from m where k < 60000;\n"
    "insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, NUNID_TRANS) " NUMEROS
    "select k + 1, 100001 + k / 5, lpad(cast(mod(k * 7919, 1000000) as varchar(7)), 7, '0'), mod(k, 9) + 1, 'E', 1 from m"
    " where k < 300000;\n"
    "insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, NUNID_TRANS) " NUMEROS
    "select 300001 + k, k / 3 + 1, lpad(cast(mod(k * 104729, 1000000) as varchar(7)), 7, '0'), 1, 'E', 1 from m"
    " where k < 300000;\n"
    "commit;\n"
    // The shop's price procedure: the product's own prices, or a promotional table's sale price.
    "create table bench_precos_promocionais (acodproduto varchar(14) not null, acodempresa varchar(2) not null,"
    " npreco double precision, primary key (acodproduto, acodempresa));\n"
    "insert into bench_precos_promocionais (acodproduto, acodempresa, npreco) " NUMEROS
    "select lpad(cast(k as varchar(7)), 7, '0'), '1', mod(k, 500) * 0.9 from m where mod(k, 13) = 0;\n"
    "commit;\n"
    "set term ^ ;\n"
    "create or alter procedure sp_get_precos_produto (acodproduto varchar(14), acodempresa varchar(2) = null)\n"
    "returns (nprecovenda double precision, nprecovendaliq double precision, npreco_a double precision,\n"
    "  npreco_b double precision, nprecoatacado_ap double precision, nprecoatacado_av double precision,\n"
    "  e_tabela char(1))\n"
    "as\n"
    "declare empresa varchar(2);\n"
    "declare promocional double precision;\n"
    "begin\n"
    "  for select first 1 acodempresa, nprecovenda, nprecovendaliq, npreco_a, npreco_b, nprecoatacado_ap,\n"
    "      nprecoatacado_av from produtos\n"
    "      where acodproduto = :acodproduto and (acodempresa = :acodempresa or :acodempresa is null)\n"
    "      order by acodempresa\n"
    "      into :empresa, :nprecovenda, :nprecovendaliq, :npreco_a, :npreco_b, :nprecoatacado_ap, :nprecoatacado_av\n"
    "  do begin\n"
    "    e_tabela = 'F';\n"
    "    promocional = null;\n"
    "    select npreco from bench_precos_promocionais where acodproduto = :acodproduto and acodempresa = :empresa\n"
    "      into :promocional;\n"
    "    if (promocional is not null) then begin nprecovenda = promocional; e_tabela = 'T'; end\n"
    "    suspend;\n"
    "  end\n"
    "end^\n"
    "set term ; ^\n"
    "commit;\n";

QString CachedDatabasePath()
{
    return bench::CachedDatabasePath(QStringLiteral(OFICINEX_BENCH_DATA_DIR), QStringLiteral("product-search"),
                                     {QByteArray(kFill)});
}

void OpenDatabase(TIBDatabase& database)
{
    const QString path = CachedDatabasePath();
    database.DatabaseName = path;
    // The page cache the program's connection sets on a station that has not changed it.
    database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1"),
                                  QStringLiteral("num_buffers=%1").arg(kDefaultCachePages)};
    if (QFile::exists(path)) {
        database.Open();
        return;
    }
    const QString building = path + QStringLiteral(".part");
    QFile::remove(building);
    database.DatabaseName = building;
    database.Params << QStringLiteral("force_write=0");
    database.CreateDatabase();
    const auto start = Clock::now();
    {
        TIBScript script(&database);
        const QDir schema(QStringLiteral(OFICINEX_SOURCE_DIR "/db/schema"));
        for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(schema.filePath(file));
        script.ExecuteScript(QString::fromLatin1(kFill));
    }
    database.Close();
    std::printf("product-search: made %d products in %.0f s\n", kProducts,
                std::chrono::duration<double>(Clock::now() - start).count());
    QFile::rename(building, path);
    database.DatabaseName = path;
    database.Params.removeAll(QStringLiteral("force_write=0"));
    database.Open();
}

// What the two sides showed: the codes summed as numbers, the sale prices in cents and the rows
// whose prices come from the promotional table.
struct Checksum {
    qint64 codes = 0;
    qint64 cents = 0;
    int promotions = 0;

    void Add(const QString& code, double price, const QString& eTabela)
    {
        codes += code.trimmed().toLongLong();
        cents += std::llround(price * 100);
        promotions += eTabela.trimmed() == u"T" ? 1 : 0;
    }
    bool operator==(const Checksum&) const = default;
};

double OursOnce(TfrmDlgPesquisaProduto& dialog, TPaintCounter& watch, bool toTheEnd, int& rows, bool& ended,
                Checksum& checksum)
{
    const QString text = dialog.edtWhat->text();
    const auto start = Clock::now();
    const int before = watch.Paints;
    dialog.Search();
    bench::WaitUntilPainted(watch, before);
    if (toTheEnd) {  // Ctrl+End in the grid: the last row shown
        dialog.Query1->Last();
        QApplication::processEvents();
    }
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The text typed again for the next round (a barcode search empties it) is painted before that
    // round's click, as the clerk's typing is.
    dialog.edtWhat->setText(text);
    QApplication::processEvents();
    if (watch.Paints == before)
        return -1;
    rows = dialog.Query1->RecordCount();
    ended = !dialog.Query1->CanFetchMore();
    TDataSet& data = *dialog.Query1;
    TField& code = data.FieldByName(QStringLiteral("ACODPRODUTO"));
    TField& price = data.FieldByName(QStringLiteral("NPRECOVENDA"));
    TField& eTabela = data.FieldByName(QStringLiteral("E_TABELA"));
    checksum = {};
    for (int row = 0; row < rows; ++row)
        checksum.Add(data.DisplayTextAt(row, code), data.ValueAt(row, price).toDouble(),
                     data.ValueAt(row, eTabela).toString());
    return elapsed;
}

// In BareSql's select list, whose first columns are the grid's, in its order.
constexpr int kColunaPreco = 4;
constexpr int kColunaTabela = 18;

// The bare side: the least statement, prepared once as the dialog keeps its own; per search `rows`
// rows are fetched and every column turned into text, and the end learnt where the result ended; the
// page shown (the first rows, or the last ones when scrolled to the end) is painted.
double BareOnce(bench::BarePage& bare, bench::BareGrid& grid, int rows, bool ended, bool toTheEnd, Checksum& checksum)
{
    const auto start = Clock::now();
    checksum = {};
    const size_t pageRows = static_cast<size_t>(grid.PageRows());
    std::deque<std::vector<QString>> page;
    bare.Read(
        rows,
        [&](const std::vector<QString>& shown) {
            checksum.Add(shown[0], shown[kColunaPreco].toDouble(), shown[kColunaTabela]);
            if (page.size() == pageRows) {
                if (!toTheEnd)
                    return;
                page.pop_front();
            }
            page.emplace_back(shown.begin(), shown.begin() + grid.Columns());
        },
        ended);
    if (!grid.Show({page.begin(), page.end()}))
        return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One way a clerk searches, and the least statement that answers it.
struct Mode {
    const char* name;
    int campo;
    const char* texto;
    const char* aplicacao;
    bool referenciasAdicionais;
    bool readsEveryProduct;  // no index can serve the condition: both sides read every product
    const char* join;        // the name the bare side starts from ("fb", "c", "s"), "m" for the brand, or ""
    const char* condition;
    const char* order;
};

// What the grid shows and colours a row by: the product's columns, its prices from the price
// procedure, its stock in the sector, its brand, manufacturer, group and sub-group names, the
// supplier's price-update days and what its open purchase orders bring. The parameters row is one for
// the company (read once, not joined per row). The stock and the prices are left joins (the stock's
// guard in the WHERE; the procedure answers every product), so that the engine keeps the products, or
// the names searched, first and walks the order's index a page at a time, calling the procedure for
// the rows fetched. The company holds nearly every product: checked per row, not marked through an
// index first (a pass over the company at every search).
QString BareSql(const Mode& mode)
{
    const QString inner = QLatin1String(mode.join);
    // The name searched is an inner join, written first: the engine orders inner joins freely only
    // ahead of the left ones.
    QString primeiras, demais;
    const auto junta = [&](const char* alias, const char* resto) {
        if (inner == QLatin1String(alias))
            primeiras += QStringLiteral(" join ") + QLatin1String(resto);
        else
            demais += QStringLiteral(" left join ") + QLatin1String(resto);
    };
    junta("m", "marcas m on (m.id = p.marca_id)");
    junta("fb", "fornecedor fb on (fb.acodfornecedor = p.fabricante_id)");
    junta("c", "classes c on (c.acodclasse = p.aclasse)");
    junta("s", "subclasses s on (s.acodsubclasse = p.asubclasse)");
    junta("f", "fornecedor f on (f.acodfornecedor = p.icodforn)");
    return QStringLiteral("select p.acodproduto, p.areferencia, p.adescricao, e.nestoqatual, pr.nprecovenda, p.nestoqbloq, "
                          "p.aunidade, p.acodbarras, p.marca_id, case when p.marca_id is not null then m.descricao "
                          "else p.marca end, fb.arazaosocial, c.adescricao, s.adescricao, p.dult_atlz_preco, "
                          "f.dias_atualizacao_precos, p.asituacaotrib, p.tipoproduto, "
                          "(select sum(i.qtde * i.nunid_trans) from itemspedido i join pedidos o on (o.id = i.pedido_id) "
                          "where i.produto_id = p.acodproduto and i.status = 'E' and o.tipo = 'C' and o.status = 'P' "
                          "and o.acodempresa = p.acodempresa) qtde_ag_chegada, pr.e_tabela "
                          "from produtos p%1 left join produtos_estoque e on (e.acodempresa = p.acodempresa "
                          "and e.acodproduto = p.acodproduto and e.setor_id = 1) "
                          "left join sp_get_precos_produto(p.acodproduto, p.acodempresa) pr on (1 = 1)%2 "
                          "where p.acodempresa || '' = '1' and p.linativo = 'F' and e.acodproduto is not null %3 "
                          "order by %4")
        .arg(primeiras, demais, QLatin1String(mode.condition),
             QLatin1String(mode.order));
}

bool Run(const Mode& mode, TIBDatabase& database, TLocalConfig& settings, bench::Sides& sides, bool toTheEnd = false)
{
    int rows = 0;
    bool ended = false;
    Checksum oursSum, bareSum;
    bool painted = true;
    {
        TfrmDlgPesquisaProduto dialog(nullptr, &database, &settings);
        dialog.resize(1180, 800);
        dialog.show();
        dialog.SetCampo(mode.campo);
        dialog.edtWhat->setText(QString::fromLatin1(mode.texto));
        dialog.edtAplicacao->setText(QString::fromLatin1(mode.aplicacao));
        dialog.chkRefAdicionais->setChecked(mode.referenciasAdicionais);
        TPaintCounter watch(dialog.DBGrid1->viewport());
        QApplication::processEvents();
        bench::BarePage bare(database, BareSql(mode).toLatin1());
        std::optional<bench::BareGrid> grid;  // the columns of the grid once it shows a result
        sides = bench::Alternate(
            mode.readsEveryProduct ? kRoundsReadingEveryProduct : kRounds,
            [&] {
                if (OursOnce(dialog, watch, toTheEnd, rows, ended, oursSum) < 0)
                    painted = false;
            },
            [&] {
                if (BareOnce(bare, *grid, rows, ended, toTheEnd, bareSum) < 0)
                    painted = false;
            },
            // What a row change starts for a second later (similar products, photos) waits for no side.
            [&](bool) {
                dialog.tmrSemelhantes->stop();
                dialog.tmrFotos->stop();
                if (!grid)
                    grid.emplace(dialog.DBGrid1->size(), dialog.DBGrid1->verticalHeader()->defaultSectionSize(),
                                 bench::ColumnsOf(*dialog.DBGrid1));
            });
    }
    if (!painted) {
        std::fprintf(stderr, "%s: a grid never painted the result\n", mode.name);
        return false;
    }
    std::printf("%s: %d rows%s; checksum ours %lld/%lld/%d, bare %lld/%lld/%d (codes/cents/promotional)\n", mode.name,
                rows, mode.readsEveryProduct ? ", a condition no index serves: both sides read every product" : "",
                static_cast<long long>(oursSum.codes), static_cast<long long>(oursSum.cents), oursSum.promotions,
                static_cast<long long>(bareSum.codes), static_cast<long long>(bareSum.cents), bareSum.promotions);
    if (rows == 0 || !(oursSum == bareSum)) {
        std::fprintf(stderr, "%s: the two sides showed different products\n", mode.name);
        return false;
    }
    bench::PrintSpread(mode.name, sides);
    return true;
}

// The process's resident memory in MB, from /proc/self/status.
double ResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// A manual measure (--memory): a blank search read to its end holds its rows; closing the result
// gives them back. Through the local server, as the program reaches its database, so that the
// engine's page cache (the database's own setting) stays in the server and what is measured is ours;
// the database is copied where the server may open it.
int MeasureMemory(const QString& path, TLocalConfig& settings)
{
    if (qEnvironmentVariableIsEmpty("OFICINEX_TEST_SERVER_USER")) {
        std::fprintf(stderr, "--memory: no local Firebird server: source scripts/start-firebird.sh first\n");
        return 1;
    }
    QTemporaryDir folder;
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));
    const QString copy = QDir(folder.path()).filePath(QStringLiteral("produtos.fdb"));
    if (!QFile::copy(path, copy) || !QFile::setPermissions(copy, QFileDevice::Permissions(0x6666))) {
        std::fprintf(stderr, "--memory: the database could not be copied to %s\n", qPrintable(copy));
        return 1;
    }
    TIBDatabase database;
    database.DatabaseName = QStringLiteral("localhost:") + copy;
    database.Params = QStringList{QStringLiteral("user_name=") + qEnvironmentVariable("OFICINEX_TEST_SERVER_USER"),
                                  QStringLiteral("password=") + qEnvironmentVariable("OFICINEX_TEST_SERVER_PASSWORD"),
                                  QStringLiteral("lc_ctype=ISO8859_1")};
    database.Open();
    {
        TfrmDlgPesquisaProduto dialog(nullptr, &database, &settings);
        dialog.resize(1180, 800);
        dialog.show();
        dialog.SetCampo(cpDescricao);
        dialog.edtWhat->clear();
        QApplication::processEvents();
        const double before = ResidentMb();
        double page = 0, all = 0, closed = 0;
        int rows = 0;
        // Twice: the second search finds what the first gave back.
        for (int search = 0; search < 2; ++search) {
            dialog.Search();
            QApplication::processEvents();
            page = ResidentMb();
            dialog.Query1->Last();
            QApplication::processEvents();
            all = ResidentMb();
            rows = dialog.Query1->RecordCount();
            dialog.Query1->Close();
            QApplication::processEvents();
            closed = ResidentMb();
            std::printf("product-search-memory: resident %.0f MB before, %.0f MB with the first page, %.0f MB with all "
                        "%d rows, %.0f MB after closing (search %d)\n",
                        before, page, all, rows, closed, search + 1);
        }
    }
    database.Close();
    return 0;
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
    // The search reads the current company's products: the shop's company 1.
    SetCodEmpresaAtualProvider([] { return QVariant(QStringLiteral("1")); });
    TIBDatabase database;
    OpenDatabase(database);
    TLocalConfig settings(dir.filePath(QStringLiteral("vd_config.ini")));
    if (app.arguments().contains(QStringLiteral("--memory"))) {
        database.Close();
        return MeasureMemory(CachedDatabasePath(), settings);
    }
    // Texts near the end of the tables, where a walk in the wrong order costs the most.
    const Mode modes[] = {
        {"product-search-code", cpCodigo, "09876", "", false, false, "", "and p.acodproduto like '09876%'",
         "p.acodproduto"},
        {"product-search-description", cpDescricao, "PECA 09876", "", false, false, "",
         "and p.adescricao like 'PECA 09876%'", "p.adescricao"},
        {"product-search-description-word", cpDescricao, "%0987654 %", "", false, true, "",
         "and p.adescricao like '%0987654 %'", "p.adescricao"},
        {"product-search-barcode", cpCodBarras, "7890987654", "", false, false, "",
         "and p.acodbarras like '7890987654%'", "p.adescricao || ''"},  // the barcode's index, then a sort
        {"product-search-reference", cpReferencia, "REF098765", "", true, true, "",
         "and (p.areferencia like 'REF098765%' or p.referencias_adicionais like '%REF098765%')", "p.adescricao"},
        {"product-search-brand", cpDescricaoMarca, "MARCA 39", "", false, true,
         "m", "and (p.marca like 'MARCA 39%' or m.descricao like 'MARCA 39%')",
         "p.adescricao"},
        {"product-search-manufacturer", cpFabricante, "FABRICANTE 49", "", false, false,
         "fb", "and fb.arazaosocial like 'FABRICANTE 49%'",
         "p.adescricao"},
        {"product-search-group", cpGrupo, "GRUPO 099", "", false, false, "c",
         "and c.adescricao like 'GRUPO 099%'", "p.adescricao"},
        {"product-search-subgroup", cpSubgrupo, "SUBGRUPO 299", "", false, false,
         "s", "and s.adescricao like 'SUBGRUPO 299%'",
         "p.adescricao"},
        // The application text in the collation the clerk's text is compared in, capitals or not.
        {"product-search-application", cpDescricao, "PECA 0998", "GOL 123", false, false, "",
         "and p.adescricao like 'PECA 0998%' and (p.aobservacao collate PT_BR) like '%GOL 123%'", "p.adescricao"},
        {"product-search-blank", cpDescricao, "", "", false, false, "", "", "p.adescricao"},
    };
    // --only <text>: the modes whose name holds the text (a manual run, e.g. under a profiler).
    const int only = app.arguments().indexOf(QStringLiteral("--only"));
    const QString filtro = only > 0 ? app.arguments().value(only + 1) : QString();
    const auto escolhido = [&filtro](const char* name) { return QLatin1String(name).contains(filtro); };
    bool ok = true;
    std::vector<std::pair<const char*, bench::Sides>> results;
    for (const Mode& mode : modes) {
        if (!escolhido(mode.name))
            continue;
        bench::Sides sides;
        if (Run(mode, database, settings, sides))
            results.emplace_back(mode.name, sides);
        else
            ok = false;
    }
    const Mode scroll = {"product-search-scroll", cpDescricao, "PECA 09", "", false, false, "",
                         "and p.adescricao like 'PECA 09%'", "p.adescricao"};
    if (bench::Sides sides; escolhido(scroll.name)) {
        if (Run(scroll, database, settings, sides, true))
            results.emplace_back(scroll.name, sides);
        else
            ok = false;
    }
    database.Close();
    for (const auto& [name, result] : results)
        bench::PrintRatio(name, result);
    return ok ? 0 : 1;
}
