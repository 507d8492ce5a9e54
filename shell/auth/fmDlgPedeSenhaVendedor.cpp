/*
 * Asks for a numeric code and a password and hands the code back once the password matches.
 * Leaving the code box and clicking OK both go through AbrirVendedor, which opens the record for
 * the text now in the box and keeps its reader in vendedores_; the name box is then filled from
 * that record or emptied. A pick in the search fills both boxes without opening a record, so OK
 * opens it again before checking the password. Execute runs the dialog and reads the boxes after
 * it has closed.
 */
#include "shell/auth/fmDlgPedeSenhaVendedor.h"

#include "platform/ui/ScreenCatalog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/errors/Errors.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "shell/auth/CamposCredenciais.h"
#include "shell/auth/VendedorSenha.h"
#include "shell/regsearch/fmDlgPesquisaVendedor.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"

TfrmDlgPedeSenhaVendedor::TfrmDlgPedeSenhaVendedor(QWidget* parent)
    : TfrmDlgOkCancelHelpApp(parent)
{
    setObjectName(QStringLiteral("frmDlgPedeSenhaVendedor"));
    setWindowTitle(QStringLiteral("Senha do Vendedor/Recepcionista"));
    resize(317, 170);
    btnAjuda->hide();
    auto* lblVendedor = new QLabel(QStringLiteral("Vendedor/Recepcionista"), this);
    lblVendedor->setGeometry(8, 50, 200, 14);
    edtCodVendedor = new TkwEdit(this);
    edtCodVendedor->setObjectName(QStringLiteral("edtCodVendedor"));
    // The style stays esGeneral, so this option alone limits typing to digits, and the code is
    // shown without zero padding.
    edtCodVendedor->SetOptions(foNumeric);
    edtCodVendedor->setToolTip(QStringLiteral("Pressione F3 para Pesquisar..."));
    edtCodVendedor->setGeometry(8, 66, 60, 21);
    spdFindVendedor = CriarBotaoPesquisa(this, QStringLiteral("spdFindVendedor"), QRect(70, 66, 22, 21));
    edtNomeVendedor = CriarEdtNome(this, QStringLiteral("edtNomeVendedor"), QRect(96, 66, 213, 21));
    auto* lblSenha = new QLabel(QStringLiteral("Senha"), this);
    lblSenha->setGeometry(8, 92, 100, 14);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setGeometry(8, 108, 120, 21);
    QWidget::setTabOrder(edtCodVendedor, edtSenha);
    QWidget::setTabOrder(edtSenha, btnOk);
    edtCodVendedor->setFocus();

    LookUpOnExit(edtCodVendedor, [this] { edtCodVendedorExit(); });
    connect(spdFindVendedor, &QToolButton::clicked, this, &TfrmDlgPedeSenhaVendedor::FindVendedor);
    GuardOkClick([this] { btnOkClick(); });
}

// Defined here because the header only forward-declares IVendedorSenha, and unique_ptr needs the
// complete type to delete it.
TfrmDlgPedeSenhaVendedor::~TfrmDlgPedeSenhaVendedor() = default;

bool TfrmDlgPedeSenhaVendedor::AbrirVendedor()
{
    const QString texto = edtCodVendedor->text().trimmed();
    if (!vendedores_)
        vendedores_ = CreateVendedorSenha();
    // An empty box is looked up as Null, not as code 0; text that toInt cannot read becomes 0.
    return vendedores_->Abrir(texto.isEmpty() ? VarNull() : QVariant(texto.toInt()));
}

void TfrmDlgPedeSenhaVendedor::edtCodVendedorExit()
{
    if (!AbrirVendedor()) {
        // Emptied before the throw, so the name of an earlier code never stands beside one that
        // was not found.
        edtNomeVendedor->clear();
        throw ERecNotFoundError(QStringLiteral("Registro não localizado"));
    }
    edtNomeVendedor->setText(vendedores_->Nome());
}

// The password is checked against the salesperson of the code typed now, the one returned.
void TfrmDlgPedeSenhaVendedor::btnOkClick()
{
    if (!AbrirVendedor()) {
        edtNomeVendedor->clear();
        throw EValidationError(QStringLiteral("Informe seu codigo de vendedor e tente novamente"));
    }
    edtNomeVendedor->setText(vendedores_->Nome());
    // A wrong password takes back the OK with mrNone before the message shows, so the user can
    // type it again.
    if (!vendedores_->ConfereSenha(edtSenha->text())) {
        ::SetModalResult(this, mrNone);
        ShowMessageBox({QStringLiteral("Senha do Vendedor"),
                        QStringLiteral("Senha não confere. Por favor, verifique se está digitando corretamente e "
                                       "tente novamente"),
                        QMessageBox::Warning});
    }
}

void TfrmDlgPedeSenhaVendedor::FindVendedor()
{
    int codigo = 0;
    QString nome;
    if (!TfrmDlgPesquisaVendedor::Find(codigo, nome, 3))
        return;
    // setText does not run the box's exit lookup, so the name has to be filled in here as well.
    edtCodVendedor->setText(QString::number(codigo));
    edtNomeVendedor->setText(nome);
}

bool TfrmDlgPedeSenhaVendedor::FormKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_F3 && focusWidget() == edtCodVendedor) {
        FindVendedor();
        return true;
    }
    return TfrmDlgOkCancelHelpApp::FormKeyDown(event);
}

bool TfrmDlgPedeSenhaVendedor::Execute(int& codigo, QString* nome)
{
    if (nome)
        nome->clear();
    codigo = 0;
    auto dialog = std::make_unique<TfrmDlgPedeSenhaVendedor>();
    if (dialog->ShowModal() != mrOk)
        return false;
    // Trimmed and converted as in AbrirVendedor, so the code returned is the one whose password
    // was checked.
    codigo = dialog->edtCodVendedor->text().trimmed().toInt();
    if (nome)
        *nome = dialog->edtNomeVendedor->text();
    return true;
}

REGISTER_SCREEN(TfrmDlgPedeSenhaVendedor);
