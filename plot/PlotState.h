// Where the trajectory plot puts things: the pixel mappings of generations and
// frequencies, and the running state of every deme's line. Shared by the
// window's plot and by the command-line runner, so they never disagree.
#pragma once

#include <array>
#include <cstdint>

#include "Records.h"

namespace kirvo {

// Plot geometry in client-area pixels, x to the right and y downward from
// the client area's top-left corner.
inline constexpr int kPlotBoxWidth = 685;   // the white box: columns 0..684
inline constexpr int kPlotBoxHeight = 440;  // the white box: rows 0..439
inline constexpr int kPlotOriginX = 40;     // column of generation 0 and of the Q axis
inline constexpr int kPlotAxisWidth = 620;  // columns from generation 0 to the limit
inline constexpr int kPlotTopY = 30;        // row of Q = 1
inline constexpr int kPlotAxisHeight = 370; // rows from Q = 1 down to Q = 0
inline constexpr int kPlotEndX = kPlotOriginX + kPlotAxisWidth;         // 660, column of the limit
inline constexpr int kPlotMiddleX = kPlotOriginX + kPlotAxisWidth / 2;  // 350, middle tick's column
inline constexpr int kPlotOriginY = kPlotTopY + kPlotAxisHeight;        // 400, row of Q = 0 and of the x axis
inline constexpr int kPlotHalfY = kPlotTopY + kPlotAxisHeight / 2;      // 215, row of Q = 0.5
inline constexpr int kPlotTickReach = 5;    // a tick runs this many pixels to each side of its axis
// Rows beyond this distance are clamped: far-off lines stay drawable.
inline constexpr std::int32_t kPlotRowLimit = 1 << 20;

// Column of generation g: round(g / generations * 620) + 40, in extended
// precision, halves to even; throws "Invalid floating point operation" for 0/0.
std::int32_t PlotX(int generation, int generations);

// Row of frequency q: round((1 - q) * 370) + 30, in extended precision,
// halves to even, clamped to +-kPlotRowLimit.
std::int32_t PlotY(double q);

// The label of the x axis's middle tick: generations / 2 rounded to the
// nearest integer, halves to even (101 gives 50, 103 gives 52, 1 gives 0).
std::int32_t MiddleTickLabel(int generations);

// A line piece from (X0, Y0) to (X1, Y1), end point excluded.
struct PlotSegment {
    std::int32_t X0, Y0, X1, Y1;
};

// The plot's running state: the columns of the last two generations and the
// row at which every deme's line ends. One per plot; every run overwrites it.
class PlotState {
public:
    std::int32_t PreviousX = 0;                        // column of the previous generation
    std::int32_t CurrentX = 0;                         // column of the current generation
    std::array<std::int32_t, kMaxDemes + 1> LastY{};   // per deme 1..100, the row its line ends at

    // LastY of demes 1..DemeCount from their Q, then CurrentX of generation 0;
    // throws before changing anything when the limit is 0.
    void Begin(const RunParameters& parameters, const PopulationState& state);

    // PreviousX <- CurrentX, CurrentX <- column of the generation.
    void Advance(int generation, int generations);

    // The piece of deme (1..DemeCount) up to its new Q; LastY follows it.
    PlotSegment Segment(int deme, double q);
};

}  // namespace kirvo
