// Every deme's line of the current run as one polyline of client-area
// pixels, kept for the vector pictures: the canvas keeps only pixels.
#pragma once

#include <QPolygon>

#include <vector>

#include "PlotState.h"

namespace kirvo {

class PlotTrace {
public:
    // A new frame for a run of generations (1..32767) with demes 1..demes,
    // each starting at its first pixel (plot.CurrentX, plot.LastY).
    void Begin(int demes, int generations, const PlotState& plot);

    // Extends deme's line (1..Demes()) to the piece's end point. A point
    // that only continues a horizontal or vertical run replaces the run's
    // end, so a fixed deme's line stays two points long.
    void Add(int deme, const PlotSegment& piece);

    // Whether a frame has been drawn (a run has begun its plot).
    bool Framed() const { return generations_ != 0; }

    // The generation limit of the framed run, 0 before the first.
    int Generations() const { return generations_; }

    // Demes of the current run, 0 before the first.
    int Demes() const { return static_cast<int>(lines_.size()); }

    // The line of deme 1..Demes().
    const QPolygon& Line(int deme) const { return lines_[static_cast<std::size_t>(deme - 1)]; }

private:
    std::vector<QPolygon> lines_;  // deme i's line at index i - 1
    int generations_ = 0;          // the framed run's generation limit, 0 before the first
};

}  // namespace kirvo
