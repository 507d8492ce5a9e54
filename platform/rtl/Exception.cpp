#include "platform/rtl/Exception.h"

Exception::Exception(const QString& message)
    : message_(message), utf8_(message.toUtf8())
{
}

Exception::~Exception() = default;

void Exception::SetMessage(const QString& message)
{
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

