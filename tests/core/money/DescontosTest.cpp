/*
 * Checks discount and surcharge amounts, the limit on a discount and the life of the factories'
 * single instances. The calculation method is a company parameter in the database, so the first
 * test writes it, reloads the configuration and only then asks the factory for a calculator. The
 * other tests need no such step.
 */
#include "tests/shell/users/ShellFixture.h"

#include "core/config/Config.h"
#include "core/money/Descontos.h"
#include "platform/rtl/Exception.h"

namespace {

using DescontosTest = ShellFixture;

TEST_F(DescontosTest, DiscountAndSurchargeCutOrRoundToCentsByTheCompanysMethod)
{
    // 3 * 10.00 at 3.33 % is a discount of 0.999: method T cuts it to 0.99 and leaves 29.01,
    // method A rounds it to 1.00 and leaves 29.00.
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
        // The order counts: the row must be committed before Load reads it, and Load must run
        // before the calculator is made, or the case would run with the previous method.
        Exec(QStringLiteral("update TABPARAM set METODO_ARRED = '%1'; commit;").arg(QLatin1String(c.metodo)));
        Config().Load();
        auto desconto = TDescontoFactory::GetInstance()->CreateDesconto();
        EXPECT_NEAR(static_cast<double>(desconto->CalcValorDesconto(c.quantidade, c.preco, c.percentual)),
                    static_cast<double>(c.desconto), 1e-9);
        EXPECT_NEAR(static_cast<double>(desconto->CalcValorLiquido(c.quantidade, c.preco, c.percentual)),
                    static_cast<double>(c.liquido), 1e-9);
        EXPECT_EQ(dynamic_cast<TDescontoABNT*>(desconto.get()) != nullptr, QLatin1String(c.metodo) == "A");
    }
    // The last case left the method empty, which cuts, so a surcharge of 0.999 becomes 0.99 and
    // the total 30.99.
    auto acrescimo = TAcrescimoFactory::GetInstance()->CreateAcrescimo();
    EXPECT_NEAR(static_cast<double>(acrescimo->CalcValorAcrescimo(3, 10, 3.33L)), 0.99, 1e-9);
    EXPECT_NEAR(static_cast<double>(acrescimo->CalcValorTotal(3, 10, 3.33L)), 30.99, 1e-9);
}

TEST_F(DescontosTest, MaximumDiscountIsTheSmallestLimitSet)
{
    // A limit of 0 is not set and does not count as the smallest; 0.0005 is treated the same way,
    // leaving 12.5. A quantidade of 2 under an atacado of 5 gives 0, while 5 reaches it and gives
    // 20. The result has four decimals.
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

TEST_F(DescontosTest, FactoriesKeepOneInstanceAndRefuseUnknownRequests)
{
    TDescontoFactory* feita = TDescontoFactory::GetInstance();
    EXPECT_EQ(TDescontoFactory::AccessInstance(0), feita);
    EXPECT_EQ(TDescontoFactory::AccessInstance(1), feita);
    // Request 2 drops the instance, so request 0, which only reads, then finds none, and
    // GetInstance makes another.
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

}  // namespace
