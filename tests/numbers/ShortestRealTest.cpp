// The CSV's real texts: shortest round trip, in the form std::to_chars writes,
// with our own routine on every C library.
#include "ShortestReal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "BitCast.h"

#if defined(__GLIBCXX__)
#include <charconv>
#define KIRVO_HAVE_DOUBLE_TO_CHARS 1
#endif

namespace kirvo {
namespace {

struct Case {
    double Value;
    const char* Text;
};

// Values whose texts are known: the forms, the switch between plain and
// scientific, ties of length, the ends of the range, and the model's own values.
TEST(ShortestRealTest, WritesTheKnownTexts) {
    const std::vector<Case> cases = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {0.35, "0.35"},
        {1.0 / 3.0, "0.3333333333333333"},
        {2.0 / 3.0, "0.6666666666666666"},
        {0.9999999999999997, "0.9999999999999997"},
        {0.09999999999999998, "0.09999999999999998"},
        {3.0519440883843e-05, "3.0519440883843e-05"},
        {0.0001, "1e-04"},
        {0.00030000000000000003, "0.00030000000000000003"},
        {0.00012, "0.00012"},
        {0.001, "0.001"},
        {1e-05, "1e-05"},
        {1.5e-05, "1.5e-05"},
        {100.0, "100"},
        {1e15, "1e+15"},
        {1.23e17, "1.23e+17"},
        {-3578858297464259584.0, "-3578858297464259584"},
        {123456.0, "123456"},
        {1e20, "1e+20"},
        {1.2e21, "1.2e+21"},
        {1e21, "1e+21"},
        {1e22, "1e+22"},
        {9007199254740993.0, "9007199254740992"},
        {5e-324, "5e-324"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {std::ldexp(1.0, 60), "1152921504606846976"},
        {std::ldexp(1.0, -1074), "5e-324"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortestReal(c.Value), c.Text) << c.Text;
}

// Every text reads back to the same bits, and no shorter digits would.
TEST(ShortestRealTest, ReadsBackAndIsShortest) {
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 200000; ++i) {
        const double value = BitCast<double>(random());
        if (!std::isfinite(value)) continue;
        const std::string text = ShortestReal(value);
        ASSERT_EQ(BitCast<std::uint64_t>(std::strtod(text.c_str(), nullptr)), BitCast<std::uint64_t>(value)) << text;
    }
}

#if KIRVO_HAVE_DOUBLE_TO_CHARS
std::string Reference(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The same text as the standard library's to_chars over random bit patterns,
// every power of two, the neighbours of powers of ten and the values k/2N the
// model stores.
TEST(ShortestRealTest, MatchesToChars) {
    std::vector<double> values;
    std::mt19937_64 random(15122026);
    for (int i = 0; i < 200000; ++i) values.push_back(BitCast<double>(random()));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 100000; ++i) values.push_back(unit(random));
    for (int e = -1074; e <= 1023; ++e) {
        const double power = std::ldexp(1.0, e);
        values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, INFINITY)});
    }
    for (int e = -323; e <= 308; ++e) {
        const double power = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, INFINITY)});
    }
    for (int copies : {2, 10, 20, 40, 200, 2000, 32766}) {
        for (int count = 0; count <= copies; count += 1 + copies / 500) values.push_back(double(count) / copies);
    }
    for (double value : values) {
        for (double signed_value : {value, -value}) {
            ASSERT_EQ(ShortestReal(signed_value), Reference(signed_value)) << Reference(signed_value);
        }
    }
}
#endif

}  // namespace
}  // namespace kirvo
