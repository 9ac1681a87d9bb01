#include "TProgressBar.h"

#include <QPainter>

#include <algorithm>

#include "TApplication.h"

namespace kirvo::platform {

TProgressBar::TProgressBar(QWidget* parent, const QRect& geometry) : QProgressBar(parent) {
    setGeometry(geometry);
    setFocusPolicy(Qt::NoFocus);
    // A percentage would be a second, rounded, progress text beside the window's own.
    setTextVisible(false);
    setRange(0, 1);
    setValue(0);
}

void TProgressBar::SetProgress(int done, int total, const QString& text) {
    setRange(0, std::max(total, 1));
    setValue(std::clamp(done, 0, maximum()));
    setAccessibleName(text);
}

void TProgressBar::paintEvent(QPaintEvent* event) {
    QProgressBar::paintEvent(event);
    // Styles draw the groove in a shade of the face, which a dark or
    // high-contrast palette leaves nearly invisible.
    QPainter painter(this);
    painter.setPen(QPen(TApplication::OutlineColor(), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace kirvo::platform
