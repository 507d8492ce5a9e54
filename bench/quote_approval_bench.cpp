// Approving a 30-item quote into a service order (10 parts short of stock, 5 taken to their minimum
// stock, 10 in stock, 5 services) through the approval's unit of work, against the bare client doing
// the least that writes the same rows, its statements written from the schema and prepared once.
// Every round is rolled back afterwards, so both sides meet the same rows. The shop holds 2,000
// products in each of two companies, 10,000 quotes and service orders with 50,000 items, and 3,000
// open purchase orders with 30,000 items; no warehouse and no automatic approval.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "bench/Conferencia.h"
#include "bench/ReservaBare.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/ConnectionSession.h"
#include "core/settings/LocalConfig.h"
#include "orders/aprovacao/uAprovacaoOrcamento.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Id of the quote both sides approve. The fill script and the queries in Escrito repeat it as a
// literal, so a change here has to be made there too. The filled orders use ids 1 to 13000 and the
// script moves the order generator to 1000000, so a new order can't collide with this id or with
// theirs.
constexpr int kOrcamento = 900001;
constexpr int kRounds = 9;
// Has to be the user row the fill inserts, active and of type 'U'. Bare checks that state before
// it approves, and the main program hands the same id out as the current user.
constexpr int kUsuario = 1;
// Equals the station ID in the settings text given to the global connection. The station is among
// the header columns compared, so the bare insert has to carry the same one.
constexpr int kEstacao = 1;

// The loop counter decides each product's part. Codes 000000 to 000009 hold 2 in stock and the
// quote asks 5, so each is 3 short. Codes 000010 to 000014 hold 10 with a minimum of 4 and the
// quote asks 6, which leaves exactly 4. The next ten hold 100 and lose 1. Codes from 001990 are
// type '3' with no sector row, and quote items 26 to 30 use the first five of them. SET TERM lets
// the block keep its inner semicolons, and the closing commit makes the rows visible to later
// transactions.
const char* const kFill = R"(
    insert into tabparam (acodempresa, cod_cliente, tipo_alerta_falta_estoque) values ('1', 0, 2);
    insert into tabparam (acodempresa, cod_cliente, tipo_alerta_falta_estoque) values ('2', 0, 2);
    insert into usuarios (acodusuario, anomeusuario, acodempresa, tipo) values (1, 'SUPERVISOR', '1', 'U');
    insert into vendedores (acodvendedor, acodempresa, anome, atipo_vendedor, inativo) values (1, '1', 'JOAO', 'V', 'F');
    insert into mecanicos (acodmecanico, anome, aapelido, acodempresa, inativo) values (7, 'PAULO', 'PAULO', '1', 'F');
    insert into situacoes (id, descricao) values ('01', 'AGUARDANDO PECAS');
    insert into formas_pgto (codigo, descricao) values ('00', 'A VISTA');
    insert into cliente (acodcliente, anome, acodempresa) values (12, 'JOSE DA SILVA', '1');
    insert into ultimos_numeros (acodempresa, ult_service_os) values ('1', 5000);
    insert into ultimos_numeros (acodempresa, ult_service_os) values ('2', 0);
    insert into tbl_sequencias (nome, acodempresa, valor) values ('SOLICITACOES_COMPRAS', '1', 0);
    SET TERM ^ ;
    execute block as
    declare i integer = 0;
    declare j integer;
    declare c varchar(14);
    declare e varchar(2);
    declare n integer;
    begin
      while (i < 2000) do
      begin
        c = lpad(cast(i as varchar(6)), 6, '0');
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, areferencia, tipoproduto,
                              nestoqatual, nestoquemin, npontoressup, nprecovenda)
          values (:i + 1, :c, 'PRODUTO ' || :c, 'UN', '1', '789' || :c, 'REF' || :c, iif(:i >= 1990, '3', '1'),
                  iif(:i < 10, 2, iif(:i < 15, 10, 100)), iif(:i >= 10 and :i < 15, 4, 0), 0, 10);
        insert into produtos (id, acodproduto, adescricao, aunidade, acodempresa, acodbarras, tipoproduto, nestoqatual)
          values (:i + 100001, :c, 'PRODUTO DA OUTRA ' || :c, 'UN', '2', '780' || :c, '1', 100);
        if (i < 1990) then
        begin
          insert into produtos_estoque (acodempresa, acodproduto, setor_id, nestoqatual)
            values ('1', :c, 1, iif(:i < 10, 2, iif(:i < 15, 10, 100)));
          insert into produtos_estoque (acodempresa, acodproduto, setor_id, nestoqatual) values ('2', :c, 1, 100);
        end
        i = i + 1;
      end
      i = 1;
      while (i <= 13000) do
      begin
        e = iif(mod(i, 2) = 0, '2', '1');
        insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, nomecliente, valorpedido, data_entrega)
          values (:i, :i, iif(:i > 10000, 'C', iif(mod(:i, 3) = 0, 'X', 'R')), 'A', :e,
                  dateadd(-mod(:i, 365) day to current_timestamp), 'CLIENTE ' || :i, 100,
                  dateadd(mod(:i, 20) day to current_date));
        j = 1;
        n = iif(i > 10000, 10, 5);
        while (j <= n) do
        begin
          c = lpad(cast(mod(i * 7 + j * 13, 1990) as varchar(6)), 6, '0');
          insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, descr_servico, qtde, valorunit, status)
            values (:i, :j, :e, :c, 'ITEM ' || :j, 1, 10.5, 'E');
          j = j + 1;
        end
        i = i + 1;
      end
      insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, cliente_id, nomecliente, vendedor_id,
                           mecanico_id, situacao, formapgto, placa, valorpedido)
        values (900001, 900001, 'X', 'A', '1', current_timestamp, 12, 'JOSE DA SILVA', 1, 7, '01', '00', 'ABC1234', 500);
      j = 1;
      while (j <= 30) do
      begin
        c = lpad(cast(iif(j <= 25, j - 1, 1990 + j - 26) as varchar(6)), 6, '0');
        insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, descr_servico, qtde, valorunit, aunidade,
                                 status)
          values (900001, :j, '1', :c, 'ITEM DO ORCAMENTO ' || :j, iif(:j <= 10, 5, iif(:j <= 15, 6, 1)), 10, 'UN', 'E');
        j = j + 1;
      end
    end^
    SET TERM ; ^
    set generator pedidos_idgen to 1000000;
    commit;
)";

// The last millisecond of the day that lies the given number of days after today, so 1 gives the
// end of tomorrow. Firebird counts fractions in ten-thousandths of a second, which makes 9990
// stand for .999.
ISC_TIMESTAMP FimDoDia(int dias)
{
    const QDate dia = QDate::currentDate().addDays(dias);
    Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
    ISC_TIMESTAMP t;
    t.timestamp_date = util->encodeDate(dia.year(), dia.month(), dia.day());
    t.timestamp_time = util->encodeTime(23, 59, 59, 9990);
    return t;
}

// Pads with zeros on the left up to the width and never cuts a wider value: 5001 at width 6 gives
// 005001, and at width 3 stays 5001. A minus sign takes up one place of the width.
std::string Digitos(long long valor, int largura)
{
    char texto[32];
    std::snprintf(texto, sizeof texto, "%0*lld", largura, valor);
    return texto;
}

// The quote's digest as the family's programs check it: the record prefix, then its number,
// client, emission, type, state, invoiced and printed flags and value in their digest texts.
std::string DigestoOrcamento(const std::string& prefixo, int numero, const std::string& cliente, const ISC_TIMESTAMP& emissao,
                             const std::string& tipo, const std::string& lfaturado, const std::string& limpresso,
                             double valor)
{
    unsigned ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0, fracao = 0;
    Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
    util->decodeDate(emissao.timestamp_date, &ano, &mes, &dia);
    util->decodeTime(emissao.timestamp_time, &hora, &minuto, &segundo, &fracao);
    char momento[32];
    // Seconds are the finest part that enters the digest. The fraction is decoded only because the
    // call returns it.
    std::snprintf(momento, sizeof momento, "%04u%02u%02u%02u%02u%02u", ano, mes, dia, hora, minuto, segundo);
    // The fixed "P" is the state the quote is about to receive, not the one just read, because the
    // digest is stored by the same update that sets that state. The value goes in as
    // ten-thousandths in 18 digits, so 500 becomes 5000000 behind eleven zeros. Any change in the
    // order, width or letter case of these parts gives another digest.
    const std::string texto = prefixo + Digitos(numero, 18) + cliente + momento + tipo + "P" + lfaturado + limpresso
                              + Digitos(std::llround(valor * 10000), 18);
    return QCryptographicHash::hash(QByteArray::fromStdString(texto), QCryptographicHash::Md5).toHex().toUpper().toStdString();
}

// One goods item of the new order with its product and the sector's stock.
struct Peca {
    // Filled once per approval from the pecas query and not refreshed. The stock is therefore the
    // figure from before this order's reservations, and every later step works from that one
    // snapshot.
    int item = 0;
    std::string produto, unidade, descr, referencia, barras, tipo;
    double qtde = 0, minimo = 0, ressup = 0, estoque = 0;
    // temSetor is false when the product has no row for sector 1 or that row's quantity is null.
    // Such a part is never short, queued or reserved. aberta records an open purchase request
    // found before this approval wrote its own.
    bool temSetor = false, aberta = false;
};

// The bare client's approval. The quote is read once with the names its journal quotes and the
// user's state, and marked approved only from the state read; the new order takes the next id and
// the shared counter's number, its header and items copied from the quote by the server. One read
// of the new order's goods with their stock answers the shortage requests, the minimum-stock
// requests (against what was committed before them), the separation queue and the reservations.
// The requests take their codes from one step of the counter; their journal lines are written in
// one statement.
class Bare {
public:
    // Parameters and columns are addressed by position from 0, so editing a statement's text means
    // recounting the indexes in Aprovar. In orcamento the first marker is the user in the join and
    // the second is the quote. contador has no where clause and steps every company's row
    // together. numero reads that row afterwards and draws one generator value, since one row
    // matches. itens numbers the copied items afresh from 1. pecas leaves out types '2' and '3',
    // so 25 of the 30 items come back.
    Bare(TIBDatabase& database, TIBTransaction& transaction, Firebird::ThrowStatusWrapper* status, std::string prefixo,
         std::vector<std::string> vendaveis, int tipoAlerta)
        : prefixo_(std::move(prefixo)),
          vendaveis_(std::move(vendaveis)),
          tipoAlerta_(tipoAlerta),
          orcamento(database, transaction,
                    "select q.status, q.modify, q.numero, q.nomecliente, q.dataemissao, q.tipo, q.lfaturado, q.limpresso,"
                    " q.valorpedido, q.placa, q.situacao, q.formapgto, q.vendedor_id, q.mecanico_id, s.descricao,"
                    " v.anome, m.anome, f.descricao, u.inativo, u.tipo from pedidos q"
                    " left join situacoes s on s.id = q.situacao left join vendedores v on v.acodvendedor = q.vendedor_id"
                    " left join mecanicos m on m.acodmecanico = q.mecanico_id"
                    " left join formas_pgto f on f.codigo = q.formapgto left join usuarios u on u.acodusuario = ?"
                    " where q.id = ?",
                    status),
          aprovar(database, transaction,
                  "update pedidos set status = 'P', modify = modify + 1, md5 = ? where id = ? and status = ? and modify = ?",
                  status),
          contador(database, transaction, "update ultimos_numeros set ult_service_os = coalesce(ult_service_os, 0) + 1",
                   status),
          numero(database, transaction,
                 "select gen_id(pedidos_idgen, 1), ult_service_os from ultimos_numeros where acodempresa = ?", status),
          cabecalho(database, transaction,
                    "insert into pedidos (id, numero, pedido_id_orig, tipo, status, cliente_id, nomecliente, placa,"
                    " dataemissao, acodempresa, estacao_id, acodusuario, acodnatope, tipo_frete, faturado, domicilio,"
                    " ind_intermed, ind_pres, peso_liq, peso_bruto, volume, vr_frete, nvalor_ent, nvalorcredito,"
                    " valorpedido, percentualdesconto, percentualacrescimo, nvalorbruto, nvalordesc, nvaloracres,"
                    " nvalordescit, tiponota, observacao, especie_nota, formapgto, status_atend, vendedor_id,"
                    " acondicao_pgto, mecanico_id, veiculo_id, veiculo_descr, data_aceite, ano, modelo, documento,"
                    " contato, data_entrega, situacao, veiculo_tipo, obs_mecanico, reimpressao, num_chassi, qtde_tanque,"
                    " tipo_combustivel, odometro, acodincidencia)"
                    " select ?, ?, id, 'R', 'A', ?, ?, ?, ?, ?, ?, ?, '5102', 2, 'F', 'F', '0', 1, 0, 0, 0, 0, 0, 0,"
                    " valorpedido, percentualdesconto, percentualacrescimo, nvalorbruto, nvalordesc, nvaloracres,"
                    " nvalordescit, tiponota, observacao, especie_nota, formapgto, status_atend, vendedor_id,"
                    " acondicao_pgto, mecanico_id, veiculo_id, veiculo_descr, data_aceite, ano, modelo, documento,"
                    " contato, data_entrega, situacao, veiculo_tipo, obs_mecanico, reimpressao, num_chassi, qtde_tanque,"
                    " tipo_combustivel, odometro, acodincidencia from pedidos where id = ?",
                    status),
          itens(database, transaction,
                "insert into itemspedido (pedido_id, item_id, acodempresa, quant_atend, qtde_atend, descricao,"
                " descr_servico, produto_id, aunidade, qtde, valorunit, desconto, mecanico_id, servico_terc,"
                " acodincidencia, lpeca_original, vr_desconto, orcamento_modelo_item_id, npercipi, status,"
                " motivo_cancelamento) select ?, row_number() over (order by item_id, id), ?, 0, 0, left(descr_servico, 45),"
                " descr_servico, produto_id, aunidade, qtde, valorunit, desconto, mecanico_id, servico_terc, acodincidencia,"
                " lpeca_original, vr_desconto, coalesce(orcamento_modelo_item_id, 0), null, status, motivo_cancelamento"
                " from itemspedido where pedido_id = ?",
                status),
          pecas(database, transaction,
                "select i.item_id, i.produto_id, i.qtde, i.aunidade, i.descr_servico, p.areferencia, p.acodbarras,"
                " p.tipoproduto, p.nestoquemin, p.npontoressup, e.nestoqatual,"
                " (select first 1 1 from solicitacoes_compras s where s.codigo_produto = i.produto_id and s.status = 'A')"
                " from itemspedido i join produtos p on p.acodempresa = ? and p.acodproduto = i.produto_id"
                " left join produtos_estoque e on e.acodempresa = p.acodempresa and e.acodproduto = i.produto_id"
                " and e.setor_id = 1"
                " where i.pedido_id = ? and i.status = 'E' and coalesce(p.tipoproduto, '') not in ('2', '3')"
                " order by i.item_id",
                status),
          codigos(database, transaction, "select valor from obter_valor_sequencia(?, 'SOLICITACOES_COMPRAS', ?)", status),
          solicitacao(database, transaction,
                      "insert into solicitacoes_compras (id, codigo, acodempresa, descricao, dh_criacao, dh_necessidade,"
                      " dh_limite, tipo, origem, status, status_aprov, observacoes, codigo_produto, referencia_produto,"
                      " cod_barras_produto, descricao_produto, detalhes_produto, unidade_produto, qtde, pedido_id,"
                      " usuario_id, nome_solicitador) values (gen_id(gen_solicitacoes_compras_id, 1), ?, ?, ?,"
                      " current_timestamp, ?, ?, ?, ?, 'A', 'P', '', ?, ?, ?, ?, '', ?, ?, ?, ?, ?)",
                      status),
          historicos(database, transaction,
                     "insert into solicitacoes_compras_hist (solicitacao_compra_id, dh_criacao, observacoes, status,"
                     " usuario_id) select id, current_timestamp, iif(tipo = 'E', cast(? as varchar(60)),"
                     " cast(? as varchar(60))), 'A', ? from solicitacoes_compras where acodempresa = ?"
                     " and codigo between ? and ? order by codigo",
                     status),
          abrirFila(database, transaction,
                    "insert into tbl_itens_separacao (pedido_id, qtde, tipo, op_type, processado, status)"
                    " values (?, 0, 'S', 'N', 'F', 'E')",
                    status),
          fila(database, transaction,
               "insert into tbl_itens_separacao (pedido_id, item_id, acodproduto, qtde, tipo, op_type, processado, status)"
               " values (?, ?, ?, ?, 'S', 'I', 'F', 'E')",
               status),
          historico(database, transaction,
                    "insert into pedidos_hist (pedido_id, data_hora, observacoes, status, usuario_id)"
                    " values (?, current_timestamp, ?, 'A', ?)",
                    status),
          reservar(database, transaction, status)
    {
    }

    // Works inside the transaction the caller has started and neither commits nor rolls it back.
    // The steps depend on each other: the number needs the stepped counter, the items need the
    // header's id, and the parts are read from the items just inserted. A failed check ends the
    // process.
    void Aprovar()
    {
        const std::string empresa = "1";
        orcamento.Number(0, kUsuario);
        orcamento.Number(1, kOrcamento);
        orcamento.Open();
        // The state is looked at only after a row was fetched, because the condition stops at the
        // first false part.
        Conferir(orcamento.Fetch() && orcamento.OutText(0) == "A", "the quote is not open");
        // Kept for the update below, which matches on this value and on the state. If another
        // transaction commits a change to either in between, no row matches and the approval
        // stops.
        const double modify = orcamento.OutNumber(1);
        const int numeroOrcamento = static_cast<int>(orcamento.OutNumber(2));
        const std::string md5 =
            DigestoOrcamento(prefixo_, numeroOrcamento, orcamento.OutText(3), orcamento.OutStamp(4), orcamento.OutText(5),
                             orcamento.OutText(6), orcamento.OutText(7), orcamento.OutNumber(8));
        const std::string placa = orcamento.OutText(9);
        const int situacao = std::atoi(orcamento.OutText(10).c_str());
        const std::string forma = orcamento.OutText(11);
        // Presence is judged by the joined name and not by the id on the quote. An id whose seller
        // or mechanic row doesn't exist, or has no name, counts as absent, and the journal then
        // prints 000 for it.
        const bool temVendedor = !orcamento.OutNull(15), temMecanico = !orcamento.OutNull(16);
        const int vendedor = temVendedor ? static_cast<int>(orcamento.OutNumber(12)) : 0;
        const int mecanico = temMecanico ? static_cast<int>(orcamento.OutNumber(13)) : 0;
        const std::string descSituacao = orcamento.OutText(14), nomeVendedor = orcamento.OutText(15),
                          nomeMecanico = orcamento.OutText(16), descForma = orcamento.OutText(17);
        // The user comes through a left join, so an unknown user still returns the quote, with
        // null in these columns. The null test on the type is what turns that case away.
        Conferir(!orcamento.OutNull(19) && orcamento.OutText(18) != "T" && orcamento.OutText(19) == "U", "the user");
        orcamento.Close();

        aprovar.Text(0, md5);
        aprovar.Number(1, kOrcamento);
        aprovar.Text(2, "A");
        aprovar.Number(3, modify);
        Conferir(aprovar.Execute() == 1, "the quote changed");
        // The update touches the row of each company, two in this database, so the check asks for
        // more than zero and not for exactly one.
        Conferir(contador.Execute() > 0, "the counter");
        // This read has to follow the update. The transaction sees its own change, so the fill's
        // 5000 for company 1 comes back as 5001.
        numero.Text(0, empresa);
        numero.Open();
        Conferir(numero.Fetch(), "the number");
        const int id = static_cast<int>(numero.OutNumber(0));
        const int numeroOS = static_cast<int>(numero.OutNumber(1));
        numero.Close();

        cabecalho.Number(0, id);
        cabecalho.Number(1, numeroOS);
        // Client, name and plate are given as approval input and not copied from the quote. They
        // have to equal the values main puts into its approval data, because all three columns are
        // compared.
        cabecalho.Number(2, 12);
        cabecalho.Text(3, "JOSE DA SILVA");
        cabecalho.Text(4, "ABC1234");
        cabecalho.Stamp(5, Agora());
        cabecalho.Text(6, empresa);
        cabecalho.Number(7, kEstacao);
        cabecalho.Number(8, kUsuario);
        // The last marker selects the quote row that supplies the remaining columns. If that row
        // were missing the insert would write nothing, which the check on one written row catches.
        cabecalho.Number(9, kOrcamento);
        Conferir(cabecalho.Execute() == 1, "the header");
        itens.Number(0, id);
        itens.Text(1, empresa);
        itens.Number(2, kOrcamento);
        itens.Execute();

        // The list survives from the previous round and has to be emptied first. It is filled
        // completely before any request points into it, because growing the vector could move its
        // elements and leave those pointers dangling.
        lidas.clear();
        pecas.Text(0, empresa);
        pecas.Number(1, id);
        for (pecas.Open(); pecas.Fetch();) {
            Peca p;
            p.item = static_cast<int>(pecas.OutNumber(0));
            p.produto = pecas.OutText(1);
            p.qtde = pecas.OutNumber(2);
            p.unidade = pecas.OutText(3);
            p.descr = pecas.OutText(4);
            p.referencia = pecas.OutText(5);
            p.barras = pecas.OutText(6);
            p.tipo = pecas.OutText(7);
            p.minimo = pecas.OutNumber(8);
            p.ressup = pecas.OutNumber(9);
            // Null has to be told apart from a stock of zero. A part with a sector row and zero
            // stock is short and gets a request, while one without a sector quantity gets no
            // shortage request.
            p.temSetor = !pecas.OutNull(10);
            p.estoque = p.temSetor ? pecas.OutNumber(10) : 0;
            p.aberta = !pecas.OutNull(11);
            lidas.push_back(p);
        }

        // The requests: first the parts short in the sector, then those the order takes to their
        // minimum stock.
        pedidos.clear();
        // The order of the two passes fixes the request codes, which are compared: the ten
        // shortages take the first codes and the five minimum-stock parts the next. Stock of 2
        // against a quantity of 5 gives -3 and enters here. Stock of 10 against 6 doesn't.
        for (const Peca& p : lidas)
            if (p.temSetor && p.estoque - p.qtde < 0)
                pedidos.push_back({&p, 'E'});
        // The two tests don't exclude each other. A part that is short and also keeps a minimum
        // would enter both passes and get two requests. In this quote the short parts have a
        // minimum of 0, so the list ends with 15 entries.
        for (const Peca& p : lidas)
            if (AtingeMinimo(p))
                pedidos.push_back({&p, 'R'});
        // With nothing to request, the counter isn't stepped and no journal statement runs.
        if (!pedidos.empty()) {
            codigos.Text(0, empresa);
            codigos.Number(1, static_cast<double>(pedidos.size()));
            codigos.Open();
            Conferir(codigos.Fetch(), "the request counter");
            const int ultimo = static_cast<int>(codigos.OutNumber(0));
            codigos.Close();
            // The counter is stepped once by the number of requests, and its answer is taken as
            // the last code of the block. With 15 requests and an answer of 15, the first code is
            // 15 - 15 + 1 = 1. The codes have to be contiguous, because the journal statement
            // finds the new requests by this range.
            const int primeiro = ultimo - static_cast<int>(pedidos.size()) + 1;
            const ISC_TIMESTAMP necessidade = FimDoDia(1), limite = FimDoDia(2);
            int codigo = primeiro;
            for (const Pedido& r : pedidos) {
                const bool falta = r.tipo == 'E';
                solicitacao.Number(0, codigo++);
                solicitacao.Text(1, empresa);
                // The hex escapes are Latin-1 bytes, one per accented letter. The order number is
                // padded to nine digits here, giving 000005001, while the order journals use six.
                solicitacao.Text(2, (falta ? "SOLICITA\xC7\xC3O DE COMPRAS PRA OS No.: "
                                           : "SOLICITA\xC7\xC3O DE COMPRAS CRIADA POR ATINGIR O MINIMO. APROVA\xC7\xC3O DA OS No.: ")
                                        + Digitos(numeroOS, 9));
                solicitacao.Stamp(3, necessidade);
                solicitacao.Stamp(4, limite);
                solicitacao.Text(5, falta ? "E" : "R");
                solicitacao.Text(6, falta ? "R" : "L");
                solicitacao.Text(7, r.peca->produto);
                solicitacao.Text(8, r.peca->referencia);
                solicitacao.Text(9, r.peca->barras);
                solicitacao.Text(10, r.peca->descr.substr(0, 100));
                solicitacao.Text(11, r.peca->unidade);
                // A shortage asks only for what is missing, |2 - 5| = 3. A minimum-stock request
                // asks for the whole quantity the order takes, 6 for those parts.
                solicitacao.Number(12, falta ? std::fabs(r.peca->estoque - r.peca->qtde) : r.peca->qtde);
                // Only a shortage request is tied to the new order. The other kind needs an
                // explicit null, since the statement is run again for each request and the
                // parameter would otherwise depend on the one before.
                if (falta)
                    solicitacao.Number(13, id);
                else
                    solicitacao.Null(13);
                solicitacao.Number(14, kUsuario);
                solicitacao.Text(15, nomeVendedor);
                solicitacao.Execute();
            }
            // Both texts are bound each time, and the server picks one per request by its type,
            // 'E' for the first and anything else for the second. The casts in the statement give
            // the two markers a type, which they lack on their own inside iif.
            historicos.Text(0, "Solicita\xE7\xE3o criada. Tipo: Emergencial\r\n");
            historicos.Text(1, "Solicita\xE7\xE3o criada. Tipo: Rotineira\r\n");
            historicos.Number(2, kUsuario);
            historicos.Text(3, empresa);
            historicos.Number(4, primeiro);
            historicos.Number(5, ultimo);
            historicos.Execute();
        }

        // The separation takes what the sector holds before the order's reservations take it.
        bool aberta = false;
        // Of the 25 parts, the first ten queue the 2 in stock, the next five their full 6, and the
        // last ten their 1.
        for (const Peca& p : lidas) {
            const double separar = p.temSetor ? std::min(p.qtde, p.estoque) : 0;
            // Drops parts with no sector stock and those whose stock is zero or negative, since
            // the smaller of quantity and stock is then not above the tolerance.
            if (separar <= 0.0005)
                continue;
            // The opening row carries the order with quantity 0 and is written once, ahead of the
            // first item. An order with nothing to separate gets no row at all. Since the queue is
            // compared in id order, this row has to come first.
            if (!aberta) {
                abrirFila.Number(0, id);
                abrirFila.Execute();
                aberta = true;
            }
            fila.Number(0, id);
            fila.Number(1, p.item);
            fila.Text(2, p.produto);
            fila.Number(3, separar);
            fila.Execute();
        }

        // Each part reserves what the sector holds of it, up to its quantity.
        for (const Peca& p : lidas) {
            if (!p.temSetor)
                continue;
            // Uses the stock read at the start, as the queue did, so both steps arrive at the same
            // quantity: 2 for a part that asks 5 and has 2.
            const double quant = std::min(p.qtde, p.estoque);
            // This tolerance is finer than the queue's, so a quantity such as 0.0003 is reserved
            // without being queued.
            if (quant <= 0.0001)
                continue;
            reservar.Reservar(empresa, p.produto, id, quant);
        }

        // The journal of both orders, in the connection's Latin-1.
        historico.Number(0, kOrcamento);
        // The literal is split after the escape because a hex escape takes in every hex digit that
        // follows, and the A of the next piece is one. The same split is needed further down,
        // before a C.
        historico.Text(1, "OR\xC7" "AMENTO APROVADO. NOVA ORDEM DE SERVI\xC7O: " + Digitos(numeroOS, 6) + ", PLACA: " + placa);
        historico.Number(2, kUsuario);
        historico.Execute();
        // Only the first two parameters are bound again. The user stays as set for the quote's
        // line, so the second execution relies on the statement keeping its earlier values.
        historico.Number(0, id);
        // The situation code was turned into a number so that it can be padded: '01' becomes 001,
        // giving 001-AGUARDANDO PECAS. The payment code is text and is printed as read, 00-A
        // VISTA. The line breaks and labels are part of the compared text.
        historico.Text(1, "ORDEM DE SERVI\xC7O INICIADA A PARTIR DO OR\xC7" "AMENTO: " + Digitos(numeroOrcamento, 6)
                              + ", PLACA: " + placa + "\r\nSITUA\xC7\xC3O: " + Digitos(situacao, 3) + "-" + descSituacao
                              + "\r\nFORMA DE PGTO: " + forma + "-" + descForma + "\r\nRECEPCIONISTA: "
                              + Digitos(vendedor, 3) + "-" + nomeVendedor + "\r\nT\xC9" "CNICO (VISTORIA): "
                              + Digitos(mecanico, 3) + "-" + nomeMecanico);
        historico.Execute();
    }

private:
    // Points into the list of parts and doesn't own the part. It is valid only until that list is
    // cleared or grown, which next happens when the following approval reads its parts.
    struct Pedido {
        const Peca* peca;
        char tipo;
    };

    // Ends the process at once instead of throwing. The handlers in main don't see the failure,
    // and main's local objects are not destroyed.
    static void Conferir(bool ok, const char* what)
    {
        if (!ok) {
            std::fprintf(stderr, "quote-approval: the bare approval failed: %s\n", what);
            std::exit(1);
        }
    }

    static ISC_TIMESTAMP Agora()
    {
        // The clock is read once, so date and time belong to the same instant even around
        // midnight. Milliseconds are multiplied by ten to reach Firebird's ten-thousandths of a
        // second.
        const QDateTime agora = QDateTime::currentDateTime();
        Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
        ISC_TIMESTAMP t;
        t.timestamp_date = util->encodeDate(agora.date().year(), agora.date().month(), agora.date().day());
        t.timestamp_time = util->encodeTime(agora.time().hour(), agora.time().minute(), agora.time().second(),
                                            agora.time().msec() * 10);
        return t;
    }

    // A part whose product keeps a minimum stock that the order's quantity reaches, and with no
    // request open for it.
    bool AtingeMinimo(const Peca& p) const
    {
        // A minimum of 0.001 or less counts as no minimum. This keeps the ten short parts, whose
        // minimum is 0, out of the second pass.
        if (!(p.minimo > 0.001) || p.aberta)
            return false;
        // The type has to match an entry of the sellable list exactly. The list's entries were
        // trimmed when it was built, but the product's type is compared as read.
        if (std::find(vendaveis_.begin(), vendaveis_.end(), p.tipo) == vendaveis_.end())
            return false;
        const double restante = p.estoque - p.qtde;
        // Kind 1 measures against the larger of the two limits and needs the remainder to be below
        // it by more than 0.001. Every other kind measures against the minimum alone and also
        // accepts reaching it. For stock 10, quantity 6 and minimum 4 the remainder is 4: kind 2,
        // which the fill sets, makes a request, while kind 1 would not.
        if (tipoAlerta_ == 1) {
            const double limite = std::max(p.ressup, p.minimo);
            return restante < limite && std::fabs(restante - limite) > 0.001;
        }
        return restante < p.minimo || std::fabs(restante - p.minimo) <= 0.001;
    }

    std::string prefixo_;
    std::vector<std::string> vendaveis_;
    int tipoAlerta_;
    // Members are initialized in the order they are declared, whatever order the constructor lists
    // them in, so the two should be kept alike.
    bench::BareStatement orcamento, aprovar, contador, numero, cabecalho, itens, pecas, codigos, solicitacao, historicos,
        abrirFila, fila, historico;
    bench::ReservaBare reservar;
    // Both lists are members so that their storage is reused from round to round. Aprovar empties
    // each before filling it.
    std::vector<Peca> lidas;
    std::vector<Pedido> pedidos;
};

// What one approval wrote, before its rollback: the quote's state, the new order's header and
// items, the requests with their journal, the separation queue, the reservations with their
// products' stock, both orders' journal lines and the counters. Ids from generators and the
// moments of writing stay out.
std::uint64_t Escrito(TIBDatabase& database, TIBTransaction& transaction, int& requests)
{
    // Runs a query in the transaction under test, the only one that can see rows not yet
    // committed, and calls the handler once per row.
    auto consulta = [&](const QString& sql, const std::function<void(TIBSQL&)>& linha) {
        TIBSQL q(&database, &transaction);
        q.SetSQL(sql);
        for (q.ExecQuery(); !q.Eof(); q.Next())
            linha(q);
        q.Close();
    };
    // The new order is found through its link back to the quote. If none was written the id stays
    // 0, the queries on it return no rows, and the checksum differs from that of a side that wrote
    // one.
    int id = 0;
    consulta(QStringLiteral("select id from pedidos where pedido_id_orig = %1").arg(kOrcamento),
             [&](TIBSQL& q) { id = q.Fields()[0].AsInteger(); });
    // Generators aren't undone by a rollback, so each approval gets a different order id. That is
    // why the id is only used to filter, or is replaced by 'OS' where it would be printed.
    // Emission is cast to a date for the same reason, as the two sides write at different moments.
    // Lengths use -1 for null, which keeps it apart from an empty text. The row orders are fixed,
    // because the checksum is fed in sequence.
    const QString consultas[] = {
        QStringLiteral("select status, modify, md5 from pedidos where id = 900001"),
        QStringLiteral("select numero, tipo, status, cliente_id, nomecliente, placa, cast(dataemissao as date), acodempresa,"
                       " acodnatope, tipo_frete, faturado, domicilio, estacao_id, acodusuario, ind_intermed, ind_pres,"
                       " valorpedido, nvalorbruto, nvalordesc, formapgto, vendedor_id, mecanico_id, situacao, data_entrega,"
                       " reimpressao, lfaturado, modify, peso_liq, nvalor_ent, dataconclusao from pedidos where id = %1"),
        QStringLiteral("select item_id, acodempresa, quant_atend, qtde_atend, descricao, descr_servico, produto_id, aunidade,"
                       " qtde, valorunit, desconto, mecanico_id, servico_terc, lpeca_original, vr_desconto,"
                       " orcamento_modelo_item_id, npercipi, status, motivo_cancelamento from itemspedido"
                       " where pedido_id = %1 order by item_id"),
        QStringLiteral("select codigo, acodempresa, descricao, dh_necessidade, dh_limite, tipo, origem, status, status_aprov,"
                       " coalesce(char_length(observacoes), -1), codigo_produto, referencia_produto, cod_barras_produto,"
                       " descricao_produto, coalesce(char_length(detalhes_produto), -1), unidade_produto, qtde,"
                       " iif(pedido_id = %1, 'OS', cast(coalesce(pedido_id, 0) as varchar(12))), usuario_id, nome_solicitador"
                       " from solicitacoes_compras order by codigo"),
        QStringLiteral("select s.codigo, h.observacoes, h.status, h.usuario_id from solicitacoes_compras_hist h"
                       " join solicitacoes_compras s on s.id = h.solicitacao_compra_id order by s.codigo, h.id"),
        QStringLiteral("select item_id, acodproduto, qtde, tipo, op_type, processado, status from tbl_itens_separacao"
                       " where pedido_id = %1 order by id"),
        QStringLiteral("select r.acodproduto, r.quant, r.sestacao, e.nestoqatual, e.nestoqreserv, p.nestoqatual,"
                       " p.nestoqreserv from estoq_reserv r join produtos_estoque e on e.acodempresa = r.acodempresa"
                       " and e.acodproduto = r.acodproduto and e.setor_id = 1 join produtos p"
                       " on p.acodempresa = r.acodempresa and p.acodproduto = r.acodproduto"
                       " where r.pedido_id = %1 order by r.acodproduto"),
        QStringLiteral("select iif(pedido_id = %1, 'OS', cast(pedido_id as varchar(12))), observacoes, status, usuario_id from pedidos_hist"
                       " where pedido_id in (%1, 900001) order by row_id"),
        QStringLiteral("select acodempresa, ult_service_os from ultimos_numeros order by acodempresa"),
        QStringLiteral("select valor from tbl_sequencias where nome = 'SOLICITACOES_COMPRAS'")};
    bench::Soma soma;
    requests = 0;
    for (const QString& sql : consultas) {
        int linhas = 0;
        // arg is applied only where the marker occurs, since Qt prints a warning when there is
        // nothing to replace. One call fills every %1 in the text.
        consulta(sql.contains(QLatin1String("%1")) ? sql.arg(id) : sql, [&](TIBSQL& q) {
            ++linhas;
            for (int i = 0; i < q.Fields().Count(); ++i)
                soma.Texto(q.Fields()[i].AsTrimString());
        });
        // The row count goes in as well, so a query that returns nothing still adds to the
        // checksum.
        soma.Numero(linhas);
        // Recognizes the purchase request query by a column that no other query in the list names.
        // The count covers the whole table, which the fill leaves empty, so it equals what the
        // approval wrote.
        if (sql.contains(QLatin1String("dh_necessidade")))
            requests = linhas;
    }
    return soma.Valor();
}

// Cuts the configured list at its commas and trims each entry, so that a blank after a comma
// doesn't stop a type from matching. It reads the global configuration, which has to exist by
// then.
std::vector<std::string> Vendaveis()
{
    std::vector<std::string> tipos;
    for (const QString& tipo : Config().GetTiposProdutoVendaveis().split(QLatin1Char(',')))
        tipos.push_back(tipo.trimmed().toStdString());
    return tipos;
}

}  // namespace

// Builds the database in a temporary directory, opens the global connection and configuration on
// it, then runs both approvals in each round. Each is timed, summed up by Escrito while its rows
// are still uncommitted, and rolled back. Times are printed only if the two sides wrote the same
// in every round. Otherwise the process returns 1.
int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aprovacao.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(kFill)});

    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
    // Supplies the current user's code. It is the id Bare binds, because the user columns of the
    // order, the requests and the journals are compared.
    SetCodUsuarioAtualProvider([] { return QVariant(kUsuario); });
    CreateGlobalConfig();

    // These values repeat the quote inserted by the fill and the literals in Bare. Changing one of
    // them in a single place makes the checksums differ.
    TDadosAprovacao dados;
    dados.OrcamentoId = kOrcamento;
    dados.StatusLido = QStringLiteral("A");
    dados.Placa = QStringLiteral("ABC1234");
    dados.ClienteId = 12;
    dados.NomeCliente = QStringLiteral("JOSE DA SILVA");
    dados.DataAceite = QDate::currentDate();

    // Both sides run with the same transaction parameters, so isolation doesn't favour either.
    // With nowait, a lock conflict raises an error at once instead of adding waiting time to a
    // measurement.
    const QString parametros = QStringLiteral("read_committed\nrec_version\nnowait");
    TIBDatabase& database = *Connection().GetDatabase();
    bench::Sides sides;
    std::uint64_t somaNossa = 0, somaBare = 0;
    int requests = 0;
    bool iguais = true;
    try {
        Firebird::ThrowStatusWrapper status(Firebird::fb_get_master_interface()->getStatus());
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(&database);
        transaction.SetParamsText(parametros);
        transaction.StartTransaction();
        // Preparing needs an active transaction, so one is started for it and rolled back. The
        // prepared statements outlive it and serve all rounds, which keeps their preparation out
        // of the bare timings.
        Bare bare(database, transaction, &status, GetLocalConfig().GetPrefixoIntegridadeRegistro().toStdString(),
                  Vendaveis(), Config().GetTipoAlertaFaltaEstoque());
        transaction.Rollback();
        for (int rodada = 0; rodada < kRounds; ++rodada) {
            // A new session is opened for each round, before the clock starts. Constructing the
            // approval object is inside the measured call.
            IConnectionSessionPtr sessao = Connection().NewSession(parametros);
            sessao->StartTransaction();
            sides.ours.push_back(bench::TimeMs([&] { TAprovacaoOrcamento(*sessao).Executar(dados); }));
            // Has to run before the rollback, which removes everything it reads, and after the
            // timing, so that its queries aren't measured.
            somaNossa = Escrito(database, *sessao->GetTransaction(), requests);
            sessao->Rollback();

            transaction.StartTransaction();
            sides.bare.push_back(bench::TimeMs([&] { bare.Aprovar(); }));
            somaBare = Escrito(database, transaction, requests);
            transaction.Rollback();
            // The two sums are overwritten in each round, so the check after the loop sees only
            // the last pair. This flag remembers a difference from any earlier round.
            iguais = iguais && somaNossa == somaBare;
        }
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "quote-approval: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quote-approval: %s\n", e.what());
        return 1;
    }
    // By now the sessions, the bare statements and their transaction have been destroyed with the
    // try block. The connection they depend on can only be freed after them.
    FreeGlobalConfig();
    FreeGlobalConnection();
    // The expected 15 is the ten short parts plus the five that reach their minimum. Without this
    // count, two sides that both wrote no requests would still agree.
    if (!bench::ConferirSomas("quote-approval", somaNossa, somaBare) || !iguais || requests != 15) {
        std::fprintf(stderr, "quote-approval: the sides differed in a round, or wrote %d requests\n", requests);
        return 1;
    }
    std::printf("quote-approval: a 30-item quote, 15 purchase requests, among 30,000 open purchase-order items\n");
    bench::PrintSpread("quote-approval", sides);
    bench::PrintRatio("quote-approval", sides);
    return 0;
}
