// Rates of the logger and of the station settings: 10,000 INFO lines written to a log file,
// 10,000 DEBUG calls filtered out by the level, 10,000 reads of the station number from a 300-line
// vd_config.ini. The bare side beside the logger is the same work without a logger: per line the
// text formatted as the logger's layout writes it (the current local time to the millisecond, the
// level, the message) and appended by open/write/close, as the file appender does; its file starts
// with the byte-order mark the appender puts in a new file, written before the rounds. The bare
// side beside the settings reads the file anew on every read, as ours does (another program may
// have changed it), and finds the key in it by hand. The sides alternate in rounds of 1,000.
// The answers folded into the checksums: the lines each log file holds, every line without its
// clock stamp (the two sides write at different moments), and every station number read.

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include "bench/Alternating.h"
#include "bench/Conferencia.h"
#include "core/logger/Logger.h"
#include "core/logger/ProgramFolder.h"
#include "core/settings/LocalConfig.h"
#include "platform/rtl/ProcessTimeZone.h"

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

// The station number: the file read whole (a station's file is a few kilobytes), the line "ID=" of
// the section "[Estacao]" found by hand (names in any case, blanks around them), 1 when missing.
int RawStationId(const char* fileName)
{
    char text[16384];
    const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 1;
    const ssize_t size = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (size < 0)
        return 1;
    text[size] = '\0';
    bool inSection = false;
    for (char* line = text; *line;) {
        char* end = line + std::strcspn(line, "\r\n");
        const char next = *end;
        *end = '\0';
        while (*line == ' ' || *line == '\t')
            ++line;
        if (*line == '[') {
            if (inSection)
                return 1;
            inSection = ::strncasecmp(line, "[Estacao]", 9) == 0;
        } else if (inSection && ::strncasecmp(line, "ID", 2) == 0) {
            const char* rest = line + 2;
            while (*rest == ' ' || *rest == '\t')
                ++rest;
            if (*rest == '=')
                return static_cast<int>(std::strtol(rest + 1, nullptr, 10));
        }
        line = next ? end + 1 : end;
    }
    return 1;
}

// A log file's lines folded: each line's length and its text after the clock stamp
// ("dd/mm/yyyy hh:nn:ss,zzz"), after whether the file starts with the byte-order mark.
std::uint64_t LogSum(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = file.readAll();
    constexpr int kStamp = 23;
    bench::Soma sum;
    const bool mark = text.startsWith("\xEF\xBB\xBF");
    sum.Numero(mark ? 1 : 0);
    qsizetype start = mark ? 3 : 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf("\r\n", start);
        if (end < 0)
            end = text.size();
        const QByteArray line = text.mid(start, end - start);
        sum.Numero(static_cast<double>(line.size()));
        sum.Texto(line.mid(kStamp).toStdString());
        start = end + 2;
    }
    return sum.Valor();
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
    PinProcessTimeZone();  // as the program does at start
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
    {
        QFile raw(QString::fromLocal8Bit(rawName));
        raw.open(QIODevice::WriteOnly);
        raw.write("\xEF\xBB\xBF");
    }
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
    const bool sameLines =
        bench::ConferirSomas("logger-info-to-file", LogSum(dir.filePath(QStringLiteral("bench.log"))),
                             LogSum(QString::fromLocal8Bit(rawName)));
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
    const QByteArray iniName = QFile::encodeName(ConfigFileName);
    std::vector<int> ids;
    ids.reserve(kCalls / kRounds);
    bench::Soma oursRead, bareRead;
    const bench::Sides settings = bench::Alternate(
        kRounds,
        [&] {
            for (int i = 0; i < kCalls / kRounds; ++i)
                ids.push_back(config.GetEstacaoID());
        },
        [&] {
            for (int i = 0; i < kCalls / kRounds; ++i)
                ids.push_back(RawStationId(iniName.constData()));
        },
        [&](bool ours) {
            for (const int id : ids)
                (ours ? oursRead : bareRead).Numero(id);
            ids.clear();
        });
    const bool sameReads = bench::ConferirSomas("settings-read-300-lines", oursRead.Valor(), bareRead.Valor());

    PrintRate("logger-debug-filtered", debug);
    bench::PrintSpread("logger-info-to-file (1,000 lines a round)", info);
    bench::PrintSpread("settings-read-300-lines (1,000 reads a round)", settings);
    bench::PrintRatio("logger-info-to-file", info);
    bench::PrintRatio("settings-read-300-lines", settings);
    return sameLines && sameReads ? 0 : 1;
}
