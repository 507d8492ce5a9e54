/*
 * Lets the operator pick an edition number from a combo box that has one item for each number from
 * 0 to the last. The constructor preselects the edition in the configuration, and Execute replaces
 * that with the caller's number before showing the dialog. The choice goes back to the caller, who
 * has to store it.
 */
#include "shell/logon/fmDlgEscolhaCliente.h"

#include "platform/ui/ScreenCatalog.h"

#include <QComboBox>
#include <QLabel>

#include "shell/controls/kwButton.h"
#include <memory>

#include "core/config/Config.h"
#include "platform/ui/ModalResult.h"

namespace {

// The edition names by number; numbers without a customer edition are the standard forms.
QString NomeEdicao(int edicao)
{
    switch (edicao) {
    case 0: return QStringLiteral("Padrao");
    case 4: return QStringLiteral("Contas de clientes e fornecedores");
    case 5: case 37: return QStringLiteral("Marvesa");
    case 10: case 22: return QStringLiteral("Nexo");
    case 15: case 16: case 25: case 30: case 32: return QStringLiteral("Quental");
    case 20: return QStringLiteral("Teslin");
    case 31: case 38: return QStringLiteral("Korvane");
    default: return QStringLiteral("Padrao");
    }
}

// Highest number named in NomeEdicao. A case above it needs this raised too, or the combo box will
// not offer it.
constexpr int kUltimaEdicao = 38;

}  // namespace

TfrmDlgEscolhaCliente::TfrmDlgEscolhaCliente(QWidget* parent) : TfrmDlgOkCancelHelpApp(parent)
{
    setObjectName(QStringLiteral("frmDlgEscolhaCliente"));
    setWindowTitle(QStringLiteral("Personalização de Clientes"));
    btnAjuda->hide();
    (new QLabel(QStringLiteral("Cliente:"), this))->setGeometry(16, 64, 100, 14);
    cboCliente = new QComboBox(this);
    cboCliente->setObjectName(QStringLiteral("cboCliente"));
    cboCliente->setGeometry(16, 80, 300, 21);
    // Numbers without a name of their own are listed as well, which keeps item index and edition
    // equal: 6 appears as "6 - Padrao" at index 6. Leaving gaps out would shift every later
    // edition.
    for (int edicao = 0; edicao <= kUltimaEdicao; ++edicao)
        cboCliente->addItem(edicao == 0 ? NomeEdicao(0) : QStringLiteral("%1 - %2").arg(edicao).arg(NomeEdicao(edicao)));
    if (ConfigAssigned())
        cboCliente->setCurrentIndex(Config().GetCodCliente());
    QWidget::setTabOrder(cboCliente, btnOk);
    QWidget::setTabOrder(btnOk, btnCancela);
    cboCliente->setFocus();
}

// edicao goes in as the preselected number and comes out as the chosen one; on cancel it keeps its
// value.
bool TfrmDlgEscolhaCliente::Execute(int& edicao)
{
    auto dialog = std::make_unique<TfrmDlgEscolhaCliente>();
    dialog->cboCliente->setCurrentIndex(edicao);
    if (dialog->ShowModal() != mrOk)
        return false;
    edicao = dialog->cboCliente->currentIndex();
    return true;
}

REGISTER_SCREEN(TfrmDlgEscolhaCliente);
