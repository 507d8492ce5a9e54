/*
 * Exercises the mechanics data module against four seeded rows: opening by kind, finding by key,
 * and inserting with defaults and a generated code. The rows differ in kind, company and inactive
 * flag, so each filter has a row that it must drop or keep. The generator starts well above the
 * seeded codes, which makes the next code predictable.
 */
#include "tests/registers/RegistersFixture.h"

#include "core/errors/Errors.h"
#include "platform/rtl/Variants.h"
#include "registers/mecanicos/dmMecanicos.h"

namespace {

class MecanicosTest : public RegistersFixture {
protected:
    // Row 3 is inactive and row 4 belongs to company 2. With the generator at 20, the first new
    // mechanic gets code 21.
    QString Seed() const override
    {
        return QStringLiteral(R"(
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ATIPO, ACODEMPRESA, INATIVO) values (1, 'JOAO', 'J', 'M', '1', 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ATIPO, ACODEMPRESA, INATIVO) values (2, 'ANA', 'A', 'A', '1', 'F');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ATIPO, ACODEMPRESA, INATIVO) values (3, 'BETO', 'B', 'M', '1', 'T');
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ATIPO, ACODEMPRESA, INATIVO) values (4, 'CAIO', 'C', 'M', '2', 'F');
            set generator MECANICOS_IDGEN to 20;)");
    }
};

TEST_F(MecanicosTest, OpenAllFiltersKindsWithinTheCompany)
{
    // 1 selects kind 'M', 2 selects kind 'A', 3 selects both, and -1 gives the same rows as 3. The
    // inactive row 3 is still listed; the row of company 2 never is.
    const struct {
        int tipos;
        QStringList nomes;
    } cases[] = {{1, {"BETO", "JOAO"}}, {2, {"ANA"}}, {3, {"ANA", "BETO", "JOAO"}}, {-1, {"ANA", "BETO", "JOAO"}}};
    TMecanicos mecanicos;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tipos);
        EXPECT_TRUE(mecanicos.OpenAll(QStringLiteral("ANOME"), c.tipos));
        QStringList nomes;
        for (mecanicos.First(); !mecanicos.Eof(); mecanicos.Next())
            nomes << mecanicos.GetNome();
        EXPECT_EQ(nomes, c.nomes);
    }
}

TEST_F(MecanicosTest, AnotherCompanysMechanicIsCountedButNotOpened)
{
    TMecanicos mecanicos;
    // OpenByKey looks only within the company, but Exists also finds row 4 of company 2. An
    // inactive mechanic can still be opened.
    EXPECT_FALSE(mecanicos.OpenByKey(4));
    EXPECT_TRUE(mecanicos.Exists(4));
    ASSERT_TRUE(mecanicos.OpenByKey(3));
    EXPECT_EQ(mecanicos.GetNome(), QStringLiteral("BETO"));
    EXPECT_FALSE(mecanicos.Exists(5));
}

TEST_F(MecanicosTest, NewMechanicDefaultsAndCode)
{
    TMecanicos mecanicos;
    mecanicos.OpenByKey(VarNull());
    mecanicos.Insert();
    const struct {
        const char* campo;
        const char* valor;
    } cases[] = {{"ACODEMPRESA", "1"}, {"ATIPO", "M"}, {"INATIVO", "F"}, {"NCOMISSAO", "0"}};
    // The defaults are already in the fields after Insert, before anything is saved.
    for (const auto& c : cases)
        EXPECT_EQ(mecanicos.FieldByName(QLatin1String(c.campo)).AsString(), QLatin1String(c.valor)) << c.campo;
    mecanicos.SetNome(QStringLiteral("NOVO"));
    mecanicos.FieldByName(QStringLiteral("AAPELIDO")).SetAsString(QStringLiteral("NOVINHO"));
    mecanicos.Save();
    Commit();
    EXPECT_EQ(mecanicos.GetCodigo().toInt(), 21);
    // Read back by a separate query after the commit, so the stored row is checked and not just
    // the dataset.
    EXPECT_EQ(Scalar(QStringLiteral("select anome from mecanicos where acodmecanico = 21")).toString(),
              QStringLiteral("NOVO"));

    // A row whose code is wiped is refused.
    mecanicos.Edit();
    mecanicos.SetCodigo(VarNull());
    try {
        mecanicos.Save();
        // A non-fatal failure is used so that the Cancel below still runs.
        ADD_FAILURE() << "saved";
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Informe um mecânico válido e tente novamente"));
    }
    // The refused Save leaves the edit pending, so it is dropped here.
    mecanicos.Cancel();
}

}  // namespace
