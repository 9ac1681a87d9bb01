/*
 * Carries a Qt locale's signs into the drawing layer's formatter and its text back into a QString.
 */
#include "ChartAxis.h"

#include <QLocale>

namespace kirvo::platform {

drawing::NumberFormat NumberFormatOf(const QLocale& locale) {
    // UTF-8 strings, since a separator such as U+00A0 takes two bytes.
    return {locale.groupSeparator().toStdString(), locale.decimalPoint().toStdString(), locale.negativeSign().toStdString()};
}

QString FormatAxisValue(double value, const QLocale& locale) {
    return QString::fromStdString(drawing::FormatAxisValue(value, NumberFormatOf(locale)));
}

}  // namespace kirvo::platform
