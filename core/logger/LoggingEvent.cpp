#include "core/logger/LoggingEvent.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include <QDateTime>

#include "platform/rtl/Exception.h"

namespace {

// The local time of a line without asking the time-zone rules for every line: the offset from UTC
// is read again at each new minute of the clock, which follows a change of daylight time soon enough.
QDateTime LocalNow()
{
    thread_local qint64 offsetUntil = 0;
    thread_local int offsetSeconds = 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now >= offsetUntil) {
        offsetSeconds = QDateTime::fromMSecsSinceEpoch(now).offsetFromUtc();
        offsetUntil = now - now % 60000 + 60000;
    }
    return QDateTime::fromMSecsSinceEpoch(now, Qt::OffsetFromUTC, offsetSeconds);
}

}  // namespace

TLoggingEvent::TLoggingEvent(const ILoggerPtr& logger, TLogLevel level, const QString& message,
                             const IBundlePtr& context, const std::exception* exception)
    : level_(level), message_(message), exception_(exception), timeStamp_(LocalNow()),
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
