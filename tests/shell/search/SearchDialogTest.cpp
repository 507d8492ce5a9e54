/*
 * Runs real search dialogs offscreen against a test database and checks what they find, what they
 * paint, how many rows they read and what they keep between openings. A test usually opens a
 * dialog with Shown, runs a search with Find and then looks at the codes in Query1, the grid's
 * model or the recorded events. The database is shared, so a test that inserts or changes rows
 * puts them back at its end. A dialog opens with the last search filled in, which is why tests
 * that type clear the edit first.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "SearchFixture.h"
#include "core/settings/LocalConfig.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/search/LastSearch.h"
#include "shell/search/SearchGrid.h"
#include "core/criteria/Restricoes.h"
#include "shell/search/fmDlgPesquisaCodDesc.h"
#include "shell/search/fmDlgPesquisaMecanico.h"
#include "tests/support/EventCounter.h"
#include "shell/search/fmDlgPesquisaPessoa.h"

namespace {

// The smallest dialog the code and description search allows: it names a table, its key and its
// description, and the base class does the rest. The object name sets it apart from other dialogs;
// layout files, for one, are named after such a name.
class TfrmDlgPesquisaSituacaoTeste : public TfrmDlgPesquisaCodDesc {
public:
    TfrmDlgPesquisaSituacaoTeste() { setObjectName(QStringLiteral("frmDlgPesquisaSituacaoTeste")); }
    QString GetKeyField() const override { return QStringLiteral("id"); }
    QString GetDescField() const override { return QStringLiteral("descricao"); }
    QString GetTableName() const override { return QStringLiteral("situacoes"); }
};

// A name search whose edit takes longer texts than the name's column holds.
class TfrmDlgPesquisaNomeTeste : public TfrmDlgPesquisaPessoa {
public:
    TfrmDlgPesquisaNomeTeste() { setObjectName(QStringLiteral("frmDlgPesquisaNomeTeste")); }
    void BuildSQL() override
    {
        // Adds no condition on INATIVO, which the mechanic search does filter by, so texts run
        // through both dialogs must describe names for which that makes no difference.
        Query1->SelectFields = QStringLiteral("ACODMECANICO, ANOME");
        Query1->Table = QStringLiteral("MECANICOS");
        ICriteriaPtr criteria = CriteriaFactory().Create();
        criteria->Add(Restricoes().Like(QStringLiteral("ANOME"), edtWhat->text()));
        criteria->Add(Restricoes().Eq(QStringLiteral("ACODEMPRESA"), QStringLiteral("01")));
        AddSearchCriteria(*criteria, 45);  // the name's length
        SetOrderText(QStringLiteral("ANOME"));
    }
};

// A dialog on screen (offscreen), as its class function shows it.
template <class T>
std::unique_ptr<T> Shown()
{
    auto dialog = std::make_unique<T>();
    dialog->show();
    // Qt gives the keyboard focus only inside the active window, so the tests that set the focus
    // on the edit and send keys to it depend on this call.
    QApplication::setActiveWindow(dialog.get());
    return dialog;
}

// Runs a search without the keyboard: setText bypasses the handling of single keys, so a text that
// could not be typed for a field still reaches Search. When Search returns, the result is there
// but the posted paints are not done; a test that looks at the screen must process events first.
void Find(TfrmDlgPesquisa& dialog, int campo, const QString& text)
{
    dialog.SetCampo(campo);
    dialog.edtWhat->setText(text);
    dialog.Search();
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    // The filter sits on the widget that is watched. Qt drops it when this object is destroyed, so
    // a counter may live shorter than its widget.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, which then paints as usual.
        return false;
    }
};

// Paints what is pending now, so that counting starts from a settled screen.
void Flush(QWidget& dialog, PaintCounter& cells)
{
    // Posted events go first, because they may change the layout or mark more areas for painting;
    // repaint() then paints at once, and the counter is cleared last so that none of this is
    // counted.
    QApplication::processEvents();
    dialog.repaint();
    cells.paints = 0;
}

}  // namespace

// Adds nothing to SearchFixture but a suite name for these tests.
class SearchDialogTest : public SearchFixture {};

TEST_F(SearchDialogTest, MechanicSearchFindsWhatTheTextAsks)
{
    // The number chooses the field that is searched: 0 the code, 1 the name, 2 the nickname. A
    // code is matched whole and a name by its beginning unless the text brings its own "%".
    struct Case {
        int campo;
        QString text;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {1, QStringLiteral("jo"), {1, 2}},                 // prefix, upper-cased; the inactive one never shows
        {1, QStringLiteral("%SILVA"), {1, 3}},             // the user's own pattern; another company's never shows
        {1, QStringLiteral("PEDRO D'A"), {5}},             // an apostrophe is a character like any other
        {1, QStringLiteral("%D'AV%"), {5}},
        {1, QStringLiteral("D'"), {}},
        {1, QStringLiteral("OFICINA 100%"), {6}},
        {2, QStringLiteral("ma"), {3}},
        {2, QStringLiteral("ANINHA"), {}},
        {0, QStringLiteral("12"), {12}},
        {0, QStringLiteral("4"), {}},
    };
    // One dialog serves all the cases, so each search must also clear away the one before it: "D'"
    // finds nothing right after a search that found a row, and OK has to go off again.
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    for (const Case& c : cases) {
        Find(*dialog, c.campo, c.text);
        EXPECT_EQ(Codes(*dialog->Query1, QStringLiteral("ACODMECANICO")), c.codes) << c.text.toStdString();
        // Rows found make OK the default button in place of the search button. After a search
        // without rows neither of them is the default.
        EXPECT_EQ(dialog->btnOk->isEnabled(), !c.codes.empty());
        EXPECT_EQ(dialog->btnOk->Default(), !c.codes.empty());
        EXPECT_FALSE(dialog->btnPesquisar->Default());
    }
}

// The typed text reaches the engine as a parameter of a statement that stays the same from one text
// to the next; texts as long as the column or longer, with or without wildcards, find what they
// describe and raise nothing.
TEST_F(SearchDialogTest, TextsOfAnyLengthFindWhatTheyDescribe)
{
    const QString longest = QStringLiteral("MANOEL DOS SANTOS PEREIRA DA SILVA D'OLIVEIRA");  // the column's 45
    // The cases below count on this length: one character more no longer fits the column. The
    // check comes before the insert, so that a failure here leaves no row behind.
    ASSERT_EQ(longest.size(), 45);
    // The apostrophe is doubled because this name is part of an SQL literal. The script commits,
    // so that the dialogs, whichever transaction they read in, can see the row.
    TIBScript(Connection().GetDatabase())
        .ExecuteScript(QStringLiteral("insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) "
                                      "values (30, 'MANOEL DOS SANTOS PEREIRA DA SILVA D''OLIVEIRA', 'MANE', '01', "
                                      "'F'); commit;"));
    struct Case {
        QString text;
        std::vector<int> codes;
    };
    QString oneLetter = longest;
    // Index 44 is the last of the 45 characters. The "_" stands for any one character, so the text
    // still describes the whole name.
    oneLetter[44] = u'_';
    const Case cases[] = {
        {QStringLiteral("MANOEL"), {30}},
        {QStringLiteral("CARLOS"), {12}},
        {longest, {30}},
        {oneLetter, {30}},                                      // 46 with the "%" added
        {u'%' + longest.mid(1), {30}},
        {u'%' + longest, {30}},                                 // 46, a wildcard and the whole name
        {u'%' + longest + u'%', {30}},
        {longest + u'A', {}},                                   // longer than any name
        {QStringLiteral("MANOEL%") + QString(60, u'X'), {}},
        {QString(100, u'Z'), {}},
        {QString(99, u'\'') , {}},
        {QStringLiteral("%D'OLIVEIRA"), {30}},
        {QStringLiteral("OFICINA 100%"), {6}},
        {QStringLiteral("OFICINA 100%") + QString(40, u'%'), {6}},
    };
    std::vector<std::vector<int>> found;
    // The first round uses the dialog whose edit takes texts longer than the column, the second
    // the mechanic dialog, which covers the texts that fit.
    for (const bool columnLength : {false, true}) {
        std::unique_ptr<TfrmDlgPesquisa> dialog;
        if (columnLength)
            dialog = Shown<TfrmDlgPesquisaMecanico>();  // its edit takes no more than the column
        else
            dialog = Shown<TfrmDlgPesquisaNomeTeste>();
        // Starts empty for each dialog, since the two build different statements and only searches
        // of the same dialog can be compared.
        QString statement;
        for (const Case& c : cases) {
            // The mechanic's edit would cut these texts to 45 characters and search for something
            // else: the full name with an "A" added would lose the "A" and find row 30 where
            // nothing is expected.
            if (columnLength && c.text.size() > 45)
                continue;
            Find(*dialog, 1, c.text);
            EXPECT_EQ(Codes(*dialog->Query1, QStringLiteral("ACODMECANICO")), c.codes) << c.text.toStdString();
            // A text that fits the column is no part of the statement, which plain names share.
            if (c.text.size() <= 40) {
                // A text found inside the statement would mean that it was written into the SQL
                // instead of being passed as a parameter.
                EXPECT_FALSE(dialog->Query1->SQL().contains(c.text)) << c.text.toStdString();
                if (!c.text.contains(u'%')) {
                    // MANOEL and CARLOS are the cases that get here: the first sets the statement
                    // to compare with, and the second has to produce the same one.
                    if (statement.isEmpty())
                        statement = dialog->Query1->SQL();
                    EXPECT_EQ(dialog->Query1->SQL(), statement) << c.text.toStdString();
                }
            }
        }
    }
    // Later tests count and list the same table, so the row must go. The checks in the loop are
    // EXPECTs, which carry on after a failure, so a failed one still reaches this line.
    TIBScript(Connection().GetDatabase())
        .ExecuteScript(QStringLiteral("delete from MECANICOS where ACODMECANICO = 30; commit;"));
}

TEST_F(SearchDialogTest, MechanicsWithoutTheInactiveFlagAreListed)
{
    // The flag is null in the first row, empty in the second and set in the third. In SQL a
    // comparison with null is never true, so a plain test on the flag would lose the first row.
    TIBScript(Connection().GetDatabase()).ExecuteScript(QStringLiteral(R"(
        insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (20, 'JOCA SEM MARCA', 'JOCA', '01', null);
        insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (21, 'JOEL EM BRANCO', 'JOEL', '01', '');
        insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, INATIVO) values (22, 'JORGE INATIVO', 'JORGE', '01', 'T');
        commit;
    )"));
    // Declared outside the block so that the dialog is closed before the rows are deleted, and
    // compared only after the delete, so that a wrong result does not leave rows behind.
    std::vector<int> codes;
    {
        auto dialog = Shown<TfrmDlgPesquisaMecanico>();
        Find(*dialog, 1, QStringLiteral("jo"));
        codes = Codes(*dialog->Query1, QStringLiteral("ACODMECANICO"));
    }
    // The database is shared by the other searches.
    TIBScript(Connection().GetDatabase())
        .ExecuteScript(QStringLiteral("delete from MECANICOS where ACODMECANICO between 20 and 22; commit;"));
    // The order is by name, not by code: JOCA (20) and JOEL (21) come between mechanics 1 and 2.
    // Row 22 is inactive and stays out.
    EXPECT_EQ(codes, (std::vector<int>{1, 20, 21, 2}));
}

TEST_F(SearchDialogTest, CodeSearchNeedsDigits)
{
    // While this scope lives, a modal message is recorded instead of waiting for somebody to close
    // it.
    TModalSeamScope seam;
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    dialog->SetCampo(0);
    // The dialog may open with the text of an earlier search, which would end up in the text
    // compared below.
    dialog->edtWhat->clear();
    dialog->edtWhat->setFocus();
    // The letter is dropped as it is typed, and the digits around it stay.
    QTest::keyClicks(dialog->edtWhat, QStringLiteral("1a2"));
    EXPECT_EQ(dialog->edtWhat->text(), QStringLiteral("12"));

    // Blanks set directly pass by the key filter, so here Search itself has to refuse: it shows
    // one message and opens no query.
    Find(*dialog, 0, QStringLiteral("  "));
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("Digite o código a pesquisar"));
    EXPECT_FALSE(dialog->Query1->Active());

    // With another field every key passes.
    dialog->SetCampo(1);
    dialog->edtWhat->clear();
    QTest::keyClicks(dialog->edtWhat, QStringLiteral("a1"));
    EXPECT_EQ(dialog->edtWhat->text(), QStringLiteral("A1"));
}

TEST_F(SearchDialogTest, FunctionKeysChooseExistingFieldsOnly)
{
    // F2, F3 and F4 choose the three fields of this dialog. F5 and F8 stand for keys beyond the
    // last field and must leave field 1 as it was.
    const std::pair<Qt::Key, int> cases[] = {
        {Qt::Key_F2, 0}, {Qt::Key_F3, 1}, {Qt::Key_F4, 2}, {Qt::Key_F5, 1}, {Qt::Key_F8, 1}};
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    for (const auto& [key, expected] : cases) {
        dialog->SetCampo(1);
        // Switched off before each key, so that finding it on afterwards shows that the key was
        // taken. F3 chooses field 1, which is already current, and still counts as a choice; F5
        // changes neither the field nor the button.
        dialog->btnPesquisar->SetDefault(false);
        QTest::keyClick(dialog->edtWhat, key);
        EXPECT_EQ(dialog->Campo(), expected) << key;
        EXPECT_EQ(dialog->btnPesquisar->Default(), expected != 1 || key == Qt::Key_F3) << key;
    }
    dialog->SetCampo(1);
    // With Shift held, F2 is not the field key.
    QTest::keyClick(dialog->edtWhat, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(dialog->Campo(), 1);
}

TEST_F(SearchDialogTest, EnterSearchesThenConfirms)
{
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    dialog->SetCampo(1);
    dialog->edtWhat->clear();
    dialog->edtWhat->setFocus();
    QTest::keyClicks(dialog->edtWhat, QStringLiteral("maria"));
    // Typing makes the search button the default, which is what lets the first Return search
    // instead of confirming.
    EXPECT_TRUE(dialog->btnPesquisar->Default());
    QTest::keyClick(dialog->edtWhat, Qt::Key_Return);
    ASSERT_TRUE(dialog->HasResult());
    EXPECT_TRUE(dialog->isVisible());
    // The same key in the same edit now confirms, because the search has found a row and passed
    // the default on to OK.
    QTest::keyClick(dialog->edtWhat, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), mrOk);
}

// The F-key hint shows on opening over the empty grid, goes with the first key typed and never
// comes back over a result.
TEST_F(SearchDialogTest, FieldHintNeverCoversTyping)
{
    // Qt shows a tooltip in a top-level label of its own with this object name. The text is
    // compared as well, so that another tooltip on screen is not taken for the hint.
    const auto hintShown = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("qtooltip_label") && widget->isVisible())
                return QToolTip::text().contains(QStringLiteral("<F2>"));
        return false;
    };
    // The first round types and presses Return; the second sets the text and calls Search
    // directly, so no key is there to take the hint away and the search has to do it.
    for (const bool typing : {true, false}) {
        auto dialog = Shown<TfrmDlgPesquisaMecanico>();
        dialog->activateWindow();
        // Handling one event may post another, so a single pass might stop before the hint is up.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        ASSERT_TRUE(hintShown()) << "on opening";
        dialog->SetCampo(1);
        dialog->edtWhat->clear();
        dialog->edtWhat->setFocus();
        if (typing) {
            QTest::keyClicks(dialog->edtWhat, QStringLiteral("jo"));
            EXPECT_FALSE(hintShown()) << "while typing";
            QTest::keyClick(dialog->edtWhat, Qt::Key_Return);
        } else {
            dialog->edtWhat->setText(QStringLiteral("JO"));
            dialog->Search();
        }
        ASSERT_TRUE(dialog->HasResult());
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        EXPECT_FALSE(hintShown()) << "over the result, typing " << typing;
        // The tooltip belongs to the application, not to the dialog, so it is hidden here to keep
        // it out of the next round.
        dialog->reject();
        QToolTip::hideText();
    }
}

TEST_F(SearchDialogTest, OkNeedsRows)
{
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    Find(*dialog, 1, QStringLiteral("NINGUEM"));
    // Both ways to confirm, the method and a double click on the grid, must leave the dialog open
    // while there is no row to give back.
    dialog->Confirm();
    QTest::mouseDClick(dialog->DBGrid1->viewport(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());

    Find(*dialog, 1, QStringLiteral("CARLOS"));
    // QTest clicks the middle of the widget when no position is given, so with one row in the grid
    // the click need not land on it.
    QTest::mouseDClick(dialog->DBGrid1->viewport(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), mrOk);
}

TEST_F(SearchDialogTest, ExecuteGivesTheChosenMechanic)
{
    TModalSeamScope seam;
    // The reply runs inside Execute, in place of a person at the open dialog. The cast holds
    // because Execute of this class shows a dialog of this class.
    seam->ReplyDialog([](QDialog& shown) {
        auto& dialog = static_cast<TfrmDlgPesquisaMecanico&>(shown);
        Find(dialog, 1, QStringLiteral("%SILVA"));
        // Moves from JOAO DA SILVA to MARIA SILVA, so that the code and name handed back must come
        // from the current row and not simply from the first.
        dialog.Query1->Next();
        dialog.btnOk->Click();
    });
    int codigo = 0;
    QString nome;
    ASSERT_TRUE(TfrmDlgPesquisaMecanico::Execute(codigo, nome));
    EXPECT_EQ(codigo, 3);
    EXPECT_EQ(nome, QStringLiteral("MARIA SILVA"));

    // Cancelled this time, so Execute has to return false.
    seam->ReplyDialog(mrCancel);
    EXPECT_FALSE(TfrmDlgPesquisaMecanico::Execute(codigo, nome));
}

TEST_F(SearchDialogTest, TitleClicksToggleTheOrderAndANewSearchResetsIt)
{
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    Find(*dialog, 1, QStringLiteral("NINGUEM"));
    // A title click on an empty result orders nothing, and the status bar names no order.
    dialog->OrderByColumn(1);
    EXPECT_EQ(dialog->StatusText(2), QString());

    Find(*dialog, 1, QStringLiteral("J"));
    const int codigo = 0;  // columns: code, name, nickname
    const int nome = 1;
    ASSERT_EQ(dialog->DBGrid1->FieldOfColumn(nome)->FieldName, QStringLiteral("ANOME"));
    // The first click on a column orders it upwards and each further click on the same column
    // turns it round: name gives 1, 2, then 2, 1, then 1, 2. Going back to the code starts upwards
    // again. Both columns put 1 before 2, so the reversed lists are the ones that prove the
    // toggle.
    const std::pair<int, std::vector<int>> clicks[] = {
        {codigo, {1, 2}}, {nome, {1, 2}}, {nome, {2, 1}}, {nome, {1, 2}}, {codigo, {1, 2}}, {codigo, {2, 1}}};
    for (const auto& [column, codes] : clicks) {
        dialog->OrderByColumn(column);
        EXPECT_EQ(Codes(*dialog->Query1, QStringLiteral("ACODMECANICO")), codes) << column;
    }
    EXPECT_EQ(dialog->StatusText(2), QStringLiteral("Ordernado por: Cód."));

    // A new search goes back to the field's own order.
    Find(*dialog, 1, QStringLiteral("J"));
    // The last click left the code in descending order, 2 before 1. Getting 1 before 2 shows that
    // this order was dropped.
    EXPECT_EQ(Codes(*dialog->Query1, QStringLiteral("ACODMECANICO")), (std::vector<int>{1, 2}));
    EXPECT_EQ(dialog->StatusText(2), QString());
}

TEST_F(SearchDialogTest, CountingShowsTheRowsFound)
{
    // The 600 must be the whole result, although the grid fetches only part of it for its page.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("NINGUEM"), QStringLiteral("Qtd registros: 0")},
        {QStringLiteral("%SILVA"), QStringLiteral("Qtd registros: 2")},
        {QStringLiteral("ZZ"), QStringLiteral("Qtd registros: 600")},
    };
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    dialog->chkContarRegistros->setChecked(true);
    for (const auto& [text, panel] : cases) {
        Find(*dialog, 1, text);
        EXPECT_EQ(dialog->StatusText(1), panel);
        // The first panel carries the wait message during a search and must be blank again once
        // the count stands in the second.
        EXPECT_EQ(dialog->StatusText(0), QString());
    }
    // With counting off, the next search clears the old count; left standing, it would describe
    // another result.
    dialog->chkContarRegistros->setChecked(false);
    Find(*dialog, 1, QStringLiteral("%SILVA"));
    EXPECT_EQ(dialog->StatusText(1), QString());
}

TEST_F(SearchDialogTest, GridReadsOnlyTheRowsItShows)
{
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    Find(*dialog, 1, QStringLiteral("ZZ"));
    QApplication::processEvents();
    // RecordCount tells how many rows have been fetched so far, not how many the statement would
    // give. Last() has to read to the end, and only then does it reach 600.
    EXPECT_GT(dialog->Query1->RecordCount(), 0);
    EXPECT_LT(dialog->Query1->RecordCount(), 600);
    dialog->Query1->Last();
    EXPECT_EQ(dialog->Query1->RecordCount(), 600);
}

// One batch of the grid's model covers the visible rows many times over: a search reads no second
// one until the clerk scrolls.
TEST_F(SearchDialogTest, ASearchReadsOneBatchOfRows)
{
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    const int batch = dialog->DBGrid1->DataModel()->BatchSize;
    // The second round searches over an existing result, which must not lead to more reading than
    // the first search did.
    for (int search = 0; search < 2; ++search) {
        Find(*dialog, 1, QStringLiteral("ZZ"));
        QApplication::processEvents();
        EXPECT_GT(dialog->Query1->RecordCount(), dialog->DBGrid1->viewport()->height() / 18);
        // One row may come on top of the batch, the one read when the query opens.
        EXPECT_LE(dialog->Query1->RecordCount(), batch + 1);
    }
}

// The first read of a search is the page the grid shows and a row below it; scrolling to that row
// reads the next batch.
TEST_F(SearchDialogTest, ASearchReadsThePageItShows)
{
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    Find(*dialog, 1, QStringLiteral("ZZ"));
    QApplication::processEvents();
    // The division counts whole rows only. With rows of 20 pixels and a viewport of 210, page is
    // 10 while an eleventh row is half visible, so the limits below accept 11 or 12 rows.
    const int page = dialog->DBGrid1->viewport()->height() / dialog->DBGrid1->verticalHeader()->defaultSectionSize();
    ASSERT_GT(page, 3);
    EXPECT_GE(dialog->Query1->RecordCount(), page + 1);
    EXPECT_LE(dialog->Query1->RecordCount(), page + 2);
    dialog->DBGrid1->scrollToBottom();
    QApplication::processEvents();
    // At least half a batch more has to arrive, which tells a batch from a few single rows without
    // fixing the exact number.
    EXPECT_GT(dialog->Query1->RecordCount(), page + 2 + dialog->DBGrid1->DataModel()->BatchSize / 2);
}

// "Aguarde, processando..." is painted at once, while the engine works; clearing it waits for the
// dialog's next paint, with the new result.
TEST_F(SearchDialogTest, TheWaitMessageIsPaintedAtOnceAndClearedWithTheResult)
{
    // Notes the panel's text at every paint event. The filter runs before the label paints, so the
    // text noted is the one about to be drawn.
    class TextsPainted : public QObject {
    public:
        explicit TextsPainted(QLabel* panel) : panel_(panel) { panel->installEventFilter(this); }
        QStringList texts;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                texts << panel_->text();
            return false;
        }

    private:
        QLabel* panel_;
    };
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    const QList<QLabel*> panels = dialog->StatusBar1->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 3);
    QApplication::processEvents();
    for (int search = 0; search < 2; ++search) {
        // A new recorder for each search starts with an empty list, and the old one stops
        // listening as it goes out of scope.
        TextsPainted painted(panels[0]);
        Find(*dialog, 1, QStringLiteral("%SILVA"));
        // No events have been processed since Find returned, so this single paint was made during
        // the search itself. Clearing the text is still waiting to be painted.
        EXPECT_EQ(painted.texts, QStringList{QStringLiteral("Aguarde, processando...")});
        QApplication::processEvents();
        // The system may ask for more than one paint, so only the last text is fixed.
        ASSERT_GE(painted.texts.size(), 2);
        EXPECT_EQ(painted.texts.last(), QString());
    }
}

// The wait message painted at once paints its text only: not the panel's frame, not OK (which keeps
// its state while the result is replaced), nor any other button or panel.
TEST_F(SearchDialogTest, TheWaitMessagePaintsNothingButItsText)
{
    // One filter watches seven widgets and keeps their names in the order of painting. For the
    // chosen panel it also joins the areas the paint events asked for, to show how far the
    // painting reached.
    class Painted : public QObject {
    public:
        QStringList names;
        QRect panelArea;
        QWidget* panel = nullptr;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                names << watched->objectName();
                if (watched == panel)
                    panelArea = panelArea.united(static_cast<QPaintEvent*>(event)->rect());
            }
            return false;
        }
    };
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    const QList<QLabel*> panels = dialog->StatusBar1->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 3);
    panels[0]->setObjectName(QStringLiteral("panel0"));
    panels[1]->setObjectName(QStringLiteral("panel1"));
    panels[2]->setObjectName(QStringLiteral("panel2"));
    Painted painted;
    painted.panel = panels[0];
    for (QWidget* watched : {static_cast<QWidget*>(panels[0]), static_cast<QWidget*>(panels[1]),
                             static_cast<QWidget*>(panels[2]), static_cast<QWidget*>(dialog->btnOk),
                             static_cast<QWidget*>(dialog->btnCancela), static_cast<QWidget*>(dialog->btnPesquisar),
                             static_cast<QWidget*>(dialog->edtWhat)})
        watched->installEventFilter(&painted);
    // With a result (OK on) and with none (OK off), the next search starts from a settled screen.
    for (const QString& text : {QStringLiteral("%SILVA"), QStringLiteral("NINGUEM"), QStringLiteral("%SILVA")}) {
        dialog->SetCampo(1);
        dialog->edtWhat->setText(text);
        // The new text in the edit asks for a paint of its own. It is done here, before the lists
        // are cleared, so that it is not blamed on the search; this is also why Find is not used.
        QApplication::processEvents();
        dialog->repaint();
        painted.names.clear();
        painted.panelArea = QRect();
        dialog->Search();
        // The whole list is compared, so a second paint of the panel fails the test just as a
        // paint of another widget does.
        EXPECT_EQ(painted.names, QStringList{QStringLiteral("panel0")}) << text.toStdString();
        // contentsRect() leaves out the frame, so an area within it shows that the frame was not
        // painted again.
        EXPECT_TRUE(panels[0]->contentsRect().contains(painted.panelArea)) << text.toStdString();
        EXPECT_EQ(dialog->btnOk->isEnabled(), text != QStringLiteral("NINGUEM")) << text.toStdString();
    }
}

// The panels keep the bar's height, and their texts (the wait message, the count, none) change
// without laying the status bar out again: no panel moves.
TEST_F(SearchDialogTest, StatusTextsChangeWithoutLayingTheStatusBarOut)
{
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    const QList<QLabel*> panels = dialog->StatusBar1->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 3);
    QApplication::processEvents();
    // The places at the start, against which every panel is compared after each search.
    QList<QRect> placed;
    for (const QLabel* panel : panels) {
        EXPECT_EQ(panel->geometry().top(), 0);
        EXPECT_EQ(panel->height(), dialog->StatusBar1->height());
        placed << panel->geometry();
    }
    const struct {
        const char* text;
        bool counting;
    } cases[] = {{"%SILVA", false}, {"NINGUEM", false}, {"%SILVA", true}, {"ZZ", true}, {"%SILVA", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.counting ? " counting" : ""));
        dialog->chkContarRegistros->setChecked(c.counting);
        int requests = 0;
        {
            // A label whose text changes normally asks for a new layout through a posted
            // LayoutRequest. Events are therefore processed while the counter is alive, or such a
            // request would arrive uncounted.
            const TEventCounter layouts(dialog->StatusBar1, QEvent::LayoutRequest);
            Find(*dialog, 1, QString::fromLatin1(c.text));
            QApplication::processEvents();
            requests = layouts.Count();
        }
        EXPECT_EQ(requests, 0);
        for (int i = 0; i < panels.size(); ++i)
            EXPECT_EQ(panels[i]->geometry(), placed[i]) << i;
    }
}

TEST_F(SearchDialogTest, ANewSearchShowsOnlyItsFirstPageFromTheTop)
{
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    TSearchGrid* grid = dialog->DBGrid1;
    PaintCounter cells(grid->viewport());
    Find(*dialog, 1, QStringLiteral("ZZ"));
    QApplication::processEvents();
    // Rows read for the first page. It is more than one and less than 600, and later searches must
    // come back to exactly this number.
    const int firstPage = dialog->Query1->RecordCount();
    ASSERT_GT(firstPage, 1);
    ASSERT_LT(firstPage, 600);
    EXPECT_EQ(grid->DataModel()->rowCount(), firstPage);

    // While searching, the status bar is painted at once but the grid never shows the empty
    // or one-row result in between.
    Flush(*dialog, cells);
    Find(*dialog, 1, QStringLiteral("ZZ"));
    // Checked before any events are processed: a paint counted here could only have been made
    // during the search, over a half-filled grid.
    EXPECT_EQ(cells.paints, 0);
    EXPECT_EQ(dialog->Query1->RecordCount(), firstPage);

    // The user scrolls down and widens the name; a new search starts over.
    QApplication::processEvents();
    QHeaderView* header = grid->horizontalHeader();
    const int nome = 1;
    // The width before the change, which the next search has to bring back.
    const int width = header->sectionSize(nome);
    header->resizeSection(nome, width + 80);
    // Going to the end of the scroll range makes the grid fetch another batch. The check that
    // follows makes sure of it, since otherwise the return to the first page would prove nothing.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_GT(dialog->Query1->RecordCount(), firstPage);
    Find(*dialog, 1, QStringLiteral("ZZ"));
    QApplication::processEvents();
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
    EXPECT_EQ(dialog->Query1->RecordCount(), firstPage);
    EXPECT_EQ(grid->DataModel()->rowCount(), firstPage);
    EXPECT_EQ(header->sectionSize(nome), width);

    // Nothing found empties the grid.
    Find(*dialog, 1, QStringLiteral("NINGUEM"));
    // The model has to drop its rows at once; no events are processed between the search and this
    // check.
    EXPECT_EQ(grid->DataModel()->rowCount(), 0);
    EXPECT_FALSE(dialog->btnOk->isEnabled());
}

// A new search of the same columns changes the grid's rows, not its columns: the grid is not reset,
// shows the new rows and selects the first, whichever row the clerk had chosen in the last result.
TEST_F(SearchDialogTest, ASearchOfTheSameColumnsChangesOnlyTheRows)
{
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    TSearchGrid* grid = dialog->DBGrid1;
    TDataSetTableModel* model = grid->DataModel();
    Find(*dialog, 1, QStringLiteral("ZZ"));
    QApplication::processEvents();
    // Counting starts after the first search, the one that gives the grid its columns. From here
    // on the columns stay the same, so no reset is due.
    int resets = 0;
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    const int nome = 1;
    const QString texts[] = {QStringLiteral("%SILVA"), QStringLiteral("NINGUEM"), QStringLiteral("ZZ"),
                             QStringLiteral("%SILVA")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // A selection away from the top has to exist first, or selecting the first row afterwards
        // would prove nothing. An empty result has no row to choose.
        if (model->rowCount() > 1)
            grid->selectRow(1);  // the clerk's choice in the last result
        Find(*dialog, 1, text);
        QApplication::processEvents();
        EXPECT_EQ(resets, 0);
        const int rows = dialog->Query1->RecordCount();
        ASSERT_EQ(model->rowCount(), rows);
        // Laid out for its rows: the scroll bar reaches them all.
        const int rowHeight = grid->verticalHeader()->defaultSectionSize();
        // The bar must have a range exactly when the rows are taller than the viewport: two rows
        // give none, a full page of ZZ names does.
        EXPECT_EQ(grid->verticalScrollBar()->maximum() > 0, rows * rowHeight > grid->viewport()->height());
        const QModelIndexList selected = grid->selectionModel()->selectedRows();
        if (rows == 0) {
            EXPECT_TRUE(selected.isEmpty());
            continue;
        }
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.first().row(), 0);
        // Grid rows count from 0 and RecNo from 1, so both checks speak of the same first row.
        EXPECT_EQ(dialog->Query1->RecNo(), 1);
        // Three rows at most are enough to show that the model serves the new result and not rows
        // kept from the last one.
        for (int row = 0; row < std::min(rows, 3); ++row)
            EXPECT_EQ(model->data(model->index(row, nome)).toString(),
                      dialog->Query1->DisplayTextAt(row, dialog->Query1->FieldByName(QStringLiteral("ANOME"))));
    }
}

// Each cell shows its text inside its own borders, cut when the column is too narrow for it;
// numbers keep to the right, texts to the left, and the current row shows in the highlight colour.
TEST_F(SearchDialogTest, EveryCellShowsItsTextInsideItsBordersAndTheCurrentRowHighlighted)
{
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    TSearchGrid* grid = dialog->DBGrid1;
    Find(*dialog, 1, QStringLiteral("%SILVA"));  // JOAO DA SILVA, MARIA SILVA
    QApplication::processEvents();
    ASSERT_EQ(grid->DataModel()->rowCount(), 2);
    const int code = 0, name = 1, nickname = 2;
    grid->horizontalHeader()->resizeSection(name, 30);  // too narrow for either name
    QApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    const QColor base = grid->palette().color(QPalette::Base);
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    // Adds up the differences of the three channels. A shade 15 lower in each gives 45 and still
    // counts as background; 25 lower gives 75 and counts as ink. Slight changes of shade are thus
    // not taken for letters.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    };
    // Ink: what differs from the cell's background.
    struct Ink { int left = INT_MAX, right = -1, pixels = 0, background = 0, all = 0; };
    // Scans a rectangle of the picture and counts background and ink apart. When there is no ink,
    // left stays at INT_MAX and right at -1, so the count of pixels has to be checked along with
    // them.
    const auto inkOf = [&](const QRect& rect, QColor background) {
        Ink ink;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                ++ink.all;
                if (near(shot.pixelColor(x, y), background)) {
                    ++ink.background;
                    continue;
                }
                ++ink.pixels;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        return ink;
    };
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        // After a search the first row is the current one, so its cells are measured against the
        // highlight and those of the second row against the base colour.
        const QColor background = row == 0 ? highlight : base;
        for (int column : {code, name, nickname}) {
            SCOPED_TRACE(column);
            const QRect cell = grid->visualRect(grid->DataModel()->index(row, column));
            // One pixel is taken off each side, so that the lines between the cells are not
            // counted as ink.
            const Ink ink = inkOf(cell.adjusted(1, 1, -1, -1), background);
            // More than half of the pixels must be background, which also fails when the row is
            // painted in the wrong colour.
            EXPECT_GT(ink.background * 2, ink.all);  // the row's own background
            EXPECT_GT(ink.pixels, 0);                // and its text on it
            // The codes here are 1 and 3, short enough that right-aligned ink begins past the
            // middle of the cell. Texts must begin within eight pixels of the left edge.
            if (column == code)
                EXPECT_GT(ink.left, cell.center().x());
            else
                EXPECT_LT(ink.left, cell.left() + 8);
        }
        // Nothing of the cut name runs into the margin of the next cell.
        const QRect next = grid->visualRect(grid->DataModel()->index(row, nickname));
        // Looks at the first two pixel columns of the nickname cell, where the rest of a name not
        // cut at 30 pixels would show.
        EXPECT_EQ(inkOf(QRect(next.left(), next.top() + 1, 2, next.height() - 2), background).pixels, 0);
    }
}

// A search lays the grid out once, for its page: the scroll bar never shrinks to the lone first row
// and back, and the new result shows its first row selected, also after the clerk moved down.
TEST_F(SearchDialogTest, ASearchLaysTheGridOutOnceWithItsFirstRowSelected)
{
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    TSearchGrid* grid = dialog->DBGrid1;
    QScrollBar* bar = grid->verticalScrollBar();
    Find(*dialog, 1, QStringLiteral("ZZ"));
    QApplication::processEvents();
    const int maximum = bar->maximum();
    ASSERT_GT(maximum, 0);
    // Grid and query are both moved to the sixth row, so each has to find its own way back to the
    // first.
    grid->selectRow(5);
    dialog->Query1->MoveBy(5);
    std::vector<int> maxima;
    // The signal comes only when the range really changes. A search that for a moment laid the
    // grid out for a single row would therefore leave an extra 0 in the list.
    QObject::connect(bar, &QScrollBar::rangeChanged, bar, [&maxima](int, int max) { maxima.push_back(max); });
    for (const QString& text : {QStringLiteral("ZZ"), QStringLiteral("%SILVA"), QStringLiteral("ZZ")}) {
        SCOPED_TRACE(text.toStdString());
        Find(*dialog, 1, text);
        QApplication::processEvents();
        ASSERT_FALSE(grid->selectionModel()->selectedRows().isEmpty());
        EXPECT_EQ(grid->selectionModel()->selectedRows().first().row(), 0);
        EXPECT_EQ(grid->currentIndex().row(), 0);
        EXPECT_EQ(dialog->Query1->RecNo(), 1);
    }
    // "%SILVA" finds fewer rows than fill the grid, so its range is 0; "ZZ" fills it again.
    EXPECT_EQ(maxima, (std::vector<int>{0, maximum}));
}

TEST_F(SearchDialogTest, RepeatingASearchReadsTheRowsAgain)
{
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    Find(*dialog, 1, QStringLiteral("CARLOS"));
    ASSERT_EQ(dialog->Query1->FieldByName(QStringLiteral("AAPELIDO")).AsString(), QStringLiteral("CARLAO"));

    TIBTransaction* shared = Connection().GetTransaction();
    // The update runs in the connection's shared transaction, as a post from another part of the
    // program would.
    TIBSQL update(Connection().GetDatabase(), shared);
    update.SetSQL(QStringLiteral("update MECANICOS set AAPELIDO = :a where ACODMECANICO = 12"));
    update.ParamByName(QStringLiteral("a")).SetAsString(QStringLiteral("CARLINHOS"));
    update.ExecQuery();
    // Commits the change but keeps the transaction usable for the update that undoes it below.
    shared->CommitRetaining();

    // The text is the same as in the first search, so a result kept because nothing seemed to have
    // changed would still show CARLAO.
    Find(*dialog, 1, QStringLiteral("CARLOS"));
    EXPECT_EQ(dialog->Query1->FieldByName(QStringLiteral("AAPELIDO")).AsString(), QStringLiteral("CARLINHOS"));
    // A different text in between, then CARLOS again: going back to an earlier text must give its
    // own rows and not those of the search before it.
    Find(*dialog, 1, QStringLiteral("J"));
    EXPECT_EQ(Codes(*dialog->Query1, QStringLiteral("ACODMECANICO")), (std::vector<int>{1, 2}));
    Find(*dialog, 1, QStringLiteral("CARLOS"));
    EXPECT_EQ(Codes(*dialog->Query1, QStringLiteral("ACODMECANICO")), (std::vector<int>{12}));

    // Puts the old nickname back. This test itself begins by expecting CARLAO, and other tests
    // read the same row.
    update.ParamByName(QStringLiteral("a")).SetAsString(QStringLiteral("CARLAO"));
    update.ExecQuery();
    shared->CommitRetaining();
}

TEST_F(SearchDialogTest, OpenSearchDoesNotBlockAPostOfTheSameTable)
{
    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    Find(*dialog, 1, QStringLiteral("CARLOS"));
    ASSERT_TRUE(dialog->HasResult());

    TIBTransaction* shared = Connection().GetTransaction();
    TIBSQL update(Connection().GetDatabase(), shared);
    update.SetSQL(QStringLiteral("update MECANICOS set AAPELIDO = :a where ACODMECANICO = 12"));
    update.ParamByName(QStringLiteral("a")).SetAsString(QStringLiteral("CARLINHOS"));
    // The dialog still has its result open on this very row. A lock held by the search would make
    // the update or its commit fail here.
    EXPECT_NO_THROW(update.ExecQuery());
    EXPECT_NO_THROW(shared->CommitRetaining());

    // Searching by the new nickname shows that the committed change reaches a dialog that was open
    // all along.
    Find(*dialog, 2, QStringLiteral("CARLINHOS"));
    EXPECT_EQ(Codes(*dialog->Query1, QStringLiteral("ACODMECANICO")), (std::vector<int>{12}));
    update.ParamByName(QStringLiteral("a")).SetAsString(QStringLiteral("CARLAO"));
    update.ExecQuery();
    shared->CommitRetaining();

    // Ending the shared transaction leaves an open result reading on.
    Find(*dialog, 1, QStringLiteral("ZZ"));
    // Commit ends the shared transaction for good, unlike CommitRetaining, and a new one is
    // started for whatever uses the connection next.
    shared->Commit();
    shared->StartTransaction();
    ASSERT_TRUE(dialog->Query1->Active());
    // Most of the 600 rows are still unread at this point, so reaching the end proves that the
    // open result does not depend on the transaction that was just ended.
    dialog->Query1->Last();
    EXPECT_EQ(dialog->Query1->RecordCount(), 600);
}

TEST_F(SearchDialogTest, LastSearchIsRememberedEvenOnCancel)
{
    // As long as the name column takes.
    const QString longText = QStringLiteral("JOSÉ DA CONCEIÇÃO ") + QString(27, u'A');
    {
        // The block destroys the dialog before the settings file is read, so whatever it writes on
        // closing is there by then.
        auto dialog = Shown<TfrmDlgPesquisaMecanico>();
        dialog->SetCampo(1);
        // The text is 18 + 27 = 45 characters long. No search is run: the text is remembered from
        // the edit alone, even though the dialog is cancelled.
        dialog->edtWhat->setText(longText);
        dialog->btnCancela->Click();
        EXPECT_EQ(dialog->result(), mrCancel);
    }
    // One line of the settings file holds the whole value.
    QFile file(ConfigFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString value;
    // The key with its equals sign takes 20 characters, so the value starts at position 20. It is
    // base64 and hence plain ASCII, which Latin-1 reads without loss.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("DlgPesquisaMecanico="))
            value = QString::fromLatin1(line.mid(20)).trimmed();
    TLastSearch stored;
    ASSERT_TRUE(DecodeLastSearch(value, stored));
    EXPECT_EQ(stored.Valor, longText);

    auto dialog = Shown<TfrmDlgPesquisaMecanico>();
    EXPECT_EQ(dialog->Campo(), 1);
    EXPECT_EQ(dialog->edtWhat->text(), longText);
    // The restored text is selected as a whole, so the first key typed replaces it.
    EXPECT_EQ(dialog->edtWhat->selectedText(), longText);
    EXPECT_FALSE(dialog->Query1->Active());  // nothing runs until asked
}

TEST_F(SearchDialogTest, UnwritableStoresDoNotStopTheDialog)
{
    // The folder in this path does not exist, so the settings cannot be written there. The object
    // is declared before the dialog, which holds only a pointer to it, and so outlives it.
    TLocalConfig unwritable(QDir(folder->path()).filePath(QStringLiteral("sem-pasta/vd_config.ini")));
    // A file left by an earlier dialog would take the name and make mkdir fail.
    QFile::remove(QDir(folder->path()).filePath(QStringLiteral("PesquisaMecanico.col")));
    ASSERT_TRUE(QDir(folder->path()).mkdir(QStringLiteral("PesquisaMecanico.col")));  // a folder where the file goes
    {
        auto dialog = Shown<TfrmDlgPesquisaMecanico>();
        // Exchanged after the dialog has opened, so what is put to the test is the writing on
        // closing, not the reading on opening.
        dialog->Settings = &unwritable;
        Find(*dialog, 1, QStringLiteral("CARLOS"));
        dialog->Confirm();
        EXPECT_EQ(dialog->result(), mrOk);
        // The chosen row must still be readable after confirming, since the caller takes the
        // result from it.
        EXPECT_EQ(dialog->Query1->FieldByName(QStringLiteral("ANOME")).AsString(), QStringLiteral("CARLOS"));
    }
    // rmdir removes only an empty folder, so this also shows that nothing was put into it, and it
    // frees the name for the layout file of later dialogs.
    EXPECT_TRUE(QDir(folder->path()).rmdir(QStringLiteral("PesquisaMecanico.col")));
}

TEST_F(SearchDialogTest, LayoutFileShapesTheGridButNeverTheStatement)
{
    // The layout changes the order, hides the code and holds one entry that is no field. The
    // dialog reads it when it opens, so it has to be written before Shown.
    SaveColumns(QDir(folder->path()).filePath(QStringLiteral("PesquisaMecanico.col")),
                {{QStringLiteral("AAPELIDO"), QStringLiteral("Apelido"), 90, true},
                 {QStringLiteral("1; delete from MECANICOS"), QStringLiteral("Mal"), 50, true},
                 {QStringLiteral("ANOME"), QStringLiteral("Nome"), 150, true},
                 {QStringLiteral("ACODMECANICO"), QStringLiteral("Cód."), 40, false}});
    {
        auto dialog = Shown<TfrmDlgPesquisaMecanico>();
        Find(*dialog, 1, QStringLiteral("J"));
        // Ordering is where a column's name goes into the statement, so each of the three columns
        // is ordered by in turn and the SQL looked at each time.
        for (int column = 0; column < 3; ++column) {
            dialog->OrderByColumn(column);
            EXPECT_FALSE(dialog->Query1->SQL().contains(QStringLiteral("delete"), Qt::CaseInsensitive));
        }
        EXPECT_EQ(Codes(*dialog->Query1, QStringLiteral("ACODMECANICO")).size(), 2u);
        // The header moves columns without renumbering them. logicalIndex(0) asks which column
        // stands first on screen, while isSectionHidden takes the column's own number, which is
        // still 0 for the code.
        QHeaderView* header = dialog->DBGrid1->horizontalHeader();
        EXPECT_EQ(dialog->DBGrid1->FieldOfColumn(header->logicalIndex(0))->FieldName, QStringLiteral("AAPELIDO"));
        EXPECT_TRUE(header->isSectionHidden(0));  // the code column, hidden by the layout
    }
    // Written back without the stray entry.
    TSearchColumns saved;
    // Three entries come back although the list of allowed names is empty, so an empty list does
    // not mean that no field is allowed.
    ASSERT_TRUE(LoadColumns(QDir(folder->path()).filePath(QStringLiteral("PesquisaMecanico.col")), {}, saved));
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].FieldName, QStringLiteral("AAPELIDO"));
    // Left in place, this layout would shape the grid of the next mechanic dialog, and other tests
    // count on the columns in their designed order.
    QFile::remove(QDir(folder->path()).filePath(QStringLiteral("PesquisaMecanico.col")));
}

TEST_F(SearchDialogTest, CodeAndDescriptionSearch)
{
    struct Case {
        int campo;
        QString text;
        QStringList keys;
    };
    // A description is matched by its beginning, so PEÇA finds one row and %PEÇA% two. An empty
    // description lists every row, unlike an empty code, which the mechanic dialog refuses with a
    // message.
    const Case cases[] = {
        {0, QStringLiteral("12"), {QStringLiteral("12")}},
        {1, QStringLiteral("PEÇA"), {QStringLiteral("7")}},
        {1, QStringLiteral("%PEÇA%"), {QStringLiteral("12"), QStringLiteral("7")}},
        {1, QString(), {QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("7")}},
    };
    auto dialog = Shown<TfrmDlgPesquisaSituacaoTeste>();
    EXPECT_EQ(dialog->Campo(), 1);
    for (const Case& c : cases) {
        Find(*dialog, c.campo, c.text);
        QStringList keys;
        // GetKeyValue reads the key of the current row, so the query is walked from its first row
        // to the end. That also shows that the method follows the cursor.
        for (dialog->Query1->First(); !dialog->Query1->Eof(); dialog->Query1->Next())
            keys << dialog->GetKeyValue().toString();
        EXPECT_EQ(keys, c.keys) << c.text.toStdString();
    }
    // Two fields: F4 and beyond choose nothing.
    dialog->SetCampo(0);
    // This dialog has only the code and the description, so the key that means the nickname in the
    // mechanic search leaves the field alone here.
    QTest::keyClick(dialog->edtWhat, Qt::Key_F4);
    EXPECT_EQ(dialog->Campo(), 0);
    QTest::keyClick(dialog->edtWhat, Qt::Key_F3);
    EXPECT_EQ(dialog->Campo(), 1);

    dialog->SetCampo(0);
    // Letters cannot be typed into a code search, but setText passes them. Turning them into a
    // number then fails with an exception that reaches the caller.
    dialog->edtWhat->setText(QStringLiteral("ABC"));
    EXPECT_THROW(dialog->Search(), EConvertError);
    // The last case above left its result open. It is closed by the time the conversion fails, so
    // no rows of an earlier search stay behind under the new text.
    EXPECT_FALSE(dialog->Query1->Active());
}
