#include "core/email/CryptService.h"

#include <QCryptographicHash>

QString TCryptService::MD5(const QString& text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex().toUpper());
}
