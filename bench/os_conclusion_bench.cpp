// Concluding a 50-item service order (saved, so the order stays open for the next round): the
// conclusion's one unit of work through TConclusaoOS (state checked, installments made again, two
// categories spread again over their items with the items' digests, totals, the reservations of
// the 30 goods, the journal) against the bare client doing the least that leaves the same rows,
// its statements written from the schema and prepared once. Before each side the items lose their
// discounts (untimed), so both spread the same values over the same rows. The shop holds 30,000
// orders of two companies with 150,000 items and 2,000 products per company.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "bench/Conferencia.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "orders/conclusao/ConclusaoOS.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kPedido = 1;
constexpr int kRounds = 9;
constexpr int kUsuario = 1;
// Has to equal the ID under [Estacao] that main passes when it opens the connection: our side
// takes its station from there, while the bare side writes this constant, and the station is part
// of the compared result.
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

// Each round gives the two categories other discounts.
double DescontoPecas(int rodada) { return 30 + rodada % 4 * 5; }
// The operators bind from left to right, so this is 20 plus 5 times the remainder: 20, 25, 30,
// then 20 again. The parts go 30, 35, 40, 45. The pair repeats only after 12 rounds, more than the
// 9 run here.
double DescontoServicos(int rodada) { return 20 + rodada % 3 * 5; }

// Our side's input for a round. Dates, installments, totals and payment form are repeated by hand
// in Bare::Concluir, so a change here must be made there too, or the results differ.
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
    // The gross is a fixed figure, not the sum of the items. In round 0 the discounts are 30 + 20
    // = 50, which leaves 950 as subtotal and total.
    dados.SomaBruto = 1000;
    dados.SomaDesc = DescontoPecas(rodada) + DescontoServicos(rodada);
    dados.SomaSubTotais = 1000 - dados.SomaDesc;
    dados.TotalGeral = dados.SomaSubTotais;
    dados.FormaPgto = QStringLiteral("02");
    return dados;
}

// Builds a timestamp with Firebird's own encoders; seconds and fractions are zero, as in the times
// that Dados gives our side.
ISC_TIMESTAMP Stamp(int ano, int mes, int dia, int hora, int minuto)
{
    Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
    ISC_TIMESTAMP t;
    t.timestamp_date = util->encodeDate(ano, mes, dia);
    t.timestamp_time = util->encodeTime(hora, minuto, 0, 0);
    return t;
}

// The digest texts of the family's programs: integers in 18 digits, other numbers times 10000 in
// 18 digits, date-times as yyyymmddhhnnss.
void Inteiro(std::string& texto, long long v)
{
    // Pads with zeros on the left: 7 becomes 000000000000000007. A minus sign takes one of the 18
    // places. A 64-bit number has at most 20 characters, so the buffer holds any value.
    char digitos[32];
    std::snprintf(digitos, sizeof digitos, "%018lld", v);
    texto += digitos;
}

void Numero(std::string& texto, double v)
{
    // Rounds to four decimals, halves away from zero: 10.5 becomes 105000 and is written as
    // 000000000000105000.
    Inteiro(texto, std::llround(v * 10000));
}

void Momento(std::string& texto, const ISC_TIMESTAMP& t)
{
    // The fraction is decoded because the call asks for it, but it stays out of the text:
    // 2026-12-01 09:30:00 gives 20261201093000.
    unsigned ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, fracao = 0;
    Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
    util->decodeDate(t.timestamp_date, &ano, &mes, &dia);
    util->decodeTime(t.timestamp_time, &hora, &minuto, &segundo, &fracao);
    char digitos[32];
    std::snprintf(digitos, sizeof digitos, "%04u%02u%02u%02u%02u%02u", ano, mes, dia, hora, minuto, segundo);
    texto += digitos;
}

// The discount categories of the conclusion: goods of the "T" legend, other goods, services.
enum Categoria { kPecas, kOutros, kServicos, kOutrosServicos, kCategorias };

// An item as it was read. The old discount, amount and digest are kept because the update later
// names them in its condition.
struct Item {
    int id = 0;
    std::string produto, status, descr, md5;
    double qtde = 0, valorUnit = 0, desconto = 0, vrDesconto = 0;
    ISC_TIMESTAMP inclusao{};
    // False when the left join found no product for the item's code.
    bool existe = false;
    Categoria categoria = kOutros;
    long double bruto = 0;
};

// A product's needed quantity beside the quantity its reservation already holds; the difference
// decides what moves in the sector's stock.
struct Reserva {
    std::string produto;
    double precisa = 0, tem = 0;
};

// Per product of the order: what its goods need reserved (items in "E", goods of the company,
// the order not invoiced) and what its reservation holds, with the reservation's station.
// Parameters: the company, the order, the order, the company, the order.
const char* const kReservas =
    "(select produto, sum(precisa) precisa, sum(tem) tem, max(sestacao) sestacao from ("
    " select i.produto_id produto, cast(i.qtde as numeric(18,3)) precisa, cast(0 as numeric(18,3)) tem,"
    " cast(null as integer) sestacao from itemspedido i join produtos p on p.acodempresa = ?"
    " and p.acodproduto = i.produto_id where i.pedido_id = ? and i.status = 'E' and i.qtde > 0.0001"
    " and coalesce(p.tipoproduto, '') not in ('2', '3') and (select lfaturado from pedidos where id = ?) = 'F'"
    " union all select acodproduto, 0, quant, sestacao from estoq_reserv where acodempresa = ? and pedido_id = ?)"
    " group by produto)";

// The bare client's conclusion: the order's row written in one statement that also refuses an
// order past conclusion (it takes the row's lock as it writes), the installments made again, the
// items read with their product's type and legend, the shares of the changed categories written
// where they change, with the item's digest, the reservations released and made again in their
// net effect, and the journal's line. One commit, retaining, as ours.
class Bare {
public:
    // The item update repeats the old discount, amount and digest in its condition, so a row
    // changed since it was read matches nothing. The prefix opens each digest text and must be the
    // one our side uses, or the digests would differ.
    Bare(TIBDatabase& database, TIBTransaction& transaction, Firebird::ThrowStatusWrapper* status, std::string prefixo)
        : transaction_(transaction),
          prefixo_(std::move(prefixo)),
          pedido(database, transaction,
                 "update pedidos set status = ?, dataconclusao = ?, estacao_id = ?, acodusuario = ?, nvalor_ent = ?,"
                 " nvalordesc = ?, nvalordescit = ?, valorpedido = ?, nvalorbruto = ?, percentualdesconto = ?,"
                 " formapgto = ? where id = ? and status not in ('Y', 'B', 'C', 'X', 'P')",
                 status),
          apagarParcelas(database, transaction, "delete from pedidos_cheques where pedido_id = ?", status),
          parcela(database, transaction,
                  "insert into pedidos_cheques (pedido_id, acodempresa, data, valor, gerado_contasreceb)"
                  " values (?, ?, ?, ?, 'F')",
                  status),
          itens(database, transaction,
                "select i.item_id, i.produto_id, i.qtde, i.valorunit, i.desconto, i.vr_desconto, i.md5, i.status,"
                " i.descr_servico, i.datainclusao, i.servico_terc, i.acrescimo_desconto, p.id, p.tipoproduto,"
                " p.alegendaaliquota from itemspedido i join pedidos o on o.id = i.pedido_id"
                " left join produtos p on p.acodempresa = o.acodempresa and p.acodproduto = i.produto_id"
                " where i.pedido_id = ? order by i.item_id",
                status),
          item(database, transaction,
               "update itemspedido set desconto = ?, vr_desconto = ?, md5 = ?"
               " where pedido_id = ? and item_id = ? and desconto = ? and vr_desconto = ? and md5 = ?",
               status),
          reservas(database, transaction,
                   (std::string("select produto, precisa, tem, sestacao from ") + kReservas + " x").c_str(), status),
          produto(database, transaction,
                  "update produtos set nestoqatual = nestoqatual + cast(? as numeric(18,3))"
                  " - iif(nestoqatual + cast(? as numeric(18,3)) >= cast(? as numeric(18,3)), cast(? as numeric(18,3)), 0),"
                  " nestoqreserv = nestoqreserv - cast(? as numeric(18,3))"
                  " + iif(nestoqatual + cast(? as numeric(18,3)) >= cast(? as numeric(18,3)), cast(? as numeric(18,3)), 0)"
                  " where acodempresa = ? and acodproduto = ?",
                  status),
          tomarSetor(database, transaction,
                     "update produtos_estoque set nestoqatual = nestoqatual - ?, nestoqreserv = nestoqreserv + ?"
                     " where acodempresa = ? and acodproduto = ? and setor_id = 1 and nestoqatual >= ?",
                     status),
          devolverSetor(database, transaction,
                        "update produtos_estoque set nestoqatual = nestoqatual + ?, nestoqreserv = nestoqreserv - ?"
                        " where acodempresa = ? and acodproduto = ? and setor_id = 1",
                        status),
          gravarReserva(database, transaction,
                        "update or insert into estoq_reserv (acodempresa, acodproduto, pedido_id, sestacao, quant)"
                        " values (?, ?, ?, ?, ?) matching (acodempresa, acodproduto, pedido_id)",
                        status),
          apagarReserva(database, transaction,
                        "delete from estoq_reserv where acodempresa = ? and acodproduto = ? and pedido_id = ?", status),
          historico(database, transaction,
                    "insert into pedidos_hist (pedido_id, data_hora, observacoes, status, usuario_id)"
                    " values (?, current_timestamp, ?, ?, ?)",
                    status)
    {
    }

    // One conclusion from the header to the commit. The header goes first: its update refuses a
    // concluded order before anything else is written, and holds the order's row for the rest of
    // the work. The parameters are bound by position, in the order of the question marks in the
    // statement texts.
    void Concluir(int rodada)
    {
        const std::string empresa = "1";
        const double descontoItens = DescontoPecas(rodada) + DescontoServicos(rodada);
        // The order is saved with status A, which is not among the refused ones, so the same order
        // can be concluded again in the next round.
        pedido.Text(0, "A");
        pedido.Stamp(1, Stamp(2026, 12, 17, 10, 30));
        pedido.Number(2, kEstacao);
        pedido.Number(3, kUsuario);
        pedido.Number(4, 0);
        pedido.Number(5, 0);
        pedido.Number(6, descontoItens);
        pedido.Number(7, 1000 - descontoItens);
        pedido.Number(8, 1000);
        pedido.Number(9, 0);
        pedido.Text(10, "02");
        pedido.Number(11, kPedido);
        // Execute gives the number of rows changed. Zero means that the order is missing or
        // already past conclusion.
        Conferir(pedido.Execute() == 1, "the order was refused");

        // The count is not checked: the fill makes no installments, so a first run may delete
        // none, while later ones find the three of the run before.
        apagarParcelas.Number(0, kPedido);
        apagarParcelas.Execute();
        for (int i = 1; i <= 3; ++i) {
            parcela.Number(0, kPedido);
            parcela.Text(1, empresa);
            parcela.Stamp(2, Stamp(2027, i, 10, 0, 0));
            parcela.Number(3, 100);
            parcela.Execute();
        }

        // The values follow the order of the Categoria enum: parts, other goods, services, other
        // services. The zeros match items that carry no discount, so those two categories are left
        // as they are.
        Ratear({DescontoPecas(rodada), 0, DescontoServicos(rodada), 0});
        Reservar(empresa);

        historico.Number(0, kPedido);
        // The literal is split after \xCD because D and A are hexadecimal digits too; written
        // together they would be read as part of the escape.
        historico.Text(1, "ORDEM DE SERVI\xC7O CONCLU\xCD" "DA");  // the connection speaks Latin-1
        historico.Text(2, "A");
        historico.Number(3, kUsuario);
        historico.Execute();
        // Makes the work permanent but keeps the transaction open, so the prepared statements can
        // run again in the next round.
        transaction_.CommitRetaining();
    }

private:
    // Ends the whole program, not just the round, so a conclusion that failed halfway is never
    // counted as a time.
    static void Conferir(bool ok, const char* what)
    {
        if (!ok) {
            std::fprintf(stderr, "os-conclusion: the bare conclusion failed: %s\n", what);
            std::exit(1);
        }
    }

    // Spreads each category's discount over its items in proportion to their gross. The first pass
    // loads the items and adds up the discounts they carry, the second adds up the gross of the
    // categories to be spread and finds their last item, the third works out and writes the
    // shares. The third needs the complete sums of the second, so the two cannot be merged.
    void Ratear(const std::array<double, kCategorias>& valores)
    {
        lidos.clear();
        itens.Number(0, kPedido);
        for (itens.Open(); itens.Fetch();) {
            Item l;
            l.id = static_cast<int>(itens.OutNumber(0));
            l.produto = itens.OutText(1);
            l.qtde = itens.OutNumber(2);
            l.valorUnit = itens.OutNumber(3);
            l.desconto = itens.OutNumber(4);
            // A surcharge is stored as a positive amount marked A; it counts here as a negative
            // discount.
            l.vrDesconto = itens.OutText(11) == "A" ? -itens.OutNumber(5) : itens.OutNumber(5);
            l.md5 = itens.OutText(6);
            l.status = itens.OutText(7);
            l.descr = itens.OutText(8);
            l.inclusao = itens.OutStamp(9);
            l.existe = !itens.OutNull(12);
            const std::string tipo = itens.OutText(13);
            // The type is tested before the legend, so a service whose product has the legend T
            // still counts as a service.
            l.categoria = tipo == "2" || tipo == "3" ? (itens.OutText(10) == "1" ? kOutrosServicos : kServicos)
                          : itens.OutText(14) == "T" ? kPecas
                                                     : kOutros;
            // Long double keeps rounding noise out of the sums and of the proportion, where a
            // small error could move a share by a cent.
            l.bruto = static_cast<long double>(l.qtde) * l.valorUnit;
            lidos.push_back(l);
        }
        // A category whose items carry another discount than its box is spread again.
        std::array<long double, kCategorias> carregado{}, base{}, dado{};
        std::array<int, kCategorias> ultimo;
        // -1 means that the category has no item with a gross above zero; no index equals it, so
        // no item takes the remainder.
        ultimo.fill(-1);
        for (const Item& l : lidos)
            carregado[l.categoria] += l.vrDesconto;
        std::array<bool, kCategorias> ratear{};
        // The items come in with no discount, so in round 0 parts (30 against 0) and services (20
        // against 0) are spread, while the two categories at zero are not.
        for (int c = 0; c < kCategorias; ++c)
            ratear[c] = std::fabs(static_cast<double>(valores[c] - carregado[c])) > 0.0001;
        for (int i = 0; i < static_cast<int>(lidos.size()); ++i) {
            const Item& l = lidos[i];
            if (!ratear[l.categoria])
                continue;
            // A missing product matters only in a category being spread; elsewhere the item is
            // passed over before this check.
            Conferir(l.existe, "an item's product is missing");
            base[l.categoria] += l.bruto;
            // Items without gross get no share, so the remainder must not fall on one of them. The
            // items are read by item_id, so the last match has the highest number.
            if (l.bruto > 0.000001)
                ultimo[l.categoria] = i;
        }
        for (int i = 0; i < static_cast<int>(lidos.size()); ++i) {
            const Item& l = lidos[i];
            const int c = l.categoria;
            if (!ratear[c])
                continue;
            // Shares are cut down to the cent; the 0.05 lets a value just under a cent reach it.
            // In round 0 the parts have a gross of 550 and a discount of 30: item 1, with 2 x
            // 11.50 = 23, gets 125.45 cents, cut to 1.25.
            double parte = 0;
            // The last item takes what the cuts left over, so the shares add up to the discount
            // exactly. In round 0 items 1 to 14 receive 28.53 of the 30, so item 15 gets 1.47
            // where its own cut share would be 1.39.
            if (i == ultimo[c])
                parte = static_cast<double>(std::nearbyint((valores[c] - dado[c]) * 100) / 100);
            else if (base[c] > 0 && l.bruto > 0)
                parte = static_cast<double>(std::trunc(l.bruto * valores[c] / base[c] * 100 + 0.05L) / 100);
            // Must be added before the next item, as the last one is worked out from this running
            // sum.
            dado[c] += parte;
            // The percentage comes from the rounded share, not from the category's rate: 1.25 of
            // 23 is about 5.4348. An item without gross gets 0, which avoids a division by zero.
            const double desconto = l.bruto > 0 ? static_cast<double>(parte / l.bruto * 100) : 0;
            // An item that already has this share keeps its row and its old digest.
            if (std::fabs(parte - l.vrDesconto) <= 0.000001 && std::fabs(desconto - l.desconto) <= 0.0001)
                continue;
            // The sequence of the fields is part of the digest: any other order or number format
            // gives another hash, and the compared results would differ. The discount and amount
            // are the new ones, not those read.
            std::string texto = prefixo_ + l.produto;
            Inteiro(texto, l.id);
            texto += l.status + l.descr;
            Numero(texto, l.qtde);
            Numero(texto, desconto);
            Numero(texto, parte);
            Numero(texto, l.valorUnit);
            Momento(texto, l.inclusao);
            item.Number(0, desconto);
            item.Number(1, parte);
            item.Text(2, QCryptographicHash::hash(QByteArray::fromStdString(texto), QCryptographicHash::Md5)
                             .toHex()
                             .toUpper()
                             .toStdString());
            item.Number(3, kPedido);
            item.Number(4, l.id);
            // From here on come the values as read, for the condition of the update.
            item.Number(5, l.desconto);
            item.Number(6, l.vrDesconto);
            item.Text(7, l.md5);
            // No row changed means that another transaction altered the item after it was read.
            Conferir(item.Execute() == 1, "an item changed under the conclusion");
        }
    }

    // The goods' reservations released and made again, in their net effect: every product row
    // of the order's goods and reservations is written once with what it gives back and takes
    // (a product short of stock takes nothing, as the guarded reservation does); the sector rows
    // and reservation rows are written only where the quantity or the station changes.
    void Reservar(const std::string& empresa)
    {
        // Both lists outlive the call and would otherwise still hold the products of the round
        // before.
        mudar.clear();
        todas.clear();
        // Company and order appear twice because the query joins two sources: the items give the
        // need, the existing reservations give what is held. The third value is the order again,
        // for the test that it is not invoiced.
        reservas.Text(0, empresa);
        reservas.Number(1, kPedido);
        reservas.Number(2, kPedido);
        reservas.Text(3, empresa);
        reservas.Number(4, kPedido);
        for (reservas.Open(); reservas.Fetch();) {
            // Every product goes into todas, but only those with another quantity, no station or a
            // different station go into mudar. Desfazer leaves reservations in place, so once a
            // conclusion has made them need and holding agree, and mudar stays empty.
            todas.push_back({reservas.OutText(0), reservas.OutNumber(1), reservas.OutNumber(2)});
            if (std::fabs(reservas.OutNumber(1) - reservas.OutNumber(2)) > 0.0001 || reservas.OutNull(3)
                || reservas.OutNumber(3) != kEstacao)
                mudar.push_back(todas.back());
        }
        // The product row is written even when nothing changes in the end. Item 1 needs 2: with
        // nothing held, the stock goes from 100000 to 99998 and the reserved quantity rises by 2;
        // with 2 held, both stay as they are.
        for (const Reserva& r : todas) {
            // Parameters 0 and 4 give the held quantity back: added to the stock, taken off the
            // reserved.
            for (unsigned i : {0u, 4u})
                produto.Number(i, r.tem);
            // Parameters 1 and 5 add it again inside the stock tests, because both assignments see
            // the row as it was before the update. With 1 in stock, 2 held and 3 needed, 1 + 2 is
            // enough and the stock ends at 0.
            for (unsigned i : {1u, 5u})
                produto.Number(i, r.tem);
            // Parameters 2 and 6 are the need in the tests, 3 and 7 the quantity then taken.
            for (unsigned i : {2u, 3u, 6u, 7u})
                produto.Number(i, r.precisa);
            produto.Text(8, empresa);
            produto.Text(9, r.produto);
            Conferir(produto.Execute() == 1, "a product is missing");
        }

        for (const Reserva& r : mudar) {
            // Only the difference moves in the sector: a need of 3 with 1 held takes 2 more, a
            // need of 1 with 3 held gives 2 back. A product listed just for its station has no
            // difference and skips both updates.
            const double d = r.precisa - r.tem;
            if (d > 0.0001) {
                tomarSetor.Number(0, d);
                tomarSetor.Number(1, d);
                tomarSetor.Text(2, empresa);
                tomarSetor.Text(3, r.produto);
                // The same quantity again, as the guard: the row is updated only if its stock
                // covers it.
                tomarSetor.Number(4, d);
                // A short sector ends the program, unlike the product row above, which then simply
                // takes nothing.
                Conferir(tomarSetor.Execute() == 1, "the stock is short");
            } else if (d < -0.0001) {
                devolverSetor.Number(0, -d);
                devolverSetor.Number(1, -d);
                devolverSetor.Text(2, empresa);
                devolverSetor.Text(3, r.produto);
                Conferir(devolverSetor.Execute() == 1, "the sector's row is missing");
            }
            // The reservation row gets the full need, not the difference; one statement covers
            // both the new row and the existing one. A product that is held but no longer needed
            // loses its row instead.
            if (r.precisa > 0.0001) {
                gravarReserva.Text(0, empresa);
                gravarReserva.Text(1, r.produto);
                gravarReserva.Number(2, kPedido);
                gravarReserva.Number(3, kEstacao);
                gravarReserva.Number(4, r.precisa);
                gravarReserva.Execute();
            } else {
                apagarReserva.Text(0, empresa);
                apagarReserva.Text(1, r.produto);
                apagarReserva.Number(2, kPedido);
                apagarReserva.Execute();
            }
        }
    }

    // Kept for the commit at the end of Concluir; the caller owns the transaction and must keep it
    // alive as long as this object.
    TIBTransaction& transaction_;
    std::string prefixo_;
    bench::BareStatement pedido, apagarParcelas, parcela, itens, item, reservas, produto, tomarSetor, devolverSetor,
        gravarReserva, apagarReserva, historico;
    std::vector<Item> lidos;
    std::vector<Reserva> todas, mudar;
};

// What a conclusion left: the order's columns it writes, the items' discounts and digests, the
// installments, the reservations with their products' stock, the journal's last line; numbers
// kept in floating point to four decimals.
std::uint64_t Resultado(TIBDatabase& database, TIBTransaction& transaction)
{
    // Must run before the discounts are undone, or it would sum the reset items. The journal's
    // date and time stay out of the queries, since they come from the clock and would differ
    // between the sides.
    bench::Soma soma;
    const char* const consultas[] = {
        "select status, dataconclusao, estacao_id, acodusuario, cast(nvalor_ent as numeric(18,4)),"
        " cast(nvalordesc as numeric(18,4)), cast(nvalordescit as numeric(18,4)), cast(valorpedido as numeric(18,4)),"
        " cast(nvalorbruto as numeric(18,4)), cast(percentualdesconto as numeric(18,4)), formapgto from pedidos where id = 1",
        "select item_id, cast(desconto as numeric(18,4)), vr_desconto, md5 from itemspedido where pedido_id = 1"
        " order by item_id",
        "select acodempresa, data, cast(valor as numeric(18,4)), gerado_contasreceb from pedidos_cheques"
        " where pedido_id = 1 order by data",
        "select r.acodproduto, r.quant, r.sestacao, e.nestoqatual, e.nestoqreserv, p.nestoqatual, p.nestoqreserv"
        " from estoq_reserv r join produtos_estoque e on e.acodempresa = r.acodempresa and e.acodproduto = r.acodproduto"
        " and e.setor_id = 1 join produtos p on p.acodempresa = r.acodempresa and p.acodproduto = r.acodproduto"
        " where r.pedido_id = 1 order by r.acodproduto",
        "select first 1 observacoes, status, usuario_id from pedidos_hist where pedido_id = 1 order by row_id desc"};
    for (const char* sql : consultas) {
        TIBSQL consulta(&database, &transaction);
        consulta.SetSQL(QString::fromLatin1(sql));
        int linhas = 0;
        // Every column is summed as trimmed text, which is why the amounts are cast to four
        // decimals first: tiny floating point differences would otherwise show up as different
        // text.
        for (consulta.ExecQuery(); !consulta.Eof(); consulta.Next(), ++linhas)
            for (int i = 0; i < consulta.Fields().Count(); ++i)
                soma.Texto(consulta.Fields()[i].AsTrimString());
        consulta.Close();
        // The row count goes in as well, so a query that finds nothing still leaves its mark on
        // the sum.
        soma.Numero(linhas);
    }
    return soma.Valor();
}

// The items as the clerk left them before concluding: no discount, the digest of another program.
void Desfazer(TIBDatabase& database, TIBTransaction& transaction)
{
    // Without this reset the second side would find the discounts already spread, skip the item
    // updates and look faster. Only the items are put back; header, installments, reservations and
    // journal stay as the conclusion left them.
    TIBSQL desfazer(&database, &transaction);
    desfazer.SetSQL(QStringLiteral("update itemspedido set desconto = 0, vr_desconto = 0, md5 = 'X' where pedido_id = 1"));
    desfazer.ExecQuery();
    // Committed here, so that the reset is not left as pending work for the next timed run.
    transaction.CommitRetaining();
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("conclusao.fdb"));
    // The parameter row goes in first, then the large fill. In it, item 1 of order 1 is product
    // 000002 (legend T), item 16 is 000033 (legend F) and item 31 is 001931 (a service), which
    // yields the three categories.
    bench::CriarBancoDoEsquema(
        path, {QStringLiteral("insert into TABPARAM (ACODEMPRESA, COD_CLIENTE) values ('1', 0); commit;"),
               QString::fromUtf8(kFill)});

    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
    // Gives our side the user number that the bare side writes directly; the order and the journal
    // both record it.
    SetCodUsuarioAtualProvider([] { return QVariant(kUsuario); });
    CreateGlobalConfig();

    // Both sides work on the global connection and its one transaction. These references hold only
    // until the connection is freed at the end.
    TIBDatabase& database = *Connection().GetDatabase();
    TIBTransaction& transaction = *Connection().GetTransaction();
    // The steps above may already have opened the transaction, so it is started only when it is
    // not active.
    if (!transaction.InTransaction())
        transaction.StartTransaction();

    // Captured by reference, so both sides of a round read the same number and spread the same
    // discounts.
    int rodada = 0;
    bench::Sides sides;
    std::uint64_t somaNossa = 0, somaBare = 0;
    bool iguais = true;
    try {
        Firebird::ThrowStatusWrapper status(Firebird::fb_get_master_interface()->getStatus());
        // Built before the timing starts and destroyed with the try block, before the connection
        // it uses is freed.
        Bare bare(database, transaction, &status, GetLocalConfig().GetPrefixoIntegridadeRegistro().toStdString());
        Desfazer(database, transaction);
        sides = bench::Alternate(
            kRounds, [&] { TConclusaoOS(0).Gravar(Dados(rodada)); }, [&] { bare.Concluir(rodada); },
            [&](bool nosso) {
                (nosso ? somaNossa : somaBare) = Resultado(database, transaction);
                // The round closes after the bare side: its sum is compared with ours and the
                // number goes up. This needs our side to have run first in the round.
                if (!nosso) {
                    // Once false it stays false. The sums are overwritten in each round, so
                    // without this flag a difference in an early round would be lost.
                    iguais = iguais && somaNossa == somaBare;
                    ++rodada;
                }
                Desfazer(database, transaction);
            });
    } catch (const Firebird::FbException& e) {
        // Firebird's FbException does not derive from std::exception, so it needs a handler of its
        // own.
        std::fprintf(stderr, "os-conclusion: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "os-conclusion: %s\n", e.what());
        return 1;
    }
    // The configuration is released first, while the connection is still there.
    FreeGlobalConfig();
    FreeGlobalConnection();
    // ConferirSomas sees the sums of the last round, the flag covers the earlier ones; either can
    // fail the run before any time is printed.
    if (!bench::ConferirSomas("os-conclusion", somaNossa, somaBare) || !iguais) {
        std::fprintf(stderr, "os-conclusion: the sides differed in a round\n");
        return 1;
    }

    std::printf("os-conclusion: a 50-item order, two categories spread again, 30 goods reserved, among 30,000 orders\n");
    bench::PrintSpread("os-conclusion", sides);
    bench::PrintRatio("os-conclusion", sides);
    return 0;
}
