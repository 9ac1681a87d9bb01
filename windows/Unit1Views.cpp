// The main window's three views of a run: the trajectory plot on the window
// surface, the distribution chart and the result summary labels.
#include "NumberTexts.h"
#include "PlotState.h"
#include "Unit1.h"

namespace {

QString IntText(long long value) { return QString::fromStdString(kirvo::IntToText(value)); }

const QColor kBarColour(255, 0, 0);

// Where the frame's texts stand, top-left corners of their cells. The texts
// under the x axis hang from the ticks' lower ends, 10 pixels left of the
// tick they belong to; the Q texts stand left of the Q axis.
constexpr int kUnderAxisY = kirvo::kPlotOriginY + kirvo::kPlotTickReach;  // 405
constexpr int kAxisTitleY = kUnderAxisY + 20;                             // 425, "Generations"
constexpr int kTickTextShift = 10;   // an x tick's text starts this far left of the tick
constexpr int kZeroX = 25;           // "0", below and left of the origin
constexpr int kQTextX = 15;          // the texts of Q = 1 and Q = 0.5
constexpr int kQTitleX = 5;          // "Q"
constexpr int kTopTextY = kirvo::kPlotTopY - 5;     // 25, the text of Q = 1
constexpr int kHalfTextY = kirvo::kPlotHalfY - 10;  // 205, the text of Q = 0.5 and "Q"

}  // namespace

namespace kirvo {

void TForm1::DrawFrame() {
    auto& canvas = Canvas();
    // The kept image holds only this run's plot: lines an earlier run drew
    // outside the box go too.
    canvas.Clear();
    canvas.SetBrushSolid(true);
    canvas.SetBrushColor(Qt::white);
    canvas.Rectangle(0, 0, kPlotBoxWidth, kPlotBoxHeight);
    canvas.Line(kPlotOriginX, kPlotOriginY, kPlotEndX, kPlotOriginY);
    canvas.Line(kPlotOriginX, kPlotOriginY, kPlotOriginX, kPlotTopY);
    canvas.Line(kPlotEndX, kPlotOriginY - kPlotTickReach, kPlotEndX, kPlotOriginY + kPlotTickReach);
    canvas.Line(kPlotMiddleX, kPlotOriginY - kPlotTickReach, kPlotMiddleX, kPlotOriginY + kPlotTickReach);
    canvas.Line(kPlotOriginX - kPlotTickReach, kPlotTopY, kPlotOriginX + kPlotTickReach, kPlotTopY);
    canvas.Line(kPlotOriginX - kPlotTickReach, kPlotHalfY, kPlotOriginX + kPlotTickReach, kPlotHalfY);
    const int generations = simulation_.Parameters.Generations;
    canvas.TextOut(kZeroX, kUnderAxisY, "0");
    canvas.TextOut(kPlotEndX - kTickTextShift, kUnderAxisY, IntText(generations));
    canvas.TextOut(kPlotMiddleX - kTickTextShift, kUnderAxisY, IntText(MiddleTickLabel(generations)));
    canvas.TextOut(kPlotMiddleX - kTickTextShift, kAxisTitleY, "Generations");
    canvas.TextOut(kQTextX, kTopTextY, RealText(1.0));
    canvas.TextOut(kQTextX, kHalfTextY, RealText(0.5));
    canvas.TextOut(kQTitleX, kHalfTextY, "Q");
    canvas.PresentNow();
}

void TForm1::DrawPiece(const kirvo::PlotSegment& piece) {
    Canvas().Line(piece.X0, piece.Y0, piece.X1, piece.Y1);
    Canvas().Present();
}

void TForm1::ShowClasses(const kirvo::FrequencyClasses& classes) {
    Series1->Clear();
    for (int j = 0; j < kirvo::kClassCount; ++j) {
        Series1->Add(classes.Count[static_cast<std::size_t>(j)], RealText(Extended(j) / Extended(10)), kBarColour);
    }
}

void TForm1::ShowSummary(std::int16_t generation, std::uint8_t fixedDemes, const kirvo::PopulationSummary& summary) {
    Label1->SetCaption(IntText(generation));
    Label2->SetCaption(IntText(fixedDemes));
    Label3->SetCaption(RealText(summary.AverageQ));
    Label4->SetCaption(RealText(summary.Fst));
}

}  // namespace kirvo
