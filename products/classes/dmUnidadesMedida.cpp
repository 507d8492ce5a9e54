/*
 * Reads and maintains the units of measure in UNIDADES_MEDIDA. The opening methods close qryDados,
 * change its filter and rebuild the statement before opening it again, while edits are written
 * through the update handler set in the constructor.
 */
#include "products/classes/dmUnidadesMedida.h"

#include "core/connection/Connection.h"
#include "core/updater/TableDataUpdater.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

TUnidadesMedida::TUnidadesMedida(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    qryDados.SelectFields = QStringLiteral("*");
    qryDados.Table = QStringLiteral("UNIDADES_MEDIDA");
    qryDados.BuildSQL();
    // Takes over the writing of each changed row, so this class needs no insert, update and delete
    // statements of its own.
    qryDados.OnUpdateRecord = [this](TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action) {
        qryDadosUpdateRecord(dataSet, kind, action);
    };
}

// A null unit is turned into text by VarToStr and searched for as such, so it finds no row instead
// of failing.
bool TUnidadesMedida::OpenByKey(const QVariant& unidade)
{
    qryDados.Close();
    qryDados.Where = {QStringLiteral("unidade = :unidade")};
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("unidade")).SetAsString(VarToStr(unidade));
    qryDados.Open();
    return !IsEmpty();
}

bool TUnidadesMedida::OpenAll(const QString&, int)
{
    qryDados.Close();
    qryDados.Where.clear();
    qryDados.BuildSQL();
    qryDados.Open();
    return !IsEmpty();
}

// Asks the database directly and leaves the open dataset alone.
bool TUnidadesMedida::Exists(const QVariant& unidade)
{
    TIBSQL query(Connection().Database1, Connection().IBTransaction1);
    query.SetSQL(QStringLiteral("select count(*) from unidades_medida where unidade = :unidade"));
    query.ParamByName(QStringLiteral("unidade")).SetAsString(VarToStr(unidade));
    query.ExecQuery();
    const bool found = query.Fields()[0].AsInteger() > 0;
    query.Close();
    return found;
}

void TUnidadesMedida::qryDadosAfterOpen(TDataSet& dataSet)
{
    TDataSetBizObj::qryDadosAfterOpen(dataSet);
    // Leaves it to the database, not the dataset, to refuse missing values when a row is written.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
}

void TUnidadesMedida::qryDadosUpdateRecord(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action)
{
    // ID identifies the row, not the unit's code, so a code can be changed.
    TTableDataUpdater::UpdateRecord(QStringLiteral("UNIDADES_MEDIDA"), dataSet, QStringLiteral("ID"),
                                    QStringLiteral("ID"), action, kind);
}
