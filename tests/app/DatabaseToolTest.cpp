/*
 * Runs the database tool as a separate process and judges it by its exit code, its error text and
 * the file it leaves. One test creates a database, then attaches to it from this process and reads
 * the page cache size back from the engine. The other passes page counts that are not positive
 * numbers and expects a refusal with no file made. Both work in a temporary folder that goes away
 * with the test.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"

namespace {

int RunTool(const QStringList& arguments, QString* errors = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral(OFICINEX_DB_TOOL), arguments);
    tool.waitForFinished(300000);
    if (errors)
        *errors = QString::fromUtf8(tool.readAllStandardError());
    // A crash gives -1, which matches neither of the codes the tests expect, 0 and 2.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// The page cache an attachment to the database gets from the embedded engine.
int PageBuffers(const QString& path)
{
    TIBDatabase database;
    database.DatabaseName = path;
    database.Params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
    database.Open();
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    TIBSQL query(&database, &transaction);
    // The table has a single row, about the attached database, so the first field read is the
    // answer.
    query.SetSQL(QStringLiteral("select mon$page_buffers from mon$database"));
    query.ExecQuery();
    const int pages = query.Fields()[0].AsInteger();
    query.Close();
    transaction.Commit();
    database.Close();
    return pages;
}

}  // namespace

// The embedded engine keeps one cache per database, sized by the database itself: the tool writes
// the size there, so every attachment gets it (the engine's own is 2,048 pages).
TEST(DatabaseTool, NewDatabaseCarriesItsPageCache)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("oficina.fdb"));
    QString errors;
    ASSERT_EQ(RunTool({QStringLiteral("create"), path, QStringLiteral("--cache-pages"), QStringLiteral("3000")}, &errors),
              0)
        << errors.toStdString();
    EXPECT_EQ(PageBuffers(path), 3000);
}

TEST(DatabaseTool, CachePagesThatAreNoCountAreRefusedBeforeCreating)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("oficina.fdb"));
    for (const char* pages : {"0", "-5", "muitas"}) {
        SCOPED_TRACE(pages);
        QString errors;
        EXPECT_EQ(RunTool({QStringLiteral("create"), path, QStringLiteral("--cache-pages"), QLatin1String(pages)}, &errors),
                  2);
        EXPECT_TRUE(errors.contains(QStringLiteral("--cache-pages pede um número de páginas maior que zero")))
            << errors.toStdString();
        // The three runs share one path, so a file left by one of them would fail the later ones
        // too.
        EXPECT_FALSE(QFile::exists(path));
    }
}
