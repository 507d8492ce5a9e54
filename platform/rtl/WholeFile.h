#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes beside the file and puts them in its place only when all were written, so a
// full disk or a cut write leaves the file as it was. False on failure, with the reason in `error`.
bool WriteWholeFile(const QString& fileName, const QByteArray& bytes, QString* error = nullptr);
