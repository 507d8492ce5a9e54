/*
 * Tests how the global Connection, its shared transaction and the sessions made from it behave
 * against a real database. The usual path is to take a session, start it, write through
 * InsertPessoa, end it in some way, then ask Count from another connection what survived. Further
 * tests cover the station settings, generators, a worker thread with its own connection, and a
 * server reached by name. That last one uses no fixture, because it creates and drops its own
 * database.
 */
#include "ConnectionFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <thread>

#include "core/connection/ConsultaFactory.h"
#include "platform/ib/IBError.h"
#include "platform/rtl/Exception.h"

namespace {

using ConnectionTest = ConnectionFixture;

// Leaves the transaction as it found it: the caller must have started the session, and the row
// stays uncommitted until the caller ends it. Only ID and ANOME are filled, the two columns that
// may not be null.
void InsertPessoa(IConnectionSession& session, int id, const QString& nome)
{
    IConsultaPtr insert = session.CreateConsulta();
    insert->GetSQL().SetText(QStringLiteral("insert into PESSOA_TESTE (ID, ANOME) values (:id, :nome)"));
    insert->ParamByName(QStringLiteral("id")).SetAsInteger(id);
    insert->ParamByName(QStringLiteral("nome")).SetAsString(nome);
    insert->Execute();
}

// The page cache is asked for when the connection attaches (a server whose connections keep their own
// cache gives it; one with a cache per database keeps the size set on the database).
TEST_F(ConnectionTest, GlobalConnectionTakesServerPathTransactionParamsAndPageCacheOfTheStation)
{
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("vd_config.ini"));
    // A path already set is kept, so the settings are written where the program will look for
    // them.
    if (ConfigFileName.isEmpty())
        ConfigFileName = ini;
    QDir().mkpath(QFileInfo(ConfigFileName).absolutePath());  // another test's folder may be gone
    // What the shared transaction gets when the settings name no parameters, as in the first case
    // and the three Database ones.
    const QStringList padrao = {"read_committed", "no_rec_version", "wait"};
    struct Case {
        QByteArray file;
        QStringList params;
        int pages;
    } cases[] = {
        {"[Data Location]\nvendaria=x\n", padrao, kDefaultCachePages},
        {"[Transaction]\nParams=read_committed, rec_version,nowait read\n",
         {"read_committed", "rec_version", "nowait", "read"}, kDefaultCachePages},
        {"[Database]\nCachePages=4000\n", padrao, 4000},
        {"[Database]\nCachePages=-5\n", padrao, kDefaultCachePages},
        {"[Database]\nCachePages=muitas\n", padrao, kDefaultCachePages},
    };
    // The settings are read while the global connection is created, so each case writes the file,
    // closes it to flush the text, and only then replaces the connection. Parameters may be parted
    // by commas, blanks or both: "read_committed, rec_version,nowait read" becomes four entries. A
    // page count of -5 or "muitas" falls back to kDefaultCachePages.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QFile file(ConfigFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        file.close();
        FreeGlobalConnection();
        CreateGlobalConnection();
        EXPECT_EQ(Connection().Database1->DatabaseName, DatabaseServer + DatabasePath);
        EXPECT_TRUE(Connection().Database1->Connected());
        EXPECT_EQ(Connection().IBTransaction1->Params, c.params);
        ASSERT_TRUE(Connection().GetDefaultSession());
        EXPECT_EQ(Connection().GetDefaultSession()->GetTransaction(), Connection().IBTransaction1);
        EXPECT_TRUE(Connection().IBTransaction1->InTransaction());
        EXPECT_EQ(StationCachePages(), c.pages);
        // Filtering by the prefix also proves that the setting appears exactly once, with no
        // leftover default beside the configured number.
        EXPECT_EQ(Connection().Database1->Params.filter(QStringLiteral("num_buffers=")),
                  QStringList{QStringLiteral("num_buffers=%1").arg(c.pages)});
    }
}

// An empty text yields rec_version and nowait, unlike the shared transaction, whose default is
// no_rec_version and wait. A given text is split at its line breaks, one parameter per line.
TEST_F(ConnectionTest, NewSessionTakesItsParametersAndStartsIdle)
{
    const struct {
        QString text;
        QStringList params;
    } cases[] = {
        {QString(), {"read_committed", "rec_version", "nowait"}},
        {QStringLiteral("read_committed\nrec_version\nnowait\nread"), {"read_committed", "rec_version", "nowait", "read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        IConnectionSessionPtr session = Connection().NewSession(c.text);
        EXPECT_EQ(session->GetTransaction()->Params, c.params);
        EXPECT_NE(session->GetTransaction(), Connection().IBTransaction1);
        EXPECT_EQ(session->GetDatabase(), Connection().Database1);
        EXPECT_FALSE(session->GetTransaction()->InTransaction());
        session->StartTransaction();
        // Starting is not idempotent: a session already in a transaction refuses a second start
        // instead of silently continuing the first.
        EXPECT_THROW(session->StartTransaction(), EDatabaseError);
    }
}

TEST_F(ConnectionTest, GenIDDrawsTheUpperCaseGeneratorWhateverTheTransactionDoes)
{
    const int first = Connection().GenID(QStringLiteral("pedidos_idgen"), 1);
    // Generators live outside transactions, so this rollback does not give the drawn number back
    // and the next draw is still first + 1.
    Connection().GetTransaction()->RollbackRetaining();
    const int second = Connection().GenID(QStringLiteral("pedidos_idgen"), 1);
    EXPECT_EQ(second, first + 1);
    // A step of 0 reads the generator without advancing it. The other connection sees the new
    // value although nothing was committed.
    EXPECT_EQ(Scalar(QStringLiteral("select gen_id(PEDIDOS_IDGEN, 0) from rdb$database")).toInt(), second);

    // The name becomes part of the statement text, so one that is not a plain identifier is
    // refused with EArgumentException. That covers an injected statement, a name with a blank and
    // an empty name.
    for (const char* bad : {"pedidos_idgen, 1) from rdb$database; --", "x y", ""})
        EXPECT_THROW(Connection().GenID(QLatin1String(bad), 1), EArgumentException) << bad;
    // A well-formed name that does not exist passes that check, and the error comes from the
    // database instead.
    EXPECT_THROW(Connection().GenID(QStringLiteral("nao_existe"), 1), EIBError);
}

TEST_F(ConnectionTest, ReleasedSessionRollsBackAndSessionsAreIndependent)
{
    {
        IConnectionSessionPtr session = Connection().NewSession(QString());
        session->StartTransaction();
        InsertPessoa(*session, 10, QStringLiteral("Esquecido"));
        EXPECT_EQ(Count(QStringLiteral("ID = 10")), 0);
    }
    // Zero before the release only meant uncommitted; zero after it shows that letting the session
    // go rolled the row back rather than committing it.
    EXPECT_EQ(Count(QStringLiteral("ID = 10")), 0);

    // Both transactions are open at once and end in opposite ways, so a shared one would make row
    // 11 vanish or row 12 appear.
    IConnectionSessionPtr committing = Connection().NewSession(DefaultSessionParams());
    IConnectionSessionPtr rolling = Connection().NewSession(DefaultSessionParams());
    committing->StartTransaction();
    rolling->StartTransaction();
    InsertPessoa(*committing, 11, QStringLiteral("Gravado"));
    InsertPessoa(*rolling, 12, QStringLiteral("Desfeito"));
    committing->Commit();
    rolling->Rollback();
    EXPECT_EQ(Count(QStringLiteral("ID = 11")), 1);
    EXPECT_EQ(Count(QStringLiteral("ID = 12")), 0);

    // A session may start again after it ended.
    rolling->StartTransaction(QStringLiteral("read_committed\nrec_version\nnowait"));
    InsertPessoa(*rolling, 13, QStringLiteral("Segunda vez"));
    // Retaining publishes row 13 but keeps the transaction active, which the next check confirms;
    // the session's release then ends it.
    rolling->CommitRetaining();
    EXPECT_TRUE(rolling->GetTransaction()->InTransaction());
    EXPECT_EQ(Count(QStringLiteral("ID = 13")), 1);
}

// A save or an approval takes a session each time: the transactions do not pile up, and a session
// alive never shares its transaction with another or with the shared one.
TEST_F(ConnectionTest, AReleasedSessionsTransactionServesTheNextSession)
{
    // Kept only to compare identities; the session that supplied it is gone by the time of the
    // comparisons.
    TIBTransaction* primeira = nullptr;
    {
        IConnectionSessionPtr session = Connection().NewSession(QString());
        primeira = session->GetTransaction();
        session->StartTransaction();
        InsertPessoa(*session, 30, QStringLiteral("Desfeito ao soltar"));
    }
    // The reused transaction must carry nothing over: it has the new parameters, is idle, and the
    // row left pending by the previous session has been rolled back.
    IConnectionSessionPtr leitura = Connection().NewSession(QStringLiteral("read_committed\nrec_version\nnowait\nread"));
    EXPECT_EQ(leitura->GetTransaction(), primeira);
    EXPECT_EQ(leitura->GetTransaction()->Params,
              (QStringList{"read_committed", "rec_version", "nowait", "read"}));
    EXPECT_FALSE(leitura->GetTransaction()->InTransaction());
    EXPECT_EQ(Count(QStringLiteral("ID = 30")), 0);

    // While leitura is alive its transaction is taken, so this session must get a different one.
    IConnectionSessionPtr outra = Connection().NewSession(QString());
    EXPECT_NE(outra->GetTransaction(), primeira);
    EXPECT_NE(outra->GetTransaction(), Connection().IBTransaction1);
    outra->StartTransaction();
    InsertPessoa(*outra, 31, QStringLiteral("Gravado"));
    outra->Commit();
    EXPECT_EQ(Count(QStringLiteral("ID = 31")), 1);

    // The shared session ends with the connection; its transaction is never handed out.
    Connection().Close();
    Connection().Open();
    // These two sessions are released after the connection was closed and reopened, so their
    // transactions come back late. Each pass below then frees its session before the next asks for
    // one, giving reuse a chance to hand out the wrong transaction.
    leitura.reset();
    outra.reset();
    for (int i = 0; i < 3; ++i) {
        IConnectionSessionPtr session = Connection().NewSession(QString());
        EXPECT_NE(session->GetTransaction(), Connection().IBTransaction1);
    }
}

TEST_F(ConnectionTest, DisconnectDiscardsUncommittedSharedWork)
{
    InsertPessoa(*Connection().GetDefaultSession(), 20, QStringLiteral("Sem commit"));
    // This query runs in the shared transaction too, which is why it counts the uncommitted row
    // that other connections cannot see.
    IConsultaPtr seen = ConsultaFactory()->CreateConsulta();
    seen->GetSQL().SetText(QStringLiteral("select count(*) from PESSOA_TESTE where ID = 20"));
    seen->Open();
    EXPECT_EQ(seen->Fields(0).AsInteger(), 1);
    // The query is let go before the connection it reads from is closed.
    seen.reset();

    Connection().Close();
    // The default session goes away on Close, so a pointer to it must be fetched again after Open,
    // which also starts the shared transaction anew.
    EXPECT_FALSE(Connection().GetDefaultSession());
    EXPECT_EQ(Count(QStringLiteral("ID = 20")), 0);
    Connection().Open();
    EXPECT_TRUE(Connection().IBTransaction1->InTransaction());
}

TEST_F(ConnectionTest, WorkerThreadWorksOnItsOwnConnection)
{
    int workerCount = -1;
    QString workerError;
    std::thread worker([&] {
        // An exception leaving a thread's function would end the whole program, so the message is
        // carried out in workerError. The main thread reads these variables only after join, so
        // they need no lock.
        try {
            std::unique_ptr<TConnection> own = Connection().NewConnection();
            IConnectionSessionPtr session = own->NewSession(QStringLiteral("read_committed\nrec_version\nnowait"));
            session->StartTransaction();
            InsertPessoa(*session, 30, QStringLiteral("Do trabalhador"));
            IConsultaPtr count = session->CreateConsulta();
            count->GetSQL().SetText(QStringLiteral("select count(*) from PESSOA_TESTE"));
            count->Open();
            workerCount = count->Fields(0).AsInteger();
            // Query, session and connection are let go from the inside out, each before the one it
            // depends on.
            count.reset();
            session->Commit();
            session.reset();
            own->Close();
        } catch (const Exception& error) {
            workerError = error.Message();
        }
    });
    // The main thread keeps querying the global connection meanwhile.
    int mainCount = 0;
    // The ID <= 3 filter keeps the answer at 3 whether or not the worker has committed row 30 yet.
    for (int i = 0; i < 20; ++i) {
        IConsultaPtr names = ConsultaFactory()->CreateConsulta();
        names->GetSQL().SetText(QStringLiteral("select ANOME from PESSOA_TESTE where ID <= 3"));
        names->Open();
        mainCount = 0;
        for (names->First(); !names->Eof(); names->Next())
            ++mainCount;
    }
    worker.join();
    EXPECT_TRUE(workerError.isEmpty()) << workerError.toStdString();
    // Three seed rows plus the worker's own row, which it counts before committing.
    EXPECT_EQ(workerCount, 4);
    EXPECT_EQ(mainCount, 3);
    EXPECT_EQ(Count(QStringLiteral("ID = 30")), 1);
}

TEST(ConnectionServerTest, GlobalConnectionOpensServerPath)
{
    const QStringList login = TestDatabase::ServerLoginParams();
    if (login.isEmpty())
        GTEST_SKIP() << "no local Firebird server (scripts/start-firebird.sh exports its login)";
    QTemporaryDir folder;
    // The server runs as its own user: the folder must let it in.
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));
    const QString path = folder.filePath(QStringLiteral("servidor.fdb"));
    {
        // The creating connection is closed before the tested one opens; the generator is all that
        // the GenID calls below need.
        TIBDatabase creator;
        creator.DatabaseName = QStringLiteral("localhost:") + path;
        creator.Params = login;
        creator.CreateDatabase();
        TIBScript(&creator).ExecuteScript(QStringLiteral("create generator PEDIDOS_IDGEN;"));
        creator.Close();
    }
    // The login is shared by all TConnection objects, so the old one is kept and put back at the
    // end for later tests.
    const QStringList previousLogin = TConnection::LoginParams();
    TConnection::SetLoginParams(login);
    DatabaseServer = QStringLiteral("localhost:");
    DatabasePath = path;

    auto connection = std::make_unique<TConnection>();
    // Added before Open because it is an attach parameter. The check on the worker shows that
    // NewConnection copies it along with the database name.
    connection->Database1->Params << QStringLiteral("num_buffers=4000");
    connection->SetDatabaseName(DatabaseServer + DatabasePath);
    connection->Open();
    EXPECT_TRUE(connection->IBTransaction1->InTransaction());
    const int first = connection->GenID(QStringLiteral("pedidos_idgen"), 1);
    std::unique_ptr<TConnection> worker = connection->NewConnection();
    EXPECT_EQ(worker->Database1->DatabaseName, QStringLiteral("localhost:") + path);
    EXPECT_TRUE(worker->Database1->Params.contains(QStringLiteral("num_buffers=4000")));
    // Both connections draw from one generator, so the worker gets the number right after first.
    EXPECT_EQ(worker->GenID(QStringLiteral("pedidos_idgen"), 1), first + 1);
    worker->Close();
    worker.reset();
    connection->Close();
    // Dropping needs an attached database with no other users, hence the worker is closed first
    // and Database1 is attached again on its own.
    connection->Database1->Open();
    connection->Database1->DropDatabase();
    TConnection::SetLoginParams(previousLogin);
}

}  // namespace
