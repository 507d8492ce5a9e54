#include "orders/aprovacao/uRegistrosConferencia.h"

#include <QString>
#include <vector>

#include "core/config/Config.h"
#include "core/connection/ConnectionSession.h"
#include "platform/ib/IBSQL.h"

namespace {

// Below this a quantity counts as none.
constexpr double kNada = 0.0005;

struct TItemSeparacao {
    int ItemId = 0;
    QString Produto;
    double Qtde = 0;
};

}  // namespace

void AdicionarRegistrosParaConferencia(int pedidoId, IConnectionSession& sessao)
{
    TIBSQL itens(sessao.GetDatabase(), sessao.GetTransaction());
    itens.SetSQL(QStringLiteral(
        "select i.item_id, i.produto_id, minvalue(i.qtde, pe.nestoqatual) qtde"
        " from itemspedido i"
        " inner join pedidos p on (p.id = i.pedido_id)"
        " inner join produtos prd on (prd.acodproduto = i.produto_id and prd.acodempresa = p.acodempresa)"
        " inner join produtos_estoque pe on (pe.acodempresa = p.acodempresa and pe.acodproduto = i.produto_id"
        " and pe.setor_id = :setor)"
        " where (p.id = :pedido_id) and (p.lfaturado = 'F') and (coalesce(prd.tipoproduto, '') not in ('2', '3'))"
        " and (i.status = 'E') and (p.status in ('A','P','S','O','F','R','U','B'))"
        " order by i.item_id"));
    itens.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    itens.ParamByName(QStringLiteral("setor")).SetAsInteger(Config().GetPermiteEmissaoRomaneio() ? 1001 : 1);
    std::vector<TItemSeparacao> separar;
    for (itens.ExecQuery(); !itens.Eof(); itens.Next()) {
        const double qtde = itens.FieldByName(QStringLiteral("qtde")).AsDouble();
        if (qtde > kNada)
            separar.push_back({itens.FieldByName(QStringLiteral("item_id")).AsInteger(),
                               itens.FieldByName(QStringLiteral("produto_id")).AsTrimString(), qtde});
    }
    itens.Close();
    if (separar.empty())
        return;

    TIBSQL fila(sessao.GetDatabase(), sessao.GetTransaction());
    fila.SetSQL(QStringLiteral(
        "insert into tbl_itens_separacao (pedido_id, item_id, acodproduto, qtde, tipo, op_type, processado, status)"
        " values (:pedido_id, :item_id, :acodproduto, :qtde, 'S', :op_type, 'F', 'E')"));
    fila.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    fila.ParamByName(QStringLiteral("item_id")).Clear();
    fila.ParamByName(QStringLiteral("acodproduto")).Clear();
    fila.ParamByName(QStringLiteral("qtde")).SetAsDouble(0);
    fila.ParamByName(QStringLiteral("op_type")).SetAsString(QStringLiteral("N"));
    fila.ExecQuery();
    fila.ParamByName(QStringLiteral("op_type")).SetAsString(QStringLiteral("I"));
    for (const TItemSeparacao& item : separar) {
        fila.ParamByName(QStringLiteral("item_id")).SetAsInteger(item.ItemId);
        fila.ParamByName(QStringLiteral("acodproduto")).SetAsString(item.Produto);
        fila.ParamByName(QStringLiteral("qtde")).SetAsDouble(item.Qtde);
        fila.ExecQuery();
    }
}
