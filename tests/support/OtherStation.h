#pragma once

#include <QString>
#include <QVariant>

class TestDatabase;

// What another station does and sees: each call uses a connection and a transaction of its own
// and commits, so only committed rows are read.

// Runs a script (it commits what it writes with its own "commit;").
void OtherStationRun(const TestDatabase& database, const QString& script);
// The first column of the first row; an invalid QVariant when there is no row.
QVariant OtherStationScalar(const TestDatabase& database, const QString& sql);
