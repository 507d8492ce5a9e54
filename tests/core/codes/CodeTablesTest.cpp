/*
 * Pins the code tables for product types, fiscal document models, remote service states, state
 * abbreviations, months and search options. Most tests are tables of inputs and expected results
 * run in a loop, with the offending input added to the failure message. Lookups match exactly, and
 * the tables differ in how they answer an unknown value: the product, document and status tables
 * raise, while the state table returns an empty string.
 */
#include "core/codes/DocFiscal.h"
#include "core/codes/Meses.h"
#include "core/codes/OpcoesPesquisa.h"
#include "core/codes/SiglasUF.h"
#include "core/codes/StatusServicoRemoto.h"
#include "core/codes/TiposProduto.h"
#include "core/errors/Errors.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Runs the call and returns the message of the EValidationError it raises ("" when none).
QString ValidationMessage(const std::function<void()>& call)
{
    // Only EValidationError is turned into text. Any other exception leaves the helper and fails
    // the test, so a wrong error type cannot pass as a wrong message.
    try {
        call();
    } catch (const EValidationError& e) {
        return e.Message();
    }
    return QString();
}

// Pairs a code with its expected text. In the product type test the position in the list also
// serves as the index; in the document model test it does not.
struct Descricao {
    QString code;
    QString descricao;
};

TEST(TiposProduto, DescriptionOfEveryTypeByCodeAndByIndex)
{
    // The order is part of the check, since the loop uses the position as the index: entry 8 must
    // be both code S and index 8.
    const std::vector<Descricao> tipos = {
        {TTiposProduto::MercadoriaRevenda(), "Mercadoria para Revenda"},
        {TTiposProduto::ServicoComICMS(), "Serviço c/ incidência de ICMS"},
        {TTiposProduto::ServicoSemICMS(), "Serviço s/ incidência de ICMS"},
        {TTiposProduto::UsoConsumo(), "Material de Uso e Consumo"},
        {TTiposProduto::AtivoImobilizado(), "Ativo Imobilizado"},
        {TTiposProduto::Outros(), "Outros"},
        {TTiposProduto::MercadoriaComIPI(), "Mercadoria c/ incidência de IPI"},
        {TTiposProduto::Informatica(), "Mercadoria de Informática"},
        {TTiposProduto::SemiAcabado(), "Produto semi-acabado"},
        {TTiposProduto::Acabado(), "Produto Acabado"},
        {TTiposProduto::MateriaPrima(), "Matéria-Prima"},
    };
    QString codes;
    for (size_t i = 0; i < tipos.size(); ++i) {
        codes += tipos[i].code;
        EXPECT_EQ(TTiposProduto::GetDescricao(tipos[i].code), tipos[i].descricao);
        EXPECT_EQ(TTiposProduto::GetDescricaoByIndex(static_cast<int>(i)), tipos[i].descricao);
    }
    // Joining the codes pins their actual values, which the loop alone would not, as it passes
    // each constant back to the same class.
    EXPECT_EQ(codes, "12345678SAP");
}

TEST(TiposProduto, UnknownCodesAndIndexesRaise)
{
    // Matching is exact in case, length and spaces. "12" also occurs inside the joined code list,
    // so a plain substring search would wrongly accept it.
    for (const QString code : {"9", "s", "", "12", " 1"})
        EXPECT_EQ(ValidationMessage([&] { TTiposProduto::GetDescricao(code); }), "Tipo Produto inexistente")
            << code.toStdString();
    // With eleven types, 11 is the first index past the end. The message repeats the refused
    // value.
    EXPECT_EQ(ValidationMessage([] { TTiposProduto::GetDescricaoByIndex(11); }),
              "TiposProduto: Indice fora da faixa (0..10): 11");
    EXPECT_EQ(ValidationMessage([] { TTiposProduto::GetDescricaoByIndex(-1); }),
              "TiposProduto: Indice fora da faixa (0..10): -1");
}

TEST(TiposProduto, OnlyTwoAndThreeAreServices)
{
    // IsMercadoria is the plain opposite of IsServico and does not validate: the empty string and
    // the comma count as goods.
    const std::vector<std::pair<QString, bool>> casos = {
        {"2", true}, {"3", true}, {"1", false}, {"S", false}, {"8", false}, {"", false}, {",", false}};
    for (const auto& [code, servico] : casos) {
        EXPECT_EQ(TTiposProduto::IsServico(code), servico) << code.toStdString();
        EXPECT_EQ(TTiposProduto::IsMercadoria(code), !servico) << code.toStdString();
    }
}

TEST(ModelosDocFiscal, DescriptionsByCodeAndIndex)
{
    // A selection and not the whole table, so positions here are not indexes: the electronic
    // invoice is seventh in this list but has index 8.
    const std::vector<Descricao> modelos = {
        {TModelosDocFiscal::Romaneio(), "Romaneio"},
        {TModelosDocFiscal::NF1(), "NF Modelo 1/1A"},
        {TModelosDocFiscal::NFC(), "NF Consumidor"},
        {"06", "Conta de Energia Elétrica"},
        {"1B", "NFA"},
        {TModelosDocFiscal::CupomFiscal(), "Cupom Fiscal"},
        {TModelosDocFiscal::NFe(), "NF Eletrônica"},
        {"57", "Conhecim. de Transp. Eletrônico"},
        {TModelosDocFiscal::MDFe(), "Manifesto Eletrônico de Doc. Fiscais"},
        {TModelosDocFiscal::CFe(), "Cupom Fiscal Eletrônico CFe-MFe"},
        {TModelosDocFiscal::NFCe(), "Nota Fiscal ao Consumidor Eletrônica"},
        {"83", "Relatório Gerencial"},
    };
    for (const Descricao& m : modelos)
        EXPECT_EQ(TModelosDocFiscal::GetDescricao(m.code), m.descricao) << m.code.toStdString();

    // Samples both ends and some middle entries of the range 0 to 18.
    const std::vector<std::pair<int, QString>> porIndice = {
        {0, "Romaneio"}, {3, "Conta de Energia Elétrica"}, {8, "NF Eletrônica"}, {15, "Comp. de Crédito/Débito"},
        {17, "Comp. Não-Fiscal Cancelamento"}, {18, "Relatório Gerencial"}};
    for (const auto& [index, descricao] : porIndice)
        EXPECT_EQ(TModelosDocFiscal::GetDescricaoByIndex(index), descricao) << index;
}

TEST(ModelosDocFiscal, UnknownCodesAndIndexesRaise)
{
    // "1b" fails although "1B" exists, and "5" and "055" show that codes are not padded or trimmed
    // to two characters.
    for (const QString code : {"99", "1b", "5", "055", ""})
        EXPECT_EQ(ValidationMessage([&] { TModelosDocFiscal::GetDescricao(code); }), "Tipo Produto inexistente")
            << code.toStdString();
    EXPECT_EQ(ValidationMessage([] { TModelosDocFiscal::GetDescricaoByIndex(19); }),
              "ModelosDocFiscal: Indice fora da faixa (0..18): 19");
    EXPECT_EQ(ValidationMessage([] { TModelosDocFiscal::GetDescricaoByIndex(-2); }),
              "ModelosDocFiscal: Indice fora da faixa (0..18): -2");
}

TEST(StatusServicoRemoto, TextsAndInvalidState)
{
    const std::vector<std::pair<int, QString>> estados = {
        {TStatusServicoRemoto::Parado, "Parado"},
        {TStatusServicoRemoto::Inacessivel, "Inacessível"},
        {TStatusServicoRemoto::Consultando, "Consultando"},
        {TStatusServicoRemoto::Concluido, "Concluído"}};
    for (const auto& [estado, texto] : estados)
        EXPECT_EQ(TStatusServicoRemoto::GetDescricao(estado), texto);

    // Neither value belongs to a state, one lying below zero.
    for (const int invalido : {4, -1}) {
        // Handlers are tried in order, so the program's own error is ruled out before the
        // platform's type is accepted.
        try {
            TStatusServicoRemoto::GetDescricao(invalido);
            // ADD_FAILURE records the failure and carries on, so the other value is still tried.
            ADD_FAILURE() << "no error for " << invalido;
        } catch (const EAplicacaoLocalError&) {
            ADD_FAILURE() << "the platform's invalid-argument error is expected, not the program's";
        } catch (const EArgumentException& e) {
            EXPECT_EQ(e.Message(), "Código de status do serviço remoto inválido");
        }
    }
}

TEST(SiglaUFToCodigo, ExactAbbreviationsOnly)
{
    // Several abbreviations may share a code: VR gives 43 like RS, and VC, VN, AN and CN all give
    // 91. Lower case, a trailing space or an unknown abbreviation gives an empty string, so
    // callers must test for it.
    const std::vector<std::pair<QString, QString>> casos = {
        {"SP", "35"}, {"AC", "12"}, {"RJ", "33"}, {"TO", "17"}, {"RS", "43"}, {"VR", "43"}, {"VC", "91"},
        {"VN", "91"}, {"AN", "91"}, {"CN", "91"}, {"sp", ""}, {"SP ", ""}, {"", ""}, {"XX", ""}};
    for (const auto& [sigla, codigo] : casos)
        EXPECT_EQ(SiglaUFToCodigo(sigla), codigo) << sigla.toStdString();
}

TEST(MesesAbreviados, JanuaryFirst)
{
    // The list starts at zero, so month 12 is at index 11.
    EXPECT_EQ(MesesAbreviados(), QStringList({"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT",
                                              "NOV", "DEZ"}));
}

TEST(OpcoesPesquisa, DefaultSearchOptionsListEveryKind)
{
    const std::vector<std::pair<std::shared_ptr<IConfiguration>, QStringList>> casos = {
        {OpcoesPesquisaCliente(), {"ExibirClientes", "ExibirConvenios", "ExibirClientesDeCheque", "ExibirAdmCartao"}},
        {OpcoesPesquisaFornecedor(),
         {"ExibirFornecedores", "ExibirFabricantes", "ExibirTransportadores", "ExibirRepresentantes", "ExibirVendedores"}},
    };
    for (const auto& [opcoes, keys] : casos) {
        // Comparing the count as well catches an option that was added without being listed here.
        EXPECT_EQ(opcoes->Count(), keys.size());
        for (const QString& key : keys)
            EXPECT_TRUE(opcoes->GetBoolean(key, false)) << key.toStdString();
    }
    // A key missing from the set falls back to the default passed in; the customer options hold no
    // supplier key.
    EXPECT_FALSE(OpcoesPesquisaCliente()->GetBoolean("ExibirFornecedores", false));
}

} // namespace
