// The chart's axis arithmetic without painting: label steps (whole-number
// steps for counts), tick values, the mapping between values and pixels, the
// even thinning of crowded labels and the value labels' number format.
#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <limits>
#include <vector>

#include "ChartAxis.h"

namespace kirvo::platform {
namespace {

struct StepCase {
    const char* name;
    double span;
    int pixels;
    int spacing;
    bool wholeSteps;
    double step;
};

class LabelStepTable : public testing::TestWithParam<StepCase> {};

TEST_P(LabelStepTable, SmallestRoundStepThatKeepsLabelsApart) {
    const StepCase& c = GetParam();
    EXPECT_EQ(LabelStep(c.span, c.pixels, c.spacing, c.wholeSteps), c.step);
}

// 300 pixels with labels 17 apart leave room for 17 intervals.
INSTANTIATE_TEST_SUITE_P(
    ChartAxis, LabelStepTable,
    testing::Values(StepCase{"empty or all-zero chart: 0 to 1 in one step", 1.0, 300, 17, true, 1.0},
                    StepCase{"largest class 3: no halves or fifths", 3.0, 300, 17, true, 1.0},
                    StepCase{"largest class 10", 10.0, 300, 17, true, 1.0},
                    StepCase{"largest class 20", 20.0, 300, 17, true, 2.0},
                    StepCase{"largest class 37", 37.0, 300, 17, true, 5.0},
                    StepCase{"100 demes", 100.0, 300, 17, true, 10.0},
                    StepCase{"a short chart", 100.0, 60, 17, true, 50.0},
                    StepCase{"no room at all", 3.0, 0, 17, true, 5.0},
                    StepCase{"fractional values of 3", 3.0, 300, 17, false, 0.2},
                    StepCase{"zoomed into half a deme", 0.5, 300, 17, false, 0.05},
                    StepCase{"finer than three decimals", 0.001, 300, 17, false, 0.001},
                    StepCase{"large span", 12345.0, 300, 17, false, 1000.0}),
    [](const testing::TestParamInfo<StepCase>& row) {
        // GoogleTest takes only letters, digits and underscores in a name, and the names must
        // still differ after the replacement.
        std::string name = row.param.name;
        for (char& ch : name) {
            // The cast matters because isalnum is undefined for a negative char other than EOF.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST(ChartAxisTest, TicksAreMultiplesOfTheStepWithoutDrift) {
    EXPECT_EQ(TickValues({0.0, 3.0}, 1.0), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(TickValues({0.0, 37.0}, 5.0), (std::vector<double>{0, 5, 10, 15, 20, 25, 30, 35}));
    // Steps of a tenth land on 0.3, not one binary step short of it.
    const std::vector<double> tenths = TickValues({0.0, 0.3}, 0.1);
    // An assertion that ends the test, since tenths[3] is read next.
    ASSERT_EQ(tenths.size(), 4u);
    EXPECT_NEAR(tenths[3], 0.3, 1e-15);
    // Ticks start at the first multiple inside the range, not at its lower end: -0.5 gives 0, and
    // 10.5 ends at 10.
    EXPECT_EQ(TickValues({-0.5, 10.5}, 5.0), (std::vector<double>{0, 5, 10}));
    // This range would hold about 1e303 ticks; the cap keeps the list finite in practice.
    EXPECT_EQ(TickValues({0.0, 1e300}, 1e-3).size(), 10000u);
}

// An empty or reversed range keeps its minimum and gets minimum + 1 as maximum, so {3, 1} becomes
// {3, 4}. An end that is NaN or infinite gives up the whole range for 0 to 1.
TEST(ChartAxisTest, RangesAreWidenedToAtLeastOneWhenEmpty) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        AxisRange given;
        AxisRange widened;
    } cases[] = {{{0, 0}, {0, 1}},    {{5, 5}, {5, 6}},     {{3, 1}, {3, 4}},
                 {{0, 37}, {0, 37}}, {{nan, 1}, {0, 1}},   {{0, INFINITY}, {0, 1}}};
    for (const auto& c : cases) {
        const AxisRange got = WidenedRange(c.given);
        EXPECT_EQ(got.Minimum, c.widened.Minimum);
        EXPECT_EQ(got.Maximum, c.widened.Maximum);
    }
}

TEST(ChartAxisTest, PixelsAndValuesMapBothWays) {
    const AxisRange counts{0.0, 10.0};
    // The value axis runs upward: Minimum at the bottom row 300, Maximum at row 100.
    EXPECT_EQ(ToPixel(0.0, counts, 300, 100), 300.0);
    EXPECT_EQ(ToPixel(10.0, counts, 300, 100), 100.0);
    // A quarter of the range is a quarter of the 200 rows, counted up from the bottom: 300 - 50 =
    // 250.
    EXPECT_EQ(ToPixel(2.5, counts, 300, 100), 250.0);
    for (int pixel = 100; pixel <= 300; pixel += 25) {
        EXPECT_NEAR(ToPixel(ToValue(pixel, counts, 300, 100), counts, 300, 100), pixel, 1e-9) << pixel;
    }
    // Both ends on the same pixel leave nothing to divide by; the answer is then the range's
    // minimum.
    EXPECT_EQ(ToValue(7, counts, 5, 5), 0.0);
    // Halves go away from zero on both sides. Large values are held to 100000 either way and NaN
    // becomes 0, because converting a double that does not fit an int is undefined.
    EXPECT_EQ(PixelOf(12.5), 13);
    EXPECT_EQ(PixelOf(-12.5), -13);
    EXPECT_EQ(PixelOf(1e12), 100000);
    EXPECT_EQ(PixelOf(-INFINITY), -100000);
    EXPECT_EQ(PixelOf(std::numeric_limits<double>::quiet_NaN()), 0);
}

// Labels of points 0..last centred `distance` pixels apart, as wide as the
// texts 0, 0.1 ... 0.9, 1 in an 11-pixel Arial (6 and 15 pixels).
std::vector<AxisLabel> Labels(int first, int last, int distance) {
    std::vector<AxisLabel> labels;
    for (int i = first; i <= last; ++i) {
        const int width = i == 0 || i == 10 ? 6 : 15;
        // The label is centred with integer division, so 15 pixels reach 7 to the left. At
        // distance 19, point 1 has its centre at 39 and covers 32 up to 47, and point 2 starts at
        // 51: exactly the 4 pixels of gap asked for. At 18 only 3 are left.
        labels.push_back({i, 20 + i * distance - width / 2, width});
    }
    return labels;
}

// The point numbers of the labels that ShownLabels keeps.
std::vector<int> ShownPoints(const std::vector<AxisLabel>& labels, int last, int gap) {
    std::vector<int> points;
    // ShownLabels answers with positions in the vector, not point numbers. When the view starts at
    // point 3, point 4 is at position 1.
    for (const int k : ShownLabels(labels, last, gap)) {
        points.push_back(labels[static_cast<std::size_t>(k)].Index);
    }
    return points;
}

struct ThinningCase {
    const char* name;
    int first;      // first point in view
    int last;       // last point in view
    int lastPoint;  // last point of the series
    int distance;
    std::vector<int> shown;
};

class ThinningTable : public testing::TestWithParam<ThinningCase> {};

TEST_P(ThinningTable, EvenStridesKeepTheEndsAndFourPixels) {
    const ThinningCase& c = GetParam();
    const std::vector<AxisLabel> labels = Labels(c.first, c.last, c.distance);
    EXPECT_EQ(ShownPoints(labels, c.lastPoint, 4), c.shown);
    const std::vector<int> kept = ShownLabels(labels, c.lastPoint, 4);
    // Starts at the second label so that each is checked against the one before; one label or none
    // makes no pair.
    for (std::size_t k = 1; k < kept.size(); ++k) {
        const AxisLabel& before = labels[static_cast<std::size_t>(kept[k - 1])];
        const AxisLabel& after = labels[static_cast<std::size_t>(kept[k])];
        EXPECT_GE(after.Left - (before.Left + before.Width), 4) << before.Index << " and " << after.Index;
    }
}

// The strides tried are 1, 2 and 5, then the two ends, then the first label alone. At distance 9
// every second label would leave 18 - 15 = 3 pixels, so the stride is 5. With last point 11 at
// distance 10, label 10 ends at 123, just where label 11 starts, so 10 is dropped and 11 kept.
INSTANTIATE_TEST_SUITE_P(
    ChartAxis, ThinningTable,
    testing::Values(
        ThinningCase{"all eleven fit", 0, 10, 10, 19, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        ThinningCase{"one pixel short: every second", 0, 10, 10, 18, {0, 2, 4, 6, 8, 10}},
        ThinningCase{"every second, tightest", 0, 10, 10, 10, {0, 2, 4, 6, 8, 10}},
        ThinningCase{"every fifth", 0, 10, 10, 9, {0, 5, 10}},
        ThinningCase{"every fifth, tightest", 0, 10, 10, 3, {0, 5, 10}},
        ThinningCase{"ends only", 0, 10, 10, 2, {0, 10}},
        ThinningCase{"not even the ends: the first", 0, 10, 10, 0, {0}},
        // The last point stays; the stride's point just before it gives way.
        ThinningCase{"last point off the stride", 0, 11, 11, 10, {0, 2, 4, 6, 8, 11}},
        ThinningCase{"zoomed in: the stride still counts from 0", 3, 7, 10, 18, {4, 6}},
        ThinningCase{"zoomed in, room for all", 3, 7, 10, 30, {3, 4, 5, 6, 7}},
        ThinningCase{"zoomed in on the last point", 8, 10, 10, 18, {8, 10}},
        ThinningCase{"one point", 0, 0, 0, 18, {0}},
        ThinningCase{"no points", 0, -1, -1, 18, {}}),
    [](const testing::TestParamInfo<ThinningCase>& row) {
        std::string name = row.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

struct FormatCase {
    double value;
    QLocale locale;
    const char* text;
};

// Rounding to three decimals comes before grouping and sign: 999.9996 becomes 1,000 with its
// separator, and -0.0001 becomes a 0 without a minus. Trailing zeros are dropped, and the
// separators follow the locale, which German shows by swapping point and comma.
TEST(ChartAxisTest, ValueLabelsUseTheFormatOfThousandsAndThreeDecimals) {
    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    const FormatCase cases[] = {{0.0, c, "0"},
                                {10.0, c, "10"},
                                {1234.5, c, "1,234.5"},
                                {1000000.0, c, "1,000,000"},
                                {0.1 + 0.2, c, "0.3"},
                                {12.3456, c, "12.346"},
                                {999.9996, c, "1,000"},
                                {-2.5, c, "-2.5"},
                                {-0.0001, c, "0"},
                                {1234.5, german, "1.234,5"}};
    for (const FormatCase& f : cases) {
        EXPECT_EQ(FormatAxisValue(f.value, f.locale).toStdString(), f.text) << f.value;
    }
}

}  // namespace
}  // namespace kirvo::platform
