/*
 * Drives the service-order and quote lists against a seeded shop database and checks what the user
 * would meet: rows, messages, colours, hidden columns, exported text and the form that opens. A
 * test first grants rights or sets a parameter and then makes the list, because making it already
 * runs a first search. From there it calls the form's handlers or sends keys, and reads the
 * outcome through Numeros, the grid model or the seam that records messages and dialogs. Dialog
 * answers are queued before the click that needs them. The form registry and the Enter-key source
 * outlive a test, so tests that change them reset them.
 */
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <iterator>

#include "core/errors/Errors.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmCustomCadOrcamentos.h"
#include "orders/listas/fmListaOS_Nexo.h"
#include "orders/listas/fmListaOrcamento.h"
#include "orders/listas/fmListaOrcamento_Nexo.h"
#include "orders/listas/uAbrirPedidoLista.h"
#include "orders/listas/uRegistroListas.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/rtl/Exception.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/kwGridExport.h"
#include "shell/main/FormRegistry.h"
#include "tests/orders/listas/ListasFixture.h"
#include "tests/support/PaintCounter.h"

class ListaTest : public ListasFixture {
protected:
    // Searches as the user would: choose the field, fill the box that belongs to it, press the
    // search button. For cpData the text is ignored and the dates already in the list are used.
    void Pesquisar(TfrmCustomListaOSOrcamento& lista, int campo, const QString& texto = QString())
    {
        lista.cboCampo->setCurrentIndex(campo);
        // Called by hand because a combo box emits no change signal when the index set is already
        // the current one.
        lista.cboCampoChange();
        switch (campo) {
        case TfrmCustomListaOSOrcamento::cpNome: lista.edtNome->setText(texto); break;
        case TfrmCustomListaOSOrcamento::cpNumero: lista.edtPedido_ID->setText(texto); break;
        case TfrmCustomListaOSOrcamento::cpStatus: lista.edtStatus->setText(texto); break;
        case TfrmCustomListaOSOrcamento::cpPlaca: lista.edtPlaca->setText(texto); break;
        default: break;
        }
        lista.btnAtualizarClick();
    }

    // Gives the grid column that shows a dataset field, or -1 when the grid has no column for it.
    // A column that exists but is hidden still has its index.
    static int Coluna(TfrmCustomListaOSOrcamento& lista, const QString& campo)
    {
        // The cast is unchecked, so this holds only while the grid sits directly on a
        // TDataSetTableModel, with no proxy model between.
        auto* model = static_cast<TDataSetTableModel*>(lista.DBGrid1->model());
        return model->ColumnOfField(campo);
    }
};

TEST_F(ListaTest, OpensWithTodaysOpenOrdersOfTheCompanyThenRefusesTheDateWithoutItsRight)
{
    // With no rights at all the list still opens on today's orders; the right is asked for when
    // the user presses the search button.
    Direitos({});
    auto lista = Lista();
    // Orders without a salesperson are listed; the order awaiting payment, the cancelled one,
    // yesterday's and the other company's are not.
    EXPECT_EQ(Numeros(*lista), (QStringList{QStringLiteral("301"), QStringLiteral("302")}));
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Listagem de Ordem de Serviços"));
    EXPECT_FALSE(lista->btnVerTodos->isEnabled());

    lista->btnAtualizarClick();
    // Fatal, because the next lines index the first message.
    ASSERT_EQ(seam_->Messages().size(), 1u);
    EXPECT_EQ(seam_->Messages()[0].Title, QStringLiteral("Pesquisa de OS/Orçamentos"));
    EXPECT_EQ(seam_->Messages()[0].Text, QStringLiteral("Usuário sem permissão para pesquisar pela data de emissão"));
    // The refused search leaves the dataset closed and the grid empty, so the rows from the
    // opening do not stay as if they were its result.
    EXPECT_FALSE(lista->qryPedidos.Active());
    EXPECT_EQ(lista->DBGrid1->model()->rowCount(), 0);
}

TEST_F(ListaTest, CriteriaByFieldWithRightsPatternsAndSeeAll)
{
    using L = TfrmCustomListaOSOrcamento;
    // The rights the searches need, granted in each case, so that see-all is the one right that
    // differs between cases.
    const QStringList pesquisa = {QStringLiteral("S_PESQ_NOME_CLI"), QStringLiteral("S_PESQ_DATA"),
                                  QStringLiteral("S_PESQ_STATUS")};
    // The expected numbers are compared in list order. Name and status searches are not bound to
    // today: order 200 appears in them but not in the date case. In "%100\%%" the backslash does
    // not escape the percent sign; the name of 302 holds "100%" but no backslash, so nothing
    // matches.
    struct Caso {
        const char* nome;
        bool verTodos;
        int campo;
        QString texto;
        QStringList esperados;
    } casos[] = {
        {"a name is a prefix, apostrophe kept", false, L::cpNome, QStringLiteral("JOSE D'"), {QStringLiteral("301")}},
        {"without see-all only open orders", false, L::cpNome, QStringLiteral("JOSE"), {QStringLiteral("301")}},
        {"with see-all every state", true, L::cpNome, QStringLiteral("JOSE"),
         {QStringLiteral("200"), QStringLiteral("301"), QStringLiteral("303")}},
        {"a percent sign makes the whole pattern", false, L::cpNome, QStringLiteral("%100\\%%"), {}},
        {"percent at both ends: contains", false, L::cpNome, QStringLiteral("%PECAS%"), {QStringLiteral("302")}},
        {"the number", false, L::cpNumero, QStringLiteral("302"), {QStringLiteral("302")}},
        {"awaiting payment without see-all", false, L::cpStatus, QStringLiteral("P"), {}},
        {"awaiting payment with see-all", true, L::cpStatus, QStringLiteral("P"), {QStringLiteral("200"), QStringLiteral("303")}},
        {"the plate prefix", false, L::cpPlaca, QStringLiteral("ABC"), {QStringLiteral("301")}},
        {"today with see-all", true, L::cpData, QString(),
         {QStringLiteral("301"), QStringLiteral("302"), QStringLiteral("303"), QStringLiteral("304"), QStringLiteral("306")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Granted before the list is made, since its opening search and VerTodos already depend on
        // them.
        Direitos(c.verTodos ? pesquisa + QStringList{QStringLiteral("P_VER_TODOS_F11")} : pesquisa);
        // The grid's row count after each change of its rows, and whether its rows were redrawn.
        QList<int> linhas;
        // Declared before the list, as linhas is, so that both outlive it: the lambdas below hold
        // references to them and the model may still signal while the list is destroyed.
        bool redesenhadas = false;
        auto lista = Lista();
        EXPECT_EQ(lista->VerTodos(), c.verTodos);
        QAbstractItemModel* grade = lista->DBGrid1->model();
        // These signals come after the model has changed, so the count noted is the new one. An
        // empty grid shown between the old and the new rows would be noted as a 0.
        const auto anotar = [&] { linhas << grade->rowCount(); };
        QObject::connect(grade, &QAbstractItemModel::modelReset, anotar);
        QObject::connect(grade, &QAbstractItemModel::rowsInserted, anotar);
        QObject::connect(grade, &QAbstractItemModel::rowsRemoved, anotar);
        QObject::connect(grade, &QAbstractItemModel::dataChanged, [&] { redesenhadas = true; });
        Pesquisar(*lista, c.campo, c.texto);
        // The new rows show at once, their first page read, without an empty grid before them.
        EXPECT_LE(linhas.size(), 1);
        for (const int n : linhas)
            EXPECT_EQ(n, c.esperados.size());
        // When the number of rows stays the same no row need be inserted or removed. The date case
        // finds the same five orders as the opening did, so a dataChanged alone is enough there.
        EXPECT_TRUE(!linhas.isEmpty() || redesenhadas);
        EXPECT_EQ(lista->DBGrid1->model()->rowCount(), c.esperados.size());
        EXPECT_EQ(Numeros(*lista), c.esperados);
    }
    // Checked once after the loop: with the search rights granted, none of the cases may have been
    // refused.
    EXPECT_TRUE(seam_->Messages().empty());
}

// The clerk searches by keys: F8 chooses the plate, the typed text goes into its box and Enter
// there searches, as "Pesquisar" does; from the first date Enter moves to the second, and Enter
// there searches.
TEST_F(ListaTest, EnterInTheSearchBoxSearches)
{
    Direitos({QStringLiteral("S_PESQ_DATA"), QStringLiteral("P_VER_TODOS_F11")});
    // Enter moves on as the shop's parameter says, as after the start-up.
    SetTabEnterSource([] { return Config().GetTabEnter(); });
    // Restores the setting on leaving the test, also when a failed ASSERT returns early; otherwise
    // later tests would inherit this Enter rule.
    auto semRegra = qScopeGuard([] { SetTabEnterSource(nullptr); });
    // The focus may sit on a child inside the box, such as the line edit of a date box, so a
    // descendant of the box counts as well.
    const auto focada = [](QWidget* caixa) {
        QWidget* foco = QApplication::focusWidget();
        return foco && (foco == caixa || caixa->isAncestorOf(foco));
    };
    auto lista = Lista();
    lista->show();
    // Qt gives keyboard focus to a widget only in the active window; without this focusWidget()
    // could be null and the keys would have no target.
    QApplication::setActiveWindow(lista.get());
    lista->edtNome->setFocus();
    // Sent to whatever has the focus, not to the form, so the test also covers the way the key
    // travels from the name box up to the form.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    ASSERT_EQ(QApplication::focusWidget(), lista->edtPlaca);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ABC"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Numeros(*lista), (QStringList{QStringLiteral("301")}));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    ASSERT_TRUE(focada(lista->edtDataIni));
    // Closed here so that the next Enter can be shown not to search: had it searched, the dataset
    // would be active again.
    lista->qryPedidos.Close();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(focada(lista->edtDataFin));
    EXPECT_FALSE(lista->qryPedidos.Active());
    // The second Enter does search, and see-all brings in 303, 304 and 306 beside the two open
    // orders.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Numeros(*lista), (QStringList{QStringLiteral("301"), QStringLiteral("302"), QStringLiteral("303"),
                                            QStringLiteral("304"), QStringLiteral("306")}));
    EXPECT_TRUE(seam_->Messages().empty());
}

// The grid's titles are painted when the list shows; a new search under the same titles repaints
// the rows, not the titles.
TEST_F(ListaTest, ANewSearchRepaintsTheRowsAndNotTheTitles)
{
    Direitos({QStringLiteral("S_PESQ_DATA"), QStringLiteral("P_VER_TODOS_F11")});
    auto lista = Lista();
    // A scroll area paints its contents on its viewport, so the counters watch the viewports and
    // not the header or the grid itself.
    TPaintCounter titulos(lista->DBGrid1->horizontalHeader()->viewport());
    TPaintCounter linhas(lista->DBGrid1->viewport());
    lista->resize(1000, 600);
    lista->show();
    // Lets the first painting happen now, so that it is not counted against the search below.
    QApplication::processEvents();
    // Shows that the counter does see the titles being painted; without it the zero expected at
    // the end would prove nothing.
    EXPECT_GT(titulos.Paints, 0);

    // Starting from yesterday brings in 305, so the search gives six rows, 301 to 306, where the
    // opening gave five.
    lista->edtDataIni->setDate(QDate::currentDate().addDays(-1));
    // Reset after the date was changed, just before the click, so that what is counted from here
    // belongs to the search.
    titulos.Paints = linhas.Paints = 0;
    lista->btnAtualizarClick();
    // A row more than before: the grid lays its rows out, then paints them.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(Numeros(*lista).size(), 6);
    EXPECT_GT(linhas.Paints, 0);
    EXPECT_EQ(titulos.Paints, 0);
}

// Every cell of a row shows the row's state: the selected row highlighted, a cancelled one pink,
// the others on white.
TEST_F(ListaTest, EveryCellOfARowShowsItsStateColours)
{
    Direitos({QStringLiteral("S_PESQ_DATA"), QStringLiteral("P_VER_TODOS_F11")});
    auto lista = Lista();
    lista->resize(1000, 600);
    lista->show();
    QApplication::processEvents();
    QTableView& grade = *lista->DBGrid1;
    // The highlight colour may differ between an active and an inactive window, and the test
    // window can be either, so the palette group is chosen to match.
    const QColor selecao = grade.palette().color(grade.isActiveWindow() ? QPalette::Active : QPalette::Inactive,
                                                 QPalette::Highlight);
    // Expected background by row, in list order. The first row is the one selected after opening,
    // and 304 is the cancelled order.
    const struct {
        const char* numero;
        QColor fundo;
    } linhas[] = {{"000301", selecao},
                  {"000302", Qt::white},
                  {"000303", Qt::white},
                  {"000304", QColor(255, 128, 128)},
                  {"000306", Qt::white}};
    // Fatal, because the loop below reads one grid row for each entry of the table.
    ASSERT_EQ(Numeros(*lista).size(), std::size(linhas));
    // One picture serves for the whole check, so the cells are compared as they were drawn
    // together.
    const QImage imagem = grade.viewport()->grab().toImage();
    const int numero = Coluna(*lista, QStringLiteral("NUMERO"));
    for (int row = 0; row < static_cast<int>(std::size(linhas)); ++row) {
        SCOPED_TRACE(linhas[row].numero);
        // Ties the table entry to the grid row before its colours are judged. The cell shows the
        // number padded to six digits, 000301, where Numeros gives the raw 301.
        EXPECT_EQ(grade.model()->index(row, numero).data().toString(), QString::fromLatin1(linhas[row].numero));
        int vistas = 0;
        for (int coluna = 1; coluna < grade.model()->columnCount(); ++coluna) {
            // A corner of the cell, away from its text, when the cell is on screen.
            const QPoint canto = grade.visualRect(grade.model()->index(row, coluna)).bottomRight() - QPoint(1, 1);
            // Skips cells scrolled out of view and hidden columns. A hidden cell has an empty
            // rectangle whose bottom right is (-1, -1), so its corner becomes (-2, -2) and lies
            // outside the picture.
            if (!imagem.rect().contains(canto))
                continue;
            ++vistas;
            EXPECT_EQ(imagem.pixelColor(canto), linhas[row].fundo) << coluna;
        }
        // Guards against passing with nothing compared, should nearly all the cells have been
        // skipped.
        EXPECT_GE(vistas, 5);
    }
}

TEST_F(ListaTest, TitleClicksSortDescendingOnTheSecondClickThenByAnotherField)
{
    Direitos({QStringLiteral("S_PESQ_DATA"), QStringLiteral("P_VER_TODOS_F11")});
    auto lista = Lista();
    const int numero = Coluna(*lista, QStringLiteral("NUMERO"));
    // The first click on a title sorts ascending.
    lista->DBGrid1TitleClick(numero);
    EXPECT_EQ(Numeros(*lista).first(), QStringLiteral("301"));
    // A second click on the same title reverses the order.
    lista->DBGrid1TitleClick(numero);
    EXPECT_EQ(Numeros(*lista), (QStringList{QStringLiteral("306"), QStringLiteral("304"), QStringLiteral("303"),
                                            QStringLiteral("302"), QStringLiteral("301")}));
    EXPECT_EQ(lista->DBGrid1->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Another field starts ascending again instead of keeping the descending order. By name: AUTO
    // 100% PECAS, CARLA CANCELADA, JOSE D'AVILA, JOSE SOUZA, YARA SERVICOS.
    lista->DBGrid1TitleClick(Coluna(*lista, QStringLiteral("NOMECLIENTE")));
    EXPECT_EQ(Numeros(*lista), (QStringList{QStringLiteral("302"), QStringLiteral("304"), QStringLiteral("301"),
                                            QStringLiteral("303"), QStringLiteral("306")}));
    EXPECT_EQ(lista->DBGrid1->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(ListaTest, TheSalespersonLockAsksOnceUntilFifteenIdleSecondsAndACancelIsDenied)
{
    Direitos({QStringLiteral("S_PESQ_DATA"), QStringLiteral("P_VER_TODOS_F11")});
    // Set before the list is made, because the lock must already hold for the opening search.
    Parametro(QStringLiteral("USARSENHAPARAVENDEDOR = 'T'"));
    auto lista = Lista();
    // Locked at opening: no one's orders are shown before a salesperson identifies.
    EXPECT_EQ(Numeros(*lista), QStringList{});
    // Opening does not ask for the password by itself; the prompt comes with the first search.
    EXPECT_TRUE(seam_->Dialogs().empty());

    // Queued before the click, because the prompt is answered while btnAtualizarClick is still
    // running.
    seam_->ReplyDialog(Vendedor(QStringLiteral("1"), QStringLiteral("abc")));
    lista->btnAtualizarClick();
    EXPECT_EQ(seam_->Dialogs().size(), 1u);
    EXPECT_TRUE(lista->Desbloqueado());
    EXPECT_EQ(lista->pnlTexto->text(), QStringLiteral("Acesso liberado para: 001-JOAO"));
    // The list is narrowed to the orders of salesperson 1 even though see-all is granted: 302 has
    // no salesperson and 303 belongs to MARIA, so both are left out.
    EXPECT_EQ(Numeros(*lista), (QStringList{QStringLiteral("301"), QStringLiteral("304"), QStringLiteral("306")}));

    // One second short of the limit: the timer leaves the list unlocked, and the search shows the
    // same three orders without a second prompt.
    relogio_->Segundos = 14;
    // The timer's handler is called directly and reads the test's clock, so no real time has to
    // pass.
    lista->tmrProtecaoSenhaVendedorTimer();
    lista->btnAtualizarClick();
    EXPECT_EQ(seam_->Dialogs().size(), 1u);
    EXPECT_EQ(Numeros(*lista).size(), 3);

    // The limit itself counts as idle: at exactly 15 seconds the list locks again.
    relogio_->Segundos = 15;
    lista->tmrProtecaoSenhaVendedorTimer();
    EXPECT_FALSE(lista->Desbloqueado());
    // Result 0 is QDialog::Rejected, the same as the user cancelling the prompt.
    seam_->ReplyDialog(0);
    lista->btnAtualizarClick();
    EXPECT_EQ(seam_->Dialogs().size(), 2u);
    ASSERT_EQ(seam_->Messages().size(), 1u);
    EXPECT_EQ(seam_->Messages()[0].Text, QStringLiteral("Acesso negado"));
    // A denied search shows no rows; those of the earlier salesperson do not remain.
    EXPECT_EQ(Numeros(*lista), QStringList{});
}

TEST_F(ListaTest, OpeningNeedsARowThatIsNotCancelled)
{
    Direitos({QStringLiteral("S_PESQ_DATA"), QStringLiteral("S_PESQ_STATUS"), QStringLiteral("P_VER_TODOS_F11")});
    auto lista = Lista();
    // No seeded order has status B, so the list is empty and there is no row to open.
    Pesquisar(*lista, TfrmCustomListaOSOrcamento::cpStatus, QStringLiteral("B"));
    try {
        lista->btnOkClick();
        // Reached only when btnOkClick returns normally; a test without this line would pass if
        // nothing were thrown.
        ADD_FAILURE() << "an empty list opened an order";
    } catch (const EOperacaoInvalida& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Selecione uma O.S"));
    }
    // Status C finds cancelled orders, and the selected one is refused with a message, not with an
    // exception as for the empty list.
    Pesquisar(*lista, TfrmCustomListaOSOrcamento::cpStatus, QStringLiteral("C"));
    lista->btnOkClick();
    ASSERT_EQ(seam_->Messages().size(), 1u);
    EXPECT_EQ(seam_->Messages()[0].Text, QStringLiteral("Não é possível abrir uma OS já cancelada"));
}

TEST_F(ListaTest, EachEditionOpensItsOrdersInItsForm)
{
    // The edition is the COD_CLIENTE parameter, and several editions share one family of forms, as
    // 5 and 37 do. Service orders and quotes are mapped separately, which is why both names are
    // listed.
    struct Caso {
        int edicao;
        const char* os;
        const char* orcamento;
    } casos[] = {
        {0, "TfrmCadOS", "TfrmCadOrcamentos"},
        {5, "TfrmCadOS_Marvesa", "TfrmCadOrcamentos_Marvesa"},
        {37, "TfrmCadOS_Marvesa", "TfrmCadOrcamentos_Marvesa"},
        {10, "TfrmCadOS_Nexo", "TfrmCadOrcamentos_Nexo"},
        {22, "TfrmCadOS_Nexo", "TfrmCadOrcamentos_Nexo"},
        {16, "TfrmCadOS_Quental", "TfrmCadOrcamentos_Quental"},
        {32, "TfrmCadOS_Quental", "TfrmCadOrcamentos_Quental"},
        // Teslin and Korvane quotes open in the standard form.
        {20, "TfrmCadOS_Teslin", "TfrmCadOrcamentos"},
        {31, "TfrmCadOS_Teslin", "TfrmCadOrcamentos"},
        {38, "TfrmCadOS_Teslin", "TfrmCadOrcamentos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.edicao);
        Parametro(QStringLiteral("COD_CLIENTE = %1").arg(c.edicao));
        // Made directly and not through Lista, because only the form's name is asked for and no
        // search is needed.
        TfrmListaOS os;
        TfrmListaOrcamento orcamentos;
        EXPECT_EQ(os.FormularioDoPedido(), QLatin1String(c.os));
        EXPECT_EQ(orcamentos.FormularioDoPedido(), QLatin1String(c.orcamento));
    }
}

TEST_F(ListaTest, AQuoteOpensInTheRegisteredFormByNumberWithItsDiscount)
{
    Direitos({QStringLiteral("S_PESQ_DATA")});
    // Becomes null by itself if the form is deleted, so the check after opening also shows that
    // the form is still alive.
    QPointer<TfrmCustomCadOrcamentos> aberto;
    // Registered under the name that edition 0 asks for. The factory keeps a reference to the
    // local pointer above, so it must leave the registry before this test ends.
    FormRegistry().RegisterForm(QStringLiteral("TfrmCadOrcamentos"), [&aberto] {
        aberto = new TfrmCustomCadOrcamentos(std::make_unique<TCustomCadOrcamentosController>());
        return aberto.data();
    });
    auto lista = Lista<TfrmListaOrcamento>();
    EXPECT_EQ(Numeros(*lista), QStringList{QStringLiteral("401")});
    lista->btnOkClick();
    // Removes the factory, and also prepares the last part of the test, where the same click must
    // find no form.
    FormRegistry().Clear();
    ASSERT_TRUE(aberto);
    // The test takes over the opened form here and deletes it at the end.
    std::unique_ptr<TfrmCustomCadOrcamentos> form(aberto.data());
    TCustomCadOrcamentosController& controller = form->Controller();
    EXPECT_EQ(form->edtOrcamento->text(), QStringLiteral("000401"));
    // The order's key is 41 while its number is 401; finding this key shows that the form looked
    // the quote up by number.
    EXPECT_EQ(controller.Pedido.FieldByName(QStringLiteral("ID")).AsInteger(), 41);
    // As loaded by its number: nothing to save yet.
    EXPECT_TRUE(controller.Gravado);
    EXPECT_EQ(controller.TipoDesconto, TCustomCadOrcamentosController::TTipoDesconto::Valor);
    // The seeded NVALORDESC of quote 401, taken as an amount and not as a percentage.
    EXPECT_DOUBLE_EQ(controller.DescontoSubtotal, 4.5);

    // A form this installation lacks is told, not opened.
    try {
        lista->btnOkClick();
        ADD_FAILURE() << "a missing form opened";
    } catch (const EOperacaoInvalida& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O formulário deste pedido não está disponível nesta instalação."));
    }
}

TEST_F(ListaTest, EditionFiveHidesTheValueColumnWithoutItsRight)
{
    // Each right uncovers its own column: VER_VR_LST_OS the value, VER_VEND_LST_OS the
    // salesperson. Editions 5 and 37 hide what is not granted, while edition 0 shows both columns
    // without any right.
    struct Caso {
        int edicao;
        QStringList direitos;
        bool valorOculto;
        bool vendedorOculto;
    } casos[] = {
        {5, {}, true, true},
        {5, {QStringLiteral("VER_VR_LST_OS")}, false, true},
        {37, {QStringLiteral("VER_VEND_LST_OS")}, true, false},
        {0, {}, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.edicao);
        Parametro(QStringLiteral("COD_CLIENTE = %1").arg(c.edicao));
        Direitos(c.direitos);
        auto lista = Lista();
        auto quotes = Lista<TfrmListaOrcamento>();
        // Both kinds of list must follow the same rule; the casts give them one common type to
        // loop over.
        for (TfrmCustomListaOSOrcamento* l : {static_cast<TfrmCustomListaOSOrcamento*>(lista.get()),
                                              static_cast<TfrmCustomListaOSOrcamento*>(quotes.get())}) {
            EXPECT_EQ(l->DBGrid1->isColumnHidden(Coluna(*l, QStringLiteral("VALORPEDIDO"))), c.valorOculto);
            EXPECT_EQ(l->DBGrid1->isColumnHidden(Coluna(*l, QStringLiteral("AAPELIDO"))), c.vendedorOculto);
        }
    }
}

TEST_F(ListaTest, ExportWritesTheRowsShown)
{
    Direitos({});
    auto lista = Lista();
    // The folder and the exported file are removed when the test ends.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("lista.csv"));
    // Queued before the command that opens the dialog. Capturing the path by reference is enough,
    // as the script runs inside Exportar1Click while the path still exists.
    seam_->ReplyDialog([&arquivo](QDialog& dialogo) {
        auto& exportar = static_cast<TfrmDlgExportarGrid&>(dialogo);
        exportar.rbCSV->setChecked(true);
        exportar.edtArquivo->setText(arquivo);
        exportar.btnOk->Click();
    });
    lista->Exportar1Click();
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(lido.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line of titles and the two open orders of today; fatal because the lines are indexed
    // below.
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("Número")));
    EXPECT_TRUE(linhas[1].contains(QStringLiteral("000301")));
    EXPECT_TRUE(linhas[1].contains(QStringLiteral("JOSE D'AVILA")));
    EXPECT_TRUE(linhas[2].contains(QStringLiteral("000302")));
}

TEST_F(ListaTest, NexoListsShowFewerColumnsAndNoPlateSearch)
{
    Direitos({});
    auto os = Lista<TfrmListaOS_Nexo>();
    auto orcamentos = Lista<TfrmListaOrcamento_Nexo>();
    EXPECT_EQ(os->cboCampo->count(), 4);
    EXPECT_EQ(os->cboCampo->itemText(1), QStringLiteral("Numero"));
    EXPECT_EQ(orcamentos->cboCampo->itemText(1), QStringLiteral("Numero Pedido"));
    // Here the column does not exist at all, whereas PLACA is in the grid but hidden.
    EXPECT_EQ(Coluna(*os, QStringLiteral("DESC_VEICULO")), -1);
    EXPECT_TRUE(os->DBGrid1->isColumnHidden(Coluna(*os, QStringLiteral("PLACA"))));
    EXPECT_EQ(orcamentos->qryPedidos.FieldByName(QStringLiteral("VALORPEDIDO")).DisplayLabel, QStringLiteral("Vr Orçamento"));
    EXPECT_EQ(Numeros(*orcamentos), QStringList{QStringLiteral("401")});
    // F8 has no plate field to choose in the Nexo quote list.
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    // Handed straight to the form's handler, so the form need not be shown or have the focus.
    orcamentos->FormKeyDown(f8);
    // The key is ignored, and the field chosen at opening stays.
    EXPECT_EQ(orcamentos->cboCampo->currentIndex(), TfrmCustomListaOSOrcamento::cpData);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    orcamentos->FormKeyDown(f5);
    EXPECT_EQ(orcamentos->cboCampo->currentIndex(), TfrmCustomListaOSOrcamento::cpNumero);
    // The form was never shown, so isVisible() would be false; isVisibleTo tells whether the box
    // would appear together with the form.
    EXPECT_TRUE(orcamentos->edtPedido_ID->isVisibleTo(orcamentos.get()));
}

TEST_F(ListaTest, TheItemsOfTheSelectedOrderShowTheirNetTotal)
{
    Direitos({});
    auto lista = Lista<TfrmListaOrcamento>();
    // The row must be selected first, since the items loaded next are those of the selected order.
    Selecionar(*lista, 401);
    lista->CarregarItens();
    ASSERT_TRUE(lista->qryItems.Active());
    ASSERT_EQ(lista->dbgItems->model()->rowCount(), 1);
    QAbstractItemModel& itens = *lista->dbgItems->model();
    EXPECT_EQ(itens.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(itens.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Total"));
    EXPECT_EQ(itens.data(itens.index(0, 0)).toString(), QStringLiteral("ABC"));
    EXPECT_EQ(itens.data(itens.index(0, 1)).toString(), QStringLiteral("REF-2"));
    // The item's discount is a percentage: 1 x 80 less 10% is 72, where a discount of 10 as an
    // amount would give 70.
    EXPECT_EQ(itens.data(itens.index(0, 6)).toString(), QStringLiteral("72,00"));
    // A new search empties them until a row is chosen again.
    lista->btnAtualizarClick();
    EXPECT_FALSE(lista->qryItems.Active());
}

TEST_F(ListaTest, TheMenuCommandsOpenTheListOfTheEdition)
{
    Direitos({});
    // Registered once, before the edition changes in the loop, so each command has to look at the
    // edition when it runs and not when it is registered.
    RegisterListas();
    struct Caso {
        int edicao;
        const char* comando;
        const char* classe;
    } casos[] = {
        {0, "OpenListaOS", "TfrmListaOS"},
        {0, "OpenListaOrcamento", "TfrmListaOrcamento"},
        {10, "OpenListaOS", "TfrmListaOS_Nexo"},
        {22, "OpenListaOrcamento", "TfrmListaOrcamento_Nexo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comando);
        Parametro(QStringLiteral("COD_CLIENTE = %1").arg(c.edicao));
        FormRegistry().RunCommand(QLatin1String(c.comando));
        TfrmCustomListaOSOrcamento* aberta = nullptr;
        // The opened list is found among the application's top-level windows, by its common base
        // class.
        for (QWidget* janela : QApplication::topLevelWidgets())
            if (auto* lista = qobject_cast<TfrmCustomListaOSOrcamento*>(janela))
                aberta = lista;
        ASSERT_NE(aberta, nullptr);
        EXPECT_STREQ(aberta->metaObject()->className(), c.classe);
        // Deleted before the next case, which would otherwise find this window as well and might
        // check the wrong one.
        delete aberta;
    }
    EXPECT_TRUE(FormRegistry().HasDialog(QStringLiteral("TfrmCancPedido")));
    // The registry is shared by the tests, so the commands must not remain for the next one.
    FormRegistry().Clear();
}
