// The "Compare with Theory" window's picture, as drawing operations: the
// run's Fst and mean heterozygosity per generation against their expected
// curves with a legend, the chart's classes beside the exact chain's, the
// demes fixed for A and lost against q0 and the chain, and a few plain
// sentences on what the curves mean. The desktop window, the page's panel
// and kirvo --image-part theory draw it.
#pragma once

#include <string>

#include "DrawOp.h"
#include "TextMeasure.h"
#include "TheoryTrack.h"

namespace kirvo::drawing {

// The picture's designed size, logical pixels.
inline constexpr int kTheoryPictureWidth = 640;
inline constexpr int kTheoryPictureHeight = 560;

// The picture of figures, kTheoryPictureWidth x kTheoryPictureHeight, on
// white; reals written with separator, in the faces measure measures.
Drawing TheoryDrawing(const TheoryFigures& figures, const std::string& separator, const TextMeasure& measure);

// What the picture says, for a screen reader: the latest observed and
// expected Fst and heterozygosity, observed and expected classes, fixed
// and lost against q0 and the chain, or why there is nothing to compare.
std::string TheoryDescription(const TheoryFigures& figures, const std::string& separator);

// The plain sentences under the curves (also read by the description).
std::string TheoryExplanation(const TheoryFigures& figures);

}  // namespace kirvo::drawing
