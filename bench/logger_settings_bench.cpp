// Rates of the logger and of the station settings: 10,000 INFO lines written to a log file,
// 10,000 DEBUG calls filtered out by the level, 10,000 reads from a 300-line vd_config.ini.
// The bare side beside the logger is the same work without a logger: per line the text formatted
// as the logger's layout writes it (the current local time to the millisecond, the level, the
// message) and appended by open/write/close, as the file appender does. The two sides alternate
// in rounds of 1,000 lines.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include "bench/Alternating.h"
#include "core/logger/Logger.h"
#include "core/logger/ProgramFolder.h"
#include "core/settings/LocalConfig.h"

namespace {

constexpr int kCalls = 10000;

constexpr int kRounds = 10;

// The line the logger writes, formatted by hand and appended by open/write/close.
void RawLine(const QByteArray& fileName)
{
    char line[256];
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    const size_t stamp = std::strftime(line, sizeof line, "%d/%m/%Y %H:%M:%S", &local);
    const int size = static_cast<int>(stamp)
                     + std::snprintf(line + stamp, sizeof line - stamp, ",%03d [ INFO] [%5d] %s\r\n", static_cast<int>(millis),
                                     static_cast<int>(::getpid()), "Pedido gravado");
    const int fd = ::open(fileName.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, line, static_cast<size_t>(size)) != size)
        std::abort();
    ::close(fd);
}

template <class Work>
double Seconds(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PrintRate(const char* name, double seconds)
{
    std::printf("rate %s %.0f per second (%.3f s for %d)\n", name, kCalls / seconds, seconds, kCalls);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    SetProgramFolder(dir.path());
    SetLoggerErrorHandler([](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); });

    {
        QFile conf(dir.filePath(QStringLiteral("logger.conf")));
        conf.open(QIODevice::WriteOnly);
        conf.write("level=INFO\r\nappender.FileAppender.FileName=" + dir.filePath(QStringLiteral("bench.log")).toUtf8() + "\r\n");
    }
    const ILoggerPtr logger = CreateLogger();
    const QByteArray rawName = dir.filePath(QStringLiteral("raw.log")).toLocal8Bit();
    // Rounds of 1,000 lines each side, alternating, over the same 10,000 lines in all.
    const bench::Sides info = bench::Alternate(
        kRounds,
        [&] {
            for (int i = 0; i < kCalls / kRounds; ++i)
                logger->Info(QStringLiteral("Pedido gravado"));
        },
        [&] {
            for (int i = 0; i < kCalls / kRounds; ++i)
                RawLine(rawName);
        });
    // Like with like: the same lines on both sides (the log file starts with a byte-order mark).
    if (QFileInfo(dir.filePath(QStringLiteral("bench.log"))).size() != QFileInfo(QString::fromLocal8Bit(rawName)).size() + 3) {
        std::fprintf(stderr, "logger-info-to-file: the logger and the bare side wrote different lines\n");
        return 1;
    }
    const double debug = Seconds([&] {
        for (int i = 0; i < kCalls; ++i)
            logger->Debug(QStringLiteral("Pedido gravado"));
    });

    {
        QFile ini(dir.filePath(QStringLiteral("vd_config.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[Data Location]\r\nvendaria=/dados/vendaria.fdb\r\nservername=localhost\r\n");
        for (int section = 0; section < 29; ++section) {
            ini.write(QStringLiteral("[Secao%1]\r\n").arg(section).toLatin1());
            for (int key = 0; key < 9; ++key)
                ini.write(QStringLiteral("Chave%1=%2\r\n").arg(key).arg(section * 10 + key).toLatin1());
        }
        ini.write("[Estacao]\r\nID=7\r\n");
    }
    LoadDataLocation();
    TLocalConfig config(ConfigFileName);
    long sum = 0;
    const double reads = Seconds([&] {
        for (int i = 0; i < kCalls; ++i)
            sum += config.GetEstacaoID();
    });
    if (sum != 7L * kCalls)
        return 1;

    PrintRate("logger-debug-filtered", debug);
    PrintRate("settings-read-300-lines", reads);
    bench::PrintSpread("logger-info-to-file (1,000 lines a round)", info);
    bench::PrintRatio("logger-info-to-file", info);
    return 0;
}
