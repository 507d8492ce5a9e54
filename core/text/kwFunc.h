#pragma once

// The base text routines of the program. Positions are 1-based; texts are those of the
// program's 8-bit code page (Latin-1).

#include <QString>
#include <QStringList>

#include "core/text/CharSet.h"

bool IsCharInSet(QChar ch, const TCharSet& set);
bool IsLetter(QChar ch);
bool IsDigit(QChar ch);
bool IsLetterOrDigit(QChar ch);
bool IsControlChar(QChar ch);

// From position `from` to the end; empty beyond the end.
QString CopyFrom(const QString& text, int from);
// First occurrence of `sub` at or after `from`; 0 when absent or `from` is out of the text.
int PosFrom(const QString& sub, const QString& text, int from);
// Last occurrence of `sub` beginning at or before `start` (-1: from the end of the text).
int LastPos(const QString& sub, const QString& text, int start = -1);

// Appends the text cut at blanks into lines of at most `width` characters.
void WrapText(const QString& text, QStringList& lines, int width);
// Trimmed, without CR LF pairs, every run of blanks reduced to one.
QString NormalizeBlanks(const QString& text);
// Appends the wrapped lines, every one but the last widened with blanks to `width`.
void JustifyText(const QString& text, QStringList& lines, int width, bool normalize);
// Capitals of a person's name, words separated by blank, "-" and ".".
QString ProperCase(const QString& text);

// 42 to 5 digits: "00042"; a minus sign stands before the zeros.
QString ZeroPad(qint64 value, int width);
// "1.234,50": thousands separators and `decimals` places.
QString FormatNumber(double value, int decimals);
QString OnlyDigits(const QString& text);

// Reversible scramble of a text (the stored form of user passwords).
QString ScrambleStr(const QString& text);
QString UnscrambleStr(const QString& text);
// The nine rotation amounts of the scramble, "3,5,1,..." (each 1 to 7), as the installation setting
// "Seguranca.TabelaSenhas" holds them; a bad text raises EArgumentoInvalido and changes nothing.
void SetScrambleRotations(const QString& text);
QString DefaultScrambleRotations();

// The running program's folder, with a trailing path delimiter.
QString GetExeDir();
// The temporary folder, with a trailing path delimiter.
QString GetTempDir();
QString IncludeBackslash(const QString& path);

// Hands "mailto:" plus the address, or a web address, to the desktop's default program.
void OpenMailTo(const QString& address);
void OpenURL(const QString& address);

// FormatNumber with the decimals first, as the output code calls it.
inline QString FormatNumber(int decimals, double value) { return FormatNumber(value, decimals); }
