/*
 * Maps generations and frequencies to pixels and remembers where each deme's line ends. Begin sets
 * the starting rows and column; after that each generation needs one Advance before its Segment
 * calls, because a piece runs from PreviousX to CurrentX.
 */
#include "PlotState.h"

#include <algorithm>
#include <cmath>

#include "Extended.h"
#include "FloatingPoint.h"

namespace kirvo {
namespace {

// Nearest integer, halves to even.
Extended RoundHalfEven(Extended value) { return NearestInteger(value); }

}  // namespace

std::int32_t PlotX(int generation, int generations) {
    const Extended fraction = CheckedDivide(generation, generations);
    const Extended column = RoundHalfEven(fraction * kPlotAxisWidth);
    return static_cast<std::int32_t>(column) + kPlotOriginX;
}

std::int32_t PlotY(double q) {
    // For q = 0.25 the depth 0.75 gives 277.5, which rounds to the even 278, so row 308.
    const Extended depth = 1.0 - Widen(q);
    const Extended row = RoundHalfEven(depth * kPlotAxisHeight);
    const Extended limit = kPlotRowLimit;
    // Clamped before the cast, so that a huge row still fits 32 bits.
    return static_cast<std::int32_t>(std::clamp(row, -limit, limit)) + kPlotTopY;
}

std::int32_t MiddleTickLabel(int generations) {
    return static_cast<std::int32_t>(RoundHalfEven(Extended(generations) / 2.0));
}

void PlotState::Begin(const RunParameters& parameters, const PopulationState& state) {
    // A local copy, because PlotX can still throw below; entries beyond DemeCount keep their rows.
    std::array<std::int32_t, kMaxDemes + 1> rows = LastY;
    for (int i = 1; i <= parameters.DemeCount; ++i) {
        rows[static_cast<std::size_t>(i)] = PlotY(state.Q[static_cast<std::size_t>(i)]);
    }
    const std::int32_t firstColumn = PlotX(state.Generation, parameters.Generations);
    LastY = rows;
    CurrentX = firstColumn;
}

void PlotState::Advance(int generation, int generations) {
    PreviousX = CurrentX;
    CurrentX = PlotX(generation, generations);
}

PlotSegment PlotState::Segment(int deme, double q) {
    const auto i = static_cast<std::size_t>(deme);
    const PlotSegment piece{PreviousX, LastY[i], CurrentX, PlotY(q)};
    // The next piece starts here, so call this once per deme and generation.
    LastY[i] = piece.Y1;
    return piece;
}

}  // namespace kirvo
