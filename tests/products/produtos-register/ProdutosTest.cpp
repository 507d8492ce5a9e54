/*
 * Checks what happens around a change to a product through TProdutos: the rows written to the
 * price history and the event log, the rights needed for some fields, and the checks made on a
 * value as it is set. The fixture prepares one product with a known price and class and logs on a
 * user without rights. Most tests change that product through Alterar and read the outcome back
 * with Historico and Eventos. Parameters and rights are loaded into shared objects, so a test that
 * alters their tables has to load them again before going on.
 */
#include "tests/products/ProductsFixture.h"

#include "core/errors/Errors.h"
#include "products/produtos-register/dmProdutos.h"

namespace {

// The product register with the audit on, logged on as FERNANDA (2), who holds no product rights.
class ProdutosTest : public ProductsFixture {
protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so its failure has to be
        // tested here before any SQL runs.
        if (HasFatalFailure())
            return;
        // The price of 10 makes a later 12 a rise, and the two classes exist so that the audit can
        // find a description for both the old and the new code.
        Exec(QStringLiteral(R"(
            update TABPARAM set AUDITAR_ALT_PRECOS_PRODUTO = 'T';
            update PRODUTOS set NPRECOVENDA = 10, ACLASSE = 3 where ID = 1;
            insert into CLASSES (ACODCLASSE, ADESCRICAO) values (3, 'FILTROS');
            insert into CLASSES (ACODCLASSE, ADESCRICAO) values (12, 'FREIOS');
            commit;
        )"));
        // Comes after the script so that the audit flag just switched on is the one loaded.
        Config().Load();
        Logon(2);
    }

    // A fatal assertion needs a function that returns void, and on failure it leaves only this
    // one; the calling test goes on.
    static void Logon(int usuario) { ASSERT_TRUE(Usuarios().OpenByKey(usuario)); }

    void Conceder(const char* permissao)
    {
        // The right is granted to user 2 whoever is logged on.
        Exec(QStringLiteral("insert into TABPERM (ACODUSUARIO, ACODPROGRAMA, LACESSAR) values (2, '%1', 'T'); commit;")
                 .arg(QLatin1String(permissao)));
        // Loads the rights again so that the row just committed counts for the user already logged
        // on.
        Usuarios().LoadPermissoes();
    }

    // Edits product 000010 with that change and saves it.
    static void Alterar(const std::function<void(TProdutos&)>& alteracao)
    {
        // Each call works on a fresh object, so nothing pending passes from one change to the
        // next. If the product is not found, the function returns before the change is made, and
        // the caller's own checks have to notice.
        TProdutos produtos;
        ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
        produtos.Edit();
        alteracao(produtos);
        produtos.Save();
        Commit();
    }

    // Gives one text per row, in the order written: field, old value, note, user, station and
    // product id, such as NPRECOVENDA|10.00|<null>|2|3|1. The coalesce is needed because joining a
    // null note would make the whole text null.
    QStringList Historico() const
    {
        return Column(QStringLiteral("select campo || '|' || cast(vr_anterior as numeric(18,2)) || '|' || coalesce(aobservacao, '<null>') || '|' "
                                     "|| acodusuario || '|' || sestacao || '|' || produto_id "
                                     "from produtos_historico order by id"));
    }
    // Only events of type 04 are read, so a count of them says nothing about other kinds of event.
    QStringList Eventos() const
    {
        return Column(QStringLiteral("select observacoes from log_sys where tipo = '04' order by id"));
    }
};

TEST_F(ProdutosTest, APriceRiseWritesOneHistoryRowAndItsEventAndAZeroPriceNothing)
{
    // For a price the history keeps the old number, 10.00, and leaves the note null; the new price
    // appears only in the event.
    Alterar([](TProdutos& p) { p.FieldByName(QStringLiteral("NPRECOVENDA")).SetValue(12); });
    EXPECT_EQ(Historico(), QStringList({"NPRECOVENDA|10.00|<null>|2|3|1"}));
    const QStringList eventos = Eventos();
    ASSERT_EQ(eventos.size(), 1);
    EXPECT_EQ(eventos[0], QStringLiteral("Preço Venda alterado p/ mais: Produto: 000010-FILTRO DE OLEO    "
                                         "De: R$ 10,00 -  Para: R$ 12,00"));

    // The price is 12 by now, so this is a real change, yet both counts have to stay at one.
    Alterar([](TProdutos& p) { p.FieldByName(QStringLiteral("NPRECOVENDA")).SetValue(0); });
    EXPECT_EQ(Historico().size(), 1);
    EXPECT_EQ(Eventos().size(), 1);
}

TEST_F(ProdutosTest, ClassesFlagsAndTextsAreAuditedWithTheirDescriptions)
{
    // Fields that are not prices keep 0.00 as the old value and describe the change in the note.
    // The class is set first here but its row comes second. The history puts four zeros before a
    // class code, giving 00003 and 000012, while the event shows the bare 3 and 12.
    Alterar([](TProdutos& p) {
        p.FieldByName(QStringLiteral("ACLASSE")).SetValue(12);
        p.FieldByName(QStringLiteral("LINATIVO")).SetValue(QStringLiteral("T"));
        p.FieldByName(QStringLiteral("ALOCALIZACAO")).SetValue(QStringLiteral("A-01"));
    });
    // In the order of the table's columns.
    EXPECT_EQ(Historico(), QStringList({"ALOCALIZACAO|0.00|Valor anterior: Vazio, atual: A-01|2|3|1",
                                        "ACLASSE|0.00|Valor anterior: 00003-FILTROS, atual: 000012-FREIOS|2|3|1",
                                        "LINATIVO|0.00|Valor anterior: Não, atual: Sim|2|3|1"}));
    EXPECT_EQ(Eventos(),
              QStringList({"Localização alterado: Produto: 000010-FILTRO DE OLEO de () para (A-01)",
                           "Cód Grupo alterado: Produto: 000010-FILTRO DE OLEO de (3-FILTROS) para (12-FREIOS)",
                           "Inativo alterado: Produto: 000010-FILTRO DE OLEO (Foi Marcado)"}));
}

TEST_F(ProdutosTest, WithTheAuditOffOnlyEventsAreWrittenAndInsertsAuditNothing)
{
    Exec(QStringLiteral("update TABPARAM set AUDITAR_ALT_PRECOS_PRODUTO = 'F'; commit;"));
    Config().Load();
    Alterar([](TProdutos& p) { p.FieldByName(QStringLiteral("NPRECOVENDA")).SetValue(12); });
    // The audit flag governs the history only; the event is written with it off as well.
    EXPECT_EQ(Eventos().size(), 1);
    EXPECT_TRUE(Historico().isEmpty());

    // The audit goes back on before the insert, so that an empty history can only be due to the
    // row being new.
    Exec(QStringLiteral("update TABPARAM set AUDITAR_ALT_PRECOS_PRODUTO = 'T'; commit;"));
    Config().Load();
    TProdutos produtos;
    produtos.Insert();
    produtos.SetCodProduto(QStringLiteral("NOVO"));
    produtos.SetDescricao(QStringLiteral("PRODUTO NOVO"));
    produtos.FieldByName(QStringLiteral("NPRECOVENDA")).SetValue(30);
    produtos.Save();
    Commit();
    EXPECT_TRUE(Historico().isEmpty());
    // The one event is still that of the price change above; the insert adds none of this type.
    EXPECT_EQ(Eventos().size(), 1);
}

TEST_F(ProdutosTest, ACancelledEditLeavesNothingToAuditOnTheNextRowSaved)
{
    // One object is used for both the cancelled edit and the insert, because a change remembered
    // past Cancel would be carried on that object into the next Save.
    TProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    produtos.Edit();
    produtos.FieldByName(QStringLiteral("NPRECOVENDA")).SetValue(12);
    produtos.FieldByName(QStringLiteral("ALOCALIZACAO")).SetValue(QStringLiteral("A-01"));
    produtos.Cancel();
    // A new row is no change of the cancelled one.
    produtos.Insert();
    produtos.SetCodProduto(QStringLiteral("NOVO"));
    produtos.SetDescricao(QStringLiteral("PRODUTO NOVO"));
    produtos.FieldByName(QStringLiteral("NPRECOVENDA")).SetValue(30);
    produtos.Save();
    Commit();
    EXPECT_TRUE(Historico().isEmpty());
    // Looks for the wording of a change instead of an empty list, so an event of another wording
    // would not fail the test.
    for (const QString& evento : Eventos())
        EXPECT_FALSE(evento.contains(QStringLiteral(" alterado"))) << evento.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select nprecovenda from produtos where acodproduto = '000010'")).toDouble(), 10);
}

TEST_F(ProdutosTest, TheIdentityOfAnExistingProductNeedsItsRight)
{
    // On a new row the description is free; the right is asked for only once the product exists.
    TProdutos produtos;
    produtos.Insert();
    EXPECT_NO_THROW(produtos.SetDescricao(QStringLiteral("NOVA DESCRICAO")));
    produtos.Cancel();

    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    produtos.Edit();
    for (const char* campo : {"ADESCRICAO", "AUNIDADE", "ACODBARRAS"}) {
        SCOPED_TRACE(campo);
        // Kept to show that a refused value leaves the field as it was. The error comes when the
        // value is set, not at Save.
        const QString antes = produtos.FieldByName(QLatin1String(campo)).AsString();
        EXPECT_THROW(produtos.FieldByName(QLatin1String(campo)).SetValue(QStringLiteral("X")), ESecurityError);
        EXPECT_EQ(produtos.FieldByName(QLatin1String(campo)).AsString(), antes);
    }
    produtos.Cancel();

    // The right is granted while the object is still open on the product, and the next Edit must
    // already respect it.
    Conceder("ALTER_IDENT_PRD");
    produtos.Edit();
    EXPECT_NO_THROW(produtos.SetDescricao(QStringLiteral("FILTRO DE AR")));
    produtos.Cancel();
}

TEST_F(ProdutosTest, TheTypeNeedsItsRightExceptForTheAdministrator)
{
    TProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    produtos.Edit();
    EXPECT_THROW(produtos.SetTipoProduto(QStringLiteral("7")), ESecurityError);
    produtos.Cancel();

    // User 0 has been granted nothing in this test and still may change the type. The history row
    // carries that 0 as its user.
    Logon(0);
    Alterar([](TProdutos& p) { p.SetTipoProduto(QStringLiteral("7")); });
    EXPECT_EQ(Scalar(QStringLiteral("select tipoproduto from produtos where id = 1")).toString(), QStringLiteral("7"));
    EXPECT_EQ(Historico(),
              QStringList({"TIPOPRODUTO|0.00|Valor anterior: 1 - Mercadoria, atual: 7 - Mercadoria c/ "
                           "incidência de IPI|0|3|1"}));
}

TEST_F(ProdutosTest, AProductSavedWithoutATypeTakesOneAndTheLogSaysNotInformed)
{
    // Written by SQL because the product has to start with no type at all.
    Exec(QStringLiteral("update PRODUTOS set TIPOPRODUTO = null where ID = 1; commit;"));
    // Without this right the change of type would be refused, as the test before shows for the
    // same user.
    Conceder("ALT_TP_PROD");
    Alterar([](TProdutos& p) { p.SetTipoProduto(QStringLiteral("1")); });
    EXPECT_EQ(Scalar(QStringLiteral("select tipoproduto from produtos where id = 1")).toString(), QStringLiteral("1"));
    const QStringList eventos = Eventos();
    ASSERT_EQ(eventos.size(), 1);
    EXPECT_TRUE(eventos[0].contains(QStringLiteral("De (Não informado) Para ("))) << eventos[0].toStdString();
    EXPECT_EQ(Historico(),
              QStringList({"TIPOPRODUTO|0.00|Valor anterior: Não informado, atual: 1 - Mercadoria|2|3|1"}));
}

TEST_F(ProdutosTest, NcmLengthsAndValueFieldsAreCheckedAsTheyAreTyped)
{
    TProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    produtos.Edit();
    // An NCM code is accepted empty or with 2, 8 or 10 digits, and refused with 4. The tax rate is
    // refused at 101 and the price below zero.
    const struct {
        const char* campo;
        QVariant valor;
        bool aceito;
    } cases[] = {
        {"CLASS_FISCAL", "1234", false},     {"CLASS_FISCAL", "12", true},  {"CLASS_FISCAL", "12345678", true},
        {"CLASS_FISCAL", "1234567890", true}, {"CLASS_FISCAL", "", true},   {"NICMSVENDA", 101, false},
        {"NICMSVENDA", 18, true},             {"NPRECOVENDA", -1, false},   {"NESTOQUEMIN", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.valor.toString().toStdString());
        // Both outcomes are checked: a value that passes must be marked as accepted, and one that
        // throws must not be. An exception of another type is not caught and fails the test. The
        // edit stays open after a refusal, so the next case runs on the same row.
        try {
            produtos.FieldByName(QLatin1String(c.campo)).SetValue(c.valor);
            EXPECT_TRUE(c.aceito);
        } catch (const EValidationError& e) {
            EXPECT_FALSE(c.aceito) << e.Message().toStdString();
            if (QLatin1String(c.campo) == QLatin1String("CLASS_FISCAL"))
                EXPECT_EQ(e.Message(), QStringLiteral("Código NCM inválido"));
        }
    }
    produtos.Cancel();
}

TEST_F(ProdutosTest, StockOfAProductWithReturnsPendingIsNotReset)
{
    Exec(QStringLiteral("update PRODUTOS set NESTOQ_RMA = 2 where ID = 1; update PRODUTOS set NESTOQ_RMA = 5 where ID = 3; "
                        "commit;"));
    TProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    EXPECT_DOUBLE_EQ(produtos.GetEstoqueRMA(), 2);
    try {
        produtos.ValidarEstoqueRMA();
        // Reached only when no exception came; without it a missing refusal would pass unnoticed.
        ADD_FAILURE() << "inicializou";
    } catch (const EOperacaoInvalida& e) {
        // Only the beginning of the message is compared, so the advice after the line break can
        // change without failing the test.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Não é possível inicializar o estoque de um produto que tenha "
                                                          "produtos no RMA.\rReveja")));
    }
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("SRV1")));
    EXPECT_DOUBLE_EQ(produtos.GetEstoqueRMA(), 0);
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("ABC")));
    EXPECT_NO_THROW(produtos.ValidarEstoqueRMA());
}

}  // namespace
