/*
 * Raises genuine engine errors in an empty test database and passes each one to
 * ApplicationShowException. Two outputs are watched: the messages given to a replaced show handler
 * and the lines an extra appender collects from the shared logger. The handler is global, so the
 * previous one is restored at the end.
 */
#include "core/tasks/ApplicationErrorBox.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

#include "core/errors/Errors.h"
#include "core/logger/Logger.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBScript.h"
#include "tests/support/RecordingAppender.h"
#include "tests/support/TestDatabase.h"

namespace {

// The engine's own errors, raised by a real database, reach the clerk in Portuguese; their English
// text goes to the error log. The program's own errors are shown as they are.
TEST(ApplicationErrorBox, EngineErrorsAreShownInPortugueseAndLoggedAsTheyCame)
{
    auto log = std::make_shared<TRecordingAppender>();
    GetLogger()->GetAppenders().Add(log);
    QStringList shown;
    // The handler writes into a local list by reference, so it must not stay installed after this
    // function returns.
    const TShowExceptionHandler previous = SetShowExceptionHandler([&](const Exception& e) { shown << e.Message(); });

    TestDatabase database(TestDatabase::Schema::Empty);
    auto db = database.Connect();
    // The table is built so that each rule can be broken: a primary key, a three-character name
    // and a trigger that refuses id 9. The terminator is changed for the trigger because its body
    // contains a semicolon.
    TIBScript(db.get()).ExecuteScript(QStringLiteral(
        "create table t (id integer not null primary key, nome varchar(3));\ncommit;\n"
        "insert into t values (1, 'A');\ncommit;\n"
        "create exception e_recusa 'Item bloqueado para venda';\ncommit;\n"
        "set term ^ ;\n"
        "create trigger t_recusa for t before insert as begin if (new.id = 9) then exception e_recusa; end^\n"
        "set term ; ^\ncommit;\n"));
    struct Case {
        const char* script;
        QString message;
    };
    // In order: id 1 is already taken, seven characters go into a varchar(3), the key is null, the
    // trigger refuses id 9, and a table does not exist. The last has no message of its own and
    // gets the general one.
    const Case cases[] = {
        {"insert into t values (1, 'B');",
         QStringLiteral("Já existe um registro com estes dados (talvez gravado agora em outra estação). "
                        "A operação não foi concluída.")},
        {"insert into t values (2, 'ABCDEFG');",
         QStringLiteral("Um valor informado é grande demais para ser gravado e a operação não foi concluída. "
                        "Revise os valores e repita a operação.")},
        {"insert into t values (null, 'A');", QStringLiteral("Falta um dado obrigatório e a operação não foi concluída.")},
        // The database's own refusal, written for the clerk, is shown as written.
        {"insert into t values (9, 'A');", QStringLiteral("Item bloqueado para venda")},
        {"update tabela_que_nao_existe set x = 1;",
         QStringLiteral("O banco de dados recusou a operação, que não foi concluída. Os detalhes foram registrados "
                        "no log de erros do sistema.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Both records are emptied for each case, so the checks below count only what this error
        // produced.
        shown.clear();
        log->Clear();
        try {
            TIBScript(db.get()).ExecuteScript(QString::fromLatin1(c.script));
            ADD_FAILURE() << "the engine accepted it";
        } catch (const EIBError& e) {
            ApplicationShowException(e);
            EXPECT_EQ(shown, QStringList{c.message});
            ASSERT_EQ(log->Messages().size(), 1);
            // The log keeps the engine's text after a fixed prefix, even where the clerk sees a
            // translation.
            EXPECT_EQ(log->Messages()[0], QStringLiteral("Erro do banco de dados: ") + e.Message());
        }
    }
    shown.clear();
    // An error of the program's own must reach the handler without being replaced by a database
    // message.
    ApplicationShowException(EValidationError(QStringLiteral("Informe o cliente")));
    EXPECT_EQ(shown, QStringList{QStringLiteral("Informe o cliente")});

    db->Close();
    SetShowExceptionHandler(previous);
}

}  // namespace
