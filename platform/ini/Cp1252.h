#pragma once

#include <QByteArray>
#include <QString>

// The single-byte code page of the station files written by the family's other programs.
// Characters the code page lacks are written as '?'.
QString Cp1252ToString(const QByteArray& bytes);
QByteArray StringToCp1252(const QString& text);
