#include <QAbstractItemModel>
#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "orders/listas/fmCustomListaOsOrcamento.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/engine/fmReportPreview.h"
#include "shell/controls/CustomEdit.h"
#include "tests/app/day/DiaFixture.h"
#include "tests/orders/janelas/ColunaNumeroItem.h"

class DiaTest : public DiaFixture {
protected:
    // The product search as the clerk uses it: the field's key, the text, Enter to search and
    // Enter to take the first product found.
    static TSeamDoDia::TRoteiro Pesquisar(Qt::Key campo, const QString& texto)
    {
        return [campo, texto](QDialog& dialogo) {
            ASSERT_TRUE(dialogo.isAncestorOf(Foco()));
            Tecla(campo);
            Tecla(Qt::Key_A, Qt::ControlModifier);
            Digitar(texto);
            Tecla(Qt::Key_Return);
            Tecla(Qt::Key_Return);
        };
    }

    // The clerk's way back to the number box, the number typed and Enter.
    void ReabrirPorNumero(TfrmCadOrcamentos& form, const QString& numero)
    {
        for (int vez = 0; vez < 60 && Foco() != form.edtOrcamento; ++vez)
            Tecla(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(Foco(), form.edtOrcamento) << "the number box cannot be reached by the keyboard";
        Tecla(Qt::Key_A, Qt::ControlModifier);
        Digitar(numero);
        Tecla(Qt::Key_Return);
        PassoVisto();
        ASSERT_TRUE(form.Panel2->isVisible());
        EXPECT_EQ(form.edtOrcamento->text().toInt(), numero.toInt());
        EXPECT_GT(form.Controller().Items.RecordCount(), 0);
    }

    // The service order of the approved quote: opened by its number, a line added, another
    // cancelled with its reason, saved, its roll and slip printed, concluded in installments and
    // printed.
    void OrdemDeServico(const QString& os)
    {
        Tecla(Qt::Key_F11);
        auto* form = Ativa<TfrmCadOrcamentos>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Cadastro de OS"));
        ASSERT_EQ(Foco(), form->edtOrcamento);
        Digitar(os);
        Tecla(Qt::Key_Return);
        PassoVisto();
        ASSERT_TRUE(form->Panel2->isVisible());
        EXPECT_EQ(form->Controller().Items.RecordCount(), 4);
        EXPECT_EQ(Linhas(*form).value(2), QStringLiteral("000003 4.5 5 0"));

        Tecla(Qt::Key_F7);
        Digitar(QStringLiteral("101"));
        Tecla(Qt::Key_Return);
        Completar(QStringLiteral("1"));
        PassoVisto();
        ASSERT_EQ(form->Controller().Items.RecordCount(), 5);

        // Ctrl+I: the second line cancelled, with its reason.
        seam_->Dialogo(QStringLiteral("TfrmDlgCancelarItem"), [](QDialog& dialogo) {
            Tecla(Qt::Key_A, Qt::ControlModifier);
            Digitar(QStringLiteral("2"));
            Tecla(Qt::Key_Return);
            Digitar(QStringLiteral("CLIENTE LEVA O FILTRO DELE"));
            Tecla(Qt::Key_Tab);
            Tecla(Qt::Key_Return);
            EXPECT_FALSE(dialogo.isVisible());
        });
        seam_->Mensagem(QStringLiteral("Tem certeza que deseja realizar esta operação?"), QMessageBox::Yes);
        Tecla(Qt::Key_I, Qt::ControlModifier);
        PassoVisto();
        Tecla(Qt::Key_F2);
        PassoVisto();
        EXPECT_EQ(Valor(QStringLiteral("select count(*) from itemspedido i join pedidos p on p.id = i.pedido_id "
                                       "where p.tipo = 'R' and p.numero = %1 and i.status = 'C'").arg(os)),
                  QStringLiteral("1"));
        ReabrirPorNumero(*form, os);
        EXPECT_EQ(form->Controller().Items.RecordCount(), 5);
        ExpectNumeroItemAoLado(*form);

        // The slip of the parts to the warehouse.
        Tecla(Qt::Key_R, Qt::AltModifier);
        PassoVisto();
        const QString romaneio = Dispositivo(QStringLiteral("romaneio.txt"));
        EXPECT_TRUE(romaneio.contains(QStringLiteral("PASTILHA LINHA PESADA"))) << romaneio.toStdString();
        EXPECT_FALSE(romaneio.contains(QStringLiteral("FILTRO DE"))) << "the cancelled line is not separated";

        // F5: concluded in two installments of the credit card, then printed.
        seam_->Dialogo(QStringLiteral("TfrmMovOS"), [](QDialog& dialogo) {
            TabAte(dialogo.findChild<QWidget*>(QStringLiteral("cboFormasPgto")), true);
            Tecla(Qt::Key_Down);
            TabAte(dialogo.findChild<QWidget*>(QStringLiteral("edtPrazo")));
            for (const char* prazo : {"15", "30"}) {
                Tecla(Qt::Key_A, Qt::ControlModifier);
                Digitar(QLatin1String(prazo));
                TabAte(dialogo.findChild<QWidget*>(QStringLiteral("edtValorCheque")));
                Tecla(Qt::Key_A, Qt::ControlModifier);
                Digitar(QStringLiteral("100"));
                TabAte(dialogo.findChild<QWidget*>(QStringLiteral("btnAdicionarChq")));
                Tecla(Qt::Key_Return);
                TabAte(dialogo.findChild<QWidget*>(QStringLiteral("edtPrazo")));
            }
            Letra(Qt::Key_G);
            Letra(Qt::Key_C);
            Tecla(Qt::Key_Escape);
        });
        seam_->Mensagem(QStringLiteral("OS Concluída com Sucesso!"));
        seam_->Mensagem(QStringLiteral("Deseja imprimir a OS?"), QMessageBox::Yes);
        seam_->Dialogo(QStringLiteral("TfrmReportPreview"), Previa());
        Tecla(Qt::Key_F5);
        PassoVisto();
        ConcluidaEmDuasParcelas(os);
        ASSERT_FALSE(previas_.isEmpty());
        EXPECT_FALSE(previas_.back().contains(QStringLiteral("Orçamento"))) << previas_.back().left(400).toStdString();
        FecharJanelas();
    }

    // The lists: the quote found by its number and Enter and opened with its header and items;
    // the service order found, its information shown, reversed and cancelled.
    void Listas(const QString& numero, const QString& os)
    {
        Tecla(Qt::Key_F10, Qt::ControlModifier);
        auto* orcamentos = Ativa<TfrmCustomListaOSOrcamento>();
        ASSERT_NE(orcamentos, nullptr);
        Tecla(Qt::Key_F5);
        Digitar(numero);
        Tecla(Qt::Key_Return);
        ASSERT_EQ(orcamentos->DBGrid1->model()->rowCount(), 1);
        Letra(Qt::Key_O);
        auto* form = Ativa<TfrmCadOrcamentos>();
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->Panel2->isVisible());
        EXPECT_EQ(form->dbeNomeCliente->text(), QStringLiteral("JOÃO PEREIRA DA SILVA"));
        EXPECT_EQ(form->Controller().Items.RecordCount(), 4);
        FecharJanelas();

        Tecla(Qt::Key_F11, Qt::ControlModifier);
        auto* lista = Ativa<TfrmCustomListaOSOrcamento>();
        ASSERT_NE(lista, nullptr);
        // Concluded, it is listed with "Ver Todos".
        Letra(Qt::Key_T);
        Tecla(Qt::Key_F5);
        Digitar(os);
        Tecla(Qt::Key_Return);
        ASSERT_EQ(lista->DBGrid1->model()->rowCount(), 1);
        TabAte(lista->DBGrid1);
        seam_->Dialogo(QStringLiteral("TfrmDlgInfoPedidoOS"), [](QDialog& dialogo) {
            Tecla(Qt::Key_Escape);
            EXPECT_FALSE(dialogo.isVisible()) << "Esc does not close the information";
        });
        NoMenuDaLista(QStringLiteral("Informações Pedido/OS"));
        PassoVisto();

        seam_->Mensagem(QStringLiteral("Confirma o estorno?"), QMessageBox::Yes);
        NoMenuDaLista(QStringLiteral("Estornar"));
        PassoVisto();
        EXPECT_EQ(Valor(QStringLiteral("select status from pedidos where tipo = 'R' and numero = %1").arg(os)),
                  QStringLiteral("A"));
        seam_->Mensagem(QStringLiteral("Confirma o cancelamento?"), QMessageBox::Yes);
        NoMenuDaLista(QStringLiteral("Cancelar"));
        PassoVisto();
        EXPECT_EQ(Valor(QStringLiteral("select status from pedidos where tipo = 'R' and numero = %1").arg(os)),
                  QStringLiteral("C"));
        FecharJanelas();
    }

    // The grid's menu by the menu key, the item reached with the arrows and Enter.
    static void NoMenuDaLista(const QString& item)
    {
        // The menu key, as the window system turns it into the focused control's menu.
        QWidget* foco = Foco();
        ASSERT_NE(foco, nullptr);
        QContextMenuEvent tecla(QContextMenuEvent::Keyboard, QPoint(20, 30), foco->mapToGlobal(QPoint(20, 30)));
        QApplication::sendEvent(foco, &tecla);
        QCoreApplication::processEvents();
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << "the menu key opens no menu";
        // The keys go to the open menu, as the window system sends them.
        for (int vez = 0; vez < 12; ++vez) {
            QTest::keyClick(menu, Qt::Key_Down);
            auto* aberto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (aberto && aberto->activeAction() && aberto->activeAction()->text().remove(u'&') == item) {
                QTest::keyClick(aberto, Qt::Key_Return);
                QCoreApplication::processEvents();
                return;
            }
        }
        QTest::keyClick(menu, Qt::Key_Escape);
        FAIL() << "no item " << item.toStdString() << " in the list's menu";
    }

    // Every report of the "Relatórios" menu, reached by the keyboard: Alt, the arrows and Enter;
    // its dialog run by Enter until the preview shows.
    void Relatorios()
    {
        QMenu* menu = Principal().findChild<QMenu*>(QStringLiteral("mnuRelatorios"));
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> itens = ItensDeRelatorio();
        ASSERT_GE(itens.size(), 12);
        for (QAction* item : itens) {
            SCOPED_TRACE(item->text().toStdString());
            const qsizetype antes = previas_.size();
            seam_->Dialogo(QString(), [this](QDialog& dialogo) {
                if (qobject_cast<TfrmReportPreview*>(&dialogo)) {
                    Previa()(dialogo);
                    return;
                }
                // Tab to the dialog's "OK" (or "Imprimir") and Enter; Esc leaves it afterwards.
                seam_->Dialogo(QStringLiteral("TfrmReportPreview"), Previa());
                QWidget* ok = BotaoDoRelatorio(dialogo);
                ASSERT_NE(ok, nullptr) << "no OK button";
                TabAte(ok);
                Tecla(Qt::Key_Return);
                if (dialogo.isVisible())
                    Tecla(Qt::Key_Escape);
            });
            PeloMenu(menu, item);
            PassoVisto();
            EXPECT_EQ(previas_.size(), antes + 1) << "no preview";
        }
    }

    // Alt opens the menu bar; the arrows reach the menu and the item; Enter runs it.
    void PeloMenu(QMenu* menu, QAction* item)
    {
        QMenuBar* barra = Principal().menuBar();
        QTest::keyClick(Foco() ? Foco() : &Principal(), Qt::Key_Alt);
        QCoreApplication::processEvents();
        for (int vez = 0; vez < 8 && barra->activeAction() != menu->menuAction(); ++vez)
            QTest::keyClick(barra, Qt::Key_Right);
        ASSERT_EQ(barra->activeAction(), menu->menuAction()) << "Alt and the arrows do not reach the menu";
        QTest::keyClick(barra, Qt::Key_Down);
        QCoreApplication::processEvents();
        for (int vez = 0; vez < 40; ++vez) {
            auto* aberto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(aberto, nullptr);
            if (aberto->activeAction() == item) {
                QTest::keyClick(aberto, Qt::Key_Return);
                QCoreApplication::processEvents();
                return;
            }
            if (aberto->activeAction() && aberto->activeAction()->menu()
                && aberto->activeAction()->menu()->actions().contains(item))
                QTest::keyClick(aberto, Qt::Key_Right);
            else
                QTest::keyClick(aberto, Qt::Key_Down);
            QCoreApplication::processEvents();
        }
        FAIL() << "the arrows do not reach " << item->text().toStdString();
    }

    // The rest of a line after its product: quantity, discount, price as the table gives it.
    static void Completar(const QString& qtde, const QString& desconto = QString())
    {
        Digitar(qtde);
        Tecla(Qt::Key_Return);
        Digitar(desconto);
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Return);
    }
};

// The counter clerk's day by the keyboard alone.
TEST_F(DiaTest, TheDayByTheKeyboard)
{
    // F10: a new quote, typing where the quote starts.
    Tecla(Qt::Key_F10);
    auto* orcamento = Ativa<TfrmCadOrcamentos>();
    ASSERT_NE(orcamento, nullptr);
    EXPECT_TRUE(Principal().MdiArea()->activeSubWindow()->isMaximized());
    ASSERT_EQ(Foco(), orcamento->edtOrcamento);
    Tecla(Qt::Key_F10);
    ASSERT_TRUE(orcamento->Panel2->isVisible());
    TCustomCadOrcamentosController& pedido = orcamento->Controller();

    // The client by F3 in its box, the plate of his car.
    TabAte(orcamento->dbeCliente);
    seam_->Dialogo(QStringLiteral("TfrmDlgPesquisaCliente"), [](QDialog&) {
        Digitar(QStringLiteral("JOÃO PEREIRA"));
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Return);
    });
    Tecla(Qt::Key_F3);
    PassoVisto();
    EXPECT_EQ(pedido.Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).AsInteger(), 1);
    EXPECT_EQ(orcamento->dbeNomeCliente->text(), QStringLiteral("JOÃO PEREIRA DA SILVA"));
    TabAte(orcamento->edtPlaca);
    Digitar(QStringLiteral("ABC1234"));
    Tecla(Qt::Key_Tab);
    PassoVisto();
    // The vehicle's year, model and fuel reach the order.
    EXPECT_EQ(pedido.Pedido.FieldByName(QStringLiteral("ANO")).AsString(), QStringLiteral("2015/2016"));
    EXPECT_EQ(pedido.Pedido.FieldByName(QStringLiteral("MODELO")).AsString(), QStringLiteral("SEDAN 1.6"));
    EXPECT_EQ(pedido.Pedido.FieldByName(QStringLiteral("TIPO_COMBUSTIVEL")).AsString(), QStringLiteral("T"));
    // The inspection technician by F3 in his box.
    TabAte(orcamento->dbeCodMecanico);
    seam_->Dialogo(QStringLiteral("TfrmDlgPesquisaMecanico"), [](QDialog&) {
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Return);
    });
    Tecla(Qt::Key_F3);
    PassoVisto();
    EXPECT_GT(pedido.Pedido.FieldByName(QStringLiteral("MECANICO_ID")).AsInteger(), 0);

    // The lines: F3 in the code box searches by code, by the description's start and by a word
    // inside it; a code typed short is padded; a service goes to its technician.
    Tecla(Qt::Key_F7);
    ASSERT_EQ(Foco(), orcamento->edtCodProduto);
    seam_->Dialogo(QStringLiteral("TfrmDlgPesquisaProduto"), Pesquisar(Qt::Key_F2, QStringLiteral("000002")));
    Tecla(Qt::Key_F3);
    PassoVisto();
    EXPECT_EQ(orcamento->edtCodProduto->text(), QStringLiteral("000002"));
    ASSERT_EQ(Foco(), orcamento->edtQtde);
    // F3 on the quantity: the wholesale quantity and the largest discount of the product.
    seam_->Mensagem(QStringLiteral("Qtde Atacado: "));
    Tecla(Qt::Key_F3);
    PassoVisto();
    Completar(QStringLiteral("1"));
    seam_->Dialogo(QStringLiteral("TfrmDlgPesquisaProduto"), Pesquisar(Qt::Key_F3, QStringLiteral("FILTRO DE")));
    Tecla(Qt::Key_F3);
    PassoVisto();
    EXPECT_EQ(orcamento->edtCodProduto->text(), QStringLiteral("000001"));
    Completar(QStringLiteral("2"));
    // Over the largest discount of a line: the supervisor logged on authorizes it himself.
    seam_->Dialogo(QStringLiteral("TfrmDlgPesquisaProduto"), Pesquisar(Qt::Key_F3, QStringLiteral("%5W30%")));
    Tecla(Qt::Key_F3);
    PassoVisto();
    EXPECT_EQ(orcamento->edtCodProduto->text(), QStringLiteral("000003"));
    Completar(QStringLiteral("4,5"), QStringLiteral("7,5"));
    Digitar(QStringLiteral("4"));
    Tecla(Qt::Key_Return);
    Completar(QStringLiteral("1,5"));
    ASSERT_EQ(Foco(), orcamento->edtTecServico);
    Digitar(QStringLiteral("2"));
    Tecla(Qt::Key_Return);
    PassoVisto();
    EXPECT_EQ(Linhas(*orcamento), (QStringList{QStringLiteral("000002 1 0 0"), QStringLiteral("000001 2 0 0"),
                                               QStringLiteral("000003 4.5 7.5 0"), QStringLiteral("000004 1.5 0 2")}));
    EXPECT_EQ(Foco(), orcamento->edtCodProduto);

    // Ctrl+D: a discount on the whole quote.
    Tecla(Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(Foco(), orcamento->edtDescontoSubtotal);
    Digitar(QStringLiteral("5"));
    Tecla(Qt::Key_Return);
    PassoVisto();
    // The whole quote's discount becomes every line's.
    EXPECT_EQ(Linhas(*orcamento), (QStringList{QStringLiteral("000002 1 5 0"), QStringLiteral("000001 2 5 0"),
                                               QStringLiteral("000003 4.5 5 0"), QStringLiteral("000004 1.5 5 2")}));

    // F2 saves; the number box loads the quote again by its number and Enter.
    Tecla(Qt::Key_F2);
    PassoVisto();
    const QString numero = Valor(QStringLiteral("select max(numero) from pedidos where tipo = 'X'"));
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from itemspedido i join pedidos p on p.id = i.pedido_id "
                                   "where p.tipo = 'X' and p.numero = %1").arg(numero)),
              QStringLiteral("4"));
    ReabrirPorNumero(*orcamento, numero);
    EXPECT_EQ(orcamento->dbeNomeCliente->text(), QStringLiteral("JOÃO PEREIRA DA SILVA"));
    EXPECT_EQ(Linhas(*orcamento).value(2), QStringLiteral("000003 4.5 5 0"));
    ExpectNumeroItemAoLado(*orcamento);

    // The quote printed: its preview, and the PDF saved from it.
    seam_->Dialogo(QStringLiteral("TfrmReportPreview"), PreviaComPdf(QStringLiteral("orcamento.pdf")));
    Tecla(Qt::Key_I, Qt::AltModifier);
    PassoVisto();
    EXPECT_TRUE(Pdf(QStringLiteral("orcamento.pdf")).startsWith("%PDF"));

    // By e-mail to the client, through the shop's SMTP server.
    seam_->Dialogo(QStringLiteral("TfrmDlgEnviarEmailSimplificado"), EnterAteFechar());
    seam_->Mensagem(QStringLiteral("Email enviado com sucesso"));
    Tecla(Qt::Key_E, Qt::AltModifier);
    PassoVisto();
    EXPECT_TRUE(EmailRecebido().contains(QStringLiteral("joao@teste.com.br")));
    EXPECT_TRUE(EmailRecebido().contains(QStringLiteral(".pdf\""))) << EmailRecebido().left(600).toStdString();

    // F5 approves the quote into a service order.
    seam_->Dialogo(QStringLiteral("TfrmMovOrcamento"), [](QDialog& dialogo) {
        TabAte(dialogo.findChild<QWidget*>(QStringLiteral("btnAprovar")));
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Escape);
    });
    seam_->Mensagem(QStringLiteral("O Orçamento foi Aprovado com Sucesso!"));
    Tecla(Qt::Key_F5);
    PassoVisto();
    const QString os = Valor(QStringLiteral("select o.numero from pedidos o join pedidos q on q.id = o.pedido_id_orig "
                                            "where o.tipo = 'R' and q.tipo = 'X' and q.numero = %1").arg(numero));
    ASSERT_FALSE(os.isEmpty());
    FecharJanelas();
    OrdemDeServico(os);
    Relatorios();
    Listas(numero, os);
}
