// The plot box's frame: the white box, the axes, their ticks and texts. One
// drawing for every surface: the window's canvas (pixels) and the vector
// canvas of the SVG and PDF pictures.
#pragma once

#include <QString>
#include <Qt>

#include <cmath>

#include "NumberTexts.h"

namespace kirvo {

// Draws the frame on surface, which offers SetBrushColor, SetBrushSolid,
// Rectangle, Line and TextOut as TCanvas does. generations: the run's limit
// (1..32767); one, half: the texts of the reals 1 and 0.5 in the user's form.
template <typename Surface>
void DrawPlotFrame(Surface& surface, int generations, const QString& one, const QString& half) {
    surface.SetBrushSolid(true);
    surface.SetBrushColor(Qt::white);
    surface.Rectangle(0, 0, 685, 440);
    surface.Line(40, 400, 660, 400);
    surface.Line(40, 400, 40, 30);
    surface.Line(660, 395, 660, 405);
    surface.Line(350, 395, 350, 405);
    surface.Line(35, 30, 45, 30);
    surface.Line(35, 215, 45, 215);
    // The middle label is generations / 2 rounded halves to even.
    const long long middle = static_cast<long long>(std::nearbyint(generations / 2.0L));
    surface.TextOut(25, 405, "0");
    surface.TextOut(650, 405, QString::fromStdString(IntToText(generations)));
    surface.TextOut(340, 405, QString::fromStdString(IntToText(middle)));
    surface.TextOut(340, 425, "Generations");
    surface.TextOut(15, 25, one);
    surface.TextOut(15, 205, half);
    surface.TextOut(5, 205, "Q");
}

}  // namespace kirvo
