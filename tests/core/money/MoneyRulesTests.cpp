/*
 * Checks three ways of bringing an amount to a number of decimal places: two cuts that differ in
 * their tolerance and one rounding with halves to even. Tables give the value, the places and the
 * expected result; the cuts take the places as a negative number, the rounding as a positive one.
 * Separate tests cover negative amounts, double arguments, the reversed argument order and amounts
 * too large to calculate.
 */
#include "core/money/MoneyRules.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/errors/Errors.h"

namespace {

struct MoneyCase {
    long double value;
    int places;
    long double expected;
};

// Results are compared to a millionth: far below a cent, far above the binary noise.
constexpr long double kClose = 1e-6L;

TEST(MoneyRules, TruncToCutsWithATwentiethOfAUnitTolerance)
{
    // The tolerance is added in units of the last place. 2.9996 is 299.96 cents, and 0.05 more
    // passes 300, giving 3.00; 2.9951 is 299.51 cents and stays at 2.99.
    const MoneyCase cases[] = {
        {10.999, -2, 10.99}, {1.15, -2, 1.15},     {2.9951, -2, 2.99},  {2.9996, -2, 3.00},
        {-1.234, -2, -1.23}, {0.999, -2, 0.99},    {0.9999999, -2, 1.00}, {10.009, -2, 10.00},
        {10.0096, -2, 10.01}, {1.2349, -3, 1.234}, {1.23496, -3, 1.235}, {0, -2, 0},
        {4.35, -2, 4.35},    {0.07, -2, 0.07},     {1234567.89, -2, 1234567.89},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TruncTo(c.value, c.places), c.expected, kClose) << double(c.value) << " " << c.places;
}

TEST(MoneyRules, TruncValueCutsWithATenThousandthTolerance)
{
    // Here 299.96 cents plus 0.0001 stays below 300, so 2.9996 gives 2.99, while 2.9999995 is
    // 299.99995 cents and reaches 3.00.
    const MoneyCase cases[] = {
        {1.15, -2, 1.15}, {2.9996, -2, 2.99}, {4.35, -2, 4.35}, {10.999, -2, 10.99}, {2.9999995, -2, 3.00},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TruncValue(c.value, c.places), c.expected, kClose) << double(c.value);
}

TEST(MoneyRules, RoundABNTSendsHalvesToTheEvenNeighbour)
{
    // A half is recognised with a small tolerance: 1.0050000001 still counts as one and goes to
    // the even 1.00, but 1.0050002 lies clearly above and gives 1.01. Negative amounts are cut,
    // not rounded: -2.346 gives -2.34 where 2.346 gives 2.35.
    const MoneyCase cases[] = {
        {2.345, 2, 2.34},  {2.355, 2, 2.36},  {2.3451, 2, 2.35}, {2.344, 2, 2.34},
        {2.346, 2, 2.35},  {-2.346, 2, -2.34}, {-2.345, 2, -2.34}, {0.125, 2, 0.12},
        {0.135, 2, 0.14},  {2.5, 0, 2},        {3.5, 0, 4},        {-3.5, 0, -3},        {10.0, 2, 10.00},
        {1.0049999, 2, 1.00}, {1.0050000001, 2, 1.00}, {1.0050002, 2, 1.01},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(RoundABNT(c.value, c.places), c.expected, kClose) << double(c.value);
}

// Negative amounts are cut like their magnitude; on their places already they stay as they are.
TEST(MoneyRules, NegativeAmountsKeepTheirCents)
{
    // A step of 7 shares no factor with 100, so each ending from 00 to 99 turns up without trying
    // all amounts between -1000 and 1000.
    for (int cents = -100000; cents <= 100000; cents += 7) {
        const double amount = cents / 100.0;
        SCOPED_TRACE(amount);
        // Assertions stop at the first wrong amount; expectations could repeat one failure
        // thousands of times.
        ASSERT_NEAR(TruncTo(amount, -2), amount, kClose);
        ASSERT_NEAR(TruncValue(amount, -2), amount, kClose);
        ASSERT_NEAR(RoundABNT(amount, 2), amount, kClose);
        ASSERT_NEAR(TruncTo(-amount, -2), -TruncTo(amount, -2), kClose);
    }
    const MoneyCase truncated[] = {
        {-1.00, -2, -1.00}, {-1.15, -2, -1.15}, {-10.999, -2, -10.99}, {-2.9996, -2, -3.00},
        {-2.9951, -2, -2.99}, {-1.2349, -3, -1.234},
    };
    for (const auto& c : truncated)
        EXPECT_NEAR(TruncTo(c.value, c.places), c.expected, kClose) << double(c.value);
    EXPECT_NEAR(TruncValue(-1.15, -2), -1.15, kClose);
    // In cents this is -299.96, outside the tolerance of a ten-thousandth, whereas TruncTo gives
    // -3.00 for the same amount.
    EXPECT_NEAR(TruncValue(-2.9996, -2), -2.99, kClose);
    const MoneyCase rounded[] = {
        {-2.34, 2, -2.34}, {-2.346, 2, -2.34}, {-2.3499, 2, -2.34}, {-0.01, 2, -0.01}, {-7.0, 0, -7},
    };
    for (const auto& c : rounded)
        EXPECT_NEAR(RoundABNT(c.value, c.places), c.expected, kClose) << double(c.value);
}

// Double arguments (what most callers hold) give the same cents as extended ones.
TEST(MoneyRules, AcceptsDoubleAmounts)
{
    // The nearest double to 1.15 lies slightly below it, so a cut without tolerance would give
    // 1.14.
    const double amount = 1.15;
    EXPECT_NEAR(static_cast<double>(TruncTo(amount, -2)), 1.15, 1e-9);
    EXPECT_NEAR(static_cast<double>(RoundABNT(amount * 3, 2)), 3.45, 1e-9);
    // Places first, as the output code writes it.
    EXPECT_NEAR(static_cast<double>(TruncTo(-2, 2.9996)), 3.00, 1e-9);
    EXPECT_NEAR(static_cast<double>(TruncValue(-2, 2.9996)), 2.99, 1e-9);
    EXPECT_NEAR(static_cast<double>(RoundABNT(2, 2.355)), 2.36, 1e-9);
}

// An amount whose units do not fit 64 bits is refused with a message; the largest that fits is cut.
TEST(MoneyRules, AmountsBeyondSixtyFourBitsOfUnitsAreRefusedNotWrapped)
{
    EXPECT_NEAR(TruncTo(92233720368547.75L, -2), 92233720368547.75L, 0.02L);
    // 9.3e16 is 9.3e18 in cents, just above the signed 64-bit maximum of about 9.22e18. NaN is
    // listed because each ordered comparison with it is false, so a plain "greater than the limit"
    // test would let it through.
    for (const long double tooBig : {1e18L, -1e18L, 9.3e16L, std::numeric_limits<long double>::infinity(),
                                     std::numeric_limits<long double>::quiet_NaN()}) {
        SCOPED_TRACE(static_cast<double>(tooBig));
        EXPECT_THROW(TruncTo(tooBig, -2), EValidationError);
        EXPECT_THROW(TruncValue(tooBig, -2), EValidationError);
    }
    // Only the text is checked here; the loop above already fails if this same value raises
    // nothing.
    try {
        TruncTo(1e18L, -2);
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Valor grande demais: o sistema calcula valores de até "
                                             "92.233.720.368.547,75. Revise a quantidade e o preço informados."));
    }
}

}  // namespace
