#include "platform/data/SQLResolver.h"

#include "platform/data/IBUpdateSQL.h"
#include "platform/rtl/Variants.h"

#include <vector>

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
// `changed` holds, when given, FieldChanged of every data field.
QString WhereClause(TDataSet& dataSet, const TResolveRequest& request, const std::vector<char>* changed = nullptr)
{
    QStringList keys = KeyNames(dataSet, request);
    TUpdateMode mode = keys.isEmpty() ? TUpdateMode::upWhereAll : request.UpdateMode;
    QString text = QStringLiteral("where") + kLineEnd;
    for (qsizetype k = 0; k < keys.size(); ++k) {
        const QString& name = dataSet.FieldByName(keys[k]).FieldName;
        if (k)
            text += QLatin1String(" and") + kLineEnd;
        text += u' ' + name + QLatin1String(" = :OLD_") + name;
    }
    if (!keys.isEmpty())
        text += kLineEnd;
    if (mode == TUpdateMode::upWhereKeyOnly)
        return text;
    bool first = keys.isEmpty();
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField& field = dataSet.Field(i);
        if (!IsDataField(field) || !(field.ProviderFlags & pfInWhere) || field.IsBlob())
            continue;
        if (mode == TUpdateMode::upWhereChanged && !(changed ? (*changed)[i] : TSQLResolver::FieldChanged(field)))
            continue;
        if (IsKey(keys, field))
            continue;
        text += first ? QLatin1String(" ") : QLatin1String(" and ");
        if (VarIsClear(field.OldValue()))
            text += field.FieldName + QLatin1String(" IS NULL");
        else
            text += field.FieldName + QLatin1String(" = :OLD_") + field.FieldName;
        text += kLineEnd;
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
        // Whether each data field changed, read once for the set list and the where clause.
        std::vector<char> changed(dataSet.FieldCount(), 0);
        QString sets;
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            const TField& field = dataSet.Field(i);
            if (!IsDataField(field))
                continue;
            changed[i] = FieldChanged(field);
            if (!(field.ProviderFlags & pfInUpdate) || !changed[i])
                continue;
            if (request.ExcludeFromSet && request.ExcludeFromSet(field))
                continue;
            if (!sets.isEmpty())
                sets += u',';
            sets += field.FieldName + QLatin1String(" = :") + field.FieldName + kLineEnd;
        }
        if (sets.isEmpty())
            return QString();
        return QLatin1String("update ") + request.TableName + QLatin1String(" set") + kLineEnd + sets
               + WhereClause(dataSet, request, &changed);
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
        // Appended in place: a save of many rows builds this text once per row.
        qsizetype size = request.TableName.size() + 32;
        for (const QString& name : names)
            size += 2 * name.size() + 8;
        QString text;
        text.reserve(size);
        text += QLatin1String("insert into ");
        text += request.TableName;
        text += QLatin1String(" (");
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (i)
                text += u',';
            text += names[i];
            text += kLineEnd;
        }
        text += QLatin1String(") values (");
        text += kLineEnd;
        for (qsizetype i = 0; i < names.size(); ++i) {
            text += i ? QLatin1String(",:") : QLatin1String(":");
            text += names[i];
            text += kLineEnd;
        }
        text += u')';
        text += kLineEnd;
        return text;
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
