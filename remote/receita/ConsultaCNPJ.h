#pragma once

#include "remote/receita/DadosCNPJ.h"

#include <QString>

class TLocalConfig;

// Looks a company up by CNPJ in the public registry web service: GET "<base>/cnpj/<14 digits>",
// JSON answer. The base address is the station setting "ConsultaCNPJ.URL" of vd_config.ini, so a
// shop without internet or a test points elsewhere; blank or missing means the public service.
//
// Consultar raises, and gives no partial result:
// - EValidationError "Informe um CNPJ válido e tente novamente" for a blank number and
//   "O CNPJ informado é inválido" for a wrong one, before any request;
// - ENetError with a Portuguese text for the clerk for HTTP errors (404, 429, 500...), a malformed
//   answer and the service's own error answer; ENetUnreachable when the service cannot be reached.
// Nothing is logged.
class TConsultaCNPJ {
public:
    static const QString SettingName;   // "ConsultaCNPJ.URL"
    static const QString DefaultBaseUrl;
    static constexpr int DefaultTimeoutMs = 10000;

    explicit TConsultaCNPJ(const QString& baseUrl = DefaultBaseUrl, int timeoutMs = DefaultTimeoutMs);
    // The base address read from the station settings.
    static TConsultaCNPJ FromLocalConfig(const TLocalConfig& config);

    const QString& BaseUrl() const { return baseUrl_; }
    int TimeoutMs() const { return timeoutMs_; }

    TDadosCNPJ Consultar(const QString& cnpj) const;

    // The 14 digits of a CNPJ typed with or without its mask; raises EValidationError as Consultar.
    static QString Digitos(const QString& cnpj);

private:
    QString baseUrl_;
    int timeoutMs_;
};
