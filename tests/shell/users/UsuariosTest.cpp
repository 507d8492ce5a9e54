/*
 * Checks the user module against the shop that ShellFixture seeds: names, passwords, company
 * limits, permission masks and the supervisor list. Tests that need a user module create a local
 * TUsuarios, while the global Usuarios() stands for the person logged on. Saves run in the global
 * connection's IBTransaction1 and must be committed before Scalar or Column, which read through
 * connections of their own, can see them.
 */
#include "ShellFixture.h"

#include "core/errors/Errors.h"
#include "core/permissions/PermissoesCatalogo.h"
#include "platform/rtl/Variants.h"

namespace {

class UsuariosTest : public ShellFixture {
protected:
    // Folds a log row into one string: "04 2 3 ..." is type 04, user 2, station 3, then the text.
    // Ordering by id keeps the rows in the order they were written.
    QStringList LogSys() const
    {
        return Column(QStringLiteral("select tipo || ' ' || acodusuario || ' ' || sestacao || ' ' || observacoes "
                                     "from log_sys order by id"));
    }
};

TEST_F(UsuariosTest, DuplicateNameIsRefusedAndNothingIsWritten)
{
    TUsuarios usuarios;
    usuarios.SetLoadPermissoes(false);
    usuarios.Insert();
    usuarios.SetNome(QStringLiteral("FERNANDA"));
    // Insert has already filled in the type and the current company before anything is saved.
    EXPECT_EQ(usuarios.FieldByName(QStringLiteral("TIPO")).AsString(), QStringLiteral("U"));
    EXPECT_EQ(usuarios.FieldByName(QStringLiteral("ACODEMPRESA")).AsString(), QStringLiteral("1"));
    try {
        usuarios.Save();
        FAIL() << "duplicate accepted";
    } catch (const EValidationError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Já existe um usuário com este mesmo nome."));
    }
    // Leaves insert mode and drops the refused record, so the module can be used again below.
    usuarios.Cancel();
    // Commits so that a row written by mistake would show in the count; the expected 1 is the
    // seeded FERNANDA.
    Connection().IBTransaction1->CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from usuarios where anomeusuario = 'FERNANDA'")).toInt(), 1);

    // A group's name does not block a user of the same name. The refused insert spent code 21.
    usuarios.Insert();
    // BALCAO is seeded as group 10, and the query below filters on TIPO 'U' to find the new user
    // instead.
    usuarios.SetNome(QStringLiteral("BALCAO"));
    usuarios.Save();
    Connection().IBTransaction1->CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select acodusuario from usuarios where anomeusuario = 'BALCAO' and tipo = 'U'"))
                  .toInt(),
              22);
}

TEST_F(UsuariosTest, CheckSenhaScramblesAndComparesExactly)
{
    // The wrong entries differ in one digit, in length or in case, so a prefix match or a
    // case-blind comparison would fail the test.
    const struct {
        int usuario;
        QString senha;
        bool aceita;
    } cases[] = {
        {1, QStringLiteral("1234"), true},   {1, QStringLiteral("1235"), false},  {1, QString(), false},
        {1, QStringLiteral("12345"), false}, {5, QStringLiteral("caixa12345"), true},
        {5, QStringLiteral("CAIXA12345"), false}, {4, QString(), true},  // no password stored
        {4, QStringLiteral(" "), false},
    };
    TUsuarios usuarios;
    usuarios.SetLoadPermissoes(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 '%2'").arg(c.usuario).arg(c.senha).toStdString());
        // The name is passed in lower case, so the lookup has to ignore case. It also has to find
        // user 4 of company 2, which OpenByKey refuses.
        usuarios.FindByNome(Scalar(QStringLiteral("select anomeusuario from usuarios where acodusuario = %1")
                                       .arg(c.usuario))
                                .toString()
                                .toLower());
        ASSERT_FALSE(usuarios.IsEmpty());
        EXPECT_EQ(usuarios.CheckSenha(c.senha), c.aceita);
    }
}

TEST_F(UsuariosTest, PasswordChangeIsLoggedNamingWhoChangedIt)
{
    // Before anyone logged on: the user changed it himself.
    TUsuarios usuarios;
    usuarios.SetLoadPermissoes(false);
    // The global user module is still unopened here, so the log names user 2 as the one who made
    // the change.
    ASSERT_TRUE(usuarios.OpenByKey(2));
    usuarios.Edit();
    usuarios.SetSenha(QStringLiteral("nova"));
    usuarios.Save();
    // Another field changed: no log line.
    usuarios.Edit();
    usuarios.SetEndereco(QStringLiteral("Rua A"));
    usuarios.Save();
    // With the supervisor logged on.
    ASSERT_TRUE(Usuarios().OpenByKey(1));
    // The local module still holds user 2; just the global one moved to the supervisor.
    usuarios.Edit();
    usuarios.SetSenha(QStringLiteral("outra"));
    usuarios.Save();
    // LogSys reads from another connection, so the log rows must be committed first.
    Connection().IBTransaction1->CommitRetaining();

    EXPECT_EQ(LogSys(), (QStringList{
                            QStringLiteral("04 2 3 A senha do usuário (2-FERNANDA) foi alterada por (2-FERNANDA)"),
                            QStringLiteral("04 1 3 A senha do usuário (2-FERNANDA) foi alterada por (1-SUPERVISOR)"),
                        }));
    // Reopens the record so the check runs on the stored password, not on values left from
    // editing.
    ASSERT_TRUE(usuarios.OpenByKey(2));
    EXPECT_TRUE(usuarios.CheckSenha(QStringLiteral("outra")));
    EXPECT_NE(Scalar(QStringLiteral("select asenha from usuarios where acodusuario = 2")).toString(),
              QStringLiteral("outra"));
}

TEST_F(UsuariosTest, OpenByKeyKeepsToUsersOfTheCurrentCompany)
{
    TUsuarios usuarios;
    usuarios.SetLoadPermissoes(false);
    // User 4 exists but belongs to company 2, so it does not open. Code 10 is a group and counts
    // as no user at all, like the unknown 99; a null key opens nothing.
    const struct {
        QVariant codigo;
        bool abre;
        bool existe;
    } cases[] = {{1, true, true}, {4, false, true}, {10, false, false}, {99, false, false}, {VarNull(), false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo.toString().toStdString());
        EXPECT_EQ(usuarios.OpenByKey(c.codigo), c.abre);
        if (!VarIsClear(c.codigo))
            EXPECT_EQ(usuarios.Exists(c.codigo), c.existe);
    }
}

TEST_F(UsuariosTest, PermissionsAreUserRightsOrGroupRightsWithinTheCatalogue)
{
    // FERNANDA (2) is in groups 10 and 11.
    Exec(QStringLiteral(R"(
        insert into TABPERM values (2, 'S_ORCAMENTO', 'T', 'F', 'F', 'F', 'F', 'F');
        insert into TABPERM values (10, 'S_ORCAMENTO', 'F', 'F', 'F', 'F', 'F', 'T');
        insert into TABPERM values (11, 'S_ORDEM_SERV', 'F', 'T', 'T', 'F', 'F', 'F');
        insert into TABPERM values (10, 'S_ORDEM_SERV', 'F', 'F', 'F', 'F', 'T', 'F');
        insert into TABPERM values (2, 'NAO_EXISTE', 'T', 'T', 'T', 'T', 'T', 'T');
        insert into TABPERM values (10, 'S_CANC_OS', 'F', 'F', 'F', 'F', 'F', 'F');
        insert into TABPERM values (1, 'S_ORCAMENTO', 'T', 'T', 'T', 'T', 'T', 'T');
        commit;
    )"));
    // The six flags become bits, and rows for one code are joined with OR. For S_ORCAMENTO the
    // first flag of user 2 and the sixth of group 10 give 16 + 32 = 48. For S_ORDEM_SERV the
    // second and third flags of group 11 and the fifth of group 10 give 11. Six T give 63, and a
    // row of F still yields an entry, with mask 0.
    const struct {
        int usuario;
        std::vector<std::pair<QString, int>> mascaras;
    } cases[] = {
        {2, {{"S_ORCAMENTO", 48}, {"S_ORDEM_SERV", 11}, {"S_CANC_OS", 0}}},
        {1, {{"S_ORCAMENTO", 63}}},
        {5, {}},
    };
    // One object serves all cases, so OpenByKey must replace the previous user's list rather than
    // add to it.
    TUsuarios usuarios;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usuario);
        ASSERT_TRUE(usuarios.OpenByKey(c.usuario));
        TPermissoes& lista = usuarios.Permissoes();
        // The exact count shows that no code beyond the expected ones slipped in.
        ASSERT_EQ(lista.Count(), static_cast<int>(c.mascaras.size()));
        for (const auto& [codigo, mascara] : c.mascaras) {
            ASSERT_TRUE(lista.Find(codigo)) << codigo.toStdString();
            EXPECT_EQ(lista.Find(codigo)->GetRights(), mascara) << codigo.toStdString();
        }
        EXPECT_FALSE(lista.Find(QStringLiteral("NAO_EXISTE")));
    }
    // User 5 is still open from the last case, with an empty list: a missing code means no access.
    EXPECT_FALSE(usuarios.Permissoes().CanAcessar(QStringLiteral("S_CANC_OS")));

    // User 0 holds every code of the catalogue with every right, without reading TABPERM.
    ASSERT_TRUE(usuarios.OpenByKey(0));
    ASSERT_EQ(usuarios.Permissoes().Count(), PermissoesCatalogo().Count());
    // 2147483647 is the largest signed 32-bit value, so all bits but the sign are set.
    for (int i = 0; i < usuarios.Permissoes().Count(); ++i)
        EXPECT_EQ(usuarios.Permissoes().GetItem(i)->GetRights(), 2147483647);

    // With loading off the list stays as it was.
    usuarios.SetLoadPermissoes(false);
    // Loading would have cut the list to the single entry of user 1.
    ASSERT_TRUE(usuarios.OpenByKey(1));
    EXPECT_EQ(usuarios.Permissoes().Count(), PermissoesCatalogo().Count());
}

TEST_F(UsuariosTest, ListSupervisoresGivesActiveUsersOnly)
{
    // Flag 1 selects LSUPERVISOR, 2 selects LSUPERVISORDECX and 3 either of them. ANTIGO is
    // inactive and BALCAO is a group, so both stay out although they carry LSUPERVISOR.
    const struct {
        int flags;
        QStringList nomes;
    } cases[] = {{1, {"SUPERVISOR"}}, {2, {"CAIXA"}}, {3, {"CAIXA", "SUPERVISOR"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // The old entry proves that the list is replaced, not extended.
        QStringList lista{QStringLiteral("velho")};
        ListSupervisores(lista, c.flags);
        // Sorted because the order of the names is not part of the check.
        lista.sort();
        EXPECT_EQ(lista, c.nomes);
    }
}

}  // namespace
