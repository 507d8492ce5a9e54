#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

class QDialog;

// One message box as the program asks for it.
struct TMessageRequest {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
    QMessageBox::StandardButton DefaultButton = QMessageBox::NoButton;
};

// Every message box and every modal exec() of the program passes through the current seam, so a
// test can answer them and a whole flow runs offscreen without a person.
class IModalSeam {
public:
    virtual ~IModalSeam() = default;
    virtual QMessageBox::StandardButton ShowMessage(const TMessageRequest& request) = 0;
    // Shows the dialog modally and returns the result it ended with.
    virtual int ExecDialog(QDialog& dialog) = 0;
};

// The production seam: real message boxes with Portuguese buttons and QDialog::exec().
class TQtModalSeam : public IModalSeam {
public:
    QMessageBox::StandardButton ShowMessage(const TMessageRequest& request) override;
    int ExecDialog(QDialog& dialog) override;
};

// The current seam (the production one until another is installed). Returns the previous one;
// installing none puts the production seam back.
std::shared_ptr<IModalSeam> SetModalSeam(std::shared_ptr<IModalSeam> seam);
IModalSeam& ModalSeam();

QMessageBox::StandardButton ShowMessageBox(const TMessageRequest& request);
// Runs a dialog modally through the seam; its modal result starts at mrNone.
int ExecModal(QDialog& dialog);
