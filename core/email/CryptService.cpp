#include "core/email/CryptService.h"

#include <QCryptographicHash>
#include <algorithm>

QString TCryptService::MD5(const QString& text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex().toUpper());
}

bool TCryptService::SameSecret(const QString& a, const QString& b)
{
    const qsizetype length = std::max(a.size(), b.size());
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned x = i < a.size() ? a.at(i).unicode() : 0u;
        const unsigned y = i < b.size() ? b.at(i).unicode() : 0u;
        difference |= x ^ y;
    }
    return difference == 0;
}
