/*
 * Cleans, checks and formats CPF and CNPJ numbers. The base class strips a text to its letters and
 * digits, has the derived class validate it and then stores it; formatting lays the stored
 * characters into the derived class's mask. The static checks work without an object and look at
 * the text as given, so for a CPF the punctuation matters too.
 */
#include "core/validators/NumDoc.h"

#include "core/errors/Errors.h"
#include "core/validators/Validador.h"
#include "platform/rtl/SysUtils.h"

namespace {

bool IsAsciiLetterOrDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// A CPF check digit over the text, walking from the right past '-', '.' and '/'.
int DigitoCPF(const QString& text)
{
    int soma = 0;
    int peso = 2;
    for (int i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == u'-' || c == u'.' || c == u'/')
            continue;
        // Weights rise from 2 at the rightmost digit: "123456789" sums to 210, remainder 1, which
        // gives 0.
        soma += c.digitValue() * peso;
        peso = peso == 11 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

int DigitoCNPJ(const QList<int>& valores, std::initializer_list<int> pesos)
{
    int soma = 0;
    int i = 0;
    for (int peso : pesos)
        soma += valores.at(i++) * peso;
    const int resto = soma % 11;
    return resto <= 1 ? 0 : 11 - resto;
}

}  // namespace

void TNumDocBase::SetNumero(const QString& text)
{
    QString numero;
    for (const QChar c : text) {
        if (IsAsciiLetterOrDigit(c))
            numero += c;
    }
    // Validation raises before the assignment, so a refused text leaves the previous number in
    // place.
    ValidateNumero(numero);
    numero_ = numero;
}

QString TNumDocBase::Formatted() const
{
    const QString mascara = Mascara();
    QString formatted;
    int next = 0;
    for (const QChar m : mascara) {
        if (m == u'9')
            formatted += next < numero_.size() ? numero_.at(next++) : QChar(u' ');
        else
            formatted += m;
    }
    return formatted;
}

bool TCPF::IsValid(const QString& text, bool required)
{
    QString digitos;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digitos += c;
    }
    if (digitos.isEmpty())
        return !required;
    for (char d = '0'; d <= '9'; ++d) {
        // Eleven equal digits satisfy the check arithmetic, so they are refused here: for all ones
        // both sums leave remainder 10 and give 1. Shorter runs of one digit match as well.
        if (QString(11, QChar::fromLatin1(d)).contains(digitos))
            return false;
    }
    // The masks test the original text and guarantee that it ends in two digits, which the
    // indexing below relies on.
    if (!TValidador::MatchesMask(text, QStringLiteral("99999999999"))
        && !TValidador::MatchesMask(text, QStringLiteral("999.999.999-99"))
        && !TValidador::MatchesMask(text, QStringLiteral("999999999-99")))
        return false;
    const int n = text.size();
    return DigitoCPF(text.left(n - 2)) == text.at(n - 2).digitValue()
           && DigitoCPF(text.left(n - 1)) == text.at(n - 1).digitValue();
}

void TCPF::Validate(const QString& text, bool required)
{
    if (!IsValid(text, required))
        throw EValidationError(QStringLiteral("CPF inválido"));
}

bool TCNPJ::IsValid(const QString& text, bool required)
{
    QString numero;
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            numero += c;
    }
    numero = Trim(numero).toUpper();
    if (numero.isEmpty())
        return !required;
    if (numero.size() != 14)
        return false;
    QList<int> valores;
    for (const QChar c : numero) {
        if (!(c >= u'0' && c <= u'9') && !(c >= u'A' && c <= u'Z'))
            return false;
        // The character code less 48 keeps '0' to '9' as 0 to 9 and makes 'A' 17 and 'Z' 42.
        valores.append(c.unicode() - 48);
    }
    const int dv1 = DigitoCNPJ(valores, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    if (valores.at(12) != dv1)
        return false;
    // The thirteenth weight takes in the first check digit, already verified. A letter in either
    // check position fails, since its value is at least 17.
    return valores.at(13) == DigitoCNPJ(valores, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

void TCNPJ::Validate(const QString& text, bool required)
{
    if (!IsValid(text, required))
        throw EValidationError(QStringLiteral("CNPJ inválido"));
}
