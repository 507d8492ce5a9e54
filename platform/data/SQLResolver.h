#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/data/DataSet.h"

class TIBUpdateSQL;

// How the where clause of a modify or delete finds the row.
enum class TUpdateMode {
    upWhereAll,      // keys and every where field as read
    upWhereChanged,  // keys and the changed where fields as read
    upWhereKeyOnly   // keys only
};

struct TResolveRequest {
    QString TableName;
    QStringList KeyFields;  // empty: the fields flagged pfInKey; none: every where field
    TUpdateMode UpdateMode = TUpdateMode::upWhereChanged;
    std::function<bool(const TField&)> ExcludeFromSet;  // fields a modify never writes
};

// Writes one cached change of a data set to one table with statements built from the record
// itself: the changed columns of a modify, the columns holding a value of an insert, and a
// delete; values always travel as parameters (":x" new value, ":OLD_x" value as read).
class TSQLResolver {
public:
    // A field changed in the record being applied: it has a new value that differs from the old.
    static bool FieldChanged(const TField& field);
    // The statement text, or an empty text when a modify has nothing to write.
    static QString BuildSQL(TDataSet& dataSet, TUpdateKind kind, const TResolveRequest& request);
    // Writes the record the data set is applying; false when a modify had nothing to write.
    // A modify or delete that matches no row raises ELostUpdateError (through the update object).
    static bool Apply(TDataSet& dataSet, TUpdateKind kind, const TResolveRequest& request,
                      TIBUpdateSQL& executor);
};
