/*
 * Tests the e-mailing of an order from the HTML body to delivery, against an SMTP server run as a
 * separate process. The fixture points the generators at a temporary template folder and collects
 * application errors in a list, and TearDown puts both hooks back. Dialog tests register a
 * scripted reply before the dialog opens; it fills the fields, clicks the buttons and notes what
 * it saw. What the server accepted is then read from message.json in its output folder, so an
 * empty Recebido is the evidence that nothing was delivered. The server must be started before
 * Conta or the SMTP parameters are built, since both need its port.
 */
#include "tests/orders/documentos/DocumentosFixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "core/bundle/Bundle.h"
#include "orders/documentos/fmDlgEnviarEmail.h"
#include "orders/documentos/uEnviarEmailPedido.h"
#include "orders/documentos/uGeradorEmail.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "shell/controls/fmDlgStatus.h"
#include "shell/controls/kwButton.h"
#include "tests/platform/net/PeerProcess.h"
#include "tests/support/ErrorMessage.h"

namespace {

// The server is started with this same pair, so the default account logs in and any other password
// is refused.
const QString kUsuario = QStringLiteral("oficina@teste.com.br");
const QString kSenha = QStringLiteral("s3nh@");

class EmailPedidoTest : public DocumentosFixture {
protected:
    void SetUp() override
    {
        DocumentosFixture::SetUp();
        // Both setters replace process-wide state and return the previous value, which is kept for
        // TearDown.
        anterior_ = TCustomGeradorEmail::SetPastaModelos(modelos_.path());
        caixaErro_ = SetShowExceptionHandler([this](const Exception& e) { erros_ << e.Message(); });
    }
    void TearDown() override
    {
        // The template folder is deleted along with the fixture, so the global path must stop
        // pointing at it before then.
        TCustomGeradorEmail::SetPastaModelos(anterior_);
        SetShowExceptionHandler(caixaErro_);
        DocumentosFixture::TearDown();
    }

    // silencioso: the server takes the whole message and then never answers.
    void IniciarServidor(bool silencioso = false)
    {
        QStringList argumentos{QStringLiteral("--out"), saida_.path(), QStringLiteral("--user"), kUsuario,
                               QStringLiteral("--password"), kSenha, QStringLiteral("--auth-in-clear"),
                               QStringLiteral("--cram")};
        if (silencioso)
            argumentos << QStringLiteral("--silent-after-data");
        servidor_ = std::make_unique<PeerProcess>(QStringLiteral("smtp_server.py"), argumentos);
    }

    TSMTPData Conta(const QString& senha = kSenha) const
    {
        TSMTPData conta;
        conta.Host = QStringLiteral("127.0.0.1");
        // Without a running server the port falls back to 1, so an account built before
        // IniciarServidor does not reach the server.
        conta.Port = servidor_ ? servidor_->Port() : 1;
        conta.SenderAddress = kUsuario;
        conta.SenderName = QStringLiteral("Oficina");
        conta.User = kUsuario;
        conta.Password = senha;
        conta.RequiresAuth = true;
        return conta;
    }

    QJsonObject Recebido() const
    {
        // A file that is missing or cannot be opened gives an empty object, which the tests read
        // as "no message arrived".
        QFile arquivo(saida_.filePath(QStringLiteral("message.json")));
        return arquivo.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(arquivo.readAll()).object() : QJsonObject();
    }

    // The decoded part of that type, or the attachment whose name ends so.
    static QString Parte(const QJsonObject& recebido, const QString& tipo)
    {
        // The first part that matches by content type or by file name ending wins. Latin-1 keeps
        // one character per byte, so the start of a PDF can be compared as text, but accented
        // UTF-8 letters would not come out as such.
        for (const QJsonValue& valor : recebido[QStringLiteral("parts")].toArray()) {
            const QJsonObject parte = valor.toObject();
            if (parte[QStringLiteral("content_type")].toString() == tipo ||
                (!parte[QStringLiteral("filename")].toString().isEmpty() && parte[QStringLiteral("filename")].toString().endsWith(tipo)))
                return QString::fromLatin1(QByteArray::fromBase64(parte[QStringLiteral("payload")].toString().toLatin1()));
        }
        return QString();
    }

    QString Modelo(const QString& nome, const QByteArray& texto)
    {
        // The local QFile is closed, and so flushed, when the function returns, so the template is
        // complete before a generator reads it. The returned path lets a test remove the file
        // again.
        QFile arquivo(modelos_.filePath(nome));
        arquivo.open(QIODevice::WriteOnly);
        arquivo.write(texto);
        return arquivo.fileName();
    }

    QTemporaryDir modelos_;
    QTemporaryDir saida_;
    QTemporaryDir anexos_;
    QString anterior_;
    QStringList erros_;
    TShowExceptionHandler caixaErro_;
    // Declared last and therefore destroyed first, so the server is released before the output
    // folder it writes to is removed.
    std::unique_ptr<PeerProcess> servidor_;
};

IBundlePtr Valores(std::initializer_list<std::pair<const char*, QVariant>> valores)
{
    auto bundle = std::make_shared<TBundle>();
    for (const auto& [chave, valor] : valores) {
        // Integers keep their type and everything else is stored as text, a double included. That
        // is why a test that needs an amount calls SetFloat on the bundle itself.
        if (valor.typeId() == QMetaType::Int)
            bundle->SetInteger(QString::fromLatin1(chave), valor.toInt());
        else
            bundle->SetString(QString::fromLatin1(chave), valor.toString());
    }
    return bundle;
}

// A template file beside the program replaces the built-in one until it is removed; tags match in
// any letter case; every value is escaped except the delivery address's line breaks.
TEST_F(EmailPedidoTest, BodiesFromTemplates)
{
    const IBundlePtr valores = Valores({{"Pedido.NomeCliente", QStringLiteral("<b>&")},
                                        {"Pedido.Numero", 12},
                                        {"EnderecoEntrega.Logradouro", QStringLiteral("RUA A")},
                                        {"EnderecoEntrega.Bairro", QStringLiteral("CENTRO")},
                                        {"EnderecoEntrega.Municipio", QStringLiteral("FORTALEZA")},
                                        {"EnderecoEntrega.UF", QStringLiteral("CE")},
                                        {"EnderecoEntrega.CEP", QStringLiteral("60000-000")},
                                        {"Empresa.Fantasia", QStringLiteral("OFICINA SAO JOAO")}});
    auto gerador = TGeradorEmailFactory::CreateGerador(QStringLiteral("R"), valores);
    const QString interno = gerador->Generate();
    EXPECT_TRUE(interno.contains(QStringLiteral("Prezado, &lt;b&gt;&amp;.")));
    // The number is padded to ten digits, so 12 becomes 0000000012. The prefix is "Ped" as long as
    // the bundle has no Pedido.DescrTipo.
    EXPECT_TRUE(interno.contains(QStringLiteral("da OS Nº Ped0000000012")));
    // The company name arrives in capitals and is printed with only the first letter of each word
    // in upper case.
    EXPECT_TRUE(interno.contains(QStringLiteral("<p>Oficina Sao Joao</p>")));
    EXPECT_TRUE(interno.contains(QStringLiteral("<title>Ordem de serviços</title>")));

    const QString arquivo = Modelo(QStringLiteral("template_email_service_os.html"),
                                   "<p><#NOMECLIENTE>|<#NumeroPedido>|<#VrBruto>|<#vrliquido>|<#Desconhecida>|"
                                   "<#EnderecoEntrega>|<#Logo></p>");
    // An unknown tag disappears, amounts missing from the bundle print as R$ 0,00, and an address
    // without a number shows 0. The same generator is used again, so the template is looked up at
    // each Generate and not when the generator is created.
    EXPECT_EQ(gerador->Generate(), QStringLiteral("<p>&lt;b&gt;&amp;|Ped0000000012|R$ 0,00|R$ 0,00||"
                                                  "RUA A, 0<br>CENTRO<br>FORTALEZA-CE<br>CEP: 60000-000|"
                                                  "<img src=\"logo.jpg\"></p>"));
    QFile::remove(arquivo);
    EXPECT_EQ(gerador->Generate(), interno);

    // The bundle is shared through a pointer, so these values are added to the ones already set,
    // and the order number is still 12.
    valores->SetString(QStringLiteral("Pedido.DescrTipo"), QStringLiteral("SERV-OS"));
    valores->SetFloat(QStringLiteral("Pedido.VrBruto"), 1234.5);
    Modelo(QStringLiteral("template_email_service_orcamento.html"), "<#numeropedido> <#vrbruto>");
    // Kind X reads the quotation template, not the service-order one. DescrTipo replaces the "Ped"
    // prefix, and 1234.5 is formatted with a thousands point and two decimals.
    EXPECT_EQ(TGeradorEmailFactory::CreateGerador(QStringLiteral("X"), valores)->Generate(),
              QStringLiteral("SERV-OS0000000012 R$ 1.234,50"));
}

TEST_F(EmailPedidoTest, KindsAndMissingBundle)
{
    const IBundlePtr valores = Valores({});
    const struct {
        const char* Tipo;
        const char* Titulo;
    } casos[] = {{"V", "Pedido de Venda"},       {"P", "Pedido de Venda"},       {"O", "Orçamento de venda"},
                 {"R", "Ordem de serviços"},     {"X", "Orçamento de serviços"}, {"C", "Pedido de Compra"}};
    for (const auto& c : casos)
        EXPECT_TRUE(TGeradorEmailFactory::CreateGerador(QString::fromLatin1(c.Tipo), valores)
                        ->Generate()
                        .contains(QStringLiteral("<title>") + QString::fromUtf8(c.Titulo) + QStringLiteral("</title>")))
            << c.Tipo;
    // Both bad inputs, an unknown kind and a null bundle, are refused by the factory, before any
    // Generate.
    EXPECT_EQ(MessageOf([&] { TGeradorEmailFactory::CreateGerador(QStringLiteral("Y"), valores); }),
              QStringLiteral("Tipo de pedido (Y) não suportado"));
    EXPECT_EQ(MessageOf([] { TGeradorEmailFactory::CreateGerador(QStringLiteral("R"), nullptr); }),
              QStringLiteral("Nenhum parametro (Bundle) foi informado para formatação do email. Entre em contato "
                             "com a Brevant"));
}

// Recipients and attachments are checked before anything is sent.
TEST_F(EmailPedidoTest, TheDialogChecksBeforeSending)
{
    // A working server is running, so the empty Recebido at the end shows that the checks stopped
    // the message and not a failed connection.
    IniciarServidor();
    TfrmDlgEnviarEmail dialogo(Conta(), QString(), QStringLiteral("Assunto"), QStringLiteral("<p>x</p>"));
    // The field accepts exactly one address: an empty one and two joined by a semicolon get the
    // same refusal.
    for (const QString& destino : {QString(), QStringLiteral("a@b.com.br;c@d.com.br")}) {
        dialogo.edtDestinatario->setText(destino);
        // Calling the handler directly lets its exception reach MessageOf; a click on the button
        // would send it to the application's error handler.
        EXPECT_EQ(MessageOf([&] { dialogo.btnOkClick(); }), QStringLiteral("Informe um email válido e tente novamente"));
    }
    dialogo.edtDestinatario->setText(QStringLiteral("cliente@teste.com.br"));
    // The recipient is valid by now, so the refusal can only come from the attachment, whose path
    // was never created.
    dialogo.edtAnexo->setText(anexos_.filePath(QStringLiteral("sumiu.pdf")));
    EXPECT_EQ(MessageOf([&] { dialogo.btnOkClick(); }),
              QStringLiteral("O arquivo de anexo não existe ou é inválido. Verifique e tente novamente"));
    EXPECT_EQ(MessageOf([&] { dialogo.spdVisualizarArquivoClick(); }),
              QStringLiteral("Impossível realizar operação. Informe um arquivo válido e tente novamente"));
    EXPECT_TRUE(Recebido().isEmpty());
}

// A refused login and a blank server keep the dialog open with what was typed; Cancel sends nothing.
TEST_F(EmailPedidoTest, FailuresKeepTheDialogOpen)
{
    IniciarServidor();
    // The first account reaches the server but has a wrong password; the second has no host at all
    // and fails with a message of its own.
    for (const TSMTPData& conta : {Conta(QStringLiteral("errada")), TSMTPData()}) {
        TModalSeamScope seam;
        bool abertoAposOk = false;
        // The reply runs while ShowModal is active, so it must be registered first. OK has to
        // leave the result at mrNone and the address in place; the Cancel click then ends the
        // dialog.
        seam->ReplyDialog([&](QDialog& dialogo) {
            auto& d = static_cast<TfrmDlgEnviarEmail&>(dialogo);
            d.edtDestinatario->setText(QStringLiteral("cliente@teste.com.br"));
            d.btnOk->Click();
            abertoAposOk = d.result() == mrNone && d.edtDestinatario->text() == QStringLiteral("cliente@teste.com.br");
            d.btnCancela->Click();
        });
        TfrmDlgEnviarEmail dialogo(conta);
        EXPECT_EQ(dialogo.ShowModal(), mrCancel);
        EXPECT_TRUE(abertoAposOk);
        EXPECT_TRUE(seam->Messages().empty());
        // Exactly one error per round. takeFirst below empties the list, so the second account is
        // counted from zero.
        ASSERT_EQ(erros_.size(), 1);
        if (conta.Host.isEmpty())
            EXPECT_EQ(erros_.takeFirst(), QStringLiteral("Nenhum servidor de envio de e-mail (SMTP) está configurado. "
                                                         "Verifique os parâmetros de e-mail e tente novamente"));
        else
            EXPECT_FALSE(erros_.takeFirst().isEmpty());
    }
    EXPECT_TRUE(Recebido().isEmpty());
}

// While the e-mail goes out, a status window shows how far it got and offers "Interromper"; a server
// that took the message and says nothing more keeps the clerk only until that click. The window
// stays open with the message, nothing is taken as sent.
TEST_F(EmailPedidoTest, TheClerkSeesTheSendGoAndMayStopIt)
{
    // With this option the server takes the message data and does not answer, so the send stays
    // waiting until it is stopped.
    IniciarServidor(true);
    QFile anexo(anexos_.filePath(QStringLiteral("os.pdf")));
    ASSERT_TRUE(anexo.open(QIODevice::WriteOnly));
    anexo.write(QByteArray(300000, 'x'));
    anexo.close();
    TModalSeamScope seam;
    QString status;
    bool abertoAposOk = false;
    QElapsedTimer relogio;
    seam->ReplyDialog([&](QDialog& dialogo) {
        auto& d = static_cast<TfrmDlgEnviarEmail&>(dialogo);
        d.edtDestinatario->setText(QStringLiteral("cliente@teste.com.br"));
        d.edtAnexo->setText(anexo.fileName());
        // Once the whole message went out, the clerk stops the wait.
        std::function<void()> olhar = [&] {
            // The status window belongs to the send and is not passed to the test, so it is found
            // by object name among the visible top-level windows.
            TfrmDlgStatus* janela = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String("frmDlgStatus") && widget->isVisible())
                    janela = static_cast<TfrmDlgStatus*>(widget);
            // Below 100 the message is still going out, so the check repeats 20 ms later. Clicking
            // earlier would test an interrupted transfer and not the wait for the answer.
            if (!janela || janela->pbStatus->value() < 100) {
                QTimer::singleShot(20, olhar);
                return;
            }
            status = QStringLiteral("%1|%2|%3").arg(janela->Label1->text()).arg(janela->btnCancelar->isVisible()).arg(janela->isModal() || janela->windowModality() != Qt::NonModal);
            janela->btnCancelar->Click();
        };
        // The first look is queued before the click because Click does not return until the send
        // has ended; the timer fires from the events processed meanwhile. It also keeps olhar
        // alive, as the timers use it by reference.
        QTimer::singleShot(0, olhar);
        relogio.start();
        d.btnOk->Click();
        abertoAposOk = d.result() == mrNone;
        d.btnCancela->Click();
    });
    TfrmDlgEnviarEmail dialogo(Conta());
    EXPECT_EQ(dialogo.ShowModal(), mrCancel);
    // The clock starts just before OK, so the limit of 20 seconds covers the whole send and shows
    // that the click ended the wait.
    EXPECT_LT(relogio.elapsed(), 20000);
    // The two flags print as 1 when true: the stop button is visible, and the window blocks the
    // others.
    EXPECT_EQ(status, QStringLiteral("Aguarde. Enviando e-mail...|1|1"));
    EXPECT_TRUE(abertoAposOk);
    EXPECT_EQ(erros_, QStringList{QStringLiteral("Envio do e-mail interrompido. A mensagem pode não ter sido entregue.")});
    EXPECT_TRUE(seam->Messages().empty());
    EXPECT_TRUE(Recebido().isEmpty());
}

// The order's e-mail in one call: the PDF of the order attached, the service-order body, the
// company's subject, sent from the simplified dialog whose subject and body stay hidden.
TEST_F(EmailPedidoTest, TheOrderGoesToItsClient)
{
    IniciarServidor();
    // The first arg puts the port in %1; the second fills %2 and %3 together, with the user going
    // into both the address and the login. The name is changed in the client and in the order, and
    // its <, > and & exercise the escaping.
    Exec(QStringLiteral("update CADEMP set ANOMEFANTASIA = 'OFICINA UM' where ACODEMP = 1; "
                        "update CLIENTE set ANOME = 'ANA <B> & CIA' where ACODCLIENTE = 14; "
                        "update PEDIDOS set NOMECLIENTE = 'ANA <B> & CIA' where ID = 30; "
                        "update TABPARAM set SMTPSERVER_GERAL = '127.0.0.1', SMTPSERVERPORT_GERAL = %1, "
                        "EMAIL_GERAL = '%2', USUARIOEMAIL_GERAL = '%2', SENHAEMAIL_GERAL = '%3', "
                        "REQUER_AUTENTICACAO_GERAL = 'T'; commit;")
             .arg(servidor_->Port())
             .arg(kUsuario, kSenha));
    // The SQL went past the objects already in memory, so the parameters and the companies are
    // read again before the send uses them.
    Config().Load();
    Empresas().OpenAll();
    // The printer list is replaced by a fixed one, so the result does not depend on the printers
    // installed on the machine. The setter returns the previous catalogue, which is put back
    // below.
    const TCatalogoImpressoras catalogo = SetCatalogoImpressoras([] { return QStringList{QStringLiteral("Laser")}; });
    TModalSeamScope seam;
    QString visivel;
    seam->ReplyDialog([&](QDialog& dialogo) {
        auto& d = static_cast<TfrmDlgEnviarEmailSimplificado&>(dialogo);
        // isHidden tells whether a field was itself hidden, whatever the state of its window. The
        // attachment must stay in view while subject and message do not.
        visivel = d.edtAssunto->isHidden() && d.memMensagem->isHidden() && !d.edtAnexo->isHidden() ? QStringLiteral("oculto") : QStringLiteral("visivel");
        d.btnOk->Click();
    });
    EnviarPedidoPorEmail(30);
    EXPECT_EQ(visivel, QStringLiteral("oculto"));
    const QJsonObject recebido = Recebido();
    // Errors are compared first and printed joined, so a failed send shows its cause before the
    // assertion on the empty message ends the test.
    EXPECT_TRUE(erros_.isEmpty()) << erros_.join(u'|').toStdString();
    ASSERT_FALSE(recebido.isEmpty());
    EXPECT_EQ(recebido[QStringLiteral("rcpt_tos")].toArray().at(0).toString(), QStringLiteral("nfe@ana.com.br"));  // the main address is not valid
    EXPECT_TRUE(recebido[QStringLiteral("subject")].toString().startsWith(QStringLiteral("OFICINA UM - ")))
        << recebido[QStringLiteral("subject")].toString().toStdString();
    const QString html = Parte(recebido, QStringLiteral("text/html"));
    EXPECT_TRUE(html.contains(QStringLiteral("Prezado, ANA &lt;B&gt; &amp; CIA."))) << html.left(300).toStdString();
    // The attachment is found by its name ending, and %PDF at the start shows that a real PDF went
    // out and not an empty file.
    EXPECT_TRUE(Parte(recebido, QStringLiteral(".pdf")).startsWith(QStringLiteral("%PDF")));
    SetCatalogoImpressoras(catalogo);
    // The success notice must be the single message shown; the size is asserted because the next
    // line reads the first entry.
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages().at(0).Text, QStringLiteral("Email enviado com sucesso"));
}

} // namespace
