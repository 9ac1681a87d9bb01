// Text widths from tables of the windows' faces, without Qt: the web page
// measures with them and gets the layout the windows get (FontWidths.cpp
// holds the tables, written by tests/drawing/FontWidthsTool from the font
// files as Qt reads them).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "TextMeasure.h"

namespace kirvo::drawing {

// One character's advance.
struct GlyphAdvance {
    char32_t Code;        // Unicode code point
    std::int32_t Advance; // advance, 1/64 pixel
};

// The change to the advance of a pair of neighbouring characters (kerning or a ligature).
struct PairAdjust {
    char32_t First;      // left character
    char32_t Second;     // right character
    std::int32_t Adjust; // added to the two advances, 1/64 pixel (negative: closer)
};

// The widths of one face at its one size.
struct FaceTable {
    int LineHeight;                       // ascent + descent, pixels
    int Ascent;                           // pixels above the baseline
    std::span<const GlyphAdvance> Glyphs; // ascending Code
    std::span<const PairAdjust> Pairs;    // ascending (First, Second)
};

// Which face stands behind Face::Window.
enum class WindowFace {
    Bitmap,    // "MS Sans Serif" 13 pixels: the windows at device-pixel ratio 1
    Scalable,  // Liberation Sans 11 pixels at 95 % width: every other ratio, or without the bitmap font
};

// TextMeasure from tables: a text's advance is the sum of its characters'
// advances and of its neighbouring pairs' adjustments, in 1/64 pixel,
// rounded to the nearest pixel (halves up), as Qt sums and rounds. Qt shapes
// texts with kerning: Liberation Sans brings 103 kerned pairs ("AT", "Y."
// ...), and the bitmap face one pair ("TM", which it writes as one sign);
// the tables keep every pair whose shaped width is not the sum of its two
// advances, so a text measures as Qt measures it as long as no shaping
// reaches over more than two characters (FontWidthsTest checks every text
// the windows write).
class WidthTableMeasure : public TextMeasure {
public:
    // Face::Window measured in windowFace, Face::Chart in the chart face.
    explicit WidthTableMeasure(WindowFace windowFace);

    // Throws std::out_of_range("No width for U+XXXX") for a character the table lacks.
    int Advance(Face face, std::string_view words) const override;
    int LineHeight(Face face) const override;
    int Ascent(Face face) const override;

private:
    // The table standing behind face.
    const FaceTable& TableOf(Face face) const;

    const FaceTable& window_;  // behind Face::Window
    const FaceTable& chart_;   // behind Face::Chart
};

// The tables (FontWidths.cpp).
const FaceTable& BitmapWindowWidths();
const FaceTable& ScalableWindowWidths();
const FaceTable& ChartWidths();

}  // namespace kirvo::drawing
