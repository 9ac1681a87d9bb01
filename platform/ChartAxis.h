// The arithmetic of the chart's axes (drawing/AxisScale) for the window
// layer, and the number format of the value labels in a Qt locale.
#pragma once

#include <QString>

#include "AxisScale.h"

class QLocale;

namespace kirvo::platform {

using drawing::AxisLabel;
using drawing::AxisRange;
using drawing::LabelStep;
using drawing::PixelOf;
using drawing::ShownLabels;
using drawing::TickValues;
using drawing::ToPixel;
using drawing::ToValue;
using drawing::WidenedRange;

// The signs locale writes numbers with: its group separator, decimal point and negative sign.
drawing::NumberFormat NumberFormatOf(const QLocale& locale);

// `value` in the number format "#,##0.###" with locale's signs (drawing::FormatAxisValue).
QString FormatAxisValue(double value, const QLocale& locale);

}  // namespace kirvo::platform
