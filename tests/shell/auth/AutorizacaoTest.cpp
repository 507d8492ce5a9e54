/*
 * Checks the dialogs that ask for somebody's consent: authorization by a user with a given right,
 * the salesperson's password and the supervisor's password. The dialogs run modally, so a test
 * first leaves a reply with the modal seam and then calls the function that opens the dialog; the
 * reply fills in the fields and presses a button. Afterwards the test compares the result, the
 * output parameters, the messages shown and the errors reported. Users and rights come from the
 * fixture's database.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/errors/Errors.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/vendedores/VendedorSenha.h"
#include "shell/auth/SenhaForm.h"
#include "shell/auth/SenhaPlaceholder.h"
#include "shell/auth/SupervisorConsent.h"
#include "shell/auth/fmDlgAutorizacao.h"
#include "shell/auth/fmDlgPedeSenhaVendedor.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"

namespace {

// Adds to the shell fixture the registration of the salesperson password dialog, done after the
// base set-up, and a helper that answers the authorization dialog.
class AutorizacaoTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        RegisterVendedorSenha();
    }

    // Types code and password (or leaves the hint when senha is null) and presses OK.
    static void Credenciais(QDialog& dialog, const QString& codigo, const QString& senha)
    {
        // The cast is unchecked, so this helper may only be used in a reply to
        // TfrmDlgAutorizacao::Authorize.
        auto& form = static_cast<TfrmDlgAutorizacao&>(dialog);
        form.edtCodigo->setText(codigo);
        // Null and empty differ here: null leaves the hint in the field, while an empty string
        // removes it and enters an empty password.
        if (!senha.isNull()) {
            // The hint goes first because Esconder clears the field and would wipe a password set
            // before it.
            form.senhaPlaceholder->Esconder();
            form.edtSenha->setText(senha);
        }
        form.btnOk->Click();
    }
};

TEST_F(AutorizacaoTest, UnknownPermissionCodeRaisesWithoutADialog)
{
    TModalSeamScope seam;
    int codigo = -1;
    QString nome;
    // Caught by hand rather than with EXPECT_THROW because the text, which names the code asked
    // for, is compared as well.
    try {
        TfrmDlgAutorizacao::Authorize(QStringLiteral("NAO_EXISTE"), QString(), codigo, nome);
        FAIL() << "no error";
    } catch (const EValidationError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Permissão não cadastrada: NAO_EXISTE"));
    }
    // The permission is looked up before any window opens, so nobody is asked to type a password
    // for a code that does not exist.
    EXPECT_TRUE(seam->Dialogs().empty());
    EXPECT_EQ(codigo, -1);
}

TEST_F(AutorizacaoTest, OnlyAnActiveUserWithTheAccessRightAuthorizes)
{
    // The supervisor may only print S_CONCLUIR_OS; FERNANDA's group grants access to it.
    Exec(QStringLiteral(R"(
        insert into TABPERM values (1, 'S_CONCLUIR_OS', 'F', 'T', 'T', 'T', 'T', 'T');
        insert into TABPERM values (10, 'S_CONCLUIR_OS', 'T', 'F', 'F', 'F', 'F', 'F');
        commit;
    )"));
    const QString senhaInvalida = QStringLiteral(
        "Senha inválida. Por favor, verifique se a tecla CAPS LOCK não está ativada por engano e tente novamente");
    // A refusal shows up in one of two places: mensagem is a message box, erro an error that
    // reached the application's handler. An empty log means the log is not checked for that case,
    // not that it must be empty.
    const struct {
        const char* nome;
        QString codigo, senha;
        bool autoriza;
        QString mensagem, erro, log;
    } cases[] = {
        {"PrintOnly", "1", "1234", false, QStringLiteral("Desculpe, mas você não tem permissão para autorizar esta operação"),
         {}, QStringLiteral("INFO Falha na autorização: Usuário não tem a permissão necessária. Código do Usuário = 1")},
        {"ByGroup", "2", "4321", true, {}, {}, {}},
        {"UserZero", "0", "0000", true, {}, {}, {}},
        {"WrongPassword", "2", "1234", false, senhaInvalida, {},
         QStringLiteral("INFO Falha na autorização: Senha inválida. Código do Usuário = 2")},
        {"HintIsNoPassword", "2", QString(), false, senhaInvalida, {},
         QStringLiteral("INFO Falha na autorização: Senha inválida. Código do Usuário = 2")},
        {"Inactive", "3", "9999", false, {}, QStringLiteral("Acesso negado"), {}},
        {"Unknown", "99", "1234", false, QStringLiteral("Usuario não cadastrado"), {}, {}},
        {"OtherCompany", "4", "", false, QStringLiteral("Usuario não cadastrado"), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        TModalSeamScope seam;
        errors_.clear();
        // Takes out what was logged so far, so that a line from an earlier case cannot satisfy the
        // check below.
        TakeLog();
        seam->ReplyDialog([&](QDialog& dialog) { Credenciais(dialog, c.codigo, c.senha); });
        // Starts at -1 and not 0, because user 0 is a real user who can authorize and would look
        // like an untouched value.
        int codigo = -1;
        QString nome = QStringLiteral("antes");
        EXPECT_EQ(TfrmDlgAutorizacao::Authorize(QStringLiteral("S_CONCLUIR_OS"), QStringLiteral("Cancelar a OS"),
                                                codigo, nome),
                  c.autoriza);
        if (c.autoriza) {
            EXPECT_EQ(codigo, c.codigo.toInt());
            EXPECT_EQ(nome, Scalar(QStringLiteral("select anomeusuario from usuarios where acodusuario = ") + c.codigo)
                                .toString());
        } else {
            // On refusal both output parameters keep what the caller put in them, so a caller must
            // go by the returned value.
            EXPECT_EQ(codigo, -1);
            EXPECT_EQ(nome, QStringLiteral("antes"));
        }
        EXPECT_EQ(seam->Messages().empty() ? QString() : seam->Messages().back().Text, c.mensagem);
        EXPECT_EQ(errors_.isEmpty() ? QString() : errors_.back(), c.erro);
        if (!c.log.isEmpty())
            EXPECT_TRUE(TakeLog().contains(c.log));
    }
}

TEST_F(AutorizacaoTest, WithoutAMessageThePanelIsHiddenAndTheWindowShorter)
{
    // Pass 0 opens the dialog with a message, pass 1 with blanks only, which must count as no
    // message. The heights are kept outside the loop to be compared at the end.
    int alturas[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        TModalSeamScope seam;
        seam->ReplyDialog([&](QDialog& dialog) {
            auto& form = static_cast<TfrmDlgAutorizacao&>(dialog);
            alturas[i] = form.height();
            // Read inside the reply, while the window is open; once the dialog has closed the
            // panel would report itself as not visible.
            EXPECT_EQ(form.pnlMsg->isVisible(), i == 0);
            if (i == 0)
                EXPECT_EQ(form.lblMsg->text(), QStringLiteral("Estorno"));
            EXPECT_TRUE(form.edtPermissaoNecessaria->text().endsWith(QStringLiteral(" (S_CONCLUIR_OS)")));
        });
        int codigo = 0;
        QString nome;
        TfrmDlgAutorizacao::Authorize(QStringLiteral("S_CONCLUIR_OS"), i == 0 ? QStringLiteral("Estorno")
                                                                               : QStringLiteral("  "),
                                      codigo, nome);
    }
    // Hiding the panel must also take its room out of the window, 60 pixels, and not leave a gap.
    EXPECT_EQ(alturas[0] - alturas[1], 60);
}

TEST_F(AutorizacaoTest, PasswordHintIsDisplayOnly)
{
    QLineEdit edit;
    TkwButton ok;
    // Works on the edit and on the OK button together: while the hint shows, the text is readable
    // and OK is not the default button. Hiding it restores both.
    TSenhaPlaceholder hint(&edit, &ok);
    hint.Mostrar();
    EXPECT_EQ(edit.text(), QStringLiteral("Digite a senha aqui"));
    EXPECT_EQ(edit.echoMode(), QLineEdit::Normal);
    // The hint text is in the edit, yet Senha reports no password. Reading edit.text() instead
    // would pass the hint off as typed input.
    EXPECT_EQ(hint.Senha(), QString());
    EXPECT_FALSE(ok.Default());
    hint.Esconder();
    EXPECT_EQ(edit.text(), QString());
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    EXPECT_TRUE(ok.Default());
    // The same words typed after the hint is gone are a real password, so the class must go by its
    // state and not compare texts.
    edit.setText(QStringLiteral("Digite a senha aqui"));
    EXPECT_EQ(hint.Senha(), QStringLiteral("Digite a senha aqui"));
}

TEST_F(AutorizacaoTest, SalespersonPasswordIsCheckedForTheCodeReturned)
{
    const QString naoConfere =
        QStringLiteral("Senha não confere. Por favor, verifique se está digitando corretamente e tente novamente");
    // The two CodeChanged cases leave the field with one code and confirm with another. With 1
    // left and 2 confirmed, the password abc of code 1 must fail, since the code returned would be
    // 2.
    const struct {
        const char* nome;
        QString primeiroCodigo;  // typed and left before the code that is confirmed
        QString codigo, senha;
        bool aceita;
        QString mensagem, erro;
    } cases[] = {
        {"Right", {}, "1", "abc", true, {}, {}},
        {"DigestInLowerCase", {}, "2", "xyz", false, naoConfere, {}},
        {"CodeChangedAfterLeaving", "1", "2", "abc", false, naoConfere, {}},
        {"CodeChangedToTheRightOne", "2", "1", "abc", true, {}, {}},
        {"OtherCompany", {}, "5", "", false, {}, QStringLiteral("Informe seu codigo de vendedor e tente novamente")},
        {"Empty", {}, "", "", false, {}, QStringLiteral("Informe seu codigo de vendedor e tente novamente")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        TModalSeamScope seam;
        errors_.clear();
        seam->ReplyDialog([&](QDialog& dialog) {
            auto& form = static_cast<TfrmDlgPedeSenhaVendedor&>(dialog);
            if (!c.primeiroCodigo.isEmpty()) {
                form.edtCodVendedor->setText(c.primeiroCodigo);
                // Setting text by code does not move the focus, so the exit handler is called by
                // hand. The second code is then set without it, as if OK came straight after the
                // change.
                form.edtCodVendedorExit();
            }
            form.edtCodVendedor->setText(c.codigo);
            form.edtSenha->setText(c.senha);
            form.btnOk->Click();
        });
        int codigo = -1;
        QString nome = QStringLiteral("antes");
        EXPECT_EQ(TfrmDlgPedeSenhaVendedor::Execute(codigo, &nome), c.aceita);
        // Unlike Authorize, this dialog overwrites its output on refusal: the code becomes 0 and
        // the name empty.
        EXPECT_EQ(codigo, c.aceita ? c.codigo.toInt() : 0);
        EXPECT_EQ(nome, c.aceita ? QStringLiteral("JOAO") : QString());
        EXPECT_EQ(seam->Messages().empty() ? QString() : seam->Messages().back().Text, c.mensagem);
        EXPECT_EQ(errors_.isEmpty() ? QString() : errors_.back(), c.erro);
    }

    TfrmDlgPedeSenhaVendedor form;
    form.edtCodVendedor->setText(QStringLiteral("5"));
    // Called outside a modal run, the handler's exception comes straight to the test instead of
    // being reported through errors_.
    EXPECT_THROW(form.edtCodVendedorExit(), ERecNotFoundError);
}

TEST_F(AutorizacaoTest, SupervisorPasswordIsThatOfAnActiveUser)
{
    const struct {
        QString nome, senha;
        bool valido;
    } cases[] = {
        {"SUPERVISOR", "1234", true}, {"supervisor", "1234", true}, {"SUPERVISOR", "4321", false},
        {"ANTIGO", "9999", false},    {"BALCAO", "1234", false},    {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome.toStdString());
        TModalSeamScope seam;
        QString usuario = QStringLiteral("antes");
        // Starts as the opposite of the expected value, so the check fails if the function does
        // not set it.
        bool valido = !c.valido;
        kwPwdDlgValidate(nullptr, c.nome, usuario, valido, c.senha);
        EXPECT_EQ(valido, c.valido);
        // A wrong name or password gives exactly one message, a right one none. The user name is
        // accepted in lower case too.
        EXPECT_EQ(seam->Messages().size(), c.valido ? 0u : 1u);
        if (!c.valido)
            EXPECT_EQ(seam->Messages().back().Text, QStringLiteral("Senha inválida"));
    }
}

TEST_F(AutorizacaoTest, CheckSupervisorAsksOnlyWhenTheUserIsNoSupervisor)
{
    // The open user record stands for the current user. User 1 is a supervisor, so the check
    // passes without a dialog.
    ASSERT_TRUE(Usuarios().OpenByKey(1));
    {
        TModalSeamScope seam;
        QString supervisor = QStringLiteral("antes");
        EXPECT_TRUE(CheckSupervisor(supervisor));
        // True does not mean a name was delivered: when the current user is enough, the parameter
        // stays as it was.
        EXPECT_EQ(supervisor, QStringLiteral("antes"));
        EXPECT_TRUE(seam->Dialogs().empty());
    }
    ASSERT_TRUE(Usuarios().OpenByKey(2));
    const struct {
        QString escolhido, digitado;
        bool aceita;
    } cases[] = {
        {"CAIXA", "caixa12345", true},  // all ten characters of the password can be typed
        {"SUPERVISOR", "1234", true},
        {"SUPERVISOR", "errada", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digitado.toStdString());
        TModalSeamScope seam;
        QStringList lista;
        seam->ReplyDialog([&](QDialog& dialog) {
            auto& form = static_cast<TfrmSenha&>(dialog);
            for (int i = 0; i < form.cboUsuarios->count(); ++i)
                lista << form.cboUsuarios->itemText(i);
            form.cboUsuarios->setCurrentText(c.escolhido);
            // Key events pass through the field's own input handling, so a length limit below ten
            // would cut caixa12345 and the first case would fail.
            QTest::keyClicks(form.edtSenha, c.digitado);
            form.btnOk->Click();
        });
        QString supervisor = QStringLiteral("antes");
        EXPECT_EQ(CheckSupervisor(supervisor), c.aceita);
        // The name is delivered only with consent; after a wrong password the old value remains.
        EXPECT_EQ(supervisor, c.aceita ? c.escolhido : QStringLiteral("antes"));
        // Sorted because the test is about who is offered, not in which order.
        lista.sort();
        EXPECT_EQ(lista, (QStringList{"CAIXA", "SUPERVISOR"}));
    }
}

// The supervisor's consent as a clerk gives it by keys: typing starts in the password, Enter in the
// list moves to the password and Enter there confirms; Enter on "Cancela" presses it.
TEST_F(AutorizacaoTest, SupervisorConsentByKeys)
{
    ASSERT_TRUE(Usuarios().OpenByKey(2));
    TModalSeamScope seam;
    QString primeiro;
    seam->ReplyDialog([&](QDialog& dialog) {
        auto& form = static_cast<TfrmSenha&>(dialog);
        // Kept for a check after the dialog has closed. The null test avoids a crash here if no
        // widget has the focus.
        primeiro = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // A failed ASSERT leaves only this lambda, not the test; the checks after CheckSupervisor
        // still run.
        ASSERT_EQ(QApplication::focusWidget(), form.cboUsuarios);
        // The list finds an entry by its first letter, and of CAIXA and SUPERVISOR only the second
        // begins with S.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), form.edtSenha);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QString supervisor;
    EXPECT_TRUE(CheckSupervisor(supervisor));
    EXPECT_EQ(supervisor, QStringLiteral("SUPERVISOR"));
    EXPECT_EQ(primeiro, QStringLiteral("edtSenha"));

    // A new reply is needed for the second dialog, on the same seam, so that its record ends up at
    // index 1.
    seam->ReplyDialog([&](QDialog& dialog) {
        auto& form = static_cast<TfrmSenha&>(dialog);
        form.btnCancela->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The key alone must already have closed the dialog here, before the reply returns.
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_FALSE(CheckSupervisor(supervisor));
    ASSERT_EQ(seam->Dialogs().size(), 2u);
    EXPECT_EQ(seam->Dialogs()[1].Result, mrCancel);
    EXPECT_TRUE(seam->Messages().empty());
}

}  // namespace
