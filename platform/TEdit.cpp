#include "TEdit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleHints>

#include <limits>

#include "Contrast.h"
#include "TApplication.h"

namespace kirvo::platform {

TEdit::TEdit(QWidget* parent, const QRect& geometry, const QString& text) : QLineEdit(parent) {
    setFont(TApplication::WindowFont());
    // The boxes take text of any length; the default limit would cut long pastes.
    setMaxLength(std::numeric_limits<int>::max());
    setText(text);
    // Qt's own focus handling already selects all on Tab and Backtab only.
    setGeometry(geometry);
    length_ = text.size();
    connect(this, &QLineEdit::textChanged, this, &TEdit::BoundUndoHistory);
    connect(this, &QLineEdit::textChanged, this, &TEdit::UpdateBlinking);
}

TEdit::~TEdit() {
    if (heldFlashTime_ >= 0) QGuiApplication::styleHints()->setCursorFlashTime(heldFlashTime_);
}

void TEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    // Styles outline boxes in a shade of the face, which a dark or
    // high-contrast palette leaves nearly invisible; the focus must still show.
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    const bool marked =
        hasFocus() && ContrastRatio(highlight, TApplication::ButtonFaceColor()) >= kLeastOutlineContrast;
    QPainter painter(this);
    painter.setPen(QPen(marked ? highlight : TApplication::OutlineColor(), 1));
    // A pen one client pixel wide along the inside of the edge: whole device pixels at every scale.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    UpdateBlinking();
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    UpdateBlinking();
}

void TEdit::UpdateBlinking() {
    const bool still = hasFocus() && text().size() > kLongestBlinkingText;
    if (still == (heldFlashTime_ >= 0)) return;
    // The flash time is the application's: only the box with the focus blinks,
    // and Qt restarts its cursor (lit) whenever the flash time changes.
    QStyleHints* hints = QGuiApplication::styleHints();
    if (still) {
        heldFlashTime_ = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);
    } else {
        const int flashTime = heldFlashTime_;
        heldFlashTime_ = -1;
        hints->setCursorFlashTime(flashTime);
    }
}

void TEdit::BoundUndoHistory(const QString& text) {
    const qsizetype change = text.size() > length_ ? text.size() - length_ : length_ - text.size();
    length_ = text.size();
    if (change > kLongestUndoableEdit) {
        // Not from inside the line edit's own change notification.
        QMetaObject::invokeMethod(this, &TEdit::ForgetUndoHistory, Qt::QueuedConnection);
    }
}

void TEdit::ForgetUndoHistory() {
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = selectionLength();
    // setText starts a new history; the text itself does not change.
    const QSignalBlocker quiet(this);
    setText(text());
    if (start < 0) {
        setCursorPosition(cursor);
    } else if (cursor == start) {
        setSelection(start + length, -length);
    } else {
        setSelection(start, length);
    }
}

}  // namespace kirvo::platform
