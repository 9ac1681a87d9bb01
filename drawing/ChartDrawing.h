// The bar chart laid out and drawn as operations: bevelled panel, title,
// plotting area, bars, value marks, axes with their ticks, the labels kept
// after thinning and the axis titles, given its look, points, size and
// zoom state.
#pragma once

#include <vector>

#include "AxisScale.h"
#include "ChartLook.h"
#include "DrawOp.h"
#include "TextMeasure.h"

namespace kirvo::drawing {

inline constexpr Rgb kChartTitleColour{0, 0, 255};  // the chart's title
inline constexpr Rgb kChartTextColour = kBlack;     // labels, axis titles, frame, ticks

// A chart's layout, worked out once from its input; hands out its texts and
// its drawing.
class ChartDrawing {
public:
    // Lays out input; measure gives the widths and line height of Face::Chart.
    ChartDrawing(ChartInput input, const TextMeasure& measure);

    // The plotting area: its border rows and columns are the frame, the left
    // axis runs along its left column, the bottom axis along its bottom row.
    const Box& PlotArea() const { return plot_; }
    // The range the left axis is drawn with.
    AxisRange LeftRange() const { return left_; }
    // The range the bottom axis is drawn with.
    AxisRange BottomRange() const { return bottom_; }
    // Every text in painting order: title lines, left labels, bottom labels, axis titles.
    std::vector<Text> Texts() const;
    // Whether the texts stand on a white sheet, because the panel's colour
    // would not let the blue title or the black labels reach a contrast ratio of 4.5:1.
    bool NeedsSheet() const;
    // The whole chart in painting order.
    Drawing Operations() const;

private:
    // The range of the left axis when automatic: 0 and every finite y included.
    AxisRange AutomaticLeftRange() const;
    // The range of the bottom axis when automatic: room for every bar.
    AxisRange AutomaticBottomRange() const;
    // Room one point has on the x axis (distance between the first two x), > 0.
    double PointSpacing() const;
    // Whether every finite y is a whole number (true when there is none).
    bool AllValuesWhole() const;
    // Works out the plotting area and the left step from the size, look and ranges.
    void Layout();
    // Width of the widest left label, pixels.
    int LeftLabelWidth() const;
    // Last column of the plotting area.
    int PlotRight() const { return plot_.Left + plot_.Width - 1; }
    // Last row of the plotting area.
    int PlotBottom() const { return plot_.Top + plot_.Height - 1; }
    // Row of left-axis value v.
    int RowOf(double v) const;
    // Column of point i's centre when it is on the plot.
    bool PointColumn(std::size_t i, int& column) const;
    // Text under point i: its label, or its x in the number format.
    std::string BottomLabel(std::size_t i) const;
    // One line of words in the chart face and ink, centred in box.
    Text CentredText(std::string words, Box box, Rgb ink) const;

    // The title lines, centred at the top, in blue.
    void AddTitleTexts(std::vector<Text>& texts) const;
    // The labels of the left axis's labelled ticks, right-aligned beside them.
    void AddLeftLabelTexts(std::vector<Text>& texts) const;
    // The labels under the bottom axis that ShownLabels keeps.
    void AddBottomLabelTexts(std::vector<Text>& texts) const;
    // The bottom axis title under its labels, the left one turned to read upward.
    void AddAxisTitleTexts(std::vector<Text>& texts) const;

    // The white sheet under plot, ticks and texts, inside the bevel.
    Box SheetBox(const std::vector<Text>& texts) const;
    // The panel in its colour with its raised one-pixel bevel.
    void AddPanel(Drawing& drawing) const;
    // Every bar, with its outline when BarPen, clipped to the plotting area.
    void AddBars(Drawing& drawing) const;
    // The bar of point i, unclipped; empty when it has none.
    Box BarBox(std::size_t i) const;
    // Each point's value in a box above its bar, joined to it by a line.
    void AddMarks(Drawing& drawing) const;
    // Labelled ticks and grid lines of the left axis, then its minor ticks.
    void AddLeftAxis(Drawing& drawing) const;
    // Three minor ticks in every labelled step of the left axis.
    void AddLeftMinorTicks(Drawing& drawing) const;
    // A tick under every point in view and its grid line, then the minor ticks.
    void AddBottomAxis(Drawing& drawing) const;
    // Three minor ticks between neighbouring points on the bottom axis.
    void AddBottomMinorTicks(Drawing& drawing) const;

    ChartInput input_;            // what is drawn
    const TextMeasure& measure_;  // widths of Face::Chart; outlives the drawing
    AxisRange left_{0.0, 1.0};    // left axis range
    AxisRange bottom_{0.0, 1.0};  // bottom axis range
    double leftStep_ = 1.0;       // value between labelled left ticks (> 0)
    int lineHeight_ = 0;          // one line of chart text, pixels
    int marginX_ = 0;             // panel margin left and right, pixels
    int marginY_ = 0;             // panel margin top and bottom, pixels
    Box plot_;                    // the plotting area
};

}  // namespace kirvo::drawing
