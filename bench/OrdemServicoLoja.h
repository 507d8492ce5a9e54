/*
 * Sets up one 50-item service order twice over for the save benchmarks, once through the form
 * controller and once through prepared SQL, and digests what either save stored. The SQL in kFill
 * has to be loaded first, because both paths refer to its client, vehicle, mechanic, salesperson,
 * situation and payment form by fixed keys. Preencher leaves an unsaved order in the controller,
 * while GravacaoBare writes the equivalent rows itself and returns the new id. SomaDoPedido then
 * takes an order id and reduces the stored rows to one number, so the two saves can be compared.
 */
#pragma once

// What the service-order save benchmarks add to the shop of bench/LojaPedidos.h: the client,
// vehicle, mechanic and salesperson of the new order, the order as the clerk leaves it before
// saving, and the bare client's save with statements of its own, prepared once.

#include "bench/BareStatement.h"
#include "bench/Conferencia.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/data/DataSet.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>

namespace bench::os {

// Both sides loop over this count, and the bare header derives its totals from it: 50 items of 2 x
// 10.50 give 1050.00.
constexpr int kItens = 50;

// The client, vehicle, mechanic, salesperson, situation and payment form of the new order, and the
// counters past the shop's 30,000 orders (bench/LojaPedidos.h fills those).
inline const char* const kFill = R"(
    insert into cliente (acodcliente, anome, acodempresa, afone) values (12, 'JOSE DA SILVA', '1', '(85) 3333-4444');
    insert into veiculos_tipos (id, adescricao) values (1, 'PASSEIO');
    insert into veiculos (id, cliente_id, tipo_id, placa, modelo) values (1, 12, 1, 'ABC1234', 'GOL');
    insert into mecanicos (acodmecanico, anome, aapelido, acodempresa, inativo) values (7, 'PAULO MECANICO', 'PAULO', '1', 'F');
    insert into vendedores (acodvendedor, acodempresa, anome, atipo_vendedor, inativo) values (1, '1', 'JOAO', 'V', 'F');
    insert into situacoes (id, descricao) values ('01', 'AGUARDANDO PECAS');
    insert into formas_pgto (codigo, descricao) values ('00', 'A VISTA');
    insert into ultimos_numeros (acodempresa, ult_service_orcamento, ult_service_os) values ('1', 0, 30000);
    set generator pedidos_idgen to 30000;
    commit;
)";

// Product code of an item, zero-padded to six digits: item 1 gives 000037 and item 50 gives
// 001850. Since 37 and 2000 share no factor, codes repeat only after 2000 items, so the order's 50
// products are all different.
inline QString Codigo(int item)
{
    return QStringLiteral("%1").arg(item * 37 % 2000, 6, 10, QLatin1Char('0'));
}

// The order as the clerk leaves it before saving (not timed).
inline void Preencher(TCustomCadOrcamentosController& form)
{
    form.Novo();
    TDataSet& pedido = form.Pedido;
    // These keys and texts match the rows in kFill and are repeated as literals in the SQL of
    // GravacaoBare. A change here has to be made in both places, or the two saved orders will
    // differ.
    pedido.FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(12);
    pedido.FieldByName(QStringLiteral("NOMECLIENTE")).SetAsString(QStringLiteral("JOSE DA SILVA"));
    pedido.FieldByName(QStringLiteral("VENDEDOR_ID")).SetAsInteger(1);
    pedido.FieldByName(QStringLiteral("MECANICO_ID")).SetAsInteger(7);
    pedido.FieldByName(QStringLiteral("SITUACAO")).SetAsString(QStringLiteral("01"));
    pedido.FieldByName(QStringLiteral("PLACA")).SetAsString(QStringLiteral("ABC1234"));
    pedido.FieldByName(QStringLiteral("ODOMETRO")).SetAsString(QStringLiteral("35120"));
    pedido.FieldByName(QStringLiteral("AFONE")).SetAsString(QStringLiteral("(85) 3333-4444"));
    // Raised before the first Append and lowered after the last Post, so the flag covers the whole
    // item loop. The explicit AtualizarTotais call comes after that, when all the items are
    // posted.
    form.AlterandoItens = true;
    for (int i = 1; i <= kItens; ++i) {
        TDataSet& items = form.Items;
        items.Append();
        items.FieldByName(QStringLiteral("ITEM_ID")).SetAsInteger(i);
        items.FieldByName(QStringLiteral("ACODEMPRESA")).SetAsString(QStringLiteral("1"));
        items.FieldByName(QStringLiteral("PRODUTO_ID")).SetAsString(Codigo(i));
        items.FieldByName(QStringLiteral("DESCR_SERVICO")).SetAsString(QStringLiteral("PRODUTO ") + Codigo(i));
        items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(2);
        items.FieldByName(QStringLiteral("VALORUNIT")).SetAsFloat(10.5);
        items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(0);
        items.FieldByName(QStringLiteral("VR_DESCONTO")).SetAsFloat(0);
        items.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO")).SetAsString(QStringLiteral("D"));
        items.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("E"));
        items.FieldByName(QStringLiteral("AUNIDADE")).SetAsString(QStringLiteral("UN"));
        items.FieldByName(QStringLiteral("TIPOPRODUTO")).SetAsString(QStringLiteral("1"));
        // The clock value differs from run to run, which is why SomaDoPedido leaves this column
        // out of its item query.
        items.FieldByName(QStringLiteral("DATAINCLUSAO")).SetAsDateTime(QDateTime::currentDateTime());
        items.Post();
    }
    form.AlterandoItens = false;
    form.AtualizarTotais();
}

// The keys handed out by one bare save. A field stays 0 if the query that should supply it returns
// no row.
struct PedidoSalvo {
    int id = 0;
    int numero = 0;
};

// The bare client's save of one new order, its statements written for the bench and prepared once:
// the checks' reads (the plate's vehicle, the client), the id and the number, the header, the names
// the journal's opening line quotes read in one statement, then per item its row, journal line and
// warehouse queue row. The caller commits.
class GravacaoBare {
public:
    // `titulo` is the form's name for the order in the journal's opening line (Latin-1).
    GravacaoBare(TIBDatabase& database, TIBTransaction& transaction, Firebird::ThrowStatusWrapper* status,
                 std::string titulo = "ORDEM DE SERVI\xC7O")
        : titulo_(std::move(titulo)), veiculo(database, transaction, "select first 1 1 from veiculos where placa = ?", status),
          cliente(database, transaction, "select anome from cliente where acodcliente = ?", status),
          gerador(database, transaction, "select gen_id(pedidos_idgen, 1) from rdb$database", status),
          subir(database, transaction,
                "update ultimos_numeros set ult_service_os = coalesce(ult_service_os, 0) + 1 where acodempresa = '1'",
                status),
          ler(database, transaction, "select ult_service_os from ultimos_numeros where acodempresa = '1'", status),
          cabecalho(database, transaction,
                    "insert into pedidos (id, numero, tipo, status, status_atend, acodempresa, dataemissao, data_entrega,"
                    " cliente_id, nomecliente, vendedor_id, mecanico_id, situacao, placa, formapgto, acodnatope,"
                    " tipo_frete, tiponota, tipo_combustivel, faturado, domicilio, estacao_id, ind_intermed, ind_pres,"
                    " valorpedido, nvalorbruto, nvalordesc, nvalordescit, percentualdesconto, nvalor_ent, nvalorcredito,"
                    " vr_frete, peso_liq, peso_bruto, volume, bloqueado)"
                    " values (?, ?, 'R', 'A', 'A', '1', current_timestamp, current_date, 12, 'JOSE DA SILVA', 1, 7,"
                    " '01', 'ABC1234', '00', '5102', '2', 'N', 'G', 'F', 'F', 1, '0', '1', ?, ?, 0, 0, 0, 0, 0, 0, 0, 0,"
                    " 0, 'T')",
                    status),
          nomes(database, transaction,
                "select s.descricao, f.descricao, v.anome, m.anome from rdb$database"
                " left join situacoes s on s.id = '01' left join formas_pgto f on f.codigo = '00'"
                " left join vendedores v on v.acodvendedor = 1 and v.acodempresa = '1'"
                " left join mecanicos m on m.acodmecanico = 7 and m.acodempresa = '1'",
                status),
          historico(database, transaction,
                    "insert into pedidos_hist (pedido_id, data_hora, observacoes, status, usuario_id)"
                    " values (?, current_timestamp, ?, 'A', 1)",
                    status),
          fila(database, transaction,
               "insert into tbl_itens_separacao (pedido_id, item_id, acodproduto, qtde, tipo, op_type) values (?, ?, ?, ?, 'S', ?)",
               status),
          item(database, transaction,
               "insert into itemspedido (pedido_id, item_id, produto_id, qtde, valorunit, desconto, acodempresa,"
               " descr_servico, vr_desconto, datainclusao, status, aunidade, acrescimo_desconto)"
               " values (?, ?, ?, 2, 10.5, 0, '1', ?, 0, current_timestamp, 'E', 'UN', 'D')",
               status)
    {
    }

    // Writes the whole order inside the caller's transaction and can be called again on the same
    // object, since the statements stay prepared and the parameters are bound anew. Straight after
    // kFill the first call gets id 30001 and number 30001. One call inserts 1 header, 50 items, 51
    // journal lines and 51 queue rows.
    PedidoSalvo Salvar()
    {
        // The two checks only cost their reads: the rows are fetched to the end and their values
        // are not used.
        veiculo.Text(0, "ABC1234");
        for (veiculo.Open(); veiculo.Fetch();) {
        }
        cliente.Number(0, 12);
        for (cliente.Open(); cliente.Fetch();) {
        }
        PedidoSalvo pedido;
        for (gerador.Open(); gerador.Fetch();)
            pedido.id = static_cast<int>(gerador.OutNumber(0));
        // The increment has to run before the read below, which sees it because both share one
        // transaction. The update also holds the counter row until that transaction ends, so two
        // concurrent saves cannot take the same number. The generator above works outside
        // transactions, so a rollback leaves a gap in the ids.
        subir.Execute();
        for (ler.Open(); ler.Fetch();)
            pedido.numero = static_cast<int>(ler.OutNumber(0));
        // Parameters count from zero and only over the question marks, so positions 2 and 3 are
        // valorpedido and nvalorbruto, not the third and fourth columns of the insert.
        cabecalho.Number(0, pedido.id);
        cabecalho.Number(1, pedido.numero);
        cabecalho.Number(2, kItens * 21.0);
        cabecalho.Number(3, kItens * 21.0);
        cabecalho.Execute();
        std::string abertura;  // in the connection's character set, Latin-1
        // Starting from the single row of rdb$database, the left joins return a row even when one
        // of the names is missing. The literals are split after \xC7 and \xC9 because a hex escape
        // takes in every hex digit that follows, and the A and C of the next letters would be read
        // as part of it.
        for (nomes.Open(); nomes.Fetch();)
            abertura = "LAN\xC7" "AMENTO DE " + titulo_ + " INICIADO\r\nSITUACAO: 001-" + nomes.OutText(0)
                       + "\r\nFORMA DE PGTO: 00-" + nomes.OutText(1) + "\r\nRECEPCIONISTA: 001-" + nomes.OutText(2)
                       + "\r\nT\xC9" "CNICO (VISTORIA): 007-" + nomes.OutText(3);
        historico.Number(0, pedido.id);
        historico.Text(1, abertura);
        historico.Execute();
        // One queue row stands for the order as a whole, with no item or product, quantity 0 and
        // op_type N. The item rows in the loop use the same statement with op_type I, so each pass
        // binds all five parameters again.
        fila.Number(0, pedido.id);
        fila.Null(1);
        fila.Null(2);
        fila.Number(3, 0);
        fila.Text(4, "N");
        fila.Execute();
        for (int i = 1; i <= kItens; ++i) {
            // The code is digits only, so its UTF-8 bytes are the same in the connection's
            // Latin-1.
            const std::string codigo = Codigo(i).toStdString();
            item.Number(0, pedido.id);
            item.Number(1, i);
            item.Text(2, codigo);
            item.Text(3, "PRODUTO " + codigo);
            item.Execute();
            historico.Number(0, pedido.id);
            // Quantity, price, discount and total are fixed text here and must agree with the
            // literals 2, 10.5 and 0 in the item insert. Item 1 reads "INCL. ITEM 000037: 2 UN x
            // 10,50 - 0,00 = 21,00".
            historico.Text(1, "INCL. ITEM " + codigo + ": 2 UN x 10,50 - 0,00 = 21,00");
            historico.Execute();
            fila.Number(0, pedido.id);
            fila.Number(1, i);
            fila.Text(2, codigo);
            fila.Number(3, 2);
            fila.Text(4, "I");
            fila.Execute();
        }
        return pedido;
    }

private:
    std::string titulo_;
    // Members are initialised in this order, whatever the constructor's list says, and the list
    // follows the same order.
    bench::BareStatement veiculo, cliente, gerador, subir, ler, cabecalho, nomes, historico, fila, item;
};

// What a save left of the order `id`, without its id and number (each side saves its own order):
// the header, the items, the journal's texts and the queue rows.
inline std::uint64_t SomaDoPedido(TIBDatabase& database, TIBTransaction& transaction, int id)
{
    bench::Soma soma;
    // Each query that can return several rows has an order by, so both sides feed their rows in
    // the same sequence. The sort keys row_id and id are not selected, as they differ between
    // orders, and neither are the date columns.
    const QString consultas[] = {
        QStringLiteral("select tipo, status, acodempresa, cliente_id, nomecliente, vendedor_id, mecanico_id, situacao,"
                       " placa, formapgto, valorpedido, nvalorbruto, bloqueado from pedidos where id = %1"),
        QStringLiteral("select item_id, produto_id, qtde, valorunit, desconto, vr_desconto, descr_servico, status,"
                       " aunidade from itemspedido where pedido_id = %1 order by item_id"),
        QStringLiteral("select observacoes, status from pedidos_hist where pedido_id = %1 order by row_id"),
        QStringLiteral("select item_id, acodproduto, qtde, tipo, op_type, processado, status from tbl_itens_separacao"
                       " where pedido_id = %1 order by id")};
    for (const QString& sql : consultas) {
        TIBSQL consulta(&database, &transaction);
        // The id replaces %1 in the text, so each query is prepared afresh; this runs as a check,
        // where that cost does not matter.
        consulta.SetSQL(sql.arg(id));
        for (consulta.ExecQuery(); !consulta.Eof(); consulta.Next())
            for (int i = 0; i < consulta.Fields().Count(); ++i)
                soma.Texto(consulta.Fields()[i].AsTrimString());
        consulta.Close();
    }
    return soma.Valor();
}

}  // namespace bench::os
