#include <gtest/gtest.h>

#include "core/errors/Errors.h"
#include "core/validators/NumDoc.h"

namespace {

TEST(CPF, IsValid)
{
    struct Case {
        const char* text;
        bool required;
        bool valid;
    };
    const Case cases[] = {
        {"52998224725", true, true},
        {"529.982.247-25", true, true},
        {"529982247-25", true, true},
        {"111.444.777-35", false, true},
        {"529.982.24725", true, false},   // dots without the hyphen fit no mask
        {"529.982.247-24", true, false},  // wrong second digit
        {"529.982.247-15", true, false},  // wrong first digit
        {"111.111.111-11", true, false},
        {"00000000000", false, false},
        {"5299822472", true, false},
        {"529982247255", true, false},
        {" 52998224725", true, false},
        {"", false, true},
        {"", true, false},
        {"..-", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCPF::IsValid(c.text, c.required), c.valid) << c.text << " required=" << c.required;
}

TEST(CNPJ, IsValid)
{
    struct Case {
        const char* text;
        bool required;
        bool valid;
    };
    const Case cases[] = {
        {"11.222.333/0001-81", true, true},
        {"11222333000181", true, true},
        {"12.ABC.345/01DE-35", true, true},
        {"12.abc.345/01de-35", true, true},
        {"00.000.000/0000-00", true, true},  // repeated digits are not refused
        {"11.222.333/0001-82", true, false},
        {"11.222.333/0001-91", true, false},
        {"11.222.333/0001-8", true, false},
        {"11.222.333/00001-81", true, false},
        {"12.ÁBC.345/01DE-35", true, false},
        {"12.ABC.345/01DE-3A", true, false},
        {"", false, true},
        {"", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCNPJ::IsValid(c.text, c.required), c.valid) << c.text << " required=" << c.required;
}

TEST(NumDoc, ValidateAndHeldNumber)
{
    EXPECT_NO_THROW(TCPF::Validate("", false));
    try {
        TCPF::Validate("529.982.247-24", false);
        FAIL();
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(), "CPF inválido");
    }
    try {
        TCNPJ::Validate("", true);
        FAIL();
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(), "CNPJ inválido");
    }

    TCPF cpf;
    cpf.SetNumero("529.982.247-25");
    EXPECT_EQ(cpf.GetNumero(), "52998224725");
    EXPECT_EQ(cpf.Formatted(), "529.982.247-25");
    EXPECT_TRUE(cpf.IsValid());
    EXPECT_THROW(cpf.SetNumero("529.982.247-24"), EValidationError);
    EXPECT_EQ(cpf.GetNumero(), "52998224725");

    TCNPJ cnpj;
    cnpj.SetNumero(" 12.ABC.345/01DE-35 ");
    EXPECT_EQ(cnpj.GetNumero(), "12ABC34501DE35");
    EXPECT_EQ(cnpj.Formatted(), "12.ABC.345/01DE-35");
    cnpj.SetNumero("");
    EXPECT_EQ(cnpj.Formatted(), "  .   .   /    -  ");
}

}  // namespace
