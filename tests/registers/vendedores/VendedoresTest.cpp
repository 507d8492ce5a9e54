#include "tests/shell/users/ShellFixture.h"

#include <QDate>

#include "registers/vendedores/dmVendedores.h"

namespace {

using VendedoresTest = ShellFixture;

TEST_F(VendedoresTest, OpenAllFiltersKindAndActivityWithinTheCompany)
{
    const struct {
        int flags;
        QStringList nomes;
    } cases[] = {{-1, {"BRUNO", "CARLOS", "JOAO", "MARIA"}}, {1, {"JOAO", "MARIA"}}, {2, {"BRUNO", "CARLOS"}},
                 {3, {"BRUNO", "CARLOS", "JOAO", "MARIA"}},  {5, {"JOAO"}},          {4, {"CARLOS", "JOAO"}}};
    TVendedores vendedores;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(vendedores.OpenAll(QStringLiteral("ANOME"), c.flags), !c.nomes.isEmpty());
        QStringList nomes;
        for (vendedores.First(); !vendedores.Eof(); vendedores.Next())
            nomes << vendedores.GetNome();
        EXPECT_EQ(nomes, c.nomes);
    }
}

TEST_F(VendedoresTest, AnotherCompanysSalespersonIsCountedAndNamedButNotOpened)
{
    TVendedores vendedores;
    EXPECT_FALSE(vendedores.OpenByKey(5));
    EXPECT_TRUE(vendedores.Exists(5));
    QString nome = QStringLiteral("x");
    EXPECT_TRUE(TVendedores::GetNomeVendedor(QStringLiteral("5"), nome));
    EXPECT_EQ(nome, QStringLiteral("PEDRO"));
    EXPECT_FALSE(TVendedores::GetNomeVendedor(QStringLiteral("99"), nome));
    EXPECT_EQ(nome, QString());
    EXPECT_FALSE(vendedores.Exists(99));
}

TEST_F(VendedoresTest, PasswordDigestMustMatchExactly)
{
    const struct {
        int codigo;
        QString senha;
        bool confere;
    } cases[] = {{1, "abc", true}, {1, "ABC", false}, {2, "xyz", false}, {3, "", false}};
    TVendedores vendedores;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo);
        ASSERT_TRUE(vendedores.OpenByKey(c.codigo));
        EXPECT_EQ(vendedores.CheckSenha(c.senha), c.confere);
    }
}

TEST_F(VendedoresTest, NewRowDefaultsAndGeneratedCode)
{
    Exec(QStringLiteral("set generator VENDEDORES_IDGEN to 40; commit;"));
    TVendedores vendedores;
    vendedores.Insert();
    const struct {
        const char* campo;
        QString valor;
    } cases[] = {{"ATIPO_VENDEDOR", "V"}, {"ATIPO", "F"}, {"INATIVO", "F"}, {"FREQ_PGTO_FATURA", "I"},
                 {"ACODEMPRESA", "1"}};
    for (const auto& c : cases)
        EXPECT_EQ(vendedores.FieldByName(QLatin1String(c.campo)).AsString(), c.valor) << c.campo;
    EXPECT_EQ(vendedores.FieldByName(QStringLiteral("NCOMISSAO")).AsFloat(), 0.0);
    EXPECT_EQ(vendedores.FieldByName(QStringLiteral("DCADASTRO")).AsDate(), QDate::currentDate());
    vendedores.SetNome(QStringLiteral("NOVO"));
    vendedores.Save();
    Connection().IBTransaction1->CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select anome from vendedores where acodvendedor = 41")).toString(),
              QStringLiteral("NOVO"));
}

}  // namespace
