/*
 * Makes each sRGB channel linear, sums the three with weights that add up to 1, and divides two
 * such sums, the lighter on top.
 */
#include "ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace kirvo::drawing {
namespace {

// One sRGB channel (0..1) made linear.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(double red, double green, double blue) {
    return 0.2126 * Linear(red) + 0.7152 * Linear(green) + 0.0722 * Linear(blue);
}

double RelativeLuminance(Rgb colour) {
    return RelativeLuminance(colour.Red / 255.0, colour.Green / 255.0, colour.Blue / 255.0);
}

double ContrastOfLuminances(double first, double second) {
    // White on black gives 1.05 / 0.05 = 21; the 0.05 also keeps black from dividing by zero.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

double ContrastRatio(Rgb a, Rgb b) { return ContrastOfLuminances(RelativeLuminance(a), RelativeLuminance(b)); }

}  // namespace kirvo::drawing
