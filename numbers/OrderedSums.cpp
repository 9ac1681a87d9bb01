#include "OrderedSums.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "BitCast.h"
#include "Extended.h"

namespace kirvo {
namespace {

constexpr std::size_t kPass = 128;  // demes added per pass; a generation has at most 100

// The two chains of a generation.
enum class Chain { Q, Square };

// a + b - (a + b rounded to double), exactly: sum is a + b rounded (Knuth's two-sum).
inline double AdditionError(double a, double b, double sum) {
    const double bPart = sum - a;
    return (a - (sum - bPart)) + (b - bPart);
}

// Whether double(extended(s + t)) == s, for an exact sum s + t of which s is
// the nearest double and t is known to 2^-53 of itself: yes when the sum
// returned here equals s. The extended roundings move s + t by at most 2^-11
// of the spacing of doubles at s, so s stands unless s + t lies that close
// to the halfway point to a neighbour, where two roundings in a row can end
// elsewhere than one. So t is stretched by 2^-8 of itself, a margin far wider
// than 2^-11 that also holds where the neighbour below a power of two is
// nearer, and the stretched sum must still round to s. NaN and infinite sums
// never equal s.
inline double StretchedSum(double s, double t) { return s + t * 1.00390625; }

// The processors' wider vector units, where they have them: the link tests
// below are loops of plain double arithmetic that become vector code.
#if defined(__x86_64__) && defined(__GNUC__)
#define KIRVO_VECTOR_CLONES __attribute__((target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")))
#else
#define KIRVO_VECTOR_CLONES
#endif

// How far each link k in from..count - 1 of the chain of Q misses its
// double: 0 when it keeps it, else nonzero or NaN; returns whether any
// misses. Link k adds q[k] to sums[k] into sums[k + 1].
KIRVO_VECTOR_CLONES
bool QLinkMisses(const double* sums, const double* q, std::size_t from, std::size_t count, double* miss) {
    // An integer flag, as the vectoriser reduces those and not bools.
    long missed = 0;
    for (std::size_t k = from; k < count; ++k) {
        const double s = sums[k + 1];
        const double t = AdditionError(sums[k], q[k], s);
        // An exact tie: s + t is a halfway point, which extended precision
        // holds, so only the store rounds it, as the double addition did.
        // (s + 2t) - s is exact, and equals 2t only when |t| is the distance
        // to the halfway point, as s is the nearest double.
        const bool tie = (s + 2.0 * t) - s == 2.0 * t;
        miss[k] = tie ? 0.0 : StretchedSum(s, t) - s;
        missed |= static_cast<long>(miss[k] != 0.0);
    }
    return missed != 0;
}

// The same for the chain of squares: link k adds squares[k], the double
// nearest to q[k]^2, and the rest of the exact square (by a fused
// multiply-add) joins the error. The extended product differs from the
// exact one by at most 2^-12 of its own spacing, which the margin covers
// while the square is no larger than the sum and far from the bottom of the
// double range; other links are left unproven.
KIRVO_VECTOR_CLONES
bool SquareLinkMisses(const double* sums, const double* squares, const double* q, std::size_t from,
                      std::size_t count, double* miss) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    long missed = 0;
    for (std::size_t k = from; k < count; ++k) {
        const double s = sums[k + 1];
        const double t = AdditionError(sums[k], squares[k], s) + std::fma(q[k], q[k], -squares[k]);
        const double size = std::fabs(squares[k]);
        const bool fits = size <= std::fabs(s) && (size >= 0x1p-900 || q[k] == 0.0);
        miss[k] = fits ? StretchedSum(s, t) - s : kNaN;
        missed |= static_cast<long>(miss[k] != 0.0);
    }
    return missed != 0;
}

// Either of the two above.
bool LinkMisses(Chain chain, const double* sums, const double* addend, const double* q, std::size_t from,
                std::size_t count, double* miss) {
    return chain == Chain::Q ? QLinkMisses(sums, q, from, count, miss)
                             : SquareLinkMisses(sums, addend, q, from, count, miss);
}

bool SameBits(double a, double b) { return BitCast<std::uint64_t>(a) == BitCast<std::uint64_t>(b); }

// The extended step of one link: the sum after adding deme frequency q to before.
double ExactLink(Chain chain, double before, double q) {
    return chain == Chain::Q ? AddDeme({before, 0.0}, q).SumQ : AddDeme({0.0, before}, q).SumQ2;
}

// sums[k + 1] = sums[k] + addend[k] rounded, for k in from..count - 1.
void RunChain(double* sums, const double* addend, std::size_t from, std::size_t count) {
    double sum = sums[from];
    for (std::size_t k = from; k < count; ++k) sums[k + 1] = sum = sum + addend[k];
}

// Proves one chain of a pass link by link; a link that is not proven is
// taken from the extended step, and the chain is redone after it when that
// changed it.
void ProveChain(Chain chain, double* sums, const double* addend, const double* q, std::size_t count) {
    double miss[kPass];
    if (!LinkMisses(chain, sums, addend, q, 0, count, miss)) return;
    for (std::size_t k = 0; k < count; ++k) {
        if (miss[k] == 0.0) continue;
        const double sum = ExactLink(chain, sums[k], q[k]);
        if (SameBits(sum, sums[k + 1])) continue;
        sums[k + 1] = sum;
        RunChain(sums, addend, k + 1, count);
        if (!LinkMisses(chain, sums, addend, q, k + 1, count, miss)) return;
    }
}

void AddPass(DemeSums start, const double* q, std::size_t count, DemeSums* after) {
    double squares[kPass], sumQ[kPass + 1], sumQ2[kPass + 1];
    for (std::size_t k = 0; k < count; ++k) squares[k] = q[k] * q[k];
    // Both chains in one loop, so each addition waits only for its own.
    double sum = sumQ[0] = start.SumQ;
    double sum2 = sumQ2[0] = start.SumQ2;
    for (std::size_t k = 0; k < count; ++k) {
        sumQ[k + 1] = sum = sum + q[k];
        sumQ2[k + 1] = sum2 = sum2 + squares[k];
    }
    ProveChain(Chain::Q, sumQ, q, q, count);
    ProveChain(Chain::Square, sumQ2, squares, q, count);
    for (std::size_t k = 0; k < count; ++k) after[k] = {sumQ[k + 1], sumQ2[k + 1]};
}

}  // namespace

DemeSums AddDeme(DemeSums sums, double q) {
    return {static_cast<double>(Widen(sums.SumQ) + q), static_cast<double>(Widen(q) * q + sums.SumQ2)};
}

void AddDemes(DemeSums start, const double* q, std::size_t count, DemeSums* after) {
    for (std::size_t from = 0; from < count; from += kPass) {
        const std::size_t n = std::min(kPass, count - from);
        AddPass(start, q + from, n, after + from);
        start = after[from + n - 1];
    }
}

}  // namespace kirvo
