/*
 * Checks how a single permission turns its bit mask into six yes/no rights, and how a list of
 * permissions answers the same questions by code. A list question goes to the first entry whose
 * code matches exactly, and that entry's mask decides; without a match the answer is no. The list
 * tests start from a fixture of three entries, two of which share a code so that precedence can be
 * seen.
 */
#include "core/permissions/Permissoes.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

namespace {

// One table row: a mask and the answers expected from it. Rows are filled by position, so
// reordering the fields would silently change what each row means.
struct Direitos {
    qint32 mask;
    bool incluir, gravar, excluir, consultar, imprimir, acessar;
};

TEST(TPermissao, MaskBitsGrantTheirRightsOnly)
{
    // The masks are distinct powers of two, so rights can be combined with a bitwise OR without
    // affecting each other.
    EXPECT_EQ(TPermissao::MaskIncluir(), 1);
    EXPECT_EQ(TPermissao::MaskGravar(), 2);
    EXPECT_EQ(TPermissao::MaskExcluir(), 4);
    EXPECT_EQ(TPermissao::MaskConsultar(), 8);
    EXPECT_EQ(TPermissao::MaskImprimir(), 16);
    EXPECT_EQ(TPermissao::MaskAcessar(), 32);

    // Single bits come first, then combinations: 48 is 16 + 32, so it grants imprimir and acessar
    // only. 64 lies outside the six masks and grants nothing.
    const std::vector<Direitos> casos = {
        {0, false, false, false, false, false, false},
        {1, true, false, false, false, false, false},
        {2, false, true, false, false, false, false},
        {4, false, false, true, false, false, false},
        {8, false, false, false, true, false, false},
        {16, false, false, false, false, true, false},
        {32, false, false, false, false, false, true},
        {48, false, false, false, false, true, true},
        {64, false, false, false, false, false, false},
        {2147483647, true, true, true, true, true, true},
    };
    for (const Direitos& c : casos) {
        const IPermissaoPtr p = TPermissao::Create("CLIENTES", "Cadastro de Clientes", c.mask);
        EXPECT_EQ(p->CanIncluir(), c.incluir) << c.mask;
        EXPECT_EQ(p->CanGravar(), c.gravar) << c.mask;
        EXPECT_EQ(p->CanExcluir(), c.excluir) << c.mask;
        EXPECT_EQ(p->CanConsultar(), c.consultar) << c.mask;
        EXPECT_EQ(p->CanImprimir(), c.imprimir) << c.mask;
        EXPECT_EQ(p->CanAcessar(), c.acessar) << c.mask;
    }
}

TEST(TPermissao, CloneHasItsOwnMask)
{
    const IPermissaoPtr original = TPermissao::Create("S_CANC_OS", "Service: Cancelar Ordem de Serviços", 0);
    const IPermissaoPtr clone = original->Clone();
    // Sets 32 | 2 = 34 on the clone. The original must stay at 0, which fails if both share one
    // mask.
    clone->SetRights(TPermissao::MaskAcessar() | TPermissao::MaskGravar());

    EXPECT_EQ(clone->GetCode(), "S_CANC_OS");
    EXPECT_EQ(clone->GetDescricao(), "Service: Cancelar Ordem de Serviços");
    EXPECT_TRUE(clone->CanAcessar());
    EXPECT_EQ(original->GetRights(), 0);
    EXPECT_FALSE(original->CanAcessar());
}

// The framework builds a new fixture object for each test, so clearing or extending the list in
// one test does not affect another.
class TPermissoesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mask is 32 | 8 = 40, leaving gravar, excluir and incluir unset for the refusals
        // tested later.
        lista.Add(TPermissao::Create("CLIENTES", "Cadastro de Clientes",
                                     TPermissao::MaskAcessar() | TPermissao::MaskConsultar()));
        lista.Add(TPermissao::Create("S_ORCAMENTO", "Service: Lançamento de Orçamento", TPermissao::MaskIncluir()));
        // A second entry for a code is kept but never answers.
        lista.Add(TPermissao::Create("CLIENTES", "outra", 2147483647));
    }
    TPermissoes lista;
};

TEST_F(TPermissoesTest, LookupsAnswerFromTheFirstExactMatch)
{
    ASSERT_EQ(lista.Count(), 3);
    // Compares pointers, so Find must hand back the stored entry itself and not a copy with equal
    // contents.
    EXPECT_EQ(lista.Find("CLIENTES"), lista.GetItem(0));
    EXPECT_EQ(lista.Find("S_ORCAMENTO"), lista.GetItem(1));

    EXPECT_TRUE(lista.CanAcessar("CLIENTES"));
    EXPECT_TRUE(lista.CanConsultar("CLIENTES"));
    // The duplicate at index 2 holds every right, so a refusal here shows that its mask is neither
    // used instead of the first entry's nor merged with it.
    EXPECT_FALSE(lista.CanGravar("CLIENTES"));
    EXPECT_FALSE(lista.CanExcluir("CLIENTES"));
    EXPECT_FALSE(lista.CanIncluir("CLIENTES"));
    EXPECT_TRUE(lista.CanIncluir("S_ORCAMENTO"));
    // Rights do not imply one another: an entry with incluir alone gives no acessar.
    EXPECT_FALSE(lista.CanAcessar("S_ORCAMENTO"));
}

TEST_F(TPermissoesTest, CodesOutsideTheListGrantNothing)
{
    // Near misses in case, surrounding blanks and length, plus an empty code, must all fail, since
    // no trimming, case folding or prefix matching takes place.
    for (const QString code : {"clientes", "CLIENTES ", " CLIENTES", "CLIENTE", "", "VER_OS_CLI_INAT"}) {
        EXPECT_EQ(lista.Find(code), nullptr) << code.toStdString();
        EXPECT_FALSE(lista.CanAcessar(code));
        EXPECT_FALSE(lista.CanGravar(code));
        EXPECT_FALSE(lista.CanConsultar(code));
        EXPECT_FALSE(lista.CanExcluir(code));
        EXPECT_FALSE(lista.CanIncluir(code));
    }
}

TEST_F(TPermissoesTest, ItemOutsideTheListRaisesAndClearEmptiesLookups)
{
    // Valid indexes run from 0 to 2, so 3 is the first one past the end. Unlike Find, which
    // returns null for an unknown code, GetItem throws.
    EXPECT_THROW(lista.GetItem(3), EListError);
    EXPECT_THROW(lista.GetItem(-1), EListError);
    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);
    EXPECT_EQ(lista.Find("CLIENTES"), nullptr);
    // Reuses a code that was present before Clear. The new mask 2 grants gravar, which the earlier
    // first entry with 40 did not, so a yes cannot come from that old entry.
    lista.Add(TPermissao::Create("CLIENTES", "Cadastro de Clientes", TPermissao::MaskGravar()));
    EXPECT_TRUE(lista.CanGravar("CLIENTES"));
}

} // namespace
