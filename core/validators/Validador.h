#pragma once

#include <QList>
#include <QString>

// Checks of Brazilian codes: they answer false for a bad value and never raise on it.
class TValidador {
public:
    TValidador() = delete;

    // Same length, a digit where the mask has '9', every other character equal to the mask's.
    static bool MatchesMask(const QString& text, const QString& mask);
    // "ISENTO" (trimmed) and an empty text are valid; otherwise the state's check digits decide.
    static bool IsValidIE(const QString& ie, const QString& uf);
    static bool IsValidUF(const QString& uf);
    // Eight digits within the postal-code ranges of the state (of any state when uf is empty).
    static bool IsValidCEP(const QString& cep, const QString& uf);
    static bool IsValidEmail(const QString& text);
    static bool IsValidURL(const QString& text);
    // "AAA9999" or "AAA9A99" (upper-case letters only).
    static bool IsValidPlaca(const QString& plate);
    // "9999" or "9999/9999".
    static bool IsValidAnoVeiculo(const QString& year);
    // "99", "99999999" or "99999999-9".
    static bool IsValidNCM(const QString& code);

    // ASCII classes of the document rules, whatever the locale says of other scripts.
    static bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    static bool IsUpperLetter(QChar c) { return c >= u'A' && c <= u'Z'; }
};

struct TUFRec {
    QString Regiao;
    QString Sigla;
    QString Nome;
    int CodigoIBGE;
};
using TUFArray = QList<TUFRec>;

// The 27 states with their IBGE codes.
class TUFs {
public:
    TUFs() = delete;

    static const TUFArray& GetUFs();
    // "AC,AL,AP,...,TO"
    static QString GetSiglas();
    // 99 for "EX" (abroad), the IBGE code of a state, -1 for anything else (case counts).
    static int GetCodigoIBGE(const QString& uf);
};
