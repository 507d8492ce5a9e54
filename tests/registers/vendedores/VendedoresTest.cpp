/*
 * Tests the salesperson data class on the rows that the shell fixture supplies: filtered lists,
 * look-ups across companies, password comparison, defaults and saving. A save does more than store
 * the row: it also creates an account for the salesperson and links it, so the last tests check
 * both tables. Generators are set to known values first, which makes the expected codes exact, and
 * results are committed before they are read back.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QDate>

#include "registers/contas/dmContas.h"
#include "registers/vendedores/dmVendedores.h"

namespace {

using VendedoresTest = ShellFixture;

TEST_F(VendedoresTest, OpenAllFiltersKindAndActivityWithinTheCompany)
{
    // Values 1 and 2 pick one kind each, and 3 takes both. Adding 4 narrows the choice: 1 gives
    // JOAO and MARIA, 5 leaves JOAO. With 4 alone the kind is not restricted, giving CARLOS and
    // JOAO. The value -1 has the bit for 4 set too, yet must return the full list, so it cannot be
    // treated as a set of flags.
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

// Opening is limited to the current company, but Exists and the name look-up are not: code 5 is
// found by both although OpenByKey refuses it.
TEST_F(VendedoresTest, AnotherCompanysSalespersonIsCountedAndNamedButNotOpened)
{
    TVendedores vendedores;
    EXPECT_FALSE(vendedores.OpenByKey(5));
    EXPECT_TRUE(vendedores.Exists(5));
    QString nome = QStringLiteral("x");
    EXPECT_TRUE(TVendedores::GetNomeVendedor(QStringLiteral("5"), nome));
    EXPECT_EQ(nome, QStringLiteral("PEDRO"));
    EXPECT_FALSE(TVendedores::GetNomeVendedor(QStringLiteral("99"), nome));
    // A failed look-up must also empty the name, otherwise PEDRO from the call before would remain
    // beside an unknown code.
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
        // The password is compared with the record that is open, so the salesperson must be opened
        // first. The comparison respects case, and an empty password does not match for code 3.
        ASSERT_TRUE(vendedores.OpenByKey(c.codigo));
        EXPECT_EQ(vendedores.CheckSenha(c.senha), c.confere);
    }
}

TEST_F(VendedoresTest, NewRowDefaultsAndGeneratedCode)
{
    // The first code drawn after 40 is 41, the one used to find the saved row below.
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
    // Commits the work but keeps the transaction's context open, so the dataset stays usable
    // afterwards.
    Connection().IBTransaction1->CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select anome from vendedores where acodvendedor = 41")).toString(),
              QStringLiteral("NOVO"));
}

TEST_F(VendedoresTest, ANewSalespersonGetsAnAccountUnderTheCompanysGroup)
{
    // Company 2's group comes first by id: only the current company's may be taken.
    Exec(QStringLiteral(R"(
        insert into CONTAS (ID, NOME, TIPO, ACODEMPRESA) values (1, 'VENDEDORES', 'G', '2');
        insert into CONTAS (ID, NOME, TIPO, ACODEMPRESA) values (2, 'VENDEDORES', 'C', '1');
        set generator CONTASIDGEN to 10;
        set generator VENDEDORES_IDGEN to 40;
        commit;
    )"));
    // The two accounts made above are near misses: one is a group of company 2, the other belongs
    // to company 1 but is of kind 'C'. ANA therefore gets no group. That case has to run first,
    // because group 5, once committed, stays for BETO.
    const struct {
        const char* grupo;  // a group account of company 1 made before the save, or none
        QString nome;
        QString conta;  // the new account: name|number|kind|group|company|balance|limit
    } cases[] = {{nullptr, "ANA", "ANA|41|C|null|1|0|0|F|F"},
                 {"insert into CONTAS (ID, NOME, TIPO, ACODEMPRESA) values (5, 'VENDEDORES', 'G', '1'); commit;",
                  "BETO", "BETO|42|C|5|1|0|0|F|F"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome.toStdString());
        if (c.grupo)
            Exec(QLatin1String(c.grupo));
        TVendedores vendedores;
        vendedores.Insert();
        vendedores.SetNome(c.nome);
        vendedores.Save();
        Connection().IBTransaction1->CommitRetaining();
        // A null joined with || makes the whole text null in SQL, so the group goes through
        // coalesce to keep the missing one visible. The account number is 41 or 42, the
        // salesperson's code, and not a number from the account generator, which starts at 10.
        QString conta = Scalar(QStringLiteral(
            "select c.nome || '|' || c.numero || '|' || c.tipo || '|' || coalesce(cast(c.grupo_id as varchar(10)), 'null') "
            "|| '|' || c.acodempresa || '|' || c.saldo || '|' || c.limite || '|' || c.check_limite || '|' || "
            "c.permite_saldo_negat from vendedores v join contas c on c.id = v.conta_id where v.anome = '%1'")
                                  .arg(c.nome)).toString();
        // Amounts may come back with two decimals; removing ".00" turns 0.00 into the plain 0 of
        // the table.
        EXPECT_EQ(conta.replace(QStringLiteral(".00"), QString()), c.conta);
    }
}

// The name is checked as an account name, so the error is an EContaError even though a salesperson
// is being saved. Blanks alone count as no name.
TEST_F(VendedoresTest, ASalespersonWithoutNameIsNotSaved)
{
    TVendedores vendedores;
    vendedores.Insert();
    vendedores.SetNome(QStringLiteral("  "));
    try {
        vendedores.Save();
        FAIL() << "saved without a name";
    } catch (const EContaError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nome de Conta inválido"));
    }
    vendedores.Cancel();
    // Commits after the cancel, so anything the refused save had already written would show in the
    // counts: five salespeople as before and no account.
    Connection().IBTransaction1->CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from vendedores")).toInt(), 5);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from contas")).toInt(), 0);
}

}  // namespace
