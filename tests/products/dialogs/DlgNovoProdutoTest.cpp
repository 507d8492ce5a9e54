/*
 * Exercises the new-product dialog from two sides. The first test calls InputNovoProduto, with a
 * scripted reply acting as the user, and compares the output arguments after accepting and after
 * cancelling. The second builds the form directly and checks its field limits, Tab order and
 * geometry. In the first, the reply has to be registered before the call, because it acts on the
 * dialog that the call opens.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "products/dialogs/fmDlgNovoProduto.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"

namespace {

TEST(DlgNovoProdutoTest, GivesWhatWasTypedInCapitalsWithTheDefaultUnitAndTheChosenKind)
{
    const struct {
        const char* digitado;
        const char* unidade;  // nullptr: untouched
        int tipo;             // combo index
        QString descricao;
        QString unidadeEsperada;
        // Differs from the combo index: index 0 gives 1 and index 1 gives 3.
        int tipoEsperado;
    } cases[] = {{"filtro de ar", nullptr, 0, "FILTRO DE AR", "UN", 1},
                 {"troca de oleo", "hr", 1, "TROCA DE OLEO", "HR", 3},
                 {"", nullptr, 0, "", "UN", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digitado);
        TModalSeamScope seam;
        seam->ReplyDialog([&c](QDialog& dialog) {
            auto& novo = dynamic_cast<TfrmDlgNovoProduto&>(dialog);
            QTest::keyClicks(novo.edtDescricao, QString::fromLatin1(c.digitado));
            if (c.unidade) {
                // Typing must replace the default "UN"; added after it, "hr" would hit the
                // three-character limit and leave "UNH".
                novo.edtUnidade->selectAll();
                QTest::keyClicks(novo.edtUnidade, QString::fromLatin1(c.unidade));
            }
            novo.cboTipo->setCurrentIndex(c.tipo);
            novo.btnOk->Click();
        });
        QString descricao, unidade;
        int tipo = 0;
        ASSERT_TRUE(InputNovoProduto(descricao, unidade, tipo));
        EXPECT_EQ(descricao, c.descricao);
        EXPECT_EQ(unidade, c.unidadeEsperada);
        EXPECT_EQ(tipo, c.tipoEsperado);
    }
    TModalSeamScope cancelado;
    cancelado->ReplyDialog(mrCancel);
    // "x" and 7 are results no accepted case yields, so finding them unchanged shows that
    // cancelling wrote to neither variable.
    QString descricao = QStringLiteral("x"), unidade;
    int tipo = 7;
    EXPECT_FALSE(InputNovoProduto(descricao, unidade, tipo));
    EXPECT_EQ(descricao, QStringLiteral("x"));
    EXPECT_EQ(tipo, 7);
}

TEST(DlgNovoProdutoTest, LayoutKeepsEveryRowVisibleAndTheTabOrderOfTheForm)
{
    TfrmDlgNovoProduto dialog;
    dialog.show();
    EXPECT_EQ(dialog.edtDescricao->maxLength(), 100);
    EXPECT_EQ(dialog.edtUnidade->maxLength(), 3);
    EXPECT_EQ(dialog.cboTipo->currentText(), QStringLiteral("Produto"));
    // focusWidget() reports focus within the active window only, so activation has to precede the
    // focus checks.
    QApplication::setActiveWindow(&dialog);
    dialog.edtDescricao->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), dialog.edtDescricao);
    // Tab walks the rows, then the buttons.
    for (QWidget* proximo : std::initializer_list<QWidget*>{dialog.edtUnidade, dialog.cboTipo, dialog.btnOk,
                                                            dialog.btnCancela}) {
        // The key goes to whichever widget now has focus, so each step continues from the previous
        // one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), proximo) << proximo->objectName().toStdString();
    }
    const QList<QWidget*> controles = {dialog.lblDescricao, dialog.edtDescricao, dialog.lblUnidade, dialog.edtUnidade,
                                       dialog.lblTipo,      dialog.cboTipo,      dialog.btnOk,      dialog.btnCancela,
                                       dialog.btnAjuda};
    for (QWidget* a : controles) {
        // geometry() is in parent coordinates, so comparing it with rect() relies on the controls
        // being direct children of the dialog.
        EXPECT_TRUE(dialog.rect().contains(a->geometry())) << a->objectName().toStdString();
        for (QWidget* b : controles)
            if (a != b)
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " x " << b->objectName().toStdString();
    }
    // A label narrower than its size hint could cut off its text even when nothing overlaps.
    for (QLabel* rotulo : {dialog.lblDescricao, dialog.lblUnidade, dialog.lblTipo})
        EXPECT_GE(rotulo->width(), rotulo->sizeHint().width()) << rotulo->text().toStdString();
}

}  // namespace
