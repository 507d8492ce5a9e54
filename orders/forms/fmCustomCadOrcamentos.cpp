/*
 * Ties the number box, the order panel and the controller together for the order windows built on
 * this base. A number typed or handed to AbrirPedido goes through edtOrcamentoExit, which loads
 * the order and then shows Panel2. In the other direction the controller reports saves, deletions
 * and progress through the hooks in its Tela, which the constructor fills before opening it.
 */
#include "orders/forms/fmCustomCadOrcamentos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "orders/forms/CadOrcamentosCabecalho.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/data/DataSet.h"
#include "shell/controls/fmDlgStatus.h"

TfrmCustomCadOrcamentos::TfrmCustomCadOrcamentos(std::unique_ptr<TCustomCadOrcamentosController> controller,
                                                 QWidget* parent)
    : TfrmCustomMDI(parent), controller_(std::move(controller))
{
    auto* layout = new QVBoxLayout(this);
    auto* linhaNumero = new QHBoxLayout;
    lblOrcamento = new QLabel(QStringLiteral("ORÇA&MENTO Nº:"), this);
    edtOrcamento = new QLineEdit(this);
    edtOrcamento->setObjectName(QStringLiteral("edtOrcamento"));
    lblOrcamento->setBuddy(edtOrcamento);
    linhaNumero->addWidget(lblOrcamento);
    linhaNumero->addWidget(edtOrcamento);
    linhaNumero->addStretch();
    layout->addLayout(linhaNumero);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // Stays hidden until PedidoCarregado, so no empty order is offered for editing.
    Panel2->hide();
    layout->addWidget(Panel2, 1);

    TCadOrcamentosTela& tela = controller_->Tela;
    tela.PedidoGravado = [this](int numero) { PedidoGravado(numero); };
    tela.PedidoExcluido = [this] {
        Panel2->hide();
        edtOrcamento->setEnabled(true);
        edtOrcamento->setFocus();
    };
    tela.StatusAbrir = [this](const QString& texto) {
        // Closing the earlier dialog first keeps status_ pointing at the single one open.
        TfrmDlgStatus::CloseDialog(status_);
        status_ = ShowStatusDialog(texto, true, 100);
    };
    tela.StatusTexto = [this](const QString& texto) {
        if (status_)
            status_->SetMessage(texto);
    };
    tela.StatusFechar = [this] {
        TfrmDlgStatus::CloseDialog(status_);
        status_ = nullptr;
    };
    // Called last, so that the hooks and widgets are ready for whatever opening reports.
    controller_->Abrir();
}

TfrmCustomCadOrcamentos::~TfrmCustomCadOrcamentos()
{
    TfrmDlgStatus::CloseDialog(status_);
}

// Text that is not a whole number, or an order still being inserted, returns false before any
// load. A failed load keeps the clerk in the box with the text selected for retyping.
bool TfrmCustomCadOrcamentos::edtOrcamentoExit()
{
    bool ok = false;
    const int numero = edtOrcamento->text().trimmed().toInt(&ok);
    if (!ok || controller_->Pedido.State() == TDataSetState::dsInsert)
        return false;
    if (!CarregarPorNumero(numero)) {
        edtOrcamento->setEnabled(true);
        edtOrcamento->setFocus();
        edtOrcamento->selectAll();
        return false;
    }
    // Padded with zeros to six digits: 123 shows as 000123, while a longer number is kept whole.
    edtOrcamento->setText(QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')));
    PedidoCarregado();
    return true;
}

bool TfrmCustomCadOrcamentos::CarregarPorNumero(int numero)
{
    return controller_->Cabecalho().CarregarPorNumero(numero);
}

void TfrmCustomCadOrcamentos::PedidoCarregado()
{
    Panel2->show();
}

bool TfrmCustomCadOrcamentos::AbrirPedido(int numero)
{
    controller_->RegistroNovo = false;
    edtOrcamento->setText(QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')));
    // Shown as the order loaded by its number: nothing changed yet, so it prints, mails, approves
    // and gives its slip; a change typed puts it in edit as there.
    return edtOrcamentoExit();
}

// The panel closes after a save, and the enabled number box offers the saved number, ready to be
// loaded again.
void TfrmCustomCadOrcamentos::PedidoGravado(int numero)
{
    Panel2->hide();
    edtOrcamento->setEnabled(true);
    edtOrcamento->setText(QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')));
    edtOrcamento->setFocus();
}
