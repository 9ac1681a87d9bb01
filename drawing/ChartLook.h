// What the bar chart is asked to draw: its look, its points, its size and
// its axes' scaling (the zoom state). ChartDrawing lays it out.
#pragma once

#include <string>
#include <vector>

#include "AxisScale.h"
#include "Rgb.h"

namespace kirvo::drawing {

// One bar: where it stands, how high, its label and colour.
struct ChartPoint {
    double X = 0.0;        // position on the bottom axis
    double Y = 0.0;        // height; 0: no bar
    std::string Label;     // text under the bar (UTF-8); "": X in the number format
    Rgb Colour = kRed;     // the bar's fill
};

// The look of one axis.
struct ChartAxisLook {
    bool Grid = true;        // dotted grey grid lines at the labelled ticks
    bool MinorTicks = true;  // three minor ticks between labelled ticks
    std::string Caption;     // axis title (UTF-8); "": none and no room kept for it
};

// The scaling of one axis: automatic (following the points) or a fixed range, as a zoom leaves it.
struct AxisScaling {
    bool Automatic = true;  // true: the range follows the points
    double Minimum = 0.0;   // lowest value shown when not Automatic
    double Maximum = 1.0;   // highest value shown when not Automatic
};

// The chart's settings that change what it draws.
struct ChartLook {
    std::vector<std::string> Title;  // title lines, top to bottom (UTF-8); none: no title
    ChartAxisLook Left;              // the value axis
    ChartAxisLook Bottom;            // the label axis
    bool BackWallSolid = true;       // true: the plotting area is filled with BackWall
    Rgb BackWall{192, 192, 192};     // plotting area fill when solid
    bool Marks = true;               // each bar's value in a box above it
    int ArrowLength = 8;             // line from bar top to mark box, pixels (>= 0)
    bool BarPen = true;              // bars outlined in black
    int BarWidthPercent = 70;        // bar width, share of a point's room, percent (1..100)
    bool SideMargins = true;         // half a point's room more at both ends of the bottom axis
};

// Everything a chart drawing depends on.
struct ChartInput {
    int Width = 0;                   // chart width, pixels
    int Height = 0;                  // chart height, pixels
    ChartLook Look;                  // settings
    std::vector<ChartPoint> Points;  // the bars in order
    AxisScaling Left;                // left axis scaling (zoom state)
    AxisScaling Bottom;              // bottom axis scaling (zoom state)
    Rgb Panel{240, 240, 240};        // the panel's colour (the system's button face)
    NumberFormat Format;             // the signs of the value labels
};

}  // namespace kirvo::drawing
