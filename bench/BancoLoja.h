#pragma once

// The shop database the order benchmarks stand on: a new file made from the project's schema and
// filled by the bench's own script, then opened as the program's global connection with a station
// file of the bench's choosing.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"

namespace bench {

inline QStringList ParametrosBanco()
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
}

// Creates `path` with every schema file in name order, then runs `scripts` in turn.
inline void CriarBancoDoEsquema(const QString& path, const QStringList& scripts)
{
    TIBDatabase database;
    database.DatabaseName = path;
    database.Params = ParametrosBanco();
    database.CreateDatabase();
    TIBScript script(&database);
    const QDir schema(QStringLiteral(OFICINEX_SOURCE_DIR "/db/schema"));
    for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        script.ExecuteFile(schema.filePath(file));
    for (const QString& texto : scripts)
        script.ExecuteScript(texto);
}

// Writes the station file into `dir`, opens `path` as the global connection in company "1".
inline void AbrirConexaoGlobal(const QTemporaryDir& dir, const QString& path, const QByteArray& estacao)
{
    ConfigFileName = dir.filePath(QStringLiteral("vd_config.ini"));
    QFile station(ConfigFileName);
    station.open(QIODevice::WriteOnly);
    station.write(estacao);
    station.close();
    TConnection::SetLoginParams(ParametrosBanco());
    DatabaseServer.clear();
    DatabasePath = path;
    auto connection = std::make_unique<TConnection>();
    connection->SetDatabaseName(path);
    connection->Open();
    SetGlobalConnection(std::move(connection));
    SetCodEmpresaAtualProvider([] { return QVariant(QStringLiteral("1")); });
}

// The first column of the first row of `sql`, trimmed.
inline QString Escalar(TIBDatabase& database, TIBTransaction& transaction, const QString& sql)
{
    TIBSQL query(&database, &transaction);
    query.SetSQL(sql);
    query.ExecQuery();
    const QString value = query.Fields()[0].AsTrimString();
    query.Close();
    return value;
}

}  // namespace bench
