#pragma once

#include <QString>
#include <QStringList>

#include "platform/rtl/Exception.h"

// A file that cannot be written (read-only file or folder, full disk).
OFICINEX_DECLARE_EXCEPTION(EIniFileException, Exception);

// The station's INI file, as the family's other programs read and write it: "[section]" lines open a
// section, "key=value" lines hold texts; names compare without regard to case; blanks around names and
// values are ignored; comments, blank lines, order and unknown keys are kept on write. The file is in
// code page Windows-1252 with CR LF line ends.
//
// Nothing is cached: every read reads the file, so a change made by another program is seen at the
// next read; every write replaces the whole file at once (a new file renamed over the old), so a reader
// never sees half a file and a failed write leaves the old content.
class TIniFile {
public:
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    // Decimal text, or hexadecimal after "0x"/"0X"/"$"; anything else gives the default.
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    // Stored as "1"/"0"; any integer other than 0 is true; text that is no integer gives the default.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;

    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    void WriteBool(const QString& section, const QString& ident, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    // The keys of a section in file order, each once.
    QStringList ReadSection(const QString& section) const;
    // "key=value" for each key of a section, in file order, each once (its first value).
    QStringList ReadSectionValues(const QString& section) const;

    // The integer conversion of the file's values (see ReadInteger).
    static bool TryParseInteger(const QString& text, int& value);

private:
    QString ReadText() const;
    void WriteLines(const QStringList& lines) const;

    QString fileName_;
};
