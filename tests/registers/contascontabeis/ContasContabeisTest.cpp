/*
 * Runs TContasContabeis against a seeded chart of accounts: making or finding the ledger account
 * of one supplier or client, looking up reference codes, refusing deletes, and numbering new rows.
 * Some tests call the class's static functions with the connection's database and transaction,
 * others drive an instance from OpenByKey to a delete or a save. The reference-code cache outlives
 * instances, so SetUp clears it before it loads the rows. Rows written through the shared
 * transaction are committed with CommitRetaining before the checks read them.
 */
#include "tests/shell/users/ShellFixture.h"

#include "core/errors/Errors.h"
#include "registers/contascontabeis/dmContasContabeis.h"

namespace {

// A small chart: assets with the clients' reference account, liabilities with the suppliers', a
// leaf with a posting and a free leaf.
class ContasContabeisTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Ids and codes cached by an earlier test would otherwise still answer here, whatever the
        // rows below say.
        TContasContabeis::ClearCICCCache();
        // The generator is left at 50, above the hand-numbered rows 1 to 7, so the first account
        // made by the class gets 51. Row 5 has CODIGO '2.1' but CODIGO_CICC '2.1.01', and row 3
        // differs likewise, so a lookup that mixes the two columns fails.
        Exec(QStringLiteral(R"(
            insert into CONTAS_CONTABEIS (ROW_ID, CODIGO, NOME, TIPO, CLASSIFICACAO) values (1, '1', 'ATIVO', 'D', 'S');
            insert into CONTAS_CONTABEIS (ROW_ID, CODIGO, NOME, TIPO, CLASSIFICACAO, CONTA_MAE_ID) values (2, '1.1', 'CIRCULANTE', 'D', 'S', 1);
            insert into CONTAS_CONTABEIS (ROW_ID, CODIGO, NOME, TIPO, CLASSIFICACAO, CONTA_MAE_ID, CODIGO_CICC)
              values (3, '1.1.2', 'CLIENTES', 'D', 'S', 2, '1.1.02');
            insert into CONTAS_CONTABEIS (ROW_ID, CODIGO, NOME, TIPO, CLASSIFICACAO) values (4, '2', 'PASSIVO', 'C', 'S');
            insert into CONTAS_CONTABEIS (ROW_ID, CODIGO, NOME, TIPO, CLASSIFICACAO, CONTA_MAE_ID, CODIGO_CICC)
              values (5, '2.1', 'FORNECEDORES', 'C', 'S', 4, '2.1.01');
            insert into CONTAS_CONTABEIS (ROW_ID, CODIGO, NOME, TIPO, CLASSIFICACAO, CONTA_MAE_ID) values (6, '1.1.3', 'CAIXA', 'D', 'A', 2);
            insert into CONTAS_CONTABEIS (ROW_ID, CODIGO, NOME, TIPO, CLASSIFICACAO, CONTA_MAE_ID) values (7, '1.1.4', 'BANCO', 'D', 'A', 2);
            insert into CONTAS_CONTABEIS_LANC (ID, CONTA_DEB_ID, CONTA_CRED_ID, VALOR) values (1, 6, 4, 10);
            set generator GEN_CONTAS_CTB_ID to 50;
            commit;
        )"));
    }

    // Joins one account's columns into a single string for comparison. In SQL a null operand makes
    // the whole concatenation null, so a column left unset empties the result instead of passing
    // unnoticed. The trim drops blanks that may pad 'hoje' to the length of 'outro dia'.
    QString Linha(int rowId) const
    {
        return Scalar(QStringLiteral("select codigo || '|' || nome || '|' || tipo || '|' || classificacao || '|' || "
                                     "conta_mae_id || '|' || sistema || invisivel || '|' || "
                                     "trim(iif(dt_abertura = current_date, 'hoje', 'outro dia')) "
                                     "from contas_contabeis where row_id = %1")
                          .arg(rowId))
            .toString();
    }
};

// The new code is the reference account's own CODIGO plus the person's number in seven digits:
// supplier 7 under '2.1' becomes '2.1.0000007'. The new row also takes TIPO from that account, C
// for suppliers and D for clients, and points to it as its mother account.
TEST_F(ContasContabeisTest, PersonAccountsAreMadeOnceUnderTheirReferenceAccount)
{
    TIBDatabase* database = Connection().GetDatabase();
    TIBTransaction* transaction = Connection().GetTransaction();
    const int fornecedor = TContasContabeis::GetContaFornecedor(database, transaction, 7);
    // Asking again for the same supplier must return the same id; the count of one below shows
    // that no second row was made.
    EXPECT_EQ(TContasContabeis::GetContaFornecedor(database, transaction, 7), fornecedor);
    const int cliente = TContasContabeis::GetContaCliente(database, transaction, 12);
    transaction->CommitRetaining();

    EXPECT_EQ(fornecedor, 51);
    EXPECT_EQ(Linha(fornecedor), QStringLiteral("2.1.0000007|F-0000007|C|A|5|TT|hoje"));
    EXPECT_EQ(Linha(cliente), QStringLiteral("1.1.2.0000012|C-0000012|D|A|3|TT|hoje"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from contas_contabeis where codigo starting with '2.1.'")).toInt(), 1);
}

TEST_F(ContasContabeisTest, AMissingReferenceAccountNamesTheCode)
{
    Exec(QStringLiteral("update contas_contabeis set codigo_cicc = null where row_id = 5; commit;"));
    try {
        TContasContabeis::GetContaFornecedor(Connection().GetDatabase(), Connection().GetTransaction(), 7);
        FAIL() << "no reference account, yet an account was made";
    } catch (const ERecNotFoundError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Conta correspondente ao CICC 2.1.01 não foi localizada. Por favor "
                                              "atualize o plano de contas e tente novamente"));
    }
    // Still the seven seeded rows, so the failure comes before an insert has been left behind.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from contas_contabeis")).toInt(), 7);
}

// Looks the codes up, wipes the column in the database and looks again. The unchanged answers
// prove they come from memory, so code that changes CODIGO_CICC during a run must call
// ClearCICCCache to be noticed.
TEST_F(ContasContabeisTest, AReferenceCodeIsReadOnceForTheRun)
{
    EXPECT_EQ(TContasContabeis::GetIdByCICC(QStringLiteral("1.1.02")), 3);
    // The blanks around the code are ignored by the lookup.
    EXPECT_EQ(TContasContabeis::GetCodigoByCICC(QStringLiteral(" 2.1.01 ")), QStringLiteral("2.1"));
    Exec(QStringLiteral("update contas_contabeis set codigo_cicc = null; commit;"));
    EXPECT_EQ(TContasContabeis::GetIdByCICC(QStringLiteral("1.1.02")), 3);
    EXPECT_EQ(TContasContabeis::GetCodigoByCICC(QStringLiteral(" 2.1.01 ")), QStringLiteral("2.1"));
}

// Account '2' has both a child (row 5) and postings on its credit side, yet the message is the one
// about children, which fixes the order of the two checks. '1.1.3' has only the debit of posting
// 1, and '1.1.4' has neither and goes.
TEST_F(ContasContabeisTest, DeleteGuardsChildrenBeforePostings)
{
    Exec(QStringLiteral("insert into CONTAS_CONTABEIS_LANC (ID, CONTA_DEB_ID, CONTA_CRED_ID, VALOR) values (2, 1, 4, 5); commit;"));
    const struct {
        QString codigo;
        QString mensagem;  // empty: deleted
    } cases[] = {{"2", "Não será possível exluir. Há contas filhas desta conta"},
                 {"1.1.3", "Não é possível exluir. Há lançamentos feitos para esta conta"},
                 {"1.1.4", ""}};
    TContasContabeis contas;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo.toStdString());
        ASSERT_TRUE(contas.OpenByKey(c.codigo));
        EXPECT_EQ(contas.HasContasFilhas(), c.codigo == QStringLiteral("2"));
        if (c.mensagem.isEmpty()) {
            // There is no Save after this: Delete itself carries the removal to the database, and
            // the commit after the loop keeps it.
            contas.Delete();
            EXPECT_TRUE(contas.IsEmpty());
            continue;
        }
        try {
            contas.Delete();
            FAIL() << "deleted";
        } catch (const EOperacaoInvalida& e) {
            EXPECT_EQ(e.Message(), c.mensagem);
        }
    }
    Connection().GetTransaction()->CommitRetaining();
    EXPECT_EQ(Column(QStringLiteral("select codigo from contas_contabeis where codigo in ('2', '1.1.3', '1.1.4')")),
              (QStringList{"2", "1.1.3"}));
}

// OpenByKey takes the CODIGO while Exists takes the ROW_ID. Row 3 has the code '1.1.2', so opening
// '3' finds nothing although Exists(3) is true.
TEST_F(ContasContabeisTest, OpenByKeyReadsTheCodeAndExistsTheRowId)
{
    TContasContabeis contas;
    EXPECT_TRUE(contas.OpenByKey(QStringLiteral("1.1.2")));
    EXPECT_EQ(contas.GetRowId(), 3);
    EXPECT_FALSE(contas.HasLancamentos());
    EXPECT_FALSE(contas.OpenByKey(QStringLiteral("3")));
    EXPECT_FALSE(contas.HasContasFilhas());  // empty
    EXPECT_TRUE(contas.Exists(3));
    EXPECT_FALSE(contas.Exists(99));
    EXPECT_TRUE(contas.OpenAll());
    EXPECT_FALSE(contas.IsEmpty());
}

// Covers both ways in, Insert with Save and a row appended straight to cdsDados. Neither sets
// ROW_ID, and the generator standing at 50 gives them 51 and 52.
TEST_F(ContasContabeisTest, RowsInsertedWithoutKeyTakeTheGenerator)
{
    TContasContabeis contas;
    ASSERT_TRUE(contas.OpenByKey(QStringLiteral("1.1.2")));
    contas.Insert();
    contas.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("1.1.5"));
    contas.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("ESTOQUE"));
    contas.Save();

    contas.OpenAll();
    contas.cdsDados.Open();
    contas.cdsDados.Append();
    contas.cdsDados.FieldByName(QStringLiteral("CODIGO")).SetAsString(QStringLiteral("1.1.6"));
    contas.cdsDados.FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("ADIANTAMENTOS"));
    contas.cdsDados.Post();
    // The argument allows no errors, and the result is the number of errors met, so 0 means the
    // row was applied.
    EXPECT_EQ(contas.cdsDados.ApplyUpdates(0), 0);
    Connection().GetTransaction()->CommitRetaining();
    EXPECT_EQ(Column(QStringLiteral("select row_id || ' ' || codigo from contas_contabeis where row_id > 50 order by row_id")),
              (QStringList{"51 1.1.5", "52 1.1.6"}));
}

}  // namespace
