/*
 * Builds a throwaway shop database in a temporary folder and offers its path, server name and
 * login, with two helpers that run a script or read one value. The constructor creates the file,
 * runs the schema scripts, seeds the rows and then sets the passwords in a transaction of its own;
 * the destructor drops the database. Each helper opens its own connection, so it sees only what
 * the program has committed. Callers check Available() first, because the constructor cannot do
 * without a server login.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

#include "core/text/kwFunc.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "tests/support/TestDatabase.h"

// A fresh shop database on the local Firebird server (the program always reaches its database
// through a server), made from db/schema with a company, its parameters at the program's
// version, and three users: SUPERVISOR (1, every service right), FERNANDA (2, no right on quotes)
// and ANTIGO (3, inactive). Dropped with the object.
class TServerDatabase {
public:
    // An empty login list stands for no server; nothing is contacted to find out.
    static bool Available() { return !TestDatabase::ServerLoginParams().isEmpty(); }

    TServerDatabase(int verMajor, int verMinor, int verBuild)
    {
        // The server runs as its own user: the folder must let it in.
        QFile::setPermissions(dir_.path(), QFileDevice::Permissions(0x7777));
        path_ = dir_.filePath(QStringLiteral("oficina.fdb"));
        TIBDatabase database;
        database.DatabaseName = Name();
        database.Params = Login();
        database.CreateDatabase();
        const QDir schema(TestDatabase::SourceDir() + QStringLiteral("/db/schema"));
        TIBScript script(&database);
        // The scripts run in file-name order, so one that needs a table must sort after the one
        // that creates it.
        for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(schema.filePath(file));
        // The three arg calls fill %1 to %3 in order: with 1, 4 and 7 the TABPARAM row holds
        // version 1.4.7. ASENHA stays null here and is filled by the update further down.
        QString seed = QStringLiteral(
            "insert into CADEMP (ACODEMP, ARAZAOSOCIAL, ANOMEFANTASIA, SIGLA) values (1, 'AUTO CENTER MODELO LTDA', "
            "'AUTO CENTER MODELO', 'ACM');\n"
            "insert into TABPARAM (ACODEMPRESA, COD_CLIENTE, TEMA_SISTEMA, VER_MAJOR, VER_MINOR, VER_BUILD, "
            "OBSGARANTIA_OS) values ('1', 0, 0, %1, %2, %3, 'Garantia de 90 dias');\n"
            "insert into ESTACOES (ID, SETOR_ID, ULT_CUPOM_NF) values (1, 1, 0);\n"
            "insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ASENHA, LSUPERVISOR, ACODEMPRESA, INATIVO, TIPO) "
            "values (1, 'SUPERVISOR', null, 'T', '1', 'F', 'U');\n"
            "insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ASENHA, LSUPERVISOR, ACODEMPRESA, INATIVO, TIPO) "
            "values (2, 'FERNANDA', null, 'F', '1', 'F', 'U');\n"
            "insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ASENHA, LSUPERVISOR, ACODEMPRESA, INATIVO, TIPO) "
            "values (3, 'ANTIGO', null, 'F', '1', 'T', 'U');\n")
                           .arg(verMajor)
                           .arg(verMinor)
                           .arg(verBuild);
        // User 1 gets five permission rows and user 2 only three, without S_ORCAMENTO and
        // S_APROV_ORCA; user 3 gets none. The values go in by position, so a change to the column
        // order of TABPERM breaks these inserts.
        for (const char* codigo : {"S_ORCAMENTO", "S_ORDEM_SERV", "S_GARANTIA", "S_APROV_ORCA", "S_CON_CLIENTE"})
            seed += QStringLiteral("insert into TABPERM values (1, '%1', 'T', 'T', 'T', 'T', 'T', 'T');\n")
                        .arg(QLatin1String(codigo));
        for (const char* codigo : {"S_ORDEM_SERV", "S_GARANTIA", "S_CON_CLIENTE"})
            seed += QStringLiteral("insert into TABPERM values (2, '%1', 'T', 'T', 'T', 'T', 'T', 'T');\n")
                        .arg(QLatin1String(codigo));
        // The commit goes with the seed, so that the rows are there for the separate transaction
        // that updates them.
        script.ExecuteScript(seed + QStringLiteral("commit;\n"));
        // The scrambled passwords go in as parameters: any character may appear in them.
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(&database);
        transaction.StartTransaction();
        {
            // The inner block destroys the statement before its transaction is committed and the
            // connection closed.
            TIBSQL update(&database, &transaction);
            update.SetSQL(QStringLiteral("update USUARIOS set ASENHA = :senha where ACODUSUARIO = :codigo"));
            // These are the clear passwords that a test types at the logon; the table receives
            // their scrambled form. The SQL is set once and run three times with new parameters.
            const std::pair<int, const char*> senhas[] = {{1, "1234"}, {2, "4321"}, {3, "9999"}};
            for (const auto& [codigo, senha] : senhas) {
                update.ParamByName(QStringLiteral("senha")).SetAsString(ScrambleStr(QLatin1String(senha)));
                update.ParamByName(QStringLiteral("codigo")).SetAsInteger(codigo);
                update.ExecQuery();
            }
        }
        transaction.Commit();
        database.Close();
    }

    ~TServerDatabase()
    {
        // An exception that left a destructor would end the process, so a failed drop is swallowed
        // here.
        try {
            TIBDatabase database;
            database.DatabaseName = Name();
            database.Params = Login();
            database.Open();
            database.DropDatabase();
        } catch (...) {
            // The folder goes away anyway.
        }
    }

    QString Path() const { return path_; }
    // The host prefix makes the Firebird client go through the server instead of opening the file
    // itself.
    QString Name() const { return QStringLiteral("localhost:") + path_; }
    static QStringList Login() { return TestDatabase::ServerLoginParams(); }

    void Run(const QString& script) const
    {
        TIBDatabase database;
        database.DatabaseName = Name();
        database.Params = Login();
        database.Open();
        TIBScript(&database).ExecuteScript(script);
        database.Close();
    }

    // The first column of the first row, as another station sees it; invalid when no row.
    QVariant Scalar(const QString& sql) const
    {
        TIBDatabase database;
        database.DatabaseName = Name();
        database.Params = Login();
        database.Open();
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(&database);
        transaction.StartTransaction();
        QVariant value;
        {
            // The value is copied into the variant while the query is still open, so it outlives
            // the query, the transaction and the connection.
            TIBSQL query(&database, &transaction);
            query.SetSQL(sql);
            query.ExecQuery();
            if (!query.Eof())
                value = query.Fields()[0].AsVariant();
            query.Close();
        }
        transaction.Commit();
        database.Close();
        return value;
    }

private:
    // Members are destroyed after the destructor's body, so the folder is removed only once the
    // database in it has been dropped.
    QTemporaryDir dir_;
    QString path_;
};
