#pragma once

#include <QString>
#include <QStringList>

class TIBDatabase;

// Runs a DDL/DML script: statements end with the terminator (";" unless "SET TERM" changes it),
// comments are skipped, "COMMIT;" commits. Each statement runs in its own transaction unit that
// commits after it, so DDL is visible to the next statement.
class TIBScript {
public:
    explicit TIBScript(TIBDatabase* database) : database_(database) {}

    static QStringList SplitStatements(const QString& script);  // without SET TERM lines
    void ExecuteScript(const QString& script);
    void ExecuteFile(const QString& path);

private:
    TIBDatabase* database_;
};
