/*
 * Builds the not-found sentence in one pass, so a "%2" inside what stays text.
 */
#include "core/errors/Errors.h"

ERecNotFoundError::ERecNotFoundError(const QString& what, const QString& key)
    : EAplicacaoLocalError(QStringLiteral("%1 não cadastrado(a) (%2)").arg(what, key))
{
}
