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

QColor LeastStandingOut(const QColor& behind, const QColor& ink, double least) {
    const QColor from = behind.toRgb();
    const QColor to = ink.toRgb();
    constexpr int kSteps = 255;
    // Contrast grows with each step while ink is beyond behind's luminance, so
    // the first step that reaches least is the nearest one.
    for (int step = 1; step < kSteps; ++step) {
        auto mix = [step](int a, int b) { return a + ((b - a) * step + (b > a ? kSteps / 2 : -kSteps / 2)) / kSteps; };
        const QColor colour(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
        if (ContrastRatio(colour, from) >= least) return colour;
    }
    return QColor(to.red(), to.green(), to.blue());
}

}  // namespace kirvo::platform
