// A plot of the pictures on white: the plotting area framed in black, the
// value axis on its left and the generation axis under it, with labelled
// ticks, dotted grid lines at the value ticks, the labels in the chart face
// and a caption under the bottom labels.
#pragma once

#include <string>

#include "AxisScale.h"
#include "DrawOp.h"
#include "TextMeasure.h"

namespace kirvo::drawing {

class PlotAxes {
public:
    // area: the plotting area, frame included; x: the values its left and
    // right columns stand for, y its bottom and top rows; whole: labelled
    // ticks at whole numbers only on that axis; format: the labels' signs.
    PlotAxes(Box area, AxisRange x, AxisRange y, bool wholeX, bool wholeY, NumberFormat format,
             const TextMeasure& measure);

    const Box& Area() const { return area_; }
    // The column of value x and the row of value y, rounded to whole pixels
    // (the frame's columns and rows at the ranges' ends).
    int Column(double x) const;
    int Row(double y) const;
    // The first row under the bottom labels, and under the caption.
    int LabelsBottom() const;
    int CaptionBottom() const;
    // The rows under the plotting area that its labels take, with the caption or without.
    static int RowsBelow(bool caption, const TextMeasure& measure);

    // The frame, grid lines, ticks, labels and, unless empty, caption.
    void Draw(Drawing& drawing, const std::string& caption) const;

private:
    void AddValueAxis(Drawing& drawing) const;
    void AddGenerationAxis(Drawing& drawing) const;

    Box area_;                    // the plotting area, frame included
    AxisRange x_, y_;             // the values along the bottom and the left edge
    double xStep_ = 1.0;          // value between labelled ticks of the bottom axis
    double yStep_ = 1.0;          // of the left axis
    NumberFormat format_;         // the labels' signs
    const TextMeasure& measure_;  // the chart face's widths; outlives the axes
};

}  // namespace kirvo::drawing
