// The main window's three views of a run: the trajectory plot on the window
// surface, the distribution chart and the result summary labels.
#include <cmath>

#include "NumberTexts.h"
#include "Unit1.h"

namespace {

QString IntText(long long value) { return QString::fromStdString(kirvo::IntToText(value)); }

const QColor kBarColour(255, 0, 0);

}  // namespace

namespace kirvo {

void TForm1::BeginPlot() {
    // Every pixel is worked out before anything is drawn: a failing limit
    // leaves the window as it was.
    plot_.Begin(simulation_.Parameters, simulation_.State);
    DrawFrame();
}

void TForm1::DrawFrame() {
    auto& canvas = Canvas();
    // The kept image holds only this run's plot: lines an earlier run drew
    // outside the box go too.
    canvas.Clear();
    canvas.SetBrushSolid(true);
    canvas.SetBrushColor(Qt::white);
    canvas.Rectangle(0, 0, 685, 440);
    canvas.Line(40, 400, 660, 400);
    canvas.Line(40, 400, 40, 30);
    canvas.Line(660, 395, 660, 405);
    canvas.Line(350, 395, 350, 405);
    canvas.Line(35, 30, 45, 30);
    canvas.Line(35, 215, 45, 215);
    const int generations = simulation_.Parameters.Generations;
    canvas.TextOut(25, 405, "0");
    canvas.TextOut(650, 405, IntText(generations));
    canvas.TextOut(340, 405, IntText(static_cast<long long>(std::nearbyint(generations / 2.0L))));
    canvas.TextOut(340, 425, "Generations");
    canvas.TextOut(15, 25, RealText(1.0));
    canvas.TextOut(15, 205, RealText(0.5));
    canvas.TextOut(5, 205, "Q");
    canvas.PresentNow();
}

void TForm1::AdvancePlotX() {
    plot_.Advance(simulation_.State.Generation, simulation_.Parameters.Generations);
}

void TForm1::DrawSegment(int deme) {
    const kirvo::PlotSegment piece = plot_.Segment(deme, simulation_.State.Q[static_cast<std::size_t>(deme)]);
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
