// The colours of the pictures on white (Compare with Theory, Repeat Run),
// each named after its role. Text stands at least 4.5:1 against white,
// lines and bars at least 3:1; the two hues that tell series apart (blue and
// vermillion, from Okabe and Ito's palette) stay apart for the common kinds
// of colour blindness, and widths, labels and legends tell them apart too.
#pragma once

#include "Rgb.h"

namespace kirvo::drawing {

inline constexpr Rgb kPictureBackground = kWhite;        // the picture's ground
inline constexpr Rgb kPictureText = kBlack;              // every text, frames and ticks (21:1)
inline constexpr Rgb kPictureGrid{150, 150, 150};        // dotted grid lines, a guide only
inline constexpr Rgb kFstColour{0, 114, 178};            // Fst lines; fixation bars (blue, 5.2:1)
inline constexpr Rgb kHeterozygosityColour{213, 94, 0};  // heterozygosity lines; loss bars (vermillion, 3.9:1)
inline constexpr Rgb kObservedClassColour = kRed;        // the run's class bars, as in the main window's chart (4.0:1)
inline constexpr Rgb kExpectedClassColour{96, 96, 96};   // the chain's expected class bars (dark grey, 6.3:1)
inline constexpr Rgb kExpectedMarkColour = kBlack;       // the chain's expected counts over the histogram's bars
inline constexpr Rgb kNoteFrame{150, 150, 150};          // the frame around a sentence standing for a chart

}  // namespace kirvo::drawing
