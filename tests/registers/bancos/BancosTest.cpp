#include "tests/shell/users/ShellFixture.h"

#include "registers/bancos/dmBancos.h"

namespace {

using BancosTest = ShellFixture;

TEST_F(BancosTest, BanksOfEveryCompanyAndANewBankOfTheCurrentOne)
{
    Exec(QStringLiteral(R"(
        insert into BANCOS (ACODBANCO, ACODEMPRESA, ADESCRICAO) values ('001', '1', 'BANCO DO BRASIL');
        insert into BANCOS (ACODBANCO, ACODEMPRESA, ADESCRICAO) values ('237', '2', 'BRADESCO');
        commit;
    )"));
    TBancos bancos;
    ASSERT_TRUE(bancos.OpenAll());
    QStringList codigos;
    for (bancos.First(); !bancos.Eof(); bancos.Next())
        codigos << bancos.GetCodigo();
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{"001", "237"}));

    bancos.Insert();
    EXPECT_EQ(bancos.FieldByName(QStringLiteral("ACODEMPRESA")).AsString(), QStringLiteral("1"));
    bancos.FieldByName(QStringLiteral("ACODBANCO")).SetAsString(QStringLiteral("341"));
    bancos.FieldByName(QStringLiteral("ADESCRICAO")).SetAsString(QStringLiteral("ITAU"));
    bancos.FieldByName(QStringLiteral("SCOLVALORCHEQ")).SetAsInteger(60);
    bancos.Save();
    ASSERT_TRUE(bancos.OpenByKey(QStringLiteral("341")));
    bancos.Edit();
    bancos.FieldByName(QStringLiteral("SLINVALORCHEQ")).SetAsInteger(2);
    bancos.Save();
    Connection().GetTransaction()->CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select adescricao || ' ' || acodempresa || ' ' || scolvalorcheq || ' ' || "
                                    "slinvalorcheq from bancos where acodbanco = '341'"))
                  .toString(),
              QStringLiteral("ITAU 1 60 2"));
    EXPECT_TRUE(bancos.Exists(QStringLiteral("237")));
    EXPECT_FALSE(bancos.Exists(QStringLiteral("999")));
    EXPECT_FALSE(bancos.OpenByKey(QStringLiteral("999")));
}

}  // namespace
