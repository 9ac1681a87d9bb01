/*
 * Shows a window's kept canvas image and offers the drawing on it to assistive technology as one
 * picture. Painting copies from the canvas and a resize enlarges it, so what was drawn outlives
 * both. The picture's interface is made on the first SetPicture and found again through its id
 * until the area is destroyed.
 */
#include "TClientArea.h"

#include <QPaintEvent>
#include <QPainter>

#include "TClientAreaAccessible.h"
#include "TPictureAccessible.h"

namespace kirvo::platform {

TClientArea::TClientArea(QWidget* parent, QSize extent) : QWidget(parent), canvas_(*this, extent) {
    setMinimumSize(extent);
    // Every pixel is painted here: the window colour, then the canvas.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without it the whole area would read as one unnamed container.
    static const bool readable = (QAccessible::installFactory(&TClientAreaAccessible::Create), true);
    Q_UNUSED(readable);
}

TClientArea::~TClientArea() {
    // Registration put the interface in Qt's cache, so it is deleted through its id, which also
    // clears the cache entry.
    if (picture_ != 0) QAccessible::deleteAccessibleInterface(picture_);
}

TCanvas& TClientArea::Canvas() { return canvas_; }

void TClientArea::SetPicture(const QRect& area, const QString& name, const QString& description,
                             QAccessible::Role role) {
    auto* picture = static_cast<TPictureAccessible*>(PictureInterface());
    if (picture == nullptr) {
        picture = new TPictureAccessible(this, area, role);
        picture_ = QAccessible::registerAccessibleInterface(picture);
    }
    picture->SetName(name);
    picture->SetDescription(description);
}

QAccessibleInterface* TClientArea::PictureInterface() const {
    return picture_ != 0 ? QAccessible::accessibleInterface(picture_) : nullptr;
}

void TClientArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The region's rectangles do not overlap, so no exposed pixel is painted twice.
    for (const QRect& area : event->region()) {
        canvas_.PaintArea(painter, area);
    }
}

void TClientArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    canvas_.EnsureSize(size());
}

}  // namespace kirvo::platform
