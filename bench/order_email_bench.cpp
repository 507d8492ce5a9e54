// A 30-item service order e-mailed to its client as a clerk sends it: the order and its client
// read, the standard page layout written to PDF, the body made from the service-order template,
// the simplified dialog answered with OK and the message sent to an SMTP peer on 127.0.0.1. The
// bare side runs the print's statements with the same values (the header row already carries the
// client's e-mail and the salesperson), QPdfWriter draws the same pages, and bare libcurl sends a
// MIME message of the same body and attachment to the same peer. The body and subject are the ones
// our template made once before timing: filling a template costs microseconds. The shop around the
// order: two companies, 3,000 other orders, 600 products, vehicles and clients. Rounds alternate.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/OrcamentoLoja.h"
#include "core/bundle/IBundle.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "orders/documentos/fmDlgEnviarEmail.h"
#include "orders/documentos/repOrcamento.h"
#include "orders/documentos/uEnviarEmailPedido.h"
#include "orders/documentos/uGeradorEmail.h"
#include "orders/documentos/uImpressorService.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "orders/documentos/uServiceUtils.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/kwButton.h"
#include "shell/empresas/dmEmpresas.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kRounds = 15;
constexpr int kPedido = bench::kPedidoOrcamento;
const char* const kRemetente = "oficina@um.com.br";

// The test suite's SMTP peer, started as a child process; it answers "READY <port>" once listening.
class PeerSmtp {
public:
    explicit PeerSmtp(const QString& saida)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter carries the python3-aiosmtpd package.
        QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        if (python.isEmpty())
            python = QStringLiteral("python3");
        process_.start(python, {QStringLiteral(OFICINEX_SOURCE_DIR "/tests/platform/net/smtp_server.py"),
                                                  QStringLiteral("--out"), saida});
        QByteArray line;
        while (process_.waitForReadyRead(15000) && !line.endsWith('\n'))
            line += process_.readLine();
        const QList<QByteArray> words = line.trimmed().split(' ');
        port_ = words.size() == 2 && words[0] == "READY" ? words[1].toInt() : 0;
    }
    ~PeerSmtp()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    int Port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

QByteArray Base64EmLinhas(const QByteArray& dados)
{
    const QByteArray texto = dados.toBase64();
    QByteArray saida;
    saida.reserve(texto.size() + texto.size() / 38 + 2);
    for (qsizetype i = 0; i < texto.size(); i += 76)
        saida += texto.mid(i, 76) + "\r\n";
    return saida;
}

size_t LerMensagem(char* buffer, size_t size, size_t count, void* origem)
{
    auto* resto = static_cast<QByteArray*>(origem);
    const size_t parte = std::min(size * count, size_t(resto->size()));
    std::memcpy(buffer, resto->constData(), parte);
    resto->remove(0, qsizetype(parte));
    return parte;
}

// The bare side: the print's statements and pages, then the message composed and sent.
class EmailPuro {
public:
    EmailPuro(TIBDatabase& database, const TReportDocument& modelo, int porta, const QString& destinatario,
              const QString& assunto, const QString& corpo)
        : orcamento_(database, modelo, kPedido),
          url_(QStringLiteral("smtp://127.0.0.1:%1").arg(porta).toUtf8()),
          destinatario_('<' + destinatario.toUtf8() + '>'),
          assunto_(assunto),
          corpo_(corpo)
    {
    }

    bool Run(const QString& pdf)
    {
        orcamento_.Run(pdf);
        QFile arquivo(pdf);
        arquivo.open(QIODevice::ReadOnly);
        const QByteArray anexo = arquivo.readAll();
        const QByteArray fronteira = "=_" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
        QByteArray mensagem = "From: Oficina <" + QByteArray(kRemetente) + ">\r\nTo: " + destinatario_ + "\r\nSubject: =?utf-8?B?" +
                              assunto_.toUtf8().toBase64() + "?=\r\nMIME-Version: 1.0\r\n" +
                              "Content-Type: multipart/mixed; boundary=\"" + fronteira + "\"\r\n\r\n--" + fronteira +
                              "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                              Base64EmLinhas(corpo_.toUtf8()) + "--" + fronteira +
                              "\r\nContent-Type: application/pdf; name=\"OS.pdf\"\r\nContent-Transfer-Encoding: base64\r\n"
                              "Content-Disposition: attachment; filename=\"OS.pdf\"\r\n\r\n" +
                              Base64EmLinhas(anexo) + "--" + fronteira + "--\r\n";
        CURL* curl = curl_easy_init();
        const QByteArray de = '<' + QByteArray(kRemetente) + '>';
        curl_slist* para = curl_slist_append(nullptr, destinatario_.constData());
        curl_easy_setopt(curl, CURLOPT_URL, url_.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, de.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, para);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, LerMensagem);
        curl_easy_setopt(curl, CURLOPT_READDATA, &mensagem);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        const CURLcode resultado = curl_easy_perform(curl);
        curl_slist_free_all(para);
        curl_easy_cleanup(curl);
        return resultado == CURLE_OK && orcamento_.Checksum() > 0;
    }

private:
    bench::OrcamentoPuro orcamento_;
    QByteArray url_;
    QByteArray destinatario_;
    QString assunto_;
    QString corpo_;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QTemporaryDir dir;
    QTemporaryDir recebidos;
    PeerSmtp peer(recebidos.path());
    if (peer.Port() == 0) {
        std::fprintf(stderr, "order-email: the SMTP peer did not start\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("email.fdb"));
    bench::CriarBancoDoEsquema(
        path, {QString::fromUtf8(bench::kOrcamentoLoja),
               QStringLiteral("update CLIENTE set AEMAIL = 'cliente.um@oficina.com.br' where ACODCLIENTE = 1; "
                              "update TABPARAM set SMTPSERVER_GERAL = '127.0.0.1', SMTPSERVERPORT_GERAL = %1, "
                              "EMAIL_GERAL = '%2', REQUER_AUTENTICACAO_GERAL = 'F'; commit;")
                   .arg(peer.Port())
                   .arg(QString::fromLatin1(kRemetente))});
    {
        TIBDatabase database;
        database.DatabaseName = path;
        database.Params = bench::ParametrosBanco();
        database.Open();
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(&database);
        transaction.StartTransaction();
        TIBSQL logo(&database, &transaction);
        logo.SetSQL(QStringLiteral("update CADEMP set GLOGOTIPO = :LOGO where ACODEMP = 1"));
        logo.ParamByName(QStringLiteral("LOGO")).SetAsBytes(bench::LogoOficina());
        logo.ExecQuery();
        transaction.Commit();
        database.Close();
    }
    bench::AbrirConexaoGlobal(dir, path, QByteArray());
    CreateGlobalConfig();
    auto empresas = std::make_unique<TEmpresas>();
    empresas->OpenAll();
    SetGlobalEmpresas(std::move(empresas));
    // A station with a page printer: the layout is set up for it and written to PDF.
    SetCatalogoImpressoras([] { return QStringList{QStringLiteral("Laser")}; });
    QStringList erros;
    SetShowExceptionHandler([&](const Exception& e) { erros << e.Message(); });

    // What the bare side sends and draws, made once by our code.
    TReportDocument modelo;
    QString destinatario;
    QString assunto;
    QString corpo;
    {
        TServiceUtils service(kPedido);
        TqrOrcamento layout;
        layout.PedidoId = kPedido;
        PrepararOrcamentoPadrao(layout, service);
        modelo = layout.Prepare();
        const IBundlePtr valores = service.GetEmailBundle();
        destinatario = valores->GetString(QStringLiteral("Cliente.Email"));
        corpo = TGeradorEmailFactory::CreateGerador(valores->GetString(QStringLiteral("Pedido.Tipo")), valores)->Generate();
        assunto = Format(QStringLiteral("%s - %s"), {valores->GetString(QStringLiteral("Empresa.Fantasia")),
                                                     valores->GetString(QStringLiteral("Pedido.DescrComplTipo"))});
    }
    Connection().IBTransaction1->Commit();

    TIBDatabase bareDatabase;
    bareDatabase.DatabaseName = path;
    bareDatabase.Params = bench::ParametrosBanco();
    bareDatabase.Open();
    EmailPuro bare(bareDatabase, modelo, peer.Port(), destinatario, assunto, corpo);
    const QString puro = dir.filePath(QStringLiteral("puro.pdf"));
    const QString recebido = QDir(recebidos.path()).filePath(QStringLiteral("message.eml"));
    qint64 tamanhoNosso = 0;
    qint64 tamanhoPuro = 0;
    bool enviados = true;
    const bench::Sides sides = bench::Alternate(
        kRounds,
        [&] {
            TModalSeamScope seam;
            seam->ReplyDialog([](QDialog& dialogo) { static_cast<TfrmDlgEnviarEmail&>(dialogo).btnOk->Click(); });
            EnviarPedidoPorEmail(kPedido);
        },
        [&] { enviados = bare.Run(puro) && enviados; },
        [&](bool ours) {
            if (ours)
                Connection().IBTransaction1->Commit();
            (ours ? tamanhoNosso : tamanhoPuro) = QFile(recebido).size();
            QFile::remove(recebido);
        });
    bareDatabase.Close();
    FreeGlobalEmpresas();
    FreeGlobalConfig();
    FreeGlobalConnection();
    if (!erros.isEmpty() || !enviados || tamanhoNosso < 10000 || tamanhoPuro < 10000 || destinatario.isEmpty()) {
        std::fprintf(stderr, "order-email: a side did not send its message (%s; %lld / %lld bytes)\n",
                     qPrintable(erros.join(u'|')), tamanhoNosso, tamanhoPuro);
        return 1;
    }
    std::printf("message bytes: ours %lld, bare %lld\n", tamanhoNosso, tamanhoPuro);
    bench::PrintSpread("order-email", sides);
    bench::PrintRatio("order-email", sides);
    curl_global_cleanup();
    return 0;
}
