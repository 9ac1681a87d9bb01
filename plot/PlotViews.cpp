#include "PlotViews.h"

#include <cstddef>

namespace kirvo {

PlotViews::PlotViews(const Simulation& simulation) : simulation_(simulation) {}

void PlotViews::BeginPlot() {
    // Every pixel is worked out before anything is drawn: a failing limit
    // leaves the picture as it was.
    plot_.Begin(simulation_.Parameters, simulation_.State);
    DrawFrame();
}

void PlotViews::AdvancePlotX() {
    plot_.Advance(simulation_.State.Generation, simulation_.Parameters.Generations);
}

void PlotViews::DrawSegment(int deme) {
    DrawPiece(deme, plot_.Segment(deme, simulation_.State.Q[static_cast<std::size_t>(deme)]));
}

const PlotState& PlotViews::Plot() const { return plot_; }

void PlotViews::DrawFrame() {}

void PlotViews::DrawPiece(int /*deme*/, const PlotSegment& /*piece*/) {}

}  // namespace kirvo
