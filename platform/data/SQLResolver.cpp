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

// Whether a field's value as read is Null (or there is none): from the store while a record is
// written, without building the value.
bool OldIsClear(TDataSet& dataSet, const TField& field)
{
    int cur = -1, base = -1;
    const int col = field.Index();
    if (dataSet.ApplyRows(cur, base) && col >= 0 && col < dataSet.Store().ColumnCount())
        return base < 0 || dataSet.Store().Kind(col) == TStoreKind::None || dataSet.Store().IsNull(base, col);
    return VarIsClear(field.OldValue());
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
        if (OldIsClear(dataSet, field))
            text += field.FieldName + QLatin1String(" IS NULL");
        else
            text += field.FieldName + QLatin1String(" = :OLD_") + field.FieldName;
        text += kLineEnd;
        first = false;
    }
    return text;
}

// Whether each data field changed in the record being applied.
std::vector<char> ChangedFields(TDataSet& dataSet)
{
    std::vector<char> changed;
    if (dataSet.ChangedFields(changed)) {
        for (int i = 0; i < dataSet.FieldCount(); ++i)
            changed[i] = changed[i] && IsDataField(dataSet.Field(i));
        return changed;
    }
    changed.assign(dataSet.FieldCount(), 0);
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField& field = dataSet.Field(i);
        if (IsDataField(field))
            changed[i] = TSQLResolver::FieldChanged(field);
    }
    return changed;
}

QString ModifyText(TDataSet& dataSet, const TResolveRequest& request, const std::vector<char>& changed)
{
    QString sets;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField& field = dataSet.Field(i);
        if (!changed[i] || !(field.ProviderFlags & pfInUpdate))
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

// What a modify's text depends on besides the table: the keys, and per column that the text names
// its name, whether it is written and how it finds the row (by its value as read, or as Null). Rows
// of one shape share one text. Finding the row by every column, the text names each column the
// where clause may hold; by the changed ones, each changed column. Empty without keys: the text
// then depends on every column, and none is kept.
QString ModifyShape(TDataSet& dataSet, const TResolveRequest& request, const std::vector<char>& changed)
{
    const QStringList keys = KeyNames(dataSet, request);
    if (keys.isEmpty())
        return QString();
    const bool byAll = request.UpdateMode == TUpdateMode::upWhereAll;
    QString shape;
    shape.reserve(request.TableName.size() + (byAll ? 16 * dataSet.FieldCount() : 96));
    shape += request.TableName;
    shape += u'\n';
    for (const QString& key : keys) {
        shape += key;
        shape += u',';
    }
    shape += byAll ? u'A' : request.UpdateMode == TUpdateMode::upWhereKeyOnly ? u'K' : u'C';
    // Per column named its name, then its two marks and the line's end in one piece.
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const TField& field = dataSet.Field(i);
        bool where = false;
        if (byAll)
            where = IsDataField(field) && (field.ProviderFlags & pfInWhere) && !field.IsBlob() && !IsKey(keys, field);
        else if (!changed[i])
            continue;
        else
            where = request.UpdateMode == TUpdateMode::upWhereChanged && (field.ProviderFlags & pfInWhere) && !field.IsBlob();
        const bool set = changed[i] && (field.ProviderFlags & pfInUpdate)
                         && !(request.ExcludeFromSet && request.ExcludeFromSet(field));
        if (!set && !where && !changed[i])
            continue;
        const char16_t marks[3] = {set ? u'S' : u'-', !where ? u'-' : OldIsClear(dataSet, field) ? u'N' : u'W', u'\n'};
        shape += field.FieldName;
        shape.append(reinterpret_cast<const QChar*>(marks), 3);
    }
    return shape;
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
    case TUpdateKind::ukModify:
        return ModifyText(dataSet, request, ChangedFields(dataSet));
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
    QString sql;
    if (kind == TUpdateKind::ukModify) {
        const std::vector<char> changed = ChangedFields(dataSet);
        const QString shape = ModifyShape(dataSet, request, changed);
        QHash<QString, QString>& texts = executor.BuiltTexts();
        const auto kept = shape.isEmpty() ? texts.constEnd() : texts.constFind(shape);
        if (kept != texts.constEnd()) {
            sql = *kept;
        } else {
            sql = ModifyText(dataSet, request, changed);
            if (!shape.isEmpty())
                texts.insert(shape, sql);
        }
    } else {
        sql = BuildSQL(dataSet, kind, request);
    }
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
