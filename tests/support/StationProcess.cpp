#include "tests/support/StationProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>

#include <stdexcept>

namespace {

const QString kOption = QStringLiteral("--estacao");

QMap<QString, TStationRoutine>& Routines()
{
    static QMap<QString, TStationRoutine> routines;
    return routines;
}

}  // namespace

bool RegisterStationRoutine(const QString& name, TStationRoutine routine)
{
    Routines().insert(name, std::move(routine));
    return true;
}

std::optional<int> RunStationIfAsked(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(kOption);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    const auto routine = Routines().constFind(arguments[at + 1]);
    if (routine == Routines().constEnd())
        return 2;
    return (*routine)(arguments.mid(at + 2));
}

StationProcess::StationProcess(const QString& routine, const QStringList& arguments)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(), QStringList{kOption, routine} + arguments);
    if (!process_.waitForStarted(30000))
        throw std::runtime_error("the station process did not start");
}

StationProcess::~StationProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

QString StationProcess::ReadLine()
{
    QDeadlineTimer deadline(60000);
    while (!process_.canReadLine()) {
        if (deadline.hasExpired())
            return QString();
        if (process_.state() == QProcess::NotRunning) {
            if (process_.bytesAvailable() > 0)
                break;
            return QString();
        }
        process_.waitForReadyRead(100);
    }
    return QString::fromUtf8(process_.readLine()).trimmed();
}

void StationProcess::WriteLine(const QString& line)
{
    process_.write((line + QLatin1Char('\n')).toUtf8());
    process_.waitForBytesWritten(10000);
}

int StationProcess::Finish()
{
    process_.closeWriteChannel();
    if (!process_.waitForFinished(60000) || process_.exitStatus() != QProcess::NormalExit)
        return -1;
    return process_.exitCode();
}
