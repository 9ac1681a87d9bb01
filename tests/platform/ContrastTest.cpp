// The contrast ratio of two colours, against the guidelines' own figures.
#include <gtest/gtest.h>

#include "Contrast.h"

namespace kirvo::platform {
namespace {

TEST(ContrastTest, MatchesTheGuidelinesFigures) {
    const struct {
        QColor a;
        QColor b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0, 0, 255), Qt::white, 8.59},        // the chart title on white
        {QColor(255, 0, 0), Qt::white, 4.00},        // red on white falls short
        {QColor(119, 119, 119), Qt::white, 4.48},    // the well-known grey just below 4.5
        {QColor(118, 118, 118), Qt::white, 4.54},    // and the one just above
        {QColor(0, 0, 255), QColor(53, 53, 53), 1.43},  // blue on a dark button face
        {QColor(240, 240, 240), Qt::black, 18.43},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005) << c.a.name().toStdString() << " on "
                                                             << c.b.name().toStdString();
        EXPECT_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a));
    }
}

}  // namespace
}  // namespace kirvo::platform
