/*
 * Provides the shared ground for the order form tests: a service-order variant of the controller,
 * a fixture that seeds the shop and fills datasets, and a fixture that drives real windows by keys
 * and clicks. CadOrcamentosFixture extends the orders' database with counters, a stored service
 * order and a trigger that refuses one product, then offers helpers that write through the form's
 * datasets and others that read the tables back as strings. The window fixture builds on it and
 * reuses the same message recorder to answer dialogs. Ids, numbers and texts seeded here are
 * repeated literally in the tests.
 */
#pragma once

#include <QApplication>
#include <QDialog>
#include <QDateTime>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include "core/numbering/Sequencias.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "tests/orders/OrdersFixture.h"

// A service-order variant as the service-order forms make it: kind "R", its own counter and
// title, service-order mode from the new record on.
class TOrdemServicoTeste : public TCustomCadOrcamentosController {
public:
    TOrdemServicoTeste() { ModoOrcamento = false; }
    QString GetTipoPedido() const override { return QStringLiteral("R"); }
    QString GetTitulo() const override { return QStringLiteral("ORDEM DE SERVIÇO"); }
    int GetNextNumero() override
    {
        // Uses the form's own database and transaction. With the counter seeded at 299 the first
        // call yields 300.
        return TSequencias(Database(), Transaction()).NextNumeroCompartilhado(QStringLiteral("ult_service_os"), 1);
    }
    void PedidoNewRecord(TDataSet& dataSet) override
    {
        // The base goes first because it fills the record with the defaults of a quote; the two
        // lines after it then override the kind and the mode. In the reverse order the base could
        // put the quote's values back.
        TCustomCadOrcamentosController::PedidoNewRecord(dataSet);
        dataSet.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("R"));
        ModoOrcamento = false;
    }
};

// The orders' shop with the counters, a second payment form, a stored service order 300 (id 5) of
// two goods and a service, and a failing product: inserting an item of product "FALHA" is refused
// by the database, as any row the provider cannot write.
class CadOrcamentosFixture : public OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        // An ASSERT that failed in the base setup returned from that function alone; without this
        // check the script would run on an incomplete database.
        if (HasFatalFailure())
            return;
        // The counters stand one below the next number: 41 leads to quote 42 and 299 to service
        // order 300. Item 2 of order 5 has a stored MOTIVO_CANCELAMENTO, which the deletion test
        // finds in the log. The trigger body contains semicolons, so the statement terminator is
        // switched to ^ around it and back afterwards. The trigger fires before insert, so rows of
        // other products and updates pass unhindered.
        Exec(QStringLiteral(R"(
            insert into ULTIMOS_NUMEROS (ACODEMPRESA, ULT_SERVICE_ORCAMENTO, ULT_SERVICE_OS) values ('1', 41, 299);
            insert into FORMAS_PGTO (CODIGO, DESCRICAO) values ('05', 'CARTAO');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE,
                VENDEDOR_ID, MECANICO_ID, SITUACAO, PLACA, FORMAPGTO, VALORPEDIDO, NVALORBRUTO, TIPONOTA,
                ACODNATOPE, FATURADO, DOMICILIO, NVALORCREDITO, ESTACAO_ID, IND_PRES, IND_INTERMED)
              values (5, 300, 'R', 'A', '1', '2026-12-10 08:00:00', 12, 'JOSE DA SILVA', 1, 7, '01', 'ABC1234',
                '00', 300, 300, 'N', '5102', 'F', 'F', 0, 1, '1', '0');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, VR_DESCONTO, STATUS, AUNIDADE, DATAINCLUSAO, MOTIVO_CANCELAMENTO)
              values (5, 1, '1', '000010', 'FILTRO DE OLEO', 2, 25.5, 0, 0, 'E', 'UN', '2026-12-10 08:01:00', null);
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, VR_DESCONTO, STATUS, AUNIDADE, DATAINCLUSAO, MOTIVO_CANCELAMENTO)
              values (5, 2, '1', 'ABC', 'PASTILHA DE FREIO', 1, 80, 0, 0, 'E', 'JG', '2026-12-10 08:02:00', 'SEM ESTOQUE');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, VR_DESCONTO, STATUS, AUNIDADE, DATAINCLUSAO)
              values (5, 3, '1', 'SRV1', 'MAO DE OBRA', 1, 143, 0, 0, 'E', 'UN', '2026-12-10 08:03:00');
            update PEDIDOS set TIPONOTA = 'N', ACODNATOPE = '5102', FATURADO = 'F', DOMICILIO = 'F', NVALORCREDITO = 0,
              ESTACAO_ID = 1 where ID = 1;
            update CLIENTE set AFONE = '(85) 3333-4444' where ACODCLIENTE = 12;
            update PEDIDOS set ODOMETRO = '35120' where ID = 5;
            insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (1, 'PASSEIO');
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, DESCR_VEICULO, TIPO_COMBUSTIVEL, COR, ANO)
              values (1, 12, 1, 'ABC1234', 'GOL', 'GOL 1.0', 'G', 'PRATA', '2015');
            create exception E_ITEM_RECUSADO 'Item recusado pelo banco';
            commit;
            set term ^ ;
            create trigger TESTE_ITEM_RECUSADO for ITEMSPEDIDO active before insert position 10 as
            begin
              if (new.PRODUTO_ID = 'FALHA') then exception E_ITEM_RECUSADO;
            end^
            set term ; ^
            commit;
        )"));
    }

    // An item line as the item entry launches it.
    static void AddItem(TCustomCadOrcamentosController& form, const QString& produto, double qtde, double valor,
                        const QString& tipoProduto, const QString& status = QStringLiteral("E"))
    {
        TDataSet& items = form.Items;
        // Asked for before Append, while no half-filled row is open in the dataset.
        const int itemId = form.GetProximoItemId();
        items.Append();
        items.FieldByName(QStringLiteral("ITEM_ID")).SetAsInteger(itemId);
        items.FieldByName(QStringLiteral("ACODEMPRESA")).SetAsString(QStringLiteral("1"));
        items.FieldByName(QStringLiteral("PRODUTO_ID")).SetAsString(produto);
        items.FieldByName(QStringLiteral("DESCR_SERVICO")).SetAsString(QStringLiteral("ITEM ") + produto);
        items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(qtde);
        items.FieldByName(QStringLiteral("VALORUNIT")).SetAsFloat(valor);
        // Launched without a discount; tests that need one edit the row afterwards.
        items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(0);
        items.FieldByName(QStringLiteral("VR_DESCONTO")).SetAsFloat(0);
        items.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO")).SetAsString(QStringLiteral("D"));
        // "E" unless the caller says otherwise; tests pass another state to see how it is counted.
        items.FieldByName(QStringLiteral("STATUS")).SetAsString(status);
        items.FieldByName(QStringLiteral("AUNIDADE")).SetAsString(QStringLiteral("UN"));
        // The tests pass "1" for goods and "3" for the service SRV1. The queue expectations depend
        // on that difference.
        items.FieldByName(QStringLiteral("TIPOPRODUTO")).SetAsString(tipoProduto);
        items.FieldByName(QStringLiteral("DATAINCLUSAO")).SetAsDateTime(QDateTime::currentDateTime());
        // Ends the insert, so the row counts in totals and can be located by its id.
        items.Post();
    }

    // A new order's header as the header entry fills it.
    static void PreencherCabecalho(TCustomCadOrcamentosController& form)
    {
        // Writes straight into the fields without Edit or Post, so the form must already be in a
        // new record: call Novo first. The header stays in that open state until the form saves
        // it.
        TDataSet& pedido = form.Pedido;
        // Client 12, seller 1, mechanic 7 and situation 01 are rows of the test shop; their names
        // turn up in the journal texts.
        pedido.FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(12);
        pedido.FieldByName(QStringLiteral("NOMECLIENTE")).SetAsString(QStringLiteral("JOSE DA SILVA"));
        pedido.FieldByName(QStringLiteral("VENDEDOR_ID")).SetAsInteger(1);
        pedido.FieldByName(QStringLiteral("MECANICO_ID")).SetAsInteger(7);
        pedido.FieldByName(QStringLiteral("SITUACAO")).SetAsString(QStringLiteral("01"));
        pedido.FieldByName(QStringLiteral("PLACA")).SetAsString(QStringLiteral("ABC1234"));
        pedido.FieldByName(QStringLiteral("ODOMETRO")).SetAsString(QStringLiteral("35120"));
        // The client's phone as choosing the client shows it.
        pedido.FieldByName(QStringLiteral("AFONE")).SetAsString(QStringLiteral("(85) 3333-4444"));
    }

    bool LocateItem(TCustomCadOrcamentosController& form, int itemId)
    {
        // Moves the dataset's cursor to the item, so that a following Edit or Delete hits it. It
        // returns false when there is no such item, which is why callers assert it.
        return form.Items.Locate(QStringLiteral("ITEM_ID"), itemId);
    }

    QStringList Journal(int pedidoId) const
    {
        // ROW_ID gives the order of writing, so tests can compare the list position by position.
        // No rows means an empty list.
        return Column(QStringLiteral("select OBSERVACOES from PEDIDOS_HIST where PEDIDO_ID = %1 order by ROW_ID").arg(pedidoId));
    }

    // Queue rows of an order as "item:product:qty:tipo:op_type:status".
    QStringList Fila(int pedidoId) const
    {
        // In SQL a null operand makes the whole concatenation null, hence the coalesce on the two
        // columns that a row without an item leaves empty. The cast shows a quantity of 2 as "2",
        // without decimals.
        return Column(QStringLiteral(
            "select coalesce(ITEM_ID, 0) || ':' || coalesce(ACODPRODUTO, '') || ':' || cast(QTDE as integer) || ':' "
            "|| TIPO || ':' || OP_TYPE || ':' || STATUS from TBL_ITENS_SEPARACAO where PEDIDO_ID = %1 order by ID").arg(pedidoId));
    }

    // Records message boxes and dialogs for the whole test and answers them from a script.
    // Messages pile up, so a test with several steps compares counts or opens a scope of its own.
    TModalSeamScope seam_;
};

// The real window offscreen, driven as a clerk drives it: keys and clicks.
class CadOrcamentosJanelaFixture : public CadOrcamentosFixture {
protected:
    // At the largest station window, where the whole tool bar shows.
    static void Mostrar(QWidget& janela)
    {
        janela.resize(1366, 728);
        janela.show();
        // Qt gives keyboard focus to widgets of the active window, so without this the keys sent
        // by the tests could miss their box.
        QApplication::setActiveWindow(&janela);
        // Lets the pending show, resize and activation events run before the test goes on.
        QCoreApplication::processEvents();
    }
    // Types into a box as the clerk does: focus, the keys, then Tab away.
    static void Digitar(QWidget* campo, const QString& texto)
    {
        campo->setFocus();
        // In a line edit the old content is selected, so the typed text replaces it. Other widgets
        // get the keys on top of what they hold.
        if (auto* edit = qobject_cast<QLineEdit*>(campo))
            edit->selectAll();
        QTest::keyClicks(campo, texto);
        // Leaving the box matters as much as typing: handlers tied to the end of editing or to the
        // loss of focus run here.
        QTest::keyClick(campo, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // The next "Input" dialog answered with a number typed and Ok clicked.
    void ResponderNumero(const QString& valor)
    {
        // Must be called before the action that opens the dialog, since it just queues the answer.
        // The text is captured by value because the handler runs after this method has returned.
        seam_->ReplyDialog([valor](QDialog& dialog) {
            auto* edit = dialog.findChild<TkwEdit*>(QStringLiteral("edtValor"));
            // Stops the handler, not the test function, when the dialog has no such box.
            ASSERT_TRUE(edit);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, valor);
            QTest::mouseClick(dialog.findChild<TkwButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
        });
    }
};
