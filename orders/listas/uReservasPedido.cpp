#include "orders/listas/uReservasPedido.h"

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "products/produtos/dmBaseProdutos.h"

void TReservasPedido::CorrigirReservas(int pedidoId, const QString& status)
{
    auto progresso = [this](const QString& texto) {
        if (Progresso)
            Progresso(texto);
    };
    TIBTransaction& transaction = *Connection().GetTransaction();
    try {
        TSaveGuard guard(transaction);
        TBaseProdutos produtos(nullptr, Connection().GetDatabase(), &transaction, false, 0);
        progresso(QStringLiteral("Cancelando as reservas. Aguarde..."));
        produtos.CancelarReservasDoPedido(pedidoId);
        // Only this order's list of reservations: the other orders' reservations and the stock
        // they hold stay as they are.
        progresso(QStringLiteral("Apagando lista de reservas. Aguarde..."));
        TIBSQL sql(Connection().GetDatabase(), &transaction);
        sql.SetSQL(QStringLiteral("delete from estoq_reserv where pedido_id = :pedido_id and acodempresa = :acodempresa"));
        sql.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
        sql.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
        sql.ExecQuery();
        progresso(QStringLiteral("Reservando o estoque dos produtos. Aguarde..."));
        if (status != QLatin1String("C") && status != QLatin1String("B"))
            produtos.ReservarPeloPedido(pedidoId, true, false);
        guard.Commit();
    } catch (...) {
        progresso(QStringLiteral("Operação abortada porque foram encontrados erros"));
        throw;
    }
}

void TReservasPedido::ReservarTodos(const std::vector<int>& pedidoIds)
{
    TIBTransaction& transaction = *Connection().GetTransaction();
    for (int pedidoId : pedidoIds) {
        TSaveGuard guard(transaction);
        TBaseProdutos produtos(nullptr, Connection().GetDatabase(), &transaction, false, 0);
        produtos.CancelarReservasDoPedido(pedidoId);
        produtos.ReservarPeloPedido(pedidoId, true, false);
        guard.Commit();
    }
}
