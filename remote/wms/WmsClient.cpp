/*
 * Carries out the warehouse operations as blocking HTTP requests with JSON bodies. A typical call
 * encodes its ids with Segment, has TMapper build the body, passes through Post, Get, Patch,
 * Delete or PostMultipart, and reads the reply's "data" member through DataOf and TMapper. Those
 * verb routines share BuildUrl for the address, Send for the transport and RaiseReplyError for
 * statuses outside 200 to 299. Login takes its own path, to keep the password out of the log. One
 * HTTP client, with its cookies and headers, serves all requests of an instance, and the
 * constructor must have accepted the settings before anything is sent.
 */
#include "remote/wms/WmsClient.h"

#include "core/bundle/Configuration.h"
#include "core/errors/Errors.h"
#include "core/logger/Logger.h"
#include "core/logger/ProgramFolder.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetError.h"
#include "platform/rtl/SysUtils.h"
#include "remote/wms/Mapper.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QMimeDatabase>
#include <QUrl>

namespace {

// Setting names first, then the texts shown to the clerk: kServerDown when no connection is made,
// kOperationFailed when an error reply brings no message, kNoData when a successful reply has no
// usable "data".
const QString kEndPointKey = QStringLiteral("server.end_point");
const QString kApiKeyKey = QStringLiteral("server.api_key");
const QString kServerDown = QStringLiteral("O servidor WMS (Fotos, Separação e Conferência) está fora do ar");
const QString kOperationFailed = QStringLiteral("Ocorreu um erro executando a operação");
const QString kNoData = QStringLiteral("O servidor WMS (Fotos, Separação e Conferência) não retornou os dados esperados");

// Each client writes the same file; the level is the program logger's, so a station that logs
// only errors gets no request lines.
ILoggerPtr CreateWmsLogger()
{
    const TLogLevel level = GetLogger()->GetLevel();
    // With logging off the logger gets no configuration, so wms.log is not set up at all.
    if (level == TLogLevel::Off)
        return std::make_shared<TLogger>();
    IConfigurationPtr configuration = TConfiguration::Create();
    configuration->SetString(QStringLiteral("level"), LogLevelToStr(level));
    configuration->SetString(QStringLiteral("appender"), QStringLiteral("FileAppender"));
    // The file name setting sits under the appender's own name, so "FileAppender" here must match
    // the value given to "appender".
    configuration->SetString(QStringLiteral("appender.FileAppender.FileName"),
                             IncludeTrailingPathDelimiter(ProgramFolder()) + QStringLiteral("wms.log"));
    return std::make_shared<TLogger>(configuration);
}

// Compares ASCII ranges on purpose: QChar::isDigit would also accept digits of other scripts,
// which are not valid in "%XX".
bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Percent-encodes what may not stand in a URL's path or query; "%XX" already there is kept.
QString EncodeUrlTail(const QString& tail)
{
    // The characters besides letters and digits that pass unchanged. "#" is absent, so it becomes
    // "%23" and cannot cut the address short as a fragment.
    static const QByteArray allowed = "-._~!$&'()*+,;=:@/?";
    QString out;
    for (qsizetype i = 0; i < tail.size(); ++i) {
        const QChar c = tail.at(i);
        // Keeps the escapes Segment has already made; encoding them again would turn "%2F" into
        // "%252F". The length test comes before both look-aheads, so a "%" near the end is simply
        // encoded: "100%" becomes "100%25", and "%zz" becomes "%25zz".
        if (c == u'%' && i + 2 < tail.size() && IsHexDigit(tail.at(i + 1)) && IsHexDigit(tail.at(i + 2))) {
            out += c;
            continue;
        }
        // The limit of 128 is needed because isLetterOrNumber is also true for letters such as
        // "ç", which must be sent as "%C3%A7". It also makes the narrowing to char lossless.
        if (c.unicode() < 128 && (c.isLetterOrNumber() || allowed.contains(char(c.unicode())))) {
            out += c;
            continue;
        }
        // A character outside the basic plane takes two QChars. Both halves must be encoded
        // together, since neither alone has a valid UTF-8 form; the extra ++i skips the second
        // half.
        if (c.isHighSurrogate() && i + 1 < tail.size()) {
            out += QString::fromLatin1(QUrl::toPercentEncoding(tail.mid(i, 2)));
            ++i;
            continue;
        }
        out += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
    }
    return out;
}

// Gives one element of an error's "detail" list as a line of text. Objects and arrays are shown as
// compact JSON, and null gives an empty line.
QString DetailText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // The number is wrapped in a throwaway object so that TMapper::Text applies its whole-number
    // rule: 5 shows as "5".
    if (value.isDouble())
        return TMapper::Text(QJsonObject{{QStringLiteral("v"), value}}, QStringLiteral("v"));
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return QString();
}

QByteArray JsonBytes(const QJsonObject& json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

}  // namespace

// What Send hands back for any HTTP status. The body stays as raw bytes because RaiseReplyError
// parses it, while the verb routines turn it into text.
struct TWmsClient::TReply {
    int status = 0;
    QByteArray mediaType;
    QByteArray body;
};

IWmsClientPtr TWmsClient::Create(const IConfigurationPtr& settings)
{
    return std::make_shared<TWmsClient>(settings);
}

// The checks run before the HTTP client is built, so a client with no address or key is never
// handed out: the constructor raises instead. settings_ and logger_ are set up in the initializer
// list because CheckEndPoint uses both.
TWmsClient::TWmsClient(const IConfigurationPtr& settings)
    : settings_(TConfiguration::Create()), logger_(CreateWmsLogger())
{
    // The client fills a configuration object of its own. A null pointer just skips the copying
    // and leaves the checks below to decide.
    if (settings)
        settings_->AssignText(*settings);
    CheckEndPoint();
    endPoint_ = settings_->GetString(kEndPointKey);
    // BuildUrl and Login add their own "/", so one trailing slash is cut: "host/" becomes "host"
    // and then "host/api/v1/orders", not "host//api/v1/orders".
    if (endPoint_.endsWith(u'/'))
        endPoint_.chop(1);
    if (!settings_->Contains(kApiKeyKey) || settings_->GetString(kApiKeyKey).isEmpty())
        throw EValidationError(QStringLiteral("O token de acesso (api_key), não foi informado. Verifique e tente novamente"));

    http_ = std::make_unique<THttpClient>();
    // Cookies the server sets go along with later requests of this instance. Redirects are not
    // followed, so a 3xx reply reaches the verb routines as a status outside 200 to 299 and is
    // raised as an error.
    http_->SetKeepCookies(true);
    http_->SetFollowRedirects(false);
    http_->SetUserAgent(QStringLiteral("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0"));
    // Set once on the HTTP client and carried by the requests that follow. Send has to put it back
    // whenever it clears the headers.
    http_->SetHeader("x-api-key", settings_->GetString(kApiKeyKey).toUtf8());
    http_->SetConnectTimeout(3000);
    // The setting is multiplied by 1000 for the client: the default 30 becomes 30000, ten times
    // the connect limit above.
    http_->SetReadTimeout(settings_->GetInteger(QStringLiteral("server.read_timeout"), 30) * 1000);
    // This key starts with "webserver.", unlike the "server." keys above. When it is absent, TLS
    // is on.
    http_->SetTlsEnabled(settings_->GetBoolean(QStringLiteral("webserver.ssl.enabled"), true));
}

// Defined here, where THttpClient is a complete type, because the unique_ptr needs that to delete
// it.
TWmsClient::~TWmsClient() = default;

// A missing and an empty setting count the same. The constructor calls this before it reads the
// address, and Login calls it again before its request.
void TWmsClient::CheckEndPoint() const
{
    if (settings_->Contains(kEndPointKey) && !settings_->GetString(kEndPointKey).isEmpty())
        return;
    logger_->Debug(QStringLiteral("Erro: ApiEndPoint não informado"));
    throw EValidationError(QStringLiteral("Informe um endereço web válido nas configurações do sistema e tente novamente"));
}

// Encodes a single path or query part, including the separators: order number "12/A" becomes
// "12%2FA" and stays one path segment. BuildUrl keeps these escapes as they are.
QString TWmsClient::Segment(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Since both sides are encoded, a ";" or "&" inside a value cannot be mistaken for a separator by
// BuildUrl: "a;b" goes out as "a%3Bb".
QString TWmsClient::QueryPair(const QString& name, const QString& value)
{
    return Segment(name) + u'=' + Segment(value);
}

// Takes a path without a leading slash and a query without "?".
QString TWmsClient::BuildUrl(const QString& path, const QString& query) const
{
    QString tail = path;
    QString pairs = query;
    // A caller may separate pairs with ";": "x=1;y=2" becomes "x=1&y=2". The replacement touches
    // raw semicolons only, so one that belongs to a value must be encoded beforehand, as QueryPair
    // does.
    pairs.replace(u';', u'&');
    if (!pairs.isEmpty())
        tail += u'?' + pairs;
    return endPoint_ + u'/' + EncodeUrlTail(tail);
}

// Picks one of three forms: a file name makes a multipart upload, for which method and body are
// ignored; a non-null body is sent with its content type; otherwise the request has no body. The
// test is on the pointer, so Post with an empty text still takes the second form. Any HTTP status
// is returned, not raised: callers must check it.
TWmsClient::TReply TWmsClient::Send(const QByteArray& method, const QString& url, const QByteArray* body,
                                    const QByteArray& contentType, const QString& fileName)
{
    THttpResponse response;
    try {
        if (!fileName.isEmpty()) {
            // The key is read again: an upload sends the one the settings hold now.
            http_->ClearHeaders();
            // ClearHeaders has just dropped the key, so it must be set again before the upload;
            // without it this request and the later ones on the same client would go out without a
            // key.
            http_->SetHeader("x-api-key", settings_->GetString(kApiKeyKey).toUtf8());
            // MatchExtension judges by the file name alone, without reading the file. An unknown
            // extension gives "application/octet-stream".
            const QString type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
            response = http_->PostFile(url, THttpFilePart{"file", fileName, type.toUtf8()});
        } else if (body) {
            response = http_->Send(method, url, *body, contentType);
        } else {
            response = method == "GET" ? http_->Get(url) : http_->Send(method, url, QByteArray(), QByteArray());
        }
    } catch (const ENetUnreachable&) {
        throw Exception(kServerDown);
    }
    // Reached for error statuses too. Only an unreachable server is turned into the clerk's text
    // above; other exceptions pass through unchanged.
    return TReply{response.StatusCode, response.MediaType(), response.Body};
}

// Never returns: every path ends in a throw, so callers need no return after it. The text is the
// server's "message", or else the fallback, followed by "detail". With message "Erro" and detail
// ["a","b"] it reads "Erro\r\na\r\nb\r\n".
void TWmsClient::RaiseReplyError(const TReply& reply, TErrorKinds kinds, const QString& fallback) const
{
    QString text = fallback;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    // The body is used only when it is declared as JSON and parses as an object. Something like an
    // HTML error page leaves the fallback text.
    if (!reply.body.isEmpty() && reply.mediaType == "application/json" && document.isObject()) {
        const QJsonObject json = document.object();
        // A reply without a message keeps the routine's own text: the clerk never sees an empty box.
        if (const QString message = json.value(QStringLiteral("message")).toString(); !message.isEmpty())
            text = message;
        // A list puts each element on its own line and a string adds one line; a detail of another
        // type is left out.
        const QJsonValue detail = json.value(QStringLiteral("detail"));
        if (detail.isArray()) {
            text += QStringLiteral("\r\n");
            for (const QJsonValue& element : detail.toArray())
                text += DetailText(element) + QStringLiteral("\r\n");
        } else if (detail.isString()) {
            text += QStringLiteral("\r\n") + detail.toString();
        }
    }
    // Only Post asks for the typed exceptions, which let callers tell a refused operation (422)
    // from a missing record (404). Other statuses, and all errors of the General kind, end in the
    // plain Exception below.
    if (kinds == TErrorKinds::Post) {
        switch (reply.status) {
        case 422:
            throw EInvalidOperation(text);
        case 400:
            throw EArgumentException(text);
        case 401:
        case 403:
            throw ESecurityError(text);
        case 404:
            throw ERecNotFoundError(text);
        default:
            break;
        }
    }
    throw Exception(text);
}

// Returns the reply body unparsed: creating calls pass it to DataOf, while action calls such as
// LockOrder ignore it. Errors come as the typed exceptions of RaiseReplyError.
QString TWmsClient::Post(const QString& path, const QString& query, const QString& body)
{
    const QString url = BuildUrl(path, query);
    logger_->Debug(QStringLiteral("Realizando requisição POST em: %s, conteúdo: %s"), {url, body});
    const QByteArray bytes = body.toUtf8();
    const TReply reply = Send("POST", url, &bytes, "application/json", {});
    if (reply.status < 200 || reply.status > 299)
        RaiseReplyError(reply, TErrorKinds::Post, kOperationFailed);
    return QString::fromUtf8(reply.body);
}

// Errors are raised with the General kind, so a 404 here is a plain Exception, unlike in Post.
QString TWmsClient::Get(const QString& path, const QString& query)
{
    const QString url = BuildUrl(path, query);
    logger_->Debug(QStringLiteral("Realizando requisição GET em: %s"), {url});
    const TReply reply = Send("GET", url, nullptr, {}, {});
    if (reply.status < 200 || reply.status > 299)
        RaiseReplyError(reply, TErrorKinds::General, kOperationFailed);
    return QString::fromUtf8(reply.body);
}

// Success is the only way to return, and the result is then true; a failure leaves as an
// exception.
bool TWmsClient::Delete(const QString& path, const QString& query)
{
    const QString url = BuildUrl(path, query);
    logger_->Debug(QStringLiteral("Realizando requisição DELETE em: %s"), {url});
    // Covers both the sending and the status check, so an unreachable server and an error reply
    // are logged alike. The bare "throw" passes on the original exception with its type.
    try {
        const TReply reply = Send("DELETE", url, nullptr, {}, {});
        if (reply.status < 200 || reply.status > 299)
            RaiseReplyError(reply, TErrorKinds::General, kOperationFailed);
    } catch (const Exception& e) {
        logger_->Debug(QStringLiteral("Erro ao executar DELETE: %s"), {e.Message()});
        throw;
    } catch (const std::exception& e) {
        logger_->Debug(QStringLiteral("Erro ao executar DELETE: %s"), {QString::fromUtf8(e.what())});
        throw;
    }
    return true;
}

// Works as Post does, but with the General error kind and a fallback text of its own.
QString TWmsClient::Patch(const QString& path, const QString& query, const QString& body)
{
    const QString url = BuildUrl(path, query);
    logger_->Debug(QStringLiteral("Realizando requisição PATCH em: %s, conteúdo: %s"), {url, body});
    const QByteArray bytes = body.toUtf8();
    const TReply reply = Send("PATCH", url, &bytes, "application/json", {});
    if (reply.status < 200 || reply.status > 299)
        RaiseReplyError(reply, TErrorKinds::General, QStringLiteral("Ocorreu um erro executando a operação PATCH"));
    return QString::fromUtf8(reply.body);
}

QString TWmsClient::PostMultipart(const QString& path, const QString& query, const QString& fileName)
{
    // Tested before anything is logged or sent. A missing path and a folder both give an empty
    // text and no request, so an empty result does not prove that an upload took place.
    if (!QFileInfo(fileName).isFile())
        return QString();
    const QString url = BuildUrl(path, query);
    logger_->Debug(QStringLiteral("Realizando requisição Post em: %s, conteúdo: multipart/form-data"), {url});
    // The body pointer stays null because the file name alone makes Send choose the multipart
    // form.
    const TReply reply = Send("POST", url, nullptr, {}, fileName);
    if (reply.status < 200 || reply.status > 299)
        RaiseReplyError(reply, TErrorKinds::General, kOperationFailed);
    return QString::fromUtf8(reply.body);
}

// Judges a login reply by its content, not by the HTTP status. It either returns true or raises.
bool TWmsClient::CheckReply(const QJsonDocument& reply)
{
    if (!reply.isObject())
        throw Exception(QStringLiteral("O servidor de atualizações não retornou os dados esperados"));
    const QJsonObject json = reply.object();
    // A missing statusCode or a 0 means success. {"statusCode":401,"message":"x"} raises with code
    // 401 and text "x".
    if (json.contains(QStringLiteral("statusCode")) && json.value(QStringLiteral("statusCode")).toInt() != 0)
        throw Exception(Format(QStringLiteral("Ocorreu um erro tentando realizar operação: \r\nCódigo: %d \r\nMensagem: %s"),
                               {json.value(QStringLiteral("statusCode")).toInt(), TMapper::Text(json, QStringLiteral("message"))}));
    const QJsonValue data = json.value(QStringLiteral("data"));
    if (data.isArray() && data.toArray().isEmpty())
        throw Exception(QStringLiteral("A lista de objetos retornou vazio"));
    return true;
}

// Malformed JSON gives a null document, whose object() is empty, so it ends in the same error as a
// missing or null "data". The value is returned untyped because callers expect either an object or
// an array; toObject or toArray on the wrong kind gives an empty one.
QJsonValue TWmsClient::DataOf(const QString& replyBody) const
{
    const QJsonDocument document = QJsonDocument::fromJson(replyBody.toUtf8());
    const QJsonValue data = document.object().value(QStringLiteral("data"));
    if (!document.isObject() || data.isUndefined() || data.isNull())
        throw Exception(kNoData);
    return data;
}

// Calls the HTTP client directly because Post would write the body to the log. Send and
// RaiseReplyError are therefore not involved, and the reply goes to CheckReply instead. The tokens
// are only returned: this client does not keep them, and its other requests still rely on the
// x-api-key header.
TWmsLoginResponse TWmsClient::Login(const TWmsLoginRequest& request)
{
    CheckEndPoint();
    const QString url = endPoint_ + QStringLiteral("/api/v1/login");
    // The body holds the password: only the address is logged.
    logger_->Debug(QStringLiteral("Realizando requisição POST em: %s"), {url});
    const QByteArray body = JsonBytes(TMapper::LoginRequestToJson(request));
    const THttpResponse response = http_->Send("POST", url, body, "application/json");
    const QJsonDocument reply = QJsonDocument::fromJson(response.Body);
    CheckReply(reply);
    return TMapper::LoginResponseFromJson(reply.object().value(QStringLiteral("data")).toObject());
}

TWmsCreateProductResponse TWmsClient::CreateProduct(const TWmsCreateProductRequest& request)
{
    const QString reply = Post(QStringLiteral("api/v1/products"), {},
                               QString::fromUtf8(JsonBytes(TMapper::CreateProductRequestToJson(request))));
    // Runs after the server has reported success, so an exception raised while reading the reply
    // does not mean that the product was not created.
    return TMapper::ProductFromJson(DataOf(reply).toObject());
}

// Only the members set in the request are sent. The server's reply is not read, so the caller must
// fetch the product to see its new state.
void TWmsClient::UpdateProduct(const QString& id, const TWmsUpdateProductRequest& request)
{
    Patch(QStringLiteral("api/v1/products/") + Segment(id), {},
          QString::fromUtf8(JsonBytes(TMapper::UpdateProductRequestToJson(request))));
}

void TWmsClient::DeleteProduct(const QString& id)
{
    Delete(QStringLiteral("api/v1/products/") + Segment(id), {});
}

TWmsProduct TWmsClient::GetProduct(const QString& id)
{
    return TMapper::ProductFromJson(DataOf(Get(QStringLiteral("api/v1/products/") + Segment(id), {})).toObject());
}

// No filter or page is sent, so the result is what the server returns by default. One product with
// an unreadable time stamp fails the whole list.
TWmsProducts TWmsClient::GetProducts()
{
    return TMapper::ProductsFromJson(DataOf(Get(QStringLiteral("api/v1/products"), {})).toArray());
}

// Shared by the three look-ups, which differ only in the query name. It reads "data" itself
// instead of calling DataOf, so that a reply without data raises the not-found error and not the
// general one. When several products match, the first in the server's order is taken.
TWmsProduct TWmsClient::FindProduct(const QString& name, const QString& value)
{
    const QString reply = Get(QStringLiteral("api/v1/products"), QueryPair(name, value));
    const QJsonValue data = QJsonDocument::fromJson(reply.toUtf8()).object().value(QStringLiteral("data"));
    if (!data.isArray() || data.toArray().isEmpty())
        throw ERecNotFoundError(QStringLiteral("Produto não encontrado"));
    return TMapper::ProductFromJson(data.toArray().first().toObject());
}

TWmsProduct TWmsClient::GetProductBySku(const QString& sku)
{
    return FindProduct(QStringLiteral("sku"), sku);
}

TWmsProduct TWmsClient::GetProductByPartNumber(const QString& partNumber)
{
    return FindProduct(QStringLiteral("partNumber"), partNumber);
}

TWmsProduct TWmsClient::GetProductByGtin14(const QString& gtin14)
{
    return FindProduct(QStringLiteral("gtin14"), gtin14);
}

void TWmsClient::GetProductImage(const QString& productId, int index, bool withWidth, const QString& format, int width,
                                 QJsonObject& data)
{
    QString query = QueryPair(QStringLiteral("format"), format);
    // The width is sent only on request: format "jpg" with width 200 gives "format=jpg&width=200",
    // and without withWidth the value of width is ignored.
    if (withWidth)
        query += u'&' + QueryPair(QStringLiteral("width"), QString::number(width));
    const QString reply = Get(QStringLiteral("api/v1/products/%1/images/%2").arg(Segment(productId)).arg(index), query);
    // Assigned last, so if the request or DataOf raises, the caller's object keeps its old
    // content.
    data = DataOf(reply).toObject();
}

void TWmsClient::CreateOrder(const TWmsCreateOrderRequest& request, QString& id)
{
    const QString reply = Post(QStringLiteral("api/v1/orders"), {},
                               QString::fromUtf8(JsonBytes(TMapper::CreateOrderRequestToJson(request))));
    // id is written only after the server has accepted the order; on an exception it keeps its
    // former value. A reply whose data has no "id" gives an empty text.
    id = TMapper::Text(DataOf(reply).toObject(), QStringLiteral("id"));
}

void TWmsClient::DeleteOrder(const QString& id)
{
    Delete(QStringLiteral("api/v1/orders/") + Segment(id), {});
}

TWmsGetOrdersResponse TWmsClient::GetOrders()
{
    return TMapper::OrdersFromJson(DataOf(Get(QStringLiteral("api/v1/orders"), {})).toArray());
}

TWmsOrder TWmsClient::GetOrder(const QString& id)
{
    return TMapper::OrderFromJson(DataOf(Get(QStringLiteral("api/v1/orders/") + Segment(id), {})).toObject());
}

// The number is encoded as one segment, so a number holding "/" does not change the path.
TWmsOrder TWmsClient::GetOrderByNumber(const QString& number)
{
    return TMapper::OrderFromJson(DataOf(Get(QStringLiteral("api/v1/orders/by-number/") + Segment(number), {})).toObject());
}

void TWmsClient::UpdateOrder(const QString& id, const TWmsUpdateOrderRequest& request)
{
    Patch(QStringLiteral("api/v1/orders/") + Segment(id), {},
          QString::fromUtf8(JsonBytes(TMapper::UpdateOrderRequestToJson(request))));
}

void TWmsClient::UpdateOrderByNumber(const QString& number, const TWmsUpdateOrderRequest& request)
{
    Patch(QStringLiteral("api/v1/orders/by-number/") + Segment(number), {},
          QString::fromUtf8(JsonBytes(TMapper::UpdateOrderRequestToJson(request))));
}

// Sends a POST with an empty body; the action is in the path. As with the other order actions
// below, the typed errors of Post apply, for example ERecNotFoundError for a 404 and
// EInvalidOperation for a 422.
void TWmsClient::LockOrder(const QString& id)
{
    Post(QStringLiteral("api/v1/orders/%1/lock").arg(Segment(id)), {}, {});
}

void TWmsClient::LockOrderByNumber(const QString& number)
{
    Post(QStringLiteral("api/v1/orders/by-number/%1/lock").arg(Segment(number)), {}, {});
}

void TWmsClient::UnlockOrder(const QString& id)
{
    Post(QStringLiteral("api/v1/orders/%1/unlock").arg(Segment(id)), {}, {});
}

void TWmsClient::UnlockOrderByNumber(const QString& number)
{
    Post(QStringLiteral("api/v1/orders/by-number/%1/unlock").arg(Segment(number)), {}, {});
}

void TWmsClient::CancelOrder(const QString& id)
{
    Post(QStringLiteral("api/v1/orders/%1/cancel").arg(Segment(id)), {}, {});
}

void TWmsClient::CancelOrderByNumber(const QString& number)
{
    Post(QStringLiteral("api/v1/orders/by-number/%1/cancel").arg(Segment(number)), {}, {});
}

// Of the reply only the new checking's id is kept; use GetOrderChecking for the rest of the
// record.
TWmsCreateOrderCheckingResponse TWmsClient::CreateOrderChecking(const TWmsCreateOrderCheckingRequest& request)
{
    const QString reply = Post(QStringLiteral("api/v1/order-checkings"), {},
                               QString::fromUtf8(JsonBytes(TMapper::CreateOrderCheckingRequestToJson(request))));
    return TWmsCreateOrderCheckingResponse{TMapper::Text(DataOf(reply).toObject(), QStringLiteral("id"))};
}

// The query is passed on as the caller wrote it, with ";" or "&" between pairs. Values holding
// such characters must already be percent-encoded, or BuildUrl will treat them as separators.
TWmsGetOrdersCheckingsResponse TWmsClient::GetOrderCheckings(const QString& query)
{
    return TMapper::OrderCheckingsFromJson(DataOf(Get(QStringLiteral("api/v1/orders-checkings"), query)).toArray());
}

TWmsOrderChecking TWmsClient::GetOrderChecking(const QString& id)
{
    return TMapper::OrderCheckingFromJson(DataOf(Get(QStringLiteral("api/v1/order-checkings/") + Segment(id), {})).toObject());
}

void TWmsClient::StartOrderChecking(const QString& id)
{
    Post(QStringLiteral("api/v1/order-checkings/%1/start").arg(Segment(id)), {}, {});
}

void TWmsClient::CancelOrderChecking(const QString& id)
{
    Post(QStringLiteral("api/v1/order-checkings/%1/cancel").arg(Segment(id)), {}, {});
}

void TWmsClient::RestartOrderChecking(const QString& id)
{
    Post(QStringLiteral("api/v1/order-checkings/%1/restart").arg(Segment(id)), {}, {});
}

void TWmsClient::RestartOrderCheckingItem(const QString& id, const QString& itemId)
{
    // Both ids go into a single arg call, which replaces the markers in one pass. An escape such
    // as "%20" inside the first id is therefore not taken for a marker when the second is
    // inserted.
    Post(QStringLiteral("api/v1/order-checkings/%1/items/%2/restart").arg(Segment(id), Segment(itemId)), {}, {});
}

// The quantity travels in the query string and the body stays empty.
void TWmsClient::CheckOrderCheckingItem(const QString& id, const QString& itemId, double checkedQuantity)
{
    Post(QStringLiteral("api/v1/order-checkings/%1/items/%2/check").arg(Segment(id), Segment(itemId)),
         QueryPair(QStringLiteral("checkedQuantity"), FloatToStr(checkedQuantity)), {});
}

void TWmsClient::FinishOrderChecking(const QString& id)
{
    Post(QStringLiteral("api/v1/order-checkings/%1/finish").arg(Segment(id)), {}, {});
}

// An empty list sends nothing, and files after the seventh are ignored. The uploads run one after
// another, so an error stops the loop and leaves the photos already sent on the server.
void TWmsClient::UploadProductImages(const QString& productId, const QStringList& files)
{
    // Numbered by position in the list, so a missing second file leaves photo 2 alone.
    for (int position = 1; position <= std::min<int>(7, files.size()); ++position)
        UploadProductImage(productId, files.at(position - 1), position);
}

// The result of PostMultipart is dropped, so the caller is not told whether the file was sent or
// skipped as missing.
void TWmsClient::UploadProductImage(const QString& productId, const QString& fileName, int index)
{
    PostMultipart(QStringLiteral("api/v1/products/%1/images/%2").arg(Segment(productId)).arg(index), {}, fileName);
}

void TWmsClient::DeleteProductImage(const QString& productId, int index)
{
    Delete(QStringLiteral("api/v1/products/%1/images/%2").arg(Segment(productId)).arg(index), {});
}

// One request without an index covers the product's photos together, instead of one
// DeleteProductImage call per position.
void TWmsClient::DeleteProductImages(const QString& productId)
{
    Delete(QStringLiteral("api/v1/products/%1/images").arg(Segment(productId)), {});
}

// Sent as a GET although it changes the server's photos, so errors come as a plain Exception and
// not as Post's typed ones. The reply is not read.
void TWmsClient::RenameProductImage(const QString& productId, int fromIndex, int toIndex)
{
    Get(QStringLiteral("api/v1/products/%1/images/rename/%2/%3").arg(Segment(productId)).arg(fromIndex).arg(toIndex), {});
}
