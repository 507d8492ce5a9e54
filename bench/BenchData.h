#pragma once

// The databases benches keep between runs: made once (a shop's size takes minutes) and named after
// the schema's text and the bench's fill, so that a changed schema or fill makes a new one.

#include <QByteArray>
#include <QByteArrayList>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QString>

namespace bench {

// `folder`/`name`-<hash>.fdb, the folder made when missing.
inline QString CachedDatabasePath(const QString& folder, const QString& name, const QByteArrayList& fills)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QDir schema(QStringLiteral(OFICINEX_SOURCE_DIR "/db/schema"));
    for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile text(schema.filePath(file));
        if (text.open(QIODevice::ReadOnly))
            hash.addData(text.readAll());
    }
    for (const QByteArray& fill : fills)
        hash.addData(fill);
    const QDir kept(folder);
    kept.mkpath(QStringLiteral("."));
    return kept.filePath(QStringLiteral("%1-%2.fdb").arg(name, QString::fromLatin1(hash.result().toHex().left(12))));
}

}  // namespace bench
