// The arithmetic of the chart's axes, apart from any painting: ranges, the
// step between labelled ticks, tick values, the mapping between values and
// pixels, which crowded labels to leave out, and the number format of the
// value labels.
#pragma once

#include <string>
#include <vector>

namespace kirvo::drawing {

// A span of axis values.
struct AxisRange {
    double Minimum;  // value at the axis's start (left or bottom end)
    double Maximum;  // value at the axis's end (right or top end), > Minimum
};

// One label under the bottom axis, in widget pixels.
struct AxisLabel {
    int Index;  // number of the point it belongs to, counted from 0
    int Left;   // its first column
    int Width;  // its width in columns (>= 0)
};

// `range` itself when finite with Maximum > Minimum; an empty or reversed
// range becomes 1 wide from its Minimum; a non-finite one becomes 0 to 1.
AxisRange WidenedRange(AxisRange range);

// The increment between labelled ticks: 1, 2 or 5 times a power of ten, the
// smallest that keeps labels at least `spacing` pixels apart over `pixels`
// pixels for a range `span` wide. With `wholeSteps` (every value is a whole
// number and the span is at least 1) the increment is at least 1, so the
// ticks are whole numbers; otherwise it is at least 0.001, as labels show
// three decimals.
double LabelStep(double span, int pixels, int spacing, bool wholeSteps);

// The whole multiples of `step` (> 0) that lie in `range`, ascending; at most
// 10000 of them, whatever the range.
std::vector<double> TickValues(AxisRange range, double step);

// `value` on an axis from pixel `first` (Minimum) to `last` (Maximum), in pixels.
double ToPixel(double value, AxisRange range, int first, int last);

// The value at pixel `pixel` of an axis from `first` (Minimum) to `last` (Maximum).
double ToValue(int pixel, AxisRange range, int first, int last);

// A drag over a chart zooms or unzooms only when it moves more than this
// many pixels both ways.
inline constexpr int kZoomThreshold = 16;

// A pixel coordinate rounded to the nearest integer and kept within
// +-100000, so that far-off values stay drawable; NaN gives 0.
int PixelOf(double coordinate);

// Which of `labels` (ascending columns) are drawn, as positions in
// `labels`: the labels of every point when no two come closer than `gap`
// pixels, else those of every 2nd point (0, 2, 4 ...), every 5th, 10th,
// 20th ..., the first stride that keeps every drawn pair `gap` apart. The
// point numbered `lastIndex` is always drawn when in view, like point 0 (a
// point of the stride just before it gives way); when even those two crowd
// each other only the first label is drawn.
std::vector<int> ShownLabels(const std::vector<AxisLabel>& labels, int lastIndex, int gap);

// The signs a locale writes numbers with, UTF-8.
struct NumberFormat {
    std::string Group = ",";  // between groups of three digits
    std::string Point = ".";  // before the decimals
    std::string Minus = "-";  // before a negative number
};

// `value` in the number format "#,##0.###": digits grouped by threes with the
// format's group separator, at most three decimals after its decimal point,
// no trailing zeros; a value that rounds to 0 gives "0"; non-finite values
// give "inf", "-inf" or "nan".
std::string FormatAxisValue(double value, const NumberFormat& format);

}  // namespace kirvo::drawing
