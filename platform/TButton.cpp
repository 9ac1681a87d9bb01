#include "TButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <exception>
#include <utility>

#include "TApplication.h"

namespace kirvo::platform {

namespace {

// Pixels between the button's edge and its dotted focus rectangle.
constexpr int kFocusInset = 4;

}  // namespace

TButton::TButton(QWidget* parent, const QRect& geometry, const QString& caption)
    : QPushButton(parent) {
    setFont(TApplication::WindowFont());
    setAutoDefault(false);
    setDefault(false);
    // setText would read "&" as an access key marker; the captions carry none.
    setText(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    setGeometry(geometry);
    connect(this, &QAbstractButton::clicked, this, &TButton::RunOnClick);
}

void TButton::SetOnClick(std::function<void()> handler) { onClick_ = std::move(handler); }

void TButton::keyPressEvent(QKeyEvent* event) {
    // A button that is not auto-default ignores Enter in Qt; here the focused button takes it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::paintEvent(QPaintEvent* /*event*/) {
    PaintButton();
    {
        // Styles outline buttons in a shade of the face, which a dark or
        // high-contrast palette leaves nearly invisible.
        QPainter painter(this);
        painter.setPen(QPen(TApplication::OutlineColor(), 1));
        // A pen one client pixel wide along the inside of the edge: whole device pixels at every scale.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // The window's focus widget, active or not: the mark stays while an error
    // box is up, and a printed image shows what the window shows.
    if (window()->focusWidget() == this) {
        PaintFocusMark();
    }
}

void TButton::PaintButton() {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // A palette that sets its colours for every state at once (a dark or
    // high-contrast one) would show a disabled button as an enabled one.
    const QPalette& colours = option.palette;
    if (!isEnabled() &&
        colours.color(QPalette::Disabled, QPalette::ButtonText) == colours.color(QPalette::Active, QPalette::ButtonText)) {
        const QColor text = colours.color(QPalette::Active, QPalette::ButtonText);
        const QColor face = colours.color(QPalette::Active, QPalette::Button);
        option.palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                                QColor((text.red() + face.red()) / 2, (text.green() + face.green()) / 2,
                                       (text.blue() + face.blue()) / 2));
    }
    painter.drawControl(QStyle::CE_PushButton, option);
}

void TButton::PaintFocusMark() {
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1));
}

void TButton::RunOnClick() {
    if (!onClick_) {
        return;
    }
    // Qt's widget code is built without exception support: an error must not
    // unwind through it, so the command's error is reported right here.
    try {
        onClick_();
    } catch (const std::exception& error) {
        TApplication::ShowException(error);
    }
}

}  // namespace kirvo::platform
