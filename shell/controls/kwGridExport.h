#pragma once

#include <QString>

#include "shell/controls/fmDlgOkCancelHelp.h"

class QAbstractItemModel;
class QRadioButton;
class TkwEdit;

// The formats a grid's rows can be written in.
enum class TFormatoExportacao { CSV, Tabulado, HTML };

// The grid's column titles and every row (all fetched), as the grid shows them, in a format: comma-separated
// (fields with a comma, quote or line break quoted), tab-separated (tabs and line breaks in a
// cell become spaces) or an HTML table.
QString TextoExportacao(QAbstractItemModel& model, TFormatoExportacao formato);
// Writes that text to a file in UTF-8; raises an error naming the file when it cannot be written.
void ExportarGrid(QAbstractItemModel& model, TFormatoExportacao formato, const QString& arquivo);

// "Exportar": the clerk picks the format (CSV first) and the file; OK writes the rows.
class TfrmDlgExportarGrid : public TfrmDlgOkCancelHelp {
    Q_OBJECT
public:
    explicit TfrmDlgExportarGrid(QAbstractItemModel* model = nullptr, QWidget* parent = nullptr);

    // Shows the dialog over a grid's rows; true when they were written.
    static bool Executar(QAbstractItemModel& model, QWidget* parent = nullptr);

    TFormatoExportacao Formato() const;
    void btnOkClick();

    QRadioButton* rbCSV;
    QRadioButton* rbTabulado;
    QRadioButton* rbHTML;
    TkwEdit* edtArquivo;

private:
    void FormatoMudou();

    QAbstractItemModel* model_;
};
