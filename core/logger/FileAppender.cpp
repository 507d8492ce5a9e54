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

bool TFileAppender::RollOver()
{
    const QString stamp = FormatDateTime(QStringLiteral(".yyyy-mm-dd'T'hh-nn-ss"), QDateTime::currentDateTime());
    // QFile::rename refuses an existing target: then writing goes on into the same file.
    return QFile::rename(fileName_, ChangeFileExt(fileName_, stamp + ExtractFileExt(fileName_)));
}

namespace {

// The log file opened for appending; `isNew` when this call made it (O_EXCL tells who did).
int OpenForAppend(const QByteArray& path, bool& isNew)
{
    isNew = false;
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    const int created = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (created >= 0) {
        isNew = true;
        return created;
    }
    return ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);  // made by another process meanwhile
}

}  // namespace

void TFileAppender::Append(const ILoggingEvent& event)
{
    // Without a layout there is no line to write; the event is dropped like a failed write.
    if (!layout_)
        throw EInvalidOperation(QStringLiteral("O appender \"%1\" não tem layout").arg(fileName_));
    const QByteArray text = layout_->Format(event).toUtf8();

    // A new file starts with the UTF-8 byte-order mark. A full file is renamed aside first; its size
    // is read from the open file, which saves looking the name up once more per line.
    const QByteArray path = QFile::encodeName(fileName_);
    bool isNew = false;
    int fd = OpenForAppend(path, isNew);
    struct stat info {};
    if (fd >= 0 && !isNew && maxFileSize_ > 0 && ::fstat(fd, &info) == 0 && info.st_size > maxFileSize_ && RollOver()) {
        ::close(fd);
        fd = OpenForAppend(path, isNew);
    }
    if (fd < 0)
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo de log \"%1\": %2").arg(fileName_, QString::fromLocal8Bit(std::strerror(errno))));

    const QByteArray bytes = isNew ? QByteArray("\xEF\xBB\xBF") + text : text;
    const ssize_t written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    const int writeError = errno;
    ::close(fd);
    if (written != bytes.size())
        throw Exception(QStringLiteral("Não foi possível gravar no arquivo de log \"%1\": %2").arg(fileName_, QString::fromLocal8Bit(std::strerror(writeError))));
}
