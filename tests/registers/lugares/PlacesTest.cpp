/*
 * Checks the city, state and postal-code modules against the rows that PlacesFixture seeds, mostly
 * by walking tables of cases. A value that breaks a rule is refused with EValidationError, while a
 * search that finds nothing returns false and, where checked, leaves an open data set. One new
 * city is saved and committed; the new state and the new postal code stay unsaved in their data
 * sets.
 */
#include "PlacesFixture.h"

#include "core/errors/Errors.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Variants.h"
#include "registers/lugares/dmCEPs.h"
#include "registers/lugares/dmCidades.h"
#include "registers/lugares/dmRegioes.h"

namespace {

using PlacesTest = PlacesFixture;

TEST_F(PlacesTest, MunicipalityMustBelongToTheState)
{
    // A blank municipality passes for the states tried, and blanks around a code are ignored.
    // 9999999 is accepted with state 99 but not with 35, and 3304557 exists but belongs to state
    // 33, which gives a different message from a code that is not on file.
    const struct {
        const char* codigo;
        int uf;
        const char* erro;  // nullptr: accepted
    } cases[] = {
        {"3550308", 35, nullptr},
        {"", 35, nullptr},
        {"   ", 33, nullptr},
        {"9999999", 99, nullptr},  // abroad
        {"9999999", 35, "Município não encontrado"},
        {"1234567", 35, "Município não encontrado"},
        {"3304557", 35, "O município não corresponde a UF informada"},
        {" 2304400 ", 23, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo);
        if (!c.erro) {
            EXPECT_NO_THROW(TCidades::CheckMunicipioUF(QString::fromUtf8(c.codigo), c.uf));
            continue;
        }
        try {
            TCidades::CheckMunicipioUF(QString::fromUtf8(c.codigo), c.uf);
            // Reached when no exception was thrown; without it a wrongly accepted code would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const EValidationError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.erro));
        }
    }
}

TEST_F(PlacesTest, CityBelongsToStateByNameInUpperCase)
{
    // The given name is compared in upper case, so "campinas" matches the stored CAMPINAS and "São
    // Paulo" also needs its accented letter raised.
    const struct {
        const char* nome;
        const char* uf;
        bool pertence;
    } cases[] = {
        {"São Paulo", "SP", true}, {"campinas", "SP", true}, {"CAMPINAS", "RJ", false},
        {"", "SP", false},         {"  ", "SP", false},      {"SÃO PAULO", "XX", false},
        {"SÃO PAULO", "ZZ", false},  // a state without IBGE code
        {"SÃO PAULO", "SPX", false},
        {"SÃO PAUL", "SP", false},   // the exact name only
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCidades::CidadePertenceUF(QString::fromUtf8(c.nome), QString::fromUtf8(c.uf)), c.pertence) << c.nome;
}

TEST_F(PlacesTest, CitiesOpenByKeyCodeAndName)
{
    TCidades cidades;
    // A null key finds nothing yet opens the data set, which is how the insert further down gets
    // an empty set to start from.
    EXPECT_FALSE(cidades.OpenByKey(VarNull()));
    EXPECT_TRUE(cidades.GetDataSet().Active());
    EXPECT_FALSE(cidades.OpenByKey(QStringLiteral(" ")));
    ASSERT_TRUE(cidades.OpenByKey(3));
    EXPECT_EQ(cidades.GetDescricao(), QStringLiteral("CAMPINAS"));
    ASSERT_TRUE(cidades.OpenByCodIBGE(QStringLiteral("3304557")));
    EXPECT_EQ(cidades.GetUFCodIBGE(), 33);
    // Rio de Janeiro is on file under state 33, so the name alone is not enough.
    EXPECT_FALSE(cidades.OpenByDescricaoUF(QStringLiteral("RIO DE JANEIRO"), 35));
    EXPECT_TRUE(cidades.Exists(4));
    EXPECT_FALSE(cidades.Exists(40));

    // A new city takes the generator's next key; nothing is required.
    cidades.OpenByKey(VarNull());
    // Insert works on the set opened just above; the null key there also drops the city left from
    // the earlier searches.
    cidades.Insert();
    cidades.SetDescricao(QStringLiteral("SOBRAL"));
    cidades.Save();
    // The commit comes before the check because Scalar reads through the other station, which
    // would not see an uncommitted row. The generator stood at 10, hence key 11.
    Connection().IBTransaction1->CommitRetaining();
    EXPECT_EQ(Scalar(QStringLiteral("select cidade_descricao from cidade where id = 11")).toString(),
              QStringLiteral("SOBRAL"));
}

TEST_F(PlacesTest, StatesOpenInTheOrderAsked)
{
    // An empty order sorts by the state's letters. By ACODUF the null of ZZ comes first, followed
    // by 23, 33, 35 and 99.
    const struct {
        QString ordem;
        QStringList ufs;
    } cases[] = {
        {QString(), {"CE", "EX", "RJ", "SP", "ZZ"}},
        {QStringLiteral("ACODUF"), {"ZZ", "CE", "RJ", "SP", "EX"}},  // a state without code first
    };
    TRegioes regioes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ordem.toStdString());
        ASSERT_TRUE(regioes.OpenAll(c.ordem, -1));
        QStringList ufs;
        for (regioes.First(); !regioes.Eof(); regioes.Next())
            ufs << regioes.FieldByName(QStringLiteral("AUF")).AsString();
        EXPECT_EQ(ufs, c.ufs);
    }
}

TEST_F(PlacesTest, StateRatesAreCheckedPercentages)
{
    TRegioes regioes;
    ASSERT_TRUE(regioes.OpenByKey(QStringLiteral("SP")));
    EXPECT_EQ(regioes.GetCodUF().toString(), QStringLiteral("35"));
    ASSERT_TRUE(regioes.OpenByKey(QStringLiteral("ZZ")));
    EXPECT_TRUE(VarIsNull(regioes.GetCodUF()));
    EXPECT_TRUE(regioes.Exists(QStringLiteral("EX")));
    EXPECT_FALSE(regioes.Exists(QStringLiteral("XX")));
    // SPX must not be cut down to SP and found that way.
    EXPECT_FALSE(regioes.Exists(QStringLiteral("SPX")));
    EXPECT_FALSE(regioes.OpenByKey(QStringLiteral("SPX")));

    // Starts from an empty set so that the values read below are the defaults of a new state and
    // not those of a stored one.
    regioes.OpenByKey(VarNull());
    regioes.Insert();
    for (const char* name : {"nicmsvenda", "nicmscompra", "nicmslocal", "nicmsvenda_nc", "nicmsvenda_imp",
                             "nicmsvenda_imp_nc", "mva"})
        EXPECT_EQ(regioes.FieldByName(QLatin1String(name)).AsFloat(), 0.0) << name;
    EXPECT_EQ(regioes.FieldByName(QStringLiteral("destacaimpostoprafora")).AsString(), QStringLiteral("F"));

    // Both ends of the range are allowed: 0 and 100 pass, while -1, 100.5, 101 and null are
    // refused on the checked fields. 101 passes on nicmslocal, which has no such check.
    const struct {
        const char* field;
        QVariant value;
        bool accepted;
    } cases[] = {
        {"nicmsvenda", 101, false}, {"nicmsvenda", -1, false}, {"nicmsvenda", VarNull(), false},
        {"nicmscompra", 100.5, false}, {"mva", 101, false},    {"nicmsvenda", 100, true},
        {"nicmscompra", 0, true},    {"nicmslocal", 101, true},  // only sale, purchase and MVA are checked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TField& field = regioes.FieldByName(QLatin1String(c.field));
        if (c.accepted) {
            EXPECT_NO_THROW(field.SetValue(c.value));
        } else {
            // A refused value must leave the field as it was, so the old value is kept for
            // comparison.
            const QVariant before = field.Value();
            EXPECT_THROW(field.SetValue(c.value), EValidationError);
            EXPECT_EQ(field.Value(), before);
        }
    }
}

TEST_F(PlacesTest, PostalCodeGivesItsStreetDistrictAndCity)
{
    // The street type is put before the street: type 10 gives "AVENIDA PAULISTA" and 20 gives "RUA
    // BARÃO DE JAGUARA". With type 0 or null the street stands alone and the row is still found.
    const struct {
        const char* cep;
        const char* endereco;
        const char* bairro;
        const char* cidade;
        const char* ibge;
    } cases[] = {
        {"01310100", "AVENIDA PAULISTA", "BELA VISTA", "SÃO PAULO", "3550308"},
        {"13010000", "RUA BARÃO DE JAGUARA", "CENTRO", "CAMPINAS", "3509502"},
        {"13010001", "SEM TIPO", "CENTRO", "CAMPINAS", "3509502"},
        {"13010002", "TIPO NULO", "CENTRO", "CAMPINAS", "3509502"},
    };
    // With the look-up on, the unknown code at the end of this test would be asked of the real
    // service address.
    GetLocalConfig().WriteBool(QStringLiteral("Miscelaneas.consultar_cep_auto"), false);
    TCEPS ceps;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cep);
        ASSERT_TRUE(ceps.OpenByKey(QString::fromLatin1(c.cep)));
        EXPECT_EQ(ceps.GetEndereco(), QString::fromUtf8(c.endereco));
        EXPECT_EQ(ceps.GetBairro(), QString::fromUtf8(c.bairro));
        EXPECT_EQ(ceps.GetCidade(), QString::fromUtf8(c.cidade));
        EXPECT_EQ(ceps.GetCodIBGE(), QString::fromLatin1(c.ibge));
        EXPECT_EQ(ceps.GetUF(), QStringLiteral("SP"));
        EXPECT_TRUE(ceps.Exists(QString::fromLatin1(c.cep)));
    }
    EXPECT_FALSE(ceps.OpenByKey(QStringLiteral("99999999")));
    EXPECT_TRUE(ceps.GetDataSet().Active());

    // A new postal code starts as a street ("RUA").
    ceps.Insert();
    // The same type id that makes 13010000 read as "RUA".
    EXPECT_EQ(ceps.FieldByName(QStringLiteral("tipo_id")).AsInteger(), 20);
    ceps.Cancel();
}

}  // namespace
