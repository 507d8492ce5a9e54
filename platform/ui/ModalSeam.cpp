#include "platform/ui/ModalSeam.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include "platform/ui/ModalResult.h"

namespace {

std::shared_ptr<IModalSeam>& CurrentSeam()
{
    static std::shared_ptr<IModalSeam> seam = std::make_shared<TQtModalSeam>();
    return seam;
}

// The users read Portuguese; Qt's own button texts would be English without a translation.
void TranslateButtons(QMessageBox& box)
{
    static const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } texts[] = {
        {QMessageBox::Ok, "OK"},         {QMessageBox::Cancel, "Cancelar"},
        {QMessageBox::Yes, "Sim"},       {QMessageBox::No, "Não"},
        {QMessageBox::Abort, "Anular"},  {QMessageBox::Retry, "Repetir"},
        {QMessageBox::Ignore, "Ignorar"}, {QMessageBox::Help, "Ajuda"},
    };
    for (const auto& t : texts)
        if (QAbstractButton* b = box.button(t.button))
            b->setText(QString::fromUtf8(t.text));
}

}  // namespace

QMessageBox::StandardButton TQtModalSeam::ShowMessage(const TMessageRequest& request)
{
    QMessageBox box(request.Icon, request.Title, request.Text, request.Buttons, QApplication::activeWindow());
    if (request.DefaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.DefaultButton);
    TranslateButtons(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

int TQtModalSeam::ExecDialog(QDialog& dialog)
{
    return dialog.exec();
}

std::shared_ptr<IModalSeam> SetModalSeam(std::shared_ptr<IModalSeam> seam)
{
    std::shared_ptr<IModalSeam> previous = CurrentSeam();
    CurrentSeam() = seam ? std::move(seam) : std::make_shared<TQtModalSeam>();
    return previous;
}

IModalSeam& ModalSeam()
{
    return *CurrentSeam();
}

QMessageBox::StandardButton ShowMessageBox(const TMessageRequest& request)
{
    std::shared_ptr<IModalSeam> seam = CurrentSeam();  // kept alive while the box is up
    return seam->ShowMessage(request);
}

int ExecModal(QDialog& dialog)
{
    SetModalResult(&dialog, mrNone);
    std::shared_ptr<IModalSeam> seam = CurrentSeam();
    QPointer<QWidget> ativa = QApplication::activeWindow();
    const int result = seam->ExecDialog(dialog);
    // A dialog without a parent hands the activation to no window when it closes, and the keys of
    // the window that opened it (its shortcuts, Ctrl+S) would reach nothing: it takes them back.
    if (ativa && ativa != &dialog && ativa->isVisible() && QApplication::activeWindow() != ativa) {
        ativa->activateWindow();
        if (QApplication::activeWindow() != ativa)
            QApplication::setActiveWindow(ativa);
    }
    return result;
}
