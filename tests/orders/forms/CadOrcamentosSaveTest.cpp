/*
 * Checks against a test database what Salvar and ExcluirPedido of the order form write, refuse and
 * leave untouched. A test opens a form, starts an order with Novo or loads one with
 * CarregarPedido, changes its datasets, saves or deletes, and then reads the tables back with SQL.
 * Beside the order and its items the tests look at the journal, the system log, the user notices
 * and the separation queue, which have to stand or fall together with the order. Expected ids and
 * numbers follow from the rows, the generator and the counters seeded by the fixture, so a change
 * there moves them.
 */
#include "orders/forms/CustomCadOrcamentosController.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

class CadOrcamentosSaveTest : public CadOrcamentosFixture {};

TEST_F(CadOrcamentosSaveTest, FirstSaveOfAQuote)
{
    TCustomCadOrcamentosController form;
    // Stays 0 unless the callback runs, so the 42 checked later proves both that the form reports
    // the save and which number it reports.
    int gravado = 0;
    form.Tela.PedidoGravado = [&](int numero) { gravado = numero; };
    form.Abrir();
    form.Novo();
    PreencherCabecalho(form);
    AddItem(form, QStringLiteral("000010"), 2, 25.5, QStringLiteral("1"));
    AddItem(form, QStringLiteral("SRV1"), 1, 59.5, QStringLiteral("3"));
    ASSERT_TRUE(form.Salvar());

    // Id from the generator (at 10), number from the shared counter (at 41).
    EXPECT_EQ(gravado, 42);
    EXPECT_EQ(Scalar(QStringLiteral("select NUMERO from PEDIDOS where ID = 11")).toInt(), 42);
    EXPECT_EQ(Scalar(QStringLiteral("select ULT_SERVICE_ORCAMENTO from ULTIMOS_NUMEROS")).toInt(), 42);
    EXPECT_EQ(Scalar(QStringLiteral("select BLOQUEADO from PEDIDOS where ID = 11")).toString(), QStringLiteral("T"));
    // Three columns read as one string: kind X, status A and payment form 00. None of them is set
    // by the test, so they come from the new record.
    EXPECT_EQ(Scalar(QStringLiteral("select TIPO || STATUS || FORMAPGTO from PEDIDOS where ID = 11")).toString(),
              QStringLiteral("XA00"));
    // 2 x 25,50 + 1 x 59,50 = 110,50.
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select NVALORBRUTO from PEDIDOS where ID = 11")).toDouble(), 110.5);
    EXPECT_EQ(Column(QStringLiteral("select PRODUTO_ID from ITEMSPEDIDO where PEDIDO_ID = 11 order by ITEM_ID")),
              (QStringList{"000010", "SRV1"}));
    // One journal row describes the header, then one row follows for each item in launch order.
    // Codes are padded to three digits in the text, so mechanic 7 reads 007, and an item's total
    // is quantity times price less discount: 2 x 25,50 - 0,00 = 51,00.
    EXPECT_EQ(Journal(11),
              (QStringList{QStringLiteral("LANÇAMENTO DE ORÇAMENTO INICIADO\r\nSITUACAO: 001-AGUARDANDO PECAS\r\n"
                                          "FORMA DE PGTO: 00-A VISTA\r\nRECEPCIONISTA: 001-JOAO\r\n"
                                          "TÉCNICO (VISTORIA): 007-PAULO MECANICO"),
                           QStringLiteral("INCL. ITEM 000010: 2 UN x 25,50 - 0,00 = 51,00"),
                           QStringLiteral("INCL. ITEM SRV1: 1 UN x 59,50 - 0,00 = 59,50")}));
    // A quote queues nothing for separation, although its first item is a product. The next test
    // saves the same kind of item in a service order and finds it queued.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from TBL_ITENS_SEPARACAO")).toInt(), 0);
    // The form is empty and ready for the next order.
    EXPECT_TRUE(form.Pedido.IsEmpty());
    // JaSalvou outlives the emptying of the form, while RegistroNovo is back to false.
    EXPECT_TRUE(form.JaSalvou);
    EXPECT_FALSE(form.RegistroNovo);
}

// The same path as a first quote, but through the service-order variant: another counter, another
// title in the journal and rows in the separation queue.
TEST_F(CadOrcamentosSaveTest, FirstSaveOfAServiceOrderQueuesItsGoods)
{
    TOrdemServicoTeste form;
    form.Abrir();
    form.Novo();
    PreencherCabecalho(form);
    AddItem(form, QStringLiteral("000010"), 2, 25.5, QStringLiteral("1"));
    AddItem(form, QStringLiteral("SRV1"), 1, 59.5, QStringLiteral("3"));
    AddItem(form, QStringLiteral("ABC"), 4, 80, QStringLiteral("1"));
    ASSERT_TRUE(form.Salvar());

    // The service-order counter is seeded at 299, so the new order becomes 300. The stored order
    // with id 5 carries that number too, which is why the query goes by id.
    EXPECT_EQ(Scalar(QStringLiteral("select NUMERO from PEDIDOS where ID = 11 and TIPO = 'R'")).toInt(), 300);
    // Just the first line of the first journal row is compared; it is built around the title that
    // GetTitulo returns.
    EXPECT_EQ(Journal(11).value(0).section(QStringLiteral("\r\n"), 0, 0),
              QStringLiteral("LANÇAMENTO DE ORDEM DE SERVIÇO INICIADO"));
    // A row without a product (item 0, op_type N) opens the queue of a new order, then the goods
    // follow as inserts (I) with their quantities. SRV1 is item 2 and is missing here, because a
    // service has nothing to separate.
    EXPECT_EQ(Fila(11), (QStringList{"0::0:S:N:E", "1:000010:2:S:I:E", "3:ABC:4:S:I:E"}));
}

// Changing nothing but the observation is stored both times, yet the journal mentions it the
// second time alone. Both saves go through the same form object, since the second expectation
// depends on the first save having happened.
TEST_F(CadOrcamentosSaveTest, ObservationOnlyIsJournalledOnlyAfterAFirstSave)
{
    TCustomCadOrcamentosController form;
    form.Abrir();
    // CarregarPedido takes the order number, while the queries below go by id: quote 100 is the
    // row with id 1.
    ASSERT_TRUE(form.CarregarPedido(100));
    form.Pedido.Edit();
    form.Pedido.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("TROCAR TAMBEM O FILTRO DE AR"));
    ASSERT_TRUE(form.Salvar());
    EXPECT_TRUE(Journal(1).isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select OBSERVACAO from PEDIDOS where ID = 1")).toString(),
              QStringLiteral("TROCAR TAMBEM O FILTRO DE AR"));

    // Loaded again before the second edit, so that it starts from the row as the first save left
    // it.
    ASSERT_TRUE(form.CarregarPedido(100));
    form.Pedido.Edit();
    form.Pedido.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("CLIENTE AGUARDA"));
    ASSERT_TRUE(form.Salvar());
    EXPECT_EQ(Journal(1), QStringList{QStringLiteral("ORÇAMENTO ALTERADO")});
}

// A changed quantity leaves three traces beside the item itself: a journal row, a system log row
// and a queue row.
TEST_F(CadOrcamentosSaveTest, QuantityChangeInAServiceOrder)
{
    TOrdemServicoTeste form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(300));
    // Set after the load, so the save runs in service-order mode whatever Abrir and CarregarPedido
    // leave in the flag.
    form.ModoOrcamento = false;
    ASSERT_TRUE(LocateItem(form, 1));
    form.Items.Edit();
    form.Items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(3);
    form.Items.Post();
    ASSERT_TRUE(form.Salvar());

    EXPECT_EQ(Journal(5), QStringList{QStringLiteral("ALTERAÇÃO DO ITEM 000010: QTDE ALTERADA DE 2 PARA 3")});
    // Log type 04 stands for the quantity change, and the order number is padded to ten digits in
    // its text.
    EXPECT_EQ(Column(QStringLiteral("select TIPO || ':' || OBSERVACOES from LOG_SYS")),
              QStringList{QStringLiteral("04:Qtde Alterada: 000010-FILTRO DE OLEO: ORDEM DE SERVIÇO Nº 0000000300, De: 2 Para: 3")});
    // The queue row is an update (U) and carries the new quantity 3, not the difference of 1.
    EXPECT_EQ(Fila(5), QStringList{QStringLiteral("1:000010:3:E:U:E")});
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select QTDE from ITEMSPEDIDO where PEDIDO_ID = 5 and ITEM_ID = 1")).toDouble(), 3);
}

// A discount does not alter what has to be separated, so the item is updated while journal, log
// and queue stay empty. It is the counterpart of the quantity test above.
TEST_F(CadOrcamentosSaveTest, DiscountOnlyWritesNothingBeside)
{
    TOrdemServicoTeste form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(300));
    form.ModoOrcamento = false;
    ASSERT_TRUE(LocateItem(form, 2));
    form.Items.Edit();
    form.Items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(10);
    form.Items.Post();
    ASSERT_TRUE(form.Salvar());

    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("select DESCONTO from ITEMSPEDIDO where PEDIDO_ID = 5 and ITEM_ID = 2")).toDouble(), 10);
    EXPECT_TRUE(Journal(5).isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from LOG_SYS")).toInt(), 0);
    EXPECT_TRUE(Fila(5).isEmpty());
}

TEST_F(CadOrcamentosSaveTest, DeletionWithItsReasonLogAndNotice)
{
    // Switches the warehouse integration on and seeds a processed queue row for item 2, so that
    // the deletion has something to replace.
    Exec(QStringLiteral("update TABPARAM set TEM_INTEGRACAO_WMS = 'T', TEM_CONFERENCIA_MERCADORIAS_WMS = 'T'; "
                        "insert into TBL_ITENS_SEPARACAO (PEDIDO_ID, ITEM_ID, ACODPRODUTO, QTDE, TIPO, OP_TYPE, PROCESSADO, STATUS) "
                        "values (5, 2, 'ABC', 1, 'S', 'I', 'T', 'E'); commit;"));
    // The global configuration already exists from the fixture's setup; building it again makes it
    // pick up the two switches. This has to happen before the form is used.
    FreeGlobalConfig();
    CreateGlobalConfig();
    TOrdemServicoTeste form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(300));
    form.ModoOrcamento = false;
    // The reason is kept by item id and handed over before the row is deleted, because Salvar
    // needs it when the row itself is gone.
    form.SetMotivoExclusao(2, QStringLiteral("CLIENTE DESISTIU"));
    ASSERT_TRUE(LocateItem(form, 2));
    form.Items.Delete();
    ASSERT_TRUE(form.Salvar());

    // Two different reasons are in play. The journal shows the one given to the form, CLIENTE
    // DESISTIU, while the log and the notice below show SEM ESTOQUE, the MOTIVO_CANCELAMENTO
    // stored with the item.
    EXPECT_EQ(Journal(5), QStringList{QStringLiteral("EXCLUSÃO DO ITEM ABC-PASTILHA DE FREIO\r\nMotivo: CLIENTE DESISTIU")});
    EXPECT_EQ(Column(QStringLiteral("select TIPO || ':' || OBSERVACOES from LOG_SYS")),
              QStringList{QStringLiteral("03:Item Excluído: ABC-PASTILHA DE FREIO, ORDEM DE SERVIÇO Nº 0000000300, "
                                         "Cliente: 12 - JOSE DA SILVA, Motivo: SEM ESTOQUE")});
    // One notice goes to user 1. Its order number is padded to six digits (000300), unlike the ten
    // digits of the log row.
    EXPECT_EQ(Column(QStringLiteral("select USUARIO_ID || ':' || NOME_NOTIF || ':' || ASSUNTO || ':' || CONTEUDO "
                                    "from USUARIOS_NOTIFICACOES")),
              QStringList{QStringLiteral("1:NTF_SRV_001:Service - ORDEM DE SERVIÇO: 000300. Item Excluído: "
                                         "ABC-PASTILHA DE FREIO, Motivo: SEM ESTOQUE:Exclusão realizada por: 001-SUPERVISOR")});
    // The item left the queue, and its deletion is queued for the warehouse.
    EXPECT_EQ(Fila(5), QStringList{QStringLiteral("2:ABC:1:E:D:E")});
    // A reason belongs to the save it was given for.
    EXPECT_TRUE(form.GetMotivoExclusao(2).isEmpty());
}

// A save is all or nothing: what was written before the refused row has to be undone with it.
TEST_F(CadOrcamentosSaveTest, AFailedSaveLeavesNothing)
{
    // A deletion (journal, log, notice) goes first, then a new item the database refuses.
    TOrdemServicoTeste form;
    form.Abrir();
    ASSERT_TRUE(form.CarregarPedido(300));
    form.ModoOrcamento = false;
    ASSERT_TRUE(LocateItem(form, 2));
    form.Items.Delete();
    // This row is acceptable by itself. It must vanish as well, which the count of stored items
    // below verifies.
    AddItem(form, QStringLiteral("000010"), 1, 25.5, QStringLiteral("1"));
    AddItem(form, QStringLiteral("FALHA"), 1, 10, QStringLiteral("1"));
    EXPECT_FALSE(form.Salvar());

    // Asserted rather than expected, because the next lines read element 0.
    ASSERT_EQ(seam_->Messages().size(), 1u);
    EXPECT_EQ(seam_->Messages()[0].Title, QStringLiteral("Erro aplicando as alterações"));
    EXPECT_TRUE(seam_->Messages()[0].Text.contains(QStringLiteral("Item recusado pelo banco")));
    // The three stored items are all there: the deleted one is back and neither of the new ones
    // was kept.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ITEMSPEDIDO where PEDIDO_ID = 5")).toInt(), 3);
    EXPECT_TRUE(Journal(5).isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from LOG_SYS")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from USUARIOS_NOTIFICACOES")).toInt(), 0);
    EXPECT_TRUE(Fila(5).isEmpty());
    // The changes stay for another try.
    EXPECT_GT(form.Pedido.ChangeCount() + form.Items.ChangeCount(), 0);
}

// Shows the different fate of the two numbers of a new order. The order number comes from a table
// row and is rolled back with the save; the id comes from a Firebird generator, which works
// outside transactions and does not go back.
TEST_F(CadOrcamentosSaveTest, AFailedFirstSaveKeepsTheCounterAndConsumesTheId)
{
    TCustomCadOrcamentosController form;
    form.Abrir();
    form.Novo();
    PreencherCabecalho(form);
    AddItem(form, QStringLiteral("000010"), 2, 25.5, QStringLiteral("1"));
    AddItem(form, QStringLiteral("SRV1"), 1, 59.5, QStringLiteral("3"));
    AddItem(form, QStringLiteral("FALHA"), 1, 10, QStringLiteral("1"));
    EXPECT_FALSE(form.Salvar());

    EXPECT_EQ(seam_->Messages().size(), 1u);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from PEDIDOS")).toInt(), 3);
    // The generator stands at 10 before the test, so an item of the failed order would have an id
    // above that.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ITEMSPEDIDO where PEDIDO_ID > 10")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select ULT_SERVICE_ORCAMENTO from ULTIMOS_NUMEROS")).toInt(), 41);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from PEDIDOS_HIST")).toInt(), 0);
    // A step of 0 reads the generator without advancing it. It shows 11, the id spent on the
    // failed save.
    EXPECT_EQ(Scalar(QStringLiteral("select gen_id(PEDIDOS_IDGEN, 0) from RDB$DATABASE")).toInt(), 11);

    // Without the refused item the same order goes through, under a fresh id.
    ASSERT_TRUE(LocateItem(form, 3));
    form.Items.Delete();
    ASSERT_TRUE(form.Salvar());
    EXPECT_EQ(Scalar(QStringLiteral("select NUMERO from PEDIDOS where ID = 12")).toInt(), 42);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ITEMSPEDIDO where PEDIDO_ID = 12")).toInt(), 2);
}

// Another station commits a change between this form's load and its save. The save must be refused
// when the order's MODIFY counter, its status or the same field has moved, and must go through
// when the other change touched a different field.
TEST_F(CadOrcamentosSaveTest, ASecondStationsChangeIsRefused)
{
    struct Caso {
        const char* outraEstacao;
        bool recusado;
    };
    const Caso casos[] = {
        {"update PEDIDOS set MODIFY = MODIFY + 1 where ID = 1", true},
        // A state the checks before saving let through ("P" they refuse themselves) still stops the apply.
        {"update PEDIDOS set STATUS = 'S' where ID = 1", true},
        // The same field saved by the other station first.
        {"update PEDIDOS set OBSERVACAO = 'OUTRA ESTACAO' where ID = 1", true},
        // Another field: both changes stay.
        {"update PEDIDOS set LOCAL = 'BOX 2' where ID = 1", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.outraEstacao);
        // The cases share one row, so it is put back to a known state before each of them.
        Exec(QStringLiteral("update PEDIDOS set OBSERVACAO = 'TROCA DE OLEO', MODIFY = 0, STATUS = 'A', LOCAL = null "
                            "where ID = 1; commit;"));
        // A message recorder of its own for each case, so that the counts below are not mixed with
        // messages of earlier cases.
        TModalSeamScope seam;
        TCustomCadOrcamentosController form;
        form.Abrir();
        ASSERT_TRUE(form.CarregarPedido(100));
        form.Pedido.Edit();
        form.Pedido.FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("ESTA ESTACAO"));
        // Has to come after the load and before Salvar: the form then still holds the old values
        // to compare with. The commit makes the change visible to other transactions.
        Exec(QLatin1String(caso.outraEstacao) + QStringLiteral("; commit;"));
        EXPECT_EQ(form.Salvar(), !caso.recusado);
        if (caso.recusado) {
            ASSERT_EQ(seam->Messages().size(), 1u);
            EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Erro aplicando as alterações"));
            EXPECT_EQ(seam->Messages()[0].Icon, QMessageBox::Critical);
            // The stored text differs between the refused cases (TROCA DE OLEO or OUTRA ESTACAO),
            // so the check is just that this form's text did not get in.
            EXPECT_NE(Scalar(QStringLiteral("select OBSERVACAO from PEDIDOS where ID = 1")).toString(),
                      QStringLiteral("ESTA ESTACAO"));
        } else {
            EXPECT_TRUE(seam->Messages().empty());
            // Both columns in one value: had LOCAL been lost and become null, the whole
            // concatenation would be null.
            EXPECT_EQ(Scalar(QStringLiteral("select OBSERVACAO || '/' || LOCAL from PEDIDOS where ID = 1")).toString(),
                      QStringLiteral("ESTA ESTACAO/BOX 2"));
        }
    }
}

// The check list row is posted while the order has no id yet, and no PEDIDO_ID is given to it.
// Finding it under 11 proves that the save passes the new id on.
TEST_F(CadOrcamentosSaveTest, ACheckListRowFollowsItsNewOrder)
{
    TCustomCadOrcamentosController form;
    form.Abrir();
    form.Novo();
    PreencherCabecalho(form);
    AddItem(form, QStringLiteral("SRV1"), 1, 59.5, QStringLiteral("3"));
    form.Check_List.Append();
    form.Check_List.FieldByName(QStringLiteral("LESTEPE")).SetAsString(QStringLiteral("F"));
    form.Check_List.Post();
    ASSERT_TRUE(form.Salvar());
    // Five columns in one string. The leading F is the value set above; T, B, O and 1 are defaults
    // that the test never touches.
    EXPECT_EQ(Scalar(QStringLiteral("select LESTEPE || LMACACO || AESTADO_PNEU_TRAS || ATIPOPNEUS || NNIVEL_COMBUSTIVEL "
                                    "from CHECK_LIST where PEDIDO_ID = 11")).toString(),
              QStringLiteral("FTBO1"));
}

TEST_F(CadOrcamentosSaveTest, DeletingTheWholeOrder)
{
    // Puts service order 300 into the state that the deletion refuses.
    Exec(QStringLiteral("update PEDIDOS set STATUS = 'B' where ID = 5; commit;"));
    struct Caso {
        const char* nome;
        bool ordemServico;
        // Answers in the order in which the questions come up; an empty list means no question is
        // expected.
        std::vector<QMessageBox::StandardButton> respostas;
        bool excluido;
        const char* ultimaMensagem;
    };
    // The case that really deletes quote 100 must stay last, since the cases before it load the
    // same quote.
    const Caso casos[] = {
        {"quote, the first question answered no", false, {QMessageBox::No}, false,
         "Tem certeza que quer excluir este Orcamento?"},
        {"quote, the confirmation answered no", false, {QMessageBox::Yes, QMessageBox::No}, false,
         "Exclui a OS/Orçamento e todos os seus itens?"},
        {"concluded service order", true, {}, false, "Não é possível excluir uma OS já concluída ou Faturada"},
        {"quote, both questions answered yes", false, {QMessageBox::Yes, QMessageBox::Yes}, true,
         "Exclui a OS/Orçamento e todos os seus itens?"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TModalSeamScope seam;
        for (QMessageBox::StandardButton resposta : caso.respostas)
            seam->ReplyMessage(resposta);
        std::unique_ptr<TCustomCadOrcamentosController> form =
            caso.ordemServico ? std::make_unique<TOrdemServicoTeste>() : std::make_unique<TCustomCadOrcamentosController>();
        form->Abrir();
        ASSERT_TRUE(form->CarregarPedido(caso.ordemServico ? 300 : 100));
        form->ModoOrcamento = !caso.ordemServico;
        const int pedidoId = caso.ordemServico ? 5 : 1;
        EXPECT_EQ(form->ExcluirPedido(), caso.excluido);
        ASSERT_FALSE(seam->Messages().empty());
        // The last message tells how far the deletion got: the first question, the confirmation,
        // or the refusal.
        EXPECT_EQ(seam->Messages().back().Text, QString::fromUtf8(caso.ultimaMensagem));
        const int pedidos = Scalar(QStringLiteral("select count(*) from PEDIDOS where ID = %1").arg(pedidoId)).toInt();
        const int itens = Scalar(QStringLiteral("select count(*) from ITEMSPEDIDO where PEDIDO_ID = %1").arg(pedidoId)).toInt();
        EXPECT_EQ(pedidos, caso.excluido ? 0 : 1);
        // Items must disappear exactly when their order does, so an order deleted without its
        // items fails here.
        EXPECT_EQ(itens == 0, caso.excluido);
    }
    // A single row is expected for all the cases together, so the questions answered no have
    // logged no deletion.
    EXPECT_EQ(Column(QStringLiteral("select OBSERVACOES from LOG_SYS where TIPO = '03' and OBSERVACOES starting 'Orcamento'")),
              QStringList{QStringLiteral("Orcamento 000100 Excluido / Valor R$:   105,50 / Cliente: 00012 - JOSE DA SILVA")});
}

}  // namespace
