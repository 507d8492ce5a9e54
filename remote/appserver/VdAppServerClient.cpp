/*
 * Asks a store's application server for the stock of one product over HTTP and turns its JSON
 * reply into a TEstoqueSimplificado. The constructor copies the settings and prepares the HTTP
 * client once; each GetEstoque then builds the address, sends the request and judges the reply in
 * three steps: HTTP status, JSON shape, and the code the server puts in the body. Each of these
 * failures is logged and raised as an exception with a text for the user.
 */
#include "remote/appserver/VdAppServerClient.h"

#include "core/bundle/Configuration.h"
#include "core/errors/Errors.h"
#include "core/json/JSONUtils.h"
#include "core/logger/Logger.h"
#include "platform/net/HttpClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

const QString kEndPoint = QStringLiteral("server.end_point");

// The text is trimmed before it is converted: " 5000 " gives 5000, while "5s" or an empty text
// gives 30000. A 0 is a number and is passed on as it stands.
int Milliseconds(const IConfiguration& settings, const QString& key)
{
    bool ok = false;
    const int value = settings.GetString(key, QStringLiteral("30000")).trimmed().toInt(&ok);
    return ok ? value : 30000;
}

// The fallback stands in only for a key that is absent; a key that is present supplies its own
// text.
QString Setting(const IConfiguration& settings, const QString& key, const QString& fallback)
{
    return settings.Contains(key) ? settings.GetString(key) : fallback;
}

QVariant Member(const QJsonObject& data, const QString& name)
{
    return JSONToVariant(data.value(name));
}

}  // namespace

TVdAppServerClient::TVdAppServerClient(const IConfigurationPtr& settings)
    : settings_(TConfiguration::Create()), http_(std::make_unique<THttpClient>())
{
    // The client keeps its own copy, and with null settings nothing is copied and the defaults
    // below apply.
    if (settings)
        settings_->AssignText(*settings);
    const IConfiguration& s = *settings_;
    http_->SetTlsEnabled(s.GetBoolean(QStringLiteral("ssl.enabled"), true));
    http_->SetHeader("Accept", "application/json");
    http_->SetUserAgent(QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    http_->SetHeader("Content-Type",
                     Setting(s, QStringLiteral("webserver.request.content_type"), QStringLiteral("application/json")).toUtf8());
    http_->SetHeader("Content-Encoding",
                     Setting(s, QStringLiteral("webserver.request.content_encoding"), QStringLiteral("UTF-8")).toUtf8());
    http_->SetHeader("Accept-Charset",
                     Setting(s, QStringLiteral("webserver.request.charset"), QStringLiteral("UTF-8")).toUtf8());
    http_->SetFollowRedirects(true);
    // The comparison is exact: "basic" in small letters leaves the login off.
    basicAuth_ = s.GetString(QStringLiteral("webserver.auth.type"), QString()) == QStringLiteral("BASIC");
    if (basicAuth_)
        http_->SetBasicAuth(s.GetString(QStringLiteral("webserver.auth.username"), QString()),
                            s.GetString(QStringLiteral("webserver.auth.password"), QString()));
    readTimeout_ = Milliseconds(s, QStringLiteral("webserver.request.read_timeout"));
    connectTimeout_ = Milliseconds(s, QStringLiteral("webserver.request.connect_timeout"));
    http_->SetReadTimeout(readTimeout_);
    http_->SetConnectTimeout(connectTimeout_);
    apiVersion_ = Setting(s, QStringLiteral("server.api_version"), QStringLiteral("v1"));
    GetLogger()->Debug(QStringLiteral("Client criado com sucesso"));
}

TVdAppServerClient::~TVdAppServerClient() = default;

// Code "ab/1" with kind "F" and version v1 gives /api/v1/lojas/1/estoque/AB%2F1?tipo=F and the
// fixed parameters after it. Encoding keeps a '/' or '&' in a code from changing the address. The
// four values go into a single arg call because encoded text such as "%2F" would be taken for a
// place marker by a later one.
QString TVdAppServerClient::UrlEstoque(const QString& codigo, const QString& tipo) const
{
    QString base = settings_->GetString(kEndPoint, QString());
    // The path below starts with its own '/', so one at the end of the setting would double it.
    if (base.endsWith(u'/'))
        base.chop(1);
    // Each server answers for its own store as store 1.
    return base + QStringLiteral("/api/%1/lojas/%2/estoque/%3?tipo=%4&formato=simplificado&filtros=apenasDispVenda")
                      .arg(apiVersion_, QStringLiteral("1"),
                           QString::fromLatin1(QUrl::toPercentEncoding(codigo.toUpper())),
                           QString::fromLatin1(QUrl::toPercentEncoding(tipo)));
}

void TVdAppServerClient::GetEstoque(const QString& codigo, const QString& tipo, TEstoqueSimplificado& estoque)
{
    ILoggerPtr log = GetLogger();
    log->Debug(QStringLiteral("Consultando o estoque da loja"));
    if (!settings_->Contains(kEndPoint)) {
        log->Error(QStringLiteral("Erro: ApiEndPoint não informado"));
        throw EValidationError(QStringLiteral("Informe um endereço web válido nas configurações do sistema e tente novamente"));
    }
    const QString url = UrlEstoque(codigo, tipo);
    log->Debug(QStringLiteral("Realizando requisição GET em: %1").arg(url));
    const THttpResponse reply = http_->Get(url);
    const QString body = QString::fromUtf8(reply.Body);
    log->Debug(QStringLiteral("Resultado da requisição: (%1) %2").arg(reply.StatusCode).arg(body));
    // Redirects are followed by the HTTP client, so a status outside 200 to 299 that still arrives
    // here counts as a failure.
    if (reply.StatusCode < 200 || reply.StatusCode > 299) {
        const QString reason = QString::fromUtf8(reply.ReasonPhrase);
        log->Error(QStringLiteral("Erro: %1-%2").arg(reply.StatusCode).arg(reason));
        throw EOperationError(QStringLiteral("O Servidor retornou o seguinte erro: %1-%2").arg(reply.StatusCode).arg(reason));
    }

    QJsonParseError parseError;
    // Parses the raw bytes; body serves only the log. An empty reply is a parse error and is
    // refused too.
    const QJsonDocument document = QJsonDocument::fromJson(reply.Body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        log->Error(QStringLiteral("O servidor não retornou os dados esperados: %1").arg(body));
        throw EOperationError(QStringLiteral("O servidor não retornou os dados esperados"));
    }
    const QJsonObject root = document.object();
    // Cleared only now, so the failures above leave the caller's values as they were. A reply
    // without a "data" object gives empty values and zero quantities.
    estoque = TEstoqueSimplificado();
    if (root.value(QStringLiteral("data")).isObject()) {
        const QJsonObject data = root.value(QStringLiteral("data")).toObject();
        estoque.precoVendaVarejoAP = Member(data, QStringLiteral("precoVendaVarejoAP"));
        estoque.dtUltAtlzPreco = Member(data, QStringLiteral("dtUltAtlzPreco"));
        estoque.dtUltCompra = Member(data, QStringLiteral("dtUltCompra"));
        // A quantity that is missing or sent as text, such as "5", reads as 0.
        estoque.disp = data.value(QStringLiteral("disp")).toDouble(0);
        estoque.reser = data.value(QStringLiteral("reser")).toDouble(0);
        estoque.bloq = data.value(QStringLiteral("bloq")).toDouble(0);
    }
    // A successful HTTP status can still carry an error. The code may come as text or number, but
    // only the text "000" means success: a number 0 becomes "0" and raises. A reply with no code
    // is accepted.
    if (root.contains(QStringLiteral("code"))) {
        const QString code = root.value(QStringLiteral("code")).toVariant().toString();
        if (code != QStringLiteral("000")) {
            const QString msg = root.value(QStringLiteral("msg")).toVariant().toString();
            log->Error(QStringLiteral("Erro: %1: %2").arg(code, msg));
            throw EOperationError(
                QStringLiteral("O servidor retornou a(s) seguinte(s) mensagem(ns) de erro: \r\n%1: %2").arg(code, msg));
        }
    }
}
