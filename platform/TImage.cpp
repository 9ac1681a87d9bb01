/*
 * Paints a drawing on a white sheet, on screen or into an image. The stored maker runs at each
 * paint with fonts for the current pixel ratio, so no finished drawing is kept.
 */
#include "TImage.h"

#include <QAccessible>
#include <QPainter>

#include <utility>

#include "PainterDrawing.h"
#include "TApplication.h"
#include "TChart.h"
#include "TImageAccessible.h"

namespace kirvo::platform {

TImage::TImage(QWidget* parent, const QRect& geometry) : QWidget(parent) {
    static const bool readable = (QAccessible::installFactory(&TImageAccessible::Create), true);
    Q_UNUSED(readable);
    setGeometry(geometry);
    setFocusPolicy(Qt::NoFocus);
    // Every pixel is painted here: the sheet, then the drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::SetPicture(Maker make, const QString& description) {
    make_ = std::move(make);
    setAccessibleDescription(description);
    update();
}

void TImage::SetSentence(const QString& sentence) {
    const drawing::Box sheet{0, 0, width(), height()};
    // The function holds its own copies of the words and the sheet, since it runs at later paints.
    // A resize does not move the text until the sentence is set again.
    SetPicture(
        [words = sentence.toStdString(), sheet](const drawing::TextMeasure&) {
            drawing::Text text;
            text.Words = words;
            text.Area = sheet;
            text.Placement = drawing::Align::Centre;
            text.Ink = drawing::kBlack;
            return drawing::Drawing{text};
        },
        sentence);
}

// Unlike update(), this paints before it returns, without waiting for the event loop.
void TImage::PaintNow() { repaint(); }

void TImage::Paint(QPainter& painter, const QtTextMeasure& fonts) const {
    // The sheet stays white in every palette: the drawing's colours are chosen against white.
    painter.fillRect(rect(), Qt::white);
    if (make_) PaintDrawing(painter, make_(fonts), fonts);
}

QImage TImage::Image() {
    const qreal ratio = devicePixelRatioF();
    // At a ratio of 1.5 a widget of 200 by 100 gives 300 by 150 pixels; the ratio set next lets
    // render() keep using widget coordinates.
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    // Painted, not grabbed from the screen: a covered or hidden window gives its picture too.
    render(&image);
    return image;
}

QtTextMeasure TImage::FontsAt(qreal ratio) { return Fonts(TApplication::WindowFontAt(ratio), TChart::ChartFont()); }

QtTextMeasure TImage::Fonts(const QFont& windowFont, const QFont& chartFont) {
    const auto own = [](QFont font) {
        // QPainter fills a font's unset properties from the widget's font; marking all as set
        // keeps the drawn text equal to the measured text.
        font.setResolveMask(QFont::AllPropertiesResolved);
        return font;
    };
    return QtTextMeasure(own(windowFont), own(chartFont));
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    Paint(painter, FontsAt(devicePixelRatioF()));
}

}  // namespace kirvo::platform
