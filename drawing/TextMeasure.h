// How wide the windows' texts are: the layout of the plot's and the chart's
// texts depends on it (label thinning, label places), so every surface that
// draws a description must measure as the description was laid out.
#pragma once

#include <string_view>

#include "DrawOp.h"

namespace kirvo::drawing {

// Measures one line of text in a face, in logical pixels.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;

    // Advance of the UTF-8 line words written in face: the pixels from its
    // start to where a following text would start (>= 0).
    virtual int Advance(Face face, std::string_view words) const = 0;
    // Height of one line of face: ascent + descent, pixels (> 0).
    virtual int LineHeight(Face face) const = 0;
    // Rows from a line's top to its baseline in face, pixels (> 0).
    virtual int Ascent(Face face) const = 0;
};

}  // namespace kirvo::drawing
