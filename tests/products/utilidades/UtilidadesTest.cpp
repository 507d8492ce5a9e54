#include "tests/shell/users/ShellFixture.h"

#include "platform/data/IBQuery.h"
#include "products/utilidades/uUtilidades.h"

namespace {

using UtilidadesTest = ShellFixture;

TEST_F(UtilidadesTest, DiscountAndSurchargeCutOrRoundToCentsByTheCompanysMethod)
{
    const struct {
        const char* metodo;
        long double quantidade, preco, percentual;
        long double desconto, liquido;
    } cases[] = {
        {"T", 3, 10.00L, 3.33L, 0.99L, 29.01L},     // 0.999 cut to cents
        {"A", 1, 0.125L, 0, 0, 0.12L},              // half to even
        {"A", 1, 0.135L, 0, 0, 0.14L},
        {"A", 3, 10.00L, 3.33L, 1.00L, 29.00L},     // 0.999 rounds
        {"", 1, 0.9999999L, 0, 0, 1.00L},           // the cut's tolerance
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metodo);
        Exec(QStringLiteral("update TABPARAM set METODO_ARRED = '%1'; commit;").arg(QLatin1String(c.metodo)));
        Config().Load();
        auto desconto = TDescontoFactory::GetInstance()->CreateDesconto();
        EXPECT_NEAR(static_cast<double>(desconto->CalcValorDesconto(c.quantidade, c.preco, c.percentual)),
                    static_cast<double>(c.desconto), 1e-9);
        EXPECT_NEAR(static_cast<double>(desconto->CalcValorLiquido(c.quantidade, c.preco, c.percentual)),
                    static_cast<double>(c.liquido), 1e-9);
        EXPECT_EQ(dynamic_cast<TDescontoABNT*>(desconto.get()) != nullptr, QLatin1String(c.metodo) == "A");
    }
    auto acrescimo = TAcrescimoFactory::GetInstance()->CreateAcrescimo();
    EXPECT_NEAR(static_cast<double>(acrescimo->CalcValorAcrescimo(3, 10, 3.33L)), 0.99, 1e-9);
    EXPECT_NEAR(static_cast<double>(acrescimo->CalcValorTotal(3, 10, 3.33L)), 30.99, 1e-9);
}

TEST_F(UtilidadesTest, MaximumDiscountIsTheSmallestLimitSet)
{
    const struct {
        long double produto, classe, forma, sistema, quantidade, atacado, maximo;
    } cases[] = {{0, 15, 10, 0, 1, 0, 10},   {0, 0, 0, 0, 1, 0, 0},      {20, 25, 0, 0, 1, 0, 20},
                 {20, 25, 0, 0, 2, 5, 0},    {20, 25, 0, 0, 5, 5, 20},   {0.0005L, 0, 0, 12.5L, 1, 0, 12.5L},
                 {7.12345L, 0, 0, 0, 1, 0, 7.1234L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.maximo));
        EXPECT_NEAR(static_cast<double>(TDesconto::CalcDescontoMaximo(c.produto, c.classe, c.forma, c.sistema,
                                                                      c.quantidade, c.atacado)),
                    static_cast<double>(c.maximo), 1e-9);
    }
}

TEST_F(UtilidadesTest, FactoriesKeepOneInstanceAndRefuseUnknownRequests)
{
    TDescontoFactory* feita = TDescontoFactory::GetInstance();
    EXPECT_EQ(TDescontoFactory::AccessInstance(0), feita);
    EXPECT_EQ(TDescontoFactory::AccessInstance(1), feita);
    EXPECT_EQ(TDescontoFactory::AccessInstance(2), nullptr);
    EXPECT_EQ(TDescontoFactory::AccessInstance(0), nullptr);
    EXPECT_NE(TDescontoFactory::GetInstance(), nullptr);
    for (int request : {3, -1}) {
        try {
            TAcrescimoFactory::AccessInstance(request);
            ADD_FAILURE() << request;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Illegal request %1 in AccessInstance").arg(request));
        }
    }
}

TEST_F(UtilidadesTest, FieldValueAsTextForTheRowDigests)
{
    TIBQuery query(Connection().Database1, Connection().IBTransaction1);
    query.SetSQL(QStringLiteral(
        "select cast(42 as integer) i, cast(-7 as smallint) s, cast(12.5 as double precision) d,"
        " cast(3.125 as numeric(18,3)) n, cast(null as timestamp) t, cast('2026-03-04 05:06:07' as timestamp) t2,"
        " cast('ABC ' as varchar(10)) v, cast(null as varchar(10)) vn, cast(true as boolean) b from rdb$database"));
    query.Open();
    const struct {
        const char* campo;
        bool temTexto;
        QString texto;
    } cases[] = {{"I", true, "000000000000000042"}, {"S", true, "-000000000000000007"},
                 {"D", true, "000000000000125000"}, {"N", true, "000000000000031250"},
                 {"T", true, "18991230000000"},     {"T2", true, "20260304050607"},
                 {"V", true, "ABC "},               {"VN", true, ""},
                 {"B", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.campo);
        QString texto = QStringLiteral("?");
        EXPECT_EQ(TUtilidades::FieldValueAsText(query.FieldByName(QLatin1String(c.campo)), texto), c.temTexto);
        EXPECT_EQ(texto, c.texto);
    }
}

}  // namespace
