#include "core/email/MimeMessage.h"

#include "platform/rtl/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>

namespace {

const QByteArray CRLF = "\r\n";

bool IsPlainAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// RFC 2047 encoded words of at most 75 characters, never splitting a UTF-8 sequence.
QByteArray EncodedWords(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QList<QByteArray> words;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = std::min(start + 45, utf8.size());
        while (end < utf8.size() && (uchar(utf8[end]) & 0xC0) == 0x80)
            --end;
        words.append("=?utf-8?B?" + utf8.mid(start, end - start).toBase64() + "?=");
        start = end;
    }
    return words.join(CRLF + ' ');
}

QByteArray HeaderText(const QString& text)
{
    return IsPlainAscii(text) ? text.toLatin1() : EncodedWords(text);
}

QByteArray QuotedParameter(const QString& text)
{
    if (!IsPlainAscii(text))
        return '"' + EncodedWords(text) + '"';
    QByteArray quoted = text.toLatin1();
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}

QByteArray Mailbox(const QString& name, const QString& address)
{
    const QByteArray addr = '<' + address.trimmed().toUtf8() + '>';
    if (name.trimmed().isEmpty())
        return addr;
    return (IsPlainAscii(name) ? QuotedParameter(name) : EncodedWords(name)) + ' ' + addr;
}

QByteArray Base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    lines.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + CRLF;
    return lines;
}

}  // namespace

void TMimeMessage::AddAttachment(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo \"%1\". %2")
                            .arg(filePath, file.errorString()));
    const QString fileName = QFileInfo(filePath).fileName();
    attachments_.append({fileName, AttachmentContentType(fileName), file.readAll()});
}

QString TMimeMessage::AttachmentContentType(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".jpg")))
        return QStringLiteral("image/jpeg");
    if (fileName.endsWith(QLatin1String(".pdf")))
        return QStringLiteral("application/pdf");
    if (fileName.endsWith(QLatin1String(".png")))
        return QStringLiteral("image/png");
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.isValid() ? type.name() : QStringLiteral("application/octet-stream");
}

QByteArray TMimeMessage::ToBytes() const
{
    const QByteArray boundary = "=_Oficinex_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray to;
    for (const QString& recipient : Recipients)
        to += (to.isEmpty() ? "" : ", ") + Mailbox(QString(), recipient);
    const QString domain = SenderAddress.section(u'@', 1).trimmed();

    QByteArray out;
    out += "From: " + Mailbox(SenderName, SenderAddress) + CRLF;
    out += "To: " + to + CRLF;
    out += "Subject: " + HeaderText(Subject) + CRLF;
    out += "Date: " + Date.toString(Qt::RFC2822Date).toLatin1() + CRLF;
    out += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@'
           + (domain.isEmpty() ? QByteArray("oficinex") : domain.toUtf8()) + '>' + CRLF;
    out += "MIME-Version: 1.0" + CRLF;
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + CRLF;
    out += CRLF;
    out += "This is a multi-part message in MIME format." + CRLF;

    out += CRLF + "--" + boundary + CRLF;
    out += "Content-Type: text/html; charset=\"utf-8\"" + CRLF;
    out += "Content-Transfer-Encoding: base64" + CRLF + CRLF;
    out += Base64Lines(HtmlBody.toUtf8());

    for (qsizetype i = 0; i < attachments_.size(); ++i) {
        const Attachment& a = attachments_[i];
        out += CRLF + "--" + boundary + CRLF;
        out += "Content-Type: " + a.ContentType.toLatin1() + "; name=" + QuotedParameter(a.FileName) + CRLF;
        out += "Content-Transfer-Encoding: base64" + CRLF;
        out += "Content-Disposition: attachment; filename=" + QuotedParameter(a.FileName) + CRLF;
        out += "Content-ID: <AnexoNro" + QByteArray::number(i) + '>' + CRLF + CRLF;
        out += Base64Lines(a.Content);
    }
    out += CRLF + "--" + boundary + "--" + CRLF;
    return out;
}
