// Exact rational arithmetic for checking extended results: a ratio of big
// integers times a power of two, rounded once to the x87 format by plain
// long division (no extended arithmetic involved).
#pragma once

#include <cstdint>

#include "BigUnsigned.h"
#include "SoftExtended.h"

namespace kirvo::testing_exact {

// numerator / denominator x 2^binaryExponent rounded once to extended, ties
// to even, with the format's denormals and overflow to infinity; both > 0.
inline SoftExtended RoundRatio(const BigUnsigned& numerator, const BigUnsigned& denominator, int binaryExponent) {
    // Pick `shift` so that q = floor(numerator x 2^shift / denominator) has
    // exactly 64 bits, then fewer when the result is denormal.
    int shift = 63 - (numerator.BitLength() - denominator.BitLength());
    const auto quotientAt = [&](int s, BigUnsigned& remainder, BigUnsigned& divisor) {
        remainder = numerator;
        divisor = denominator;
        s >= 0 ? remainder.ShiftLeft(s) : divisor.ShiftLeft(-s);
        return remainder.DivideWithSmallQuotient(divisor);
    };
    BigUnsigned remainder, divisor;
    std::uint64_t q = quotientAt(shift, remainder, divisor);
    if (q < SoftExtended::kIntegerBit) q = quotientAt(++shift, remainder, divisor);
    int field = SoftExtended::kBias + 63 + binaryExponent - shift;
    if (field < 1) {
        shift += field - 1;  // denormal: the scale of the smallest normal
        field = 0;
        q = quotientAt(shift, remainder, divisor);
    }
    remainder.ShiftLeft(1);
    const auto order = remainder <=> divisor;
    if (order > 0 || (order == 0 && (q & 1) != 0)) {
        if (++q == 0) {
            q = SoftExtended::kIntegerBit;
            ++field;
        }
        if (field == 0 && q == SoftExtended::kIntegerBit) field = 1;
    }
    if (field >= SoftExtended::kSpecialExponent) return SoftExtended::FromBits(0x7FFF, SoftExtended::kIntegerBit);
    return SoftExtended::FromBits(static_cast<std::uint16_t>(field), q);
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
