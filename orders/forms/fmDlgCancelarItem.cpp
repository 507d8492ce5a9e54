/*
 * Asks for an item number and, when wanted, a reason, and hands them back only once the user has
 * confirmed the cancellation. Execute builds the dialog, sets its limits through Preparar, shows
 * it modally and reads the controls after it closes with mrOk. btnOkClick stands between the two:
 * it sets mrOk only when the number, the reason and a final question have passed, so Execute takes
 * the values without checking them again.
 */
#include "orders/forms/fmDlgCancelarItem.h"

#include <QGridLayout>

#include "orders/forms/MemoMaiusculo.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwLabel.h"

namespace {

void AvisarCancelamento(const QString& texto)
{
    ShowMessageBox({QStringLiteral("Cancelar item"), texto, QMessageBox::Warning, QMessageBox::Ok});
}

}  // namespace

TfrmDlgCancelarItem::TfrmDlgCancelarItem(QWidget* parent) : TfrmDlgOkCancelHelpApp(parent)
{
    setObjectName(QStringLiteral("frmDlgCancelarItem"));
    setWindowTitle(QStringLiteral("Cancelar Item"));
    lblNumItem = new TkwLabel(QString::fromUtf8("Informe o Nº Item:"), this);
    lblNumItem->setObjectName(QStringLiteral("lblNumItem"));
    edtNumItem = new TkwEdit(this);
    edtNumItem->setObjectName(QStringLiteral("edtNumItem"));
    edtNumItem->SetOptions(foNumeric);
    edtNumItem->setAlignment(Qt::AlignRight);
    // Three digits cap what can be typed at 999, whatever limit Preparar is given.
    edtNumItem->setMaxLength(3);
    edtNumItem->setText(QStringLiteral("000"));
    edtNumItem->setFixedWidth(60);
    lblNumItem->setBuddy(edtNumItem);
    lblMotivo = new TkwLabel(QStringLiteral("Informe o Motivo:"), this);
    lblMotivo->setObjectName(QStringLiteral("lblMotivo"));
    memMotivo = new TMemoMaiusculo(&TMemoMaiusculo::Todas, this);
    memMotivo->setObjectName(QStringLiteral("memMotivo"));
    memMotivo->SetTamanhoMaximo(80);  // the longest reason the rule takes
    memMotivo->clear();
    lblMotivo->setBuddy(memMotivo);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 42 + 8, 12, 8 + 25 + 8);
    layout->addWidget(lblNumItem, 0, 0);
    layout->addWidget(edtNumItem, 0, 1, Qt::AlignLeft);
    layout->addWidget(lblMotivo, 1, 0, 1, 2);
    layout->addWidget(memMotivo, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);

    QWidget::setTabOrder(edtNumItem, memMotivo);
    QWidget::setTabOrder(memMotivo, btnOk);
    GuardOkClick([this] { btnOkClick(); });
    // Gives a dialog made without Execute a usable state: items up to 999, with the reason shown.
    // Execute replaces it with the caller's values before showing the dialog.
    Preparar(999, true);
    edtNumItem->setFocus();
}

void TfrmDlgCancelarItem::Preparar(int maxItem, bool pedirMotivo)
{
    maxItem_ = maxItem;
    pedirMotivo_ = pedirMotivo;
    lblMotivo->setVisible(pedirMotivo);
    memMotivo->setVisible(pedirMotivo);
    // The sizes the shop knows; the header band and buttons need a little more room here.
    const QSize cliente = pedirMotivo ? QSize(448, 168) : QSize(224, 134);
    // These sizes win in both cases: 448x168 grows to 448x230, and 224x134 grows to 300x150.
    const QSize minimo = pedirMotivo ? QSize(448, 230) : QSize(300, 150);
    setMinimumSize(cliente.expandedTo(minimo));
    resize(minimumSize());
}

void TfrmDlgCancelarItem::btnOkClick()
{
    ::SetModalResult(this, mrNone);
    // toInt gives 0 for blank or non-numeric text, so that and the initial "000" fail the lower
    // bound, while "007" reads as 7. With maxItem_ at 0 no number passes.
    const int numero = edtNumItem->text().trimmed().toInt();
    if (numero < 1 || numero > maxItem_) {
        AvisarCancelamento(QStringLiteral("O número do item deve ser um número entre %1 e %2").arg(1).arg(maxItem_));
        edtNumItem->setFocus();
        return;
    }
    if (pedirMotivo_) {
        const QString motivo = memMotivo->toPlainText();
        if (motivo.size() < 10 || motivo.size() > 80) {
            AvisarCancelamento(QStringLiteral("Informe um motivo entre 10 e 80 caracteres e tente novamente"));
            memMotivo->setFocus();
            return;
        }
    }
    const auto resposta = ShowMessageBox({QStringLiteral("Cancelamento de item"),
                                          QStringLiteral("Tem certeza que deseja realizar esta operação?"),
                                          QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                          QMessageBox::No});
    // Any other answer leaves mrNone in place, with the number and the reason still in their
    // controls.
    if (resposta == QMessageBox::Yes)
        ::SetModalResult(this, mrOk);
}

// On cancel numItem keeps the caller's value, while motivo comes back empty. It also comes back
// empty when no reason was asked for.
bool TfrmDlgCancelarItem::Execute(int& numItem, QString& motivo, int maxItem, bool pedirMotivo)
{
    motivo.clear();
    TfrmDlgCancelarItem dialog;
    dialog.Preparar(maxItem, pedirMotivo);
    if (dialog.ShowModal() != mrOk)
        return false;
    if (pedirMotivo)
        motivo = dialog.memMotivo->toPlainText();
    numItem = dialog.edtNumItem->text().trimmed().toInt();
    return true;
}

REGISTER_SCREEN(TfrmDlgCancelarItem);
