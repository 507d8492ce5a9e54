// A 30-item service order e-mailed to its client as a clerk sends it: the order and its client
// read, the standard page layout written to PDF, the body made from the service-order template,
// the simplified dialog answered with OK and the message sent to an SMTP peer on 127.0.0.1. The
// bare side reads the order with three statements of its own and lays out and draws the same
// page(s) with QPdfWriter (bench/OrcamentoPuro.h), fills the shop's template with the values it
// read, and bare libcurl sends a MIME message of that body and the PDF to the same peer. What the
// peer received from each side is compared: envelope, subject, body, and the attachment's pages and
// words. The shop around the order: two companies, 3,000 other orders, 600 products, vehicles and
// clients. Rounds alternate.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/Conferencia.h"
#include "bench/OrcamentoLoja.h"
#include "bench/OrcamentoPuro.h"
#include "bench/SomaPdf.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "core/text/FileUtils.h"
#include "orders/documentos/fmDlgEnviarEmail.h"
#include "orders/documentos/uEnviarEmailPedido.h"
#include "orders/documentos/uModelosEmail.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/kwButton.h"
#include "shell/empresas/dmEmpresas.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <curl/curl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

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

// Every word's first letter in upper case, the rest in lower.
QString Capitalizar(const QString& texto)
{
    QString saida = texto.toLower();
    bool inicio = true;
    for (QChar& c : saida) {
        if (c == u' ' || c == u'-' || c == u'.' || c == u'_') {
            inicio = true;
        } else {
            if (inicio)
                c = c.toUpper();
            inicio = false;
        }
    }
    return saida;
}

// The bare side: the order's page, then the shop's template filled and the message sent.
class EmailPuro {
public:
    EmailPuro(TIBDatabase& database, int porta, const QString& versao, const QString& modelo)
        : orcamento_(database, kPedido, 1, versao), url_(QStringLiteral("smtp://127.0.0.1:%1").arg(porta).toUtf8()),
          modelo_(modelo)
    {
    }

    bool Run(const QString& pdf)
    {
        using namespace bench::orcamento_puro;
        if (!orcamento_.Run(pdf))
            return false;
        const QStringList& pedido = orcamento_.Pedido();
        const QStringList& empresa = orcamento_.Empresa();
        const bool os = pedido[pTipo].trimmed() == QLatin1String("R");
        QString corpo = modelo_;
        corpo.replace(QStringLiteral("<#nomecliente>"), pedido[pNomeCliente].toHtmlEscaped())
            .replace(QStringLiteral("<#numeropedido>"), (os ? QStringLiteral("SERV-OS") : QStringLiteral("SERV-ORC"))
                                                            + bench::Zeros(pedido[pNumero].toLongLong(), 10))
            .replace(QStringLiteral("<#nomevendedor>"), pedido[pVendedor].toHtmlEscaped())
            .replace(QStringLiteral("<#telefones>"), Capitalizar(empresa[6]).toHtmlEscaped())
            .replace(QStringLiteral("<#nomeEmpresa>"), Capitalizar(empresa[0]).toHtmlEscaped());
        const QString assunto = empresa[0] + (os ? QStringLiteral(" - Ordem de Serviço (Service)")
                                                 : QStringLiteral(" - Orçamento (Service)"));
        const QByteArray destinatario = '<' + pedido[pEmail].trimmed().toUtf8() + '>';
        QFile arquivo(pdf);
        arquivo.open(QIODevice::ReadOnly);
        const QByteArray anexo = arquivo.readAll();
        const QByteArray fronteira = "=_" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
        QByteArray mensagem = "From: Oficina <" + QByteArray(kRemetente) + ">\r\nTo: " + destinatario
                              + "\r\nSubject: =?utf-8?B?" + assunto.toUtf8().toBase64() + "?=\r\nMIME-Version: 1.0\r\n"
                              + "Content-Type: multipart/mixed; boundary=\"" + fronteira + "\"\r\n\r\n--" + fronteira
                              + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                              + Base64EmLinhas(corpo.toUtf8()) + "--" + fronteira
                              + "\r\nContent-Type: application/pdf; name=\"OS.pdf\"\r\nContent-Transfer-Encoding: base64\r\n"
                                "Content-Disposition: attachment; filename=\"OS.pdf\"\r\n\r\n"
                              + Base64EmLinhas(anexo) + "--" + fronteira + "--\r\n";
        CURL* curl = curl_easy_init();
        const QByteArray de = '<' + QByteArray(kRemetente) + '>';
        curl_slist* para = curl_slist_append(nullptr, destinatario.constData());
        curl_easy_setopt(curl, CURLOPT_URL, url_.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, de.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, para);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, LerMensagem);
        curl_easy_setopt(curl, CURLOPT_READDATA, &mensagem);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        const CURLcode resultado = curl_easy_perform(curl);
        curl_slist_free_all(para);
        curl_easy_cleanup(curl);
        return resultado == CURLE_OK;
    }

private:
    bench::OrcamentoPuro orcamento_;
    QByteArray url_;
    QString modelo_;
};

// What the peer received, as its message.json tells: the envelope, the subject, the HTML body and
// the PDF attachment's pages and words (its file name is each side's own).
struct Recebido {
    qint64 Bytes = 0;
    bench::TextoPdf Pdf;
    std::uint64_t Soma = 0;
};

Recebido LerRecebido(const QDir& pasta)
{
    Recebido recebido;
    recebido.Bytes = QFile(pasta.filePath(QStringLiteral("message.eml"))).size();
    QFile json(pasta.filePath(QStringLiteral("message.json")));
    if (!json.open(QIODevice::ReadOnly))
        return recebido;
    const QJsonObject mensagem = QJsonDocument::fromJson(json.readAll()).object();
    bench::Soma soma;
    soma.Texto(mensagem.value(QStringLiteral("mail_from")).toString());
    for (const QJsonValue& para : mensagem.value(QStringLiteral("rcpt_tos")).toArray())
        soma.Texto(para.toString());
    soma.Texto(mensagem.value(QStringLiteral("subject")).toString());
    for (const QJsonValue& valor : mensagem.value(QStringLiteral("parts")).toArray()) {
        const QJsonObject parte = valor.toObject();
        const QString tipo = parte.value(QStringLiteral("content_type")).toString();
        const QByteArray conteudo = QByteArray::fromBase64(parte.value(QStringLiteral("payload")).toString().toLatin1());
        soma.Texto(tipo);
        soma.Texto(parte.value(QStringLiteral("disposition")).toString());
        if (tipo == QLatin1String("application/pdf")) {
            const QString anexo = pasta.filePath(QStringLiteral("anexo.pdf"));
            QFile arquivo(anexo);
            arquivo.open(QIODevice::WriteOnly);
            arquivo.write(conteudo);
            arquivo.close();
            recebido.Pdf = bench::LerTextoPdf(anexo);
            soma.Texto(QString::number(recebido.Pdf.Soma, 16));
        } else {
            soma.Texto(std::string_view(conteudo.constData(), static_cast<std::size_t>(conteudo.size())));
        }
    }
    recebido.Soma = soma.Valor();
    return recebido;
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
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
    bench::GravarLogo(path, bench::ParametrosBanco());
    bench::AbrirConexaoGlobal(dir, path, QByteArray());
    CreateGlobalConfig();
    auto empresas = std::make_unique<TEmpresas>();
    empresas->OpenAll();
    SetGlobalEmpresas(std::move(empresas));
    // A station with a page printer: the layout is set up for it and written to PDF.
    SetCatalogoImpressoras([] { return QStringList{QStringLiteral("Laser")}; });
    QStringList erros;
    SetShowExceptionHandler([&](const Exception& e) { erros << e.Message(); });

    TIBDatabase bareDatabase;
    bareDatabase.DatabaseName = path;
    bareDatabase.Params = bench::ParametrosBanco();
    bareDatabase.Open();
    const QString puro = dir.filePath(QStringLiteral("puro.pdf"));
    const QDir pasta(recebidos.path());
    Recebido nosso, doPuro;
    bool enviados = true;
    bool iguais = true;
    bench::Sides sides;
    {
        // The template is the shop's own text, as the program finds it.
        EmailPuro bare(bareDatabase, peer.Port(), GetFileVersionStr(QCoreApplication::applicationFilePath()),
                       ModeloEmailOrdemServicos());
        sides = bench::Alternate(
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
                (ours ? nosso : doPuro) = LerRecebido(pasta);
                iguais = iguais && (ours || nosso.Soma == doPuro.Soma);
                QFile::remove(pasta.filePath(QStringLiteral("message.eml")));
                QFile::remove(pasta.filePath(QStringLiteral("message.json")));
            });
    }
    bareDatabase.Close();
    FreeGlobalEmpresas();
    FreeGlobalConfig();
    FreeGlobalConnection();
    curl_global_cleanup();
    if (!erros.isEmpty() || !enviados || nosso.Bytes < 10000 || doPuro.Bytes < 10000) {
        std::fprintf(stderr, "order-email: a side did not send its message (%s; %lld / %lld bytes)\n",
                     qPrintable(erros.join(u'|')), nosso.Bytes, doPuro.Bytes);
        return 1;
    }
    std::printf("order-email: message bytes ours %lld, bare %lld; attachment ours %d pages %d words, bare %d pages %d words\n",
                nosso.Bytes, doPuro.Bytes, nosso.Pdf.Paginas, nosso.Pdf.Palavras, doPuro.Pdf.Paginas, doPuro.Pdf.Palavras);
    iguais = bench::ConferirSomas("order-email", nosso.Soma, doPuro.Soma) && iguais && nosso.Pdf.Palavras > 0;
    bench::PrintSpread("order-email", sides);
    bench::PrintRatio("order-email", sides);
    return iguais ? 0 : 1;
}
