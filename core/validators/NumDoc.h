#pragma once

#include <QString>

// A document number held as its letters and digits.
class INumDoc {
public:
    virtual ~INumDoc() = default;
    virtual bool IsValid() const = 0;
    // The number in the document's mask ("999.999.999-99" for a CPF).
    virtual QString Formatted() const = 0;
    virtual QString GetNumero() const = 0;
    // Keeps the letters and digits; an invalid number raises EValidationError and is not stored.
    virtual void SetNumero(const QString& text) = 0;
};

class TNumDocBase : public INumDoc {
public:
    QString GetNumero() const override { return numero_; }
    void SetNumero(const QString& text) override;
    QString Formatted() const override;

protected:
    virtual void ValidateNumero(const QString& text) const = 0;
    // The edit mask's layout: '9' takes the next character of the number, anything else is a literal.
    virtual QString Mascara() const = 0;

    QString numero_;
};

// CPF, the number of a person: eleven digits with two modulus-11 check digits.
class TCPF : public TNumDocBase {
public:
    // Empty is valid unless required. Accepted forms: "99999999999", "999.999.999-99", "999999999-99".
    static bool IsValid(const QString& text, bool required);
    // Raises EValidationError "CPF inválido".
    static void Validate(const QString& text, bool required);
    bool IsValid() const override { return IsValid(numero_, false); }

protected:
    void ValidateNumero(const QString& text) const override { Validate(text, false); }
    QString Mascara() const override { return QStringLiteral("999.999.999-99"); }
};

// CNPJ, the number of a company: fourteen letters or digits, the last two check digits.
class TCNPJ : public TNumDocBase {
public:
    static bool IsValid(const QString& text, bool required);
    // Raises EValidationError "CNPJ inválido".
    static void Validate(const QString& text, bool required);
    bool IsValid() const override { return IsValid(numero_, false); }

protected:
    void ValidateNumero(const QString& text) const override { Validate(text, false); }
    QString Mascara() const override { return QStringLiteral("99.999.999/9999-99"); }
};
