#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QPushButton>
#include <memory>
#include <string>
#include <gtest/gtest.h>

#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScriptedModalSeam.h"

namespace {

TMessageRequest Question(const QString& text)
{
    return {QStringLiteral("Confirmação"), text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No};
}

TEST(ModalSeam, MessagesAreRecordedAndAnsweredInOrder)
{
    TModalSeamScope scope;
    scope->ReplyMessage(QMessageBox::Yes);
    EXPECT_EQ(ShowMessageBox(Question("Excluir o registro?")), QMessageBox::Yes);
    // No reply left: answered as Esc would.
    EXPECT_EQ(ShowMessageBox(Question("Gravar?")), QMessageBox::No);
    EXPECT_EQ(ShowMessageBox({"Aviso", "Feito", QMessageBox::Warning, QMessageBox::Ok}), QMessageBox::Ok);

    ASSERT_EQ(scope->Messages().size(), 3u);
    EXPECT_EQ(scope->Messages()[0].Title, "Confirmação");
    EXPECT_EQ(scope->Messages()[0].Text, "Excluir o registro?");
    EXPECT_EQ(scope->Messages()[0].Icon, QMessageBox::Question);
    EXPECT_EQ(scope->Messages()[2].Buttons, QMessageBox::Ok);
    EXPECT_TRUE(scope->AllRepliesUsed());
}

TEST(ModalSeam, ScopeRestoresThePreviousSeam)
{
    TModalSeamScope outer;
    {
        TModalSeamScope inner;
        ShowMessageBox(Question("dentro"));
        EXPECT_EQ(inner->Messages().size(), 1u);
    }
    ShowMessageBox(Question("fora"));
    ASSERT_EQ(outer->Messages().size(), 1u);
    EXPECT_EQ(outer->Messages()[0].Text, "fora");
}

TEST(ModalSeam, DialogScriptActsOnTheShownDialogAndItsResultCounts)
{
    TModalSeamScope scope;
    QDialog dialog;
    dialog.setObjectName("dlgTeste");
    dialog.setWindowTitle("Teste");
    auto* ok = new QPushButton("Ok", &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    bool wasVisible = false;
    scope->ReplyDialog([&](QDialog& shown) {
        wasVisible = shown.isVisible();
        ok->click();
    });
    EXPECT_EQ(ExecModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(dialog.isVisible());

    scope->ReplyDialog(mrNo);
    EXPECT_EQ(ExecModal(dialog), mrNo);
    EXPECT_EQ(ExecModal(dialog), QDialog::Rejected);  // unscripted: cancelled

    ASSERT_EQ(scope->Dialogs().size(), 3u);
    EXPECT_EQ(scope->Dialogs()[0].Name, "dlgTeste");
    EXPECT_EQ(scope->Dialogs()[0].Title, "Teste");
    EXPECT_EQ(scope->Dialogs()[1].Result, mrNo);
}

// A dialog without parent, closed either way: the window that opened it is active again, so its
// shortcuts and keys work (Ctrl+S after a cancelled search).
TEST(ModalSeam, TheOpeningWindowIsActiveAgainAfterADialog)
{
    for (const bool scripted : {false, true}) {
        std::unique_ptr<TModalSeamScope> scope = scripted ? std::make_unique<TModalSeamScope>() : nullptr;
        QWidget window;
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_EQ(QApplication::activeWindow(), &window);
        QDialog dialog;
        if (!scripted)
            QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
        EXPECT_EQ(ExecModal(dialog), QDialog::Rejected);
        EXPECT_EQ(QApplication::activeWindow(), &window) << (scripted ? "scripted" : "exec");
    }
}

// Two windows in the main window's area, the second in front with the focus in its box; while a
// message box or a dialog is up, the first window's box takes the focus (a timer or a handler of
// that window). After Ok the clerk is back in the box of the window in front, which stays in
// front; and when that box went away meanwhile, its window still stays in front.
TEST(ModalSeam, TheWindowInFrontStaysThereAfterABoxOrADialog)
{
    for (const bool dialog : {false, true})
        for (const bool boxGone : {false, true}) {
            SCOPED_TRACE(std::string(dialog ? "dialog" : "box") + (boxGone ? ", box gone" : ""));
            QMainWindow main;
            auto* area = new QMdiArea(&main);
            main.setCentralWidget(area);
            QLineEdit* boxes[2];
            QMdiSubWindow* frames[2];
            for (int i = 0; i < 2; ++i) {
                auto* form = new QWidget;
                boxes[i] = new QLineEdit(form);
                new QLineEdit(form);
                frames[i] = area->addSubWindow(form);
                frames[i]->show();
            }
            main.resize(800, 600);
            main.show();
            QApplication::setActiveWindow(&main);
            area->setActiveSubWindow(frames[1]);
            boxes[1]->setFocus();
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), boxes[1]);

            QDialog shown;
            QTimer::singleShot(0, &main, [&] {
                boxes[0]->setFocus();
                if (boxGone)
                    boxes[1]->hide();
                QWidget* modal = QApplication::activeModalWidget();
                ASSERT_TRUE(modal);
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    box->button(QMessageBox::Ok)->click();
                else
                    static_cast<QDialog*>(modal)->accept();
            });
            if (dialog)
                ExecModal(shown);
            else
                ShowMessageBox({QStringLiteral("Erro"), QStringLiteral("Não foi possível"), QMessageBox::Critical});
            for (int pass = 0; pass < 3; ++pass)
                QCoreApplication::processEvents();
            EXPECT_EQ(area->activeSubWindow(), frames[1]);
            if (!boxGone)
                EXPECT_EQ(QApplication::focusWidget(), boxes[1]);
        }
}

TEST(ModalResult, ClosesADialogOnlyWhenSet)
{
    QDialog dialog;
    dialog.show();
    SetModalResult(&dialog, mrOk);
    SetModalResult(&dialog, mrNone);  // a click handler keeps the dialog open
    CloseIfModalResult(&dialog);
    EXPECT_TRUE(dialog.isVisible());

    SetModalResult(&dialog, mrYes);
    CloseIfModalResult(&dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), mrYes);
    EXPECT_EQ(GetModalResult(&dialog), mrNone);
}

}  // namespace
