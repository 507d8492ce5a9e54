#include "core/logger/LoggingEvent.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include "platform/rtl/Exception.h"

TLoggingEvent::TLoggingEvent(const ILoggerPtr& logger, TLogLevel level, const QString& message,
                             const IBundlePtr& context, const std::exception* exception)
    : level_(level), message_(message), exception_(exception), timeStamp_(QDateTime::currentDateTime()),
      logger_(logger), context_(context)
{
}

QString ExceptionText(const std::exception& exception)
{
    if (const auto* own = dynamic_cast<const Exception*>(&exception))
        return QString::fromLatin1(own->ClassName()) + QStringLiteral(": ") + own->Message();
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(exception).name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : typeid(exception).name());
    std::free(demangled);
    return name + QStringLiteral(": ") + QString::fromUtf8(exception.what());
}
