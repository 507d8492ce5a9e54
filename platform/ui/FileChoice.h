#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// Sets a file dialog up the program's way: Qt's own dialog (the same on every desktop) with
// Portuguese texts for opening or saving, names only, and no corner grip over "Cancelar".
void PrepareFileDialog(QFileDialog& dialog, bool saving);

// The program's "open a file" dialog, run through the modal seam so a test can walk it. Answers
// the chosen file, or an empty text when the clerk cancels. `filter` as QFileDialog takes it.
QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& start = QString(),
                         const QString& filter = QString());
