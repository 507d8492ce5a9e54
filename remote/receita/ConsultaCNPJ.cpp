/*
 * Looks up a company by its CNPJ at a web service and turns the JSON answer into a TDadosCNPJ.
 * Consultar first has Digitos reduce the input to 14 digits, which raises EValidationError before
 * any request is made, then sends one GET. Refusals and unusable answers become ENetError, with a
 * message for the user and a short technical detail; the record is filled only after all the
 * checks. The object keeps just the base address and the timeout, and each query makes its own
 * HTTP client.
 */
#include "remote/receita/ConsultaCNPJ.h"

#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "core/validators/NumDoc.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

const QString TConsultaCNPJ::SettingName = QStringLiteral("ConsultaCNPJ.URL");
const QString TConsultaCNPJ::DefaultBaseUrl = QStringLiteral("https://receitaws.com.br/v1");

namespace {

const QString servico = QStringLiteral("O serviço de consulta de CNPJ");

// Accepts ASCII 0 to 9 only, while QChar::isDigit would also let in digits of other scripts.
// "11.222.333/0001-81" gives "11222333000181".
QString AsciiDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

// Expects the 14 bare digits: "11222333000181" becomes "11.222.333/0001-81".
QString Masked(const QString& cnpj)
{
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(cnpj.mid(0, 2), cnpj.mid(2, 3), cnpj.mid(5, 3), cnpj.mid(8, 4), cnpj.mid(12, 2));
}

// A missing member, or one that is not a JSON string, gives an empty text rather than an error.
QString Text(const QJsonObject& json, const char* name)
{
    return json.value(QLatin1String(name)).toString().trimmed();
}

// The street number as a whole number; anything else ("S/N", "12A", "KM 5") is 0.
int Numero(const QString& text)
{
    // Nine digits at most, so toInt cannot overflow: 999999999 fits an int, but a ten-digit number
    // may not. "0012" gives 12.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    return digits.match(text).hasMatch() ? text.toInt() : 0;
}

[[noreturn]] void InvalidAnswer(const QString& detail)
{
    throw ENetError(servico + QStringLiteral(" deu uma resposta inválida. Tente novamente mais tarde."), detail);
}

// Never returns, so callers may go on as if the status were good.
[[noreturn]] void RaiseStatus(int status, const QString& cnpj)
{
    const QString detail = QStringLiteral("HTTP %1").arg(status);
    if (status == 404)
        throw ENetError(servico + QStringLiteral(" não encontrou o CNPJ %1 (erro 404). Confira o CNPJ e o endereço "
                                                 "do serviço nas configurações.").arg(Masked(cnpj)), detail);
    if (status == 429)
        throw ENetError(servico + QStringLiteral(" recusou a consulta por excesso de consultas seguidas (limite "
                                                 "de uso do serviço). Aguarde um minuto e tente novamente."), detail);
    if (status >= 500)
        throw ENetError(servico + QStringLiteral(" está com problemas (erro %1). Tente novamente mais tarde.")
                                      .arg(status), detail);
    // Reached by the statuses not handled above, such as 403.
    throw ENetError(servico + QStringLiteral(" recusou a consulta (erro %1).").arg(status), detail);
}

}  // namespace

TConsultaCNPJ::TConsultaCNPJ(const QString& baseUrl, int timeoutMs) : baseUrl_(baseUrl.trimmed()), timeoutMs_(timeoutMs)
{
    if (baseUrl_.isEmpty())
        baseUrl_ = DefaultBaseUrl;
    // Consultar adds "/cnpj/" itself, so a base ending in "/v1//" is cut to "/v1" to avoid doubled
    // slashes.
    while (baseUrl_.endsWith(u'/'))
        baseUrl_.chop(1);
}

TConsultaCNPJ TConsultaCNPJ::FromLocalConfig(const TLocalConfig& config)
{
    // A setting that is present but blank also ends up as the default address, through the
    // constructor.
    return TConsultaCNPJ(config.ReadStringDef(SettingName, DefaultBaseUrl));
}

QString TConsultaCNPJ::Digitos(const QString& cnpj)
{
    if (cnpj.trimmed().isEmpty())
        throw EValidationError(QStringLiteral("Informe um CNPJ válido e tente novamente"));
    // Plain or in its mask, nothing else: "11222333000181" or "11.222.333/0001-81".
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Za-z]{2}\\.?[0-9A-Za-z]{3}\\.?[0-9A-Za-z]{3}/?[0-9A-Za-z]{4}-?[0-9]{2}$"));
    // The pattern allows letters in the first twelve positions, but the last two must be digits.
    // It sees the trimmed text, so spaces around the CNPJ are accepted.
    if (!form.match(cnpj.trimmed()).hasMatch() || !TCNPJ::IsValid(cnpj, true))
        throw EValidationError(QStringLiteral("O CNPJ informado é inválido"));
    // Only digits ever reach the address asked; the registry knows no CNPJ with letters yet.
    const QString digits = AsciiDigits(cnpj);
    // Tells apart a well-formed CNPJ that has letters: "12ABC34501DE35" leaves only nine digits
    // and is refused here.
    if (digits.size() != 14)
        throw EValidationError(QStringLiteral("A consulta à Receita Federal aceita apenas CNPJ de 14 dígitos "
                                              "numéricos"));
    return digits;
}

TDadosCNPJ TConsultaCNPJ::Consultar(const QString& cnpj) const
{
    const QString digits = Digitos(cnpj);

    THttpClient client;
    client.SetHeader("Accept", "application/json");
    client.SetUserAgent(QStringLiteral("Oficinex"));
    client.SetConnectTimeout(timeoutMs_);
    client.SetReadTimeout(timeoutMs_);

    THttpResponse response;
    const QString falha = QStringLiteral("Não foi possível consultar o CNPJ na Receita Federal. ");
    // Each error is raised again under its own type with the prefix added, so a caller can still
    // tell an unreachable service from other network errors.
    try {
        response = client.Get(baseUrl_ + QStringLiteral("/cnpj/") + digits);
    } catch (const ENetUnreachable& e) {
        throw ENetUnreachable(falha + e.Message(), e.Detail());
    } catch (const ENetError& e) {
        throw ENetError(falha + e.Message(), e.Detail());
    }

    // Tested before the body is read, so the advice to wait is given even when the body carries an
    // ERROR status of its own.
    if (response.StatusCode == 429)
        RaiseStatus(response.StatusCode, digits);
    // A body that is not JSON raises nothing: the object is empty, `status` is empty too, and the
    // checks below decide by the HTTP code.
    const QJsonDocument document = QJsonDocument::fromJson(response.Body);
    const QJsonObject json = document.object();
    const QString status = Text(json, "status");
    // The service's own refusal ("CNPJ rejeitado pela Receita Federal"...) may come with any HTTP status.
    if (document.isObject() && status.compare(QLatin1String("ERROR"), Qt::CaseInsensitive) == 0) {
        // The text comes from the service, so it is brought to a single line and cut to 200
        // characters before it goes into the message.
        const QString message = Text(json, "message").simplified().left(200);
        throw ENetError(message.isEmpty() ? servico + QStringLiteral(" recusou a consulta.")
                                          : servico + QStringLiteral(" recusou a consulta: %1").arg(message),
                        QStringLiteral("HTTP %1 status ERROR").arg(response.StatusCode));
    }
    // Comes after the ERROR test so that the service's own explanation is preferred: a 404 with
    // status ERROR shows its message, a 404 without one gets the general text.
    if (response.StatusCode != 200)
        RaiseStatus(response.StatusCode, digits);
    if (!document.isObject())
        InvalidAnswer(QStringLiteral("HTTP 200, not a JSON object"));
    if (status.compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0)
        InvalidAnswer(QStringLiteral("HTTP 200, status \"%1\"").arg(status.left(20)));
    // An answer about another company must never fill this one's record.
    const QString answered = AsciiDigits(Text(json, "cnpj"));
    // Digits are compared, so a masked number in the answer still matches. An answer without a
    // "cnpj" is accepted.
    if (!answered.isEmpty() && answered != digits)
        InvalidAnswer(QStringLiteral("HTTP 200, answer for another CNPJ"));

    TDadosCNPJ dados;
    // The number asked for, since the answer may have left it out.
    dados.Cnpj = digits;
    dados.Situacao = Text(json, "situacao");
    // "ATIVA" in any letter case gives true; another situation, or none, gives false.
    dados.Ativa = dados.Situacao.compare(QLatin1String("ativa"), Qt::CaseInsensitive) == 0;
    dados.RazaoSocial = Text(json, "nome");
    dados.Fantasia = Text(json, "fantasia");
    // Keeps the digits alone: "01.310-100" becomes "01310100".
    dados.Cep = AsciiDigits(Text(json, "cep"));
    dados.Logradouro = Text(json, "logradouro");
    dados.Numero = Numero(Text(json, "numero"));
    dados.Complemento = Text(json, "complemento");
    dados.Bairro = Text(json, "bairro");
    dados.Cidade = Text(json, "municipio");
    dados.UF = Text(json, "uf").toUpper();
    dados.Telefone = Text(json, "telefone");
    dados.Email = Text(json, "email");
    return dados;
}
