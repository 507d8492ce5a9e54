/*
 * Turns an eight-digit code into a filled address with one HTTP GET and a JSON parse. LookupCEP
 * checks the code, reads the base address under its mutex, asks the service, and builds a TCepInfo
 * only from a 200 answer that is a JSON object without "erro".
 */
#include "core/cep/LookupCEP.h"

#include "platform/net/HttpClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <mutex>

namespace {

std::mutex baseUrlMutex;
QString baseUrl = QStringLiteral("https://viacep.com.br");

bool IsEightDigits(const QString& cep)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{8}$"));
    return digits.match(cep).hasMatch();
}

}  // namespace

QString CepServiceBaseUrl()
{
    // The copy is made under the lock, so a SetCepServiceBaseUrl on another thread cannot disturb
    // the text the caller goes on to use.
    std::lock_guard lock(baseUrlMutex);
    return baseUrl;
}

void SetCepServiceBaseUrl(const QString& url)
{
    std::lock_guard lock(baseUrlMutex);
    baseUrl = url;
}

ICepInfoPtr LookupCEP(const QString& cep)
{
    // The code becomes part of the address asked: nothing but digits may get there.
    if (!IsEightDigits(cep))
        return nullptr;

    THttpClient client;
    client.SetHeader("Accept", "application/json");
    client.SetHeader("Accept-Charset", "utf-8");
    client.SetHeader("Content-Type", "application/json; charset=utf-8");
    client.SetUserAgent(QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    client.SetFollowRedirects(true);
    client.SetConnectTimeout(30000);
    client.SetReadTimeout(30000);

    const THttpResponse response = client.Get(CepServiceBaseUrl() + QStringLiteral("/ws/") + cep + QStringLiteral("/json"));
    if (response.StatusCode != 200)
        return nullptr;
    const QJsonDocument document = QJsonDocument::fromJson(response.Body);
    const QJsonObject json = document.object();
    // The mere presence of "erro" decides, whatever its value. A body that does not parse gives an
    // empty object here, so isObject() is what rejects it.
    if (!document.isObject() || json.contains(QLatin1String("erro")))
        return nullptr;

    auto info = std::make_shared<TCepInfo>();
    info->SetCep(cep);
    // In this and the next lines a key that is missing or not a string gives an empty text, not an
    // error.
    info->SetLogradouro(json.value(QLatin1String("logradouro")).toString());
    info->SetBairro(json.value(QLatin1String("bairro")).toString());
    info->SetLocalidade(json.value(QLatin1String("localidade")).toString());
    info->SetUF(json.value(QLatin1String("uf")).toString());
    info->SetIbge(json.value(QLatin1String("ibge")).toString());
    info->SetComplemento(json.value(QLatin1String("complemento")).toString());
    return info;
}
