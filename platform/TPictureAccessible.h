// What assistive technology reads of a picture drawn on a client area.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

namespace kirvo::platform {

// A part of a widget's drawing with a role, a name and a description of its
// own (a picture, or a text read as one document), covering only its own
// rectangle and without children; no widget of its own, so it has no object.
class TPictureAccessible : public QAccessibleInterface {
public:
    // surface: the widget it is drawn on; area: its place there, pixels; role: what it is.
    TPictureAccessible(QWidget* surface, const QRect& area, QAccessible::Role role);

    // Name and description read out; changes are announced to assistive technology.
    void SetName(const QString& name);
    void SetDescription(const QString& description);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text what) const override;
    void setText(QAccessible::Text what, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QPointer<QWidget> surface_;  // the widget the picture is drawn on; null once it is gone
    QRect area_;                 // the picture's place on surface_, pixels
    QAccessible::Role role_;     // what it is: a graphic, a document
    QString name_;               // what the picture is
    QString description_;        // what it shows
};

}  // namespace kirvo::platform
