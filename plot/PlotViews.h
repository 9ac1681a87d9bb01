// The plot's bookkeeping, written once for every view of a run: where each
// deme's line ends, which column the generation has reached, and the piece
// that each step adds. A view that shows the plot says how a frame and a
// piece are drawn; one that does not (the command-line runner, the tests)
// gets the same pixels and draws nothing.
#pragma once

#include "PlotState.h"
#include "RunViews.h"
#include "Simulation.h"

namespace kirvo {

class PlotViews : public RunViews {
public:
    // Views of the runs of `simulation`, which must outlive them; they only
    // read it, and only from BeginPlot on.
    explicit PlotViews(const Simulation& simulation);

    // Every deme's starting row and the column of generation 0, then
    // DrawFrame; throws "Invalid floating point operation" for a generation
    // limit of 0, before anything changes or is drawn.
    void BeginPlot() override;

    // The previous column becomes the column of the generation just begun.
    void AdvancePlotX() override;

    // The piece of deme (1..DemeCount) from where its line ended to its new
    // Q, handed to DrawPiece; the line now ends there.
    void DrawSegment(int deme) override;

    // The plot's pixels as the run has left them.
    const PlotState& Plot() const;

protected:
    // Draws the plot box with its axes, ticks and texts; called once per run,
    // after every starting pixel is known. Draws nothing unless overridden.
    virtual void DrawFrame();

    // Draws one piece of deme's line (deme 1..DemeCount), end point
    // excluded. Draws nothing unless overridden.
    virtual void DrawPiece(int deme, const PlotSegment& piece);

private:
    const Simulation& simulation_;  // the simulation whose runs are shown
    PlotState plot_;                // the plot's running state
};

}  // namespace kirvo
