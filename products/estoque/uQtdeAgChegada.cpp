/*
 * Splices both arguments, unquoted, into a scalar subquery, so each must already be valid SQL
 * where the expression lands; nothing is executed here.
 */
#include "products/estoque/uQtdeAgChegada.h"

QString SqlQtdeAgChegada(const QString& produto, const QString& empresa)
{
    return QStringLiteral(
               "coalesce((select cast(sum(i.qtde * coalesce(i.nunid_trans, 1)) as numeric(18,3)) from itemspedido i"
               " join pedidos o on (o.id = i.pedido_id)"
               " where i.produto_id = %1 and i.status = 'E' and o.tipo = 'C' and o.status = 'P'"
               " and o.acodempresa = %2), 0)")
        .arg(produto, empresa);
}
