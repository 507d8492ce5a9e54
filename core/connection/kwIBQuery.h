#pragma once

#include <QString>
#include <QStringList>

#include "platform/data/IBQuery.h"

// The query of every business module: its SELECT is composed from parts by BuildSQL. The parts hold
// column names, tables and conditions with ":name" parameters; values always go in as parameters.
class TkwIBQuery : public TIBQuery {
public:
    explicit TkwIBQuery(TIBDatabase* database = nullptr, TIBTransaction* transaction = nullptr)
        : TIBQuery(database, transaction) {}

    QString SelectFields = QStringLiteral("*");
    bool Distinct = false;
    QString Table;        // the FROM text, with aliases and joins when needed
    QStringList Where;    // one condition per entry
    QString GroupBy;
    QString Having;
    QString OrderBy;

    // "(a) AND (b)"; empty without conditions.
    QString GetWhereText() const;
    // Rewrites the statement from the parts, one clause per line (which closes the query).
    void BuildSQL();
};
