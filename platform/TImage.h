// A picture the core draws (drawing/ operations), shown at its designed size.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

#include "DrawOp.h"
#include "QtTextMeasure.h"

class QPainter;

namespace kirvo::platform {

// A white sheet with a drawing of the core on it, painted whenever the window
// system asks, in the fonts of the device-pixel ratio it is painted at, so
// that it stays crisp on every screen. Takes no focus; assistive technology
// reads it as a graphic named by its accessible name and described by its
// accessible description.
class TImage : public QWidget {
    Q_OBJECT
public:
    // Makes the drawing with the text widths of measure (its layout depends on them).
    using Maker = std::function<drawing::Drawing(const drawing::TextMeasure& measure)>;

    // geometry: place and size in the parent, pixels; a white sheet until SetPicture.
    TImage(QWidget* parent, const QRect& geometry);

    // From the next paint on, shows what make draws (empty: the bare sheet),
    // and tells assistive technology description.
    void SetPicture(Maker make, const QString& description);
    // From the next paint on, shows sentence centred on the sheet in the
    // window font, black, and tells it to assistive technology (there is
    // nothing to draw yet).
    void SetSentence(const QString& sentence);
    // Paints now, for a command that keeps the event loop waiting.
    void PaintNow();

    // The sheet and the drawing made with fonts, on painter, in widget pixels.
    void Paint(QPainter& painter, const QtTextMeasure& fonts) const;
    // The picture as the screen shows it, at the widget's device-pixel ratio (devicePixelRatio set).
    QImage Image();
    // The fonts a picture is measured and written in at ratio device pixels
    // per pixel: the window font at that ratio, and the chart's font.
    static QtTextMeasure FontsAt(qreal ratio);
    // windowFont behind the window face, chartFont behind the chart face,
    // each with every attribute its own: a painter otherwise fills the ones
    // left open from the font of the widget painted on (a window's 95 %
    // stretch on a scaled screen), and the words would not fit the widths
    // measured for them.
    static QtTextMeasure Fonts(const QFont& windowFont, const QFont& chartFont);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Maker make_;  // what the sheet shows; empty: nothing
};

}  // namespace kirvo::platform
