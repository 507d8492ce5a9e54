#pragma once

#include "shell/controls/fmDlgOkCancelHelpApp.h"

class QLabel;
class QScrollArea;
class TkwButton;
class TkwEdit;

// "Pré-visualização": a JPEG scaled and re-encoded as chosen, with the size it would have.
class TfrmDlgJpegPreview : public TfrmDlgOkCancelHelpApp {
    Q_OBJECT
public:
    explicit TfrmDlgJpegPreview(QWidget* parent = nullptr);

    // Fills the edits, previews once and shows the dialog; on OK the two edited percentages.
    static bool Execute(const QString& arquivo, int& escala, int& compressao);

    void SetArquivo(const QString& arquivo) { arquivo_ = arquivo; }
    // Re-encodes the picture into the program's private folder, shows it and its size, and removes it.
    void Visualizar();

    TkwEdit* edtTamanho;
    TkwEdit* edtCompressao;
    TkwButton* btnVisualizar;
    QScrollArea* scrImagem;
    QLabel* imgPreview;
    QLabel* lblTamanho;

private:
    QString arquivo_;
};
