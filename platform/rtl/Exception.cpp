/*
 * Implements the root exception and the helpers that raise or wrap errors. The message is kept
 * twice, as a QString and as UTF-8 bytes, so that what can return a pointer without converting or
 * allocating.
 */
#include "platform/rtl/Exception.h"

#include <new>

Exception::Exception(const QString& message)
    : message_(message), utf8_(message.toUtf8())
{
}

Exception::~Exception() = default;

namespace {

QString UnexpectedMessage(const std::exception& cause)
{
    if (dynamic_cast<const std::bad_alloc*>(&cause))
        return QStringLiteral("Memória insuficiente: a operação não foi concluída.");
    return QStringLiteral("Ocorreu um erro inesperado: a operação não foi concluída.");
}

}  // namespace

EUnexpectedError::EUnexpectedError(const std::exception& cause)
    : Exception(UnexpectedMessage(cause)), technical_(QString::fromLocal8Bit(cause.what()))
{
}

void Exception::SetMessage(const QString& message)
{
    // Both copies must change together. A pointer taken from what earlier must not be used after
    // this.
    message_ = message;
    utf8_ = message.toUtf8();
}

void AbstractError()
{
    throw EAbstractError(QStringLiteral("Erro abstrato: operação não implementada"));
}

void Abort()
{
    throw EAbort(QStringLiteral("Operação cancelada"));
}

