/*
 * Drives the quote approval dialog against a real test database and checks both what the user sees
 * and what was committed. Most tests load a quote by number, press the approve button and then
 * compare messages, the order number shown and the table rows. The modal seam records messages and
 * dialogs in place of a user, while unexpected errors arrive in errors_. The concurrency test goes
 * below the dialog and calls the approval routines with hand-made data, and the warehouse tests
 * put a local HTTP server at the other end.
 */
#include "tests/orders/aprovacao/AprovacaoFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "core/connection/ConnectionSession.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "orders/aprovacao/fmMovOrcamento.h"
#include "orders/aprovacao/uAprovacaoOrcamento.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

// Shared by the tests that expect the success message and those that expect its absence, so both
// look for the same text.
const QString kSucesso = QStringLiteral("O Orçamento foi Aprovado com Sucesso!");

// Adds the scripted modal seam and two helpers to the approval fixture. GoogleTest builds a new
// fixture object per test, so recorded messages do not carry over from one test to the next.
class MovOrcamentoTest : public AprovacaoFixture {
protected:
    // Loads quote `numero` in the dialog, optionally types a plate, and approves it.
    void Aprovar(TfrmMovOrcamento& dialog, int numero, const QString& placa = QString())
    {
        // Setting the text alone does not simulate leaving the field, so the exit handler is
        // called by hand to load the quote.
        dialog.edtPedido->setText(QString::number(numero));
        dialog.edtPedidoExit();
        // The test is for null, not empty: the default argument types no plate, whereas an empty
        // but non-null string would be typed as one.
        if (!placa.isNull()) {
            dialog.edtPlaca->setText(placa);
            dialog.edtPlacaExit();
        }
        // The click takes the focus first, as the mouse does.
        dialog.btnAprovar->setFocus();
        dialog.btnAprovar->click();
    }

    // Returns the texts recorded since the test began, oldest first. Nothing here clears them, so
    // a test that loops over cases has to look at the last one.
    QStringList Mensagens()
    {
        QStringList textos;
        for (const TMessageRequest& m : seam_->Messages())
            textos << m.Text;
        return textos;
    }

    TModalSeamScope seam_;
};

// Quote 100 has a plate with a registered vehicle, so loading it fills both summaries and locks
// the plate field and its search button. Leaving the field with 0 afterwards must clear the
// summaries without a message.
TEST_F(MovOrcamentoTest, LoadsTheQuoteSummaryAndItsVehicle)
{
    TfrmMovOrcamento dialog;
    dialog.show();
    dialog.edtPedido->setText(QStringLiteral("100"));
    dialog.edtPedidoExit();
    const QStringList resumo = dialog.memDadosPedido->toPlainText().split(QLatin1Char('\n'));
    // Fatal, because the lines are indexed right after it.
    ASSERT_EQ(resumo.size(), 5);
    EXPECT_EQ(resumo[0], QStringLiteral("No. Orçamento    : 000100, Status: aberto, Valor: R$ 105,50"));
    EXPECT_EQ(resumo[1], QStringLiteral("Veículo          : ABC1234 "));
    // The client code is padded to six digits here and to five in the vehicle summary below, so 12
    // appears as 000012 and as 00012.
    EXPECT_EQ(resumo[2], QStringLiteral("Cliente          : 000012 - JOSE DA SILVA"));
    EXPECT_TRUE(resumo[3].startsWith(QStringLiteral("Data emissão     : 01/12/2026 09:30:00")));
    EXPECT_EQ(resumo[4], QStringLiteral("Itens Temporários: 000"));
    EXPECT_EQ(dialog.edtPlaca->text(), QStringLiteral("ABC1234"));
    // The plate is locked because it matched a vehicle; the "placa compartilhada" case further
    // down shows the field left open when it does not.
    EXPECT_TRUE(dialog.edtPlaca->isReadOnly());
    EXPECT_FALSE(dialog.spdFindPlaca->isEnabled());
    EXPECT_EQ(dialog.edtCodCliente->text(), QStringLiteral("000012"));
    const QStringList veiculo = dialog.memDadosVeiculo->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(veiculo.size(), 5);
    EXPECT_EQ(veiculo[0], QStringLiteral("Tipo             : AUTOMOVEL"));
    EXPECT_EQ(veiculo[1], QStringLiteral("Modelo           : GOL                            Cor: BRANCO"));
    EXPECT_EQ(veiculo[3], QStringLiteral("Tipo Combustível : TotalFlex       Ano: 2019   No. Chassi: "));
    EXPECT_EQ(veiculo[4], QStringLiteral("Cliente          : 00012 - JOSE DA SILVA"));

    // A zero loads nothing.
    dialog.edtPedido->setText(QStringLiteral("0"));
    dialog.edtPedidoExit();
    EXPECT_TRUE(dialog.memDadosPedido->toPlainText().isEmpty());
    EXPECT_TRUE(dialog.memDadosVeiculo->toPlainText().isEmpty());
    EXPECT_TRUE(Mensagens().isEmpty());
}

// Typed and left with Tab: a quote that cannot be approved is named at once, and the focus goes back
// to the number unless the quote is already approved.
TEST_F(MovOrcamentoTest, LeavingTheNumberOfAQuoteThatCannotBeApproved)
{
    // The status is written to order id 1 whatever number is typed, so in the first row it has no
    // bearing: no order 999 exists. Only the approved quote lets the focus move on.
    const struct {
        const char* nome;
        const char* numero;
        const char* status;
        const char* mensagem;
        bool voltaAoNumero;
    } casos[] = {
        {"inexistente", "999", "A", "Orçamento não cadastrado!", true},
        {"aprovado", "100", "P", "Esse orçamento já foi aprovado!", false},
        {"cancelado", "100", "C", "Não é possível aprovar um orçamento cancelado", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Exec(QStringLiteral("update PEDIDOS set STATUS = '%1' where ID = 1; commit;").arg(QLatin1String(caso.status)));
        // The reply is scripted before the keys are sent, because the message comes up while the
        // Tab is being handled.
        seam_->ReplyMessage(QMessageBox::Ok);
        TfrmMovOrcamento dialog;
        dialog.show();
        // Qt reports a focus widget only for an active window, so without this the focus check
        // below would not mean anything.
        QApplication::setActiveWindow(&dialog);
        dialog.edtPedido->setFocus();
        // With the old content selected, the typed digits replace it instead of being added to it.
        dialog.edtPedido->selectAll();
        QTest::keyClicks(dialog.edtPedido, QLatin1String(caso.numero));
        QTest::keyClick(dialog.edtPedido, Qt::Key_Tab);
        // Lets events still queued after the Tab run before message and focus are checked.
        QCoreApplication::processEvents();
        ASSERT_FALSE(Mensagens().isEmpty());
        EXPECT_EQ(Mensagens().last(), QString::fromUtf8(caso.mensagem));
        // Compares two truths: whether the focus is on the number field and whether this case
        // wants it there. For the approved quote the focus must therefore be elsewhere.
        EXPECT_EQ(QApplication::focusWidget() == dialog.edtPedido, caso.voltaAoNumero);
        EXPECT_TRUE(dialog.memDadosPedido->toPlainText().isEmpty());
    }
}

// Follows one approval through the tables it writes: the quote's status, the counter, the new
// order and its items, the purchase request, the separation queue, the sector stock and the
// journal. It then tries the same quote a second time.
TEST_F(MovOrcamentoTest, ApprovalMakesTheServiceOrderWithItsRequestsQueueReservationsAndJournal)
{
    TfrmMovOrcamento dialog;
    dialog.show();
    Aprovar(dialog, 100);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Mensagens(), QStringList{kSucesso});
    // The fixture leaves the counter at 41, so the new order is number 42, shown with six digits.
    EXPECT_EQ(dialog.lblOS->text(), QStringLiteral("000042"));
    // "Imprimir OS" previews the new order.
    dialog.btnImprimir->click();
    ASSERT_EQ(seam_->Dialogs().size(), 1u);
    // The list is unchanged since the approval, so the preview raised no message of its own.
    EXPECT_EQ(Mensagens(), QStringList{kSucesso});

    EXPECT_EQ(Linhas(QStringLiteral("select status from pedidos where id = 1")), QStringList{QStringLiteral("P")});
    EXPECT_EQ(Linhas(QStringLiteral("select ult_service_os from ultimos_numeros")), QStringList{QStringLiteral("42")});
    const QStringList os = Linhas(QStringLiteral(
        "select id, numero, tipo, status, pedido_id_orig, cliente_id, nomecliente, placa, acodempresa, acodnatope,"
        " faturado, lfaturado, estacao_id, acodusuario, vendedor_id, situacao, formapgto, valorpedido"
        " from pedidos where tipo = 'R' and numero = 42"));
    ASSERT_EQ(os.size(), 1);
    // Id 11 follows the generator's 10, and 42 follows the counter's 41. The fifth column, 1,
    // links the order back to the quote it came from.
    EXPECT_EQ(os[0], QStringLiteral("11|42|R|A|1|12|JOSE DA SILVA|ABC1234|1|5102|F|F|3|1|1|01|00|105,5"));
    // Items renumbered; each keeps its state and reason; the short description is the service text.
    EXPECT_EQ(Linhas(QStringLiteral("select item_id, produto_id, qtde, status, coalesce(motivo_cancelamento, ''),"
                                    " descricao, descr_servico, npercipi from itemspedido where pedido_id = 11 order by item_id")),
              (QStringList{QStringLiteral("1|000010|5|E||FILTRO DE OLEO|FILTRO DE OLEO|"),
                           QStringLiteral("2|SRV1|1|C|SERVICO DISPENSADO|MAO DE OBRA|MAO DE OBRA|"),
                           QStringLiteral("3|ABC|3|C|CLIENTE RECUSOU|PASTILHA DE FREIO|PASTILHA DE FREIO|")}));
    // 5 wanted, 2 in the sector: a request for the 3 missing, none for the declined pads.
    EXPECT_EQ(Linhas(QStringLiteral("select codigo_produto, qtde, tipo, origem, pedido_id, descricao, nome_solicitador,"
                                    " unidade_produto, status_aprov from solicitacoes_compras")),
              QStringList{QStringLiteral("000010|3|E|R|11|SOLICITAÇÃO DE COMPRAS PRA OS No.: 000000042|JOAO|UN|P")});
    // The separation gets what the sector had before the reservation.
    EXPECT_EQ(Linhas(QStringLiteral("select coalesce(item_id, 0), coalesce(acodproduto, '-'), qtde, tipo, op_type,"
                                    " processado, status from tbl_itens_separacao where pedido_id = 11 order by id")),
              (QStringList{QStringLiteral("0|-|0|S|N|F|E"), QStringLiteral("1|000010|2|S|I|F|E")}));
    // The 2 filters in the sector move from available to reserved, 2|0 becoming 0|2. The declined
    // pads keep their 1 available and reserve nothing.
    EXPECT_EQ(Linhas(QStringLiteral("select acodproduto, nestoqatual, nestoqreserv from produtos_estoque order by 1")),
              (QStringList{QStringLiteral("000010|0|2"), QStringLiteral("ABC|1|0")}));
    const QStringList historico = Linhas(QStringLiteral(
        "select pedido_id, status, usuario_id, observacoes from pedidos_hist order by pedido_id"));
    // The approval writes two journal lines, one on the quote and one on the new order; ordering
    // by order id puts the quote's first.
    ASSERT_EQ(historico.size(), 2);
    EXPECT_EQ(historico[0], QStringLiteral("1|A|1|ORÇAMENTO APROVADO. NOVA ORDEM DE SERVIÇO: 000042, PLACA: ABC1234"));
    EXPECT_EQ(historico[1],
              QStringLiteral("11|A|1|ORDEM DE SERVIÇO INICIADA A PARTIR DO ORÇAMENTO: 000100, PLACA: ABC1234\r\n"
                             "SITUAÇÃO: 001-AGUARDANDO PECAS\r\nFORMA DE PGTO: 00-A VISTA\r\n"
                             "RECEPCIONISTA: 001-JOAO\r\nTÉCNICO (VISTORIA): 007-PAULO MECANICO"));

    // The same quote again is refused before anything is written.
    const QStringList antes = Estado();
    // Calls the handler directly, so the refusal is tested whatever state the button is in after
    // the first approval.
    dialog.btnAprovarClick();
    EXPECT_EQ(Mensagens().last(), QStringLiteral("Não é possível aprovar um orçamento já aprovado"));
    EXPECT_EQ(Estado(), antes);
}

// The quote's single item is a service, stored as item 4 and expected as item 1 of the new order.
TEST_F(MovOrcamentoTest, AQuoteOfServicesOnlyQueuesAndRequestsNothing)
{
    Exec(QStringLiteral(R"(
        insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, PLACA, VALORPEDIDO)
          values (3, 101, 'X', 'A', '1', '2026-12-03 08:00:00', 12, 'JOSE DA SILVA', 'ABC1234', 50);
        insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, STATUS)
          values (3, 4, '1', 'SRV1', 'MAO DE OBRA', 1, 50, 'E');
        commit;
    )"));
    TfrmMovOrcamento dialog;
    dialog.show();
    Aprovar(dialog, 101);
    EXPECT_EQ(Mensagens(), QStringList{kSucesso});
    EXPECT_EQ(Linhas(QStringLiteral("select item_id, produto_id, status from itemspedido where pedido_id = 11")),
              QStringList{QStringLiteral("1|SRV1|E")});
    // Not even the leading row without an item is queued, which the approval with goods does write
    // ahead of its item row.
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from tbl_itens_separacao")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from solicitacoes_compras")), QStringList{QStringLiteral("0")});
}

// Each case changes one thing in an approvable quote, tries to approve it and expects a particular
// message with the stored state untouched.
TEST_F(MovOrcamentoTest, RefusalsWriteNothing)
{
    // In four cases the stored plate becomes XXX9999, which has no vehicle, so the outcome depends
    // on what is typed: nothing, a malformed plate, an unregistered one, or SEM0001, whose vehicle
    // has no client.
    const struct {
        const char* nome;
        const char* preparo;
        const char* placa;  // typed after loading; null: none
        const char* mensagem;
    } casos[] = {
        {"placa compartilhada", "update PEDIDOS set PLACA = 'XXX9999' where ID = 1;", nullptr,
         "Placa inválida. Verifique e tente novamente"},
        {"placa malformada", "update PEDIDOS set PLACA = 'XXX9999' where ID = 1;", "AB12",
         "A placa digitada não está correta ou o veículo não foi encontrado, por favor tente novamente!"},
        {"veiculo sem cadastro", "update PEDIDOS set PLACA = 'XXX9999' where ID = 1;", "QWE4321",
         "Veiculo não cadastrado!"},
        {"cliente ausente", "update PEDIDOS set PLACA = 'XXX9999' where ID = 1;", "SEM0001", "Cliente não cadastrado!"},
        {"item temporario", "update ITEMSPEDIDO set PRODUTO_ID = 'CORINGA' where PEDIDO_ID = 1 and ITEM_ID = 2;", nullptr,
         "Não é possível concluir um(a) OS/Orçamento que tenha itens que são temporários ou não cadastrados!"},
        {"cancelado", "update PEDIDOS set STATUS = 'C' where ID = 1;", nullptr,
         "Não é possível aprovar um orçamento cancelado"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The cases share one database, so plate, status and product are put back first; otherwise
        // one case's change would decide the next case's message.
        Exec(QStringLiteral("update PEDIDOS set PLACA = 'ABC1234', STATUS = 'A' where ID = 1;"
                            " update ITEMSPEDIDO set PRODUTO_ID = 'SRV1' where PEDIDO_ID = 1 and ITEM_ID = 2; commit;"));
        Exec(QString::fromUtf8(caso.preparo) + QStringLiteral(" commit;"));
        // Taken after the preparation, which itself changes rows that Estado reads.
        const QStringList antes = Estado();
        seam_->ReplyMessage(QMessageBox::Ok);
        TfrmMovOrcamento dialog;
        dialog.show();
        // Messages add up over the cases. Counting them first shows that the last one belongs to
        // this attempt and is not left from the case before.
        const int mensagensAntes = static_cast<int>(seam_->Messages().size());
        Aprovar(dialog, 100, caso.placa ? QString::fromLatin1(caso.placa) : QString());
        ASSERT_GT(static_cast<int>(seam_->Messages().size()), mensagensAntes);
        EXPECT_EQ(Mensagens().last(), QString::fromUtf8(caso.mensagem));
        EXPECT_FALSE(Mensagens().contains(kSucesso));
        EXPECT_EQ(Estado(), antes);
        EXPECT_EQ(dialog.lblOS->text(), QStringLiteral("000000"));
        // Wrapping the name in a QByteArray compares the characters; comparing two const char
        // pointers would compare addresses.
        if (QByteArray(caso.nome) == "placa compartilhada") {
            // With no vehicle for the stored plate, the field and its search stay open so that
            // another plate can be given.
            EXPECT_FALSE(dialog.edtPlaca->isReadOnly());
            EXPECT_TRUE(dialog.spdFindPlaca->isEnabled());
        }
        if (QByteArray(caso.nome) == "cliente ausente")
            EXPECT_TRUE(dialog.edtPlaca->text().isEmpty());
        // CORINGA is the SERVICO_CORINGA parameter set by the fixture, so an item with that
        // product counts as temporary and the summary ends in 001.
        if (QByteArray(caso.nome) == "item temporario")
            EXPECT_TRUE(dialog.memDadosPedido->toPlainText().endsWith(QStringLiteral("Itens Temporários: 001")));
    }
}

// With no order made yet, the print handler answers with a message and opens no preview dialog.
TEST_F(MovOrcamentoTest, PrintingBeforeAnApprovalAsksForANumber)
{
    TfrmMovOrcamento dialog;
    dialog.show();
    dialog.btnImprimirClick();
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Orçamento sem número")});
    EXPECT_TRUE(seam_->Dialogs().empty());
}

// A failure at any step leaves everything as it was and shows the error.
TEST_F(MovOrcamentoTest, AFailureAtAnyStepKeepsNothing)
{
    // Committed first, because the triggers created in the loop refer to this exception by name.
    Exec(QStringLiteral("create exception E_FALHA_TESTE 'falha forcada'; commit;"));
    // The conditions aim the fault at one row where a table is written more than once. PEDIDOS
    // fails on the quote's update or on the new order's insert; the separation queue lets its
    // first row (op_type N) through and fails on the item row; the journal fails on the line of
    // the new order, not on the quote's.
    const struct {
        const char* tabela;
        const char* evento;
        const char* condicao;
    } passos[] = {
        {"PEDIDOS", "before update", "old.tipo = 'X'"},
        {"ULTIMOS_NUMEROS", "before update", "1 = 1"},
        {"PEDIDOS", "before insert", "new.tipo = 'R'"},
        {"ITEMSPEDIDO", "before insert", "1 = 1"},
        {"SOLICITACOES_COMPRAS", "before insert", "1 = 1"},
        {"TBL_ITENS_SEPARACAO", "before insert", "new.op_type = 'I'"},
        {"PRODUTOS_ESTOQUE", "before update", "1 = 1"},
        {"PEDIDOS_HIST", "before insert", "(select tipo from pedidos where id = new.pedido_id) = 'R'"},
    };
    // One snapshot serves the whole loop: if a pass left anything behind, its own comparison would
    // fail.
    const QStringList antes = Estado();
    for (const auto& passo : passos) {
        SCOPED_TRACE(std::string(passo.tabela) + " " + passo.evento);
        // The terminator is switched to ^ so that the semicolons inside the trigger body do not
        // end the statement. Position 99 makes it fire after triggers of the same event with a
        // lower position.
        Exec(QStringLiteral("set term ^ ; create trigger T_FALHA_TESTE for %1 active %2 position 99 as begin"
                            " if (%3) then exception E_FALHA_TESTE; end^ set term ; ^ commit;")
                 .arg(QLatin1String(passo.tabela), QLatin1String(passo.evento), QLatin1String(passo.condicao)));
        // Errors add up over the passes, and the check below wants exactly one from this approval.
        errors_.clear();
        TfrmMovOrcamento dialog;
        dialog.show();
        Aprovar(dialog, 100);
        EXPECT_EQ(errors_.size(), 1);
        EXPECT_FALSE(Mensagens().contains(kSucesso));
        EXPECT_EQ(dialog.lblOS->text(), QStringLiteral("000000"));
        EXPECT_EQ(Estado(), antes);
        // The next pass creates a trigger of the same name, so this one has to be gone by then;
        // the last drop also clears the way for the final approval.
        Exec(QStringLiteral("drop trigger T_FALHA_TESTE; commit;"));
    }
    // With the faults gone the same quote is approved.
    TfrmMovOrcamento dialog;
    dialog.show();
    Aprovar(dialog, 100);
    // Still 42 after eight failed attempts, so the counter was rolled back with the rest. The
    // number is checked and not the id, because a Firebird generator keeps its increments when a
    // transaction rolls back.
    EXPECT_EQ(dialog.lblOS->text(), QStringLiteral("000042"));
}

// Tests three overlaps of approvals: another connection holding the quote uncommitted, that
// connection having committed, and two sessions of this process. In none of them may a second
// order or a skipped number result.
TEST_F(MovOrcamentoTest, TwoStationsApprovingOneQuoteMakeOneServiceOrder)
{
    // Filled by hand as the dialog would have it after loading the quote. StatusLido is the status
    // seen at that time, and it stays A while the row changes underneath.
    TDadosAprovacao dados;
    dados.OrcamentoId = 1;
    dados.StatusLido = QStringLiteral("A");
    dados.Placa = QStringLiteral("ABC1234");
    dados.ClienteId = 12;
    dados.NomeCliente = QStringLiteral("JOSE DA SILVA");
    dados.DataAceite = QDate(2026, 12, 5);

    // Another station's approval holds the quote, uncommitted: this one fails at once.
    auto outra = database_->Connect();
    TIBTransaction transacao;
    transacao.SetDefaultDatabase(outra.get());
    // This stands in for the other station's transaction; its uncommitted update keeps the row
    // locked until the commit further down.
    transacao.SetParamsText(QStringLiteral("read_committed\nrec_version\nnowait"));
    transacao.StartTransaction();
    TIBSQL aprovacao(outra.get(), &transacao);
    aprovacao.SetSQL(QStringLiteral("update pedidos set status = 'P', modify = modify + 1 where id = 1"));
    aprovacao.ExecQuery();
    // Estado reads committed rows only, so the pending status P is not in the snapshot and the
    // later comparison concerns this station's writes alone.
    const QStringList antes = Estado();
    try {
        AprovarOrcamento(dados);
        // Reached only if the approval went through; the failure is recorded and the test goes on
        // to the remaining checks.
        ADD_FAILURE() << "approved a quote another station holds";
    } catch (const EOperacaoInvalida& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("outra estação"))) << e.Message().toStdString();
    }
    EXPECT_EQ(Estado(), antes);

    // Once it committed, an approval that read the quote before is refused as well.
    transacao.Commit();
    // The lock is gone, but the row now says P while the data still says A, and that difference
    // must be refused.
    EXPECT_THROW(AprovarOrcamento(dados), EOperacaoInvalida);
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from pedidos where tipo = 'R' and pedido_id_orig = 1")),
              QStringList{QStringLiteral("0")});
    // Both refusals left the counter at 41, so no number was used up.
    EXPECT_EQ(Linhas(QStringLiteral("select ult_service_os from ultimos_numeros")), QStringList{QStringLiteral("41")});

    // Two sessions of this station at once: the second fails, the first commits one order.
    Exec(QStringLiteral("update pedidos set status = 'A' where id = 1; commit;"));
    // A session with a transaction of its own lets the test keep the first approval open while the
    // second one is tried.
    IConnectionSessionPtr primeira = Connection().NewSession(QStringLiteral("read_committed\nrec_version\nnowait"));
    primeira->StartTransaction();
    // Executar does its work inside the session's transaction and leaves the commit to the caller,
    // which is what keeps the quote held during the next line.
    TAprovacaoOrcamento(*primeira).Executar(dados);
    EXPECT_THROW(AprovarOrcamento(dados), EOperacaoInvalida);
    primeira->Commit();
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from pedidos where tipo = 'R' and pedido_id_orig = 1")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(Linhas(QStringLiteral("select ult_service_os from ultimos_numeros")), QStringList{QStringLiteral("42")});
}

// The server has no route set up for the requests it gets. The test shows that the approval
// outlives a failed send: the success message and the committed rows are there together with one
// error.
TEST_F(MovOrcamentoTest, AFailingWarehouseIsShownAndTheApprovalStands)
{
    LoopbackHttpServer servidor;
    Exec(QStringLiteral("update TABPARAM set TEM_INTEGRACAO_WMS = 'T', TEM_CONFERENCIA_MERCADORIAS_WMS = 'T',"
                        " END_POINT_WMS = 'http://127.0.0.1:%1', API_KEY_WMS = 'chave'; commit;")
             .arg(servidor.Port()));
    // The fixture loaded the parameters before this update, so they are read again for the
    // integration to be switched on.
    RecarregarParametros();
    TfrmMovOrcamento dialog;
    dialog.show();
    Aprovar(dialog, 100);
    // Shows that a send was really attempted; without it, the error alone could come from an
    // earlier step.
    EXPECT_FALSE(servidor.Requests().isEmpty());
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].startsWith(QStringLiteral("A OS 000042 foi gerada, mas não foi enviada para a conferência "
                                                     "no servidor WMS: ")))
        << errors_[0].toStdString();
    EXPECT_EQ(Mensagens(), QStringList{kSucesso});
    EXPECT_EQ(dialog.lblOS->text(), QStringLiteral("000042"));
    EXPECT_EQ(Linhas(QStringLiteral("select status from pedidos where id = 1")), QStringList{QStringLiteral("P")});
    // The two rows are the leading one and the filter's. Both still have processado F, so the
    // failed send did not mark them as done.
    EXPECT_EQ(Linhas(QStringLiteral("select count(*) from tbl_itens_separacao where pedido_id = 11 and processado = 'F'")),
              QStringList{QStringLiteral("2")});
}

// A warehouse server that takes the request and never answers: the send gives up and says so, and
// the approval stands.
TEST_F(MovOrcamentoTest, ASilentWarehouseIsGivenUpWithinTenSeconds)
{
    LoopbackHttpServer servidor;
    HttpScriptedReply mudo;
    // The request is accepted but gets no answer, so only the sender's own time limit can end the
    // wait.
    mudo.Silent = true;
    servidor.Route("GET", "/api/v1/products", mudo);
    Exec(QStringLiteral("update TABPARAM set TEM_INTEGRACAO_WMS = 'T', TEM_CONFERENCIA_MERCADORIAS_WMS = 'T',"
                        " END_POINT_WMS = 'http://127.0.0.1:%1', API_KEY_WMS = 'chave'; commit;")
             .arg(servidor.Port()));
    RecarregarParametros();
    TfrmMovOrcamento dialog;
    dialog.show();
    QElapsedTimer relogio;
    relogio.start();
    Aprovar(dialog, 100);
    // The bound is in milliseconds and covers loading and approving as well as the wait, so 20000
    // leaves ten seconds of room above the ten in the test's name.
    EXPECT_LT(relogio.elapsed(), 20000);
    ASSERT_EQ(errors_.size(), 1);
    // The text has to name the missing answer in time, which sets this case apart from a send that
    // fails for another reason.
    EXPECT_TRUE(errors_[0].contains(QStringLiteral("não respondeu a tempo"))) << errors_[0].toStdString();
    EXPECT_EQ(Mensagens(), QStringList{kSucesso});
    EXPECT_EQ(Linhas(QStringLiteral("select status from pedidos where id = 1")), QStringList{QStringLiteral("P")});
}

}  // namespace
