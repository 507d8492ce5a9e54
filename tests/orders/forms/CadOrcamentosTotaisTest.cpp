/*
 * Verifies the foot of the order form: subtotal, order discount and net value, and how an order
 * discount is moved into the item rows. Rows are launched through TCadOrcamentosItens, a discount
 * is typed into the controller, and TCadOrcamentosTotais then spreads it, checks it against the
 * limits or rescales it when the payment form changes. All of them work on the same form and its
 * Items dataset, so cursor position and pending edits matter between calls. Expected amounts
 * depend on the rounding method, which the setup fixes as "T" and some cases change.
 */
#include "orders/forms/CadOrcamentosTotais.h"

#include <memory>

#include "core/config/Config.h"
#include "core/settings/LocalConfig.h"
#include "orders/forms/CadOrcamentosItens.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

using TTipo = TCustomCadOrcamentosController::TTipoDesconto;

// The foot of a new quote: items launched as the item entry does (by the supervisor), on the order
// shop with order discounts up to 50 % and no item maximum unless a case sets one.
class CadOrcamentosTotaisTest : public CadOrcamentosFixture {
protected:
    void SetUp() override
    {
        CadOrcamentosFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Three products with prices that make the cents visible: 10, 20 and 3,333. NOUTROS is the
        // item's maximum discount; 0 for all products means that no item maximum applies by
        // default.
        Exec(QStringLiteral(R"(
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, NPRECOVENDA, TIPOPRODUTO)
              values (7, 'P10', 'PECA DE DEZ', 'UN', '1', 'P10', 10, '1');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, NPRECOVENDA, TIPOPRODUTO)
              values (8, 'P20', 'PECA DE VINTE', 'UN', '1', 'P20', 20, '1');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, NPRECOVENDA, TIPOPRODUTO)
              values (9, 'P3', 'PECA FRACIONADA', 'UN', '1', 'P3', 3.333, '1');
            update PRODUTOS set NOUTROS = 0;
            commit;
        )"));
        Parametros(QStringLiteral("COD_CLIENTE = 0, METODO_ARRED = 'T', NMAIORDESCGLOBAL = 50, NMAIORDESCUNIT = 0"));
        // Local settings are not part of the database and would outlast the test, so TearDown puts
        // this one back to true.
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), false);
        form_.Abrir();
        // The totals keep working with the item entry, so it has to exist first.
        itens_ = std::make_unique<TCadOrcamentosItens>(form_);
        totais_ = std::make_unique<TCadOrcamentosTotais>(form_, *itens_);
        form_.Novo();
        PreencherCabecalho(form_);
    }

    void TearDown() override
    {
        // Released in the reverse order of creation: the totals were given a reference to the item
        // entry. Both go before the base teardown.
        totais_.reset();
        itens_.reset();
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), true);
        CadOrcamentosFixture::TearDown();
    }

    void Parametros(const QString& atribuicoes)
    {
        // Takes ready-made SQL assignments, such as "NMAIORDESCGLOBAL = 20, NMAIORDESCUNIT = 0".
        Exec(QStringLiteral("update TABPARAM set %1; commit;").arg(atribuicoes));
        // The running configuration holds the values it has read, so the update has no effect on
        // the form until this reload.
        Config().Load();
    }

    // Launches one item in the order of the entry fields: the code and the lookup on leaving it,
    // then quantity and discount, then the launch itself.
    void Lancar(const QString& codigo, double qtde, double desconto = 0)
    {
        itens_->Linha.Codigo = codigo;
        itens_->CodigoProdutoSaida();
        itens_->Linha.Qtde = qtde;
        itens_->Linha.Desconto = desconto;
        // A failure here ends this helper, while the calling test goes on.
        ASSERT_TRUE(itens_->Lancar());
        // Settles a pending edit, so that the test finds the rows in browse state.
        form_.Items.CheckBrowseMode();
    }

    // "product:discount %:amount" of every row.
    QStringList Linhas()
    {
        QStringList linhas;
        form_.Items.CheckBrowseMode();
        // Walks the shared dataset and leaves it at its end; a test that needs a certain row must
        // position it again.
        for (form_.Items.First(); !form_.Items.Eof(); form_.Items.Next())
            linhas << QStringLiteral("%1:%2:%3")
                          .arg(form_.Items.FieldByName(QStringLiteral("PRODUTO_ID")).AsString())
                          .arg(form_.Items.FieldByName(QStringLiteral("DESCONTO")).AsFloat(), 0, 'f', 4)
                          .arg(form_.Items.FieldByName(QStringLiteral("VR_DESCONTO")).AsFloat(), 0, 'f', 2);
        return linhas;
    }

    // Stands for typing into the discount box: kind and value are both in place before the net
    // value is calculated from them.
    void Digitar(TTipo tipo, double valor)
    {
        form_.TipoDesconto = tipo;
        form_.DescontoSubtotal = valor;
        form_.CalcValorLiquido();
    }

    TCustomCadOrcamentosController form_;
    std::unique_ptr<TCadOrcamentosItens> itens_;
    std::unique_ptr<TCadOrcamentosTotais> totais_;
};

TEST_F(CadOrcamentosTotaisTest, AMoneyDiscountIsSpreadToTheCentTheDearestRowLast)
{
    Lancar(QStringLiteral("P20"), 1);
    Lancar(QStringLiteral("P10"), 1);
    Digitar(TTipo::Valor, 10);
    EXPECT_DOUBLE_EQ(form_.GetValorLiquidoBox(), 20);
    ASSERT_TRUE(totais_->AplicarDescontoGlobal());
    // The 10,00 is one third of 30,00. P10 gets its share first, 33,3333 % of 10,00 = 3,33. The
    // dearest row, P20, takes the remainder, 10,00 - 3,33 = 6,67, and its percentage is worked
    // back from that: 6,67 / 20,00 = 33,35 %. Cutting both shares would give 6,66 + 3,33 = 9,99, a
    // cent short.
    EXPECT_EQ(Linhas(), (QStringList{"P20:33.3500:6.67", "P10:33.3333:3.33"}));
    EXPECT_DOUBLE_EQ(form_.GetValorDescontoItens(), 10);
    EXPECT_DOUBLE_EQ(form_.GetValorLiquidoBox(), 20);
    // The discount now lives in the items: the header's own discount stays 0.
    EXPECT_DOUBLE_EQ(form_.DescontoSubtotal, 0);
    EXPECT_DOUBLE_EQ(form_.GetValorDesconto(), 0);
}

TEST_F(CadOrcamentosTotaisTest, APercentageIsEachRegularRowsOwnAndTheFootShowsItBeforehand)
{
    // Three rows of 3,33 at 10 % under "T": each 3,33 - 0,33, where 10 % of the subtotal would cut
    // 9,99 to 8,99. A row with a discount of its own takes the typed one instead; a cancelled row
    // keeps its value, stays counted and takes nothing.
    Exec(QStringLiteral("update PRODUTOS set NPRECOVENDA = 3.33 where ACODPRODUTO in ('P10', 'P20', 'P3'); commit;"));
    Lancar(QStringLiteral("P10"), 1);
    Lancar(QStringLiteral("P20"), 1, 5);
    Lancar(QStringLiteral("P3"), 1);
    Lancar(QStringLiteral("SRV1"), 1);
    // The service is the last row launched; it becomes the cancelled one.
    form_.Items.Last();
    form_.Items.Edit();
    form_.Items.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("C"));
    form_.Items.Post();
    form_.AtualizarTotais();
    // Read while the cursor is still on the service row, where AtualizarTotais leaves it.
    const double servico = form_.Items.FieldByName(QStringLiteral("VALORUNIT")).AsFloat();
    Digitar(TTipo::Percentual, 10);
    // Kept from before the discount is applied, to prove that the foot announces the very value
    // that applying then produces.
    const double mostrado = form_.GetValorLiquidoBox();
    // Three rows of 3,33 - 0,33 = 3,00 make 9,00, and the cancelled service adds its full value.
    EXPECT_DOUBLE_EQ(mostrado, 9 + servico);
    ASSERT_TRUE(totais_->AplicarDescontoGlobal());
    EXPECT_DOUBLE_EQ(form_.GetValorLiquidoBox(), mostrado);
    EXPECT_EQ(Linhas(), (QStringList{"P10:10.0000:0.33", "P20:10.0000:0.33", "P3:10.0000:0.33",
                                     "SRV1:0.0000:0.00"}));
    EXPECT_EQ(form_.GetQtdeItens(), 4);
    // The gross value ignores discounts: 3 x 3,33 plus the service.
    EXPECT_DOUBLE_EQ(form_.GetValorBruto(), 9.99 + servico);
    // 99,99 at 19 %: the row's 18,99 off, 81,00 left, not the subtotal's 80,99.
    form_.Novo();
    PreencherCabecalho(form_);
    // Must precede the launch, which takes the price from the product.
    Exec(QStringLiteral("update PRODUTOS set NPRECOVENDA = 99.99 where ACODPRODUTO = 'P10'; commit;"));
    Lancar(QStringLiteral("P10"), 1);
    Digitar(TTipo::Percentual, 19);
    EXPECT_DOUBLE_EQ(form_.GetValorLiquidoBox(), 81);
    ASSERT_TRUE(totais_->AplicarDescontoGlobal());
    EXPECT_DOUBLE_EQ(form_.GetValorLiquidoBox(), 81);
}

TEST_F(CadOrcamentosTotaisTest, TotalsLeaveTheGridOnItsRowAndFollowTheRounding)
{
    // 3 x 3,333 = 9,999, a surcharge line and a plain one; the grid stays on the row the clerk is on.
    Lancar(QStringLiteral("P3"), 3);
    Lancar(QStringLiteral("P10"), 2, 10);
    Lancar(QStringLiteral("P20"), 1);
    // Row 2 is P10 with 2 x 10,00 at 10 %. Marked "A" the 10 % is added instead of taken off, so
    // the row is worth 22,00.
    form_.Items.SetRecNo(2);
    form_.Items.Edit();
    form_.Items.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO")).SetAsString(QStringLiteral("A"));
    form_.Items.Post();
    struct Caso { const char* metodo; double bruto; };
    // The two methods part at the third decimal: "T" cuts 9,999 to 9,99 and "A" makes it 10,00.
    // With 20,00 from each of the other rows the gross is 49,99 or 50,00.
    for (const Caso& caso : {Caso{"T", 49.99}, Caso{"A", 50.00}}) {
        Parametros(QStringLiteral("METODO_ARRED = '%1'").arg(QLatin1String(caso.metodo)));
        // The summing loop at the end of each pass leaves the cursor on row 3, so it is set back
        // before the check that AtualizarTotais keeps it.
        form_.Items.SetRecNo(2);
        form_.AtualizarTotais();
        EXPECT_EQ(form_.Items.RecNo(), 2) << caso.metodo;
        EXPECT_NEAR(form_.GetValorBruto(), caso.bruto, 1e-9) << caso.metodo;
        double liquido = 0;
        for (int linha = 1; linha <= 3; ++linha) {
            form_.Items.SetRecNo(linha);
            // The subtotal must equal the sum of the row totals, each rounded by itself. Under "T"
            // that is 9,99 + 22,00 + 20,00 = 51,99.
            liquido += TCustomCadOrcamentosController::CalcTotalItem(form_.Items);
        }
        EXPECT_NEAR(form_.GetSubtotal(), liquido, 1e-9) << caso.metodo;
        EXPECT_GT(form_.GetSubtotal(), form_.GetValorBruto()) << caso.metodo;  // the 10 % surcharge
    }
}

TEST_F(CadOrcamentosTotaisTest, ANegativeTotalTurnsIntoAZeroMoneyDiscount)
{
    Lancar(QStringLiteral("P10"), 1);
    Digitar(TTipo::Percentual, 0);
    // 10,00 - 15,00 would be negative. The form warns, keeps the kind and sets the amount to 0.
    Digitar(TTipo::Valor, 15);
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Atencao, o Total Ficará negativo!"));
    EXPECT_EQ(form_.TipoDesconto, TTipo::Valor);
    EXPECT_DOUBLE_EQ(form_.DescontoSubtotal, 0);
    // With a discount of 0 there is nothing to spread, which is reported as false and leaves the
    // row alone.
    EXPECT_FALSE(totais_->AplicarDescontoGlobal());
    EXPECT_EQ(Linhas(), (QStringList{"P10:0.0000:0.00"}));
}

TEST_F(CadOrcamentosTotaisTest, LimitsOfTheOrderDiscount)
{
    Lancar(QStringLiteral("P20"), 1);
    Lancar(QStringLiteral("P10"), 1);
    const struct {
        const char* nome;
        // The shop's limit for an order discount and the maximum written into every product, both
        // in percent.
        double global, maximoItem;
        double percentual;
        bool aplicado;
        const char* aviso;
    } casos[] = {
        // No item maximum: up to the shop's limit.
        {"global", 20, 0, 15, true, ""},
        {"acima do global", 20, 0, 25, false, "Desconto maior que o máx. permitido"},
        // A limit of 0 is a limit: no order discount at all.
        {"global zero", 0, 0, 5, false, "Desconto maior que o máx. permitido"},
        {"maximo dos itens", 20, 10, 15, false,
         "Desconto maior que o máx. permitido para os itens, essa negociação não é autorizada! \r\n"
         "Desconto Máximo Permitido: 10,00%"},
        {"dentro do maximo", 20, 10, 10, true, ""},
    };
    ASSERT_TRUE(Usuarios().OpenByKey(2));  // a clerk; the shop's limit binds the supervisor too
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Parametros(QStringLiteral("NMAIORDESCGLOBAL = %1").arg(caso.global));
        Exec(QStringLiteral("update PRODUTOS set NOUTROS = %1; commit;").arg(caso.maximoItem));
        // Each case starts from undiscounted rows.
        for (form_.Items.First(); !form_.Items.Eof(); form_.Items.Next()) {
            form_.Items.Edit();
            form_.Items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(0);
            form_.Items.Post();
        }
        // The recorder collects over all cases, so each case compares with the count it started
        // from.
        const size_t mensagens = seam_->Messages().size();
        Digitar(TTipo::Percentual, caso.percentual);
        EXPECT_EQ(totais_->AplicarDescontoGlobal(), caso.aplicado);
        // The box is empty after both outcomes: an accepted discount has moved into the rows and a
        // refused one is dropped.
        EXPECT_DOUBLE_EQ(form_.DescontoSubtotal, 0);
        if (caso.aplicado) {
            // 15 % of 30,00 leaves 25,50 and 10 % leaves 27,00; the tolerance admits a cent from
            // rounding row by row.
            EXPECT_NEAR(form_.GetValorLiquidoBox(), 30 * (1 - caso.percentual / 100), 0.011);
            EXPECT_EQ(seam_->Messages().size(), mensagens);
        } else {
            EXPECT_DOUBLE_EQ(form_.GetValorLiquidoBox(), 30);
            ASSERT_GT(seam_->Messages().size(), mensagens);
            EXPECT_EQ(seam_->Messages().back().Text, QString::fromUtf8(caso.aviso));
        }
    }
}

// The row is worth 9,999 before rounding. The thousandths lost or gained by the method must not
// show up as a discount.
TEST_F(CadOrcamentosTotaisTest, NoDiscountWhereNoneWasGivenWhateverTheRounding)
{
    const struct {
        const char* metodo;
        double bruto;
    } casos[] = {{"T", 9.99}, {"A", 10.00}, {"P", 10.00}, {"", 10.00}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.metodo);
        Parametros(QStringLiteral("METODO_ARRED = '%1'").arg(QLatin1String(caso.metodo)));
        // A new order for each method, so that the row is launched under the rounding being
        // tested.
        form_.Novo();
        PreencherCabecalho(form_);
        Lancar(QStringLiteral("P3"), 3);  // 3 x 3,333
        form_.AtualizarTotais();
        EXPECT_DOUBLE_EQ(form_.GetValorBruto(), caso.bruto);
        EXPECT_DOUBLE_EQ(form_.GetValorDescontoItens(), 0);
        EXPECT_DOUBLE_EQ(form_.GetValorLiquidoBox(), caso.bruto);
        EXPECT_EQ(Linhas(), (QStringList{"P3:0.0000:0.00"}));
    }
}

TEST_F(CadOrcamentosTotaisTest, ServicesTakeNoShareWhereTheyTakeNoOrderDiscount)
{
    // With this setting a service row is left out of the order discount.
    Parametros(QStringLiteral("COD_CLIENTE = 15"));
    Lancar(QStringLiteral("P20"), 1);
    Lancar(QStringLiteral("SRV1"), 1);
    Digitar(TTipo::Valor, 2);
    ASSERT_TRUE(totais_->AplicarDescontoGlobal());
    // P20 bears the whole 2,00, which is 10 % of its 20,00. Shared over both rows its part would
    // be smaller.
    EXPECT_EQ(Linhas(), (QStringList{"P20:10.0000:2.00", "SRV1:0.0000:0.00"}));
    EXPECT_DOUBLE_EQ(form_.GetValorLiquidoBox(), 68);
}

// On a change of payment form a row keeps its share of the maximum, not its percentage. P20 has 8
// of 10, that is 80 %; with a maximum of 5 it becomes 4 %, or 0,80 off 20,00.
TEST_F(CadOrcamentosTotaisTest, AChangeOfPaymentFormRescalesEachDiscountToTheNewMaximum)
{
    Exec(QStringLiteral("update PRODUTOS set NOUTROS = 10 where ACODPRODUTO = 'P20'; "
                        "update FORMAS_PGTO set NDESCONTO_MAX = 5 where CODIGO = '05'; commit;"));
    form_.SetCodFormaPgto(QStringLiteral("00"));
    Lancar(QStringLiteral("P20"), 1, 8);  // 80 % of its maximum of 10
    Lancar(QStringLiteral("P10"), 1, 3);  // a maximum of 0: the supervisor's discount, no share to keep
    form_.SetCodFormaPgto(QStringLiteral("00"));
    // MudarFormaPgto takes a position in the list, not a code, so the position of code 5 is looked
    // up first.
    int cartao = -1;
    for (int i = 0; i < static_cast<int>(form_.FormasPgto.size()); ++i)
        if (form_.FormasPgto[i].Codigo == 5)
            cartao = i;
    ASSERT_GE(cartao, 0);
    totais_->MudarFormaPgto(cartao);
    EXPECT_EQ(form_.GetCodFormaPgto(), QStringLiteral("05"));
    // P10 has a maximum of 0 and so no share that could be carried over; its 3 % drops to 0.
    EXPECT_EQ(Linhas(), (QStringList{"P20:4.0000:0.80", "P10:0.0000:0.00"}));
    // Back to cash: the same share of the old maximum again.
    int vista = -1;
    for (int i = 0; i < static_cast<int>(form_.FormasPgto.size()); ++i)
        if (form_.FormasPgto[i].Codigo == 0)
            vista = i;
    totais_->MudarFormaPgto(vista);
    // 80 % of 10 is 8 % again, 1,60 off 20,00. The discount P10 lost in the first change does not
    // return.
    EXPECT_EQ(Linhas(), (QStringList{"P20:8.0000:1.60", "P10:0.0000:0.00"}));
}

TEST_F(CadOrcamentosTotaisTest, RowsReadFromTheDatabaseAreRescaledToo)
{
    // Written before the order is loaded, so the discount arrives with the stored row and not
    // through the item entry.
    Exec(QStringLiteral("update PRODUTOS set NOUTROS = 10 where ACODPRODUTO = '000010'; "
                        "update ITEMSPEDIDO set DESCONTO = 5 where PEDIDO_ID = 1 and ITEM_ID = 1; "
                        "update FORMAS_PGTO set NDESCONTO_MAX = 5 where CODIGO = '05'; commit;"));
    ASSERT_TRUE(form_.CarregarPedido(100));
    form_.SetCodFormaPgto(QStringLiteral("00"));
    int cartao = -1;
    for (int i = 0; i < static_cast<int>(form_.FormasPgto.size()); ++i)
        if (form_.FormasPgto[i].Codigo == 5)
            cartao = i;
    totais_->MudarFormaPgto(cartao);
    form_.Items.First();
    // The stored 5 % is half of the maximum of 10, and half of the new maximum of 5 is 2,5 %.
    EXPECT_DOUBLE_EQ(form_.Items.FieldByName(QStringLiteral("DESCONTO")).AsFloat(), 2.5);
}

TEST_F(CadOrcamentosTotaisTest, ChangingTheKindConvertsTheBox)
{
    Lancar(QStringLiteral("P20"), 1);
    Lancar(QStringLiteral("P10"), 1);
    Digitar(TTipo::Valor, 10);
    totais_->MudarTipoDesconto(static_cast<int>(TTipo::Percentual));
    // 10,00 of 30,00, kept to three decimals.
    EXPECT_DOUBLE_EQ(form_.DescontoSubtotal, 33.333);
    // Each row at 33,333 %: 20,00 - 6,66 and 10,00 - 3,33.
    EXPECT_DOUBLE_EQ(form_.GetValorLiquidoBox(), 20.01);
    totais_->MudarTipoDesconto(static_cast<int>(TTipo::Valor));
    // The way back starts from the rounded percentage, so the box shows the 6,66 + 3,33 = 9,99
    // that the rows really lose and not the 10,00 first typed.
    EXPECT_NEAR(form_.DescontoSubtotal, 9.99, 1e-9);
}

}  // namespace
