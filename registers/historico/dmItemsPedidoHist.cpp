/*
 * Reads the history rows of order items, by order, by order and item, or for the whole current
 * company. The open methods rebuild and reopen qryDados, and their result tells whether rows came
 * back. The two existence checks count through qryFind instead, so they do not disturb the rows a
 * caller has open.
 */
#include "registers/historico/dmItemsPedidoHist.h"

#include "core/config/EmpresaUsuarioAtual.h"
#include "platform/rtl/Variants.h"

TItemsPedidoHist::TItemsPedidoHist(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    qryDados.Table = QStringLiteral("items_pedido_hist");
    qryDados.BuildSQL();
    // Nothing here writes history rows.
    qryDados.CachedUpdates = false;
    qryDados.SetUpdateObject(nullptr);
}

bool TItemsPedidoHist::OpenByKey(const QVariant& key)
{
    // A Null key is searched as order -1, and the Null item leaves out the item condition, so
    // every item of the order is loaded.
    return OpenByPedido(VarIsClear(key) ? -1 : key.toInt(), VarNull());
}

bool TItemsPedidoHist::OpenByPedido(int pedidoId, const QVariant& itemId)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("PEDIDO_ID = :PEDIDO_ID")};
    const bool porItem = !VarIsClear(itemId);
    // The placeholder and its parameter go together: order 15 with item 3 filters on both columns,
    // while order 15 with a Null item never names ITEM_ID.
    if (porItem)
        qryDados.Where << QStringLiteral("ITEM_ID = :ITEM_ID");
    qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("PEDIDO_ID")).SetAsInteger(pedidoId);
    if (porItem)
        qryDados.ParamByName(QStringLiteral("ITEM_ID")).SetAsInteger(itemId.toInt());
    qryDados.Open();
    return !IsEmpty();
}

bool TItemsPedidoHist::ExistsItem(int pedidoId, int itemId)
{
    qryFind.Close();
    qryFind.SetSQL(QStringLiteral(
        "SELECT COUNT(*) FROM ITEMS_PEDIDO_HIST WHERE PEDIDO_ID = :PEDIDO_ID AND ITEM_ID = :ITEM_ID"));
    qryFind.ParamByName(QStringLiteral("PEDIDO_ID")).SetAsInteger(pedidoId);
    qryFind.ParamByName(QStringLiteral("ITEM_ID")).SetAsInteger(itemId);
    qryFind.Open();
    const bool found = qryFind.Field(0).AsInteger() > 0;
    qryFind.Close();
    return found;
}

bool TItemsPedidoHist::OpenAll(const QString&, int)
{
    qryDados.Close();
    // Replaces the condition a previous OpenByPedido left in the query; both arguments are
    // ignored.
    qryDados.Where = {QStringLiteral("ACODEMPRESA = :ACODEMPRESA")};
    qryDados.OrderBy.clear();
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    qryDados.Open();
    return !IsEmpty();
}

bool TItemsPedidoHist::Exists(const QVariant& key)
{
    qryFind.Close();
    qryFind.SetSQL(QStringLiteral("select count(*) from items_pedido_hist where pedido_id = :pedido_id"));
    qryFind.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(key.toInt());
    qryFind.Open();
    const bool found = qryFind.Field(0).AsInteger() > 0;
    qryFind.Close();
    return found;
}
