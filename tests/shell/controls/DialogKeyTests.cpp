#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/fmCustomMDI.h"
#include "shell/controls/fmDlgOkCancelHelp.h"
#include "shell/controls/fmDlgOkCancelHelpApp.h"
#include "shell/controls/fmDlgStatus.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwLabel.h"
#include "ActiveWindow.h"

namespace {

// Sets the shop's Enter-as-Tab flag for one test.
class TabEnter {
public:
    explicit TabEnter(bool on) { SetTabEnterSource([on] { return on; }); }
    ~TabEnter() { SetTabEnterSource(nullptr); }
};

void PressEnter(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, modifiers);
}

enum class Kind { KwEdit, LineEdit, Memo, Grid };

QWidget* MakeControl(Kind kind, QWidget* parent)
{
    switch (kind) {
    case Kind::KwEdit: return new TkwEdit(parent);
    case Kind::LineEdit: return new QLineEdit(parent);
    case Kind::Memo: return new QPlainTextEdit(parent);
    case Kind::Grid: {
        auto* grid = new QTableWidget(3, 2, parent);
        grid->setCurrentCell(0, 0);
        return grid;
    }
    }
    return nullptr;
}

struct EnterCase {
    bool tabEnter;
    Kind kind;
    bool moves;
};

class EnterAsTab : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterAsTab, FollowsTheShopsFlagExceptInMemosAndGrids)
{
    const EnterCase& c = GetParam();
    TabEnter flag(c.tabEnter);
    TfrmDlgOkCancelHelp dialog;
    QWidget* control = MakeControl(c.kind, &dialog);
    control->setGeometry(8, 8, 200, 60);
    auto* next = new QLineEdit(&dialog);
    next->move(8, 80);
    ShowActive(dialog);
    control->setFocus();
    PressEnter();
    EXPECT_EQ(QApplication::focusWidget(), c.moves ? next : control);
    EXPECT_TRUE(dialog.isVisible());
    if (c.kind == Kind::Memo)
        EXPECT_EQ(static_cast<QPlainTextEdit*>(control)->toPlainText(), "\n");
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EnterAsTab,
                         ::testing::Values(EnterCase{false, Kind::KwEdit, false},
                                           EnterCase{false, Kind::LineEdit, false},
                                           EnterCase{true, Kind::KwEdit, true},
                                           EnterCase{true, Kind::LineEdit, true},
                                           EnterCase{true, Kind::Memo, false},
                                           EnterCase{true, Kind::Grid, false},
                                           EnterCase{false, Kind::Memo, false}));

TEST(EnterAsTab, GenericDialogWithoutKeyPreviewKeepsEnter)
{
    TabEnter flag(true);
    TfrmDlgGeneric dialog;
    auto* first = new TkwEdit(&dialog);
    auto* second = new TkwEdit(&dialog);
    second->move(0, 30);
    ShowActive(dialog);
    first->setFocus();
    PressEnter();
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST(EnterAsTab, MdiChildMovesToItsOwnNextControl)
{
    TabEnter flag(true);
    QMdiArea area;
    auto* child = new TfrmCustomMDI();
    auto* first = new TkwEdit(child);
    auto* second = new TkwEdit(child);
    second->move(0, 30);
    area.addSubWindow(child);
    ShowActive(area);
    child->show();
    first->setFocus();
    PressEnter();
    EXPECT_EQ(QApplication::focusWidget(), second);
    PressEnter();  // wraps inside the child
    EXPECT_EQ(QApplication::focusWidget(), first);

    QPointer<TfrmCustomMDI> watch(child);
    child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

TEST(DialogKeys, CtrlEnterConfirmsAndEscCancels)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool tabEnter;
        int result;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::ControlModifier, false, mrOk},
        {Qt::Key_Return, Qt::ControlModifier, true, mrOk},
        {Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, false, mrOk},
        {Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, false, mrOk},
        {Qt::Key_Escape, Qt::NoModifier, false, mrCancel},
    };
    for (const Case& c : cases) {
        TabEnter flag(c.tabEnter);
        TModalSeamScope seam;
        TfrmDlgOkCancelHelp dialog;
        auto* edit = new TkwEdit(&dialog);
        int oks = 0;
        QObject::connect(dialog.btnOk, &TkwButton::clicked, [&] { ++oks; });
        seam->ReplyDialog([&](QDialog&) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key(c.key), c.modifiers);
        });
        EXPECT_EQ(dialog.ShowModal(), c.result) << c.key << " " << c.modifiers;
        EXPECT_EQ(oks, c.result == mrOk ? 1 : 0) << "one click per key";
    }
}

TEST(DialogKeys, PlainEnterDoesNotCloseTheDialog)
{
    TabEnter flag(false);
    TModalSeamScope seam;
    TfrmDlgOkCancelHelp dialog;
    auto* edit = new TkwEdit(&dialog);
    bool openAfterEnter = false;
    seam->ReplyDialog([&](QDialog& shown) {
        edit->setFocus();
        PressEnter();
        openAfterEnter = shown.isVisible();
    });
    dialog.ShowModal();
    EXPECT_TRUE(openAfterEnter);
}

TEST(StatusDialog, PleaseWaitWindowWithOptionalInterrupt)
{
    TfrmDlgStatus::CloseDialog(nullptr);

    QPointer<TfrmDlgStatus> plain(ShowStatusDialog("Aguarde..."));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_TRUE(plain->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(plain->Label1->text(), "Aguarde...");
    EXPECT_FALSE(plain->btnCancelar->isVisible());
    EXPECT_FALSE(plain->pbStatus->isVisible());
    plain->SetMessage("Gravando");
    EXPECT_EQ(plain->Label1->text(), "Gravando");
    TfrmDlgStatus::CloseDialog(plain);
    EXPECT_TRUE(plain.isNull());

    TfrmDlgStatus* sender = nullptr;
    TfrmDlgStatus* withCancel = ShowStatusDialog("Processando", true, 40, [&](TfrmDlgStatus& s) { sender = &s; });
    EXPECT_TRUE(withCancel->btnCancelar->isVisible());
    EXPECT_TRUE(withCancel->pbStatus->isVisible());
    EXPECT_EQ(withCancel->pbStatus->maximum(), 40);
    withCancel->btnCancelar->Click();
    EXPECT_EQ(sender, withCancel);
    EXPECT_TRUE(withCancel->isVisible()) << "the handler decides what interrupting means";
    TfrmDlgStatus::CloseDialog(withCancel);
}

TEST(AppDialog, HeaderShowsProductAndVersionOnceShown)
{
    TfrmDlgOkCancelHelpApp dialog;
    ShowActive(dialog);
    EXPECT_TRUE(dialog.lblProductName->text().startsWith("Vendaria    "));
    EXPECT_TRUE(dialog.lblProductName->text().contains(QRegularExpression("\\d+\\.\\d+\\.\\d+\\.\\d+$")));
    EXPECT_EQ(dialog.lblAppDescription->text(), "Sistema de Controle para empresas comerciais");
    EXPECT_EQ(dialog.shpMain->height(), 42);
    EXPECT_EQ(dialog.shpMain->palette().color(QPalette::Window), QColor(87, 108, 147));
}

}  // namespace
