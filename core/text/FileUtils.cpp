/*
 * Re-encodes and scales JPEG files, looks up file sizes, and reports version numbers and build
 * flags. GetFileVersionParts first tries the digits in a shared library's name, then compares the
 * file with the running executable and takes ProgramVersion(), and otherwise leaves zeros; the
 * text forms are made from its four numbers. The running version is read and replaced under a
 * mutex. The image calls throw when a file cannot be read or written.
 */
#include "core/text/FileUtils.h"

#include "core/errors/Errors.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <cfenv>
#include <cmath>
#include <mutex>

namespace {

constexpr int kDefaultJpegQuality = 90;

QImage LoadJpeg(const QString& fileName)
{
    QImage image;
    if (!image.load(fileName, "JPEG"))
        throw EArgumentoInvalido(QStringLiteral("Não foi possível ler a imagem JPEG \"%1\"").arg(fileName));
    return image;
}

void SaveJpeg(const QImage& image, const QString& fileName, int quality)
{
    if (!image.save(fileName, "JPEG", quality))
        throw EOperationError(QStringLiteral("Não foi possível gravar a imagem JPEG \"%1\"").arg(fileName));
}

// Round half to even, as the run time's Round does.
int RoundEven(double value)
{
    // nearbyint follows the current rounding mode, so the mode is set for this one call and then
    // put back: 2.5 gives 2 and 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const auto rounded = static_cast<int>(std::nearbyint(value));
    std::fesetround(saved);
    return rounded;
}

bool IsRunningProgram(const QString& fileName)
{
    // Canonical paths resolve links and relative parts, so a link to the executable matches too. A
    // path that cannot be resolved is empty; without the isEmpty test it would equal the empty
    // path of a missing file.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return !program.isEmpty() && QFileInfo(fileName).canonicalFilePath() == program;
}

// A shared library carries its version in its name ("libbemafi32.so.6.1.1.6"); a link is read
// through to the file it names. Missing trailing parts read as 0.
bool SharedLibraryVersion(const QString& fileName, quint16 (&parts)[4])
{
    static const QRegularExpression versioned(QStringLiteral("\\.so((\\.\\d+){1,4})$"));
    const QString real = QFileInfo(fileName).canonicalFilePath();
    const QRegularExpressionMatch match = versioned.match(QFileInfo(real).fileName());
    if (real.isEmpty() || !match.hasMatch())
        return false;
    // For ".6.1.1.6" mid(1) drops the leading dot, so the split gives four numbers and no empty
    // first piece.
    const QStringList numbers = match.captured(1).mid(1).split(u'.');
    for (int i = 0; i < 4; ++i)
        parts[i] = i < numbers.size() ? quint16(qMin(numbers[i].toUInt(), 0xFFFFu)) : 0;
    return true;
}

}  // namespace

void CompressJPEG(const QString& source, const QString& target, int quality)
{
    if (quality < 0 || quality > 100)
        throw EArgumentoInvalido(QStringLiteral("Taxa de compressão inválida"));
    SaveJpeg(LoadJpeg(source), target, quality);
}

void ResizeJPEG(const QString& source, const QString& target, double percent)
{
    const QImage image = LoadJpeg(source);
    const int width = RoundEven(image.width() * percent / 100.0);
    const int height = RoundEven(image.height() * percent / 100.0);
    // A small percentage can round a side down to nothing: 100 pixels at 0.4 percent is 0.4, which
    // becomes 0 and is refused.
    if (width <= 0 || height <= 0)
        throw EArgumentoInvalido(QStringLiteral("Percentual de redimensionamento inválido"));
    SaveJpeg(image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), target,
             kDefaultJpegQuality);
}

qint64 FileSizeByName(const QString& fileName)
{
    const QFileInfo info(fileName);
    // The name acts as a wildcard filter within its directory, and the sort by name decides which
    // match counts as the first.
    const QFileInfoList matches = info.dir().entryInfoList(
        {info.fileName()}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    return matches.isEmpty() ? -1 : matches.first().size();
}

namespace {

std::mutex versionMutex;
TProgramVersion runningVersion{OFICINEX_VERSION_MAJOR, OFICINEX_VERSION_MINOR, OFICINEX_VERSION_RELEASE,
                               OFICINEX_VERSION_BUILD, OFICINEX_PRE_RELEASE != 0};

}  // namespace

TProgramVersion ProgramVersion()
{
    std::lock_guard lock(versionMutex);
    return runningVersion;
}

void SetProgramVersion(const TProgramVersion& version)
{
    std::lock_guard lock(versionMutex);
    runningVersion = version;
}

void GetFileVersionParts(const QString& fileName, quint16& major, quint16& minor, quint16& release,
                         quint16& build)
{
    major = minor = release = build = 0;
    if (quint16 parts[4]; SharedLibraryVersion(fileName, parts)) {
        major = parts[0];
        minor = parts[1];
        release = parts[2];
        build = parts[3];
        return;
    }
    if (!IsRunningProgram(fileName))
        return;
    // One copy is taken, so the four numbers belong together even if SetProgramVersion runs
    // meanwhile.
    const TProgramVersion version = ProgramVersion();
    major = version.Major;
    minor = version.Minor;
    release = version.Release;
    build = version.Build;
}

QString FormatFileVersion(const QString& fileName, const QString& format)
{
    quint16 major = 0, minor = 0, release = 0, build = 0;
    GetFileVersionParts(fileName, major, minor, release, build);
    return Format(format, {int(major), int(minor), int(release), int(build)});
}

QString GetFileVersionStr(const QString& fileName)
{
    return FormatFileVersion(fileName, QStringLiteral("%d.%d.%d.%d"));
}

bool GetFileVersionFlags(const QString& fileName, bool& specialBuild, bool& privateBuild, bool& preRelease,
                         bool& debug)
{
    // Only the running program has flags: a library whose name yields version numbers still gets
    // false here.
    specialBuild = privateBuild = preRelease = debug = false;
    if (!IsRunningProgram(fileName))
        return false;
#ifndef NDEBUG
    debug = true;
#endif
    preRelease = ProgramVersion().PreRelease;
    return true;
}

bool IsBitSet(quint32 value, int bit)
{
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined in C++.
    return bit >= 0 && bit < 32 && ((value >> bit) & 1u) != 0;
}
