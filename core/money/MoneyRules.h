#pragma once

// The only way the program cuts or rounds an amount of money to its decimal places.
// Amounts are extended-precision numbers (long double: 64-bit mantissa on x86), as the shop's
// other programs compute them, so that every total agrees to the cent with theirs.

// Truncates to the decimal position `digits` (-2: cents, -3: thousandths) with a tolerance of
// 0.05 of the last kept unit: 2.9996 gives 3.00, and 1.15 (a little below in binary) keeps its cent.
// An amount of 2^63 units or more (or not a number) raises EValidationError; none wraps.
long double TruncTo(long double value, int digits);

// The same cut with a tolerance of 0.0001 of the last kept unit: 2.9996 gives 2.99.
long double TruncValue(long double value, int digits);

// Rounds to `decimals` places, a half (within 1e-7) going to the even neighbour.
// A negative amount is never rounded away from zero. Every routine works on the magnitude and
// restores the sign, so an amount already on the requested places comes back unchanged.
long double RoundABNT(long double value, int decimals);

// The same routines with the places first, the order the output and fiscal code writes them in.
// Two integer arguments match neither form unambiguously and do not compile, on purpose.
inline long double TruncTo(int digits, long double value) { return TruncTo(value, digits); }
inline long double TruncValue(int digits, long double value) { return TruncValue(value, digits); }
inline long double RoundABNT(int decimals, long double value) { return RoundABNT(value, decimals); }
