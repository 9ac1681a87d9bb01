#include "SoftExtended.h"

#include <stdexcept>
#include <vector>

#include "BigUnsigned.h"

namespace kirvo {
namespace {

thread_local std::uint8_t raisedFlags = 0;  // bit set of SoftExtended::Flag

// value x 2^binaryExponent rounded once to extended, ties to even; value > 0
// and the result inside the normal range.
SoftExtended RoundToExtended(const BigUnsigned& value, int binaryExponent) {
    int length = value.BitLength();
    std::uint64_t significand = 0;
    if (length <= 64) {
        significand = value.BitsFrom(0) << (64 - length);
    } else {
        significand = value.BitsFrom(length - 64);
        const bool half = (value.BitsFrom(length - 65) & 1) != 0;
        const bool beyondHalf = value.AnyBitBelow(length - 65);
        if (half && (beyondHalf || (significand & 1) != 0)) {
            if (++significand == 0) {
                significand = SoftExtended::kIntegerBit;
                ++length;
            }
        }
    }
    const int field = SoftExtended::kBias + 63 + (length - 64) + binaryExponent;
    return SoftExtended::FromBits(static_cast<std::uint16_t>(field), significand);
}

// 10^0 .. 10^kLargestPowerOfTen, each 5^n rounded and scaled by 2^n.
std::vector<SoftExtended> BuildPowersOfTen() {
    std::vector<SoftExtended> table;
    table.reserve(SoftExtended::kLargestPowerOfTen + 1);
    BigUnsigned fives(1);
    for (int n = 0; n <= SoftExtended::kLargestPowerOfTen; ++n) {
        table.push_back(RoundToExtended(fives, n));
        fives.MultiplyBy(5);
    }
    return table;
}

// floor(log10(2^power)) for |power| < 2^14, from log10(2) ~ 78913 / 2^18.
int FloorLog10OfPowerOfTwo(int power) { return (power * 78913) >> 18; }

std::uint64_t TenToThe(int exponent) {
    std::uint64_t result = 1;
    for (int i = 0; i < exponent; ++i) result *= 10;
    return result;
}

}  // namespace

std::uint8_t SoftExtended::RaisedFlags() { return raisedFlags; }

void SoftExtended::ClearFlags() { raisedFlags = 0; }

void SoftExtended::RaiseFlags(std::uint8_t flags) { raisedFlags = static_cast<std::uint8_t>(raisedFlags | flags); }

SoftExtended SoftExtended::PowerOfTen(int n) {
    if (n < 0 || n > kLargestPowerOfTen) throw std::out_of_range("SoftExtended::PowerOfTen: exponent out of range");
    // Built once, on first use: a few milliseconds of exact arithmetic.
    static const std::vector<SoftExtended> table = BuildPowersOfTen();
    return table[static_cast<std::size_t>(n)];
}

SoftExtended::Decimal SoftExtended::ToDecimal(int digits) const {
    if (digits < 1 || digits > 18) throw std::out_of_range("SoftExtended::ToDecimal: 1 to 18 digits");
    const Unpacked x = Unpack();
    const std::int32_t binary = x.Exponent - kBias - 63;  // magnitude = significand x 2^binary
    // A first guess from the binary exponent, off by at most one.
    int exponent = FloorLog10OfPowerOfTwo(x.Exponent - kBias) + 1;
    for (;;) {
        BigUnsigned numerator(x.Significand);
        BigUnsigned denominator(1);
        binary > 0 ? numerator.ShiftLeft(binary) : denominator.ShiftLeft(-binary);
        const int scale = digits - exponent;
        scale > 0 ? numerator.MultiplyByPowerOfTen(scale) : denominator.MultiplyByPowerOfTen(-scale);
        std::uint64_t quotient = numerator.DivideWithSmallQuotient(denominator);
        if (quotient >= TenToThe(digits)) {
            ++exponent;
            continue;
        }
        if (quotient < TenToThe(digits - 1)) {
            --exponent;
            continue;
        }
        // numerator now holds the remainder: compare twice it with the divisor.
        numerator.ShiftLeft(1);
        const auto order = numerator <=> denominator;
        if (order > 0 || (order == 0 && (quotient & 1) != 0)) ++quotient;
        if (quotient == TenToThe(digits)) {
            quotient /= 10;
            ++exponent;
        }
        return Decimal{quotient, exponent};
    }
}

}  // namespace kirvo
