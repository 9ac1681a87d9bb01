// Exact rational arithmetic for checking extended and double results: a
// ratio of big integers times a power of two, rounded once to the x87 format
// or to double by plain long division (no rounding floating-point step).
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

#include "BigUnsigned.h"
#include "SoftExtended.h"

namespace kirvo::testing_exact {

// q = floor(numerator x 2^Shift / denominator), below 2^64, and how twice
// the remainder compares with the divisor: the rest's rounding.
struct ScaledQuotient {
    std::uint64_t Quotient;
    int Shift;
    std::strong_ordering Rest;  // 2 x remainder <=> divisor

    // Whether q rounds up, to nearest, ties to even.
    bool RoundsUp() const { return Rest > 0 || (Rest == 0 && (Quotient & 1) != 0); }
};

inline ScaledQuotient QuotientAt(const BigUnsigned& numerator, const BigUnsigned& denominator, int shift) {
    BigUnsigned remainder = numerator;
    BigUnsigned divisor = denominator;
    shift >= 0 ? remainder.ShiftLeft(shift) : divisor.ShiftLeft(-shift);
    const std::uint64_t quotient = remainder.DivideWithSmallQuotient(divisor);
    remainder.ShiftLeft(1);
    return {quotient, shift, remainder <=> divisor};
}

// The quotient at the shift that gives it exactly `bits` bits (1..64); both > 0.
inline ScaledQuotient QuotientWithBits(const BigUnsigned& numerator, const BigUnsigned& denominator, int bits) {
    const int shift = bits - 1 - (numerator.BitLength() - denominator.BitLength());
    const ScaledQuotient first = QuotientAt(numerator, denominator, shift);
    if (first.Quotient >= std::uint64_t{1} << (bits - 1)) return first;
    return QuotientAt(numerator, denominator, shift + 1);
}

// numerator / denominator x 2^binaryExponent rounded once to extended, ties
// to even, with the format's denormals and overflow to infinity; both > 0.
inline SoftExtended RoundRatio(const BigUnsigned& numerator, const BigUnsigned& denominator, int binaryExponent) {
    // q of exactly 64 bits, then fewer when the result is denormal.
    ScaledQuotient scaled = QuotientWithBits(numerator, denominator, 64);
    int field = SoftExtended::kBias + 63 + binaryExponent - scaled.Shift;
    if (field < 1) {
        // Denormal: the scale of the smallest normal.
        scaled = QuotientAt(numerator, denominator, scaled.Shift + field - 1);
        field = 0;
    }
    std::uint64_t q = scaled.Quotient;
    if (scaled.RoundsUp()) {
        if (++q == 0) {
            q = SoftExtended::kIntegerBit;
            ++field;
        }
        if (field == 0 && q == SoftExtended::kIntegerBit) field = 1;
    }
    if (field >= SoftExtended::kSpecialExponent) return SoftExtended::FromBits(0x7FFF, SoftExtended::kIntegerBit);
    return SoftExtended::FromBits(static_cast<std::uint16_t>(field), q);
}

// numerator / denominator x 2^binaryExponent rounded once to the nearest
// double, ties to even; both > 0 and the result a normal double.
inline double RoundRatioToDouble(const BigUnsigned& numerator, const BigUnsigned& denominator, int binaryExponent) {
    const ScaledQuotient scaled = QuotientWithBits(numerator, denominator, 53);
    const std::uint64_t q = scaled.Quotient + (scaled.RoundsUp() ? 1 : 0);
    return std::ldexp(static_cast<double>(q), binaryExponent - scaled.Shift);
}

// The magnitude of a finite non-zero value as significand x 2^exponent.
struct BinaryValue {
    std::uint64_t Significand;
    int Exponent;
};

inline BinaryValue Binary(SoftExtended value) {
    const int field = value.SignExponent() & 0x7FFF;
    return BinaryValue{value.Significand(), (field == 0 ? 1 : field) - SoftExtended::kBias - 63};
}

// 10^n rounded once to extended (n >= 0).
inline SoftExtended ExactPowerOfTen(int n) {
    BigUnsigned power(1);
    power.MultiplyByPowerOfTen(n);
    return RoundRatio(power, BigUnsigned(1), 0);
}

// a x b and a / b rounded once; a, b finite and non-zero, signs ignored.
inline SoftExtended ExactProduct(SoftExtended a, SoftExtended b) {
    const BinaryValue x = Binary(a), y = Binary(b);
    return RoundRatio(BigUnsigned(x.Significand).Times(BigUnsigned(y.Significand)), BigUnsigned(1),
                      x.Exponent + y.Exponent);
}

inline SoftExtended ExactQuotient(SoftExtended a, SoftExtended b) {
    const BinaryValue x = Binary(a), y = Binary(b);
    return RoundRatio(BigUnsigned(x.Significand), BigUnsigned(y.Significand), x.Exponent - y.Exponent);
}

}  // namespace kirvo::testing_exact
