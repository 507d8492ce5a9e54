/*
 * Exercises TCalculoConclusaoOS, which sorts an order's items into categories and works out
 * discounts, totals and installments. Carregar() has to run first; the Sair calls then apply a
 * discount as if a box on the form had been left, and the totals are read back. Input over a limit
 * is turned to 0 or put back, in some cases with a message or password dialog that TModalSeamScope
 * records. Amounts are checked to the cent, so truncation and rounding decide several expected
 * values. Only the supervisor test needs ConclusaoFixture and a logged-in user.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "orders/conclusao/CalculoConclusaoOS.h"
#include "shell/auth/SenhaForm.h"
#include "shell/controls/kwButton.h"
#include "tests/orders/conclusao/ConclusaoFixture.h"

namespace {

// Values go in by position, so the order here must match TItemConclusao; swapping two of the
// strings would still compile.
TItemConclusao Item(double qtde, double unit, double desconto, const char* tipo, const char* legenda = "F",
                    const char* terc = "0", const char* original = "F")
{
    return {qtde, unit, desconto, QString::fromLatin1(tipo), QString::fromLatin1(legenda), QString::fromLatin1(terc),
            QString::fromLatin1(original)};
}

const TCategoriaValores& Cat(const TCalculoConclusaoOS& c, TCategoriaOS categoria) { return c.Categoria(categoria); }

// maior is the highest percentage a category may take without a supervisor or a refusal; the
// general discount is limited to 20 % in these rules.
TRegrasDesconto Regras(double maior = 10, int edicao = 0)
{
    TRegrasDesconto r;
    r.CodCliente = edicao;
    r.MaiorDescUnit = maior;
    r.MaiorDescGlobal = 20;
    return r;
}

// Two parts of legend "T" (100,00 with 10,00 off and 100,00) and a 50,00 service.
TCalculoConclusaoOS Carregado(const TRegrasDesconto& regras = Regras())
{
    TCalculoConclusaoOS c(regras);
    c.Carregar({Item(1, 100, 10, "1", "T"), Item(1, 100, 0, "1", "T"), Item(1, 50, 0, "3")}, 0, 0);
    return c;
}

}  // namespace

TEST(CalculoConclusaoOS, CategoriesTotalsAndItemsOfEveryStateAtLoading)
{
    TCalculoConclusaoOS c = Carregado();
    const TCategoriaValores& pecas = Cat(c, TCategoriaOS::Pecas);
    EXPECT_DOUBLE_EQ(pecas.Bruto, 200);
    // The item discounts merge into one for the category: 10 on 200 is 5 %, though the items had
    // 10 % and 0 %. Subtotals 190 + 50 make the 240 below.
    EXPECT_DOUBLE_EQ(pecas.Percentual, 5);
    EXPECT_DOUBLE_EQ(pecas.Valor, 10);
    EXPECT_DOUBLE_EQ(pecas.SubTotal, 190);
    EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::Servicos).SubTotal, 50);
    EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::Servicos).Percentual, 0);
    EXPECT_DOUBLE_EQ(c.SomaSubTotais(), 240);
    EXPECT_DOUBLE_EQ(c.TotalGeral(), 240);

    // Where each item counts: first rule that matches.
    const struct {
        // With edicao 0 the last flag is ignored, and legend T or F picks between Pecas and
        // OutrosProdutos for type 1. With 5 or 37 the flag comes first, and even a type 3 item
        // lands in PecasOriginais.
        TItemConclusao item;
        int edicao;
        TCategoriaOS categoria;
    } casos[] = {
        {Item(1, 1, 0, "1", "T"), 0, TCategoriaOS::Pecas},
        {Item(1, 1, 0, "1", "F"), 0, TCategoriaOS::OutrosProdutos},
        {Item(1, 1, 0, "4", ""), 0, TCategoriaOS::OutrosProdutos},
        {Item(1, 1, 0, "3"), 0, TCategoriaOS::Servicos},
        {Item(1, 1, 0, "2", "T", "1"), 0, TCategoriaOS::OutrosServicos},
        {Item(1, 1, 0, "1", "T", "0", "T"), 0, TCategoriaOS::Pecas},
        {Item(1, 1, 0, "1", "T", "0", "T"), 5, TCategoriaOS::PecasOriginais},
        {Item(1, 1, 0, "3", "F", "0", "T"), 5, TCategoriaOS::PecasOriginais},
        {Item(1, 1, 0, "1", "F", "0", "T"), 37, TCategoriaOS::PecasOriginais},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(TCalculoConclusaoOS::CategoriaDoItem(caso.item, caso.edicao), caso.categoria)
            << caso.item.TipoProduto.toStdString() << caso.edicao;
}

TEST(CalculoConclusaoOS, ItemValueFollowsTheRoundingMethod)
{
    TRegrasDesconto regras;
    regras.TruncarValorItem = true;
    // 3 x 3.333 is 9.999: cut to cents it is 9.99, rounded it is 10.00.
    EXPECT_DOUBLE_EQ(TCalculoConclusaoOS(regras).ValorBrutoItem(3, 3.333), 9.99);
    regras.TruncarValorItem = false;
    EXPECT_DOUBLE_EQ(TCalculoConclusaoOS(regras).ValorBrutoItem(3, 3.333), 10.00);
}

TEST(CalculoConclusaoOS, PercentagesAndValuesOfACategory)
{
    TModalSeamScope seam;
    TRegrasDesconto regras = Regras(50);
    TCalculoConclusaoOS c(regras);
    c.Carregar({Item(1, 99.99, 0, "1", "F")}, 0, 0);
    // 12 % of 99.99 is 11.9988, cut to 11.99; rounding would give 12.00 and a subtotal one cent
    // lower.
    c.SairPercentual(TCategoriaOS::OutrosProdutos, 12, 0);
    EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::OutrosProdutos).Valor, 11.99);
    EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::OutrosProdutos).SubTotal, 88.00);
    EXPECT_DOUBLE_EQ(c.TotalGeral(), 88.00);

    // A value gives its percentage; above 100 % or on nothing, the category falls back to 0.
    c.SairValor(TCategoriaOS::OutrosProdutos, 20, 11.99);
    EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::OutrosProdutos).Valor, 20.00);
    EXPECT_NEAR(Cat(c, TCategoriaOS::OutrosProdutos).Percentual, 20.002, 0.001);
    // Here the old discount of 20 is not restored, and no message is shown.
    c.SairPercentual(TCategoriaOS::OutrosProdutos, 101, 20);
    EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::OutrosProdutos).Valor, 0);
    EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::OutrosProdutos).SubTotal, 99.99);
    c.SairPercentual(TCategoriaOS::Pecas, 10, 0);
    EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::Pecas).Valor, 0);
    EXPECT_TRUE(seam->Messages().empty());
}

TEST(CalculoConclusaoOS, GeneralDiscountIsMoneyAndClearsTheCategories)
{
    TModalSeamScope seam;
    TCalculoConclusaoOS c(Regras(50));
    c.Carregar({Item(1, 99.99, 0, "1", "F")}, 0, 0);
    c.SairPercentualGeral(10);
    EXPECT_DOUBLE_EQ(c.ValorGeral(), 9.99);
    EXPECT_DOUBLE_EQ(c.TotalGeral(), 90.00);

    // A general discount clears every category discount, the loaded ones included.
    TCalculoConclusaoOS d = Carregado(Regras(50));
    // The loaded 10,00 is dropped, so the total is 250 - 24 = 226. The percentage is 24 over the
    // 240 due before the clearing, which gives 10 %; over 250 it would be 9.6 %.
    d.SairValorGeral(24);
    EXPECT_DOUBLE_EQ(Cat(d, TCategoriaOS::Pecas).Valor, 0);
    EXPECT_DOUBLE_EQ(d.SomaDesc(), 0);
    EXPECT_DOUBLE_EQ(d.TotalGeral(), 226.00);
    EXPECT_NEAR(d.PercentualGeral(), 10, 1e-9);

    // Above the global maximum: refused and cleared.
    d.SairPercentualGeral(25);
    EXPECT_DOUBLE_EQ(d.ValorGeral(), 0);
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Desconto global maior que o maximo permitido"));
}

TEST(CalculoConclusaoOS, AdditionalDiscountLeavesSomethingToPay)
{
    // The limit is the 240,00 due, and it must not be reached: 239.99 leaves one cent and passes,
    // while 240 would leave nothing and is reset to 0.
    const struct {
        double adicional;
        double esperado;
        bool recusado;
    } casos[] = {{120, 120, false}, {239.99, 239.99, false}, {240, 0, true}, {300, 0, true}};
    for (const auto& caso : casos) {
        TModalSeamScope seam;
        TCalculoConclusaoOS c = Carregado();
        c.SairAdicional(caso.adicional);
        EXPECT_DOUBLE_EQ(c.Adicional(), caso.esperado) << caso.adicional;
        EXPECT_EQ(seam->Messages().size(), caso.recusado ? 1u : 0u) << caso.adicional;
        if (caso.recusado)
            EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Desconto adicional inválido"));
    }
}

TEST(CalculoConclusaoOS, AnotherPaymentFormClearsTheCategories)
{
    TCalculoConclusaoOS c = Carregado();
    // The discount loaded with the items goes too, so the subtotal returns to the gross 200 and
    // the total to 250.
    c.TrocarFormaPgto();
    EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::Pecas).Valor, 0);
    EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::Pecas).Percentual, 0);
    EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::Pecas).SubTotal, 200);
    EXPECT_DOUBLE_EQ(c.TotalGeral(), 250);
}

TEST(CalculoConclusaoOS, InstallmentsInCents)
{
    const QDate hoje(2026, 12, 17);
    // The last installment takes the remainder: 33.33 + 33.33 + 33.34 = 100. For 0.58, multiplying
    // by 100 in binary floating point gives slightly less than 58, so cutting instead of rounding
    // would lose a cent.
    const struct {
        double total;
        int parcelas;
        std::vector<double> valores;
    } casos[] = {{100, 3, {33.33, 33.33, 33.34}}, {0.58, 2, {0.29, 0.29}}, {10, 1, {10}}};
    for (const auto& caso : casos) {
        TCalculoConclusaoOS c;
        c.Carregar({Item(1, caso.total, 0, "3")}, 0, 0);
        std::vector<TParcelaOS> parcelas;
        // Dates are fed latest first, so the front-before-back check further down proves that they
        // end up sorted. The zero values keep ParcelasCorretas() false until GerarParcelas()
        // shares out the total.
        for (int i = caso.parcelas; i >= 1; --i)
            parcelas.push_back({hoje.addDays(30 * i), 0});
        c.SetParcelas(parcelas);
        EXPECT_FALSE(c.ParcelasCorretas());
        c.GerarParcelas();
        std::vector<double> valores;
        for (const auto& p : c.Parcelas())
            valores.push_back(p.Valor);
        // The vectors are compared without tolerance, so each amount has to be the same double as
        // its literal.
        EXPECT_EQ(valores, caso.valores) << caso.total;
        EXPECT_TRUE(c.Parcelas().front().Data < c.Parcelas().back().Data || caso.parcelas == 1);
        EXPECT_TRUE(c.ParcelasCorretas()) << caso.total;
    }
}

TEST(CalculoConclusaoOS, AddingAnInstallment)
{
    const QDate hoje(2026, 12, 17);
    TModalSeamScope seam;
    TCalculoConclusaoOS c;
    c.Carregar({Item(1, 100, 0, "3")}, 0, 0);
    EXPECT_EQ(c.AdicionarParcela(0, hoje, 10, false, hoje), TFocoRegra::Nenhum);
    EXPECT_EQ(c.AdicionarParcela(1, hoje.addDays(-1), 10, false, hoje), TFocoRegra::Data);
    // Against the total of 100, 60 is accepted, 40.01 would make 100.01 and is refused, 20 fails
    // because day 30 is already taken, and 40 completes the 100. An accepted installment returns
    // Prazo; the refusals here return Nenhum, Data or Valor.
    EXPECT_EQ(c.AdicionarParcela(1, hoje.addDays(30), 60, false, hoje), TFocoRegra::Prazo);
    EXPECT_EQ(c.AdicionarParcela(1, hoje.addDays(60), 40.01, false, hoje), TFocoRegra::Valor);
    EXPECT_EQ(c.AdicionarParcela(1, hoje.addDays(30), 20, true, hoje), TFocoRegra::Nenhum);
    EXPECT_EQ(c.AdicionarParcela(1, hoje.addDays(10), 40, false, hoje), TFocoRegra::Prazo);
    QStringList textos;
    for (const auto& m : seam->Messages())
        textos << m.Text;
    EXPECT_EQ(textos, (QStringList{"Forma de pagamento é dinheiro", "Data de cheque inválida",
                                   "Valor do pgto excede o valor da venda", "Prazo já lançado!"}));
    ASSERT_EQ(c.Parcelas().size(), 2u);
    // Day 10 was added after day 30 but comes first: the list is kept by date.
    EXPECT_EQ(c.Parcelas()[0].Data, hoje.addDays(10));
    EXPECT_TRUE(c.ParcelasCorretas());
    c.LimparParcelas();
    EXPECT_TRUE(c.Parcelas().empty());
}

class CalculoSupervisorTest : public ConclusaoFixture {};

TEST_F(CalculoSupervisorTest, OverTheMaximumPartsAskASupervisorOthersFallToZero)
{
    LogarBalconista();
    {
        // "Peças": the supervisor refuses, the box gets its value back.
        TModalSeamScope seam;
        // No reply is set up for the dialog, so it ends without a grant. VoltarCaixa tells the
        // caller to put the box back, and the third argument of SairPercentual(), 5, is the
        // percentage it returns to.
        TCalculoConclusaoOS c = Carregado(Regras(10));
        EXPECT_EQ(c.SairPercentual(TCategoriaOS::Pecas, 15, 5), TFocoRegra::VoltarCaixa);
        EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::Pecas).Percentual, 5);
        EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::Pecas).Valor, 10);
        ASSERT_EQ(seam->Messages().size(), 1u);
        EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Desconto unitário maior que o maximo permitido!"));
        EXPECT_EQ(seam->Dialogs().size(), 1u);
    }
    {
        // Granted: the percentage stands and the supervisor is remembered.
        TModalSeamScope seam;
        // The reply runs inside SairPercentual() while the dialog is open, so it must be
        // registered before that call. The static_cast is valid only because the dialog opened
        // there is a TfrmSenha.
        seam->ReplyDialog([](QDialog& dialog) {
            auto& form = static_cast<TfrmSenha&>(dialog);
            form.cboUsuarios->setCurrentText(QStringLiteral("SUPERVISOR"));
            QTest::keyClicks(form.edtSenha, QStringLiteral("1234"));
            form.btnOk->Click();
        });
        TCalculoConclusaoOS c = Carregado(Regras(10));
        EXPECT_EQ(c.SairPercentual(TCategoriaOS::Pecas, 15, 5), TFocoRegra::Nenhum);
        EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::Pecas).Valor, 30);
        EXPECT_EQ(c.SupervisorDescUnit, QStringLiteral("SUPERVISOR"));
    }
    {
        // "Outros Serviços" asks no one: back to 0 with a warning.
        TModalSeamScope seam;
        TCalculoConclusaoOS c(Regras(10));
        c.Carregar({Item(1, 80, 0, "2", "F", "1")}, 0, 0);
        c.SairPercentual(TCategoriaOS::OutrosServicos, 15, 0);
        EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::OutrosServicos).Valor, 0);
        EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::OutrosServicos).Percentual, 0);
        ASSERT_EQ(seam->Messages().size(), 1u);
        // This text has no exclamation mark, unlike the one for Pecas, so the two cannot share a
        // constant.
        EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Desconto unitário maior que o maximo permitido"));
        EXPECT_TRUE(seam->Dialogs().empty());
    }
    {
        // With DARDESCUNIT the maximum does not apply.
        TModalSeamScope seam;
        TRegrasDesconto regras = Regras(10);
        // Set before the calculation is built from the rules, so that 15 % passes over a maximum
        // of 10: 15 % of 200 is 30.
        regras.DescUnitLiberado = true;
        TCalculoConclusaoOS c = Carregado(regras);
        c.SairPercentual(TCategoriaOS::Pecas, 15, 5);
        EXPECT_DOUBLE_EQ(Cat(c, TCategoriaOS::Pecas).Valor, 30);
        EXPECT_TRUE(seam->Messages().empty());
    }
}
