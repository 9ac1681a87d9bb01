// The main window's chart of the demes' distribution over Q: its designed
// look and its eleven bars.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ChartDrawing.h"
#include "ChartLook.h"
#include "Records.h"

namespace kirvo::drawing {

// The chart's look as designed: title "Deme distribution of Q", axis titles
// "No. of demes" and "Q", no grid, no minor ticks on Q, no marks, red bars
// without outline filling their room, no side margins, a white back wall.
ChartLook DistributionChartLook();

// The bars of the eleven class counts: class j at x = j, labelled j / 10 in
// the user's form (decimal separator separator), red.
std::vector<ChartPoint> ClassPoints(const std::array<double, kClassCount>& counts, const std::string& separator);

// The chart of counts, width x height pixels, with the axes' zoom state, on a
// panel of the given colour, value labels in format.
ChartInput DistributionChartInput(const std::array<double, kClassCount>& counts, const std::string& separator, int width,
                                  int height, AxisScaling left, AxisScaling bottom, Rgb panel, NumberFormat format);

}  // namespace kirvo::drawing
