/*
 * Checks what cancelling and reversing a service order does to its status, history, log,
 * receivables, cheques and stock reservations, and that a refusal leaves them as they were. Tests
 * go in through the list's actions or through the dialog's button handlers, with the answers to
 * messages and dialogs queued in seam_ before the call that needs them. The result is then read
 * back by SQL. Screens take the order number while the queries take the id: number 301 is id 31,
 * 304 is 34 and 306 is 36. A second fixture adds a scripted local HTTP server in the warehouse's
 * place.
 */
#include <QDialog>
#include <QMessageBox>

#include "core/errors/Errors.h"
#include "orders/listas/fmCancPedido.h"
#include "orders/listas/uCancelamentoOS.h"
#include "platform/rtl/Exception.h"
#include "shell/auth/fmDlgAutorizacao.h"
#include "shell/auth/SenhaPlaceholder.h"
#include "shell/controls/CustomEdit.h"
#include "tests/orders/listas/ListasFixture.h"
#include "tests/support/LoopbackHttpServer.h"

// Order 31 starts each test with one receivable and one cheque, so a cancel can be seen to delete
// them and a refusal to keep them.
class CancelamentoTest : public ListasFixture {
protected:
    void SetUp() override
    {
        ListasFixture::SetUp();
        if (HasFatalFailure())
            return;
        // SUPERVISOR may cancel and reverse and authorizes FERNANDA.
        Exec(QStringLiteral("insert into TABPERM values (1, 'S_CANC_OS', 'T', 'T', 'T', 'T', 'T', 'T');\n"
                            "insert into TABPERM values (1, 'S_ESTO_OS', 'T', 'T', 'T', 'T', 'T', 'T');\n"
                            "insert into CONTASRECEBER (ID, PEDIDO_ID, VALOR_NOMINAL, STATUS) values (1, 31, 51, 'A');\n"
                            "insert into PEDIDOS_CHEQUES (ID, PEDIDO_ID, ACODEMPRESA, VALOR) values (1, 31, '1', 51);\n"
                            "commit;"));
    }

    // The list with the row of that number selected, FERNANDA holding these rights.
    std::unique_ptr<TfrmListaOS> ListaCom(const QStringList& direitos, int numero)
    {
        // The two extra rights are held in every list test, so an empty list of rights still means
        // no right to cancel or reverse.
        Direitos(direitos + QStringList{QStringLiteral("S_PESQ_DATA"), QStringLiteral("P_VER_TODOS_F11")});
        auto lista = Lista();
        Selecionar(*lista, numero);
        return lista;
    }

    // Gives the message of the Exception the call threw, or an empty string when it threw none.
    // Exceptions of other types pass through and fail the test.
    static QString Erro(const std::function<void()>& chamada)
    {
        try {
            chamada();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }

    // Answers the authorization with a user's code and password.
    static TScriptedModalSeam::TDialogScript Autorizar(const QString& codigo, const QString& senha)
    {
        // The texts are captured by value because the script runs later, when the dialog opens and
        // this function has long returned.
        return [codigo, senha](QDialog& dialogo) {
            // The cast is unchecked: queue this script only where the next dialog is the
            // authorization.
            auto& form = static_cast<TfrmDlgAutorizacao&>(dialogo);
            form.edtCodigo->setText(codigo);
            form.senhaPlaceholder->Esconder();
            form.edtSenha->setText(senha);
            form.btnOk->Click();
        };
    }

    QStringList Log() const
    {
        // Comparing the whole list in id order also shows that no other line was logged and which
        // one came first.
        return Column(QStringLiteral("select tipo || '|' || observacoes from log_sys order by id"));
    }
    QStringList Historico(int id) const
    {
        // The rows come in no set order, which is enough while a test expects at most one;
        // expecting more would need an "order by".
        return Column(QStringLiteral("select observacoes || '|' || status from pedidos_hist where pedido_id = %1").arg(id));
    }
    int Contar(const QString& tabela, int id) const
    {
        return Scalar(QStringLiteral("select count(*) from %1 where pedido_id = %2").arg(tabela).arg(id)).toInt();
    }
    double Reservado(int id) const
    {
        // A sum over no rows is null in SQL; coalesce turns it into 0, so "nothing reserved"
        // compares as a number.
        return Scalar(QStringLiteral("select coalesce(sum(quant), 0) from estoq_reserv where pedido_id = %1").arg(id)).toDouble();
    }
};

TEST_F(CancelamentoTest, TheDialogCancelsAnOrderAwaitingItsServicesPayment)
{
    Direitos({QStringLiteral("S_CANC_OS")});
    TfrmCancPedido dialogo;
    dialogo.edtPedido->SetAsInteger(306);
    // The handler is called directly in place of moving the focus out of the box; it is what loads
    // the order, so it must follow the number.
    dialogo.edtPedidoExit();
    EXPECT_EQ(dialogo.edtNomeCliente->text(), QStringLiteral("YARA SERVICOS"));
    EXPECT_EQ(dialogo.edtStatus->text(), QStringLiteral("Ag. Pgto Serviços"));
    EXPECT_EQ(dialogo.edtValor->text(), QStringLiteral("70,00"));
    dialogo.btnCancelarClick();
    EXPECT_EQ(Status(36), QStringLiteral("C"));
    // The cancel must not leave a conclusion date on the order.
    EXPECT_TRUE(Scalar(QStringLiteral("select dataconclusao from pedidos where id = 36")).isNull());
    EXPECT_EQ(Historico(36), QStringList{QStringLiteral("O.S. CANCELADA|C")});
    EXPECT_EQ(Log(), QStringList{QStringLiteral("06|OS 000306 Cancelada")});
    // The success notice is the only message: the dialog cancels without the confirmation that the
    // list asks for.
    ASSERT_EQ(seam_->Messages().size(), 1u);
    EXPECT_EQ(seam_->Messages()[0].Text, QStringLiteral("A ordem de serviço foi cancelada com sucesso!"));
    EXPECT_TRUE(dialogo.edtNomeCliente->text().isEmpty());
}

// A failed search has to drop the order loaded before it. If id 31 stayed behind the number 999,
// the cancel button would cancel an order the clerk no longer sees.
TEST_F(CancelamentoTest, AnUnknownNumberAfterALoadedOrderLoadsNothingAndCancelsNothing)
{
    Direitos({QStringLiteral("S_CANC_OS")});
    TfrmCancPedido dialogo;
    dialogo.edtPedido->SetAsInteger(301);
    dialogo.edtPedidoExit();
    ASSERT_EQ(dialogo.PedidoId(), 31);
    dialogo.edtPedido->SetAsInteger(999);
    dialogo.edtPedidoExit();
    ASSERT_EQ(seam_->Messages().size(), 1u);
    EXPECT_EQ(seam_->Messages()[0].Text, QStringLiteral("Ordem de serviço não cadastrada!"));
    EXPECT_TRUE(dialogo.edtNomeCliente->text().isEmpty());
    // With nothing loaded the click must do nothing, and it must not throw either, as no Erro
    // wraps it.
    dialogo.btnCancelarClick();
    EXPECT_EQ(Status(31), QStringLiteral("A"));
    EXPECT_TRUE(Log().isEmpty());
}

TEST_F(CancelamentoTest, AnOrderCancelledMeanwhileByAnotherStationIsReportedAndLeftAlone)
{
    auto lista = ListaCom({QStringLiteral("S_CANC_OS")}, 301);
    EXPECT_TRUE(lista->actCancelar->isEnabled());
    // Changed after the list was loaded, so the selected row still says the order is open and the
    // action stays enabled. The refusal can therefore only come from the state in the database.
    Exec(QStringLiteral("update pedidos set status = 'C' where id = 31; commit;"));
    seam_->ReplyMessage(QMessageBox::Yes);
    EXPECT_EQ(Erro([&] { lista->actCancelarExecute(); }), QStringLiteral("A ordem de serviço já está cancelada"));
    // The receivable from SetUp and the empty history show that the refused cancel did not do part
    // of its work.
    EXPECT_EQ(Contar(QStringLiteral("contasreceber"), 31), 1);
    EXPECT_TRUE(Historico(31).isEmpty());
}

TEST_F(CancelamentoTest, ARefusedAuthorizationIsDeniedAndLeavesNoLogLine)
{
    auto lista = ListaCom({}, 301);
    // The replies follow the steps of the cancel: first the confirmation, then the authorization
    // asked for because FERNANDA lacks the right.
    seam_->ReplyMessage(QMessageBox::Yes);
    seam_->ReplyDialog(Autorizar(QStringLiteral("1"), QStringLiteral("errada")));
    EXPECT_EQ(Erro([&] { lista->actCancelarExecute(); }), QStringLiteral("Acesso negado!"));
    EXPECT_EQ(Status(31), QStringLiteral("A"));
    // Neither the authorization nor the cancel may be logged when the password is wrong.
    EXPECT_TRUE(Log().isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("pedidos_cheques"), 31), 1);
}

TEST_F(CancelamentoTest, AnAuthorizedCancelJournalsTheAuthorizerAndTheCancel)
{
    // Two units are reserved for order 31 and 8 are left as current stock. The cancel drops the
    // reservation and gives the units back, so the 8 becomes 10 in the check below.
    Exec(QStringLiteral("insert into ESTOQ_RESERV (ACODEMPRESA, ACODPRODUTO, PEDIDO_ID, QUANT) values ('1', '000010', 31, 2);\n"
                        "update PRODUTOS_ESTOQUE set NESTOQATUAL = 8, NESTOQRESERV = 2 where ACODPRODUTO = '000010';\n"
                        "update PRODUTOS set NESTOQATUAL = 8, NESTOQRESERV = 2 where ACODPRODUTO = '000010' and ACODEMPRESA = '1';\n"
                        "commit;"));
    auto lista = ListaCom({}, 301);
    seam_->ReplyMessage(QMessageBox::Yes);
    seam_->ReplyDialog(Autorizar(QStringLiteral("1"), QStringLiteral("1234")));
    lista->actCancelarExecute();
    EXPECT_EQ(seam_->Messages()[0].Text, QStringLiteral("Confirma o cancelamento?"));
    EXPECT_EQ(Status(31), QStringLiteral("C"));
    // The authorization is logged before the cancel it allows. The two lines write the number
    // differently: ten digits in the first, six in the second.
    EXPECT_EQ(Log(), (QStringList{QStringLiteral("08|Autorizado cancelamento de ordem de serviço por 001-SUPERVISOR. "
                                                 "Nº Ordem de serviço = 0000000301"),
                                  QStringLiteral("06|OS 000301 Cancelada")}));
    EXPECT_EQ(Historico(31), QStringList{QStringLiteral("O.S. CANCELADA|C")});
    EXPECT_EQ(Contar(QStringLiteral("contasreceber"), 31), 0);
    EXPECT_EQ(Contar(QStringLiteral("pedidos_cheques"), 31), 0);
    EXPECT_EQ(Reservado(31), 0.0);
    EXPECT_EQ(Scalar(QStringLiteral("select nestoqatual from produtos where acodproduto = '000010' and acodempresa = '1'")).toDouble(), 10.0);
    // The list shows the cancelled order as it is now.
    EXPECT_EQ(lista->ValorSelecionado(QStringLiteral("STATUS")).toString(), QStringLiteral("C"));
}

TEST_F(CancelamentoTest, AnOrderHoldingAPaidReceivableIsNotCancelled)
{
    // Receivable 1 is paid in full, 51 of 51, which is what blocks the cancel even though the user
    // holds the right to it.
    Exec(QStringLiteral("update CONTASRECEBER set VALOR_PAGO = 51, DATA_PGTO = current_date, STATUS = 'P' where ID = 1; commit;"));
    auto lista = ListaCom({QStringLiteral("S_CANC_OS"), QStringLiteral("S_ESTO_OS")}, 301);
    // No answer is queued here, unlike in the other cancels from the list: the order is refused
    // without a scripted confirmation.
    EXPECT_EQ(Erro([&] { lista->actCancelarExecute(); }),
              QStringLiteral("Não é possível alterar esta ordem de serviço: ela tem contas a receber já pagas ou baixadas."));
    EXPECT_EQ(Status(31), QStringLiteral("A"));
    EXPECT_EQ(Contar(QStringLiteral("contasreceber"), 31), 1);
    EXPECT_EQ(Contar(QStringLiteral("pedidos_cheques"), 31), 1);
    EXPECT_TRUE(seam_->AllRepliesUsed());
}

TEST_F(CancelamentoTest, ReversingACancelledOrderReopensItWithFullReservations)
{
    // Order 34 is already cancelled. It gets a receivable and a cheque of its own, with id 2
    // because SetUp used 1, to show that reversing deletes them as cancelling does.
    Exec(QStringLiteral("insert into CONTASRECEBER (ID, PEDIDO_ID, VALOR_NOMINAL, STATUS) values (2, 34, 80, 'A');\n"
                        "insert into PEDIDOS_CHEQUES (ID, PEDIDO_ID, ACODEMPRESA, VALOR) values (2, 34, '1', 80);\n"
                        "commit;"));
    auto lista = ListaCom({QStringLiteral("S_ESTO_OS")}, 304);
    EXPECT_TRUE(lista->actEstornar->isEnabled());
    seam_->ReplyMessage(QMessageBox::Yes);
    lista->actEstornarExecute();
    EXPECT_EQ(Status(34), QStringLiteral("A"));
    // The cancelled order had nothing reserved; reopening it reserves its 2 units again.
    EXPECT_EQ(Reservado(34), 2.0);
    EXPECT_EQ(Contar(QStringLiteral("contasreceber"), 34), 0);
    EXPECT_EQ(Contar(QStringLiteral("pedidos_cheques"), 34), 0);
    EXPECT_EQ(Historico(34), QStringList{QStringLiteral("O.S. ESTORNADA|A")});
    EXPECT_EQ(Log(), QStringList{QStringLiteral("05|O.S 000304 Estornada")});

    // An open order is not reversed.
    Selecionar(*lista, 301);
    // Order 301 has status A, neither cancelled nor awaiting payment, so the same action that has
    // just worked for 304 is refused.
    EXPECT_EQ(Erro([&] { lista->actEstornarExecute(); }),
              QStringLiteral("Não é possível estornar uma ordem de serviço que não esteja cancelada ou aguardando pagamento"));
}

TEST_F(CancelamentoTest, TheOriginOfAnotherOrderIsNotReversedFromTheListNorTheDialog)
{
    // Order 1 now names 34 as its origin, and that link alone makes 34 impossible to reverse,
    // though it is cancelled and the right is held.
    Exec(QStringLiteral("update PEDIDOS set PEDIDO_ID_ORIG = 34 where ID = 1; commit;"));
    auto lista = ListaCom({QStringLiteral("S_ESTO_OS")}, 304);
    seam_->ReplyMessage(QMessageBox::Yes);
    const QString recusa = QStringLiteral("Não é possível estornar. Orçamento vinculado a uma ordem de serviço.");
    EXPECT_EQ(Erro([&] { lista->actEstornarExecute(); }), recusa);
    TfrmCancPedido dialogo;
    dialogo.edtPedido->SetAsInteger(304);
    dialogo.edtPedidoExit();
    // The dialog gives the same refusal as the list, and no answer is queued for it because the
    // single Yes belongs to the list.
    EXPECT_EQ(Erro([&] { dialogo.btnEstornarClick(); }), recusa);
    EXPECT_EQ(Status(34), QStringLiteral("C"));
    EXPECT_EQ(Reservado(34), 0.0);
    EXPECT_TRUE(Historico(34).isEmpty());
    EXPECT_TRUE(Log().isEmpty());
}

// The goods-check integration on: the cancel also cancels the order on the warehouse server.
class CancelamentoWmsTest : public CancelamentoTest {
protected:
    void SetUp() override
    {
        CancelamentoTest::SetUp();
        if (HasFatalFailure())
            return;
        // The path carries "OS" and the number padded to ten digits. Unlocking succeeds in every
        // test here, so the outcome depends on the cancel route that each test sets.
        server_.Route("POST", "/api/v1/orders/by-number/OS0000000301/unlock", HttpScriptedReply{204, {}, {}});
        // Comes after the base SetUp, which provides the database these parameters are written to.
        // The port is known only at run time, so the address is put together here.
        Parametro(QStringLiteral("TEM_INTEGRACAO_WMS = 'T', TEM_CONFERENCIA_MERCADORIAS_WMS = 'T', "
                                 "END_POINT_WMS = 'http://127.0.0.1:%1', API_KEY_WMS = 'chave'")
                      .arg(server_.Port()));
    }

    LoopbackHttpServer server_;
};

TEST_F(CancelamentoWmsTest, AFailingWarehouseCancelChangesNothing)
{
    // An error 500 from the warehouse stops the whole cancel, unlike the 422 in the last test.
    server_.Route("POST", "/api/v1/orders/by-number/OS0000000301/cancel",
                  HttpScriptedReply{500, "application/json", R"({"message": "Falha interna"})"});
    auto lista = ListaCom({QStringLiteral("S_CANC_OS")}, 301);
    // With the integration on, the list does not offer the reversal at all.
    EXPECT_FALSE(lista->actEstornar->isVisible());
    seam_->ReplyMessage(QMessageBox::Yes);
    // Only the presence of an error is checked, not its wording; the checks below matter more, as
    // they show that nothing was changed locally.
    EXPECT_FALSE(Erro([&] { lista->actCancelarExecute(); }).isEmpty());
    EXPECT_EQ(Status(31), QStringLiteral("A"));
    EXPECT_EQ(Contar(QStringLiteral("contasreceber"), 31), 1);
    EXPECT_TRUE(Historico(31).isEmpty());
    EXPECT_TRUE(Log().isEmpty());
}

// The desk's dialog leaves the warehouse to the list: it cancels with the server down, at once.
TEST_F(CancelamentoWmsTest, TheDialogCancelsWithoutCallingTheWarehouse)
{
    server_.Route("POST", "/api/v1/orders/by-number/OS0000000301/cancel",
                  HttpScriptedReply{500, "application/json", R"({"message": "Falha interna"})"});
    Direitos({QStringLiteral("S_CANC_OS")});
    TfrmCancPedido dialogo;
    dialogo.edtPedido->SetAsInteger(301);
    dialogo.edtPedidoExit();
    dialogo.btnCancelarClick();
    EXPECT_EQ(Status(31), QStringLiteral("C"));
    // The failing route is there as a trap, and the empty request list proves that the dialog
    // never contacted the server.
    EXPECT_TRUE(server_.Requests().isEmpty());
}

// A cancel the warehouse refuses in a way the service only logs goes ahead here, and the clerk is
// told the warehouse still has the order.
TEST_F(CancelamentoWmsTest, AWarehouseThatQuietlyRefusesTheCancelIsToldToTheClerk)
{
    server_.Route("POST", "/api/v1/orders/by-number/OS0000000301/cancel",
                  HttpScriptedReply{422, "application/json", R"({"message": "Pedido em separação"})"});
    auto lista = ListaCom({QStringLiteral("S_CANC_OS")}, 301);
    seam_->ReplyMessage(QMessageBox::Yes);
    // Messages shown up to here are left out, so the notices gathered below come from the cancel
    // alone, its confirmation included.
    const size_t antes = seam_->Messages().size();
    lista->actCancelarExecute();
    EXPECT_EQ(Status(31), QStringLiteral("C"));
    QStringList avisos;
    for (size_t i = antes; i < seam_->Messages().size(); ++i)
        avisos << seam_->Messages()[i].Text;
    // Stops the test here when there are no notices, because last() must not be called on an empty
    // list.
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(avisos.last().startsWith(QStringLiteral(
        "A ordem de serviço foi cancelada, mas o servidor WMS não cancelou o seu pedido de mercadorias: ")))
        << avisos.last().toStdString();
    // The server's own reason, taken from the JSON reply, has to reach the clerk after the fixed
    // text.
    EXPECT_TRUE(avisos.last().contains(QStringLiteral("Pedido em separação")));
}
