#pragma once

#include <QString>

// Text of a cheque state ("O" Ok, "E" Em Carteira...); "3" to "7" are the company's own state names
// (ASituacao1 to ASituacao5 of the global parameters). Any other code gives an empty text.
QString GetSituacaoChequeDesc(const QString& code);

// Name of a payment document type ("C" Cheque, "X" Pix...); "*ERRO*" for an unknown code.
QString GetTipoPagamentoDesc(const QString& code);

// True when the text, trimmed of blanks and control characters, is not empty.
bool IsNotBlank(const QString& text);
