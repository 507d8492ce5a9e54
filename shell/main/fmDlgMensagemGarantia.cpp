/*
 * Lets the user edit the warranty text held in the configuration table and saves it in one
 * transaction. Execute runs the whole cycle: it fills the memo, waits for the answer, then writes
 * and commits, or undoes the edit and rethrows.
 */
#include "shell/main/fmDlgMensagemGarantia.h"

#include "platform/ui/ScreenCatalog.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwGradient.h"

TfrmDlgMensagemGarantia::TfrmDlgMensagemGarantia(QWidget* parent)
    : TfrmDlgOkCancelHelp(parent),
      kwGradient1(new TkwGradient(this)),
      lblTitulo(new QLabel(QStringLiteral("Mensagem de Garantia"), this)),
      memGarantia(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmDlgMensagemGarantia"));
    setWindowTitle(QStringLiteral("Mensagem de Garantia"));
    kwGradient1->setObjectName(QStringLiteral("kwGradient1"));
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setAlignment(Qt::AlignCenter);
    QFont titleFont = lblTitulo->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(16);
    lblTitulo->setFont(titleFont);
    // The transparent background lets the gradient show behind the title, which covers the same
    // strip.
    lblTitulo->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    memGarantia->setObjectName(QStringLiteral("memGarantia"));
    memGarantia->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnAjuda->setEnabled(false);
    resize(428, 255);
    QWidget::setTabOrder(memGarantia, btnOk);
    QWidget::setTabOrder(btnOk, btnCancela);
    memGarantia->setFocus();
}

void TfrmDlgMensagemGarantia::resizeEvent(QResizeEvent* event)
{
    TfrmDlgOkCancelHelp::resizeEvent(event);
    kwGradient1->setGeometry(0, 0, width(), 40);
    lblTitulo->setGeometry(0, 0, width(), 40);
    // The memo takes what lies between the 40-pixel title strip and the bottom row: at 428 x 255
    // it is 412 wide and 255 - 89 = 166 high, which leaves 41 pixels beneath it.
    memGarantia->setGeometry(8, 48, width() - 16, height() - 48 - 8 - 25 - 8);
}

void TfrmDlgMensagemGarantia::Execute()
{
    TfrmDlgMensagemGarantia dialog;
    TConfig& config = Config();
    dialog.memGarantia->setPlainText(config.GetObsGarantiaOS());
    if (dialog.ShowModal() != mrOk)
        return;
    try {
        // Declared inside the try, so it is already destroyed when the catch block starts to clean
        // up the dataset.
        TSaveGuard guard(*Connection().IBTransaction1);
        // Edit is called only when the row is not already being edited or inserted.
        const TDataSetState state = config.Tab_Param.State();
        if (state != TDataSetState::dsEdit && state != TDataSetState::dsInsert)
            config.Tab_Param.Edit();
        config.SetObsGarantiaOS(dialog.memGarantia->toPlainText());
        config.Tab_Param.ApplyUpdates();
        guard.Commit();
    } catch (...) {
        // The row is put back as stored, so the next reading does not show the text that failed.
        if (config.Tab_Param.State() == TDataSetState::dsEdit)
            config.Tab_Param.Cancel();
        // Cancel drops the edit in progress; this drops changes already posted to the cache but
        // not stored.
        config.Tab_Param.CancelUpdates();
        throw;
    }
}

REGISTER_SCREEN(TfrmDlgMensagemGarantia);
