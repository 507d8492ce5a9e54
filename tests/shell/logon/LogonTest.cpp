/*
 * Runs the logon dialog and the dialogs it leads to without a user. A test queues a callback or a
 * button on the modal seam, then makes the call that opens the dialog, and the seam plays the
 * reply while it is open; the reply must be queued first. The outcome is read from return values,
 * recorded messages, the log and the database. Tests that open dialogs in a loop use a fresh seam
 * per case, so messages do not carry over.
 */
#include "tests/shell/users/ShellFixture.h"
#include "tests/platform/net/PeerProcess.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include "platform/ui/ScriptedModalSeam.h"
#include "shell/auth/SenhaPlaceholder.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/logon/fmDlgAlterarSenha.h"
#include "shell/logon/fmDlgEscolhaCliente.h"
#include "shell/logon/fmDlgLogon.h"

namespace {

const QString kSenhaInvalida = QStringLiteral(
    "Senha inválida. Por favor, verifique se a tecla CAPS LOCK não está ativada por engano e tente novamente");

class LogonTest : public ShellFixture {
protected:
    static void Digitar(TfrmDlgLogon& form, const QString& codigo, const QString& senha)
    {
        form.edtCodigo->setText(codigo);
        // Filling the edits from code moves no focus, so the placeholder is hidden explicitly
        // before the password goes in.
        form.senhaPlaceholder->Esconder();
        form.edtSenha->setText(senha);
    }

    // Runs the logon with the passwords tried in turn (while the dialog stays open).
    bool Logon(const QString& codigo, const QStringList& senhas)
    {
        seam_->Seam().ReplyDialog([&](QDialog& dialog) {
            auto& form = static_cast<TfrmDlgLogon&>(dialog);
            for (const QString& senha : senhas) {
                // A successful logon or the last permitted failure closes the dialog, and the
                // remaining passwords are dropped: with a, b, c, 4321 the third failure closes it
                // and 4321 is not typed.
                if (!form.isVisible())
                    break;
                Digitar(form, codigo, senha);
                form.btnOk->Click();
            }
        });
        return TfrmDlgLogon::Execute(kAttachment);
    }

    // Reads the column as stored, which is the scrambled form, so callers compare it with
    // ScrambleStr of the plain password or with an earlier reading.
    QString SenhaGuardada(int usuario) const
    {
        return Scalar(QStringLiteral("select asenha from usuarios where acodusuario = %1").arg(usuario)).toString();
    }

    void SetUp() override
    {
        // The base fixture comes up first and TearDown goes the other way round, so the seam
        // exists only while the base fixture is in place.
        ShellFixture::SetUp();
        seam_ = std::make_unique<TModalSeamScope>();
    }

    void TearDown() override
    {
        seam_.reset();
        ShellFixture::TearDown();
    }

    std::unique_ptr<TModalSeamScope> seam_;
};

TEST_F(LogonTest, WrongWrongRightLogsOnAndCompletesTheInstanceRow)
{
    Exec(QStringLiteral("insert into TABPERM values (10, 'S_ORCAMENTO', 'T', 'F', 'F', 'F', 'F', 'F'); commit;"));
    // 43210 is the right password plus one digit, so a comparison that looked only at the
    // beginning would accept it. Two failures stay under the limit of three, which leaves the
    // dialog open for 4321.
    EXPECT_TRUE(Logon(QStringLiteral("2"), {"1", "43210", "4321"}));
    const QStringList log = TakeLog();
    EXPECT_EQ(log.filter(QStringLiteral("Falha de logon")),
              (QStringList{"INFO Falha de logon: Senha inválida", "INFO Falha de logon: Senha inválida"}));
    EXPECT_EQ(log.filter(kSenhaInvalida).size(), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("INFO Sucesso de logon: usuário 002-FERNANDA")));
    ASSERT_EQ(seam_->Seam().Messages().size(), 2u);
    EXPECT_EQ(seam_->Seam().Messages()[0].Text, kSenhaInvalida);
    EXPECT_EQ(seam_->Seam().Messages()[0].Icon, QMessageBox::Warning);

    EXPECT_EQ(Usuarios().GetCodigo().toInt(), 2);
    EXPECT_TRUE(Usuarios().Permissoes().CanAcessar(QStringLiteral("S_ORCAMENTO")));  // rights loaded
    // In SQL a null operand makes the whole concatenation null, so the one expected string proves
    // that all three columns were filled.
    EXPECT_EQ(Column(QStringLiteral("select mon_username || '|' || cod_empresa || '|' || cod_usuario "
                                    "from mon_attachments where mon_attachment_id = 1")),
              QStringList{QStringLiteral("FERNANDA|1|2")});
}

TEST_F(LogonTest, ThreeWrongPasswordsEndTheDialog)
{
    // The fourth password is the right one; a false result therefore shows that the third failure
    // already ended the dialog.
    EXPECT_FALSE(Logon(QStringLiteral("2"), {"a", "b", "c", "4321"}));
    const QStringList log = TakeLog().filter(QStringLiteral("Falha de logon"));
    EXPECT_EQ(log, (QStringList{"INFO Falha de logon: Senha inválida", "INFO Falha de logon: Senha inválida",
                                "WARN Falha de logon: Número de tentativas esgotadas"}));
    EXPECT_TRUE(Usuarios().IsEmpty());
    EXPECT_TRUE(Scalar(QStringLiteral("select mon_username from mon_attachments")).isNull()
                || Scalar(QStringLiteral("select mon_username from mon_attachments")).toString().isEmpty());
}

TEST_F(LogonTest, UnknownAndInactiveUsersDoNotLogOn)
{
    EXPECT_FALSE(Logon(QStringLiteral("99"), {"1234"}));
    ASSERT_FALSE(seam_->Seam().Messages().empty());
    EXPECT_EQ(seam_->Seam().Messages().back().Text, QStringLiteral("Usuario não cadastrado"));
    EXPECT_EQ(seam_->Seam().Messages().back().Title, QStringLiteral("Aviso"));
    EXPECT_TRUE(TakeLog().contains(QStringLiteral("INFO Aviso: Usuario não cadastrado")));

    // The right password after "Acesso negado" does not help.
    EXPECT_FALSE(Logon(QStringLiteral("3"), {"9999", "9999"}));
    // Two entries mean that the first refusal left the dialog open: had it closed, the loop in
    // Logon would have stopped before the second click.
    EXPECT_EQ(errors_, (QStringList{"Acesso negado", "Acesso negado"}));
    EXPECT_TRUE(Usuarios().IsEmpty());
}

TEST_F(LogonTest, ChangePasswordChecksOldAndNewAndLogsTheChange)
{
    struct Case {
        const char* nome;
        QString anterior, nova, confirma;
        QString aviso;  // empty: accepted
    };
    // The accepted case comes last because it replaces 4321, which the cases before it need. The
    // length limit is tested on both sides: 12345678901 has 11 characters and is refused,
    // 1234567890 has 10 and passes.
    const Case cases[] = {
        {"WrongOld", "1111", "nova", "nova", QStringLiteral("Senha anterior não confere")},
        {"NotConfirmed", "4321", "nova", "Nova",
         QStringLiteral("A senha não foi confirmada exatamente. Por favor, assegure-se de que a nova senha e a "
                        "confirmação são exatamente iguais")},
        {"TooLong", "4321", "12345678901", "12345678901", QStringLiteral("A nova senha deve ter no máximo 10 caracteres")},
        {"Right", "4321", "1234567890", "1234567890", {}},
    };
    TfrmDlgLogon logon(kAttachment);
    logon.edtCodigo->setText(QStringLiteral("2"));
    // Setting the text does not leave the field, so its exit handler is called directly. The link
    // clicked below works on the user that this step accepts.
    ASSERT_TRUE(logon.edtCodigoExit());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        TModalSeamScope seam;
        bool aberto = false;
        seam->ReplyDialog([&](QDialog& dialog) {
            auto& form = static_cast<TfrmDlgAlterarSenha&>(dialog);
            EXPECT_TRUE(form.edtSenhaAnterior->isEnabled());
            form.edtSenhaAnterior->setText(c.anterior);
            form.edtNovaSenha->setText(c.nova);
            form.edtConfirmeSenha->setText(c.confirma);
            form.btnOk->Click();
            aberto = form.isVisible();
        });
        logon.hypAlterarSenhaClick();
        EXPECT_EQ(aberto, !c.aviso.isEmpty());
        // No message at all maps to an empty string, so the accepted case also checks that nothing
        // was shown.
        EXPECT_EQ(seam->Messages().empty() ? QString() : seam->Messages().back().Text, c.aviso);
    }
    TUsuarios usuarios;
    ASSERT_TRUE(usuarios.OpenByKey(2));
    EXPECT_TRUE(usuarios.CheckSenha(QStringLiteral("1234567890")));
    EXPECT_EQ(SenhaGuardada(2), ScrambleStr(QStringLiteral("1234567890")));
    // Column returns every row, so the single expected entry also shows that the three refused
    // attempts logged nothing.
    EXPECT_EQ(Column(QStringLiteral("select tipo || ' ' || observacoes from log_sys")),
              QStringList{QStringLiteral("04 A senha do usuário (2-FERNANDA) foi alterada por (2-FERNANDA)")});
}

TEST_F(LogonTest, ForgottenPasswordIsKeptOnlyWhenTheMailWentOut)
{
    QTemporaryDir out;
    PeerProcess server(QStringLiteral("smtp_server.py"), {QStringLiteral("--out"), out.path()});
    const QString antiga = SenhaGuardada(2);

    // The successful case is last, since the failing ones compare the stored password with antiga
    // and expect an empty log_sys, and a sent mail changes both.
    const struct {
        const char* nome;
        QString host;
        bool enviada;
    } cases[] = {{"NoSmtpHost", QString(), false}, {"ClosedPort", QStringLiteral("127.0.0.1"), false},
                 {"Sent", QStringLiteral("127.0.0.1"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        SetScalar(QStringLiteral("update tabparam set smtpserver_geral = :v, email_geral = 'oficina@teste.com.br'"),
                  c.host.isEmpty() ? QVariant() : QVariant(c.host));
        // The case without a host still gets the live server's port, so the absent host is the
        // only reason for failure there.
        SetScalar(QStringLiteral("update tabparam set smtpserverport_geral = :v"),
                  QString(c.nome) == QLatin1String("ClosedPort") ? ClosedLocalPort() : server.Port());
        Config().Load();
        TModalSeamScope seam;
        seam->ReplyMessage(QMessageBox::Ok);  // "A senha será enviada..."
        TfrmDlgLogon logon(kAttachment);
        logon.edtCodigo->setText(QStringLiteral("2"));
        ASSERT_TRUE(logon.edtCodigoExit());
        logon.hypEsqueciSenhaClick();
        ASSERT_FALSE(seam->Messages().empty());
        EXPECT_EQ(seam->Messages().front().Title, QStringLiteral("Esqueci a minha senha"));
        const QString guardada = SenhaGuardada(2);
        // On failure the old password has to survive both in the table and in the user object the
        // dialog holds, and no log row may appear.
        if (!c.enviada) {
            EXPECT_EQ(seam->Messages().back().Title, QStringLiteral("Erro"));
            EXPECT_TRUE(seam->Messages().back().Text.endsWith(QStringLiteral("A senha não foi alterada.")));
            EXPECT_EQ(guardada, antiga);
            EXPECT_TRUE(logon.UsuarioDigitado().CheckSenha(QStringLiteral("4321")));
            EXPECT_EQ(Scalar(QStringLiteral("select count(*) from log_sys")).toInt(), 0);
            continue;
        }
        QFile file(out.filePath(QStringLiteral("message.json")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject mail = QJsonDocument::fromJson(file.readAll()).object();
        EXPECT_EQ(mail[QStringLiteral("rcpt_tos")].toArray(), QJsonArray{QStringLiteral("fernanda@oficina.com.br")});
        EXPECT_EQ(mail[QStringLiteral("subject")].toString(), QStringLiteral("Solicitação de lembrete de senha"));
        const QString corpo = QString::fromUtf8(QByteArray::fromBase64(
            mail[QStringLiteral("parts")].toArray()[0].toObject()[QStringLiteral("payload")].toString().toLatin1()));
        // The $ after trimming requires the password to be the last thing in the body. The capture
        // of 1 to 10 letters or digits stays within the 10 characters the change dialog accepts.
        const QRegularExpressionMatch senha =
            QRegularExpression(QStringLiteral("A senha solicitada é: ([A-Za-z0-9]{1,10})$")).match(corpo.trimmed());
        ASSERT_TRUE(senha.hasMatch()) << corpo.toStdString();
        EXPECT_EQ(guardada, ScrambleStr(senha.captured(1)));
        EXPECT_TRUE(logon.UsuarioDigitado().CheckSenha(senha.captured(1)));
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from log_sys where tipo = '04'")).toInt(), 1);
    }

    // Without an address nothing is asked.
    TModalSeamScope seam;
    TfrmDlgLogon logon(kAttachment);
    logon.edtCodigo->setText(QStringLiteral("0"));
    ASSERT_TRUE(logon.edtCodigoExit());
    logon.hypEsqueciSenhaClick();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_TRUE(seam->Messages()[0].Text.startsWith(QStringLiteral("Desculpe, você não tem um email cadastrado")));
}

TEST_F(LogonTest, HiddenSequenceOpensTheEditionChooser)
{
    auto tecla = [](TfrmDlgLogon& form, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, mods, text);
        form.FormKeyDown(event);
    };
    auto digitar = [&](TfrmDlgLogon& form, const QString& texto) {
        // Qt's key codes for letters are those of the capitals, while the text keeps the case as
        // typed: b is sent as Qt::Key_B with the text b. Only the text tells bRiMax from brimax.
        for (QChar ch : texto)
            tecla(form, Qt::Key(ch.toUpper().unicode()), QString(ch));
    };
    // A key typed before the sequence spoils it, as 2 does in AfterADigit. Shift+Esc discards what
    // was typed, so the same digit does no harm in AfterShiftEsc.
    const struct {
        const char* nome;
        QString antes;
        bool limpar;  // Shift+Esc after `antes`
        bool abre;
    } cases[] = {{"First", {}, false, true}, {"AfterADigit", "2", false, false},
                 {"AfterShiftEsc", "2", true, true}, {"OtherCase", {}, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        TModalSeamScope seam;
        seam->ReplyDialog([](QDialog& dialog) {
            auto& form = static_cast<TfrmDlgEscolhaCliente&>(dialog);
            form.cboCliente->setCurrentIndex(22);
            form.btnOk->Click();
        });
        // An earlier case may have stored 22, so the edition goes back to 0 before the form is
        // built.
        SetScalar(QStringLiteral("update tabparam set cod_cliente = :v"), 0);
        Config().Load();
        TfrmDlgLogon form(kAttachment);
        digitar(form, c.antes);
        if (c.limpar)
            tecla(form, Qt::Key_Escape, QString(), Qt::ShiftModifier);
        digitar(form, c.nome == QLatin1String("OtherCase") ? QStringLiteral("brimax") : QStringLiteral("bRiMax"));
        EXPECT_EQ(seam->Dialogs().size(), c.abre ? 1u : 0u);
        // Index 22 in the list is saved as code 22; where the chooser stays closed, the 0 written
        // above has to remain.
        EXPECT_EQ(Scalar(QStringLiteral("select cod_cliente from tabparam")).toInt(), c.abre ? 22 : 0);
    }

    // The sequence is a station setting.
    QFile station(ConfigFileName);
    // Append mode keeps the settings already in the file, and the close below flushes the new
    // section before it is read.
    ASSERT_TRUE(station.open(QIODevice::Append));
    station.write("[Miscelaneas]\nSequenciaEscolhaCliente=abc1\n");
    station.close();
    EXPECT_EQ(TfrmDlgLogon::SequenciaEscolhaCliente(), QStringLiteral("abc1"));
}

TEST_F(LogonTest, LinksShowFromVersionEightOrInEditionFour)
{
    // Either condition is enough: version 7 hides the links in edition 0 but shows them in edition
    // 4, and version 8 shows them in edition 0. Version 1 with edition 22 meets neither.
    const struct {
        int versao, edicao;
        bool visiveis;
    } cases[] = {{7, 0, false}, {7, 4, true}, {8, 0, true}, {1, 22, false}};
    for (const auto& c : cases)
        EXPECT_EQ(TfrmDlgLogon::LinksVisiveis(c.versao, c.edicao), c.visiveis) << c.versao << " " << c.edicao;
}

}  // namespace
