// What assistive technology reads of a client area.
#pragma once

#include <QAccessibleWidget>

namespace kirvo::platform {

class TClientArea;

// A client area as assistive technology sees it: the container of the
// window's controls, and after them the picture drawn on it, when it has one.
class TClientAreaAccessible : public QAccessibleWidget {
public:
    explicit TClientAreaAccessible(TClientArea* area);
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    // The control at screen point (x, y), else the picture when it lies there.
    QAccessibleInterface* childAt(int x, int y) const override;
    // Accessibility factory: the interface of object when it is a TClientArea, else nullptr.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

private:
    // The area's picture interface, or nullptr.
    QAccessibleInterface* Picture() const;
};

}  // namespace kirvo::platform
