#include <gtest/gtest.h>

#include "core/errors/Errors.h"
#include "core/validators/ValidadorCampos.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Variants.h"

namespace {

// The message raised by a check, or "" when the value is accepted.
template <class Check>
QString MessageOf(Check check)
{
    try {
        check();
    } catch (const EValidationError& e) {
        return e.Message();
    }
    return QString();
}

TEST(ValidadorCampos, TextChecks)
{
    using Check = void (*)(const QString&);
    const QString telefone = "Valor informado para o Nº Telefone é inválido. Só serão permitidos números, "
                             "parêntesis, traços e barras.";
    const QString digitos = "Valor informado inválido. Só serão permitidos números.";
    const QString data = "Valor informado inválido. Só serão permitidos números e barras.";
    const QString dataHora = "Valor informado inválido. Só serão permitidos números, dois pontos, espaços e barras.";
    const QString referencia = "Valor informado para a Referência é inválido. Só são permitidos números, letras "
                               "maiúsculas, ponto, traço e barra.";
    const QString localizacao = "Valor informado para a Localização é inválido. Só são permitidos números, letras "
                                "maiúsculas, ponto, traço e barra.";
    const QString municipioTamanho = "O código do município deve ter 7(sete) dígitos. Verifique e tente novamente.";
    const QString municipioDigitos =
        "Valor informado para o código do município é inválido. São permitidos apenas números.";
    struct Case {
        Check check;
        const char* text;
        QString message;
    };
    const Case cases[] = {
        {TValidadorCampos::CheckEmail, "", ""},
        {TValidadorCampos::CheckEmail, "pecas@oficina.com.br", ""},
        {TValidadorCampos::CheckEmail, "pecas@oficina", "E-mail inválido"},
        {TValidadorCampos::CheckURL, "", ""},
        {TValidadorCampos::CheckURL, "http://oficina.com.br", ""},
        {TValidadorCampos::CheckURL, "oficina", "URL inválida"},
        {TValidadorCampos::CheckTelefone, "(82)3333-4444/5555", ""},
        {TValidadorCampos::CheckTelefone, "82 3333-4444", telefone},
        {TValidadorCampos::CheckTelefone, "+5582", telefone},
        {TValidadorCampos::CheckDigits, "", ""},
        {TValidadorCampos::CheckDigits, "0123", ""},
        {TValidadorCampos::CheckDigits, "12.3", digitos},
        {TValidadorCampos::CheckDate, "", ""},
        {TValidadorCampos::CheckDate, "29/02/2024", ""},
        {TValidadorCampos::CheckDate, "29-02-2024", data},
        {TValidadorCampos::CheckDate, "29/02/2023", "Data inválida"},
        {TValidadorCampos::CheckDate, "//", "Data inválida"},
        {TValidadorCampos::CheckDateTime, "01/03/2024 08:30", ""},
        {TValidadorCampos::CheckDateTime, "01/03/2024 8h30", dataHora},
        {TValidadorCampos::CheckDateTime, "31/04/2024 08:30", "Data/Hora inválida"},
        {TValidadorCampos::CheckCodigoMunicipio, "", ""},
        {TValidadorCampos::CheckCodigoMunicipio, "2704302", ""},
        {TValidadorCampos::CheckCodigoMunicipio, "270430", municipioTamanho},
        {TValidadorCampos::CheckCodigoMunicipio, "27043A2", municipioDigitos},
        {TValidadorCampos::CheckReferencia, "AB-12/3.4 @X", ""},
        {TValidadorCampos::CheckReferencia, "ab12", referencia},
        {TValidadorCampos::CheckLocalizacao, "A1-02/3.4", ""},
        {TValidadorCampos::CheckLocalizacao, "A1 02", localizacao},
        {TValidadorCampos::CheckCEP, "", ""},
        {TValidadorCampos::CheckCEP, "57020000", ""},
        {TValidadorCampos::CheckCEP, "57020-000", digitos},
        {TValidadorCampos::CheckCEP, "5702000", "CEP inválido"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf([&] { c.check(c.text); }), c.message) << c.text;
}

TEST(ValidadorCampos, NumberChecks)
{
    using Check = void (*)(const QVariant&, const QString&);
    struct Case {
        Check check;
        QVariant value;
        QString message;
    };
    const Case cases[] = {
        {TValidadorCampos::CheckNonNegative, 0.0, ""},
        {TValidadorCampos::CheckNonNegative, -0.00005, ""},
        {TValidadorCampos::CheckNonNegative, -0.01, "Não são permitidos números negativos neste campo: (Quantidade)"},
        {TValidadorCampos::CheckNonNegative, VarNull(), "Campo requerido: (Quantidade)"},
        {TValidadorCampos::CheckNonNegativeAlt, -1, "Não são permitidos números negativos neste campo: (Quantidade)"},
        {TValidadorCampos::CheckPercent, 0, ""},
        {TValidadorCampos::CheckPercent, 100, ""},
        {TValidadorCampos::CheckPercent, 100.01,
         "Valor fora da faixa para o campo (Quantidade). Faixa de valores válidos: 0..100"},
        {TValidadorCampos::CheckPercent, -1,
         "Valor fora da faixa para o campo (Quantidade). Faixa de valores válidos: 0..100"},
        {TValidadorCampos::CheckPercent, VarNull(), "Campo requerido (Quantidade). Faixa de valores válidos: 0..100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf([&] { c.check(c.value, "Quantidade"); }), c.message) << c.value.toString().toStdString();
}

// A data set with no source: rows are only typed in.
class TMemDataSet : public TDataSet {
protected:
    void InternalOpen() override
    {
        BeginFieldDefs();
        DefineField("EMAIL", TFieldType::ftString, 60);
        DefineField("DESCONTO", TFieldType::ftFloat, 0);
        EndFieldDefs();
    }
};

TEST(ValidadorCampos, HandlerRefusesTheEntryAndKeepsThePreviousValue)
{
    TMemDataSet dataSet;
    dataSet.Open();
    TField& email = dataSet.FieldByName("EMAIL");
    TField& desconto = dataSet.FieldByName("DESCONTO");
    email.OnValidate = TValidadorCampos::ValidateEmail;
    desconto.DisplayLabel = "Desconto (%)";
    desconto.OnValidate = TValidadorCampos::ValidatePercent;

    dataSet.Append();
    email.SetAsString("pecas@oficina.com.br");
    desconto.SetAsFloat(10);

    EXPECT_EQ(MessageOf([&] { email.SetAsString("pecas@"); }), "E-mail inválido");
    EXPECT_EQ(email.AsString(), "pecas@oficina.com.br");
    EXPECT_EQ(MessageOf([&] { desconto.SetAsFloat(150); }),
              "Valor fora da faixa para o campo (Desconto (%)). Faixa de valores válidos: 0..100");
    EXPECT_DOUBLE_EQ(desconto.AsFloat(), 10);
    EXPECT_EQ(MessageOf([&] { desconto.Clear(); }), "Campo requerido (Desconto (%)). Faixa de valores válidos: 0..100");
    EXPECT_DOUBLE_EQ(desconto.AsFloat(), 10);
}

}  // namespace
