// The sums of a generation added a run of demes at a time against the step's
// own one-deme-at-a-time extended additions, bit for bit: on the frequencies
// runs meet, on doubles of every size, and on sums built so that two
// roundings in a row end elsewhere than one, which plain double additions
// get wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "BitCast.h"
#include "Extended.h"
#include "OrderedSums.h"

namespace kirvo {
namespace {

// The sums after each deme, one AddDeme at a time.
std::vector<DemeSums> OneAtATime(DemeSums start, const std::vector<double>& q) {
    std::vector<DemeSums> after;
    for (double value : q) after.push_back(start = AddDeme(start, value));
    return after;
}

std::vector<DemeSums> AllAtOnce(DemeSums start, const std::vector<double>& q) {
    std::vector<DemeSums> after(q.size());
    AddDemes(start, q.data(), q.size(), after.data());
    return after;
}

std::uint64_t Bits(double x) { return BitCast<std::uint64_t>(x); }

// Compares bits, so that NaNs and signed zeros count as well.
void ExpectSameSums(const std::vector<DemeSums>& expected, const std::vector<DemeSums>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(Bits(expected[k].SumQ), Bits(actual[k].SumQ)) << "SumQ after deme " << k;
        EXPECT_EQ(Bits(expected[k].SumQ2), Bits(actual[k].SumQ2)) << "SumQ2 after deme " << k;
    }
}

TEST(OrderedSumsTest, GenerationsOfEveryDemeSizeAddUpAsOneDemeAtATime) {
    std::mt19937_64 pick(5);
    for (std::uint32_t copies : {2u, 10u, 40u, 200u, 2000u, 32766u}) {
        for (int generation = 0; generation < 3000; ++generation) {
            std::vector<double> q(100);
            for (double& value : q) {
                const auto count = static_cast<std::uint32_t>(pick() % (copies + 1));
                value = static_cast<double>(Widen(count) / copies);
            }
            ExpectSameSums(OneAtATime({}, q), AllAtOnce({}, q));
            if (HasFailure()) return;
        }
    }
}

TEST(OrderedSumsTest, DoublesOfEverySizeAndSignAddUpAsOneDemeAtATime) {
    std::mt19937_64 pick(11);
    auto anyDouble = [&] {
        const double mantissa = std::ldexp(static_cast<double>(pick() >> 11), -53);
        const double value = std::ldexp(mantissa, static_cast<int>(pick() % 2200) - 1100);
        return pick() % 4 == 0 ? -value : value;
    };
    for (int run = 0; run < 3000; ++run) {
        std::vector<double> q(1 + pick() % 150);
        for (double& value : q) value = anyDouble();
        const DemeSums start{anyDouble(), anyDouble()};
        ExpectSameSums(OneAtATime(start, q), AllAtOnce(start, q));
        if (HasFailure()) return;
    }
}

// Sums whose exact value lies just off a halfway point between doubles: the
// extended rounding lands on the halfway point and the store then rounds to
// even, where a single rounding goes the other way.
struct HalfwayCase {
    const char* Name;
    DemeSums Start;
    double Q;
};

TEST(OrderedSumsTest, TwoRoundingsInARowAreKeptWherePlainAdditionDiffers) {
    const double justOffHalf = 0x1p-53 + 0x1p-66;  // half an ulp of 1, and a bit more
    const HalfwayCase cases[] = {
        {"above an even double", {1.0 + 0x1p-51, 0.0}, justOffHalf},
        {"below a power of two", {1.0, 0.0}, -(0x1p-54 + 0x1p-66)},
        {"after ten demes' worth", {10.0 + 0x1p-48, 0.0}, 0x1p-50 + 0x1p-63},
        {"in the middle of a run", {50.0, 0.0}, 0x1p-48 + 0x1p-61},
    };
    for (const HalfwayCase& c : cases) {
        // The fixture is only worth its name if plain double addition differs.
        ASSERT_NE(c.Start.SumQ + c.Q, AddDeme(c.Start, c.Q).SumQ) << c.Name;
        const std::vector<double> q = {0.25, c.Q, 0.5, c.Q, 0.125};
        DemeSums start = c.Start;
        start.SumQ -= 0.25;  // so that the halfway sum is met at the second deme
        ExpectSameSums(OneAtATime(start, q), AllAtOnce(start, q));
    }
}

TEST(OrderedSumsTest, SquaresWhoseTwoRoundingsDifferFromOneAreKept) {
    // Searched for rather than built: frequencies and sums where the square
    // taken exactly and added with one rounding gives another double than
    // the extended product and sum stored.
    std::mt19937_64 pick(3);
    int found = 0;
    for (int tries = 0; tries < 400000 && found < 40; ++tries) {
        const double value = std::ldexp(static_cast<double>(pick() >> 11), -53);
        const double sum2 = std::ldexp(static_cast<double>(pick() >> 11), -53 + static_cast<int>(pick() % 7));
        const double once = std::fma(value, value, sum2);
        if (once == AddDeme({0.0, sum2}, value).SumQ2) continue;
        ++found;
        // The pair opens a short run, so the chain goes on from the kept value.
        const DemeSums start{0.0, sum2};
        const std::vector<double> q = {value, 0.5, value};
        ExpectSameSums(OneAtATime(start, q), AllAtOnce(start, q));
        if (HasFailure()) return;
    }
    EXPECT_GE(found, 10) << "too few sums where two roundings differ from one";
}

TEST(OrderedSumsTest, InfinitiesNaNsAndTinyValuesAddUpAsOneDemeAtATime) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double maxDouble = std::numeric_limits<double>::max();
    const std::vector<std::vector<double>> runs = {
        {0.5, inf, 0.5}, {nan, 0.25}, {maxDouble, maxDouble, -maxDouble}, {1e-200, 1e-160, 0.5},
        {5e-324, 1e-310, -5e-324}, {1e200, 1e-200}, {0.0, -0.0, 0.0},
    };
    for (const std::vector<double>& q : runs) {
        ExpectSameSums(OneAtATime({}, q), AllAtOnce({}, q));
        ExpectSameSums(OneAtATime({-0.0, 1e300}, q), AllAtOnce({-0.0, 1e300}, q));
    }
}

}  // namespace
}  // namespace kirvo
