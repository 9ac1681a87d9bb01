// The chart's layout without Qt: bars, labels kept after thinning, zoom and
// the sheet under the texts on a dark panel.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ChartDrawing.h"
#include "DistributionChart.h"
#include "FixedMeasure.h"

using namespace kirvo::drawing;

namespace {

using Counts = std::array<double, 11>;

constexpr Counts kSpread{0, 0, 1, 2, 3, 8, 3, 2, 1, 0, 0};
constexpr Rgb kLightPanel{240, 240, 240};

// The distribution chart of counts, width x height, unzoomed unless scalings are given.
ChartInput Input(const Counts& counts, int width, int height = 385, AxisScaling left = {}, AxisScaling bottom = {},
                 Rgb panel = kLightPanel) {
    return DistributionChartInput(counts, ".", width, height, left, bottom, panel, NumberFormat{});
}

// The words of the texts standing under the bottom axis, left to right.
std::vector<std::string> BottomLabels(const ChartDrawing& chart) {
    std::vector<std::string> words;
    const int below = chart.PlotArea().Bottom();
    for (const Text& text : chart.Texts()) {
        if (text.Area.Top > below && text.Words != "Q") words.push_back(text.Words);
    }
    return words;
}

// The fills drawn between the chart's Clip and its end: the bars.
std::vector<FillRect> Bars(const Drawing& drawing) {
    std::vector<FillRect> bars;
    bool clipped = false;
    for (const DrawOp& op : drawing) {
        if (const auto* clip = std::get_if<Clip>(&op)) clipped = clip->Area.has_value();
        if (const auto* fill = std::get_if<FillRect>(&op); fill != nullptr && clipped) bars.push_back(*fill);
    }
    return bars;
}

}  // namespace

TEST(ChartDrawingTest, BarsOfNonZeroClassesTileTheAxisInRed) {
    const FixedMeasure measure;
    const ChartDrawing chart(Input(kSpread, 257), measure);
    const std::vector<FillRect> bars = Bars(chart.Operations());
    ASSERT_EQ(bars.size(), 7u);  // classes 2..8
    const Box& plot = chart.PlotArea();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].Colour, kRed);
        // Every bar stands on the bottom row; neighbours share no column and leave none free.
        EXPECT_EQ(bars[i].Area.Bottom(), plot.Bottom());
        if (i > 0) {
            EXPECT_EQ(bars[i - 1].Area.Right(), bars[i].Area.Left);
        }
    }
    // The highest count (8, class 5) reaches the top of the scale.
    EXPECT_EQ(bars[3].Area.Top, plot.Top);
}

TEST(ChartDrawingTest, CrowdedBottomLabelsAreThinnedKeepingBothEnds) {
    struct Case {
        int Width;
        std::vector<std::string> Kept;
    };
    const Case cases[] = {
        {600, {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
        {257, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        {120, {"0", "0.5", "1"}},
    };
    const FixedMeasure measure;
    for (const Case& c : cases) {
        EXPECT_EQ(BottomLabels(ChartDrawing(Input(kSpread, c.Width), measure)), c.Kept) << c.Width;
    }
}

TEST(ChartDrawingTest, ZoomShowsOnlyThePointsInView) {
    const FixedMeasure measure;
    const ChartDrawing chart(Input(kSpread, 257, 385, AxisScaling{false, 1.37, 6.6}, AxisScaling{false, 1.2, 7.9}), measure);
    EXPECT_EQ(chart.BottomRange().Minimum, 1.2);
    EXPECT_EQ(chart.LeftRange().Maximum, 6.6);
    EXPECT_EQ(BottomLabels(chart), (std::vector<std::string>{"0.2", "0.3", "0.4", "0.5", "0.6", "0.7"}));
    // The 8 of class 5 reaches above the zoomed scale: its bar is cut at the clip, not in the list.
    const std::vector<FillRect> bars = Bars(chart.Operations());
    ASSERT_FALSE(bars.empty());
    EXPECT_LT(bars[3].Area.Top, chart.PlotArea().Top);
}

TEST(ChartDrawingTest, DarkPanelPutsAWhiteSheetUnderTheTexts) {
    const FixedMeasure measure;
    for (const Rgb panel : {kLightPanel, Rgb{32, 32, 32}}) {
        const ChartDrawing chart(Input(kSpread, 257, 385, {}, {}, panel), measure);
        const Drawing drawing = chart.Operations();
        // Panel fill and four bevel edges come first; then the sheet, if any.
        ASSERT_GT(drawing.size(), 5u);
        const auto* after = std::get_if<FillRect>(&drawing[5]);
        const bool sheet = after != nullptr && after->Colour == kWhite && after->Area.Width > chart.PlotArea().Width;
        EXPECT_EQ(sheet, chart.NeedsSheet());
        EXPECT_EQ(chart.NeedsSheet(), panel != kLightPanel);
    }
}
