#include <QAbstractButton>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "orders/listas/fmCustomListaOsOrcamento.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/main/fmMain.h"
#include "tests/orders/janelas/JanelasFixture.h"

// The order windows inside the real main window, opened by its menu keys.
class JanelaPrincipalTest : public JanelasFixture {
protected:
    void SetUp() override
    {
        JanelasFixture::SetUp();
        if (HasFatalFailure())
            return;
        principal_ = std::make_unique<TfrmMain>();
        frmMain = principal_.get();
        principal_->resize(1366, 768);
        principal_->show();
        QApplication::setActiveWindow(principal_.get());
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        for (QMdiSubWindow* janela : principal_->MdiArea()->subWindowList())
            if (auto* pedido = qobject_cast<TfrmCadOrcamentos*>(janela->widget()))
                pedido->Controller().Pedido.CancelUpdates();
        principal_->MdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principal_.reset();
        JanelasFixture::TearDown();
    }

    // A key of the main window's menu, pressed where the clerk is (or on the window when nothing
    // has the focus yet).
    void Menu(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
    {
        QTest::keyClick(Foco() ? Foco() : principal_.get(), tecla, modificadores);
        QCoreApplication::processEvents();
    }

    template <class T>
    T* Ativa() const
    {
        QMdiSubWindow* janela = principal_->MdiArea()->activeSubWindow();
        return janela ? qobject_cast<T*>(janela->widget()) : nullptr;
    }

    std::unique_ptr<TfrmMain> principal_;
};

// The menu opens the order windows maximised, typing in their number box; inside them their own
// keys win over the menu's (F10 is "Novo" there, not "Orçamentos").
TEST_F(JanelaPrincipalTest, TheOrderWindowsOpenMaximisedAndKeepTheirKeys)
{
    Menu(Qt::Key_F10);
    auto* orcamento = Ativa<TfrmCadOrcamentos>();
    ASSERT_NE(orcamento, nullptr);
    EXPECT_TRUE(principal_->MdiArea()->activeSubWindow()->isMaximized());
    EXPECT_EQ(Foco(), orcamento->edtOrcamento);
    Menu(Qt::Key_F10);
    EXPECT_EQ(orcamento->edtOrcamento->text(), QStringLiteral("(Auto)"));
    EXPECT_EQ(Foco(), orcamento->dbeSituacao);
    EXPECT_EQ(principal_->MdiArea()->subWindowList().size(), 1);

    Menu(Qt::Key_F11);
    auto* os = Ativa<TfrmCadOS>();
    ASSERT_NE(os, nullptr);
    EXPECT_TRUE(principal_->MdiArea()->activeSubWindow()->isMaximized());
    EXPECT_EQ(Foco(), os->edtOrcamento);
    EXPECT_EQ(os->windowTitle(), QStringLiteral("Cadastro de OS"));
}

// "Abrir Orcamento" and "Abrir OS" show the order exactly as its number typed in the window does,
// ready to be changed and saved, under the title the menu gives the window.
TEST_F(JanelaPrincipalTest, TheListsOpenTheOrderAsItsNumberDoes)
{
    const struct {
        const char* nome;
        Qt::Key tecla;
        int pedidoId;
        const char* titulo;
        int itens;
    } casos[] = {{"orçamento", Qt::Key_F10, 1, "Cadastro de Orçamentos", 3}, {"OS", Qt::Key_F11, 2, "Cadastro de OS", 3}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Menu(caso.tecla, Qt::ControlModifier);
        auto* lista = Ativa<TfrmCustomListaOSOrcamento>();
        ASSERT_NE(lista, nullptr);
        Menu(Qt::Key_F5);
        Digitar(QStringLiteral("1"));
        QTest::mouseClick(lista->btnAtualizar, Qt::LeftButton);
        ASSERT_EQ(lista->DBGrid1->model()->rowCount(), 1);
        lista->DBGrid1->setCurrentIndex(lista->DBGrid1->model()->index(0, 0));
        QTest::mouseClick(lista->btnOk, Qt::LeftButton);
        QCoreApplication::processEvents();

        auto* form = Ativa<TfrmCadOrcamentos>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(caso.titulo));
        ASSERT_TRUE(form->Panel2->isVisible());
        TCustomCadOrcamentosController& pedido = form->Controller();
        EXPECT_EQ(pedido.Pedido.FieldByName(QStringLiteral("PEDIDO_ID")).AsInteger(), caso.pedidoId);
        EXPECT_EQ(pedido.Items.RecordCount(), caso.itens);
        EXPECT_EQ(form->edtOrcamento->text(), QStringLiteral("000001"));
        EXPECT_TRUE(pedido.Gravado);
        EXPECT_EQ(form->dbeNomeCliente->text(),
                  pedido.Pedido.FieldByName(QStringLiteral("NOMECLIENTE")).AsString());
        if (caso.tecla == Qt::Key_F11) {
            // A service order shows its discount's percentage and amount in their formats.
            TField& percentual = pedido.Pedido.FieldByName(QStringLiteral("PERCENTUALDESCONTO"));
            TField& valor = pedido.Pedido.FieldByName(QStringLiteral("NVALORDESC"));
            pedido.Pedido.Edit();
            percentual.SetAsFloat(7.5);
            valor.SetAsFloat(1234.5);
            EXPECT_EQ(percentual.DisplayText(), QStringLiteral("7,500"));
            EXPECT_EQ(valor.DisplayText(), QStringLiteral("1.234,50"));
            percentual.Clear();
            valor.SetAsFloat(0);
        }
        // A change saved as from a window of its own.
        form->dbeContato->setFocus();
        Digitar(QStringLiteral("RECEPÇÃO"));
        Tecla(Qt::Key_Tab);
        Tecla(Qt::Key_F2);
        EXPECT_EQ(Valor(QStringLiteral("select contato from pedidos where id = %1").arg(caso.pedidoId)),
                  QStringLiteral("RECEPÇÃO"));
        principal_->MdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The demo's quote is approved into a service order, and the demo's service order is concluded.
TEST_F(JanelaPrincipalTest, TheDemoQuoteApprovesAndItsServiceOrderConcludes)
{
    Menu(Qt::Key_F10);
    Digitar(QStringLiteral("1"));
    Tecla(Qt::Key_Return);
    QString aprovacao;
    seam_->ReplyDialog([&aprovacao](QDialog& dialogo) {
        auto* aprovar = dialogo.findChild<TkwButton*>(QStringLiteral("btnAprovar"));
        ASSERT_NE(aprovar, nullptr);
        QTest::mouseClick(aprovar, Qt::LeftButton);
        dialogo.reject();
    });
    Tecla(Qt::Key_F5);
    ASSERT_TRUE(seam_->AllRepliesUsed());
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("O Orçamento foi Aprovado com Sucesso!"));
    EXPECT_EQ(Valor(QStringLiteral("select status from pedidos where id = 1")), QStringLiteral("P"));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from pedidos where tipo = 'R' and pedido_id_orig = 1")),
              QStringLiteral("1"));

    Menu(Qt::Key_F11);
    Digitar(QStringLiteral("1"));
    Tecla(Qt::Key_Return);
    seam_->ReplyDialog([](QDialog& dialogo) {
        // "&Concluir" by its letter.
        ASSERT_TRUE(dialogo.isAncestorOf(Foco()));
        Tecla(Qt::Key_C, Qt::AltModifier);
        dialogo.reject();
    });
    Tecla(Qt::Key_F5);
    ASSERT_TRUE(seam_->AllRepliesUsed());
    QStringList textos;
    for (const TMessageRequest& mensagem : seam_->Messages())
        textos << mensagem.Text;
    EXPECT_TRUE(textos.contains(QStringLiteral("OS Concluída com Sucesso!"))) << textos.join(u'|').toStdString();
    EXPECT_EQ(Valor(QStringLiteral("select status from pedidos where id = 2")), QStringLiteral("P"));
}

// The demo gives the lists and reports orders of every state, and its placeholders are codes of
// their own, in no order.
TEST_F(JanelaPrincipalTest, TheDemoHasOrdersOfEveryStateAndPlaceholdersOfTheirOwn)
{
    for (const char* estado : {"XA", "XP", "XC", "RA", "RP", "RC", "RX", "RY", "RB"})
        EXPECT_NE(Valor(QStringLiteral("select count(*) from pedidos where tipo || status = '%1'").arg(QLatin1String(estado))),
                  QStringLiteral("0"))
            << estado;
    const struct {
        const char* parametro;
        const char* descricao;
    } coringas[] = {{"produto_coringa", "PEÇA AVULSA"},
                    {"servico_coringa", "SERVIÇO AVULSO"},
                    {"produto_terceiros_coringa", "SERVIÇO DE TERCEIROS"}};
    for (const auto& coringa : coringas)
        EXPECT_EQ(Valor(QStringLiteral("select p.adescricao from tabparam t join produtos p on p.acodproduto = t.%1")
                            .arg(QLatin1String(coringa.parametro))),
                  QString::fromUtf8(coringa.descricao));
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from itemspedido i join tabparam t on i.produto_id in "
                                   "(t.produto_coringa, t.servico_coringa, t.produto_terceiros_coringa)")),
              QStringLiteral("0"));
}
