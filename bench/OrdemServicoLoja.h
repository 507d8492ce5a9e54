#pragma once

// What the service-order save benchmarks add to the shop of bench/LojaPedidos.h: the client,
// vehicle, mechanic and salesperson of the new order, the order as the clerk leaves it before
// saving, and the bare client's statements of that save, each prepared once per round.

#include "bench/BareStatement.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/data/DataSet.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"

#include <QDateTime>
#include <QString>

#include <string>

namespace bench::os {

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

inline QString Codigo(int item)
{
    return QStringLiteral("%1").arg(item * 37 % 2000, 6, 10, QLatin1Char('0'));
}

// The order as the clerk leaves it before saving (not timed).
inline void Preencher(TCustomCadOrcamentosController& form)
{
    form.Novo();
    TDataSet& pedido = form.Pedido;
    pedido.FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(12);
    pedido.FieldByName(QStringLiteral("NOMECLIENTE")).SetAsString(QStringLiteral("JOSE DA SILVA"));
    pedido.FieldByName(QStringLiteral("VENDEDOR_ID")).SetAsInteger(1);
    pedido.FieldByName(QStringLiteral("MECANICO_ID")).SetAsInteger(7);
    pedido.FieldByName(QStringLiteral("SITUACAO")).SetAsString(QStringLiteral("01"));
    pedido.FieldByName(QStringLiteral("PLACA")).SetAsString(QStringLiteral("ABC1234"));
    pedido.FieldByName(QStringLiteral("ODOMETRO")).SetAsString(QStringLiteral("35120"));
    pedido.FieldByName(QStringLiteral("AFONE")).SetAsString(QStringLiteral("(85) 3333-4444"));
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
        items.FieldByName(QStringLiteral("DATAINCLUSAO")).SetAsDateTime(QDateTime::currentDateTime());
        items.Post();
    }
    form.AlterandoItens = false;
    form.AtualizarTotais();
}

// The save of one new order: the checks' reads, numbering, header, journal, queue and items; the
// caller commits.
struct PedidoSalvo {
    int id = 0;
    int numero = 0;
};

inline PedidoSalvo SalvarBare(TIBDatabase& database, TIBTransaction& transaction)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    // The checks before saving: the vehicle of the plate and the client.
    bench::BareStatement veiculo(database, transaction, "select count(*) from veiculos where placa = ?", &status);
    bench::BareStatement cliente(database, transaction, "select * from cliente where acodcliente = ?", &status);
    veiculo.Text(0, "ABC1234");
    cliente.Number(0, 12);
    for (bench::BareStatement* consulta : {&veiculo, &cliente}) {
        consulta->Open();
        while (consulta->Fetch()) {
        }
    }
    bench::BareStatement gerador(database, transaction, "select gen_id(pedidos_idgen, 1) from rdb$database", &status);
    bench::BareStatement contar(database, transaction, "select count(*) as total from ultimos_numeros", &status);
    bench::BareStatement subir(database, transaction,
                               "update ultimos_numeros set ult_service_os = coalesce(ult_service_os, 0) + ?", &status);
    bench::BareStatement ler(database, transaction,
                             "select first 1 coalesce(ult_service_os, 0) as numero from ultimos_numeros "
                             "order by char_length(trim(acodempresa)), acodempresa", &status);
    bench::BareStatement cabecalho(database, transaction,
        "insert into pedidos (id, numero, tipo, status, status_atend, acodempresa, dataemissao, data_entrega, cliente_id,"
        " nomecliente, vendedor_id, mecanico_id, situacao, placa, formapgto, acodnatope, tipo_frete, tiponota,"
        " tipo_combustivel, faturado, domicilio, estacao_id, ind_intermed, ind_pres, valorpedido, nvalorbruto, nvalordesc,"
        " nvalordescit, percentualdesconto, nvalor_ent, nvalorcredito, vr_frete, peso_liq, peso_bruto, volume)"
        " values (?, ?, 'R', 'A', 'A', '1', current_timestamp, current_date, 12, 'JOSE DA SILVA', 1, 7, '01', 'ABC1234',"
        " '00', '5102', '2', 'N', 'G', 'F', 'F', 1, '0', '1', ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0)", &status);
    bench::BareStatement situacao(database, transaction, "select * from situacoes where id = ?", &status);
    bench::BareStatement forma(database, transaction, "select * from formas_pgto where codigo = ?", &status);
    bench::BareStatement vendedor(database, transaction,
                                  "select * from vendedores where acodvendedor = ? and acodempresa = '1'", &status);
    bench::BareStatement mecanico(database, transaction,
                                  "select * from mecanicos where acodmecanico = ? and acodempresa = '1'", &status);
    bench::BareStatement historico(database, transaction,
        "insert into pedidos_hist (pedido_id, data_hora, observacoes, status, usuario_id) "
        "select id, current_timestamp, ?, coalesce(cast(? as char(1)), status), null from pedidos where id = ?", &status);
    bench::BareStatement bloquear(database, transaction, "update pedidos set bloqueado = 'T' where id = ?", &status);
    bench::BareStatement fila(database, transaction,
        "insert into tbl_itens_separacao (pedido_id, item_id, acodproduto, qtde, tipo, op_type, processado, status) "
        "values (?, ?, ?, ?, ?, ?, 'F', ?)", &status);
    bench::BareStatement item(database, transaction,
        "insert into itemspedido (pedido_id, item_id, produto_id, qtde, valorunit, desconto, acodempresa, descr_servico,"
        " vr_desconto, datainclusao, status, aunidade, acrescimo_desconto) "
        "values (?, ?, ?, 2, 10.5, 0, '1', ?, 0, current_timestamp, 'E', 'UN', 'D')", &status);

    gerador.Open();
    gerador.Fetch();
    const int id = static_cast<int>(gerador.OutNumber(0));
    while (gerador.Fetch()) {
    }
    contar.Open();
    while (contar.Fetch()) {
    }
    subir.Number(0, 1);
    subir.Execute();
    ler.Open();
    ler.Fetch();
    const int numero = static_cast<int>(ler.OutNumber(0));
    while (ler.Fetch()) {
    }
    cabecalho.Number(0, id);
    cabecalho.Number(1, numero);
    cabecalho.Number(2, kItens * 21.0);
    cabecalho.Number(3, kItens * 21.0);
    cabecalho.Execute();
    situacao.Text(0, "01");
    forma.Text(0, "00");
    vendedor.Number(0, 1);
    mecanico.Number(0, 7);
    for (bench::BareStatement* consulta : {&situacao, &forma, &vendedor, &mecanico}) {
        consulta->Open();
        while (consulta->Fetch()) {
        }
    }
    historico.Text(0, "LANÇAMENTO DE ORDEM DE SERVIÇO INICIADO\r\nSITUACAO: 001-AGUARDANDO PECAS\r\n"
                      "FORMA DE PGTO: 00-A VISTA\r\nRECEPCIONISTA: 001-JOAO\r\nTÉCNICO (VISTORIA): 007-PAULO MECANICO");
    historico.Text(1, "A");
    historico.Number(2, id);
    historico.Execute();
    bloquear.Number(0, id);
    bloquear.Execute();
    fila.Number(0, id);
    fila.Null(1);
    fila.Null(2);
    fila.Number(3, 0);
    fila.Text(4, "S");
    fila.Text(5, "N");
    fila.Text(6, "E");
    fila.Execute();
    for (int i = 1; i <= kItens; ++i) {
        const std::string codigo = Codigo(i).toStdString();
        item.Number(0, id);
        item.Number(1, i);
        item.Text(2, codigo);
        item.Text(3, "PRODUTO " + codigo);
        item.Execute();
        historico.Text(0, "INCL. ITEM " + codigo + ": 2 UN x 10,50 - 0,00 = 21,00");
        historico.Text(1, "A");
        historico.Number(2, id);
        historico.Execute();
        fila.Number(0, id);
        fila.Number(1, i);
        fila.Text(2, codigo);
        fila.Number(3, 2);
        fila.Text(4, "S");
        fila.Text(5, "I");
        fila.Text(6, "E");
        fila.Execute();
    }
    return {id, numero};
}

}  // namespace bench::os
