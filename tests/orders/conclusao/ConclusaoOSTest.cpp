/*
 * Runs the conclusion of a service order against the test database and checks the rows, messages
 * and errors it leaves. Most tests take the same path: Exec prepares the rows, Carregar loads the
 * order into a dialog, Digitar types discounts and ConcluirOS writes the result. A few call
 * TConclusaoOS directly, without a dialog. Tests that change TABPARAM reload Config() before going
 * on, and a TModalSeamScope must be open before the call whose messages it collects. The expected
 * sums follow from the items of order 300: parts of 100, 50 and 50 and a service of 50.
 */
#include <QComboBox>
#include <QPlainTextEdit>

#include "core/errors/Errors.h"
#include "orders/conclusao/ConclusaoOS.h"
#include "orders/conclusao/fmMovOS.h"
#include "platform/rtl/Exception.h"
#include "shell/controls/CustomEdit.h"
#include "tests/orders/conclusao/ConclusaoFixture.h"

class ConclusaoOSTest : public ConclusaoFixture {
protected:
    // The dialog with order 300 loaded.
    std::unique_ptr<TfrmMovOS> Carregar(int numero = kNumero)
    {
        // Setting the number loads nothing by itself; the load runs in the exit handler, which is
        // called by hand because no focus moves here. A refused order still gives a dialog back,
        // so a test has to look at PedidoId() or the messages to know whether the load went
        // through.
        auto dialog = std::make_unique<TfrmMovOS>();
        dialog->edtPedido->SetAsInteger(numero);
        dialog->edtPedidoExit();
        return dialog;
    }

    // Types a value into a box and leaves it, as the clerk does.
    static void Digitar(TkwEdit* caixa, double valor)
    {
        // The signals come in the order of a real edit: entered while the box still holds its old
        // value, exited once the new one is in. The totals already count the value when this
        // returns.
        emit caixa->entered();
        caixa->SetAsFloat(valor);
        emit caixa->exited();
    }

    // The message of the error a call raises; empty when none.
    static QString Erro(const std::function<void()>& chamada)
    {
        // EAbort has its own catch ahead of the general one, so a silent stop gets a fixed text
        // that tells it apart from an error with a message and from no error. Exceptions of other
        // types pass through and fail the test.
        try {
            chamada();
        } catch (const EAbort&) {
            return QStringLiteral("(abort)");
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }

    // A conclusion that goes through leaves a journal line, so 0 after a refused one shows that
    // its line was not stored.
    int Historicos(int pedido = kPedido) const
    {
        return Scalar(QStringLiteral("select count(*) from pedidos_hist where pedido_id = %1").arg(pedido)).toInt();
    }
};

TEST_F(ConclusaoOSTest, SavingOnlyKeepsTheOrderOpenAndJournalsIt)
{
    auto dialog = Carregar();
    ASSERT_EQ(dialog->PedidoId(), kPedido);
    EXPECT_TRUE(dialog->btnSalvar->isEnabled());
    // The number is padded to six digits, 300 to 000300. Only the start of the text is compared,
    // so what follows the value may change freely.
    EXPECT_TRUE(dialog->memDadosPedido->toPlainText().startsWith(
        QStringLiteral("No. OS      : 000300, Status: Aberto, Valor: R$ 250,00")));
    TModalSeamScope seam;
    // With false the status stays 'A', yet the conclusion date is filled and a journal line is
    // written. That line reads as concluded all the same; the "A" after the bar is what shows that
    // the order stayed open.
    dialog->ConcluirOS(false);
    EXPECT_EQ(Scalar(QStringLiteral("select status from pedidos where id = 20")).toString(), QStringLiteral("A"));
    EXPECT_FALSE(Scalar(QStringLiteral("select dataconclusao from pedidos where id = 20")).isNull());
    EXPECT_EQ(Scalar(QStringLiteral("select valorpedido from pedidos where id = 20")).toDouble(), 250.0);
    EXPECT_EQ(Column(QStringLiteral("select observacoes || '|' || status from pedidos_hist where pedido_id = 20")),
              QStringList{QStringLiteral("ORDEM DE SERVIÇO CONCLUÍDA|A")});
    // Its goods are reserved again: 3 units of PECA.
    EXPECT_EQ(Scalar(QStringLiteral("select sum(quant) from estoq_reserv where pedido_id = 20")).toDouble(), 3.0);
    // Asserted before indexing, since reading a missing message would be undefined. It is a lower
    // bound: the success notice and then the print question must come first, and more may follow.
    ASSERT_GE(seam->Messages().size(), 2u);
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("OS Concluída com Sucesso!"));
    EXPECT_EQ(seam->Messages()[1].Text, QStringLiteral("Deseja imprimir a OS?"));
    // The dialog is emptied for the next number.
    EXPECT_EQ(dialog->edtPedido->GetAsInteger(), 0);
    EXPECT_DOUBLE_EQ(dialog->Calculo().SomaBruto(), 0);
}

TEST_F(ConclusaoOSTest, ConcludingSpreadsAChangedCategoryOverItsItems)
{
    auto dialog = Carregar();
    // Linhas[0] is the row of the parts, worth 200 in order 300, so the total falls from 250 to
    // 220.
    Digitar(dialog->Linhas[0].Valor, 30);  // "Peças" 30,00 over 100 + 50 + 50
    EXPECT_DOUBLE_EQ(dialog->Calculo().TotalGeral(), 220);
    TModalSeamScope seam;
    dialog->ConcluirOS(true);
    EXPECT_EQ(Scalar(QStringLiteral("select status from pedidos where id = 20")).toString(), QStringLiteral("P"));
    // 30 over 200 is 15 %: item 1 takes 15,00 and items 2 and 3 take 7,50 each, 30,00 in all. Item
    // 4 is a service, outside the changed category, and keeps 0.
    EXPECT_EQ(Descontos(), (QStringList{"1|15.00|15.0000", "2|7.50|15.0000", "3|7.50|15.0000", "4|0.00|0.0000"}));
    // The order's own columns must agree with its items: 250 gross, less 30 of item discounts,
    // gives 220.
    EXPECT_EQ(Scalar(QStringLiteral("select valorpedido from pedidos where id = 20")).toDouble(), 220.0);
    EXPECT_EQ(Scalar(QStringLiteral("select nvalordescit from pedidos where id = 20")).toDouble(), 30.0);
    EXPECT_EQ(Scalar(QStringLiteral("select nvalorbruto from pedidos where id = 20")).toDouble(), 250.0);
    // Only the presence of the value is checked, not its content. The fixture inserts the items
    // without this column.
    EXPECT_FALSE(Scalar(QStringLiteral("select md5 from itemspedido where pedido_id = 20 and item_id = 1")).isNull());
}

TEST_F(ConclusaoOSTest, RemainderGoesToTheLastItemAndAnUntouchedCategoryKeepsItsItems)
{
    // Three services of 10,00 surround a part that already has its own 10 % discount, and one of
    // the services is cancelled. 10 does not divide evenly by 3, which forces a remainder.
    Exec(QStringLiteral(R"(
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, PLACA, LFATURADO) values (21, 301, 'R', 'A', '1', 'KLM5678', 'F');
        insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, VR_DESCONTO, STATUS)
          values (21, 1, '1', 'SRV1', 1, 10, 0, 0, 'E');
        insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, VR_DESCONTO, STATUS)
          values (21, 2, '1', 'PECA', 2, 10, 10, 2, 'E');
        insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, VR_DESCONTO, STATUS)
          values (21, 3, '1', 'SRV1', 1, 10, 0, 0, 'C');
        insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, VR_DESCONTO, STATUS)
          values (21, 4, '1', 'SRV1', 1, 10, 0, 0, 'E');
        commit;
    )"));
    auto dialog = Carregar(301);
    // The cancelled service counts in its category like the others.
    EXPECT_DOUBLE_EQ(dialog->Calculo().Categoria(TCategoriaOS::Servicos).Bruto, 30);
    // Linhas[2] is the row of the services. The parts' row is not touched, so item 2 must come out
    // as it went in.
    Digitar(dialog->Linhas[2].Valor, 10);
    TModalSeamScope seam;
    dialog->ConcluirOS(true);
    // 10 over 30 gives 3,33 for items 1 and 3, and the last service takes what is left: 10 - 3,33
    // - 3,33 = 3,34. Its percentage follows its own value, 33.4 and not 33.3. Item 2 keeps 2,00,
    // and the cancelled item 3 takes its share like the rest.
    EXPECT_EQ(Descontos(21), (QStringList{"1|3.33|33.3000", "2|2.00|10.0000", "3|3.33|33.3000", "4|3.34|33.4000"}));
}

TEST_F(ConclusaoOSTest, TheCashierTakingTheOrderAfterLoadingChangesNothing)
{
    auto dialog = Carregar();
    Digitar(dialog->Linhas[0].Valor, 30);
    // Committed by the other station after the load, so the dialog still holds the order as open.
    // Only a new read of the status inside ConcluirOS can find the 'X'.
    OtherStationRun(*database_, QStringLiteral("update pedidos set status = 'X' where id = 20; commit;"));
    TModalSeamScope seam;
    EXPECT_EQ(Erro([&] { dialog->ConcluirOS(true); }), QStringLiteral("Erro: A ordem de serviço está baixando no caixa"));
    // Ends the transaction before reading. Had the refused call left any change pending, this
    // commit would store it and the checks below would find it.
    Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select status from pedidos where id = 20")).toString(), QStringLiteral("X"));
    // The 30 typed before the refusal must not have reached any item.
    EXPECT_EQ(Descontos(), (QStringList{"1|0.00|0.0000", "2|0.00|0.0000", "3|0.00|0.0000", "4|0.00|0.0000"}));
    EXPECT_EQ(Historicos(), 0);
    EXPECT_TRUE(Scalar(QStringLiteral("select dataconclusao from pedidos where id = 20")).isNull());
}

TEST_F(ConclusaoOSTest, AFailingReservationRollsEverythingBack)
{
    // Without its stock row PECA cannot be reserved, which makes the conclusion fail after the
    // order was loaded and accepted.
    Exec(QStringLiteral("delete from PRODUTOS_ESTOQUE where ACODPRODUTO = 'PECA'; commit;"));
    // An installment already on file, for the old total of 250. It must survive even though the
    // total in the dialog is 220 when the conclusion fails.
    Exec(QStringLiteral("insert into PEDIDOS_CHEQUES (ID, PEDIDO_ID, DATA, VALOR) values (1, 20, '2027-01-10', 250); commit;"));
    auto dialog = Carregar();
    EXPECT_EQ(dialog->Calculo().Parcelas().size(), 1u);
    Digitar(dialog->Linhas[0].Valor, 30);
    TModalSeamScope seam;
    // Only the product's name is looked for, so the rest of the message is free to change.
    EXPECT_TRUE(Erro([&] { dialog->ConcluirOS(true); }).contains(QStringLiteral("produto PECA")));
    // As in the test before, a commit here would bring to light any write that the failed call had
    // not undone.
    Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select status from pedidos where id = 20")).toString(), QStringLiteral("A"));
    EXPECT_EQ(Scalar(QStringLiteral("select valor from pedidos_cheques where pedido_id = 20")).toDouble(), 250.0);
    EXPECT_EQ(Descontos(), (QStringList{"1|0.00|0.0000", "2|0.00|0.0000", "3|0.00|0.0000", "4|0.00|0.0000"}));
    EXPECT_EQ(Historicos(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from estoq_reserv where pedido_id = 20")).toInt(), 0);
    // The dialog keeps what the clerk gave.
    EXPECT_DOUBLE_EQ(dialog->Calculo().Categoria(TCategoriaOS::Pecas).Valor, 30);
}

TEST_F(ConclusaoOSTest, AGeneralDiscountReachesTheItemsAndTheStoredTotalAgrees)
{
    // Item 1 starts with a discount of its own, so that the test can see what a general discount
    // does to it: 250 - 10 = 240 at loading.
    Exec(QStringLiteral("update ITEMSPEDIDO set VR_DESCONTO = 10, DESCONTO = 10 where PEDIDO_ID = 20 and ITEM_ID = 1; "
                        "commit;"));
    auto dialog = Carregar();
    EXPECT_DOUBLE_EQ(dialog->Calculo().TotalGeral(), 240);
    Digitar(dialog->edtVrDescGeral, 24);
    // 250 - 24 = 226, not 240 - 24 = 216: the general discount takes the place of the item's
    // discount and is not added to it.
    EXPECT_DOUBLE_EQ(dialog->Calculo().TotalGeral(), 226);
    TModalSeamScope seam;
    dialog->ConcluirOS(true);
    // The 10,00 of item 1 is cleared in the database too. Left there, the items would disagree
    // with the stored total of 226.
    EXPECT_EQ(Descontos(), (QStringList{"1|0.00|0.0000", "2|0.00|0.0000", "3|0.00|0.0000", "4|0.00|0.0000"}));
    EXPECT_EQ(Scalar(QStringLiteral("select valorpedido from pedidos where id = 20")).toDouble(), 226.0);
    EXPECT_EQ(Scalar(QStringLiteral("select nvalordesc from pedidos where id = 20")).toDouble(), 24.0);
    EXPECT_EQ(Scalar(QStringLiteral("select nvalordescit from pedidos where id = 20")).toDouble(), 0.0);
    // The base is the gross value: 24 / 250 = 9.6 %, where 240 would give 10 %. The tolerance
    // allows for floating point.
    EXPECT_NEAR(Scalar(QStringLiteral("select percentualdesconto from pedidos where id = 20")).toDouble(), 9.6, 1e-9);
}

TEST_F(ConclusaoOSTest, AZeroBaseStoresNoPercentageAndZeroItemsTakeNoShare)
{
    Exec(QStringLiteral(R"(
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, LFATURADO) values (22, 302, 'R', 'A', '1', 'F');
        insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, VR_DESCONTO, STATUS)
          values (22, 1, '1', 'SRV1', 1, 20, 0, 0, 'E');
        insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, DESCONTO, VR_DESCONTO, STATUS)
          values (22, 2, '1', 'SRV1', 1, 0, 0, 0, 'E');
        commit;
    )"));
    TConclusaoOS conclusao(0);
    // The spreading runs in the transaction it is handed and the commit is left to the caller,
    // hence the Commit() that follows.
    conclusao.RatearDesconto(*Connection().GetTransaction(), 22, TCategoriaOS::Servicos, 5);
    Commit();
    // Item 1 takes the whole 5,00, which is 25 % of its 20,00. Item 2 is worth nothing, so it gets
    // no share and its percentage stays 0, with no division by its value.
    EXPECT_EQ(Descontos(22), (QStringList{"1|5.00|25.0000", "2|0.00|0.0000"}));

    // A discount is given for the services, but no gross value and no general discount. The
    // percentage stored for the order must then be 0.
    TDadosConclusao dados;
    dados.PedidoId = 22;
    dados.DataConclusao = QDateTime(QDate(2026, 12, 17), QTime(10, 0));
    dados.FormaPgto = QStringLiteral("00");
    dados.DescontoCategoria[static_cast<int>(TCategoriaOS::Servicos)] = 5;
    conclusao.Gravar(dados);
    EXPECT_EQ(Scalar(QStringLiteral("select percentualdesconto from pedidos where id = 22")).toDouble(), 0.0);
}

TEST_F(ConclusaoOSTest, PaymentFormQuestionsByCode)
{
    TConclusaoOS conclusao(0);
    // For codes 1 and 8 the answer decides: No aborts, Yes goes on. Codes 2 and 0 ask nothing.
    // Code 3 depends on PERMITE_CHEQUES_ZERO: with 'T' a Yes goes on, with 'F' the message only
    // informs and the call aborts.
    const struct {
        int codigo;
        bool permiteZero;
        QMessageBox::StandardButton resposta;
        QString pergunta;
        QString resultado;
    } casos[] = {
        {1, false, QMessageBox::No, "ATENÇÃO! Os Cheques ainda não foram geradas corretamente. Confirma?", "(abort)"},
        {8, false, QMessageBox::Yes, "ATENÇÃO! Os Cheques ainda não foram geradas corretamente. Confirma?", ""},
        {2, false, QMessageBox::No, "", ""},
        {0, false, QMessageBox::No, "", ""},
        {3, true, QMessageBox::Yes,
         "ATENÇÃO! As Duplicatas/Boletos/Cartão ainda não foram geradas corretamente. Confirma?", ""},
        {3, false, QMessageBox::Ok,
         "ATENÇÃO! As Duplicatas/Boletos/Cartão ainda não foram geradas corretamente. \rPara continuar a finalização "
         "será necessário gerar as parcelas corretamente.",
         "(abort)"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        Exec(QStringLiteral("update TABPARAM set PERMITE_CHEQUES_ZERO = '%1'; commit;").arg(caso.permiteZero ? 'T' : 'F'));
        Config().Load();
        TModalSeamScope seam;
        // The answer is set before the call because the message box is answered while the call
        // runs. Rows without a question leave it unused, and the new scope of the next row keeps
        // it from carrying over.
        seam->ReplyMessage(caso.resposta);
        EXPECT_EQ(Erro([&] { conclusao.ValidarPagamento(caso.codigo, false, false); }), caso.resultado);
        if (caso.pergunta.isEmpty()) {
            EXPECT_TRUE(seam->Messages().empty());
        } else {
            ASSERT_EQ(seam->Messages().size(), 1u);
            EXPECT_EQ(seam->Messages()[0].Text, caso.pergunta);
        }
    }
    // Installments that add up, or a form paid at once, ask nothing.
    TModalSeamScope seam;
    // Codes 1 and 3 were questioned above with both flags false; here one true flag is enough, the
    // third for code 1 and the second for code 3. The last row of the table left
    // PERMITE_CHEQUES_ZERO at 'F', the stricter setting for code 3.
    EXPECT_EQ(Erro([&] { conclusao.ValidarPagamento(1, false, true); }), QString());
    EXPECT_EQ(Erro([&] { conclusao.ValidarPagamento(3, true, false); }), QString());
    EXPECT_TRUE(seam->Messages().empty());
}

TEST_F(ConclusaoOSTest, BlockedAccountsOfThePlateButNotOfASharedPlate)
{
    // The plate leads to the account through the orders: KLM5678 is on order 20, which belongs to
    // client 12, whose account 1 is blocked. Order 1 is moved to the shared plate so that the
    // second half has an order to find.
    Exec(QStringLiteral(R"(
        update TABPARAM set CONTROLAR_CREDITO = 'T';
        insert into CONTAS (ID, NOME, CLIENTE_ID, BLOQUEADA, MOTIVO) values (1, 'CONTA JOSE', 12, 'T', 'CHEQUE DEVOLVIDO');
        update PEDIDOS set PLACA = 'XXX9999' where ID = 1;
        commit;
    )"));
    Config().Load();
    TConclusaoOS conclusao(0);
    {
        TModalSeamScope seam;
        seam->ReplyMessage(QMessageBox::Yes);
        // Answering Yes only opens the details, which arrive as a second message. The block stands
        // and the call still aborts.
        EXPECT_EQ(Erro([&] { conclusao.ValidarContasBloqueadas(QStringLiteral("KLM5678"), false); }),
                  QStringLiteral("(abort)"));
        ASSERT_EQ(seam->Messages().size(), 2u);
        EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Veículo com restrição. Deseja ver os detalhes?"));
        EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Informações sobre o veiculo."));
        EXPECT_EQ(seam->Messages()[1].Text,
                  QStringLiteral("Conta: CONTA JOSE / JOSE DA SILVA bloqueada!\r\nMotivo: CHEQUE DEVOLVIDO"));
    }
    {
        // Many clients share the temporary plate: their orders tie no account to this vehicle.
        TModalSeamScope seam;
        EXPECT_EQ(Erro([&] { conclusao.ValidarContasBloqueadas(QStringLiteral("XXX9999"), false); }), QString());
        EXPECT_TRUE(seam->Messages().empty());
    }
}

TEST_F(ConclusaoOSTest, OrdersThatCannotBeConcludedAreRefusedAtLoading)
{
    const struct {
        const char* mudanca;
        QString aviso;
    } casos[] = {
        {"STATUS = 'B'", "Não é possível concluir uma ordem de serviço baixada!"},
        {"LFATURADO_SERVICOS = 'T'", "Não é possível concluir uma ordem de serviço que já foi faturada!"},
        {"STATUS = 'C'", "Não é possível concluir um(a) OS/Orçamento cancelado(a)!"},
        {"NUMERO = 399", "Ordem de serviço/Orçamento não cadastrado!"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mudanca);
        // The three columns are put back before the case's own change, so each case differs from a
        // good order in one thing only. In the last case the order moves to number 399, and the
        // load of 300 then finds nothing.
        Exec(QStringLiteral("update PEDIDOS set STATUS = 'A', LFATURADO_SERVICOS = 'F', NUMERO = 300 where ID = 20; "
                            "update PEDIDOS set %1 where ID = 20; commit;").arg(QLatin1String(caso.mudanca)));
        // Opened before Carregar, because the refusal is shown during the load itself.
        TModalSeamScope seam;
        auto dialog = Carregar();
        ASSERT_EQ(seam->Messages().size(), 1u);
        EXPECT_EQ(seam->Messages()[0].Text, caso.aviso);
        EXPECT_FALSE(dialog->btnAprovar->isEnabled());
        EXPECT_DOUBLE_EQ(dialog->Calculo().SomaBruto(), 0);
    }
}

TEST_F(ConclusaoOSTest, GenuinePartsHaveTheirOwnRowInTheirEditions)
{
    // Item 4 of order 300, worth 50,00, is marked as an original part. The setting decides whether
    // that mark counts.
    Exec(QStringLiteral("update TABPARAM set COD_CLIENTE = 5; "
                        "update ITEMSPEDIDO set LPECA_ORIGINAL = 'T' where PEDIDO_ID = 20 and ITEM_ID = 4; commit;"));
    Config().Load();
    auto dialog = Carregar();
    // The dialog is never shown, so isVisible() would be false for all its widgets. isHidden()
    // tells whether this one was hidden explicitly.
    EXPECT_FALSE(dialog->Linhas[4].Bruto->isHidden());
    EXPECT_DOUBLE_EQ(dialog->Calculo().Categoria(TCategoriaOS::PecasOriginais).Bruto, 50);
    EXPECT_DOUBLE_EQ(dialog->Calculo().Categoria(TCategoriaOS::Servicos).Bruto, 0);
    Exec(QStringLiteral("update TABPARAM set COD_CLIENTE = 0; commit;"));
    Config().Load();
    // The mark on item 4 is still in the database and only the setting changed: the row goes away
    // and the 50,00 counts as a service again.
    auto comum = Carregar();
    EXPECT_TRUE(comum->Linhas[4].Bruto->isHidden());
    EXPECT_DOUBLE_EQ(comum->Calculo().Categoria(TCategoriaOS::Servicos).Bruto, 50);
}

TEST_F(ConclusaoOSTest, AnotherPaymentFormClearsTheCategoriesAndOpensTheInstallments)
{
    auto dialog = Carregar();
    EXPECT_TRUE(dialog->pnlCheques->isHidden());  // cash
    // A discount has to be in place first, or the clearing below would have nothing to show.
    Digitar(dialog->Linhas[0].Valor, 30);
    ASSERT_DOUBLE_EQ(dialog->Calculo().TotalGeral(), 220);
    const int boleto = dialog->cboFormasPgto->findData(3);
    ASSERT_GE(boleto, 0);
    dialog->cboFormasPgto->setCurrentIndex(boleto);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the signal
    // is sent by hand to run the dialog's handler.
    emit dialog->cboFormasPgto->activated(boleto);
    // The 30 must go from both the calculation and the box on the screen, which brings the total
    // back to 250.
    EXPECT_DOUBLE_EQ(dialog->Calculo().Categoria(TCategoriaOS::Pecas).Valor, 0);
    EXPECT_DOUBLE_EQ(dialog->Calculo().TotalGeral(), 250);
    EXPECT_EQ(dialog->Linhas[0].Valor->GetAsFloat(), 0);
    EXPECT_FALSE(dialog->pnlCheques->isHidden());
    // The restricted form is not offered.
    EXPECT_LT(dialog->cboFormasPgto->findData(5), 0);
}
