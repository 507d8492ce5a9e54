/*
 * Exercises connections from opening to loss, and the script runner on top of them. Refused
 * attachments must carry the engine's message and leave the database closed. Tests that need a
 * server take its login from the test support code and skip themselves when there is none. The
 * loss test goes through a local proxy that it cuts on purpose, then follows how statements and
 * the transaction recover. The script tests split a text into statements first and then run the
 * same text.
 */
#include "IBFixture.h"

#include "tests/support/TcpProxy.h"

#include "platform/ib/IBError.h"
#include "platform/ib/IBScript.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// A port on 127.0.0.1 where nothing listens.
int FreePort()
{
    // Port 0 lets the system pick a free port. The listener closes when it goes out of scope, so
    // the number returned is one that was free a moment ago.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

TEST(IBConnection, FailedAttachmentsRaiseTheEnginesMessage)
{
    QTemporaryDir dir;
    struct Case {
        QString name;
        QStringList params;
        const char* expected;
    };
    // The first case fails on a missing file, the second on a port that refuses the connection, so
    // one message must name the file and the other the network.
    std::vector<Case> cases = {
        {dir.filePath(QStringLiteral("nao_existe.fdb")), TestDatabase::LoginParams(), "nao_existe.fdb"},
        {QStringLiteral("127.0.0.1/%1:%2").arg(FreePort()).arg(dir.filePath(QStringLiteral("x.fdb"))),
         TestDatabase::LoginParams(), "network request"},
    };
    // The wrong password is tried through the server, so this case is added only when a server
    // login is known.
    if (!TestDatabase::ServerLoginParams().isEmpty()) {
        QStringList wrong = TestDatabase::ServerLoginParams();
        wrong.replaceInStrings(QRegularExpression(QStringLiteral("^password=.*")), QStringLiteral("password=errada"));
        cases.push_back({QStringLiteral("localhost:employee"), wrong, "password"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        TIBDatabase database;
        database.DatabaseName = c.name;
        database.Params = c.params;
        try {
            database.Open();
            ADD_FAILURE() << "connected";
        } catch (const EIBError& error) {
            EXPECT_TRUE(error.Message().contains(QLatin1String(c.expected))) << error.what();
            EXPECT_NE(error.IBErrorCode(), 0);
        }
        EXPECT_FALSE(database.Connected());
    }
}

// The parameter name is not a known one, and the client library itself refuses it: the error is a
// client error, not one from the engine.
TEST(IBConnection, UnknownConnectionParameterIsRefused)
{
    TIBDatabase database;
    database.DatabaseName = QStringLiteral("/tmp/x.fdb");
    database.Params = QStringList{QStringLiteral("usuario=SYSDBA")};
    EXPECT_THROW(database.Open(), EIBClientError);
}

// mon$forced_writes of the database: 1 when each write is flushed to disk.
int ForcedWrites(TIBDatabase& database)
{
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    TIBSQL query(&database, &transaction);
    query.SetSQL(QStringLiteral("select mon$forced_writes from mon$database"));
    query.ExecQuery();
    const int forced = query.Fields()[0].AsInteger();
    // The value is copied out first, since the cursor is closed and the transaction ended before
    // returning.
    query.Close();
    transaction.Commit();
    return forced;
}

// A new file flushes each write unless it is made with force_write=0; the test databases are made so.
TEST(IBConnection, ForcedWritesFollowTheParameter)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        QStringList extra;
        int forced;
    } cases[] = {{"default", {}, 1}, {"off", {QStringLiteral("force_write=0")}, 0}, {"on", {QStringLiteral("force_write=1")}, 1}};
    for (const auto& c : cases) {
        TIBDatabase database;
        database.DatabaseName = dir.filePath(QLatin1String(c.name) + QStringLiteral(".fdb"));
        // The extra parameter is added after the login, so the cases differ in nothing but
        // force_write and the file name.
        database.Params = TestDatabase::LoginParams() + c.extra;
        database.CreateDatabase();
        EXPECT_EQ(ForcedWrites(database), c.forced) << c.name;
        database.DropDatabase();
    }
    const TestDatabase scratch;
    // The temporary connection lives until the end of the full expression, so the reference passed
    // on stays valid during the call.
    EXPECT_EQ(ForcedWrites(*scratch.Connect()), 0) << "the test databases";
}

TEST(IBConnection, ServerPathWorks)
{
    const QStringList login = TestDatabase::ServerLoginParams();
    if (login.isEmpty())
        GTEST_SKIP() << "no local Firebird server (scripts/start-firebird.sh exports its login)";
    QTemporaryDir dir;
    // The server runs as its own user: the folder must let it in.
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    TIBDatabase database;
    database.DatabaseName = QStringLiteral("localhost:") + dir.filePath(QStringLiteral("servidor.fdb"));
    database.Params = login;
    database.CreateDatabase();
    TIBScript(&database).ExecuteScript(QStringLiteral(
        "create table nomes (nome varchar(20));\ninsert into nomes values ('Ação');"));
    // Closing and opening again makes the select below read through a new attachment. The script
    // has no commit of its own, so finding the row also shows that its work was committed when it
    // ended.
    database.Close();

    database.Open();
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    TIBSQL select(&database, &transaction);
    select.SetSQL(QStringLiteral("select nome from nomes where nome = :nome"));
    select.ParamByName(QStringLiteral("nome")).SetAsString(QStringLiteral("Ação"));
    select.ExecQuery();
    EXPECT_FALSE(select.Eof());
    EXPECT_EQ(select.Fields()[0].AsString(), QStringLiteral("Ação"));
    transaction.Commit();
    database.DropDatabase();
    // The path is checked on the local disk, which works because the server runs on this machine.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("servidor.fdb"))));
}

// The network breaks under a connection to the server: the statement that meets it fails with a
// loss, the next one connects again (ending first, with the loss, the work the server dropped) and
// statements prepared before run again with the values they were given.
TEST(IBConnection, ALostConnectionIsRestoredByTheNextStatement)
{
    const QStringList login = TestDatabase::ServerLoginParams();
    if (login.isEmpty())
        GTEST_SKIP() << "no local Firebird server (scripts/start-firebird.sh exports its login)";
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    TcpProxy rede(3050);
    TIBDatabase database;
    // The client connects to the proxy's port instead of the server's, so the link can be cut
    // while the server keeps running.
    database.DatabaseName = QStringLiteral("127.0.0.1/%1:").arg(rede.Port()) + dir.filePath(QStringLiteral("rede.fdb"));
    database.Params = login;
    database.CreateDatabase();
    TIBScript(&database).ExecuteScript(QStringLiteral("create table nomes (nome varchar(20));\ncommit;\n"
                                                      "insert into nomes values ('ANTES');\ncommit;\n"));
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    transaction.StartTransaction();
    TIBSQL contar(&database, &transaction);
    contar.SetSQL(QStringLiteral("select count(*) from nomes where nome = :nome"));
    contar.ParamByName(QStringLiteral("nome")).SetAsString(QStringLiteral("ANTES"));
    TIBSQL inserir(&database, &transaction);
    inserir.SetSQL(QStringLiteral("insert into nomes values (:nome)"));
    inserir.ParamByName(QStringLiteral("nome")).SetAsString(QStringLiteral("PERDIDO"));
    inserir.ExecQuery();
    // This uncommitted insert is what makes the coming loss matter: with written work pending, a
    // statement may not quietly connect again and go on.
    EXPECT_TRUE(transaction.Written());

    rede.Cut();
    try {
        inserir.ExecQuery();
        ADD_FAILURE() << "the statement ran on a cut connection";
    } catch (const EIBError& e) {
        EXPECT_TRUE(e.IsConnectionLost()) << e.what();
    }
    EXPECT_TRUE(database.Lost());
    // The row written before the cut is gone with the server's transaction: statements say so
    // instead of carrying on without it, until the work is ended.
    for (int vez = 0; vez < 2; ++vez) {
        try {
            contar.ExecQuery();
            ADD_FAILURE() << "the interrupted work went on";
        } catch (const EIBError& e) {
            EXPECT_TRUE(e.IsConnectionLost()) << e.what();
        }
    }
    EXPECT_TRUE(database.Lost());
    // The call throws to report the lost work, yet it also ends that work. The transaction still
    // counts as started, so the next statement runs without another StartTransaction.
    EXPECT_THROW(transaction.RollbackRetaining(), EIBError);
    contar.ExecQuery();
    EXPECT_FALSE(database.Lost());
    // One connection was accepted before the cut and one after it, so the refused statements above
    // opened none.
    EXPECT_EQ(rede.Accepted(), 2);
    // The row committed before the cut is still there, and the statement found it with the value
    // 'ANTES' set before the loss.
    EXPECT_EQ(contar.Fields()[0].AsInteger(), 1);
    contar.Close();
    // The insert runs again with the value it was given at the start, and this time it is
    // committed.
    inserir.ExecQuery();
    transaction.Commit();

    // Only reads since the last commit: a statement that finds the connection broken connects
    // again and runs, with the values it was given.
    transaction.StartTransaction();
    contar.ParamByName(QStringLiteral("nome")).SetAsString(QStringLiteral("PERDIDO"));
    rede.Cut();
    contar.ExecQuery();
    // Exactly one row: the insert made before the cut vanished and the repeated one stayed. Had
    // both survived, the count would be 2.
    EXPECT_EQ(contar.Fields()[0].AsInteger(), 1);
    EXPECT_EQ(rede.Accepted(), 3);
    contar.Close();
    transaction.Commit();
    // The same for a transaction started on a broken connection.
    rede.Cut();
    transaction.StartTransaction();
    contar.ExecQuery();
    EXPECT_EQ(contar.Fields()[0].AsInteger(), 1);
    // Each cut since the recovery costs one new connection: 2 after the first loss, 3 after the
    // read, 4 here.
    EXPECT_EQ(rede.Accepted(), 4);
    contar.Close();
    transaction.Commit();
    database.DropDatabase();
}

class IBScriptTest : public IBFixture {};

TEST_F(IBScriptTest, RunsStatementsWithTerminatorsCommentsAndCommit)
{
    const QString script = QStringLiteral(
        "/* cadastro; de teste */\n"
        "SET SQL DIALECT 3;\n"
        "create table cidades (nome varchar(40), uf char(2)); -- comentário; com ponto e vírgula\n"
        "insert into cidades values ('São Paulo; capital', 'SP');\n"
        "COMMIT WORK;\n"
        "SET TERM ^ ;\n"
        "create procedure contar returns (n integer) as\n"
        "begin\n"
        "  select count(*) from cidades into :n; -- dentro do corpo\n"
        "  suspend;\n"
        "end^\n"
        "SET TERM ; ^\n"
        "insert into cidades values ('Fortaleza', 'CE');\n");
    const QStringList statements = TIBScript::SplitStatements(script);
    // The six are the dialect, the table, the first insert, the commit, the procedure and the last
    // insert. The two SET TERM lines steer the splitting and are not statements, and a semicolon
    // inside a literal or comment ends nothing.
    ASSERT_EQ(statements.size(), 6);
    EXPECT_EQ(statements[0], QStringLiteral("SET SQL DIALECT 3"));
    EXPECT_EQ(statements[2], QStringLiteral("insert into cidades values ('São Paulo; capital', 'SP')"));
    // While the terminator is '^', the semicolons of the body stay in the text; its comment is
    // dropped.
    EXPECT_TRUE(statements[4].contains(QStringLiteral("suspend;\nend")));
    EXPECT_FALSE(statements[4].contains(QStringLiteral("dentro do corpo")));

    // The ':n' in the procedure belongs to the engine's language and has to reach it as written,
    // not as a parameter marker.
    TIBScript(db.get()).ExecuteScript(script);
    TIBSQL select(db.get(), tr.get());
    select.SetSQL(QStringLiteral("select n from contar"));
    select.ExecQuery();
    // The procedure counts both inserts, the one before the SET TERM lines and the one after them.
    EXPECT_EQ(select.Fields()[0].AsInteger(), 2);

    try {
        TIBScript(db.get()).ExecuteScript(QStringLiteral("insert into tabela_que_nao_existe values (1);"));
        ADD_FAILURE() << "no error";
    } catch (const EIBError& error) {
        // The engine reports the unquoted table name in capitals.
        EXPECT_TRUE(error.Message().contains(QStringLiteral("TABELA_QUE_NAO_EXISTE"))) << error.what();
    }
}

}  // namespace
