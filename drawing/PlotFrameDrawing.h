// The trajectory plot's frame as drawing operations: the white box, the two
// axes, their ticks and the texts of the ticks and axes.
#pragma once

#include <string_view>

#include "DrawOp.h"
#include "PlotState.h"
#include "TextMeasure.h"

namespace kirvo::drawing {

// Where the frame's texts stand, top-left corners of their cells. The texts
// under the x axis hang from the ticks' lower ends, 10 pixels left of the
// tick they belong to; the Q texts stand left of the Q axis.
inline constexpr int kUnderAxisY = kPlotOriginY + kPlotTickReach;  // 405
inline constexpr int kAxisTitleY = kUnderAxisY + 20;               // 425, "Generations"
inline constexpr int kTickTextShift = 10;   // an x tick's text starts this far left of the tick
inline constexpr int kZeroX = 25;           // "0", below and left of the origin
inline constexpr int kQTextX = 15;          // the texts of Q = 1 and Q = 0.5
inline constexpr int kQTitleX = 5;          // "Q"
inline constexpr int kTopTextY = kPlotTopY - 5;     // 25, the text of Q = 1
inline constexpr int kHalfTextY = kPlotHalfY - 10;  // 205, the text of Q = 0.5 and "Q"

// The frame of a run of generations (1..32767) in painting order: the box
// filled white with a black outline, the axes and ticks in black, then the
// texts in the window face, black on white cells as wide as measure says.
// one, half: the texts of the reals 1 and 0.5 in the user's form (UTF-8).
Drawing PlotFrameDrawing(int generations, std::string_view one, std::string_view half, const TextMeasure& measure);

}  // namespace kirvo::drawing
