/*
 * Lays out the trajectory plot's frame at constant positions; only the texts for the generation
 * count, its middle and the two Q values depend on the arguments. The filled box comes first in
 * the list, because it would cover anything painted before it.
 */
#include "PlotFrameDrawing.h"

#include <string>

#include "NumberTexts.h"

namespace kirvo::drawing {
namespace {

// A black pen line from (x0, y0) towards (x1, y1).
Line PenLine(int x0, int y0, int x1, int y1) { return Line{{x0, y0}, {x1, y1}, kBlack}; }

// Words in the window face with their cell's top-left at (x, y), black on a white cell.
Text CellText(int x, int y, std::string words, const TextMeasure& measure) {
    // Measured while words is still whole, as the next statement moves it. The cell is just the
    // size of the words, so its white fill covers no more than their own place.
    const Box cell{x, y, measure.Advance(Face::Window, words), measure.LineHeight(Face::Window)};
    return Text{std::move(words), cell, Align::TopLeft, Face::Window, kBlack, kWhite};
}

}  // namespace

Drawing PlotFrameDrawing(int generations, std::string_view one, std::string_view half, const TextMeasure& measure) {
    const std::string middle = IntToText(MiddleTickLabel(generations));
    // The views one and half are copied into strings, so the drawing does not depend on the
    // caller's text. Each tick runs from kPlotTickReach before its axis to the same distance past
    // it; a surface that leaves a line's end pixel unpainted shows it one pixel shorter on the far
    // side.
    return Drawing{
        FrameRect{Box{0, 0, kPlotBoxWidth, kPlotBoxHeight}, kWhite, kBlack},
        PenLine(kPlotOriginX, kPlotOriginY, kPlotEndX, kPlotOriginY),
        PenLine(kPlotOriginX, kPlotOriginY, kPlotOriginX, kPlotTopY),
        PenLine(kPlotEndX, kPlotOriginY - kPlotTickReach, kPlotEndX, kPlotOriginY + kPlotTickReach),
        PenLine(kPlotMiddleX, kPlotOriginY - kPlotTickReach, kPlotMiddleX, kPlotOriginY + kPlotTickReach),
        PenLine(kPlotOriginX - kPlotTickReach, kPlotTopY, kPlotOriginX + kPlotTickReach, kPlotTopY),
        PenLine(kPlotOriginX - kPlotTickReach, kPlotHalfY, kPlotOriginX + kPlotTickReach, kPlotHalfY),
        CellText(kZeroX, kUnderAxisY, "0", measure),
        CellText(kPlotEndX - kTickTextShift, kUnderAxisY, IntToText(generations), measure),
        CellText(kPlotMiddleX - kTickTextShift, kUnderAxisY, middle, measure),
        CellText(kPlotMiddleX - kTickTextShift, kAxisTitleY, "Generations", measure),
        CellText(kQTextX, kTopTextY, std::string(one), measure),
        CellText(kQTextX, kHalfTextY, std::string(half), measure),
        CellText(kQTitleX, kHalfTextY, "Q", measure),
    };
}

}  // namespace kirvo::drawing
