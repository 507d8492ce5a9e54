/*
 * Turns field rules into exceptions: a value that breaks a rule raises EValidationError with a
 * Portuguese sentence, and a good one returns silently. The Validate handlers read the field and
 * hand its value to the matching Check function, so a rule can also be run on a plain value. Text
 * rules combine a character filter with, for some, a length test or a date parse; e-mail and URL
 * are decided by TValidador. A cleared value is refused by the numeric rules, while an empty text
 * passes the text rules.
 */
#include "core/validators/ValidadorCampos.h"

#include <functional>

#include "core/errors/Errors.h"
#include "core/validators/Validador.h"
#include "platform/data/Field.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace {

// Lets rounding noise just below zero count as zero: -0.00005 passes CheckNonNegative, -0.001 is
// refused.
constexpr double kTolerancia = 0.0001;

// Codes 0 to 31. The phone, reference and location rules let these through, so a tab or a line
// break inside the text is not refused there.
bool IsControl(QChar c)
{
    return c.unicode() < 32;
}

// Refuses the text at its first character that is not allowed.
void ExigirCaracteres(const QString& text, const std::function<bool(QChar)>& permitido, const QString& mensagem)
{
    // An empty text never enters the loop and so passes, which is why the callers need no test for
    // it before the filter.
    for (const QChar c : text) {
        if (!permitido(c))
            throw EValidationError(mensagem);
    }
}

}  // namespace

void TValidadorCampos::CheckNonNegative(const QVariant& value, const QString& label)
{
    if (VarIsClear(value))
        throw Exception::CreateFmt<EValidationError>(QStringLiteral("Campo requerido: (%s)"), {label});
    if (value.toDouble() < -kTolerancia)
        throw Exception::CreateFmt<EValidationError>(
            QStringLiteral("Não são permitidos números negativos neste campo: (%s)"), {label});
}

void TValidadorCampos::CheckNonNegativeAlt(const QVariant& value, const QString& label)
{
    CheckNonNegative(value, label);
}

void TValidadorCampos::CheckPercent(const QVariant& value, const QString& label)
{
    if (VarIsClear(value))
        throw Exception::CreateFmt<EValidationError>(
            QStringLiteral("Campo requerido (%s). Faixa de valores válidos: 0..100"), {label});
    const double percent = value.toDouble();
    // Both ends are accepted, and there is no tolerance as in CheckNonNegative: -0.00005 is
    // refused here.
    if (percent < 0 || percent > 100)
        throw Exception::CreateFmt<EValidationError>(
            QStringLiteral("Valor fora da faixa para o campo (%s). Faixa de valores válidos: 0..100"), {label});
}

void TValidadorCampos::CheckEmail(const QString& text)
{
    if (!text.isEmpty() && !TValidador::IsValidEmail(text))
        throw EValidationError(QStringLiteral("E-mail inválido"));
}

void TValidadorCampos::CheckURL(const QString& text)
{
    if (!text.isEmpty() && !TValidador::IsValidURL(text))
        throw EValidationError(QStringLiteral("URL inválida"));
}

void TValidadorCampos::CheckTelefone(const QString& text)
{
    ExigirCaracteres(
        text,
        [](QChar c) { return TValidador::IsDigit(c) || c == u'(' || c == u')' || c == u'-' || c == u'/' || IsControl(c); },
        QStringLiteral("Valor informado para o Nº Telefone é inválido. Só serão permitidos números, "
                       "parêntesis, traços e barras."));
}

void TValidadorCampos::CheckDigits(const QString& text)
{
    ExigirCaracteres(text, TValidador::IsDigit, QStringLiteral("Valor informado inválido. Só serão permitidos números."));
}

void TValidadorCampos::CheckDate(const QString& text)
{
    // Taken from the format settings on each call, so the filter accepts the separator currently
    // in force instead of a fixed slash.
    const QChar separador = FormatSettings().DateSeparator;
    ExigirCaracteres(
        text, [separador](QChar c) { return TValidador::IsDigit(c) || c == separador; },
        QStringLiteral("Valor informado inválido. Só serão permitidos números e barras."));
    // The filter looks at characters alone. With '/' as separator and day-first order,
    // "31/02/2024" gets through it and is stopped by this parse.
    QDate date;
    if (!text.isEmpty() && !TryStrToDate(text, date))
        throw EValidationError(QStringLiteral("Data inválida"));
}

void TValidadorCampos::CheckDateTime(const QString& text)
{
    const QChar data = FormatSettings().DateSeparator;
    const QChar hora = FormatSettings().TimeSeparator;
    // The space is allowed because it stands between the date and the time.
    ExigirCaracteres(
        text, [data, hora](QChar c) { return TValidador::IsDigit(c) || c == u' ' || c == data || c == hora; },
        QStringLiteral("Valor informado inválido. Só serão permitidos números, dois pontos, espaços e barras."));
    QDateTime dateTime;
    if (!text.isEmpty() && !TryStrToDateTime(text, dateTime))
        throw EValidationError(QStringLiteral("Data/Hora inválida"));
}

void TValidadorCampos::CheckCodigoMunicipio(const QString& text)
{
    if (text.isEmpty())
        return;
    // Length is tested before content, so "12345" gets the message about seven digits, and
    // "12345AB", which has seven characters, gets the one about numbers.
    if (text.size() != 7)
        throw EValidationError(
            QStringLiteral("O código do município deve ter 7(sete) dígitos. Verifique e tente novamente."));
    ExigirCaracteres(
        text, TValidador::IsDigit,
        QStringLiteral("Valor informado para o código do município é inválido. São permitidos apenas números."));
}

void TValidadorCampos::CheckReferencia(const QString& text)
{
    ExigirCaracteres(
        text,
        [](QChar c) {
            return TValidador::IsDigit(c) || TValidador::IsUpperLetter(c) || c == u' ' || c == u'.' || c == u'-' || c == u'/'
                   || c == u'@' || IsControl(c);
        },
        QStringLiteral("Valor informado para a Referência é inválido. Só são permitidos números, letras "
                       "maiúsculas, ponto, traço e barra."));
}

void TValidadorCampos::CheckLocalizacao(const QString& text)
{
    ExigirCaracteres(
        text,
        [](QChar c) {
            return TValidador::IsDigit(c) || TValidador::IsUpperLetter(c) || c == u'.' || c == u'-' || c == u'/' || IsControl(c);
        },
        QStringLiteral("Valor informado para a Localização é inválido. Só são permitidos números, letras "
                       "maiúsculas, ponto, traço e barra."));
}

void TValidadorCampos::CheckCEP(const QString& text)
{
    // Digits first: "01310-100" is refused for its dash, not for its length. Unlike
    // TValidador::IsValidCEP, this rule does not look at the ranges of a state.
    CheckDigits(text);
    if (!text.isEmpty() && text.size() != 8)
        throw EValidationError(QStringLiteral("CEP inválido"));
}

void TValidadorCampos::ValidateNonNegative(TField& field)
{
    CheckNonNegative(field.Value(), field.DisplayName());
}

void TValidadorCampos::ValidateNonNegativeAlt(TField& field)
{
    CheckNonNegativeAlt(field.Value(), field.DisplayName());
}

void TValidadorCampos::ValidatePercent(TField& field)
{
    CheckPercent(field.Value(), field.DisplayName());
}

void TValidadorCampos::ValidateEmail(TField& field)
{
    CheckEmail(field.AsString());
}

void TValidadorCampos::ValidateURL(TField& field)
{
    CheckURL(field.AsString());
}

void TValidadorCampos::ValidateTelefone(TField& field)
{
    CheckTelefone(field.AsString());
}

void TValidadorCampos::ValidateDigits(TField& field)
{
    CheckDigits(field.AsString());
}

void TValidadorCampos::ValidateDate(TField& field)
{
    CheckDate(field.AsString());
}

void TValidadorCampos::ValidateDateTime(TField& field)
{
    CheckDateTime(field.AsString());
}

void TValidadorCampos::ValidateCodigoMunicipio(TField& field)
{
    CheckCodigoMunicipio(field.AsString());
}

void TValidadorCampos::ValidateReferencia(TField& field)
{
    CheckReferencia(field.AsString());
}

void TValidadorCampos::ValidateLocalizacao(TField& field)
{
    CheckLocalizacao(field.AsString());
}

void TValidadorCampos::ValidateCEP(TField& field)
{
    CheckCEP(field.AsString());
}
