#include "TLabel.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>

#include "TApplication.h"
#include "TLabelAccessible.h"

namespace kirvo::platform {

namespace {

// Height of a line of text in the window font, pixels.
constexpr int kLineHeight = 13;

}  // namespace

TLabel::TLabel(QWidget* parent, int left, int top, const QString& caption)
    : QWidget(parent), caption_(caption) {
    // Without it a label is an unnamed container to assistive technology.
    static const bool readable = (QAccessible::installFactory(&TLabelAccessible::Create), true);
    Q_UNUSED(readable);
    setFont(TApplication::WindowFont());
    setAttribute(Qt::WA_OpaquePaintEvent);
    move(left, top);
    FitToCaption();
    StackBelowControls();
}

const QString& TLabel::Caption() const { return caption_; }

void TLabel::SetCaption(const QString& text) {
    if (text == caption_) {
        return;
    }
    caption_ = text;
    FitToCaption();
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    // Only marked: a running command must not show the new text before the event loop runs again.
    update();
}

void TLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), TApplication::ButtonFaceColor());
    painter.setPen(TApplication::WindowTextColor());
    painter.setFont(font());
    painter.drawText(QPoint(0, fontMetrics().ascent()), caption_);
}

void TLabel::FitToCaption() {
    // An empty label keeps the width of one blank, so it never vanishes.
    const QString measured = caption_.isEmpty() ? QStringLiteral(" ") : caption_;
    resize(fontMetrics().horizontalAdvance(measured), kLineHeight);
}

void TLabel::StackBelowControls() {
    if (parentWidget() == nullptr) {
        return;
    }
    for (QObject* sibling : parentWidget()->children()) {
        auto* control = qobject_cast<QWidget*>(sibling);
        if (control != nullptr && control != this && !control->isWindow() && qobject_cast<TLabel*>(control) == nullptr) {
            stackUnder(control);
            return;
        }
    }
}

}  // namespace kirvo::platform
