#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// An e-mail with an HTML body and file attachments, written as a MIME document (multipart/mixed,
// UTF-8, Base64 parts) that mail clients show as a body with attachments.
class TMimeMessage {
public:
    QString SenderName;
    QString SenderAddress;
    QStringList Recipients;
    QString Subject;
    QString HtmlBody;
    QDateTime Date = QDateTime::currentDateTime();

    // Reads the file now: a file that cannot be read raises Exception before anything is sent.
    // The part carries "Content-ID: <AnexoNro" + number + ">" so the body can show it by id.
    void AddAttachment(const QString& filePath);

    // Content type of an attachment: ".jpg", ".pdf" and ".png" (lower case) get their fixed types,
    // any other name the type known for its file name.
    static QString AttachmentContentType(const QString& fileName);

    QByteArray ToBytes() const;

private:
    struct Attachment {
        QString FileName;
        QString ContentType;
        QByteArray Content;
    };
    QList<Attachment> attachments_;
};
