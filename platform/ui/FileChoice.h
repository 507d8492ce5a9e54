#pragma once

#include <QString>

class QWidget;

// The program's "open a file" dialog: Qt's own dialog (the same on every desktop), with Portuguese
// texts and no corner grip over "Cancelar", run through the modal seam so a test can walk it.
// Answers the chosen file, or an empty text when the clerk cancels. `filter` as QFileDialog takes it.
QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& start = QString(),
                         const QString& filter = QString());
