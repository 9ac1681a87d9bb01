// The number texts: what the views write and what the boxes accept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>
#include <utility>

#include "ExactReference.h"
#include "NumberTexts.h"
#include "SimulationError.h"

namespace kirvo {
namespace {

// An extended value a / b, rounded once.
Extended Ratio(std::int64_t a, std::int64_t b) { return Extended(a) / Extended(b); }

// One expectation for RealToText: `text` is the exact output wanted for `value` when `separator`
// stands between the whole and fractional digits.
struct RealCase {
    Extended value;
    const char* separator;
    const char* text;
};

class RealToTextTest : public testing::TestWithParam<RealCase> {};

TEST_P(RealToTextTest, WritesGeneralForm) {
    EXPECT_EQ(RealToText(GetParam().value, GetParam().separator), GetParam().text);
}

// The cases pin where plain digits give way to an exponent: 999999999999999 stays plain but 1e15
// becomes 1E15, and 0.0001 stays plain but 0.00005 becomes 5E-5. The double 1.0 / 3.0 and the
// extended Ratio(1, 3) differ in their bits yet agree to 15 digits, so both give the same text.
// Rounding may carry through every digit: sixteen nines times 100000 come out as 1E21. Negative
// zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Examples, RealToTextTest,
    testing::Values(RealCase{0.0, ".", "0"}, RealCase{-0.0, ".", "0"}, RealCase{0.5, ".", "0.5"},
                    RealCase{1.0, ".", "1"}, RealCase{1.0 / 3.0, ".", "0.333333333333333"},
                    RealCase{Ratio(1, 3), ".", "0.333333333333333"}, RealCase{Ratio(2, 3), ".", "0.666666666666667"},
                    RealCase{Ratio(5, 100000), ".", "5E-5"}, RealCase{1e15, ".", "1E15"},
                    RealCase{999999999999999.0, ".", "999999999999999"}, RealCase{Ratio(1, 10000), ".", "0.0001"},
                    RealCase{0.4525, ".", "0.4525"}, RealCase{-0.25, ".", "-0.25"},
                    RealCase{0.5, ",", "0,5"}, RealCase{1234.5, ",", "1234,5"},
                    // A double that prints as 1.0000000000000002 shows as 1.
                    RealCase{1.0000000000000002, ".", "1"},
                    // 15 significant digits with a 16th of 5 or more rounding up.
                    RealCase{Ratio(1234567890123456, 10000000000000000), ".", "0.123456789012346"},
                    RealCase{Extended(9999999999999999) * Extended(100000), ".", "1E21"},
                    RealCase{Extended(123456789012345678), ".", "1.23456789012346E17"},
                    RealCase{-1.5875817525680602e-17, ".", "-1.58758175256806E-17"},
                    RealCase{100.0, ".", "100"}, RealCase{Ratio(1, 1000), ",", "0,001"},
                    // The largest and smallest extended values, and the largest below 1.
                    RealCase{FromSoftExtended(SoftExtended::FromBits(0x7FFE, ~std::uint64_t{0})), ".",
                             "1.18973149535723E4932"},
                    RealCase{FromSoftExtended(SoftExtended::FromBits(0, 1)), ".", "3.64519953188247E-4951"},
                    RealCase{FromSoftExtended(SoftExtended::FromBits(0x3FFE, ~std::uint64_t{0})), ".", "1"}));

TEST(IntToTextTest, WritesPlainDecimal) {
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(100), "100");
    EXPECT_EQ(IntToText(-32768), "-32768");
}

// A text TextToInt must accept, with the 32-bit value it must give.
struct IntCase {
    const char* text;
    std::int32_t value;
};

class TextToIntAccepts : public testing::TestWithParam<IntCase> {};

TEST_P(TextToIntAccepts, Converts) { EXPECT_EQ(TextToInt(GetParam().text), GetParam().value); }

// Leading spaces and one sign are allowed, and $, x or 0x in either case starts a hexadecimal
// number. Hexadecimal digits fill the 32 bits as a pattern, so $FFFFFFFF is -1, and leading zeros
// don't count towards the width: $000000001 has nine digits and is still 1. The magnitude of
// -2147483648 is one more than the largest positive value, so it can't be read as a positive
// 32-bit integer and then negated.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToIntAccepts,
    testing::Values(IntCase{"10", 10}, IntCase{"  20", 20}, IntCase{"+7", 7}, IntCase{"-5", -5},
                    IntCase{"007", 7}, IntCase{"$14", 20}, IntCase{"x1f", 31}, IntCase{"X1F", 31},
                    IntCase{"0x10", 16}, IntCase{"0XfF", 255}, IntCase{"$FFFFFFFF", -1},
                    IntCase{"$000000001", 1}, IntCase{"2147483647", 2147483647},
                    IntCase{"-2147483648", INT32_MIN}, IntCase{"0", 0}, IntCase{"-0", 0}));

class TextToIntRefuses : public testing::TestWithParam<const char*> {};

// FAIL returns from the test when a text is wrongly accepted. An exception of another type isn't
// caught here and fails the test through the framework.
TEST_P(TextToIntRefuses, WithTheExactMessage) {
    const std::string text = GetParam();
    try {
        TextToInt(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const SimulationError& e) {
        // The message quotes the text as it was given, spaces and tabs included, so this also
        // fails if a trimmed copy is reported.
        EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
    }
}

// Spaces may lead but not trail, a tab is not a space, and a sign can't precede a hexadecimal
// prefix. 2147483648 and -2147483649 lie one step outside the range, while the twenty nines
// overflow even 64 bits, so a wider accumulator alone would not be enough to detect them.
INSTANTIATE_TEST_SUITE_P(Texts, TextToIntRefuses,
                         testing::Values("", " ", "abc", "10 ", "1.5", "\t10", "+", "-", "--1", "+-1", "$",
                                         "0x", "-$10", "+x10", "$123456789", "2147483648", "-2147483649",
                                         "1e3", "$G", "99999999999999999999", "1 0"));

// Shared by the accepting and refusing tests; the refusing ones ignore `value` and pass 0.
struct RealTextCase {
    const char* text;
    const char* separator;
    Extended value;
};

// Sign, exponent and significand as a comparable pair. Comparing these instead of the values tells
// -0 from 0 and shows an error in the last bit.
std::pair<std::uint16_t, std::uint64_t> BitsOf(Extended value) {
    const SoftExtended bits = ToSoftExtended(value);
    return {bits.SignExponent(), bits.Significand()};
}

class TextToRealAccepts : public testing::TestWithParam<RealTextCase> {};

TEST_P(TextToRealAccepts, Converts) {
    const Extended value = TextToReal(GetParam().text, GetParam().separator);
    EXPECT_EQ(BitsOf(value), BitsOf(GetParam().value)) << GetParam().text;
}

// Unlike integers, reals may have trailing spaces. A lone separator reads as zero, and an exponent
// letter without digits counts as no exponent. A zero mantissa stays zero under a huge exponent,
// and 1e-99999 underflows quietly to zero. For 1e28 the expected value multiplies 10^16 by 10^12,
// both exact in extended, so only the product is rounded.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToRealAccepts,
    testing::Values(RealTextCase{"0.5", ".", 0.5}, RealTextCase{"  0.5  ", ".", 0.5},
                    RealTextCase{"0,5", ",", 0.5}, RealTextCase{".", ".", 0.0}, RealTextCase{"5.", ".", 5.0},
                    RealTextCase{".25", ".", 0.25}, RealTextCase{"-0.2", ".", -Ratio(2, 10)},
                    RealTextCase{"+1", ".", 1.0}, RealTextCase{"1E2", ".", 100.0},
                    RealTextCase{"1e-2", ".", Ratio(1, 100)}, RealTextCase{"25e+1", ".", 250.0},
                    RealTextCase{"3E", ".", 3.0}, RealTextCase{"1.5e", ".", 1.5},
                    // Digits accumulate in extended and are scaled by one division.
                    RealTextCase{"0.1", ".", Ratio(1, 10)}, RealTextCase{"0.3", ".", Ratio(3, 10)},
                    RealTextCase{"0.000001", ".", Ratio(1, 1000000)},
                    // 10^28 is the first power of ten that needs rounding.
                    RealTextCase{"1e28", ".", Ratio(10000000000000000, 1) * Ratio(1000000000000, 1)},
                    RealTextCase{"-0", ".", -0.0}, RealTextCase{"0e99999999999", ".", 0.0},
                    RealTextCase{"1e-99999", ".", 0.0}));

TEST(TextToRealTest, ReachesBeyondTheDoubleRange) {
    // Beyond the double range but inside the extended one: a value, not an error.
    EXPECT_GT(TextToReal("1e400", "."), Extended(std::numeric_limits<double>::max()));
    // With the next line this places the result strictly between zero and the negative double
    // nearest to it, so a conversion that passed through double would fail.
    EXPECT_LT(TextToReal("-1e-400", "."), Extended(0));
    EXPECT_GT(TextToReal("-1e-400", "."), Extended(-std::numeric_limits<double>::denorm_min()));
    // The largest text below the extended limit converts; 1.19e4932 does not.
    EXPECT_EQ(RealToText(TextToReal("1.18973149535723e4932", "."), "."), "1.18973149535723E4932");
    // A power of ten beyond the format divided out of a long mantissa.
    EXPECT_EQ(RealToText(TextToReal("1" + std::string(100, '0') + "e-5000", "."), "."), "1E-4900");
}

class TextToRealRefuses : public testing::TestWithParam<RealTextCase> {};

TEST_P(TextToRealRefuses, WithTheExactMessage) {
    const std::string text = GetParam().text;
    try {
        TextToReal(text, GetParam().separator);
        FAIL() << "accepted '" << text << "'";
    } catch (const SimulationError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid floating point value");
    }
}

// Only the separator passed in is recognised, and there is no digit grouping. The range applies to
// the final value, not to the exponent alone: 0.0001e4937 is 1e4933, beyond the largest extended
// value of about 1.18973e4932.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToRealRefuses,
    testing::Values(RealTextCase{"", ".", 0}, RealTextCase{"   ", ".", 0}, RealTextCase{"0.5", ",", 0},
                    RealTextCase{"0,5", ".", 0}, RealTextCase{"1.2.3", ".", 0}, RealTextCase{"abc", ".", 0},
                    RealTextCase{"INF", ".", 0}, RealTextCase{"NAN", ".", 0}, RealTextCase{"1,000.5", ".", 0},
                    RealTextCase{"e5", ".", 0}, RealTextCase{"--1", ".", 0}, RealTextCase{"\t1", ".", 0},
                    RealTextCase{"1 2", ".", 0}, RealTextCase{"1e5000", ".", 0}, RealTextCase{"1e+-2", ".", 0},
                    RealTextCase{"1.19e4932", ".", 0}, RealTextCase{"0.0001e4937", ".", 0}));

// TextToReal(d...de+-N) must equal the digits (exact: at most 19 of them)
// multiplied or divided by 10^|N| rounded once, each step rounded once:
// checked with exact rational arithmetic on random texts. A power formed by
// repeated squaring, exact only up to 10^27, fails hundreds of these.
TEST(TextToRealTest, ScalesByTheCorrectlyRoundedPowerOfTen) {
    // The fixed seed repeats the same texts from run to run, though the standard leaves the
    // distributions' algorithm to the library, so another library may draw different ones.
    std::mt19937_64 random(350);
    // Nineteen digits stay below 2^64, so std::stoull can't overflow and the 64-bit significand
    // holds the mantissa exactly.
    std::uniform_int_distribution<int> digitCount(1, 19), digit(0, 9), nearExponent(-350, 350);
    std::uniform_int_distribution<int> farExponent(-4960, 4940);
    int mismatches = 0;
    for (int i = 0; i < 40000; ++i) {
        // The first digit is never zero: a draw of 8 gives '9', and a draw of 9 wraps round to
        // '1'.
        std::string digits(1, static_cast<char>('1' + digit(random) % 9));
        for (int n = digitCount(random); n > 1; --n) digits += static_cast<char>('0' + digit(random));
        // Every fourth text draws from the wide range, which runs past both ends of the format;
        // the others stay near the double range.
        const int exponent = i % 4 == 0 ? farExponent(random) : nearExponent(random);
        const std::string text = digits + "e" + std::to_string(exponent);
        const SoftExtended mantissa(std::stoull(digits));
        const SoftExtended power = testing_exact::ExactPowerOfTen(std::abs(exponent));
        // Negative exponents divide by the positive power, because 10^-1 and its like have no
        // exact binary form and multiplying by them would bring in another rounding.
        const SoftExtended expected = exponent >= 0 ? testing_exact::ExactProduct(mantissa, power)
                                                    : testing_exact::ExactQuotient(mantissa, power);
        if (expected.IsInfinity() || power.IsInfinity()) continue;  // beyond the range: refused, tested above
        const auto got = BitsOf(TextToReal(text, "."));
        if (got != std::make_pair(expected.SignExponent(), expected.Significand())) {
            // Only the first five texts are printed, but counting goes on so that the final check
            // shows the full extent.
            if (++mismatches <= 5) ADD_FAILURE() << text;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace kirvo
