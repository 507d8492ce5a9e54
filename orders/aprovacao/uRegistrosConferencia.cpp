#include "orders/aprovacao/uRegistrosConferencia.h"

#include <QString>

#include "core/config/Config.h"
#include "core/connection/ConnectionSession.h"
#include "platform/ib/IBSQL.h"

void AdicionarRegistrosParaConferencia(int pedidoId, IConnectionSession& sessao)
{
    // One statement: the parts the sales sector can supply, each with what it holds up to the
    // item's quantity (below 0.0005 counts as none), in item order. The first part also gives the
    // header row (k.n = 0), sorted ahead of them all, so an order with no part writes no row.
    TIBSQL fila(sessao.GetDatabase(), sessao.GetTransaction());
    fila.SetSQL(QStringLiteral(
        "insert into tbl_itens_separacao (pedido_id, item_id, acodproduto, qtde, tipo, op_type, processado, status)"
        " select :pedido_id, iif(k.n = 0, null, s.item_id), iif(k.n = 0, null, s.produto), iif(k.n = 0, 0, s.qtde),"
        " 'S', iif(k.n = 0, 'N', 'I'), 'F', 'E'"
        " from (select i.item_id, trim(i.produto_id) produto, minvalue(i.qtde, pe.nestoqatual) qtde,"
        " row_number() over (order by i.item_id) ordem"
        " from itemspedido i"
        " inner join pedidos p on (p.id = i.pedido_id)"
        " inner join produtos prd on (prd.acodproduto = i.produto_id and prd.acodempresa = p.acodempresa)"
        " inner join produtos_estoque pe on (pe.acodempresa = p.acodempresa and pe.acodproduto = i.produto_id"
        " and pe.setor_id = :setor)"
        " where (p.id = :pedido_id) and (p.lfaturado = 'F') and (coalesce(prd.tipoproduto, '') not in ('2', '3'))"
        " and (i.status = 'E') and (p.status in ('A','P','S','O','F','R','U','B'))"
        " and (minvalue(i.qtde, pe.nestoqatual) > 0.0005)) s"
        " inner join (select 0 n from rdb$database union all select 1 n from rdb$database) k"
        " on (k.n = 1 or s.ordem = 1)"
        " order by k.n, s.item_id"));
    fila.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    fila.ParamByName(QStringLiteral("setor")).SetAsInteger(Config().GetPermiteEmissaoRomaneio() ? 1001 : 1);
    fila.ExecQuery();
}
