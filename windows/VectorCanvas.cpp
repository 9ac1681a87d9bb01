/*
 * Maps integer pixel coordinates onto a borrowed QPainter, which must outlive the canvas. The
 * constructor sets the pen once, and outlines, lines and text rely on it staying set. Fills take
 * the stored colour instead of the painter's brush, so the setters affect only later calls.
 */
#include "VectorCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include "TApplication.h"

namespace kirvo {
namespace {

// A pixel's centre: a 1-unit pen through it covers exactly that pixel.
QPointF Centre(int x, int y) { return {x + 0.5, y + 0.5}; }

}  // namespace

VectorCanvas::VectorCanvas(QPainter& painter, const QFont& font) : painter_(painter), font_(font) {
    QPen pen(platform::TApplication::WindowTextColor(), 1.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
    // drawRect must add the outline only; fillRect does the filling.
    painter_.setBrush(Qt::NoBrush);
}

void VectorCanvas::SetBrushColor(QColor color) { brushColor_ = color; }

void VectorCanvas::SetBrushSolid(bool solid) { brushSolid_ = solid; }

void VectorCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    if (brushSolid_) painter_.fillRect(QRectF(left, top, right - left, bottom - top), brushColor_);
    // Rectangle(0, 0, 10, 5) fills 10 by 5 but strokes from 0.5 to 9.5 and 4.5, keeping the
    // outline inside the fill.
    painter_.drawRect(QRectF(Centre(left, top), Centre(right - 1, bottom - 1)));
}

void VectorCanvas::Line(int x0, int y0, int x1, int y1) { painter_.drawLine(Centre(x0, y0), Centre(x1, y1)); }

void VectorCanvas::Polyline(const QPolygon& points) {
    QPolygonF centres;
    centres.reserve(points.size());
    for (const QPoint& p : points) centres << Centre(p.x(), p.y());
    painter_.drawPolyline(centres);
}

void VectorCanvas::TextOut(int x, int y, const QString& text) {
    const QFontMetrics metrics(font_);
    if (brushSolid_) painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), brushColor_);
    painter_.save();
    painter_.setFont(font_);
    // drawText takes the baseline, hence the ascent added to the cell's top.
    painter_.drawText(QPoint(x, y + metrics.ascent()), text);
    painter_.restore();
}

}  // namespace kirvo
