/*
 * Builds a QFileDialog, gives it the common settings and runs it with ExecModal, so whichever
 * modal seam is installed decides how it is answered. PrepareFileDialog sets only what depends on
 * opening or saving and the shared look; the caller sets the file mode itself.
 */
#include "platform/ui/FileChoice.h"

#include <QFileDialog>

#include "platform/ui/ModalSeam.h"

void PrepareFileDialog(QFileDialog& dialog, bool saving)
{
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The view mode, grip and labels below are for Qt's widget dialog, which this option forces.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setSizeGripEnabled(false);  // the grip would lie over "Cancelar"
    // The names only: the detail columns speak the desktop's English kinds and cut their sizes.
    dialog.setViewMode(QFileDialog::List);
    dialog.setLabelText(QFileDialog::Accept, saving ? QStringLiteral("Salvar") : QStringLiteral("Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::LookIn, saving ? QStringLiteral("Salvar em:") : QStringLiteral("Examinar:"));
}

QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& start, const QString& filter)
{
    QFileDialog dialog(parent, title, start, filter);
    dialog.setObjectName(QStringLiteral("dlgAbrirArquivo"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    PrepareFileDialog(dialog, false);
    // Cancelling and accepting with nothing selected both end in a null QString.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}
