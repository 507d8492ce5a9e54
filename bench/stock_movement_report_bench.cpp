// The daily stock movement summary of one month (5,000 part and service movements into service
// orders of company 1, about 300 purchase-invoice items) built into its in-memory lines, against the bare client running the
// same three statements, each prepared once per round as ours are, and reading every column. The
// shop holds a year of movements, 40,000 orders of two companies, 2,000 products per company and a
// year of purchase and sales invoices.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "orders/relatorios/uResDiarioMovEstoque.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 9;
const QDate kInicio(2026, 11, 1);
const QDate kFim(2026, 11, 30);

// Movements: 5,000 per month over a year (60,000), into service orders of company 1; every third
// product a service. Invoices: 600 purchases of 5 items over the year, and as many sales.
const char* const kFill = R"(
    SET TERM ^ ;
    execute block as
    declare i integer = 0;
    declare c varchar(14);
    declare d timestamp;
    begin
      while (i < 2000) do
      begin
        c = lpad(cast(i as varchar(6)), 6, '0');
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, tipoproduto)
          values (:i + 1, :c, 'PRODUTO ' || :c, 'UN', '1', iif(mod(:i, 3) = 0, '2', '1'));
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, tipoproduto)
          values (:i + 100001, :c, 'PRODUTO DA OUTRA ' || :c, 'UN', '2', '1');
        i = i + 1;
      end
      i = 1;
      while (i <= 40000) do
      begin
        insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, nomecliente, valorpedido, placa)
          values (:i, :i, iif(mod(:i, 4) = 0, 'X', 'R'), 'A', iif(mod(:i, 2) = 0, '2', '1'),
                  dateadd(-mod(:i, 365) day to timestamp '2026-12-31 10:00:00'), 'CLIENTE ' || :i, 100,
                  'ABC' || lpad(cast(mod(:i, 10000) as varchar(5)), 4, '0'));
        i = i + 1;
      end
      i = 0;
      while (i < 60000) do
      begin
        d = dateadd(mod(:i, 600) minute to dateadd(mod(:i, 30) day to
              dateadd(:i / 5000 month to timestamp '2026-01-01 07:00:00')));
        insert into mov_itens_os (cod_os, acodproduto, dalteracao, tipo, nqtde, nvalor)
          values (2 * mod(:i * 7, 20000) + 1, lpad(cast(mod(:i * 13, 2000) as varchar(6)), 6, '0'), :d,
                  iif(mod(:i, 5) = 0, 'E', 'S'), 1 + mod(:i, 3), 10 + mod(:i, 50));
        i = i + 1;
      end
      i = 0;
      while (i < 1200) do
      begin
        d = dateadd(mod(:i, 600) * 1440 / 2 minute to timestamp '2026-01-01 09:00:00');
        insert into notas (id, acodempresa, tipo, especie, dentsaid, dvenda)
          values (:i + 1, iif(mod(:i, 4) = 3, '2', '1'), iif(:i < 600, 'E', 'S'), 'N', :d, :d);
        insert into notas_items (id, nota_id, acodproduto, nqtde, nprecocompra)
          select :i * 5 + n, :i + 1, lpad(cast(mod((:i * 5 + n) * 17, 2000) as varchar(6)), 6, '0'), 1 + mod(n, 4), 7.5
          from (select 1 as n from rdb$database union all select 2 from rdb$database union all select 3 from rdb$database
                union all select 4 from rdb$database union all select 5 from rdb$database);
        i = i + 1;
      end
    end^
    SET TERM ; ^
    commit;
)";

ISC_TIMESTAMP Momento(const QDate& dia, int h, int m, int s, int ms)
{
    Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
    ISC_TIMESTAMP value;
    value.timestamp_date = util->encodeDate(dia.year(), dia.month(), dia.day());
    value.timestamp_time = util->encodeTime(h, m, s, ms * 10);
    return value;
}

// Runs one of the report's statements on the bare client, reading every column of every row.
double Bare(TIBDatabase& database, TIBTransaction& transaction, const QString& sql)
{
    using namespace Firebird;
    ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
    QStringList nomes;
    const std::string texto = ib::ParseParams(sql, nomes).toStdString();
    bench::BareStatement consulta(database, transaction, texto.c_str(), &status);
    for (int i = 0; i < nomes.size(); ++i) {
        if (nomes[i] == QStringLiteral("ACODEMPRESA"))
            consulta.Text(i, "1");
        else if (nomes[i] == QStringLiteral("DT_INI"))
            consulta.Stamp(i, Momento(kInicio, 0, 0, 0, 0));
        else
            consulta.Stamp(i, Momento(kFim, 23, 59, 59, 999));
    }
    double soma = 0;
    for (consulta.Open(); consulta.Fetch();)
        soma += static_cast<double>(consulta.OutText(0).size() + consulta.OutText(1).size());
    return soma;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("movimento.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(kFill)});

    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
    TIBDatabase& database = *Connection().GetDatabase();
    TIBTransaction& transaction = *Connection().GetTransaction();
    if (!transaction.InTransaction())
        transaction.StartTransaction();

    TClientDataSet linhas;
    int quantas = 0;
    double soma = 0;
    bench::Sides sides;
    try {
        sides = bench::Alternate(
            kRounds,
            [&] {
                TResDiarioMovEstoque::Montar(linhas, kInicio, kFim);
                quantas = linhas.RecordCount();
            },
            [&] {
                soma = Bare(database, transaction, TResDiarioMovEstoque::SqlValores())
                       + Bare(database, transaction, TResDiarioMovEstoque::SqlEntradas())
                       + Bare(database, transaction, TResDiarioMovEstoque::SqlMovimentos());
            });
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "stock-movement-report: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stock-movement-report: %s\n", e.what());
        return 1;
    }
    linhas.Close();
    FreeGlobalConnection();
    if (quantas == 0 || soma == 0) {
        std::fprintf(stderr, "stock-movement-report: no lines were built\n");
        return 1;
    }
    const bench::Spread ours = bench::SpreadOf(sides.ours);
    const bench::Spread bare = bench::SpreadOf(sides.bare);
    std::printf("lines %d\n", quantas);
    std::printf("ours  min %.1f median %.1f max %.1f ms\n", ours.min, ours.median, ours.max);
    std::printf("bare  min %.1f median %.1f max %.1f ms\n", bare.min, bare.median, bare.max);
    std::printf("ratio stock-movement-report %.2f\n", ours.min / bare.min);
    return 0;
}
