// The plot box's frame: the white box, the axes, their ticks and texts. One
// drawing for every surface: the window's canvas (pixels) and the vector
// canvas of the SVG and PDF pictures.
#pragma once

#include <QString>
#include <Qt>

#include "NumberTexts.h"
#include "PlotState.h"

namespace kirvo {

// Where the frame's texts stand, top-left corners of their cells. The texts
// under the x axis hang from the ticks' lower ends, 10 pixels left of the
// tick they belong to; the Q texts stand left of the Q axis.
inline constexpr int kUnderAxisY = kPlotOriginY + kPlotTickReach;  // 405
inline constexpr int kAxisTitleY = kUnderAxisY + 20;               // 425, "Generations"
inline constexpr int kTickTextShift = 10;   // an x tick's text starts this far left of the tick
inline constexpr int kZeroX = 25;           // "0", below and left of the origin
inline constexpr int kQTextX = 15;          // the texts of Q = 1 and Q = 0.5
inline constexpr int kQTitleX = 5;          // "Q"
inline constexpr int kTopTextY = kPlotTopY - 5;     // 25, the text of Q = 1
inline constexpr int kHalfTextY = kPlotHalfY - 10;  // 205, the text of Q = 0.5 and "Q"

// Draws the frame on surface, which offers SetBrushColor, SetBrushSolid,
// Rectangle, Line and TextOut as TCanvas does. generations: the run's limit
// (1..32767); one, half: the texts of the reals 1 and 0.5 in the user's form.
template <typename Surface>
void DrawPlotFrame(Surface& surface, int generations, const QString& one, const QString& half) {
    const auto intText = [](long long value) { return QString::fromStdString(IntToText(value)); };
    surface.SetBrushSolid(true);
    surface.SetBrushColor(Qt::white);
    surface.Rectangle(0, 0, kPlotBoxWidth, kPlotBoxHeight);
    surface.Line(kPlotOriginX, kPlotOriginY, kPlotEndX, kPlotOriginY);
    surface.Line(kPlotOriginX, kPlotOriginY, kPlotOriginX, kPlotTopY);
    surface.Line(kPlotEndX, kPlotOriginY - kPlotTickReach, kPlotEndX, kPlotOriginY + kPlotTickReach);
    surface.Line(kPlotMiddleX, kPlotOriginY - kPlotTickReach, kPlotMiddleX, kPlotOriginY + kPlotTickReach);
    surface.Line(kPlotOriginX - kPlotTickReach, kPlotTopY, kPlotOriginX + kPlotTickReach, kPlotTopY);
    surface.Line(kPlotOriginX - kPlotTickReach, kPlotHalfY, kPlotOriginX + kPlotTickReach, kPlotHalfY);
    surface.TextOut(kZeroX, kUnderAxisY, "0");
    surface.TextOut(kPlotEndX - kTickTextShift, kUnderAxisY, intText(generations));
    surface.TextOut(kPlotMiddleX - kTickTextShift, kUnderAxisY, intText(MiddleTickLabel(generations)));
    surface.TextOut(kPlotMiddleX - kTickTextShift, kAxisTitleY, "Generations");
    surface.TextOut(kQTextX, kTopTextY, one);
    surface.TextOut(kQTextX, kHalfTextY, half);
    surface.TextOut(kQTitleX, kHalfTextY, "Q");
}

}  // namespace kirvo
