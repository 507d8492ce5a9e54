/*
 * Gathers the whole script list before creating the database, so a missing folder throws while
 * nothing exists yet. The scripts then run over one connection in list order, schema first and
 * demo after it. Progress, when set, gets a text before each stage and one at the end.
 */
#include "app/oficinex-db/DatabaseTool.h"

#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBScript.h"

#include <QDir>

void TDatabaseTool::Report(const QString& text) const
{
    if (Progress)
        Progress(text);
}

void TDatabaseTool::Create(const QString& databaseName, bool withDemo)
{
    QStringList folders{QStringLiteral("schema")};
    if (withDemo)
        folders << QStringLiteral("demo");
    QStringList files;
    for (const QString& folder : folders) {
        const QDir dir(QDir(DbDir).filePath(folder));
        if (!dir.exists())
            throw EIBClientError(QStringLiteral("Pasta de scripts não encontrada: %1").arg(dir.path()));
        // Names sort as text within a folder, so 10_x.sql would run before 2_x.sql; numbered
        // scripts need leading zeros to keep their order.
        for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            files << dir.filePath(file);
    }

    TIBDatabase database;
    database.DatabaseName = databaseName;
    database.Params = LoginParams;
    // This must be in Params before CreateDatabase, because the cache size is given to the engine
    // with the creation request.
    if (CachePages > 0)
        database.Params << QStringLiteral("page_buffers=%1").arg(CachePages);
    Report(QStringLiteral("Criando o banco de dados %1").arg(databaseName));
    database.CreateDatabase();
    try {
        TIBScript script(&database);
        for (const QString& file : files) {
            Report(QStringLiteral("Executando %1").arg(QDir(DbDir).relativeFilePath(file)));
            script.ExecuteFile(file);
        }
    } catch (...) {
        try {
            database.DropDatabase();
        } catch (const std::exception&) {
            // The first error is the one to report.
        }
        throw;
    }
    database.Close();
    Report(QStringLiteral("Banco de dados criado"));
}
