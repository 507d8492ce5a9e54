/*
 * Adds a header band to the authorization dialog and offers Authorize as the one-call way to run
 * it. Authorize checks the permission code against the catalogue, prepares the dialog and shows
 * it; the base class verifies the credentials. The result is read from the dialog's own users
 * module, which by then is open on the authorizer.
 */
#include "shell/auth/fmDlgAutorizacao.h"

#include "platform/ui/ScreenCatalog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "core/errors/Errors.h"
#include "core/permissions/PermissoesCatalogo.h"
#include "platform/ui/ModalResult.h"
#include "shell/users/dmUsuarios.h"

namespace {
constexpr int kAlturaCabecalho = 42;
}

TfrmDlgAutorizacao::TfrmDlgAutorizacao(QWidget* parent) : TfrmDlgCustomAutorizacao(parent)
{
    shpHeader = new QWidget(this);
    shpHeader->setObjectName(QStringLiteral("shpHeader"));
    // A plain child widget does not paint its palette's Window colour without this. The labels
    // made below inherit the white text from the same palette.
    shpHeader->setAutoFillBackground(true);
    QPalette band = shpHeader->palette();
    band.setColor(QPalette::Window, QColor(0, 64, 128));
    band.setColor(QPalette::WindowText, Qt::white);
    shpHeader->setPalette(band);
    shpHeader->setGeometry(0, 0, 547, kAlturaCabecalho);
    auto* icon = new QLabel(shpHeader);
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    icon->setGeometry(5, 5, 32, 32);
    auto* produto = new QLabel(QStringLiteral("Vendaria"), shpHeader);
    QFont bold = produto->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    produto->setFont(bold);
    produto->setGeometry(44, 3, 300, 20);
    auto* linha = new QLabel(QStringLiteral("Sistema de Controle para empresas comerciais"), shpHeader);
    linha->setGeometry(44, 24, 400, 14);
    resize(547, 363);
    // The base constructor has already placed the panels from 0, so they are moved below the band:
    // title at 42, message at 72, credentials from 132 to 322 of the 363 pixels.
    LayoutPanels(kAlturaCabecalho);
}

bool TfrmDlgAutorizacao::Authorize(const QString& codigo, const QString& mensagem, int& codUsuario,
                                   QString& nomeUsuario)
{
    IPermissaoPtr permissao = PermissoesCatalogo().Find(codigo);
    if (!permissao)
        throw EValidationError(QStringLiteral("Permissão não cadastrada: %1").arg(codigo));
    auto dialog = std::make_unique<TfrmDlgAutorizacao>();
    dialog->SetPermissaoNecessaria(codigo);
    if (!mensagem.trimmed().isEmpty())
        dialog->lblMsg->setText(mensagem);
    else
        dialog->EsconderMensagem();
    // The two-argument arg fills both places in one pass, so a percent sign in the description is
    // not taken for a placeholder.
    dialog->edtPermissaoNecessaria->setText(QStringLiteral("%1 (%2)").arg(permissao->GetDescricao(), codigo));
    if (dialog->ShowModal() != mrOk)
        return false;
    // Copied out while the dialog lives, since the users module is destroyed along with it.
    codUsuario = dialog->Usuarios().GetCodigo().toInt();
    nomeUsuario = dialog->Usuarios().GetNome();
    return true;
}

REGISTER_SCREEN(TfrmDlgAutorizacao);
