#include "platform/ui/FileChoice.h"

#include <QFileDialog>

#include "platform/ui/ModalSeam.h"

QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& start, const QString& filter)
{
    QFileDialog dialog(parent, title, start, filter);
    dialog.setObjectName(QStringLiteral("dlgAbrirArquivo"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setSizeGripEnabled(false);  // the grip would lie over "Cancelar"
    // The names only: the detail columns speak the desktop's English kinds and cut their sizes.
    dialog.setViewMode(QFileDialog::List);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}
