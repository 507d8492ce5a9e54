#pragma once

// The run-time routines the program relies on, with the process formats fixed for the shop:
// dates "dd/mm/yyyy", times "hh:nn:ss", decimal separator ",", thousands separator ".".
// They never depend on the machine's locale.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <QVariantList>

#include "platform/rtl/Exception.h"

struct TFormatSettings {
    QChar DecimalSeparator = u',';
    QChar ThousandSeparator = u'.';
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QString CurrencyString = QStringLiteral("R$");
    int CurrencyDecimals = 2;
    int TwoDigitYearCenturyWindow = 50;
    QStringList ShortMonthNames = {
        QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"), QStringLiteral("abr"),
        QStringLiteral("mai"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
        QStringLiteral("set"), QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
    QStringList LongMonthNames = {
        QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
        QStringLiteral("abril"), QStringLiteral("maio"), QStringLiteral("junho"),
        QStringLiteral("julho"), QStringLiteral("agosto"), QStringLiteral("setembro"),
        QStringLiteral("outubro"), QStringLiteral("novembro"), QStringLiteral("dezembro")};
    // Sunday first, as the run time numbers the days of the week.
    QStringList ShortDayNames = {
        QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"),
        QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sáb")};
    QStringList LongDayNames = {
        QStringLiteral("domingo"), QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
        QStringLiteral("quarta-feira"), QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"),
        QStringLiteral("sábado")};
};

// The process-wide formats (start-up fixes them; nothing else changes them).
const TFormatSettings& FormatSettings();

// Format("%d", ...), "%.6d", "%s", "%-6s", "%0:s", "%*.*d", "%f", "%.2f", "%n", "%x", "%e", "%g", "%%".
// A wrong argument kind or a missing argument raises EConvertError.
QString Format(const QString& format, const QVariantList& args);

// FormatFloat("##,###,##0.00", 1234.5) == "1.234,50"; sections ";" for negative and zero.
QString FormatFloat(const QString& format, double value);
// FormatCurr is FormatFloat on a currency value.
QString FormatCurr(const QString& format, double value);

// FormatDateTime("dd/mm/yyyy hh:nn:ss,zzz", ...), "yyyymmddhhnnss", "ddd", "mmmm" (Portuguese names)...
QString FormatDateTime(const QString& format, const QDateTime& value);
QString FormatDateTime(const QString& format, const QDate& value);

QString FloatToStr(double value);        // shortest form with up to 15 significant digits, "," decimal
QString CurrToStr(double value);
double StrToFloat(const QString& text);  // raises EConvertError "'x' não é um número válido"
double StrToFloatDef(const QString& text, double defaultValue);
bool TryStrToFloat(const QString& text, double& value);

QString IntToStr(qint64 value);
QString IntToHex(qint64 value, int digits);
int StrToInt(const QString& text);        // accepts "$1F", "0x1F", "0X1F" hex; raises EConvertError
int StrToIntDef(const QString& text, int defaultValue);
bool TryStrToInt(const QString& text, int& value);
qint64 StrToInt64(const QString& text);
qint64 StrToInt64Def(const QString& text, qint64 defaultValue);

QDate StrToDate(const QString& text);          // "dd/mm/yyyy", "d/m/yy"...; raises EConvertError
bool TryStrToDate(const QString& text, QDate& value);
QDateTime StrToDateTime(const QString& text);  // date, optionally followed by "hh:nn[:ss[,zzz]]"
bool TryStrToDateTime(const QString& text, QDateTime& value);
QString DateToStr(const QDate& value);
QString DateTimeToStr(const QDateTime& value);
QString TimeToStr(const QDateTime& value);

bool StrToBool(const QString& text);           // "True"/"False"/"T"/"F"/"Y"/"N"/"Yes"/"No"/numbers
bool StrToBoolDef(const QString& text, bool defaultValue);
bool TryStrToBool(const QString& text, bool& value);
QString BoolToStr(bool value, bool useBoolStrs = false);  // "-1"/"0", or "True"/"False"

// The Trim family: blanks and control characters (<= ' ') go.
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);
QString QuotedStr(const QString& s);  // 'D''Avila'

// The Variant conversions of the run time (Null and Unassigned count as 0 / "" where a value is needed).
QString VarToStr(const QVariant& v);
QString VarToStrDef(const QVariant& v, const QString& defaultValue);
