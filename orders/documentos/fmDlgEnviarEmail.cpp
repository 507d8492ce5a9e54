/*
 * Shows the e-mail dialog, checks the recipient and the attachment, and hands the message to
 * SendEmail with a callback that drives a status window. The base dialog builds all the fields,
 * and the simplified variant only hides and moves some of them, so both send through the same
 * btnOkClick. That method reads everything from the fields, hidden or not, and sets mrOk as its
 * last step; an exception before that leaves the dialog open with its contents.
 */
#include "orders/documentos/fmDlgEnviarEmail.h"

#include "platform/ui/FileChoice.h"
#include "platform/ui/ScreenCatalog.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStringList>
#include <QStyle>
#include <QToolButton>
#include <memory>

#include "core/email/SendEmail.h"
#include "core/errors/Errors.h"
#include "core/validators/Validador.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/fmDlgStatus.h"
#include "shell/controls/kwButton.h"

namespace {

QLabel* Rotulo(QWidget* parent, const char* nome, const QString& texto, int top)
{
    auto* label = new QLabel(texto, parent);
    label->setObjectName(QString::fromLatin1(nome));
    label->setGeometry(16, top, 300, 16);
    return label;
}

// The hourglass for as long as the send lasts, whatever happens.
struct TCursorEspera {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; tying the pair
    // to an object's lifetime keeps it balanced when the send throws.
    TCursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorEspera() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TfrmDlgEnviarEmail::TfrmDlgEnviarEmail(const TSMTPData& conta, QWidget* parent)
    : TfrmDlgOkCancelHelpApp(parent), conta_(conta)
{
    setObjectName(QStringLiteral("frmDlgEnviarEmail"));
    setWindowTitle(QStringLiteral("Enviar Email"));
    btnOk->setText(QStringLiteral("OK"));

    lblDestinatario = Rotulo(this, "lblDestinatario", QStringLiteral("Destinatário"), 52);
    edtDestinatario = new QLineEdit(this);
    edtDestinatario->setObjectName(QStringLiteral("edtDestinatario"));
    edtDestinatario->setGeometry(16, 70, 408, 22);
    lblAssunto = Rotulo(this, "lblAssunto", QStringLiteral("Assunto"), 98);
    edtAssunto = new QLineEdit(this);
    edtAssunto->setObjectName(QStringLiteral("edtAssunto"));
    edtAssunto->setGeometry(16, 116, 408, 22);
    lblMensagem = Rotulo(this, "lblMensagem", QStringLiteral("Mensagem"), 144);
    memMensagem = new QPlainTextEdit(this);
    memMensagem->setObjectName(QStringLiteral("memMensagem"));
    memMensagem->setGeometry(16, 162, 408, 170);
    // Tab would otherwise be typed into the message, and the tab order set below could not go on
    // from here to the OK button.
    memMensagem->setTabChangesFocus(true);
    lblAnexo = Rotulo(this, "lblAnexo", QStringLiteral("Anexo"), 338);
    edtAnexo = new QLineEdit(this);
    edtAnexo->setObjectName(QStringLiteral("edtAnexo"));
    edtAnexo->setGeometry(16, 356, 344, 22);
    // The path cannot be typed: it comes from the file choice or from Execute. btnOkClick still
    // checks that the file exists, since it may have gone since then.
    edtAnexo->setReadOnly(true);
    edtAnexo->setFocusPolicy(Qt::NoFocus);
    edtAnexo->setStyleSheet(QStringLiteral("background-color: silver;"));
    spdSelecionarArquivo = new QToolButton(this);
    spdSelecionarArquivo->setObjectName(QStringLiteral("spdSelecionarArquivo"));
    spdSelecionarArquivo->setText(QStringLiteral(". . ."));
    QFont negrito = spdSelecionarArquivo->font();
    negrito.setBold(true);
    spdSelecionarArquivo->setFont(negrito);
    spdSelecionarArquivo->setToolTip(QStringLiteral("Selecionar o arquivo de anexo"));
    spdSelecionarArquivo->setGeometry(364, 356, 32, 22);
    spdVisualizarArquivo = new QToolButton(this);
    spdVisualizarArquivo->setObjectName(QStringLiteral("spdVisualizarArquivo"));
    spdVisualizarArquivo->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    spdVisualizarArquivo->setToolTip(QStringLiteral("Visualizar o anexo"));
    spdVisualizarArquivo->setGeometry(400, 356, 24, 22);
    resize(440, 430);

    QWidget::setTabOrder(edtDestinatario, edtAssunto);
    QWidget::setTabOrder(edtAssunto, memMensagem);
    QWidget::setTabOrder(memMensagem, btnOk);
    edtDestinatario->setFocus();

    // With mrNone a click on OK does not close the dialog by itself; only the SetModalResult(mrOk)
    // at the end of btnOkClick does.
    btnOk->SetModalResult(mrNone);
    GuardOkClick([this] { btnOkClick(); });
    connect(spdSelecionarArquivo, &QToolButton::clicked, this, [this] { spdSelecionarArquivoClick(); });
    connect(spdVisualizarArquivo, &QToolButton::clicked, this, [this] { spdVisualizarArquivoClick(); });
}

// The delegated constructor runs first and creates the fields, so they exist when the texts are
// set here.
TfrmDlgEnviarEmail::TfrmDlgEnviarEmail(const TSMTPData& conta, const QString& destinatario, const QString& assunto,
                                       const QString& mensagem, QWidget* parent)
    : TfrmDlgEnviarEmail(conta, parent)
{
    edtDestinatario->setText(destinatario);
    edtAssunto->setText(assunto);
    memMensagem->setPlainText(mensagem);
}

// Checks the input, sends while the status window is up, and closes the dialog with mrOk only when
// SendEmail answered true. An empty attachment path is accepted and means no attachment, while a
// path to a file that does not exist stops the send.
void TfrmDlgEnviarEmail::btnOkClick()
{
    const QString destinatario = edtDestinatario->text().trimmed();
    if (!TValidador::IsValidEmail(destinatario))
        throw EValidationError(QStringLiteral("Informe um email válido e tente novamente"));
    const QString anexo = edtAnexo->text();
    if (!anexo.isEmpty() && !QFile::exists(anexo))
        throw EValidationError(
            QStringLiteral("O arquivo de anexo não existe ou é inválido. Verifique e tente novamente"));

    // Declared outside the block because the answer is examined only after the block has ended,
    // when the status window is closed and the normal cursor is back.
    bool enviado = false;
    {
        TCursorEspera espera;
        // The send shows how far it got and may be stopped ("Interromper"); the window waits for it.
        bool interromper = false;
        TfrmDlgStatus* status = ShowStatusDialog(QStringLiteral("Aguarde. Enviando e-mail..."), true, 100,
                                                 [&interromper](TfrmDlgStatus&) { interromper = true; });
        status->setWindowModality(Qt::ApplicationModal);
        // The callback holds interromper by reference and the status window by pointer, so it must
        // not be used after this block. Multiplying before dividing keeps the integer percentage
        // right: 50 of 200 bytes gives 5000 / 200 = 25. A total of zero skips the bar and so
        // avoids a division by zero.
        const TEmailProgress progresso = [&interromper, status](qint64 enviados, qint64 total) {
            if (total > 0)
                status->pbStatus->setValue(static_cast<int>(enviados * 100 / total));
            // The send runs in this same call, so the click on the stop button is handled only
            // when events are processed here; the flag it sets is returned right after, and false
            // asks the send to stop.
            QCoreApplication::processEvents();
            return !interromper;
        };
        try {
            QStringList anexos;
            if (!anexo.isEmpty() && QFile::exists(anexo))
                anexos << anexo;
            enviado = SendEmail(conta_, destinatario, edtAssunto->text(), true, anexos, memMensagem->toPlainText(),
                                progresso);
        } catch (...) {
            // The status window is application modal, so it has to be closed on the error path
            // too, before the exception goes on; left open it would block the dialog.
            TfrmDlgStatus::CloseDialog(status);
            throw;
        }
        TfrmDlgStatus::CloseDialog(status);
    }
    // Without a server nothing went out: saying so keeps the clerk from believing it was sent.
    if (!enviado)
        throw EValidationError(QStringLiteral("Nenhum servidor de envio de e-mail (SMTP) está configurado. "
                                              "Verifique os parâmetros de e-mail e tente novamente"));
    SetModalResult(mrOk);
}

void TfrmDlgEnviarEmail::spdSelecionarArquivoClick()
{
    // An empty answer means that no file was chosen, and the attachment selected before then
    // stays.
    const QString arquivo = ChooseFileToOpen(this, QStringLiteral("Selecionar anexo"), edtAnexo->text());
    if (!arquivo.isEmpty())
        edtAnexo->setText(arquivo);
}

void TfrmDlgEnviarEmail::spdVisualizarArquivoClick()
{
    // An empty path does not exist as a file either, so viewing without an attachment ends in this
    // same message.
    if (!QFile::exists(edtAnexo->text()))
        throw EValidationError(QStringLiteral("Impossível realizar operação. Informe um arquivo válido e tente novamente"));
    AbrirArquivo(edtAnexo->text());
}

TfrmDlgEnviarEmailSimplificado::TfrmDlgEnviarEmailSimplificado(const TSMTPData& conta, QWidget* parent)
    : TfrmDlgEnviarEmail(conta, parent)
{
    setObjectName(QStringLiteral("frmDlgEnviarEmailSimplificado"));
    // The fields are hidden, not removed, because btnOkClick still reads the subject and the
    // message from them. The explicit initializer_list type is needed since the pointers are of
    // different widget classes.
    for (QWidget* w : std::initializer_list<QWidget*>{lblAssunto, edtAssunto, lblMensagem, memMensagem})
        w->hide();
    lblAnexo->move(16, 94);
    edtAnexo->setGeometry(16, 110, 394, 22);
    spdVisualizarArquivo->setGeometry(412, 110, 22, 22);
    // The attachment is the order's own document: it cannot be exchanged here.
    spdSelecionarArquivo->hide();
    resize(440, 170);
    QWidget::setTabOrder(edtDestinatario, btnOk);
}

// Fills the fields and runs the dialog modally; it returns when the dialog closes and does not
// report whether the message was sent or the clerk cancelled. The recipient given is only a
// proposal that can still be edited.
void TfrmDlgEnviarEmailSimplificado::Execute(const TSMTPData& conta, const QString& assunto, const QString& corpo,
                                             const QString& destinatario, const QString& anexo)
{
    auto dialog = std::make_unique<TfrmDlgEnviarEmailSimplificado>(conta);
    dialog->edtDestinatario->setText(destinatario);
    dialog->edtAssunto->setText(assunto);
    dialog->edtAnexo->setText(anexo);
    dialog->memMensagem->setPlainText(corpo);
    dialog->ShowModal();
}

REGISTER_SCREEN(TfrmDlgEnviarEmail);
REGISTER_SCREEN(TfrmDlgEnviarEmailSimplificado);
