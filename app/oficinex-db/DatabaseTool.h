#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Creates a database from the schema scripts of db/schema (in file-name order) and, on request,
// loads the demo data of db/demo.
class TDatabaseTool {
public:
    QString DbDir;               // the folder holding schema/ and demo/
    QStringList LoginParams;     // user_name, password, lc_ctype
    // The engine's page cache written in the new database: the embedded engine and a server with
    // one cache per database take it from there, not from the connection (0 leaves the engine's own).
    int CachePages = 0;
    std::function<void(const QString&)> Progress;

    // A database that fails half-way is dropped, so no half-made file is left behind.
    void Create(const QString& databaseName, bool withDemo);

private:
    void Report(const QString& text) const;
};
