// How well a colour stands out against another: the contrast ratio of the
// Web Content Accessibility Guidelines, from 1 (the same luminance) to 21
// (black on white).
#pragma once

#include <QColor>

#include "ColourContrast.h"

namespace kirvo::platform {

// Least contrast ratio at which text of normal size reads well.
inline constexpr double kLeastTextContrast = drawing::kLeastTextContrast;

// Least contrast ratio at which a control's outline stands out from what is around it.
inline constexpr double kLeastOutlineContrast = 3.0;

// Relative luminance of `colour` (alpha ignored), 0 for black to 1 for white.
double RelativeLuminance(const QColor& colour);

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter of the two luminances, 1..21;
// the same whichever colour comes first.
double ContrastRatio(const QColor& a, const QColor& b);

// The colour on the way from behind to ink, in steps of 1/255, nearest
// behind that stands out from it by a contrast ratio of at least least
// (1..21); ink itself when none does. Opaque.
QColor LeastStandingOut(const QColor& behind, const QColor& ink, double least);

}  // namespace kirvo::platform
