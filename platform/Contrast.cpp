#include "Contrast.h"

#include "ColourContrast.h"

namespace kirvo::platform {

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return drawing::RelativeLuminance(rgb.redF(), rgb.greenF(), rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    return drawing::ContrastOfLuminances(RelativeLuminance(a), RelativeLuminance(b));
}

}  // namespace kirvo::platform
