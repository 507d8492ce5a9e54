/*
 * Lets the user try a scale and a compression on a JPEG and see the resulting picture and file
 * size before accepting them. Execute sets the source path and both percentages, renders once and
 * then shows the dialog; the button repeats the rendering with whatever the edits hold by then.
 * The path must be set before Visualizar runs, since it reads both the path and the edits.
 */
#include "registers/clientesform/fmDlgJpegPreview.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "registers/clientesform/AnexosCliente.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwButton.h"

TfrmDlgJpegPreview::TfrmDlgJpegPreview(QWidget* parent) : TfrmDlgOkCancelHelpApp(parent)
{
    setObjectName(QStringLiteral("frmDlgJpegPreview"));
    setWindowTitle(QStringLiteral("Pré-visualização"));
    btnAjuda->hide();

    auto percent = [this](const char* name) {
        auto* edit = new TkwEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->SetEditStyle(esInteger);
        // Three characters are enough for 100.
        edit->setMaxLength(3);
        return edit;
    };
    edtTamanho = percent("edtTamanho");
    edtCompressao = percent("edtCompressao");
    btnVisualizar = new TkwButton(this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnVisualizar->setText(QStringLiteral("Visualizar"));
    btnVisualizar->setMinimumSize(btnVisualizar->fontMetrics().horizontalAdvance(btnVisualizar->text()) + 24, 25);
    imgPreview = new QLabel;
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    scrImagem = new QScrollArea(this);
    scrImagem->setObjectName(QStringLiteral("scrImagem"));
    // The scroll area takes ownership of the label, which is why the label is created without a
    // parent.
    scrImagem->setWidget(imgPreview);
    lblTamanho = new QLabel(this);
    lblTamanho->setObjectName(QStringLiteral("lblTamanho"));

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Tamanho (%):"), edtTamanho);
    campos->addRow(QStringLiteral("Compressão (%):"), edtCompressao);
    auto* topo = new QHBoxLayout;
    topo->addLayout(campos);
    topo->addWidget(btnVisualizar, 0, Qt::AlignBottom);
    topo->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 42 + 12, 16, 8 + 25 + 12);
    layout->addLayout(topo);
    layout->addWidget(scrImagem, 1);
    layout->addWidget(lblTamanho);
    setMinimumSize(520, 440);
    resize(minimumSize());
    QWidget::setTabOrder(edtTamanho, edtCompressao);
    QWidget::setTabOrder(edtCompressao, btnVisualizar);
    QWidget::setTabOrder(btnVisualizar, btnOk);
    edtTamanho->setFocus();

    // Here the rendering runs inside GuardedCall; Execute calls it directly, so an exception there
    // leaves Execute before the dialog appears.
    connect(btnVisualizar, &TkwButton::clicked, this, [this] { GuardedCall([this] { Visualizar(); }); });
}

void TfrmDlgJpegPreview::Visualizar()
{
    TPastaTemporaria& pasta = PastaTemporariaPrograma();
    // Only the last extension is replaced: "casa.frente.jpg" becomes "casa.frente.tmp.jpg".
    const QString previa = pasta.Arquivo(QFileInfo(arquivo_).completeBaseName() + QStringLiteral(".tmp.jpg"));
    TAnexosCliente::Recodificar(arquivo_, previa, static_cast<int>(edtTamanho->GetAsInteger()),
                                static_cast<int>(edtCompressao->GetAsInteger()));
    const QPixmap imagem(previa);
    imgPreview->setPixmap(imagem);
    // A QScrollArea does not resize its widget by default, so the label must take the picture's
    // size itself or the scroll bars would not match it.
    imgPreview->resize(imagem.size());
    // The division drops the remainder: 1536 bytes show as 1 Kb and anything under 1024 as 0.
    lblTamanho->setText(QStringLiteral("Tamanho do arquivo: %1 Kb").arg(QFileInfo(previa).size() / 1024));
    // The file can go only now, after the pixmap has been loaded and the size read.
    QFile::remove(previa);
}

bool TfrmDlgJpegPreview::Execute(const QString& arquivo, int& escala, int& compressao)
{
    TfrmDlgJpegPreview dialog;
    dialog.SetArquivo(arquivo);
    dialog.edtTamanho->SetAsInteger(escala);
    dialog.edtCompressao->SetAsInteger(compressao);
    dialog.Visualizar();
    // On Cancel the caller's two values stay as they were.
    if (ExecModal(dialog) != mrOk)
        return false;
    // These are the values in the edits at the moment of OK, even if they were changed after the
    // last preview.
    escala = static_cast<int>(dialog.edtTamanho->GetAsInteger());
    compressao = static_cast<int>(dialog.edtCompressao->GetAsInteger());
    return true;
}

REGISTER_SCREEN(TfrmDlgJpegPreview);
