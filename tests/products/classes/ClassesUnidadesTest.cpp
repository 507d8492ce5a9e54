/*
 * Checks the product classes and the units of measure against a test database seeded with two
 * classes, one per company, and two units. Look-ups and field rules are tried on the datasets
 * themselves. What they save is committed and then read back with plain SQL, so the stored row is
 * checked and not the dataset's copy.
 */
#include "tests/shell/users/ShellFixture.h"

#include "platform/rtl/Variants.h"

#include "products/classes/dmProdClasses.h"
#include "products/classes/dmUnidadesMedida.h"

namespace {

class ClassesUnidadesTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        // With the generator at 2, the next class saved gets key 3, which the commission test
        // looks for.
        Exec(QStringLiteral(R"(
            insert into CLASSES (ACODCLASSE, ACODEMPRESA, ADESCRICAO, NDESCONTO_MAX, NDESCONTO_MAX_AP)
              values (1, '1', 'FILTROS', 10, 5);
            insert into CLASSES (ACODCLASSE, ACODEMPRESA, ADESCRICAO, NDESCONTO_MAX, NDESCONTO_MAX_AP)
              values (2, '2', 'FREIOS', 0, 0);
            set generator CLASSESIDGEN to 2;
            insert into UNIDADES_MEDIDA (UNIDADE, DESCRICAO) values ('UN', 'UNIDADE');
            insert into UNIDADES_MEDIDA (UNIDADE, DESCRICAO, VENDA_FRACIONADA) values ('KG', 'QUILO', 'T');
            commit;
        )"));
    }
};

TEST_F(ClassesUnidadesTest, ClassDiscountFollowsThePaymentAndAMissingClassGivesZero)
{
    // Class 1 allows 10 when paid at once and 5 otherwise. An unknown class (9), a null and an
    // empty text all give 0 and raise nothing.
    const struct {
        QVariant classe;
        bool aVista;
        double maximo;
    } cases[] = {{1, true, 10}, {1, false, 5}, {2, true, 0}, {9, true, 0}, {VarNull(), true, 0}, {"", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classe.toString().toStdString());
        EXPECT_DOUBLE_EQ(TProdClasses::DescontoMaximoDaClasse(c.classe, c.aVista), c.maximo);
    }
    TProdClasses classes;
    EXPECT_FALSE(classes.OpenByKey(VarNull()));
    EXPECT_TRUE(classes.OpenByKey(2));  // any company
    EXPECT_TRUE(classes.Exists(2));
    EXPECT_FALSE(classes.Exists(3));
    // "FREIOS" sorts after "FILTROS", so it comes first in descending order. It belongs to company
    // 2, so the list is not limited to the current company.
    EXPECT_TRUE(classes.OpenAll(QStringLiteral("adescricao desc"), -1));
    EXPECT_EQ(classes.GetDescricao(), QStringLiteral("FREIOS"));
}

TEST_F(ClassesUnidadesTest, CommissionsAndDiscountsArePercentsAndRequired)
{
    TProdClasses classes;
    classes.Insert();
    EXPECT_EQ(classes.FieldByName(QStringLiteral("ACODEMPRESA")).AsString(), QStringLiteral("1"));
    TField& comissao = classes.FieldByName(QStringLiteral("NCOMISSAO_VEND"));
    // The valid value comes last on purpose of order: the field must hold 12.5 when the class is
    // saved below.
    const struct {
        QVariant valor;
        QString erro;
    } cases[] = {{120, "Valor fora da faixa para o campo (%1). Faixa de valores válidos: 0..100"},
                 {VarNull(), "Campo requerido (%1). Faixa de valores válidos: 0..100"},
                 {12.5, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        try {
            comissao.SetValue(c.valor);
            // Reached only when the value was taken, so a case that expects an error fails here if
            // none is raised.
            EXPECT_TRUE(c.erro.isEmpty());
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.erro.arg(comissao.DisplayName()));
        }
    }
    EXPECT_DOUBLE_EQ(comissao.AsFloat(), 12.5);
    classes.SetDescricao(QStringLiteral("ESCAPAMENTOS"));
    classes.Save();
    Connection().IBTransaction1->CommitRetaining();
    // The cast fixes the text at two decimals, 12.50, whatever scale the column has.
    EXPECT_EQ(Column(QStringLiteral("select acodclasse || ':' || adescricao || ':' || cast(ncomissao_vend as numeric(9,2)) from classes "
                                    "where acodclasse > 2")),
              QStringList{QStringLiteral("3:ESCAPAMENTOS:12.50")});
}

TEST_F(ClassesUnidadesTest, UnitsAreFoundByTheirCode)
{
    TUnidadesMedida unidades;
    // Codes match by exact case: "un" does not find "UN".
    const struct {
        QString unidade;
        bool achou;
    } cases[] = {{"UN", true}, {"KG", true}, {"CX", false}, {"un", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unidade.toStdString());
        EXPECT_EQ(unidades.OpenByKey(c.unidade), c.achou);
        EXPECT_EQ(unidades.Exists(c.unidade), c.achou);
    }
    EXPECT_TRUE(unidades.OpenAll(QString(), -1));
    EXPECT_FALSE(unidades.FieldByName(QStringLiteral("UNIDADE")).Required);
    unidades.Append();
    unidades.FieldByName(QStringLiteral("UNIDADE")).SetAsString(QStringLiteral("CX"));
    unidades.Save();
    // Moves to "KG" first; without it the edit would change the unit just appended.
    ASSERT_TRUE(unidades.OpenByKey(QStringLiteral("KG")));
    unidades.Edit();
    unidades.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("QUILOGRAMA"));
    unidades.Save();
    Connection().IBTransaction1->CommitRetaining();
    // A null in a concatenation makes the whole SQL text null, so the missing description of "CX"
    // is turned into "-".
    EXPECT_EQ(Column(QStringLiteral("select unidade || ':' || coalesce(descricao, '-') from unidades_medida order by id")),
              (QStringList{QStringLiteral("UN:UNIDADE"), QStringLiteral("KG:QUILOGRAMA"), QStringLiteral("CX:-")}));
}

}  // namespace
