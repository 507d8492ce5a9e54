#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/text/CharSet.h"

// Text routines as class functions; never instantiated. Positions are 1-based.
class TString {
public:
    TString() = delete;

    static QString FilterChars(const QString& text, const TCharSet& set, bool include);
    static QString PadRightWith(const QString& text, int length, QChar ch);
    static QString PadRight(const QString& text, int length);
    static QString PadLeftWith(const QString& text, int length, QChar ch);
    static QString PadLeft(const QString& text, int length);
    static QString RightStr(const QString& text, int n);
    static QString Replicate(const QString& text, int n);
    // Personal-name capitals: 'JOSÉ DA SILVA-SANTOS' -> 'José da Silva-Santos'.
    static QString CapitalizeWith(const QString& text, const TCharSet& separators);
    static QString Capitalize(const QString& text);
    // Pieces of `text` between matches of the regular expression `delimiterPattern`.
    static QStringList Split(const QString& delimiterPattern, const QString& text);
    // Reads a date-time by position against a pattern such as "yyyy-mm-ddThh:nn:ss,zzz".
    static QDateTime StrToDateTimeFmt(const QString& text, const QString& pattern);
};
