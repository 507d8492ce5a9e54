#include "platform/ui/ModalSeam.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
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

// What the clerk was working in when a box or a dialog opened: the active window, the control with
// the focus and the window of the main window's area around it.
class TFocusKeeper {
public:
    TFocusKeeper() : active_(QApplication::activeWindow()), focus_(QApplication::focusWidget())
    {
        for (QWidget* w = focus_; w && !w->isWindow(); w = w->parentWidget())
            if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
                frame_ = frame;
                break;
            }
    }

    // When the box closes, the window system may hand the activation to no window, and the keys of
    // the window that opened it (its shortcuts, Ctrl+S) would reach nothing; and the main window gives
    // the focus to whatever was last given it meanwhile, which may lie in another window of its area,
    // which would come to the front. The control takes the focus back (or else its window comes to the
    // front again) before the window that was active is active again.
    void Restore(const QWidget* closed) const
    {
        if (focus_ && focus_->isVisible() && focus_->isEnabled())
            focus_->setFocus(Qt::OtherFocusReason);
        else if (frame_ && frame_->isVisible() && frame_->mdiArea())
            frame_->mdiArea()->setActiveSubWindow(frame_);
        if (active_ && active_ != closed && active_->isVisible() && QApplication::activeWindow() != active_) {
            active_->activateWindow();
            if (QApplication::activeWindow() != active_)
                QApplication::setActiveWindow(active_);
        }
    }

private:
    QPointer<QWidget> active_;
    QPointer<QWidget> focus_;
    QPointer<QMdiSubWindow> frame_;
};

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
    const TFocusKeeper keeper;
    const QMessageBox::StandardButton answer = seam->ShowMessage(request);
    keeper.Restore(nullptr);
    return answer;
}

int ExecModal(QDialog& dialog)
{
    SetModalResult(&dialog, mrNone);
    std::shared_ptr<IModalSeam> seam = CurrentSeam();
    const TFocusKeeper keeper;
    const int result = seam->ExecDialog(dialog);
    keeper.Restore(&dialog);
    return result;
}
