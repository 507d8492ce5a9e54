/*
 * Exercises the rules a product must pass when it is saved, edited, deleted or numbered, against
 * the test database. Most tests prepare rows or settings with SQL, act through TBaseProdutos, and
 * compare both the error text and what the tables hold afterwards. Settings are held in memory, so
 * a test that changes TABPARAM or the company calls the matching reload before it goes on. Refused
 * changes are cancelled before the object is used again. The last tests cover code generation:
 * check digits, the first free code, and two stations that pick the same number.
 */
#include "tests/products/ProductsFixture.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include "core/bundle/AppConfig.h"
#include "core/errors/Errors.h"
#include "products/produtos/dmBaseProdutos.h"
#include "products/produtos/dmBaseProdutosValidacao.h"
#include "shell/controls/fmDlgStatus.h"

namespace {

class ValidacaoProdutosTest : public ProductsFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be asked for here; otherwise the inserts below would run on a fixture that was not
        // prepared.
        ProductsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The code 8708 is registered on purpose although its format is not valid. It lets a test
        // tell the format check from the check that the code exists in the table.
        Exec(QStringLiteral(R"(
            insert into TABELA_NCM (CODIGO, DESCRICAO) values ('87089990', 'PARTES DE VEICULOS');
            insert into TABELA_NCM (CODIGO, DESCRICAO) values ('8708', 'CAPITULO');
            commit;
        )"));
    }

    // Posts a new product with those fields; the error text, empty when it was saved.
    static QString Gravar(TBaseProdutos& produtos, const QString& codigo, const std::vector<std::pair<QString, QVariant>>& campos)
    {
        // Only validation errors are turned into text; another exception leaves this helper and
        // fails the test. The extra fields are set after the code and description, and a validator
        // that refuses one of them at that point would throw outside the try.
        produtos.Insert();
        produtos.SetCodProduto(codigo);
        produtos.SetDescricao(QStringLiteral("PRODUTO ") + codigo);
        for (const auto& [campo, valor] : campos)
            produtos.FieldByName(campo).SetValue(valor);
        try {
            produtos.Save();
            return QString();
        } catch (const EValidationError& e) {
            // Drops the refused row, so the next call can insert again with the same object.
            produtos.Cancel();
            return e.Message();
        }
    }
};

// A single object goes through all the cases, so each refusal must also leave it ready for the
// next product. Expected texts are fragments of the message, which lets a case name just the part
// that tells its rule from the others.
TEST_F(ValidacaoProdutosTest, FiscalRulesRefuseTheFirstFailureWithItsDescriptions)
{
    TBaseProdutos produtos;
    const struct {
        const char* caso;
        std::vector<std::pair<QString, QVariant>> campos;
        QString erro;  // a part of the message, empty when the product is saved
    } cases[] = {
        {"isento sem icms", {{"ALEGENDAALIQUOTA", "I"}, {"NICMSVENDA", 0}}, ""},
        {"isento com icms", {{"ALEGENDAALIQUOTA", "I"}, {"NICMSVENDA", 12}}, "tipo de tributação I(Isento)"},
        {"legenda vazia com icms", {{"ALEGENDAALIQUOTA", QVariant()}, {"NICMSVENDA", 12}}, "(Não suportado)"},
        {"tributado na posicao 00", {{"ALEGENDAALIQUOTA", "T"}}, "incompatível com o tipo de tributação T(Tributado)"},
        {"tributado com cst 060",
         {{"ALEGENDAALIQUOTA", "T"}, {"APOSICAOALIQUOTA", "01"}, {"ASITUACAOTRIB", "060"}},
         "O CST está 60(ICMS cobrado anteriormente por substituição tributária) e o tipo de tributação T(Tributado)"},
        {"tributado com cst 020", {{"ALEGENDAALIQUOTA", "T"}, {"APOSICAOALIQUOTA", "01"}, {"ASITUACAOTRIB", "020"}}, ""},
        {"substituicao com cst 060", {{"ALEGENDAALIQUOTA", "F"}, {"ASITUACAOTRIB", "060"}}, ""},
        {"substituicao com cst 000", {{"ALEGENDAALIQUOTA", "F"}, {"ASITUACAOTRIB", "000"}}, "O CST está 00(Tributado integralmente)"},
        {"ncm fora da tabela", {{"CLASS_FISCAL", "99999999"}}, "Erro: O NCM digitado não está cadastrado ou não existe"},
        {"ncm cadastrado mal formado", {{"CLASS_FISCAL", "8708"}}, "Código do NCM inválido.\r\nFormatos válidos"},
        {"ncm cadastrado", {{"CLASS_FISCAL", "87089990"}}, ""},
        {"cest curto", {{"CEST", "123"}}, "o tamanho deve ser 7 dígitos"},
        {"cest com letra", {{"CEST", "12345A7"}}, "só serão permitidos números"},
        {"cest valido", {{"CEST", "0100100"}}, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        // The number grows on refusals too, so the cases use V1 to V14 and a code is not tried
        // twice.
        const QString erro = Gravar(produtos, QStringLiteral("V%1").arg(++n), c.campos);
        if (c.erro.isEmpty())
            EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        else
            EXPECT_TRUE(erro.contains(c.erro)) << erro.toStdString();
    }
    Commit();
    // Five cases expect no error: exempt without ICMS, taxed with CST 020, substitution with CST
    // 060, the registered NCM and the valid CEST. A refused product that still reached the table
    // would raise this count.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from produtos where acodproduto starting with 'V'")).toInt(), 5);
}

TEST_F(ValidacaoProdutosTest, NormalRegimeAndShopSettingsRequireTheirFields)
{
    TBaseProdutos produtos;
    AppConfig()->SetBoolean(QStringLiteral("produtos.grupo_requerido"), true);
    // R1 is refused here and saved in the next step under the same code, which works only if the
    // refusal left nothing behind.
    EXPECT_EQ(Gravar(produtos, QStringLiteral("R1"), {}), QStringLiteral("O preenchimento do grupo é obrigatório"));
    EXPECT_EQ(Gravar(produtos, QStringLiteral("R1"), {{"ACLASSE", 3}}), QString());
    // Turned off again, since the products below have no group and would be refused for that
    // reason instead of the one being tested.
    AppConfig()->SetBoolean(QStringLiteral("produtos.grupo_requerido"), false);

    Exec(QStringLiteral("update CADEMP set CRT = '3' where ACODEMP = 1; commit;"));
    // The company data is read again after the update. The assertion that follows stops the test
    // if the new regime did not arrive, as the later checks would then mean nothing.
    Empresas().OpenAll();
    ASSERT_EQ(Empresas().GetCRT(), QStringLiteral("3"));
    EXPECT_TRUE(Gravar(produtos, QStringLiteral("R2"), {}).contains(QStringLiteral("regime de tributação NORMAL")));
    EXPECT_EQ(Gravar(produtos, QStringLiteral("R2"), {{"CLASS_FISCAL", "87089990"}}), QString());
    Exec(QStringLiteral("update TABPARAM set PODE_CAD_PROD_SEM_NCM = 'T'; commit;"));
    // Loads the changed parameter. R3 then repeats what R2 was refused for, a product without NCM,
    // and is saved.
    Config().Load();
    EXPECT_EQ(Gravar(produtos, QStringLiteral("R3"), {}), QString());
}

// These checks act as soon as a field is set, with no save involved. The cases for a field build
// on each other: after 841 is accepted, the refusals of 960, 061 and 0 must each leave 841 in
// place, and 1.01 must leave the reduction factor at 0.5.
TEST_F(ValidacaoProdutosTest, TaxFieldValidatorsRefuseTheValueAndKeepThePreviousOne)
{
    TBaseProdutos produtos;
    ASSERT_TRUE(produtos.OpenByKey(QStringLiteral("000010")));
    produtos.Edit();
    const struct {
        const char* campo;
        QVariant valor;
        bool aceito;
        QString erro;
    } cases[] = {
        {"ASITUACAOTRIB", "", true, ""},
        {"ASITUACAOTRIB", "841", true, ""},
        {"ASITUACAOTRIB", "960", false, "Código CST ICMS inválido"},
        {"ASITUACAOTRIB", "061", false, "Código CST ICMS inválido"},
        {"ASITUACAOTRIB", "0", false, "Código CST ICMS inválido"},
        {"CST_IPI", "5", true, ""},
        {"CST_IPI", "99", true, ""},
        {"CST_IPI", "56", false, "Código CST IPI inválido"},
        {"NFATORREDUCAO", 1.0005, true, ""},
        {"NFATORREDUCAO", 0.5, true, ""},
        {"NFATORREDUCAO", 1.01, false, "Fator de redução inválido"},
        {"NFATORREDUCAO", 0, false, "Fator de redução inválido"},
        {"NFATORREDUCAO_COMPRA", 1.01, false, "Fator de redução inválido"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.valor.toString().toStdString());
        TField& campo = produtos.FieldByName(QLatin1String(c.campo));
        // Read before the attempt, because the value to be kept is the one the previous accepted
        // case left, not the one stored in the database.
        const QVariant antes = campo.Value();
        try {
            campo.SetValue(c.valor);
            // Reached only when the value was taken without an exception, so a case that should be
            // refused fails here.
            EXPECT_TRUE(c.aceito);
        } catch (const EValidationError& e) {
            EXPECT_FALSE(c.aceito);
            EXPECT_TRUE(e.Message().startsWith(c.erro)) << e.Message().toStdString();
            EXPECT_EQ(campo.Value(), antes);
        }
    }
    produtos.Cancel();
}

// Product 000010 has a fiscal item and must stay, while ABC has none and must go. Without the
// second case, a Delete that refused everything would pass.
TEST_F(ValidacaoProdutosTest, DeletingAProductWithFiscalItemsIsRefused)
{
    Exec(QStringLiteral("insert into NOTAS_ITEMS (ID, ACODPRODUTO) values (1, '000010'); commit;"));
    const struct {
        const char* codigo;
        bool excluido;
    } cases[] = {{"000010", false}, {"ABC", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo);
        TBaseProdutos produtos;
        ASSERT_TRUE(produtos.OpenByKey(QLatin1String(c.codigo)));
        if (c.excluido) {
            produtos.Delete();
        } else {
            try {
                produtos.Delete();
                // Runs when Delete did not throw. It records the failure without leaving the loop,
                // so the row count below is still checked.
                ADD_FAILURE() << "excluiu";
            } catch (const EOperacaoInvalida& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Não é possível excluir um produto com movimentação fiscal"));
            }
        }
        Commit();
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from produtos where acodempresa = '1' and acodproduto = '%1'")
                             .arg(QLatin1String(c.codigo)))
                      .toInt(),
                  c.excluido ? 0 : 1);
    }
}

// The cases run in order on stored data. The first moves 000010 to type 7 even though it has an
// order item, and the second starts from that type and is refused for type 2. ABC has a fiscal
// item and no order, which shows that either kind of use is enough to refuse.
TEST_F(ValidacaoProdutosTest, TypeChangesOutsideTheGoodsGroupNeedAnUnusedProduct)
{
    Exec(QStringLiteral(R"(
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA) values (1, 1, 'R', 'A', '1');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE) values (1, 1, '000010', 1);
        insert into NOTAS_ITEMS (ID, ACODPRODUTO) values (1, 'ABC');
        commit;
    )"));
    const struct {
        const char* codigo;
        const char* tipo;
        bool aceito;
    } cases[] = {
        {"000010", "7", true},   // goods to goods with IPI: no look at the orders
        {"000010", "2", false},  // order items
        {"ABC", "3", false},     // fiscal items only
        {"SRV1", "1", true},     // never used
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codigo) + " -> " + c.tipo);
        TBaseProdutos produtos;
        ASSERT_TRUE(produtos.OpenByKey(QLatin1String(c.codigo)));
        produtos.Edit();
        produtos.SetTipoProduto(QLatin1String(c.tipo));
        try {
            produtos.Save();
            EXPECT_TRUE(c.aceito);
        } catch (const EValidationError& e) {
            EXPECT_FALSE(c.aceito);
            EXPECT_EQ(e.Message(), QStringLiteral("Não é possível mudar o tipo do produto se o mesmo tiver vinculado "
                                                  "a pedidos, serviços e/ou documentos fiscais"));
            // Discards the change that could not be saved, so the commit below has nothing of it
            // to write.
            produtos.CancelUpdates();
        }
        Commit();
        // Compares whether the stored type equals the requested one with whether the change was
        // accepted. One expression thus covers both outcomes: a refused change must leave a
        // different type in the row.
        EXPECT_EQ(Scalar(QStringLiteral("select tipoproduto from produtos where acodempresa = '1' and acodproduto = '%1'")
                             .arg(QLatin1String(c.codigo)))
                          .toString() == QLatin1String(c.tipo),
                  c.aceito);
    }
}

TEST_F(ValidacaoProdutosTest, CheckDigitsAndGeneratedCodes)
{
    // The four digits fit a sum of the digits weighted 2, 3, 4 from the right, taken modulo 11,
    // with 10 written as 0. For 123 that is 6 + 6 + 4 = 16, which leaves 5; for 5 it is 10, so 0.
    const struct {
        const char* codigo;
        const char* digito;
    } digitos[] = {{"123", "5"}, {"41", "3"}, {"5", "0"}, {"1", "2"}};
    for (const auto& d : digitos)
        EXPECT_EQ(CalcularDVProduto(QLatin1String(d.codigo)), QLatin1String(d.digito)) << d.codigo;

    // With the generator at 40 the next number is 41 and its check digit is 3. Four digits give
    // 0413, so the width includes the check digit; an increment of 2 turns the 3 into 5, giving
    // 0415. Without the check digit, 41 is just padded to six places.
    const struct {
        int qtdeDigitos;
        int incremento;
        bool comDV;
        const char* esperado;
    } cases[] = {{0, 0, true, "413"}, {4, 0, true, "0413"}, {4, 2, true, "0415"}, {6, 0, false, "000041"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.esperado);
        // The generator goes back to 40 in each case, because taking a code uses up a number.
        Exec(QStringLiteral("update TABPARAM set QTDEDIGCODPRODUTO = %1, INC_DV_PROD = %2; "
                            "set generator PRODUTOS_COD_IDGEN to 40; commit;")
                 .arg(c.qtdeDigitos)
                 .arg(c.incremento));
        Config().Load();
        TBaseProdutos produtos;
        EXPECT_EQ(produtos.GetProximoCodigo(c.comDV), QLatin1String(c.esperado));
    }

    // The loop left the width at six digits, so it is set back to 0. The next number is 123, and
    // Save must fill the empty code with 1235 by itself.
    Exec(QStringLiteral("update TABPARAM set LDIGITO_VERIFICADOR = 'T', QTDEDIGCODPRODUTO = 0, INC_DV_PROD = 0; "
                        "set generator PRODUTOS_COD_IDGEN to 122; commit;"));
    Config().Load();
    TBaseProdutos produtos;
    produtos.Insert();
    produtos.SetDescricao(QStringLiteral("CORREIA DENTADA"));
    produtos.Save();
    EXPECT_EQ(produtos.GetCodProduto(), QStringLiteral("1235"));
}

// Code 000002 belongs to company 2 and is skipped all the same, so the first gap is 000003. The
// second product finds 000003 just taken and 000004 in use, and gets 000005.
TEST_F(ValidacaoProdutosTest, EditionFiveTakesTheFirstFreeCodeOfAnyCompany)
{
    Exec(QStringLiteral(R"(
        update TABPARAM set COD_CLIENTE = 5, QTDEDIGCODPRODUTO = 6;
        insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA) values (20, '000001', 'A', 'UN', '1');
        insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA) values (21, '000002', 'B', 'UN', '2');
        insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA) values (22, '000004', 'C', 'UN', '1');
        commit;
    )"));
    Config().Load();
    // The clerk is told to wait while the free code is looked for, and the window goes after.
    struct TStatusVistos : QObject {
        QStringList textos;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The label is read at the moment the window is shown, so its text has to be set
            // before that. Returning false lets the event go on to the window.
            if (event->type() == QEvent::Show)
                if (auto* status = qobject_cast<TfrmDlgStatus*>(watched))
                    textos << status->Label1->text();
            return false;
        }
    } vistos;
    // A filter on the application sees the events of its windows, including one that Save creates
    // and closes before it returns.
    qApp->installEventFilter(&vistos);
    TBaseProdutos produtos;
    for (const char* esperado : {"000003", "000005"}) {
        produtos.Insert();
        produtos.SetDescricao(QStringLiteral("JUNTA"));
        produtos.Save();
        EXPECT_EQ(produtos.GetCodProduto(), QLatin1String(esperado));
    }
    qApp->removeEventFilter(&vistos);
    const QString aguarde = QStringLiteral("Aguarde... Localizando o próximo código disponível no cadastro de produtos");
    // One window per generated code is expected. The extra parentheses keep the macro from
    // splitting the braces at the comma.
    EXPECT_EQ(vistos.textos, (QStringList{aguarde, aguarde}));
    // Looks at hidden windows too, so the status window must have been destroyed and not just
    // closed.
    for (QWidget* janela : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmDlgStatus*>(janela), nullptr);
}

// A station that reads the same largest code and saves it first.
class ProdutosComOutraEstacao : public TBaseProdutos {
public:
    // Must be assigned before a code is generated; calling an empty std::function throws.
    std::function<void(const QString&)> AntesDeGravar;

protected:
    QString GerarCodigoProduto() override
    {
        // The code is computed first and handed to the callback before it is returned. This puts
        // the other station's insert exactly between the reading of the number and the save that
        // uses it.
        const QString codigo = TBaseProdutos::GerarCodigoProduto();
        AntesDeGravar(codigo);
        return codigo;
    }
};

TEST_F(ValidacaoProdutosTest, NumberingReadsTheCompanysNumericCodesAndAStationRaceIsRefusedClearly)
{
    // Neither new row may influence the number: 000500 belongs to another company and 9X is not
    // numeric. The largest code left is 000010, so the next one is 000011.
    Exec(QStringLiteral(R"(
        update TABPARAM set QTDEDIGCODPRODUTO = 6;
        insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA) values (20, '000500', 'A', 'UN', '2');
        insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA) values (21, '9X', 'B', 'UN', '1');
        commit;
    )"));
    Config().Load();
    ProdutosComOutraEstacao produtos;
    produtos.AntesDeGravar = [this](const QString& codigo) {
        EXPECT_EQ(codigo, QStringLiteral("000011"));
        Exec(QStringLiteral("insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA) "
                            "values (30, '%1', 'OUTRA ESTACAO', 'UN', '1'); commit;")
                 .arg(codigo));
    };
    produtos.Insert();
    produtos.SetDescricao(QStringLiteral("AMORTECEDOR"));
    try {
        produtos.Save();
        ADD_FAILURE() << "gravou um código repetido";
    } catch (const EValidationError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Já existe um produto com o código 000011 nesta empresa")))
            << e.Message().toStdString();
    }
    produtos.CancelUpdates();
    Commit();
    // The one row left is the other station's; the refused product added none.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from produtos where acodempresa = '1' and acodproduto = '000011'"))
                  .toInt(),
              1);
}

}  // namespace
