/*
 * Checks TServiceUtils against orders stored in the test database: what it answers about an order,
 * its items, vehicle and client, and which PDF it writes for an e-mail. The constructor takes the
 * order's ID, and the tests build a new service whenever changed rows have to be seen. Order 30
 * comes from the fixture and is the full example; sparser or odd orders are inserted by the test
 * that needs them. The printer catalogue is a shared hook, so it is replaced before each test and
 * put back after it.
 */
#include "tests/orders/documentos/DocumentosFixture.h"

#include <QFileInfo>

#include <string>

#include "core/errors/Errors.h"
#include "orders/documentos/uPastaTemporaria.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "orders/documentos/uServiceUtils.h"
#include "platform/data/DataSet.h"
#include "orders/model/dmPedidos.h"
#include "platform/rtl/Variants.h"
#include "shell/empresas/dmEmpresas.h"

namespace {

// Adds a fixed list of one printer to the document fixture, so that no result depends on the
// printers of the machine running the tests.
class ServiceUtilsTest : public DocumentosFixture {
protected:
    void SetUp() override
    {
        DocumentosFixture::SetUp();
        // The setter hands back the catalogue it replaces. It is kept for TearDown, because the
        // one-printer list would otherwise stay in place for later tests of the same process.
        previous_ = SetCatalogoImpressoras([] { return QStringList{QStringLiteral("Laser")}; });
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the catalogue first, then the base fixture.
        SetCatalogoImpressoras(previous_);
        DocumentosFixture::TearDown();
    }

    TCatalogoImpressoras previous_;
};

TEST_F(ServiceUtilsTest, AnUnknownOrderIsRefused)
{
    try {
        TServiceUtils service(999);
        // FAIL does not throw. It records the failure and returns from the test, so the catch
        // below only ever sees what the constructor threw.
        FAIL() << "loaded";
    } catch (const EValidationError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Pedido (id.: 999) não encontrado"));
    }
}

TEST_F(ServiceUtilsTest, TheStoredOrderAnswersFromItsRows)
{
    TServiceUtils service(30);
    EXPECT_EQ(service.GetPedidoId(), 30);
    EXPECT_EQ(service.GetNumero(), 300);
    EXPECT_EQ(service.GetTipo(), QStringLiteral("R"));
    EXPECT_EQ(service.GetStatus(), QStringLiteral("B"));
    EXPECT_EQ(service.GetNomeCliente(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(service.GetNomeMecanico(), QStringLiteral("PAULO MECANICO"));
    EXPECT_EQ(service.GetDescrSituacao(), QStringLiteral("AGUARDANDO PECAS"));
    EXPECT_EQ(service.GetDataEmissao().toString(), QStringLiteral("05/12/2026"));
    EXPECT_EQ(service.GetDescrFormaPgto(), QStringLiteral("A VISTA"));
    EXPECT_EQ(service.GetObsMecanico(), QStringLiteral("TROCAR CORREIA"));
    EXPECT_DOUBLE_EQ(service.GetValorBruto(), 170);
    EXPECT_DOUBLE_EQ(service.GetValorPedido(), 170);
    EXPECT_DOUBLE_EQ(service.GetValorLiquido(), 178.5);
    EXPECT_DOUBLE_EQ(service.GetValorTotal(), 178.5);
    EXPECT_EQ(service.GetFormasPgto(), nullptr);
    // Cancelled items are loaded and counted like the others.
    EXPECT_EQ(service.GetQtdeItens(), 3);
    // Two issued and one cancelled make up the three items above.
    EXPECT_EQ(service.GetQtdeItensEmitidos(), 2);
    EXPECT_EQ(service.GetQtdeItensCancelados(), 1);
    TDataSet& itens = service.GetItens();
    int linhas = 0;
    // The rows are walked as well as counted, so the dataset itself has to hold the three lines
    // that GetQtdeItens reports. The positions used below rely on it, hence the ASSERT after the
    // loop.
    for (itens.First(); !itens.Eof(); itens.Next())
        ++linhas;
    ASSERT_EQ(linhas, 3);
    itens.First();
    EXPECT_EQ(itens.FieldByName(QStringLiteral("AREFERENCIA")).AsString(), QStringLiteral("REF-1"));
    EXPECT_DOUBLE_EQ(itens.FieldByName(QStringLiteral("TOTAL")).AsFloat(), 18.5);
    EXPECT_DOUBLE_EQ(itens.FieldByName(QStringLiteral("VALORLIQ")).AsFloat(), 9.25);
    // The calculation reads the row the dataset stands on, so the cursor has to be placed first.
    // Here it must agree with the TOTAL field: 18.5, twice the VALORLIQ of 9.25.
    EXPECT_DOUBLE_EQ(service.CalcValorLiquidoItem(itens), 18.5);
    itens.Next();
    EXPECT_EQ(itens.FieldByName(QStringLiteral("STATUS")).AsString(), QStringLiteral("C"));
    itens.Next();
    EXPECT_DOUBLE_EQ(service.CalcValorLiquidoItem(itens), 110);
    // The surcharge line's total adds what its VR_DESCONTO holds.
    EXPECT_DOUBLE_EQ(itens.FieldByName(QStringLiteral("TOTAL")).AsFloat(), 110);
}

TEST_F(ServiceUtilsTest, AnOrderWithoutItemsDateOrKnownPaymentForm)
{
    // Order 40 names a payment form that is not known and order 41 names none; both have to end in
    // the same "***". Neither has a date, a salesperson or items.
    Exec(QStringLiteral(R"(
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, NOMECLIENTE, FORMAPGTO) values (40, 400, 'X', 'A', '1', 'AVULSO', '99');
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, NOMECLIENTE) values (41, 401, 'X', 'A', '1', 'AVULSO');
        commit;
    )"));
    for (int id : {40, 41}) {
        TServiceUtils service(id);
        EXPECT_EQ(service.GetQtdeItens(), 0);
        EXPECT_EQ(service.GetQtdeItensEmitidos(), 0);
        EXPECT_EQ(service.GetQtdeItensCancelados(), 0);
        EXPECT_TRUE(service.GetItens().IsEmpty());
        // A missing date prints as the unfilled mask, not as an empty text.
        EXPECT_EQ(service.GetDataEmissao().toString(), QStringLiteral("___/___/_____"));
        EXPECT_EQ(service.GetDescrFormaPgto(), QStringLiteral("***"));
        EXPECT_EQ(service.GetNomeVendedor(), QString());
        // An order without a vehicle still gives a bundle, one with no keys: the result is used
        // here without a null check.
        EXPECT_EQ(service.GetVeiculo()->Count(), 0);
    }
}

// Three units at 3.345 make 10.035, half a cent between two amounts, which is where the methods
// part: "T" cuts it to 10.03, while "A" and "N" go up to 10.04.
TEST_F(ServiceUtilsTest, GrossValueFollowsTheRoundingMethod)
{
    Exec(QStringLiteral(R"(
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA) values (42, 402, 'X', 'A', '1');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, VR_DESCONTO, STATUS)
          values (421, 42, 1, '1', 'SRV1', 3, 3.345, 0, 0, 'E');
        commit;
    )"));
    const struct {
        const char* metodo;
        double bruto;
    } casos[] = {{"T", 10.03}, {"A", 10.04}, {"N", 10.04}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.metodo);
        Parametro(QStringLiteral("METODO_ARRED"), QString::fromLatin1(caso.metodo));
        // Built inside the loop, after the parameter is set, so that the items are loaded under
        // the method being tested. The TOTAL field and the static calculation must then give the
        // same amount.
        TServiceUtils service(42);
        TDataSet& itens = service.GetItens();
        itens.First();
        EXPECT_DOUBLE_EQ(TServiceUtils::CalcValorBrutoItem(itens), caso.bruto);
        EXPECT_DOUBLE_EQ(itens.FieldByName(QStringLiteral("TOTAL")).AsFloat(), caso.bruto);
    }
}

TEST_F(ServiceUtilsTest, TheVehicleOfThePlatePrefersTheClients)
{
    TServiceUtils service(30);
    IBundlePtr veiculo = service.GetVeiculo();
    EXPECT_EQ(veiculo->GetString(QStringLiteral("tipo")), QStringLiteral("SEDAN"));
    EXPECT_EQ(veiculo->GetString(QStringLiteral("modelo")), QStringLiteral("CIVIC"));
    EXPECT_EQ(veiculo->GetString(QStringLiteral("cor")), QStringLiteral("PRATA"));
    EXPECT_EQ(veiculo->GetString(QStringLiteral("descricao")), QStringLiteral("HONDA CIVIC"));
    EXPECT_EQ(veiculo->GetString(QStringLiteral("combustivel")), QStringLiteral("Gasolina"));
    EXPECT_EQ(veiculo->GetString(QStringLiteral("ano")), QStringLiteral("2020"));
    // Only the client of the order changes, its plate stays. The second service must therefore
    // find another vehicle, a FIT instead of the CIVIC, because the client takes part in the
    // choice.
    Exec(QStringLiteral("update PEDIDOS set CLIENTE_ID = 12 where ID = 30; commit;"));
    TServiceUtils outro(30);
    EXPECT_EQ(outro.GetVeiculo()->GetString(QStringLiteral("modelo")), QStringLiteral("FIT"));
    // A vehicle without a known fuel answers with a readable text instead of an empty one.
    EXPECT_EQ(outro.GetVeiculo()->GetString(QStringLiteral("combustivel")), QStringLiteral("(Não informado)"));
}

TEST_F(ServiceUtilsTest, TheEmailBundleHasItsNineKeys)
{
    TServiceUtils service(30);
    IBundlePtr bundle = service.GetEmailBundle();
    // The count catches a key added or dropped; the nine names are the ones read below.
    EXPECT_EQ(bundle->Count(), 9);
    EXPECT_EQ(bundle->GetString(QStringLiteral("Pedido.Tipo")), QStringLiteral("R"));
    // Both descriptions are compared with what TPedidos answers, so a change of wording there does
    // not break this test.
    EXPECT_EQ(bundle->GetString(QStringLiteral("Pedido.DescrTipo")), TPedidos::GetDescrTipo(QStringLiteral("R")));
    EXPECT_EQ(bundle->GetString(QStringLiteral("Pedido.DescrComplTipo")), TPedidos::GetDescrComplTipo(QStringLiteral("R")));
    EXPECT_EQ(bundle->GetInteger(QStringLiteral("Pedido.Numero")), 300);
    EXPECT_EQ(bundle->GetString(QStringLiteral("Pedido.NomeCliente")), QStringLiteral("ANA PEREIRA"));
    // The main address is not valid: the invoice address stands in.
    EXPECT_EQ(bundle->GetString(QStringLiteral("Cliente.Email")), QStringLiteral("nfe@ana.com.br"));
    // Only the presence of the key matters here; the next test covers its value.
    EXPECT_TRUE(bundle->Contains(QStringLiteral("Pedido.NomeVendedor")));
    EXPECT_EQ(bundle->GetString(QStringLiteral("Empresa.Fantasia")), Empresas().GetFantasia());
    EXPECT_EQ(bundle->GetString(QStringLiteral("Empresa.Telefones")), Empresas().GetFone());
    Exec(QStringLiteral("update CLIENTE set AEMAIL = 'ana@oficina.com.br' where ACODCLIENTE = 14; commit;"));
    // Once the main address is valid it wins over the invoice address, which is still stored.
    EXPECT_EQ(TServiceUtils(30).GetEmailBundle()->GetString(QStringLiteral("Cliente.Email")), QStringLiteral("ana@oficina.com.br"));
}

TEST_F(ServiceUtilsTest, TheEmailAddressAndSalespersonComeFromTheCurrentCompany)
{
    // Salesperson 32 and client 15 belong to company 2, while the order stays in company 1. Client
    // 15 has both addresses filled in, so an empty result can only come from the company and not
    // from missing data.
    Exec(QStringLiteral(R"(
        insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, AAPELIDO) values (31, '1', 'CARLOS <VENDAS>', 'CARLOS');
        insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME, AAPELIDO) values (32, '2', 'OUTRA LOJA', 'OUTRA');
        insert into CLIENTE (ACODCLIENTE, ANOME, ACODEMPRESA, AEMAIL, EMAIL_NFE) values (15, 'ANA FILIAL', '2', 'filial@ana.com.br', 'nfe@filial.com.br');
        insert into CLIENTE (ACODCLIENTE, ANOME, ACODEMPRESA, AEMAIL, EMAIL_NFE) values (16, 'SEM EMAIL', '1', null, null);
        commit;
    )"));
    const struct {
        const char* cliente;
        const char* vendedor;
        const char* email;
        const char* nomeVendedor;
    } casos[] = {
        {"14", "31", "nfe@ana.com.br", "CARLOS <VENDAS>"},
        {"15", "32", "", ""},   // both kept by the other company
        {"16", "null", "", ""},
        {"null", "99", "", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.cliente) + "/" + caso.vendedor);
        // The values go in without quotes, so the text "null" becomes an SQL null and the numbers
        // stay numbers.
        Exec(QStringLiteral("update PEDIDOS set CLIENTE_ID = %1, VENDEDOR_ID = %2 where ID = 30; commit;")
                 .arg(QLatin1String(caso.cliente), QLatin1String(caso.vendedor)));
        TServiceUtils service(30);
        IBundlePtr bundle = service.GetEmailBundle();
        EXPECT_EQ(bundle->GetString(QStringLiteral("Cliente.Email")), QString::fromUtf8(caso.email));
        // The name is expected with its angle brackets as stored: neither the bundle nor the
        // getter escapes it, so whoever puts it into HTML has to.
        EXPECT_EQ(bundle->GetString(QStringLiteral("Pedido.NomeVendedor")), QString::fromUtf8(caso.nomeVendedor));
        EXPECT_EQ(service.GetNomeVendedor(), QString::fromUtf8(caso.nomeVendedor));
    }
}

// Prints the same order twice. Each call must report its own path through the last argument, so a
// second e-mail cannot overwrite the attachment of the first.
TEST_F(ServiceUtilsTest, TheEmailPdfIsANewPrivateFileGoneAtExit)
{
    TServiceUtils service(30);
    QString primeiro;
    QString segundo;
    service.PrintEmailModel(false, true, primeiro);
    service.PrintEmailModel(false, true, segundo);
    EXPECT_NE(primeiro, segundo);
    // File names begin with the description of the order type, followed by an underscore.
    const QString prefixo = TPedidos::GetDescrTipo(QStringLiteral("R")) + QStringLiteral("_");
    for (const QString& nome : {primeiro, segundo}) {
        EXPECT_TRUE(QFileInfo(nome).fileName().startsWith(prefixo)) << nome.toStdString();
        EXPECT_TRUE(nome.endsWith(QStringLiteral(".pdf")));
        EXPECT_TRUE(nome.startsWith(PastaTemporariaPrivada()));
        EXPECT_GT(QFileInfo(nome).size(), 0);
    }
    // Checked on the folder, not on the files: neither the group nor other users may list it.
    EXPECT_EQ(QFileInfo(PastaTemporariaPrivada()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    // The text has to be read before the folder is removed below, which takes both files with it.
    EXPECT_TRUE(TextoDoPdf(primeiro).contains(QStringLiteral("Ordem de Serviço Faturada")));
    RemoverPastaTemporariaPrivada();
    EXPECT_FALSE(QFile::exists(primeiro));
    EXPECT_FALSE(QFile::exists(segundo));
}

TEST_F(ServiceUtilsTest, TheEmailPrintRefusesOtherKindsAndTheRoll)
{
    // A sale of type "V" loads like any other order and still fills the e-mail bundle; only the
    // printing refuses it.
    Exec(QStringLiteral("insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, NOMECLIENTE) values (43, 403, 'V', 'A', '1', 'BALCAO'); commit;"));
    TServiceUtils venda(43);
    EXPECT_EQ(venda.GetEmailBundle()->GetString(QStringLiteral("Pedido.NomeCliente")), QStringLiteral("BALCAO"));
    QString nome;
    try {
        venda.PrintEmailModel(false, true, nome);
        FAIL() << "printed";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Tipo de OS inválido"));
    }
    // The path is handed out before the type is refused, so a caller can hold a name after a
    // failure. No file may exist under it.
    EXPECT_FALSE(nome.isEmpty());
    EXPECT_FALSE(QFile::exists(nome));

    Parametro(QStringLiteral("MODELO_SERVICE_OS_EMAIL"), 3);
    TServiceUtils os(30);
    QString rolo;
    // Order 30 has a type that can be printed, so this refusal comes from the layout chosen in the
    // parameter.
    EXPECT_THROW(os.PrintEmailModel(false, true, rolo), EValidationError);
    EXPECT_FALSE(QFile::exists(rolo));
    // The same service object meets the new value without being rebuilt. Model 4 is not supported
    // and has a message of its own.
    Parametro(QStringLiteral("MODELO_SERVICE_OS_EMAIL"), 4);
    try {
        os.PrintEmailModel(false, true, rolo);
        FAIL() << "printed";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Modelo de ordem de serviço não suportado"));
    }
}

}  // namespace
