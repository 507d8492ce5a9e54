/*
 * Turns one cached row change into a statement for a single table and runs it through an update
 * object. BuildSQL and both UpdateRecord overloads pass through MakeRequest, so the text that can
 * be inspected and the statement that runs come from the same rules. The short overload merely
 * supplies a temporary update object to the long one.
 */
#include "core/updater/TableDataUpdater.h"

#include <QStringList>

#include "platform/data/IBUpdateSQL.h"
#include "platform/data/SQLResolver.h"
#include "platform/rtl/Exception.h"

namespace {

TResolveRequest MakeRequest(const QString& tableName, const QString& exclusion, const QVariant& keyNames)
{
    TResolveRequest request;
    request.TableName = tableName;
    // One key comes as a plain string; other values are read as a list, so an invalid variant
    // gives no key fields at all.
    if (keyNames.typeId() == QMetaType::QString)
        request.KeyFields << keyNames.toString();
    else
        for (const QVariant& name : keyNames.toList())
            request.KeyFields << name.toString();
    request.UpdateMode = TUpdateMode::upWhereChanged;
    // The text is captured by value because the request outlives this call. The match is a
    // case-sensitive substring test: "UPDATED_AT" also excludes a field named "UPDATED".
    request.ExcludeFromSet = [exclusion](const TField& field) { return exclusion.contains(field.FieldName); };
    return request;
}

}  // namespace

QString TTableDataUpdater::BuildSQL(const QString& tableName, TDataSet& dataSet, const QString& exclusion,
                                    const QVariant& keyNames, TUpdateKind updateKind)
{
    return TSQLResolver::BuildSQL(dataSet, updateKind, MakeRequest(tableName, exclusion, keyNames));
}

void TTableDataUpdater::UpdateRecord(const QString& tableName, TDataSet& dataSet, const QString& exclusion,
                                     const QVariant& keyNames, TUpdateAction& updateAction,
                                     TUpdateKind updateKind)
{
    TIBUpdateSQL updateSQL;
    UpdateRecord(tableName, dataSet, exclusion, keyNames, updateAction, updateKind, updateSQL);
}

void TTableDataUpdater::UpdateRecord(const QString& tableName, TDataSet& dataSet, const QString& exclusion,
                                     const QVariant& keyNames, TUpdateAction& updateAction,
                                     TUpdateKind updateKind, TIBUpdateSQL& executor)
{
    auto* query = dynamic_cast<TIBQuery*>(&dataSet);
    if (!query)
        throw EDatabaseError(QStringLiteral("%1: o conjunto de dados não pertence a um banco de dados").arg(dataSet.Name));
    // The write joins the query's own transaction, so it is committed or rolled back together with
    // the other work there.
    executor.Database = query->Database();
    executor.Transaction = query->Transaction();
    TSQLResolver::Apply(dataSet, updateKind, MakeRequest(tableName, exclusion, keyNames), executor);
    // Reached only when Apply raised nothing; after a failure the caller's value stands.
    updateAction = TUpdateAction::uaApplied;
}
