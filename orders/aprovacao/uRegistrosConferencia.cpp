#include "orders/aprovacao/uRegistrosConferencia.h"

#include <QString>

#include "core/config/Config.h"
#include "core/connection/ConnectionSession.h"
#include "platform/ib/IBSQL.h"

namespace {

// The order's parts the sales sector can supply, with what it holds of each up to the item's
// quantity (below 0.0005 counts as none).
const QString kSeparaveis = QStringLiteral(
    " from itemspedido i"
    " inner join pedidos p on (p.id = i.pedido_id)"
    " inner join produtos prd on (prd.acodproduto = i.produto_id and prd.acodempresa = p.acodempresa)"
    " inner join produtos_estoque pe on (pe.acodempresa = p.acodempresa and pe.acodproduto = i.produto_id"
    " and pe.setor_id = :setor)"
    " where (p.id = :pedido_id) and (p.lfaturado = 'F') and (coalesce(prd.tipoproduto, '') not in ('2', '3'))"
    " and (i.status = 'E') and (p.status in ('A','P','S','O','F','R','U','B'))"
    " and (minvalue(i.qtde, pe.nestoqatual) > 0.0005)");

void Executar(TIBSQL& fila, int pedidoId)
{
    fila.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    fila.ParamByName(QStringLiteral("setor")).SetAsInteger(Config().GetPermiteEmissaoRomaneio() ? 1001 : 1);
    fila.ExecQuery();
}

}  // namespace

void AdicionarRegistrosParaConferencia(int pedidoId, IConnectionSession& sessao)
{
    // The header row goes first, and only when a part is queued after it; the parts follow in the
    // order's item order, each written by the server from the row it reads.
    TIBSQL cabecalho(sessao.GetDatabase(), sessao.GetTransaction());
    cabecalho.SetSQL(QStringLiteral(
        "insert into tbl_itens_separacao (pedido_id, item_id, acodproduto, qtde, tipo, op_type, processado, status)"
        " select cast(:pedido_id as integer), null, null, 0, 'S', 'N', 'F', 'E' from rdb$database"
        " where exists (select 1")
        + kSeparaveis + QStringLiteral(")"));
    Executar(cabecalho, pedidoId);
    if (cabecalho.RowsAffected() == 0)
        return;

    TIBSQL itens(sessao.GetDatabase(), sessao.GetTransaction());
    itens.SetSQL(QStringLiteral(
        "insert into tbl_itens_separacao (pedido_id, item_id, acodproduto, qtde, tipo, op_type, processado, status)"
        " select i.pedido_id, i.item_id, trim(i.produto_id), minvalue(i.qtde, pe.nestoqatual), 'S', 'I', 'F', 'E'")
        + kSeparaveis + QStringLiteral(" order by i.item_id"));
    Executar(itens, pedidoId);
}
