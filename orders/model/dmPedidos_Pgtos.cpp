/*
 * Reads the payments of an order or of the current company and stores a fresh digest with each row
 * it writes. Opens replace the conditions, rebuild the SQL and then set the parameters. On
 * applying a change, the update handler computes the digest from the row, puts it in MD5 and
 * passes the row to the table updater.
 */
#include "orders/model/dmPedidos_Pgtos.h"

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/ConsultaFactory.h"
#include "core/updater/TableDataUpdater.h"
#include "orders/model/uDigesto.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

TPedidos_Pgtos::TPedidos_Pgtos(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    qryDados.Table = QStringLiteral("PEDIDOS_PGTOS");
    qryDados.BuildSQL();
    qryDados.OnUpdateRecord = [this](TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action) {
        qryDadosUpdateRecord(dataSet, kind, action);
    };
}

bool TPedidos_Pgtos::OpenByKey(const QVariant&)
{
    AbstractError();
}

bool TPedidos_Pgtos::Exists(const QVariant& key)
{
    // The query is separate from qryDados, so the open rows and the current position are left as
    // they are, unlike ExistsItem of the items and installments, which closes the data set.
    IConsultaPtr query = ConsultaFactoryIBX().CreateConsulta();
    query->GetSQL().Add(QStringLiteral("select count(*) from pedidos_pgtos where id = :id"));
    query->ParamByName(QStringLiteral("id")).SetAsVariant(key);
    query->Open();
    return query->Fields(0).AsInteger() > 0;
}

bool TPedidos_Pgtos::OpenAll(const QString&, int)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("ACODEMPRESA = :ACODEMPRESA")};
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("ACODEMPRESA")).SetAsVariant(GetCodEmpresaAtual());
    qryDados.Open();
    return !IsEmpty();
}

bool TPedidos_Pgtos::OpenPedido(int pedidoId, const QVariant& pgtoId)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("PEDIDO_ID = :PEDIDO_ID")};
    // PGTO_ID is the payment form, not the row's ID, so this can still give several rows: an order
    // paid twice with form 3 returns both.
    const bool umaForma = !VarIsClear(pgtoId);
    if (umaForma)
        qryDados.Where << QStringLiteral("PGTO_ID = :PGTO_ID");
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("PEDIDO_ID")).SetAsInteger(pedidoId);
    if (umaForma)
        qryDados.ParamByName(QStringLiteral("PGTO_ID")).SetAsVariant(pgtoId);
    qryDados.Open();
    return !IsEmpty();
}

void TPedidos_Pgtos::qryDadosAfterOpen(TDataSet& dataSet)
{
    // A payment can be posted with columns still empty; MD5, for one, is filled only when the row
    // is written.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
}

void TPedidos_Pgtos::CalcMD5(TDataSet& dataSet, QString& digest)
{
    // The order of the names is fixed by the digests already stored, as with the items. ID is not
    // among them, so the digest does not depend on it.
    digest = CalcDigestoRegistro(dataSet, {"pedido_id", "pgto_id", "valor", "nsu", "num_aut", "rede_adq", "nome_cartao",
                                           "id_vinculacao_vfpe", "pos_id", "qtd_parc", "num_aut_validador", "dono_cartao",
                                           "dig_ini_cartao", "data_expiracao", "dig_fin_cartao", "nsu_vfpe",
                                           "credito_lanc_id"});
}

void TPedidos_Pgtos::qryDadosUpdateRecord(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action)
{
    QString digest;
    CalcMD5(dataSet, digest);
    // Set before UpdateRecord so that the digest is written along with the values it was computed
    // from.
    dataSet.FieldByName(QStringLiteral("MD5")).SetNewValue(digest);
    TTableDataUpdater::UpdateRecord(QStringLiteral("PEDIDOS_PGTOS"), dataSet, QStringLiteral("ID"),
                                    QStringLiteral("ID"), action, kind, IBUpdateSQL1);
}
