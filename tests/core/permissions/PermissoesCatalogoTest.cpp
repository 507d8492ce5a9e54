/*
 * Pins down the shared permission catalogue that PermissoesCatalogo() returns: its size, order,
 * code format, descriptions and zero rights. Two tests then change rights, one on clones and one
 * on lists from CreatePermissoesCatalogo(), and check that the shared catalogue still grants
 * nothing. The tests read one common object, so rights may be set only on a clone or a separately
 * created list; a change to a shared entry could leak into the other tests.
 */
#include "core/permissions/PermissoesCatalogo.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(PermissoesCatalogo, SizeOrderAndShapeOfTheEntries)
{
    const TPermissoes& catalogo = PermissoesCatalogo();
    // Stops the test on a wrong size, because the fixed positions below reach index 631, the last
    // valid one for 632 entries.
    ASSERT_EQ(catalogo.Count(), 632);
    // Compares addresses, not contents: both calls must return the same object.
    EXPECT_EQ(&catalogo, &PermissoesCatalogo());

    // Samples from both ends and the middle catch shifts in order. An entry inserted at index 100,
    // for example, would move S_ORCAMENTO from 471 to 472.
    const std::vector<std::pair<int, QString>> posicoes = {
        {0, "ABRIRCAIXA"}, {1, "ALT_AMB_NFE"}, {34, "CLIENTES"}, {471, "S_ORCAMENTO"}, {631, "BX_CFE_SEM_CONF"}};
    for (const auto& [index, code] : posicoes)
        EXPECT_EQ(catalogo.GetItem(index)->GetCode(), code) << index;

    const QRegularExpression codeShape(QStringLiteral("^[A-Z0-9_]{1,15}$"));
    QSet<QString> codes;
    for (int i = 0; i < catalogo.Count(); ++i) {
        const IPermissaoPtr p = catalogo.GetItem(i);
        // The trailing blank would fail the pattern, so this one code is trimmed for the shape
        // check only; the set below receives the stored form.
        const QString code = p->GetCode() == "PAUSAR_OP " ? QStringLiteral("PAUSAR_OP") : p->GetCode();
        EXPECT_TRUE(codeShape.match(code).hasMatch()) << code.toStdString();
        EXPECT_FALSE(p->GetDescricao().isEmpty()) << code.toStdString();
        EXPECT_LE(p->GetDescricao().size(), 80) << code.toStdString();
        EXPECT_EQ(p->GetRights(), 0) << code.toStdString();
        codes.insert(p->GetCode());
    }
    // A set drops duplicates, so a size equal to the entry count proves that the codes are unique.
    // One repeated code would give 631.
    EXPECT_EQ(codes.size(), 632);
}

TEST(PermissoesCatalogo, DescriptionsOfTheCodesThisProgramTests)
{
    const std::vector<std::pair<QString, QString>> entradas = {
        {"CLIENTES", "Cadastro de Clientes"},
        {"S_CONCLUIR_OS", "Service: Concluir Ordem de Serviços"},
        {"S_ABRIR_ORCA", "Service: Abrir Orçamento"},
        {"S_SERV_EXEC_FP", "Service: Relatório - Serviços Executados no Período por Forma de PGTO"},
        {"S_PESQ_SITU_OS", "Pesquisar pela situação da(o) os/orçamento (Service)"},
        {"P_CAN_IT_PED_SC", "Pedidos: Cancelar item sem conferência de entrada"},
        {"PERM_OS_SEM_ODO", "Service: Permite lançar ordem de serviço com o campo odômetro vazio"},
        {"DARDESCUNIT", "Dar desconto unitário"},
        {"ALT_CLASSE_CLI", "Alterar a classe do cliente (A,B,C)"},
        {"ABA_CP_FP_STCLI", "Permite exibir ABA compras por formas de pgto na tela de situação do cliente"},
        {"PRODUTOS", "Cadastro de Produtos & Serviços"},
        {"VER_PRC_ATC_PSQ", "Visualizar os preço de atacado na pesquisa de produtos"},
        {"ALT_TP_PROD", "Alterar Tipo de Produto"},
    };
    for (const auto& [code, descricao] : entradas) {
        const IPermissaoPtr p = PermissoesCatalogo().Find(code);
        // A missing code ends the test here, before the null result is dereferenced.
        ASSERT_NE(p, nullptr) << code.toStdString();
        EXPECT_EQ(p->GetDescricao(), descricao);
        EXPECT_EQ(p->GetRights(), 0);
    }
}

TEST(PermissoesCatalogo, CodesOutsideTheCatalogue)
{
    // PAUSAR_OP is stored with a trailing blank, so the bare code is not catalogued.
    EXPECT_NE(PermissoesCatalogo().Find("PAUSAR_OP "), nullptr);
    // Lookup is case-sensitive, so "clientes" misses although "CLIENTES" exists, and an empty code
    // finds nothing.
    for (const QString code : {"PAUSAR_OP", "VER_OS_CLI_INAT", "clientes", ""})
        EXPECT_EQ(PermissoesCatalogo().Find(code), nullptr) << code.toStdString();
}

TEST(PermissoesCatalogo, EveryRightOnEveryEntryLeavesTheCatalogueUntouched)
{
    // The list of the user with code 0: a clone of every entry, in catalogue order, with every right.
    TPermissoes todas;
    for (int i = 0; i < PermissoesCatalogo().Count(); ++i) {
        IPermissaoPtr clone = PermissoesCatalogo().GetItem(i)->Clone();
        // 2147483647 has all 31 bits below the sign bit set, so it includes every right's mask
        // from 1 to 32.
        clone->SetRights(2147483647);
        todas.Add(clone);
    }
    EXPECT_TRUE(todas.CanAcessar("S_CANC_OS"));
    EXPECT_TRUE(todas.Find("S_CANC_OS")->CanImprimir());
    // Full rights on every entry still grant nothing for a code that has no entry.
    EXPECT_FALSE(todas.CanAcessar("VER_OS_CLI_INAT"));
    EXPECT_FALSE(PermissoesCatalogo().CanAcessar("S_CANC_OS"));
    EXPECT_EQ(PermissoesCatalogo().Find("S_CANC_OS")->GetRights(), 0);
}

TEST(CreatePermissoesCatalogo, EachCallMakesAnIndependentList)
{
    const std::unique_ptr<TPermissoes> a = CreatePermissoesCatalogo();
    const std::unique_ptr<TPermissoes> b = CreatePermissoesCatalogo();
    // Changes the entry inside the first list directly. The checks below fail if the lists share
    // entry objects, even when the lists themselves are distinct.
    a->Find("CLIENTES")->SetRights(TPermissao::MaskAcessar());
    EXPECT_TRUE(a->CanAcessar("CLIENTES"));
    EXPECT_FALSE(b->CanAcessar("CLIENTES"));
    EXPECT_FALSE(PermissoesCatalogo().CanAcessar("CLIENTES"));
}

} // namespace
