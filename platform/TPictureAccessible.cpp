/*
 * Exposes a rectangle of a widget's drawing as a childless element below that widget in the
 * accessibility tree. The setters store the name and description that text() hands out; place,
 * window, parent and visibility are asked of the surface at each call. The surface is not owned,
 * so once it is destroyed these queries answer null, empty or invisible.
 */
#include "TPictureAccessible.h"

#include <QWidget>

namespace kirvo::platform {

TPictureAccessible::TPictureAccessible(QWidget* surface, const QRect& area, QAccessible::Role role)
    : surface_(surface), area_(area), role_(role) {}

void TPictureAccessible::SetName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    // The name is stored before this, so a client that reads it back on the event gets the new
    // one. The event takes the interface itself, since object() is null.
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

void TPictureAccessible::SetDescription(const QString& description) {
    if (description == description_) return;
    description_ = description;
    if (QAccessible::isActive()) {
        QAccessibleEvent described(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
    }
}

bool TPictureAccessible::isValid() const { return !surface_.isNull(); }

// Not the surface: the surface's own interface is the one found for it.
QObject* TPictureAccessible::object() const { return nullptr; }

QWindow* TPictureAccessible::window() const {
    // The handle is that of the top-level widget, and null until its native window exists.
    return surface_ != nullptr ? surface_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TPictureAccessible::parent() const {
    return surface_ != nullptr ? QAccessible::queryAccessibleInterface(surface_) : nullptr;
}

QAccessibleInterface* TPictureAccessible::child(int /*index*/) const { return nullptr; }

int TPictureAccessible::childCount() const { return 0; }

int TPictureAccessible::indexOfChild(const QAccessibleInterface* /*child*/) const { return -1; }

QAccessibleInterface* TPictureAccessible::childAt(int /*x*/, int /*y*/) const { return nullptr; }

QAccessibleInterface* TPictureAccessible::focusChild() const { return nullptr; }

QString TPictureAccessible::text(QAccessible::Text what) const {
    switch (what) {
    case QAccessible::Name:
        return name_;
    case QAccessible::Description:
        return description_;
    default:
        return {};
    }
}

// Read only: the program alone says what the picture shows.
void TPictureAccessible::setText(QAccessible::Text /*what*/, const QString& /*text*/) {}

QRect TPictureAccessible::rect() const {
    if (surface_ == nullptr) return {};
    // Only the corner is mapped: area (10, 20) on a surface at screen position (100, 200) gives
    // (110, 220), size unchanged.
    return QRect(surface_->mapToGlobal(area_.topLeft()), area_.size());
}

QAccessible::Role TPictureAccessible::role() const { return role_; }

QAccessible::State TPictureAccessible::state() const {
    QAccessible::State state;
    state.invisible = surface_ == nullptr || !surface_->isVisible();
    state.readOnly = true;
    return state;
}

}  // namespace kirvo::platform
