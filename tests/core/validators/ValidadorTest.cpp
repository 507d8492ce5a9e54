#include <gtest/gtest.h>

#include "core/validators/InscricaoEstadual.h"
#include "core/validators/Validador.h"

namespace {

// The registration with its last check digit moved by one.
QString LastDigitChanged(const QString& ie)
{
    QString changed = ie;
    for (int i = changed.size() - 1; i >= 0; --i) {
        if (changed.at(i).isDigit()) {
            changed[i] = QChar(u'0' + (changed.at(i).digitValue() + 1) % 10);
            break;
        }
    }
    return changed;
}

TEST(InscricaoEstadual, CheckDigitsOfEveryState)
{
    struct Case {
        const char* uf;
        const char* ie;
    };
    const Case cases[] = {
        {"AC", "01.004.823/001-12"}, {"AL", "240000048"},       {"AP", "030123459"},
        {"AM", "999999990"},         {"BA", "123456-63"},       {"BA", "1000003-06"},
        {"BA", "612345-57"},         {"CE", "06000001-5"},      {"DF", "07300001001-09"},
        {"ES", "999999990"},         {"GO", "10.987.654-7"},    {"GO", "110944021"},
        {"MA", "120000385"},         {"MT", "0013000001-9"},    {"MT", "130000019"},
        {"MS", "283456787"},         {"MG", "062.307.904/0081"}, {"PA", "15-999999-5"},
        {"PB", "06000001-5"},        {"PR", "123.45678-50"},    {"PE", "0321418-40"},
        {"PE", "18.1.001.0000004-9"}, {"PI", "012345679"},      {"RJ", "99.999.99-3"},
        {"RN", "20.040.040-1"},      {"RN", "20.0.040.040-0"},  {"RS", "224/3658792"},
        {"RO", "0000000062521-3"},   {"RO", "101.62521-3"},     {"RR", "24006628-1"},
        {"SC", "251.040.852"},       {"SP", "110.042.490.114"}, {"SE", "27123456-3"},
        {"TO", "29.01.022783-6"},    {"TO", "29.022.783-6"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(TValidador::IsValidIE(c.ie, c.uf)) << c.uf << " " << c.ie;
        EXPECT_FALSE(TValidador::IsValidIE(LastDigitChanged(c.ie), c.uf)) << c.uf << " " << c.ie;
    }
}

TEST(InscricaoEstadual, ExemptEmptyAndShapeRules)
{
    struct Case {
        const char* ie;
        const char* uf;
        bool valid;
    };
    const Case cases[] = {
        {"ISENTO", "SP", true},
        {" ISENTO ", "SP", true},
        {"", "SP", true},
        {"isento", "SP", false},
        {"---", "SP", false},
        {"06000001", "CE", false},        // eight digits in CE
        {"060000015", " CE ", true},
        {"110.042.490.114", "RJ", false}, // a valid SP number in another state
        {"110.042.490.114", "XX", false},
        {"1100424901144", "SP", false},
        {"24.00662.8-1", "AL", false},    // RR's number fails AL's prefix rule
        {"02.004.823/001-12", "AC", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TValidador::IsValidIE(c.ie, c.uf), c.valid) << c.ie << " " << c.uf;
    EXPECT_EQ(ConsisteInscricaoEstadual("110042490114", "SP"), 0);
    EXPECT_NE(ConsisteInscricaoEstadual("11004249011A", "SP"), 0);
}

TEST(Validador, CEP)
{
    struct Case {
        const char* cep;
        const char* uf;
        bool valid;
    };
    const Case cases[] = {
        {"01310100", "SP", true},  {"01310100", "RJ", false}, {"01310100", "", true},
        {"00999999", "", false},   {"78950000", "", false},   {"78950000", "MT", false},
        {"78899999", "MT", true},  {"79000000", "MS", true},  {"01310-100", "SP", false},
        {"0131010", "", false},    {"69350000", "RR", true},  {"69350000", "AM", false},
        {"73750000", "GO", true},  {"73000000", "DF", true},  {"99999999", "RS", true},
        {"01310100", "sp", false}, {"01310100", "XX", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TValidador::IsValidCEP(c.cep, c.uf), c.valid) << c.cep << " " << c.uf;
}

TEST(Validador, ShapesOfCodes)
{
    using Check = bool (*)(const QString&);
    struct Case {
        Check check;
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {TValidador::IsValidPlaca, "ABC1234", true},
        {TValidador::IsValidPlaca, "ABC1D23", true},
        {TValidador::IsValidPlaca, "abc1234", false},
        {TValidador::IsValidPlaca, "ABC-1234", false},
        {TValidador::IsValidPlaca, "AB12345", false},
        {TValidador::IsValidPlaca, "ABC12D3", false},
        {TValidador::IsValidAnoVeiculo, "2019", true},
        {TValidador::IsValidAnoVeiculo, "2019/2020", true},
        {TValidador::IsValidAnoVeiculo, "19", false},
        {TValidador::IsValidAnoVeiculo, "2019-2020", false},
        {TValidador::IsValidNCM, "87", true},
        {TValidador::IsValidNCM, "87089990", true},
        {TValidador::IsValidNCM, "87089990-1", true},
        {TValidador::IsValidNCM, "870899", false},
        {TValidador::IsValidNCM, "8708999A", false},
        {TValidador::IsValidEmail, "oficina@exemplo.com.br", true},
        {TValidador::IsValidEmail, "o'brien+pecas@exemplo.com", true},
        {TValidador::IsValidEmail, "oficina@exemplo", false},
        {TValidador::IsValidEmail, "oficina exemplo@x.com", false},
        {TValidador::IsValidEmail, "@exemplo.com", false},
        {TValidador::IsValidEmail, "a@b.c", false},
        {TValidador::IsValidURL, "http://www.exemplo.com.br", true},
        {TValidador::IsValidURL, "https://api.exemplo.com:8443/v1/itens", true},
        {TValidador::IsValidURL, "www.exemplo.com", true},
        {TValidador::IsValidURL, "ftp://user:senha@arquivos.exemplo.net", true},
        {TValidador::IsValidURL, "exemplo", false},
        {TValidador::IsValidURL, "http://", false},
        {TValidador::IsValidURL, "1exemplo.com", false},
        {TValidador::IsValidUF, "SP", true},
        {TValidador::IsValidUF, "TO", true},
        {TValidador::IsValidUF, "S", false},
        {TValidador::IsValidUF, "sp", false},
        {TValidador::IsValidUF, "EX", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.check(c.text), c.valid) << c.text;

    EXPECT_TRUE(TValidador::MatchesMask("12-3", "99-9"));
    EXPECT_FALSE(TValidador::MatchesMask("12-3", "99/9"));
    EXPECT_FALSE(TValidador::MatchesMask("12-", "99-9"));
}

TEST(UFs, TableAndIbgeCodes)
{
    const TUFArray& ufs = TUFs::GetUFs();
    ASSERT_EQ(ufs.size(), 27);
    EXPECT_EQ(ufs.at(2).Nome, "AMAPÁ");
    EXPECT_EQ(ufs.at(2).Regiao, "N");
    EXPECT_EQ(TUFs::GetSiglas(),
              "AC,AL,AP,AM,BA,CE,DF,ES,GO,MA,MT,MS,MG,PA,PB,PR,PE,PI,RJ,RN,RS,RO,RR,SC,SP,SE,TO");

    struct Case {
        const char* uf;
        int codigo;
    };
    for (const Case& c : {Case{"EX", 99}, Case{"SP", 35}, Case{"sp", -1}, Case{"AC", 12}, Case{"TO", 17},
                          Case{"DF", 53}, Case{"RS", 43}, Case{"", -1}})
        EXPECT_EQ(TUFs::GetCodigoIBGE(c.uf), c.codigo) << c.uf;
}

}  // namespace
