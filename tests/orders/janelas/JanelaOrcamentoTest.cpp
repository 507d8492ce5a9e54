#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include "core/config/Config.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/fmDlgStatus.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "tests/orders/janelas/ColunaNumeroItem.h"
#include "tests/orders/janelas/JanelasFixture.h"

class JanelaOrcamentoTest : public JanelasFixture {
protected:
    // A new quote of the demo's car "ABC1234" (its owner as the client), the focus on the code box.
    void NovoOrcamento(TfrmCadOrcamentos& form)
    {
        Mostrar(form);
        ASSERT_EQ(Foco(), form.edtOrcamento);
        Tecla(Qt::Key_F10);
        ASSERT_TRUE(form.Panel2->isVisible());
        form.edtPlaca->setFocus();
        Digitar(QStringLiteral("ABC1234"));
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(form.Controller().Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).AsInteger(), 1);
        form.edtCodProduto->setFocus();
    }

    // A line typed box after box, Enter moving on and launching it on the last box.
    static void Lancar(const QString& codigo, const QString& qtde, const QString& desconto = QString(),
                       const QString& tecnico = QString())
    {
        Digitar(codigo);
        Tecla(Qt::Key_Return);
        Digitar(qtde);
        Tecla(Qt::Key_Return);
        Digitar(desconto);
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Return);  // the price as the table gives it
        if (!tecnico.isEmpty()) {
            Digitar(tecnico);
            Tecla(Qt::Key_Return);
        }
    }

    // "product quantity discount" of every row.
    static QStringList Linhas(TfrmCadOrcamentos& form)
    {
        QStringList linhas;
        TDataSet& items = form.Controller().Items;
        items.CheckBrowseMode();
        for (items.First(); !items.Eof(); items.Next())
            linhas << QStringLiteral("%1 %2 %3")
                          .arg(items.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed())
                          .arg(items.FieldByName(QStringLiteral("QTDE")).AsFloat())
                          .arg(items.FieldByName(QStringLiteral("DESCONTO")).AsFloat());
        return linhas;
    }

    QStringList Mensagens()
    {
        QStringList textos;
        for (const TMessageRequest& mensagem : seam_.Seam().Messages())
            textos << mensagem.Text;
        return textos;
    }
};

// A stored order is reopened by its number: Enter or Tab leaving the box shows its header and items;
// a number of no order keeps the clerk in the box.
TEST_F(JanelaOrcamentoTest, TheNumberBoxLoadsTheOrderWhenLeft)
{
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(tecla == Qt::Key_Tab ? "Tab" : "Enter");
        TfrmCadOrcamentos form;
        Mostrar(form);
        ASSERT_EQ(Foco(), form.edtOrcamento);
        Digitar(QStringLiteral("99"));
        Tecla(tecla);
        ASSERT_FALSE(Mensagens().isEmpty());
        EXPECT_EQ(Mensagens().back(), QStringLiteral("Orcamento não cadastrado"));
        EXPECT_FALSE(form.Panel2->isVisible());
        EXPECT_EQ(Foco(), form.edtOrcamento);

        form.edtOrcamento->selectAll();
        Digitar(QStringLiteral("1"));
        Tecla(tecla);
        ASSERT_TRUE(form.Panel2->isVisible());
        EXPECT_EQ(form.edtOrcamento->text(), QStringLiteral("000001"));
        EXPECT_EQ(form.dbeNomeCliente->text(), QStringLiteral("JOÃO PEREIRA DA SILVA"));
        EXPECT_EQ(form.Controller().Items.RecordCount(), 3);
        EXPECT_EQ(Foco(), form.dbeSituacao);
        seam_->DropReplies();
    }
}

// F3 and the "..." button of the code box open the product search; the product chosen is on the line.
TEST_F(JanelaOrcamentoTest, TheProductSearchPutsTheChosenProductOnTheLine)
{
    TfrmCadOrcamentos form;
    NovoOrcamento(form);
    // The clerk searches by the description's start and takes the first product found.
    const auto escolher = [](const QString& texto) {
        return [texto](QDialog& dialogo) {
            ASSERT_TRUE(dialogo.isAncestorOf(Foco()));
            Tecla(Qt::Key_F3);
            Tecla(Qt::Key_A, Qt::ControlModifier);
            Digitar(texto);
            Tecla(Qt::Key_Return);
            Tecla(Qt::Key_Return);
        };
    };
    seam_->ReplyDialog(escolher(QStringLiteral("PASTILHA DE FREIO")));
    Tecla(Qt::Key_F3);
    ASSERT_TRUE(seam_->AllRepliesUsed());
    EXPECT_EQ(form.edtCodProduto->text(), QStringLiteral("000002"));
    EXPECT_EQ(form.edtDescricao->text(), QStringLiteral("PASTILHA DE FREIO DIANTEIRA"));
    EXPECT_EQ(Foco(), form.edtQtde);

    // F3 on the quantity: the wholesale quantity and the largest discount of the product.
    Tecla(Qt::Key_F3);
    ASSERT_FALSE(seam_->Messages().empty());
    EXPECT_TRUE(seam_->Messages().back().Text.startsWith(QStringLiteral("Qtde Atacado: "))) << seam_->Messages().back().Text.toStdString();
    EXPECT_TRUE(seam_->Messages().back().Text.contains(QStringLiteral("Desc Máx: ")));

    seam_->ReplyDialog(escolher(QStringLiteral("ÓLEO DE MOTOR")));
    QTest::mouseClick(form.spdFindProduto, Qt::LeftButton);
    EXPECT_EQ(form.edtCodProduto->text(), QStringLiteral("000003"));
    EXPECT_EQ(form.edtUnidade->text(), QStringLiteral("LT"));
}

// The code typed is padded to the shop's six digits; a fractional unit takes a fractional quantity,
// the discount its decimals; Enter on the last box launches the line, and Enter on "Lançar".
TEST_F(JanelaOrcamentoTest, TheEntryLineTakesCodesAndFractionsAsTyped)
{
    TfrmCadOrcamentos form;
    NovoOrcamento(form);
    Lancar(QStringLiteral("2"), QStringLiteral("1"));
    EXPECT_EQ(Linhas(form), QStringList{QStringLiteral("000002 1 0")});
    EXPECT_EQ(Foco(), form.edtCodProduto);

    Lancar(QStringLiteral("3"), QStringLiteral("4,5"), QStringLiteral("7,5"));
    EXPECT_EQ(Linhas(form), (QStringList{QStringLiteral("000002 1 0"), QStringLiteral("000003 4.5 7.5")}));

    // A service goes to its technician before it is launched.
    Digitar(QStringLiteral("4"));
    Tecla(Qt::Key_Return);
    Digitar(QStringLiteral("1,5"));
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Foco(), form.edtTecServico);
    EXPECT_EQ(form.Controller().Items.RecordCount(), 2);
    Digitar(QStringLiteral("2"));
    Tecla(Qt::Key_Tab);
    form.btnLancar->setFocus();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Linhas(form).value(2), QStringLiteral("000004 1.5 0"));
    form.Controller().Items.Locate(QStringLiteral("PRODUTO_ID"), QStringLiteral("000004"));
    EXPECT_EQ(form.Controller().Items.FieldByName(QStringLiteral("MECANICO_ID")).AsInteger(), 2);
    EXPECT_EQ(Foco(), form.edtCodProduto);
}

// Choosing the plate brings the vehicle's year, model and fuel into the order.
TEST_F(JanelaOrcamentoTest, ThePlateFillsTheOrdersVehicle)
{
    TfrmCadOrcamentos form;
    NovoOrcamento(form);
    TDataSet& pedido = form.Controller().Pedido;
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("ANO")).AsString(), QStringLiteral("2015/2016"));
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("MODELO")).AsString(), QStringLiteral("SEDAN 1.6"));
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("TIPO_COMBUSTIVEL")).AsString(), QStringLiteral("T"));
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("VEICULO_DESCR")).AsString(), QStringLiteral("SEDAN PRATA"));
    EXPECT_EQ(pedido.FieldByName(QStringLiteral("NUM_CHASSI")).AsString(), QStringLiteral("9BWZZZ377VT004251"));
}

// The frozen item number stays beside its own row however many lines there are.
TEST_F(JanelaOrcamentoTest, TheFrozenItemNumberStaysWithItsRow)
{
    TfrmCadOrcamentos form;
    NovoOrcamento(form);
    for (int linha = 1; linha <= 14; ++linha)
        Lancar(QString::number(100 + linha), QStringLiteral("1"));
    ASSERT_EQ(form.Controller().Items.RecordCount(), 14);
    ExpectNumeroItemAoLado(form);
}

// The header's boxes search with F3; the client's box is reached by Tab.
TEST_F(JanelaOrcamentoTest, F3SearchesInTheHeaderBoxes)
{
    TfrmCadOrcamentos form;
    Mostrar(form);
    Tecla(Qt::Key_F10);
    const struct {
        const char* caixa;
        const char* dialogo;
    } casos[] = {
        {"dbeSituacao", "TfrmDlgPesquisaSituacoes"},   {"dbeVendedor", "TfrmDlgPesquisaVendedor"},
        {"dbeCliente", "TfrmDlgPesquisaCliente"},     {"edtPlaca", "TfrmDlgPesquisaVeiculos"},
        {"dbeCodMecanico", "TfrmDlgPesquisaMecanico"}, {"dlcbMecanico", "TfrmDlgPesquisaMecanico"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caixa);
        auto* caixa = form.findChild<QWidget*>(QLatin1String(caso.caixa));
        ASSERT_NE(caixa, nullptr);
        caixa->setFocus();
        const size_t antes = seam_->Dialogs().size();
        Tecla(Qt::Key_F3);
        ASSERT_EQ(seam_->Dialogs().size(), antes + 1);
        EXPECT_EQ(seam_->Dialogs().back().Class, QLatin1String(caso.dialogo));
    }
    form.dbeVendedor->setFocus();
    for (int passo = 0; passo < 4 && Foco() != form.dbeCliente; ++passo)
        Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), form.dbeCliente);
}

// Closing the window with lines not saved asks first; "Não" keeps the window and its lines.
TEST_F(JanelaOrcamentoTest, ClosingWithLinesNotSavedAsks)
{
    auto* form = new TfrmCadOrcamentos;
    QPointer<TfrmCadOrcamentos> janela(form);
    NovoOrcamento(*form);
    Lancar(QStringLiteral("1"), QStringLiteral("2"));
    seam_->ReplyMessage(QMessageBox::No);
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(janela.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(seam_->Messages().back().Title, QStringLiteral("Cancelar alterações"));
    EXPECT_EQ(form->Controller().Items.RecordCount(), 1);

    seam_->ReplyMessage(QMessageBox::Yes);
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from pedidos")), QStringLiteral("10"));
}

// What the window shows: money in the grid with two decimals, the state in its colour, the whole
// name of the inspection technician, "&Novo (F10)" also by Alt+N.
TEST_F(JanelaOrcamentoTest, TheWindowShowsTheOrderAsTheShopReadsIt)
{
    TfrmCadOrcamentos form;
    Mostrar(form);
    Digitar(QStringLiteral("1"));
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(form.Panel2->isVisible());
    QAbstractItemModel* grade = form.dbgItems->model();
    const auto coluna = [&](const QString& titulo) {
        for (int c = 0; c < grade->columnCount(); ++c)
            if (grade->headerData(c, Qt::Horizontal).toString() == titulo)
                return c;
        return -1;
    };
    EXPECT_EQ(grade->index(1, coluna(QStringLiteral("Preco Unit."))).data().toString(), QStringLiteral("119,00"));
    EXPECT_EQ(grade->index(1, coluna(QStringLiteral("Vr_Desc."))).data().toString(), QStringLiteral("11,90"));
    EXPECT_EQ(grade->index(0, coluna(QStringLiteral("Total"))).data().toString(), QStringLiteral("29,90"));
    EXPECT_EQ(form.edtStatus->palette().color(QPalette::Text), QColor(Qt::black));

    const QString tecnico = form.dlcbMecanico->currentText();
    EXPECT_EQ(tecnico, QStringLiteral("1 - ANTÔNIO MARCOS RIBEIRO"));
    QStyleOptionComboBox opcao;
    opcao.initFrom(form.dlcbMecanico);
    const QRect texto = form.dlcbMecanico->style()->subControlRect(QStyle::CC_ComboBox, &opcao,
                                                                    QStyle::SC_ComboBoxEditField, form.dlcbMecanico);
    EXPECT_LE(form.dlcbMecanico->fontMetrics().horizontalAdvance(tecnico), texto.width());

    // The cancelled quote in red; Alt+N starts a new quote.
    form.edtOrcamento->setFocus();
    form.edtOrcamento->selectAll();
    Digitar(QStringLiteral("3"));
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(form.edtStatus->palette().color(QPalette::Text), QColor(Qt::red));
    Tecla(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(form.edtOrcamento->text(), QStringLiteral("(Auto)"));
}

// The plate's check runs under the wait "Aguarde enquanto o sistema verifica a situação do veiculo!".
TEST_F(JanelaOrcamentoTest, ThePlatesCheckShowsItsWait)
{
    Executar(QStringLiteral("update TABPARAM set CONTROLAR_CREDITO = 'T'; commit;"));
    Config().Load();
    TfrmCadOrcamentos form;
    Mostrar(form);
    Tecla(Qt::Key_F10);
    QString aguarde;
    // The owner of the car is in arrears: the check asks whether to go on, with the wait in sight.
    seam_->ReplyDialog([&aguarde](QDialog& dialogo) {
        for (QWidget* janela : QApplication::topLevelWidgets())
            if (auto* status = qobject_cast<TfrmDlgStatus*>(janela); status && status->isVisible())
                aguarde = status->Label1->text();
        dialogo.reject();
    });
    form.edtPlaca->setFocus();
    Digitar(QStringLiteral("BRA2E19"));
    Tecla(Qt::Key_Tab);
    EXPECT_TRUE(seam_->AllRepliesUsed());
    EXPECT_EQ(aguarde, QStringLiteral("Aguarde enquanto o sistema verifica a situação do veiculo!"));
    for (QWidget* janela : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfrmDlgStatus*>(janela) && janela->isVisible());
}
