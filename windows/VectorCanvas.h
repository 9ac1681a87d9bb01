// A drawing surface with TCanvas's operations that paints in vectors, for the
// SVG and PDF pictures: rectangles, lines and polylines as paths, text as text.
#pragma once

#include <QColor>
#include <QFont>
#include <QPolygon>
#include <QString>

class QPainter;

namespace kirvo {

class VectorCanvas {
public:
    // painter: drawing in client-area pixels, on any paint device; font: of TextOut.
    VectorCanvas(QPainter& painter, const QFont& font);

    // Brush colour of Rectangle and of TextOut's opaque cell.
    void SetBrushColor(QColor color);
    // true: Rectangle and TextOut fill with the brush.
    void SetBrushSolid(bool solid);
    // Filled with the brush and outlined with the pen: columns left..right-1, rows top..bottom-1.
    void Rectangle(int left, int top, int right, int bottom);
    // The pen line from (x0, y0) to (x1, y1) through the pixels' centres.
    void Line(int x0, int y0, int x1, int y1);
    // A polyline through the pixels' centres of its points.
    void Polyline(const QPolygon& points);
    // Text with its cell's top-left at (x, y) in the window font; cell filled when the brush is solid.
    void TextOut(int x, int y, const QString& text);
    // The font TextOut writes in.
    const QFont& TextFont() const { return font_; }

private:
    QPainter& painter_;
    QFont font_;                     // the text's font
    QColor brushColor_ = Qt::white;  // fill of rectangles and text cells
    bool brushSolid_ = true;         // whether they are filled
};

}  // namespace kirvo
