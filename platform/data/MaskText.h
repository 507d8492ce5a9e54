#pragma once

#include <QString>

// Edit masks in the form "mask;save literals;blank char" ("99.999.999/9999-99;0;_").
// With save literals "0" the stored value holds only the typed characters.
struct TEditMask {
    explicit TEditMask(const QString& editMask);
    QString Mask;               // without the two trailing sections
    bool SaveLiterals = true;
    QChar Blank = u'_';

    QString Format(const QString& value) const;  // the value laid into the mask
    QString ToValue(const QString& text) const;  // a typed text back to the value to store
};
