#include "platform/data/SQLResolver.h"

#include "platform/data/IBUpdateSQL.h"
#include "platform/rtl/Variants.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

bool IsDataField(const TField& field)
{
    return field.FieldKind == TFieldKind::fkData && field.DataType != TFieldType::ftDataSet;
}

QStringList KeyNames(TDataSet& dataSet, const TResolveRequest& request)
{
    if (!request.KeyFields.isEmpty())
        return request.KeyFields;
    QStringList keys;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField& field = dataSet.Field(i);
        if (IsDataField(field) && (field.ProviderFlags & pfInKey))
            keys << field.FieldName;
    }
    return keys;
}

bool IsKey(const QStringList& keys, const TField& field)
{
    return keys.contains(field.FieldName, Qt::CaseInsensitive);
}

// " K1 = :OLD_K1 and\r\n K2 = :OLD_K2\r\n" then " and F = :OLD_F\r\n" / " and F IS NULL\r\n".
QString WhereClause(TDataSet& dataSet, const TResolveRequest& request)
{
    QStringList keys = KeyNames(dataSet, request);
    TUpdateMode mode = keys.isEmpty() ? TUpdateMode::upWhereAll : request.UpdateMode;
    QString text = QStringLiteral("where") + kLineEnd;
    QStringList keyLines;
    for (const QString& key : keys)
        keyLines << QStringLiteral(" %1 = :OLD_%1").arg(dataSet.FieldByName(key).FieldName);
    text += keyLines.join(QStringLiteral(" and") + kLineEnd);
    if (!keyLines.isEmpty())
        text += kLineEnd;
    if (mode == TUpdateMode::upWhereKeyOnly)
        return text;
    bool first = keyLines.isEmpty();
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField& field = dataSet.Field(i);
        if (!IsDataField(field) || !(field.ProviderFlags & pfInWhere) || field.IsBlob() || IsKey(keys, field))
            continue;
        if (mode == TUpdateMode::upWhereChanged && !TSQLResolver::FieldChanged(field))
            continue;
        QString condition = VarIsClear(field.OldValue()) ? QStringLiteral("%1 IS NULL").arg(field.FieldName)
                                                          : QStringLiteral("%1 = :OLD_%1").arg(field.FieldName);
        text += (first ? QStringLiteral(" ") : QStringLiteral(" and ")) + condition + kLineEnd;
        first = false;
    }
    return text;
}

}  // namespace

bool TSQLResolver::FieldChanged(const TField& field)
{
    QVariant now = field.NewValue();
    if (VarIsEmpty(now))
        return false;
    QVariant old = field.OldValue();
    if (VarIsClear(now) || VarIsClear(old))
        return VarIsClear(now) != VarIsClear(old);
    return !(now == old);
}

QString TSQLResolver::BuildSQL(TDataSet& dataSet, TUpdateKind kind, const TResolveRequest& request)
{
    switch (kind) {
    case TUpdateKind::ukModify: {
        QString sets;
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            const TField& field = dataSet.Field(i);
            if (!IsDataField(field) || !(field.ProviderFlags & pfInUpdate))
                continue;
            if (request.ExcludeFromSet && request.ExcludeFromSet(field))
                continue;
            if (!FieldChanged(field))
                continue;
            sets += (sets.isEmpty() ? QString() : QStringLiteral(",")) + QStringLiteral("%1 = :%1").arg(field.FieldName)
                    + kLineEnd;
        }
        if (sets.isEmpty())
            return QString();
        return QStringLiteral("update %1 set").arg(request.TableName) + kLineEnd + sets
               + WhereClause(dataSet, request);
    }
    case TUpdateKind::ukInsert: {
        QStringList names;
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            const TField& field = dataSet.Field(i);
            if (IsDataField(field) && (field.ProviderFlags & pfInUpdate) && !VarIsClear(field.NewValue()))
                names << field.FieldName;
        }
        // With every column Null the database fills the row from its defaults and triggers.
        if (names.isEmpty())
            return QStringLiteral("insert into %1 default values").arg(request.TableName) + kLineEnd;
        QString text = QStringLiteral("insert into %1 (").arg(request.TableName);
        for (int i = 0; i < names.size(); ++i)
            text += (i ? QStringLiteral(",") : QString()) + names[i] + kLineEnd;
        text += QStringLiteral(") values (") + kLineEnd;
        for (int i = 0; i < names.size(); ++i)
            text += (i ? QStringLiteral(",:") : QStringLiteral(":")) + names[i] + kLineEnd;
        return text + QStringLiteral(")") + kLineEnd;
    }
    case TUpdateKind::ukDelete:
        return QStringLiteral("delete from %1 ").arg(request.TableName) + WhereClause(dataSet, request);
    }
    return QString();
}

bool TSQLResolver::Apply(TDataSet& dataSet, TUpdateKind kind, const TResolveRequest& request,
                         TIBUpdateSQL& executor)
{
    QString sql = BuildSQL(dataSet, kind, request);
    if (sql.isEmpty())
        return false;
    TDataSet* previous = executor.DataSet();
    executor.SetDataSet(&dataSet);
    executor.SetSQL(kind, sql);
    try {
        executor.Apply(kind);
    } catch (...) {
        executor.SetDataSet(previous);
        throw;
    }
    executor.SetDataSet(previous);
    return true;
}
