// Extended precision computed with integer arithmetic alone, so that it gives
// the same bits on every processor: the x87 80-bit format (sign, 15-bit
// exponent biased by 16383, 64-bit significand with an explicit integer bit,
// denormals below the smallest normal), every result rounded once to nearest,
// ties to even. Division by zero, invalid operations and overflow raise
// flags (RaisedFlags); underflow and inexact results pass silently.
// The layout is the x87 one, so a value converts bit for bit to and from the
// hardware's long double where there is one.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "BitCast.h"

namespace kirvo {

class SoftExtended {
public:
    // The conditions an operation can raise; RaisedFlags() collects them.
    enum Flag : std::uint8_t { kInvalid = 1, kDivisionByZero = 2, kOverflow = 4 };

    static constexpr std::int32_t kBias = 16383;               // exponent of 1.0
    static constexpr std::uint16_t kSpecialExponent = 0x7FFF;  // infinities and NaNs
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;  // set in a quiet NaN

    // +0.
    constexpr SoftExtended() = default;

    // Exact; a signalling NaN raises invalid and becomes quiet (as an x87 load does).
    constexpr SoftExtended(double value);  // NOLINT: widening is exact and implicit on purpose

    // Exact for every integer of up to 64 bits.
    template <std::integral I>
    constexpr SoftExtended(I value);  // NOLINT: exact, implicit like the built-in types

    // The value with this sign-and-exponent word and significand (no checks).
    static constexpr SoftExtended FromBits(std::uint16_t signExponent, std::uint64_t significand);

    // Sign bit (15) and biased exponent (bits 0-14), as the x87 stores them.
    constexpr std::uint16_t SignExponent() const { return signExponent_; }
    // The 64-bit significand, integer bit included.
    constexpr std::uint64_t Significand() const { return significand_; }

    constexpr bool IsNegative() const { return (signExponent_ >> 15) != 0; }
    constexpr bool IsNaN() const { return Field() == kSpecialExponent && (significand_ << 1) != 0; }
    constexpr bool IsInfinity() const { return Field() == kSpecialExponent && (significand_ << 1) == 0; }
    constexpr bool IsZero() const { return Field() == 0 && significand_ == 0; }

    // Rounded to the nearest double, ties to even; overflow gives infinity and
    // raises overflow, values too small become a denormal or zero silently.
    explicit constexpr operator double() const;
    // Truncated toward zero; NaN or out of range gives the type's lowest value
    // and raises invalid (the x87's "integer indefinite").
    explicit constexpr operator std::int64_t() const;
    explicit constexpr operator std::int32_t() const;

    // The nearest integer, halves to even, as an extended value; signs of
    // zero kept; NaN and infinity unchanged.
    constexpr SoftExtended RoundedToInteger() const;

    // The sign flipped, NaN included; raises nothing.
    constexpr SoftExtended operator-() const;

    friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add(a, b, false); }
    friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return Add(a, b, true); }
    friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) { return Multiply(a, b); }
    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return Divide(a, b); }
    constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    // IEEE comparisons: NaN is unordered, -0 equals +0; raise nothing.
    friend constexpr bool operator==(SoftExtended a, SoftExtended b) { return Compare(a, b) == 0; }
    friend constexpr std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) { return Compare(a, b); }

    // 10^n rounded once to extended, for 0 <= n <= kLargestPowerOfTen.
    static SoftExtended PowerOfTen(int n);
    static constexpr int kLargestPowerOfTen = 4932;  // 10^4933 lies beyond the format

    // The leading `digits` (1..18) decimal digits of this finite non-zero
    // value's magnitude, correctly rounded (ties to even), and the decimal
    // exponent X with magnitude ~ 0.d1d2... x 10^X; exact big-integer arithmetic.
    struct Decimal {
        std::uint64_t Digits;  // digits-digit integer, 10^(digits-1) <= Digits < 10^digits
        int Exponent;          // X
    };
    Decimal ToDecimal(int digits) const;

    // The flags raised since the last ClearFlags (this thread); a bit set of Flag.
    static std::uint8_t RaisedFlags();
    static void ClearFlags();
    // Adds flags to RaisedFlags (used by the operations; not in constant evaluation).
    static void RaiseFlags(std::uint8_t flags);

private:
    __extension__ typedef unsigned __int128 Wide;

    // A finite non-zero value as significand x 2^(Exponent - kBias - 63), the
    // significand's top bit set; Exponent may lie below 1 for denormals.
    struct Unpacked {
        bool Negative;
        std::int32_t Exponent;
        std::uint64_t Significand;
    };

    constexpr std::uint16_t Field() const { return static_cast<std::uint16_t>(signExponent_ & 0x7FFF); }
    constexpr Unpacked Unpack() const;
    constexpr bool IsSignalling() const { return IsNaN() && (significand_ & kQuietBit) == 0; }
    constexpr SoftExtended Quieted() const { return FromBits(signExponent_, significand_ | kQuietBit); }

    static constexpr void Raise(std::uint8_t flags) {
        if (!std::is_constant_evaluated()) RaiseFlags(flags);
    }
    static constexpr SoftExtended Pack(bool negative, std::uint16_t field, std::uint64_t significand) {
        return FromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field), significand);
    }
    static constexpr SoftExtended Zero(bool negative) { return Pack(negative, 0, 0); }
    static constexpr SoftExtended Infinity(bool negative) { return Pack(negative, kSpecialExponent, kIntegerBit); }
    // The x87 "real indefinite": the NaN an invalid operation yields.
    static constexpr SoftExtended DefaultNaN() { return Pack(true, kSpecialExponent, kIntegerBit | kQuietBit); }
    static constexpr SoftExtended Invalid() {
        Raise(kInvalid);
        return DefaultNaN();
    }
    static constexpr SoftExtended FromMagnitude(bool negative, std::uint64_t magnitude);

    static constexpr int LeadingZeros(Wide value);
    // value >> count, with every bit shifted out ORed into bit 0 (count >= 0).
    static constexpr Wide ShiftRightJamming(Wide value, std::int32_t count);
    // significand x 2^(exponent - kBias - 127), top bit set, rounded once.
    static constexpr SoftExtended RoundAndPack(bool negative, std::int32_t exponent, Wide significand);
    // The NaN result of an operation with at least one NaN operand (x87 rules).
    static constexpr SoftExtended PropagateNaN(SoftExtended a, SoftExtended b);

    static constexpr SoftExtended Add(SoftExtended a, SoftExtended b, bool subtract);
    static constexpr SoftExtended AddMagnitudes(Unpacked larger, Unpacked smaller, bool subtract);
    static constexpr SoftExtended Multiply(SoftExtended a, SoftExtended b);
    static constexpr SoftExtended Divide(SoftExtended a, SoftExtended b);
    static constexpr std::partial_ordering Compare(SoftExtended a, SoftExtended b);

    std::uint64_t significand_ = 0;   // integer bit 63 set for normal values
    std::uint16_t signExponent_ = 0;  // sign bit 15, biased exponent 0..0x7FFF
};

// ---- construction and parts --------------------------------------------------

constexpr SoftExtended SoftExtended::FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    SoftExtended value;
    value.signExponent_ = signExponent;
    value.significand_ = significand;
    return value;
}

constexpr SoftExtended SoftExtended::FromMagnitude(bool negative, std::uint64_t magnitude) {
    if (magnitude == 0) return Zero(negative);
    const int shift = std::countl_zero(magnitude);
    return Pack(negative, static_cast<std::uint16_t>(kBias + 63 - shift), magnitude << shift);
}

template <std::integral I>
constexpr SoftExtended::SoftExtended(I value) {
    static_assert(sizeof(I) <= 8, "integers of up to 64 bits");
    bool negative = false;
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if constexpr (std::is_signed_v<I>) {
        negative = value < 0;
        // Negating in unsigned arithmetic is exact even for the lowest value.
        if (negative) magnitude = ~magnitude + 1;
    }
    *this = FromMagnitude(negative, magnitude);
}

constexpr SoftExtended::SoftExtended(double value) {
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto field = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0x7FF) {
        if (fraction == 0) {
            *this = Infinity(negative);
            return;
        }
        if ((fraction & (std::uint64_t{1} << 51)) == 0) Raise(kInvalid);
        *this = Pack(negative, kSpecialExponent, kIntegerBit | kQuietBit | (fraction << 11));
        return;
    }
    if (field == 0) {
        // A double denormal is fraction x 2^-1074: normal in extended.
        if (fraction == 0) {
            *this = Zero(negative);
            return;
        }
        const int shift = std::countl_zero(fraction);
        *this = Pack(negative, static_cast<std::uint16_t>(kBias + 63 - 1074 - shift), fraction << shift);
        return;
    }
    const std::uint64_t significand = ((std::uint64_t{1} << 52) | fraction) << 11;
    *this = Pack(negative, static_cast<std::uint16_t>(field - 1023 + kBias), significand);
}

constexpr SoftExtended::Unpacked SoftExtended::Unpack() const {
    // Denormals share the smallest normal's scale; normalizing them moves the
    // exponent below 1.
    std::int32_t exponent = Field() == 0 ? 1 : Field();
    const int shift = std::countl_zero(significand_);
    exponent -= shift;
    return Unpacked{IsNegative(), exponent, significand_ << shift};
}

// ---- rounding ----------------------------------------------------------------

constexpr int SoftExtended::LeadingZeros(Wide value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

constexpr SoftExtended::Wide SoftExtended::ShiftRightJamming(Wide value, std::int32_t count) {
    if (count == 0) return value;
    if (count >= 128) return value != 0 ? 1 : 0;
    const bool lost = (value << (128 - count)) != 0;
    return (value >> count) | (lost ? 1 : 0);
}

constexpr SoftExtended SoftExtended::RoundAndPack(bool negative, std::int32_t exponent, Wide significand) {
    if (exponent >= kSpecialExponent) {
        Raise(kOverflow);
        return Infinity(negative);
    }
    const bool tiny = exponent < 1;
    if (tiny) {
        // Denormalize first, so the result is rounded only once.
        significand = ShiftRightJamming(significand, 1 - exponent);
        exponent = 0;
    }
    auto high = static_cast<std::uint64_t>(significand >> 64);
    const auto low = static_cast<std::uint64_t>(significand);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (low > kHalf || (low == kHalf && (high & 1) != 0)) {
        ++high;
        if (high == 0) {
            high = kIntegerBit;
            ++exponent;
        }
    }
    if (tiny) return Pack(negative, (high & kIntegerBit) != 0 ? 1 : 0, high);
    if (exponent >= kSpecialExponent) {
        Raise(kOverflow);
        return Infinity(negative);
    }
    return Pack(negative, static_cast<std::uint16_t>(exponent), high);
}

constexpr SoftExtended SoftExtended::PropagateNaN(SoftExtended a, SoftExtended b) {
    const bool signallingA = a.IsSignalling();
    const bool signallingB = b.IsSignalling();
    if (signallingA || signallingB) Raise(kInvalid);
    if (!a.IsNaN()) return b.Quieted();
    if (!b.IsNaN()) return a.Quieted();
    // A quiet NaN wins over a signalling one; between two of a kind the larger
    // significand wins, then the positive sign.
    if (signallingA != signallingB) return signallingA ? b : a;
    const std::uint64_t sa = a.significand_ | kQuietBit;
    const std::uint64_t sb = b.significand_ | kQuietBit;
    if (sa != sb) return (sa > sb ? a : b).Quieted();
    return (a.IsNegative() ? b : a).Quieted();
}

// ---- arithmetic --------------------------------------------------------------

constexpr SoftExtended SoftExtended::AddMagnitudes(Unpacked larger, Unpacked smaller, bool subtract) {
    // One bit of headroom above the significand takes the carry of a sum.
    const Wide x = static_cast<Wide>(larger.Significand) << 63;
    const Wide y = ShiftRightJamming(static_cast<Wide>(smaller.Significand) << 63,
                                     larger.Exponent - smaller.Exponent);
    const Wide sum = subtract ? x - y : x + y;
    if (sum == 0) return Zero(false);
    const int shift = LeadingZeros(sum);
    return RoundAndPack(larger.Negative, larger.Exponent - shift + 1, sum << shift);
}

constexpr SoftExtended SoftExtended::Add(SoftExtended a, SoftExtended b, bool subtract) {
    if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
    if (subtract) b.signExponent_ ^= 0x8000;
    if (a.IsInfinity()) return b.IsInfinity() && a.IsNegative() != b.IsNegative() ? Invalid() : a;
    if (b.IsInfinity()) return b;
    if (a.IsZero()) return b.IsZero() ? Zero(a.IsNegative() && b.IsNegative()) : b;
    if (b.IsZero()) return a;
    const Unpacked x = a.Unpack();
    const Unpacked y = b.Unpack();
    const bool xLarger = x.Exponent != y.Exponent ? x.Exponent > y.Exponent : x.Significand >= y.Significand;
    const bool differ = x.Negative != y.Negative;
    return xLarger ? AddMagnitudes(x, y, differ) : AddMagnitudes(y, x, differ);
}

constexpr SoftExtended SoftExtended::Multiply(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsInfinity() || b.IsInfinity()) return a.IsZero() || b.IsZero() ? Invalid() : Infinity(negative);
    if (a.IsZero() || b.IsZero()) return Zero(negative);
    const Unpacked x = a.Unpack();
    const Unpacked y = b.Unpack();
    Wide product = static_cast<Wide>(x.Significand) * y.Significand;
    std::int32_t exponent = x.Exponent + y.Exponent - kBias + 1;
    if (LeadingZeros(product) != 0) {
        product <<= 1;
        --exponent;
    }
    return RoundAndPack(negative, exponent, product);
}

constexpr SoftExtended SoftExtended::Divide(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsInfinity()) return b.IsInfinity() ? Invalid() : Infinity(negative);
    if (b.IsInfinity()) return Zero(negative);
    if (b.IsZero()) {
        if (a.IsZero()) return Invalid();
        Raise(kDivisionByZero);
        return Infinity(negative);
    }
    if (a.IsZero()) return Zero(negative);
    const Unpacked x = a.Unpack();
    const Unpacked y = b.Unpack();
    // 64 quotient bits, the top one set, then 64 more from the remainder; the
    // last remainder only decides the sticky bit.
    const bool belowOne = x.Significand < y.Significand;
    const Wide numerator = static_cast<Wide>(x.Significand) << (belowOne ? 64 : 63);
    const auto high = static_cast<std::uint64_t>(numerator / y.Significand);
    const Wide rest = (numerator % y.Significand) << 64;
    const auto low = static_cast<std::uint64_t>(rest / y.Significand);
    const bool inexact = rest % y.Significand != 0;
    const Wide significand = (static_cast<Wide>(high) << 64) | low | (inexact ? 1 : 0);
    return RoundAndPack(negative, x.Exponent - y.Exponent + kBias - (belowOne ? 1 : 0), significand);
}

constexpr std::partial_ordering SoftExtended::Compare(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
    if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
    if (a.IsNegative() != b.IsNegative()) {
        return a.IsNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
    }
    // Canonical encodings order by (exponent field, significand) in magnitude.
    const auto magnitudeA = (static_cast<Wide>(a.Field()) << 64) | a.significand_;
    const auto magnitudeB = (static_cast<Wide>(b.Field()) << 64) | b.significand_;
    if (magnitudeA == magnitudeB) return std::partial_ordering::equivalent;
    const bool aSmaller = magnitudeA < magnitudeB;
    return aSmaller != a.IsNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
}

constexpr SoftExtended SoftExtended::operator-() const {
    return FromBits(static_cast<std::uint16_t>(signExponent_ ^ 0x8000), significand_);
}

// ---- conversions out ---------------------------------------------------------

constexpr SoftExtended::operator double() const {
    const std::uint64_t sign = IsNegative() ? std::uint64_t{1} << 63 : 0;
    constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
    constexpr std::uint64_t kDoubleInfinity = std::uint64_t{0x7FF} << 52;
    if (IsNaN()) {
        if (IsSignalling()) Raise(kInvalid);
        const std::uint64_t fraction = ((significand_ >> 11) & kFractionMask) | (std::uint64_t{1} << 51);
        return BitCast<double>(sign | kDoubleInfinity | fraction);
    }
    if (IsInfinity()) return BitCast<double>(sign | kDoubleInfinity);
    if (IsZero()) return BitCast<double>(sign);
    const Unpacked x = Unpack();
    std::int32_t field = x.Exponent - kBias + 1023;
    // 11 bits fall away from a normal double, more from a denormal one.
    const std::int32_t dropped = field >= 1 ? 11 : 11 + 1 - field;
    const Wide kept = ShiftRightJamming(static_cast<Wide>(x.Significand) << 64, dropped);
    auto high = static_cast<std::uint64_t>(kept >> 64);
    const auto low = static_cast<std::uint64_t>(kept);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (low > kHalf || (low == kHalf && (high & 1) != 0)) ++high;
    if (field < 1) return BitCast<double>(sign | high);  // a carry makes it the smallest normal
    if (high >> 53 != 0) {
        high >>= 1;
        ++field;
    }
    if (field >= 0x7FF) {
        Raise(kOverflow);
        return BitCast<double>(sign | kDoubleInfinity);
    }
    return BitCast<double>(sign | (static_cast<std::uint64_t>(field) << 52) | (high & kFractionMask));
}

constexpr SoftExtended::operator std::int64_t() const {
    constexpr std::int64_t kIndefinite = INT64_MIN;
    if (IsNaN() || IsInfinity()) {
        Raise(kInvalid);
        return kIndefinite;
    }
    if (IsZero()) return 0;
    const Unpacked x = Unpack();
    const std::int32_t scale = x.Exponent - kBias;  // x = 1.f x 2^scale
    if (scale < 0) return 0;
    if (scale >= 63) {
        if (x.Negative && scale == 63 && x.Significand == kIntegerBit) return kIndefinite;  // exactly -2^63
        Raise(kInvalid);
        return kIndefinite;
    }
    const auto magnitude = static_cast<std::int64_t>(x.Significand >> (63 - scale));
    return x.Negative ? -magnitude : magnitude;
}

constexpr SoftExtended::operator std::int32_t() const {
    const auto wide = static_cast<std::int64_t>(*this);
    if (wide < INT32_MIN || wide > INT32_MAX) {
        Raise(kInvalid);
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(wide);
}

constexpr SoftExtended SoftExtended::RoundedToInteger() const {
    if (IsNaN()) {
        if (IsSignalling()) Raise(kInvalid);
        return Quieted();
    }
    if (IsInfinity() || IsZero()) return *this;
    const Unpacked x = Unpack();
    const std::int32_t scale = x.Exponent - kBias;
    if (scale >= 63) return *this;
    if (scale < -1) return Zero(x.Negative);
    // 63 - scale fraction bits (1 to 64) below the integer part.
    const Wide parts = ShiftRightJamming(static_cast<Wide>(x.Significand) << 64, 63 - scale);
    auto whole = static_cast<std::uint64_t>(parts >> 64);
    const auto fraction = static_cast<std::uint64_t>(parts);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (fraction > kHalf || (fraction == kHalf && (whole & 1) != 0)) ++whole;
    return FromMagnitude(x.Negative, whole);
}

}  // namespace kirvo
