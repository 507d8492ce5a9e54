/*
 * Checks the window that gathers the details of one order: its heading, items, delivery, voucher,
 * fiscal document, reservations and journal. SetUp writes two orders straight into the database;
 * the tests load one by its id with Carregar, then read values by field name and grid cells by row
 * and column name, along with colours and headers. Settings and extra rows must be in place before
 * Carregar runs, as the document test shows. The later tests cover an order that cannot be found
 * and one reader loading several orders in turn, where nothing of the order before may remain.
 */
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QTabWidget>

#include "core/config/Config.h"
#include "core/errors/Errors.h"
#include "orders/forms/CabecalhoGrupos.h"
#include "orders/forms/fmDlgInfoPedidoOS.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "tests/orders/OrdersFixture.h"

namespace {

// Service order 700 (id 20): two services (one outsourced as the form writes it, "1", one as "T"),
// three parts (one awaiting the inbound check "F", one cancelled "C", the code "ABC" also naming a
// product of the other store), a delivery of 3725 seconds, and nothing billed, reserved or journalled.
// Quote 701 (id 21) holds only a service.
class InfoPedidoOSTest : public OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        if (HasFatalFailure())
            return;
        // LFATURADO 'F' beside LFATURADO_SERVICOS 'T' gives products and services different
        // billing colours. The delivery is created at 09:00:00 but leaves at 10:00:00, so a
        // duration counted from its creation would come out an hour too long. The small 'c' is
        // there to show that the cancelled status is matched in either case.
        Exec(QStringLiteral(R"(
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, FORMAPGTO,
                VALORPEDIDO, LFATURADO, LFATURADO_SERVICOS, TIPO_ENTREGA, PLACA)
              values (20, 700, 'R', 'A', '1', '2026-12-10 08:00:00', 12, 'JOSE DA SILVA', '00', 300, 'F', 'T', 'E', 'ABC1234');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, VR_DESCONTO, STATUS, SERVICO_TERC, MECANICO_ID)
              values (20, 1, '1', 'SRV1', 1, 100, 0, 'E', '1', 7);
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, VR_DESCONTO, STATUS, SERVICO_TERC)
              values (20, 2, '1', 'SRV1', 1, 50, 0, 'E', 'T');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, VR_DESCONTO, STATUS, SERVICO_TERC)
              values (20, 3, '1', '000010', 2, 25.5, 1, 'E', '0');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, VR_DESCONTO, STATUS)
              values (20, 4, '1', 'ABC', 1, 80, 0, 'F');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, VR_DESCONTO, STATUS)
              values (20, 5, '1', 'ABC', 1, 80, 0, 'c');
            insert into ESTACOES (ID, NOME_DESC) values (9, 'CAIXA 9');
            insert into ENTREGADORES (ACODENTREGADOR, ANOME) values (3, 'CARLOS');
            insert into ENTREGAS (ID, NUMERO, PEDIDO_ID, CAIXA_ID, ENTREGADOR_ID, STATUS, VR_TROCO, DH_CRIACAO, DH_SAIDA,
                DH_CONCLUSAO, MOVITRA_TRANSACAO_ID)
              values (1, 55, 20, 9, 3, 'F', 12.5, '2026-12-10 09:00:00', '2026-12-10 10:00:00', '2026-12-10 11:02:05', 'TX-1');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, FORMAPGTO,
                VALORPEDIDO, LFATURADO, LFATURADO_SERVICOS)
              values (21, 701, 'X', 'A', '1', '2026-12-10 08:00:00', 12, 'JOSE DA SILVA', '00', 50, 'F', 'F');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, QTDE, VALORUNIT, VR_DESCONTO, STATUS)
              values (21, 1, '1', 'SRV1', 1, 50, 0, 'E');
            commit;
        )"));
    }
    // Lives as long as the test, so a dialog opened at any point is recorded; the missing-order
    // test relies on this to show that none was.
    TModalSeamScope seam_;
};

TEST_F(InfoPedidoOSTest, ShowsTheOrderItsCountsAndItsDelivery)
{
    TfrmDlgInfoPedidoOS dialog;
    dialog.Carregar(20);

    // The number is padded with zeros to eleven digits.
    EXPECT_EQ(dialog.Valor(QStringLiteral("numero")), QStringLiteral("00000000700"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("tipo")), QStringLiteral("OS (Service)"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("descr_status")), QStringLiteral("Em aberto"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("formapgto")), QStringLiteral("00. A VISTA"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("descr_tipo_entrega")), QStringLiteral("Entrega Própria"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("valorpedido")), QStringLiteral("300,00"));
    // After loading, the items page is the one in front.
    EXPECT_EQ(dialog.pgcInfo->currentWidget(), dialog.tsItens);

    // Two services and three parts; the other store's "ABC" adds no row.
    EXPECT_EQ(dialog.Valor(QStringLiteral("QtdeServicos")), QStringLiteral("2"));
    // The item waiting for its check and the cancelled one count as well, so the totals agree with
    // the five rows of the grid.
    EXPECT_EQ(dialog.Valor(QStringLiteral("QtdeProdutos")), QStringLiteral("3"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("QtdeTotal")), QStringLiteral("5"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("TemServicos")), QStringLiteral("Sim"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("TemProdutos")), QStringLiteral("Sim"));
    ASSERT_EQ(dialog.grdItens->model()->rowCount(), 5);
    // Products not billed: light red; services billed: light blue.
    EXPECT_EQ(dialog.edtFatProdutos->palette().color(QPalette::Base), QColor(255, 128, 128));
    EXPECT_EQ(dialog.edtFatServicos->palette().color(QPalette::Base), QColor(135, 185, 222));

    TGridInfoPedido& itens = *dialog.grdItens;
    // Outsourced whether written "1" (as the form writes it) or "T".
    const QStringList terceiro = {itens.Texto(0, QStringLiteral("e_terceiro")), itens.Texto(1, QStringLiteral("e_terceiro")),
                                  itens.Texto(2, QStringLiteral("e_terceiro"))};
    EXPECT_EQ(terceiro, (QStringList{"Sim", "Sim", "Não"}));
    EXPECT_EQ(itens.Texto(0, QStringLiteral("tipoproduto")), QStringLiteral("Serviço"));
    EXPECT_EQ(itens.Texto(2, QStringLiteral("tipoproduto")), QStringLiteral("Mercadoria"));
    // 2 x 25.5 - 1 = 50: the discount is taken once from the line. Taken from each unit it would
    // give 49.
    EXPECT_EQ(itens.Texto(2, QStringLiteral("subtotal")), QStringLiteral("50,00"));
    EXPECT_EQ(itens.Texto(0, QStringLiteral("item_id")), QStringLiteral("0001"));
    EXPECT_EQ(itens.Texto(0, QStringLiteral("nome_mecanico")), QStringLiteral("PAULO MECANICO"));
    // "F" awaits the inbound check: "Cancelado" but not red; "c" is a cancelled item in any case.
    EXPECT_EQ(itens.Texto(3, QStringLiteral("descr_status")), QStringLiteral("Cancelado"));
    // Text and colour follow different rules, so the two items with a "Cancelado" sense must be
    // told apart by the row colour.
    EXPECT_EQ(itens.CorLinha(3), QColor(Qt::white));
    EXPECT_EQ(itens.CorLinha(4), QColor(255, 174, 174));
    EXPECT_EQ(itens.CorLinha(0), QColor(Qt::white));

    // From 10:00:00 to 11:02:05 is 1 hour, 2 minutes and 5 seconds. The minutes below are whole
    // ones: 3725 / 60 is a little over 62, so "62".
    EXPECT_EQ(dialog.Valor(QStringLiteral("Entrega_tempo_decorrido")), QStringLiteral("01:02:05"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("Entrega_minutos")), QStringLiteral("62"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("Entrega_numero")), QStringLiteral("000000055"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("Entrega_nome_estacao")), QStringLiteral("CAIXA 9"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("Entrega_descr_status")), QStringLiteral("Finalizada"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("Entrega_vr_troco")), QStringLiteral("12,50"));
    // Without the mobile-sales integration the transaction ids stay hidden.
    EXPECT_TRUE(dialog.grpMovitra->isHidden());
    // Valor still finds the text, so hiding the group affects only what is displayed and not what
    // is loaded.
    EXPECT_EQ(dialog.Valor(QStringLiteral("Entrega_movitra_transacao_id")), QStringLiteral("TX-1"));

    // The item columns under their groups' titles; the number and the state under none.
    const auto grupos = [](TGridInfoPedido& grade) {
        QStringList titulos;
        auto* cabecalho = static_cast<TCabecalhoGrupos*>(grade.horizontalHeader());
        for (int coluna = 0; coluna < grade.model()->columnCount(); ++coluna)
            titulos << cabecalho->Grupo(coluna);
        return titulos;
    };
    const QString produto = QStringLiteral("Informações do Produto");
    const QString mecanico = QStringLiteral("Informações do Mecânico");
    // Fourteen columns in order: one without a group, nine for the product, two for the mechanic
    // and two more without. Adding or moving a column in the grid means changing this list.
    EXPECT_EQ(grupos(itens), (QStringList{QString(), produto, produto, produto, produto, produto, produto, produto,
                                          produto, produto, mecanico, mecanico, QString(), QString()}));
    EXPECT_EQ(grupos(*dialog.grdHistorico),
              (QStringList{QString(), QString(), QString(), QStringLiteral("Usuário"), QStringLiteral("Usuário")}));
    // Takes columns 1 to 3 only, which is enough to see that the group starts at column 2.
    EXPECT_EQ(grupos(*dialog.grdRomaneioItens).mid(1, 3), (QStringList{QString(), QStringLiteral("Informações dos Itens"),
                                                                       QStringLiteral("Informações dos Itens")}));
    // The row of group titles needs room of its own, so this header must be taller than that of
    // the reservations grid.
    EXPECT_GT(itens.horizontalHeader()->sizeHint().height(), dialog.grdReservas->horizontalHeader()->sizeHint().height());

    // No voucher, fiscal document, reservation or journal: those pages are empty.
    EXPECT_EQ(dialog.grdRomaneioItens->model()->rowCount(), 0);
    EXPECT_EQ(dialog.grdDocFiscalItens->model()->rowCount(), 0);
    EXPECT_EQ(dialog.grdReservas->model()->rowCount(), 0);
    EXPECT_EQ(dialog.grdHistorico->model()->rowCount(), 0);
    EXPECT_TRUE(dialog.Valor(QStringLiteral("Rom_documento")).isEmpty());
    EXPECT_TRUE(dialog.Valor(QStringLiteral("DF_chave_acesso")).isEmpty());
}

TEST_F(InfoPedidoOSTest, DocumentsReservationsAndJournalOfTheOrder)
{
    // Two documents of order 20 that must land on different pages: note 1 with ESPECIE 'ROM' on
    // the voucher page, note 2 with MODELO '65' on the fiscal one. The voucher's second item is
    // cancelled with 'C', and the journal's first entry comes later in the alphabet than its
    // second, which the sorting checks need.
    Exec(QStringLiteral(R"(
        update TABPARAM set TEM_INTEGRACAO_MOVITRA = 'T';
        insert into NOTAS (ID, ACODEMPRESA, TIPO, ASTATUS, MODELO, ESPECIE, DOCUMENTO, DVENDA, ACODCLIENTE, ANOMECLIENTE,
            VALOR_CONTABIL, PEDIDO_ID) values (1, '1', 'S', 'T', '00', 'ROM', 81, '2026-12-10 12:00:00', 12, 'JOSE DA SILVA', 150, 20);
        insert into NOTAS_ITEMS (ID, NOTA_ID, ITEM_ID, ACODPRODUTO, ASTATUS, NQTDE, NPRECO, NVALORDESC)
          values (1, 1, 1, 'SRV1', 'E', 1, 100, 0);
        insert into NOTAS_ITEMS (ID, NOTA_ID, ITEM_ID, ACODPRODUTO, ASTATUS, NQTDE, NPRECO, NVALORDESC)
          values (2, 1, 2, 'SRV1', 'C', 1, 50, 0);
        insert into NOTAS (ID, ACODEMPRESA, TIPO, ASTATUS, MODELO, ESPECIE, DOCUMENTO, DVENDA, ACODCLIENTE, ANOMECLIENTE,
            VALOR_CONTABIL, PEDIDO_ID, CHAVE_ACESSO) values (2, '1', 'S', 'E', '65', 'NFCE', 9, '2026-12-10 12:05:00', 12,
            'JOSE DA SILVA', 50, 20, '23261200000000000000650010000000091000000091');
        insert into NOTAS_ITEMS (ID, NOTA_ID, ITEM_ID, ACODPRODUTO, ASTATUS, NQTDE, NPRECO, NVALORDESC)
          values (3, 2, 1, '000010', 'E', 2, 25.5, 1);
        insert into ESTOQ_RESERV (ACODEMPRESA, ACODPRODUTO, PEDIDO_ID, QUANT) values ('1', '000010', 20, 2);
        insert into PEDIDOS_HIST (PEDIDO_ID, DATA_HORA, OBSERVACOES, STATUS, USUARIO_ID)
          values (20, '2026-12-10 08:00:00', 'ORDEM INICIADA', 'A', 1);
        insert into PEDIDOS_HIST (PEDIDO_ID, DATA_HORA, OBSERVACOES, STATUS, USUARIO_ID)
          values (20, '2026-12-10 09:00:00', 'CONCLUIDA', 'P', 1);
        commit;
    )"));
    // The script has just switched the integration on in TABPARAM, so the settings are read again
    // before the dialog is built; the transaction group is expected to be visible further down.
    Config().Load();
    TfrmDlgInfoPedidoOS dialog;
    dialog.Carregar(20);
    EXPECT_EQ(dialog.Valor(QStringLiteral("Rom_documento")), QStringLiteral("81"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("Rom_descr_modelo")), QStringLiteral("Romaneio de Serviços"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("Rom_descr_status")), QStringLiteral("Sim"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("Rom_acodcliente")), QStringLiteral("000012"));
    ASSERT_EQ(dialog.grdRomaneioItens->model()->rowCount(), 2);
    EXPECT_EQ(dialog.grdRomaneioItens->Texto(0, QStringLiteral("item_id")), QStringLiteral("001"));
    // The voucher's cancelled item gets the same red as a cancelled item of the order.
    EXPECT_EQ(dialog.grdRomaneioItens->CorLinha(1), QColor(255, 174, 174));
    EXPECT_EQ(dialog.Valor(QStringLiteral("DF_descr_modelo")), QStringLiteral("Nota Fiscal ao Consumidor Eletrônica"));
    EXPECT_EQ(dialog.Valor(QStringLiteral("DF_chave_acesso")), QStringLiteral("23261200000000000000650010000000091000000091"));
    ASSERT_EQ(dialog.grdDocFiscalItens->model()->rowCount(), 1);
    // The same sum as in the order's own grid: 2 x 25.5 - 1 = 50.
    EXPECT_EQ(dialog.grdDocFiscalItens->Texto(0, QStringLiteral("subtotal")), QStringLiteral("50,00"));
    ASSERT_EQ(dialog.grdReservas->model()->rowCount(), 1);
    EXPECT_EQ(dialog.grdReservas->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    ASSERT_EQ(dialog.grdHistorico->model()->rowCount(), 2);
    EXPECT_EQ(dialog.grdHistorico->Texto(1, QStringLiteral("descr_status")), QStringLiteral("Ag. pagamento"));
    // Reading row 1 through Texto does not change the memo, which holds the text of the first
    // entry.
    EXPECT_EQ(dialog.memObservacoes->toPlainText(), QStringLiteral("ORDEM INICIADA"));
    EXPECT_FALSE(dialog.grpMovitra->isHidden());

    // Title clicks: ascending, descending, ascending again, with the marker.
    TGridInfoPedido& historico = *dialog.grdHistorico;
    const int coluna = 1;  // "Observações"
    // Emits the header's signal directly, as a mouse click would. The rows were loaded with "ORDEM
    // INICIADA" first, so "CONCLUIDA" in row 0 proves an ascending sort.
    historico.horizontalHeader()->sectionClicked(coluna);
    EXPECT_EQ(historico.Texto(0, QStringLiteral("observacoes")), QStringLiteral("CONCLUIDA"));
    EXPECT_EQ(historico.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    historico.horizontalHeader()->sectionClicked(coluna);
    EXPECT_EQ(historico.Texto(0, QStringLiteral("observacoes")), QStringLiteral("ORDEM INICIADA"));
    EXPECT_EQ(historico.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The third click must sort ascending again and not drop the sorting: the order of loading
    // would put "ORDEM INICIADA" back in row 0.
    historico.horizontalHeader()->sectionClicked(coluna);
    EXPECT_EQ(historico.Texto(0, QStringLiteral("observacoes")), QStringLiteral("CONCLUIDA"));
    EXPECT_EQ(historico.horizontalHeader()->sortIndicatorSection(), coluna);
}

TEST_F(InfoPedidoOSTest, AnOrderWithoutPartsAndAMissingOrder)
{
    TfrmDlgInfoPedidoOS dialog;
    dialog.Carregar(21);
    EXPECT_EQ(dialog.Valor(QStringLiteral("TemProdutos")), QStringLiteral("Não"));
    // With no products there is nothing to bill, so the box is a neutral grey and not the light
    // red of unbilled products, even though LFATURADO is 'F' here too.
    EXPECT_EQ(dialog.edtFatProdutos->palette().color(QPalette::Base), QColor(0xEB, 0xEB, 0xEB));
    // TIPO 'X' reads as a quote, where the 'R' of order 700 reads as a service order.
    EXPECT_EQ(dialog.Valor(QStringLiteral("tipo")), QStringLiteral("Orça. (Service)"));

    // Order 2 has no payment form, 999 does not exist: nothing is shown.
    for (int id : {2, 999}) {
        // A try block instead of EXPECT_THROW, so that the message can be compared too. If Execute
        // returns normally, ADD_FAILURE reports the id; an exception of another type would leave
        // the loop and fail the test.
        try {
            TfrmDlgInfoPedidoOS::Execute(id);
            ADD_FAILURE() << id;
        } catch (const EValidationError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Ocorreu um erro ao tentar localizar os dados. Pedido/OS não localizado"));
        }
    }
    // Both errors came before a window was opened.
    EXPECT_TRUE(seam_->Dialogs().empty());
}

TEST_F(InfoPedidoOSTest, OneReaderOpensOrderAfterOrder)
{
    // The reader works without its window. One object serves all the loads, so its queries and
    // counts have to start afresh each time.
    TInfoPedidoOS info;
    info.Carregar(20);
    info.Carregar(21);
    // The second order's own rows: nothing of the first stays.
    EXPECT_EQ(info.qryPedidoOS->FieldByName(QStringLiteral("numero")).AsInteger(), 701);
    // Order 21 has a single item, so a higher count would mean rows kept from order 20.
    EXPECT_EQ(info.qryItensPedidoOS->DataSet().RecordCount(), 1);
    // The counts are fields that outlive a load, so they must be set anew and not added to:
    // carried over from order 20, the services would come to 2 + 1 = 3.
    EXPECT_EQ(info.QtdeServicos, 1);
    EXPECT_EQ(info.QtdeProdutos, 0);
    // Order 21 has no delivery, and the query must not still show number 55 of the order before.
    EXPECT_TRUE(info.qryDadosEntrega->IsEmpty());

    // A missing order ends its reading: the next order opens as before.
    EXPECT_THROW(info.Carregar(999), EValidationError);
    // Order 20 is used again because its figures differ from those of order 21: five items, two
    // services and three parts can only come from a new reading after the failed one.
    info.Carregar(20);
    EXPECT_EQ(info.qryItensPedidoOS->DataSet().RecordCount(), 5);
    EXPECT_EQ(info.QtdeServicos, 2);
    EXPECT_EQ(info.QtdeProdutos, 3);
    EXPECT_EQ(info.qryDadosEntrega->FieldByName(QStringLiteral("numero")).DisplayText(), QStringLiteral("000000055"));
}

}  // namespace
