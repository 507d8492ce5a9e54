// The daily stock movement summary of one month (5,000 part and service movements into service
// orders of company 1, the month's purchase invoices) built into its lines, against a bare side
// written for the bench: one read of the month's movements with their product and order, one of
// the month's purchase-invoice items, and the same lines built from them in memory. Each side
// prepares its statements once per run, as ours does. The shop holds a year of movements, 40,000
// orders of two companies, 2,000 products per company (codes shared) and a year of purchase and
// sales invoices. Rounds alternate; both sides' lines are compared by a checksum and the bench fails
// when they differ.

#include "bench/BancoLoja.h"
#include "bench/CompararRelatorio.h"
#include "core/connection/Connection.h"
#include "orders/relatorios/uResDiarioMovEstoque.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kRounds = 9;
const QDate kInicio(2026, 3, 1);
const QDate kFim(2026, 3, 31);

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

QDate Dia(const ISC_TIMESTAMP& momento)
{
    unsigned ano = 0, mes = 0, dia = 0;
    Firebird::fb_get_master_interface()->getUtilInterface()->decodeDate(momento.timestamp_date, &ano, &mes, &dia);
    return QDate(static_cast<int>(ano), static_cast<int>(mes), static_cast<int>(dia));
}

struct Linha {
    QDate dia;
    QString produto, descricao;
    double qtdeEnt = 0, valorEnt = 0, qtdeSai = 0, valorSai = 0;
    int os = 0;
    QString placa;
};

// A line's values as one text of the answer, whose checksum sums each line's hash whatever their order.
QString Valores(const QDate& dia, const QString& produto, const QString& descricao, double qe, double ve, double qs,
                double vs, int os, const QString& placa)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(dia.toString(Qt::ISODate), produto, descricao, QString::number(qe, 'f', 4), QString::number(ve, 'f', 4),
             QString::number(qs, 'f', 4), QString::number(vs, 'f', 4), QString::number(os), placa);
}

QString Texto(const bench::BareStatement& consulta, unsigned i)
{
    if (consulta.OutNull(i))
        return QString();
    const std::string texto = consulta.OutText(i);
    return QString::fromLatin1(texto.data(), static_cast<qsizetype>(texto.size()));
}

// The bare side: the month's movements with their product and order, the month's purchases, and
// the lines built from them as the report defines them.
std::vector<Linha> Bare(TIBDatabase& database)
{
    using namespace Firebird;
    ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait,read"));
    transaction.StartTransaction();
    const auto periodo = [](bench::BareStatement& consulta, unsigned primeiro) {
        consulta.Stamp(primeiro, bench::Momento(kInicio, 0, 0, 0, 0));
        consulta.Stamp(primeiro + 1, bench::Momento(kFim, 23, 59, 59, 999));
    };

    // Receipts per product and day, in invoice order, and every purchased item.
    struct Compra {
        QDate dia;
        QString produto, descricao;
        double qtde, valor;
    };
    std::vector<Compra> compras;
    QHash<QString, std::map<QDate, std::pair<double, double>>> entradas;
    {
        bench::BareStatement consulta(
            database, transaction,
            "select n.dentsaid, i.acodproduto, p.adescricao, i.nqtde, i.nprecocompra "
            "from notas n join notas_items i on i.nota_id = n.id "
            "left join produtos p on p.acodempresa = n.acodempresa and p.acodproduto = i.acodproduto "
            "where n.acodempresa = ? and n.tipo = 'E' and n.especie = 'N' and n.dentsaid between ? and ? "
            "and p.id is not null order by n.dentsaid, i.acodproduto, i.id",
            &status);
        consulta.Text(0, "1");
        periodo(consulta, 1);
        for (consulta.Open(); consulta.Fetch();) {
            const double qtde = consulta.OutNumber(3);
            Compra compra{Dia(consulta.OutStamp(0)), Texto(consulta, 1), Texto(consulta, 2), qtde,
                          qtde * consulta.OutNumber(4)};
            auto& dia = entradas[compra.produto][compra.dia];
            dia.first += compra.qtde;
            dia.second += compra.valor;
            compras.push_back(std::move(compra));
        }
    }

    // Deliveries per day, product and order, valued at the order's latest unit value of the product.
    struct Saida {
        QString descricao, placa;
        double qtde = 0;
    };
    std::map<std::tuple<QDate, QString, int>, Saida> saidas;
    QHash<QString, double> ultimoValor;  // product and order
    {
        bench::BareStatement consulta(
            database, transaction,
            "select m.dalteracao, m.acodproduto, m.cod_os, m.tipo, m.nqtde, m.nvalor, p.adescricao, o.placa, "
            "o.acodempresa from mov_itens_os m "
            "join produtos p on p.acodempresa = ? and p.acodproduto = m.acodproduto "
            "left join pedidos o on o.tipo = 'R' and o.numero = m.cod_os "
            "where m.dalteracao between ? and ? and coalesce(p.tipoproduto, '') not in ('2', '3') "
            "order by m.dalteracao",
            &status);
        consulta.Text(0, "1");
        periodo(consulta, 1);
        for (consulta.Open(); consulta.Fetch();) {
            // A service order of the other company keeps its movement out.
            if (!consulta.OutNull(8) && Texto(consulta, 8) != QLatin1String("1"))
                continue;
            const QString produto = Texto(consulta, 1);
            const int os = static_cast<int>(consulta.OutNumber(2));
            Saida& saida = saidas[{Dia(consulta.OutStamp(0)), produto, os}];
            saida.descricao = Texto(consulta, 6);
            saida.placa = Texto(consulta, 7);
            saida.qtde += Texto(consulta, 3) == QLatin1String("S") ? consulta.OutNumber(4) : -consulta.OutNumber(4);
            ultimoValor[produto + u'\x1f' + QString::number(os)] = consulta.OutNumber(5);
        }
    }
    transaction.Commit();

    std::vector<Linha> linhas;
    QHash<QString, QString> movidos;
    for (const auto& [chave, saida] : saidas) {
        const auto& [dia, produto, os] = chave;
        Linha linha{dia, produto, saida.descricao, 0, 0, saida.qtde, 0, os, saida.placa};
        linha.valorSai = saida.qtde * ultimoValor.value(produto + u'\x1f' + QString::number(os));
        if (linhas.empty() || linhas.back().dia != dia || linhas.back().produto != produto) {
            auto compra = entradas.find(produto);
            if (compra != entradas.end()) {
                auto noDia = compra->find(dia);
                if (noDia != compra->end()) {
                    linha.qtdeEnt = noDia->second.first;
                    linha.valorEnt = noDia->second.second;
                    compra->erase(noDia);
                }
            }
        }
        movidos.insert(produto, saida.descricao);
        linhas.push_back(std::move(linha));
    }
    for (auto compra = entradas.begin(); compra != entradas.end(); ++compra) {
        const auto movido = movidos.constFind(compra.key());
        if (movido != movidos.constEnd())
            for (const auto& [dia, entrada] : compra.value())
                linhas.push_back(
                    Linha{dia, compra.key(), movido.value(), entrada.first, entrada.second, 0, 0, 0, QString()});
    }
    for (const Compra& compra : compras)
        if (!movidos.contains(compra.produto))
            linhas.push_back(
                Linha{kFim, compra.produto, compra.descricao, compra.qtde, compra.valor, 0, 0, 0, QString()});
    return linhas;
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("movimento.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(kFill)});

    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
    TIBDatabase bareDatabase;
    bareDatabase.DatabaseName = path;
    bareDatabase.Params = bench::ParametrosBanco();
    bareDatabase.Open();

    // The shared transaction is running whenever the program's form prints.
    TIBTransaction& compartilhada = *Connection().GetTransaction();
    if (!compartilhada.InTransaction())
        compartilhada.StartTransaction();
    TClientDataSet linhas;
    std::vector<Linha> puras;
    bench::Sides sides;
    try {
        sides = bench::Alternate(
            kRounds, [&] { TResDiarioMovEstoque::Montar(linhas, kInicio, kFim); }, [&] { puras = Bare(bareDatabase); },
            [&](bool ours) {
                if (ours) {
                    compartilhada.Commit();
                    compartilhada.StartTransaction();
                }
            });
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "stock-movement-report: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stock-movement-report: %s\n", e.what());
        return 1;
    }
    bench::Resposta nossa, pura;
    for (linhas.First(); !linhas.Eof(); linhas.Next()) {
        const auto campo = [&linhas](const char* nome) -> TField& { return linhas.FieldByName(QLatin1String(nome)); };
        nossa.Somar(Valores(campo("dmovimentacao").AsDateTime().date(), campo("acodproduto").AsString(),
                            campo("adescricao").AsString(), campo("nqtde_ent").AsFloat(), campo("nvalor_ent").AsFloat(),
                            campo("nqtde_sai").AsFloat(), campo("nvalor_sai").AsFloat(), campo("cod_os").AsInteger(),
                            campo("placa").AsString()));
    }
    for (const Linha& l : puras)
        pura.Somar(Valores(l.dia, l.produto, l.descricao, l.qtdeEnt, l.valorEnt, l.qtdeSai, l.valorSai, l.os, l.placa));
    linhas.Close();
    bareDatabase.Close();
    FreeGlobalConnection();
    if (!bench::ConferirRespostas("stock-movement-report", nossa, pura))
        return 1;
    bench::PrintSpread("stock-movement-report", sides);
    bench::PrintRatio("stock-movement-report", sides);
    return 0;
}
