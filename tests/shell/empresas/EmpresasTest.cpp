#include "tests/shell/users/ShellFixture.h"

#include "core/errors/Errors.h"
#include "platform/ui/ScriptedModalSeam.h"

namespace {

using EmpresasTest = ShellFixture;

TEST_F(EmpresasTest, CurrentCompanyAndItsActivities)
{
    TEmpresas& empresa = Empresas();
    EXPECT_EQ(empresa.GetCodigo().toInt(), 1);
    EXPECT_EQ(empresa.GetNome(), QStringLiteral("OFICINA UM LTDA"));
    EXPECT_EQ(empresa.GetSigla(), QStringLiteral("OU"));
    QStringList codigos;
    for (empresa.cdsCnae.First(); !empresa.cdsCnae.Eof(); empresa.cdsCnae.Next())
        codigos << empresa.cdsCnae.FieldByName(QStringLiteral("codigo")).AsString();
    EXPECT_EQ(codigos, (QStringList{"4520001", "4530703"}));  // the main activity first
    EXPECT_TRUE(empresa.Exists(2));
    EXPECT_FALSE(empresa.Exists(3));
}

TEST_F(EmpresasTest, CurrentCompanyIsTheLowestCodeWhateverTheStorageOrder)
{
    // Company 0 is stored last; the current company must still agree with TABPARAM's first row.
    Exec(QStringLiteral("insert into CADEMP (ACODEMP, ARAZAOSOCIAL, SIGLA) values (0, 'OFICINA ZERO LTDA', 'OZ');"));
    TEmpresas empresas;
    ASSERT_TRUE(empresas.OpenAll(QString(), -1));
    EXPECT_EQ(empresas.GetCodigo().toInt(), 0);
    EXPECT_EQ(empresas.GetNome(), QStringLiteral("OFICINA ZERO LTDA"));
}

TEST_F(EmpresasTest, MunicipalityCodeHasSevenDigitsOrNone)
{
    const struct {
        QString codigo;
        bool aceito;
    } cases[] = {{"2304400", true}, {"230440", false}, {"23044001", false}, {"", true}};
    TEmpresas& empresa = Empresas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo.toStdString());
        empresa.Edit();
        TField& campo = empresa.FieldByName(QStringLiteral("cod_municipio"));
        campo.SetAsString(QStringLiteral("1234567"));
        try {
            campo.SetAsString(c.codigo);
            EXPECT_TRUE(c.aceito);
            EXPECT_EQ(campo.AsString(), c.codigo);
        } catch (const EValidationError& error) {
            EXPECT_FALSE(c.aceito);
            EXPECT_EQ(error.Message(),
                      QStringLiteral("O código do município de ser com 7(sete) digitos, verifique e tente novamente."));
            EXPECT_EQ(campo.AsString(), QStringLiteral("1234567"));
        }
        empresa.Cancel();
    }
}

TEST_F(EmpresasTest, TypedActivityCodeIsLookedUpOrCleared)
{
    TModalSeamScope seam;
    TEmpresas& empresa = Empresas();
    const struct {
        QString codigo;
        QVariant id;
        QString descricao;
        bool mensagem;
    } cases[] = {{"4530703", 2, QStringLiteral("Peças novas"), false}, {"9999999", QVariant(), QString(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo.toStdString());
        const size_t antes = seam->Messages().size();
        empresa.cdsCnae.First();
        empresa.cdsCnae.Edit();
        empresa.cdsCnae.FieldByName(QStringLiteral("codigo")).SetAsString(c.codigo);
        EXPECT_EQ(empresa.cdsCnae.FieldByName(QStringLiteral("cnae_id")).Value().toInt(), c.id.toInt());
        EXPECT_EQ(empresa.cdsCnae.FieldByName(QStringLiteral("cnae_id")).IsNull(), !c.id.isValid());
        EXPECT_EQ(empresa.cdsCnae.FieldByName(QStringLiteral("descricao")).AsString(), c.descricao);
        if (c.mensagem) {
            EXPECT_TRUE(empresa.cdsCnae.FieldByName(QStringLiteral("codigo")).IsNull());
            ASSERT_EQ(seam->Messages().size(), antes + 1);
            EXPECT_EQ(seam->Messages().back().Text, QStringLiteral("CNAE não cadastrado"));
        } else {
            EXPECT_EQ(seam->Messages().size(), antes);
        }
        empresa.cdsCnae.Cancel();
    }
}

TEST_F(EmpresasTest, DeletingACompanyDeletesItsActivitiesAndLogsInTheSameTransaction)
{
    ASSERT_TRUE(Usuarios().OpenByKey(1));
    const QString logSys = QStringLiteral("select tipo || '|' || acodusuario || '|' || observacoes from log_sys");
    for (bool confirma : {false, true}) {
        SCOPED_TRACE(confirma);
        TEmpresas empresas;
        ASSERT_TRUE(empresas.OpenByKey(2));
        empresas.Delete();
        EXPECT_TRUE(empresas.Excluindo());
        EXPECT_EQ(empresas.cdsDados.ApplyUpdates(0), 0);
        if (confirma)
            Connection().IBTransaction1->CommitRetaining();
        else
            Connection().IBTransaction1->RollbackRetaining();
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from cademp where acodemp = 2")).toInt(), confirma ? 0 : 1);
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from empresas_cnae where acodemp = 2")).toInt(),
                  confirma ? 0 : 1);
        EXPECT_EQ(Column(logSys),
                  confirma ? QStringList{QStringLiteral("03|1|EMPRESA EXCLUÍDA. CÓDIGO = 02")} : QStringList{});
    }
}

}  // namespace
