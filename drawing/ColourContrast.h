// How well a colour stands out against another: the contrast ratio of the
// Web Content Accessibility Guidelines, from 1 (the same luminance) to 21
// (black on white).
#pragma once

#include "Rgb.h"

namespace kirvo::drawing {

// Least contrast ratio at which text of normal size reads well.
inline constexpr double kLeastTextContrast = 4.5;

// Relative luminance of the sRGB channels red, green, blue (each 0..1), 0 for black to 1 for white.
double RelativeLuminance(double red, double green, double blue);

// Relative luminance of colour, 0 for black to 1 for white.
double RelativeLuminance(Rgb colour);

// (L1 + 0.05) / (L2 + 0.05) for two luminances, L1 the lighter, 1..21; symmetric.
double ContrastOfLuminances(double first, double second);

// The contrast ratio of two colours, 1..21; the same whichever comes first.
double ContrastRatio(Rgb a, Rgb b);

}  // namespace kirvo::drawing
