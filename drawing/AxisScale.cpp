#include "AxisScale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace kirvo::drawing {

namespace {

constexpr double kSmallestStep = 0.001;   // labels show three decimals, so no finer step
constexpr double kPixelReach = 100000.0;  // pixel coordinates are clamped to +-this
constexpr std::size_t kMaxTicks = 10000;  // bound on labelled ticks, whatever the range

// Whether `after` starts at least `gap` pixels right of the end of `before`.
bool Apart(const AxisLabel& before, const AxisLabel& after, int gap) {
    return after.Left - (before.Left + before.Width) >= gap;
}

// Whether every drawn pair of neighbours among `shown` keeps `gap` pixels apart.
bool KeepsApart(const std::vector<AxisLabel>& labels, const std::vector<int>& shown, int gap) {
    for (std::size_t k = 1; k < shown.size(); ++k) {
        if (!Apart(labels[static_cast<std::size_t>(shown[k - 1])], labels[static_cast<std::size_t>(shown[k])], gap)) {
            return false;
        }
    }
    return true;
}

// Positions in `labels` of the points that are multiples of `stride`, and of
// the last point; a multiple that would crowd the last point gives way to it.
std::vector<int> EveryNth(const std::vector<AxisLabel>& labels, long long stride, int lastIndex, int gap) {
    std::vector<int> shown;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const int index = labels[k].Index;
        if (index % stride == 0 || index == lastIndex) {
            shown.push_back(static_cast<int>(k));
        }
    }
    const std::size_t count = shown.size();
    if (count >= 3 && lastIndex % stride != 0) {
        const AxisLabel& last = labels[static_cast<std::size_t>(shown[count - 1])];
        const AxisLabel& before = labels[static_cast<std::size_t>(shown[count - 2])];
        if (last.Index == lastIndex && !Apart(before, last, gap)) {
            shown.erase(shown.end() - 2);
        }
    }
    return shown;
}

}  // namespace

AxisRange WidenedRange(AxisRange range) {
    if (!std::isfinite(range.Minimum) || !std::isfinite(range.Maximum)) {
        return AxisRange{0.0, 1.0};
    }
    if (!(range.Maximum > range.Minimum)) {
        return AxisRange{range.Minimum, range.Minimum + 1.0};
    }
    return range;
}

double LabelStep(double span, int pixels, int spacing, bool wholeSteps) {
    const double smallest = wholeSteps ? 1.0 : kSmallestStep;
    const double intervals = std::max(1.0, std::floor(static_cast<double>(pixels) / std::max(1, spacing)));
    const double rough = span / intervals;
    if (!(rough > smallest)) {
        return smallest;
    }
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    return 10.0 * power;
}

std::vector<double> TickValues(AxisRange range, double step) {
    // Ticks are whole multiples of the step, computed afresh each time, so no
    // error accumulates from one tick to the next.
    const double slack = 1e-9;
    const double first = std::ceil(range.Minimum / step - slack);
    const double last = std::floor(range.Maximum / step + slack);
    std::vector<double> values;
    for (double k = first; k <= last && values.size() < kMaxTicks; k += 1.0) {
        values.push_back(k * step);
    }
    return values;
}

double ToPixel(double value, AxisRange range, int first, int last) {
    return first + (value - range.Minimum) / (range.Maximum - range.Minimum) * (last - first);
}

double ToValue(int pixel, AxisRange range, int first, int last) {
    if (last == first) {
        return range.Minimum;
    }
    return range.Minimum + static_cast<double>(pixel - first) * (range.Maximum - range.Minimum) / (last - first);
}

int PixelOf(double coordinate) {
    if (std::isnan(coordinate)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(coordinate, -kPixelReach, kPixelReach)));
}

std::vector<int> ShownLabels(const std::vector<AxisLabel>& labels, int lastIndex, int gap) {
    // Strides 1, 2, 5, 10, 20, 50 ... keep the drawn labels evenly spaced and
    // on round values of Q; beyond the last point only the two ends remain.
    for (long long power = 1;; power *= 10) {
        for (const long long factor : {1, 2, 5}) {
            const long long stride = factor * power;
            std::vector<int> shown = EveryNth(labels, stride, lastIndex, gap);
            if (KeepsApart(labels, shown, gap)) {
                return shown;
            }
            if (stride > lastIndex) {
                // Two labels that crowd each other: only the first stays.
                return {shown.front()};
            }
        }
    }
}

std::string FormatAxisValue(double value, const NumberFormat& format) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0.0 ? "-inf" : "inf";
    }
    // Rounding to three decimals happens in the decimal text, so 0.3 stays 0.3
    // whatever binary neighbour the tick arithmetic produced.
    char fixed[400];
    std::snprintf(fixed, sizeof fixed, "%.3f", std::abs(value));
    // The C library writes the radix character of the process's locale: the
    // whole part is the leading digits, the decimals the last three characters.
    const std::string digits = fixed;
    const std::string whole = digits.substr(0, digits.find_first_not_of("0123456789"));
    std::string fraction = digits.substr(digits.size() - 3);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            grouped += format.Group;
        }
        grouped += whole[i];
    }
    std::string text = fraction.empty() ? grouped : grouped + format.Point + fraction;
    const bool roundsToZero = whole == "0" && fraction.empty();
    if (value < 0.0 && !roundsToZero) {
        text.insert(0, format.Minus);
    }
    return text;
}

}  // namespace kirvo::drawing
