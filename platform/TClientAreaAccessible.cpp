/*
 * Extends Qt's widget interface with one more child, the picture drawn on the area. The picture is
 * looked up at each call, so it appears as soon as the area has one. Count, lookup by index and
 * index of a child must agree that it follows the last control.
 */
#include "TClientAreaAccessible.h"

#include "TClientArea.h"
#include "TPictureAccessible.h"

namespace kirvo::platform {

TClientAreaAccessible::TClientAreaAccessible(TClientArea* area) : QAccessibleWidget(area, QAccessible::Client) {}

QAccessibleInterface* TClientAreaAccessible::Picture() const {
    return static_cast<TClientArea*>(widget())->PictureInterface();
}

int TClientAreaAccessible::childCount() const {
    return QAccessibleWidget::childCount() + (Picture() != nullptr ? 1 : 0);
}

QAccessibleInterface* TClientAreaAccessible::child(int index) const {
    const int controls = QAccessibleWidget::childCount();
    // With three controls, indexes 0 to 2 are theirs and 3 is the picture, or nullptr without one.
    return index == controls ? Picture() : QAccessibleWidget::child(index);
}

int TClientAreaAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child != nullptr && child == Picture()) return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface* TClientAreaAccessible::childAt(int x, int y) const {
    if (QAccessibleInterface* control = QAccessibleWidget::childAt(x, y); control != nullptr) return control;
    QAccessibleInterface* picture = Picture();
    return picture != nullptr && picture->rect().contains(x, y) ? picture : nullptr;
}

QAccessibleInterface* TClientAreaAccessible::Create(const QString& /*className*/, QObject* object) {
    auto* area = qobject_cast<TClientArea*>(object);
    // Qt offers objects of other classes too; nullptr leaves them to the other factories.
    return area != nullptr ? new TClientAreaAccessible(area) : nullptr;
}

}  // namespace kirvo::platform
