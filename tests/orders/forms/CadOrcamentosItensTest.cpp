/*
 * Runs the entry line of quotes and service orders against a seeded shop database and compares the
 * resulting item rows, messages and exceptions with literal values. Digitar fills Linha as a clerk
 * would, and Lancar turns it into a new, changed or removed row of form.Items, which Linhas
 * renders as text. Answers to dialogs and message boxes are queued on seam_ and consumed later, so
 * they have to be in place before the call that asks. Shop settings live in TABPARAM and take
 * effect through Config().Load(), and rights are read when a user is opened, so both are prepared
 * before the launch that depends on them.
 */
#include "orders/forms/CadOrcamentosItens.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "core/config/Config.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "orders/forms/fmDlgCancelarItem.h"
#include "orders/forms/MemoMaiusculo.h"
#include "orders/forms/fmDlgObterMotivo.h"
#include "shell/auth/SenhaForm.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/main/uVD_Dialogs.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

// The order shop with product "99" (a generic code of editions 5 and 37), product "000010" at a
// maximum discount of 10 % and the template generator in place.
class CadOrcamentosItensTest : public CadOrcamentosFixture {
protected:
    void SetUp() override
    {
        CadOrcamentosFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so without this
        // check the script below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // The sequence is created through execute statement because a Firebird block takes no DDL
        // directly, and the look into RDB$GENERATORS lets the script run again where the sequence
        // exists. set term moves the terminator to ^ so that the semicolons inside the block don't
        // end it early.
        Exec(QStringLiteral(R"(
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, NPRECOVENDA, TIPOPRODUTO)
              values (6, '99', 'PECA AVULSA', 'UN', '1', '99', 12, '1');
            update PRODUTOS set NOUTROS = 10 where ACODPRODUTO = '000010';
            commit;
            set term ^ ;
            execute block as begin
              if (not exists(select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = 'ORCAMENTOS_MODELOS_IDGEN')) then
                execute statement 'create sequence ORCAMENTOS_MODELOS_IDGEN';
            end^
            set term ; ^
            commit;
        )"));
        // Tests start in edition 0; those about editions 5 and 37 overwrite COD_CLIENTE with
        // another call.
        Parametros(QStringLiteral("COD_CLIENTE = 0"));
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), false);
    }

    // Undoes SetUp in reverse: the bar-code switch, which lives in the local settings and not in
    // the database, goes back to a fixed true before the base fixture is taken down.
    void TearDown() override
    {
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), true);
        CadOrcamentosFixture::TearDown();
    }

    // Takes whatever follows "set" in the update, so several columns can be changed in one call.
    // The text goes into the SQL as it is, hence string values bring their own quotes, as in
    // SERVICO_CORINGA = 'SRV1'.
    void Parametros(const QString& atribuicoes)
    {
        Exec(QStringLiteral("update TABPARAM set %1; commit;").arg(atribuicoes));
        // The configuration is held in memory; without reloading it the code under test would go
        // on with the old values.
        Config().Load();
    }

    // Gives a user the six rights over one program by inserting a TABPERM row.
    void Permitir(int usuario, const QString& programa)
    {
        Exec(QStringLiteral("insert into TABPERM (ACODUSUARIO, ACODPROGRAMA, LACESSAR, LINCLUIR, LGRAVAR, LEXCLUIR, "
                            "LCONSULTAR, LIMPRIMIR) values (%1, '%2', 'T', 'T', 'T', 'T', 'T', 'T'); commit;")
                 .arg(usuario)
                 .arg(programa));
        // Opens the current user again under the same code so that the new row counts among the
        // loaded rights. For a user who is not logged on yet, the row is picked up when that user
        // is opened later.
        Usuarios().OpenByKey(Usuarios().GetCodigo());
    }

    // A clerk who is no supervisor.
    void LogarBalconista() { ASSERT_TRUE(Usuarios().OpenByKey(2)); }

    // The supervisor's password typed into the consent dialog.
    void SupervisorConcede()
    {
        // The lambda runs only when the code under test opens its dialog, so this call belongs
        // before the Lancar it answers. The cast to a reference throws if another kind of dialog
        // turns up, which makes the test fail.
        seam_->ReplyDialog([](QDialog& dialog) {
            auto& senha = dynamic_cast<TfrmSenha&>(dialog);
            senha.cboUsuarios->setCurrentText(QStringLiteral("SUPERVISOR"));
            QTest::keyClicks(senha.edtSenha, QStringLiteral("1234"));
            senha.btnOk->Click();
        });
    }

    // Stands for a clerk working through the entry boxes. Leaving the code box looks the product
    // up and fills description and price, or the values of the row already launched.
    static void Digitar(TCadOrcamentosItens& itens, const QString& codigo, double qtde, double desconto = 0)
    {
        itens.Linha.Codigo = codigo;
        itens.CodigoProdutoSaida();
        // Set after the code box is left, since the lookup would otherwise overwrite them. The
        // default discount of 0 therefore also replaces the discount of a row launched before.
        itens.Linha.Qtde = qtde;
        itens.Linha.Desconto = desconto;
    }

    // Renders each row as product:quantity:discount in data set order; three pieces of 000010
    // without discount read 000010:3:0. The walk leaves the cursor past the last row, so tests
    // call First() before reading fields.
    static QStringList Linhas(TCustomCadOrcamentosController& form)
    {
        QStringList linhas;
        // Posts the row that Lancar left in insert or edit, so that the walk sees settled rows.
        form.Items.CheckBrowseMode();
        for (form.Items.First(); !form.Items.Eof(); form.Items.Next())
            linhas << QStringLiteral("%1:%2:%3")
                          .arg(form.Items.FieldByName(QStringLiteral("PRODUTO_ID")).AsString())
                          .arg(form.Items.FieldByName(QStringLiteral("QTDE")).AsFloat())
                          .arg(form.Items.FieldByName(QStringLiteral("DESCONTO")).AsFloat());
        return linhas;
    }
};

// Takes one quote through a new row, a changed quantity, repeated rows and a removal.
// SERVICO_CORINGA is what sets SRV1 apart from 000010: the same code launched twice adds a row
// instead of changing the first.
TEST_F(CadOrcamentosItensTest, LaunchingFindsAddsReplacesAndDeletesLines)
{
    Parametros(QStringLiteral("SERVICO_CORINGA = 'SRV1'"));
    TCustomCadOrcamentosController form;
    form.Abrir();
    TCadOrcamentosItens itens(form);
    form.Novo();
    PreencherCabecalho(form);

    Digitar(itens, QStringLiteral("000010"), 2);
    EXPECT_EQ(itens.Linha.Descricao, QStringLiteral("FILTRO DE OLEO"));
    EXPECT_DOUBLE_EQ(itens.Linha.PrecoUnit, 25.5);
    ASSERT_TRUE(itens.Lancar());
    // A quote keeps the line in edit until something posts it.
    EXPECT_EQ(form.Items.State(), TDataSetState::dsInsert);
    // A successful launch empties the entry line for the next product.
    EXPECT_EQ(itens.Linha.Codigo, QString());

    // The same product again: the line shows the launched values and a new quantity replaces them.
    Digitar(itens, QStringLiteral("000010"), 0);
    // The 3 replaces the launched 2 and is not added to it, so the row reads 3 and not 5.
    itens.Linha.Qtde = 3;
    ASSERT_TRUE(itens.Lancar());
    // The wildcard service becomes a new line each time.
    Digitar(itens, QStringLiteral("SRV1"), 1);
    // The clerk may type the wildcard's description, and the text has to reach DESCR_SERVICO of
    // the row.
    EXPECT_TRUE(itens.Linha.DescricaoEditavel);
    itens.Linha.Descricao = QStringLiteral("ALINHAMENTO");
    ASSERT_TRUE(itens.Lancar());
    Digitar(itens, QStringLiteral("SRV1"), 2);
    ASSERT_TRUE(itens.Lancar());
    EXPECT_EQ(Linhas(form), (QStringList{"000010:3:0", "SRV1:1:0", "SRV1:2:0"}));
    form.Items.First();
    EXPECT_DOUBLE_EQ(form.Items.FieldByName(QStringLiteral("VALORUNIT")).AsFloat(), 25.5);
    form.Items.Next();
    EXPECT_EQ(form.Items.FieldByName(QStringLiteral("DESCR_SERVICO")).AsString(), QStringLiteral("ALINHAMENTO"));

    // Quantity 0 on a launched product removes its line.
    Digitar(itens, QStringLiteral("000010"), 0);
    ASSERT_TRUE(itens.Lancar());
    EXPECT_EQ(Linhas(form), (QStringList{"SRV1:1:0", "SRV1:2:0"}));
    // GetQtdeItens counts rows: 2 here, although the quantities add up to 3.
    EXPECT_EQ(form.GetQtdeItens(), 2);
}

// Launches code 99 with 1 and then with 2 and expects two rows, where an ordinary product would
// end as one row of 2. ALT_IT_OS is granted first; the next test leaves it out and Lancar is
// refused.
TEST_F(CadOrcamentosItensTest, GenericCodesOfTheMarvesaEditionAlwaysAddALine)
{
    Parametros(QStringLiteral("COD_CLIENTE = 5"));
    Permitir(1, QStringLiteral("ALT_IT_OS"));
    TCustomCadOrcamentosController form;
    form.Abrir();
    TCadOrcamentosItens itens(form);
    form.Novo();
    PreencherCabecalho(form);
    for (double qtde : {1.0, 2.0}) {
        Digitar(itens, QStringLiteral("99"), qtde);
        itens.Linha.Descricao = QStringLiteral("PARAFUSO");
        ASSERT_TRUE(itens.Lancar());
    }
    EXPECT_EQ(Linhas(form), (QStringList{"99:1:0", "99:2:0"}));
}

// Without ALT_IT_OS Lancar throws, and the empty data set afterwards shows that the refused launch
// left no row behind.
TEST_F(CadOrcamentosItensTest, LinesNeedTheRightsOfItemsInTheMarvesaEdition)
{
    Parametros(QStringLiteral("COD_CLIENTE = 37"));
    TCustomCadOrcamentosController form;
    form.Abrir();
    TCadOrcamentosItens itens(form);
    form.Novo();
    PreencherCabecalho(form);
    Digitar(itens, QStringLiteral("000010"), 1);
    try {
        itens.Lancar();
        FAIL() << "launched without the right";
    } catch (const ESecurityError& erro) {
        EXPECT_EQ(erro.Message(), QStringLiteral("Acesso negado"));
    }
    EXPECT_TRUE(form.Items.IsEmpty());
}

// Types 15 % where the product allows 10 or 0. Granted, the row keeps 15; refused, the line is
// still launched but with its discount down to 0, not cut to the permitted 10.
TEST_F(CadOrcamentosItensTest, ADiscountAboveTheMaximumNeedsASupervisor)
{
    LogarBalconista();
    // A limit set at 10 %, and no limit set anywhere, which is a limit of 0.
    const struct {
        double maximoProduto;
        bool concede;
        // The discount expected on the row; what is typed is 15 in each case.
        double desconto;
    } casos[] = {{10, true, 15}, {10, false, 0}, {0, true, 15}, {0, false, 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(caso.maximoProduto).arg(caso.concede).toStdString());
        // NOUTROS holds the product's maximum discount in percent, which GetDescontoMaximo returns
        // below.
        Exec(QStringLiteral("update PRODUTOS set NOUTROS = %1 where ACODPRODUTO = '000010'; commit;").arg(caso.maximoProduto));
        TCustomCadOrcamentosController form;
        form.Abrir();
        TCadOrcamentosItens itens(form);
        form.Novo();
        PreencherCabecalho(form);
        Digitar(itens, QStringLiteral("000010"), 1, 15);
        EXPECT_DOUBLE_EQ(itens.GetDescontoMaximo(QStringLiteral("000010"), true, 1), caso.maximoProduto);
        // The text shows three decimals after a comma. The limits are whole numbers, so casting to
        // int and appending ,000 is enough: 10 becomes 10,000.
        EXPECT_EQ(itens.TextoDescontoMaximo(),
                  QStringLiteral("Qtde Atacado: 0,00\r\nDesc Máx: %1,000").arg(static_cast<int>(caso.maximoProduto)));
        if (caso.concede)
            SupervisorConcede();
        ASSERT_TRUE(itens.Lancar());
        EXPECT_EQ(Linhas(form), (QStringList{QStringLiteral("000010:1:%1").arg(caso.desconto)}));
        // A reply left over would mean that Lancar let the 15 % pass without asking.
        EXPECT_TRUE(seam_->AllRepliesUsed());
        form.Items.First();
        EXPECT_DOUBLE_EQ(form.Items.FieldByName(QStringLiteral("VR_DESCONTO")).AsFloat(),
                         caso.concede ? 3.82 : 0.0);  // 15 % of 25,50 cut to cents
    }
}

// Leaving the discount or the price box: the shop's unit limit binds at 0 too, so any discount a
// clerk types, or a lower price, asks the supervisor; refused, it goes and the sale price is back.
TEST_F(CadOrcamentosItensTest, TheShopsUnitLimitAtZeroStillAsksTheSupervisor)
{
    // The price cases type 24 under a sale price of 25,50 as a clerk who holds PRC_PRA_MENOS. The
    // row is inserted for user 2 before that user is opened, so the login that follows loads it.
    Permitir(2, QStringLiteral("PRC_PRA_MENOS"));
    LogarBalconista();
    const struct {
        // Goes into NMAIORDESCUNIT. The 5 % typed and the 5,88 % implied by the price both fit
        // under 10 and both exceed 0. An accepted lower price stays in the price, with the
        // discount at 0.
        double limite;
        bool preco;  // a lower price typed, else a discount
        bool pergunta;
        double desconto, precoFinal;
    } casos[] = {{0, false, true, 0, 25.5}, {10, false, false, 5, 25.5}, {0, true, true, 0, 25.5}, {10, true, false, 0, 24}};
    // One form serves the four cases because nothing is launched: leaving the code box again
    // brings back the sale price that the previous case may have changed.
    TCustomCadOrcamentosController form;
    form.Abrir();
    TCadOrcamentosItens itens(form);
    form.Novo();
    PreencherCabecalho(form);
    for (const auto& caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(caso.limite).arg(caso.preco).toStdString());
        Parametros(QStringLiteral("NMAIORDESCUNIT = %1").arg(caso.limite));
        Digitar(itens, QStringLiteral("000010"), 1, caso.preco ? 0 : 5);
        // Dialogs() keeps growing during the test, so a new one shows only against the count taken
        // before the box is left.
        const size_t dialogos = seam_->Dialogs().size();
        if (caso.preco) {
            itens.Linha.PrecoUnit = 24;  // 5,88 % under the sale price
            itens.PrecoUnitSaida();
        } else {
            itens.DescontoSaida();
        }
        // No reply is queued, so a dialog that opens here ends as a refusal.
        EXPECT_EQ(seam_->Dialogs().size() > dialogos, caso.pergunta);
        EXPECT_DOUBLE_EQ(itens.Linha.Desconto, caso.desconto);
        EXPECT_DOUBLE_EQ(itens.Linha.PrecoUnit, caso.precoFinal);
    }
}

// The lowest of the limits in force wins: the product allows 10, its class 8 for cash and 6 on
// credit, which gives min(10, 8) = 8 and min(10, 6) = 6.
TEST_F(CadOrcamentosItensTest, MaximumDiscountFollowsTheLimitsAndTheClientsTable)
{
    Exec(QStringLiteral(R"(
        insert into CLASSES (ACODCLASSE, ADESCRICAO, NDESCONTO_MAX, NDESCONTO_MAX_AP) values (7, 'FILTROS', 8, 6);
        update PRODUTOS set ACLASSE = 7, NQTDEATACADO = 0 where ACODPRODUTO = '000010';
        update FORMAS_PGTO set FLAGS = 4 where CODIGO = '00';
        commit;
    )"));
    TCustomCadOrcamentosController form;
    form.Abrir();
    TCadOrcamentosItens itens(form);
    form.Novo();
    PreencherCabecalho(form);
    form.SetCodFormaPgto(QStringLiteral("00"));
    const struct {
        const char* formaPgto;
        const char* classeCliente;
        double qtde;
        double maximo;
    } casos[] = {
        {"00", "", 1, 8},   // cash: the class's cash maximum under the product's 10
        {"05", "", 1, 6},   // on credit: the class's other maximum
        {"00", "A", 1, 8},  // table A dearer than the sale price: no rule
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.formaPgto);
        // Committed before the maximum is asked for, because the client's price table takes part
        // in it while the order stays open.
        Exec(QStringLiteral("update CLIENTE set CLASSE_ABC = '%1' where ACODCLIENTE = 12; commit;").arg(QLatin1String(caso.classeCliente)));
        form.SetCodFormaPgto(QLatin1String(caso.formaPgto));
        EXPECT_DOUBLE_EQ(itens.GetDescontoMaximo(QStringLiteral("000010"), true, caso.qtde), caso.maximo);
    }
    // A client of table B where the B price is the sale price gets nothing.
    Exec(QStringLiteral("update PRODUTOS set NPRECO_B = NPRECOVENDA where ACODPRODUTO = '000010'; "
                        "update CLIENTE set CLASSE_ABC = 'B' where ACODCLIENTE = 12; commit;"));
    // The same payment form and quantity gave 8 in the first case, so the 0 comes from the
    // client's table alone.
    form.SetCodFormaPgto(QStringLiteral("00"));
    EXPECT_DOUBLE_EQ(itens.GetDescontoMaximo(QStringLiteral("000010"), true, 1), 0);
}

// A limit of 100 with a balance of 20 leaves 80,00 for the order. Both ways of passing it are
// tried, a larger quantity on an existing row and a further row, and after either refusal the rows
// must read as before.
TEST_F(CadOrcamentosItensTest, ARefusedCreditLimitLeavesTheRowAsItWas)
{
    Parametros(QStringLiteral("CONTROLAR_CREDITO = 'T'"));
    Exec(QStringLiteral("insert into CONTAS (ID, NOME, CLIENTE_ID, LIMITE, SALDO, CHECK_LIMITE, BLOQUEADA) "
                        "values (1, 'CONTA JOSE', 12, 100, 20, 'T', 'F'); commit;"));
    LogarBalconista();
    TCustomCadOrcamentosController form;
    form.Abrir();
    TCadOrcamentosItens itens(form);
    form.Novo();
    PreencherCabecalho(form);
    Digitar(itens, QStringLiteral("000010"), 2);  // 51,00 within 80,00
    ASSERT_TRUE(itens.Lancar());
    // The row exists already, so the refusal has to bring its quantity back to 2 and not drop it.
    Digitar(itens, QStringLiteral("000010"), 4);  // 102,00: over, refused
    EXPECT_FALSE(itens.Lancar());
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Limite de crédito do cliente estourado. Consulte a gerência."));
    EXPECT_EQ(Linhas(form), (QStringList{"000010:2:0"}));
    Digitar(itens, QStringLiteral("ABC"), 1);  // a new line of 80,00 over 51,00: refused, not added
    EXPECT_FALSE(itens.Lancar());
    EXPECT_EQ(Linhas(form), (QStringList{"000010:2:0"}));
    // Granted, the launch goes on.
    SupervisorConcede();
    // Repeats the launch refused above; the queued consent is the one difference.
    Digitar(itens, QStringLiteral("ABC"), 1);
    EXPECT_TRUE(itens.Lancar());
    EXPECT_EQ(Linhas(form), (QStringList{"000010:2:0", "ABC:1:0"}));
}

// Each bad line must throw with its own sentence and add no row. A case spoils one thing and keeps
// the rest valid, so that no other check answers first: 101 % goes with quantity 1 and price 10.
TEST_F(CadOrcamentosItensTest, ItemChecksRefuseTheLineWithTheirSentence)
{
    Exec(QStringLiteral("update PRODUTOS set LINATIVO = 'T' where ACODPRODUTO = 'ABC'; commit;"));
    TCustomCadOrcamentosController form;
    form.Abrir();
    TCadOrcamentosItens itens(form);
    form.Novo();
    PreencherCabecalho(form);
    const struct {
        const char* codigo;
        // 0.0005 is above zero and is refused all the same, with the sentence used for 0.
        double qtde, desconto, preco;
        const char* texto;
    } casos[] = {
        {"", 1, 0, 10, "Não é possivel lancar um produto sem informar o código ou a referencia!"},
        {"ABC", 1, 0, 10, "Produto Inativo!"},
        {"000010", 1, 101, 10, "Desconto inválido"},
        {"000010", 0.0005, 0, 10, "Quantidade inválida"},
        {"000010", 0, 0, 10, "Quantidade inválida"},  // nothing launched yet to remove
        {"000010", 1, 0, 0, "Não é possivel lancar um produto com valor unit. zerado"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        Digitar(itens, QLatin1String(caso.codigo), caso.qtde, caso.desconto);
        // Comes after Digitar because the lookup fills in the product's price; the last case
        // thereby turns 25,50 into 0.
        itens.Linha.PrecoUnit = caso.preco;
        try {
            itens.Lancar();
            // ADD_FAILURE records the failure and lets the remaining cases run, where FAIL would
            // leave the test.
            ADD_FAILURE() << "accepted";
        } catch (const EValidationError& erro) {
            EXPECT_EQ(erro.Message(), QString::fromUtf8(caso.texto));
        }
        EXPECT_TRUE(form.Items.IsEmpty());
    }
    // The item typed next is valid, so the exception comes from the two-character plate: Lancar
    // checks the header too.
    form.Pedido.FieldByName(QStringLiteral("PLACA")).SetAsString(QStringLiteral("12"));
    Digitar(itens, QStringLiteral("000010"), 1);
    EXPECT_THROW(itens.Lancar(), EValidationError);
}

// On a service order quantity 0 removes the row only after a right, a typed reason and a
// confirmation, while the quote in the first test lost its row at once.
TEST_F(CadOrcamentosItensTest, DeletingALineOfAServiceOrderAsksTheRightAndTheReason)
{
    Permitir(1, QStringLiteral("S_EXCLUIR_IT_OS"));
    TOrdemServicoTeste form;
    form.Abrir();
    TCadOrcamentosItens itens(form);
    ASSERT_TRUE(form.CarregarPedido(300));
    form.ModoOrcamento = false;
    seam_->ReplyDialog([](QDialog& aberto) {
        auto& dialogo = dynamic_cast<TfrmDlgObterMotivo&>(aberto);
        EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Excluir Item"));
        dialogo.memMotivo->setPlainText(QStringLiteral("CLIENTE DESISTIU DA PECA"));
        dialogo.btnOk->Click();
    });
    seam_->ReplyMessage(QMessageBox::Yes);
    Digitar(itens, QStringLiteral("000010"), 0);
    ASSERT_TRUE(itens.Lancar());
    EXPECT_EQ(Linhas(form), (QStringList{"ABC:1:0", "SRV1:1:0"}));
    // The reason stays available under the number of the deleted item after its row is gone.
    EXPECT_EQ(form.GetMotivoExclusao(1), QStringLiteral("CLIENTE DESISTIU DA PECA"));

    // Without the right and with the authorization cancelled nothing is deleted.
    LogarBalconista();
    // The clerk holds no S_EXCLUIR_IT_OS and no reply is queued for the authorization, so Lancar
    // ends in ESecurityError.
    Digitar(itens, QStringLiteral("ABC"), 0);
    EXPECT_THROW(itens.Lancar(), ESecurityError);
    EXPECT_EQ(Linhas(form), (QStringList{"ABC:1:0", "SRV1:1:0"}));
}

// Cancelling differs from deleting: the row stays, marked in STATUS and with its reason. A second
// attempt is refused in words that depend on that state.
TEST_F(CadOrcamentosItensTest, CancellingItems)
{
    // Queues the dialog's answer and the Yes to the question. numero is captured by value because
    // the lambda runs after responder has returned.
    auto responder = [this](const char* numero) {
        seam_->ReplyDialog([numero](QDialog& aberto) {
            auto& dialogo = dynamic_cast<TfrmDlgCancelarItem&>(aberto);
            dialogo.edtNumItem->setText(QLatin1String(numero));
            dialogo.memMotivo->setPlainText(QStringLiteral("PECA SEM ESTOQUE NO FORNECEDOR"));
            dialogo.btnOk->Click();
        });
        seam_->ReplyMessage(QMessageBox::Yes);
    };
    Permitir(1, QStringLiteral("P_CANC_IT_PEDI"));
    const struct {
        bool wms;
        const char* estado;
    } casos[] = {{false, "C"}, {true, "F"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.estado);
        Parametros(caso.wms ? QStringLiteral("TEM_INTEGRACAO_WMS = 'T', TEM_CONFERENCIA_MERCADORIAS_WMS = 'T'")
                            : QStringLiteral("TEM_INTEGRACAO_WMS = 'F'"));
        // A fresh form loads order 300 in each round, so item 2 has to be uncancelled at the start
        // of both.
        TOrdemServicoTeste form;
        form.Abrir();
        TCadOrcamentosItens itens(form);
        ASSERT_TRUE(form.CarregarPedido(300));
        form.ModoOrcamento = false;
        responder("2");
        ASSERT_TRUE(itens.CancelarItem(false));
        ASSERT_TRUE(form.Items.Locate(QStringLiteral("ITEM_ID"), 2));
        EXPECT_EQ(form.Items.FieldByName(QStringLiteral("STATUS")).AsString(), QLatin1String(caso.estado));
        EXPECT_EQ(form.Items.FieldByName(QStringLiteral("MOTIVO_CANCELAMENTO")).AsString(),
                  QStringLiteral("PECA SEM ESTOQUE NO FORNECEDOR"));
        // The cancelled item stays in the count and the totals.
        EXPECT_EQ(form.GetQtdeItens(), 3);
        // The 80 of the cancelled item is still part of the 274.
        EXPECT_DOUBLE_EQ(form.GetValorBruto(), 51 + 80 + 143);
        // The same item again.
        responder("2");
        try {
            itens.CancelarItem(false);
            ADD_FAILURE() << "cancelled twice";
        } catch (const EOperacaoInvalida& erro) {
            // The message pads the item number to four digits, 2 becoming 0002.
            EXPECT_EQ(erro.Message(), caso.wms ? QStringLiteral("Erro: O item (0002) informado já está aguardando conferência.")
                                               : QStringLiteral("Erro: O item (0002) informado já está cancelado."));
        }
    }
    // The only regular item is never cancelled.
    TCustomCadOrcamentosController quote;
    quote.Abrir();
    TCadOrcamentosItens itens(quote);
    ASSERT_TRUE(quote.CarregarPedido(100));
    try {
        // Throws before a dialog is opened, so no answer is queued for it.
        itens.CancelarItem(false);
        FAIL() << "cancelled the last item";
    } catch (const EOperacaoInvalida& erro) {
        EXPECT_EQ(erro.Message(), QStringLiteral("Não é possível cancelar todos os itens do PV/DAV."));
    }
}

// Saves quote 100 as a template and builds a new quote from it, after checking that saving without
// an open order returns 0 and warns.
TEST_F(CadOrcamentosItensTest, TemplatesAreSavedAndLoadedBack)
{
    TCustomCadOrcamentosController form;
    form.Abrir();
    TCadOrcamentosItens itens(form);
    EXPECT_EQ(itens.SalvarComo(), 0);
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Não é possível salvar um modelo sem um orcamento aberto"));

    ASSERT_TRUE(form.CarregarPedido(100));
    // Takes the place of the input box: valor is the text entered, and returning true accepts it.
    itens.PedirTexto = [](const QString& caption, const QString& prompt, QString& valor) {
        EXPECT_EQ(caption, QStringLiteral("Salvar como..."));
        EXPECT_EQ(prompt, QStringLiteral("Descrição"));
        valor = QStringLiteral("REVISAO 10 MIL");
        return true;
    };
    // With the generator at 40 the next number is 41, which makes the template's ID predictable.
    Exec(QStringLiteral("set generator ORCAMENTOS_MODELOS_IDGEN to 40; commit;"));
    const int id = itens.SalvarComo();
    EXPECT_EQ(id, 41);
    EXPECT_EQ(Scalar(QStringLiteral("select ADESCRICAO from ORCAMENTOS_MODELOS where ID = 41")).toString(),
              QStringLiteral("REVISAO 10 MIL"));
    EXPECT_EQ(Column(QStringLiteral("select ACODPRODUTO || ':' || cast(NQTDE as integer) || ':' || ACODEMPRESA from "
                                    "ORCAMENTOS_MODELOS_ITEMS where ORCAMENTO_MODELO_ID = 41 order by ID")),
              (QStringList{"000010:2:1", "SRV1:1:1"}));

    // Loading it into a new quote launches each product chosen with the template's quantity.
    TDialogLaunchers launchers = DialogLaunchers();
    // The launchers are global, so the stub replaces the dialog for the whole program until the
    // saved copy is put back.
    DialogLaunchers().OpenModeloOrcamento = [](QStringList& codigos, int& modelo) {
        codigos = QStringList{"000010", "SRV1"};
        modelo = 41;
        return true;
    };
    form.Novo();
    PreencherCabecalho(form);
    EXPECT_TRUE(itens.Carregar());
    // Restored ahead of the checks; EXPECT_TRUE doesn't leave the test, so this is reached also
    // when Carregar returns false.
    DialogLaunchers() = launchers;
    EXPECT_EQ(Linhas(form), (QStringList{"000010:2:0", "SRV1:1:0"}));
    // Rows that come from a template carry its number.
    for (form.Items.First(); !form.Items.Eof(); form.Items.Next())
        EXPECT_EQ(form.Items.FieldByName(QStringLiteral("ACODINCIDENCIA")).AsString(), QStringLiteral("41"));
}

}  // namespace
