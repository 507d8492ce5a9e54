#pragma once

#include <QString>
#include <QVariant>

#include "platform/data/DataSet.h"
#include "platform/data/IBQuery.h"

class TIBUpdateSQL;

// Writes one cached change of a data set to one table, with the statement built from the row:
// a modify sets the changed columns and finds the row by its keys and the changed columns as read;
// an insert writes the columns holding a value; a delete finds the row the same way as a modify.
// Called from a query's update-record event, once per cached change.
class TTableDataUpdater {
public:
    TTableDataUpdater() = delete;

    // exclusion: a text naming columns a modify never writes ("ID,UPDATED"); a field whose name
    // occurs anywhere in it is left out. keyNames: one key column name or a list of them.
    // A modify or delete that finds no row raises ELostUpdateError; the change stays cached.
    static void UpdateRecord(const QString& tableName, TDataSet& dataSet, const QString& exclusion,
                             const QVariant& keyNames, TUpdateAction& updateAction, TUpdateKind updateKind);
    // The same through the caller's update object, which keeps each statement text prepared: a
    // module that writes many rows of one shape prepares the statement once.
    static void UpdateRecord(const QString& tableName, TDataSet& dataSet, const QString& exclusion,
                             const QVariant& keyNames, TUpdateAction& updateAction, TUpdateKind updateKind,
                             TIBUpdateSQL& executor);

    // The statement UpdateRecord would run; empty when a modify changed nothing.
    static QString BuildSQL(const QString& tableName, TDataSet& dataSet, const QString& exclusion,
                            const QVariant& keyNames, TUpdateKind updateKind);
};
