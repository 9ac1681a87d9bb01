// The plot box's frame: the white box, the axes, their ticks and texts, drawn
// from the shared description (drawing/PlotFrameDrawing) on every surface:
// the window's canvas (pixels) and the vector canvas of the SVG and PDF pictures.
#pragma once

#include <QString>

#include "CanvasDrawing.h"
#include "PlotFrameDrawing.h"
#include "QtTextMeasure.h"
#include "TChart.h"

namespace kirvo {

// Draws the frame on surface (see DrawOnCanvas), its text cells measured in
// the surface's TextFont(). generations: the run's limit (1..32767); one,
// half: the texts of the reals 1 and 0.5 in the user's form.
template <typename Surface>
void DrawPlotFrame(Surface& surface, int generations, const QString& one, const QString& half) {
    const platform::QtTextMeasure measure(surface.TextFont(), platform::TChart::ChartFont());
    DrawOnCanvas(surface, drawing::PlotFrameDrawing(generations, one.toStdString(), half.toStdString(), measure));
}

}  // namespace kirvo
