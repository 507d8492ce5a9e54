/*
 * Caches product photos as JSON files, one for each photo and size, in a folder per product under
 * the system's temporary folder. Save, Load and Clear get their paths through the same key check,
 * and hold lock_ while they touch a file. A file that is missing or does not parse is simply a
 * miss for Load, while a failed write raises.
 */
#include "remote/images/ImageCacheProvider.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <algorithm>

namespace {

// One line, every character outside ASCII written as \uXXXX.
QByteArray AsciiJson(const QJsonObject& image)
{
    const QString text = QString::fromUtf8(QJsonDocument(image).toJson(QJsonDocument::Compact));
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 128)
            out += char(c.unicode());
        else
            out += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    }
    return out;
}

}  // namespace

// The key becomes a folder name, so '/', '\' and '.' must not pass: a key like "../x" would lead
// out of the cache folder.
bool TImageCacheProvider::IsPlainProductKey(const QString& productKey)
{
    // Letters, digits, '_' and '-' only, read at every photo loaded; a line break at the end is
    // refused as any other character.
    if (productKey.isEmpty() || productKey.size() > 64)
        return false;
    // The ranges are spelled out because Qt's own letter test would also accept accented letters.
    return std::all_of(productKey.begin(), productKey.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
               || u == u'-';
    });
}

namespace {

// The product's folder under the temporary folder, not made; empty for a key that is not plain.
QString FolderOf(const QString& productKey)
{
    if (!TImageCacheProvider::IsPlainProductKey(productKey))
        return QString();
    const QString temp = QDir::tempPath();
    if (temp.isEmpty())
        return QString();
    return temp + QStringLiteral("/vdimages/") + productKey;
}

}  // namespace

// Makes the folder when needed; an empty result means a refused key or a folder that could not be
// made.
QString TImageCacheProvider::ProductFolder(const QString& productKey)
{
    const QString folder = FolderOf(productKey);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder;
}

// Key "AB1" with index 2 gives AB1/2.json, or AB1/2_thumbnail.json for the thumbnail. With make
// false nothing is created, so looking for a photo leaves no empty folder behind.
QString TImageCacheProvider::FilePath(const QString& productKey, int index, bool thumbnail, bool make)
{
    const QString folder = make ? ProductFolder(productKey) : FolderOf(productKey);
    if (folder.isEmpty())
        return QString();
    return folder + (thumbnail ? QStringLiteral("/%1_thumbnail.json").arg(index) : QStringLiteral("/%1.json").arg(index));
}

void TImageCacheProvider::Save(const QString& productKey, int index, bool thumbnail, const QJsonObject& image)
{
    // An empty object, like a refused key below, is skipped without an error: the photo is just
    // not cached.
    if (image.isEmpty())
        return;
    const QString path = FilePath(productKey, index, thumbnail, true);
    if (path.isEmpty())
        return;
    std::lock_guard guard(lock_);
    // Written beside and renamed over: a reader never meets half a file.
    if (QString erro; !WriteWholeFile(path, AsciiJson(image), &erro))
        throw Exception(QStringLiteral("Não foi possível gravar a foto em cache %1: %2").arg(path, erro));
}

bool TImageCacheProvider::Load(const QString& productKey, int index, bool thumbnail, QJsonObject& image)
{
    // Emptied first, so a false result never leaves an earlier photo in the caller's object.
    image = QJsonObject();
    const QString path = FilePath(productKey, index, thumbnail, false);
    if (path.isEmpty())
        return false;
    std::lock_guard guard(lock_);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))  // no file
        return false;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    image = document.object();
    return true;
}

// Deletes the product's files but leaves its folder. The lock is taken anew for each file, so a
// Load or Save can come in between, and a photo saved under a new name after the listing stays.
void TImageCacheProvider::Clear(const QString& productKey)
{
    const QString folder = ProductFolder(productKey);
    if (folder.isEmpty())
        return;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : files) {
        std::lock_guard guard(lock_);
        QFile::remove(info.absoluteFilePath());
    }
}
