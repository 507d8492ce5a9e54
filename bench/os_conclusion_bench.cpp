// Concluding a 50-item service order (saved, so the order stays open for the next round): the
// conclusion's one unit of work through TConclusaoOS (state read again, installments rebuilt,
// two categories spread again over their items with the items' digests, totals, the 30 goods'
// reservations released and made again, the journal) against the bare client executing the same
// statements, each prepared once, with the same values, in the same transaction. The shop holds
// 30,000 orders of two companies with 150,000 items and 2,000 products per company.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "orders/conclusao/ConclusaoOS.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kPedido = 1;
constexpr int kRounds = 9;
constexpr int kUsuario = 1;
constexpr int kEstacao = 1;

// Order 1 (company 1): items 1-15 parts of legend "T", 16-30 other goods, 31-50 services; every
// other order has 5 items. Stock of every product in sector 1.
const char* const kFill = R"(
    SET TERM ^ ;
    execute block as
    declare i integer = 0;
    declare j integer;
    declare c varchar(14);
    declare e varchar(2);
    begin
      while (i < 2000) do
      begin
        c = lpad(cast(i as varchar(6)), 6, '0');
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, tipoproduto,
                              alegendaaliquota, nestoqatual)
          values (:i + 1, :c, 'PRODUTO ' || :c, 'UN', '1', '789' || :c, iif(:i >= 1900, '3', '1'),
                  iif(mod(:i, 2) = 0, 'T', 'F'), 100000);
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, tipoproduto, nestoqatual)
          values (:i + 100001, :c, 'PRODUTO DA OUTRA ' || :c, 'UN', '2', '780' || :c, '1', 100000);
        insert into produtos_estoque (acodempresa, acodproduto, setor_id, nestoqatual) values ('1', :c, 1, 100000);
        insert into produtos_estoque (acodempresa, acodproduto, setor_id, nestoqatual) values ('2', :c, 1, 100000);
        i = i + 1;
      end
      i = 1;
      while (i <= 30000) do
      begin
        e = iif(mod(i, 2) = 0, '2', '1');
        insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, nomecliente, valorpedido, lfaturado,
                             estacao_id, placa)
          values (:i, :i, iif(mod(:i, 3) = 0, 'X', 'R'), 'A', :e, dateadd(-mod(:i, 365) day to current_timestamp),
                  'CLIENTE ' || :i, 100, 'F', 1, 'ABC' || lpad(cast(mod(:i, 9000) as varchar(4)), 4, '0'));
        j = 1;
        while (j <= iif(i = 1, 50, 5)) do
        begin
          if (i = 1) then
            c = lpad(cast(iif(j <= 15, 2 * j, iif(j <= 30, 2 * j + 1, 1900 + j)) as varchar(6)), 6, '0');
          else
            c = lpad(cast(mod(i * 7 + j * 13, 1900) as varchar(6)), 6, '0');
          insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, descr_servico, qtde, valorunit,
                                   desconto, vr_desconto, status, datainclusao, md5, servico_terc, lpeca_original)
            values (:i, :j, iif(:i = 1, '1', :e), :c, 'ITEM ' || :j, 1 + mod(:j, 3), 10.5 + :j, 0, 0, 'E',
                    timestamp '2026-12-01 09:30:00', 'X', '0', 'F');
          j = j + 1;
        end
        i = i + 1;
      end
    end^
    SET TERM ; ^
    commit;
)";

// Each round gives the two categories another discount, so every round spreads them again.
double DescontoPecas(int rodada) { return rodada % 2 ? 40 : 30; }
double DescontoServicos(int rodada) { return rodada % 2 ? 25 : 20; }

TDadosConclusao Dados(int rodada)
{
    TDadosConclusao dados;
    dados.PedidoId = kPedido;
    dados.NumeroTexto = QStringLiteral("000001");
    dados.DataConclusao = QDateTime(QDate(2026, 12, 17), QTime(10, 30));
    dados.DescontoCategoria[static_cast<int>(TCategoriaOS::Pecas)] = DescontoPecas(rodada);
    dados.DescontoCategoria[static_cast<int>(TCategoriaOS::Servicos)] = DescontoServicos(rodada);
    for (int i = 1; i <= 3; ++i)
        dados.Parcelas.push_back({QDate(2027, i, 10), 100});
    dados.SomaBruto = 1000;
    dados.SomaDesc = DescontoPecas(rodada) + DescontoServicos(rodada);
    dados.SomaSubTotais = 1000 - dados.SomaDesc;
    dados.TotalGeral = dados.SomaSubTotais;
    dados.FormaPgto = QStringLiteral("02");
    return dados;
}

void Ours(int rodada)
{
    TConclusaoOS(0).Gravar(Dados(rodada));
}

// The digest texts of the family's programs: 18-digit integers, other numbers times 10000,
// date-times as yyyymmddhhnnss.
std::string Inteiro(long long v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%018lld", v);
    return text;
}

std::string Numero(double v)
{
    return Inteiro(std::llround(v * 10000));
}

struct Linha {
    int item = 0;
    std::string produto, status, descr, md5, tipo, legenda;
    double qtde = 0, valorUnit = 0, desconto = 0, vrDesconto = 0;
};

std::string Digesto(const std::string& prefixo, const Linha& l, double desconto, double vrDesconto)
{
    const std::string texto = prefixo + l.produto + Inteiro(l.item) + l.status + l.descr + Numero(l.qtde)
                              + Numero(desconto) + Numero(vrDesconto) + Numero(l.valorUnit) + "20261201093000";
    return QCryptographicHash::hash(QByteArray::fromStdString(texto), QCryptographicHash::Md5).toHex().toUpper().toStdString();
}

ISC_TIMESTAMP Stamp(int ano, int mes, int dia, int hora, int minuto)
{
    Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
    ISC_TIMESTAMP t;
    t.timestamp_date = util->encodeDate(ano, mes, dia);
    t.timestamp_time = util->encodeTime(hora, minuto, 0, 0);
    return t;
}

void Bare(TIBDatabase& database, TIBTransaction& transaction, const std::string& prefixo, int rodada)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    using bench::BareStatement;
    BareStatement estado(database, transaction, "select status from pedidos where id = ?", &status);
    BareStatement apagarParcelas(database, transaction, "delete from pedidos_cheques where pedido_id = ?", &status);
    BareStatement situacao(database, transaction,
                           "update pedidos set status = ?, dataconclusao = ?, estacao_id = ?, acodusuario = ? where id = ?",
                           &status);
    BareStatement itens(database, transaction,
                        "select i.item_id, i.produto_id, i.qtde, i.valorunit, i.vr_desconto, i.desconto, i.status,"
                        " i.descr_servico, i.md5, p.tipoproduto, p.alegendaaliquota"
                        " from itemspedido i inner join pedidos o on (o.id = i.pedido_id)"
                        " left join produtos p on (p.acodproduto = i.produto_id and p.acodempresa = o.acodempresa)"
                        " where i.pedido_id = ? order by i.item_id",
                        &status);
    BareStatement gravarItem(database, transaction,
                             "update itemspedido set desconto = ?, vr_desconto = ?, md5 = ?"
                             " where pedido_id = ? and item_id = ? and desconto = ? and vr_desconto = ? and md5 = ?",
                             &status);
    BareStatement parcela(database, transaction,
                          "insert into pedidos_cheques (id, pedido_id, acodempresa, data, valor, gerado_contasreceb)"
                          " values (gen_id(pedidos_cheques_idgen, 1), ?, ?, ?, ?, 'F')",
                          &status);
    BareStatement totais(database, transaction,
                         "update pedidos set nvalor_ent = ?, nvalordesc = ?, nvalordescit = ?, valorpedido = ?,"
                         " nvalorbruto = ?, percentualdesconto = ?, formapgto = ?, estacao_id = ?, acodusuario = ?"
                         " where id = ?",
                         &status);
    BareStatement reservas(database, transaction,
                           "select acodproduto, quant from estoq_reserv where acodempresa = ? and pedido_id = ?", &status);
    BareStatement devolverSetor(database, transaction,
                                "update produtos_estoque set nestoqatual = nestoqatual + ?, nestoqreserv = nestoqreserv - ?"
                                " where acodempresa = ? and acodproduto = ? and setor_id = ?",
                                &status);
    BareStatement devolverProduto(database, transaction,
                                  "update produtos set nestoqatual = nestoqatual + ?, nestoqreserv = nestoqreserv - ?"
                                  " where acodempresa = ? and acodproduto = ?",
                                  &status);
    BareStatement apagarReservas(database, transaction, "delete from estoq_reserv where acodempresa = ? and pedido_id = ?",
                                 &status);
    BareStatement aReservar(database, transaction,
                            "select i.produto_id, p.acodempresa, i.status, i.qtde from itemspedido i"
                            " inner join pedidos p on (i.pedido_id = p.id)"
                            " inner join produtos prd on (i.produto_id = prd.acodproduto and prd.acodempresa = p.acodempresa)"
                            " where (p.id = ?) and (p.lfaturado = 'F') and (coalesce(prd.tipoproduto, '') not in ('2', '3'))"
                            " and (p.status in ('A','P','S','O','F','R','U','B'))",
                            &status);
    BareStatement reservarSetor(database, transaction,
                                "update produtos_estoque set nestoqatual = nestoqatual - ?, nestoqreserv = nestoqreserv + ?"
                                " where acodempresa = ? and acodproduto = ? and setor_id = ? and nestoqatual >= ?",
                                &status);
    BareStatement reservarProduto(database, transaction,
                                  "update produtos set nestoqatual = nestoqatual - ?, nestoqreserv = nestoqreserv + ?"
                                  " where acodempresa = ? and acodproduto = ? and nestoqatual >= ?",
                                  &status);
    BareStatement somarReserva(database, transaction,
                               "update estoq_reserv set quant = quant + ? where acodempresa = ? and acodproduto = ? and pedido_id = ?",
                               &status);
    BareStatement novaReserva(database, transaction,
                              "insert into estoq_reserv (acodempresa, acodproduto, sestacao, quant, pedido_id)"
                              " select cast(? as varchar(2)), cast(? as varchar(14)), p.estacao_id,"
                              " cast(? as numeric(18,3)), p.id from pedidos p where p.id = ?",
                              &status);
    BareStatement historico(database, transaction,
                            "insert into pedidos_hist (pedido_id, data_hora, observacoes, status, usuario_id)"
                            " select id, current_timestamp, ?, coalesce(cast(? as char(1)), status), ? from pedidos where id = ?",
                            &status);

    estado.Number(0, kPedido);
    estado.Open();
    if (!estado.Fetch() || estado.OutText(0) != "A") {
        std::fprintf(stderr, "os-conclusion: the bare run found the order not open\n");
        std::exit(1);
    }
    while (estado.Fetch()) {
    }
    apagarParcelas.Number(0, kPedido);
    apagarParcelas.Execute();
    situacao.Text(0, "A");
    situacao.Stamp(1, Stamp(2026, 12, 17, 10, 30));
    situacao.Number(2, kEstacao);
    situacao.Number(3, kUsuario);
    situacao.Number(4, kPedido);
    situacao.Execute();

    // The items, the two categories' bases and their shares.
    itens.Number(0, kPedido);
    std::vector<Linha> linhas;
    for (itens.Open(); itens.Fetch();) {
        Linha l;
        l.item = static_cast<int>(itens.OutNumber(0));
        l.produto = itens.OutText(1);
        l.qtde = itens.OutNumber(2);
        l.valorUnit = itens.OutNumber(3);
        l.vrDesconto = itens.OutNumber(4);
        l.desconto = itens.OutNumber(5);
        l.status = itens.OutText(6);
        l.descr = itens.OutText(7);
        l.md5 = itens.OutText(8);
        l.tipo = itens.OutText(9);
        l.legenda = itens.OutText(10);
        linhas.push_back(l);
    }
    auto categoria = [](const Linha& l) { return l.tipo == "3" || l.tipo == "2" ? 2 : l.legenda == "T" ? 0 : 1; };
    const double valores[3] = {DescontoPecas(rodada), 0, DescontoServicos(rodada)};
    long double base[3] = {0, 0, 0};
    int ultimo[3] = {-1, -1, -1};
    for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
        const int c = categoria(linhas[i]);
        const long double bruto = static_cast<long double>(linhas[i].qtde) * linhas[i].valorUnit;
        base[c] += bruto;
        ultimo[c] = i;
    }
    long double dado[3] = {0, 0, 0};
    for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
        const int c = categoria(linhas[i]);
        if (c == 1)
            continue;
        const long double bruto = static_cast<long double>(linhas[i].qtde) * linhas[i].valorUnit;
        const double parte = i == ultimo[c] ? std::round(static_cast<double>((valores[c] - dado[c]) * 100)) / 100
                                            : std::trunc(static_cast<double>(bruto * valores[c] / base[c] * 100) + 0.05) / 100;
        dado[c] += parte;
        const double desconto = static_cast<double>(parte / bruto * 100);
        gravarItem.Number(0, desconto);
        gravarItem.Number(1, parte);
        gravarItem.Text(2, Digesto(prefixo, linhas[i], desconto, parte));
        gravarItem.Number(3, kPedido);
        gravarItem.Number(4, linhas[i].item);
        gravarItem.Number(5, linhas[i].desconto);
        gravarItem.Number(6, linhas[i].vrDesconto);
        gravarItem.Text(7, linhas[i].md5);
        if (gravarItem.Execute() != 1) {
            std::fprintf(stderr, "os-conclusion: the bare item update found no row\n");
            std::exit(1);
        }
    }

    for (int i = 1; i <= 3; ++i) {
        parcela.Number(0, kPedido);
        parcela.Text(1, "1");
        parcela.Stamp(2, Stamp(2027, i, 10, 0, 0));
        parcela.Number(3, 100);
        parcela.Execute();
    }
    const TDadosConclusao dados = Dados(rodada);
    totais.Number(0, 0);
    totais.Number(1, 0);
    totais.Number(2, dados.SomaDesc);
    totais.Number(3, dados.TotalGeral);
    totais.Number(4, dados.SomaBruto);
    totais.Number(5, 0);
    totais.Text(6, "02");
    totais.Number(7, kEstacao);
    totais.Number(8, kUsuario);
    totais.Number(9, kPedido);
    totais.Execute();

    // Reservations released, then made again.
    struct Reserva {
        std::string produto;
        double quant;
    };
    std::vector<Reserva> lidas;
    reservas.Text(0, "1");
    reservas.Number(1, kPedido);
    for (reservas.Open(); reservas.Fetch();)
        lidas.push_back({reservas.OutText(0), reservas.OutNumber(1)});
    for (const Reserva& r : lidas) {
        devolverSetor.Number(0, r.quant);
        devolverSetor.Number(1, r.quant);
        devolverSetor.Text(2, "1");
        devolverSetor.Text(3, r.produto);
        devolverSetor.Number(4, 1);
        devolverSetor.Execute();
        devolverProduto.Number(0, r.quant);
        devolverProduto.Number(1, r.quant);
        devolverProduto.Text(2, "1");
        devolverProduto.Text(3, r.produto);
        devolverProduto.Execute();
    }
    apagarReservas.Text(0, "1");
    apagarReservas.Number(1, kPedido);
    apagarReservas.Execute();
    std::vector<Reserva> novas;
    aReservar.Number(0, kPedido);
    for (aReservar.Open(); aReservar.Fetch();)
        if (aReservar.OutText(2) == "E")
            novas.push_back({aReservar.OutText(0), aReservar.OutNumber(3)});
    for (const Reserva& r : novas) {
        reservarSetor.Number(0, r.quant);
        reservarSetor.Number(1, r.quant);
        reservarSetor.Text(2, "1");
        reservarSetor.Text(3, r.produto);
        reservarSetor.Number(4, 1);
        reservarSetor.Number(5, r.quant);
        if (reservarSetor.Execute() != 1) {
            std::fprintf(stderr, "os-conclusion: the bare reservation failed\n");
            std::exit(1);
        }
        reservarProduto.Number(0, r.quant);
        reservarProduto.Number(1, r.quant);
        reservarProduto.Text(2, "1");
        reservarProduto.Text(3, r.produto);
        reservarProduto.Number(4, r.quant);
        reservarProduto.Execute();
        somarReserva.Number(0, r.quant);
        somarReserva.Text(1, "1");
        somarReserva.Text(2, r.produto);
        somarReserva.Number(3, kPedido);
        if (somarReserva.Execute() == 0) {
            novaReserva.Text(0, "1");
            novaReserva.Text(1, r.produto);
            novaReserva.Number(2, r.quant);
            novaReserva.Number(3, kPedido);
            novaReserva.Execute();
        }
    }
    historico.Text(0, "ORDEM DE SERVI\xC7O CONCLU\xCD" "DA");
    historico.Text(1, "A");
    historico.Number(2, kUsuario);
    historico.Number(3, kPedido);
    historico.Execute();
    transaction.CommitRetaining();
}

QString Scalar(TIBDatabase& database, TIBTransaction& transaction, const QString& sql)
{
    TIBSQL query(&database, &transaction);
    query.SetSQL(sql);
    query.ExecQuery();
    const QString value = query.Fields()[0].AsTrimString();
    query.Close();
    return value;
}

// What a round leaves: the sum of the item discounts, the reserved units, the installments.
QString Estado(TIBDatabase& database, TIBTransaction& transaction)
{
    return Scalar(database, transaction, QStringLiteral("select sum(vr_desconto) from itemspedido where pedido_id = 1"))
        + QStringLiteral("|")
        + Scalar(database, transaction, QStringLiteral("select sum(quant) from estoq_reserv where pedido_id = 1"))
        + QStringLiteral("|")
        + Scalar(database, transaction, QStringLiteral("select count(*) from pedidos_cheques where pedido_id = 1"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("conclusao.fdb"));
    bench::CriarBancoDoEsquema(
        path, {QStringLiteral("insert into TABPARAM (ACODEMPRESA, COD_CLIENTE) values ('1', 0); commit;"),
               QString::fromUtf8(kFill)});

    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
    SetCodUsuarioAtualProvider([] { return QVariant(kUsuario); });
    CreateGlobalConfig();
    const std::string prefixo = GetLocalConfig().GetPrefixoIntegridadeRegistro().toStdString();

    TIBDatabase& database = *Connection().GetDatabase();
    TIBTransaction& transaction = *Connection().GetTransaction();
    if (!transaction.InTransaction())
        transaction.StartTransaction();

    int rodada = 0;
    bench::Sides sides;
    QString depoisNosso, depoisBare;
    try {
        sides = bench::Alternate(
            kRounds, [&] { Ours(rodada++); }, [&] { Bare(database, transaction, prefixo, rodada++); },
            [&](bool nosso) { (nosso ? depoisNosso : depoisBare) = Estado(database, transaction); });
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "os-conclusion: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "os-conclusion: %s\n", e.what());
        return 1;
    }
    // Both sides write the same rows: the same round's values through ours, then through the bare
    // run from another state, give the same digest.
    const QString md5 = QStringLiteral("select md5 from itemspedido where pedido_id = 1 and item_id = 1");
    Ours(rodada);
    const QString md5Nosso = Scalar(database, transaction, md5);
    Bare(database, transaction, prefixo, rodada + 1);
    Bare(database, transaction, prefixo, rodada + 2);
    const QString md5Bare = Scalar(database, transaction, md5);
    FreeGlobalConfig();
    FreeGlobalConnection();
    const QStringList a = depoisNosso.split(u'|'), b = depoisBare.split(u'|');
    if (a.size() != 3 || b.size() != 3 || a[1] != b[1] || a[2] != b[2] || md5Bare != md5Nosso) {
        std::fprintf(stderr, "os-conclusion: the two sides differ: ours %s (%s), bare %s (%s)\n", qPrintable(depoisNosso),
                     qPrintable(md5Nosso), qPrintable(depoisBare), qPrintable(md5Bare));
        return 1;
    }

    std::printf("os-conclusion: a 50-item order, two categories spread again, 30 goods reserved, among 30,000 orders\n");
    bench::PrintSpread("os-conclusion", sides);
    bench::PrintRatio("os-conclusion", sides);
    return 0;
}
