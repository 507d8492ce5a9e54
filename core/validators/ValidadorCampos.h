#pragma once

#include <QString>
#include <QVariant>

class TField;

// Validation handlers that data modules attach to their fields' OnValidate:
//   field.OnValidate = TValidadorCampos::ValidateEmail;
// Each raises EValidationError with the sentence the user sees, so the field keeps its previous
// value. The Check functions hold the rules over a value; the Validate handlers read the field's
// value and display label. All but the first three accept an empty text.
class TValidadorCampos {
public:
    TValidadorCampos() = delete;

    static void CheckNonNegative(const QVariant& value, const QString& label);
    static void CheckNonNegativeAlt(const QVariant& value, const QString& label);
    static void CheckPercent(const QVariant& value, const QString& label);
    static void CheckEmail(const QString& text);
    static void CheckURL(const QString& text);
    static void CheckTelefone(const QString& text);
    static void CheckDigits(const QString& text);
    static void CheckDate(const QString& text);
    static void CheckDateTime(const QString& text);
    static void CheckCodigoMunicipio(const QString& text);
    static void CheckReferencia(const QString& text);
    static void CheckLocalizacao(const QString& text);
    static void CheckCEP(const QString& text);

    static void ValidateNonNegative(TField& field);
    static void ValidateNonNegativeAlt(TField& field);
    static void ValidatePercent(TField& field);
    static void ValidateEmail(TField& field);
    static void ValidateURL(TField& field);
    static void ValidateTelefone(TField& field);
    static void ValidateDigits(TField& field);
    static void ValidateDate(TField& field);
    static void ValidateDateTime(TField& field);
    static void ValidateCodigoMunicipio(TField& field);
    static void ValidateReferencia(TField& field);
    static void ValidateLocalizacao(TField& field);
    static void ValidateCEP(TField& field);
};
