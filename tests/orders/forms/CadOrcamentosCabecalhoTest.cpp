/*
 * Checks the header rules of an order: defaults, situation code, fiscal operation, client credit,
 * plate restrictions and loading by number. Each test opens a controller, puts a new or stored
 * order in its Pedido dataset and hands the controller to a header object, which works on that
 * same order. Settings changed in TABPARAM are followed by Config().Load() before the controller
 * is created. Refusals arrive as exceptions, whose text MessageOf returns (empty when nothing is
 * thrown), while warnings and questions are read from a message seam.
 */
#include "orders/forms/CadOrcamentosCabecalho.h"

#include <QDate>

#include "core/config/Config.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "shell/empresas/dmEmpresas.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"
#include "tests/support/ErrorMessage.h"

namespace {

// Places the company in the state CE and registers both operations, so that the client's state
// alone decides between 5102 (same state) and 6102 (another state).
class CadOrcamentosCabecalhoTest : public CadOrcamentosFixture {
protected:
    void SetUp() override
    {
        CadOrcamentosFixture::SetUp();
        if (HasFatalFailure())
            return;
        Exec(QStringLiteral(R"(
            update CADEMP set AUF = 'CE' where ACODEMP = 1;
            update TABPARAM set COD_SITUACAO_INICIAL = '01';
            insert into OPERACOES (ACODNATOPE, ADESCRICAO) values ('5102', 'VENDA DENTRO DO ESTADO');
            insert into OPERACOES (ACODNATOPE, ADESCRICAO) values ('6102', 'VENDA FORA DO ESTADO');
            commit;
        )"));
        // The initial situation was just written to TABPARAM, so the settings are read again
        // before a test creates an order.
        Config().Load();
        // Opened after the update above, so that the current company carries the state CE. A
        // failure here keeps the test body from running.
        ASSERT_TRUE(Empresas().OpenByKey(1));
    }
};

TEST_F(CadOrcamentosCabecalhoTest, NewQuoteDefaultsAndTheSituationTyped)
{
    TCustomCadOrcamentosController form;
    form.Abrir();
    form.Novo();
    TCadOrcamentosCabecalho cabecalho(form);
    TDataSet& pedido = form.Pedido;
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("STATUS")).AsString(), QStringLiteral("A"));
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("TIPO")).AsString(), QStringLiteral("X"));
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("ACODNATOPE")).AsString(), QStringLiteral("5102"));
    // Comes from COD_SITUACAO_INICIAL, set in SetUp.
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("SITUACAO")).AsString(), QStringLiteral("01"));
    const QDateTime entrega = pedido.FieldByName(QStringLiteral("DATA_ENTREGA")).AsDateTime();
    // The default delivery is today at midnight, with no time of day.
    EXPECT_EQ(entrega, QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_TRUE(form.RegistroNovo);

    // A single digit is padded to the two characters of the stored code: "7" becomes "07".
    cabecalho.SetSituacaoTexto(QStringLiteral("7"));
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("SITUACAO")).AsString(), QStringLiteral("07"));
    // An empty text is ignored and the earlier code stays.
    cabecalho.SetSituacaoTexto(QString());
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("SITUACAO")).AsString(), QStringLiteral("07"));
}

TEST_F(CadOrcamentosCabecalhoTest, FiscalOperationFollowsTheClientsState)
{
    const struct {
        const char* uf;
        const char* cfop;
        QString erro;
    } casos[] = {
        {"SP", "6102", QString()},
        {"CE", "5102", QString()},
        {" ", "5405", QStringLiteral("UF do cliente não informada, verifique o cadastro!")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.uf);
        Exec(QStringLiteral("update CLIENTE set AUF = '%1' where ACODCLIENTE = 12; commit;").arg(QLatin1String(caso.uf)));
        TCustomCadOrcamentosController form;
        form.Abrir();
        form.Novo();
        TCadOrcamentosCabecalho cabecalho(form);
        // Starts from a code that neither state rule gives. SP must turn it into 6102 and CE into
        // 5102, while a 5405 still there after the blank state shows that the error came before
        // any write.
        form.Pedido.FieldByName(QStringLiteral("ACODNATOPE")).SetAsString(QStringLiteral("5405"));
        form.Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(12);
        TModalSeamScope seam;
        EXPECT_EQ(MessageOf([&] { cabecalho.ClienteSaida(); }), caso.erro);
        EXPECT_EQ(form.Pedido.FieldByName(QStringLiteral("ACODNATOPE")).AsString(), QLatin1String(caso.cfop));
        // The missing state is reported by the exception alone, without a message box.
        EXPECT_TRUE(seam->Messages().empty());
    }
}

TEST_F(CadOrcamentosCabecalhoTest, AnUnregisteredFiscalOperationIsWarned)
{
    // A client from SP calls for 6102, which is removed from the operations registered in SetUp.
    Exec(QStringLiteral("update CLIENTE set AUF = 'SP' where ACODCLIENTE = 12; delete from OPERACOES "
                        "where ACODNATOPE = '6102'; commit;"));
    TCustomCadOrcamentosController form;
    form.Abrir();
    form.Novo();
    TCadOrcamentosCabecalho cabecalho(form);
    form.Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(12);
    TModalSeamScope seam;
    // Called without MessageOf: an unregistered operation only warns, and an exception here would
    // fail the test.
    cabecalho.ClienteSaida();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_TRUE(seam->Messages()[0].Text.startsWith(QStringLiteral("CFOP Não Cadastrado, contate a Brevant!\r")));
}

TEST_F(CadOrcamentosCabecalhoTest, ClientCreditByPaymentFormAccountAndEdition)
{
    // Nenhuma means that the client has no row in CONTAS, which is different from having a blocked
    // one.
    enum TConta { Boa, Bloqueada, Nenhuma };
    // With control off, or with payment form "00", even a blocked account passes. With "05" a
    // blocked account is refused in the three editions tried, though edition 5 shows the bare
    // reason. A missing account passes in edition 0 but is refused in 5 and 15, where client 12
    // appears padded to five digits as 00012.
    const struct {
        bool controle;
        const char* forma;
        TConta conta;
        int edicao;
        bool resultado;
        QString erro;
    } casos[] = {
        {false, "05", Bloqueada, 0, true, QString()},
        {true, "00", Bloqueada, 0, true, QString()},
        {true, "00", Nenhuma, 15, true, QString()},
        {true, "05", Boa, 0, true, QString()},
        {true, "05", Boa, 15, true, QString()},
        {true, "05", Bloqueada, 0, false, QStringLiteral("Conta bloqueada!\r\nMotivo: CHEQUE DEVOLVIDO")},
        {true, "05", Bloqueada, 5, false, QStringLiteral("CHEQUE DEVOLVIDO")},
        {true, "05", Bloqueada, 15, false, QStringLiteral("Conta bloqueada!\r\nMotivo: CHEQUE DEVOLVIDO")},
        {true, "05", Nenhuma, 0, true, QString()},
        {true, "05", Nenhuma, 5, false, QStringLiteral("Falta aprovar o crédito do cliente: 00012")},
        {true, "05", Nenhuma, 15, false, QStringLiteral("Falta aprovar o crédito do cliente: 00012")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(QStringLiteral("controle %1 forma %2 conta %3 edição %4")
                         .arg(caso.controle).arg(QLatin1String(caso.forma)).arg(caso.conta).arg(caso.edicao)
                         .toStdString());
        // Removes the account left by the previous case, so that Nenhuma really finds none.
        Exec(QStringLiteral("delete from CONTAS; update TABPARAM set CONTROLAR_CREDITO = '%1', COD_CLIENTE = %2; commit;")
                 .arg(caso.controle ? 'T' : 'F')
                 .arg(caso.edicao));
        if (caso.conta != Nenhuma)
            Exec(QStringLiteral("insert into CONTAS (ID, NOME, CLIENTE_ID, LIMITE, SALDO, BLOQUEADA, MOTIVO) values "
                                "(1, 'CONTA JOSE', 12, 500, 120, '%1', 'CHEQUE DEVOLVIDO'); commit;")
                     .arg(caso.conta == Bloqueada ? 'T' : 'F'));
        // Both the credit control and the edition are settings, so they must be reloaded before
        // the controller is created.
        Config().Load();
        TCustomCadOrcamentosController form;
        form.Abrir();
        form.Novo();
        // Set on the controller before the check, since the payment form decides whether the
        // account matters.
        form.SetCodFormaPgto(QLatin1String(caso.forma));
        form.Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(12);
        TCadOrcamentosCabecalho cabecalho(form);
        int focos = 0;
        cabecalho.FocarCliente = [&] { ++focos; };
        TModalSeamScope seam;
        bool resultado = false;
        EXPECT_EQ(MessageOf([&] { resultado = cabecalho.CheckSituacaoCliente(); }), caso.erro);
        // When the check throws, the assignment never happens and resultado keeps its initial
        // value, so it is compared only in the cases without an error.
        if (caso.erro.isEmpty())
            EXPECT_EQ(resultado, caso.resultado);
        // A refused client keeps the client box.
        EXPECT_EQ(focos, caso.erro.isEmpty() ? 0 : 1);
        // The figures are filled for a blocked account too, before the refusal is thrown. The
        // remaining balance is the limit less the balance used: 500 - 120 = 380.
        if (caso.controle && QLatin1String(caso.forma) == QLatin1String("05") && caso.conta != Nenhuma) {
            EXPECT_DOUBLE_EQ(cabecalho.Limite, 500);
            EXPECT_DOUBLE_EQ(cabecalho.SaldoRestante, 380);
        }
    }
}

TEST_F(CadOrcamentosCabecalhoTest, RestrictionsByPlateSkipThePlatesManyClientsShare)
{
    // Blocks the account of client 12, so that a plate leading to this client has a restriction to
    // report.
    Exec(QStringLiteral(R"(
        update TABPARAM set CONTROLAR_CREDITO = 'T';
        insert into CONTAS (ID, NOME, CLIENTE_ID, BLOQUEADA, MOTIVO) values (1, 'CONTA JOSE', 12, 'T', 'CHEQUE DEVOLVIDO');
        update PEDIDOS set PLACA = 'XXX9999' where ID = 2;
        commit;
    )"));
    Config().Load();
    // The three cases differ in the plate alone. ABC1234 leads to the blocked client, while
    // XXX9999 and QKX4821 are passed over although the same stored order carries them.
    const struct {
        const char* placa;
        QString erro;
    } casos[] = {
        {"ABC1234", QStringLiteral("Conta bloqueada!\r\nMotivo: CHEQUE DEVOLVIDO")},
        {"XXX9999", QString()},
        {"QKX4821", QString()},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.placa);
        Exec(QStringLiteral("update PEDIDOS set PLACA = '%1' where ID = 2; commit;").arg(QLatin1String(caso.placa)));
        TCustomCadOrcamentosController form;
        form.Abrir();
        form.Novo();
        // Needed for the restriction to count, as payment form "00" lets even a blocked account
        // pass.
        form.SetCodFormaPgto(QStringLiteral("05"));
        // The new order gets a plate but no client, so the blocked client can only be reached
        // through the plate.
        form.Pedido.FieldByName(QStringLiteral("PLACA")).SetAsString(QLatin1String(caso.placa));
        TCadOrcamentosCabecalho cabecalho(form);
        int focos = 0;
        cabecalho.FocarPlaca = [&] { ++focos; };
        TModalSeamScope seam;
        // Starts as true so that the false expected below must come from the method itself.
        bool resultado = true;
        EXPECT_EQ(MessageOf([&] { resultado = cabecalho.CheckRestricoesPlaca(); }), caso.erro);
        EXPECT_EQ(focos, caso.erro.isEmpty() ? 0 : 1);
        // No party found: the plate stays unconfirmed.
        if (caso.erro.isEmpty())
            EXPECT_FALSE(resultado);
        EXPECT_TRUE(seam->Messages().empty());
    }
}

TEST_F(CadOrcamentosCabecalhoTest, AnUnknownPlateAsksToRegisterTheVehicle)
{
    TCustomCadOrcamentosController form;
    form.Abrir();
    form.Novo();
    TCadOrcamentosCabecalho cabecalho(form);
    const struct {
        const char* placa;
        QString pergunta;
    } casos[] = {
        {"XXX9999", QStringLiteral("Veículo temporário não cadastrado. Deseja Cadastrá-lo agora?")},
        {"KLM5678", QStringLiteral("Veículo não cadastrado. Deseja Cadastrá-lo agora?")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.placa);
        // A scope for each case starts with an empty message list, so index 0 is this case's
        // question.
        TModalSeamScope seam;
        // Answering No leaves the vehicle unregistered, and the plate is then not accepted.
        seam->ReplyMessage(QMessageBox::No);
        QString placa = QLatin1String(caso.placa);
        EXPECT_FALSE(cabecalho.ValidarPlaca(placa));
        ASSERT_EQ(seam->Messages().size(), 1u);
        EXPECT_EQ(seam->Messages()[0].Text, caso.pergunta);
        EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Confirmação"));
    }
    TModalSeamScope seam;
    // A plate of blanks counts as no plate: it is accepted and nothing is asked.
    QString vazia = QStringLiteral("  ");
    EXPECT_TRUE(cabecalho.ValidarPlaca(vazia));
    EXPECT_TRUE(seam->Messages().empty());
}

TEST_F(CadOrcamentosCabecalhoTest, LoadingByNumber)
{
    TCustomCadOrcamentosController form;
    form.Abrir();
    TCadOrcamentosCabecalho cabecalho(form);
    {
        TModalSeamScope seam;
        EXPECT_FALSE(cabecalho.CarregarPorNumero(999));
        ASSERT_EQ(seam->Messages().size(), 1u);
        EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Orcamento não cadastrado"));
    }
    {
        // The same failed search is worded for a service order when the controller is out of quote
        // mode.
        form.ModoOrcamento = false;
        TModalSeamScope seam;
        EXPECT_FALSE(cabecalho.CarregarPorNumero(999));
        ASSERT_EQ(seam->Messages().size(), 1u);
        EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("O.S. não cadastrada"));
        // The blocks share one controller, so the mode is put back for the loads that follow.
        form.ModoOrcamento = true;
    }
    {
        // Gives the stored order a payment form and a discount, to see both carried from the row
        // to the controller's own fields.
        Exec(QStringLiteral("update PEDIDOS set FORMAPGTO = '05', NVALORDESC = 4.5 where ID = 1; commit;"));
        TModalSeamScope seam;
        ASSERT_TRUE(cabecalho.CarregarPorNumero(100));
        EXPECT_TRUE(seam->Messages().empty());
        EXPECT_EQ(form.GetCodFormaPgto(), QStringLiteral("05"));
        EXPECT_DOUBLE_EQ(form.DescontoSubtotal, 4.5);
        EXPECT_TRUE(form.Gravado);
    }
    {
        // A missing payment form does not stop the load: the order opens, and the clerk is asked
        // to choose again.
        Exec(QStringLiteral("update PEDIDOS set FORMAPGTO = null where ID = 1; commit;"));
        TModalSeamScope seam;
        ASSERT_TRUE(cabecalho.CarregarPorNumero(100));
        ASSERT_EQ(seam->Messages().size(), 1u);
        EXPECT_EQ(seam->Messages()[0].Text,
                  QStringLiteral("Ocorreu um erro ao carregar a forma de pagamento. \rPor favor, escolha novamente "
                                 "uma forma de pagamento!"));
        // No form is selected, so the "05" of the previous load has not lingered in the shared
        // controller.
        EXPECT_EQ(form.FormaPgtoIndex, -1);
    }
}

}  // namespace
