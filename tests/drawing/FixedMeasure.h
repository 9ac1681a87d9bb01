// A measure for layout tests: every byte of a text is the same width.
#pragma once

#include <string_view>

#include "TextMeasure.h"

// Each byte kCharWidth pixels wide, lines kLineHeight high with ascent kAscent, in both faces.
class FixedMeasure : public kirvo::drawing::TextMeasure {
public:
    static constexpr int kCharWidth = 6;   // pixels per byte
    static constexpr int kLineHeight = 13; // pixels per line
    static constexpr int kAscent = 11;     // pixels above the baseline

    int Advance(kirvo::drawing::Face, std::string_view words) const override {
        return kCharWidth * static_cast<int>(words.size());
    }
    int LineHeight(kirvo::drawing::Face) const override { return kLineHeight; }
    int Ascent(kirvo::drawing::Face) const override { return kAscent; }
};
