#pragma once

#include <QString>

#include "core/cep/CepInfo.h"

// Asks the public postal-code service for the address of a CEP of exactly eight digits.
// Returns nullptr for a code the service does not know ("erro" in the answer, or an answer other
// than 200) and, without asking, for anything but eight digits. A server that cannot be reached
// or stops answering raises ENetError.
ICepInfoPtr LookupCEP(const QString& cep);

// Base address of the postal-code service; "<base>/ws/<cep>/json" is asked.
QString CepServiceBaseUrl();
void SetCepServiceBaseUrl(const QString& url);
