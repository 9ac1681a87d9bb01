#include "ShortestReal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "BigUnsigned.h"
#include "BitCast.h"

// The digits come from the method of R. Giulietti, "The Schubfach way to
// render doubles" (2020): the double's rounding interval is scaled by a
// 128-bit approximation of a power of ten, just fine enough to tell which
// decimals of one or two lengths fall inside it. The powers are computed
// once, exactly, with BigUnsigned.

namespace kirvo {
namespace {

__extension__ typedef unsigned __int128 Unsigned128;  // GCC and clang on 64-bit targets and wasm

constexpr int kMinPower = -292;  // smallest power of ten the method scales by
constexpr int kMaxPower = 324;   // largest

// floor(log2(10^e)) for |e| <= 1650.
constexpr int FloorLog2Pow10(int e) { return (e * 1741647) >> 19; }
// floor(log10(2^e)) for |e| <= 1650.
constexpr int FloorLog10Pow2(int e) { return (e * 1262611) >> 22; }
// floor(log10(3/4 × 2^e)) for |e| <= 1650.
constexpr int FloorLog10ThreeQuartersPow2(int e) { return (e * 1262611 - 524031) >> 22; }

// g(k) = floor(10^k × 2^(127 − floor(log2 10^k))) + 1, 2^127 <= g(k) < 2^128,
// for k from kMinPower to kMaxPower.
class PowersOfTen {
public:
    PowersOfTen() {
        for (int k = kMinPower; k <= kMaxPower; ++k) table_[static_cast<std::size_t>(k - kMinPower)] = Compute(k) + 1;
    }
    Unsigned128 operator[](int k) const { return table_[static_cast<std::size_t>(k - kMinPower)]; }

private:
    static Unsigned128 Compute(int k) {
        BigUnsigned power(1);
        if (k >= 0) {
            // 10^k's top 128 bits (or 10^k shifted up to 128 bits).
            power.MultiplyByPowerOfTen(k);
            const int top = power.BitLength() - 1;
            if (top < 127) power.ShiftLeft(127 - top);
            const int low = top < 127 ? 0 : top - 127;
            return (Unsigned128{power.BitsFrom(low + 64)} << 64) | power.BitsFrom(low);
        }
        // 2^(127 + L) / 10^-k with L the bit length of 10^-k, in two 64-bit
        // halves of the quotient.
        BigUnsigned divisor(1);
        divisor.MultiplyByPowerOfTen(-k);
        BigUnsigned remainder(1);
        remainder.ShiftLeft(63 + divisor.BitLength());
        const std::uint64_t high = remainder.DivideWithSmallQuotient(divisor);
        remainder.ShiftLeft(64);
        const std::uint64_t low = remainder.DivideWithSmallQuotient(divisor);
        return (Unsigned128{high} << 64) | low;
    }

    std::array<Unsigned128, kMaxPower - kMinPower + 1> table_{};
};

const PowersOfTen& Powers() {
    static const PowersOfTen powers;
    return powers;
}

// floor(g × cp / 2^128), its lowest bit set when the discarded part is not
// (nearly) zero: rounding to odd keeps the comparisons below exact.
std::uint64_t RoundToOdd(Unsigned128 g, std::uint64_t cp) {
    const Unsigned128 x = static_cast<Unsigned128>(static_cast<std::uint64_t>(g)) * cp;
    const Unsigned128 y = static_cast<Unsigned128>(static_cast<std::uint64_t>(g >> 64)) * cp + (x >> 64);
    const auto y0 = static_cast<std::uint64_t>(y);
    const auto y1 = static_cast<std::uint64_t>(y >> 64);
    return y1 | (y0 > 1 ? 1u : 0u);
}

// A positive decimal Significand × 10^Exponent.
struct Decimal {
    std::uint64_t Significand = 0;  // 1 to 10^17 - 1
    int Exponent = 0;               // power of ten of its last digit
};

// The shortest decimal that reads back to the finite positive double with
// these fields, the nearest one when several are as short.
Decimal Shortest(std::uint64_t fraction, int biasedExponent) {
    constexpr int kBias = 1023 + 52;
    std::uint64_t c = fraction;
    int q = 1 - kBias;
    if (biasedExponent != 0) {
        c |= std::uint64_t{1} << 52;
        q = biasedExponent - kBias;
        // A whole number below 2^53 is its own shortest decimal.
        if (q <= 0 && -q < 53 && (c & ((std::uint64_t{1} << -q) - 1)) == 0) return {c >> -q, 0};
    }
    const bool even = (c % 2) == 0;
    // Below a power of two the lower neighbour is half as far as the upper.
    const bool lowerCloser = fraction == 0 && biasedExponent > 1;
    const std::uint64_t cbl = 4 * c - 2 + (lowerCloser ? 1 : 0);
    const std::uint64_t cb = 4 * c;
    const std::uint64_t cbr = 4 * c + 2;
    const int k = lowerCloser ? FloorLog10ThreeQuartersPow2(q) : FloorLog10Pow2(q);
    const int h = q + FloorLog2Pow10(-k) + 1;
    const Unsigned128 g = Powers()[-k];
    const std::uint64_t vbl = RoundToOdd(g, cbl << h);
    const std::uint64_t vb = RoundToOdd(g, cb << h);
    const std::uint64_t vbr = RoundToOdd(g, cbr << h);
    // The interval's ends belong to it when the significand is even (ties to even).
    const std::uint64_t lower = vbl + (even ? 0 : 1);
    const std::uint64_t upper = vbr - (even ? 0 : 1);
    const std::uint64_t s = vb / 4;
    if (s >= 10) {
        // One digit fewer: exactly one of its two neighbours inside decides.
        const std::uint64_t sp = s / 10;
        const bool upInside = lower <= 40 * sp;
        const bool wpInside = 40 * sp + 40 <= upper;
        if (upInside != wpInside) return {upInside ? sp : sp + 1, k + 1};
    }
    const bool uInside = lower <= 4 * s;
    const bool wInside = 4 * s + 4 <= upper;
    if (uInside != wInside) return {uInside ? s : s + 1, k};
    // Both (or neither) inside: the nearer, ties to even.
    const std::uint64_t middle = 4 * s + 2;
    const bool up = vb > middle || (vb == middle && (s & 1) != 0);
    return {up ? s + 1 : s, k};
}

// Text of at most 24 characters, built in place.
class Text {
public:
    void Put(char c) { text_[size_++] = c; }
    void Put(const char* first, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) Put(first[i]);
    }
    void Zeros(int count) {
        for (int i = 0; i < count; ++i) Put('0');
    }
    std::string String() const { return std::string(text_.data(), size_); }

private:
    std::array<char, 32> text_{};
    std::size_t size_ = 0;
};

// Plain notation of n digits whose first has power of ten `point`: "123",
// "0.00123", "12.5".
void PutPlain(Text& text, const char* digits, int n, int point) {
    if (point < 0) {
        text.Put("0.", 2);
        text.Zeros(-point - 1);
        text.Put(digits, static_cast<std::size_t>(n));
        return;
    }
    const int whole = std::min(n, point + 1);
    text.Put(digits, static_cast<std::size_t>(whole));
    text.Zeros(point + 1 - whole);
    if (n > whole) {
        text.Put('.');
        text.Put(digits + whole, static_cast<std::size_t>(n - whole));
    }
}

// Scientific notation as printf's %e writes it: "1e+20", "3.05e-05".
void PutScientific(Text& text, const char* digits, int n, int point) {
    text.Put(digits[0]);
    if (n > 1) {
        text.Put('.');
        text.Put(digits + 1, static_cast<std::size_t>(n - 1));
    }
    text.Put('e');
    text.Put(point < 0 ? '-' : '+');
    const int magnitude = std::abs(point);
    if (magnitude >= 100) text.Put(static_cast<char>('0' + magnitude / 100));
    text.Put(static_cast<char>('0' + magnitude / 10 % 10));
    text.Put(static_cast<char>('0' + magnitude % 10));
}

// Characters of the plain form of n digits whose first has power of ten `point`.
int PlainLength(int n, int point) {
    if (point < 0) return n + 1 - point;
    return n > point + 1 ? n + 1 : point + 1;
}

// Characters of the scientific form.
int ScientificLength(int n, int point) {
    const int magnitude = std::abs(point);
    return n + (n > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
}

}  // namespace

std::string ShortestReal(double value) {
    Text text;
    if (std::signbit(value)) text.Put('-');
    if (std::isnan(value)) return text.String() + "nan";
    if (std::isinf(value)) return text.String() + "inf";
    if (value == 0.0) return text.String() + "0";
    const auto bits = BitCast<std::uint64_t>(value);
    Decimal d = Shortest(bits & ((std::uint64_t{1} << 52) - 1), static_cast<int>((bits >> 52) & 0x7FF));
    while (d.Significand % 10 == 0) {
        d.Significand /= 10;
        ++d.Exponent;
    }
    char digits[20] = {};
    int n = 0;
    for (std::uint64_t rest = d.Significand; rest != 0; rest /= 10) digits[n++] = static_cast<char>('0' + rest % 10);
    std::reverse(digits, digits + n);
    const int point = d.Exponent + n - 1;
    if (ScientificLength(n, point) < PlainLength(n, point)) {
        PutScientific(text, digits, n, point);
    } else if (point + 1 > n && std::fabs(value) >= 0x1p53) {
        // A whole number from 2^53 up is written with all its exact digits,
        // as printf's %f would ("1152921504606846976" for 2^60, not the
        // shortest digits padded with zeros); below 2^53 the two agree.
        char exact[400];
        std::snprintf(exact, sizeof exact, "%.0f", std::fabs(value));  // digits only: no locale applies
        return text.String() + exact;
    } else {
        PutPlain(text, digits, n, point);
    }
    return text.String();
}

}  // namespace kirvo
