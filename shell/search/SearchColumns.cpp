/*
 * Keeps the column layout of a search grid in a JSON file and reconciles it with the columns the
 * dialog was designed with. LoadColumns reads and filters the file, MergeColumns combines the
 * outcome with the design, and SaveColumns writes the same four keys that LoadColumns reads.
 * Fields are matched by name without regard to case, mostly through IndexOfColumn.
 */
#include "shell/search/SearchColumns.h"

#include <QFile>
#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

namespace {

// Names of different lengths never match: the case-blind comparison is left for the few alike.
bool SameFieldName(const QString& a, const QString& b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

int IndexOfColumn(const TSearchColumns& columns, const QString& fieldName)
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (SameFieldName(columns[i].FieldName, fieldName))
            return static_cast<int>(i);
    return -1;
}

QString ColumnsFileName(const QString& formName)
{
    // A name of six characters or fewer leaves just ".col".
    return formName.mid(6) + QStringLiteral(".col");
}

bool LoadColumns(const QString& fileName, const QStringList& allowed, TSearchColumns& columns)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Broken JSON gives a null document, so it also ends here, with `columns` untouched. An object
    // without a "columns" array passes and gives an empty list.
    if (!document.isObject())
        return false;
    TSearchColumns read;
    for (const QJsonValue& item : document.object().value(QStringLiteral("columns")).toArray()) {
        const QJsonObject entry = item.toObject();
        TSearchColumn column;
        column.FieldName = entry.value(QStringLiteral("field")).toString().trimmed();
        column.Title = entry.value(QStringLiteral("title")).toString();
        // A missing width becomes 64, -5 becomes 0 and 9000 becomes 4000.
        column.Width = std::clamp(entry.value(QStringLiteral("width")).toInt(64), 0, 4000);
        column.Visible = entry.value(QStringLiteral("visible")).toBool(true);
        // A layout names result fields only; anything else (an expression, a stray name) is dropped.
        if (column.FieldName.isEmpty() || IndexOfColumn(read, column.FieldName) >= 0)
            continue;
        if (!allowed.isEmpty() && !allowed.contains(column.FieldName, Qt::CaseInsensitive))
            continue;
        read.push_back(column);
    }
    columns = std::move(read);
    return true;
}

void SaveColumns(const QString& fileName, const TSearchColumns& columns)
{
    QJsonArray list;
    for (const TSearchColumn& column : columns)
        list.append(QJsonObject{{QStringLiteral("field"), column.FieldName},
                                {QStringLiteral("title"), column.Title},
                                {QStringLiteral("width"), column.Width},
                                {QStringLiteral("visible"), column.Visible}});
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("columns"), list}}).toJson();
    if (QString erro; !WriteWholeFile(fileName, bytes, &erro))
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, erro));
}

// The user's order, titles and widths win over the design. With design A, B, C and loaded C, X, A
// the result is C, A, B: X is unknown and dropped, B is added at the end. An empty design accepts
// the loaded list as it is.
TSearchColumns MergeColumns(const TSearchColumns& design, const TSearchColumns& loaded)
{
    TSearchColumns merged;
    for (const TSearchColumn& column : loaded)
        if (design.empty() || IndexOfColumn(design, column.FieldName) >= 0)
            merged.push_back(column);
    // Runs second, since it adds only what the loaded columns have not already supplied.
    for (const TSearchColumn& column : design)
        if (IndexOfColumn(merged, column.FieldName) < 0)
            merged.push_back(column);
    return merged;
}
