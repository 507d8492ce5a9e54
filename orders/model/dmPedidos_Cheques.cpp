/*
 * Reads an order's dated installments through one data set and writes them back with three fixed
 * SQL statements. Each open closes the data set, replaces its conditions, builds the SQL again and
 * only then fills the parameters, so no condition is left over from an earlier open. The existence
 * check runs on a separate query.
 */
#include "orders/model/dmPedidos_Cheques.h"

#include "core/config/EmpresaUsuarioAtual.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

TPedidos_Cheques::TPedidos_Cheques(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    qryDados.Table = QStringLiteral("PEDIDOS_CHEQUES");
    qryDados.BuildSQL();
    // ID is left out of the insert because the database assigns it; the update and the delete find
    // the row by OLD_ID, the id it had when read.
    IBUpdateSQL1.InsertSQL = QStringLiteral(
        "insert into PEDIDOS_CHEQUES (PEDIDO_ID, DATA, VALOR, GERADO_CONTASRECEB) "
        "values (:PEDIDO_ID, :DATA, :VALOR, :GERADO_CONTASRECEB)");
    IBUpdateSQL1.ModifySQL = QStringLiteral(
        "update PEDIDOS_CHEQUES set PEDIDO_ID = :PEDIDO_ID, DATA = :DATA, VALOR = :VALOR, "
        "GERADO_CONTASRECEB = :GERADO_CONTASRECEB where ID = :OLD_ID");
    IBUpdateSQL1.DeleteSQL = QStringLiteral("delete from PEDIDOS_CHEQUES where ID = :OLD_ID");
}

void TPedidos_Cheques::qryDadosAfterOpen(TDataSet& dataSet)
{
    // The database gives a new installment its id.
    dataSet.FieldByName(QStringLiteral("ID")).Required = false;
}

bool TPedidos_Cheques::OpenByKey(const QVariant&)
{
    AbstractError();
}

bool TPedidos_Cheques::Exists(const QVariant&)
{
    AbstractError();
}

bool TPedidos_Cheques::OpenAll(const QString&, int)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("acodempresa = :acodempresa")};
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtual());
    qryDados.Open();
    return !IsEmpty();
}

bool TPedidos_Cheques::OpenPedido(int pedidoId, const QVariant& chequeId)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("pedido_id = :pedido_id")};
    // Order 12 with installment 5 must match both conditions, so an installment of another order
    // gives false. The :id parameter is in the SQL only in this case, hence the same test again
    // before it is set.
    const bool umCheque = !VarIsClear(chequeId);
    if (umCheque)
        qryDados.Where << QStringLiteral("id = :id");
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
    if (umCheque)
        qryDados.ParamByName(QStringLiteral("id")).SetAsInteger(chequeId.toInt());
    qryDados.Open();
    return !IsEmpty();
}

bool TPedidos_Cheques::ExistsItem(int chequeId)
{
    qryFind.Close();
    qryFind.SetSQL(QStringLiteral("select count(*) from pedidos_cheques where id = :id"));
    qryFind.ParamByName(QStringLiteral("id")).SetAsInteger(chequeId);
    qryFind.Open();
    // A count gives one row even when nothing matches, so the first field can be read without
    // testing for an empty result.
    const bool found = qryFind.Field(0).AsInteger() > 0;
    qryFind.Close();
    qryDados.Close();
    return found;
}
