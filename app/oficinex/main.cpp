// Oficinex, for now: reads the station's database location and the installation's database login,
// connects and tells what it found.

#include "platform/ib/DatabaseLogin.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

void Print(const QString& text) { std::fprintf(stdout, "%s\n", text.toUtf8().constData()); }

// The folder of vd_config.ini: the executable's, else the current one.
QString ConfigFolder()
{
    for (const QString& folder : {QCoreApplication::applicationDirPath(), QDir::currentPath()}) {
        if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("vd_config.ini"))))
            return folder;
    }
    throw Exception(QStringLiteral("Arquivo de configurações (vd_config.ini) não encontrado"));
}

// The "key=value" lines of one section, keys in lower case.
QHash<QString, QString> ReadSection(const QString& path, const QString& section)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Arquivo de configurações (vd_config.ini) não encontrado"));
    QHash<QString, QString> values;
    bool inSection = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith(u'[')) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int equals = line.indexOf(u'=');
        if (inSection && equals > 0)
            values.insert(line.left(equals).trimmed().toLower(), line.mid(equals + 1).trimmed());
    }
    return values;
}

int Run()
{
    const QString folder = ConfigFolder();
    const auto location = ReadSection(QDir(folder).filePath(QStringLiteral("vd_config.ini")),
                                      QStringLiteral("Data Location"));
    const QString server = location.value(QStringLiteral("servername"));
    const QString path = location.value(QStringLiteral("vendaria"));
    // No server: the file is opened with the embedded engine.
    const QString databaseName = server.isEmpty() ? path : server + u':' + path;

    TIBDatabase database;
    database.DatabaseName = databaseName;
    database.Params = TDatabaseLogin::Load(QDir(folder).filePath(TDatabaseLogin::FileName())).Params();
    Print(QStringLiteral("Conectando ao Banco de Dados %1").arg(databaseName));
    database.Open();

    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait,read"));
    transaction.StartTransaction();

    // A few tables of the shop, those the database has.
    TIBSQL exists(&database, &transaction);
    exists.SetSQL(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = :nome"));
    for (const char* table : {"TABPARAM", "CADEMP", "USUARIOS", "CLIENTES", "VEICULOS", "PRODUTOS", "PEDIDOS"}) {
        const QString name = QLatin1String(table);
        exists.ParamByName(QStringLiteral("nome")).SetAsString(name);
        exists.ExecQuery();
        if (exists.Fields()[0].AsInteger() == 0)
            continue;
        // The name is one of the fixed list above, never input.
        TIBSQL count(&database, &transaction);
        count.SetSQL(QStringLiteral("select count(*) from %1").arg(name));
        count.ExecQuery();
        Print(QStringLiteral("  %1: %2 registros").arg(name).arg(count.Fields()[0].AsInt64()));
    }
    transaction.Commit();
    database.Close();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        return Run();
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", error.Message().toUtf8().constData());
        return 1;
    }
}
