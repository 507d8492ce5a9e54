/*
 * Checks the rows written to the LOG_SYS table and the small functions that turn codes into
 * display texts. A log row can be written in the shared transaction, in one of its own or in the
 * caller's, and this decides when it becomes permanent. The tests write through one of these paths
 * and then look at the table with separate queries. The text functions are checked with tables
 * that include unknown codes.
 */
#include <QDate>

#include "core/syslog/DescricoesCodigos.h"
#include "core/syslog/LogSys.h"
#include "tests/core/config/ParamsFixture.h"

using LogSysTest = ParamsFixture;

TEST_F(LogSysTest, RowHoldsTheCutTextTwoDigitTypeUserStationAndDate)
{
    WriteStation("[Estacao]\nID=2\n");
    struct Case {
        QString text;
        quint8 type;
        QString storedText;
        QString storedType;
    };
    // The text has 250 characters, and the stored 200 must be the first ones: 150 a followed by 50
    // b.
    const QString longText = QString(150, u'a') + QString(100, u'b');
    const Case cases[] = {
        {QStringLiteral("CLIENTE EXCLUÍDO. CÓDIGO = 12"), 3, QStringLiteral("CLIENTE EXCLUÍDO. CÓDIGO = 12"), QStringLiteral("03")},
        {longText, 4, longText.left(200), QStringLiteral("04")},
        {QStringLiteral("OS ESTORNADA"), 12, QStringLiteral("OS ESTORNADA"), QStringLiteral("12")},
    };
    for (const Case& c : cases) {
        // The row gets its own transaction here, so it is committed before the queries below look
        // for it.
        WriteLogSys(c.text, c.type, true, QStringLiteral("<xml/>"));
        // Picks the newest row by its highest ID, which works only while IDs grow with each write.
        const QString last = QStringLiteral(" from LOG_SYS where ID = (select max(ID) from LOG_SYS)");
        EXPECT_EQ(Scalar(QStringLiteral("select OBSERVACOES") + last).toString(), c.storedText);
        EXPECT_EQ(Scalar(QStringLiteral("select TIPO") + last).toString(), c.storedType);
        EXPECT_EQ(Scalar(QStringLiteral("select ACODUSUARIO") + last).toInt(), 7);
        EXPECT_EQ(Scalar(QStringLiteral("select SESTACAO") + last).toInt(), 2);
        EXPECT_EQ(Scalar(QStringLiteral("select ARQ_XML") + last).toString(), QStringLiteral("<xml/>"));
        EXPECT_EQ(Scalar(QStringLiteral("select DATA") + last).toDate(), QDate::currentDate());
    }
    EXPECT_EQ(Scalar(QStringLiteral("select count(distinct ID) from LOG_SYS")).toInt(), 3);
}

TEST_F(LogSysTest, RowLivesOrDiesWithItsTransaction)
{
    TIBTransaction* shared = Connection().GetTransaction();
    // Sees committed rows only, as the first count of 0 after a write shows; that makes it a test
    // of commits and not just of inserts.
    auto count = [this] { return Scalar(QStringLiteral("select count(*) from LOG_SYS")).toInt(); };

    WriteLogSys(QStringLiteral("no compartilhado"), 4, false);
    EXPECT_EQ(count(), 0);  // not committed yet
    shared->RollbackRetaining();
    EXPECT_EQ(count(), 0);

    // The same write as before, now committed: the count rises to 1, not 2, because the
    // rolled-back row is gone.
    WriteLogSys(QStringLiteral("no compartilhado"), 4, false);
    shared->CommitRetaining();
    EXPECT_EQ(count(), 1);

    // A row of its own is committed at once, whatever the shared transaction does after.
    WriteLogSys(QStringLiteral("transação própria"), 6, true);
    // Rolling back the shared transaction must not take the row along, so the count goes from 1 to
    // 2.
    shared->RollbackRetaining();
    EXPECT_EQ(count(), 2);

    // In the caller's transaction: nothing is committed by the writer.
    TIBTransaction mine;
    mine.SetDefaultDatabase(Connection().GetDatabase());
    mine.StartTransaction();
    WriteLogSysTrans(QStringLiteral("na transação do chamador"), 8, &mine);
    EXPECT_EQ(count(), 2);
    // Rollback ends the transaction, so it has to be started again before the second write. That
    // row appears only once the caller commits, taking the count from 2 to 3.
    mine.Rollback();
    EXPECT_EQ(count(), 2);
    mine.StartTransaction();
    WriteLogSysTrans(QStringLiteral("na transação do chamador"), 8, &mine);
    mine.Commit();
    EXPECT_EQ(count(), 3);
}

TEST_F(LogSysTest, WithoutAUserTheUserIsNull)
{
    // With no provider there is no current user, and the column must hold NULL instead of a
    // made-up number.
    SetCodUsuarioAtualProvider(nullptr);
    WriteLogSys(QStringLiteral("sem usuário"), 3, true);
    EXPECT_TRUE(Scalar(QStringLiteral("select 1 from LOG_SYS where ACODUSUARIO is null")).isValid());
}

// Codes are matched whole and by case: X is Pix but x is an error, and CC is not taken for C.
// Anything unknown gives *ERRO*.
TEST(CodeTextsTest, PaymentTypeNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C", "Cheque"}, {"T", "Cartão"}, {"P", "Depósito"}, {"V", "Convênio"}, {"0", "Fatura"},
        {"4", "DAM"}, {"H", "Contra-Cheque"}, {"N", "Carnê"}, {"X", "Pix"},
        {"x", "*ERRO*"}, {"", "*ERRO*"}, {"CC", "*ERRO*"}, {"Z", "*ERRO*"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(GetTipoPagamentoDesc(QString::fromUtf8(code)), QString::fromUtf8(name)) << code;
}

TEST(CodeTextsTest, IsNotBlank)
{
    EXPECT_FALSE(IsNotBlank(QString()));
    EXPECT_FALSE(IsNotBlank(QStringLiteral("   ")));
    EXPECT_FALSE(IsNotBlank(QStringLiteral(" \t\r\n ")));
    EXPECT_TRUE(IsNotBlank(QStringLiteral("  a ")));
}

// Unknown codes give an empty text here, unlike the payment types. 34 must not match on its first
// character, nor o on its capital.
TEST_F(LogSysTest, ChequeStateTextsIncludeTheCompanysOwnNames)
{
    CreateGlobalConfig();
    const std::pair<const char*, const char*> cases[] = {
        {"O", "Ok"}, {"E", "Em Carteira"}, {"V", "Em Advogado"}, {"P", "Em Protesto"}, {"C", "Custodiado"},
        {"1", "Devolvido 1 Vez"}, {"2", "Devolvido 2 Vezes"}, {"D", "Em Compensacao"},
        {"3", "Sustado"}, {"5", "Renegociado"}, {"7", "Baixado"},
        {"9", ""}, {"", ""}, {"34", ""}, {"o", ""},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(GetSituacaoChequeDesc(QString::fromUtf8(code)), QString::fromUtf8(text)) << code;
}
