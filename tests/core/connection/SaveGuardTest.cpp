#include "ConnectionFixture.h"

#include <functional>

#include "core/connection/ConnectionSession.h"
#include "core/connection/SaveGuard.h"
#include "platform/rtl/Exception.h"

namespace {

using SaveGuardTest = ConnectionFixture;

void Execute(const QString& sql)
{
    TIBSQL statement(Connection().Database1, Connection().IBTransaction1);
    statement.SetSQL(sql);
    statement.ExecQuery();
}

// Whatever the writes do, the shared transaction goes on (retaining) and the database holds all
// of the writes or none of them.
TEST_F(SaveGuardTest, CommitsTheWritesOrRollsThemAllBackAndPassesTheErrorOn)
{
    const struct {
        const char* name;
        std::function<void()> save;
        bool kept;
        QString error;  // the message that must reach the caller
    } cases[] = {
        {"writes that succeed", [] { TSaveGuard::Run(*Connection().IBTransaction1, [] {
             Execute(QStringLiteral("insert into PESSOA_TESTE (ID, ANOME) values (10, 'Novo')"));
         }); }, true, {}},
        {"an error after a write", [] { TSaveGuard::Run(*Connection().IBTransaction1, [] {
             Execute(QStringLiteral("insert into PESSOA_TESTE (ID, ANOME) values (10, 'Novo')"));
             throw Exception(QStringLiteral("Falhou"));
         }); }, false, QStringLiteral("Falhou")},
        {"a guard left without commit", [] {
             TSaveGuard guard(*Connection().IBTransaction1);
             Execute(QStringLiteral("insert into PESSOA_TESTE (ID, ANOME) values (10, 'Novo')"));
         }, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Execute(QStringLiteral("delete from PESSOA_TESTE where ID = 10"));
        Connection().IBTransaction1->CommitRetaining();
        QString error;
        try {
            c.save();
        } catch (const Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(Connection().IBTransaction1->InTransaction());
        EXPECT_EQ(Count(QStringLiteral("ID = 10")), c.kept ? 1 : 0);
        // Rolled back, not just unseen: the shared transaction does not hold the row either.
        Connection().IBTransaction1->CommitRetaining();
        EXPECT_EQ(Count(QStringLiteral("ID = 10")), c.kept ? 1 : 0);
    }
}

// A session's guard ends the session's transaction either way: committed with the writes, or
// rolled back with none of them, and the error goes on.
TEST_F(SaveGuardTest, ASessionsGuardEndsItsTransaction)
{
    const struct {
        const char* name;
        bool fails;
        bool commits;
    } cases[] = {{"committed", false, true}, {"an error after a write", true, true}, {"left without commit", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Execute(QStringLiteral("delete from PESSOA_TESTE where ID = 11"));
        Connection().IBTransaction1->CommitRetaining();
        IConnectionSessionPtr session = Connection().NewSession();
        session->StartTransaction();
        QString error;
        try {
            TSaveGuard guard(*session);
            TIBSQL insert(session->GetDatabase(), session->GetTransaction());
            insert.SetSQL(QStringLiteral("insert into PESSOA_TESTE (ID, ANOME) values (11, 'Sessao')"));
            insert.ExecQuery();
            if (c.fails)
                throw Exception(QStringLiteral("Falhou"));
            if (c.commits)
                guard.Commit();
        } catch (const Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, c.fails ? QStringLiteral("Falhou") : QString());
        EXPECT_FALSE(session->GetTransaction()->InTransaction());
        EXPECT_EQ(Count(QStringLiteral("ID = 11")), c.commits && !c.fails ? 1 : 0);
    }
}

}  // namespace
