// Executes a drawing (drawing/DrawOp.h) with a QPainter: the chart on its
// widget, and any drawing on an image or a vector paint device.
#pragma once

#include <QColor>
#include <QRect>

#include "DrawOp.h"
#include "QtTextMeasure.h"

class QPainter;

namespace kirvo::platform {

// colour as Qt's, opaque.
QColor QtColour(drawing::Rgb colour);

// colour's red, green and blue (alpha ignored).
drawing::Rgb RgbOf(const QColor& colour);

// box as Qt's rectangle.
QRect QtRect(const drawing::Box& box);

// Draws every operation of drawing with painter in order; texts are written
// in the fonts of fonts. Fills and outlines are whole-pixel fills; dotted
// lines use Qt's dot pattern; a clip saves the painter's state and its end
// restores it. The painter's pen and font are left changed.
void PaintDrawing(QPainter& painter, const drawing::Drawing& drawing, const QtTextMeasure& fonts);

}  // namespace kirvo::platform
