#include "tests/shell/users/ShellFixture.h"

#include "platform/rtl/Exception.h"

namespace {

class SysEventLoggerTest : public ShellFixture {
protected:
    QStringList Rows() const
    {
        return Column(QStringLiteral("select tipo || '|' || acodusuario || '|' || sestacao || '|' || observacoes "
                                     "from log_sys order by id"));
    }
};

TEST_F(SysEventLoggerTest, WritesTypeUserStationAndTheFirst200Characters)
{
    ASSERT_TRUE(Usuarios().OpenByKey(1));
    TSysEventLogger logger(Connection().Database1, Connection().IBTransaction1);
    ISysEventLogger& log = logger;
    const QString longo = QString(200, u'a') + QString(50, u'b');
    log.Log(4, longo, 7, 9);
    log.LogUser(3, QStringLiteral("EXCLUÍDO"), 2);
    log.LogCurrentUser(12, QStringLiteral("ação do usuário"));
    EXPECT_EQ(logger.Texto(), QStringLiteral("ação do usuário"));
    Connection().IBTransaction1->CommitRetaining();
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("04|9|7|") + QString(200, u'a'), QStringLiteral("03|2|3|EXCLUÍDO"),
                                   QStringLiteral("12|1|3|ação do usuário")}));
}

TEST_F(SysEventLoggerTest, BlankTextIsRefusedAndTheRowLivesWithTheCallersTransaction)
{
    TSysEventLogger* logger = GetSysEventLogger();
    ASSERT_EQ(GetSysEventLogger(true), logger);
    for (const QString& texto : {QString(), QStringLiteral("   ")}) {
        try {
            logger->LogUser(4, texto, 1);
            FAIL() << "blank text written";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Faltando a descrição do Evento"));
        }
    }
    logger->LogUser(4, QStringLiteral("desfeito"), 1);
    Connection().IBTransaction1->RollbackRetaining();
    logger->LogUser(4, QStringLiteral("mantido"), 1);
    Connection().IBTransaction1->CommitRetaining();
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("04|1|3|mantido")});
}

}  // namespace
