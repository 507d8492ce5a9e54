/*
 * Exercises TContas against a database that holds a small, fixed set of accounts. SetUp inserts
 * and commits the rows, and the tests then open, create, link, delete or add movements through the
 * module and read the result back, partly by its getters and partly by direct SQL. The direct
 * queries show what was really written, beyond what the open data set reports. Expected ids,
 * counts and balances depend on the rows of SetUp, so a change there has to be carried through the
 * tests.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QDate>

#include "platform/ib/IBError.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/contas/dmContas.h"

namespace {

// Accounts of company 1: a group, a free debit account, a client's, a supplier's and one with both
// holders; and one of company 2.
class ContasTest : public ShellFixture {
protected:
    void SetUp() override
    {
        // The base goes first, since Exec needs what it sets up.
        ShellFixture::SetUp();
        // The columns left out matter too: account 5 has no CHECK_LIMITE and account 2 no
        // BLOQUEADA. The generator is set to 100 so that new accounts start at 101, clear of the
        // ids given here by hand. The closing commit makes the rows permanent before a test
        // begins.
        Exec(QStringLiteral(R"(
            insert into CONTAS (ID, NOME, TIPO, ACODEMPRESA, LIMITE, SALDO, CHECK_LIMITE, BLOQUEADA)
              values (1, 'VENDEDORES', 'G', '1', 0, 0, 'F', 'F');
            insert into CONTAS (ID, NOME, TIPO, ACODEMPRESA, LIMITE, SALDO, CHECK_LIMITE)
              values (2, 'CAIXA AVULSO', 'D', '1', 0, 0, 'F');
            insert into CONTAS (ID, NOME, TIPO, ACODEMPRESA, CLIENTE_ID, LIMITE, SALDO, CHECK_LIMITE, BLOQUEADA, MOTIVO)
              values (3, 'CLIENTE JOSE', 'C', '1', 10, 1500, 320.5, 'T', 'T', 'Cheque devolvido');
            insert into CONTAS (ID, NOME, TIPO, ACODEMPRESA, FORNECEDOR_ID, CHECK_LIMITE)
              values (4, 'F/0007', 'C', '1', 7, 'T');
            insert into CONTAS (ID, NOME, TIPO, ACODEMPRESA, CLIENTE_ID, FORNECEDOR_ID)
              values (5, 'AMBOS', 'C', '1', 11, 8);
            insert into CONTAS (ID, NOME, TIPO, ACODEMPRESA) values (6, 'OUTRA EMPRESA', 'C', '2');
            set generator CONTASIDGEN to 100;
            commit;
        )"));
    }

    // Collects the names in the order of the open query, which lets a comparison check the sorting
    // as well. It leaves the cursor past the last row, so reopen or move it before using the
    // getters.
    static QStringList Nomes(TContas& contas)
    {
        QStringList nomes;
        for (contas.First(); !contas.Eof(); contas.Next())
            nomes << contas.GetNome();
        return nomes;
    }
};

// The flags are bits: 1 takes the kind G, 2 the kind D and 4 the kind C, while 8 keeps just the
// accounts without a holder. So 5 = 4 + 1 gives the C and G accounts, and 9 = 8 + 1 gives
// VENDEDORES alone. With no kind bit, as in 0 or 8, the kind is not filtered, and -1 also gives
// the full list. OUTRA EMPRESA is in no list because it belongs to company 2.
TEST_F(ContasTest, OpenAllFlagsSelectKindsAndHoldersOfTheCurrentCompany)
{
    const QStringList todas{"AMBOS", "CAIXA AVULSO", "CLIENTE JOSE", "F/0007", "VENDEDORES"};
    const struct {
        int flags;
        QStringList nomes;
    } cases[] = {{-1, todas},
                 {0, todas},
                 {7, todas},
                 {8, {"CAIXA AVULSO", "VENDEDORES"}},
                 {15, {"CAIXA AVULSO", "VENDEDORES"}},
                 {5, {"AMBOS", "CLIENTE JOSE", "F/0007", "VENDEDORES"}},
                 {2, {"CAIXA AVULSO"}},
                 {9, {"VENDEDORES"}}};
    // One module serves all the cases, so a filter left over from the previous OpenAll would show
    // up as a wrong list.
    TContas contas;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(contas.OpenAll(QStringLiteral("NOME"), c.flags), !c.nomes.isEmpty());
        EXPECT_EQ(Nomes(contas), c.nomes);
    }
}

TEST_F(ContasTest, NewModuleIsEmptyAndANullKeyKeepsTheOpenRows)
{
    TContas contas;
    // Before anything is opened the getters must return neutral values instead of failing.
    EXPECT_TRUE(contas.IsEmpty());
    EXPECT_EQ(contas.GetLimite(), 0.0);
    EXPECT_EQ(contas.GetSaldo(), 0.0);
    EXPECT_FALSE(contas.GetBloqueada());
    EXPECT_EQ(contas.GetNome(), QString());

    ASSERT_TRUE(contas.OpenByKey(3));
    // Both forms of "no value" are tried, the Null variant and the invalid one. They return false
    // without closing the query, which is why the getters below still describe account 3. An id
    // that is merely unknown, such as 99, also returns false.
    EXPECT_FALSE(contas.OpenByKey(VarNull()));
    EXPECT_FALSE(contas.OpenByKey(QVariant()));
    EXPECT_EQ(contas.GetId(), 3);
    EXPECT_EQ(contas.GetLimite(), 1500.0);
    EXPECT_EQ(contas.GetSaldo(), 320.5);
    EXPECT_TRUE(contas.GetBloqueada());
    EXPECT_EQ(contas.GetMotivo(), QStringLiteral("Cheque devolvido"));
    EXPECT_FALSE(contas.OpenByKey(99));

    EXPECT_TRUE(contas.Exists(6));  // any company
    EXPECT_FALSE(contas.Exists(99));
}

// An unknown client is an ordinary false, but a Null one is a programming error and raises
// EAssertionFailed. FAIL() returns from the test, so it is reached only if the exception did not
// come.
TEST_F(ContasTest, OpenByClienteNeedsAClient)
{
    TContas contas;
    EXPECT_TRUE(contas.OpenByCliente(10));
    EXPECT_EQ(contas.GetNome(), QStringLiteral("CLIENTE JOSE"));
    EXPECT_FALSE(contas.OpenByCliente(12));
    try {
        contas.OpenByCliente(VarNull());
        FAIL() << "a Null client was accepted";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O código do cliente não pode ser NULL"));
    }
}

// The holder is 0 for none, 1 for a client and 2 for a supplier. Account 5 has both and gives 1,
// so the client takes precedence. The limit check needs two things at once, the CHECK_LIMITE of
// the account and the module's VerificaLimite: account 3 gives true with the switch on and false
// with it off.
TEST_F(ContasTest, HolderAndLimitChecking)
{
    const struct {
        int id;
        int vinculo;
        bool verifica;
        bool checkLimite;
    } cases[] = {{1, 0, true, false}, {3, 1, true, true}, {3, 1, false, false},
                 {4, 2, true, true},   {5, 1, true, false}};
    TContas contas;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(contas.OpenByKey(c.id));
        // Set after the account is open, so the switch must act on the current row without
        // reopening it.
        contas.VerificaLimite = c.verifica;
        EXPECT_EQ(contas.GetVinculo(), c.vinculo);
        EXPECT_EQ(contas.GetCheckLimite(), c.checkLimite);
    }
}

TEST_F(ContasTest, CreateContaRefusesABlankNameAndOpensTheNewAccount)
{
    TContas contas;
    // A name of spaces must be refused just like an empty one.
    for (const QString& nome : {QString(), QStringLiteral("   ")}) {
        try {
            contas.CreateConta(nome, QStringLiteral("9"), QDate::currentDate(), 0, false, false, 0, false, VarNull());
            FAIL() << "a blank name was accepted";
        } catch (const EContaError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nome de Conta inválido"));
        }
    }
    const QDate data(2026, 3, 9);
    contas.CreateConta(QStringLiteral("NOVA CONTA"), QStringLiteral("42"), data, 75.25, true, true, 900, true, 1);
    // CommitRetaining makes the insert permanent but keeps the transaction context, so the module
    // can stay on the new row for the getters below.
    Connection().IBTransaction1->CommitRetaining();
    // The generator stood at 100, so 101 also shows that the two refused names did not consume a
    // number.
    EXPECT_EQ(contas.GetId(), 101);
    EXPECT_EQ(contas.GetNome(), QStringLiteral("NOVA CONTA"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from contas")).toInt(), 7);  // the blanks wrote nothing
    // The row is joined into one string to compare it at once. In SQL a null operand makes the
    // whole concatenation null, so the two holders, expected to be null, are turned into words by
    // iif first. The opening balance of 75.25 must land in both saldo and saldoinicial, and the
    // date in both date columns.
    EXPECT_EQ(Scalar(QStringLiteral(
                  "select numero || '|' || saldo || '|' || saldoinicial || '|' || datacriacao || '|' || data_ult_mov "
                  "|| '|' || tipo || '|' || permite_saldo_negat || '|' || limite || '|' || check_limite || '|' || "
                  "bloqueada || '|' || acodempresa || '|' || grupo_id || '|' || iif(cliente_id is null, 'null', 'set') "
                  "|| '|' || iif(fornecedor_id is null, 'null', 'set') from contas where id = 101"))
                  .toString(),
              QStringLiteral("42|75.25|75.25|2026-03-09|2026-03-09|D|T|900.00|T|F|1|1|null|null"));

    // The same call with the booleans false and a Null group: the kind becomes C instead of D, and
    // grupo_id stays null instead of becoming 0.
    contas.CreateConta(QStringLiteral("SEM GRUPO"), QStringLiteral("43"), data, 0, false, false, 0, false, VarNull());
    Connection().IBTransaction1->CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select tipo || iif(grupo_id is null, 'null', 'set') from contas where id = 102")).toString(),
              QStringLiteral("Cnull"));
}

TEST_F(ContasTest, LinkFornecedorOnlyOnAnAccountWithoutHolder)
{
    TContas contas;
    ASSERT_TRUE(contas.OpenByKey(2));
    contas.LinkFornecedor(7);
    Connection().IBTransaction1->CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select fornecedor_id from contas where id = 2")).toInt(), 7);
    // The getter reports the supplier without a new OpenByKey, so the link has to update the open
    // row as well.
    EXPECT_EQ(contas.GetVinculo(), 2);

    // Account 2 now has the supplier linked above and account 3 has a client from SetUp, so both
    // sorts of holder must block a new link.
    for (int id : {2, 3}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(contas.OpenByKey(id));
        try {
            contas.LinkFornecedor(8);
            FAIL() << "an account with a holder was linked";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Esta conta já está vinculada"));
        }
    }
    // Committing after the refusals makes sure that a partial write would be seen by the two
    // queries that follow.
    Connection().IBTransaction1->CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select fornecedor_id from contas where id = 2")).toInt(), 7);
    EXPECT_TRUE(VarIsClear(Scalar(QStringLiteral("select fornecedor_id from contas where id = 3"))));
}

TEST_F(ContasTest, ARefusedDeleteWarnsKeepsTheRowAndReachesTheCaller)
{
    // The foreign key is what makes the database refuse the delete. The table is committed before
    // the insert because Firebird does not let a statement use a new table until its creation is
    // committed.
    Exec(QStringLiteral(R"(
        create table USO_CONTA (CONTA_ID integer references CONTAS (ID));
        commit;
        insert into USO_CONTA (CONTA_ID) values (3);
        commit;
    )"));
    TModalSeamScope seam;
    TContas contas;
    ASSERT_TRUE(contas.OpenByKey(3));
    // The module shows the warning and still lets the exception out, so a caller can stop its own
    // work.
    EXPECT_THROW(contas.Delete(), EIBError);
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text,
              QStringLiteral("Não é possível excluir este registro. Ele está sendo usado em outras tabelas"));
    EXPECT_EQ(seam->Messages()[0].Icon, QMessageBox::Warning);
    EXPECT_FALSE(contas.IsEmpty());
    EXPECT_EQ(contas.GetId(), 3);
    // After the refusal the row must be back and no delete may stay pending, or a later save would
    // try it again.
    EXPECT_FALSE(contas.HasPendingChanges());
    Connection().IBTransaction1->CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from contas where id = 3")).toInt(), 1);

    // A free account goes without a word.
    ASSERT_TRUE(contas.OpenByKey(2));
    contas.Delete();
    Connection().IBTransaction1->CommitRetaining();
    // Still the one box from the refused delete: the count would be 2 if a successful delete
    // showed a message.
    EXPECT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from contas where id = 2")).toInt(), 0);
}

// Follows the balance from an opening 100. The debit of 50 raises it to 150, the credit of 30
// lowers it to 120 and the debit of 20 raises it to 140. GetSaldoAnterior for the second day gives
// 150, so it leaves out the movement made at that very moment.
TEST_F(ContasTest, MovementsGiveTheBalanceBeforeADateAndTheRunningBalance)
{
    Exec(QStringLiteral("update contas set saldoinicial = 100 where id = 2; commit;"));
    TContas contas;
    // An account without movements gives an invalid date, which a caller must test before using
    // it.
    EXPECT_FALSE(contas.GetDataUltimoMovimento(2).isValid());
    const QDateTime dia1(QDate(2026, 5, 1), QTime(9, 0));
    const QDateTime dia2(QDate(2026, 5, 2), QTime(10, 30));
    const QDateTime dia3(QDate(2026, 5, 3), QTime(11, 0));
    contas.InsertMovimento({2, VarNull(), dia1, QStringLiteral("COMPRA"), 50, QStringLiteral("D"), 1, VarNull(), "00"});
    contas.InsertMovimento({2, VarNull(), dia2, QStringLiteral("PAGAMENTO"), 30, QStringLiteral("C"), 1, VarNull(), "00"});
    contas.InsertMovimento({2, VarNull(), dia3, QStringLiteral("COMPRA"), 20, QStringLiteral("D"), 1, VarNull(), "00"});
    EXPECT_EQ(contas.GetDataUltimoMovimento(2), dia3);
    EXPECT_EQ(contas.GetSaldoAnterior(2, dia2), 150.0);
    // Both ends of the period count, as the movements at dia2 and dia3 are listed. The running
    // balance has to start from the 150 before the period, not from zero.
    ASSERT_TRUE(contas.OpenMovimentos(2, dia2, dia3));
    QStringList linhas;
    for (contas.qryMovimentos.First(); !contas.qryMovimentos.Eof(); contas.qryMovimentos.Next())
        linhas << contas.qryMovimentos.FieldByName(QStringLiteral("DESCRICAO")).AsString() + QStringLiteral(" ")
                      + contas.qryMovimentos.FieldByName(QStringLiteral("ENTRADAS")).DisplayText() + QStringLiteral(" ")
                      + contas.qryMovimentos.FieldByName(QStringLiteral("SAIDAS")).DisplayText() + QStringLiteral(" ")
                      + contas.qryMovimentos.FieldByName(QStringLiteral("SALDO")).DisplayText();
    // Credits appear under ENTRADAS and debits under SAIDAS, although on this account a credit
    // lowers SALDO. The decimal comma comes from DisplayText, so these are the values as the user
    // sees them.
    EXPECT_EQ(linhas, (QStringList{"PAGAMENTO 30,00 0,00 120,00", "COMPRA 0,00 20,00 140,00"}));
}

}  // namespace
