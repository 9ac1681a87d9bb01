/*
 * Builds the whole input of the distribution chart: DistributionChartInput joins a fixed look and
 * one bar per class count with the caller's size, zoom state, colour and number format. Nothing is
 * kept between calls.
 */
#include "DistributionChart.h"

#include <utility>

#include "NumberTexts.h"

namespace kirvo::drawing {

ChartLook DistributionChartLook() {
    ChartLook look;
    look.Title = {"Deme distribution of Q"};
    look.Left = ChartAxisLook{false, true, "No. of demes"};
    look.Bottom = ChartAxisLook{false, false, "Q"};
    look.BackWallSolid = true;
    look.BackWall = kWhite;
    look.Marks = false;
    look.ArrowLength = 20;
    look.BarPen = false;
    look.BarWidthPercent = 100;
    look.SideMargins = false;
    return look;
}

std::vector<ChartPoint> ClassPoints(const std::array<double, kClassCount>& counts, const std::string& separator) {
    std::vector<ChartPoint> points;
    for (int j = 0; j < kClassCount; ++j) {
        // Class 3 stands at x = 3 and is labelled with 3 / 10; the quotient is formed in Extended,
        // not double.
        points.push_back(ChartPoint{static_cast<double>(j), counts[static_cast<std::size_t>(j)],
                                    RealToText(Extended(j) / Extended(10), separator), kRed});
    }
    return points;
}

ChartInput DistributionChartInput(const std::array<double, kClassCount>& counts, const std::string& separator, int width,
                                  int height, AxisScaling left, AxisScaling bottom, Rgb panel, NumberFormat format) {
    // Filled by position in the order of ChartInput's fields: left and bottom share a type, so
    // swapping them would still compile.
    return ChartInput{width, height, DistributionChartLook(), ClassPoints(counts, separator), left, bottom, panel,
                      std::move(format)};
}

}  // namespace kirvo::drawing
