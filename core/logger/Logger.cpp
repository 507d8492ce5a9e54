#include "core/logger/Logger.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include "core/bundle/Configuration.h"
#include "core/logger/Appender.h"
#include "core/logger/LoggingEvent.h"
#include "core/logger/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"

namespace {

std::mutex handlerMutex;
TLoggerErrorHandler errorHandler;

void ReportError(const QString& message)
{
    TLoggerErrorHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = errorHandler;
    }
    if (handler)
        handler(message);
    else
        qWarning("%s", qUtf8Printable(message));
}

const QString& ApplicationPath()
{
    static const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return path;
}

qint64 ProcessId()
{
    static const qint64 pid = QCoreApplication::applicationPid();
    return pid;
}

} // namespace

void ILogger::LogFmt(TLogLevel level, const QString& format, const QVariantList& args, const IBundlePtr& context)
{
    Log(level, ::Format(format, args), context);
}

TLogger::TLogger(const IConfigurationPtr& configuration)
{
    if (!configuration)
        return;
    level_ = StrToLogLevel(configuration->GetString(QStringLiteral("level"), QStringLiteral("ERROR")));
    methodTrace_ = configuration->GetBoolean(QStringLiteral("stack_trace_enabled"), false);

    const QStringList names = configuration->GetString(QStringLiteral("appender"), QStringLiteral("FileAppender")).split(u',');
    for (const QString& rawName : names) {
        const QString name = rawName.trimmed();
        try {
            const IConfigurationPtr subset = configuration->Subset(QStringLiteral("appender.") + name);
            const IAppenderPtr appender = CreateAppender(name);
            appender->Configure(subset);
            appenders_.Add(appender);
        } catch (const Exception& e) {
            ReportError(e.Message());
        } catch (const std::exception& e) {
            ReportError(QString::fromUtf8(e.what()));
        }
    }
}

void TLogger::EnterMethod(const QString& name)
{
    if (!methodTrace_)
        return;
    Debug(name + QStringLiteral("()"));
    ++depth_;
}

void TLogger::ExitMethod()
{
    if (!methodTrace_)
        return;
    --depth_;
    Debug(QStringLiteral("<-"));
}

void TLogger::Log(const ILoggingEventPtr& event)
{
    if (event->GetAppName().trimmed().isEmpty())
        event->SetAppName(ApplicationPath());
    if (event->GetHostName().trimmed().isEmpty())
        event->SetHostName(GetComputerNameStr());
    if (event->GetProcessId() == -1)
        event->SetProcessId(ProcessId());

    if (event->GetLevel() > level_)
        return;

    for (const IAppenderPtr& appender : appenders_.Snapshot()) {
        if (raiseErrors_) {
            appender->DoAppend(*event);
            continue;
        }
        try {
            appender->DoAppend(*event);
        } catch (...) {
            // The event is lost for this appender; the next one still gets it.
        }
    }
}

void TLogger::Log(TLogLevel level, const QString& message, const IBundlePtr& context)
{
    Log(std::make_shared<TLoggingEvent>(shared_from_this(), level, message, context));
}

void TLogger::LogException(const std::exception& exception, const IBundlePtr& context)
{
    Log(std::make_shared<TLoggingEvent>(shared_from_this(), TLogLevel::Error, ExceptionText(exception), context, &exception));
}

ILoggerPtr CreateLogger(const IConfigurationPtr& configuration)
{
    IConfigurationPtr fileConfiguration = TConfiguration::Create();
    const QString confName = IncludeTrailingPathDelimiter(ProgramFolder()) + QStringLiteral("logger.conf");
    if (QFile::exists(confName))
        fileConfiguration->LoadFromFile(confName);
    if (configuration) {
        configuration->AssignText(*fileConfiguration);
        return std::make_shared<TLogger>(configuration);
    }
    return std::make_shared<TLogger>(fileConfiguration);
}

ILoggerPtr GetLogger()
{
    // Made once, on the first call; a failed making (a bad level) is tried again on the next call.
    static const ILoggerPtr logger = CreateLogger();
    return logger;
}

void SetLoggerErrorHandler(const TLoggerErrorHandler& handler)
{
    std::lock_guard lock(handlerMutex);
    errorHandler = handler;
}

QString GetComputerNameStr()
{
    static const QString name = QSysInfo::machineHostName();
    return name;
}
