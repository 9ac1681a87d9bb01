// The contrast ratio of two colours, against the guidelines' own figures, and
// the least mix of two colours that reaches a given contrast.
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

TEST(ContrastTest, LeastStandingOutReachesTheContrastAndNoMore) {
    const struct {
        QColor behind;
        QColor ink;
        double least;
    } cases[] = {
        {QColor(239, 239, 239), Qt::black, kLeastOutlineContrast},  // light button face
        {QColor(53, 53, 53), Qt::white, kLeastOutlineContrast},     // dark button face
        {Qt::black, Qt::white, kLeastOutlineContrast},               // high contrast
        {Qt::white, QColor(0, 0, 255), kLeastTextContrast},
    };
    for (const auto& c : cases) {
        const QColor found = LeastStandingOut(c.behind, c.ink, c.least);
        const double contrast = ContrastRatio(found, c.behind);
        EXPECT_GE(contrast, c.least) << found.name().toStdString() << " on " << c.behind.name().toStdString();
        // One step of 1/255 changes the contrast by far less than this.
        EXPECT_LT(contrast, c.least + 0.1) << found.name().toStdString() << " on " << c.behind.name().toStdString();
    }
    // When even the ink falls short it is the answer.
    EXPECT_EQ(LeastStandingOut(Qt::white, QColor(200, 200, 200), kLeastOutlineContrast), QColor(200, 200, 200));
}

}  // namespace
}  // namespace kirvo::platform
