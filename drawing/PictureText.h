// Texts of the pictures on white: single lines at a place, and sentences
// wrapped into a box, measured as the surfaces measure them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "DrawOp.h"
#include "TextMeasure.h"

namespace kirvo::drawing {

// words (one line) in face, black, its cell's top-left corner at (left, top),
// as wide as measure says.
Text LineText(std::string words, int left, int top, Face face, const TextMeasure& measure);

// words broken at spaces into lines no wider than width pixels (a single
// word wider than that stands alone on its line); none for no words.
std::vector<std::string> WrappedLines(std::string_view words, int width, Face face, const TextMeasure& measure);

// words wrapped into area's width, one line under the other from area's
// top, as many as fit its height; returns the row under the last line.
int AddParagraph(Drawing& drawing, std::string_view words, const Box& area, Face face, const TextMeasure& measure);

}  // namespace kirvo::drawing
