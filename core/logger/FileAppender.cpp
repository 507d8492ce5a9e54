#include "core/logger/FileAppender.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/logger/Layout.h"
#include "core/logger/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"

namespace {

const QString kDefaultPattern = QStringLiteral("%d{dd/mm/yyyy hh:nn:ss,zzz} [%5p] [%5P] %m%n%D");
constexpr qint64 kMegabyte = 1048576;

// The name with its extension replaced: ChangeFileExt("/x/app.log", ".new") is "/x/app.new".
QString ChangeFileExt(const QString& fileName, const QString& extension)
{
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return (dot > slash ? fileName.left(dot) : fileName) + extension;
}

QString ExtractFileExt(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > slash ? fileName.mid(dot) : QString();
}

} // namespace

void TFileAppender::Configure(const IConfigurationPtr& configuration)
{
    const QString name = configuration->GetString(QStringLiteral("FileName"), ChangeFileExt(ProgramFilePath(), QStringLiteral(".log")));
    fileName_ = name.isEmpty() ? name : QDir::current().absoluteFilePath(name);
    // 64 bits: a size in megabytes times 1,048,576 does not fit 32 bits from 2,048 MB up.
    maxFileSize_ = qint64(configuration->GetInteger(QStringLiteral("MaxFileSize"), 10)) * kMegabyte;

    const QString layoutName = configuration->GetString(QStringLiteral("Layout"), QStringLiteral("PatternLayout"));
    if (layoutName.compare(QStringLiteral("PatternLayout"), Qt::CaseInsensitive) == 0)
        layout_ = std::make_shared<TPatternLayout>(configuration->GetString(QStringLiteral("Layout.Pattern"), kDefaultPattern));
    else if (layoutName.compare(QStringLiteral("SimpleLayout"), Qt::CaseInsensitive) == 0)
        layout_ = std::make_shared<TSimpleLayout>();
    else
        layout_.reset();

    SetThreshold(StrToLogLevel(configuration->GetString(QStringLiteral("Threshold"), QStringLiteral("ALL"))));
}

bool TFileAppender::RollOverIfFull()
{
    struct stat info {};
    const bool exists = ::stat(QFile::encodeName(fileName_).constData(), &info) == 0;
    if (!exists || maxFileSize_ <= 0 || info.st_size <= maxFileSize_)
        return exists;
    const QString stamp = FormatDateTime(QStringLiteral(".yyyy-mm-dd'T'hh-nn-ss"), QDateTime::currentDateTime());
    // QFile::rename refuses an existing target: then writing goes on into the same file.
    return !QFile::rename(fileName_, ChangeFileExt(fileName_, stamp + ExtractFileExt(fileName_)));
}

void TFileAppender::Append(const ILoggingEvent& event)
{
    // Without a layout there is no line to write; the event is dropped like a failed write.
    if (!layout_)
        throw EInvalidOperation(QStringLiteral("O appender \"%1\" não tem layout").arg(fileName_));
    const QByteArray text = layout_->Format(event).toUtf8();

    const bool exists = RollOverIfFull();

    // A new file starts with the UTF-8 byte-order mark; O_EXCL tells who created it.
    const QByteArray path = QFile::encodeName(fileName_);
    bool isNew = false;
    int fd = -1;
    if (!exists) {
        fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        isNew = fd >= 0;
    }
    if (fd < 0)
        fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo de log \"%1\": %2").arg(fileName_, QString::fromLocal8Bit(std::strerror(errno))));

    const QByteArray bytes = isNew ? QByteArray("\xEF\xBB\xBF") + text : text;
    const ssize_t written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    const int writeError = errno;
    ::close(fd);
    if (written != bytes.size())
        throw Exception(QStringLiteral("Não foi possível gravar no arquivo de log \"%1\": %2").arg(fileName_, QString::fromLocal8Bit(std::strerror(writeError))));
}
