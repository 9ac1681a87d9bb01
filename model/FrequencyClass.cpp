#include "FrequencyClass.h"

#include "Records.h"

namespace kirvo {

int FrequencyClassOf(double q) {
    // 10 q exactly, as its nearest double t plus the rest e: 8 q and 2 q are
    // exact, and so is the error of their sum (Knuth's two-sum). Plain double
    // arithmetic, cheaper than the extended product it equals.
    const double eight = 8.0 * q;
    const double two = 2.0 * q;
    const double t = eight + two;
    const double twoPart = t - eight;
    const double e = (eight - (t - twoPart)) + (two - twoPart);
    // -1 < 10 q <= 10 is read off t alone: 10 q for a double q lands just
    // above -1 or 10 only as far from it as rounds away (near -0.1, 10 q + 1
    // is 2^-56 (10 M - 2^56) with no M making it 2^-55 or 2^-54; near 1,
    // 10 q - 10 is a multiple of 10 2^-53). NaN fails.
    if (!(t > -1.0 && t <= kClassCount - 1)) return -1;
    // The class is the least whole number j >= 10 q. No whole number lies
    // strictly between 10 q and its nearest double, so j is the ceiling of
    // t, or one above t where t is whole and 10 q lies above it.
    int j = static_cast<int>(t);
    if (t > j || (t == j && e > 0.0)) ++j;
    return j;
}

}  // namespace kirvo
