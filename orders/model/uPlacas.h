#pragma once

#include <QString>

// Plates that many clients share: the temporary vehicle of a quote and the fixed plate an edition
// without vehicles gives every order. Checks that tie a plate to one client or account skip them.
inline const QString kPlacaTemporaria = QStringLiteral("XXX9999");
inline const QString kPlacaBalcao = QStringLiteral("QKX4821");

bool IsPlacaCompartilhada(const QString& placa);
