// Expected heterozygosity and fixation index under drift against their
// exact rational values, (2N - 1)^t / (2N)^t worked out in big integers:
// each must be the double nearest to the exact value, on every processor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "BigUnsigned.h"
#include "DriftFormulas.h"
#include "ExactReference.h"

namespace kirvo {
namespace {

using testing_exact::RoundRatioToDouble;

BigUnsigned Power(std::uint32_t base, int exponent) {
    BigUnsigned power(1);
    for (int i = 0; i < exponent; ++i) power.MultiplyBy(base);
    return power;
}

// The exact q (1 - q) of a double q in (0, 1), as a ratio numerator / 2^(2k).
struct ExactStart {
    BigUnsigned Numerator;
    int Scale;  // k
};

ExactStart StartOf(double q) {
    int exponent = 0;
    const double mantissa = std::frexp(q, &exponent);  // q = mantissa x 2^exponent, mantissa in [0.5, 1)
    const int k = 53 - exponent;
    const auto a = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));  // q = a / 2^k exactly
    BigUnsigned rest(1);
    rest.ShiftLeft(k);
    rest.Subtract(BigUnsigned(a));
    return {BigUnsigned(a).Times(rest), k};
}

class DriftFormulasTest : public testing::TestWithParam<int> {};

TEST_P(DriftFormulasTest, ExpectedFstAndHeterozygosityAreTheNearestDoubles) {
    const std::uint32_t copies = static_cast<std::uint32_t>(GetParam());
    for (int t : {1, 2, 10, 1000}) {
        const BigUnsigned all = Power(copies, t);       // (2N)^t
        const BigUnsigned kept = Power(copies - 1, t);  // (2N - 1)^t
        BigUnsigned lost = all;
        lost.Subtract(kept);
        // F_t = ((2N)^t - (2N - 1)^t) / (2N)^t.
        EXPECT_EQ(ExpectedFst(GetParam(), t), RoundRatioToDouble(lost, all, 0))
            << "2N = " << copies << ", t = " << t;
        // H_t = 2 q (1 - q) (2N - 1)^t / (2N)^t.
        for (double q : {0.5, 0.3, 0.001}) {
            const ExactStart start = StartOf(q);
            EXPECT_EQ(ExpectedHeterozygosity(q, GetParam(), t),
                      RoundRatioToDouble(start.Numerator.Times(kept), all, 1 - 2 * start.Scale))
                << "2N = " << copies << ", t = " << t << ", q0 = " << q;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, DriftFormulasTest, testing::Values(2, 10, 2000, 32766));

TEST(DriftFormulasTest, FirstGenerationsKeepEveryDigit) {
    // F_1 = 1/2N, which 1 - (1 - 1/2N) loses in its last digits.
    EXPECT_EQ(ExpectedFst(10, 1), 0.1);
    EXPECT_EQ(ExpectedFst(32766, 1), 1.0 / 32766);
    EXPECT_EQ(ExpectedFst(20, 0), 0.0);
    EXPECT_EQ(ExpectedHeterozygosity(0.5, 20, 0), 0.5);
    // Far past the smallest double: H is 0 and F is 1, not a denormal or NaN.
    EXPECT_EQ(ExpectedHeterozygosity(0.5, 2, 32767), 0.0);
    EXPECT_EQ(ExpectedFst(2, 32767), 1.0);
    // 2 q0 (1 - q0) 2^-t for q0 = 1/2: exactly 2^-1074, then exactly half of it (a tie, to even: 0).
    EXPECT_EQ(ExpectedHeterozygosity(0.5, 2, 1073), std::ldexp(1.0, -1074));
    EXPECT_EQ(ExpectedHeterozygosity(0.5, 2, 1074), 0.0);
}

}  // namespace
}  // namespace kirvo
