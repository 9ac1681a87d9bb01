#include "WindowPrint.h"

#include <QWidget>
#include <algorithm>

#include "TApplication.h"

namespace {

// round(value * numerator / denominator), halves upward, in integers.
int ScaleRoundingUp(int value, int numerator, int denominator) {
    const long long twice = 2LL * value * numerator + denominator;
    return static_cast<int>(twice / (2LL * denominator));
}

}  // namespace

QImage WindowImage(QWidget& window) {
    // At the screen's device resolution: on a scaled screen the print is as sharp as the window.
    const qreal ratio = window.devicePixelRatioF();
    QImage image(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(kirvo::platform::TApplication::ButtonFaceColor());
    // Painted, not grabbed from the screen: covered or off-screen parts print too.
    window.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

QSize PhysicalSize(QSize pixels, QSize printerDpi, QSize screenDpi) {
    return {ScaleRoundingUp(pixels.width(), printerDpi.width(), screenDpi.width()),
            ScaleRoundingUp(pixels.height(), printerDpi.height(), screenDpi.height())};
}

QSize FitWithin(QSize size, QSize area) {
    if (size.width() <= area.width() && size.height() <= area.height()) return size;
    return size.scaled(area, Qt::KeepAspectRatio);
}
