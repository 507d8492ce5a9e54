#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One column of a search grid: the result field it shows, its title, width in pixels and visibility.
// The order of a column list is the order on screen.
struct TSearchColumn {
    QString FieldName;
    QString Title;
    int Width = 64;
    bool Visible = true;
};

using TSearchColumns = std::vector<TSearchColumn>;

// Index of the column showing `fieldName` (names compare without case); -1 when none.
int IndexOfColumn(const TSearchColumns& columns, const QString& fieldName);

// The column-layout file of a search dialog: the form name from its 7th character plus ".col"
// ("frmDlgPesquisaCliente" -> "PesquisaCliente.col").
QString ColumnsFileName(const QString& formName);

// Reads a layout file. Only entries naming one of `allowed` are taken (every entry when `allowed` is
// empty); a field named twice counts once. False when the file is missing or unreadable.
bool LoadColumns(const QString& fileName, const QStringList& allowed, TSearchColumns& columns);

// Writes the layout file (created or replaced). Raises Exception when it cannot be written.
void SaveColumns(const QString& fileName, const TSearchColumns& columns);

// The columns of `loaded` that the dialog knows, in the loaded order, followed by the design-time
// columns the file does not mention.
TSearchColumns MergeColumns(const TSearchColumns& design, const TSearchColumns& loaded);
