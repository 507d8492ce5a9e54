/*
 * Exercises the IService view that the order form offers to other code, such as what prints or
 * inspects the current order. The fixture loads quote 100 into a form, and the tests change either
 * the form or the tables and then ask the service again. What they establish is that the service
 * answers from the live form, unsaved edits included, and what it returns for missing values: an
 * empty bundle, an empty string, 0 or a Null variant, depending on the getter.
 */
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/model/uService.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "registers/clientes/dmClientes.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

class CadOrcamentosServiceTest : public CadOrcamentosFixture {
protected:
    void SetUp() override
    {
        CadOrcamentosFixture::SetUp();
        // A failed ASSERT leaves just the function it stands in, so a failure in the base setup
        // has to be asked for here.
        if (HasFatalFailure())
            return;
        // Marks the quote as printed before it is loaded; the header test relies on this for
        // GetFlagImpressao.
        Exec(QStringLiteral(R"(
            update PEDIDOS set LIMPRESSO = 'T' where ID = 1;
            commit;
        )"));
        form_.Abrir();
        ASSERT_TRUE(form_.CarregarPedido(100));
    }

    TCustomCadOrcamentosController form_;
};

TEST_F(CadOrcamentosServiceTest, TheVehicleOfThePlate)
{
    struct Caso {
        const char* combustivel;
        const char* nome;
    };
    // The fuel letter is matched with its case: "G" is Gasolina, but "g" counts as not informed,
    // like an empty value. "O" is a known letter of its own and not the fallback.
    const Caso casos[] = {{"G", "Gasolina"}, {"A", "Álcool"}, {"O", "Outro"}, {"g", "(Não informado)"}, {"", "(Não informado)"}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.combustivel);
        // The form is not loaded again between cases, so GetVeiculo has to read the vehicle from
        // the table at each call.
        Exec(QStringLiteral("update VEICULOS set TIPO_COMBUSTIVEL = '%1' where ID = 1; commit;").arg(QLatin1String(caso.combustivel)));
        IBundlePtr veiculo = form_.Service().GetVeiculo();
        EXPECT_EQ(veiculo->GetString(QStringLiteral("combustivel")), QString::fromUtf8(caso.nome));
        EXPECT_EQ(veiculo->GetString(QStringLiteral("tipo")), QStringLiteral("PASSEIO"));
        EXPECT_EQ(veiculo->GetString(QStringLiteral("descricao")), QStringLiteral("GOL 1.0"));
        EXPECT_EQ(veiculo->GetString(QStringLiteral("ano")), QStringLiteral("2015"));
    }
    // A plate without a registered vehicle: an empty bundle.
    form_.Pedido.Edit();
    // The plate is changed in the header without a save, and the lookup follows it at once.
    form_.Pedido.FieldByName(QStringLiteral("PLACA")).SetAsString(QStringLiteral("XYZ9876"));
    EXPECT_EQ(form_.Service().GetVeiculo()->Count(), 0);
}

TEST_F(CadOrcamentosServiceTest, ThePaymentFormOfTheList)
{
    IService& service = form_.Service();
    EXPECT_EQ(service.GetFormaPgto(), QStringLiteral("00"));
    service.SetFormaPgto(QStringLiteral("05"));
    EXPECT_EQ(service.GetFormaPgto(), QStringLiteral("05"));
    // The description is asked for after the list of payment forms has been opened.
    form_.AbrirFormaPgto();
    EXPECT_EQ(service.GetDescrFormaPgto(), QStringLiteral("CARTAO"));
    // A number that the list does not hold clears the code instead of keeping the previous 05.
    // Text that is no number at all throws.
    service.SetFormaPgto(QStringLiteral("07"));
    EXPECT_EQ(service.GetFormaPgto(), QString());
    EXPECT_THROW(service.SetFormaPgto(QStringLiteral("cinco")), EConvertError);
}

TEST_F(CadOrcamentosServiceTest, HeaderValuesAndEmptyOnes)
{
    IService& service = form_.Service();
    EXPECT_EQ(service.GetPedidoId(), 1);
    EXPECT_EQ(service.GetNumero(), 100);
    EXPECT_EQ(service.GetPlaca(), QStringLiteral("ABC1234"));
    EXPECT_EQ(service.GetNomeCliente(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(service.GetVendedorId().toInt(), 1);
    EXPECT_EQ(service.GetNomeVendedor(), QStringLiteral("JOAO"));
    EXPECT_EQ(service.GetMecanicoId().toInt(), 7);
    EXPECT_EQ(service.GetNomeMecanico(), QStringLiteral("PAULO MECANICO"));
    EXPECT_EQ(service.GetDescrSituacao(), QStringLiteral("AGUARDANDO PECAS"));
    // The issue date comes back as a variant that keeps the time of day.
    EXPECT_EQ(service.GetDataEmissao().toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
    EXPECT_EQ(service.GetTipo(), QStringLiteral("X"));
    EXPECT_EQ(service.GetCliente()->GetNome(), QStringLiteral("JOSE DA SILVA"));
    // Printed already, and still "N".
    EXPECT_EQ(service.GetFlagImpressao(), QStringLiteral("N"));

    // A new order with nothing chosen.
    form_.Novo();
    // The getters differ for an empty choice. The mechanic is 0 and explicitly not Null, while
    // seller and client are Null, so a caller cannot test all three in the same way.
    EXPECT_EQ(service.GetMecanicoId().toInt(), 0);
    EXPECT_FALSE(VarIsNull(service.GetMecanicoId()));
    EXPECT_TRUE(VarIsNull(service.GetVendedorId()));
    EXPECT_TRUE(VarIsNull(service.GetClienteId()));
    EXPECT_EQ(service.GetNomeMecanico(), QString());
    EXPECT_EQ(service.GetPlaca(), QString());
    // The number is assigned by the save, hence 0 until then.
    EXPECT_EQ(service.GetNumero(), 0);
}

// Covers the counters, which go by item state, and the values, which are computed from the rows in
// memory. It also pins down which calls move the cursor of the shared Items dataset.
TEST_F(CadOrcamentosServiceTest, CountsAndValuesFollowTheItems)
{
    IService& service = form_.Service();
    // Quote 100: item 1 in state "E", item 2 in state "C"; a third waits for the inbound check.
    AddItem(form_, QStringLiteral("ABC"), 1, 80, QStringLiteral("1"), QStringLiteral("F"));
    ASSERT_TRUE(LocateItem(form_, 2));
    EXPECT_EQ(service.GetQtdeItensEmitidos(), 1);
    EXPECT_EQ(service.GetQtdeItensCancelados(), 1);
    EXPECT_EQ(form_.Items.FieldByName(QStringLiteral("ITEM_ID")).AsInteger(), 2);
    // GetQtdeItens counts rows of every state, but unlike the two counters before it does not
    // return to the row it found: the cursor goes from item 2 to item 1. Code that relies on the
    // current row must allow for that.
    EXPECT_EQ(service.GetQtdeItens(), 3);
    EXPECT_EQ(form_.Items.FieldByName(QStringLiteral("ITEM_ID")).AsInteger(), 1);

    // Gross 51 + 59.5 + 80; the service's 10% off 59.5 cut to cents.
    EXPECT_DOUBLE_EQ(service.GetValorPedido(), 190.5);
    EXPECT_NEAR(service.GetValorDescontoItens(), 5.95, 1e-9);
    EXPECT_NEAR(service.GetValorTotal(), 184.55, 1e-9);
    EXPECT_NEAR(service.GetValorLiquido(), 184.55, 1e-9);
    // The stored gross value until the next save.
    EXPECT_DOUBLE_EQ(service.GetValorBruto(), 110.5);
    // Works on the row under the cursor; 51 is item 1, 2 x 25,50.
    EXPECT_NEAR(service.CalcValorLiquidoItem(form_.Items), 51, 1e-9);
}

TEST_F(CadOrcamentosServiceTest, TheHeaderIsReadWithItsUnsavedChanges)
{
    form_.Pedido.Edit();
    form_.Pedido.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("NOVA"));
    EXPECT_EQ(form_.Service().GetObservacao(), QStringLiteral("NOVA"));
}

}  // namespace
