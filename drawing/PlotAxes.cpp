/*
 * Maps values to pixels inside a framed plotting area and draws the axes around it. The
 * constructor settles the ranges and label steps once; Column, Row and the drawing methods all
 * read them, so whatever a caller places through Column and Row lines up with the ticks. RowsBelow
 * needs no object, so a layout can reserve room for the labels before it knows the plotting area.
 */
#include "PlotAxes.h"

#include <algorithm>
#include <utility>

#include "PictureColours.h"
#include "PictureText.h"

namespace kirvo::drawing {
namespace {

constexpr int kTickLength = 4;     // a labelled tick outside the frame, pixels
constexpr int kGap = 2;            // between a tick and its label, pixels
constexpr int kLabelSpacing = 16;  // least free room between bottom labels, pixels
constexpr int kRowSpacing = 6;     // least free room between left labels, pixels

}  // namespace

// From here on the ranges are those WidenedRange returns, not the ones passed in. format is moved
// into format_, so the body must read the member.
PlotAxes::PlotAxes(Box area, AxisRange x, AxisRange y, bool wholeX, bool wholeY, NumberFormat format,
                   const TextMeasure& measure)
    : area_(area), x_(WidenedRange(x)), y_(WidenedRange(y)), format_(std::move(format)), measure_(measure) {
    // Bottom labels are as wide as the widest value's text.
    const int widest = std::max(measure.Advance(Face::Chart, FormatAxisValue(x_.Maximum, format_)),
                                measure.Advance(Face::Chart, FormatAxisValue(x_.Minimum, format_)));
    // The third argument is the room one label needs: a widest text of 30 pixels asks for 30 + 16
    // = 46 per bottom label.
    xStep_ = LabelStep(x_.Maximum - x_.Minimum, area.Width, widest + kLabelSpacing, wholeX);
    yStep_ = LabelStep(y_.Maximum - y_.Minimum, area.Height, measure.LineHeight(Face::Chart) + kRowSpacing, wholeY);
}

// The last column is Right() - 1: an area with Left 50 and Width 200 runs from column 50 to 249.
int PlotAxes::Column(double x) const { return PixelOf(ToPixel(x, x_, area_.Left, area_.Right() - 1)); }

// Rows count downward, so the range's minimum goes to the bottom row and its maximum to the top
// one.
int PlotAxes::Row(double y) const { return PixelOf(ToPixel(y, y_, area_.Bottom() - 1, area_.Top)); }

int PlotAxes::LabelsBottom() const { return area_.Bottom() + RowsBelow(false, measure_); }

int PlotAxes::CaptionBottom() const { return area_.Bottom() + RowsBelow(true, measure_); }

int PlotAxes::RowsBelow(bool caption, const TextMeasure& measure) {
    // With a line height of 15 this is 4 + 2 + 15 = 21 rows, or 36 with the caption.
    // AddGenerationAxis starts its labels after the same tick and gap, so the two must change
    // together.
    return kTickLength + kGap + (caption ? 2 : 1) * measure.LineHeight(Face::Chart);
}

void PlotAxes::Draw(Drawing& drawing, const std::string& caption) const {
    drawing.emplace_back(FrameRect{area_, std::nullopt, kPictureText});
    AddValueAxis(drawing);
    AddGenerationAxis(drawing);
    if (caption.empty()) return;
    const int width = measure_.Advance(Face::Chart, caption);
    const int left = area_.Left + (area_.Width - width) / 2;
    drawing.emplace_back(LineText(caption, left, LabelsBottom(), Face::Chart, measure_));
}

void PlotAxes::AddValueAxis(Drawing& drawing) const {
    const int lineHeight = measure_.LineHeight(Face::Chart);
    for (const double value : TickValues(y_, yStep_)) {
        const int row = Row(value);
        drawing.emplace_back(FillRect{Box{area_.Left - kTickLength, row, kTickLength, 1}, kPictureText});
        // A value on the frame's own top or bottom row gets no grid line, which would dot over the
        // frame. The line's ends stay one column inside for the same reason, even on a surface
        // that paints the end pixel.
        if (row > area_.Top && row < area_.Bottom() - 1) {
            drawing.emplace_back(
                Line{{area_.Left + 1, row}, {area_.Right() - 2, row}, kPictureGrid, 1, LineStyle::Dotted});
        }
        std::string words = FormatAxisValue(value, format_);
        // Measured before words is moved away, since the label is set to end kGap pixels left of
        // its tick.
        const int width = measure_.Advance(Face::Chart, words);
        drawing.emplace_back(
            LineText(std::move(words), area_.Left - kTickLength - kGap - width, row - lineHeight / 2, Face::Chart,
                     measure_));
    }
}

void PlotAxes::AddGenerationAxis(Drawing& drawing) const {
    const int top = area_.Bottom() + kTickLength + kGap;
    for (const double value : TickValues(x_, xStep_)) {
        const int column = Column(value);
        drawing.emplace_back(FillRect{Box{column, area_.Bottom(), 1, kTickLength}, kPictureText});
        std::string words = FormatAxisValue(value, format_);
        const int width = measure_.Advance(Face::Chart, words);
        // Centred under its tick, but ending at the frame's right edge at the
        // latest: a plot may reach the picture's edge.
        const int left = std::min(column - width / 2, area_.Right() - width);
        drawing.emplace_back(LineText(std::move(words), left, top, Face::Chart, measure_));
    }
}

}  // namespace kirvo::drawing
