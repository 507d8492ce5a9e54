#include <QComboBox>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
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

// A box with no other control to go to keeps Enter for itself (a number box that loads on Enter).
TEST(EnterAsTab, TheOnlyBoxKeepsEnter)
{
    TabEnter flag(true);
    QMdiArea area;
    auto* child = new TfrmCustomMDI();
    auto* only = new QLineEdit(child);
    auto* flat = new QToolButton(child);
    flat->move(0, 30);
    int returned = 0;
    QObject::connect(only, &QLineEdit::returnPressed, [&] { ++returned; });
    area.addSubWindow(child);
    ShowActive(area);
    child->show();
    only->setFocus();
    PressEnter();
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(QApplication::focusWidget(), only);
}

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

// Enter on a focused button presses it, whichever kind of button it is, also where Enter moves
// between boxes; the next control is not reached. Enter from a box goes past a flat "..." button
// beside it to the next box.
TEST(EnterAsTab, FocusedButtonOfAnyKindIsPressed)
{
    TabEnter flag(true);
    const std::function<QAbstractButton*(QWidget*)> makers[] = {
        [](QWidget* parent) -> QAbstractButton* { return new TkwButton(QStringLiteral("Lançar"), parent); },
        [](QWidget* parent) -> QAbstractButton* { return new QPushButton(QStringLiteral("Lançar"), parent); },
        [](QWidget* parent) -> QAbstractButton* {
            auto* tool = new QToolButton(parent);
            tool->setText(QStringLiteral("..."));
            tool->setFocusPolicy(Qt::StrongFocus);
            return tool;
        },
    };
    for (const auto& make : makers) {
        QMdiArea area;
        auto* child = new TfrmCustomMDI();
        auto* edit = new TkwEdit(child);
        QAbstractButton* button = make(child);
        button->move(0, 30);
        auto* next = new TkwEdit(child);
        next->move(0, 60);
        int clicks = 0;
        QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
        area.addSubWindow(child);
        ShowActive(area);
        child->show();
        edit->setFocus();
        PressEnter();
        if (qobject_cast<QToolButton*>(button)) {
            ASSERT_EQ(QApplication::focusWidget(), next);
            button->setFocus(Qt::MouseFocusReason);
        }
        ASSERT_EQ(QApplication::focusWidget(), button) << button->metaObject()->className();
        PressEnter();
        EXPECT_EQ(clicks, 1) << button->metaObject()->className();
        EXPECT_EQ(QApplication::focusWidget(), button) << button->metaObject()->className();
    }
}

// A window claims Enter for a box: Enter there runs its action in place of moving on or of the
// default button, with the shop's flag on or off, also from a control inside the box; Ctrl+Enter
// still confirms the dialog.
TEST(EnterAsTab, AClaimedBoxRunsItsActionInstead)
{
    for (const bool tabEnter : {true, false}) {
        TabEnter flag(tabEnter);
        TModalSeamScope seam;
        TfrmDlgOkCancelHelp dialog;
        auto* first = new TkwEdit(&dialog);
        auto* panel = new QWidget(&dialog);
        panel->setGeometry(0, 30, 200, 25);
        auto* inner = new QComboBox(panel);
        inner->setEditable(true);
        auto* last = new TkwEdit(&dialog);
        last->move(0, 60);
        dialog.btnOk->SetDefault(true);
        QStringList ran;
        ClaimEnter(panel, [&] { ran << QStringLiteral("panel"); });
        ClaimEnter(last, [&] { ran << QStringLiteral("first claim"); });
        ClaimEnter(last, [&] { ran << QStringLiteral("last"); });
        int oks = 0;
        QObject::connect(dialog.btnOk, &TkwButton::clicked, [&] { ++oks; });
        seam->ReplyDialog([&](QDialog& shown) {
            inner->setFocus();
            PressEnter();
            last->setFocus();
            PressEnter();
            EXPECT_TRUE(shown.isVisible());
            // The unclaimed box keeps the program's rule: the default button.
            first->setFocus();
            PressEnter();
        });
        EXPECT_EQ(dialog.ShowModal(), mrOk) << tabEnter;
        EXPECT_EQ(ran, (QStringList{QStringLiteral("panel"), QStringLiteral("last")})) << tabEnter;
        EXPECT_EQ(oks, 1) << tabEnter;

        seam->ReplyDialog([&](QDialog&) {
            last->setFocus();
            PressEnter(Qt::ControlModifier);
        });
        EXPECT_EQ(dialog.ShowModal(), mrOk) << "Ctrl+Enter confirms from a claimed box too";
    }
}

// Esc leaves a dialog whose only way out is "Ok" or "Fechar" (no cancel button, or a hidden
// one), as Cancel; with Shift it does nothing, and a please-wait window stays.
TEST(DialogKeys, EscLeavesADialogWithoutACancelButton)
{
    TModalSeamScope seam;
    {
        TfrmDlgOkCancelHelp dialog;
        dialog.btnCancela->hide();
        auto* edit = new TkwEdit(&dialog);
        seam->ReplyDialog([&](QDialog&) {
            edit->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape, Qt::ShiftModifier);
            EXPECT_TRUE(dialog.isVisible()) << "Shift+Esc";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(dialog.isVisible());
        });
        EXPECT_EQ(dialog.ShowModal(), mrCancel);
    }
    {
        TfrmDlgGeneric dialog;
        auto* fechar = new TkwButton(QStringLiteral("&Fechar"), &dialog);
        fechar->SetModalResult(mrCancel);
        seam->ReplyDialog([&](QDialog&) {
            fechar->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(dialog.isVisible());
        });
        EXPECT_EQ(dialog.ShowModal(), mrCancel);
    }
    QPointer<TfrmDlgStatus> status(ShowStatusDialog("Aguarde..."));
    QApplication::setActiveWindow(status);
    QTest::keyClick(status, Qt::Key_Escape);
    EXPECT_TRUE(status->isVisible());
    TfrmDlgStatus::CloseDialog(status);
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
