/*
 * Gives a test a freshly seeded database with the program's global objects opened on it, and
 * captures what is logged or sent to the error box meanwhile. Seeding goes through connections
 * that commit on their own, so the rows are already there when the global connection opens. SetUp
 * builds connection, configuration, companies and users in that order, and TearDown frees them in
 * reverse. The log recorder is static and outlives the tests, so SetUp empties it; the database
 * and the error list belong to the fixture object and go with it.
 */
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <ostream>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/email/CryptService.h"
#include "core/logger/Appender.h"
#include "core/logger/LogLevel.h"
#include "core/logger/Logger.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "core/text/kwFunc.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/eventlog/uEventos.h"
#include "shell/users/dmUsuarios.h"
#include "tests/support/GlobalConnection.h"
#include "tests/support/OtherStation.h"
#include "tests/support/TestDatabase.h"

// GoogleTest finds this overload by argument-dependent lookup, so a failed comparison prints the
// quoted text instead of the library's generic rendering of the type.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Every log line of the process logger, "LEVEL message", kept for the running test.
class TRecordingAppender : public TCustomAppender {
public:
    // The recorder takes no settings; its threshold is set in code by SetUp.
    void Configure(const IConfigurationPtr&) override {}
    // Copies and clears under one lock, so a line logged by another thread between the two steps
    // cannot be lost.
    QStringList Take()
    {
        std::lock_guard lock(mutex_);
        QStringList lines = lines_;
        lines_.clear();
        return lines;
    }

protected:
    // Joins level and message into one string, so a test can compare both at once. The lock lets
    // one thread log while another calls Take.
    void Append(const ILoggingEvent& event) override
    {
        std::lock_guard lock(mutex_);
        lines_ << LogLevelToStr(event.GetLevel()) + QStringLiteral(" ") + event.GetMessage();
    }

private:
    std::mutex mutex_;
    QStringList lines_;
};

// A shop of two companies with users, groups, salespeople and one run registered in
// mon_attachments; the global connection, parameters, current company (1) and an empty users
// module as at start-up; station 3.
class ShellFixture : public ::testing::Test {
protected:
    // Must match the ID that SetUp writes to the station file.
    static constexpr int kEstacao = 3;
    // Must match the MON_ATTACHMENTS row in the seed script.
    static constexpr int kAttachment = 1;

    void SetUp() override
    {
        // One directory serves the whole process; opening the file with WriteOnly truncates it, so
        // the next SetUp starts from clean contents.
        static QTemporaryDir stationDir;
        ASSERT_TRUE(stationDir.isValid());
        ConfigFileName = stationDir.filePath(QStringLiteral("vd_config.ini"));
        QFile station(ConfigFileName);
        ASSERT_TRUE(station.open(QIODevice::WriteOnly));
        station.write("[Estacao]\nID=3\n");
        station.close();

        database_ = std::make_unique<TestDatabase>();
        // Decided before OpenGlobalConnection, which chooses between server and direct file by
        // asking Served().
        if (!servidor_.isEmpty())
            database_->ServeThrough(servidor_);
        // Tests rely on these codes: 3 is an inactive supervisor, 4 belongs to company 2 and has
        // no password, 5 has only the LSUPERVISORDECX flag, and 10 and 11 are groups that both
        // hold user 2. The generator stands at 20, so the first generated user code is 21.
        Exec(QStringLiteral(R"(
            insert into CADEMP (ACODEMP, ARAZAOSOCIAL, SIGLA, COD_MUNICIPIO) values (1, 'OFICINA UM LTDA', 'OU', '2304400');
            insert into CADEMP (ACODEMP, ARAZAOSOCIAL, SIGLA) values (2, 'OFICINA DOIS LTDA', '  ');
            insert into CNAE (ID, CODIGO, DESCRICAO) values (1, '4520001', 'Manutenção mecânica');
            insert into CNAE (ID, CODIGO, DESCRICAO) values (2, '4530703', 'Peças novas');
            insert into EMPRESAS_CNAE (ACODEMP, CNAE_ID, PRINCIPAL) values (1, 1, 'T');
            insert into EMPRESAS_CNAE (ACODEMP, CNAE_ID, PRINCIPAL) values (1, 2, 'F');
            insert into EMPRESAS_CNAE (ACODEMP, CNAE_ID, PRINCIPAL) values (2, 1, 'T');
            insert into TABPARAM (ACODEMPRESA, COD_CLIENTE, TEMA_SISTEMA) values ('1', 0, 0);
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ACODEMPRESA, TIPO) values (0, 'ADMIN', '1', 'U');
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ACODEMPRESA, TIPO, LSUPERVISOR, AEMAIL)
              values (1, 'SUPERVISOR', '1', 'U', 'T', 'supervisor@oficina.com.br');
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ACODEMPRESA, TIPO, AEMAIL)
              values (2, 'FERNANDA', '1', 'U', 'fernanda@oficina.com.br');
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ACODEMPRESA, TIPO, LSUPERVISOR, INATIVO)
              values (3, 'ANTIGO', '1', 'U', 'T', 'T');
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ACODEMPRESA, TIPO) values (4, 'VISITANTE', '2', 'U');
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ACODEMPRESA, TIPO, LSUPERVISORDECX)
              values (5, 'CAIXA', '1', 'U', 'T');
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ACODEMPRESA, TIPO, LSUPERVISOR)
              values (10, 'BALCAO', '1', 'G', 'T');
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ACODEMPRESA, TIPO) values (11, 'OFICINA', '1', 'G');
            insert into USUARIOS_GRUPOS (USUARIO_ID, GRUPO_ID) values (2, 10);
            insert into USUARIOS_GRUPOS (USUARIO_ID, GRUPO_ID) values (2, 11);
            set generator USUARIOS_IDGEN to 20;
            insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, ATIPO_VENDEDOR, INATIVO, ASENHA)
              values (1, '1', 'JOAO', 'V', 'F', 'NONE');
            insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, ATIPO_VENDEDOR, INATIVO, ASENHA)
              values (2, '1', 'MARIA', 'V', 'T', 'NONE');
            insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, ATIPO_VENDEDOR, INATIVO)
              values (3, '1', 'CARLOS', 'C', 'F');
            insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, ATIPO_VENDEDOR, INATIVO)
              values (4, '1', 'BRUNO', 'C', 'T');
            insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, ATIPO_VENDEDOR, INATIVO)
              values (5, '2', 'PEDRO', 'V', 'F');
            insert into MON_ATTACHMENTS (MON_ATTACHMENT_ID) values (1);
            commit;
        )"));
        // Passwords in their stored forms.
        SetSenhaUsuario(0, QStringLiteral("0000"));
        SetSenhaUsuario(1, QStringLiteral("1234"));
        SetSenhaUsuario(2, QStringLiteral("4321"));
        SetSenhaUsuario(3, QStringLiteral("9999"));
        SetSenhaUsuario(5, QStringLiteral("caixa12345"));
        SetSenhaUsuario(10, QStringLiteral("1234"));
        // Salespeople keep an MD5 digest, unlike users, whose passwords go through ScrambleStr.
        SetScalar(QStringLiteral("update VENDEDORES set ASENHA = :v where ACODVENDEDOR = 1"), TCryptService::MD5("abc"));
        // Forces lower-case hex digits, whatever case MD5 returns, so a check of this row must
        // cope with that form.
        SetScalar(QStringLiteral("update VENDEDORES set ASENHA = :v where ACODVENDEDOR = 2"),
                  TCryptService::MD5("xyz").toLower());

        // The connection comes first because the objects created after it work on the shop's data.
        OpenGlobalConnection(*database_);
        CreateGlobalConfig();
        auto empresas = std::make_unique<TEmpresas>();
        empresas->OpenAll();
        SetGlobalEmpresas(std::move(empresas));
        // No record is opened here, so nobody counts as logged on until a test opens one through
        // Usuarios().
        SetGlobalUsuarios(std::make_unique<TUsuarios>());

        // Created and added on the first SetUp only; adding a recorder per test would pile them up
        // in the process-wide logger.
        static std::shared_ptr<TRecordingAppender> appender = [] {
            auto made = std::make_shared<TRecordingAppender>();
            made->SetThreshold(TLogLevel::All);
            GetLogger()->GetAppenders().Add(made);
            return made;
        }();
        appender_ = appender;
        // Set again for each test, in case an earlier one changed the level.
        GetLogger()->SetLevel(TLogLevel::All);
        // Drops the lines logged during set-up and those left by the previous test.
        appender_->Take();
        // The handler captures this, so TearDown has to put the previous one back before the
        // fixture object dies.
        previousErrorBox_ = SetShowExceptionHandler([this](const Exception& e) { errors_ << e.Message(); });
    }

    void TearDown() override
    {
        SetShowExceptionHandler(previousErrorBox_);
        // The connection is freed last because the other globals were built on top of it. The
        // database itself lasts longer still: database_ goes with the fixture object, after
        // TearDown.
        FreeSysEventLogger();
        FreeGlobalUsuarios();
        FreeGlobalEmpresas();
        FreeGlobalConfig();
        FreeGlobalConnection();
    }

    // Runs a script on a connection of its own (committed).
    void Exec(const QString& script) const { OtherStationRun(*database_, script); }

    // A statement with one parameter :v, committed on a connection of its own.
    void SetScalar(const QString& sql, const QVariant& value) const
    {
        // Declaration order matters: destruction runs backwards, so the statement goes before its
        // transaction and the transaction before the connection.
        auto db = database_->Connect();
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(db.get());
        transaction.StartTransaction();
        TIBSQL statement(db.get(), &transaction);
        statement.SetSQL(sql);
        // Binding the value keeps quotes or odd characters in a scrambled password out of the SQL
        // text.
        statement.ParamByName(QStringLiteral("v")).SetAsVariant(value);
        statement.ExecQuery();
        // Without the commit, the global connection would not see the change.
        transaction.Commit();
    }

    void SetSenhaUsuario(int codigo, const QString& senha) const
    {
        // The code is put into the SQL text while the scrambled password fills :v.
        SetScalar(QStringLiteral("update USUARIOS set ASENHA = :v where ACODUSUARIO = %1").arg(codigo),
                  ScrambleStr(senha));
    }

    // What another station sees: the committed rows.
    QVariant Scalar(const QString& sql) const { return OtherStationScalar(*database_, sql); }

    // Returns the first field of the rows in query order, trimmed; no rows give an empty list.
    QStringList Column(const QString& sql) const
    {
        auto db = database_->Connect();
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(db.get());
        transaction.StartTransaction();
        TIBSQL query(db.get(), &transaction);
        query.SetSQL(sql);
        QStringList values;
        for (query.ExecQuery(); !query.Eof(); query.Next())
            values << query.Fields()[0].AsTrimString();
        // The cursor is closed before the transaction it reads in ends.
        query.Close();
        transaction.Commit();
        return values;
    }

    // Empties the recorder, so a second call returns just the lines logged since the first.
    QStringList TakeLog() { return appender_->Take(); }

    std::unique_ptr<TestDatabase> database_;
    // Set by a test's constructor: the shop's database is then reached through the local Firebird
    // server ("localhost", or a relay's "127.0.0.1/<port>"), as stations of a shop share it.
    QString servidor_;
    // Shares ownership with the static recorder in SetUp, so it is the same object in all tests.
    std::shared_ptr<TRecordingAppender> appender_;
    QStringList errors_;  // what the application's error box showed
    TShowExceptionHandler previousErrorBox_;
};
