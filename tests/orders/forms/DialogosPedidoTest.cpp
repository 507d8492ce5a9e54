/*
 * Drives the order dialogs through a scripted modal seam: the reason for deleting an item,
 * cancelling an item by number, the choice for an unregistered vehicle and the picker of quote
 * templates. Replies are queued before the call that opens the dialog; the queued callback fills
 * in the controls and clicks a button while the dialog is open, and results and recorded messages
 * are checked once the call returns. The template tests rest on the rows written by SetUp, and the
 * typing test sends key events to the memos without running a modal dialog.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QTest>

#include "orders/forms/CadOrcamentosCabecalho.h"
#include "orders/forms/MemoMaiusculo.h"
#include "orders/forms/fmDlgAbrirModelo.h"
#include "orders/forms/fmDlgCancelarItem.h"
#include "orders/forms/fmDlgMsgVeiculoNaoCadastrado.h"
#include "orders/forms/fmDlgObterMotivo.h"
#include "platform/data/IBQuery.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/main/uVD_Dialogs.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"

namespace {

// Both dialogs that ask for a reason, for deleting and for cancelling, are held to these same two
// texts.
const QString kMotivoInvalido = QStringLiteral("Informe um motivo entre 10 e 80 caracteres e tente novamente");
const QString kConfirmacao = QStringLiteral("Tem certeza que deseja realizar esta operação?");

// Two brake templates and an oil change; the rear brake has only the service.
class DialogosPedidoTest : public CadOrcamentosFixture {
protected:
    void SetUp() override
    {
        CadOrcamentosFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Services have TIPOPRODUTO '2' and parts '1', and only P123 has a maker. Template 1 lists
        // its part before its service, so the services-first order expected later cannot come from
        // the order of insertion. The commit at the end lets queries in other transactions see the
        // rows.
        Exec(QStringLiteral(R"(
            insert into FORNECEDOR (ACODFORNECEDOR, ARAZAOSOCIAL) values (3, 'FREIOS BRASIL LTDA');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO, FABRICANTE_ID)
              values ('1', 901, 'UN', 'P123', 'PASTILHA DIANTEIRA', 1234.5, '1', 3);
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('1', 902, 'UN', 'S900', 'MAO DE OBRA FREIO', 80, '2');
            insert into PRODUTOS (ACODEMPRESA, ID, AUNIDADE, ACODPRODUTO, ADESCRICAO, NPRECOVENDA, TIPOPRODUTO)
              values ('1', 903, 'UN', 'P456', 'OLEO 5W30', 45.9, '1');
            insert into ORCAMENTOS_MODELOS (ID, ADESCRICAO) values (1, 'FREIO DIANTEIRO');
            insert into ORCAMENTOS_MODELOS (ID, ADESCRICAO) values (2, 'FREIO TRASEIRO');
            insert into ORCAMENTOS_MODELOS (ID, ADESCRICAO) values (3, 'TROCA DE OLEO');
            insert into ORCAMENTOS_MODELOS_ITEMS (ID, ORCAMENTO_MODELO_ID, ACODPRODUTO, NQTDE) values (1, 1, 'P123', 2);
            insert into ORCAMENTOS_MODELOS_ITEMS (ID, ORCAMENTO_MODELO_ID, ACODPRODUTO, NQTDE) values (2, 1, 'S900', 1);
            insert into ORCAMENTOS_MODELOS_ITEMS (ID, ORCAMENTO_MODELO_ID, ACODPRODUTO, NQTDE) values (3, 2, 'S900', 1);
            insert into ORCAMENTOS_MODELOS_ITEMS (ID, ORCAMENTO_MODELO_ID, ACODPRODUTO, NQTDE) values (4, 3, 'P456', 4);
            commit;
        )"));
    }

    // Walks the whole set and returns one column as text, or an empty list when the set is closed.
    // It leaves the cursor past the last row, so a test that reads a field afterwards must first
    // move to a row.
    static QStringList Coluna(TDataSet& dataSet, const QString& campo)
    {
        QStringList valores;
        if (!dataSet.Active())
            return valores;
        dataSet.First();
        while (!dataSet.Eof()) {
            valores << dataSet.FieldByName(campo).AsString();
            dataSet.Next();
        }
        return valores;
    }
};

TEST_F(DialogosPedidoTest, ReasonForDeletingAnItem)
{
    // Both limits are tried from each side: 9 and 81 characters are refused, 10 and 80 accepted. A
    // line break counts as one character, so "ABCD\nEFGHI" is 4 + 1 + 5 = 10 and passes.
    const struct {
        QString motivo;
        bool aceito;
    } casos[] = {
        {QStringLiteral("123456789"), false},
        {QStringLiteral("1234567890"), true},
        {QString(81, QLatin1Char('A')), false},
        {QString(80, QLatin1Char('A')), true},
        {QStringLiteral("ABCD\nEFGH"), false},  // nine with the line break
        {QStringLiteral("ABCD\nEFGHI"), true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.motivo.toStdString());
        TModalSeamScope seam;
        // Runs while Execute has the dialog open. The case is captured by reference, which holds
        // because it outlives the call.
        seam->ReplyDialog([&](QDialog& aberto) {
            auto& dialogo = dynamic_cast<TfrmDlgObterMotivo&>(aberto);
            EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Excluir item 3"));
            dialogo.memMotivo->setPlainText(caso.motivo);
            dialogo.btnOk->Click();
        });
        // The question is answered only for an accepted reason; a refused one must end in errors_
        // without asking anything.
        if (caso.aceito)
            seam->ReplyMessage(QMessageBox::Yes);
        // The list belongs to the fixture and would still hold the error of the case before.
        errors_.clear();
        // Starts with an old text, so a refusal is seen to empty the caller's string and not
        // merely to leave it alone.
        QString motivo = QStringLiteral("anterior");
        EXPECT_EQ(TfrmDlgObterMotivo::Execute(motivo, QStringLiteral("Excluir item 3")), caso.aceito);
        EXPECT_EQ(motivo, caso.aceito ? caso.motivo : QString());
        if (caso.aceito) {
            EXPECT_TRUE(errors_.isEmpty());
            // Fatal on purpose, since the checks after it index the first message.
            ASSERT_EQ(seam->Messages().size(), 1u);
            EXPECT_EQ(seam->Messages()[0].Text, kConfirmacao);
            EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Exclusão de item"));
            EXPECT_EQ(seam->Messages()[0].DefaultButton, QMessageBox::No);
        } else {
            EXPECT_EQ(errors_, QStringList{kMotivoInvalido});
            EXPECT_TRUE(seam->Messages().empty());
        }
    }
    // "No" to the confirmation keeps the dialog open.
    TModalSeamScope seam;
    seam->ReplyDialog([](QDialog& aberto) {
        auto& dialogo = dynamic_cast<TfrmDlgObterMotivo&>(aberto);
        dialogo.memMotivo->setPlainText(QStringLiteral("PECA ERRADA"));
        dialogo.btnOk->Click();
        // Still mrNone after the click: answering "No" gave the dialog no result to close with.
        EXPECT_EQ(dialogo.ModalResult(), mrNone);
    });
    seam->ReplyMessage(QMessageBox::No);
    QString motivo;
    // Called without a title, so the dialog shows its default one, checked below.
    EXPECT_FALSE(TfrmDlgObterMotivo::Execute(motivo));
    EXPECT_EQ(seam->Dialogs().at(0).Title, QStringLiteral("Informe o Motivo..."));
}

// Typed in capitals, and no further than the 80 characters a reason may have, typed or pasted.
TEST_F(DialogosPedidoTest, TypedReasonsBecomeCapitalsUpToTheirLimit)
{
    // The character travels as the event's text with an unknown key code, so the memo has to work
    // from the text. sendEvent returns only after the event is handled, so an event on the stack
    // is enough.
    const auto digitar = [](QWidget* memo, const QString& texto) {
        for (const QChar c : texto) {
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(memo, &tecla);
        }
    };
    TfrmDlgObterMotivo excluir;
    digitar(excluir.memMotivo, QString::fromUtf8("peça ok"));
    // The two memos differ on "ç": this one leaves it small, while the cancelling dialog below
    // turns it into "Ç".
    EXPECT_EQ(excluir.memMotivo->toPlainText(), QString::fromUtf8("PEçA OK"));
    TfrmDlgCancelarItem cancelar;
    digitar(cancelar.memMotivo, QString::fromUtf8("peça ok"));
    EXPECT_EQ(cancelar.memMotivo->toPlainText(), QString::fromUtf8("PEÇA OK"));

    for (TMemoMaiusculo* memo : {excluir.memMotivo, cancelar.memMotivo}) {
        memo->clear();
        digitar(memo, QString(90, u'a'));
        EXPECT_EQ(memo->toPlainText(), QString(80, u'A'));
        // Takes the memo from 80 to 79 characters, which leaves room for one. Of the pasted "peca
        // trocada" only the "p" fits, and it stays small because pasting does not raise letters
        // the way typing does.
        QTest::keyClick(memo, Qt::Key_Backspace);
        QApplication::clipboard()->setText(QStringLiteral("peca trocada"));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(memo->toPlainText(), QString(79, u'A') + u'p');
        // With all the text selected, typing replaces it. The limit must therefore not refuse a
        // key just because the memo is full.
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        digitar(memo, QStringLiteral("motivo"));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("MOTIVO"));
    }
}

TEST_F(DialogosPedidoTest, CancellingAnItem)
{
    // The upper limit is the 5 passed to Execute below, so 0 and 6 are refused and 5 is accepted.
    // An empty reason passes where none is asked for; where one is, nine characters are refused as
    // in the deletion dialog.
    const struct {
        const char* numero;
        bool pedirMotivo;
        QString motivo;
        QString aviso;  // empty: accepted
    } casos[] = {
        {"0", false, QString(), QStringLiteral("O número do item deve ser um número entre 1 e 5")},
        {"6", false, QString(), QStringLiteral("O número do item deve ser um número entre 1 e 5")},
        {"5", false, QString(), QString()},
        {"3", true, QStringLiteral("123456789"), kMotivoInvalido},
        {"3", true, QStringLiteral("CLIENTE DESISTIU"), QString()},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.numero);
        TModalSeamScope seam;
        seam->ReplyDialog([&](QDialog& aberto) {
            auto& dialogo = dynamic_cast<TfrmDlgCancelarItem&>(aberto);
            // isVisibleTo tells whether the memo would show along with its dialog, so the answer
            // does not depend on the dialog being on screen.
            EXPECT_EQ(dialogo.memMotivo->isVisibleTo(&dialogo), caso.pedirMotivo);
            EXPECT_EQ(dialogo.edtNumItem->text(), QStringLiteral("000"));
            dialogo.edtNumItem->setText(QLatin1String(caso.numero));
            dialogo.memMotivo->setPlainText(caso.motivo);
            dialogo.btnOk->Click();
        });
        const bool aceito = caso.aviso.isEmpty();
        // A refusal also shows a message, but only the confirmation needs a scripted answer.
        if (aceito)
            seam->ReplyMessage(QMessageBox::Yes);
        int numero = 0;
        QString motivo = QStringLiteral("anterior");
        EXPECT_EQ(TfrmDlgCancelarItem::Execute(numero, motivo, 5, caso.pedirMotivo), aceito);
        // One message in either case: a refusal is shown as a warning box here, not through
        // errors_, and the confirmation is then never asked.
        ASSERT_EQ(seam->Messages().size(), 1u);
        const TMessageRequest& mensagem = seam->Messages()[0];
        if (aceito) {
            EXPECT_EQ(mensagem.Text, kConfirmacao);
            EXPECT_EQ(mensagem.Title, QStringLiteral("Cancelamento de item"));
            EXPECT_EQ(numero, QString::fromLatin1(caso.numero).toInt());
            EXPECT_EQ(motivo, caso.motivo);
        } else {
            EXPECT_EQ(mensagem.Text, caso.aviso);
            EXPECT_EQ(mensagem.Title, QStringLiteral("Cancelar item"));
            EXPECT_EQ(mensagem.Icon, QMessageBox::Warning);
            // After a refusal the number is still 0 and the old "anterior" is gone, so the caller
            // gets nothing to act on.
            EXPECT_EQ(numero, 0);
            EXPECT_TRUE(motivo.isEmpty());
        }
    }
}

TEST_F(DialogosPedidoTest, VehicleNotRegisteredChoices)
{
    // Registering gives 1 and the temporary vehicle gives 2. The variable starts at 7, which
    // neither button gives, so the cancel case proves that it is left untouched; a caller must
    // test the returned bool before reading the option.
    const struct {
        const char* botao;
        bool resultado;
        int opcao;
    } casos[] = {
        {"btnCadastrar", true, 1},
        {"btnTemporario", true, 2},
        {"btnCancelar", false, 7},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.botao);
        TModalSeamScope seam;
        seam->ReplyDialog([&](QDialog& aberto) {
            aberto.findChild<TkwButton*>(QLatin1String(caso.botao))->Click();
        });
        int opcao = 7;
        EXPECT_EQ(TfrmDlgMsgVeiculoNaoCadastrado::Execute(opcao), caso.resultado);
        EXPECT_EQ(opcao, caso.opcao);
    }
}

TEST_F(DialogosPedidoTest, QuoteWithoutPlateOffersTheTemporaryVehicle)
{
    // A new order has to exist before its plate can be cleared, and the header object works on
    // this same form.
    TCustomCadOrcamentosController form;
    form.Abrir();
    form.Novo();
    TCadOrcamentosCabecalho cabecalho(form);
    form.Pedido.FieldByName(QStringLiteral("PLACA")).Clear();
    TModalSeamScope seam;
    seam->ReplyDialog([](QDialog& aberto) {
        dynamic_cast<TfrmDlgMsgVeiculoNaoCadastrado&>(aberto).btnTemporario->Click();
    });
    // Leaving the plate field is what opens the dialog, so the reply had to be queued before this
    // call.
    cabecalho.PlacaSaida();
    ASSERT_FALSE(seam->Dialogs().empty());
    EXPECT_EQ(seam->Dialogs()[0].Name, QStringLiteral("frmDlgMsgVeiculoNaoCadastrado"));
    // Choosing the temporary vehicle writes this fixed plate into the order.
    EXPECT_EQ(form.Pedido.FieldByName(QStringLiteral("PLACA")).AsString(), QStringLiteral("XXX9999"));
}

TEST_F(DialogosPedidoTest, TemplatesByNumberOrDescription)
{
    // Used without being shown: building the dialog already fills the template list, while the
    // item list is still closed.
    TfrmDlgAbrirModelo dialogo;
    EXPECT_EQ(Coluna(dialogo.Modelos(), QStringLiteral("ADESCRICAO")),
              QStringList({QStringLiteral("FREIO DIANTEIRO"), QStringLiteral("FREIO TRASEIRO"),
                           QStringLiteral("TROCA DE OLEO")}));
    EXPECT_FALSE(dialogo.ModelosItens().Active());

    // Real key clicks, so the capitals and the filter both come from typing. "FREI" keeps the two
    // brake templates and drops TROCA DE OLEO.
    QTest::keyClicks(dialogo.edtDescr, QStringLiteral("frei"));
    EXPECT_EQ(dialogo.edtDescr->text(), QStringLiteral("FREI"));
    EXPECT_EQ(Coluna(dialogo.Modelos(), QStringLiteral("ADESCRICAO")),
              QStringList({QStringLiteral("FREIO DIANTEIRO"), QStringLiteral("FREIO TRASEIRO")}));
    // An empty code with a description typed keeps the description's list.
    dialogo.edtCodigoExit();
    EXPECT_EQ(Coluna(dialogo.Modelos(), QStringLiteral("ID")).size(), 2);

    // Setting the text does not move the focus, so the exit handler is called by hand. The number
    // 1 finds the template, brings its description into the other field and shows as "001".
    dialogo.edtCodigo->setText(QStringLiteral("1"));
    dialogo.edtCodigoExit();
    EXPECT_EQ(dialogo.edtDescr->text(), QStringLiteral("FREIO DIANTEIRO"));
    EXPECT_EQ(Coluna(dialogo.Modelos(), QStringLiteral("ID")), QStringList{QStringLiteral("001")});
    // Services before parts.
    EXPECT_EQ(Coluna(dialogo.ModelosItens(), QStringLiteral("ITEM")),
              QStringList({QStringLiteral("S900"), QStringLiteral("P123")}));
    // Coluna left the cursor past the end. The last row is P123, the one product with a maker and
    // with a price large enough to show the thousands separator: 1234.5 reads "1.234,50".
    dialogo.ModelosItens().Last();
    EXPECT_EQ(dialogo.ModelosItens().FieldByName(QStringLiteral("FABRICANTE")).AsString(),
              QStringLiteral("FREIOS BRASIL LTDA"));
    EXPECT_EQ(dialogo.ModelosItens().FieldByName(QStringLiteral("PRECO_VENDA")).DisplayText(),
              QStringLiteral("1.234,50"));

    dialogo.edtCodigo->clear();
    dialogo.edtDescr->clear();
    dialogo.edtCodigoExit();
    EXPECT_EQ(Coluna(dialogo.Modelos(), QStringLiteral("ID")).size(), 3);
    EXPECT_FALSE(dialogo.ModelosItens().Active());
    // The description does not stay empty: after the full list is back it holds the text of the
    // first template.
    EXPECT_EQ(dialogo.edtDescr->text(), QStringLiteral("FREIO DIANTEIRO"));
}

TEST_F(DialogosPedidoTest, OpenModeloOrcamentoReturnsTheTemplateAndItems)
{
    RegisterAbrirModelo();
    const struct {
        bool todos;
        QList<int> linhas;
        QStringList itens;
    } casos[] = {
        {false, {1}, {QStringLiteral("P123")}},
        {true, {}, {QStringLiteral("S900"), QStringLiteral("P123")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.todos);
        TModalSeamScope seam;
        seam->ReplyDialog([&](QDialog& aberto) {
            auto& dialogo = dynamic_cast<TfrmDlgAbrirModelo&>(aberto);
            // The code has to be looked up first, because that is what fills the item grid with
            // rows to select.
            dialogo.edtCodigo->setText(QStringLiteral("1"));
            dialogo.edtCodigoExit();
            // A click on the row, as the clerk picks one item.
            for (int linha : caso.linhas)
                dialogo.dbgItens->selectionModel()->select(dialogo.dbgItens->model()->index(linha, 0),
                                                          QItemSelectionModel::ClearAndSelect
                                                              | QItemSelectionModel::Rows);
            dialogo.chkLancarTodos->setChecked(caso.todos);
            dialogo.btnOk->Click();
        });
        QStringList itens;
        int idModelo = 0;
        EXPECT_TRUE(OpenModeloOrcamento(itens, idModelo));
        EXPECT_EQ(idModelo, 1);
        EXPECT_EQ(itens, caso.itens);
    }
    // No reply is queued this time, so the dialog is never accepted and the list must come back
    // empty.
    TModalSeamScope seam;
    QStringList itens;
    int idModelo = 0;
    EXPECT_FALSE(OpenModeloOrcamento(itens, idModelo));
    EXPECT_TRUE(itens.isEmpty());
}

}  // namespace
