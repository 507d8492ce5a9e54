/*
 * Stands in for the user whenever the program shows a modal box or dialog. Expectations wait in
 * two queues, one for messages and one for dialogs, and only the front entry of each is compared
 * with what appears. A match is removed and supplies the answer or the script; a mismatch fails
 * the test and leaves the queue as it was. The scope class installs the seam and puts the former
 * one back.
 */
#include "tests/app/day/SeamDoDia.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <gtest/gtest.h>

#include "platform/ui/ModalResult.h"

void TSeamDoDia::Mensagem(const QString& inicio, QMessageBox::StandardButton resposta)
{
    mensagens_.push_back({inicio, resposta});
}

void TSeamDoDia::Dialogo(const QString& classe, TRoteiro roteiro)
{
    dialogos_.push_back({classe, std::move(roteiro)});
}

QString TSeamDoDia::Pendentes() const
{
    QStringList pendentes;
    for (const TMensagem& m : mensagens_)
        pendentes << QStringLiteral("message \"%1\"").arg(m.Inicio);
    for (const TDialogo& d : dialogos_)
        pendentes << QStringLiteral("dialog %1").arg(d.Classe);
    return pendentes.join(QStringLiteral(", "));
}

QMessageBox::StandardButton TSeamDoDia::ShowMessage(const TMessageRequest& request)
{
    textos_ << request.Text;
    if (!mensagens_.empty() && request.Text.startsWith(mensagens_.front().Inicio)) {
        const QMessageBox::StandardButton resposta = mensagens_.front().Resposta;
        mensagens_.pop_front();
        return resposta;
    }
    ADD_FAILURE() << "a message box no step expected: [" << request.Title.toStdString() << "] "
                  << request.Text.toStdString()
                  << (mensagens_.empty() ? std::string() : " (expected: " + mensagens_.front().Inicio.toStdString() + ")");
    // The most cautious button on offer is chosen: a box with Yes and No gets No, and Ok is used
    // only when neither No nor Cancel exists.
    for (const QMessageBox::StandardButton b : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
        if (request.Buttons.testFlag(b))
            return b;
    return QMessageBox::NoButton;
}

int TSeamDoDia::ExecDialog(QDialog& dialog)
{
    const QString classe = QString::fromLatin1(dialog.metaObject()->className());
    TRoteiro roteiro;
    if (!dialogos_.empty() && (dialogos_.front().Classe == classe || dialogos_.front().Classe.isEmpty())) {
        // Taken off the queue before it runs, so that a dialog opened from within the script finds
        // its own entry at the front.
        roteiro = std::move(dialogos_.front().Roteiro);
        dialogos_.pop_front();
    } else {
        ADD_FAILURE() << "a dialog no step expected: " << classe.toStdString() << " \""
                      << dialog.windowTitle().toStdString() << "\""
                      << (dialogos_.empty() ? std::string() : " (expected: " + dialogos_.front().Classe.toStdString() + ")");
    }
    // The window system gives the activation back to the window under the dialog when it ends.
    QPointer<QWidget> anterior = QApplication::activeWindow();
    // Clears the result of an earlier run, which a reused dialog would otherwise still carry.
    dialog.setResult(mrNone);
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    QCoreApplication::processEvents();
    if (roteiro)
        roteiro(dialog);
    QCoreApplication::processEvents();
    if (dialog.isVisible())
        dialog.reject();
    if (anterior && anterior->isVisible())
        QApplication::setActiveWindow(anterior);
    return dialog.result();
}

// seam_ is declared before anterior_ and so is built first; swapping the two members would install
// an empty pointer.
TSeamDoDiaScope::TSeamDoDiaScope() : seam_(std::make_shared<TSeamDoDia>()), anterior_(SetModalSeam(seam_)) {}

TSeamDoDiaScope::~TSeamDoDiaScope()
{
    SetModalSeam(anterior_);
}
