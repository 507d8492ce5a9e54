/*
 * Logs the operator on by code and password before the program goes on. A private users module
 * follows the typed code and serves the photo, the password check and the two password links; the
 * global module is opened only once the password is right. Leaving the code edit looks the user
 * up, and OK repeats that lookup when the module does not stand on the typed code. After the logon
 * the run's monitoring row receives the user and company. The dialog also collects typed letters
 * and digits to spot the sequence that opens the edition chooser.
 */
#include "shell/logon/fmDlgLogon.h"

#include "platform/ui/ScreenCatalog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QRegion>
#include <QToolButton>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/email/SendEmail.h"
#include "core/errors/Errors.h"
#include "core/logger/Logger.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "core/text/FileUtils.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ModalSeam.h"
#include "shell/auth/CamposCredenciais.h"
#include "shell/auth/SenhaPlaceholder.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/dmImageLists.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDialogs.h"
#include "shell/controls/kwGradient.h"
#include "shell/controls/kwLabel.h"
#include "shell/logon/fmDlgAlterarSenha.h"
#include "shell/logon/fmDlgEscolhaCliente.h"
#include "shell/regsearch/fmDlgPesquisaUsuario.h"
#include "shell/users/dmUsuarios.h"

namespace {

constexpr int kMaxTentativas = 3;
constexpr int kSomenteUsuariosAtivos = 0x04;
// Must stay within TCustomUsuarios::kTamanhoSenha, since characters beyond that limit are not kept
// and the mailed password would then not match.
constexpr int kTamanhoNovaSenha = 8;

const QString kSenhaInvalida = QStringLiteral(
    "Senha inválida. Por favor, verifique se a tecla CAPS LOCK não está ativada por engano e tente novamente");
const QString kTituloEsqueci = QStringLiteral("Esqueci a minha senha");

// A password of letters and digits without the look-alikes, from the system's secure source.
QString NovaSenhaAleatoria()
{
    // 56 characters: I, O, l, o, 0 and 1 are left out. bounded(56) gives 0 to 55, so at() stays
    // inside the string even if the alphabet is changed.
    static const QString alfabeto = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    QString senha;
    for (int i = 0; i < kTamanhoNovaSenha; ++i)
        senha += alfabeto.at(QRandomGenerator::system()->bounded(static_cast<int>(alfabeto.size())));
    return senha;
}

QString VersaoPrograma()
{
    return GetFileVersionStr(QCoreApplication::applicationFilePath());
}

// Falls back to 0, the standard edition, while no configuration is assigned, so the dialog can be
// built before there is one.
int CodCliente()
{
    return ConfigAssigned() ? Config().GetCodCliente() : 0;
}

}  // namespace

TfrmDlgLogon::TfrmDlgLogon(int attachmentId, QWidget* parent)
    : TfrmDlgOkCancelHelp(parent), attachmentId_(attachmentId)
{
    GetLogger()->Debug(QStringLiteral("Inicializando tela de login..."));
    setObjectName(QStringLiteral("frmDlgLogon"));
    setWindowTitle(QStringLiteral("Acesso ao Sistema"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Goes with the frameless flag: the corners outside the card's 16-pixel rounding show the
    // desktop and not a square window.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(380, 498);
    btnAjuda->hide();

    shpForm = new QWidget(this);
    shpForm->setObjectName(QStringLiteral("shpForm"));
    shpForm->setStyleSheet(QStringLiteral("background-color: white; border-radius: 16px;"));
    shpForm->setGeometry(0, 0, 380, 498);
    imgFundo = new QLabel(this);
    imgFundo->setObjectName(QStringLiteral("imgFundo"));
    imgFundo->setGeometry(0, 0, 380, 498);
    mggTitulo = new TkwGradient(this);
    mggTitulo->setObjectName(QStringLiteral("mggTitulo"));
    mggTitulo->setGeometry(0, 0, 380, 46);
    lblTituloLogon = new TkwLabel(QStringLiteral("Seja Bem Vindo ao Vendaria"), this);
    lblTituloLogon->setObjectName(QStringLiteral("lblTituloLogon"));
    lblTituloLogon->SetTransparent(true);
    QPalette titulo = lblTituloLogon->palette();
    titulo.setColor(QPalette::WindowText, Qt::white);  // readable on the dark band
    lblTituloLogon->setPalette(titulo);
    lblTituloLogon->move(16, 14);
    // The card and the picture are the window's background: under the buttons made before them.
    imgFundo->lower();
    // Lowered after the picture, so the card ends at the very bottom with the picture above it.
    // Swapping the two calls would let the white card cover the picture.
    shpForm->lower();

    pnlFotoUsuario = new QWidget(this);
    pnlFotoUsuario->setObjectName(QStringLiteral("pnlFotoUsuario"));
    pnlFotoUsuario->setGeometry(112, 56, 156, 156);
    imgFotoUsuario = new QLabel(pnlFotoUsuario);
    imgFotoUsuario->setObjectName(QStringLiteral("imgFotoUsuario"));
    // Centred with a margin of 3 in the 156-pixel panel; showEvent cuts its round mask from the
    // same 3-pixel offset, so the two must change together.
    imgFotoUsuario->setGeometry(3, 3, 150, 150);
    imgFotoUsuario->setAlignment(Qt::AlignCenter);
    imgFotoUsuario->setScaledContents(false);

    (new QLabel(QStringLiteral("Operador:"), this))->setGeometry(40, 224, 100, 14);
    edtCodigo = CriarEdtCodigoUsuario(this, QRect(40, 240, 60, 21));
    spdFindUsuario = CriarBotaoPesquisa(this, QStringLiteral("spdFindUsuario"), QRect(102, 240, 22, 21));
    spdFindUsuario->setToolTip(QStringLiteral("Clique aqui para pesquisar os Usuários."));
    spdFindUsuario->setIcon(QIcon(ImageLists().ImagesDaBarra.Image(TImageLists::kSearchGlyph)));
    edtNomeUsuario = CriarEdtNome(this, QStringLiteral("edtNomeUsuario"), QRect(128, 240, 212, 21));
    edtNomeUsuario->clear();
    (new QLabel(QStringLiteral("Senha:"), this))->setGeometry(40, 268, 100, 14);
    edtSenha = CriarEdtSenhaUsuario(this, QRect(40, 284, 300, 21));
    senhaPlaceholder = new TSenhaPlaceholder(edtSenha, btnOk);
    senhaPlaceholder->Mostrar();

    hypAlterarSenha = new TkwHyperLabel(this);
    hypAlterarSenha->setObjectName(QStringLiteral("hypAlterarSenha"));
    hypAlterarSenha->setText(QStringLiteral("Alterar senha"));
    hypAlterarSenha->move(40, 312);
    hypEsqueciSenha = new TkwHyperLabel(this);
    hypEsqueciSenha->setObjectName(QStringLiteral("hypEsqueciSenha"));
    hypEsqueciSenha->setText(QStringLiteral("Esqueci minha senha"));
    hypEsqueciSenha->move(220, 312);
    // The links act on the user in usuarios_, so they stay disabled until edtCodigoExit finds one.
    HabilitarLinks(false);
    quint16 maior = 0, menor = 0, release = 0, build = 0;
    GetFileVersionParts(QCoreApplication::applicationFilePath(), maior, menor, release, build);
    // Decided once, when the dialog is built: major version 7 shows the links only in edition 4,
    // version 8 in all editions. Visibility is separate from the enabling done by HabilitarLinks.
    const bool links = LinksVisiveis(maior, CodCliente());
    hypAlterarSenha->setVisible(links);
    hypEsqueciSenha->setVisible(links);

    auto* pnlAplicativo = new QWidget(this);
    pnlAplicativo->setObjectName(QStringLiteral("pnlAplicativo"));
    pnlAplicativo->setStyleSheet(QStringLiteral("background-color: white;"));
    pnlAplicativo->setGeometry(8, 420, 364, 34);
    lblNomeAplicativo = new QLabel(pnlAplicativo);
    lblNomeAplicativo->setObjectName(QStringLiteral("lblNomeAplicativo"));
    lblNomeAplicativo->setGeometry(8, 2, 348, 14);
    lblSuporte = new QLabel(QStringLiteral("Suporte: procure o administrador do sistema"), pnlAplicativo);
    lblSuporte->setObjectName(QStringLiteral("lblSuporte"));
    lblSuporte->setGeometry(8, 18, 348, 14);

    QWidget::setTabOrder(edtCodigo, edtSenha);
    QWidget::setTabOrder(edtSenha, btnOk);
    edtCodigo->setFocus();

    // The dialog's own module, so trying out codes does not move the global Usuarios().
    // Permissions are not loaded because nothing here reads them.
    usuarios_ = std::make_unique<TUsuarios>();
    usuarios_->SetLoadPermissoes(false);

    LookUpOnExit(edtCodigo, [this] { edtCodigoExit(); });
    connect(spdFindUsuario, &QToolButton::clicked, this, &TfrmDlgLogon::FindUsuario);
    GuardOkClick([this] { btnOkClick(); });
    // Clicks on the links are picked up in eventFilter, which tells the two labels apart by
    // pointer.
    hypAlterarSenha->installEventFilter(this);
    hypEsqueciSenha->installEventFilter(this);

    GetLogger()->Debug(QStringLiteral("Tela de login inicializada com sucesso"));
    // Needs usuarios_, so it comes after the module is created. While the module is empty it shows
    // the no-photo picture.
    MostrarFoto();
}

// Defined here because the header only forward-declares TUsuarios, and unique_ptr needs the
// complete type to delete it.
TfrmDlgLogon::~TfrmDlgLogon() = default;

// The dialog and its private module are gone on return; the operator is then found in the global
// Usuarios().
bool TfrmDlgLogon::Execute(int attachmentId)
{
    auto dialog = std::make_unique<TfrmDlgLogon>(attachmentId);
    return dialog->ShowModal() == mrOk;
}

bool TfrmDlgLogon::LinksVisiveis(int versaoMaior, int codCliente)
{
    return versaoMaior > 7 || codCliente == 4;
}

QString TfrmDlgLogon::SequenciaEscolhaCliente()
{
    return GetLocalConfig().ReadStringDef(QStringLiteral("Miscelaneas.SequenciaEscolhaCliente"),
                                          QStringLiteral("bRiMax"));
}

// The theme is read at each show. Theme 1 swaps the card, gradient and title for the background
// picture, and changes the product name shown above the support line.
void TfrmDlgLogon::showEvent(QShowEvent* event)
{
    TfrmDlgOkCancelHelp::showEvent(event);
    // Clips the panel to a circle of 150 pixels, which also hides its 3-pixel border and the
    // corners of the photo.
    pnlFotoUsuario->setMask(QRegion(QRect(3, 3, imgFotoUsuario->width(), imgFotoUsuario->height()), QRegion::Ellipse));
    const bool tema1 = ConfigAssigned() && Config().GetTemaSistema() == 1;
    lblNomeAplicativo->setText((tema1 ? QStringLiteral("Vendaria AUTO %1") : QStringLiteral("Vendaria %1"))
                                   .arg(VersaoPrograma()));
    lblTituloLogon->setVisible(!tema1);
    mggTitulo->setVisible(!tema1);
    shpForm->setVisible(!tema1);
    imgFundo->setVisible(tema1);
}

// No title bar: a press on the window itself moves it.
void TfrmDlgLogon::mousePressEvent(QMouseEvent* event)
{
    // Keeps the distance from the window's corner to the cursor. With the window at (100,100) and
    // a press at (130,120) it is (30,20); moving the cursor to (150,150) then puts the window at
    // (120,130).
    dragStart_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    TfrmDlgOkCancelHelp::mousePressEvent(event);
}

void TfrmDlgLogon::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - dragStart_);
    TfrmDlgOkCancelHelp::mouseMoveEvent(event);
}

// The first paint: the start-up's end as the operator sees it.
void TfrmDlgLogon::paintEvent(QPaintEvent* event)
{
    TfrmDlgOkCancelHelp::paintEvent(event);
    // Painting happens many times, so exibida_ limits the log entry to the first.
    if (!exibida_) {
        exibida_ = true;
        GetLogger()->Debug(QStringLiteral("Tela de login exibida"));
    }
}

// Acts on the left button's release. The filter runs before the label handles the event, so it has
// to test isEnabled itself; returning true keeps the label from seeing a click already handled.
// The event type is tested first, which makes the cast to QMouseEvent valid.
bool TfrmDlgLogon::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == hypAlterarSenha && hypAlterarSenha->isEnabled()) {
            hypAlterarSenhaClick();
            return true;
        }
        if (watched == hypEsqueciSenha && hypEsqueciSenha->isEnabled()) {
            hypEsqueciSenhaClick();
            return true;
        }
    }
    return TfrmDlgOkCancelHelp::eventFilter(watched, event);
}

void TfrmDlgLogon::MostrarFoto()
{
    // LoadFoto gets the no-photo picture as its starting image, which is what remains when the
    // module is empty.
    QImage foto = SemFotoUsuario();
    if (!usuarios_->IsEmpty())
        usuarios_->LoadFoto(foto);
    // Scaling keeps the proportions: a 300 by 200 photo becomes 150 by 100, and the label centres
    // it.
    imgFotoUsuario->setPixmap(foto.isNull() ? QPixmap()
                                            : QPixmap::fromImage(foto.scaled(150, 150, Qt::KeepAspectRatio,
                                                                             Qt::SmoothTransformation)));
}

void TfrmDlgLogon::HabilitarLinks(bool enabled)
{
    hypAlterarSenha->setEnabled(enabled);
    hypEsqueciSenha->setEnabled(enabled);
}

// Returns true with the focus on the password, or false after telling the operator that the code
// is unknown. An inactive user leaves by exception, with photo and name already shown and the
// focus back on the code.
bool TfrmDlgLogon::edtCodigoExit()
{
    GetLogger()->EnterMethod(QStringLiteral("TfrmDlgLogon.edtCodigoExit"));
    // A local destructor closes the log entry on every way out, the ESecurityError included.
    struct Exit {
        ~Exit() { GetLogger()->ExitMethod(); }
    } exit;
    const QString texto = edtCodigo->text().trimmed();
    // An empty edit looks up null and not 0. Text that is no number turns into 0 through toInt.
    const bool found = usuarios_->OpenByKey(texto.isEmpty() ? VarNull() : QVariant(texto.toInt()));
    HabilitarLinks(found);
    if (found) {
        MostrarFoto();
        edtNomeUsuario->setText(usuarios_->GetNome());
        if (usuarios_->GetInativo()) {
            edtCodigo->setFocus();
            throw ESecurityError(QStringLiteral("Acesso negado"));
        }
        edtSenha->setFocus();
        return true;
    }
    edtNomeUsuario->clear();
    edtCodigo->setFocus();
    GetLogger()->Info(QStringLiteral("Aviso: Usuario não cadastrado"));
    MostrarFoto();
    ShowMessageBox({QStringLiteral("Aviso"), QStringLiteral("Usuario não cadastrado"), QMessageBox::Information});
    return false;
}

void TfrmDlgLogon::btnOkClick()
{
    const QString texto = edtCodigo->text().trimmed();
    // True when the private module already stands on the typed code, which spares a second lookup.
    // Numbers are compared, not text, so "007" matches user 7.
    const bool noCodigo = !usuarios_->IsEmpty() && !texto.isEmpty() && usuarios_->GetCodigo().toInt() == texto.toInt();
    // The code was changed or never looked up. If the lookup fails, its message has been shown and
    // mrNone keeps the dialog open for another try.
    if (!noCodigo && !edtCodigoExit()) {
        ::SetModalResult(this, mrNone);
        return;
    }
    // Tested again because the lookup, which has the same test, is skipped when the module already
    // stands on the code.
    if (usuarios_->GetInativo())
        throw ESecurityError(QStringLiteral("Acesso negado"));

    // Read through senhaPlaceholder and not from the edit, because the placeholder also works on
    // edtSenha.
    if (!usuarios_->CheckSenha(senhaPlaceholder->Senha())) {
        GetLogger()->Warn(kSenhaInvalida);
        ShowMessageBox({QStringLiteral("Aviso"), kSenhaInvalida, QMessageBox::Warning});
        edtSenha->setFocus();
        edtSenha->selectAll();
        ++tentativas_;
        // tentativas_ starts at 1 and is raised before the test: failures take it to 2, 3 and 4,
        // and 4 exceeds kMaxTentativas, so the third wrong password cancels the dialog. The count
        // is never reset, not even when another code is typed.
        if (tentativas_ > kMaxTentativas) {
            GetLogger()->Warn(QStringLiteral("Falha de logon: Número de tentativas esgotadas"));
            ::SetModalResult(this, mrCancel);
        } else {
            GetLogger()->Info(QStringLiteral("Falha de logon: Senha inválida"));
            ::SetModalResult(this, mrNone);
        }
        return;
    }

    const QVariant codigo = usuarios_->GetCodigo();
    GetLogger()->Debug(QStringLiteral("Efetuando logon do usuario %s..."), {codigo.toString()});
    // From here the global module holds the operator. It must be opened before CompletarInstancia,
    // which takes the name and code from it.
    TUsuarios& atual = Usuarios();
    atual.OpenByKey(codigo);
    GetLogger()->Info(QStringLiteral("Sucesso de logon: usuário %.3d-%s"), {atual.GetCodigo().toInt(), atual.GetNome()});
    CompletarInstancia();
}

// The logon goes on when this row cannot be written: it only serves monitoring.
void TfrmDlgLogon::CompletarInstancia()
{
    // Uses a session of its own, so a failed update does not touch the work of other transactions.
    IConnectionSessionPtr session = Connection().NewSession(DefaultSessionParams());
    try {
        session->StartTransaction();
        TSaveGuard guard(*session);
        TIBSQL update(session->GetDatabase(), session->GetTransaction());
        update.SetSQL(QStringLiteral(
            "update mon_attachments set mon_username = :mon_username, cod_empresa = :cod_empresa, "
            "cod_usuario = :cod_usuario where mon_attachment_id = :mon_attachment_id"));
        update.ParamByName(QStringLiteral("mon_username")).SetAsString(Usuarios().GetNome());
        update.ParamByName(QStringLiteral("cod_empresa")).SetAsString(GetCodEmpresaAtual().toString());
        update.ParamByName(QStringLiteral("cod_usuario")).SetAsString(Usuarios().GetCodigo().toString());
        // attachmentId_ comes from the caller and selects the single run this logon belongs to.
        update.ParamByName(QStringLiteral("mon_attachment_id")).SetAsInteger(attachmentId_);
        update.ExecQuery();
        guard.Commit();
    } catch (const Exception& error) {
        // The error is only logged, so btnOkClick ends normally and the logon stands.
        GetLogger()->LogException(error);
    }
}

// Changes the password of the user in usuarios_, after the dialog has checked the old one against
// that same module. A cancelled dialog changes nothing.
void TfrmDlgLogon::hypAlterarSenhaClick()
{
    QString novaSenha;
    if (!TfrmDlgAlterarSenha::Execute(true, *usuarios_, novaSenha))
        return;
    try {
        // Declared inside the try, so on an exception the guard is destroyed before the handler
        // runs. Cancel then takes the module out of the edit that Edit began.
        TSaveGuard guard(*Connection().IBTransaction1);
        usuarios_->Edit();
        usuarios_->SetSenha(novaSenha);
        usuarios_->Save();
        guard.Commit();
    } catch (const Exception& error) {
        usuarios_->Cancel();
        ApplicationShowException(error);
    }
}

// Replaces the password by a random one and mails it to the address on the user's record. Without
// an address, or if the operator declines, the password stays as it is.
void TfrmDlgLogon::hypEsqueciSenhaClick()
{
    if (usuarios_->IsEmpty())
        return;
    const QString email = usuarios_->GetEmail().trimmed();
    if (email.isEmpty()) {
        ShowMessageBox({kTituloEsqueci,
                        QStringLiteral("Desculpe, você não tem um email cadastrado. Dirija-se ao Administrador e "
                                       "solicite a alteração de senha"),
                        QMessageBox::Information});
        return;
    }
    if (ShowMessageBox({kTituloEsqueci,
                        QStringLiteral("A senha será enviada para o email cadastrado. Caso continue tendo problemas, "
                                       "dirija-se ao Administrador e solicite a alteração de senha"),
                        QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel})
        != QMessageBox::Ok)
        return;
    // Any failure, from the database or the mail, ends in one message saying the password was not
    // changed. Execution then goes on to the reopening below, which is needed after success too:
    // GuardarNovaSenha writes through another module, and this one would still check against the
    // old password.
    try {
        GuardarNovaSenha(NovaSenhaAleatoria());
    } catch (const Exception& error) {
        ShowError(QStringLiteral("%1\nA senha não foi alterada.").arg(error.Message()));
    }
    // The module reads the password as it stands now.
    usuarios_->OpenByKey(usuarios_->GetCodigo());
}

// The new password is kept only when the mail that carries it went out; otherwise the user keeps
// the old one.
void TfrmDlgLogon::GuardarNovaSenha(const QString& novaSenha)
{
    IConnectionSessionPtr session = Connection().NewSession();
    session->StartTransaction();
    // Nothing lasts until Commit at the end. The password is saved first, the mail is sent while
    // the transaction is open, and an exception from either step skips the commit.
    TSaveGuard guard(*session);
    {
        // The inner block ends this module's life before the commit, while its session and
        // transaction still exist.
        TUsuarios usuario(nullptr, session->GetDatabase(), session->GetTransaction());
        usuario.SetLoadPermissoes(false);
        // Looked up again in the new transaction, as the user may have been removed since the
        // dialog read the record.
        if (!usuario.OpenByKey(usuarios_->GetCodigo()))
            throw ERecNotFoundError(QStringLiteral("Usuario não cadastrado"));
        usuario.Edit();
        usuario.SetSenha(novaSenha);
        usuario.Save();
        TSMTPData conta;
        TConfig::GetSMTPData(0, conta);
        // A false result is turned into an exception, which is what keeps the commit from being
        // reached; simply returning would leave the caller unaware of the failure.
        if (!SendEmail(conta, usuario.GetEmail().trimmed(), QStringLiteral("Solicitação de lembrete de senha"), true,
                       {}, QStringLiteral("A senha solicitada é: ") + novaSenha))
            throw EOperationError(QStringLiteral("Não foi possível enviar o email: o servidor de envio (SMTP) não "
                                                 "está configurado."));
    }
    guard.Commit();
}

// Only fills the two edits and does not move usuarios_. The chosen user is opened by
// edtCodigoExit, at the latest when OK finds that module and code differ.
void TfrmDlgLogon::FindUsuario()
{
    IBundlePtr usuario;
    if (!TfrmDlgPesquisaUsuario::Execute(usuario, kSomenteUsuariosAtivos))
        return;
    edtCodigo->setText(QString::number(usuario->GetInteger(QStringLiteral("codigo"))));
    edtNomeUsuario->setText(usuario->GetString(QStringLiteral("nome")));
}

// Returning true marks the key as handled here; the others go on to the base class. F3 opens the
// user search only while the code edit has the focus.
bool TfrmDlgLogon::FormKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_F3 && event.modifiers() == Qt::NoModifier && focusWidget() == edtCodigo) {
        FindUsuario();
        return true;
    }
    if (event.key() == Qt::Key_Escape && (event.modifiers() & Qt::ShiftModifier)) {
        // Shift+Esc starts the sequence over. It is the way back after a wrong key, because
        // teclas_ is compared as a whole and one extra character at the front or in the middle
        // prevents any match.
        teclas_.clear();
        return true;
    }
    const QString texto = event.text();
    // Only single ASCII letters and digits are collected, with their case; Tab, arrows and
    // punctuation neither add to the sequence nor break it.
    if (texto.size() == 1 && texto.at(0).unicode() < 128 && texto.at(0).isLetterOrNumber()) {
        teclas_ += texto;
        if (teclas_ == SequenciaEscolhaCliente()) {
            // Cleared before the chooser opens, so the sequence can be typed again later.
            teclas_.clear();
            // Starts from the current edition. The choice is stored only on OK and when there is a
            // configuration to hold it.
            int edicao = CodCliente();
            if (TfrmDlgEscolhaCliente::Execute(edicao) && ConfigAssigned())
                Config().SetCodCliente(edicao);
            return true;
        }
    }
    return TfrmDlgOkCancelHelp::FormKeyDown(event);
}

REGISTER_SCREEN(TfrmDlgLogon);
