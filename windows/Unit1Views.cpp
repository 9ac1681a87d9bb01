// The main window's three views of a run: the trajectory plot on the window
// surface, the distribution chart and the result summary labels.
#include "DistributionChart.h"
#include "PainterDrawing.h"
#include "PlotFrame.h"
#include "RunDescription.h"
#include "Unit1.h"

namespace kirvo {

void TForm1::BeginPlot() {
    // PlotViews works out every pixel before anything is drawn, so a failing
    // limit leaves both the window and the kept lines as they were.
    PlotViews::BeginPlot();
    trace_.Begin(simulation_.Parameters.DemeCount, simulation_.Parameters.Generations, Plot());
    // From here the plot shows this run, however it ends.
    shownRun_ = BegunRun{runTexts_, simulation_.Seed, simulation_.DecimalSeparator};
    track_.emplace(simulation_.Parameters);
    if (TheoryOpen()) ShowTheory();
}

void TForm1::DrawFrame() {
    auto& canvas = Canvas();
    // The kept image holds only this run's plot: lines an earlier run drew
    // outside the box go too.
    canvas.Clear();
    DrawPlotFrame(canvas, simulation_.Parameters.Generations, RealText(1.0), RealText(0.5));
    canvas.PresentNow();
}

void TForm1::DrawPiece(int deme, const kirvo::PlotSegment& piece) {
    Canvas().Line(piece.X0, piece.Y0, piece.X1, piece.Y1);
    trace_.Add(deme, piece);
    Canvas().Present();
}

void TForm1::ShowClasses(const kirvo::FrequencyClasses& classes) {
    Series1->Clear();
    for (const drawing::ChartPoint& point : drawing::ClassPoints(classes.Count, simulation_.DecimalSeparator)) {
        Series1->Add(point.Y, QString::fromStdString(point.Label), platform::QtColour(point.Colour));
    }
}

void TForm1::ShowSummary(std::int16_t generation, std::uint8_t fixedDemes, const kirvo::PopulationSummary& summary) {
    const drawing::RunSummaryTexts texts =
        drawing::SummaryTexts(generation, fixedDemes, summary, simulation_.DecimalSeparator);
    platform::TLabel* labels[] = {Label1, Label2, Label3, Label4};
    for (std::size_t i = 0; i < texts.Values.size(); ++i) labels[i]->SetCaption(QString::fromStdString(texts.Values[i]));
    // ShowClasses came first: the track takes the generation's classes with its summary.
    track_->Record(simulation_.State, summary, simulation_.Classes);
    FollowRunInTheory();
}

}  // namespace kirvo
