/*
 * Drives TfrmReqEmergencial, the sheet printed by TqrRequisicaoEmerg and the TfrmDlgVisualizarOS
 * list against the fixture's database. The tests write rows with committed SQL, call the forms'
 * handlers as a user leaving a field or clicking would, then compare table rows, printed texts or
 * listed numbers. Loading an order fills PedidoId(), which the requisition click depends on, so
 * edtPedidoExit() has to run before Requisitar(). Messages and dialogs are gathered by seam_.
 */
#include "tests/orders/aprovacao/AprovacaoFixture.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPlainTextEdit>

#include "orders/aprovacao/fmDlgVisualizarOS.h"
#include "orders/aprovacao/frmDlgRequisicao.h"
#include "orders/aprovacao/repRequisicaoEmerg.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "reports/engine/ReportPage.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/frPeriodo.h"
#include "shell/controls/kwButton.h"

namespace {

// The texts printed under one control's name, page after page.
QStringList Textos(const TReportDocument& documento, const char* nome)
{
    // Matches come in page order, then in item order within the page. A name that was never
    // printed gives an empty list, which is how a test proves that a sheet has no product line.
    QStringList textos;
    for (const TReportPage& pagina : documento.Pages)
        for (const TReportItem& item : pagina.Items)
            if (item.Name == QLatin1String(nome))
                textos << item.Text();
    return textos;
}

// Open service order 300 (id 40) with 5 filters (2 in stock) and one set of pads.
class ReqEmergencialTest : public AprovacaoFixture {
protected:
    // The base SetUp() must come first. A fatal failure inside it leaves only that function, so
    // HasFatalFailure() is what stops the inserts from running on a database that was not
    // prepared.
    void SetUp() override
    {
        AprovacaoFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Order 300 is worth 5 x 25,50 + 1 x 80 = 207,50. Order 301 has no lines, and 302 has
        // STATUS 'B', which the form refuses as invoiced.
        Exec(QStringLiteral(R"(
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, NPRECOVENDA, TIPOPRODUTO)
              values (30, '000099', 'PECA AVULSA', 'UN', '1', 0, '1');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, PLACA, VALORPEDIDO)
              values (40, 300, 'R', 'A', '1', '2026-12-06 10:00:00', 12, 'JOSE DA SILVA', 'ABC1234', 207.5);
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCRICAO, QTDE, VALORUNIT, DESCONTO, STATUS)
              values (40, 1, '1', '000010', 'FILTRO DE OLEO', 5, 25.5, 0, 'E');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCRICAO, QTDE, VALORUNIT, DESCONTO, STATUS)
              values (40, 2, '1', 'ABC', 'PASTILHA DE FREIO', 1, 80, 0, 'E');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE)
              values (41, 301, 'R', 'A', '1', '2026-12-06 11:00:00', 12, 'JOSE DA SILVA');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, NOMECLIENTE)
              values (42, 302, 'R', 'B', '1', '2026-12-06 12:00:00', 'FATURADA');
            commit;
        )"));
    }

    QStringList Mensagens()
    {
        QStringList textos;
        for (const TMessageRequest& m : seam_->Messages())
            textos << m.Text;
        return textos;
    }

    // Requisitions `qtde` of product `codigo` on the loaded order.
    static void Requisitar(TfrmReqEmergencial& form, const QString& codigo, int qtde)
    {
        // Setting the text does not leave the field, so edtItemExit() is called by hand to resolve
        // the code. The quantity is set afterwards because that exit writes the order line's own
        // quantity into edtQtde: 5 for the filter, which would replace a 2 typed earlier.
        form.edtItem->setText(codigo);
        form.edtItemExit();
        form.edtQtde->setText(QString::number(qtde));
        form.btnImprimir->click();
    }

    TModalSeamScope seam_;
};

TEST_F(ReqEmergencialTest, RequisitionsRaiseTheLineOrAddOne)
{
    TfrmReqEmergencial form;
    form.show();
    form.edtPedido->setText(QStringLiteral("300"));
    form.edtPedidoExit();
    ASSERT_EQ(form.PedidoId(), 40);
    EXPECT_TRUE(form.DadosPedido->toPlainText().startsWith(QStringLiteral("CLIENTE: JOSE DA SILVA\nDATA EMISSAO: 06/12/2026 10:00:00")));

    form.edtItem->setText(QStringLiteral("10"));
    form.edtItemExit();
    EXPECT_EQ(form.edtItem->text(), QStringLiteral("10"));
    // The first exit leaves 10 as typed. Once the committed parameter says 6 digits, the next exit
    // pads it to 000010, so the value is read while the form is open rather than kept from its
    // creation.
    Exec(QStringLiteral("update TABPARAM set QTDEDIGCODPRODUTO = 6; commit;"));
    form.edtItemExit();
    EXPECT_EQ(form.edtItem->text(), QStringLiteral("000010"));
    EXPECT_EQ(form.edtNomeItem->text(), QStringLiteral("FILTRO DE OLEO"));
    EXPECT_EQ(form.edtQtde->text(), QStringLiteral("5"));

    // Item 1 goes 5 + 2 + 2 = 9 and item 2 is untouched. Code 000099 gets a new line at each
    // requisition, even when the order already holds one, so items 3 and 4 appear with quantities
    // 1 and 3. Only the added lines carry a mecanico_id.
    Requisitar(form, QStringLiteral("10"), 2);
    Requisitar(form, QStringLiteral("10"), 2);
    Requisitar(form, QStringLiteral("99"), 1);
    Requisitar(form, QStringLiteral("99"), 3);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Linhas(QStringLiteral("select item_id, produto_id, qtde, descricao, mecanico_id from itemspedido"
                                    " where pedido_id = 40 order by item_id")),
              (QStringList{QStringLiteral("1|000010|9|FILTRO DE OLEO|"), QStringLiteral("2|ABC|1|PASTILHA DE FREIO|"),
                           QStringLiteral("3|000099|1|PECA AVULSA|1"), QStringLiteral("4|000099|3|PECA AVULSA|1")}));
    // Each requisition shows its sheet.
    EXPECT_EQ(seam_->Dialogs().size(), 4u);

    // An order with no lines gets item 1.
    form.edtPedido->setText(QStringLiteral("301"));
    form.edtPedidoExit();
    Requisitar(form, QStringLiteral("10"), 1);
    EXPECT_EQ(Linhas(QStringLiteral("select item_id, produto_id, qtde from itemspedido where pedido_id = 41")),
              QStringList{QStringLiteral("1|000010|1")});
}

// A refused number must leave PedidoId() at 0, and with 0 the requisition button writes nothing
// and opens no dialog.
TEST_F(ReqEmergencialTest, RefusedOrdersLoadNothing)
{
    TfrmReqEmergencial form;
    form.show();
    const struct {
        const char* numero;
        const char* mensagem;
    } casos[] = {{"555", "OS não cadastrada!"}, {"302", "Não é possível concluir uma OS faturada."},
                 {"100", "Por favor informe uma OS!"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.numero);
        form.edtPedido->setText(QString::fromLatin1(caso.numero));
        form.edtPedidoExit();
        EXPECT_EQ(Mensagens().last(), QString::fromUtf8(caso.mensagem));
        EXPECT_EQ(form.PedidoId(), 0);
    }
    const QStringList antes = Estado();
    Requisitar(form, QStringLiteral("10"), 2);
    EXPECT_EQ(Estado(), antes);
    EXPECT_TRUE(seam_->Dialogs().empty());
}

// The order is read again when the line is written: concluded at another station after it was
// loaded, it takes no line and prints no sheet.
TEST_F(ReqEmergencialTest, AnOrderConcludedElsewhereSinceLoadingTakesNoLine)
{
    TfrmReqEmergencial form;
    form.show();
    form.edtPedido->setText(QStringLiteral("300"));
    form.edtPedidoExit();
    ASSERT_EQ(form.PedidoId(), 40);
    // PedidoId() stays 40 from the load, so only a fresh read of the order at the click can notice
    // status 'P'.
    Exec(QStringLiteral("update PEDIDOS set STATUS = 'P' where ID = 40; commit;"));
    const QStringList antes = Estado();
    Requisitar(form, QStringLiteral("10"), 2);
    // This refusal comes through errors_, unlike those made while loading an order, which are
    // messages in seam_.
    EXPECT_EQ(errors_, QStringList{QStringLiteral("Não é possível concluir uma OS já concluida!")});
    EXPECT_EQ(Estado(), antes);
    EXPECT_TRUE(seam_->Dialogs().empty());
}

TEST_F(ReqEmergencialTest, TheSheetListsShortagesOrTheOneProduct)
{
    // Stock 2 of the filter's 5: 3 to buy, at 25,50 each.
    Exec(QStringLiteral("update PRODUTOS set NESTOQATUAL = 2, ALOCALIZACAO = 'A1' where ACODPRODUTO = '000010';"
                        " update PRODUTOS set NESTOQATUAL = 4 where ACODPRODUTO = 'ABC'; commit;"));
    // With SomenteProduto left at its default, the sheet lists what the order lacks. The pads need
    // 1 and have 4, so only the filter appears.
    TqrRequisicaoEmerg falta;
    falta.PedidoID = 40;
    const TReportDocument& documento = falta.Prepare();
    ASSERT_GT(documento.PageCount(), 0);
    EXPECT_EQ(Textos(documento, "QRDBText15"), QStringList{QStringLiteral("3")});
    EXPECT_EQ(Textos(documento, "qrdbCodigo"), QStringList{QStringLiteral("000010")});
    EXPECT_EQ(Textos(documento, "QRExpr1"), QStringList{QStringLiteral("76,50")});

    // Two items of 10,00 and 5,00: the single-product sheet of each and their sum.
    Exec(QStringLiteral(R"(
        insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCRICAO, QTDE, VALORUNIT, DESCONTO, STATUS)
          values (41, 1, '1', '000099', 'JUNTA DO CARTER', 2, 5, 0, 'E');
        insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCRICAO, QTDE, VALORUNIT, DESCONTO, STATUS)
          values (41, 2, '1', '000099', 'PARAFUSO', 1, 5, 0, 'E');
        commit;
    )"));
    // With SomenteProduto set, the lines of CodProduto are listed with their full quantity: 2 x
    // 5,00 + 1 x 5,00 = 15,00. The settings must be in place before Prepare(), which builds the
    // pages.
    TqrRequisicaoEmerg unico;
    unico.PedidoID = 41;
    unico.SomenteProduto = true;
    unico.CodProduto = QStringLiteral("000099");
    const TReportDocument& sheet = unico.Prepare();
    ASSERT_GT(sheet.PageCount(), 0);
    EXPECT_EQ(Textos(sheet, "QRExpr1"), QStringList{QStringLiteral("15,00")});
    EXPECT_DOUBLE_EQ(unico.ValorRequisicao(), 15);
    // The free-text code prints the item's own description.
    QStringList descricoes = Textos(sheet, "QRDBText14");
    // Sorting keeps the check independent of the order in which the two lines are printed.
    descricoes.sort();
    EXPECT_EQ(descricoes, (QStringList{QStringLiteral("JUNTA DO CARTER"), QStringLiteral("PARAFUSO")}));

    // An order whose parts are all in stock prints no line and 0,00.
    Exec(QStringLiteral("update PRODUTOS set NESTOQATUAL = 50 where ACODPRODUTO in ('000010', 'ABC'); commit;"));
    TqrRequisicaoEmerg coberto;
    coberto.PedidoID = 40;
    const TReportDocument& vazio = coberto.Prepare();
    // A page must exist before the empty list below means anything: Textos() is also empty for a
    // report with no pages.
    ASSERT_GT(vazio.PageCount(), 0);
    EXPECT_TRUE(Textos(vazio, "qrdbCodigo").isEmpty());
    EXPECT_EQ(Textos(vazio, "QRExpr1"), QStringList{QStringLiteral("0,00")});
}

TEST_F(ReqEmergencialTest, ViewerListsThePeriodWithItsFilters)
{
    TfrmDlgVisualizarOS dialog;
    dialog.show();
    dialog.fmePeriodo->edtDataIni->setText(QStringLiteral("01/12/2026"));
    dialog.fmePeriodo->edtDataFin->setText(QStringLiteral("06/12/2026"));
    // Walks the dataset from the first row at each call, so it reads whatever the latest
    // btnOkClick() loaded.
    auto numeros = [&dialog] {
        QStringList lista;
        for (dialog.Pedidos.First(); !dialog.Pedidos.Eof(); dialog.Pedidos.Next())
            lista << dialog.Pedidos.FieldByName(QStringLiteral("NUMERO")).AsString();
        return lista;
    };
    // Both kinds, every state but cancelled, the whole end day, by number.
    Exec(QStringLiteral("insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO) values"
                        " (43, 303, 'R', 'C', '1', '2026-12-06 13:00:00'); commit;"));
    dialog.btnOkClick();
    EXPECT_EQ(numeros(), (QStringList{QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300"),
                                      QStringLiteral("301"), QStringLiteral("302")}));
    dialog.rgTipo->button(1)->setChecked(true);
    dialog.btnOkClick();
    EXPECT_EQ(numeros(), QStringList{QStringLiteral("100")});
    dialog.rgTipo->button(0)->setChecked(true);
    dialog.rgStatus->button(2)->setChecked(true);
    dialog.btnOkClick();
    EXPECT_EQ(numeros(), QStringList{QStringLiteral("302")});
    // The salesperson filters when chosen.
    dialog.rgTipo->button(2)->setChecked(true);
    // Kind and state go back to their widest choice first, so the salesperson alone narrows the
    // list.
    dialog.rgStatus->button(3)->setChecked(true);
    dialog.edtVendedor->setText(QStringLiteral("1"));
    dialog.btnOkClick();
    EXPECT_EQ(numeros(), QStringList{QStringLiteral("100")});
    // The client and the situation.
    dialog.edtVendedor->setText(QStringLiteral("0"));
    dialog.edtCliente->setText(QStringLiteral("12"));
    // Client 12 also owns 300 and 301, so it is situation 01 that leaves just 100. findData()
    // gives -1 for an unknown code, which would clear the selection instead of choosing a
    // situation.
    dialog.dlcbSituacoes->setCurrentIndex(dialog.dlcbSituacoes->findData(QStringLiteral("01")));
    dialog.btnOkClick();
    EXPECT_EQ(numeros(), QStringList{QStringLiteral("100")});
}

}  // namespace
