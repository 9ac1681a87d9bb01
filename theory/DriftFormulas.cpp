#include "DriftFormulas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Extended.h"

namespace kirvo {
namespace {

// A number held as the unevaluated sum Hi + Lo of two extended values, with
// |Lo| at most half a unit in the last place of Hi: some 128 bits of
// precision. Built from the four extended operations alone, so it gives the
// same bits on every processor (x87 hardware or SoftExtended), which the
// libraries' pow, log1p and expm1 do not promise.
struct Pair {
    Extended Hi = 0.0;  // the value rounded to extended
    Extended Lo = 0.0;  // the rest
};

// a + b exactly when |a| >= |b| or a is zero (Dekker's fast two-sum).
Pair FastTwoSum(Extended a, Extended b) {
    const Extended sum = a + b;
    return {sum, b - (sum - a)};
}

// a + b exactly (Knuth's two-sum).
Pair TwoSum(Extended a, Extended b) {
    const Extended sum = a + b;
    const Extended bPart = sum - a;
    return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// a split into two halves of 32 bits that add up to it exactly (Veltkamp);
// |a| well below the largest extended value.
Pair Split(Extended a) {
    const Extended scaled = a * static_cast<Extended>(std::uint64_t{0x100000001});
    const Extended high = scaled - (scaled - a);
    return {high, a - high};
}

// a x b exactly, as long as no part underflows (Dekker's two-product).
Pair TwoProduct(Extended a, Extended b) {
    const Extended product = a * b;
    const Pair x = Split(a), y = Split(b);
    const Extended error = ((x.Hi * y.Hi - product) + x.Hi * y.Lo + x.Lo * y.Hi) + x.Lo * y.Lo;
    return {product, error};
}

// x x y to about 2^-126 of itself.
Pair Times(Pair x, Pair y) {
    const Pair p = TwoProduct(x.Hi, y.Hi);
    return FastTwoSum(p.Hi, p.Lo + (x.Hi * y.Lo + x.Lo * y.Hi));
}

// x - y to about 2^-126 of the larger of the two.
Pair Minus(Pair x, Pair y) {
    const Pair s = TwoSum(x.Hi, -y.Hi);
    return FastTwoSum(s.Hi, s.Lo + (x.Lo - y.Lo));
}

// 1 - 1/copies, copies >= 2: the quotient rounded, and the rest of the
// division (exact in extended, as a rounded quotient's remainder is) over copies.
Pair Retained(int copies) {
    const Extended c = static_cast<Extended>(copies);
    const Extended numerator = static_cast<Extended>(copies - 1);
    const Extended quotient = numerator / c;
    const Pair product = TwoProduct(quotient, c);
    const Extended remainder = (numerator - product.Hi) - product.Lo;
    return {quotient, remainder / c};
}

// Below this, 2 q0 (1 - q0) x value is under half the smallest double, and
// 1 - value is 1 to double precision.
Extended Negligible() { return Widen(0x1p-540) * Widen(0x1p-540); }

// (1 - 1/copies)^generation, the share of heterozygosity drift leaves, to
// about 2^-100 of itself; zero once it is negligible. Binary powering keeps
// every part of every product far above the extended underflow.
Pair Remaining(int copies, int generation) {
    Pair power{1.0, 0.0};
    Pair base = Retained(copies);
    const Extended negligible = Negligible();
    for (unsigned rest = static_cast<unsigned>(std::max(generation, 0)); rest != 0; rest >>= 1) {
        if ((rest & 1u) != 0) power = Times(power, base);
        if (power.Hi < negligible) return {};
        if (rest > 1) {
            base = Times(base, base);
            // Every factor still to come is no larger than this one.
            if (base.Hi < negligible) return {};
        }
    }
    return power;
}

// Hi + Lo rounded once to the nearest double, ties to even. Rounding Hi alone
// is right unless Hi is exactly halfway between two doubles, where the sign
// of Lo decides.
double Rounded(Pair x) {
    const double nearest = static_cast<double>(x.Hi);
    if (x.Lo == 0.0 || Widen(nearest) == x.Hi) return nearest;
    const double other = std::nextafter(nearest, Widen(nearest) < x.Hi ? std::numeric_limits<double>::infinity()
                                                                       : -std::numeric_limits<double>::infinity());
    if ((Widen(nearest) + Widen(other)) / 2.0 != x.Hi) return nearest;
    const bool otherAbove = other > nearest;
    return (x.Lo > 0.0) == otherAbove ? other : nearest;
}

}  // namespace

double ExpectedHeterozygosity(double p, int copies, int generation) {
    const Extended q = Widen(std::clamp(p, 0.0, 1.0));
    // 1 - q is exact as a pair, and q (1 - q) then exact to 2^-128.
    const Pair complement = TwoSum(1.0, -q);
    const Pair q1 = TwoProduct(q, complement.Hi);
    const Pair start = FastTwoSum(q1.Hi, q1.Lo + q * complement.Lo);
    const Pair h = Times(start, Remaining(copies, generation));
    return Rounded({2.0 * h.Hi, 2.0 * h.Lo});
}

double ExpectedFst(int copies, int generation) {
    return Rounded(Minus({1.0, 0.0}, Remaining(copies, generation)));
}

double MeanFixationTime(int demeSize, double p) {
    return -4.0 * demeSize * (1.0 - p) * std::log1p(-p) / p;
}

double MeanLossTime(int demeSize, double p) { return -4.0 * demeSize * p * std::log(p) / (1.0 - p); }

}  // namespace kirvo
