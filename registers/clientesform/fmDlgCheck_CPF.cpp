/*
 * Runs a small modal dialog that asks for a CPF and hands the typed text back. Execute builds the
 * dialog, shows it and reads the edit once it has closed; meanwhile SoDigitos filters the keys and
 * OkClick checks the number when OK is pressed. Validation and closing meet in the modal result,
 * which OkClick withdraws when the number is refused.
 */
#include "registers/clientesform/fmDlgCheck_CPF.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/validators/NumDoc.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"

namespace {

// Digits and control keys only; anything else beeps.
void SoDigitos(TkwCustomEdit&, QChar& key)
{
    // Codes below 32 are control characters such as Backspace (8), which must pass or the text
    // could not be corrected.
    if ((key >= u'0' && key <= u'9') || key.unicode() < 32)
        return;
    QApplication::beep();
    // The key is a reference, so the edit gets this null character back in place of the typed one.
    key = QChar();
}

}  // namespace

TfrmDlgCheck_CPF::TfrmDlgCheck_CPF(QWidget* parent) : TfrmDlgOkCancelHelp(parent)
{
    setObjectName(QStringLiteral("frmDlgCheck_CPF"));
    setWindowTitle(QStringLiteral("Consulta de CPF"));
    btnAjuda->hide();

    lblTexto = new QLabel(QStringLiteral("Digite o número do CPF para pesquisar a situação:"), this);
    lblTexto->setObjectName(QStringLiteral("lblTexto"));
    lblTexto->setWordWrap(true);
    edtCPF = new TkwEdit(this);
    edtCPF->setObjectName(QStringLiteral("edtCPF"));
    edtCPF->setMaxLength(14);
    edtCPF->OnKeyPress = SoDigitos;

    auto* dados = new QFormLayout;
    dados->addRow(QStringLiteral("CPF:"), edtCPF);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 8 + 25 + 16);
    layout->addWidget(lblTexto);
    layout->addLayout(dados);
    layout->addStretch();
    setMinimumSize(360, 170);
    resize(minimumSizeHint().expandedTo(minimumSize()));
    QWidget::setTabOrder(edtCPF, btnOk);
    QWidget::setTabOrder(btnOk, btnCancela);

    connect(btnOk, &TkwButton::clicked, this, [this] { OkClick(); });
}

void TfrmDlgCheck_CPF::showEvent(QShowEvent* event)
{
    TfrmDlgOkCancelHelp::showEvent(event);
    edtCPF->setFocus();
}

void TfrmDlgCheck_CPF::OkClick()
{
    const QString cpf = edtCPF->text().trimmed();
    // An empty field passes on purpose and leaves the OK result standing, so callers must be ready
    // for an empty CPF.
    if (cpf.isEmpty() || TCPF::IsValid(cpf, false))
        return;
    // The button set OK before this handler; keep the dialog open on the CPF.
    SetModalResult(mrNone);
    TMessageRequest box;
    box.Title = QStringLiteral("Erro");
    box.Text = QStringLiteral("CPF Inválido");
    box.Icon = QMessageBox::Critical;
    ShowMessageBox(box);
    edtCPF->setFocus();
}

bool TfrmDlgCheck_CPF::Execute(QString& cpf)
{
    TfrmDlgCheck_CPF dialog;
    const bool ok = ExecModal(dialog) == mrOk;
    // The caller's string is overwritten on Cancel as well, so only the returned flag tells
    // whether the text was confirmed.
    cpf = dialog.edtCPF->text();
    return ok;
}

REGISTER_SCREEN(TfrmDlgCheck_CPF);
