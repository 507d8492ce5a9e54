/*
 * Checks how notifications are written to the database and how background checks produce them. A
 * test task counts activity codes by prefix and hands the count to the shared Check. The fixture
 * runs a task, waits for it to end and reads the table back as text lines. A notification goes to
 * the user who is current, so tests that run a task log one on first. The last test looks at the
 * task registry and empties it before and after.
 */
#include "tests/shell/users/ShellFixture.h"

#include "core/tasks/BackgroundTaskRunner.h"
#include "core/tasks/TaskRegistry.h"
#include "shell/notifications/NotificacoesUtils.h"
#include "shell/notifications/NotificationTasks.h"

namespace {

// The shared check over the activity codes that start with the task's data.
class TChkCnaeTask : public TVendariaNotificationSimpleTask {
protected:
    void Execute() override
    {
        // The prefix travels as the task's data, so SetData has to come before Run.
        const QString prefixo = GetData().toString();
        // Check gets a counting query, a callback that fills its parameter, the notification code,
        // and two texts whose %d takes the count. The callback holds its own copy of the prefix.
        Check(QStringLiteral("select count(*) from cnae where codigo starting with :prefixo"),
              [prefixo](TIBSQL& query) { query.ParamByName(QStringLiteral("prefixo")).SetAsString(prefixo); },
              QStringLiteral("NTF_TST_001"), QStringLiteral("Atividades (%d)"), QStringLiteral("Existe(m) %d atividade(s)"));
    }
};

class NotificacoesTest : public ShellFixture {
protected:
    QStringList Notificacoes() const
    {
        // One line per row in order of id: user, code, subject, content and read flag. In SQL a
        // null in any of them would make the whole line null.
        return Column(QStringLiteral("select usuario_id || '|' || nome_notif || '|' || assunto || '|' || conteudo "
                                     "|| '|' || lido from usuarios_notificacoes order by id"));
    }

    void Rodar(const QString& prefixo)
    {
        // The task lives on the stack while the runner works with its address, so WaitAll must
        // come before this function returns. The state is checked after that, when it can no
        // longer change.
        TChkCnaeTask task;
        task.SetData(prefixo);
        GetBackgroundTaskRunner()->Run(&task, false);
        GetBackgroundTaskRunner()->WaitAll();
        ASSERT_EQ(task.GetState(), TTaskState::Done);
    }
};

TEST_F(NotificacoesTest, AddNotificacaoCommitsItsOwnOrTheGivenTransaction)
{
    // Without a transaction argument the call commits by itself; the row is visible to the later
    // read.
    TNotificacoesUtils::AddNotificacao(0, QStringLiteral("NTF_INV_002"), QStringLiteral("Inventário gerado"),
                                       QStringLiteral("ok"));
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(Connection().Database1);
    transaction.StartTransaction();
    TNotificacoesUtils::AddNotificacao(2, QStringLiteral("NTF_SRV_001"), QStringLiteral("Service"),
                                       QStringLiteral("item"), &transaction);
    // The caller's transaction comes back ended: the call commits the one it was given, so a
    // caller must not count on adding more work to it.
    EXPECT_FALSE(transaction.InTransaction());
    EXPECT_EQ(Notificacoes(), (QStringList{"0|NTF_INV_002|Inventário gerado|ok|F", "2|NTF_SRV_001|Service|item|F"}));
    // A failed insert leaves nothing behind and the error passes on.
    EXPECT_THROW(TNotificacoesUtils::AddNotificacao(1, QString(300, u'x'), {}, {}), Exception);
    EXPECT_EQ(Notificacoes().size(), 2);
}

TEST_F(NotificacoesTest, ACheckKeepsOneUnreadNotificationPerUser)
{
    // The current user decides who is notified, which is the leading 1 in the expected lines.
    ASSERT_TRUE(Usuarios().OpenByKey(1));
    Rodar(QStringLiteral("0"));  // counts nothing: the notification still says so
    EXPECT_EQ(Notificacoes(), QStringList{"1|NTF_TST_001|Atividades (0)|Existe(m) 0 atividade(s)|F"});
    // The first row is still unread, so the new count takes its place: (0) becomes (2) and the
    // table keeps one line.
    Rodar(QStringLiteral("45"));
    EXPECT_EQ(Notificacoes(), QStringList{"1|NTF_TST_001|Atividades (2)|Existe(m) 2 atividade(s)|F"});
    // Once a row is read it is history. The next run leaves it with its count of 2 and adds a new
    // unread row with the count of 1.
    Exec(QStringLiteral("update usuarios_notificacoes set lido = 'T'; commit;"));
    Rodar(QStringLiteral("4520"));
    EXPECT_EQ(Notificacoes(), (QStringList{"1|NTF_TST_001|Atividades (2)|Existe(m) 2 atividade(s)|T",
                                           "1|NTF_TST_001|Atividades (1)|Existe(m) 1 atividade(s)|F"}));
}

// The same code in two companies, each with its own stock: two products stand still, not four.
TEST_F(NotificacoesTest, ProductsStandingStillCountEachCompanysStockOnce)
{
    // Both companies hold a product with the code PARADO. Matching stock to products by code alone
    // would pair 2 products with 2 stock rows and count 4; with the company in the match the count
    // is 2.
    Exec(QStringLiteral(R"(
        insert into SETORES_EMP (ID, ACODEMPRESA, NOME, TIPO) values (1, '1', 'LOJA', '01');
        insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA) values (1, 'PARADO', 'PECA PARADA', 'UN', '1');
        insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA) values (2, 'PARADO', 'PECA PARADA', 'UN', '2');
        insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', 'PARADO', 1, 3);
        insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('2', 'PARADO', 1, 5);
        commit;
    )"));
    ASSERT_TRUE(Usuarios().OpenByKey(1));
    TChkProdSemSaidaTask task;
    GetBackgroundTaskRunner()->Run(&task, false);
    GetBackgroundTaskRunner()->WaitAll();
    ASSERT_EQ(task.GetState(), TTaskState::Done);
    EXPECT_EQ(Notificacoes(), QStringList{"1|NTF_PRD_002|Existem produtos parados no estoque|"
                                          "Existe(m) 2 produto(s) sem saída há mais de 60 dias|F"});
}

TEST_F(NotificacoesTest, TheFiveChecksAreRegisteredUnderTheirCodes)
{
    // Emptied first so that the list holds just what the next call registers, and emptied again at
    // the end so that nothing stays for other tests.
    FreeTaskRegistry();
    RegisterNotificationTasks();
    QStringList codigos;
    for (const TTaskRegistration& registration : RegisteredTasks()) {
        codigos << registration.name;
        // taskClass is called to make a real task, so this also proves that each registration can
        // create its object.
        EXPECT_TRUE(dynamic_cast<TVendariaNotificationSimpleTask*>(registration.taskClass().get()));
    }
    // The comparison covers the order of registration too, not just the set of codes.
    EXPECT_EQ(codigos, (QStringList{"TSK_PRD_001", "TSK_PRD_002", "TSK_PRD_003", "TSK_PRD_004", "TSK_FIN_001"}));
    FreeTaskRegistry();
}

}  // namespace
