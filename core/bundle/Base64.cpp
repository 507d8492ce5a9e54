/*
 * Converts bytes to line-broken Base64 text and back, rejecting malformed text instead of decoding
 * part of it.
 */
#include "core/bundle/Base64.h"

#include "platform/rtl/Exception.h"

namespace {

constexpr int kLineLength = 76;

}  // namespace

QString EncodeBase64(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QString text;
    // Room for two break characters per full line: 75 bytes encode to 100 characters, so 102 are
    // reserved, and the loop writes 76, CR LF and 24.
    text.reserve(encoded.size() + encoded.size() / kLineLength * 2);
    for (int start = 0; start < encoded.size(); start += kLineLength) {
        if (start > 0)
            text += QStringLiteral("\r\n");
        text += QString::fromLatin1(encoded.mid(start, kLineLength));
    }
    return text;
}

QByteArray DecodeBase64(const QString& text)
{
    QByteArray compact;
    compact.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == u' ' || u == u'\t')
            continue;
        const bool inAlphabet = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')
                                || (u >= u'0' && u <= u'9') || u == u'+' || u == u'/' || u == u'=';
        if (!inAlphabet)
            throw EConvertError(QStringLiteral("Texto Base64 inválido"));
        compact += char(u);
    }
    // Without blanks the length must be a multiple of 4: "QUI=" decodes to "AB", "QUI" raises.
    if (compact.size() % 4 != 0)
        throw EConvertError(QStringLiteral("Texto Base64 inválido"));
    // Strict decoding catches what passed both checks above, such as the misplaced padding in
    // "Q=UI".
    auto result = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        throw EConvertError(QStringLiteral("Texto Base64 inválido"));
    return *result;
}
