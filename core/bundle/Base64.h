#pragma once

#include <QByteArray>
#include <QString>

// Base64 with the standard alphabet, '=' padding and a CR LF after every 76 characters.
QString EncodeBase64(const QByteArray& bytes);

// Line breaks and blanks are ignored; any other character outside the alphabet, or a wrong
// padding, raises EConvertError.
QByteArray DecodeBase64(const QString& text);
