/*
 * Asks for the code and password of someone who may authorize an operation, and lets OK stand only
 * if that person is active, gives the right password and holds the required permission. Looking up
 * the code opens usuarios_ on that user, and the checks in btnOkClick then work on that open row.
 * A refusal sets the modal result back to mrNone, which keeps the dialog open for another try.
 * SetPermissaoNecessaria must be called before the dialog is shown, as the last check relies on
 * it.
 */
#include "shell/auth/fmDlgCustomAutorizacao.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/errors/Errors.h"
#include "core/logger/Logger.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "shell/auth/CamposCredenciais.h"
#include "shell/auth/SenhaPlaceholder.h"
#include "shell/regsearch/fmDlgPesquisaUsuario.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/users/dmUsuarios.h"

namespace {

constexpr int kAlturaMensagem = 60;
constexpr int kSomenteUsuariosAtivos = 0x04;

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w = 200)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, 14);
    return label;
}

}  // namespace

TfrmDlgCustomAutorizacao::TfrmDlgCustomAutorizacao(QWidget* parent)
    : TfrmDlgOkCancelHelp(parent), usuarios_(std::make_unique<TUsuarios>())
{
    setObjectName(QStringLiteral("frmDlgAutorizacao"));
    setWindowTitle(QStringLiteral("Autorizar operação"));
    btnAjuda->hide();

    pnlTitulo = new QWidget(this);
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    MakeLabel(pnlTitulo, QStringLiteral("Executar como usuário diferente"), 8, 8, 400);

    pnlMsg = new QWidget(this);
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    lblMsg = new QLabel(QStringLiteral("Acesso Negado!"), pnlMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblMsg->setWordWrap(true);
    lblMsg->setGeometry(8, 0, 531, kAlturaMensagem);

    pnlCredenciais = new QWidget(this);
    pnlCredenciais->setObjectName(QStringLiteral("pnlCredenciais"));
    MakeLabel(pnlCredenciais, QStringLiteral("Permissão Necessaria:"), 8, 8);
    edtPermissaoNecessaria = new QLineEdit(pnlCredenciais);
    edtPermissaoNecessaria->setObjectName(QStringLiteral("edtPermissaoNecessaria"));
    edtPermissaoNecessaria->setReadOnly(true);
    edtPermissaoNecessaria->setFocusPolicy(Qt::NoFocus);
    edtPermissaoNecessaria->setStyleSheet(QStringLiteral("background-color: #C0DCC0;"));
    edtPermissaoNecessaria->setGeometry(8, 24, 531, 21);
    MakeLabel(pnlCredenciais,
              QStringLiteral("É necessário que alguém com autoridade para autorizar esta operação o faça"), 8, 52, 531);
    MakeLabel(pnlCredenciais, QStringLiteral("Informe suas credenciais"), 8, 76);
    MakeLabel(pnlCredenciais, QStringLiteral("Operador:"), 16, 96);
    edtCodigo = CriarEdtCodigoUsuario(pnlCredenciais, QRect(16, 112, 60, 21));
    spdFindUsuario = CriarBotaoPesquisa(pnlCredenciais, QStringLiteral("spdFindUsuario"), QRect(78, 112, 22, 21));
    spdFindUsuario->setToolTip(QStringLiteral("Clique aqui para pesquisar os Usuários."));
    lblNomeUsuario = MakeLabel(pnlCredenciais, QString(), 104, 115, 300);
    lblNomeUsuario->setObjectName(QStringLiteral("lblNomeUsuario"));
    MakeLabel(pnlCredenciais, QStringLiteral("Senha:"), 16, 140);
    edtSenha = CriarEdtSenhaUsuario(pnlCredenciais, QRect(16, 156, 120, 21));
    // Needs the edit with its length limit already set, and btnOk from the base class. Showing the
    // hint at once also stops OK from being the default button until the password is entered.
    senhaPlaceholder = new TSenhaPlaceholder(edtSenha, btnOk);
    senhaPlaceholder->Mostrar();

    QWidget::setTabOrder(edtCodigo, edtSenha);
    QWidget::setTabOrder(edtSenha, btnOk);
    edtCodigo->setFocus();
    resize(547, 318);
    // Runs once all three panels exist. A descendant with a header calls it again with the
    // header's height.
    LayoutPanels(0);

    // The answer of edtCodigoExit is dropped here; only btnOkClick acts on it.
    LookUpOnExit(edtCodigo, [this] { edtCodigoExit(); });
    connect(spdFindUsuario, &QToolButton::clicked, this, &TfrmDlgCustomAutorizacao::FindUsuario);
    GuardOkClick([this] { btnOkClick(); });
}

// Defined here because the header only forward-declares TUsuarios, and unique_ptr needs the full
// type to delete it.
TfrmDlgCustomAutorizacao::~TfrmDlgCustomAutorizacao() = default;

void TfrmDlgCustomAutorizacao::LayoutPanels(int top)
{
    pnlTitulo->setGeometry(0, top, 547, 30);
    top += 30;
    // isVisibleTo tells whether the panel would show once the dialog does, so this works before
    // the dialog is on screen, when isVisible would still be false. With top at 42 the credentials
    // land at 132, or at 72 when the message is hidden.
    if (pnlMsg->isVisibleTo(this)) {
        pnlMsg->setGeometry(0, top, 547, kAlturaMensagem);
        top += kAlturaMensagem;
    }
    pnlCredenciais->setGeometry(0, top, 547, 190);
}

// The panel is hidden first so that LayoutPanels closes the gap, and the title's current y keeps
// any header offset. A height of 363 becomes 303. Each call takes off another 60 pixels, so call
// it once per dialog.
void TfrmDlgCustomAutorizacao::EsconderMensagem()
{
    pnlMsg->hide();
    resize(width(), height() - kAlturaMensagem);
    LayoutPanels(pnlTitulo->y());
}

bool TfrmDlgCustomAutorizacao::edtCodigoExit()
{
    const QString texto = edtCodigo->text().trimmed();
    // An empty field is looked up as Null, not as code 0.
    const QVariant codigo = texto.isEmpty() ? VarNull() : QVariant(texto.toInt());
    if (usuarios_->OpenByKey(codigo)) {
        lblNomeUsuario->setText(usuarios_->GetNome());
        // The name is already on display and usuarios_ stays open on the inactive user when this
        // throws; btnOkClick allows for that.
        if (usuarios_->GetInativo()) {
            edtCodigo->setFocus();
            throw ESecurityError(QStringLiteral("Acesso negado"));
        }
        edtSenha->setFocus();
        return true;
    }
    lblNomeUsuario->clear();
    edtCodigo->setFocus();
    ShowMessageBox({QStringLiteral("Aviso"), QStringLiteral("Usuario não cadastrado"), QMessageBox::Information});
    return false;
}

// Common end of a refused attempt. The focus is set after the message box has closed, and the old
// password is selected so that typing replaces it. The user's code fills the %d of the log text.
void TfrmDlgCustomAutorizacao::RecusarSenha(const QString& mensagem, const QString& log)
{
    ::SetModalResult(this, mrNone);
    ShowMessageBox({QStringLiteral("Aviso"), mensagem, QMessageBox::Warning});
    edtSenha->setFocus();
    edtSenha->selectAll();
    GetLogger()->Info(log, {usuarios_->GetCodigo().toInt()});
}

void TfrmDlgCustomAutorizacao::btnOkClick()
{
    const QString texto = edtCodigo->text().trimmed();
    // Skips a second lookup when usuarios_ is already on the typed code: open on 7 with "7" or
    // "007" typed, it goes straight on; with "12" typed, or nothing, edtCodigoExit runs first.
    // This also covers a code changed without the exit lookup having run.
    const bool noCodigo = !usuarios_->IsEmpty() && !texto.isEmpty() && usuarios_->GetCodigo().toInt() == texto.toInt();
    if (!noCodigo && !edtCodigoExit()) {
        ::SetModalResult(this, mrNone);
        return;
    }
    // Still needed after the lookup's own check: once that has thrown for an inactive user, the
    // module remains on the same code, so the next OK skips the lookup and arrives here.
    if (usuarios_->GetInativo())
        throw ESecurityError(QStringLiteral("Acesso negado"));
    // Read through the placeholder so that the hint is never compared as if it were a password.
    if (!usuarios_->CheckSenha(senhaPlaceholder->Senha())) {
        RecusarSenha(QStringLiteral("Senha inválida. Por favor, verifique se a tecla CAPS LOCK não está ativada "
                                    "por engano e tente novamente"),
                     QStringLiteral("Falha na autorização: Senha inválida. Código do Usuário = %d"));
        return;
    }
    // Comes after the password check, so the message about the missing permission appears only to
    // someone who gave the right password. When this passes too, the modal result is left alone
    // and OK takes effect.
    if (!usuarios_->Permissoes().CanAcessar(permissao_)) {
        RecusarSenha(QStringLiteral("Desculpe, mas você não tem permissão para autorizar esta operação"),
                     QStringLiteral("Falha na autorização: Usuário não tem a permissão necessária. "
                                    "Código do Usuário = %d"));
    }
}

// Fills in the code and name only; usuarios_ does not move, so the lookup still has to run before
// the password can be checked. Cancelling the search leaves both fields as they were.
void TfrmDlgCustomAutorizacao::FindUsuario()
{
    IBundlePtr usuario;
    if (!TfrmDlgPesquisaUsuario::Execute(usuario, kSomenteUsuariosAtivos))
        return;
    edtCodigo->setText(QString::number(usuario->GetInteger(QStringLiteral("codigo"))));
    lblNomeUsuario->setText(usuario->GetString(QStringLiteral("nome")));
}

bool TfrmDlgCustomAutorizacao::FormKeyDown(QKeyEvent& event)
{
    // F3 searches only from the code field and without modifiers; other keys go on to the base
    // class.
    if (event.key() == Qt::Key_F3 && event.modifiers() == Qt::NoModifier && focusWidget() == edtCodigo) {
        FindUsuario();
        return true;
    }
    return TfrmDlgOkCancelHelp::FormKeyDown(event);
}
