// The software extended type on its own, on every processor: results as x87
// bit patterns, the three flags, rounding at the edges of the format, and
// its powers of ten and decimal digits against exact big-integer arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "BigUnsigned.h"
#include "BitCast.h"
#include "ExactReference.h"
#include "SoftExtended.h"

namespace kirvo {
namespace {

using Bits = std::pair<std::uint16_t, std::uint64_t>;

// Comparing the raw fields tells -0 from 0 and lets a NaN equal itself; the type's own == does
// neither.
Bits BitsOf(SoftExtended value) { return {value.SignExponent(), value.Significand()}; }
// The top bit of signExponent is the sign, the low 15 bits the exponent biased by 0x3FFF. The
// significand holds its integer bit openly, so 1 is {0x3FFF, kTop} and kTop | 1 is one step of
// 2^-63 above it.
SoftExtended Make(std::uint16_t signExponent, std::uint64_t significand) {
    return SoftExtended::FromBits(signExponent, significand);
}

constexpr std::uint64_t kTop = SoftExtended::kIntegerBit;
const SoftExtended kMax = Make(0x7FFE, ~std::uint64_t{0});
const SoftExtended kMinNormal = Make(0x0001, kTop);
// Exponent field 0 has the same scale as field 1, so this is 2^-16445 and kTop - 1 such steps lie
// just one below kMinNormal. The denormalToNormal case crosses that border.
const SoftExtended kMinDenormal = Make(0x0000, 1);
const SoftExtended kInfinity = Make(0x7FFF, kTop);
// The NaN that invalid operations make themselves: negative, quiet, no payload. A NaN that comes
// in as an operand keeps its own sign and payload instead.
const SoftExtended kDefaultNaN = Make(0xFFFF, kTop | SoftExtended::kQuietBit);

enum class Op { Add, Subtract, Multiply, Divide };

// The operands convert from int and double, but a negative zero has to be written -0.0, since the
// integer -0 has no sign. The flags are the whole expected set: 0 demands that nothing was raised,
// even where the result is rounded.
struct OpCase {
    const char* name;
    Op op;
    SoftExtended a, b;
    Bits result;
    std::uint8_t flags;
};

SoftExtended Apply(Op op, SoftExtended a, SoftExtended b) {
    switch (op) {
        case Op::Add: return a + b;
        case Op::Subtract: return a - b;
        case Op::Multiply: return a * b;
        case Op::Divide: return a / b;
    }
    // Reached only for a value outside the four enumerators; it gives every path a return value.
    return {};
}

class Operations : public testing::TestWithParam<OpCase> {};

TEST_P(Operations, GiveTheX87BitsAndFlags) {
    // The flags belong to the type and not to a value, so anything raised earlier, for example
    // while operands were built, would be counted against this case. They are read right after the
    // one operation and cleared again for the next test.
    SoftExtended::ClearFlags();
    const SoftExtended r = Apply(GetParam().op, GetParam().a, GetParam().b);
    EXPECT_EQ(BitsOf(r), GetParam().result);
    EXPECT_EQ(SoftExtended::RaisedFlags(), GetParam().flags);
    SoftExtended::ClearFlags();
}

// In 1/3 the bits cut off are worth 2/3 of the last place, so the final A becomes B. The last
// place of kMax is 2^16320: adding 2^16319 is a tie whose even neighbour is beyond the format,
// hence infinity with the overflow flag, while adding 2^16318 leaves kMax as it is. A finite
// number divided by zero raises the division flag, infinity divided by zero raises none. The names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Operations,
    testing::Values(
        OpCase{"third", Op::Divide, 1, 3, {0x3FFD, 0xAAAAAAAAAAAAAAAB}, 0},
        OpCase{"tenth", Op::Divide, 1, 10, {0x3FFB, 0xCCCCCCCCCCCCCCCD}, 0},
        OpCase{"twentieth", Op::Divide, 1, 20, {0x3FFA, 0xCCCCCCCCCCCCCCCD}, 0},
        OpCase{"exactSum", Op::Add, 0.5, 0.25, {0x3FFE, 0xC000000000000000}, 0},
        OpCase{"cancel", Op::Subtract, 3, 3, {0x0000, 0}, 0},
        OpCase{"negativeZeros", Op::Add, -0.0, -0.0, {0x8000, 0}, 0},
        OpCase{"mixedZeros", Op::Add, -0.0, 0.0, {0x0000, 0}, 0},
        // 1 + 2^-64 is a tie between 1 and 1 + 2^-63: to even, 1.
        OpCase{"tieDown", Op::Add, 1, Make(0x3FFF - 64, kTop), {0x3FFF, kTop}, 0},
        OpCase{"tieUp", Op::Add, Make(0x3FFF, kTop | 1), Make(0x3FFF - 64, kTop), {0x3FFF, kTop | 2}, 0},
        OpCase{"farBelow", Op::Subtract, 1, kMinDenormal, {0x3FFF, kTop}, 0},
        OpCase{"nextBelowOne", Op::Subtract, 1, Make(0x3FFF - 64, kTop | 1), {0x3FFE, ~std::uint64_t{0}}, 0},
        OpCase{"carryIntoExponent", Op::Add, Make(0x3FFF, ~std::uint64_t{0}), Make(0x3FFF - 64, kTop),
               {0x4000, kTop}, 0},
        OpCase{"overflowByProduct", Op::Multiply, kMax, 2, {0x7FFF, kTop}, SoftExtended::kOverflow},
        OpCase{"overflowBySum", Op::Add, kMax, Make(0x7FFE - 64, kTop), {0x7FFF, kTop}, SoftExtended::kOverflow},
        OpCase{"maxStays", Op::Add, kMax, Make(0x7FFE - 65, kTop), {0x7FFE, ~std::uint64_t{0}}, 0},
        OpCase{"divisionByZero", Op::Divide, 1, 0, {0x7FFF, kTop}, SoftExtended::kDivisionByZero},
        OpCase{"negativeByZero", Op::Divide, -2, 0.0, {0xFFFF, kTop}, SoftExtended::kDivisionByZero},
        OpCase{"zeroByZero", Op::Divide, 0, 0, BitsOf(kDefaultNaN), SoftExtended::kInvalid},
        OpCase{"infinityMinusInfinity", Op::Subtract, kInfinity, kInfinity, BitsOf(kDefaultNaN), SoftExtended::kInvalid},
        OpCase{"zeroTimesInfinity", Op::Multiply, 0, kInfinity, BitsOf(kDefaultNaN), SoftExtended::kInvalid},
        OpCase{"infinityByZero", Op::Divide, kInfinity, 0, {0x7FFF, kTop}, 0},
        OpCase{"byInfinity", Op::Divide, -1, kInfinity, {0x8000, 0}, 0},
        // Denormals: halving the smallest normal is exact; halving the
        // smallest denormal is a tie, to even: zero.
        OpCase{"halfMinNormal", Op::Multiply, kMinNormal, 0.5, {0x0000, kTop >> 1}, 0},
        OpCase{"halfMinDenormal", Op::Multiply, kMinDenormal, 0.5, {0x0000, 0}, 0},
        OpCase{"threeHalvesMinDenormal", Op::Multiply, kMinDenormal, 1.5, {0x0000, 2}, 0},
        OpCase{"denormalSum", Op::Add, kMinDenormal, kMinDenormal, {0x0000, 2}, 0},
        OpCase{"denormalToNormal", Op::Add, Make(0x0000, kTop - 1), kMinDenormal, {0x0001, kTop}, 0},
        OpCase{"denormalQuotient", Op::Divide, kMinNormal, 3, {0x0000, 0x2AAAAAAAAAAAAAAB}, 0},
        OpCase{"quietNaNPasses", Op::Add, Make(0x7FFF, kTop | SoftExtended::kQuietBit | 5), 1,
               {0x7FFF, kTop | SoftExtended::kQuietBit | 5}, 0},
        OpCase{"signallingNaNQuieted", Op::Multiply, 2, Make(0xFFFF, kTop | 7),
               {0xFFFF, kTop | SoftExtended::kQuietBit | 7}, SoftExtended::kInvalid}),
    [](const testing::TestParamInfo<OpCase>& param) { return std::string(param.param.name); });

TEST(SoftExtendedTest, ConvertsDoublesExactlyBothWays) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 100000; ++i) {
        const double d = BitCast<double>(random());
        // True for NaN alone, whose bits need not survive: a signalling one may be quieted on the
        // way. Infinities and both zeros stay in the test.
        if (d != d) continue;
        EXPECT_EQ(BitCast<std::uint64_t>(static_cast<double>(SoftExtended(d))), BitCast<std::uint64_t>(d));
    }
    // The smallest double denormal is a normal extended value.
    EXPECT_EQ(BitsOf(SoftExtended(std::numeric_limits<double>::denorm_min())), Bits(0x3FFF - 1074, kTop));
}

struct StoreCase {
    const char* name;
    SoftExtended value;
    double stored;
    std::uint8_t flags;
};

class StoreToDouble : public testing::TestWithParam<StoreCase> {};

TEST_P(StoreToDouble, RoundsOnceToNearestEven) {
    SoftExtended::ClearFlags();
    const double d = static_cast<double>(GetParam().value);
    // Compared as bits because -0.0 == 0.0 would hide a lost sign in the negativeTooSmall case.
    EXPECT_EQ(BitCast<std::uint64_t>(d), BitCast<std::uint64_t>(GetParam().stored));
    EXPECT_EQ(SoftExtended::RaisedFlags(), GetParam().flags);
    SoftExtended::ClearFlags();
}

constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();
constexpr double kDoubleMax = std::numeric_limits<double>::max();

// A double keeps 53 of the 64 significand bits, so the low 11 are cut off and bit 10 alone is
// exactly half a step. With exponent 0x43FE, that is 2^1023, and all 53 kept bits set, a remainder
// of 2^10 - 1 rounds down to the largest double, while 2^10 is a tie that carries to 2^1024 and
// overflows. Below the normal doubles the cut moves up: 2^-1075 is a tie that goes to zero, and
// one more low bit tips it to the smallest denormal.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreToDouble,
    testing::Values(
        StoreCase{"third", SoftExtended(1) / SoftExtended(3), 1.0 / 3.0, 0},
        // 1 + 2^-53 is a tie: to even, 1; 1 + 3 x 2^-53 rounds up.
        StoreCase{"tieToEven", Make(0x3FFF, kTop | (std::uint64_t{1} << 10)), 1.0, 0},
        StoreCase{"tieUp", Make(0x3FFF, kTop | (std::uint64_t{3} << 10)), 1.0 + 0x1p-51, 0},
        StoreCase{"denormal", Make(0x3FFF - 1074, kTop), kDenormMin, 0},
        StoreCase{"halfDenormMinIsZero", Make(0x3FFF - 1075, kTop), 0.0, 0},
        StoreCase{"aboveHalfDenormMin", Make(0x3FFF - 1075, kTop | 1), kDenormMin, 0},
        StoreCase{"tooSmall", kMinDenormal, 0.0, 0},
        StoreCase{"negativeTooSmall", -kMinNormal, -0.0, 0},
        StoreCase{"largestDouble", SoftExtended(kDoubleMax), kDoubleMax, 0},
        // Just below the rounding boundary of the largest double stays finite.
        StoreCase{"belowOverflow", Make(0x43FE, ~std::uint64_t{0} << 11 | ((std::uint64_t{1} << 10) - 1)), kDoubleMax, 0},
        StoreCase{"overflowAtBoundary", Make(0x43FE, ~std::uint64_t{0} << 10), std::numeric_limits<double>::infinity(),
                  SoftExtended::kOverflow},
        StoreCase{"overflow", kMax, std::numeric_limits<double>::infinity(), SoftExtended::kOverflow},
        StoreCase{"infinity", -kInfinity, -std::numeric_limits<double>::infinity(), 0}),
    [](const testing::TestParamInfo<StoreCase>& param) { return std::string(param.param.name); });

struct RoundCase {
    SoftExtended value;
    SoftExtended rounded;
};

class RoundToInteger : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInteger, HalvesToEven) {
    EXPECT_EQ(BitsOf(GetParam().value.RoundedToInteger()), BitsOf(GetParam().rounded));
}

// Make(0x403D, all ones) is 2^63 - 0.5, a tie between the odd 2^63 - 1 and the even 2^63, so the
// carry must also raise the exponent. From 2^63 upward every value is already an integer, which is
// why kMax comes back unchanged. 0.49999999999999994 must give 0, though adding 0.5 to it in
// double arithmetic would give 1.
INSTANTIATE_TEST_SUITE_P(Table, RoundToInteger,
                         testing::Values(RoundCase{0.5, 0.0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{-0.5, -0.0},
                                         RoundCase{-2.5, -2}, RoundCase{277.5, 278}, RoundCase{92.5, 92},
                                         RoundCase{0.49999999999999994, 0.0}, RoundCase{kMinDenormal, 0.0},
                                         RoundCase{Make(0x3FFE, ~std::uint64_t{0}), 1},
                                         RoundCase{Make(0x403D, ~std::uint64_t{0}), Make(0x403E, kTop)},
                                         RoundCase{kMax, kMax}, RoundCase{-kInfinity, -kInfinity}));

TEST(SoftExtendedTest, TruncatesToIntegersAndRefusesWhatDoesNotFit) {
    SoftExtended::ClearFlags();
    EXPECT_EQ(static_cast<std::int32_t>(SoftExtended(-2.75)), -2);
    // The range is judged after the fraction is dropped: 2147483647.9 lies above INT32_MAX but
    // truncates to it, and no flag is raised.
    EXPECT_EQ(static_cast<std::int32_t>(SoftExtended(2147483647.9)), 2147483647);
    // INT64_MIN is also the answer for values that do not fit, so only the flag tells this valid
    // result from a refusal.
    EXPECT_EQ(static_cast<std::int64_t>(SoftExtended(INT64_MIN)), INT64_MIN);
    EXPECT_EQ(SoftExtended::RaisedFlags(), 0);
    EXPECT_EQ(static_cast<std::int32_t>(SoftExtended(2147483648.0)), INT32_MIN);
    EXPECT_EQ(SoftExtended::RaisedFlags(), SoftExtended::kInvalid);
    // Without this the flag left by the 32-bit case would satisfy the check after the NaN
    // conversion.
    SoftExtended::ClearFlags();
    EXPECT_EQ(static_cast<std::int64_t>(kDefaultNaN), INT64_MIN);
    EXPECT_EQ(SoftExtended::RaisedFlags(), SoftExtended::kInvalid);
    SoftExtended::ClearFlags();
}

TEST(SoftExtendedTest, ComparesLikeIeee) {
    EXPECT_TRUE(SoftExtended(-0.0) == SoftExtended(0.0));
    EXPECT_TRUE(SoftExtended(-1) < SoftExtended(-0.5));
    EXPECT_TRUE(kMinDenormal > SoftExtended(0));
    EXPECT_TRUE(kMinDenormal < kMinNormal);
    EXPECT_TRUE(-kMax < -kMinDenormal);
    EXPECT_FALSE(kDefaultNaN == kDefaultNaN);
    EXPECT_FALSE(kDefaultNaN < SoftExtended(1));
    // With a NaN >= is false as well, so it cannot be written as the negation of <.
    EXPECT_FALSE(kDefaultNaN >= SoftExtended(1));
    // The double 0.1 lies above one tenth, the extended tenth nearer to it.
    EXPECT_TRUE(SoftExtended(0.1) > SoftExtended(1) / SoftExtended(10));
}

TEST(SoftExtendedTest, IntegersOfSixtyFourBitsAreExact) {
    EXPECT_EQ(BitsOf(SoftExtended(~std::uint64_t{0})), Bits(0x403E, ~std::uint64_t{0}));
    // The magnitude 2^63 has no positive std::int64_t, so the sign has to be split off without
    // negating in that type. The result is sign 0x8000 with exponent 0x403E, that is 63 above the
    // bias.
    EXPECT_EQ(BitsOf(SoftExtended(INT64_MIN)), Bits(0xC03E, kTop));
    EXPECT_EQ(BitsOf(SoftExtended(-1)), Bits(0xBFFF, kTop));
    EXPECT_EQ(BitsOf(SoftExtended(0)), Bits(0, 0));
}

TEST(SoftExtendedTest, ConstantsFoldAtCompileTime) {
    // constexpr makes the compiler itself run the conversions and the division; the result is then
    // held against the exact quotient at run time.
    constexpr SoftExtended millionth = SoftExtended(1) / SoftExtended(1000000);
    static_assert(millionth > SoftExtended(0.000001));  // the double lies below it
    EXPECT_EQ(BitsOf(millionth), BitsOf(testing_exact::ExactQuotient(1, 1000000)));
}

// Every power of ten in the table is the exact power rounded once.
TEST(SoftExtendedTest, PowersOfTenAreCorrectlyRounded) {
    // Holds exactly 10^n at the top of each pass, which is why it is multiplied only after the
    // comparison. Rounding afresh from the exact integer keeps errors from piling up. Up to 10^27
    // nothing is rounded at all, as 5^27 still fits in 64 bits.
    BigUnsigned power(1);
    for (int n = 0; n <= SoftExtended::kLargestPowerOfTen; ++n) {
        const SoftExtended expected = testing_exact::RoundRatio(power, BigUnsigned(1), 0);
        ASSERT_EQ(BitsOf(SoftExtended::PowerOfTen(n)), BitsOf(expected)) << "10^" << n;
        power.MultiplyBy(10);
    }
    EXPECT_THROW(SoftExtended::PowerOfTen(SoftExtended::kLargestPowerOfTen + 1), std::out_of_range);
}

// The 18 leading digits of a value: floor and ceiling bracket it exactly.
TEST(SoftExtendedTest, DecimalDigitsAreCorrectlyRounded) {
    std::mt19937_64 random(18);
    // Fields 1 to 0x7FFE are the normal numbers; 0x7FFF would bring in infinities and NaNs, which
    // have no digits.
    std::uniform_int_distribution<int> field(1, 0x7FFE);
    for (int i = 0; i < 3000; ++i) {
        const bool denormal = i % 7 == 0;
        const auto exponent = static_cast<std::uint16_t>(denormal ? 0 : field(random));
        // A denormal needs the integer bit clear, hence the shift; a normal number needs it set.
        // The sign bit stays 0 throughout, because the check below works on unsigned integers.
        const SoftExtended value = Make(exponent, denormal ? random() >> 1 : random() | kTop);
        if (value.IsZero()) continue;
        const SoftExtended::Decimal d = value.ToDecimal(18);
        // Exactly 18 digits, also when rounding carries: a run of nines that rounds up must become
        // 10^17 with the exponent one higher.
        ASSERT_GE(d.Digits, 100000000000000000u);
        ASSERT_LT(d.Digits, 1000000000000000000u);
        // |value x 10^(18-X) - Digits| <= 1/2, in integers: |2 v 10^s 2^e - 2 D| <= 1 (scaled).
        const testing_exact::BinaryValue b = testing_exact::Binary(value);
        BigUnsigned scaledValue(b.Significand), scaledDigits(d.Digits), unit(1);
        // The value is about Digits x 10^(Exponent - 18). For the value 1, Digits is 10^17 and
        // Exponent is 1, so s is 17 and 1 x 10^17 matches the digits.
        const int s = 18 - d.Exponent;
        // A negative power would leave the integers, so the factor goes to the other side instead.
        // The unit is scaled along with the digits to go on meaning one step of the last digit.
        // The power of two below is handled the same way.
        s > 0 ? scaledValue.MultiplyByPowerOfTen(s) : (scaledDigits.MultiplyByPowerOfTen(-s), unit.MultiplyByPowerOfTen(-s));
        b.Exponent > 0 ? scaledValue.ShiftLeft(b.Exponent)
                       : (scaledDigits.ShiftLeft(-b.Exponent), unit.ShiftLeft(-b.Exponent));
        // Both sides are doubled but the unit is not, so the allowed half step becomes one whole
        // unit.
        scaledValue.ShiftLeft(1);
        scaledDigits.ShiftLeft(1);
        BigUnsigned low = scaledDigits, high = scaledDigits;
        low.Subtract(unit);
        high.Add(unit);
        // The bounds are inclusive, so an exact tie passes whichever way it was rounded.
        EXPECT_TRUE(low <= scaledValue && scaledValue <= high) << i;
    }
}

}  // namespace
}  // namespace kirvo
