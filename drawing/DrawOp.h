// The drawing operations a window's description is made of: every surface
// (the window's pixel canvas, the vector pictures, the web page) draws the
// same list with a small executor of its own. Coordinates are logical
// pixels, x to the right and y downward from the drawing's top-left corner.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Rgb.h"

namespace kirvo::drawing {

// A pixel position.
struct Point {
    int X = 0;  // column, logical pixels
    int Y = 0;  // row, logical pixels

    friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle of whole pixels: columns Left..Left+Width-1, rows Top..Top+Height-1.
struct Box {
    int Left = 0;    // first column
    int Top = 0;     // first row
    int Width = 0;   // columns (>= 0; 0: empty)
    int Height = 0;  // rows (>= 0; 0: empty)

    // First column past the box.
    int Right() const { return Left + Width; }
    // First row past the box.
    int Bottom() const { return Top + Height; }
    // Whether the box covers no pixel.
    bool Empty() const { return Width <= 0 || Height <= 0; }

    friend bool operator==(const Box&, const Box&) = default;
};

// Every pixel of Area set to Colour.
struct FillRect {
    Box Area;    // the pixels filled
    Rgb Colour;  // their colour
};

// A rectangle: Area filled with Fill when it has one, then a one-pixel
// outline in Pen along Area's border rows and columns (inside Area).
struct FrameRect {
    Box Area;                 // the rectangle, outline included
    std::optional<Rgb> Fill;  // inside colour; none: what lies below shows
    Rgb Pen;                  // outline colour
};

// How a line's pixels are drawn.
enum class LineStyle {
    Solid,   // every pixel
    Dotted,  // Qt's dot pattern: one pixel on, two off, from the start (grid lines, 1-pixel pen)
};

// A pen line through the pixels' centres from From towards To; the pixel
// canvas leaves To itself unpainted, so the next piece of a polyline starts
// there, while Qt's painter, its pen's cap square, paints To too.
struct Line {
    Point From;                         // first pixel
    Point To;                           // end pixel
    Rgb Pen;                            // colour
    int PenWidth = 1;                   // logical pixels (>= 1)
    LineStyle Style = LineStyle::Solid; // solid or dotted
};

// Connected pen lines through the pixels' centres of Points, in order.
struct Polyline {
    std::vector<Point> Points;  // at least two for anything to show
    Rgb Pen;                    // colour
    int PenWidth = 1;           // logical pixels (>= 1)
};

// The faces the windows write in; which font file stands behind each is the
// measuring side's business (see TextMeasure).
enum class Face {
    Window,  // the window font: labels, buttons, boxes and the plot's texts
    Chart,   // the chart's texts
};

// Where a text stands in its box.
enum class Align {
    TopLeft,  // the text's cell starts at the box's top-left corner (baseline at Top + ascent)
    Centre,   // centred both ways in the box
};

// One line of text.
struct Text {
    std::string Words;            // UTF-8, one line
    Box Area;                     // its box: the cell the words fill, or the box they are centred in
    Align Placement = Align::TopLeft;  // where the words stand in Area
    Face Font = Face::Window;     // the face written in
    Rgb Ink;                      // the words' colour
    std::optional<Rgb> Fill;      // Area filled first with this colour; none: transparent
    bool Upward = false;          // turned a quarter anticlockwise about Area's bottom-left corner, reading upward; Area is the turned box
    bool Clipped = false;         // true: nothing of the words shows outside Area
};

// From here on only what falls inside Area shows; a Clip without Area ends
// the clipping. Clips do not nest: one with an Area is ended before the next.
struct Clip {
    std::optional<Box> Area;  // the pixels that show; none: every pixel shows again
};

// One drawing operation.
using DrawOp = std::variant<FillRect, FrameRect, Line, Polyline, Text, Clip>;

// A drawing: its operations in painting order (a later one covers an earlier one).
using Drawing = std::vector<DrawOp>;

}  // namespace kirvo::drawing
