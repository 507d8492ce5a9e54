/*
 * Plays a clerk's whole day through simulated clicks, from a new quote to a service order that is
 * approved, concluded, reversed and cancelled. Scripts for dialogs and answers for message boxes
 * are queued on seam_ before the click that brings them up, because they run while that click is
 * still being handled. The stages depend on each other: the number the database gives the saved
 * quote finds it again, and the number of the order made from it drives the rest. Results are
 * checked in the forms, the database and the printed output.
 */
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "orders/listas/fmCustomListaOsOrcamento.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "reports/engine/fmReportPreview.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDBGrid.h"
#include "tests/app/day/DiaFixture.h"
#include "tests/orders/janelas/ColunaNumeroItem.h"

// Compound gestures on top of those of DiaFixture, which also holds seam_ and previas_. An ASSERT
// that fails inside a helper or a dialog script ends only that function, so the test itself goes
// on to its next line with the failure recorded.
class DiaMouseTest : public DiaFixture {
protected:
    template <class T = QWidget>
    static T* Filho(QWidget& pai, const char* nome)
    {
        // The search goes through all descendants and matches both the name and the type T. This
        // function returns a value, so it cannot use ASSERT: a missing child is recorded as a
        // failure and null goes on to the caller.
        auto* filho = pai.findChild<T*>(QLatin1String(nome));
        EXPECT_NE(filho, nullptr) << "no " << nome;
        return filho;
    }

    // A box clicked and typed into (its text replaced).
    static void Preencher(QWidget* caixa, const QString& texto)
    {
        Clicar(caixa);
        // Keys go to whatever holds the focus, so without this check a box that refuses the click
        // would let the text land in another one.
        ASSERT_EQ(Foco(), caixa) << "a click does not reach " << caixa->objectName().toStdString();
        // With everything selected, the first key typed replaces the old text. Other kinds of
        // widget get no selection here.
        if (auto* linha = qobject_cast<QLineEdit*>(caixa))
            linha->selectAll();
        Digitar(texto);
    }

    // A search dialog by the mouse: the field chosen in its list, the text typed, "Pesquisar" and
    // "OK" clicked.
    static TSeamDoDia::TRoteiro Pesquisar(const QString& campo, const QString& texto)
    {
        // The texts are captured by value, since the script runs later, when the dialog opens and
        // this function has long returned.
        return [campo, texto](QDialog& dialogo) {
            // An empty campo keeps the search field the dialog opened with.
            if (!campo.isEmpty())
                EscolherNaLista(Filho<QComboBox>(dialogo, "cboCampo"), campo);
            Preencher(Filho(dialogo, "edtWhat"), texto);
            Clicar(Filho(dialogo, "btnPesquisar"));
            Clicar(Filho(dialogo, "btnOk"));
            // "OK" must close the dialog by itself. ExecDialog rejects a dialog left open once the
            // script ends, so a button that did nothing has to be caught here.
            EXPECT_FALSE(dialogo.isVisible());
        };
    }

    // The preview's buttons: "Salvar PDF" with the name typed and "Salvar" clicked, then "Fechar".
    TSeamDoDia::TRoteiro PreviaClicada(const QString& pdf = QString())
    {
        return [this, pdf](QDialog& dialogo) {
            if (!pdf.isEmpty()) {
                // The file dialog opens inside the click on btnSalvarPdf, so its script is queued
                // first. The preview's own entry has already left the queue by then, which makes
                // this one the next in line.
                seam_->Dialogo(QStringLiteral("QFileDialog"), [this, pdf](QDialog& arquivo) {
                    Digitar(Arquivo(pdf));
                    auto* botoes = arquivo.findChild<QDialogButtonBox*>();
                    ASSERT_NE(botoes, nullptr);
                    // The first button is only a fallback: a button with the accept role takes its
                    // place, whatever the order in the box. An empty box would give null.
                    QAbstractButton* salvar = botoes->buttons().value(0);
                    for (QAbstractButton* b : botoes->buttons())
                        if (botoes->buttonRole(b) == QDialogButtonBox::AcceptRole)
                            salvar = b;
                    Clicar(salvar);
                });
                Clicar(Filho(dialogo, "btnSalvarPdf"));
            }
            // Done before the closing click, while the preview is still open.
            GuardarPrevia(dialogo);
            Clicar(Filho(dialogo, "btnFechar"));
            EXPECT_FALSE(dialogo.isVisible());
        };
    }

    // An order opened from its list ("8. Abrir Orcamento" or "7. Abrir OS"): "Número" chosen, the
    // number typed, "Pesquisar", the row and "Ok" clicked.
    TfrmCadOrcamentos* PelaLista(const QString& item, const QString& numero, bool todos = false)
    {
        ClicarMenu(QStringLiteral("Arquivo"), item);
        auto* lista = Ativa<TfrmCustomListaOSOrcamento>();
        EXPECT_NE(lista, nullptr);
        // The failure is already recorded. Returning null lets the caller's ASSERT stop the test
        // instead of using a list that is not there.
        if (!lista)
            return nullptr;
        if (todos)
            Clicar(lista->btnVerTodos);
        EscolherNaLista(lista->cboCampo, QStringLiteral("Numero"));
        Preencher(lista->edtPedido_ID, numero);
        Clicar(lista->btnAtualizar);
        // The click below takes the first row without looking at its number, so the filter must
        // leave exactly the order asked for.
        EXPECT_EQ(lista->DBGrid1->model()->rowCount(), 1);
        // An item view receives its mouse events on the viewport, and visualRect() gives the
        // cell's place in the viewport's coordinates. The click lands in the middle of the second
        // column of the first row.
        QTest::mouseClick(lista->DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                          lista->DBGrid1->visualRect(lista->DBGrid1->model()->index(0, 1)).center());
        Clicar(lista->btnOk);
        auto* form = Ativa<TfrmCadOrcamentos>();
        // A visible Panel2 is taken as the sign that an order is open, as after actNovo in the
        // test. A form without it counts as a failure and comes back as null.
        EXPECT_TRUE(form && form->Panel2->isVisible());
        return form && form->Panel2->isVisible() ? form : nullptr;
    }

    // A line by the mouse: the code typed, the quantity and discount boxes clicked and typed,
    // "Lançar" clicked (after the technician's box for a service).
    static void Linha(TfrmCadOrcamentos& form, const QString& codigo, const QString& qtde,
                      const QString& desconto = QString(), const QString& tecnico = QString())
    {
        // An empty codigo leaves the box as it is, for a product that a search dialog has already
        // put there.
        if (!codigo.isEmpty())
            Preencher(form.edtCodProduto, codigo);
        Preencher(form.edtQtde, qtde);
        // Empty discount and technician arguments leave their boxes untouched, so the line takes
        // whatever the form holds there.
        if (!desconto.isEmpty())
            Preencher(form.edtDesconto, desconto);
        if (!tecnico.isEmpty())
            Preencher(form.edtTecServico, tecnico);
        Clicar(form.btnLancar);
    }
};

// The counter clerk's day by the mouse: every command clicked (data still typed).
TEST_F(DiaMouseTest, TheDayByTheMouse)
{
    ClicarMenu(QStringLiteral("Arquivo"), QStringLiteral("1. Orçamentos"));
    auto* orcamento = Ativa<TfrmCadOrcamentos>();
    ASSERT_NE(orcamento, nullptr);
    ClicarFerramenta(orcamento->actNovo);
    ASSERT_TRUE(orcamento->Panel2->isVisible());
    // Belongs to the form opened above, so it is read only until FecharJanelas() closes that
    // window. Later checks ask the reopened form for its own controller.
    TCustomCadOrcamentosController& pedido = orcamento->Controller();

    // The start of the name is enough for the search: the client's full name, checked after
    // reopening, is "JOÃO PEREIRA DA SILVA".
    seam_->Dialogo(QStringLiteral("TfrmDlgPesquisaCliente"), Pesquisar(QString(), QStringLiteral("JOÃO PEREIRA")));
    Clicar(orcamento->spdFindCliente);
    PassoVisto();
    EXPECT_EQ(pedido.Pedido.FieldByName(QStringLiteral("CLIENTE_ID")).AsInteger(), 1);
    Preencher(orcamento->edtPlaca, QStringLiteral("ABC1234"));
    // Clicking the next box takes the focus out of the plate, and after that the order must hold
    // the vehicle's model.
    Clicar(orcamento->dbeContato);
    PassoVisto();
    EXPECT_EQ(pedido.Pedido.FieldByName(QStringLiteral("MODELO")).AsString(), QStringLiteral("SEDAN 1.6"));
    // Nothing is chosen or typed, so the test does not fix which mechanic comes back and checks
    // only that some id was stored.
    seam_->Dialogo(QStringLiteral("TfrmDlgPesquisaMecanico"), Pesquisar(QString(), QString()));
    Clicar(orcamento->spdFindMecanico);
    PassoVisto();
    EXPECT_GT(pedido.Pedido.FieldByName(QStringLiteral("MECANICO_ID")).AsInteger(), 0);

    // The lines, the product searched by code, by the description's start and by a word inside.
    seam_->Dialogo(QStringLiteral("TfrmDlgPesquisaProduto"), Pesquisar(QStringLiteral("Código"), QStringLiteral("000002")));
    Clicar(orcamento->spdFindProduto);
    PassoVisto();
    EXPECT_EQ(orcamento->edtCodProduto->text(), QStringLiteral("000002"));
    // No code is passed, as the search has just put 000002 in the box.
    Linha(*orcamento, QString(), QStringLiteral("1"));
    seam_->Dialogo(QStringLiteral("TfrmDlgPesquisaProduto"), Pesquisar(QStringLiteral("Descrição"), QStringLiteral("FILTRO DE")));
    Clicar(orcamento->spdFindProduto);
    EXPECT_EQ(orcamento->edtCodProduto->text(), QStringLiteral("000001"));
    Linha(*orcamento, QString(), QStringLiteral("2"));
    seam_->Dialogo(QStringLiteral("TfrmDlgPesquisaProduto"), Pesquisar(QStringLiteral("Descrição"), QStringLiteral("%5W30%")));
    Clicar(orcamento->spdFindProduto);
    EXPECT_EQ(orcamento->edtCodProduto->text(), QStringLiteral("000003"));
    // Quantity and discount are typed with a decimal comma and read back with a point: "4,5" and
    // "7,5" give "000003 4.5 7.5 0" below.
    Linha(*orcamento, QString(), QStringLiteral("4,5"), QStringLiteral("7,5"));
    // A service line with its code typed short: "4" comes back as 000004, and technician 2 is the
    // last figure of "000004 1.5 0 2".
    Linha(*orcamento, QStringLiteral("4"), QStringLiteral("1,5"), QString(), QStringLiteral("2"));
    PassoVisto();
    EXPECT_EQ(Linhas(*orcamento), (QStringList{QStringLiteral("000002 1 0 0"), QStringLiteral("000001 2 0 0"),
                                               QStringLiteral("000003 4.5 7.5 0"), QStringLiteral("000004 1.5 0 2")}));

    ClicarFerramenta(orcamento->actSalvar);
    PassoVisto();
    // The form's number is not read from the screen: the highest number among the records of type
    // 'X' is taken as the quote just saved. This holds only while no other quote has a higher one.
    const QString numero = Valor(QStringLiteral("select max(numero) from pedidos where tipo = 'X'"));
    ASSERT_FALSE(numero.isEmpty());

    // Reopened from its list with its header and items.
    FecharJanelas();
    // The window that orcamento pointed to was closed, so the pointer must be set again before any
    // further use.
    orcamento = PelaLista(QStringLiteral("8. Abrir Orcamento"), numero);
    ASSERT_NE(orcamento, nullptr);
    EXPECT_EQ(orcamento->dbeNomeCliente->text(), QStringLiteral("JOÃO PEREIRA DA SILVA"));
    // value() gives an empty string when there are fewer than three lines, so a lost line fails
    // the comparison rather than reading past the end.
    EXPECT_EQ(Linhas(*orcamento).value(2), QStringLiteral("000003 4.5 7.5 0"));
    ExpectNumeroItemAoLado(*orcamento);

    seam_->Dialogo(QStringLiteral("TfrmReportPreview"), PreviaClicada(QStringLiteral("orcamento-mouse.pdf")));
    Clicar(orcamento->tbImprimir);
    PassoVisto();
    // A PDF file begins with this signature, so the check tells a real document from an empty or
    // foreign file.
    EXPECT_TRUE(Pdf(QStringLiteral("orcamento-mouse.pdf")).startsWith("%PDF"));

    seam_->Dialogo(QStringLiteral("TfrmDlgEnviarEmailSimplificado"), [](QDialog& dialogo) {
        Clicar(Filho(dialogo, "btnOk"));
    });
    // Only the start of the text is compared, and the answer is Ok when none is given.
    seam_->Mensagem(QStringLiteral("Email enviado com sucesso"));
    ClicarFerramenta(orcamento->actSendEmail);
    PassoVisto();
    // The quote mark after .pdf makes the match the end of a quoted file name, as an attachment
    // has in its header.
    EXPECT_TRUE(EmailRecebido().contains(QStringLiteral(".pdf\"")));

    seam_->Dialogo(QStringLiteral("TfrmMovOrcamento"), [](QDialog& dialogo) {
        Clicar(Filho(dialogo, "btnAprovar"));
        Clicar(Filho(dialogo, "btnFechar"));
    });
    // Messages and dialogs wait in separate queues, so their order relative to each other is not
    // checked. What matters is that both are queued before the action is clicked.
    seam_->Mensagem(QStringLiteral("O Orçamento foi Aprovado com Sucesso!"));
    ClicarFerramenta(orcamento->actAprovar);
    PassoVisto();
    // Approval creates a second record of type 'R' whose pedido_id_orig points to the quote of
    // type 'X'. The order has a number of its own, so it is found through that link and not by the
    // quote's number.
    const QString os = Valor(QStringLiteral("select o.numero from pedidos o join pedidos q on q.id = o.pedido_id_orig "
                                            "where o.tipo = 'R' and q.tipo = 'X' and q.numero = %1").arg(numero));
    ASSERT_FALSE(os.isEmpty());
    FecharJanelas();

    // The service order: opened by its number, a line added, another cancelled from the grid's
    // menu, saved, its roll and slip printed, concluded in installments and printed.
    auto* form = PelaLista(QStringLiteral("7. Abrir OS"), os);
    ASSERT_NE(form, nullptr);
    // The four lines of the quote must have come over; the line added next makes five.
    EXPECT_EQ(form->Controller().Items.RecordCount(), 4);
    Linha(*form, QStringLiteral("101"), QStringLiteral("1"));
    ASSERT_EQ(form->Controller().Items.RecordCount(), 5);
    seam_->Dialogo(QStringLiteral("TfrmDlgCancelarItem"), [](QDialog& dialogo) {
        // Item 2 is the quote's second line, 000001, the product found by "FILTRO DE". The check
        // of the slip further down relies on that.
        Preencher(Filho(dialogo, "edtNumItem"), QStringLiteral("2"));
        Preencher(Filho(dialogo, "memMotivo"), QStringLiteral("CLIENTE LEVA O FILTRO DELE"));
        Clicar(Filho(dialogo, "btnOk"));
        EXPECT_FALSE(dialogo.isVisible());
    });
    // Yes has to be given here, because the default answer is Ok.
    seam_->Mensagem(QStringLiteral("Tem certeza que deseja realizar esta operação?"), QMessageBox::Yes);
    QWidget* grade = form->dbgItems->viewport();
    NoMenu(QStringLiteral("Cancelar Item"), [grade] { CliqueDireito(grade, QPoint(grade->width() / 2, 10)); });
    PassoVisto();
    ClicarFerramenta(form->actSalvar);
    PassoVisto();
    // Cancelling marks the line with status 'C' and does not delete it. That is why one such line
    // is counted here and the reopened order still has five.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from itemspedido i join pedidos p on p.id = i.pedido_id "
                                   "where p.tipo = 'R' and p.numero = %1 and i.status = 'C'").arg(os)),
              QStringLiteral("1"));
    FecharJanelas();
    form = PelaLista(QStringLiteral("7. Abrir OS"), os);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Controller().Items.RecordCount(), 5);

    QToolButton* imprimir = form->tbImprimir;
    NoMenu(QStringLiteral("Imprimir OS Técnica (Bobina)"), [imprimir] {
        // The click lands 5 pixels from the right edge at half height, where a tool button with a
        // menu has its arrow. A plain Clicar on the quote's print button opened the preview
        // instead.
        QTest::mouseClick(imprimir, Qt::LeftButton, Qt::NoModifier, QPoint(imprimir->width() - 5, imprimir->height() / 2));
    });
    PassoVisto();
    EXPECT_TRUE(Dispositivo(QStringLiteral("bobina.txt")).contains(os)) << Dispositivo(QStringLiteral("bobina.txt")).toStdString();
    Clicar(form->tbRomSeparacao);
    PassoVisto();
    const QString romaneio = Dispositivo(QStringLiteral("romaneio.txt"));
    // The number is padded with zeros to six digits, so order 42 would be looked for as "Numero OS
    // : 000042".
    EXPECT_TRUE(romaneio.contains(QStringLiteral("Numero OS    : %1").arg(os.toInt(), 6, 10, QLatin1Char('0'))))
        << romaneio.toStdString();
    // section() with -1 keeps the text after the last such heading, so only the latest slip for
    // this order is examined. The cancelled filter must not appear in it.
    EXPECT_FALSE(romaneio.section(QStringLiteral("Numero OS    : %1").arg(os.toInt(), 6, 10, QLatin1Char('0')), -1)
                     .contains(QStringLiteral("FILTRO DE")));

    seam_->Dialogo(QStringLiteral("TfrmMovOS"), [](QDialog& dialogo) {
        EscolherNaLista(Filho<QComboBox>(dialogo, "cboFormasPgto"), QStringLiteral("CARTÃO DE CRÉDITO"));
        // Two installments of 100, at terms 15 and 30, are added one by one. They are the two that
        // ConcluidaEmDuasParcelas is called for afterwards.
        for (const char* prazo : {"15", "30"}) {
            Preencher(Filho(dialogo, "edtPrazo"), QLatin1String(prazo));
            Preencher(Filho(dialogo, "edtValorCheque"), QStringLiteral("100"));
            Clicar(Filho(dialogo, "btnAdicionarChq"));
        }
        Clicar(Filho(dialogo, "btnGerarParcelas"));
        Clicar(Filho(dialogo, "btnAprovar"));
        Clicar(Filho(dialogo, "btnFechar"));
    });
    seam_->Mensagem(QStringLiteral("OS Concluída com Sucesso!"));
    // Must be queued after the success message, since boxes are matched in order of appearance.
    // The Yes is what leads to the preview expected next.
    seam_->Mensagem(QStringLiteral("Deseja imprimir a OS?"), QMessageBox::Yes);
    seam_->Dialogo(QStringLiteral("TfrmReportPreview"), PreviaClicada());
    ClicarFerramenta(form->actAprovar);
    PassoVisto();
    ConcluidaEmDuasParcelas(os);
    FecharJanelas();

    // Every order report: its menu item, its dialog's button, the preview closed by its button.
    QMenu* relatorios = Principal().findChild<QMenu*>(QStringLiteral("mnuRelatorios"));
    ASSERT_NE(relatorios, nullptr);
    for (QAction* item : ItensDeRelatorio()) {
        // The check-lists of the submenu are previewed by the keyboard's day; "Incidências Padrão"
        // previews nothing when its button is clicked.
        if (!relatorios->actions().contains(item) || item->text() == QStringLiteral("Incidências Padrão"))
            continue;
        SCOPED_TRACE(item->text().toStdString());
        // Counted afresh for each report, so that each menu item must add exactly one preview.
        const qsizetype antes = previas_.size();
        // The empty class accepts whichever dialog comes first: some reports may show the preview
        // at once, others a dialog of their own whose button leads to it.
        seam_->Dialogo(QString(), [this](QDialog& dialogo) {
            if (qobject_cast<TfrmReportPreview*>(&dialogo)) {
                // The preview is already open and its queue entry used up, so the script is called
                // directly and not queued.
                PreviaClicada()(dialogo);
                return;
            }
            seam_->Dialogo(QStringLiteral("TfrmReportPreview"), PreviaClicada());
            Clicar(BotaoDoRelatorio(dialogo));
            if (dialogo.isVisible())
                dialogo.reject();
        });
        ClicarMenu(QStringLiteral("Relatórios"), item->text());
        PassoVisto();
        EXPECT_EQ(previas_.size(), antes + 1) << "no preview";
    }

    // The service order's list: its information, reverse, cancel.
    ClicarMenu(QStringLiteral("Arquivo"), QStringLiteral("7. Abrir OS"));
    // PelaLista is not used here, because it would open the order, while these commands work on
    // the row in the list.
    auto* lista = Ativa<TfrmCustomListaOSOrcamento>();
    ASSERT_NE(lista, nullptr);
    EscolherNaLista(lista->cboCampo, QStringLiteral("Numero"));
    Preencher(lista->edtPedido_ID, os);
    Clicar(lista->btnAtualizar);
    ASSERT_EQ(lista->DBGrid1->model()->rowCount(), 1);
    QWidget* linhas = lista->DBGrid1->viewport();
    // Worked out once and used for all three menus, which relies on the order staying in the first
    // row.
    const QPoint primeira = lista->DBGrid1->visualRect(lista->DBGrid1->model()->index(0, 1)).center();
    // The left click makes the row current before the right click opens the menu on it.
    const auto menuDaLinha = [linhas, primeira] {
        QTest::mouseClick(linhas, Qt::LeftButton, Qt::NoModifier, primeira);
        CliqueDireito(linhas, primeira);
    };
    seam_->Dialogo(QStringLiteral("TfrmDlgInfoPedidoOS"), [](QDialog& dialogo) {
        Clicar(Filho(dialogo, "btnOk"));
        EXPECT_FALSE(dialogo.isVisible());
    });
    NoMenu(QStringLiteral("Informações Pedido/OS"), menuDaLinha);
    PassoVisto();
    seam_->Mensagem(QStringLiteral("Confirma o estorno?"), QMessageBox::Yes);
    NoMenu(QStringLiteral("Estornar"), menuDaLinha);
    PassoVisto();
    // The reversal has to come first: it takes the concluded order to status 'A', and the
    // cancellation below then takes it to 'C'.
    EXPECT_EQ(Valor(QStringLiteral("select status from pedidos where tipo = 'R' and numero = %1").arg(os)),
              QStringLiteral("A"));
    seam_->Mensagem(QStringLiteral("Confirma o cancelamento?"), QMessageBox::Yes);
    NoMenu(QStringLiteral("Cancelar"), menuDaLinha);
    PassoVisto();
    EXPECT_EQ(Valor(QStringLiteral("select status from pedidos where tipo = 'R' and numero = %1").arg(os)),
              QStringLiteral("C"));
    FecharJanelas();
}
