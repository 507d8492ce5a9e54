#include "core/money/MoneyRules.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/errors/Errors.h"

namespace {

// 10^exponent in extended precision; the exponents money uses come from a table filled once by the
// same computation, since every item of an order asks for them several times.
long double ExactPowerOfTen(int exponent)
{
    constexpr int kMenor = -8, kMaior = 8;
    static const auto tabela = [] {
        std::array<long double, kMaior - kMenor + 1> valores{};
        for (int e = kMenor; e <= kMaior; ++e)
            valores[static_cast<std::size_t>(e - kMenor)] = std::pow(10.0L, static_cast<long double>(e));
        return valores;
    }();
    if (exponent < kMenor || exponent > kMaior)
        return std::pow(10.0L, static_cast<long double>(exponent));
    return tabela[static_cast<std::size_t>(exponent - kMenor)];
}

// 10^exponent computed in extended precision and then kept as a double, so 10^-2 is the double
// nearest to one hundredth: the value the other programs divide by.
long double PowerOfTen(int exponent)
{
    return static_cast<double>(ExactPowerOfTen(exponent));
}

// The shop's other programs count money's units in 64 bits: an amount beyond that is refused rather
// than wrapped into a wrong (even negative) one.
void RefuseBeyondUnits(long double units)
{
    constexpr long double kMaxUnits = 9223372036854775807.0L;
    if (!(units < kMaxUnits))
        throw EValidationError(QStringLiteral("Valor grande demais: o sistema calcula valores de até "
                                              "92.233.720.368.547,75. Revise a quantidade e o preço informados."));
}

// Works on the magnitude: the tolerance added to a negative amount would otherwise pull it toward
// zero and cost it a cent (-1.00 would become -0.99).
long double TruncWithTolerance(long double value, int digits, long double tolerance)
{
    const long double p = PowerOfTen(digits);
    const long double scaled = std::fabs(value) / p + tolerance;
    RefuseBeyondUnits(scaled);
    const auto units = static_cast<std::int64_t>(scaled);  // cuts toward zero
    const long double magnitude = static_cast<long double>(units) * p;
    return value < 0 ? -magnitude : magnitude;
}

// The parity of the last kept digit: with no decimals it is the integer part's own.
bool IsOdd(long double keptDigits)
{
    return std::fmod(keptDigits, 2.0L) != 0;
}

}  // namespace

long double TruncTo(long double value, int digits)
{
    return TruncWithTolerance(value, digits, 0.05L);
}

long double TruncValue(long double value, int digits)
{
    return TruncWithTolerance(value, digits, 0.0001L);
}

// Computed on the magnitude, the sign restored at the end. A negative amount is never rounded away
// from zero; only a fraction within the tolerance of a whole unit (binary noise: -2.34 is held as
// -2.33999...) counts as that unit, so an amount already on its decimals comes back unchanged.
long double RoundABNT(long double value, int decimals)
{
    constexpr long double kHalfTolerance = 1e-7L;
    const long double p = ExactPowerOfTen(decimals);
    RefuseBeyondUnits(std::fabs(value) * p);
    long double integerPart = 0;
    const long double fraction = std::modf(std::fabs(value), &integerPart);
    long double e = 0;
    const long double f = std::modf(fraction * p, &e);
    if (value < 0) {
        if (f > 1.0L - kHalfTolerance)
            e += 1;
    } else if (f > 0.5L + kHalfTolerance) {
        e += 1;
    } else if (f >= 0.5L - kHalfTolerance && IsOdd(integerPart * p + e)) {
        e += 1;
    }
    const long double magnitude = integerPart + e / p;
    return value < 0 ? -magnitude : magnitude;
}
